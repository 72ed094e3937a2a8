#pragma once

#include "platform/TrayHost.h"

#include <memory>

namespace lexenta {

// For desktops whose notification area we cannot watch: it is never reported.
std::unique_ptr<TrayHost> CreateTrayHostNone(QObject* parent = nullptr);

}  // namespace lexenta
