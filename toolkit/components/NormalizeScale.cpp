/*
 * Rescales the object so that its bounds measure 1 along one axis or along several. Each operation
 * measures the bounds, divides out the present scale to get the size at scale 1, and sets the
 * inverse of that size. In world space the parents' scale is divided out as well. Without bounds
 * the scale is left alone.
 */
#include "toolkit/components/NormalizeScale.h"

#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "toolkit/ext/BoundsExt.h"

namespace toolkit {

SKY_COMPONENT(NormalizeScale, MonoValues);

void NormalizeScale::Operations(engine::OperationTable<NormalizeScale>& ops) {
    ops.AddDesigner("PlaceInBox", &NormalizeScale::PlaceInBox);
    ops.AddDesigner("FitInBoxX", &NormalizeScale::FitInBoxX);
    ops.AddDesigner("FitInBoxY", &NormalizeScale::FitInBoxY);
    ops.AddDesigner("FitInBoxZ", &NormalizeScale::FitInBoxZ);
    ops.AddDesigner("FillInBox", &NormalizeScale::FillInBoxXYZ);
}

std::vector<engine::Bounds> NormalizeScale::GetBounds(bool logError) const {
    auto boxes = BoundsExt::GetBounds(&gameObject(), type);
    if (boxes.empty() && logError) engine::Log::Error("No bounds of type " + BoundsExt::TypeName(type) + " found!");
    return boxes;
}

// A world length of 6 under a total scale of 3 becomes 2, so the result does not depend on the
// scale set before.
std::array<RangeF, 3> NormalizeScale::GetNormalizedExtremes(const std::array<RangeF, 3>& extremes) const {
    std::array<RangeF, 3> out;
    for (int i = 0; i < 3; ++i) {
        const float s = BoundsExt::SafeDivisor(GetLossyScale(static_cast<Axis>(i)));
        out[static_cast<size_t>(i)] = RangeF(extremes[static_cast<size_t>(i)].start / s,
                                             extremes[static_cast<size_t>(i)].end / s);
    }
    return out;
}

std::array<RangeF, 3> NormalizeScale::NormalizedExtremesOfBounds(bool& found) const {
    const auto boxes = GetBounds();
    found = !boxes.empty();
    return found ? GetNormalizedExtremes(BoundsExt::GetExtremesArray(boxes)) : std::array<RangeF, 3>{};
}

// The scale the parents contribute: a total of 6 with an own scale of 2 gives 3.
float NormalizeScale::ParentFactor(int axis) const {
    return BoundsExt::SafeDivisor(GetLossyScale(static_cast<Axis>(axis)) / BoundsExt::SafeDivisor(GetScale(static_cast<Axis>(axis))));
}

void NormalizeScale::PlaceInBox() {
    bool found = false;
    const auto extremes = NormalizedExtremesOfBounds(found);
    if (!found) return;
    // Fitting the longest axis keeps the other two within size 1; on a tie the earlier axis wins.
    int longest = 0;
    for (int i = 1; i < 3; ++i)
        if (extremes[static_cast<size_t>(i)].Length() > extremes[static_cast<size_t>(longest)].Length()) longest = i;
    FitInBox(static_cast<Axis>(longest), extremes);
}

void NormalizeScale::FitInBox(Axis axis) {
    bool found = false;
    const auto extremes = NormalizedExtremesOfBounds(found);
    if (found) FitInBox(axis, extremes);
}

void NormalizeScale::FitInBox(Axis axis, const std::array<RangeF, 3>& extremes) {
    // The axis indexes the array below, so other values must stop here.
    if (axis != Axis::X && axis != Axis::Y && axis != Axis::Z) return;
    const float length = extremes[static_cast<size_t>(axis)].Length();
    if (length == 0.f) return;  // a flat object cannot be stretched to size 1
    const float s = 1.f / length;
    if (InLocal()) {
        SetScale(Vector3(s));
        return;
    }
    // A length of 4 gives 0.25 on all axes; under parents scaled by 2 it becomes 0.125, so the
    // world size is still 1.
    SetScale(Vector3(s) / Vector3(ParentFactor(0), ParentFactor(1), ParentFactor(2)));
}

void NormalizeScale::FillInBox(bool x, bool y, bool z) {
    bool found = false;
    const auto extremes = NormalizedExtremesOfBounds(found);
    if (!found) return;
    const bool flags[3] = {x, y, z};
    // Starting from the current scale leaves axes that are not asked for, or are flat, as they
    // were.
    Vector3 scale = Scale();
    for (int i = 0; i < 3; ++i) {
        const float length = extremes[static_cast<size_t>(i)].Length();
        if (!flags[i] || length == 0.f) continue;
        scale[i] = 1.f / length;
        if (InWorld()) scale[i] /= ParentFactor(i);
    }
    SetScale(scale);
}

} // namespace toolkit
