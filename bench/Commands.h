#pragma once

#include "XScreen.h"

#include <string>
#include <vector>

namespace lexbench {

struct Options {
    Point probe{-1, -1};  // where the page's colour is looked for; the window's centre when negative
    Rgb colour;
    xcb_window_t window = 0;
    Point at;  // where a click lands, in the window
    int repeat = 20;
    double settleMs = 500;
    double timeoutMs = 30000;
    std::string resultFile;
    std::vector<std::string> command;
};

// Each command prints (or writes to the result file) "name=value" lines, times in milliseconds.
// start: runs the command as this process, timing exec to its window mapped and to the colour.
int Start(const Options& options);
// hotkey: closes the window, presses Ctrl+Shift+D, times to mapped and to the colour; repeats.
int Hotkey(const Options& options);
// show: presses Ctrl+Shift+D while the window is hidden, and times to mapped and to the colour.
int Show(const Options& options);
// click: clicks in the window and times to the colour.
int Click(const Options& options);
// close: asks the window to close, as its close button does, and waits until it is unmapped.
int Close(const Options& options);

}  // namespace lexbench
