#pragma once

#include "windows/platform/WebBrowserView.h"

#include <oleidl.h>

namespace lexenta::win32 {

// The application's message hook that gives the dictionary browser its Enter and Tab, through the
// browser's in-place active object, so that they act inside the page as in a browser of its own:
// Enter submits the page's search field, Tab moves between its fields and links. Messages for
// other windows pass untouched.
class BrowserKeyForwarding {
public:
    explicit BrowserKeyForwarding(WebBrowserView& webDic);

    // Runs for every queued message; `handled` is set exactly when the dialog keyboard handling of
    // the browser's window took (and dispatched) the message. Throws when the browser fails to
    // say whether it is busy.
    void AppMessage(MSG& message, bool& handled);

private:
    WebBrowserView& webDic_;
    // Looked up on the first Enter or Tab that gets this far, and kept for the window's life.
    Microsoft::WRL::ComPtr<IOleInPlaceActiveObject> inPlaceActiveObject_;
};

}  // namespace lexenta::win32
