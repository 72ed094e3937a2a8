#pragma once

namespace lexenta::win32 {

// The whole life of the Windows program: creates the windows in order, runs the message loop until
// the main window closes, and reports whatever escapes. Always returns 0.
int RunLexenta();

}  // namespace lexenta::win32
