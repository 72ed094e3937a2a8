#include "windows/ui/OwnerWindow.h"

namespace lexenta::win32 {

OwnerWindow::OwnerWindow()
{
    // No caption: a search for the program's windows by their captions finds only those that show.
    Create(L"LexentaApplication", 0, WS_POPUP, L"", RECT{0, 0, 0, 0}, nullptr, nullptr);
}

void OwnerWindow::Hide()
{
    ::ShowWindow(Handle(), SW_HIDE);
}

LRESULT OwnerWindow::Message(UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefaultProcedure(message, wParam, lParam);
}

}  // namespace lexenta::win32
