#pragma once
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "game/core/CustomHover.h"
#include "game/hover/MaterialRef.h"
#include "game/items/IslandItem.h"

namespace engine {
class Rigidbody;
} // namespace engine

namespace game {

class HoverFly;
class HoverPush;
class HoverVanish;
class HoverParameters;

// Everything the beam acts on. Keeps health and charge, changes them every frame by
// whether the beam swept the object, shows the charge as outline, fade and shrink,
// and switches layer and physics when the object starts and stops hovering.
class HoverObject : public IslandItem {
public:
    // Engine hooks (kinds that override them run these first)
    void Awake() override;      // island set-up, LoadElements, outlines, instance values
    void Start() override;      // ConnectToIsland, then availability when availableOnStart
    // RefreshHover, then the vanish timer, after the frame's updates; then it leaves the
    // LateUpdate list while there is nothing to refresh (kinds change RefreshHover's steps,
    // not this).
    void LateUpdate() final;
    void OnDestroy() override;  // RemoveFromIsland, leave GameManager.Hovers

    // Per-kind values
    virtual bool availableOnStart() const { return true; }
    virtual bool vanishOnAvailable() const { return false; }
    virtual bool kinematicOnAvailable() const { return false; }
    virtual float fadeScaleC() const;
    virtual const CustomHover& customPs() const = 0;
    virtual std::string hoverLayer() const = 0;
    virtual std::string activeLayer() const = 0;

    // Overridable steps
    virtual void LoadElements();
    virtual void ZeroHealth();
    virtual void HoverOn();
    virtual void HoverOff();

    // Operations
    void MakeHoverAvailable();  // once; the kinds call it when the beam may take them
    void ApplyHoverBeam();
    void MakePush(const engine::Vector3& target);
    void RemoveCharge();
    void UpdateCharge();
    void RefreshHover();
    void PrepareOutlinables();
    void PrepareInstance();
    void AdjustOnAvailable();
    // Back into the LateUpdate list: the beam, a charge or a vanish timer needs refreshing.
    void ResumeRefresh();
    // Nothing for LateUpdate to do, until the beam marks it, it becomes available, its
    // charge is set or its vanish timer starts.
    bool RefreshIdle() const;

    // Properties
    const HoverParameters& allParams() const;
    float Health() const { return health; }
    void SetHealth(float h);
    float Charge() const { return charge; }
    void SetCharge(float c);
    float Fade() const;
    bool HasHealth() const { return health > 0.f; }
    bool HasCharge() const { return charge > 0.f; }
    bool IsHovering() const;
    bool CanHover() const;
    bool onPush() const;
    bool onVanish() const;
    // Where the object is: the first rigid body's place, or its own position without
    // one. An enemy's root carries no body, so it stays put while its ragdoll moves.
    engine::Vector3 BodyPosition() const;

    // Companions and parts
    engine::Ref<HoverFly> fly;
    engine::Ref<HoverPush> push;
    engine::Ref<HoverVanish> vanish;
    std::vector<engine::Ref<engine::Rigidbody>> RigBodies;  // hierarchy order; the first is flown
    // The bodies of `h`, or none when its companion has no hover object.
    static const std::vector<engine::Ref<engine::Rigidbody>>& BodiesOf(const HoverObject* h);
    // This object's own outline materials; one reads empty once its renderer is gone.
    std::vector<MaterialRef> Outlinables;

    engine::Vector3 initScale{1.f};
    engine::Vector3 fadeScale{1.f};
    bool underBeam = false;
    bool HoverAvailable = false;
    float health = 1.f;
    float charge = 0.f;

    static constexpr const char* kOutlineShader = "Toon/Transparent With Outline";

private:
    void SetBodies(bool gravity, bool kinematic);
    void JoinHovers();
    void LeaveHovers();
};

} // namespace game
