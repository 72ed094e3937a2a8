#include "platform/TaskBar.h"

namespace lexenta {

// Desktops without a task bar hint to set: the window keeps its button.
void HideTaskBarButton(QWidget*) {}

}  // namespace lexenta
