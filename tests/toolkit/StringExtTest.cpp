/*
 * Checks how numbers are shortened to a few digits and a magnitude suffix. The same rules are
 * exercised through 32-bit and 64-bit integers and through digit strings, which reach sizes no
 * built-in integer holds.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "toolkit/ext/StringExt.h"

using toolkit::StringExt;

TEST(StringExt, ShortFormOfIntegers) {
    struct Case {
        int32_t number;
        int decimals;
        const char* expected;
    };
    // Decimals are cut, not rounded, so 999999 stays 999.99K instead of becoming 1M. Trailing
    // zeros are dropped, which turns 1001 from 1.00K into 1K.
    const Case cases[] = {
        {1234, 2, "1.23K"},      {1500, 2, "1.5K"},        {1000000, 2, "1M"},    {999, 2, "999"},
        {1234567, 0, "1M"},      {1050, 2, "1.05K"},       {1000, 2, "1K"},       {123456, 2, "123.45K"},
        {999999, 2, "999.99K"},  {123456789, 2, "123.45M"}, {1234567890, 2, "1.23B"}, {1234, 5, "1.234K"},
        {1001, 2, "1K"},         {0, 2, "0"},
    };
    for (const Case& c : cases) EXPECT_EQ(StringExt::ShortForm(c.number, c.decimals), c.expected) << c.number;
}

TEST(StringExt, ShortFormOfLongNumbersAndDigitStrings) {
    EXPECT_EQ(StringExt::ShortForm(int64_t{1234567890123}), "1.23T");
    EXPECT_EQ(StringExt::ShortForm(int64_t{1000000000000000000}), "1Qi");
    EXPECT_EQ(StringExt::ShortForm(int64_t{9223372036854775807}), "9.22Qi");
    // Each suffix is tested at the digit count where it first applies, three digits apart from 22
    // onwards.
    const std::pair<size_t, const char*> suffixes[] = {
        {16, "Q"}, {22, "Sx"}, {25, "Sp"}, {28, "Oc"}, {31, "No"}, {34, "De"}, {37, "Un"}, {40, "Du"}, {43, "Tr"},
    };
    for (auto [digits, suffix] : suffixes)
        EXPECT_EQ(StringExt::ShortForm("1" + std::string(digits - 1, '0')), std::string("1") + suffix) << digits;
    // Past the largest suffix the whole part just grows.
    EXPECT_EQ(StringExt::ShortForm("12" + std::string(44, '0')), "1200Tr");
}

TEST(StringExt, SignAndBadDecimals) {
    EXPECT_EQ(StringExt::ShortForm(-1234), "-1.23K");
    EXPECT_EQ(StringExt::ShortForm(-123), "-123");
    // The smallest int has no positive counterpart in 32 bits, so negating it as an int would
    // overflow.
    EXPECT_EQ(StringExt::ShortForm(int32_t{-2147483647 - 1}), "-2.14B");
    // A negative decimal count turns shortening off.
    EXPECT_EQ(StringExt::ShortForm(123456, -1), "123456");
}
