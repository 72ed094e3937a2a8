/*
 * Checks that a tray host joined from two fakes is available while at least one of them is, and
 * that it signals only when this joint answer flips.
 */
#include "linux/platform/common/TrayHostAnyOf.h"
#include "Fakes.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace lexenta::testing {
namespace {

TEST(TrayHostAnyOf, IsThereWhileEitherKindOfTrayIs)
{
    std::vector<std::unique_ptr<TrayHost>> hosts;
    hosts.push_back(std::make_unique<FakeTrayHost>(false));
    hosts.push_back(std::make_unique<FakeTrayHost>(true));
    // Taken before the vector is moved into the union, because hosts no longer leads to the fakes
    // afterwards.
    auto* dbus = static_cast<FakeTrayHost*>(hosts[0].get());
    auto* xembed = static_cast<FakeTrayHost*>(hosts[1].get());
    const auto tray = CreateTrayHostAnyOf(std::move(hosts));
    QSignalSpy changes(tray.get(), &TrayHost::AvailabilityChanged);
    EXPECT_TRUE(tray->Available());

    // Each step: which tray changes, to what, and what the union then says.
    const struct {
        FakeTrayHost* host;
        bool available;
        bool expected;
    } steps[] = {
        {dbus, true, true},
        {xembed, false, true},
        {dbus, false, false},
        {xembed, true, true},
    };
    for (const auto& step : steps) {
        step.host->Change(step.available);
        EXPECT_EQ(tray->Available(), step.expected);
    }
    // The answer starts as true and goes through true, true, false, true, so only the last two
    // steps signal, first false and then true.
    ASSERT_EQ(changes.count(), 2) << "only changes of the union are news";
    EXPECT_FALSE(changes.at(0).at(0).toBool());
    EXPECT_TRUE(changes.at(1).at(0).toBool());
}

}  // namespace
}  // namespace lexenta::testing
