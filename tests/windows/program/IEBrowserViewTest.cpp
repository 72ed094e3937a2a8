/*
 * Runs the actual Internet Explorer control inside a frame window and checks its placement, the
 * interfaces it hands out, its silence and its removal. Each test makes its own IEBrowserView over
 * the fixture's frame. The view is a local of the test body, so it is gone before the fixture
 * destroys that frame. No check waits for a page to load.
 */
#include "windows/platform/ie/IEBrowserView.h"
#include "Win32Test.h"

#include <gtest/gtest.h>

#include <exdisp.h>
#include <oleidl.h>

#include <string>
#include <vector>

namespace lexenta::win32 {
namespace {

// The real Internet Explorer control, in place in a window of ours. (It fetches pages but, with
// no HTML engine under this Wine, renders none: what it shows is checked on Linux.)
class IEBrowserViewTest : public ::testing::Test {
protected:
    IEBrowserViewTest()
        : frame_(::CreateWindowExW(0, L"STATIC", L"frame", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN | WS_VISIBLE, 0, 0,
                                   500, 400, nullptr, nullptr, nullptr, nullptr))
    {
    }
    ~IEBrowserViewTest() override { ::DestroyWindow(frame_); }

    HWND frame_;
    // Outlives the view, whose callback writes to it through the captured this.
    std::vector<std::wstring> opened_;
};

TEST_F(IEBrowserViewTest, ControlIsInPlaceInItsOwnChildWindow)
{
    IEBrowserView view(frame_, [this](std::wstring_view url) { opened_.emplace_back(url); });
    // Edges, not a size: 10 to 410 across makes the window 400 wide, and 20 to 320 down makes it
    // 300 high.
    view.Place(RECT{10, 20, 410, 320});
    const HWND window = view.Window();
    ASSERT_TRUE(::IsWindow(window));
    EXPECT_EQ(::GetParent(window), frame_);
    const RECT place = test::PlaceInParent(window);
    EXPECT_EQ(place.left, 10);
    EXPECT_EQ(place.top, 20);
    EXPECT_EQ(place.right, 410);
    EXPECT_EQ(place.bottom, 320);
    EXPECT_NE(::GetWindow(window, GW_CHILD), nullptr) << "the control made its windows inside ours";
    EXPECT_NO_THROW(view.Busy());

    const Microsoft::WRL::ComPtr<IDispatch> application = view.Application();
    // Stops the test here, since As on an empty pointer would call through null.
    ASSERT_TRUE(application);
    Microsoft::WRL::ComPtr<IOleInPlaceActiveObject> activeObject;
    EXPECT_TRUE(SUCCEEDED(application.As(&activeObject))) << "the object the key forwarding hands Enter and Tab to";
}

TEST_F(IEBrowserViewTest, ControlTookTheSitesWordToShowNoDialogsOfItsOwn)
{
    IEBrowserView view(frame_, [](std::wstring_view) {});
    Microsoft::WRL::ComPtr<IWebBrowser2> browser;
    ASSERT_TRUE(SUCCEEDED(view.Application().As(&browser)));
    // Starts as the opposite of the expected answer, so only the control's own write can make the
    // check pass.
    VARIANT_BOOL silent = VARIANT_FALSE;
    ASSERT_EQ(browser->get_Silent(&silent), S_OK);
    EXPECT_EQ(silent, VARIANT_TRUE) << "the control asks its site when it is placed";
}

TEST_F(IEBrowserViewTest, GoesAwayWithItsWindowAndMayBeMadeAgain)
{
    HWND window = nullptr;
    {
        IEBrowserView view(frame_, [](std::wstring_view) {});
        window = view.Window();
        // Nothing waits for this load, so the view is destroyed with a navigation just asked for.
        view.Navigate(L"http://127.0.0.1:9/");
    }
    EXPECT_FALSE(::IsWindow(window));
    IEBrowserView again(frame_, [](std::wstring_view) {});
    EXPECT_TRUE(::IsWindow(again.Window()));
}

}  // namespace
}  // namespace lexenta::win32
