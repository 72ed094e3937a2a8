/*
 * Checks how IniTextToInteger turns the text of a setting into a 32-bit integer. One parameterized
 * test runs over a table of texts, each with a default and the expected result. The default is
 * also the answer for texts that are malformed or out of range.
 */
#include "core/IniInteger.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <ostream>
#include <string_view>

namespace lexenta {
namespace {

struct IntegerCase {
    std::string_view text;
    // Mostly 9, a value no valid text in the table stands for, so falling back cannot be mistaken
    // for a parsed number. Some malformed texts are tried with a second default to show that the
    // result follows it.
    std::int32_t defaultValue;
    std::int32_t expected;
};

// GoogleTest finds this by its name and argument type. The quotes make blanks in the text visible,
// as in "12 ".
void PrintTo(const IntegerCase& c, std::ostream* out)
{
    *out << '"' << c.text << "\" (default " << c.defaultValue << ')';
}

class IniTextToIntegerTest : public ::testing::TestWithParam<IntegerCase> {};

TEST_P(IniTextToIntegerTest, FollowsTheSettingsFileIntegerRule)
{
    const IntegerCase& c = GetParam();
    EXPECT_EQ(IniTextToInteger(c.text, c.defaultValue), c.expected);
}

constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();

// Hexadecimal and decimal differ at the upper end: "$80000000" sets just the top bit and gives
// kMin, and negating that pattern gives kMin again, while decimal "2147483648" is one above kMax
// and gives the default. Blanks are accepted before a number but not after it, and a sign must
// come before the hexadecimal prefix.
INSTANTIATE_TEST_SUITE_P(
    Table, IniTextToIntegerTest,
    ::testing::Values(
        // hexadecimal in all its spellings
        IntegerCase{"0x3", 9, 3}, IntegerCase{"$4", 9, 4}, IntegerCase{"x1F", 9, 31}, IntegerCase{"X1f", 9, 31},
        IntegerCase{"0X1f", 9, 31}, IntegerCase{"-$10", 9, -16}, IntegerCase{"-0x10", 9, -16},
        IntegerCase{"+$A", 9, 10},
        // the 32-bit pattern is the value
        IntegerCase{"$FFFFFFFF", 9, -1}, IntegerCase{"$80000000", 9, kMin}, IntegerCase{"-$80000000", 9, kMin},
        IntegerCase{"$7fffffff", 9, kMax},
        // leading zeros are not significant, a ninth digit is
        IntegerCase{"$000000001", 9, 1}, IntegerCase{"$123456789", 9, 9}, IntegerCase{"0x100000000", 9, 9},
        // decimal and its range
        IntegerCase{"+7", 9, 7}, IntegerCase{"  12", 9, 12}, IntegerCase{"\t-5", 9, -5}, IntegerCase{"0", 9, 0},
        IntegerCase{"2147483647", 9, kMax}, IntegerCase{"-2147483648", 9, kMin}, IntegerCase{"2147483648", 9, 9},
        IntegerCase{"-2147483649", 9, 9}, IntegerCase{"99999999999", 9, 9},
        // malformed texts give the default
        IntegerCase{"", 9, 9}, IntegerCase{"", 0, 0}, IntegerCase{"abc", 0, 0}, IntegerCase{"abc", 5, 5},
        IntegerCase{"3a", 9, 9}, IntegerCase{"3a", 0, 0}, IntegerCase{"12 ", 9, 9}, IntegerCase{"0x", 9, 9},
        IntegerCase{"0x", 0, 0}, IntegerCase{"-", 9, 9}, IntegerCase{"+", 9, 9}, IntegerCase{"$", 9, 9},
        IntegerCase{"-$", 9, 9}, IntegerCase{"$G", 9, 9}, IntegerCase{"$-1", 9, 9}, IntegerCase{"--1", 9, 9},
        IntegerCase{"+-1", 9, 9}, IntegerCase{"0x-1", 9, 9}, IntegerCase{"1.5", 9, 9}));

}  // namespace
}  // namespace lexenta
