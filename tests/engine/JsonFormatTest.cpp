/*
 * Checks how JSON values are laid out as text and how floating-point numbers are tidied before
 * printing. FormatJson keeps a value on one line while it fits in the width and otherwise opens
 * it, one element per line, deciding afresh for each nested value. TidyFloats and JsonNumber
 * choose the number form, so that floats print briefly and whole values print as integers.
 */
#include "engine/data/JsonFormat.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

using engine::FormatJson;
using engine::Json;
using engine::OrderedJson;

namespace {

TEST(JsonFormatTest, WhatFitsInOneHundredColumnsStaysOnOneLine) {
    // With its quotes and brackets x89 takes 93 columns, which with 2 of indent and 5 of key makes
    // exactly 100; the comma after it is not counted. x90 makes 101 and must open.
    const std::string x89(89, 'x'), x90(90, 'x');
    struct Case {
        const char* what;
        OrderedJson value;
        std::string text;
    };
    const Case cases[] = {
        {"scalars and empty lists", OrderedJson::parse(R"({"a": 1, "o": {}, "l": [], "s": "q\"uote"})"),
         "{ \"a\": 1, \"o\": {}, \"l\": [], \"s\": \"q\\\"uote\" }\n"},
        {"the key counts towards the width: 2 + 5 + 93 columns fit",
         OrderedJson{{"k", OrderedJson::array({x89})}, {"long", std::string(80, 'y')}},
         "{\n  \"k\": [\"" + x89 + "\"],\n  \"long\": \"" + std::string(80, 'y') + "\"\n}\n"},
        {"one column more and the list opens, one element per line",
         OrderedJson{{"k", OrderedJson::array({x90})}, {"long", std::string(80, 'y')}},
         "{\n  \"k\": [\n    \"" + x90 + "\"\n  ],\n  \"long\": \"" + std::string(80, 'y') + "\"\n}\n"},
        {"a list of objects opens; each object that fits stays whole",
         OrderedJson::parse(R"([{"name": ")" + std::string(40, 'a') + R"(", "n": 1}, {"name": ")" +
                            std::string(40, 'b') + R"(", "n": 2}])"),
         "[\n  { \"name\": \"" + std::string(40, 'a') + "\", \"n\": 1 },\n  { \"name\": \"" + std::string(40, 'b') +
             "\", \"n\": 2 }\n]\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string text = FormatJson(c.value);
        EXPECT_EQ(text, c.text);
        EXPECT_EQ(OrderedJson::parse(text), c.value) << "the text reads back as the same value";
    }
}

TEST(JsonFormatTest, FloatsReadAsTypedAndWholeNumbersAsSuch) {
    struct Case {
        const char* what;
        Json value;
        const char* text;
    };
    // 0.3f widened to double would print as 0.30000001192092896, so a value that is exactly a
    // float gets the shortest digits for a float. One third as a double is no float and keeps its
    // full digits.
    const Case cases[] = {
        {"a float", static_cast<double>(0.3f), "0.3"},
        {"a whole float", static_cast<double>(67108864.f), "67108864"},
        {"minus zero", -0.0, "0"},
        {"a double that is no float", 1.0 / 3.0, "0.3333333333333333"},
        {"not a number", std::numeric_limits<double>::quiet_NaN(), "null"},
        {"other values, nested", Json::parse(R"({"b": {"x": [0.5, true, "s", -3, 18446744073709551615]}})"),
         R"({"b":{"x":[0.5,true,"s",-3,18446744073709551615]}})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(engine::TidyFloats(c.value).dump(), c.text);
    }
    EXPECT_TRUE(engine::JsonNumber(3.0).is_number_integer());
    // Above 2^53, about 9.007e15, a double can no longer hold every whole number, so 1e16 stays a
    // float.
    EXPECT_TRUE(engine::JsonNumber(1e16).is_number_float()) << "too large to be sure it is whole";
    EXPECT_EQ(engine::JsonNumber(-0.0).dump(), "0");
}

} // namespace
