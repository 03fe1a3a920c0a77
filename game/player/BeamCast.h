#pragma once
#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/ProjectSettings.h"
#include "engine/data/TemplateRef.h"

namespace engine {
class LineRenderer;
}

namespace game {

class DirectHand;
class HoverObject;

// The hand's beam. While shown, every frame it is aimed from startPoint in the direction
// of the pivot's angles around the player's horizontal facing, stopped by the first
// obstacle in beamMask, drawn with its three pieces (start, textured line, end), and
// swept for hover objects in hoverMask, each of which is told it is under the beam.
// Hiding it pushes every hovering object towards the beam's end point.
class BeamCast : public engine::Component {
public:
    // Engine hooks
    void Awake() override;
    void Update() override;
    void OnDestroy() override;  // removes the pieces; pushes nothing
    void ConfigurationFaults(std::vector<std::string>& faults) const override;

    // Showing and hiding
    void ShowBeam();    // makes the pieces and aims them at once; nothing when shown
    void HideBeam();    // pushes the hovering objects, then removes the pieces; nothing when hidden
    void PushHovers();
    void RemoveBeam();

    // Aiming, every frame while shown
    void AdjustBeam();
    engine::Vector3 CalculateDirection() const;
    void AlignBeam(const engine::Vector3& start, const engine::Vector3& dir);
    void CastHoverRay();
    // The hover objects under the beam as it is aimed now, once per collider touched.
    std::vector<HoverObject*> SweepHovers() const;

    // Where the beam runs, as last aimed.
    const engine::Vector3& StartPoint() const { return startPos_; }
    const engine::Vector3& EndPoint() const { return endPos_; }
    // Where a beam cast now would start: its start point, else the hand itself.
    engine::Vector3 StartWorld() const;

    // Where the beam ends, or would end were it cast now: updated every frame while the
    // hand is out, for the aim mark. `AimHit()`: it rests on something (not the sky).
    const engine::Vector3& AimEnd() const { return aimEnd_; }
    bool AimHit() const { return aimHit_; }
    // The end of a beam cast from `start` along `dir`; `hit` tells whether it met anything.
    engine::Vector3 CastEnd(const engine::Vector3& start, const engine::Vector3& dir, bool* hit = nullptr) const;

    // Pivot angles (pitch x, yaw y, folded) that point the beam along `dir` around the
    // horizontal `facing`; empty when `dir` or the facing is zero or `anglesOffsetC` is 0.
    static std::optional<engine::Vector2> PivotAnglesFor(const engine::Vector3& dir, const engine::Vector3& facing,
                                                         float anglesOffsetC);
    // The pivot angles that aim the beam from where it starts at `point`, before the
    // hand's limits; empty as above.
    std::optional<engine::Vector2> PivotAnglesTo(const engine::Vector3& point) const;
    const std::vector<engine::Ref<HoverObject>>* hovers() const;

    template <class V>
    void Fields(V& v) {
        v("beamStartPrb", beamStartPrb);
        v("beamLinePrb", beamLinePrb);
        v("beamEndPrb", beamEndPrb);
        v("beamMaxLength", beamMaxLength);
        v("castRadius", castRadius);
        v("anglesOffsetC", anglesOffsetC);
        v("startScaleMult", startScaleMult);
        v("lineScaleMult", lineScaleMult);
        v("endScaleMult", endScaleMult);
        v("startPoint", startPoint);
        v("beamMask", beamMask);
        v("hoverMask", hoverMask);
        v("textureScrollSpeed", textureScrollSpeed);
        v("textureLengthScale", textureLengthScale);
    }

    static constexpr float kAimRadius = 0.12f;  // of the sweep that finds the obstacle

    engine::Ref<DirectHand> direct;
    engine::TemplateRef beamStartPrb;
    engine::TemplateRef beamLinePrb;
    engine::TemplateRef beamEndPrb;
    float beamMaxLength = 100.f;
    float castRadius = 1.f;
    float anglesOffsetC = 1.f;
    float startScaleMult = 1.f;
    float lineScaleMult = 1.f;
    float endScaleMult = 1.f;
    engine::Ref<engine::SceneObject> startPoint;  // this object when not set
    engine::LayerMask beamMask;
    engine::LayerMask hoverMask;
    float textureScrollSpeed = 4.f;   // texture widths per second
    float textureLengthScale = 12.f;  // beam length covered by one repeat of the texture

    engine::Ref<engine::SceneObject> beamStart;
    engine::Ref<engine::SceneObject> beamEnd;
    engine::Ref<engine::SceneObject> beamLine;
    engine::Ref<engine::LineRenderer> lineRen;
    bool IsShown = false;

private:
    engine::SceneObject* MakePiece(const engine::TemplateRef& prb, float scaleMult) const;

    engine::Vector3 startPos_{0.f};
    engine::Vector3 endPos_{0.f};
    engine::Vector3 aimEnd_{0.f};
    bool aimHit_ = false;
    // Each line piece brings a fresh material; the texture runs on from where the last
    // beam left it.
    std::optional<float> textureOffsetX_;
};

} // namespace game
