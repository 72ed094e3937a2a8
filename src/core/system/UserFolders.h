#pragma once

#include <filesystem>
#include <optional>

namespace lexenta {

// The folder where the desktop keeps this user's configuration files; none when the user has no
// home folder to hold it.
std::optional<std::filesystem::path> UserConfigFolder();

// Whether this process may make new files in `folder` and rename them over the ones there, as a
// save beside the program file does. Read-only mounts count, whoever asks.
bool MayReplaceFilesIn(const std::filesystem::path& folder);

}  // namespace lexenta
