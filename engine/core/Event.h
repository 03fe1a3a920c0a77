#pragma once
#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

// Identity of one registration: the subscriber and the operation.
struct HandlerId {
    const void* subscriber = nullptr;
    std::array<unsigned char, 16> op{};
    bool operator==(const HandlerId&) const = default;

    template <class C, class M>
    static HandlerId Of(const C* subscriber, M method) {
        static_assert(sizeof(M) <= 16, "member function pointer too large");
        HandlerId id;
        id.subscriber = subscriber;
        std::memcpy(id.op.data(), &method, sizeof(M));
        return id;
    }
};

// One registration in an event, as a handle that ends it: destroying the handle, or
// Reset(), removes that registration, as Remove of its pair would, and nothing else. The
// handle may outlive its event (it then ends nothing). A component keeps one as a member
// in place of adding its handler in Awake and removing it in OnDestroy: a scene-object
// subscriber's handler stops anyway once the object is destroyed (see Event), and the
// member ends the registration when the component itself goes. Moves, does not copy.
class Subscription {
public:
    Subscription() = default;
    Subscription(Subscription&& o) noexcept : end_(std::exchange(o.end_, nullptr)) {}
    Subscription& operator=(Subscription&& o) noexcept {
        if (this != &o) {
            Reset();
            end_ = std::exchange(o.end_, nullptr);
        }
        return *this;
    }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription() { Reset(); }

    // Ends the registration now; later calls do nothing.
    void Reset() {
        if (auto end = std::exchange(end_, nullptr)) end();
    }
    // Holds a registration not yet ended through it.
    explicit operator bool() const { return static_cast<bool>(end_); }

private:
    template <class...>
    friend class Event;
    explicit Subscription(std::function<void()> end) : end_(std::move(end)) {}

    std::function<void()> end_;
};

// A multicast list of handlers run in the order they were added. A handler is
// identified by (subscriber, operation): removing an equal pair removes the earliest
// such registration.
//
// Raising runs the registrations that existed when raising began. A handler may add
// and remove handlers (and destroy subscribers) freely: an added one runs from the next
// raise on; a removed one does not run again, not even later in the current raise. A
// subscriber that is a scene `Object` is held by a `Ref`, so once it is destroyed its
// handler is skipped even if it never removed itself. Copies of an event share its
// registrations: removing from (or clearing) either one silences them in both, so a
// copy kept for later never runs a handler whose subscriber has left.
template <class... Args>
class Event {
public:
    using Fn = std::function<void(Args...)>;

    template <class C>
    void Add(C* subscriber, void (C::*method)(Args...)) {
        if constexpr (std::is_base_of_v<Object, C>) {
            Ref<C> ref(subscriber);
            AddEntry(HandlerId::Of(subscriber, method), [ref, method](Args... a) {
                if (C* s = ref.get()) (s->*method)(a...);
            }, static_cast<const Object*>(subscriber)->Control());
        } else {
            Add(HandlerId::Of(subscriber, method), [subscriber, method](Args... a) { (subscriber->*method)(a...); });
        }
    }
    template <class C>
    void Remove(C* subscriber, void (C::*method)(Args...)) {
        Remove(HandlerId::Of(subscriber, method));
    }
    void Add(const HandlerId& id, Fn fn) { AddEntry(id, std::move(fn), nullptr); }
    // Add, giving the registration as a Subscription that ends it.
    template <class C>
    [[nodiscard]] Subscription Subscribe(C* subscriber, void (C::*method)(Args...)) {
        Add(subscriber, method);
        return Ending(entries_.back());
    }
    [[nodiscard]] Subscription Subscribe(const HandlerId& id, Fn fn) {
        Add(id, std::move(fn));
        return Ending(entries_.back());
    }
    void Remove(const HandlerId& id) {
        for (auto it = entries_.begin(); it != entries_.end(); ++it)
            if ((*it)->Live() && (*it)->id == id) {
                (*it)->live = false;
                entries_.erase(it);
                return;
            }
    }
    void Invoke(Args... args) const {
        if (entries_.empty()) return;
        // The snapshot keeps each entry (and its function) alive while it runs, even
        // if a handler removes it or destroys this list.
        const auto snapshot = entries_;
        for (const auto& e : snapshot)
            if (e->Live()) e->fn(args...);
    }
    void operator()(Args... args) const { Invoke(args...); }
    int Count() const {
        int n = 0;
        for (const auto& e : entries_) n += e->Live() ? 1 : 0;
        return n;
    }
    bool Empty() const { return Count() == 0; }
    void Clear() {
        for (const auto& e : entries_) e->live = false;
        entries_.clear();
    }

private:
    struct Entry {
        HandlerId id;
        Fn fn;
        bool live = true;                       // false once removed or cleared
        std::shared_ptr<ControlBlock> owner;    // a scene-object subscriber, or none
        bool Live() const { return live && (!owner || owner->object); }
    };
    std::vector<std::shared_ptr<Entry>> entries_;

    static Subscription Ending(const std::shared_ptr<Entry>& entry) {
        return Subscription([weak = std::weak_ptr<Entry>(entry)] {
            if (auto e = weak.lock()) e->live = false;
        });
    }

    void AddEntry(const HandlerId& id, Fn fn, std::shared_ptr<ControlBlock> owner) {
        // Registrations of destroyed subscribers go here, so they do not pile up.
        std::erase_if(entries_, [](const std::shared_ptr<Entry>& e) { return !e->Live(); });
        auto e = std::make_shared<Entry>();
        e->id = id;
        e->fn = std::move(fn);
        e->owner = std::move(owner);
        entries_.push_back(std::move(e));
    }
};

} // namespace engine
