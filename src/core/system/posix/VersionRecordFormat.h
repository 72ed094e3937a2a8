#pragma once

// The layout of the version record, shared by the source the build generates into the program and
// by the reader that finds the record in the program file again.

#include <cstdint>

// A macro rather than a constant because the section attribute of the generated record wants a
// string literal.
#define LEXENTA_VERSION_RECORD_SECTION ".lexenta.version"

namespace lexenta::version_record {

inline constexpr char kSectionName[] = LEXENTA_VERSION_RECORD_SECTION;

// "LXVR" in file byte order.
inline constexpr std::uint32_t kSignature = 0x5256584Cu;
inline constexpr std::uint32_t kFormatVersion = 1;

// Seven 32-bit little-endian words in this order. The reader decodes each word at its offset
// instead of overlaying the struct, so what it accepts does not depend on the host.
struct Record {
    std::uint32_t signature;
    std::uint32_t formatVersion;
    std::uint32_t recordSize;
    std::uint32_t fileVersionMS;  // major << 16 | minor
    std::uint32_t fileVersionLS;  // release << 16 | build
    std::uint32_t productVersionMS;
    std::uint32_t productVersionLS;
};
static_assert(sizeof(Record) == 7 * sizeof(std::uint32_t), "the record has no padding");

constexpr std::uint32_t HighLowWord(std::uint32_t high, std::uint32_t low)
{
    return high << 16 | (low & 0xFFFFu);
}

}  // namespace lexenta::version_record
