/*
 * Turns a settings file's bytes into code units and back, and converts those units from and to
 * UTF-8 and UTF-16 text. The byte-order mark decides the encoding; after that a unit is either a
 * 16-bit unit of the file or one byte widened to 16 bits. DecodeIniBytes takes the mark off and
 * EncodeIniBytes puts it back from the stored encoding, so unchanged text gives the same bytes
 * again. Both directions of text conversion read UTF-8 through TakeUtf8CodePoint, and IniReaderEnd
 * replays it to find a sequence cut off by the text's end.
 */
#include "core/IniEncoding.h"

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
    // Without a mark the view is empty, so decoding skips nothing and encoding adds nothing.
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
    return IniEncoding::EightBit;
}

// Takes any code point as it comes, so a caller must sort out surrogates first, as Utf16ToUtf8
// does. U+20AC takes the three-byte branch and gives E2 82 AC.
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
        // What is left fits in 20 bits, ten for each half: U+1F600 becomes 0xF600, which gives
        // D83D and DE00.
        cp -= 0x10000;
        out += static_cast<char16_t>(0xD800 | (cp >> 10));
        out += static_cast<char16_t>(0xDC00 | (cp & 0x3FF));
    }
}

// The number of continuation bytes a lead byte announces; none for a byte that starts nothing.
std::size_t ContinuationCount(unsigned lead)
{
    // C0 and C1 are left out because they could only start overlong forms of ASCII, and F5 upwards
    // because they would pass U+10FFFF.
    if (lead >= 0xC2 && lead <= 0xDF)
        return 1;
    if (lead >= 0xE0 && lead <= 0xEF)
        return 2;
    if (lead >= 0xF0 && lead <= 0xF4)
        return 3;
    return 0;
}

// One code point from the front of `units`, each holding a byte of UTF-8, taken off it. A broken
// sequence gives U+FFFD and goes as Windows' conversion takes it: a lead byte with all the
// continuation bytes that still lead to a valid character, or, when `units` end the whole text
// before the sequence could, everything that is left.
template <typename Unit>
char32_t TakeUtf8CodePoint(std::basic_string_view<Unit>& units, bool endsTheText = true)
{
    const auto lead = static_cast<unsigned char>(units.front());
    // The first unit goes whatever it is, so loops that call this until nothing is left come to an
    // end. `units` must not be empty.
    units.remove_prefix(1);
    if (lead < 0x80)
        return lead;
    const std::size_t count = ContinuationCount(lead);
    if (count == 0)
        return kReplacement;
    // At the text's end, E2 41 becomes a single U+FFFD and the 'A' is lost with it. In a part that
    // does not end the text, the loop below stops at the 'A' instead and leaves it.
    if (units.size() < count && endsTheText) {
        units = {};
        return kReplacement;
    }
    // Keeps the lead byte's payload: five, four or three bits for one, two or three continuation
    // bytes.
    char32_t cp = lead & (count == 1 ? 0x1F : count == 2 ? 0x0F : 0x07);
    for (std::size_t left = count; left > 0; --left) {
        // The unit that breaks the sequence is not taken off, so the next call reads it as a start
        // of its own.
        if (units.empty() || (static_cast<unsigned char>(units.front()) & 0xC0) != 0x80)
            return kReplacement;
        const auto next = static_cast<unsigned char>(units.front());
        cp = (cp << 6) | (next & 0x3F);
        // Beyond U+10FFFF: the byte that shows it starts the next sequence.
        if (left == 2 && cp >= (0x110000 >> 6))
            return kReplacement;
        units.remove_prefix(1);
        // Testing the unfinished value ends a bad sequence at the byte that spoils it, which is
        // already taken off. E0 9F gives 0x1F with `left` at 2, below 0x20, so both bytes go as
        // one U+FFFD.
        const bool overlong = (left == 3 && cp < 0x10) || (left == 2 && cp < 0x20) || (left == 1 && cp < 0x80);
        // ED A0 gives 0x360, the start of this range. A four-byte sequence has reached at least
        // 0x400 by here, so it cannot be mistaken for a surrogate.
        const bool surrogate = left == 2 && cp >= (0xD800 >> 6) && cp <= (0xDFFF >> 6);
        if (overlong || surrogate)
            return kReplacement;
    }
    return cp;
}

}  // namespace

IniText DecodeIniBytes(std::string_view bytes)
{
    IniText text;
    text.encoding = DetectEncoding(bytes);
    bytes.remove_prefix(BomOf(text.encoding).size());
    if (!IsUtf16(text.encoding)) {
        text.units.reserve(bytes.size());
        // The step through unsigned char keeps E9 at 0x00E9; a signed char would widen it to
        // 0xFFE9.
        for (char byte : bytes)
            text.units += static_cast<char16_t>(static_cast<unsigned char>(byte));
        return text;
    }
    const bool littleEndian = text.encoding == IniEncoding::Utf16Le;
    text.units.reserve(bytes.size() / 2);
    // The bound stops before an odd last byte. The bytes 41 00 give 0x0041 in little-endian order
    // and 0x4100 in big-endian order.
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        const auto first = static_cast<unsigned char>(bytes[i]);
        const auto second = static_cast<unsigned char>(bytes[i + 1]);
        text.units += static_cast<char16_t>(littleEndian ? first | (second << 8) : (first << 8) | second);
    }
    // Half a unit cannot go into `units`, so it is kept aside for EncodeIniBytes to put back at
    // the end.
    if (bytes.size() % 2 != 0)
        text.trailingByte.assign(1, bytes.back());
    return text;
}

std::string EncodeIniBytes(const IniText& text)
{
    std::string bytes(BomOf(text.encoding));
    if (!IsUtf16(text.encoding)) {
        bytes.reserve(bytes.size() + text.units.size());
        // Narrowing loses nothing as long as each unit holds one byte, as those from
        // DecodeIniBytes and ToIniUnits do.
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
    // The bytes C3 A9 become two units here, but the single unit 0x00E9 in a UTF-16 file.
    if (!IsUtf16(encoding)) {
        for (char byte : utf8)
            units += static_cast<char16_t>(static_cast<unsigned char>(byte));
        return units;
    }
    while (!utf8.empty())
        AppendUtf16(units, TakeUtf8CodePoint(utf8));
    return units;
}

std::u16string FromIniUnits(std::u16string_view units, IniEncoding encoding, bool endsTheText)
{
    if (IsUtf16(encoding))
        return std::u16string(units);
    std::u16string utf16;
    // Enough for any input: four bytes make at most two units, and each U+FFFD uses up at least
    // one byte.
    utf16.reserve(units.size());
    while (!units.empty())
        AppendUtf16(utf16, TakeUtf8CodePoint(units, endsTheText));
    return utf16;
}

std::size_t IniReaderEnd(std::u16string_view units, IniEncoding encoding)
{
    if (IsUtf16(encoding))
        return units.size();
    // A sequence that runs past the end starts in the last three units. Conversion starts afresh
    // after any ASCII byte, which no sequence takes in unless the text ends; a lead byte counts
    // only where conversion meets it as one.
    std::size_t from = units.size() < 4 ? 0 : units.size() - 4;
    // Backs up to just after an ASCII unit or to the text's start, so that the replay below meets
    // the same lead bytes as a conversion of the whole text.
    while (from > 0 && units[from - 1] >= 0x80)
        --from;
    std::u16string_view rest = units.substr(from);
    while (!rest.empty()) {
        const std::size_t at = units.size() - rest.size();
        TakeUtf8CodePoint(rest);
        // For 41 E2 82 the sequence starts at 1 and would need to reach 4, past the size of 3, so
        // the result is 2: the lead byte counts, the 82 does not.
        if (rest.empty() && at + 1 + ContinuationCount(units[at]) > units.size() && units[at] >= 0x80)
            return at + 1;
    }
    return units.size();
}

std::string Utf16ToUtf8(std::u16string_view utf16)
{
    std::string utf8;
    utf8.reserve(utf16.size());
    for (std::size_t i = 0; i < utf16.size(); ++i) {
        const char16_t unit = utf16[i];
        const bool high = unit >= 0xD800 && unit <= 0xDBFF;
        const bool low = unit >= 0xDC00 && unit <= 0xDFFF;
        // Only a high half directly followed by a low one makes a pair; D83D DE00 gives U+1F600.
        // The extra step of `i` keeps the low half from being read again as a lone one.
        if (high && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 && utf16[i + 1] <= 0xDFFF) {
            AppendUtf8(utf8, 0x10000 + ((unit - 0xD800) << 10) + (utf16[i + 1] - 0xDC00));
            ++i;
        } else {
            AppendUtf8(utf8, high || low ? kReplacement : unit);
        }
    }
    return utf8;
}

}  // namespace lexenta
