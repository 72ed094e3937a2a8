/*
 * Checks ReachablePlace, which takes a stored window frame, the title bar's height and the
 * screens' work areas and returns where the window opens. A place stays as stored while the title
 * bar fits a work area vertically and at least a third of its width lies inside; otherwise the
 * frame moves into a work area. The table holds both kinds of row, with pairs one pixel either
 * side of a limit, and two further tests cover an empty screen list and a repeated call.
 */
#include "core/WindowPlacement.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace lexenta {
namespace {

constexpr std::int32_t kTitleBar = 20;
// The dictionary window's frame at scale 1: 423 x 586 inside a 1 px border and a 20 px title bar.
constexpr std::int32_t kWidth = 425;
// 586 + 20 + 1: the title bar takes the place of a top border.
constexpr std::int32_t kHeight = 607;
// A frame whose width divides by three: 142 pixels of it are exactly a third.
constexpr std::int32_t kThirdsWidth = 426;
// Adding a width or height to kMax leaves the 32-bit range, so the rows with extremes also test
// the arithmetic.
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();

// Each rectangle is left, top, width and height, so the right screen below ends at 1280 + 1920 =
// 3200 across and 200 + 1080 = 1280 down.
const std::vector<ScreenRect> kOneScreen{{0, 0, 1280, 1024}};
// A panel along the top of the left screen; the right screen stands 200 px lower.
const std::vector<ScreenRect> kTwoScreens{{0, 24, 1280, 1000}, {1280, 200, 1920, 1080}};
// Scale 2 on the 1280 x 1024 screen: the window is taller than the screen.
const std::vector<ScreenRect> kScaledScreen{{0, 0, 640, 512}};

struct PlacementCase {
    std::string name;
    std::vector<ScreenRect> workAreas;
    ScreenPoint stored;
    ScreenPoint expected;
    // Last and with a default, so that a row gives a width only when it needs an exact third.
    std::int32_t width = kWidth;
    ScreenRect frame() const { return {stored.x, stored.y, width, kHeight}; }
};

void PrintTo(const PlacementCase& placement, std::ostream* out)
{
    *out << placement.name;
}

class ReachablePlaceTest : public ::testing::TestWithParam<PlacementCase> {};

TEST_P(ReachablePlaceTest, OpensWhereTheUserCanGrabTheWindow)
{
    const PlacementCase& placement = GetParam();
    const ScreenPoint place = ReachablePlace(placement.frame(), kTitleBar, placement.workAreas);
    EXPECT_EQ(place.x, placement.expected.x);
    EXPECT_EQ(place.y, placement.expected.y);
}

// A third of 425 is 141.67, so 142 visible pixels are enough and 141 are not; with 426 the limit
// is exactly 142. At x = 1139 the window moves to 1280 - 425 = 855 and keeps y = 200. One pixel
// too low, at y = 1005, it moves up to 1024 - 607 = 417. On the scaled screen 512 - 607 would give
// -95, so the top edge wins and y is 0.
INSTANTIATE_TEST_SUITE_P(
    Places, ReachablePlaceTest,
    ::testing::Values(
        // Left as stored: enough of the title bar to grab.
        PlacementCase{"FullyOnScreen", kOneScreen, {300, 200}, {300, 200}},
        PlacementCase{"AThirdOfTheWidthLeftOnTheRight", kOneScreen, {1280 - 142, 200}, {1280 - 142, 200}},
        PlacementCase{"AThirdOfTheWidthLeftOnTheLeft", kOneScreen, {142 - kWidth, 200}, {142 - kWidth, 200}},
        PlacementCase{"ExactlyAThirdLeftOnTheRight", kOneScreen, {1280 - 142, 200}, {1280 - 142, 200}, kThirdsWidth},
        PlacementCase{"ExactlyAThirdLeftOnTheLeft",
                      kOneScreen,
                      {142 - kThirdsWidth, 200},
                      {142 - kThirdsWidth, 200},
                      kThirdsWidth},
        PlacementCase{"TitleBarJustAboveTheBottom", kOneScreen, {300, 1024 - kTitleBar}, {300, 1024 - kTitleBar}},
        PlacementCase{"StraddlingTwoScreens", kTwoScreens, {1100, 300}, {1100, 300}},
        PlacementCase{"OnTheSecondScreen", kTwoScreens, {2000, 900}, {2000, 900}},
        // Moved: the title bar cannot be grabbed.
        PlacementCase{"LessThanAThirdOnTheRight", kOneScreen, {1280 - 141, 200}, {1280 - kWidth, 200}},
        PlacementCase{"LessThanAThirdOnTheLeft", kOneScreen, {141 - kWidth, 200}, {0, 200}},
        PlacementCase{"APixelLessThanExactlyAThirdOnTheRight",
                      kOneScreen,
                      {1280 - 141, 200},
                      {1280 - kThirdsWidth, 200},
                      kThirdsWidth},
        PlacementCase{
            "APixelLessThanExactlyAThirdOnTheLeft", kOneScreen, {141 - kThirdsWidth, 200}, {0, 200}, kThirdsWidth},
        PlacementCase{"TitleBarPartlyAboveTheTop", kOneScreen, {300, -1}, {300, 0}},
        PlacementCase{"TitleBarPartlyBelowTheBottom", kOneScreen, {300, 1024 - kTitleBar + 1}, {300, 1024 - kHeight}},
        PlacementCase{"FarRight", kOneScreen, {5000, 300}, {1280 - kWidth, 300}},
        PlacementCase{"FarLeftAndUp", kOneScreen, {-3000, -3000}, {0, 0}},
        PlacementCase{"UnderThePanel", kTwoScreens, {300, 10}, {300, 24}},
        PlacementCase{"IntoTheGapBesideTheHigherScreen", kTwoScreens, {1500, 20}, {1500, 200}},
        PlacementCase{"OffTheRightOfTheSecondScreen", kTwoScreens, {3190, 500}, {3200 - kWidth, 500}},
        PlacementCase{"BelowBothScreensNearerTheSecond", kTwoScreens, {2500, 4000}, {2500, 1280 - kHeight}},
        PlacementCase{"TallerThanTheScreenTitleBarFirst", kScaledScreen, {800, 200}, {640 - kWidth, 0}},
        PlacementCase{"ExtremesOfTheFile", kOneScreen, {kMax, kMin}, {1280 - kWidth, 0}},
        PlacementCase{"OtherExtremes", kTwoScreens, {kMin, kMax}, {0, 1024 - kHeight}}),
    [](const ::testing::TestParamInfo<PlacementCase>& info) { return info.param.name; });

TEST(ReachablePlace, WithoutAnyScreenKeepsThePlace)
{
    // With no work area to move into, even a far-off place comes back unchanged.
    EXPECT_EQ(ReachablePlace({5000, 5000, kWidth, kHeight}, kTitleBar, {}), (ScreenPoint{5000, 5000}));
}

TEST(ReachablePlace, APlaceItChoseIsOneItKeeps)
{
    // Restarting from the corrected place must not move the window again.
    for (const ScreenPoint stored : {ScreenPoint{5000, 300}, ScreenPoint{-900, 2000}, ScreenPoint{800, 200}}) {
        for (const auto& areas : {kOneScreen, kTwoScreens, kScaledScreen}) {
            // On kOneScreen (5000, 300) becomes (855, 300), which the second call must return as
            // it is.
            const ScreenPoint first = ReachablePlace({stored.x, stored.y, kWidth, kHeight}, kTitleBar, areas);
            EXPECT_EQ(ReachablePlace({first.x, first.y, kWidth, kHeight}, kTitleBar, areas), first);
        }
    }
}

}  // namespace
}  // namespace lexenta
