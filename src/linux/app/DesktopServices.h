#pragma once

#include "linux/app/QtPlatformChoice.h"
#include "linux/ui/uMain.h"

namespace lexenta {

// The main window's services as the running desktop provides them: its hotkey service and its
// notification areas, the window manager's pieces, the web engine's views, and the settings file
// of this program file. `session` is what the environment said before Qt chose its platform.
TfrmMain::Services DesktopServices(const SessionDisplays& session);

}  // namespace lexenta
