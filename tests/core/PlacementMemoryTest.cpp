#include "core/PlacementMemory.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace lexenta {
namespace {

constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();

// What the window manager and the user do to a window put at `asked`, in order; the place that
// the next start must be asked for.
struct PlacementStory {
    std::string name;
    ScreenPoint asked;
    std::vector<ScreenPoint> placedByWindowManager;  // seen before the window settles
    std::vector<ScreenPoint> movedByUser;            // seen after
    ScreenPoint expectedStored;
};

void PrintTo(const PlacementStory& story, std::ostream* out)
{
    *out << story.name;
}

class PlacementMemoryTest : public ::testing::TestWithParam<PlacementStory> {};

TEST_P(PlacementMemoryTest, StoresThePlaceThatBringsTheWindowBackWhereItIs)
{
    const PlacementStory& story = GetParam();
    PlacementMemory memory;
    memory.Placed(story.asked);
    ScreenPoint shown = story.asked;
    for (const ScreenPoint& place : story.placedByWindowManager)
        memory.Seen(shown = place);
    memory.Settled();
    for (const ScreenPoint& place : story.movedByUser)
        memory.Seen(shown = place);
    EXPECT_EQ(memory.ToStore(shown), story.expectedStored);
}

INSTANTIATE_TEST_SUITE_P(
    Stories, PlacementMemoryTest,
    ::testing::Values(
        PlacementStory{"left where the window manager put it", {101, 77}, {}, {}, {101, 77}},
        // Scale 1.5: Top 77 comes back as 78 from the screen's pixels.
        PlacementStory{"rounded by a scale", {101, 77}, {{101, 78}}, {}, {101, 77}},
        // A window manager that frames the window after mapping it and shifts it on the way.
        PlacementStory{"shifted by a late frame", {101, 77}, {{101, 78}, {102, 74}}, {}, {101, 77}},
        PlacementStory{"moved by the user", {101, 77}, {}, {{300, 200}}, {300, 200}},
        // Asked for 77, shown 3 px higher: the user's place is asked for 3 px lower next time.
        PlacementStory{"moved by the user after a shift", {101, 77}, {{102, 74}}, {{400, 300}, {401, 302}}, {400, 305}},
        PlacementStory{"moved by one pixel", {101, 77}, {}, {{102, 77}}, {102, 77}},
        PlacementStory{"at the edge of the stored range", {kMax, 0}, {{kMax, 0}}, {}, {kMax, 0}}),
    [](const ::testing::TestParamInfo<PlacementStory>& info) {
        std::string name;
        for (const char c : info.param.name)
            name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        return name;
    });

TEST(PlacementMemory, APlacementAfterASettledOneStartsAfresh)
{
    PlacementMemory memory;
    memory.Placed({0, 0});
    memory.Seen({0, -5});
    memory.Settled();
    memory.Placed({50, 60});
    memory.Seen({50, 61});
    EXPECT_EQ(memory.ToStore({50, 61}), (ScreenPoint{50, 60}));
}

}  // namespace
}  // namespace lexenta
