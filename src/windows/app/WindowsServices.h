#pragma once

#include "windows/ui/uMain.h"

namespace lexenta::win32 {

// The main window's services on Windows: the Internet Explorer control as its browser, the hotkey
// through RegisterHotKey, the icon through Shell_NotifyIconW, and the settings file of this
// program file.
TfrmMain::Services WindowsServices();

}  // namespace lexenta::win32
