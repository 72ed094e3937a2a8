#include "windows/ui/ToolImageList.h"

#include <gtest/gtest.h>

#include <vector>

namespace lexenta::win32 {
namespace {

TEST(ToolStripScaleTest, TakesTheLeastDenseStripThatCoversTheScreen)
{
    const std::vector<int> all{100, 150, 200};
    EXPECT_EQ(ToolStripScaleFor(96, all), 100);
    EXPECT_EQ(ToolStripScaleFor(120, all), 150) << "125%: scaled down from the 150% strip";
    EXPECT_EQ(ToolStripScaleFor(144, all), 150);
    EXPECT_EQ(ToolStripScaleFor(168, all), 200);
    EXPECT_EQ(ToolStripScaleFor(192, all), 200);
    EXPECT_EQ(ToolStripScaleFor(288, all), 200) << "beyond the densest, the densest";
    EXPECT_EQ(ToolStripScaleFor(192, {100}), 100);
    EXPECT_EQ(ToolStripScaleFor(96, {200, 150}), 150);
    EXPECT_EQ(ToolStripScaleFor(96, {}), 0);
}

// The side of an icon, and whether any of its pixels is drawn at all.
struct IconLook {
    LONG side = 0;
    bool drawn = false;
};

IconLook LookOf(HICON icon)
{
    ICONINFO info{};
    if (!::GetIconInfo(icon, &info))
        return {};
    BITMAP bitmap{};
    ::GetObjectW(info.hbmColor, sizeof bitmap, &bitmap);
    IconLook look{bitmap.bmWidth, false};
    BITMAPINFO format{};
    format.bmiHeader = {sizeof(BITMAPINFOHEADER), bitmap.bmWidth, -bitmap.bmHeight, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    std::vector<DWORD> pixels(static_cast<std::size_t>(bitmap.bmWidth) * static_cast<std::size_t>(bitmap.bmHeight));
    HDC screen = ::GetDC(nullptr);
    ::GetDIBits(screen, info.hbmColor, 0, static_cast<UINT>(bitmap.bmHeight), pixels.data(), &format, DIB_RGB_COLORS);
    ::ReleaseDC(nullptr, screen);
    for (DWORD pixel : pixels)
        look.drawn = look.drawn || (pixel >> 24) != 0;
    ::DeleteObject(info.hbmColor);
    ::DeleteObject(info.hbmMask);
    return look;
}

TEST(ToolImageListTest, MakesEveryImageOfTheStripAtTheScreensSize)
{
    EXPECT_EQ(AvailableToolStripScales(), (std::vector<int>{100, 150, 200})) << "every density the art provides";
    for (const UINT dpi : {96u, 144u, 192u}) {
        const ToolImageList images(dpi);
        const LONG side = static_cast<LONG>(16 * dpi / 96);
        EXPECT_EQ(images.IconSize(), side);
        for (int index = 0; index < 7; ++index) {
            const IconLook look = LookOf(images.GetIcon(index));
            EXPECT_EQ(look.side, side) << "image " << index << " at " << dpi << " dpi";
            EXPECT_TRUE(look.drawn) << "image " << index << " at " << dpi << " dpi";
        }
        EXPECT_EQ(images.GetIcon(8), nullptr);
        EXPECT_EQ(images.GetIcon(-1), nullptr);
    }
}

}  // namespace
}  // namespace lexenta::win32
