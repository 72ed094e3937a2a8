#pragma once

#include "linux/platform/TrayHost.h"

#include <memory>
#include <vector>

namespace lexenta {

// A tray host for a desktop that may have notification areas of several kinds: available while
// any of `hosts` is. Owns them.
std::unique_ptr<TrayHost> CreateTrayHostAnyOf(std::vector<std::unique_ptr<TrayHost>> hosts, QObject* parent = nullptr);

}  // namespace lexenta
