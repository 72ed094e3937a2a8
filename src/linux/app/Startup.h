#pragma once

namespace lexenta {

// The whole life of the process: creates the windows in order, runs the event loop until the main
// window closes, and reports whatever escapes. Always returns 0.
int RunLexenta(int argc, char** argv);

}  // namespace lexenta
