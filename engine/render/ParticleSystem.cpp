/*
 * Emits bursts of particles in world space and moves them until they expire. Play adds a burst,
 * Update ages it, and ColorAt works out the tint from age.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/data/ComponentRegistry.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"

namespace engine {

SKY_COMPONENT(ParticleSystem, Component);

void ParticleSystem::Awake() {
    if (playOnAwake) Play();
}

// Playing again adds to the particles still alive.
void ParticleSystem::Play() {
    const Vector3 origin = transform().position();
    const Quaternion rot = transform().rotation();
    for (int i = 0; i < burstCount; ++i) {
        const float yaw = Random::Range(0.f, 360.f) * kDeg2Rad;
        const float tilt = Random::Range(0.f, spread) * kDeg2Rad;
        // Tilt 0 points straight up; tilt 90 with yaw 0 gives (1, 0, 0). The object's rotation is
        // applied afterwards.
        const Vector3 dir(std::sin(tilt) * std::cos(yaw), std::cos(tilt), std::sin(tilt) * std::sin(yaw));
        Particle p;
        p.position = origin;
        p.velocity = rot * dir * (startSpeed * Random::Range(0.6f, 1.f));
        p.lifetime = lifetime * Random::Range(0.7f, 1.f);
        p.size = startSize;
        particles_.push_back(p);
    }
}

void ParticleSystem::Stop() { particles_.clear(); }

Color ParticleSystem::ColorAt(const Particle& p) const {
    // A lifetime of zero counts as fully aged, which avoids dividing by zero.
    const float t = p.lifetime > 0.f ? std::clamp(p.age / p.lifetime, 0.f, 1.f) : 1.f;
    return startColor + (endColor - startColor) * t;
}

void ParticleSystem::Update() {
    if (particles_.empty()) return;
    const float dt = Time::deltaTime();
    for (auto& p : particles_) {
        p.age += dt;
        // Gravity pulls along world y, however the object is turned.
        p.velocity.y -= gravity * dt;
        p.position += p.velocity * dt;
    }
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
}

} // namespace engine
