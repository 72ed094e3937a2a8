#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace lexenta {

// The fixed file-version part of the version record that the build embeds in the program file.
struct FileVersion {
    std::uint16_t major = 0;
    std::uint16_t minor = 0;
    std::uint16_t release = 0;
    std::uint16_t build = 0;
};

// Reads the record back from a program file on disk; nothing when the file has no record, or a
// damaged one, or cannot be read.
std::optional<FileVersion> ReadFileVersion(const std::filesystem::path& programFile);

// "v " and the four numbers in decimal, separated by dots: "v 1.2.3.4".
std::string VersionText(const FileVersion& version);

}  // namespace lexenta
