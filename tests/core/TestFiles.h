#pragma once

#include "TemporaryFolder.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace lexenta::test {

// The names in a folder, sorted, joined by blanks: shows a left-over temporary file at a glance.
std::string FolderListing(const std::filesystem::path& folder);

// `lines`, whose lines end with LF, as the program writes them into a new file: with the system's
// own line ends (CRLF on Windows).
std::string WithSystemLineEnds(std::string_view lines);

// `text` as a Windows program writes Unicode text: UTF-16 little-endian behind its byte-order mark.
std::string Utf16LeWithBom(std::u16string_view text);

}  // namespace lexenta::test
