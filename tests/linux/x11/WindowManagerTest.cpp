/*
 * Checks, under a real window manager, that the global hotkey brings our window back with the
 * focus and keeps it out of the task bar. SetUp ties the hotkey to the activation and shows the
 * window. A test then puts the window aside as its case says, gives the focus to another program
 * by a click, and presses the hotkey through xdotool. The window manager answers in its own time,
 * so each result is polled through the display driver and not read once.
 */
#include "DisplayDriver.h"
#include "OtherProgram.h"
#include "ResidentWindow.h"
#include "linux/platform/x11/GlobalHotkeyX11.h"
#include "linux/platform/x11/WindowActivationX11.h"

#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>

namespace lexenta::test {
namespace {

// What the window is doing when another program takes the focus and the hotkey is pressed.
enum class Before { Shown, Hidden, Minimized };

// One starting state for both tests; the name becomes the last part of the test's name.
struct FrontCase {
    const char* name;
    Before before;
};

// GoogleTest finds this overload by argument lookup and prints the name in failures, where it
// would otherwise dump the bytes of the struct.
void PrintTo(const FrontCase& front, std::ostream* out)
{
    *out << front.name;
}

// Our window, another program's window on top of it with the focus, and the hotkey bringing ours
// back the way the program does.
class WindowManagerTest : public ::testing::TestWithParam<FrontCase> {
protected:
    void SetUp() override
    {
        // The same combination that the tests press with xdotool as ctrl+shift+d; change them
        // together.
        ASSERT_TRUE(hotkey_->Register(1, Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_D));
        // The timestamp of the key press goes along with the request, so that the window manager
        // can compare it with the click in the other program. The window is the context object, so
        // the connection ends with it.
        QObject::connect(hotkey_.get(), &GlobalHotkey::HotKeyPressed, &window_,
                         [this](quint32, quint32 timestamp) { activation_->BringToFront(&window_, timestamp, {}); });
        // Shown in every case, even Hidden and Minimized, so that those start from a window the
        // window manager already knows.
        window_.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window_));
    }

    // Shown needs no step here: the window stays where it is and is merely covered or loses the
    // focus later.
    void PutAside(Before before)
    {
        if (before == Before::Hidden) {
            window_.hide();
            // A window manager drops the state property when a window is withdrawn. Waiting for
            // that matters for the task bar test: otherwise the old states could still be there
            // and pass for ones set again on the next show.
            ASSERT_TRUE(display_.WaitUntil([this] { return !HasSkipStates(); }))
                << "the window manager keeps the state of withdrawn windows";
        } else if (before == Before::Minimized) {
            window_.showMinimized();
        }
    }

    void GiveTheFocusToAnotherProgram()
    {
        const xcb_window_t other = other_.Start();
        ASSERT_NE(other, XCB_WINDOW_NONE);
        // A click, so that the window manager has a user action in the other program to weigh our
        // focus request against.
        ASSERT_TRUE(display_.Xdotool({"mousemove", "--window", QString::number(other), "20", "20", "click", "1"}));
        // The hotkey may be pressed only after the other window is active, or our window could
        // still have the focus and the test would prove nothing.
        ASSERT_TRUE(display_.WaitUntil([&] { return display_.Other().ActiveWindow() == other; }));
    }

    // True only when both states are present; one alone would still leave the window in the task
    // bar or in the pager.
    bool HasSkipStates()
    {
        const auto states = display_.Other().AtomsOf(window_.Id(), "_NET_WM_STATE");
        const auto has = [&](const char* name) {
            return std::find(states.begin(), states.end(), display_.Other().Atom(name)) != states.end();
        };
        return has("_NET_WM_STATE_SKIP_TASKBAR") && has("_NET_WM_STATE_SKIP_PAGER");
    }

    // Asks for both the active window and the input focus, because a window manager can announce a
    // window as active before the keyboard input goes to it.
    bool HasTheFocus()
    {
        return display_.Other().ActiveWindow() == window_.Id() && display_.Other().InputFocus() == window_.Id();
    }

    // Members are destroyed in reverse order, so the display driver is there before the windows
    // and programs and outlives them.
    DisplayDriver display_;
    ResidentWindow window_;
    std::unique_ptr<GlobalHotkey> hotkey_ = CreateGlobalHotkeyX11();
    std::unique_ptr<WindowActivation> activation_ = CreateWindowActivationX11();
    OtherProgram other_;
};

TEST_P(WindowManagerTest, HotkeyBringsTheWindowToFrontWithTheFocus)
{
    PutAside(GetParam().before);
    GiveTheFocusToAnotherProgram();
    ASSERT_TRUE(display_.Xdotool({"key", "ctrl+shift+d"}));
    EXPECT_TRUE(display_.WaitUntil([this] { return HasTheFocus(); }))
        << "active " << display_.Other().ActiveWindow() << " focus " << display_.Other().InputFocus() << " ours "
        << window_.Id();
    // Qt learns of the focus from its own events, which may come after the server already reports
    // it, hence a second wait.
    EXPECT_TRUE(display_.WaitUntil([this] { return window_.isActiveWindow(); }));
}

TEST_P(WindowManagerTest, StaysOutOfTheTaskBar)
{
    EXPECT_TRUE(display_.WaitUntil([this] { return HasSkipStates(); })) << "after the first show";
    PutAside(GetParam().before);
    GiveTheFocusToAnotherProgram();
    ASSERT_TRUE(display_.Xdotool({"key", "ctrl+shift+d"}));
    // Waits for the return first, so that the states are checked on the window after the hotkey
    // has done its work.
    ASSERT_TRUE(display_.WaitUntil([this] { return HasTheFocus(); }));
    EXPECT_TRUE(display_.WaitUntil([this] { return HasSkipStates(); })) << "after coming back";
}

// Gives names such as From/WindowManagerTest.StaysOutOfTheTaskBar/Hidden.
INSTANTIATE_TEST_SUITE_P(From, WindowManagerTest,
                         ::testing::Values(FrontCase{"Shown", Before::Shown}, FrontCase{"Hidden", Before::Hidden},
                                           FrontCase{"Minimized", Before::Minimized}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace lexenta::test
