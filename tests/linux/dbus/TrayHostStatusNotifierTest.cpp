#include "linux/platform/statusnotifier/TrayHostStatusNotifier.h"
#include "PrivateBus.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace lexenta::testing {
namespace {

const QString kWatcher = QStringLiteral("org.kde.StatusNotifierWatcher");
const QString kControl = QStringLiteral("org.lexenta.test.FakeWatcher");

class TrayHostStatusNotifierTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(bus.Started()); }

    bool StartWatcher(bool withHost)
    {
        return bus.StartFake(QStringLiteral("fake_watcher.py"), kWatcher,
                             withHost ? QStringList{QStringLiteral("--host")} : QStringList{});
    }
    void SetHost(bool registered) { bus.Control(kWatcher, kControl, QStringLiteral("SetHost"), {registered}); }

    PrivateBus bus;
};

TEST_F(TrayHostStatusNotifierTest, FollowsTheHostThroughTheWatchersSignals)
{
    ASSERT_TRUE(StartWatcher(/*withHost=*/false));
    const auto tray = CreateTrayHostStatusNotifier(bus.Connect());
    QSignalSpy changes(tray.get(), &TrayHost::AvailabilityChanged);
    SetHost(true);
    ASSERT_TRUE(WaitFor([&] { return tray->Available(); }));
    SetHost(false);
    ASSERT_TRUE(WaitFor([&] { return !tray->Available(); }));
    EXPECT_EQ(changes.count(), 2) << "a watcher without a host shows no icon";
}

TEST_F(TrayHostStatusNotifierTest, AWatcherThatStartsLaterIsHeardOf)
{
    const auto tray = CreateTrayHostStatusNotifier(bus.Connect());
    QSignalSpy changes(tray.get(), &TrayHost::AvailabilityChanged);
    ASSERT_TRUE(StartWatcher(/*withHost=*/true));
    ASSERT_TRUE(WaitFor([&] { return tray->Available(); }));
    ASSERT_EQ(changes.count(), 1);
    EXPECT_TRUE(changes.at(0).at(0).toBool());
}

TEST_F(TrayHostStatusNotifierTest, AWatcherThatEndsTakesTheTrayWithIt)
{
    ASSERT_TRUE(StartWatcher(/*withHost=*/true));
    const auto tray = CreateTrayHostStatusNotifier(bus.Connect());
    ASSERT_TRUE(WaitFor([&] { return tray->Available(); }));
    bus.Control(kWatcher, kControl, QStringLiteral("Quit"));
    ASSERT_TRUE(WaitFor([&] { return !tray->Available(); }));

    ASSERT_TRUE(bus.WaitUntilGone(kWatcher));
    ASSERT_TRUE(StartWatcher(/*withHost=*/true));
    EXPECT_TRUE(WaitFor([&] { return tray->Available(); })) << "a desktop restart brings the tray back";
}

}  // namespace
}  // namespace lexenta::testing
