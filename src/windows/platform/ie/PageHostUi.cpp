#include "windows/platform/ie/PageHostUi.h"

#include "windows/platform/ie/HostingIdentifiers.h"

#include <wrl/client.h>

#include <algorithm>
#include <array>
#include <utility>

namespace lexenta::win32 {
namespace {

// Ctrl with these opens a window or a dialog of the engine's: a new window (N), Open (O, L),
// Save (S), Print (P), Find (F).
constexpr std::array<WPARAM, 6> kEngineDialogKeys{'N', 'O', 'L', 'S', 'P', 'F'};

bool IsDown(int key)
{
    return ::GetKeyState(key) < 0;
}

bool OpensAnEngineWindow(const MSG& message)
{
    if (message.message != WM_KEYDOWN || !IsDown(VK_CONTROL) || IsDown(VK_MENU))
        return false;
    return std::find(kEngineDialogKeys.begin(), kEngineDialogKeys.end(), message.wParam) != kEngineDialogKeys.end();
}

}  // namespace

PageHostUi::PageHostUi(IUnknown& site, HWND host, PageHistory history, MenuChooser choose)
    : site_(site), host_(host), history_(std::move(history)), choose_(std::move(choose))
{
}

void PageHostUi::Detach()
{
    history_ = {};
}

HRESULT PageHostUi::QueryInterface(REFIID riid, void** object)
{
    return site_.QueryInterface(riid, object);
}

ULONG PageHostUi::AddRef()
{
    return site_.AddRef();
}

ULONG PageHostUi::Release()
{
    return site_.Release();
}

HRESULT PageHostUi::ShowContextMenu(DWORD id, POINT* at, IUnknown* commands, IDispatch*)
{
    Microsoft::WRL::ComPtr<IOleCommandTarget> page;
    if (commands)
        commands->QueryInterface(IID_PPV_ARGS(&page));
    POINT where{};
    if (at)
        where = *at;
    else
        ::GetCursorPos(&where);
    // Nothing may escape into the engine, which called us.
    try {
        ShowPageMenu(id, where, page.Get(), history_, host_, choose_);
    } catch (...) {
    }
    // Answered: the engine's own menu, with its entries that open windows, save or show the
    // source, never shows.
    return S_OK;
}

HRESULT PageHostUi::GetHostInfo(DOCHOSTUIINFO* info)
{
    if (!info)
        return E_POINTER;
    // The scroll bars stay the page's: it has them where it needs them, and none elsewhere.
    info->dwFlags =
        DOCHOSTUIFLAG_DPI_AWARE | DOCHOSTUIFLAG_THEME | DOCHOSTUIFLAG_NO3DBORDER | DOCHOSTUIFLAG_NO3DOUTERBORDER;
    info->dwDoubleClick = DOCHOSTUIDBLCLK_DEFAULT;
    info->pchHostCss = nullptr;
    info->pchHostNS = nullptr;
    return S_OK;
}

HRESULT PageHostUi::ShowUI(DWORD, IOleInPlaceActiveObject*, IOleCommandTarget*, IOleInPlaceFrame*, IOleInPlaceUIWindow*)
{
    // The window has no menus or tool bars for the engine's to join.
    return S_OK;
}

HRESULT PageHostUi::HideUI()
{
    return S_OK;
}

HRESULT PageHostUi::UpdateUI()
{
    return S_OK;
}

HRESULT PageHostUi::EnableModeless(BOOL)
{
    return S_OK;
}

HRESULT PageHostUi::OnDocWindowActivate(BOOL)
{
    return S_OK;
}

HRESULT PageHostUi::OnFrameWindowActivate(BOOL)
{
    return S_OK;
}

HRESULT PageHostUi::ResizeBorder(LPCRECT, IOleInPlaceUIWindow*, BOOL)
{
    return S_OK;
}

HRESULT PageHostUi::TranslateAccelerator(LPMSG message, const GUID*, DWORD)
{
    // S_OK takes the key; S_FALSE lets the engine handle it as usual.
    return message && OpensAnEngineWindow(*message) ? S_OK : S_FALSE;
}

HRESULT PageHostUi::GetOptionKeyPath(LPOLESTR* key, DWORD)
{
    if (key)
        *key = nullptr;
    return E_NOTIMPL;
}

HRESULT PageHostUi::GetDropTarget(IDropTarget*, IDropTarget** replacement)
{
    if (replacement)
        *replacement = nullptr;
    return E_NOTIMPL;
}

HRESULT PageHostUi::GetExternal(IDispatch** external)
{
    // The page's scripts reach nothing of the program's.
    if (external)
        *external = nullptr;
    return E_NOTIMPL;
}

HRESULT PageHostUi::TranslateUrl(DWORD, LPWSTR, LPWSTR* translated)
{
    if (translated)
        *translated = nullptr;
    return S_FALSE;
}

HRESULT PageHostUi::FilterDataObject(IDataObject*, IDataObject** filtered)
{
    if (filtered)
        *filtered = nullptr;
    return S_FALSE;
}

HRESULT PageHostUi::QueryStatus(const GUID* group, ULONG, OLECMD*, OLECMDTEXT*)
{
    return group ? OLECMDERR_E_UNKNOWNGROUP : OLECMDERR_E_NOTSUPPORTED;
}

HRESULT PageHostUi::Exec(const GUID* group, DWORD command, DWORD, VARIANT*, VARIANT* out)
{
    if (!group || *group != kDocHostCommands)
        return OLECMDERR_E_UNKNOWNGROUP;
    if (command != OLECMDID_SHOWSCRIPTERROR)
        return OLECMDERR_E_NOTSUPPORTED;
    // Modern pages throw script errors in this engine all the time; they are no news to the user,
    // and the rest of the page's scripts go on running.
    if (out) {
        ::VariantClear(out);
        out->vt = VT_BOOL;
        out->boolVal = VARIANT_TRUE;
    }
    return S_OK;
}

}  // namespace lexenta::win32
