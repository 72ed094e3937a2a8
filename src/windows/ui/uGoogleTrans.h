#pragma once

#include "windows/platform/WebBrowserView.h"
#include "windows/platform/win32/Window.h"

#include <functional>
#include <memory>

namespace lexenta::win32 {

// A wide tool window with the translation site, loading from start-up on so that it is ready when
// asked for. Closing it only hides it, so whatever the user left in the page is still there.
class TfrmGoogleTrans final : public Window {
public:
    TfrmGoogleTrans(const std::function<std::unique_ptr<WebBrowserView>(HWND parent)>& createWebView, HWND owner);
    ~TfrmGoogleTrans() override;

    // Makes the window visible, restored should it be minimised, and brings it to the front.
    void ShowWindow();

protected:
    LRESULT Message(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void Layout(UINT dpi);

    std::unique_ptr<WebBrowserView> webGoogleTrans_;
};

// The one translation window of the process.
extern TfrmGoogleTrans* frmGoogleTrans;

}  // namespace lexenta::win32
