/*
 * Hosts the WebBrowser control in a child window and drives it through IWebBrowser2. The
 * constructor makes the host window, the site, the control and the event receiver in that order,
 * as each needs those before it. The site and the event receiver are raw pointers counted by hand,
 * while the control's interfaces are held by ComPtr. TearDown, used by the destructor and by a
 * constructor that fails midway, silences the callbacks, closes the control and destroys the
 * window last.
 */
#include "windows/platform/ie/IEBrowserView.h"

#include "windows/platform/ie/BrowserEvents.h"
#include "windows/platform/ie/BrowserSite.h"
#include "windows/platform/win32/Text.h"

#include <ocidl.h>

#include <stdexcept>
#include <string>

namespace lexenta::win32 {
namespace {

using Microsoft::WRL::ComPtr;

constexpr wchar_t kHostClass[] = L"LexentaBrowserHost";

LRESULT CALLBACK HostProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // The keyboard given to the host goes on to the control's own window, and so into the page.
    if (message == WM_SETFOCUS) {
        // Before the control is activated the host has no child, and the focus then stays with the
        // host.
        if (const HWND control = ::GetWindow(window, GW_CHILD))
            ::SetFocus(control);
        return 0;
    }
    return ::DefWindowProcW(window, message, wParam, lParam);
}

void RegisterHostClass()
{
    // The initialiser of a function's static runs once in the process, so a second view does not
    // register the class again.
    static const bool registered = [] {
        WNDCLASSEXW windowClass{};
        windowClass.cbSize = sizeof windowClass;
        windowClass.lpfnWndProc = HostProcedure;
        windowClass.hInstance = ::GetModuleHandleW(nullptr);
        windowClass.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
        windowClass.lpszClassName = kHostClass;
        return ::RegisterClassExW(&windowClass) != 0;
    }();
    (void)registered;
}

// Throws for failure codes only; success codes such as S_FALSE pass. `step` completes the
// sentence: "created" gives "The web browser control could not be created: " and the system's
// text.
void Check(HRESULT result, const char* step)
{
    if (FAILED(result))
        throw std::runtime_error(std::string("The web browser control could not be ") + step + ": " +
                                 SystemMessage(static_cast<unsigned long>(result)));
}

// An optional argument that is not passed.
VARIANT Absent()
{
    VARIANT absent;
    ::VariantInit(&absent);
    // Automation marks an omitted argument with this type and code; VT_EMPTY would count as a
    // value that was passed.
    absent.vt = VT_ERROR;
    absent.scode = DISP_E_PARAMNOTFOUND;
    return absent;
}

}  // namespace

IEBrowserView::IEBrowserView(HWND parent, OpenInDefaultBrowser openInDefaultBrowser)
{
    RegisterHostClass();
    host_ = ::CreateWindowExW(0, kHostClass, L"", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS, 0, 0, 0, 0,
                              parent, nullptr, ::GetModuleHandleW(nullptr), nullptr);
    if (!host_)
        throw std::runtime_error("The web browser's window could not be made: " + SystemMessage(::GetLastError()));
    // The callbacks look at events_ and browser_ at each call because both are still null here and
    // are null again after TearDown. The new site starts with one reference, which TearDown drops.
    site_ = new BrowserSite(host_, PageHistory{[this] { return events_ && events_->CanGoBack(); },
                                               [this] {
                                                   if (browser_)
                                                       browser_->GoBack();
                                               }});
    try {
        Check(::CoCreateInstance(CLSID_WebBrowser, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&control_)), "created");
        // The site is set before activation, since the control asks it for the window and the
        // rectangles to activate in.
        Check(control_->SetClientSite(site_), "placed");
        ::OleSetContainedObject(control_.Get(), TRUE);
        RECT area{};
        ::GetClientRect(host_, &area);
        Check(control_->DoVerb(OLEIVERB_INPLACEACTIVATE, nullptr, site_, 0, host_, &area), "activated");
        Check(control_.As(&browser_), "reached");

        events_ = new BrowserEvents(browser_.Get(), std::move(openInDefaultBrowser));
        ComPtr<IConnectionPointContainer> sources;
        // When Advise fails, eventSource_ is cleared and the cookie stays 0, so TearDown has no
        // connection to undo.
        if (SUCCEEDED(browser_.As(&sources)) &&
            SUCCEEDED(sources->FindConnectionPoint(DIID_DWebBrowserEvents2, &eventSource_)) &&
            FAILED(eventSource_->Advise(events_, &eventCookie_)))
            eventSource_.Reset();
    } catch (...) {
        // The destructor does not run for an object whose constructor throws, so what was made so
        // far is released here.
        TearDown();
        throw;
    }
}

IEBrowserView::~IEBrowserView()
{
    TearDown();
}

// Each step checks its member first, so this also works on a view that was only partly built. The
// site and the events are detached before anything is released, because the control can still call
// them while it closes, and the events hold the browser without a reference.
void IEBrowserView::TearDown()
{
    if (site_)
        site_->Detach();
    if (events_)
        events_->Detach();
    if (eventSource_ && eventCookie_)
        eventSource_->Unadvise(eventCookie_);
    eventCookie_ = 0;
    eventSource_.Reset();
    browser_.Reset();
    if (control_) {
        control_->Close(OLECLOSE_NOSAVE);
        // Clearing the site makes the control let go of its reference to it before the control
        // itself is released.
        control_->SetClientSite(nullptr);
        control_.Reset();
    }
    // Drops the reference from `new`; the object lives on while someone else still holds one.
    if (events_)
        events_->Release();
    events_ = nullptr;
    if (site_)
        site_->Release();
    site_ = nullptr;
    if (host_)
        ::DestroyWindow(host_);
    host_ = nullptr;
}

void IEBrowserView::Navigate(std::wstring_view url)
{
    // The view need not end in a null character, so the string is copied by length. The copy stays
    // ours and is freed after the call.
    BSTR address = ::SysAllocStringLen(url.data(), static_cast<UINT>(url.size()));
    VARIANT flags = Absent();
    VARIANT targetFrameName = Absent();
    VARIANT postData = Absent();
    VARIANT headers = Absent();
    browser_->Navigate(address, &flags, &targetFrameName, &postData, &headers);
    ::SysFreeString(address);
}

bool IEBrowserView::Busy() const
{
    VARIANT_BOOL busy = VARIANT_FALSE;
    const HRESULT result = browser_->get_Busy(&busy);
    if (FAILED(result))
        throw std::runtime_error(SystemMessage(static_cast<unsigned long>(result)));
    return busy != VARIANT_FALSE;
}

ComPtr<IDispatch> IEBrowserView::Application() const
{
    ComPtr<IDispatch> application;
    // A failed read gives null here, where Busy throws.
    if (FAILED(browser_->get_Application(&application)))
        application.Reset();
    return application;
}

HWND IEBrowserView::Window() const
{
    return host_;
}

void IEBrowserView::Place(const RECT& bounds)
{
    ::MoveWindow(host_, bounds.left, bounds.top, bounds.right - bounds.left, bounds.bottom - bounds.top, TRUE);
    ComPtr<IOleInPlaceObject> inPlace;
    if (SUCCEEDED(control_.As(&inPlace))) {
        // `bounds` is relative to the parent, but the control's rectangle is relative to the host,
        // so it starts at 0,0. Bounds of {10, 40, 810, 640} put the host at 10,40 and give the
        // control {0, 0, 800, 600}.
        const RECT area{0, 0, bounds.right - bounds.left, bounds.bottom - bounds.top};
        inPlace->SetObjectRects(&area, &area);
    }
}

}  // namespace lexenta::win32
