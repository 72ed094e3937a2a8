#pragma once

#include "linux/platform/TrayHost.h"

#include <memory>

namespace lexenta {

// The XEmbed system tray of the X screen the program runs on.
std::unique_ptr<TrayHost> CreateTrayHostX11(QObject* parent = nullptr);

}  // namespace lexenta
