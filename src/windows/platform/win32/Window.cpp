#include "windows/platform/win32/Window.h"

#include "windows/platform/win32/Text.h"

#include <stdexcept>
#include <string>

namespace lexenta::win32 {

Window::~Window()
{
    if (handle_) {
        // No message may reach the object while it goes.
        ::SetWindowLongPtrW(handle_, GWLP_USERDATA, 0);
        ::DestroyWindow(handle_);
    }
}

void Window::Create(const wchar_t* className, DWORD exStyle, DWORD style, const wchar_t* caption, const RECT& bounds,
                    HWND owner, HBRUSH background)
{
    HINSTANCE instance = ::GetModuleHandleW(nullptr);
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    if (!::GetClassInfoExW(instance, className, &windowClass)) {
        windowClass = {};
        windowClass.cbSize = sizeof windowClass;
        windowClass.lpfnWndProc = Procedure;
        windowClass.hInstance = instance;
        windowClass.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
        windowClass.hbrBackground = background;
        windowClass.hIcon = ::LoadIconW(instance, MAKEINTRESOURCEW(1));
        windowClass.lpszClassName = className;
        if (!::RegisterClassExW(&windowClass))
            throw std::runtime_error("The window class " + Utf8(className) +
                                     " could not be registered: " + SystemMessage(::GetLastError()));
    }
    if (!::CreateWindowExW(exStyle, className, caption, style, bounds.left, bounds.top, bounds.right - bounds.left,
                           bounds.bottom - bounds.top, owner, nullptr, instance, this))
        throw std::runtime_error("The window " + Utf8(className) +
                                 " could not be made: " + SystemMessage(::GetLastError()));
}

void Window::ShowRaised()
{
    ::ShowWindow(handle_, ::IsIconic(handle_) ? SW_RESTORE : SW_SHOW);
    ::SetWindowPos(handle_, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    ::SetForegroundWindow(handle_);
}

RECT Window::RestoredFrame() const
{
    RECT frame{};
    WINDOWPLACEMENT placement{};
    placement.length = sizeof placement;
    if (!::IsIconic(handle_) || !::GetWindowPlacement(handle_, &placement)) {
        ::GetWindowRect(handle_, &frame);
        return frame;
    }
    frame = placement.rcNormalPosition;
    // The placement of a window that is no tool window counts from the work area's corner, which a
    // task bar at the top or left moves away from the screen's.
    if ((::GetWindowLongPtrW(handle_, GWL_EXSTYLE) & WS_EX_TOOLWINDOW) == 0) {
        MONITORINFO monitor{};
        monitor.cbSize = sizeof monitor;
        if (::GetMonitorInfoW(::MonitorFromRect(&frame, MONITOR_DEFAULTTONEAREST), &monitor))
            ::OffsetRect(&frame, monitor.rcWork.left - monitor.rcMonitor.left,
                         monitor.rcWork.top - monitor.rcMonitor.top);
    }
    return frame;
}

LRESULT Window::DefaultProcedure(UINT message, WPARAM wParam, LPARAM lParam)
{
    return ::DefWindowProcW(handle_, message, wParam, lParam);
}

LRESULT CALLBACK Window::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* self = reinterpret_cast<Window*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
    if (message == WM_NCCREATE) {
        self = static_cast<Window*>(reinterpret_cast<const CREATESTRUCTW*>(lParam)->lpCreateParams);
        self->handle_ = window;
        ::SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    }
    if (!self)
        return ::DefWindowProcW(window, message, wParam, lParam);
    if (message == WM_NCDESTROY) {
        ::SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        const LRESULT result = self->Message(message, wParam, lParam);
        self->handle_ = nullptr;
        return result;
    }
    return self->Message(message, wParam, lParam);
}

}  // namespace lexenta::win32
