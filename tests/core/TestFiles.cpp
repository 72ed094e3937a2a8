/*
 * Builds strings for file tests to write or compare with: a folder's sorted names, text with the
 * system's line ends, and UTF-16 bytes.
 */
#include "TestFiles.h"

#include "core/system/SystemLineEnding.h"

#include <algorithm>
#include <vector>

namespace lexenta::test {

std::string FolderListing(const std::filesystem::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    // directory_iterator gives names in no fixed order, so only sorting makes the listing
    // comparable.
    std::sort(names.begin(), names.end());
    std::string listing;
    for (const auto& name : names)
        listing += (listing.empty() ? "" : " ") + name;
    return listing;
}

std::string WithSystemLineEnds(std::string_view lines)
{
    const std::u16string_view ending = SystemLineEnding();
    std::string text;
    for (const char c : lines) {
        if (c == '\n')
            text.append(ending.begin(), ending.end());
        else
            text += c;
    }
    return text;
}

std::string Utf16LeWithBom(std::u16string_view text)
{
    std::string bytes = "\xFF\xFE";
    for (char16_t unit : text) {
        // Low byte first, whatever the machine's own order: U+20AC becomes AC 20.
        bytes += static_cast<char>(unit & 0xFF);
        bytes += static_cast<char>(unit >> 8);
    }
    return bytes;
}

}  // namespace lexenta::test
