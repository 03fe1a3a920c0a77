#pragma once
#include <optional>

#include "engine/tween/TweenHandle.h"
#include "toolkit/core/MonoValues.h"
#include "toolkit/core/RangeF.h"

namespace game {

class ArcherManager;
class ArrowSpawn;

// The archer's shooting loop: turn to the character, then over and over a random wait,
// the "Shoot" trigger, an arrow at the spawn point, its release and a pause. The waits
// follow game time (slow motion stretches them); the steps of one shot are unscaled
// delayed calls that run to their end once begun.
class ArcherShoot : public toolkit::MonoValues {
public:
    ArcherShoot();

    // Engine hooks
    void Awake() override;
    void Update() override;  // starts a shot when the wait is over
    void ConfigurationFaults(std::vector<std::string>& faults) const override;

    // The loop
    void PrepareAndShoot();  // turn to the character, then StartShoot
    void StartShoot();       // schedule the next shot
    void MakeShoot();
    void SpawnArrow();
    void ShootArrow();
    void EndShoot();
    void RevokeShoot();      // stop for good: the archer is down

    bool CanShoot() const;

    template <class V>
    void Fields(V& v) {
        v("rotateTime", rotateTime);
        v("shootDelay", shootDelay);
        v("spawnDelay", spawnDelay);
        v("throwDelay", throwDelay);
        v("endDelay", endDelay);
    }

    int shootHash = 0;
    float rotateTime = 0.5f;
    toolkit::RangeF shootDelay{1.f, 2.f};
    float spawnDelay = 0.3f;
    float throwDelay = 0.4f;
    float endDelay = 0.3f;
    bool OnShoot = false;
    std::optional<float> nextShoot;  // game time of the next shot

private:
    bool IsDown() const;
    // An unscaled delayed call of `step` that outlives nothing: it is dropped if this
    // component is gone by then.
    void After(float delay, void (ArcherShoot::*step)());

    engine::Ref<ArcherManager> manager;
    engine::Ref<ArrowSpawn> spawn;
    engine::TweenHandle turnTw;
};

} // namespace game
