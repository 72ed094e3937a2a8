#pragma once

#include <windows.h>

#include <docobj.h>
#include <mshtmcid.h>

#include <functional>

namespace lexenta::win32 {

// Where the menu's Back entry takes the page.
struct PageHistory {
    std::function<bool()> canGoBack;
    std::function<void()> goBack;
};

// Shows `menu` for `owner` at `at` (screen pixels) and returns the entry chosen, 0 for none.
using MenuChooser = std::function<UINT(HWND owner, HMENU menu, POINT at)>;

// The chooser of a real user: the system's pop-up menu.
UINT ChooseFromPopupMenu(HWND owner, HMENU menu, POINT at);

// The entries of the page's menu, as its items' identifiers: the engine's own commands, and Back.
enum PageMenuEntry : UINT {
    kPageCopy = IDM_COPY,
    kPageCut = IDM_CUT,
    kPagePaste = IDM_PASTE,
    kPageSelectAll = IDM_SELECTALL,
    kPageBack = 0x100,
};

// The menu the page shows where the user asks for one (`context`, one of the engine's
// CONTEXT_MENU_* kinds of what was clicked): only entries that act inside the page. A field the
// user types in offers Cut, Copy, Paste and Select All; anything else Back, Copy and Select All;
// the scroll bars none. Entries the page cannot carry out now are greyed. The chosen entry goes to
// the page's own command target `page`, or to `history` for Back.
void ShowPageMenu(DWORD context, POINT at, IOleCommandTarget* page, const PageHistory& history, HWND owner,
                  const MenuChooser& choose);

}  // namespace lexenta::win32
