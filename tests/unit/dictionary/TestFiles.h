#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace lexenta::test {

// A fresh folder under the system's temporary folder, removed with everything in it.
class TemporaryFolder {
public:
    TemporaryFolder();
    ~TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    std::filesystem::path operator/(std::string_view name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

std::string ReadBytes(const std::filesystem::path& path);
void WriteBytes(const std::filesystem::path& path, std::string_view bytes);

// The names in a folder, sorted, joined by blanks: shows a left-over temporary file at a glance.
std::string FolderListing(const std::filesystem::path& folder);

// `text` as a Windows program writes Unicode text: UTF-16 little-endian behind its byte-order mark.
std::string Utf16LeWithBom(std::u16string_view text);

}  // namespace lexenta::test
