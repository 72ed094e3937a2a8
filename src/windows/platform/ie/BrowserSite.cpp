/*
 * Acts as the container for the embedded control: one COM object whose QueryInterface hands out
 * its own interfaces and those of its three members. The members are built on the site's
 * IOleClientSite pointer, and each interface handed out adds to the site's one count. The control
 * is activated inside host_ and given its whole client area. Requests about menus, tool space,
 * scrolling and undo are refused or accepted without effect.
 */
#include "windows/platform/ie/BrowserSite.h"

#include <utility>

namespace lexenta::win32 {

// The cast picks one of the three bases, since each of them leads to IUnknown and a direct
// conversion would be ambiguous. It is the same base that QueryInterface returns for IID_IUnknown.
BrowserSite::BrowserSite(HWND host, PageHistory history, MenuChooser choose)
    : host_(host),
      pageHost_(*static_cast<IOleClientSite*>(this), host, std::move(history), std::move(choose)),
      ambient_(*static_cast<IOleClientSite*>(this)),
      downloads_(*static_cast<IOleClientSite*>(this))
{
}

void BrowserSite::Detach()
{
    pageHost_.Detach();
}

HRESULT BrowserSite::QueryInterface(REFIID riid, void** object)
{
    if (!object)
        return E_POINTER;
    // Each branch casts to the exact interface before the pointer becomes void*, because the bases
    // and members have different addresses and method tables. IUnknown must give the same pointer
    // on each request, as COM compares objects by it.
    if (riid == IID_IUnknown || riid == IID_IOleClientSite)
        *object = static_cast<IOleClientSite*>(this);
    else if (riid == IID_IOleWindow || riid == IID_IOleInPlaceSite)
        *object = static_cast<IOleInPlaceSite*>(this);
    else if (riid == IID_IOleInPlaceUIWindow || riid == IID_IOleInPlaceFrame)
        *object = static_cast<IOleInPlaceFrame*>(this);
    else if (riid == IID_IDocHostUIHandler)
        *object = static_cast<IDocHostUIHandler*>(&pageHost_);
    else if (riid == IID_IOleCommandTarget)
        *object = static_cast<IOleCommandTarget*>(&pageHost_);
    else if (riid == IID_IDispatch)
        *object = static_cast<IDispatch*>(&ambient_);
    else if (riid == IID_IServiceProvider)
        *object = static_cast<IServiceProvider*>(&downloads_);
    else if (riid == __uuidof(IDownloadManager))
        *object = static_cast<IDownloadManager*>(&downloads_);
    else {
        *object = nullptr;
        return E_NOINTERFACE;
    }
    // One reference on the site also covers the members' interfaces, which live inside it and end
    // with it.
    AddRef();
    return S_OK;
}

ULONG BrowserSite::AddRef()
{
    return ++references_;
}

ULONG BrowserSite::Release()
{
    const ULONG left = --references_;
    if (left == 0)
        delete this;
    return left;
}

HRESULT BrowserSite::SaveObject()
{
    return E_NOTIMPL;
}

HRESULT BrowserSite::GetMoniker(DWORD, DWORD, IMoniker** moniker)
{
    *moniker = nullptr;
    return E_NOTIMPL;
}

HRESULT BrowserSite::GetContainer(IOleContainer** container)
{
    *container = nullptr;
    return E_NOINTERFACE;
}

HRESULT BrowserSite::ShowObject()
{
    return S_OK;
}

HRESULT BrowserSite::OnShowWindow(BOOL)
{
    return S_OK;
}

HRESULT BrowserSite::RequestNewObjectLayout()
{
    return E_NOTIMPL;
}

HRESULT BrowserSite::GetWindow(HWND* window)
{
    *window = host_;
    return S_OK;
}

HRESULT BrowserSite::ContextSensitiveHelp(BOOL)
{
    return E_NOTIMPL;
}

HRESULT BrowserSite::CanInPlaceActivate()
{
    // S_OK lets activation go ahead; S_FALSE would refuse it.
    return S_OK;
}

HRESULT BrowserSite::OnInPlaceActivate()
{
    return S_OK;
}

HRESULT BrowserSite::OnUIActivate()
{
    return S_OK;
}

// Tells the control where it lives: position and clip are both the full client area of host_, so
// nothing of it is cut off. The frame window is the top-level ancestor, and there is no separate
// document window.
HRESULT BrowserSite::GetWindowContext(IOleInPlaceFrame** frame, IOleInPlaceUIWindow** document, LPRECT position,
                                      LPRECT clip, LPOLEINPLACEFRAMEINFO frameInfo)
{
    *frame = static_cast<IOleInPlaceFrame*>(this);
    // The caller receives a counted frame pointer and releases it, so the reference is added here.
    AddRef();
    *document = nullptr;
    ::GetClientRect(host_, position);
    ::GetClientRect(host_, clip);
    frameInfo->fMDIApp = FALSE;
    frameInfo->hwndFrame = ::GetAncestor(host_, GA_ROOT);
    // A null table with a count of zero tells the control that the frame has no accelerators.
    frameInfo->haccel = nullptr;
    frameInfo->cAccelEntries = 0;
    return S_OK;
}

HRESULT BrowserSite::Scroll(SIZE)
{
    return E_NOTIMPL;
}

HRESULT BrowserSite::OnUIDeactivate(BOOL)
{
    return S_OK;
}

HRESULT BrowserSite::OnInPlaceDeactivate()
{
    return S_OK;
}

HRESULT BrowserSite::DiscardUndoState()
{
    return E_NOTIMPL;
}

HRESULT BrowserSite::DeactivateAndUndo()
{
    return E_NOTIMPL;
}

HRESULT BrowserSite::OnPosRectChange(LPCRECT)
{
    // The control's wish for another rectangle changes nothing here; its rectangles are set by
    // IEBrowserView::Place.
    return S_OK;
}

HRESULT BrowserSite::GetBorder(LPRECT)
{
    // This code tells the control that there is no room for its tool bars around the view.
    return INPLACE_E_NOTOOLSPACE;
}

HRESULT BrowserSite::RequestBorderSpace(LPCBORDERWIDTHS)
{
    return INPLACE_E_NOTOOLSPACE;
}

HRESULT BrowserSite::SetBorderSpace(LPCBORDERWIDTHS)
{
    return S_OK;
}

HRESULT BrowserSite::SetActiveObject(IOleInPlaceActiveObject*, LPCOLESTR)
{
    return S_OK;
}

HRESULT BrowserSite::InsertMenus(HMENU, LPOLEMENUGROUPWIDTHS)
{
    return E_NOTIMPL;
}

HRESULT BrowserSite::SetMenu(HMENU, HOLEMENU, HWND)
{
    return S_OK;
}

HRESULT BrowserSite::RemoveMenus(HMENU)
{
    return E_NOTIMPL;
}

HRESULT BrowserSite::SetStatusText(LPCOLESTR)
{
    return S_OK;
}

HRESULT BrowserSite::EnableModeless(BOOL)
{
    return S_OK;
}

HRESULT BrowserSite::TranslateAccelerator(LPMSG, WORD)
{
    // S_FALSE says the frame did not use the key, so the control may go on handling it.
    return S_FALSE;
}

}  // namespace lexenta::win32
