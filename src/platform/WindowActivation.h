#pragma once

#include <QtGlobal>

class QWidget;

namespace lexenta {

// Shows `window`, raises it above the others and gives it the keyboard focus. `userTime` is the
// display time of the user action that asked for it (0 when unknown): window managers refuse to
// move the focus on requests that cannot show they answer the user.
void BringToFront(QWidget* window, quint32 userTime);

}  // namespace lexenta
