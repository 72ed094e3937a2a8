/*
 * Checks two decisions about hidden pages: whether a memory warning lets them go, and which
 * address is restored afterwards. LetsHiddenPagesGo needs both a level of at least 50 and no
 * window on show. AddressToRestore prefers the address the page reached, and falls back to the one
 * asked for when the reached one is empty or, as in the rows here, not a web address.
 */
#include "core/MemoryRelief.h"

#include <gtest/gtest.h>

#include <ostream>

namespace lexenta {
namespace {

struct WarningCase {
    const char* name;
    int level;
    bool anyWindowShown;
    bool letsGo;
};

// GoogleTest finds this overload by argument-dependent lookup, so it must stay in the namespace of
// WarningCase; without it a failure would print the struct's raw bytes.
void PrintTo(const WarningCase& c, std::ostream* out)
{
    *out << c.name;
}

class LetsHiddenPagesGoTest : public ::testing::TestWithParam<WarningCase> {};

TEST_P(LetsHiddenPagesGoTest, OnlyForAWarningWhileNothingShows)
{
    EXPECT_EQ(LetsHiddenPagesGo(GetParam().level, GetParam().anyWindowShown), GetParam().letsGo);
}

// 49 and 50 fix the threshold, and 75 shows that a level between the named ones counts as a
// warning too. A shown window overrules even 255.
INSTANTIATE_TEST_SUITE_P(Warnings, LetsHiddenPagesGoTest,
                         ::testing::Values(WarningCase{"LowWhileHidden", 50, false, true},
                                           WarningCase{"MediumWhileHidden", 100, false, true},
                                           WarningCase{"CriticalWhileHidden", 255, false, true},
                                           WarningCase{"LevelBetweenKnownOnes", 75, false, true},
                                           WarningCase{"JustBelowLow", 49, false, false},
                                           WarningCase{"NoLevel", 0, false, false},
                                           WarningCase{"LowWhileAWindowShows", 50, true, false},
                                           WarningCase{"CriticalWhileAWindowShows", 255, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

struct RestoreCase {
    const char* name;
    const char* asked;
    const char* reached;
    const char* restored;
};

void PrintTo(const RestoreCase& c, std::ostream* out)
{
    *out << c.name;
}

class AddressToRestoreTest : public ::testing::TestWithParam<RestoreCase> {};

TEST_P(AddressToRestoreTest, ThePagesOwnAddressWhereTheViewMayShowIt)
{
    EXPECT_EQ(AddressToRestore(GetParam().asked, GetParam().reached), GetParam().restored);
}

constexpr const char* kNaver = "http://endic.naver.com/popManager.nhn?m=miniPopMain";

// Having moved to another host is no reason to fall back. An empty address and about:, data: and
// file: addresses give the address asked for.
INSTANTIATE_TEST_SUITE_P(
    Addresses, AddressToRestoreTest,
    ::testing::Values(RestoreCase{"Lookup", kNaver, "http://endic.naver.com/search.nhn?query=apple",
                                  "http://endic.naver.com/search.nhn?query=apple"},
                      RestoreCase{"LookupOnAnotherSecureHost", kNaver,
                                  "https://dict.naver.com/result?q=%EC%82%AC%EA%B3%BC",
                                  "https://dict.naver.com/result?q=%EC%82%AC%EA%B3%BC"},
                      RestoreCase{"StillAtThePageAsked", kNaver, kNaver, kNaver},
                      RestoreCase{"NothingReachedYet", kNaver, "", kNaver},
                      RestoreCase{"EnginesOwnPage", kNaver, "about:blank", kNaver},
                      RestoreCase{"DocumentOfThePagesMaking", kNaver, "data:text/html,<p>apple</p>", kNaver},
                      RestoreCase{"LocalFile", kNaver, "file:///etc/passwd", kNaver}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace lexenta
