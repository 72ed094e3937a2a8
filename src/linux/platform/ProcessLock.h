#pragma once

#include <filesystem>

namespace lexenta {

// Whether this process now holds the lock file `path` (made when missing, in folders made for this
// user alone) for the rest of its life. Only one process at a time holds it; the system lets it go
// when the holder ends, however it ends, so no process number is kept that another PID namespace
// would misread. Programs this process starts do not inherit it.
bool HoldForThisProcess(const std::filesystem::path& path);

}  // namespace lexenta
