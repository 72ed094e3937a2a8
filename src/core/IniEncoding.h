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

// UTF-8 text as code units of a file in `encoding`, for writing: eight-bit files take its bytes as
// they are, UTF-16 files its characters.
std::u16string ToIniUnits(std::string_view utf8, IniEncoding encoding);

// The characters a Windows reader sees in code units of a file in `encoding`: the whole text, or a
// part of it that `endsTheText` or not. Eight-bit files are UTF-8, as the desktop's text is (and
// as Windows reads them in a program whose code page is UTF-8); Windows' own conversion puts one
// U+FFFD for each broken sequence.
std::u16string FromIniUnits(std::u16string_view units, IniEncoding encoding, bool endsTheText = true);

// How far into `units` a Windows reader's lines reach. Every unit, except in an eight-bit file that
// ends inside a UTF-8 sequence: Windows reads that sequence, with whatever follows its first byte,
// as one U+FFFD, which the returned end stands for.
std::size_t IniReaderEnd(std::u16string_view units, IniEncoding encoding);

// UTF-16 as UTF-8, with U+FFFD for a surrogate without its other half.
std::string Utf16ToUtf8(std::u16string_view utf16);

}  // namespace lexenta
