#pragma once

#include <cstdint>
#include <string_view>

namespace lexenta {

// How the program turns a value of its settings file into an integer: decimal or hexadecimal ("$",
// "x", "X", "0x", "0X") with an optional sign, a hexadecimal value taken as its 32-bit pattern;
// anything malformed or out of the signed 32-bit range gives `defaultValue`. The program's own rule
// over the text the profile functions give, stricter than their integer reading, which takes any
// leading digits.
std::int32_t IniTextToInteger(std::string_view valueText, std::int32_t defaultValue);

}  // namespace lexenta
