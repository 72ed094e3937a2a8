/*
 * Checks the text shown for a version: the letter v, a space and the four parts in decimal, joined
 * by dots. Each case pairs a version with its exact text, and one parameterised test compares
 * them.
 */
#include "core/system/VersionRecord.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace lexenta {
namespace {

struct TextCase {
    FileVersion version;
    std::string text;
};

// GoogleTest picks this up to describe a case by its expected text instead of its raw bytes.
void PrintTo(const TextCase& textCase, std::ostream* out)
{
    *out << '"' << textCase.text << '"';
}

class VersionTextTest : public ::testing::TestWithParam<TextCase> {};

TEST_P(VersionTextTest, ShowsFourDecimalParts)
{
    EXPECT_EQ(VersionText(GetParam().version), GetParam().text);
}

// The empty braces check that a default version reads as four zeros; 65535 in each part checks
// that large numbers get no digit grouping.
INSTANTIATE_TEST_SUITE_P(Versions, VersionTextTest,
                         ::testing::Values(TextCase{{}, "v 0.0.0.0"}, TextCase{{0, 0, 0, 15}, "v 0.0.0.15"},
                                           TextCase{{10, 0, 0, 200}, "v 10.0.0.200"},
                                           TextCase{{1, 2, 3, 4}, "v 1.2.3.4"},
                                           TextCase{{65535, 65535, 65535, 65535}, "v 65535.65535.65535.65535"}));

}  // namespace
}  // namespace lexenta
