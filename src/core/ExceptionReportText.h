#pragma once

#include <string>
#include <string_view>

namespace lexenta {

// The exception report's text: the message with a full stop added when its last character has a
// code above that of the full stop. Works on UTF-8 and UTF-16 alike, since every code unit of a
// character beyond ASCII lies above it.
std::string ExceptionReportText(std::string_view message);
std::u16string ExceptionReportText(std::u16string_view message);

}  // namespace lexenta
