#pragma once

// Reading the version record from program bytes already in memory. Only the ELF reader offers it:
// the tests and the fuzzer feed it hand-made files without writing them to disk.

#include "core/system/VersionRecord.h"

#include <cstddef>
#include <optional>
#include <span>

namespace lexenta {

// As ReadFileVersion, over the file's bytes.
std::optional<FileVersion> ParseFileVersion(std::span<const std::byte> fileBytes);

}  // namespace lexenta
