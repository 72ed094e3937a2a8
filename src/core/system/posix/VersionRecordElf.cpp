// Finds the version record in an ELF file through the section-header string table. Every offset,
// size, count and string index comes from the file and is checked against the file's size before
// use; only the few bytes needed are read, so a damaged or hostile file costs neither a large
// allocation nor a read of the whole program.

#include "core/system/posix/VersionRecordElf.h"
#include "core/system/posix/VersionRecordFormat.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>
#include <fstream>
#include <limits>
#include <string_view>
#include <system_error>

namespace lexenta {
namespace {

bool FitsWithin(std::uint64_t offset, std::uint64_t length, std::uint64_t total)
{
    return offset <= total && length <= total - offset;
}

// Random access to the bytes of a file, whether they are already in memory or still on disk.
class ByteSource {
public:
    virtual ~ByteSource() = default;
    virtual std::uint64_t Size() const = 0;
    // Fills `out` with the bytes from `offset` on; false when any of them lies outside the source.
    virtual bool ReadAt(std::uint64_t offset, std::span<std::byte> out) = 0;
};

class MemorySource final : public ByteSource {
public:
    explicit MemorySource(std::span<const std::byte> bytes) : bytes_(bytes) {}
    std::uint64_t Size() const override { return bytes_.size(); }
    bool ReadAt(std::uint64_t offset, std::span<std::byte> out) override
    {
        if (!FitsWithin(offset, out.size(), bytes_.size())) {
            return false;
        }
        std::memcpy(out.data(), bytes_.data() + offset, out.size());
        return true;
    }

private:
    std::span<const std::byte> bytes_;
};

class FileSource final : public ByteSource {
public:
    FileSource(std::ifstream& stream, std::uint64_t size) : stream_(stream), size_(size) {}
    std::uint64_t Size() const override { return size_; }
    bool ReadAt(std::uint64_t offset, std::span<std::byte> out) override
    {
        if (!FitsWithin(offset, out.size(), size_) ||
            offset > static_cast<std::uint64_t>(std::numeric_limits<std::streamoff>::max())) {
            return false;
        }
        stream_.seekg(static_cast<std::streamoff>(offset));
        stream_.read(reinterpret_cast<char*>(out.data()), static_cast<std::streamsize>(out.size()));
        const bool complete = stream_ && stream_.gcount() == static_cast<std::streamsize>(out.size());
        stream_.clear();
        return complete;
    }

private:
    std::ifstream& stream_;
    std::uint64_t size_;
};

std::uint64_t LoadLittleEndian(std::span<const std::byte> bytes, std::size_t offset, std::size_t width)
{
    std::uint64_t value = 0;
    for (std::size_t i = width; i-- > 0;) {
        value = value << 8 | std::to_integer<std::uint64_t>(bytes[offset + i]);
    }
    return value;
}

// Where the fields this reader needs sit in the ELF header and in a section header, per file class.
struct ElfLayout {
    std::size_t fileHeaderSize;
    std::size_t sectionTableOffsetAt;
    std::size_t sectionHeaderSizeAt;
    std::size_t sectionCountAt;
    std::size_t namesSectionIndexAt;
    std::size_t wordSize;  // width of addresses, offsets and sizes
    std::size_t sectionHeaderSize;
    std::size_t sectionOffsetAt;
    std::size_t sectionSizeAt;
};
constexpr ElfLayout kElf32Layout{52, 0x20, 0x2E, 0x30, 0x32, 4, 40, 0x10, 0x14};
constexpr ElfLayout kElf64Layout{64, 0x28, 0x3A, 0x3C, 0x3E, 8, 64, 0x18, 0x20};
constexpr std::size_t kLargestHeader = 64;

constexpr std::size_t kIdentSize = 16;
constexpr std::array<std::byte, 4> kElfMagic{std::byte{0x7F}, std::byte{'E'}, std::byte{'L'}, std::byte{'F'}};
constexpr std::size_t kClassAt = 4;
constexpr std::size_t kDataEncodingAt = 5;
constexpr std::size_t kIdentVersionAt = 6;
constexpr std::byte kClass32{1};
constexpr std::byte kClass64{2};
constexpr std::byte kLittleEndian{1};
constexpr std::byte kCurrentVersion{1};

constexpr std::uint32_t kStringTableType = 3;  // SHT_STRTAB
constexpr std::uint32_t kNoBitsType = 8;       // SHT_NOBITS: occupies no bytes in the file

struct SectionHeader {
    std::uint32_t nameIndex = 0;
    std::uint32_t type = 0;
    std::uint64_t offset = 0;
    std::uint64_t size = 0;

    bool ContentsFitIn(std::uint64_t fileSize) const { return FitsWithin(offset, size, fileSize); }
};

class ElfSections {
public:
    ElfSections(ByteSource& source, const ElfLayout& layout, std::uint64_t tableOffset, std::uint16_t count,
                std::uint16_t namesIndex)
        : source_(source), layout_(layout), tableOffset_(tableOffset), count_(count), namesIndex_(namesIndex)
    {
    }

    std::uint16_t Count() const { return count_; }
    std::uint16_t NamesIndex() const { return namesIndex_; }

    std::optional<SectionHeader> At(std::uint16_t index) const
    {
        std::array<std::byte, kLargestHeader> raw{};
        const auto bytes = std::span(raw).first(layout_.sectionHeaderSize);
        if (index >= count_ || !source_.ReadAt(tableOffset_ + std::uint64_t{index} * bytes.size(), bytes)) {
            return std::nullopt;
        }
        SectionHeader header;
        header.nameIndex = static_cast<std::uint32_t>(LoadLittleEndian(bytes, 0, 4));
        header.type = static_cast<std::uint32_t>(LoadLittleEndian(bytes, 4, 4));
        header.offset = LoadLittleEndian(bytes, layout_.sectionOffsetAt, layout_.wordSize);
        header.size = LoadLittleEndian(bytes, layout_.sectionSizeAt, layout_.wordSize);
        return header;
    }

private:
    ByteSource& source_;
    const ElfLayout& layout_;
    std::uint64_t tableOffset_;
    std::uint16_t count_;
    std::uint16_t namesIndex_;
};

const ElfLayout* LayoutFor(std::span<const std::byte, kIdentSize> ident)
{
    if (!std::equal(kElfMagic.begin(), kElfMagic.end(), ident.begin()) || ident[kDataEncodingAt] != kLittleEndian ||
        ident[kIdentVersionAt] != kCurrentVersion) {
        return nullptr;
    }
    if (ident[kClassAt] == kClass32) {
        return &kElf32Layout;
    }
    if (ident[kClassAt] == kClass64) {
        return &kElf64Layout;
    }
    return nullptr;
}

// The section header table; nothing when the header describes a table that is not wholly in the
// file. Extended section numbering (more than 0xFF00 sections) is not something our build makes,
// so a count of zero or an escaped string-table index reject the file like any other damage.
std::optional<ElfSections> ReadSectionTable(ByteSource& source)
{
    std::array<std::byte, kLargestHeader> header{};
    if (!source.ReadAt(0, std::span(header).first<kIdentSize>())) {
        return std::nullopt;
    }
    const ElfLayout* layout = LayoutFor(std::span(header).first<kIdentSize>());
    if (layout == nullptr || !source.ReadAt(0, std::span(header).first(layout->fileHeaderSize))) {
        return std::nullopt;
    }
    const std::uint64_t tableOffset = LoadLittleEndian(header, layout->sectionTableOffsetAt, layout->wordSize);
    const auto headerSize = LoadLittleEndian(header, layout->sectionHeaderSizeAt, 2);
    const auto count = static_cast<std::uint16_t>(LoadLittleEndian(header, layout->sectionCountAt, 2));
    const auto namesIndex = static_cast<std::uint16_t>(LoadLittleEndian(header, layout->namesSectionIndexAt, 2));
    if (headerSize != layout->sectionHeaderSize || count == 0 ||
        !FitsWithin(tableOffset, std::uint64_t{count} * headerSize, source.Size())) {
        return std::nullopt;
    }
    return ElfSections(source, *layout, tableOffset, count, namesIndex);
}

bool HasName(ByteSource& source, const SectionHeader& names, std::uint32_t nameIndex, std::string_view wanted)
{
    std::array<std::byte, sizeof version_record::kSectionName> stored{};
    const auto withTerminator = std::span(stored).first(wanted.size() + 1);
    if (!FitsWithin(nameIndex, withTerminator.size(), names.size) ||
        !source.ReadAt(names.offset + nameIndex, withTerminator)) {
        return false;
    }
    return std::memcmp(withTerminator.data(), wanted.data(), wanted.size()) == 0 &&
           withTerminator.back() == std::byte{0};
}

std::optional<FileVersion> DecodeRecord(ByteSource& source, const SectionHeader& section)
{
    using version_record::Record;
    std::array<std::byte, sizeof(Record)> bytes{};
    if (section.type == kNoBitsType || section.size != bytes.size() || !source.ReadAt(section.offset, bytes)) {
        return std::nullopt;
    }
    const auto word = [&bytes](std::size_t offset) {
        return static_cast<std::uint32_t>(LoadLittleEndian(bytes, offset, 4));
    };
    if (word(offsetof(Record, signature)) != version_record::kSignature ||
        word(offsetof(Record, formatVersion)) != version_record::kFormatVersion ||
        word(offsetof(Record, recordSize)) != sizeof(Record)) {
        return std::nullopt;
    }
    const std::uint32_t mostSignificant = word(offsetof(Record, fileVersionMS));
    const std::uint32_t leastSignificant = word(offsetof(Record, fileVersionLS));
    return FileVersion{
        static_cast<std::uint16_t>(mostSignificant >> 16), static_cast<std::uint16_t>(mostSignificant & 0xFFFFu),
        static_cast<std::uint16_t>(leastSignificant >> 16), static_cast<std::uint16_t>(leastSignificant & 0xFFFFu)};
}

std::optional<FileVersion> FindVersionRecord(ByteSource& source)
{
    const auto sections = ReadSectionTable(source);
    if (!sections) {
        return std::nullopt;
    }
    // At() rejects an index past the table, which covers an escaped (SHN_XINDEX) string-table index.
    const auto names = sections->At(sections->NamesIndex());
    if (!names || names->type != kStringTableType || !names->ContentsFitIn(source.Size())) {
        return std::nullopt;
    }
    for (std::uint16_t index = 0; index < sections->Count(); ++index) {
        const auto section = sections->At(index);
        if (!section) {
            return std::nullopt;
        }
        if (HasName(source, *names, section->nameIndex, version_record::kSectionName)) {
            return DecodeRecord(source, *section);
        }
    }
    return std::nullopt;
}

}  // namespace

std::optional<FileVersion> ReadFileVersion(const std::filesystem::path& programFile)
{
    std::error_code error;
    if (!std::filesystem::is_regular_file(programFile, error)) {
        return std::nullopt;
    }
    const std::uintmax_t size = std::filesystem::file_size(programFile, error);
    std::ifstream stream(programFile, std::ios::binary);
    if (error || !stream) {
        return std::nullopt;
    }
    FileSource source(stream, size);
    return FindVersionRecord(source);
}

std::optional<FileVersion> ParseFileVersion(std::span<const std::byte> fileBytes)
{
    MemorySource source(fileBytes);
    return FindVersionRecord(source);
}

}  // namespace lexenta
