/*
 * Builds a small ELF file in memory and lets tests overwrite single fields of it. The constructor
 * appends the header, contents, name table and section headers to bytes_ in file order, then fills
 * in the fields that depend on final offsets. All multi-byte fields go through Store and Load,
 * which handle little-endian order and bounds. A Layout supplies the sizes and offsets that differ
 * between the 32-bit and 64-bit formats.
 */
#include "ElfImage.h"

#include <algorithm>
#include <stdexcept>

namespace lexenta::test {
namespace {

struct Layout {
    std::size_t fileHeaderSize;
    std::size_t sectionHeaderSize;
    // The members ending in At are byte positions: these five within the file header, and the
    // offset and size ones below within a section header.
    std::size_t sectionTableOffsetAt;
    std::size_t fileHeaderSizeAt;
    std::size_t sectionHeaderSizeAt;
    std::size_t sectionCountAt;
    std::size_t namesIndexAt;
    std::size_t sectionOffsetAt;
    std::size_t sectionSizeAt;
    std::uint16_t machine;
};

// The machine values are EM_386 and EM_X86_64. The 64-bit positions differ because address and
// offset fields grow from 4 to 8 bytes.
constexpr Layout kElf32{52, 40, 0x20, 0x28, 0x2E, 0x30, 0x32, 0x10, 0x14, 3};
constexpr Layout kElf64{64, 64, 0x28, 0x34, 0x3A, 0x3C, 0x3E, 0x18, 0x20, 62};

const Layout& LayoutOf(ElfClass elfClass)
{
    return elfClass == ElfClass::Elf32 ? kElf32 : kElf64;
}

}  // namespace

ElfImage::ElfImage(ElfClass elfClass, const std::vector<ElfSection>& sections) : class_(elfClass)
{
    const Layout& layout = LayoutOf(class_);
    // Zero-filled, so header fields not stored below, such as the entry point, stay 0.
    bytes_.resize(layout.fileHeaderSize);
    // The magic number, the class, then 1 for little-endian data and 1 for the format version.
    const unsigned char ident[] = {0x7F, 'E', 'L', 'F', static_cast<unsigned char>(class_ == ElfClass::Elf32 ? 1 : 2),
                                   1,    1};
    std::transform(std::begin(ident), std::end(ident), bytes_.begin(), [](unsigned char c) { return std::byte{c}; });
    Store(0x10, 2, 2);  // ET_EXEC
    Store(0x12, layout.machine, 2);
    Store(0x14, 1, 4);  // EV_CURRENT
    Store(layout.fileHeaderSizeAt, layout.fileHeaderSize, 2);

    // The leading NUL makes offset 0 the empty name. ".shstrtab" then starts at 1, and the first
    // section's name at 11.
    std::string names(1, '\0');
    names += ".shstrtab";
    names += '\0';
    const std::uint32_t namesName = 1;
    struct Placed {
        std::uint32_t name;
        std::uint32_t type;
        std::uint64_t offset;
        std::uint64_t size;
    };
    // Entry 0 is the null section. names_ grows in step with placed, because SectionIndex uses a
    // position in names_ as the section index.
    std::vector<Placed> placed{{0, 0, 0, 0}};
    names_.push_back("");
    for (const ElfSection& section : sections) {
        // Both sizes are taken before anything is appended, so they are the offsets where this
        // name and these contents will begin.
        placed.push_back(
            {static_cast<std::uint32_t>(names.size()), section.type, bytes_.size(), section.contents.size()});
        names_.push_back(section.name);
        names += section.name;
        names += '\0';
        // A section without file bits still records its size but takes no space, so the next
        // section gets the same offset.
        if (section.type != kNoBits) {
            bytes_.insert(bytes_.end(), section.contents.begin(), section.contents.end());
        }
    }
    // Placed only after all names are in, so the recorded size covers the whole table.
    placed.push_back({namesName, kStringTable, bytes_.size(), names.size()});
    names_.push_back(".shstrtab");
    std::transform(names.begin(), names.end(), std::back_inserter(bytes_), [](char c) { return std::byte(c); });
    namesIndex_ = static_cast<std::uint16_t>(placed.size() - 1);

    // Rounds up to a multiple of 8 to align the header table: 117 becomes 120, and 120 stays.
    bytes_.resize((bytes_.size() + 7) / 8 * 8);
    sectionTableOffset_ = bytes_.size();
    // The room must exist before the setters below run, since Store refuses to write past the end.
    bytes_.resize(bytes_.size() + placed.size() * layout.sectionHeaderSize);
    Store(layout.sectionTableOffsetAt, sectionTableOffset_, WordSize());
    Store(layout.sectionHeaderSizeAt, layout.sectionHeaderSize, 2);
    Store(layout.sectionCountAt, placed.size(), 2);
    Store(layout.namesIndexAt, namesIndex_, 2);
    for (std::uint16_t index = 0; index < placed.size(); ++index) {
        SetSectionName(index, placed[index].name);
        SetSectionType(index, placed[index].type);
        SetSectionOffset(index, placed[index].offset);
        SetSectionSize(index, placed[index].size);
    }
}

// Returns the first match, so of two sections with the same name the earlier one is found. An
// empty name finds the null section.
std::uint16_t ElfImage::SectionIndex(std::string_view name) const
{
    const auto found = std::find(names_.begin(), names_.end(), name);
    if (found == names_.end()) {
        throw std::invalid_argument("no such section in the image");
    }
    return static_cast<std::uint16_t>(found - names_.begin());
}

std::uint32_t ElfImage::SectionNameOffset(std::uint16_t index) const
{
    return static_cast<std::uint32_t>(Load(SectionHeaderAt(index), 4));
}

std::uint64_t ElfImage::SectionOffset(std::uint16_t index) const
{
    return Load(SectionHeaderAt(index) + LayoutOf(class_).sectionOffsetAt, WordSize());
}

std::uint64_t ElfImage::SectionSize(std::uint16_t index) const
{
    return Load(SectionHeaderAt(index) + LayoutOf(class_).sectionSizeAt, WordSize());
}

void ElfImage::SetIdentByte(std::size_t at, std::byte value)
{
    bytes_.at(at) = value;
}

// Changes only the field in the file. sectionTableOffset_ keeps the real position, so the section
// setters still reach the real headers afterwards.
void ElfImage::SetSectionTableOffset(std::uint64_t offset)
{
    Store(LayoutOf(class_).sectionTableOffsetAt, offset, WordSize());
}

void ElfImage::SetSectionHeaderSize(std::uint16_t size)
{
    Store(LayoutOf(class_).sectionHeaderSizeAt, size, 2);
}

void ElfImage::SetSectionCount(std::uint16_t count)
{
    Store(LayoutOf(class_).sectionCountAt, count, 2);
}

// The stored field alone changes; NamesIndex() still returns the true index.
void ElfImage::SetNamesIndex(std::uint16_t index)
{
    Store(LayoutOf(class_).namesIndexAt, index, 2);
}

void ElfImage::SetSectionName(std::uint16_t index, std::uint32_t nameOffset)
{
    Store(SectionHeaderAt(index), nameOffset, 4);
}

void ElfImage::SetSectionType(std::uint16_t index, std::uint32_t type)
{
    Store(SectionHeaderAt(index) + 4, type, 4);
}

// In a 32-bit image only the low four bytes of the offset are kept.
void ElfImage::SetSectionOffset(std::uint16_t index, std::uint64_t offset)
{
    Store(SectionHeaderAt(index) + LayoutOf(class_).sectionOffsetAt, offset, WordSize());
}

void ElfImage::SetSectionSize(std::uint16_t index, std::uint64_t size)
{
    Store(SectionHeaderAt(index) + LayoutOf(class_).sectionSizeAt, size, WordSize());
}

// Never lengthens the image. Setters aimed at bytes cut off here throw std::out_of_range, so
// truncate last.
void ElfImage::Truncate(std::size_t size)
{
    bytes_.resize(std::min(size, bytes_.size()));
}

std::size_t ElfImage::WordSize() const
{
    return class_ == ElfClass::Elf32 ? 4 : 8;
}

std::size_t ElfImage::SectionHeaderAt(std::uint16_t index) const
{
    return sectionTableOffset_ + std::size_t{index} * LayoutOf(class_).sectionHeaderSize;
}

// Lowest byte first: 0x1234 with width 2 is stored as 34 12. Bits above the width are dropped.
void ElfImage::Store(std::size_t at, std::uint64_t value, std::size_t width)
{
    for (std::size_t i = 0; i < width; ++i) {
        bytes_.at(at + i) = static_cast<std::byte>(value >> (8 * i));
    }
}

std::uint64_t ElfImage::Load(std::size_t at, std::size_t width) const
{
    std::uint64_t value = 0;
    // Runs from the highest byte down; testing before decrementing keeps the unsigned index from
    // wrapping below 0.
    for (std::size_t i = width; i-- > 0;) {
        value = value << 8 | std::to_integer<std::uint64_t>(bytes_.at(at + i));
    }
    return value;
}

}  // namespace lexenta::test
