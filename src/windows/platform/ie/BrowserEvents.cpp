/*
 * Receives the browser's events through IDispatch::Invoke, unpacks their variant arguments and
 * answers by setting the event's Cancel argument. Navigations and new windows are judged by the
 * shared policy functions, and the last reported back state is kept for CanGoBack. After Detach,
 * navigations are cancelled and no address goes to openInDefaultBrowser_. The object counts its
 * own references and starts at one, which belongs to its creator.
 */
#include "windows/platform/ie/BrowserEvents.h"

#include "core/NavigationPolicy.h"
#include "windows/platform/win32/Text.h"

#include <exdisp.h>
#include <exdispid.h>
#include <shobjidl.h>

#include <wrl/client.h>

#include <string>
#include <utility>

namespace lexenta::win32 {
namespace {

using Microsoft::WRL::ComPtr;

// The arguments of an event arrive last first; `position` counts from the first.
const VARIANT* Argument(const DISPPARAMS& parameters, UINT position)
{
    // The check must come before the subtraction below, which is unsigned and would wrap. With
    // cArgs at 7, position 0 reads rgvarg[6] and position 6 reads rgvarg[0].
    if (position >= parameters.cArgs)
        return nullptr;
    return &parameters.rgvarg[parameters.cArgs - 1 - position];
}

// A string argument, which the browser passes by value or by reference to a variant.
std::wstring Text(const VARIANT* argument)
{
    if (!argument)
        return {};
    const VARIANT* value = argument;
    if (argument->vt == (VT_BYREF | VT_VARIANT) && argument->pvarVal)
        value = argument->pvarVal;
    // The length comes from the BSTR itself, so the text does not end early at an embedded null
    // character. A null BSTR falls through to the empty string.
    if (value->vt == VT_BSTR && value->bstrVal)
        return {value->bstrVal, ::SysStringLen(value->bstrVal)};
    if (value->vt == (VT_BYREF | VT_BSTR) && value->pbstrVal && *value->pbstrVal)
        return {*value->pbstrVal, ::SysStringLen(*value->pbstrVal)};
    return {};
}

// Gives 0 for a missing argument or one that is not a 32-bit integer, so absent flags read as no
// flags set. A reference to a variant is followed by calling itself on the variant it points to.
DWORD Number(const VARIANT* argument)
{
    if (!argument)
        return 0;
    switch (argument->vt) {
    // These four types share the same 32 bits of the variant's union, so lVal reads them all.
    case VT_I4:
    case VT_UI4:
    case VT_INT:
    case VT_UINT:
        return static_cast<DWORD>(argument->lVal);
    case VT_BYREF | VT_VARIANT:
        return argument->pvarVal ? Number(argument->pvarVal) : 0;
    default:
        return 0;
    }
}

// Only a boolean passed by reference can carry the answer back, because the write has to land in
// the browser's own variable. An argument of another shape is left alone.
void SetCancel(const VARIANT* argument)
{
    if (argument && argument->vt == (VT_BYREF | VT_BOOL) && argument->pboolVal)
        *argument->pboolVal = VARIANT_TRUE;
}

// Whether `object` is the same COM object as `identity` (compared by their IUnknown, as COM asks).
bool IsSameObject(IUnknown* object, IUnknown* identity)
{
    if (!object || !identity)
        return false;
    ComPtr<IUnknown> left;
    ComPtr<IUnknown> right;
    if (FAILED(object->QueryInterface(IID_PPV_ARGS(&left))) || FAILED(identity->QueryInterface(IID_PPV_ARGS(&right))))
        return false;
    return left.Get() == right.Get();
}

// The returned pointer is borrowed: no reference is added, so it may be used only while the
// event's arguments last. Reading punkVal for VT_DISPATCH works because IDispatch derives from
// IUnknown and both pointers share the union's storage.
IUnknown* Object(const VARIANT* argument)
{
    if (!argument)
        return nullptr;
    if (argument->vt == VT_DISPATCH || argument->vt == VT_UNKNOWN)
        return argument->punkVal;
    if (argument->vt == (VT_BYREF | VT_VARIANT) && argument->pvarVal)
        return Object(argument->pvarVal);
    return nullptr;
}

}  // namespace

bool IsUserRequestedWindow(DWORD newWindowFlags)
{
    if (newWindowFlags & NWMF_USERREQUESTED)
        return true;
    // A script may open several windows from one click; only the first is the user's.
    return (newWindowFlags & NWMF_USERINITED) && (newWindowFlags & NWMF_FIRST);
}

// topLevel_ is held without a reference, so this object does not keep the browser alive. It is
// read only before Detach, which therefore has to be called before the browser is released.
BrowserEvents::BrowserEvents(IUnknown* topLevel, OpenInDefaultBrowser openInDefaultBrowser)
    : topLevel_(topLevel), openInDefaultBrowser_(std::move(openInDefaultBrowser))
{
}

HRESULT BrowserEvents::QueryInterface(REFIID riid, void** object)
{
    if (!object)
        return E_POINTER;
    // The event interface is a dispinterface, called through IDispatch::Invoke alone, so the
    // IDispatch pointer serves for its identifier too.
    if (riid == IID_IUnknown || riid == IID_IDispatch || riid == DIID_DWebBrowserEvents2) {
        *object = static_cast<IDispatch*>(this);
        AddRef();
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

ULONG BrowserEvents::AddRef()
{
    return ++references_;
}

ULONG BrowserEvents::Release()
{
    // The count is copied first because the member no longer exists after the delete.
    const ULONG left = --references_;
    if (left == 0)
        delete this;
    return left;
}

HRESULT BrowserEvents::GetTypeInfoCount(UINT* count)
{
    *count = 0;
    return S_OK;
}

HRESULT BrowserEvents::GetTypeInfo(UINT, LCID, ITypeInfo** info)
{
    *info = nullptr;
    return E_NOTIMPL;
}

HRESULT BrowserEvents::GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*)
{
    return E_NOTIMPL;
}

HRESULT BrowserEvents::Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* parameters, VARIANT*, EXCEPINFO*, UINT*)
{
    if (!parameters)
        return S_OK;
    // Nothing may escape into the browser, which called us.
    try {
        if (id == DISPID_BEFORENAVIGATE2)
            BeforeNavigate2(*parameters);
        else if (id == DISPID_NEWWINDOW3)
            NewWindow3(*parameters);
        else if (id == DISPID_COMMANDSTATECHANGE)
            CommandStateChange(*parameters);
    } catch (...) {
    }
    return S_OK;
}

void BrowserEvents::Detach()
{
    detached_ = true;
}

// BeforeNavigate2(pDisp, URL, Flags, TargetFrameName, PostData, Headers, Cancel)
void BrowserEvents::BeforeNavigate2(const DISPPARAMS& parameters)
{
    // This test stands ahead of the comparison with topLevel_, whose object may be gone once the
    // view is being torn down.
    if (detached_) {
        SetCancel(Argument(parameters, 6));
        return;
    }
    const bool mainFrame = IsSameObject(Object(Argument(parameters, 0)), topLevel_);
    if (!MayShowInView(Utf8(Text(Argument(parameters, 1))), mainFrame))
        SetCancel(Argument(parameters, 6));
}

// NewWindow3(ppDisp, Cancel, dwFlags, bstrUrlContext, bstrUrl)
void BrowserEvents::NewWindow3(const DISPPARAMS& parameters)
{
    // The browser makes no window of its own: a page that could open one could reach beyond it.
    SetCancel(Argument(parameters, 1));
    if (detached_)
        return;
    // The URL is the fifth argument, position 4; position 3 is the address of the page that asked.
    const std::wstring url = Text(Argument(parameters, 4));
    if (NewWindowFor(Utf8(url), IsUserRequestedWindow(Number(Argument(parameters, 2)))) ==
        NewWindowHandling::OpenInDefaultBrowser)
        openInDefaultBrowser_(url);
}

// CommandStateChange(Command, Enable)
void BrowserEvents::CommandStateChange(const DISPPARAMS& parameters)
{
    // Changes to commands other than Back, and events without an Enable argument, leave canGoBack_
    // as it was. For Back, a value that is not a boolean counts as false.
    const VARIANT* enable = Argument(parameters, 1);
    if (Number(Argument(parameters, 0)) != CSC_NAVIGATEBACK || !enable)
        return;
    const VARIANT* value = enable->vt == (VT_BYREF | VT_VARIANT) && enable->pvarVal ? enable->pvarVal : enable;
    canGoBack_ = value->vt == VT_BOOL && value->boolVal != VARIANT_FALSE;
}

}  // namespace lexenta::win32
