#pragma once
#include "engine/core/Object.h"
#include "engine/render/CanvasGroup.h"
#include "toolkit/core/MonoValues.h"

namespace toolkit {

// Alpha of the canvas group on this object.
class GroupAlpha : public MonoValues {
public:
    // Creation: finds the canvas group.
    void Awake() override;

    float Alpha() const { return group ? group->alpha : 1.f; }
    void SetAlpha(float alpha);

protected:
    engine::Ref<engine::CanvasGroup> group;
};

} // namespace toolkit
