#pragma once
#include <vector>

#include "engine/core/Component.h"

namespace engine {

// A burst of small sprites: each lives `lifetime` seconds, flies out at `startSpeed`
// within a cone of `spread` degrees around the object's up axis, falls with
// `gravity`, and fades from `startColor` to `endColor`.
class ParticleSystem : public Component {
public:
    struct Particle {
        Vector3 position;
        Vector3 velocity;
        float age = 0.f;
        float lifetime = 1.f;
        float size = 0.1f;
    };

    int burstCount = 20;
    float lifetime = 1.f;
    float startSpeed = 3.f;
    float startSize = 0.15f;
    float spread = 60.f;
    float gravity = 4.f;
    Color startColor{1.f};
    Color endColor{1.f, 1.f, 1.f, 0.f};
    bool playOnAwake = false;

    void Play();
    void Stop();
    bool isPlaying() const { return !particles_.empty(); }
    const std::vector<Particle>& particles() const { return particles_; }
    Color ColorAt(const Particle& p) const;

    void Awake() override;
    void Update() override;

    template <class V>
    void Fields(V& v) {
        v("burstCount", burstCount);
        v("lifetime", lifetime);
        v("startSpeed", startSpeed);
        v("startSize", startSize);
        v("spread", spread);
        v("gravity", gravity);
        v("startColor", startColor);
        v("endColor", endColor);
        v("playOnAwake", playOnAwake);
    }

private:
    std::vector<Particle> particles_;
};

} // namespace engine
