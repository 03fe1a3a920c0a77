#pragma once
#include "engine/core/Object.h"
#include "toolkit/core/MonoValues.h"

namespace engine {
class ParticleSystem;
}

namespace game {

// The burst an enemy plays when its wave starts.
class EnemyParticles : public toolkit::MonoValues {
public:
    void Awake() override;
    void ConfigurationFaults(std::vector<std::string>& faults) const override;

    void Play();

    engine::Ref<engine::ParticleSystem> parcl;
};

} // namespace game
