/*
 * Shrinks the object to zero scale, then destroys it; the OnRemove flag turns repeated calls away.
 */
#include "game/items/ItemRemove.h"

#include "engine/data/ComponentRegistry.h"
#include "engine/tween/TransformTweens.h"

namespace game {

SKY_COMPONENT(ItemRemove, engine::Component);

void ItemRemove::WipeOut() {
    if (OnRemove) return;
    OnRemove = true;
    tween_.Kill();
    // Tested on completion, since the object may be gone by then.
    engine::Ref<engine::SceneObject> self(&gameObject());
    tween_ = engine::TransformTweens::DOScale(transform(), 0.f, hideTime).OnComplete([self] {
        if (self) engine::SceneObject::Destroy(self.get());
    });
}

} // namespace game
