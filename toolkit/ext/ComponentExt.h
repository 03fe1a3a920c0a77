#pragma once
#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"

namespace toolkit {

// Copies a component's settings into another of exactly the same class.
struct ComponentExt {
    // When comp and other are of exactly the same class, copies into comp the data fields
    // that class declares itself (not its bases') and returns comp as a T; otherwise copies
    // nothing and returns null. A field whose value does not read back keeps its value.
    template <class T>
    static T* GetCopyOf(engine::Component* comp, const T* other) {
        return dynamic_cast<T*>(CopyOwnFields(comp, other));
    }
    // A new T on go with toAdd's own settings; null (the T stays added) when toAdd is not
    // exactly a T.
    template <class T>
    static T* AddComponent(engine::SceneObject* go, const T* toAdd) {
        if (!go || go->IsDestroying() || !go->IsAlive()) return nullptr;
        return GetCopyOf<T>(go->AddComponent<T>(), toAdd);
    }

private:
    static engine::Component* CopyOwnFields(engine::Component* comp, const engine::Component* other);
};

} // namespace toolkit
