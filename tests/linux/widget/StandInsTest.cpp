#include "MainWindowFixture.h"
#include "linux/platform/common/TrayHostAnyOf.h"
#include "linux/platform/none/GlobalHotkeyNone.h"
#include "linux/platform/none/TaskBarNone.h"
#include "linux/platform/none/WindowActivationNone.h"
#include "linux/platform/none/WindowFrameNone.h"

#include <QAction>
#include <QMenu>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace lexenta::testing {
namespace {

// The stand-ins a desktop without any of the pieces gets: the program must still be usable there.
class StandInsTest : public MainWindowFixture {
protected:
    void CreateWindowWithStandIns()
    {
        // The tray host is given an empty list of candidates, so it has none to offer and the
        // window ends up without a tray icon.
        TfrmMain::Services services{
            [this](QWidget* parent) -> WebBrowserView* {
                view = new FakeWebBrowserView(parent, &log);
                return view;
            },
            CreateGlobalHotkeyNone(),
            CreateTrayHostAnyOf({}),
            CreateWindowActivationNone(),
            CreateTaskBarNone(),
            CreateWindowFrameNone(),
            SettingsFile(),
        };
        window = std::make_unique<TfrmMain>(std::move(services));
    }
};

TEST_F(StandInsTest, WithNothingToCallTheWindowBackCloseEndsTheProgramAndSaves)
{
    CreateWindowWithStandIns();
    EXPECT_FALSE(window->HotKeyRegistered());
    EXPECT_FALSE(window->trayLexenta());
    // Attached before the close, since a spy counts only the signals sent after it is made.
    QSignalSpy closed(window.get(), &TfrmMain::Closed);
    ShowSettled();
    window->move(20, 30);
    EXPECT_TRUE(window->close());
    EXPECT_EQ(closed.count(), 1);
    // The position comes from the move above: x 20 is saved as Left and y 30 as Top.
    EXPECT_EQ(ReadSettings(), "[FormPos]\nLeft=20\nTop=30\n[Dic]\nLastDic=0\n");
}

TEST_F(StandInsTest, TheMainWindowEntryShowsAHiddenOrMinimizedWindow)
{
    CreateWindowWithStandIns();
    for (const bool minimized : {false, true}) {
        SCOPED_TRACE(minimized ? "minimized" : "hidden");
        window->show();
        if (minimized)
            window->showMinimized();
        else
            window->hide();
        window->pmnuTray()->findChild<QAction*>("pmnuMain")->trigger();
        // Qt counts a minimized window as visible, so in that round the next check is the one that
        // proves the window was restored.
        EXPECT_TRUE(window->isVisible());
        EXPECT_FALSE(window->isMinimized());
    }
}

TEST(GlobalHotkeyNone, ClaimsNothing)
{
    const auto hotkey = CreateGlobalHotkeyNone();
    EXPECT_EQ(hotkey->AddAtom(QStringLiteral("LexentaKey")), 0u);
    EXPECT_FALSE(hotkey->Register(0, Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_D));
    EXPECT_FALSE(hotkey->Available());
}

}  // namespace
}  // namespace lexenta::testing
