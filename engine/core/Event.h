#pragma once
#include <array>
#include <cstring>
#include <functional>
#include <vector>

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

// A multicast list of handlers run in the order they were added. A handler is
// identified by (subscriber, operation): removing an equal pair removes the earliest
// such registration. Raising runs the list as it was when raising began, so handlers
// may add or remove handlers freely.
template <class... Args>
class Event {
public:
    using Fn = std::function<void(Args...)>;

    template <class C>
    void Add(C* subscriber, void (C::*method)(Args...)) {
        entries_.push_back({HandlerId::Of(subscriber, method),
                            [subscriber, method](Args... a) { (subscriber->*method)(a...); }});
    }
    template <class C>
    void Remove(C* subscriber, void (C::*method)(Args...)) {
        Remove(HandlerId::Of(subscriber, method));
    }
    void Add(const HandlerId& id, Fn fn) { entries_.push_back({id, std::move(fn)}); }
    void Remove(const HandlerId& id) {
        for (auto it = entries_.begin(); it != entries_.end(); ++it)
            if (it->id == id) {
                entries_.erase(it);
                return;
            }
    }
    void Invoke(Args... args) const {
        if (entries_.empty()) return;
        const auto snapshot = entries_;
        for (const auto& e : snapshot) e.fn(args...);
    }
    void operator()(Args... args) const { Invoke(args...); }
    int Count() const { return static_cast<int>(entries_.size()); }
    bool Empty() const { return entries_.empty(); }
    void Clear() { entries_.clear(); }

private:
    struct Entry {
        HandlerId id;
        Fn fn;
    };
    std::vector<Entry> entries_;
};

// Run once when a world shuts down, so no test sees another's statics.
class StaticReset {
public:
    explicit StaticReset(std::function<void()> fn);
    ~StaticReset();
    static void RunAll();

private:
    std::function<void()> fn_;
};

// An event that lives in a static and is emptied when the world shuts down.
template <class... Args>
class StaticEvent : public Event<Args...> {
public:
    StaticEvent() : reset_([this] { this->Clear(); }) {}

private:
    StaticReset reset_;
};

} // namespace engine
