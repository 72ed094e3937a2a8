#pragma once

#include <QPoint>

class QWidget;

namespace lexenta {

// Where the top-level `window` should open when asked for `topLeft`: there, while the user can
// grab its title bar on one of the screens' available areas, and otherwise the nearest place
// fully on the screen that holds most of it. Before the first showing the window has no frame
// yet, so its title bar is taken to be as high as the style draws one.
QPoint ReachablePlaceFor(const QWidget& window, QPoint topLeft);

}  // namespace lexenta
