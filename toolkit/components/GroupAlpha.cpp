/*
 * Looks up the canvas group once in Awake; without one, setting alpha does nothing.
 */
#include "toolkit/components/GroupAlpha.h"

#include "engine/data/ComponentRegistry.h"

namespace toolkit {

SKY_COMPONENT(GroupAlpha, MonoValues);

void GroupAlpha::Awake() { group.Reset(GetComponent<engine::CanvasGroup>()); }

void GroupAlpha::SetAlpha(float alpha) {
    if (group) group->alpha = alpha;
}

} // namespace toolkit
