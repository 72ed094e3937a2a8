#pragma once

#include <string_view>

namespace lexenta {

// How the system's own text files end their lines, which a settings file the program makes takes
// too: CRLF on Windows, as its profile functions write, LF elsewhere. Each program's file-system
// layer says which.
std::u16string_view SystemLineEnding();

}  // namespace lexenta
