#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "TestWorld.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/core/Event.h"

using engine::Event;

namespace event_test {

struct Listener {
    std::vector<std::string>* out;
    std::string name;
    void A() { out->push_back(name + ".A"); }
    void B() { out->push_back(name + ".B"); }
};

TEST(EventTest, HandlersRunInOrderAndEqualPairsRemoveOneRegistration) {
    std::vector<std::string> out;
    Listener x{&out, "x"}, y{&out, "y"};
    Event<> e;
    e.Invoke();  // no handlers: nothing happens
    e.Add(&x, &Listener::A);
    e.Add(&y, &Listener::A);
    e.Add(&x, &Listener::B);
    e.Add(&x, &Listener::A);
    e.Invoke();
    EXPECT_EQ(out, (std::vector<std::string>{"x.A", "y.A", "x.B", "x.A"}));

    out.clear();
    e.Remove(&x, &Listener::A);  // the earliest (x, A) goes; the other stays
    e.Remove(&y, &Listener::B);  // not registered: no effect
    e.Invoke();
    EXPECT_EQ(out, (std::vector<std::string>{"y.A", "x.B", "x.A"}));
}

TEST(EventTest, HandlersMayChangeTheListWhileItIsRaised) {
    std::vector<std::string> out;
    Event<> e;
    Listener x{&out, "x"};
    e.Add(engine::HandlerId{&out, {}}, [&] {
        out.push_back("first");
        e.Remove(&x, &Listener::A);  // gone at once: not run later in this raise either
        e.Add(&x, &Listener::B);     // runs from the next raise on
    });
    e.Add(&x, &Listener::A);
    e.Invoke();
    EXPECT_EQ(out, (std::vector<std::string>{"first"}));
    out.clear();
    e.Invoke();
    EXPECT_EQ(out, (std::vector<std::string>{"first", "x.B"}));
}

// A scene component that follows the convention: subscribe on creation, unsubscribe
// when destroyed. `forget` leaves the unsubscribing out, as a buggy component might.
std::vector<std::string> g_ran;
Event<> g_event;

class EventSubscriber : public engine::Component {
public:
    bool forget = false;
    engine::Ref<engine::SceneObject> victim;  // destroyed at once by this handler
    void Awake() override { g_event.Add(this, &EventSubscriber::Handle); }
    void OnDestroy() override {
        if (!forget) g_event.Remove(this, &EventSubscriber::Handle);
    }
    void Handle() {
        g_ran.push_back(gameObject().name());
        if (victim) engine::SceneObject::DestroyImmediate(victim.get());
    }
};
SKY_COMPONENT(EventSubscriber, engine::Component);

TEST(EventTest, HandlerThatDestroysALaterSubscriberDoesNotRunIt) {
    // The freed subscriber must not be called: under AddressSanitizer a call would be
    // a heap-use-after-free.
    for (const bool forget : {false, true}) {
        SCOPED_TRACE(forget ? "victim never unsubscribes" : "victim unsubscribes when destroyed");
        g_ran.clear();
        g_event.Clear();
        auto world = testing_support::MakeWorld();
        auto* killer = world->CreateObject("Killer")->AddComponent<EventSubscriber>();
        auto* victim = world->CreateObject("Victim")->AddComponent<EventSubscriber>();
        world->CreateObject("After")->AddComponent<EventSubscriber>();
        victim->forget = forget;
        killer->victim.Reset(&victim->gameObject());
        ASSERT_EQ(g_event.Count(), 3);

        g_event.Invoke();
        EXPECT_EQ(g_ran, (std::vector<std::string>{"Killer", "After"}));
        EXPECT_EQ(g_event.Count(), 2);  // a destroyed subscriber's registration is over

        g_ran.clear();
        g_event.Invoke();  // the next raise too
        EXPECT_EQ(g_ran, (std::vector<std::string>{"Killer", "After"}));
        world.reset();
        g_event.Clear();
    }
}

// A subscriber outside the scene, freed by another handler during a raise; its
// destructor unsubscribes, as the convention asks.
struct Owned {
    std::vector<std::string>* out;
    Event<>* event;
    Owned(std::vector<std::string>* o, Event<>* e) : out(o), event(e) { event->Add(this, &Owned::Handle); }
    ~Owned() { event->Remove(this, &Owned::Handle); }
    void Handle() { out->push_back("owned"); }
};

TEST(EventTest, HandlerThatFreesAPlainSubscriberDoesNotRunIt) {
    std::vector<std::string> out;
    Event<> e;
    std::unique_ptr<Owned> owned;
    e.Add(engine::HandlerId{&out, {}}, [&] {
        out.push_back("first");
        owned.reset();
    });
    owned = std::make_unique<Owned>(&out, &e);
    e.Invoke();
    EXPECT_EQ(out, (std::vector<std::string>{"first"}));
}

TEST(EventTest, ACopyKeptForLaterDoesNotRunHandlersRemovedSince) {
    // The camera keeps a copy of its callback list until a move ends.
    std::vector<std::string> out;
    Listener x{&out, "x"}, y{&out, "y"};
    Event<> e;
    e.Add(&x, &Listener::A);
    e.Add(&y, &Listener::A);
    const Event<> kept = e;
    e.Remove(&x, &Listener::A);
    e.Add(&x, &Listener::B);  // later additions are not in the copy
    kept.Invoke();
    EXPECT_EQ(out, (std::vector<std::string>{"y.A"}));
    EXPECT_EQ(e.Count(), 2);
}

TEST(EventTest, ASubscriptionEndsItsOwnRegistrationWhenItGoes) {
    std::vector<std::string> out;
    Listener x{&out, "x"}, y{&out, "y"};
    Event<> e;
    e.Add(&x, &Listener::A);  // an equal pair that is not the subscription's
    engine::Subscription moved;
    {
        engine::Subscription s = e.Subscribe(&x, &Listener::A);
        engine::Subscription t = e.Subscribe(&y, &Listener::A);
        moved = std::move(t);
        EXPECT_FALSE(t);
        e.Invoke();
        EXPECT_EQ(out, (std::vector<std::string>{"x.A", "x.A", "y.A"}));
    }
    // s went out of scope: its registration, and only it, is over; t's moved on.
    out.clear();
    e.Invoke();
    EXPECT_EQ(out, (std::vector<std::string>{"x.A", "y.A"}));
    moved.Reset();
    moved.Reset();  // once only
    out.clear();
    e.Invoke();
    EXPECT_EQ(out, (std::vector<std::string>{"x.A"}));
    EXPECT_EQ(e.Count(), 1);
}

TEST(EventTest, ASubscriptionEndedDuringARaiseDoesNotRunAndMayOutliveItsEvent) {
    std::vector<std::string> out;
    Listener x{&out, "x"};
    auto e = std::make_unique<Event<>>();
    engine::Subscription later;
    engine::Subscription first = e->Subscribe(engine::HandlerId{&out, {}}, [&] {
        out.push_back("first");
        later.Reset();
    });
    later = e->Subscribe(&x, &Listener::A);
    e->Invoke();
    EXPECT_EQ(out, (std::vector<std::string>{"first"}));
    e.reset();  // the event goes first: ending the subscription afterwards touches nothing
    first.Reset();
    EXPECT_FALSE(first);
}

} // namespace event_test
