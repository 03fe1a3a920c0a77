#pragma once
#include <array>
#include <vector>

#include "engine/data/ComponentRegistry.h"
#include "engine/core/Transform.h"
#include "toolkit/core/MonoValues.h"
#include "toolkit/core/RangeF.h"

namespace toolkit {

// Designer tool: scales the object so that its bounds fit a box of size 1.
class NormalizeScale : public MonoValues {
public:
    // Designer operations
    void PlaceInBox();  // uniformly, by the longest axis
    void FitInBox(Axis axis);
    void FitInBox(Axis axis, const std::array<RangeF, 3>& extremes);
    void FillInBox(bool x, bool y, bool z);  // each flagged axis on its own
    void FitInBoxX() { FitInBox(Axis::X); }
    void FitInBoxY() { FitInBox(Axis::Y); }
    void FitInBoxZ() { FitInBox(Axis::Z); }
    void FillInBoxXYZ() { FillInBox(true, true, true); }

    // Bounds. An empty result with logError says so in the log.
    std::vector<engine::Bounds> GetBounds(bool logError = true) const;
    // The extremes divided by the world scale: the extent at unit scale.
    std::array<RangeF, 3> GetNormalizedExtremes(const std::array<RangeF, 3>& extremes) const;

    // For the editor
    bool InWorld() const { return space == engine::Space::World; }
    bool InLocal() const { return !InWorld(); }
    bool OnColliders() const { return type == BoundsType::Collider; }
    bool OnRenderers() const { return type == BoundsType::Renderer; }

    BoundsType type = BoundsType::Collider;
    engine::Space space = engine::Space::World;  // any value but World counts as local

    // In data `type` is "boundsType": a component's "type" key names its class.
    template <class V>
    void Fields(V& v) {
        v("boundsType", type);
        v("space", space);
    }
    static void Operations(engine::OperationTable<NormalizeScale>& ops);

private:
    std::array<RangeF, 3> NormalizedExtremesOfBounds(bool& found) const;
    float ParentFactor(int axis) const;  // LossyScale / Scale on that axis
};

} // namespace toolkit
