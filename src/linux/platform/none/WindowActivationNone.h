#pragma once

#include "linux/platform/WindowActivation.h"

#include <memory>

namespace lexenta {

// Qt's own request alone, for platforms without a protocol to pass the proof to.
std::unique_ptr<WindowActivation> CreateWindowActivationNone();

}  // namespace lexenta
