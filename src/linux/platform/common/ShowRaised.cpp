/*
 * Restores, shows and raises a window; clearing only the minimized bit keeps a maximized window
 * maximized.
 */
#include "linux/platform/WindowActivation.h"

#include <QWidget>

namespace lexenta {

void ShowRaised(QWidget* window)
{
    if (window->isMinimized())
        window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    window->show();
    window->raise();
}

}  // namespace lexenta
