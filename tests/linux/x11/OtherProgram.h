#pragma once

#include <xcb/xcb.h>

#include <QProcess>

namespace lexenta::test {

// Another program's window, to take the focus away from ours.
class OtherProgram {
public:
    OtherProgram();
    ~OtherProgram();

    // Starts it and waits until its window is on screen; XCB_WINDOW_NONE when that failed.
    xcb_window_t Start();

private:
    QProcess process_;
};

}  // namespace lexenta::test
