#pragma once

#include "core/system/SystemLineEnding.h"

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

namespace lexenta {

// Raised when the system refuses to store the file; the message is "Unable to write to <path>".
class IniWriteError : public std::runtime_error {
public:
    explicit IniWriteError(const std::filesystem::path& path);
};

// An INI (profile) file read whole on construction and written back in one step by UpdateFile().
// It is read as Windows' profile functions read it, so that both find the same value for a key:
// section and key names match without regard to ASCII case; values come back trimmed of blanks and
// of one pair of surrounding quotes, at most 2047 characters. A missing or unreadable file reads as
// empty. Writing touches only the value of the key written (or adds the key, or the section) where
// such a reader looks for it, so every other byte of the file, its encoding and its line endings
// stay as they were. Lines written into a file without any line ending yet (a new file, an empty
// one) end with `newLines`: as the system's own text files end them, unless told otherwise.
class IniFile {
public:
    explicit IniFile(std::filesystem::path path, std::u16string_view newLines = SystemLineEnding());
    ~IniFile();
    IniFile(const IniFile&) = delete;
    IniFile& operator=(const IniFile&) = delete;

    const std::filesystem::path& Path() const;

    // Texts are UTF-8 whatever the file's own encoding.
    std::string ReadString(std::string_view section, std::string_view key, std::string_view defaultValue) const;
    std::int32_t ReadInteger(std::string_view section, std::string_view key, std::int32_t defaultValue) const;

    void WriteString(std::string_view section, std::string_view key, std::string_view value);
    void WriteInteger(std::string_view section, std::string_view key, std::int32_t value);

    // Replaces the file on disk with the written content, atomically; throws IniWriteError.
    void UpdateFile();

private:
    struct Impl;
    Impl* impl_;
};

}  // namespace lexenta
