#pragma once
#include <string>
#include <vector>

#include "game/hover/HoverObject.h"

namespace game {

// One arrow. Held at its archer's spawn point (on "Ghost", kinematic, no beam target)
// until released; then it flies on physics at the character, and the beam can catch it
// and throw it like any hover object.
class ArrowManager : public HoverObject {
public:
    // Engine hooks
    void Awake() override;  // the hover object's creation, then name, "Ghost", kinematic
    void Start() override;  // registration, then onto the spawn point exactly

    // Island registration
    void ConnectToIsland() override;
    void RemoveFromIsland() override;

    // Per-kind values
    bool availableOnStart() const override { return false; }
    bool vanishOnAvailable() const override { return true; }
    const CustomHover& customPs() const override;
    std::string hoverLayer() const override { return "HoverArrow"; }
    std::string activeLayer() const override { return "Arrow"; }

    // Launch
    using HoverObject::MakePush;
    void MakePush();     // at the character
    void ChangeLayer();  // `shotLayer` shortly after launch, unless the beam holds it
    void ConfigurationFaults(std::vector<std::string>& faults) const override;

    engine::Rigidbody* rigbody() const;

    template <class V>
    void Fields(V& v) {
        v("pushForce", pushForce);
        v("shotLayer", shotLayer);
    }

    float pushForce = 15.f;
    // The layer a shot arrow flies on until the beam first lifts it; from then on it is
    // on the hover and active layers like any hover object. A layer of its own lets the
    // enemies' fail layers tell their own shots from arrows the player flings back.
    std::string shotLayer = "Arrow";

    // How far above the character's feet arrows aim, the spread of their heading, and
    // how long a launched arrow keeps clear of everything it may hit at once.
    static constexpr float kAimHeight = 3.f;
    static constexpr float kSpread = 5.f;
    static constexpr float kGhostTime = 0.15f;
};

} // namespace game
