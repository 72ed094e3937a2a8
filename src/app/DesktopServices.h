#pragma once

#include "ui/uMain.h"

namespace lexenta {

// The main window's services as the running desktop provides them: its hotkey service and its
// notification area, the web engine's views, and the settings file of this program file.
TfrmMain::Services DesktopServices();

}  // namespace lexenta
