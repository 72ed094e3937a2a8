#pragma once

#include "core/DictionaryCatalogue.h"

#include <cstdint>
#include <filesystem>
#include <optional>

namespace lexenta {

// What the program keeps between runs: where the main window was and which dictionary it showed.
struct WindowSettings {
    std::int32_t left = 0;
    std::int32_t top = 0;
    DictionaryIndex lastDic = 0;
};

// The settings file sits beside the program file: its full name with ".ini" appended.
std::filesystem::path SettingsPathFor(const std::filesystem::path& programFile);

// Where this user's settings file for the program file lives: beside it, as above, when the user
// may create and replace files in its folder (a copy of the user's own). Otherwise, as for a copy
// installed where only the administrator writes, the same name in the folder "Lexenta" of the
// user's configuration folder; without one the file stays beside, where a save is refused aloud.
std::filesystem::path SettingsPathFor(const std::filesystem::path& programFile, bool programFolderWritable,
                                      const std::optional<std::filesystem::path>& userConfigFolder);

// Never fails: a missing or unreadable file, or a malformed value, gives the defaults.
WindowSettings ReadWindowSettings(const std::filesystem::path& settingsFile);

// Stores all three values in one atomic replacement of the file, keeping its other content, and
// makes the file's missing folders first, for the user alone; throws IniWriteError when the system
// refuses either, leaving the old file as it was.
void WriteWindowSettings(const std::filesystem::path& settingsFile, const WindowSettings& settings);

// The same for the dictionary alone, leaving whatever position the file holds as it is.
void WriteLastDic(const std::filesystem::path& settingsFile, DictionaryIndex lastDic);

}  // namespace lexenta
