#include "windows/ui/ToolImageList.h"

#include "windows/platform/win32/Dpi.h"
#include "windows/platform/win32/PngIcon.h"

#include <algorithm>
#include <string>

namespace lexenta::win32 {
namespace {

std::wstring ResourceName(int scale)
{
    return L"ISTTOOL_" + std::to_wstring(scale);
}

}  // namespace

int ToolStripScaleFor(UINT dpi, const std::vector<int>& available)
{
    int leastCovering = 0;
    int densest = 0;
    for (const int scale : available) {
        densest = std::max(densest, scale);
        const bool covers = static_cast<UINT>(scale) * kDesignDpi >= dpi * 100;
        if (covers && (leastCovering == 0 || scale < leastCovering))
            leastCovering = scale;
    }
    return leastCovering ? leastCovering : densest;
}

std::vector<int> AvailableToolStripScales()
{
    std::vector<int> available;
    for (const int scale : kToolStripScales) {
        if (!ProgramResource(ResourceName(scale).c_str()).empty())
            available.push_back(scale);
    }
    return available;
}

ToolImageList::ToolImageList(UINT dpi) : iconSize_(Scaled(kImageSize, dpi))
{
    const int scale = ToolStripScaleFor(dpi, AvailableToolStripScales());
    const auto strip = scale ? ProgramResource(ResourceName(scale).c_str()) : std::span<const std::byte>();
    const int tile = kImageSize * scale / 100;
    for (int index = 0; index < kImageCount; ++index) {
        const RECT part{index * tile, 0, (index + 1) * tile, tile};
        icons_.push_back(IconFromPng(strip, part, SIZE{iconSize_, iconSize_}));
    }
}

ToolImageList::~ToolImageList()
{
    for (HICON icon : icons_) {
        if (icon)
            ::DestroyIcon(icon);
    }
}

HICON ToolImageList::GetIcon(int index) const
{
    if (index < 0 || index >= static_cast<int>(icons_.size()))
        return nullptr;
    return icons_[static_cast<std::size_t>(index)];
}

}  // namespace lexenta::win32
