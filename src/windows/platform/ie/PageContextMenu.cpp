/*
 * Builds the page's context menu, lets a chooser pick from it and carries out the choice. Back
 * goes through the PageHistory callbacks, while the other entries go to the page's command target,
 * with the menu id serving as the command number in the kMshtmlCommands group.
 */
#include "windows/platform/ie/PageContextMenu.h"

#include "windows/platform/ie/HostingIdentifiers.h"

#include <mshtmhst.h>

#include <array>
#include <span>

namespace lexenta::win32 {
namespace {

struct Entry {
    UINT id;  // 0 for a separator
    const wchar_t* caption;
};

constexpr std::array<Entry, 5> kFieldEntries{{
    {kPageCut, L"Cu&t"},
    {kPageCopy, L"&Copy"},
    {kPagePaste, L"&Paste"},
    {0, nullptr},
    {kPageSelectAll, L"Select &All"},
}};

constexpr std::array<Entry, 4> kPageEntries{{
    {kPageBack, L"&Back"},
    {0, nullptr},
    {kPageCopy, L"&Copy"},
    {kPageSelectAll, L"Select &All"},
}};

bool PageCanDo(IOleCommandTarget* page, UINT id)
{
    if (!page)
        return false;
    OLECMD command{id, 0};
    // A successful call only means that the page answered; the enabled flag it wrote into
    // `command` decides.
    return SUCCEEDED(page->QueryStatus(&kMshtmlCommands, 1, &command, nullptr)) && (command.cmdf & OLECMDF_ENABLED);
}

bool CanDo(UINT id, IOleCommandTarget* page, const PageHistory& history)
{
    // canGoBack may be an empty function, as in a default PageHistory, and calling an empty one
    // would throw.
    if (id == kPageBack)
        return history.canGoBack && history.canGoBack();
    return PageCanDo(page, id);
}

HMENU MenuOf(std::span<const Entry> entries, IOleCommandTarget* page, const PageHistory& history)
{
    HMENU menu = ::CreatePopupMenu();
    for (const Entry& entry : entries) {
        if (!entry.id) {
            ::AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
            continue;
        }
        const UINT state = CanDo(entry.id, page, history) ? MF_ENABLED : MF_GRAYED;
        ::AppendMenuW(menu, MF_STRING | state, entry.id, entry.caption);
    }
    return menu;
}

}  // namespace

UINT ChooseFromPopupMenu(HWND owner, HMENU menu, POINT at)
{
    // TPM_RETURNCMD makes the call return the chosen id, or 0 when the menu is dismissed, and
    // TPM_NONOTIFY keeps menu messages from the owner.
    return static_cast<UINT>(
        ::TrackPopupMenuEx(menu, TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_NONOTIFY, at.x, at.y, owner, nullptr));
}

void ShowPageMenu(DWORD context, POINT at, IOleCommandTarget* page, const PageHistory& history, HWND owner,
                  const MenuChooser& choose)
{
    // Scroll bars get no menu.
    if (context == CONTEXT_MENU_VSCROLL || context == CONTEXT_MENU_HSCROLL)
        return;
    const std::span<const Entry> entries =
        context == CONTEXT_MENU_CONTROL ? std::span<const Entry>(kFieldEntries) : std::span<const Entry>(kPageEntries);
    HMENU menu = MenuOf(entries, page, history);
    const UINT chosen = choose(owner, menu, at);
    ::DestroyMenu(menu);
    // The page's state may have changed while the menu was open: what cannot be done now is not done.
    if (!chosen || !CanDo(chosen, page, history))
        return;
    // In the other branch `page` cannot be null, because CanDo has just refused any id but
    // kPageBack without a page.
    if (chosen == kPageBack)
        history.goBack();
    else
        page->Exec(&kMshtmlCommands, chosen, OLECMDEXECOPT_DODEFAULT, nullptr, nullptr);
}

}  // namespace lexenta::win32
