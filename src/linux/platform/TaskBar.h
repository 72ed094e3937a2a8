#pragma once

#include <memory>

class QWidget;

namespace lexenta {

// The desktop's list of running windows (task bar and pager).
class TaskBar {
public:
    virtual ~TaskBar() = default;

    // Keeps `window` out of the task bar and the pager. Safe to call before and after the window
    // is mapped, and as often as needed: desktops may drop the state when a window is shown again.
    virtual void HideButton(QWidget* window) = 0;
};

}  // namespace lexenta
