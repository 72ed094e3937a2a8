#pragma once

#include <windows.h>

#include <string_view>

namespace lexenta::win32 {

// The program's icon in the notification area. Mouse events over it arrive at the window given
// to Add as `callbackMessage`, with the mouse message (WM_RBUTTONUP, ...) in the low word of
// lParam. The area may come later than the program, or go and come back when the shell restarts.
class TrayIcon {
public:
    virtual ~TrayIcon() = default;

    // Puts the icon in the area; false when there is no area to take it now.
    virtual bool Add(HWND window, UINT callbackMessage, HICON icon, std::wstring_view tip) = 0;

    // Puts the icon back after the shell restarted ("TaskbarCreated"); false when it could not.
    virtual bool AddAgain() = 0;

    // Shows `icon` in place of the one given before (drawn for a screen's new density, say); an
    // icon not in the area now shows it when it is put back.
    virtual void SetIcon(HICON icon) = 0;

    virtual void Remove() = 0;

    // Whether the icon is in the area now.
    virtual bool Available() const = 0;
};

}  // namespace lexenta::win32
