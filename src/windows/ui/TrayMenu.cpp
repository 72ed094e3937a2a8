#include "windows/ui/TrayMenu.h"

namespace lexenta::win32 {

TrayMenu::TrayMenu() : menu_(::CreatePopupMenu())
{
    ::AppendMenuW(menu_, MF_STRING | MF_GRAYED, pmnuTitle, L"Lexenta");
    ::AppendMenuW(menu_, MF_SEPARATOR, 0, nullptr);
    ::AppendMenuW(menu_, MF_STRING, pmnuMain, L"Main Window");
    ::AppendMenuW(menu_, MF_STRING, pmnuGoogleTranslate, L"Google Translate");
    ::AppendMenuW(menu_, MF_STRING, pmnuAbout, L"About Lexenta...");
    ::AppendMenuW(menu_, MF_SEPARATOR, 0, nullptr);
    ::AppendMenuW(menu_, MF_STRING, pmnuExit, L"&Exit");
    ::SetMenuDefaultItem(menu_, pmnuMain, FALSE);
}

TrayMenu::~TrayMenu()
{
    ::DestroyMenu(menu_);
}

void TrayMenu::Popup(HWND owner, POINT at) const
{
    ::SetForegroundWindow(owner);
    ::TrackPopupMenu(menu_, TPM_RIGHTBUTTON, at.x, at.y, 0, owner, nullptr);
    // The shell's advice: the next message for the owner lets the menu close properly.
    ::PostMessageW(owner, WM_NULL, 0, 0);
}

}  // namespace lexenta::win32
