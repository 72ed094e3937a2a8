#pragma once

#include "linux/platform/GlobalHotkey.h"

#include <memory>

namespace lexenta {

// Key grabs on the X server's root window, through Qt's own display connection.
std::unique_ptr<GlobalHotkey> CreateGlobalHotkeyX11(QObject* parent = nullptr);

}  // namespace lexenta
