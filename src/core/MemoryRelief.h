#pragma once

#include <string>
#include <string_view>

namespace lexenta {

// What the program gives back when the desktop says memory is short. The pages of its hidden
// windows are almost all it holds; the desktop warns at levels GLib defines (its
// GMemoryMonitorWarningLevel, which the desktop portal passes on as a byte): 50 low, 100 medium,
// 255 critical, with room for levels in between.
inline constexpr int kLowMemoryWarningLow = 50;

// Whether a warning at `level` lets the pages go: only while none of the program's windows shows,
// since a page in view is in use, and only for a level the desktop defines. Already the lowest
// level asks programs to free what they can load again, which a hidden page is.
bool LetsHiddenPagesGo(int level, bool anyWindowShown);

// Where a page that was let go of loads again when its window shows: at the address the page
// itself had reached (after a lookup, the lookup's own) where the view may show that, else at the
// address last asked of it. Addresses are the engines' texts, as NavigationPolicy reads them.
std::string AddressToRestore(std::string_view asked, std::string_view reached);

}  // namespace lexenta
