#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace lexenta::test {

enum class ElfClass { Elf32, Elf64 };

inline constexpr std::uint32_t kProgBits = 1;
inline constexpr std::uint32_t kStringTable = 3;
inline constexpr std::uint32_t kNoBits = 8;

struct ElfSection {
    std::string name;
    std::uint32_t type = kProgBits;
    std::vector<std::byte> contents;
};

// A minimal little-endian ELF file laid out as linkers write it: the file header, the section
// contents, the section-name string table, and last the section header table. The setters damage
// the built file in place, one field at a time.
class ElfImage {
public:
    // Section 0 (the null section) is added before `sections` and ".shstrtab" after them. The
    // string table holds ".shstrtab" first, so the last section's name ends the table.
    ElfImage(ElfClass elfClass, const std::vector<ElfSection>& sections);

    const std::vector<std::byte>& Bytes() const { return bytes_; }
    ElfClass Class() const { return class_; }

    std::uint16_t SectionIndex(std::string_view name) const;
    std::uint16_t NamesIndex() const { return namesIndex_; }
    std::uint64_t SectionTableOffset() const { return sectionTableOffset_; }
    std::uint32_t SectionNameOffset(std::uint16_t index) const;
    std::uint64_t SectionOffset(std::uint16_t index) const;
    std::uint64_t SectionSize(std::uint16_t index) const;

    void SetIdentByte(std::size_t at, std::byte value);
    void SetSectionTableOffset(std::uint64_t offset);
    void SetSectionHeaderSize(std::uint16_t size);
    void SetSectionCount(std::uint16_t count);
    void SetNamesIndex(std::uint16_t index);
    void SetSectionName(std::uint16_t index, std::uint32_t nameOffset);
    void SetSectionType(std::uint16_t index, std::uint32_t type);
    void SetSectionOffset(std::uint16_t index, std::uint64_t offset);
    void SetSectionSize(std::uint16_t index, std::uint64_t size);
    void Truncate(std::size_t size);

private:
    std::size_t WordSize() const;
    std::size_t SectionHeaderAt(std::uint16_t index) const;
    void Store(std::size_t at, std::uint64_t value, std::size_t width);
    std::uint64_t Load(std::size_t at, std::size_t width) const;

    ElfClass class_;
    std::vector<std::byte> bytes_;
    std::vector<std::string> names_;
    std::uint16_t namesIndex_ = 0;
    std::uint64_t sectionTableOffset_ = 0;
};

}  // namespace lexenta::test
