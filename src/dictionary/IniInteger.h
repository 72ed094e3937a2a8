#pragma once

#include <cstdint>
#include <string_view>

namespace lexenta {

// The profile-file integer rule: decimal or hexadecimal ("$", "x", "X", "0x", "0X") with an optional
// sign; anything malformed or out of the signed 32-bit range gives `defaultValue`.
std::int32_t IniTextToInteger(std::string_view valueText, std::int32_t defaultValue);

}  // namespace lexenta
