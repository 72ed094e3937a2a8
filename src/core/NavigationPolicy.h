#pragma once

#include <string_view>

namespace lexenta {

// What the embedded browsers may do with an address, the same in both programs: they show web
// pages only, and a page reaches the desktop only through the user's own browser. Addresses are
// the texts the browser engines hand over (UTF-8; the scheme is matched without regard to case).

// Whether a frame may load `url`: web pages in any frame, and inside a page's own frames also the
// documents a page makes by itself (about:, data:, blob:). Everything else (local files, mail, a
// scheme another program registered) would leave the view for the desktop.
bool MayShowInView(std::string_view url, bool isMainFrame);

enum class NewWindowHandling {
    Refuse,                // no window at all
    OpenInDefaultBrowser,  // the address goes to the user's browser
    AwaitAddress,          // a blank window, which a page's script may give its address a moment later
};

// What becomes of a window a page opens: only one the user asked for by a click or a key in the
// page, and only for a web page (or a blank one still to get its address), leaves the page.
NewWindowHandling NewWindowFor(std::string_view url, bool userInitiated);

// Whether `url` is a web page's address (http or https).
bool IsWebAddress(std::string_view url);

}  // namespace lexenta
