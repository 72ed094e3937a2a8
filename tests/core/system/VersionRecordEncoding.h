#pragma once

// The record as the file stores it, written out here word by word rather than through the
// program's own layout header, so that a change to the stored format fails these tests.

#include "core/system/VersionRecord.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <ostream>
#include <vector>

namespace lexenta {

inline bool operator==(const FileVersion& a, const FileVersion& b)
{
    return a.major == b.major && a.minor == b.minor && a.release == b.release && a.build == b.build;
}

inline void PrintTo(const FileVersion& version, std::ostream* out)
{
    *out << version.major << '.' << version.minor << '.' << version.release << '.' << version.build;
}

namespace test {

inline constexpr std::uint32_t kRecordSignature = 0x5256584Cu;  // 'L' 'X' 'V' 'R'
inline constexpr std::size_t kRecordSize = 28;

struct RecordWords {
    FileVersion version;
    std::uint32_t signature = kRecordSignature;
    std::uint32_t formatVersion = 1;
    std::uint32_t recordSize = kRecordSize;
};

inline std::vector<std::byte> EncodeRecord(const RecordWords& words)
{
    const auto pack = [](std::uint16_t high, std::uint16_t low) { return std::uint32_t{high} << 16 | low; };
    const std::uint32_t fileMS = pack(words.version.major, words.version.minor);
    const std::uint32_t fileLS = pack(words.version.release, words.version.build);
    const std::uint32_t sequence[] = {words.signature, words.formatVersion, words.recordSize, fileMS, fileLS, fileMS,
                                      fileLS};
    std::vector<std::byte> bytes;
    for (std::uint32_t word : sequence) {
        for (int shift = 0; shift < 32; shift += 8) {
            bytes.push_back(static_cast<std::byte>(word >> shift));
        }
    }
    return bytes;
}

}  // namespace test
}  // namespace lexenta
