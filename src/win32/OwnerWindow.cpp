/*
 * Creates a popup window of zero size to own other windows, and leaves every message to the
 * default procedure.
 */
#include "win32/OwnerWindow.h"

namespace lexenta::win32 {

OwnerWindow::OwnerWindow()
{
    Create(L"LexentaApplication", 0, WS_POPUP, L"Lexenta", RECT{0, 0, 0, 0}, nullptr, nullptr);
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
