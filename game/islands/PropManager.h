#pragma once
#include <string>

#include "engine/tween/TweenHandle.h"
#include "game/hover/HoverObject.h"

namespace game {

// A loose object on an island that the beam can pick up and fling. A beam target from
// the start, kinematic until the beam lifts it; grows in from nothing when it appears.
class PropManager : public HoverObject {
public:
    // Engine hooks
    void Start() override;  // registration and availability, then the grow-in

    // Island registration
    void ConnectToIsland() override;  // joins the island's Props
    void RemoveFromIsland() override;

    // Per-kind values
    bool kinematicOnAvailable() const override { return true; }
    const CustomHover& customPs() const override;
    std::string hoverLayer() const override { return "HoverProp"; }
    std::string activeLayer() const override { return "Prop"; }

    void AnimateShow();

    template <class V>
    void Fields(V& v) {
        v("showTime", showTime);
    }

    float showTime = 0.2f;

private:
    engine::TweenHandle showTw;
};

} // namespace game
