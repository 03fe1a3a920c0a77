/*
 * Strips the copy suffix from an object's name, and does nothing for a null object.
 */
#include "toolkit/core/MonoHandies.h"

#include <string_view>

#include "engine/data/ComponentRegistry.h"

namespace toolkit {

SKY_ABSTRACT_COMPONENT(MonoHandies, MonoValues);

void MonoHandies::TruncateClonedName(engine::SceneObject* obj) {
    static constexpr std::string_view kSuffix = "(Clone)";
    if (!obj) return;
    const std::string& n = obj->name();
    // Strictly longer, so the name is never emptied; "Box(Clone)(Clone)" loses one suffix per
    // call.
    if (n.size() > kSuffix.size() && n.compare(n.size() - kSuffix.size(), kSuffix.size(), kSuffix) == 0)
        obj->SetName(n.substr(0, n.size() - kSuffix.size()));
}

} // namespace toolkit
