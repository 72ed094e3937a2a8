#pragma once

#include "windows/platform/WebBrowserView.h"

#include <exdisp.h>

#include <functional>
#include <memory>

namespace lexenta::win32 {

class BrowserEvents;
class BrowserSite;

// The Internet Explorer WebBrowser control, in place in a child window of `parent` and kept to
// web pages (see BrowserEvents). OLE must be initialised on the calling thread for its whole life.
class IEBrowserView final : public WebBrowserView {
public:
    using OpenInDefaultBrowser = std::function<void(std::wstring_view url)>;

    // Throws when the control cannot be made.
    IEBrowserView(HWND parent, OpenInDefaultBrowser openInDefaultBrowser);
    ~IEBrowserView() override;
    IEBrowserView(const IEBrowserView&) = delete;
    IEBrowserView& operator=(const IEBrowserView&) = delete;

    void Navigate(std::wstring_view url) override;
    bool Busy() const override;
    Microsoft::WRL::ComPtr<IDispatch> Application() const override;
    HWND Window() const override;
    void Place(const RECT& bounds) override;

private:
    void TearDown();

    HWND host_ = nullptr;
    BrowserSite* site_ = nullptr;
    BrowserEvents* events_ = nullptr;
    Microsoft::WRL::ComPtr<IOleObject> control_;
    Microsoft::WRL::ComPtr<IWebBrowser2> browser_;
    Microsoft::WRL::ComPtr<IConnectionPoint> eventSource_;
    DWORD eventCookie_ = 0;
};

}  // namespace lexenta::win32
