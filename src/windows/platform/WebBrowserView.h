#pragma once

#include <windows.h>

#include <oaidl.h>
#include <wrl/client.h>

#include <string_view>

namespace lexenta::win32 {

// The embedded browser as the windows use it: it loads an address in a child window of its own,
// says whether a load is under way, and offers the object that takes the page's keys.
class WebBrowserView {
public:
    virtual ~WebBrowserView() = default;

    // Starts loading `url` and returns at once; the outcome is the page's to show.
    virtual void Navigate(std::wstring_view url) = 0;

    // True while a navigation or download is in progress. Throws when the browser fails the read.
    virtual bool Busy() const = 0;

    // The browser's automation object, or null; it answers for the page's in-place active object.
    virtual Microsoft::WRL::ComPtr<IDispatch> Application() const = 0;

    // The browser's own window, the parent of every window it makes inside it.
    virtual HWND Window() const = 0;

    // Places the browser's window in its parent's client area.
    virtual void Place(const RECT& bounds) = 0;
};

}  // namespace lexenta::win32
