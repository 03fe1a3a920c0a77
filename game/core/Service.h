#pragma once
#include "engine/core/SceneObject.h"
#include "engine/core/WorldLocal.h"
#include "toolkit/core/MonoValues.h"

namespace game {

// Base of the game's single-instance services: gives `T::Instance`, which Fast and the
// other components reach. It is a handle to the active world's table of services, so
// each world has its own, and none outlives its world. Awake publishes the service, so
// the last one created wins; destroying that one clears it (an older one going away
// leaves a newer in place).
//
// A service with work of its own in Awake or OnDestroy calls these first. The persistent
// services call MakeSingleton() in their Awake instead of Service::Awake.
template <class T, class Base = toolkit::MonoValues>
class Service : public Base {
public:
    static inline engine::WorldPointer<T> Instance;

    void Awake() override {
        Base::Awake();
        Publish();
    }

    void OnDestroy() override {
        if (Instance == self()) Instance = nullptr;
        Base::OnDestroy();
    }

    // With an Instance already there, destroys this service's whole object at once and
    // returns false (the caller then stops: it is dead, readable only until its Awake
    // returns); otherwise publishes it, keeps its object across scene loads and returns
    // true. The loader that is awakening the duplicate's object holds it by handles, so
    // its other components are simply never awakened.
    bool MakeSingleton() {
        engine::SceneObject& obj = this->gameObject();
        if (Instance) {
            engine::SceneObject::DestroyImmediate(&obj);
            return false;
        }
        Publish();
        engine::SceneObject::DontDestroyOnLoad(&obj);
        return true;
    }

private:
    T* self() { return static_cast<T*>(this); }

    void Publish() { Instance = self(); }
};

} // namespace game
