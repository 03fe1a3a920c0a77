#pragma once
#include <string>

#include "engine/core/Event.h"
#include "engine/core/WorldLocal.h"
#include "engine/core/ProjectSettings.h"
#include "game/hover/HoverObject.h"

namespace engine {
class Collider;
}

namespace game {

class EnemyWave;
class EnemyParticles;
class EnemyBody;

// An enemy: stands frozen and tinted until its wave is played, then thaws, becomes a
// beam target and does what its kind does. It is knocked down into a ragdoll when the
// beam drains its health or a moving body on one of its fail layers strikes it.
class EnemyManager : public HoverObject {
public:
    // Engine hooks
    void Awake() override;  // the hover object's creation, then joint projection
    void OnCollisionEnter(const engine::Collision& collision) override;
    void ConfigurationFaults(std::vector<std::string>& faults) const override;

    // Per-kind values
    bool availableOnStart() const override { return false; }
    // A standing enemy's limbs follow its animated pose (game code moves its root, the
    // body's pose turns the limbs), so they stay kinematic until the knock-down makes
    // them a ragdoll. Loose, a bump would set them drifting without gravity.
    bool kinematicOnAvailable() const override { return true; }
    float fadeScaleC() const override { return 1.f; }
    const CustomHover& customPs() const override;
    std::string hoverLayer() const override { return "HoverEnemy"; }
    std::string activeLayer() const override { return "Enemy"; }
    void LoadElements() override;
    void ZeroHealth() override;  // the knock-down

    // The enemy's own steps
    virtual void Activate();  // its wave is played
    virtual void MakeFail();  // knocked down by a strike, if active and standing
    void OnTriggerEnter(engine::Collider& other) override;
    // The common contact test of both contact hooks.
    void CollidedWith(engine::Collider& other);

    int WaveIndex() const { return waveNumber - 1; }

    template <class V>
    void Fields(V& v) {
        v("failMask", failMask);
        v("waveNumber", waveNumber);
    }

    engine::LayerMask failMask;
    int waveNumber = 1;
    engine::Ref<EnemyBody> Body;            // on the direct child "Body"
    engine::Ref<engine::Collider> Trigger;  // on the enemy's own object
    bool IsActivated = false;
    bool IsFailed = false;

    static constexpr const char* kBodyName = "Body";

    // How a knock-down came about: the beam drained the health, something struck the
    // enemy (the collider that struck it comes along), or MakeFail without a contact
    // (the fortress chunk under an archer broke away). For measuring play only; nothing
    // in play listens.
    enum class DownCause { Beam, Strike, Other };
    static engine::WorldEvent<EnemyManager&, DownCause, engine::Collider*> KnockedDown;

protected:
    engine::Ref<EnemyWave> wave;
    engine::Ref<EnemyParticles> parcls;

private:
    // Set only while MakeFail (and the contact that called it) runs, so that ZeroHealth
    // can tell KnockedDown why.
    bool inMakeFail_ = false;
    engine::Collider* struckBy_ = nullptr;
};

} // namespace game
