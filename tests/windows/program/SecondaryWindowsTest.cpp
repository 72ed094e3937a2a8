#include "ProgramWindows.h"
#include "core/SiteAddresses.h"
#include "core/WindowSettings.h"
#include "windows/platform/win32/Text.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace lexenta::win32::test {
namespace {

using TranslationWindowTest = ProgramWindows;

TEST_F(TranslationWindowTest, LoadsItsPageAtStartAndHidesOnClose)
{
    Start();
    EXPECT_EQ(webGoogleTrans().navigations, std::vector<std::wstring>{Utf16(kTranslationPageAddress)});
    const HWND window = translation_->Handle();
    EXPECT_EQ(TextOf(window), L"Google Translate");
    EXPECT_NE(::GetWindowLongPtrW(window, GWL_EXSTYLE) & WS_EX_TOOLWINDOW, 0);
    EXPECT_EQ(::GetWindowLongPtrW(window, GWL_STYLE) & (WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX), 0);
    RECT bounds{};
    ::GetWindowRect(window, &bounds);
    EXPECT_EQ(bounds.left, 0);
    EXPECT_EQ(bounds.top, 0);

    translation_->ShowWindow();
    EXPECT_TRUE(::IsWindowVisible(window));
    ::SendMessageW(window, WM_CLOSE, 0, 0);
    EXPECT_TRUE(::IsWindow(window));
    EXPECT_FALSE(::IsWindowVisible(window));
    EXPECT_EQ(webGoogleTrans().navigations.size(), 1u) << "showing again keeps what the user left in the page";
}

using AboutBoxTest = ProgramWindows;

TEST_F(AboutBoxTest, ShowsTheProgramFilesVersionAndTheHomePage)
{
    Start();
    const HWND box = about_->Handle();
    EXPECT_EQ(TextOf(box), L"About Lexenta");
    EXPECT_EQ(TextOf(about_->lblVersion()), L"v 10.2.3.400") << "this test program's own version";
    EXPECT_EQ(TextOf(about_->lblHomepage()), TfrmAbout::HomePage());
    EXPECT_EQ(TfrmAbout::HomePageSearchAddress(), Utf16(HomePageSearchAddress(LEXENTA_HOMEPAGE)));
    EXPECT_EQ(TextOf(about_->btnOk()), L"OK");
}

// The system colours a theme sets, and the colours the box's title and link must then be drawn in.
struct ThemeCase {
    const char* name;
    COLORREF windowText;
    COLORREF buttonFace;
    COLORREF linkColour;  // the theme's colour for links (COLOR_HOTLIGHT)
    COLORREF expectedTitle;
    COLORREF expectedLink;
};

void PrintTo(const ThemeCase& theme, std::ostream* out)
{
    *out << theme.name;
}

// Sets system colours for one test and puts the old ones back after it.
class SystemColours {
public:
    SystemColours(std::vector<std::pair<int, COLORREF>> colours)
    {
        for (const auto& [element, colour] : colours) {
            elements_.push_back(element);
            old_.push_back(::GetSysColor(element));
            new_.push_back(colour);
        }
        ::SetSysColors(static_cast<int>(elements_.size()), elements_.data(), new_.data());
    }
    ~SystemColours() { ::SetSysColors(static_cast<int>(elements_.size()), elements_.data(), old_.data()); }

private:
    std::vector<int> elements_;
    std::vector<COLORREF> old_;
    std::vector<COLORREF> new_;
};

COLORREF TextColourOf(HWND window, HWND label)
{
    const HDC dc = ::CreateCompatibleDC(nullptr);
    ::SendMessageW(window, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(label));
    const COLORREF colour = ::GetTextColor(dc);
    ::DeleteDC(dc);
    return colour;
}

class AboutBoxThemeTest : public ProgramWindows, public ::testing::WithParamInterface<ThemeCase> {};

TEST_P(AboutBoxThemeTest, TitleAndLinkKeepTheirColoursWhereTheyReadAndTakeLegibleOnesWhereNot)
{
    const ThemeCase& theme = GetParam();
    const SystemColours colours(
        {{COLOR_WINDOWTEXT, theme.windowText}, {COLOR_BTNFACE, theme.buttonFace}, {COLOR_HOTLIGHT, theme.linkColour}});
    Start();
    EXPECT_EQ(TextColourOf(about_->Handle(), about_->lblTitle()), theme.expectedTitle)
        << "the title on the white panel";
    EXPECT_EQ(TextColourOf(about_->Handle(), about_->lblHomepage()), theme.expectedLink) << "the link on the face";
    EXPECT_EQ(TextColourOf(about_->Handle(), about_->lblVersion()), RGB(0, 0, 0));
}

INSTANTIATE_TEST_SUITE_P(Themes, AboutBoxThemeTest,
                         ::testing::Values(ThemeCase{"Light", RGB(0, 0, 0), RGB(240, 240, 240), RGB(0, 102, 204),
                                                     RGB(0, 0, 0), RGB(0, 0, 255)},
                                           // A dark theme's light text would vanish on the white panel, the fixed blue
                                           // in the dark face; the theme's own link colour reads there.
                                           ThemeCase{"Dark", RGB(255, 255, 255), RGB(50, 50, 50), RGB(153, 204, 255),
                                                     RGB(0, 0, 0), RGB(153, 204, 255)},
                                           // A dark grey title still reads on white and keeps the theme's colour.
                                           ThemeCase{"DarkGreyText", RGB(64, 64, 64), RGB(240, 240, 240),
                                                     RGB(0, 102, 204), RGB(64, 64, 64), RGB(0, 0, 255)}),
                         [](const ::testing::TestParamInfo<ThemeCase>& info) { return std::string(info.param.name); });

// What the box looked like to the rest of the program while it was open.
struct WhileOpen {
    bool boxVisible = false;
    bool mainEnabled = true;
    bool translationEnabled = true;
};

TEST_F(AboutBoxTest, IsModalOverTheProgramsWindowsUntilOk)
{
    Start();
    translation_->ShowWindow();
    WhileOpen seen;
    RunLater([&] {
        seen = {::IsWindowVisible(about_->Handle()) != FALSE, ::IsWindowEnabled(Main()) != FALSE,
                ::IsWindowEnabled(translation_->Handle()) != FALSE};
        ::PostMessageW(about_->btnOk(), BM_CLICK, 0, 0);
    });
    ::SendMessageW(Main(), WM_COMMAND, TfrmMain::sbtnAbout, 0);
    EXPECT_TRUE(seen.boxVisible);
    EXPECT_FALSE(seen.mainEnabled);
    EXPECT_FALSE(seen.translationEnabled);
    EXPECT_FALSE(::IsWindowVisible(about_->Handle()));
    EXPECT_TRUE(::IsWindowEnabled(Main()));
    EXPECT_TRUE(::IsWindowEnabled(translation_->Handle()));
}

struct KeyCase {
    const char* name;
    std::vector<std::pair<UINT, WPARAM>> keys;
};

void PrintTo(const KeyCase& c, std::ostream* out)
{
    *out << c.name;
}

class AboutBoxKeyTest : public ProgramWindows, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(AboutBoxKeyTest, EnterAndSpacePressOkAndEscapeDoesNothing)
{
    Start();
    bool openAfterEscape = false;
    RunLater([&] {
        ::PostMessageW(::GetFocus(), WM_KEYDOWN, VK_ESCAPE, 0);
        ::PostMessageW(::GetFocus(), WM_KEYUP, VK_ESCAPE, 0);
        RunLater([&] {
            openAfterEscape = ::IsWindowVisible(about_->Handle()) != FALSE;
            for (const auto& [message, key] : GetParam().keys)
                ::PostMessageW(::GetFocus(), message, key, 0);
        });
    });
    // The box closes, or this test waits for ever and its time limit ends it.
    ShowAboutBox();
    EXPECT_TRUE(openAfterEscape);
    EXPECT_FALSE(::IsWindowVisible(about_->Handle()));
}

INSTANTIATE_TEST_SUITE_P(Keys, AboutBoxKeyTest,
                         ::testing::Values(KeyCase{"Enter", {{WM_KEYDOWN, VK_RETURN}, {WM_KEYUP, VK_RETURN}}},
                                           KeyCase{"Space", {{WM_KEYDOWN, VK_SPACE}, {WM_KEYUP, VK_SPACE}}}),
                         [](const ::testing::TestParamInfo<KeyCase>& info) { return std::string(info.param.name); });

TEST_F(AboutBoxTest, FirstShowingCentresItOverTheMainWindowThenItStays)
{
    Start("[FormPos]\r\nLeft=400\r\nTop=300\r\n");
    RECT main{};
    ::GetWindowRect(Main(), &main);
    RunLater([&] { ::PostMessageW(about_->Handle(), WM_CLOSE, 0, 0); });
    ShowAboutBox();
    RECT box{};
    ::GetWindowRect(about_->Handle(), &box);
    EXPECT_TRUE(CentredOver(box, main));

    ::SetWindowPos(about_->Handle(), nullptr, 50, 60, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    ::SetWindowPos(Main(), nullptr, 500, 500, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    RunLater([&] { ::PostMessageW(about_->Handle(), WM_CLOSE, 0, 0); });
    ShowAboutBox();
    ::GetWindowRect(about_->Handle(), &box);
    EXPECT_EQ(box.left, 50);
    EXPECT_EQ(box.top, 60);
}

TEST_F(AboutBoxTest, NeverOpensBeyondTheDesktopsTopLeftCorner)
{
    Start();
    // The user dragged the window's top left corner beyond the desktop's.
    ::SetWindowPos(Main(), nullptr, -400, -300, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    RunLater([&] { ::PostMessageW(about_->Handle(), WM_CLOSE, 0, 0); });
    ShowAboutBox();
    RECT box{};
    ::GetWindowRect(about_->Handle(), &box);
    EXPECT_EQ(box.left, ::GetSystemMetrics(SM_XVIRTUALSCREEN));
    EXPECT_EQ(box.top, ::GetSystemMetrics(SM_YVIRTUALSCREEN));
}

TEST_F(AboutBoxTest, ExitWhileOpenEndsTheProgramInOrder)
{
    Start("[Dic]\r\nLastDic=3\r\n");
    RunLater([&] { ::SendMessageW(Main(), WM_COMMAND, pmnuExit, 0); });
    bool quit = false;
    about_->ShowModal();
    PumpPending(&quit);
    EXPECT_TRUE(quit) << "the quit the main window's end posted is left for the program's loop";
    EXPECT_FALSE(::IsWindow(Main()));
    EXPECT_EQ(ReadWindowSettings(settingsFile_).lastDic, 3);
}

}  // namespace
}  // namespace lexenta::win32::test
