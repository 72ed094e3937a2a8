// The speed buttons' look at the density of the screen the tests run on (96 dpi, and 144 dpi in a
// prefix of that density): flat faces on the panel that raise under the pointer and press in when
// clicked, with the keyboard's focus still shown. The buttons ask the window to draw them
// (NM_CUSTOMDRAW), in each state the control is in.
#include "ProgramWindows.h"

#include <gtest/gtest.h>

#include <commctrl.h>

#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

namespace lexenta::win32::test {
namespace {

// A 32-bit picture to draw a button into, filled at first with a colour no drawing uses.
class Picture {
public:
    Picture(int width, int height) : width_(width), height_(height), dc_(::CreateCompatibleDC(nullptr))
    {
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = width;
        info.bmiHeader.biHeight = -height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        bitmap_ = ::CreateDIBSection(dc_, &info, DIB_RGB_COLORS, reinterpret_cast<void**>(&bits_), nullptr, 0);
        old_ = ::SelectObject(dc_, bitmap_);
        const RECT all{0, 0, width, height};
        HBRUSH unused = ::CreateSolidBrush(kUnused);
        ::FillRect(dc_, &all, unused);
        ::DeleteObject(unused);
    }
    ~Picture()
    {
        ::SelectObject(dc_, old_);
        ::DeleteObject(bitmap_);
        ::DeleteDC(dc_);
    }
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;

    HDC Dc() const { return dc_; }
    int Width() const { return width_; }
    int Height() const { return height_; }

    COLORREF At(int x, int y) const
    {
        ::GdiFlush();
        const DWORD pixel = bits_[y * width_ + x];
        return RGB((pixel >> 16) & 0xFF, (pixel >> 8) & 0xFF, pixel & 0xFF);
    }

    // The colours of the outermost ring of pixels: top row, bottom row, left and right columns.
    std::vector<COLORREF> Row(int y) const
    {
        std::vector<COLORREF> row;
        for (int x = 1; x < width_ - 1; ++x)
            row.push_back(At(x, y));
        return row;
    }
    std::vector<COLORREF> Column(int x) const
    {
        std::vector<COLORREF> column;
        for (int y = 1; y < height_ - 1; ++y)
            column.push_back(At(x, y));
        return column;
    }

    // How many pixels differ from `other`.
    int Differences(const Picture& other) const
    {
        int count = 0;
        for (int y = 0; y < height_; ++y) {
            for (int x = 0; x < width_; ++x)
                count += At(x, y) != other.At(x, y);
        }
        return count;
    }

    // How many pixels of the inner area (away from the edges) are neither `face` nor unused.
    int InkInside(COLORREF face) const
    {
        int count = 0;
        for (int y = height_ / 4; y < height_ * 3 / 4; ++y) {
            for (int x = width_ / 4; x < width_ * 3 / 4; ++x)
                count += At(x, y) != face && At(x, y) != kUnused;
        }
        return count;
    }

    static constexpr COLORREF kUnused = RGB(255, 0, 255);

private:
    int width_;
    int height_;
    HDC dc_;
    HBITMAP bitmap_ = nullptr;
    HGDIOBJ old_ = nullptr;
    DWORD* bits_ = nullptr;
};

bool AllOf(const std::vector<COLORREF>& pixels, COLORREF colour)
{
    for (const COLORREF pixel : pixels) {
        if (pixel != colour)
            return false;
    }
    return !pixels.empty();
}

std::string Hex(COLORREF colour)
{
    char text[16];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", GetRValue(colour), GetGValue(colour), GetBValue(colour));
    return text;
}

std::string Hex(const std::vector<COLORREF>& pixels)
{
    std::string text;
    for (const COLORREF pixel : pixels)
        text += Hex(pixel) + " ";
    return text;
}

struct ButtonCase {
    const char* name;
    UINT id;
};

void PrintTo(const ButtonCase& c, std::ostream* out)
{
    *out << c.name;
}

class SpeedButtonTest : public ProgramWindows, public ::testing::WithParamInterface<ButtonCase> {
protected:
    void SetUp() override { Start(); }

    HWND ButtonWindow() const { return main_->Button(GetParam().id); }

    SIZE ButtonSize() const
    {
        RECT client{};
        ::GetClientRect(ButtonWindow(), &client);
        return {client.right, client.bottom};
    }

    // The window draws the button in `state` (CDIS_*) into `picture`, as the control asks it to
    // before it paints; returns the window's answer.
    LRESULT DrawInState(UINT state, Picture& picture)
    {
        NMCUSTOMDRAW draw{};
        draw.hdr.hwndFrom = ButtonWindow();
        draw.hdr.idFrom = GetParam().id;
        draw.hdr.code = NM_CUSTOMDRAW;
        draw.dwDrawStage = CDDS_PREERASE;
        draw.hdc = picture.Dc();
        draw.rc = {0, 0, picture.Width(), picture.Height()};
        draw.uItemState = state;
        return ::SendMessageW(Main(), WM_NOTIFY, GetParam().id, reinterpret_cast<LPARAM>(&draw));
    }

    const COLORREF face_ = ::GetSysColor(COLOR_BTNFACE);
    const COLORREF light_ = ::GetSysColor(COLOR_BTNHIGHLIGHT);
    const COLORREF shadow_ = ::GetSysColor(COLOR_BTNSHADOW);
};

TEST_P(SpeedButtonTest, IsAFlatFaceThatRaisesUnderThePointerAndPressesInWhenClicked)
{
    const SIZE size = ButtonSize();
    Picture rest(size.cx, size.cy);
    EXPECT_NE(DrawInState(0, rest) & CDRF_SKIPDEFAULT, 0) << "the window draws the whole button";
    for (const auto& edge : {rest.Row(0), rest.Row(size.cy - 1), rest.Column(0), rest.Column(size.cx - 1)})
        EXPECT_TRUE(AllOf(edge, face_)) << "flat at rest: " << Hex(edge);
    EXPECT_GT(rest.InkInside(face_), 0) << "its image or caption shows";

    Picture hot(size.cx, size.cy);
    DrawInState(CDIS_HOT, hot);
    EXPECT_TRUE(AllOf(hot.Row(0), light_)) << "raised under the pointer, lit from the top: " << Hex(hot.Row(0));
    EXPECT_TRUE(AllOf(hot.Column(0), light_)) << Hex(hot.Column(0));
    EXPECT_TRUE(AllOf(hot.Row(size.cy - 1), shadow_)) << Hex(hot.Row(size.cy - 1));
    EXPECT_TRUE(AllOf(hot.Column(size.cx - 1), shadow_)) << Hex(hot.Column(size.cx - 1));
    EXPECT_GT(hot.InkInside(face_), 0);

    Picture pressed(size.cx, size.cy);
    DrawInState(CDIS_HOT | CDIS_SELECTED, pressed);
    EXPECT_TRUE(AllOf(pressed.Row(0), shadow_)) << "pressed in: " << Hex(pressed.Row(0));
    EXPECT_TRUE(AllOf(pressed.Column(0), shadow_)) << Hex(pressed.Column(0));
    EXPECT_TRUE(AllOf(pressed.Row(size.cy - 1), light_)) << Hex(pressed.Row(size.cy - 1));
    EXPECT_TRUE(AllOf(pressed.Column(size.cx - 1), light_)) << Hex(pressed.Column(size.cx - 1));
    EXPECT_GT(pressed.InkInside(face_), 0);
}

TEST_P(SpeedButtonTest, KeyboardFocusStillShows)
{
    const SIZE size = ButtonSize();
    Picture rest(size.cx, size.cy);
    DrawInState(0, rest);
    Picture focused(size.cx, size.cy);
    DrawInState(CDIS_FOCUS, focused);
    EXPECT_GT(focused.Differences(rest), size.cx) << "a focus mark around the face";
    EXPECT_TRUE(AllOf(focused.Row(0), face_)) << "inside the flat face: " << Hex(focused.Row(0));
}

TEST_P(SpeedButtonTest, TheControlPaintsThroughTheWindowsDrawing)
{
    const SIZE size = ButtonSize();
    Picture painted(size.cx, size.cy);
    ::SendMessageW(ButtonWindow(), WM_PRINTCLIENT, reinterpret_cast<WPARAM>(painted.Dc()), PRF_CLIENT | PRF_ERASEBKGND);
    for (const auto& edge : {painted.Row(0), painted.Row(size.cy - 1), painted.Column(0), painted.Column(size.cx - 1)})
        EXPECT_TRUE(AllOf(edge, face_)) << "no push button's frame: " << Hex(edge);
    EXPECT_GT(painted.InkInside(face_), 0);
}

INSTANTIATE_TEST_SUITE_P(Buttons, SpeedButtonTest,
                         ::testing::Values(ButtonCase{"GoogleMini", TfrmMain::kFirstButton},
                                           ButtonCase{"Yahoo", TfrmMain::kFirstButton + 4},
                                           ButtonCase{"GoogleTrans", TfrmMain::sbtnGoogleTrans},
                                           ButtonCase{"About", TfrmMain::sbtnAbout}),
                         [](const ::testing::TestParamInfo<ButtonCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace lexenta::win32::test
