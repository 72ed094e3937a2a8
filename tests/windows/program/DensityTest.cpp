// The windows' layouts at the density of the screen the tests run on: 96 dpi, and again at 144 dpi
// in a prefix of that density (LEXENTA_TEST_DPI says which). The program file's manifest makes it
// aware of each screen's density, so the system scales nothing for it: the layouts scale
// themselves from their 96 dpi design.
#include "ProgramWindows.h"
#include "windows/platform/win32/Dpi.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace lexenta::win32::test {
namespace {

UINT ExpectedDpi()
{
    const char* dpi = std::getenv("LEXENTA_TEST_DPI");
    return dpi ? static_cast<UINT>(std::atoi(dpi)) : kDesignDpi;
}

// A length of the design at the screen's density.
LONG At(int designPixels)
{
    return ::MulDiv(designPixels, static_cast<int>(ExpectedDpi()), static_cast<int>(kDesignDpi));
}

SIZE ClientSize(HWND window)
{
    RECT client{};
    ::GetClientRect(window, &client);
    return {client.right, client.bottom};
}

std::string Text(const RECT& r)
{
    return std::to_string(r.left) + "," + std::to_string(r.top) + "-" + std::to_string(r.right) + "," +
           std::to_string(r.bottom);
}

using DensityTest = ProgramWindows;

TEST_F(DensityTest, WindowsKnowTheScreensDensity)
{
    Start();
    EXPECT_EQ(DpiOf(Main()), ExpectedDpi());
    EXPECT_EQ(::GetDpiForSystem(), ExpectedDpi());
}

TEST_F(DensityTest, ClientAreasScaleFromTheirDesign)
{
    Start();
    const struct {
        HWND window;
        int width;
        int height;
    } windows[] = {{Main(), 423, 586}, {translation_->Handle(), 1103, 594}, {about_->Handle(), 308, 147}};
    for (const auto& window : windows) {
        const SIZE size = ClientSize(window.window);
        EXPECT_EQ(size.cx, At(window.width)) << TextOf(window.window);
        EXPECT_EQ(size.cy, At(window.height)) << TextOf(window.window);
    }
}

TEST_F(DensityTest, BrowserAndButtonsSitAsDesigned)
{
    Start();
    const RECT browser = PlaceInParent(webDic().Window());
    const RECT expectedBrowser{0, 0, At(423), At(558)};
    EXPECT_TRUE(::EqualRect(&browser, &expectedBrowser)) << Text(browser);
    // The buttons' left edges at the design's x, each 26 wide, so that neighbours overlap by one.
    const struct {
        UINT id;
        int x;
    } buttons[] = {{TfrmMain::kFirstButton + 0, 0},   {TfrmMain::kFirstButton + 1, 25},
                   {TfrmMain::kFirstButton + 2, 50},  {TfrmMain::kFirstButton + 3, 75},
                   {TfrmMain::kFirstButton + 4, 100}, {TfrmMain::sbtnGoogleTrans, 371},
                   {TfrmMain::sbtnAbout, 396}};
    for (const auto& button : buttons) {
        const HWND window = main_->Button(button.id);
        ASSERT_NE(window, nullptr) << button.id;
        const RECT place = PlaceInParent(window);
        const RECT expected{At(button.x), At(559), At(button.x + 26), At(585)};
        EXPECT_TRUE(::EqualRect(&place, &expected)) << "button " << button.id << " at " << Text(place);
        const auto face = reinterpret_cast<HICON>(::SendMessageW(window, BM_GETIMAGE, IMAGE_ICON, 0));
        if (button.id == TfrmMain::sbtnAbout) {
            EXPECT_EQ(face, nullptr);
            EXPECT_EQ(TextOf(window), L"?");
            continue;
        }
        ICONINFO icon{};
        ASSERT_TRUE(face && ::GetIconInfo(face, &icon)) << "button " << button.id << " shows its image";
        BITMAP bitmap{};
        ::GetObjectW(icon.hbmColor, sizeof bitmap, &bitmap);
        EXPECT_EQ(bitmap.bmWidth, At(16)) << "button " << button.id;
        ::DeleteObject(icon.hbmColor);
        ::DeleteObject(icon.hbmMask);
    }
}

}  // namespace
}  // namespace lexenta::win32::test
