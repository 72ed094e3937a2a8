#pragma once

#include "dictionary/DictionaryCatalogue.h"

#include <cstdint>
#include <filesystem>

namespace lexenta {

// What the program keeps between runs: where the main window was and which dictionary it showed.
struct WindowSettings {
    std::int32_t left = 0;
    std::int32_t top = 0;
    DictionaryIndex lastDic = 0;
};

// The settings file sits beside the program file: its full name with ".ini" appended.
std::filesystem::path SettingsPathFor(const std::filesystem::path& programFile);

// Never fails: a missing or unreadable file, or a malformed value, gives the defaults.
WindowSettings ReadWindowSettings(const std::filesystem::path& settingsFile);

// Stores all three values in one atomic replacement of the file, keeping its other content;
// throws IniWriteError when the system refuses, leaving the old file as it was.
void WriteWindowSettings(const std::filesystem::path& settingsFile, const WindowSettings& settings);

// The same for the dictionary alone, leaving whatever position the file holds as it is.
void WriteLastDic(const std::filesystem::path& settingsFile, DictionaryIndex lastDic);

}  // namespace lexenta
