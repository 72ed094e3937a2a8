#pragma once

#include <cstddef>
#include <filesystem>
#include <span>
#include <string_view>

namespace lexenta::test {

// A fresh folder under the system's temporary folder, removed with everything in it at the end.
class TemporaryFolder {
public:
    TemporaryFolder();
    ~TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    std::filesystem::path Write(std::string_view name, std::span<const std::byte> bytes) const;

private:
    std::filesystem::path path_;
};

}  // namespace lexenta::test
