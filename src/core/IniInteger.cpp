#include "core/IniInteger.h"

#include <cstddef>
#include <optional>
#include <string>

namespace lexenta {
namespace {

std::optional<unsigned> HexDigitValue(char c)
{
    if (c >= '0' && c <= '9')
        return static_cast<unsigned>(c - '0');
    if (c >= 'a' && c <= 'f')
        return static_cast<unsigned>(c - 'a' + 10);
    if (c >= 'A' && c <= 'F')
        return static_cast<unsigned>(c - 'A' + 10);
    return std::nullopt;
}

bool IsDecimalDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The digits after a hexadecimal prefix: the 32-bit pattern they spell, or nothing when they are
// missing, followed by anything else, or more than eight significant digits.
std::optional<std::uint32_t> ParseHexDigits(std::string_view digits)
{
    if (digits.empty())
        return std::nullopt;
    std::uint32_t pattern = 0;
    int significant = 0;
    for (char c : digits) {
        const auto digit = HexDigitValue(c);
        if (!digit)
            return std::nullopt;
        if (significant > 0 || *digit != 0)
            ++significant;
        if (significant > 8)
            return std::nullopt;
        pattern = (pattern << 4) | *digit;
    }
    return pattern;
}

// Decimal digits whose value, with its sign, fits a signed 32-bit integer; as a 32-bit pattern.
std::optional<std::uint32_t> ParseDecimalDigits(std::string_view digits, bool negative)
{
    if (digits.empty())
        return std::nullopt;
    const std::uint64_t limit = negative ? 2147483648ULL : 2147483647ULL;
    std::uint64_t magnitude = 0;
    for (char c : digits) {
        if (!IsDecimalDigit(c))
            return std::nullopt;
        magnitude = magnitude * 10 + static_cast<std::uint64_t>(c - '0');
        if (magnitude > limit)
            return std::nullopt;
    }
    return static_cast<std::uint32_t>(magnitude);
}

std::size_t HexPrefixLength(std::string_view text)
{
    if (text.starts_with("0x") || text.starts_with("0X"))
        return 2;
    if (text.starts_with('$') || text.starts_with('x') || text.starts_with('X'))
        return 1;
    return 0;
}

}  // namespace

std::int32_t IniTextToInteger(std::string_view valueText, std::int32_t defaultValue)
{
    std::string text(valueText);
    if (text.size() >= 3 && (text.starts_with("0x") || text.starts_with("0X")))
        text.replace(0, 2, "$");

    std::string_view rest(text);
    while (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t'))
        rest.remove_prefix(1);

    bool negative = false;
    if (!rest.empty() && (rest.front() == '+' || rest.front() == '-')) {
        negative = rest.front() == '-';
        rest.remove_prefix(1);
    }

    const std::size_t prefix = HexPrefixLength(rest);
    const auto pattern = prefix > 0 ? ParseHexDigits(rest.substr(prefix)) : ParseDecimalDigits(rest, negative);
    if (!pattern)
        return defaultValue;
    // Negation wraps in 32 bits, as the pattern of "-$80000000" is already the smallest value.
    const std::uint32_t value = negative ? 0U - *pattern : *pattern;
    return static_cast<std::int32_t>(value);
}

}  // namespace lexenta
