#pragma once

#include "core/WindowPlacement.h"

namespace lexenta {

// Which place to store for a window the program put somewhere, so that the next start puts it
// back where it is now. A window manager does not always put a window exactly where it was asked
// to: one frames it only after mapping it and shifts it by the frame, and at a scale such as 1.5
// the way to the screen's pixels and back rounds it by a pixel. That shift is the window
// manager's, seen as the window settles after its first showing; it comes off what is stored,
// so an untouched window stores exactly what it was put at, and a window the user moved stores
// the place that brings it back to where the user left it.
class PlacementMemory {
public:
    // The window was put at `asked`; anything learnt of an earlier placement is forgotten.
    void Placed(ScreenPoint asked);

    // The window is now seen at `shown`. Until Settled(), this is the window manager placing it.
    void Seen(ScreenPoint shown);

    // From now on only the user moves the window.
    void Settled();

    ScreenPoint ToStore(ScreenPoint shown) const;

private:
    ScreenPoint asked_;
    ScreenPoint windowManagerShift_;
    bool settled_ = false;
};

}  // namespace lexenta
