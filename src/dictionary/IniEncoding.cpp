/*
 * Converts the bytes of an INI file to 16-bit units and back, and UTF-8 strings to and from the
 * same units. DecodeIniBytes picks the encoding from the byte order mark and strips the mark;
 * EncodeIniBytes restores it from the recorded encoding, so unchanged text comes out byte for
 * byte. Only the two UTF-16 encodings hold real UTF-16 units. In the others each unit carries one
 * raw byte, so ToIniUnits and FromIniUnits need the encoding of the text they work with.
 */
#include "dictionary/IniEncoding.h"

#include <cstddef>
#include <cstdint>

namespace lexenta {
namespace {

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LeBom = "\xFF\xFE";
constexpr std::string_view kUtf16BeBom = "\xFE\xFF";
constexpr char32_t kReplacement = 0xFFFD;

std::string_view BomOf(IniEncoding encoding)
{
    switch (encoding) {
    case IniEncoding::Utf8WithBom:
        return kUtf8Bom;
    case IniEncoding::Utf16Le:
        return kUtf16LeBom;
    case IniEncoding::Utf16Be:
        return kUtf16BeBom;
    case IniEncoding::EightBit:
        break;
    }
    return {};
}

bool IsUtf16(IniEncoding encoding)
{
    return encoding == IniEncoding::Utf16Le || encoding == IniEncoding::Utf16Be;
}

IniEncoding DetectEncoding(std::string_view bytes)
{
    if (bytes.starts_with(kUtf16LeBom))
        return IniEncoding::Utf16Le;
    if (bytes.starts_with(kUtf16BeBom))
        return IniEncoding::Utf16Be;
    if (bytes.starts_with(kUtf8Bom))
        return IniEncoding::Utf8WithBom;
    // UTF-8 without a mark lands here too; its bytes pass through unchanged, one per unit.
    return IniEncoding::EightBit;
}

void AppendUtf8(std::string& out, char32_t cp)
{
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

void AppendUtf16(std::u16string& out, char32_t cp)
{
    if (cp < 0x10000) {
        out += static_cast<char16_t>(cp);
    } else {
        // U+1F600 leaves 0xF600: the top ten bits, 0x3D, give 0xD83D and the low ten, 0x200, give
        // 0xDE00.
        cp -= 0x10000;
        out += static_cast<char16_t>(0xD800 | (cp >> 10));
        out += static_cast<char16_t>(0xDC00 | (cp & 0x3FF));
    }
}

// One code point from the front of `utf8`; malformed input yields U+FFFD for its first byte.
char32_t TakeUtf8CodePoint(std::string_view& utf8)
{
    // The view must not be empty; ToIniUnits checks that before each call.
    const auto lead = static_cast<unsigned char>(utf8.front());
    std::size_t length = 0;
    char32_t cp = 0;
    char32_t smallest = 0;
    if (lead < 0x80) {
        utf8.remove_prefix(1);
        return lead;
    }
    if ((lead & 0xE0) == 0xC0) {
        length = 2;
        cp = lead & 0x1F;
        smallest = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        cp = lead & 0x0F;
        smallest = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        cp = lead & 0x07;
        smallest = 0x10000;
    }
    // A stray continuation byte or a lead of 0xF8 and above matched no branch, so length is still
    // 0 and the input counts as malformed.
    bool valid = length > 0 && utf8.size() >= length;
    for (std::size_t i = 1; valid && i < length; ++i) {
        const auto next = static_cast<unsigned char>(utf8[i]);
        valid = (next & 0xC0) == 0x80;
        cp = (cp << 6) | (next & 0x3F);
    }
    // The smallest bound rejects overlong forms: C0 80 decodes to 0, below 0x80. Surrogates and
    // values past U+10FFFF are refused as well.
    valid = valid && cp >= smallest && cp <= 0x10FFFF && (cp < 0xD800 || cp > 0xDFFF);
    // Dropping one byte on an error guarantees progress and lets decoding resume at the very next
    // byte.
    utf8.remove_prefix(valid ? length : 1);
    return valid ? cp : kReplacement;
}

}  // namespace

IniText DecodeIniBytes(std::string_view bytes)
{
    IniText text;
    text.encoding = DetectEncoding(bytes);
    bytes.remove_prefix(BomOf(text.encoding).size());
    if (!IsUtf16(text.encoding)) {
        text.units.reserve(bytes.size());
        // Going through unsigned char keeps byte 0xE9 as 0x00E9; where char is signed, a direct
        // cast would give 0xFFE9.
        for (char byte : bytes)
            text.units += static_cast<char16_t>(static_cast<unsigned char>(byte));
        return text;
    }
    const bool littleEndian = text.encoding == IniEncoding::Utf16Le;
    text.units.reserve(bytes.size() / 2);
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        const auto first = static_cast<unsigned char>(bytes[i]);
        const auto second = static_cast<unsigned char>(bytes[i + 1]);
        text.units += static_cast<char16_t>(littleEndian ? first | (second << 8) : (first << 8) | second);
    }
    // An odd last byte forms no unit, so it is kept aside for EncodeIniBytes to write back at the
    // end.
    if (bytes.size() % 2 != 0)
        text.trailingByte.assign(1, bytes.back());
    return text;
}

std::string EncodeIniBytes(const IniText& text)
{
    std::string bytes(BomOf(text.encoding));
    if (!IsUtf16(text.encoding)) {
        bytes.reserve(bytes.size() + text.units.size());
        // Only the low byte survives, which loses nothing for units made by DecodeIniBytes or
        // ToIniUnits in these encodings, as they stay within 0xFF.
        for (char16_t unit : text.units)
            bytes += static_cast<char>(unit);
        return bytes;
    }
    const bool littleEndian = text.encoding == IniEncoding::Utf16Le;
    bytes.reserve(bytes.size() + 2 * text.units.size() + text.trailingByte.size());
    for (char16_t unit : text.units) {
        const auto low = static_cast<char>(unit & 0xFF);
        const auto high = static_cast<char>(unit >> 8);
        bytes += littleEndian ? low : high;
        bytes += littleEndian ? high : low;
    }
    bytes += text.trailingByte;
    return bytes;
}

std::u16string ToIniUnits(std::string_view utf8, IniEncoding encoding)
{
    std::u16string units;
    if (!IsUtf16(encoding)) {
        for (char byte : utf8)
            units += static_cast<char16_t>(static_cast<unsigned char>(byte));
        return units;
    }
    while (!utf8.empty())
        AppendUtf16(units, TakeUtf8CodePoint(utf8));
    return units;
}

std::string FromIniUnits(std::u16string_view units, IniEncoding encoding)
{
    std::string utf8;
    if (!IsUtf16(encoding)) {
        for (char16_t unit : units)
            utf8 += static_cast<char>(unit);
        return utf8;
    }
    for (std::size_t i = 0; i < units.size(); ++i) {
        const char16_t unit = units[i];
        const bool high = unit >= 0xD800 && unit <= 0xDBFF;
        const bool low = unit >= 0xDC00 && unit <= 0xDFFF;
        if (high && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF) {
            // D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600; the extra increment then skips
            // the low half.
            AppendUtf8(utf8, 0x10000 + ((unit - 0xD800) << 10) + (units[i + 1] - 0xDC00));
            ++i;
        } else {
            // A surrogate without its partner has no UTF-8 form and becomes U+FFFD, so such units
            // do not survive a round trip.
            AppendUtf8(utf8, high || low ? kReplacement : unit);
        }
    }
    return utf8;
}

}  // namespace lexenta
