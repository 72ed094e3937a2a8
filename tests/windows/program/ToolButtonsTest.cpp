#include "core/ToolButtons.h"
#include "ProgramWindows.h"
#include "core/DictionaryCatalogue.h"
#include "core/WindowSettings.h"
#include "windows/platform/win32/Text.h"
#include "windows/platform/win32/WorkAreas.h"

#include <gtest/gtest.h>

#include <oleacc.h>

#include <algorithm>
#include <string>
#include <vector>

namespace lexenta::win32::test {
namespace {

// What assistive technology reads as a window's name.
std::wstring AccessibleName(HWND window)
{
    Microsoft::WRL::ComPtr<IAccessible> accessible;
    if (FAILED(::AccessibleObjectFromWindow(window, static_cast<DWORD>(OBJID_CLIENT), __uuidof(IAccessible),
                                            reinterpret_cast<void**>(accessible.GetAddressOf()))))
        return L"<none>";
    VARIANT self;
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    BSTR name = nullptr;
    if (FAILED(accessible->get_accName(self, &name)) || !name)
        return L"<none>";
    std::wstring text(name, ::SysStringLen(name));
    ::SysFreeString(name);
    return text;
}

// A field of the page that counts the keys it is given.
std::vector<WPARAM>* pageKeys = nullptr;

LRESULT CALLBACK PageField(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if ((message == WM_KEYDOWN || message == WM_CHAR) && pageKeys)
        pageKeys->push_back(wParam);
    return ::DefWindowProcW(window, message, wParam, lParam);
}

using ToolButtonsTest = ProgramWindows;

TEST_F(ToolButtonsTest, FacesWithoutWordsAreNamedForAssistiveTechnology)
{
    Start();
    for (std::size_t i = 0; i < kToolButtons.size(); ++i) {
        const HWND button = main_->Button(static_cast<UINT>(TfrmMain::kFirstButton + i));
        if (i == kToolButtons.size() - 1) {
            EXPECT_EQ(TextOf(button), L"?") << "the About button keeps its caption";
            continue;
        }
        EXPECT_EQ(AccessibleName(button), Utf16(kToolButtons[i].accessibleName)) << kToolButtons[i].objectName;
    }
}

TEST_F(ToolButtonsTest, CtrlWithADigitPressesItsButtonAndNeverReachesThePage)
{
    Start();
    WNDCLASSW fieldClass{};
    fieldClass.lpfnWndProc = PageField;
    fieldClass.hInstance = ::GetModuleHandleW(nullptr);
    fieldClass.lpszClassName = L"PageField";
    ::RegisterClassW(&fieldClass);
    const HWND field = ::CreateWindowExW(0, L"PageField", L"", WS_CHILD | WS_VISIBLE, 0, 0, 50, 20, webDic().Window(),
                                         nullptr, nullptr, nullptr);
    std::vector<WPARAM> keys;
    pageKeys = &keys;
    ::SetForegroundWindow(Main());
    ::SetFocus(field);

    RunLater([] { PressChord({VK_CONTROL, '3'}); });
    // The program's own loop takes the keys, as it does while the user types.
    RunLoopUntil([&] { return webDic().navigations.size() >= 2; });
    pageKeys = nullptr;

    EXPECT_EQ(webDic().navigations,
              (std::vector<std::wstring>{Utf16(kDictionaryCatalogue[0].url), Utf16(kDictionaryCatalogue[2].url)}));
    EXPECT_EQ(std::count(keys.begin(), keys.end(), WPARAM{'3'}), 0) << "the page never sees the key";
    EXPECT_EQ(::GetFocus(), field) << "the keyboard stays in the page";
}

// What each Ctrl+digit opens, as the README promises it: written out here rather than read from
// the buttons' shared table, so that a change to that table shows.
enum class Opens { Dictionary, TranslationWindow, AboutBox };

struct PromisedKey {
    WORD digit;
    Opens opens;
    std::size_t dictionary;  // for Opens::Dictionary, in the README's order of the five
    const char* what;
};

constexpr PromisedKey kReadmeKeys[] = {
    {'1', Opens::Dictionary, 0, "Google's compact dictionary"},
    {'2', Opens::Dictionary, 1, "Google's dictionary"},
    {'3', Opens::Dictionary, 2, "Naver"},
    {'4', Opens::Dictionary, 3, "Daum"},
    {'5', Opens::Dictionary, 4, "Yahoo"},
    {'6', Opens::TranslationWindow, 0, "the translation window"},
    {'7', Opens::AboutBox, 0, "the About box"},
};

// Closes the About box whenever it shows, from whichever message loop runs, its own modal one
// included, and notes that it did.
class AboutBoxCloser {
public:
    explicit AboutBoxCloser(HWND box)
    {
        box_ = box;
        opened_ = false;
        timer_ = ::SetTimer(nullptr, 0, 10, Close);
    }
    ~AboutBoxCloser() { ::KillTimer(nullptr, timer_); }
    AboutBoxCloser(const AboutBoxCloser&) = delete;
    AboutBoxCloser& operator=(const AboutBoxCloser&) = delete;

    bool Opened() const { return opened_; }

private:
    static void CALLBACK Close(HWND, UINT, UINT_PTR, DWORD)
    {
        if (::IsWindowVisible(box_)) {
            opened_ = true;
            ::PostMessageW(box_, WM_CLOSE, 0, 0);
        }
    }

    static inline HWND box_ = nullptr;
    static inline bool opened_ = false;
    UINT_PTR timer_ = 0;
};

TEST_F(ToolButtonsTest, EachCtrlDigitOpensWhatTheReadmeSays)
{
    Start();
    for (const PromisedKey& key : kReadmeKeys) {
        SCOPED_TRACE(key.what);
        ::SetForegroundWindow(Main());
        ::SetFocus(webDic().Window());
        webDic().navigations.clear();
        const AboutBoxCloser closer(about_->Handle());
        const HWND translation = translation_->Handle();

        RunLater([&] { PressChord({VK_CONTROL, key.digit}); });
        RunLoopUntil([&] {
            switch (key.opens) {
            case Opens::Dictionary:
                return !webDic().navigations.empty();
            case Opens::TranslationWindow:
                return ::IsWindowVisible(translation) != FALSE;
            case Opens::AboutBox:
                return closer.Opened() && !::IsWindowVisible(about_->Handle());
            }
            return false;
        });
        PumpPending();

        EXPECT_EQ(closer.Opened(), key.opens == Opens::AboutBox);
        EXPECT_EQ(::IsWindowVisible(translation) != FALSE, key.opens == Opens::TranslationWindow);
        if (key.opens == Opens::Dictionary)
            EXPECT_EQ(webDic().navigations, std::vector<std::wstring>{Utf16(kDictionaryCatalogue[key.dictionary].url)});
        else
            EXPECT_EQ(webDic().navigations, std::vector<std::wstring>{}) << "no dictionary is loaded";
        ::ShowWindow(translation, SW_HIDE);
    }
}

TEST_F(ToolButtonsTest, PlaceOutOfReachOpensOnTheScreenAndIsStoredFromThere)
{
    Start("[FormPos]\r\nLeft=-3000\r\nTop=5000\r\n");
    RECT frame{};
    ::GetWindowRect(Main(), &frame);
    const ScreenRect work = MonitorWorkAreas().at(0);
    EXPECT_GE(frame.left, work.x);
    EXPECT_GE(frame.top, work.y);
    EXPECT_LE(frame.right, work.Right());
    EXPECT_LE(frame.bottom, work.Bottom());
    EXPECT_TRUE(Deliver(WM_COMMAND, pmnuExit));
    const WindowSettings saved = ReadWindowSettings(settingsFile_);
    EXPECT_EQ(saved.left, frame.left);
    EXPECT_EQ(saved.top, frame.top);
}

}  // namespace
}  // namespace lexenta::win32::test
