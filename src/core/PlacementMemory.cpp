/*
 * Tells the offset a window manager adds apart from the moves the user makes. Placed starts a
 * measurement, Seen keeps the latest offset until Settled freezes it, and ToStore subtracts it
 * from wherever the window is now.
 */
#include "core/PlacementMemory.h"

#include <cstdint>
#include <limits>

namespace lexenta {
namespace {

// Stored places are 32-bit; a shift on top of an extreme one must not wrap around.
std::int32_t Clamped(std::int64_t value)
{
    constexpr std::int64_t kLowest = std::numeric_limits<std::int32_t>::min();
    constexpr std::int64_t kHighest = std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(value < kLowest ? kLowest : value > kHighest ? kHighest : value);
}

}  // namespace

void PlacementMemory::Placed(ScreenPoint asked)
{
    asked_ = asked;
    windowManagerShift_ = {};
    settled_ = false;
}

void PlacementMemory::Seen(ScreenPoint shown)
{
    if (settled_)
        return;
    // Asked for 100 and seen at 104, the shift is 4; a window later dragged to 250 is stored as
    // 246.
    windowManagerShift_ = {Clamped(std::int64_t{shown.x} - asked_.x), Clamped(std::int64_t{shown.y} - asked_.y)};
}

void PlacementMemory::Settled()
{
    settled_ = true;
}

ScreenPoint PlacementMemory::ToStore(ScreenPoint shown) const
{
    return {Clamped(std::int64_t{shown.x} - windowManagerShift_.x),
            Clamped(std::int64_t{shown.y} - windowManagerShift_.y)};
}

}  // namespace lexenta
