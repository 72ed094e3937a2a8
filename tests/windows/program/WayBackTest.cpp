// Every way back to a window shows it in full: a window the system minimised (a shell's "minimise
// all", another program, a window manager) comes back restored, not as a minimised window that is
// merely "shown", and Exit still stores where it was.
#include "ProgramWindows.h"
#include "core/WindowSettings.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <tuple>

namespace lexenta::win32::test {
namespace {

// How the system minimises a window.
struct Minimise {
    const char* name;
    std::function<void(HWND)> apply;
};

const Minimise kMinimisations[] = {
    {"ShowWindow", [](HWND window) { ::ShowWindow(window, SW_MINIMIZE); }},
    {"SystemCommand", [](HWND window) { ::SendMessageW(window, WM_SYSCOMMAND, SC_MINIMIZE, 0); }},
};

void PrintTo(const Minimise& minimise, std::ostream* out)
{
    *out << minimise.name;
}

enum class Target { Main, Translation };

// A way back to one of the windows, as the user takes it.
struct WayBack {
    const char* name;
    Target target;
    std::function<void(TfrmMain&)> take;
};

const WayBack kWaysBack[] = {
    {"Hotkey", Target::Main, [](TfrmMain& main) { ::SendMessageW(main.Handle(), WM_HOTKEY, main.HotKeyAtom(), 0); }},
    {"TrayMainWindow", Target::Main, [](TfrmMain& main) { ::SendMessageW(main.Handle(), WM_COMMAND, pmnuMain, 0); }},
    {"TrayGoogleTranslate", Target::Translation,
     [](TfrmMain& main) { ::SendMessageW(main.Handle(), WM_COMMAND, pmnuGoogleTranslate, 0); }},
    {"TranslateButton", Target::Translation,
     [](TfrmMain& main) { ::SendMessageW(main.Button(TfrmMain::sbtnGoogleTrans), BM_CLICK, 0, 0); }},
};

void PrintTo(const WayBack& wayBack, std::ostream* out)
{
    *out << wayBack.name;
}

class WayBackTest : public ProgramWindows, public ::testing::WithParamInterface<std::tuple<Minimise, WayBack>> {
protected:
    HWND TargetWindow() const
    {
        return std::get<1>(GetParam()).target == Target::Main ? Main() : translation_->Handle();
    }
};

TEST_P(WayBackTest, RestoresTheWindowTheSystemMinimised)
{
    const auto [minimise, wayBack] = GetParam();
    Start("[FormPos]\r\nLeft=200\r\nTop=150\r\n");
    const HWND window = TargetWindow();
    if (window != Main())
        translation_->ShowWindow();
    RECT before{};
    ::GetWindowRect(window, &before);
    minimise.apply(window);
    PumpPending();
    ASSERT_TRUE(::IsIconic(window)) << "the system minimised it";

    wayBack.take(*main_);
    PumpPending();
    EXPECT_FALSE(::IsIconic(window));
    EXPECT_TRUE(::IsWindowVisible(window));
    RECT after{};
    ::GetWindowRect(window, &after);
    EXPECT_TRUE(::EqualRect(&before, &after)) << "back where it was";
}

INSTANTIATE_TEST_SUITE_P(Ways, WayBackTest,
                         ::testing::Combine(::testing::ValuesIn(kMinimisations), ::testing::ValuesIn(kWaysBack)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
                         });

using MinimisedWindowTest = ProgramWindows;

TEST_F(MinimisedWindowTest, HiddenWhileMinimisedComesBackRestored)
{
    Start();
    ::ShowWindow(Main(), SW_MINIMIZE);
    Deliver(WM_CLOSE);
    ASSERT_FALSE(::IsWindowVisible(Main()));
    Deliver(WM_HOTKEY, main_->HotKeyAtom());
    EXPECT_TRUE(::IsWindowVisible(Main()));
    EXPECT_FALSE(::IsIconic(Main()));
}

TEST_F(MinimisedWindowTest, ExitWhileMinimisedStoresWhereTheWindowWas)
{
    Start("[FormPos]\r\nLeft=240\r\nTop=130\r\n");
    ::SendMessageW(Main(), WM_SYSCOMMAND, SC_MINIMIZE, 0);
    PumpPending();
    ASSERT_TRUE(::IsIconic(Main()));
    EXPECT_TRUE(Deliver(WM_COMMAND, pmnuExit));
    const WindowSettings saved = ReadWindowSettings(settingsFile_);
    EXPECT_EQ(saved.left, 240);
    EXPECT_EQ(saved.top, 130);
}

TEST_F(MinimisedWindowTest, AboutBoxOpensCentredOverWhereTheMinimisedWindowWas)
{
    Start("[FormPos]\r\nLeft=400\r\nTop=300\r\n");
    RECT main{};
    ::GetWindowRect(Main(), &main);
    ::ShowWindow(Main(), SW_MINIMIZE);
    PumpPending();
    ASSERT_TRUE(::IsIconic(Main()));
    RunLater([&] { ::PostMessageW(about_->Handle(), WM_CLOSE, 0, 0); });
    ::SendMessageW(Main(), WM_COMMAND, pmnuAbout, 0);
    PumpPending();
    RECT box{};
    ::GetWindowRect(about_->Handle(), &box);
    EXPECT_TRUE(CentredOver(box, main));
}

}  // namespace
}  // namespace lexenta::win32::test
