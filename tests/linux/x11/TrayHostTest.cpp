/*
 * Runs a real trayer process on the test display and checks that the tray host notices it and that
 * a Qt tray icon moves into it. The tests begin with no tray running and bring one up or down
 * through StartTrayer and StopTrayer. They then poll the display until the selection owner, the
 * host's signal or a window's parent shows the change. TearDown stops trayer again, so the next
 * test also begins without a tray.
 */
#include "DisplayDriver.h"
#include "linux/platform/x11/TrayHostX11.h"

#include <QGuiApplication>
#include <QPixmap>
#include <QProcess>
#include <QSignalSpy>
#include <QSystemTrayIcon>
#include <QWindow>

#include <gtest/gtest.h>

namespace lexenta::test {
namespace {

// trayer as the notification area, started and stopped like a desktop session would.
class TrayHostTest : public ::testing::Test {
protected:
    void TearDown() override { StopTrayer(); }

    void StartTrayer()
    {
        trayer_.start("trayer", {"--edge", "top", "--align", "right", "--widthtype", "pixel", "--width", "120",
                                 "--height", "24"});
        // A started process does not own the tray yet, so a test that needs the tray must wait for
        // that itself.
        ASSERT_TRUE(trayer_.waitForStarted(-1));
    }

    void StopTrayer()
    {
        trayer_.terminate();
        // terminate() only asks the process to end; the wait makes sure it has. When trayer is not
        // running both calls do nothing, so TearDown may follow a StopTrayer.
        trayer_.waitForFinished(-1);
    }

    bool TrayerOwnsTheTray() { return display_.Other().SelectionOwner("_NET_SYSTEM_TRAY_S0") != XCB_WINDOW_NONE; }

    // With no window manager on the display, only the tray reparents our windows.
    bool SomeWindowIsEmbedded()
    {
        for (QWindow* window : QGuiApplication::allWindows()) {
            // winId() would create a native window for one that has none, so handle() is tested
            // first.
            if (window->handle() &&
                display_.Other().Parent(static_cast<xcb_window_t>(window->winId())) != display_.Other().Root())
                return true;
        }
        return false;
    }

    DisplayDriver display_;
    QProcess trayer_;
};

TEST_F(TrayHostTest, FollowsTheHostComingAndGoing)
{
    const auto host = CreateTrayHostX11();
    QSignalSpy changes(host.get(), &TrayHost::AvailabilityChanged);
    EXPECT_FALSE(host->Available());

    for (const bool available : {true, false, true}) {
        // Taken before the change, so a notice that arrives while trayer is still starting or
        // stopping counts too.
        const auto seen = changes.count();
        if (available)
            StartTrayer();
        else
            StopTrayer();
        ASSERT_TRUE(display_.WaitUntil([&] { return changes.count() > seen; })) << "available " << available;
        // The wait ends at the first notice; settling before the exact count gives a duplicate the
        // chance to show up.
        display_.Settle();
        ASSERT_EQ(changes.count(), seen + 1) << "one notice per change";
        EXPECT_EQ(changes.last().at(0).toBool(), available);
        EXPECT_EQ(host->Available(), available);
    }
}

TEST_F(TrayHostTest, KnowsAHostRunningBeforeIt)
{
    StartTrayer();
    // The host is created only once the tray is owned, so it has to find the tray by itself and
    // cannot rely on a later change.
    ASSERT_TRUE(display_.WaitUntil([this] { return TrayerOwnsTheTray(); }));
    EXPECT_TRUE(CreateTrayHostX11()->Available());
}

// Qt embeds an icon shown while there was no tray as soon as one starts: no second show needed.
TEST_F(TrayHostTest, IconShownBeforeTheHostMovesIntoIt)
{
    QPixmap image(22, 22);
    image.fill(Qt::darkBlue);
    QSystemTrayIcon icon{QIcon(image)};
    icon.show();
    display_.Settle();
    // Rules out an icon that was embedded from the start, which would make the later wait pass
    // without trayer.
    ASSERT_FALSE(SomeWindowIsEmbedded());
    StartTrayer();
    EXPECT_TRUE(display_.WaitUntil([this] { return SomeWindowIsEmbedded(); }));
    EXPECT_TRUE(QSystemTrayIcon::isSystemTrayAvailable());
}

}  // namespace
}  // namespace lexenta::test
