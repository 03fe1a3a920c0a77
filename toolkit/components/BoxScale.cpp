/*
 * Overwrites chosen axes of the object's scale, either with one value or with a stored reference
 * times a coefficient. The reset operations set the value or coefficient to 1 and then run the
 * matching assignment, so axes outside the set keep their scale; ResetAll ignores the sets.
 */
#include "toolkit/components/BoxScale.h"

namespace toolkit {

SKY_COMPONENT(BoxScale, MonoValues);

void BoxScale::Operations(engine::OperationTable<BoxScale>& ops) {
    ops.AddDesigner("AssignBoxScale", &BoxScale::AssignBoxScale);
    ops.AddDesigner("ResetBox", &BoxScale::ResetBox);
    ops.AddDesigner("UpdateReference", &BoxScale::UpdateReference);
    ops.AddDesigner("AssignRelativeScale", &BoxScale::AssignRelativeScale);
    ops.AddDesigner("ResetRelative", &BoxScale::ResetRelative);
    ops.AddDesigner("ResetAll", &BoxScale::ResetAll);
}

// Component i is bit i: Y is 2, which is 1 shifted by 1.
bool BoxScale::Has(ScaleAxis set, int component) {
    return (static_cast<int32_t>(set) & (1 << component)) != 0;
}

void BoxScale::AssignBoxScale() {
    Vector3 s = Scale();
    for (int i = 0; i < 3; ++i)
        if (Has(boxAxis, i)) s[i] = scale;
    SetScale(s);
}

void BoxScale::ResetBox() {
    scale = 1.f;
    AssignBoxScale();
}

void BoxScale::UpdateReference() {
    reference = Scale();
    coefficient = 1.f;
    AssignRelativeScale();
}

// With no reference yet, a scale of 6 and coefficient 2 give reference 3, so chosen axes stay at
// 6.
void BoxScale::AssignRelativeScale() {
    // A zero coefficient has no reference to divide back to; take the scale as it is.
    if (!reference) reference = coefficient != 0.f ? Scale() / coefficient : Scale();
    Vector3 s = Scale();
    for (int i = 0; i < 3; ++i)
        if (Has(relativeAxis, i)) s[i] = (*reference)[i] * coefficient;
    SetScale(s);
}

void BoxScale::ResetRelative() {
    coefficient = 1.f;
    AssignRelativeScale();
}

void BoxScale::ResetAll() {
    SetScale(Vector3(1.f));
    reference = Vector3(1.f);
    scale = 1.f;
    coefficient = 1.f;
}

} // namespace toolkit
