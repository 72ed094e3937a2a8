#include "platform/WindowActivation.h"

#include <QWidget>

namespace lexenta {

// Without a window manager protocol to pass the time to, Qt's own request is all there is.
void BringToFront(QWidget* window, quint32) {
    if (!window)
        return;
    window->show();
    window->raise();
    window->activateWindow();
}

}  // namespace lexenta
