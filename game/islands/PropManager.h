#pragma once
#include <string>

#include "engine/tween/TweenHandle.h"
#include "game/hover/HoverObject.h"

namespace game {

// A loose object on an island that the beam can pick up and fling. A beam target from
// the start, kinematic until the beam lifts it; grows in from nothing when it appears.
// Once loose, one that rolls or falls close in front of the camera is taken away (it
// shrinks and goes), so that nothing rests against the camera.
class PropManager : public HoverObject {
public:
    // Engine hooks
    void Start() override;  // registration and availability, then the grow-in
    void Update() override;  // keeps a loose prop off the camera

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
        v("cameraClearance", cameraClearance);
    }

    float showTime = 0.2f;
    float cameraClearance = 5.f;  // world units in front of the camera, along its view

private:
    engine::TweenHandle showTw;
};

} // namespace game
