#pragma once

#include <string>
#include <string_view>

namespace lexenta {

enum class IniEncoding { EightBit, Utf8WithBom, Utf16Le, Utf16Be };

// A settings file's text as code units exactly as the file stores them (one byte, or one UTF-16
// unit), so that the parts nobody writes go back to disk byte for byte.
struct IniText {
    IniEncoding encoding = IniEncoding::EightBit;
    std::u16string units;      // everything after the byte-order mark
    std::string trailingByte;  // the odd last byte of a UTF-16 file
};

IniText DecodeIniBytes(std::string_view bytes);
std::string EncodeIniBytes(const IniText& text);

// Between UTF-8 and the code units of a file in `encoding`. Eight-bit files take bytes as they are.
std::u16string ToIniUnits(std::string_view utf8, IniEncoding encoding);
std::string FromIniUnits(std::u16string_view units, IniEncoding encoding);

}  // namespace lexenta
