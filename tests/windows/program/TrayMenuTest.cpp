#include "windows/ui/TrayMenu.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace lexenta::win32 {
namespace {

struct Entry {
    UINT id;
    std::wstring caption;  // empty for a separator
    bool enabled;
    bool operator==(const Entry&) const = default;
};

void PrintTo(const Entry& entry, std::ostream* out)
{
    *out << entry.id << " \"" << std::string(entry.caption.begin(), entry.caption.end()) << "\""
         << (entry.enabled ? "" : " disabled");
}

std::vector<Entry> EntriesOf(HMENU menu)
{
    std::vector<Entry> entries;
    for (int position = 0; position < ::GetMenuItemCount(menu); ++position) {
        wchar_t caption[64] = {};
        MENUITEMINFOW item{};
        item.cbSize = sizeof item;
        item.fMask = MIIM_ID | MIIM_FTYPE | MIIM_STATE | MIIM_STRING;
        item.dwTypeData = caption;
        item.cch = 64;
        ::GetMenuItemInfoW(menu, static_cast<UINT>(position), TRUE, &item);
        // A separator is only that, whatever state the system gives it.
        const bool separator = (item.fType & MFT_SEPARATOR) != 0;
        entries.push_back(
            {separator ? 0 : item.wID, separator ? L"" : caption, separator || (item.fState & MFS_DISABLED) == 0});
    }
    return entries;
}

TEST(TrayMenuTest, HoldsTheEntriesInOrderWithMainWindowAsDefault)
{
    const TrayMenu menu;
    const std::vector<Entry> expected{
        {pmnuTitle, L"Lexenta", false},
        {0, L"", true},
        {pmnuMain, L"Main Window", true},
        {pmnuGoogleTranslate, L"Google Translate", true},
        {pmnuAbout, L"About Lexenta...", true},
        {0, L"", true},
        {pmnuExit, L"&Exit", true},
    };
    EXPECT_EQ(EntriesOf(menu.Handle()), expected);
    EXPECT_EQ(::GetMenuDefaultItem(menu.Handle(), FALSE, 0), static_cast<UINT>(pmnuMain)) << "drawn in bold";
}

}  // namespace
}  // namespace lexenta::win32
