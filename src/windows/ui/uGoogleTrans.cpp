/*
 * Hosts one browser view in a fixed-size tool window and keeps the page alive between showings.
 * The constructor creates the window, then the view inside it, lays both out and starts loading;
 * from then on Message drives the rest. Layout ties window and view to one density and runs again
 * when that changes.
 */
#include "windows/ui/uGoogleTrans.h"

#include "core/SiteAddresses.h"
#include "windows/platform/win32/Dpi.h"
#include "windows/platform/win32/Text.h"

namespace lexenta::win32 {

TfrmGoogleTrans* frmGoogleTrans = nullptr;

namespace {

// A tool window: a small caption with only a close box, not sizeable.
constexpr DWORD kStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
constexpr DWORD kExStyle = WS_EX_TOOLWINDOW;
constexpr int kClientWidth = 1103;
constexpr int kClientHeight = 594;

}  // namespace

TfrmGoogleTrans::TfrmGoogleTrans(const std::function<std::unique_ptr<WebBrowserView>(HWND parent)>& createWebView,
                                 HWND owner)
{
    const SIZE size = WindowSizeFor(kClientWidth, kClientHeight, kStyle, kExStyle, kDesignDpi);
    // As designed, at the screen's top-left corner; nothing stores where it was.
    Create(L"TfrmGoogleTrans", kExStyle, kStyle, L"Google Translate", RECT{0, 0, size.cx, size.cy}, owner,
           reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1));
    // The view needs the window's handle as its parent, so it follows Create; Layout uses the view
    // without a null check, so it comes after both.
    webGoogleTrans_ = createWebView(Handle());
    Layout(DpiOf(Handle()));
    webGoogleTrans_->Navigate(Utf16(kTranslationPageAddress));
}

TfrmGoogleTrans::~TfrmGoogleTrans()
{
    webGoogleTrans_.reset();
    // The global is cleared only if it points at this object, so the end of another instance
    // leaves it alone.
    if (frmGoogleTrans == this)
        frmGoogleTrans = nullptr;
}

void TfrmGoogleTrans::ShowWindow()
{
    ShowRaised();
}

void TfrmGoogleTrans::Layout(UINT dpi)
{
    const SIZE size = WindowSizeFor(kClientWidth, kClientHeight, kStyle, kExStyle, dpi);
    ::SetWindowPos(Handle(), nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    webGoogleTrans_->Place(ScaledRect(0, 0, kClientWidth, kClientHeight, dpi));
}

LRESULT TfrmGoogleTrans::Message(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CLOSE:
        ::ShowWindow(Handle(), SW_HIDE);
        return 0;
    case WM_GETMINMAXINFO:
        KeepFixedSize(lParam, WindowSizeFor(kClientWidth, kClientHeight, kStyle, kExStyle, DpiOf(Handle())));
        return 0;
    case WM_DPICHANGED: {
        MoveToSuggestedPlace(Handle(), lParam);
        // Layout keeps the position it finds, so moving first means that its size is the one that
        // stays.
        Layout(HIWORD(wParam));
        return 0;
    }
    default:
        return DefaultProcedure(message, wParam, lParam);
    }
}

}  // namespace lexenta::win32
