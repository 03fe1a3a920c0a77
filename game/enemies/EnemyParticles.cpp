/*
 * Finds the particle system once, in Awake, and plays it when EnemyManager activates the enemy;
 * with none found, Play does nothing.
 */
#include "game/enemies/EnemyParticles.h"

#include "engine/data/ComponentRegistry.h"
#include "engine/render/ParticleSystem.h"

namespace game {

SKY_COMPONENT(EnemyParticles, toolkit::MonoValues);

void EnemyParticles::Awake() { parcl.Reset(GetComponentInChildren<engine::ParticleSystem>()); }

void EnemyParticles::ConfigurationFaults(std::vector<std::string>& faults) const {
    // Searches afresh instead of reading parcl, which is empty until Awake.
    if (!GetComponentInChildren<engine::ParticleSystem>())
        faults.push_back("needs a ParticleSystem on its object or below it");
}

void EnemyParticles::Play() {
    if (engine::ParticleSystem* p = parcl.get()) p->Play();
}

} // namespace game
