#pragma once
#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"

namespace game {

// MakeSingleton of the persistent services (GameMaster, SoundsManager).
struct PersistentSingleton {
    // With an Instance already there, takes `self`'s whole object out and returns
    // false; otherwise publishes `self`, keeps its object across scene loads and returns
    // true.
    //
    // The duplicate is deactivated at once (no further hooks of its components run) and
    // freed at the end of the frame: it is usually being awakened by a loader that still
    // holds its object's other components, which an immediate destroy would free under
    // the loader.
    template <class T>
    static bool Make(T*& instance, T* self) {
        if (instance) {
            engine::SceneObject& obj = self->gameObject();
            obj.SetActive(false);
            engine::SceneObject::Destroy(&obj);
            return false;
        }
        instance = self;
        engine::SceneObject::DontDestroyOnLoad(&self->gameObject());
        return true;
    }
};

} // namespace game
