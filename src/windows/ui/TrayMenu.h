#pragma once

#include <windows.h>

namespace lexenta::win32 {

// The tray icon's menu, `pmnuTray`: the disabled title, then "Main Window" (the default entry,
// drawn in bold), "Google Translate", "About Lexenta..." and "Exit". A chosen entry arrives at the
// owner as WM_COMMAND with its identifier.
enum TrayMenuEntry : UINT {
    pmnuTitle = 40001,
    pmnuMain,
    pmnuGoogleTranslate,
    pmnuAbout,
    pmnuExit,
};

class TrayMenu {
public:
    TrayMenu();
    ~TrayMenu();
    TrayMenu(const TrayMenu&) = delete;
    TrayMenu& operator=(const TrayMenu&) = delete;

    HMENU Handle() const { return menu_; }

    // Opens the menu at `at` (screen pixels) for `owner`. The owner comes to the foreground first,
    // so that the menu closes when the user clicks elsewhere.
    void Popup(HWND owner, POINT at) const;

private:
    HMENU menu_;
};

}  // namespace lexenta::win32
