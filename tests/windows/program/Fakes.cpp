/*
 * Gives the fake browser a real window: a STATIC child, made without size, which Place moves and
 * sizes and which goes when the object does.
 */
#include "Fakes.h"

namespace lexenta::win32::test {

FakeWebBrowserView::FakeWebBrowserView(HWND parent)
    : window_(::CreateWindowExW(0, L"STATIC", L"browser", WS_CHILD | WS_VISIBLE, 0, 0, 0, 0, parent, nullptr,
                                ::GetModuleHandleW(nullptr), nullptr))
{
}

FakeWebBrowserView::~FakeWebBrowserView()
{
    ::DestroyWindow(window_);
}

void FakeWebBrowserView::Place(const RECT& bounds)
{
    ::MoveWindow(window_, bounds.left, bounds.top, bounds.right - bounds.left, bounds.bottom - bounds.top, TRUE);
}

}  // namespace lexenta::win32::test
