#pragma once

#include <cstdint>
#include <vector>

namespace lexenta {

// A rectangle on the desktop, in whatever pixels the front end measures its screens in. The
// settings file may hold any 32-bit place, so edges are worked out in 64 bits.
struct ScreenRect {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;

    std::int64_t Right() const { return std::int64_t{x} + width; }
    std::int64_t Bottom() const { return std::int64_t{y} + height; }
    friend bool operator==(const ScreenRect&, const ScreenRect&) = default;
};

struct ScreenPoint {
    std::int32_t x = 0;
    std::int32_t y = 0;
    friend bool operator==(const ScreenPoint&, const ScreenPoint&) = default;
};

// Where a window whose frame (title bar included) would cover `frame` opens, given the part of
// each screen that windows may use (work areas, without panels and docks). A window stays where
// it was put while, on one of the work areas, at least a third of its width and the whole height
// of its title bar (the top `titleBarHeight` of the frame) can be seen: the user can still grab
// it. Otherwise it goes to the nearest place fully on the work area that holds most of it (the
// nearest work area when none holds any), its title bar first where the window is larger.
ScreenPoint ReachablePlace(const ScreenRect& frame, std::int32_t titleBarHeight,
                           const std::vector<ScreenRect>& workAreas);

}  // namespace lexenta
