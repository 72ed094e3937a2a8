#pragma once

#include <string>
#include <string_view>

namespace lexenta::win32 {

// The system's UTF-16 and the shared rules' UTF-8. Broken sequences become U+FFFD either way.
std::wstring Utf16(std::string_view utf8);
std::string Utf8(std::wstring_view utf16);

// The system's own text for an error code (a Win32 error or an HRESULT), without a line break at
// its end; the number in hexadecimal when the system has none.
std::string SystemMessage(unsigned long code);

}  // namespace lexenta::win32
