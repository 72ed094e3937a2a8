/*
 * Checks which arguments are handed to Qt for a given session. On Wayland with Xwayland the
 * windows are put on xcb, unless the user already chose a platform in the environment or on the
 * command line; otherwise the arguments pass through unchanged.
 */
#include "linux/app/QtPlatformChoice.h"

#include <gtest/gtest.h>

#include <ostream>

namespace lexenta {
namespace {

// The session's three flags, as the cases use them, are a Wayland display, an X11 display, and a
// platform set in the environment.
struct Choice {
    const char* name;
    SessionDisplays session;
    std::vector<std::string> arguments;
    std::vector<std::string> expected;
};

void PrintTo(const Choice& choice, std::ostream* out)
{
    *out << choice.name;
}

class QtPlatformChoice : public ::testing::TestWithParam<Choice> {};

TEST_P(QtPlatformChoice, PutsTheWindowsOnXwaylandUnlessTheUserChose)
{
    EXPECT_EQ(QtArguments(GetParam().arguments, GetParam().session), GetParam().expected);
}

// The added pair goes right after the program name: "lexenta -x" becomes "lexenta -platform xcb
// -x", so the user's own arguments keep their order.
INSTANTIATE_TEST_SUITE_P(
    Sessions, QtPlatformChoice,
    ::testing::Values(
        Choice{"X11Session", {false, true, false}, {"lexenta"}, {"lexenta"}},
        Choice{"WaylandWithXwayland", {true, true, false}, {"lexenta", "-x"}, {"lexenta", "-platform", "xcb", "-x"}},
        Choice{"WaylandWithoutXwayland", {true, false, false}, {"lexenta"}, {"lexenta"}},
        Choice{"UserChoseInTheEnvironment", {true, true, true}, {"lexenta"}, {"lexenta"}},
        Choice{"UserChoseOnTheCommandLine",
               {true, true, false},
               {"lexenta", "-platform", "wayland"},
               {"lexenta", "-platform", "wayland"}},
        Choice{"NoDisplayAtAll", {false, false, false}, {"lexenta"}, {"lexenta"}}),
    [](const ::testing::TestParamInfo<Choice>& info) { return info.param.name; });

}  // namespace
}  // namespace lexenta
