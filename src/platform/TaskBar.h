#pragma once

class QWidget;

namespace lexenta {

// Keeps `window` out of the task bar and the pager. Safe to call before and after the window is
// mapped, and as often as needed: desktops may drop the state when a window is shown again.
void HideTaskBarButton(QWidget* window);

}  // namespace lexenta
