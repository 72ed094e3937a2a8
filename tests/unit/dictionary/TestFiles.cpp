/*
 * Helpers for tests that work on real files: a temporary folder that lives as long as its object,
 * reading and writing of raw bytes, a listing of a folder as one string, and UTF-16 text for input
 * files.
 */
#include "TestFiles.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <stdlib.h>
#include <vector>

namespace lexenta::test {

TemporaryFolder::TemporaryFolder()
{
    // mkdtemp replaces the six X in place, so the pattern must be writable, and it holds the real
    // path afterwards.
    std::string pattern = (std::filesystem::temp_directory_path() / "lexenta-test-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("cannot create a temporary folder");
    path_ = pattern;
}

TemporaryFolder::~TemporaryFolder()
{
    // The overloads with an error code do not throw for file system errors, which a destructor
    // must not let out.
    std::error_code ignored;
    // A test may have taken away write access to the folder, and without it the entries could not
    // be removed.
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all, ignored);
    std::filesystem::remove_all(path_, ignored);
}

std::string ReadBytes(const std::filesystem::path& path)
{
    // A file that cannot be opened reads as an empty string, so a missing file and an empty one
    // look the same here.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const std::filesystem::path& path, std::string_view bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Flushing first brings out errors that the stream's buffer would otherwise hide until it
    // closes.
    if (!out.flush())
        throw std::runtime_error("cannot write " + path.string());
}

std::string FolderListing(const std::filesystem::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    // A directory iterator has no defined order, so comparisons need the sort.
    std::sort(names.begin(), names.end());
    std::string listing;
    for (const auto& name : names)
        listing += (listing.empty() ? "" : " ") + name;
    return listing;
}

std::string Utf16LeWithBom(std::u16string_view text)
{
    std::string bytes = "\xFF\xFE";
    // Low byte first: U+D55C becomes 5C D5. Surrogates are written as they come, one unit at a
    // time.
    for (char16_t unit : text) {
        bytes += static_cast<char>(unit & 0xFF);
        bytes += static_cast<char>(unit >> 8);
    }
    return bytes;
}

}  // namespace lexenta::test
