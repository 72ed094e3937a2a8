#pragma once

#include <filesystem>
#include <string_view>

namespace lexenta {

// Replaces the content of `path` so that readers and crashes only ever see the old or the new
// content: the new bytes go to a temporary file beside the target, are flushed, and are renamed
// over it. A symbolic link is kept and its target replaced. The file's permission bits are kept,
// and so are its owner and group as far as the system lets this process give a file away.
// Returns false when the system refuses any step (read-only file, folder or filesystem, full
// disk); the old file is then untouched, and nothing was opened on it for writing.
bool ReplaceFileAtomically(const std::filesystem::path& path, std::string_view bytes);

}  // namespace lexenta
