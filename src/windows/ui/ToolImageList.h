#pragma once

#include <windows.h>

#include <array>
#include <vector>

namespace lexenta::win32 {

// The densities the program file carries the tool strip for, as percentages of 96 dpi, each in the
// resource "ISTTOOL_<percentage>". The build puts in those that the art provides.
inline constexpr std::array<int, 3> kToolStripScales{100, 150, 200};

// The strip drawn for `dpi`: the least dense one at or above it, else the densest there is; 0 when
// the program file carries none.
int ToolStripScaleFor(UINT dpi, const std::vector<int>& available);

// The scales of kToolStripScales that the program file carries.
std::vector<int> AvailableToolStripScales();

// `istTool`: the eight 16 x 16 images of the tool strip (0 the program's icon, 1 to 6 the buttons'
// faces in catalogue order, 7 unused) as icons for a screen of `dpi`, scaled from the strip drawn
// for the nearest density.
class ToolImageList {
public:
    static constexpr int kImageCount = 8;
    static constexpr int kImageSize = 16;

    explicit ToolImageList(UINT dpi);
    ~ToolImageList();
    ToolImageList(const ToolImageList&) = delete;
    ToolImageList& operator=(const ToolImageList&) = delete;

    // Null for an index outside the strip, or when the strip could not be read.
    HICON GetIcon(int index) const;

    // The icons' side, in pixels.
    int IconSize() const { return iconSize_; }

private:
    std::vector<HICON> icons_;
    int iconSize_;
};

}  // namespace lexenta::win32
