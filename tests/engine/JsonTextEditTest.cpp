#include "engine/data/JsonTextEdit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

using engine::OrderedJson;
using engine::PatchJsonText;

namespace json_text_edit_test {

// The lines of `a` and of `b` between their common first and last lines: what a diff
// of a single change shows.
struct Region {
    size_t removed = 0, added = 0;
};
Region Changed(const std::string& a, const std::string& b) {
    auto lines = [](const std::string& s) {
        std::vector<std::string> out;
        std::istringstream in(s);
        for (std::string l; std::getline(in, l);) out.push_back(l);
        return out;
    };
    const auto x = lines(a), y = lines(b);
    size_t head = 0;
    while (head < x.size() && head < y.size() && x[head] == y[head]) ++head;
    size_t tail = 0;
    while (tail < x.size() - head && tail < y.size() - head && x[x.size() - 1 - tail] == y[y.size() - 1 - tail]) ++tail;
    return {x.size() - head - tail, y.size() - head - tail};
}

TEST(JsonTextEditTest, OnlyWhatChangedIsRewrittenInTheLayoutAroundIt) {
    struct Case {
        const char* what;
        std::string text;
        std::function<void(OrderedJson&)> edit;
        std::string expect;
    };
    const std::vector<Case> cases = {
        {"nothing changed: the text as it was, odd spacing and number spelling included",
         "{ \"a\" :1.50,\n\t\"b\": [1,2] }\n", [](OrderedJson&) {}, "{ \"a\" :1.50,\n\t\"b\": [1,2] }\n"},
        {"a number in a compact list", "{\"p\":[0.0,1.0,2.0],\"q\":\"x\"}", [](OrderedJson& j) { j["p"][1] = 5; },
         "{\"p\":[0.0,5,2.0],\"q\":\"x\"}"},
        {"a key added to an object laid out one member per line",
         "{\n  \"name\": \"A\",\n  \"children\": []\n}\n",
         [](OrderedJson& j) {
             OrderedJson o = OrderedJson::object();
             o["name"] = "A";
             o["position"] = {1, 2, 3};
             o["children"] = OrderedJson::array();
             j = o;
         },
         "{\n  \"name\": \"A\",\n  \"position\": [1, 2, 3],\n  \"children\": []\n}\n"},
        {"an element taken out of a list, and one put into another",
         "{\"a\": [\n    {\"name\": \"x\"},\n    {\"name\": \"y\"}\n  ],\n  \"b\": [\n    {\"name\": \"z\"}\n  ]}",
         [](OrderedJson& j) {
             j["b"].push_back(j["a"][0]);
             j["a"].erase(0);
         },
         "{\"a\": [\n    {\"name\": \"y\"}\n  ],\n  \"b\": [\n    {\"name\": \"z\"},\n    { \"name\": \"x\" }\n  ]}"},
        {"a value into an empty list", "{\"c\": []}", [](OrderedJson& j) { j["c"].push_back(1); }, "{\"c\": [1]}"},
        {"a key given twice, which the text cannot follow: written out whole", "{\"a\": 1, \"a\": 2}",
         [](OrderedJson& j) { j["b"] = 3; }, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const OrderedJson before = OrderedJson::parse(c.text);
        OrderedJson after = before;
        c.edit(after);
        const std::string patched = PatchJsonText(c.text, before, after);
        EXPECT_EQ(OrderedJson::parse(patched), after) << patched;
        if (!c.expect.empty()) {
            EXPECT_EQ(patched, c.expect);
        }
    }
}

// On a shipped level, seeded edits of every kind the layout tool makes: a changed number
// rewrites its own line and no other; an entry taken out of a list removes its lines
// (and at most the comma of the one before it); and the text always reads back as the
// edited document.
TEST(JsonTextEditTest, EditsOfAShippedLevelChangeTheirOwnLines) {
    std::ifstream in(std::string(SKYBEAM_ASSETS_DIR) + "/scenes/Level_8.json", std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    const std::string text = ss.str();
    const OrderedJson before = OrderedJson::parse(text);

    // Every number and every list element, by JSON pointer.
    std::vector<OrderedJson::json_pointer> numbers, elements;
    std::function<void(const OrderedJson&, const OrderedJson::json_pointer&)> walk = [&](const OrderedJson& j,
                                                                                     const OrderedJson::json_pointer& at) {
        if (j.is_number()) numbers.push_back(at);
        if (j.is_object())
            for (auto it = j.begin(); it != j.end(); ++it) walk(it.value(), at / it.key());
        if (j.is_array())
            for (size_t i = 0; i < j.size(); ++i) {
                elements.push_back(at / i);
                walk(j[i], at / i);
            }
    };
    walk(before, OrderedJson::json_pointer());
    ASSERT_GT(numbers.size(), 1000u);

    std::mt19937 rng(25);
    for (int n = 0; n < 60; ++n) {
        const auto& at = numbers[rng() % numbers.size()];
        OrderedJson after = before;
        after[at] = after[at].get<double>() + 1.25;
        const std::string patched = PatchJsonText(text, before, after);
        ASSERT_EQ(OrderedJson::parse(patched), after) << at.to_string();
        const Region r = Changed(text, patched);
        EXPECT_EQ(r.removed, 1u) << at.to_string();
        EXPECT_EQ(r.added, 1u) << at.to_string();
    }
    for (int n = 0; n < 60; ++n) {
        const auto& at = elements[rng() % elements.size()];
        OrderedJson after = before;
        const size_t index = std::stoul(at.back());
        after[at.parent_pointer()].erase(index);
        const std::string patched = PatchJsonText(text, before, after);
        ASSERT_EQ(OrderedJson::parse(patched), after) << at.to_string();
        const Region r = Changed(text, patched);
        EXPECT_LE(r.added, 1u) << at.to_string();
        // At most the element's own lines, however it was laid out (its longest layout
        // is one value per line), and the line before it.
        const std::string element = before[at].dump(2);
        EXPECT_LE(r.removed, static_cast<size_t>(std::count(element.begin(), element.end(), '\n')) + 2)
            << at.to_string();
    }
}

} // namespace json_text_edit_test
