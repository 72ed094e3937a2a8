/*
 * Drives the main window through the messages and button clicks a user or the system would cause,
 * and checks what it shows, loads and saves. A test first sets the settings text and the fakes'
 * answers, then calls Start, which builds the windows, and then sends messages with Deliver.
 * Deliver's return value tells whether the program was asked to quit, which separates a close that
 * hides from one that ends. Results are read from the settings file, from the state shared with
 * the hotkey and tray fakes, and from the list of addresses the fake browser was given.
 */
#include "ProgramWindows.h"
#include "core/DictionaryCatalogue.h"
#include "core/WindowSettings.h"
#include "windows/platform/ProgramFile.h"
#include "windows/platform/win32/Dpi.h"
#include "windows/platform/win32/Text.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace lexenta::win32::test {
namespace {

// The start address of a catalogue row, in the UTF-16 form the fake browser records.
std::wstring Address(std::size_t row)
{
    return Utf16(kDictionaryCatalogue[row].url);
}

// In screen coordinates, the ones the Left and Top settings are compared with.
POINT TopLeftOf(HWND window)
{
    RECT bounds{};
    ::GetWindowRect(window, &bounds);
    return {bounds.left, bounds.top};
}

using MainWindowTest = ProgramWindows;

TEST_F(MainWindowTest, OpensWhereItWasOnTheDictionaryItShowed)
{
    Start("[FormPos]\r\nLeft=120\r\nTop=80\r\n[Dic]\r\nLastDic=2\r\n");
    const POINT place = TopLeftOf(Main());
    EXPECT_EQ(place.x, 120);
    EXPECT_EQ(place.y, 80);
    // The whole list is compared, so a second load at the start would fail as well as a wrong one.
    EXPECT_EQ(webDic().navigations, std::vector<std::wstring>{Address(2)});
    EXPECT_EQ(main_->CurrentDic(), 2);
    EXPECT_TRUE(::IsWindowVisible(Main()));
    EXPECT_FALSE(::IsWindowVisible(translation_->Handle()));
    EXPECT_FALSE(::IsWindowVisible(about_->Handle()));
}

TEST_F(MainWindowTest, WithoutSettingsOpensAtTheCornerAndExitWritesThem)
{
    Start();
    const POINT place = TopLeftOf(Main());
    EXPECT_EQ(place.x, 0);
    EXPECT_EQ(place.y, 0);
    EXPECT_EQ(webDic().navigations, std::vector<std::wstring>{Address(0)});
    EXPECT_TRUE(Deliver(WM_COMMAND, pmnuExit));
    const WindowSettings saved = ReadWindowSettings(settingsFile_);
    EXPECT_EQ(saved.left, 0);
    EXPECT_EQ(saved.top, 0);
    EXPECT_EQ(saved.lastDic, 0);
    EXPECT_EQ(lexenta::test::ReadBytes(settingsFile_), "[FormPos]\r\nLeft=0\r\nTop=0\r\n[Dic]\r\nLastDic=0\r\n")
        << "a new file's lines end as the system's own profile functions end them";
}

TEST_F(MainWindowTest, ExistingFileKeepsItsLineEnds)
{
    // The file has bare line feeds and no [FormPos]. The section added at exit must use the same
    // line feeds, and the comment and the existing section must stay as they are.
    Start("; mine\n[Dic]\nLastDic=2\n");
    EXPECT_TRUE(Deliver(WM_COMMAND, pmnuExit));
    EXPECT_EQ(lexenta::test::ReadBytes(settingsFile_), "; mine\n[Dic]\nLastDic=2\n[FormPos]\nLeft=0\nTop=0\n");
}

TEST_F(MainWindowTest, IndexOutsideTheCatalogueShowsTheFirstAndIsKept)
{
    // The fallback touches only the page that is loaded: row 0 is shown, while 7 stays the current
    // index and is written back at exit.
    Start("[Dic]\r\nLastDic=7\r\n");
    EXPECT_EQ(webDic().navigations, std::vector<std::wstring>{Address(0)});
    EXPECT_EQ(main_->CurrentDic(), 7);
    EXPECT_TRUE(Deliver(WM_COMMAND, pmnuExit));
    EXPECT_EQ(ReadWindowSettings(settingsFile_).lastDic, 7);
}

TEST_F(MainWindowTest, IsAFixedWindowOffTheTaskBar)
{
    Start();
    const LONG_PTR style = ::GetWindowLongPtrW(Main(), GWL_STYLE);
    // Masks out the two bits and compares with both, since a plain non-zero test would pass with
    // only one of them set.
    EXPECT_EQ(style & (WS_CAPTION | WS_SYSMENU), WS_CAPTION | WS_SYSMENU);
    EXPECT_EQ(style & (WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX), 0) << "no sizing, no minimise, no maximise";
    EXPECT_EQ(::GetWindowLongPtrW(Main(), GWL_EXSTYLE) & WS_EX_APPWINDOW, 0);
    EXPECT_EQ(::GetWindow(Main(), GW_OWNER), owner_->Handle()) << "an owned window gets no task-bar button";
    EXPECT_EQ(TextOf(Main()), L"Lexenta");
}

TEST_F(MainWindowTest, ShowingOrActivatingHidesTheOwnersButton)
{
    // The owner is shown by hand before each of the two steps, so finding it hidden afterwards is
    // the work of that step and not left over from the start.
    Start();
    ::ShowWindow(owner_->Handle(), SW_SHOWNA);
    ::ShowWindow(Main(), SW_HIDE);
    main_->ShowMainWindow();
    EXPECT_FALSE(::IsWindowVisible(owner_->Handle()));
    ::ShowWindow(owner_->Handle(), SW_SHOWNA);
    Deliver(WM_ACTIVATE, WA_ACTIVE);
    EXPECT_FALSE(::IsWindowVisible(owner_->Handle()));
}

TEST_F(MainWindowTest, KeyboardGoesIntoThePageAndStaysThereAfterAButtonClick)
{
    Start();
    Deliver(WM_ACTIVATE, WA_ACTIVE);
    EXPECT_EQ(::GetFocus(), webDic().Window()) << "the page takes the typed word";
    ::SendMessageW(main_->Button(TfrmMain::kFirstButton + 2), BM_CLICK, 0, 0);
    EXPECT_EQ(::GetFocus(), webDic().Window()) << "a speed button never keeps the keyboard";
    // A child of the fake browser's window plays the part of an input field in the page.
    const HWND inPage = ::CreateWindowExW(0, L"EDIT", L"", WS_CHILD | WS_VISIBLE, 0, 0, 50, 20, webDic().Window(),
                                          nullptr, nullptr, nullptr);
    ::SetFocus(inPage);
    // Sent while the field still has the focus, because this is the moment the window can note
    // where the keyboard was. Dropping the focus first would leave it nothing to remember.
    Deliver(WM_ACTIVATE, WA_INACTIVE);
    ::SetFocus(nullptr);
    Deliver(WM_ACTIVATE, WA_ACTIVE);
    EXPECT_EQ(::GetFocus(), inPage) << "the keyboard goes back to the page's field the user left";
}

TEST_F(MainWindowTest, EachButtonLoadsItsDictionaryAgainAndAgain)
{
    Start("[Dic]\r\nLastDic=1\r\n");
    // Begins with the load made at the start for LastDic=1; each click below must add exactly one
    // more address.
    std::vector<std::wstring> expected{Address(1)};
    for (std::size_t row = 0; row < kDictionaryCount; ++row) {
        ::SendMessageW(main_->Button(static_cast<UINT>(TfrmMain::kFirstButton + row)), BM_CLICK, 0, 0);
        expected.push_back(Address(row));
        EXPECT_EQ(main_->CurrentDic(), static_cast<DictionaryIndex>(row));
    }
    ::SendMessageW(main_->Button(TfrmMain::kFirstButton + 4), BM_CLICK, 0, 0);
    expected.push_back(Address(4));
    EXPECT_EQ(webDic().navigations, expected) << "the current dictionary's button reloads its start page";
}

TEST_F(MainWindowTest, CloseHidesWhileAWayBackExists)
{
    Start();
    // False means no WM_QUIT followed: the window is hidden but the program goes on.
    EXPECT_FALSE(Deliver(WM_CLOSE));
    EXPECT_TRUE(::IsWindow(Main()));
    EXPECT_FALSE(::IsWindowVisible(Main()));
    EXPECT_FALSE(std::filesystem::exists(settingsFile_)) << "only an end saves";
    // The close box and Alt+F4 arrive as this system command, so it has to end the same way as
    // WM_CLOSE.
    EXPECT_FALSE(Deliver(WM_SYSCOMMAND, SC_CLOSE));
    EXPECT_TRUE(::IsWindow(Main()));
}

TEST_F(MainWindowTest, CloseEndsTheProgramWhereNothingCouldBringItBack)
{
    // Both are refused before Start, because the window registers its hotkey and adds its icon
    // while it is being started.
    hotkey_->available = false;
    tray_->available = false;
    Start();
    EXPECT_TRUE(Deliver(WM_CLOSE));
    EXPECT_FALSE(::IsWindow(Main()));
    EXPECT_TRUE(std::filesystem::exists(settingsFile_));
}

TEST_F(MainWindowTest, ExitSavesWhereTheHiddenWindowIsAndEnds)
{
    Start();
    ::SetWindowPos(Main(), nullptr, 300, 200, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    ::SendMessageW(main_->Button(TfrmMain::kFirstButton + 3), BM_CLICK, 0, 0);
    // Hides the window before the exit, so the position saved below is read from a window that is
    // no longer visible.
    Deliver(WM_CLOSE);
    ASSERT_FALSE(::IsWindowVisible(Main()));
    EXPECT_TRUE(Deliver(WM_COMMAND, pmnuExit));
    EXPECT_FALSE(::IsWindow(Main()));
    const WindowSettings saved = ReadWindowSettings(settingsFile_);
    EXPECT_EQ(saved.left, 300);
    EXPECT_EQ(saved.top, 200);
    EXPECT_EQ(saved.lastDic, 3);
    // At least once, not exactly once: the check allows the clean-up to be repeated on the way
    // out.
    EXPECT_GE(hotkey_->unregistered, 1);
    EXPECT_GE(tray_->removed, 1);
    EXPECT_TRUE(boxes_.Boxes().empty());
}

TEST_F(MainWindowTest, RefusedSaveIsReportedAndTheProgramStays)
{
    // A plain file stands where the settings path needs a folder, so the save cannot succeed. The
    // path must be changed before Start, which hands the window a copy.
    std::ofstream(folder_ / "file") << "not a folder";
    settingsFile_ = folder_ / "file" / "lexenta.exe.ini";
    Start();
    EXPECT_FALSE(Deliver(WM_COMMAND, pmnuExit));
    EXPECT_TRUE(::IsWindow(Main()));
    ASSERT_EQ(boxes_.Boxes().size(), 1u);
    const MessageBoxCatcher::Box& box = boxes_.Boxes()[0];
    EXPECT_EQ(box.caption, ApplicationTitle());
    EXPECT_EQ(box.text, L"Unable to write to " + settingsFile_.wstring() + L".");
    EXPECT_TRUE(box.errorIcon);
    // The failed exit leaves closing allowed. That is why the WM_CLOSE below tries to save, and
    // shows a second box, instead of hiding the window as it would with the hotkey and tray
    // available.
    EXPECT_TRUE(main_->CloseAllowed());
    EXPECT_FALSE(Deliver(WM_CLOSE)) << "every close now tries the save again";
    EXPECT_EQ(boxes_.Boxes().size(), 2u);
}

TEST_F(MainWindowTest, HotkeyShowsTheHiddenWindow)
{
    Start();
    EXPECT_EQ(hotkey_->atomName, L"LexentaKey");
    EXPECT_EQ(hotkey_->window, Main());
    EXPECT_EQ(hotkey_->modifiers, static_cast<UINT>(MOD_CONTROL | MOD_SHIFT));
    EXPECT_EQ(hotkey_->key, static_cast<UINT>('D'));
    EXPECT_EQ(main_->HotKeyAtom(), hotkey_->id);
    Deliver(WM_CLOSE);
    // The window is hidden first and gets a wrong identifier, one above its own, so that the right
    // one is seen to make the difference.
    Deliver(WM_HOTKEY, main_->HotKeyAtom() + 1);
    EXPECT_FALSE(::IsWindowVisible(Main())) << "another identifier is not ours";
    Deliver(WM_HOTKEY, main_->HotKeyAtom());
    EXPECT_TRUE(::IsWindowVisible(Main()));
    // Sent again while the window is visible, to show that the hotkey does not toggle.
    Deliver(WM_HOTKEY, main_->HotKeyAtom());
    EXPECT_TRUE(::IsWindowVisible(Main())) << "the hotkey only shows";
}

TEST_F(MainWindowTest, TrayIconTakesTheTitleAndComesBackWithTheShell)
{
    Start();
    EXPECT_EQ(tray_->window, Main());
    EXPECT_EQ(tray_->callbackMessage, TfrmMain::kTrayMessage);
    EXPECT_NE(tray_->icon, nullptr);
    EXPECT_EQ(tray_->tip, ApplicationTitle());
    // The shell broadcasts this message when it makes a new task bar, which has lost the icons of
    // the old one. Registering the same name yields the same number, so the window recognises it.
    Deliver(::RegisterWindowMessageW(L"TaskbarCreated"));
    EXPECT_EQ(tray_->addedAgain, 1);
}

// The side of an icon, in pixels.
int IconSide(HICON icon)
{
    ICONINFO info{};
    // A missing icon gives 0, which fails the comparison with a real size instead of stopping the
    // test program.
    if (!icon || !::GetIconInfo(icon, &info))
        return 0;
    // GetIconInfo makes new bitmaps that the caller must delete. An icon without a colour bitmap
    // is measured by its mask, which holds two images one above the other, so only the width can
    // be trusted as the side.
    BITMAP bitmap{};
    ::GetObjectW(info.hbmColor ? info.hbmColor : info.hbmMask, sizeof bitmap, &bitmap);
    ::DeleteObject(info.hbmColor);
    ::DeleteObject(info.hbmMask);
    return bitmap.bmWidth;
}

TEST_F(MainWindowTest, TrayIconIsDrawnAgainForTheNewDensity)
{
    Start();
    EXPECT_EQ(IconSide(tray_->icon), ::GetSystemMetricsForDpi(SM_CXSMICON, DpiOf(Main())));
    // Goes up twice and then down, so the icon must be able to shrink again as well as grow.
    for (const UINT dpi : {144u, 192u, 96u}) {
        // The message carries a proposed window rectangle. Passing the present one keeps the
        // window where it is, and only the density in both halves of wParam changes.
        RECT suggested{};
        ::GetWindowRect(Main(), &suggested);
        Deliver(WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&suggested));
        EXPECT_EQ(IconSide(tray_->icon), ::GetSystemMetricsForDpi(SM_CXSMICON, dpi)) << dpi << " dpi";
    }
}

TEST_F(MainWindowTest, HiddenWindowComesBackWhenTheLastWayBackGoes)
{
    // With the hotkey refused, the tray icon is the only way back, which is still enough for the
    // close to hide the window.
    hotkey_->available = false;
    Start();
    Deliver(WM_CLOSE);
    ASSERT_FALSE(::IsWindowVisible(Main()));
    // From here the fake refuses to add the icon again, so the shell's message below leaves the
    // hidden window unreachable unless it shows itself.
    tray_->available = false;
    Deliver(::RegisterWindowMessageW(L"TaskbarCreated"));
    EXPECT_TRUE(::IsWindowVisible(Main()));
}

TEST_F(MainWindowTest, SessionEndSavesAndEnds)
{
    // The file says 4 and the click makes 2 current, so the number in the file tells whether a
    // save has happened: 4 after the question and the cancelled end, 2 after the real end.
    Start("[Dic]\r\nLastDic=4\r\n");
    ::SendMessageW(main_->Button(TfrmMain::kFirstButton + 2), BM_CLICK, 0, 0);
    Deliver(WM_QUERYENDSESSION);
    EXPECT_EQ(result_, TRUE) << "nothing here stands in the way of the session's end";
    // A wParam of FALSE means the session's end was called off.
    EXPECT_FALSE(Deliver(WM_ENDSESSION, FALSE, 0)) << "a session that goes on keeps the program";
    EXPECT_EQ(ReadWindowSettings(settingsFile_).lastDic, 4) << "nothing saved yet";
    EXPECT_TRUE(Deliver(WM_ENDSESSION, TRUE, 0));
    EXPECT_FALSE(::IsWindow(Main()));
    EXPECT_EQ(ReadWindowSettings(settingsFile_).lastDic, 2);
    EXPECT_TRUE(boxes_.Boxes().empty());
}

TEST_F(MainWindowTest, TrayEntriesAndButtonsReachTheOtherWindows)
{
    Start();
    Deliver(WM_CLOSE);
    Deliver(WM_COMMAND, pmnuMain);
    EXPECT_TRUE(::IsWindowVisible(Main()));
    // The translation window is hidden by hand after this check, so the button has to show it anew
    // and cannot pass on the menu entry's work.
    Deliver(WM_COMMAND, pmnuGoogleTranslate);
    EXPECT_TRUE(::IsWindowVisible(translation_->Handle()));
    ::ShowWindow(translation_->Handle(), SW_HIDE);
    ::SendMessageW(main_->Button(TfrmMain::sbtnGoogleTrans), BM_CLICK, 0, 0);
    EXPECT_TRUE(::IsWindowVisible(translation_->Handle()));
}

}  // namespace
}  // namespace lexenta::win32::test
