#include "windows/platform/win32/RegisteredHotkey.h"
#include "Win32Test.h"

#include <gtest/gtest.h>

#include <vector>

namespace lexenta::win32 {
namespace {

using test::PressChord;
using test::PumpUntil;

std::vector<WPARAM>* hotkeys = nullptr;

LRESULT CALLBACK RecordHotkeys(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_HOTKEY && hotkeys)
        hotkeys->push_back(wParam);
    return ::DefWindowProcW(window, message, wParam, lParam);
}

class RegisteredHotkeyTest : public ::testing::Test {
protected:
    RegisteredHotkeyTest()
    {
        WNDCLASSW windowClass{};
        windowClass.lpfnWndProc = RecordHotkeys;
        windowClass.hInstance = ::GetModuleHandleW(nullptr);
        windowClass.lpszClassName = L"HotkeyTestWindow";
        ::RegisterClassW(&windowClass);
        window_ = ::CreateWindowExW(0, L"HotkeyTestWindow", L"", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr, nullptr,
                                    nullptr);
        other_ = ::CreateWindowExW(0, L"HotkeyTestWindow", L"", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr, nullptr,
                                   nullptr);
        hotkeys = &received_;
    }
    ~RegisteredHotkeyTest() override
    {
        hotkeys = nullptr;
        ::DestroyWindow(window_);
        ::DestroyWindow(other_);
    }

    HWND window_;
    HWND other_;
    std::vector<WPARAM> received_;
};

TEST_F(RegisteredHotkeyTest, KeyArrivesUnderTheGlobalAtom)
{
    RegisteredHotkey hotkey;
    const ATOM atom = hotkey.AddAtom(L"LexentaKey");
    ASSERT_NE(atom, 0);
    EXPECT_EQ(::GlobalFindAtomW(L"LexentaKey"), atom) << "the name is in the table every program shares";
    ASSERT_TRUE(hotkey.Register(window_, atom, MOD_CONTROL | MOD_SHIFT, 'D'));
    EXPECT_TRUE(hotkey.Available());

    PressChord({VK_CONTROL, VK_SHIFT, 'D'});
    ASSERT_TRUE(PumpUntil([&] { return !received_.empty(); }));
    EXPECT_EQ(received_, std::vector<WPARAM>{atom});
}

TEST_F(RegisteredHotkeyTest, SecondClaimOfTheKeyFails)
{
    RegisteredHotkey first;
    ASSERT_TRUE(first.Register(window_, first.AddAtom(L"LexentaKey"), MOD_CONTROL | MOD_SHIFT, 'D'));
    RegisteredHotkey second;
    EXPECT_FALSE(second.Register(other_, second.AddAtom(L"LexentaKey"), MOD_CONTROL | MOD_SHIFT, 'D'));
    EXPECT_FALSE(second.Available());
}

TEST_F(RegisteredHotkeyTest, UnregisterGivesBackTheKeyAndTheAtom)
{
    {
        RegisteredHotkey hotkey;
        ASSERT_TRUE(hotkey.Register(window_, hotkey.AddAtom(L"LexentaKey"), MOD_CONTROL | MOD_SHIFT, 'D'));
        hotkey.Unregister();
        EXPECT_FALSE(hotkey.Available());
        EXPECT_EQ(::GlobalFindAtomW(L"LexentaKey"), 0);
        hotkey.Unregister();  // a second time does nothing
    }
    RegisteredHotkey next;
    EXPECT_TRUE(next.Register(other_, next.AddAtom(L"LexentaKey"), MOD_CONTROL | MOD_SHIFT, 'D'));
}

TEST_F(RegisteredHotkeyTest, GoingAwayGivesBackTheKey)
{
    {
        RegisteredHotkey hotkey;
        ASSERT_TRUE(hotkey.Register(window_, hotkey.AddAtom(L"LexentaKey"), MOD_CONTROL | MOD_SHIFT, 'D'));
    }
    RegisteredHotkey next;
    EXPECT_TRUE(next.Register(other_, next.AddAtom(L"LexentaKey"), MOD_CONTROL | MOD_SHIFT, 'D'));
}

}  // namespace
}  // namespace lexenta::win32
