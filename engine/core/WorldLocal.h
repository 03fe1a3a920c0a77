#pragma once
#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Event.h"

namespace engine {

class ObjectWorld;

// The state one world keeps for the engine's static facades (Time, Random, Input,
// Screen, the log, the cameras, caches, the current tweens and physics...) and for the
// handles of the layers above (services, the game's events). Each kind of state is a
// slot made on first use, so every layer brings its own without the world knowing it.
// Slots are freed last made first, when the world ends.
class WorldLocals {
public:
    WorldLocals() = default;
    ~WorldLocals();
    WorldLocals(const WorldLocals&) = delete;
    WorldLocals& operator=(const WorldLocals&) = delete;

    // The state of type T (value-initialised on first use).
    template <class T>
    T& Get() {
        static const size_t index = NewIndex();
        return At<T>(index);
    }
    // The state of type T in slot `index` (from NewIndex, one per handle).
    template <class T>
    T& At(size_t index) {
        if (index >= slots_.size()) slots_.resize(index + 1);
        std::unique_ptr<SlotBase>& s = slots_[index];
        if (!s) {
            s = std::make_unique<Slot<T>>();
            order_.push_back(index);
        }
        return static_cast<Slot<T>&>(*s).value;
    }

    // A slot number no other kind of state or handle uses (the same in every world).
    static size_t NewIndex();
    // The state of the world active on this thread (ActiveWorld), or the thread's own
    // when none is: code run outside every world (a test's set-up, a tool) still works,
    // and sees nothing of any world.
    static WorldLocals& Active();

private:
    struct SlotBase {
        virtual ~SlotBase() = default;
    };
    template <class T>
    struct Slot final : SlotBase {
        T value{};
    };
    std::vector<std::unique_ptr<SlotBase>> slots_;
    std::vector<size_t> order_;  // slots in the order they were made
};

// The state of type T of the active world.
template <class T>
T& Local() {
    return WorldLocals::Active().Get<T>();
}

// Makes a world the active one on this thread for the scope's life, then restores the
// one before: a world enters itself in each of its entry points, so worlds interleaved
// on one thread, or run on several, each see their own state.
class ActiveWorld {
public:
    explicit ActiveWorld(ObjectWorld& world);
    ~ActiveWorld();
    ActiveWorld(const ActiveWorld&) = delete;
    ActiveWorld& operator=(const ActiveWorld&) = delete;
    // The active world on this thread, or null.
    static ObjectWorld* Get();

private:
    friend class ObjectWorld;
    static void Set(ObjectWorld* world);
    ObjectWorld* previous_;
};

// A pointer kept by the active world: a static of this type reads and writes the one
// of whichever world is active, so it holds no state itself (a service's Instance).
template <class T>
class WorldPointer {
public:
    WorldPointer() : index_(WorldLocals::NewIndex()) {}
    WorldPointer(const WorldPointer&) = delete;
    WorldPointer& operator=(T* p) {
        Slot() = p;
        return *this;
    }
    operator T*() const { return Slot(); }
    T* operator->() const { return Slot(); }
    T* get() const { return Slot(); }

private:
    T*& Slot() const { return WorldLocals::Active().At<T*>(index_); }
    size_t index_;
};

// An event kept by the active world: a static of this type raises and registers with
// the one of whichever world is active. A world's events start empty and end with it.
template <class... Args>
class WorldEvent {
public:
    using EventType = Event<Args...>;
    WorldEvent() : index_(WorldLocals::NewIndex()) {}
    WorldEvent(const WorldEvent&) = delete;
    WorldEvent& operator=(const WorldEvent&) = delete;

    EventType& get() const { return WorldLocals::Active().At<EventType>(index_); }
    operator EventType&() const { return get(); }

    template <class C>
    void Add(C* subscriber, void (C::*method)(Args...)) const {
        get().Add(subscriber, method);
    }
    template <class C>
    void Remove(C* subscriber, void (C::*method)(Args...)) const {
        get().Remove(subscriber, method);
    }
    void Add(const HandlerId& id, typename EventType::Fn fn) const { get().Add(id, std::move(fn)); }
    template <class C>
    [[nodiscard]] Subscription Subscribe(C* subscriber, void (C::*method)(Args...)) const {
        return get().Subscribe(subscriber, method);
    }
    [[nodiscard]] Subscription Subscribe(const HandlerId& id, typename EventType::Fn fn) const {
        return get().Subscribe(id, std::move(fn));
    }
    void Remove(const HandlerId& id) const { get().Remove(id); }
    void Invoke(Args... args) const { get().Invoke(args...); }
    void operator()(Args... args) const { get().Invoke(args...); }
    int Count() const { return get().Count(); }
    bool Empty() const { return get().Empty(); }
    void Clear() const { get().Clear(); }

private:
    size_t index_;
};

} // namespace engine
