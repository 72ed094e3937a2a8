/*
 * Asks AssistiveTechnologyRuns for its answer on a private bus, where a scripted org.a11y.Bus
 * reports the two flags of each case; either flag being true is enough for a yes. A separate test
 * leaves that service out and expects no.
 */
#include "linux/platform/dbus/AssistiveTechnology.h"
#include "PrivateBus.h"

#include <gtest/gtest.h>

namespace lexenta::testing {
namespace {

struct StatusCase {
    // Also becomes the suffix of the generated test's name, so it must be unique and hold only
    // letters, digits or underscores.
    const char* name;
    const char* isEnabled;
    const char* screenReaderEnabled;
    bool runs;
};

class AssistiveTechnologyTest : public ::testing::TestWithParam<StatusCase> {};

TEST_P(AssistiveTechnologyTest, ReadsTheAccessibilityBusStatus)
{
    PrivateBus bus;
    ASSERT_TRUE(bus.Started());
    const StatusCase& status = GetParam();
    // Stops here if the fake fails to start: a missing service also reads as false, so NeitherFlag
    // would pass without testing anything.
    ASSERT_TRUE(
        bus.StartFake(QStringLiteral("fake_a11y_status.py"), QStringLiteral("org.a11y.Bus"),
                      {QString::fromLatin1(status.isEnabled), QString::fromLatin1(status.screenReaderEnabled)}));
    EXPECT_EQ(AssistiveTechnologyRuns(bus.Connect()), status.runs);
}

INSTANTIATE_TEST_SUITE_P(Status, AssistiveTechnologyTest,
                         ::testing::Values(StatusCase{"NeitherFlag", "false", "false", false},
                                           StatusCase{"Enabled", "true", "false", true},
                                           StatusCase{"ScreenReader", "false", "true", true},
                                           StatusCase{"Both", "true", "true", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(AssistiveTechnology, NoAccessibilityBusMeansNone)
{
    PrivateBus bus;
    ASSERT_TRUE(bus.Started());
    EXPECT_FALSE(AssistiveTechnologyRuns(bus.Connect()));
    // This connection was never opened, unlike the live one above, and must also give false.
    EXPECT_FALSE(AssistiveTechnologyRuns(QDBusConnection(QString())));
}

}  // namespace
}  // namespace lexenta::testing
