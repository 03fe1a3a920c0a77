#include <gtest/gtest.h>

#include <string>
#include <vector>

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
        e.Remove(&x, &Listener::A);  // still runs this time: the raise uses its snapshot
        e.Add(&x, &Listener::B);     // runs from the next raise on
    });
    e.Add(&x, &Listener::A);
    e.Invoke();
    EXPECT_EQ(out, (std::vector<std::string>{"first", "x.A"}));
    out.clear();
    e.Invoke();
    EXPECT_EQ(out, (std::vector<std::string>{"first", "x.B"}));
}

} // namespace event_test
