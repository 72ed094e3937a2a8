/*
 * Keeps a window's title bar within the user's reach. ReachablePlace returns the asked position as
 * soon as one work area shows enough of the title bar; otherwise it picks the area that shares
 * most of the frame, or the closest one, and clamps each axis into it. Edges and areas are
 * computed in 64 bits, since sums and products of 32-bit values can overflow.
 */
#include "core/WindowPlacement.h"

#include <algorithm>

namespace lexenta {
namespace {

struct Span {
    std::int64_t width = 0;
    std::int64_t height = 0;
};

Span Overlap(std::int64_t left, std::int64_t top, std::int64_t right, std::int64_t bottom, const ScreenRect& area)
{
    // Rectangles that miss each other give a negative difference; without the 0, two misses would
    // multiply into a positive area.
    return {std::max<std::int64_t>(0, std::min(right, area.Right()) - std::max<std::int64_t>(left, area.x)),
            std::max<std::int64_t>(0, std::min(bottom, area.Bottom()) - std::max<std::int64_t>(top, area.y))};
}

bool CanBeGrabbedOn(const ScreenRect& frame, std::int64_t titleBarHeight, const ScreenRect& area)
{
    const Span titleBar = Overlap(frame.x, frame.y, frame.Right(), frame.y + titleBarHeight, area);
    // Multiplying avoids the rounding of a division: of a frame 100 wide, 34 visible pixels pass
    // (102) and 33 do not (99).
    return titleBar.height >= titleBarHeight && titleBar.width * 3 >= frame.width;
}

std::int64_t SharedArea(const ScreenRect& frame, const ScreenRect& area)
{
    const Span shared = Overlap(frame.x, frame.y, frame.Right(), frame.Bottom(), area);
    return shared.width * shared.height;
}

// The square of the gap between the frame and the area (0 when they touch or overlap).
std::int64_t GapSquared(const ScreenRect& frame, const ScreenRect& area)
{
    // Doubles: a gap across the whole 32-bit range would overflow when squared.
    const double dx = static_cast<double>(std::max<std::int64_t>({0, area.x - frame.Right(), frame.x - area.Right()}));
    const double dy =
        static_cast<double>(std::max<std::int64_t>({0, area.y - frame.Bottom(), frame.y - area.Bottom()}));
    // The cap stays below the 64-bit maximum of about 9.22e18, because converting a larger double
    // is undefined.
    return static_cast<std::int64_t>(std::min(dx * dx + dy * dy, 9.0e18));
}

const ScreenRect& AreaHoldingMostOf(const ScreenRect& frame, const std::vector<ScreenRect>& workAreas)
{
    const ScreenRect* best = &workAreas.front();
    std::int64_t bestShared = SharedArea(frame, *best);
    std::int64_t bestGap = GapSquared(frame, *best);
    for (const ScreenRect& area : workAreas) {
        const std::int64_t shared = SharedArea(frame, area);
        const std::int64_t gap = GapSquared(frame, area);
        // Both comparisons are strict, so the earlier area wins a tie.
        if (shared > bestShared || (shared == bestShared && shared == 0 && gap < bestGap)) {
            best = &area;
            bestShared = shared;
            bestGap = gap;
        }
    }
    return *best;
}

// The edge nearest to `edge` that keeps a span of `length` inside [start, start + room); a span
// longer than the room starts where the room does.
std::int32_t Inside(std::int32_t edge, std::int64_t length, std::int32_t start, std::int64_t room)
{
    // On an area from 0 to 1920, a window 800 wide has its last edge at 1120: 1500 becomes 1120
    // and -50 becomes 0.
    const std::int64_t last = std::int64_t{start} + std::max<std::int64_t>(0, room - length);
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(edge, start, last));
}

}  // namespace

ScreenPoint ReachablePlace(const ScreenRect& frame, std::int32_t titleBarHeight,
                           const std::vector<ScreenRect>& workAreas)
{
    const ScreenPoint asPut{frame.x, frame.y};
    if (workAreas.empty())
        return asPut;
    // At least 1, because a height of 0 would pass the vertical test even on an area above or
    // below the window.
    const std::int64_t titleBar = std::clamp<std::int64_t>(titleBarHeight, 1, std::max(1, frame.height));
    for (const ScreenRect& area : workAreas) {
        if (CanBeGrabbedOn(frame, titleBar, area))
            return asPut;
    }
    const ScreenRect& area = AreaHoldingMostOf(frame, workAreas);
    return {Inside(frame.x, frame.width, area.x, area.width), Inside(frame.y, frame.height, area.y, area.height)};
}

}  // namespace lexenta
