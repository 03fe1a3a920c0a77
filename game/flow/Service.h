#pragma once
#include "engine/core/Event.h"
#include "engine/core/SceneObject.h"
#include "toolkit/core/MonoValues.h"

namespace game {

// Base of the game's single-instance services: gives `T::Instance`, which Fast and the
// other components reach. Awake publishes the service, so the last one created wins;
// destroying that one clears it (an older one going away leaves a newer in place), and
// so does the world's shutdown, so no pointer outlives its world.
//
// A service with work of its own in Awake or OnDestroy calls these first. The persistent
// services call MakeSingleton() in their Awake instead of Service::Awake.
template <class T, class Base = toolkit::MonoValues>
class Service : public Base {
public:
    static inline T* Instance = nullptr;

    void Awake() override {
        Base::Awake();
        Publish();
    }

    void OnDestroy() override {
        if (Instance == self()) Instance = nullptr;
        Base::OnDestroy();
    }

    // With an Instance already there, takes this service's whole object out and returns
    // false; otherwise publishes it, keeps its object across scene loads and returns true.
    //
    // The duplicate is deactivated at once (no further hooks of its components run) and
    // freed at the end of the frame: it is usually being awakened by a loader that still
    // holds its object's other components, which an immediate destroy would free under
    // the loader.
    bool MakeSingleton() {
        engine::SceneObject& obj = this->gameObject();
        if (Instance) {
            obj.SetActive(false);
            engine::SceneObject::Destroy(&obj);
            return false;
        }
        Publish();
        engine::SceneObject::DontDestroyOnLoad(&obj);
        return true;
    }

private:
    T* self() { return static_cast<T*>(this); }

    void Publish() {
        // Registered with the first publication: before it there is nothing to clear.
        static engine::StaticReset reset([] { Instance = nullptr; });
        Instance = self();
    }
};

} // namespace game
