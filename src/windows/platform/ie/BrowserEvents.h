#pragma once

#include <windows.h>

#include <oaidl.h>

#include <functional>
#include <string_view>

namespace lexenta::win32 {

// Whether the flags of a new window the page asks for say the user asked for it: a click or a key
// in the page (the first window that action opens), or "Open in new window" and Shift+click.
bool IsUserRequestedWindow(DWORD newWindowFlags);

// Hears the browser's navigation events and keeps the page inside the view, by the policy both
// programs share: navigations to anything but web pages are cancelled, and a new window is never
// made; one the user asked for has its address handed to the user's own browser instead.
class BrowserEvents final : public IDispatch {
public:
    using OpenInDefaultBrowser = std::function<void(std::wstring_view url)>;

    // `topLevel` is the browser itself, to tell its own navigations from those of its frames.
    BrowserEvents(IUnknown* topLevel, OpenInDefaultBrowser openInDefaultBrowser);

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;

    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override;
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID locale, ITypeInfo** info) override;
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID riid, LPOLESTR* names, UINT count, LCID locale,
                                            DISPID* ids) override;
    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID riid, LCID locale, WORD flags, DISPPARAMS* parameters,
                                     VARIANT* result, EXCEPINFO* exception, UINT* argumentError) override;

    // The browser is going away: it shows nothing more, and nothing it reports from now on
    // reaches the desktop.
    void Detach();

    // Whether the browser has a page to go back to, as it last said.
    bool CanGoBack() const { return canGoBack_; }

private:
    ~BrowserEvents() = default;

    void BeforeNavigate2(const DISPPARAMS& parameters);
    void NewWindow3(const DISPPARAMS& parameters);
    void CommandStateChange(const DISPPARAMS& parameters);

    IUnknown* topLevel_;
    OpenInDefaultBrowser openInDefaultBrowser_;
    bool detached_ = false;
    bool canGoBack_ = false;
    ULONG references_ = 1;
};

}  // namespace lexenta::win32
