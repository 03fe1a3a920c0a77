#pragma once
#include <cstdint>
#include <memory>
#include <type_traits>

namespace engine {

class Object;

// Shared between an object and every handle to it; cleared when the object dies.
struct ControlBlock {
    Object* object = nullptr;
};

// Base of everything the scene owns (scene objects and components).
//
// The life of an object, the same for scene objects and components:
//   alive -> destroy requested (Destroy: still alive until the frame's deferred
//   destroys) -> dying (its destruction is under way: the OnDestroy hooks of its batch
//   run, and everything of the batch still reads) -> dead (every Ref reads empty; it has
//   left the hierarchy and every list of the world) -> freed.
// A dead object is freed only once no call of the engine into game code is under way
// (ObjectWorld::CallScope), so a raw pointer that a hook or routine still holds on its
// stack points at memory that reads IsAlive() false, never at freed memory. Anything kept
// past the hook that got it is held as a Ref.
class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // Counted from 1 in each world (the one active when the object was made).
    uint64_t InstanceId() const { return id_; }
    // False once the object is gone (after its deferred or immediate destruction).
    bool IsAlive() const { return control_->object != nullptr; }
    // True from the moment a destruction was requested.
    bool IsDestroying() const { return destroying_; }
    // True once its destruction is under way (its batch's OnDestroy hooks run) or done.
    bool IsDying() const { return dying_; }
    const std::shared_ptr<ControlBlock>& Control() const { return control_; }

protected:
    friend class World;
    void MarkDead() { control_->object = nullptr; }
    bool destroying_ = false;
    bool dying_ = false;

private:
    std::shared_ptr<ControlBlock> control_;
    uint64_t id_;
};

// Weak handle: reads as empty once its target has been destroyed.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) { Reset(p); }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& o) { Reset(o.get()); }

    void Reset(T* p = nullptr) {
        ptr_ = p;
        if (p)
            control_ = static_cast<const Object*>(p)->Control();
        else
            control_.reset();
    }
    T* get() const { return (control_ && control_->object) ? ptr_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }

private:
    std::shared_ptr<ControlBlock> control_;
    T* ptr_ = nullptr;
};

} // namespace engine
