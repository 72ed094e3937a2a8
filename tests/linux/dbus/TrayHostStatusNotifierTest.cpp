/*
 * Tests the tray host against a scripted watcher, both connected to a private bus. The fixture
 * starts the watcher and steers it through its control interface, while the tray host gets a
 * connection of its own and learns of changes only over the bus. Its state therefore follows a
 * control call with some delay, and the tests wait for Available() before they check counts or go
 * on.
 */
#include "linux/platform/statusnotifier/TrayHostStatusNotifier.h"
#include "PrivateBus.h"

#include <QElapsedTimer>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace lexenta::testing {
namespace {

const QString kWatcher = QStringLiteral("org.kde.StatusNotifierWatcher");
const QString kControl = QStringLiteral("org.lexenta.test.FakeWatcher");

class TrayHostStatusNotifierTest : public ::testing::Test {
protected:
    // A fatal failure here keeps the test body from running, so no test goes on without a bus.
    void SetUp() override { ASSERT_TRUE(bus.Started()); }

    bool StartWatcher(bool withHost, const QStringList& knobs = {})
    {
        return bus.StartFake(QStringLiteral("fake_watcher.py"), kWatcher,
                             (withHost ? QStringList{QStringLiteral("--host")} : QStringList{}) + knobs);
    }
    void SetHost(bool registered) { bus.Control(kWatcher, kControl, QStringLiteral("SetHost"), {registered}); }

    // As a fixture member it outlives the tray hosts, which are locals of the test bodies.
    PrivateBus bus;
};

TEST_F(TrayHostStatusNotifierTest, FollowsTheHostThroughTheWatchersSignals)
{
    ASSERT_TRUE(StartWatcher(/*withHost=*/false));
    const auto tray = CreateTrayHostStatusNotifier(bus.Connect());
    // Created after the tray host, so it records only what is emitted from here on.
    QSignalSpy changes(tray.get(), &TrayHost::AvailabilityChanged);
    SetHost(true);
    ASSERT_TRUE(WaitFor([&] { return tray->Available(); }));
    SetHost(false);
    ASSERT_TRUE(WaitFor([&] { return !tray->Available(); }));
    // One change for the host's arrival and one for its departure; being unavailable at the start
    // adds none.
    EXPECT_EQ(changes.count(), 2) << "a watcher without a host shows no icon";
}

TEST_F(TrayHostStatusNotifierTest, AWatcherThatStartsLaterIsHeardOf)
{
    const auto tray = CreateTrayHostStatusNotifier(bus.Connect());
    QSignalSpy changes(tray.get(), &TrayHost::AvailabilityChanged);
    ASSERT_TRUE(StartWatcher(/*withHost=*/true));
    ASSERT_TRUE(WaitFor([&] { return tray->Available(); }));
    // The watcher's name and its host must together give a single change, not one for each.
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

    // StartWatcher() waits only until the name has an owner. While the old watcher still held it,
    // that wait would succeed at once without the new one being up.
    ASSERT_TRUE(bus.WaitUntilGone(kWatcher));
    ASSERT_TRUE(StartWatcher(/*withHost=*/true));
    EXPECT_TRUE(WaitFor([&] { return tray->Available(); })) << "a desktop restart brings the tray back";
}

TEST_F(TrayHostStatusNotifierTest, AWatcherWhoseObjectComesAfterItsNameIsAskedAgain)
{
    // kded6 owns the watcher's name before it loads the module that exports the watcher, and then
    // announces the host it already has to nobody.
    ASSERT_TRUE(StartWatcher(/*withHost=*/true, {QStringLiteral("--exports-late=1.5")}));
    const auto tray = CreateTrayHostStatusNotifier(bus.Connect());
    EXPECT_TRUE(WaitFor([&] { return tray->Available(); }));
}

TEST_F(TrayHostStatusNotifierTest, AWatcherThatNeverExportsItsObjectIsAskedOnlyAFewTimes)
{
    ASSERT_TRUE(StartWatcher(/*withHost=*/true, {QStringLiteral("--exports-late=never")}));
    const auto tray = CreateTrayHostStatusNotifier(bus.Connect());
    const auto asked = [&] {
        // An answer without arguments counts as 0, because value(0) then yields an invalid
        // QVariant.
        return bus.Control(kWatcher, kControl, QStringLiteral("Asked")).arguments().value(0).toUInt();
    };
    ASSERT_TRUE(WaitFor([&] { return asked() > 1; })) << "asked again";
    // The questions stop once the bound is reached: none come for two seconds, longer than the longest wait between
    // two.
    uint before = 0;
    QElapsedTimer unchanged;
    unchanged.start();
    // Each new count restarts the clock: if it goes from 2 to 3 after 1500 ms, another 2000 quiet
    // ms are needed. Questions that kept coming would run into WaitFor()'s own limit and fail the
    // test.
    ASSERT_TRUE(WaitFor([&] {
        const uint now = asked();
        if (now != before) {
            before = now;
            unchanged.restart();
        }
        return unchanged.elapsed() > 2000;
    }));
    EXPECT_LE(before, 10u);
    EXPECT_FALSE(tray->Available());
}

}  // namespace
}  // namespace lexenta::testing
