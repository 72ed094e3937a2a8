#pragma once

#include "TemporaryFolder.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace lexenta::test {

// The names in a folder, sorted, joined by blanks: shows a left-over temporary file at a glance.
std::string FolderListing(const std::filesystem::path& folder);

// `text` as a Windows program writes Unicode text: UTF-16 little-endian behind its byte-order mark.
std::string Utf16LeWithBom(std::u16string_view text);

}  // namespace lexenta::test
