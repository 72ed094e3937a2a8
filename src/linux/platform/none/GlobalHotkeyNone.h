#pragma once

#include "linux/platform/GlobalHotkey.h"

#include <memory>

namespace lexenta {

// For desktops without a global key service: the hotkey is never claimed, so it never fires.
std::unique_ptr<GlobalHotkey> CreateGlobalHotkeyNone(QObject* parent = nullptr);

}  // namespace lexenta
