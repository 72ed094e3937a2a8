#pragma once

#include "windows/platform/win32/Window.h"

namespace lexenta::win32 {

// The program's hidden top-level window that owns the others. A window with an owner gets no
// task-bar button, so with this one hidden the program has none at all.
class OwnerWindow final : public Window {
public:
    OwnerWindow();

    // Hides the window again, should anything have shown it.
    void Hide();

protected:
    LRESULT Message(UINT message, WPARAM wParam, LPARAM lParam) override;
};

}  // namespace lexenta::win32
