#pragma once
#include "toolkit/core/MonoValues.h"

namespace toolkit {

// MonoValues plus naming help for copies made from templates.
class MonoHandies : public MonoValues {
public:
    // Drops one trailing "(Clone)" from a name longer than the suffix.
    static void TruncateClonedName(engine::SceneObject* obj);
    void TruncateName() { TruncateClonedName(&gameObject()); }
};

} // namespace toolkit
