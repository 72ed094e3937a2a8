// Hand-built ELF files, intact and damaged one field at a time, read both from memory and from disk.

#include "ElfImage.h"
#include "TemporaryFolder.h"
#include "VersionRecordEncoding.h"
#include "core/system/posix/VersionRecordElf.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <tuple>

namespace lexenta::test {
namespace {

constexpr FileVersion kStored{10, 20, 30, 40};
constexpr char kRecordSection[] = ".lexenta.version";

// The record sits behind another section, so a reader has to look it up by name rather than take
// the first one. The record bytes are used as given, which lets a case pass too few or too many.
ElfImage ImageWith(ElfClass elfClass, const std::vector<std::byte>& record)
{
    return ElfImage(elfClass, {{".text", kProgBits, std::vector<std::byte>(16, std::byte{0x90})},
                               {kRecordSection, kProgBits, record}});
}

ElfImage Intact(ElfClass elfClass)
{
    return ImageWith(elfClass, EncodeRecord({kStored}));
}

// 65535 sets all sixteen low bits of a part, so a part cut to fewer bits or read as a signed
// 16-bit number would come out different.
ElfImage LargestParts(ElfClass elfClass)
{
    return ImageWith(elfClass, EncodeRecord({{65535, 65535, 65535, 65535}}));
}

ElfImage TextSectionOnly(ElfClass elfClass)
{
    return ElfImage(elfClass, {{".text", kProgBits, std::vector<std::byte>(16)}});
}

using Damage = std::function<void(ElfImage&)>;

// Damage is applied to a fresh intact image, so a case differs from an accepted file only by what
// its callback changes.
ElfImage Damaged(ElfClass elfClass, const Damage& damage)
{
    ElfImage image = Intact(elfClass);
    damage(image);
    return image;
}

// The largest value an offset field of the image's class can hold. Cases subtract a little from it
// to make offset plus size overflow: for Elf32, 4294967295 - 3 is 4294967292, and adding 4 already
// gives 0 in 32 bits.
std::uint64_t LargestOffset(const ElfImage& image)
{
    return image.Class() == ElfClass::Elf32 ? std::numeric_limits<std::uint32_t>::max()
                                            : std::numeric_limits<std::uint64_t>::max();
}

// The image is made by a function of the class, so one entry serves both Elf32 and Elf64 and a
// test builds its bytes only when it runs.
struct ImageCase {
    std::string name;
    std::function<ElfImage(ElfClass)> make;
    std::optional<FileVersion> expected;
};

ImageCase Accepted(std::string name, std::function<ElfImage(ElfClass)> make, FileVersion expected)
{
    return {std::move(name), std::move(make), expected};
}

// The section itself is well formed here; a single word of the record is wrong, so the rejection
// has to come from the check of the record's contents.
ImageCase RejectedRecord(std::string name, const RecordWords& words)
{
    return {std::move(name), [words](ElfClass c) { return ImageWith(c, EncodeRecord(words)); }, std::nullopt};
}

ImageCase RejectedDamage(std::string name, Damage damage)
{
    return {std::move(name), [damage](ElfClass c) { return Damaged(c, damage); }, std::nullopt};
}

// Shrinking drops bytes from the end and growing appends zero bytes, so the record's leading words
// stay correct and the section's length is what differs.
std::vector<std::byte> Resized(std::vector<std::byte> bytes, std::size_t size)
{
    bytes.resize(size);
    return bytes;
}

// The list is built on the first call and then kept, so the suite can ask for its size while tests
// are being registered, and a test can find its entry again by index. Adding an entry needs no
// other change.
const std::vector<ImageCase>& Cases()
{
    // Several entries sit exactly on a boundary. A table offset of the largest value minus 15
    // wraps once the table's length is added. The names section is the last one, so its index plus
    // 1 is the first index past the table, and a count of its index plus 2 claims one header too
    // many. Header sizes 40 and 64 belong to Elf32 and Elf64 and are swapped on purpose. 0xFFFF is
    // the ELF escape for an index stored elsewhere, which must not be used as a plain index.
    static const std::vector<ImageCase> cases{
        Accepted("Intact", Intact, kStored),
        Accepted("LargestParts", LargestParts, {65535, 65535, 65535, 65535}),
        Accepted(
            "OnlyTheExactNameCounts",
            [](ElfClass c) {
                return ElfImage(c, {{".lexenta.versio", kProgBits, EncodeRecord({{1, 1, 1, 1}})},
                                    {".lexenta.version.old", kProgBits, EncodeRecord({{2, 2, 2, 2}})},
                                    {kRecordSection, kProgBits, EncodeRecord({kStored})}});
            },
            kStored),
        Accepted(
            "NameSharedAsTailOfAnother",
            [](ElfClass c) {
                // The record's section starts under a placeholder name, which the next step
                // replaces by an offset into the other section's name.
                ElfImage image(c, {{".note.lexenta.version", kProgBits, std::vector<std::byte>(8)},
                                   {".unnamed", kProgBits, EncodeRecord({kStored})}});
                // ".note" is five characters long, so five bytes into ".note.lexenta.version"
                // begins ".lexenta.version", ending at the same terminator. ELF string tables may
                // share tails like this, so a reader must accept a name that starts in the middle
                // of another.
                image.SetSectionName(image.SectionIndex(".unnamed"),
                                     image.SectionNameOffset(image.SectionIndex(".note.lexenta.version")) + 5);
                return image;
            },
            kStored),
        {"NoRecordSection", TextSectionOnly, std::nullopt},
        RejectedRecord("BadSignature", {kStored, kRecordSignature ^ 1u}),
        RejectedRecord("LaterFormatVersion", {kStored, kRecordSignature, 2}),
        RejectedRecord("RecordSizeWordDisagrees", {kStored, kRecordSignature, 1, kRecordSize + 4}),
        {"SectionShorterThanRecord",
         [](ElfClass c) { return ImageWith(c, Resized(EncodeRecord({kStored}), kRecordSize - 1)); }, std::nullopt},
        {"SectionLongerThanRecord",
         [](ElfClass c) { return ImageWith(c, Resized(EncodeRecord({kStored}), kRecordSize + 4)); }, std::nullopt},
        RejectedDamage("RecordWithoutFileBytes",
                       [](ElfImage& i) { i.SetSectionType(i.SectionIndex(kRecordSection), kNoBits); }),
        RejectedDamage("RecordOffsetAtEnd",
                       [](ElfImage& i) { i.SetSectionOffset(i.SectionIndex(kRecordSection), i.Bytes().size()); }),
        RejectedDamage("RecordEndsOneBytePastEnd",
                       [](ElfImage& i) {
                           // The offset plus kRecordSize comes to the file size plus 1, so just
                           // the record's last byte lies outside. This catches a bounds check that
                           // is off by one, which the case with the offset at the very end would
                           // miss.
                           i.SetSectionOffset(i.SectionIndex(kRecordSection), i.Bytes().size() - kRecordSize + 1);
                       }),
        RejectedDamage("RecordOffsetWrapsAround",
                       [](ElfImage& i) { i.SetSectionOffset(i.SectionIndex(kRecordSection), LargestOffset(i) - 3); }),
        RejectedDamage("RecordSizeHuge",
                       [](ElfImage& i) { i.SetSectionSize(i.SectionIndex(kRecordSection), LargestOffset(i)); }),
        RejectedDamage("SectionTableAtEnd", [](ElfImage& i) { i.SetSectionTableOffset(i.Bytes().size()); }),
        RejectedDamage("SectionTableWrapsAround", [](ElfImage& i) { i.SetSectionTableOffset(LargestOffset(i) - 15); }),
        RejectedDamage("SectionTableCutShort", [](ElfImage& i) { i.Truncate(i.Bytes().size() - 1); }),
        RejectedDamage("SectionCountBeyondTable", [](ElfImage& i) { i.SetSectionCount(i.NamesIndex() + 2); }),
        RejectedDamage("NoSections", [](ElfImage& i) { i.SetSectionCount(0); }),
        RejectedDamage("SectionHeaderSizeOfTheOtherClass",
                       [](ElfImage& i) { i.SetSectionHeaderSize(i.Class() == ElfClass::Elf32 ? 64 : 40); }),
        RejectedDamage("NamesIndexPastTable", [](ElfImage& i) { i.SetNamesIndex(i.NamesIndex() + 1); }),
        RejectedDamage("EscapedNamesIndex", [](ElfImage& i) { i.SetNamesIndex(0xFFFF); }),
        RejectedDamage("NamesSectionNotAStringTable", [](ElfImage& i) { i.SetSectionType(i.NamesIndex(), kProgBits); }),
        RejectedDamage("NamesSectionPastEnd",
                       [](ElfImage& i) { i.SetSectionOffset(i.NamesIndex(), i.Bytes().size()); }),
        RejectedDamage("NamesSectionWrapsAround",
                       [](ElfImage& i) { i.SetSectionOffset(i.NamesIndex(), LargestOffset(i) - 3); }),
        RejectedDamage("NameIndexPastNames",
                       [](ElfImage& i) {
                           // An index equal to the size of the names section points at the first
                           // byte behind it, the smallest index that is out of range. The cases
                           // after it try the largest 32-bit index, and a names section one byte
                           // shorter, whose last string has no terminator inside the section.
                           i.SetSectionName(i.SectionIndex(kRecordSection),
                                            static_cast<std::uint32_t>(i.SectionSize(i.NamesIndex())));
                       }),
        RejectedDamage("NameIndexWrapsAround",
                       [](ElfImage& i) { i.SetSectionName(i.SectionIndex(kRecordSection), 0xFFFFFFFFu); }),
        RejectedDamage("NameLosesItsTerminator",
                       [](ElfImage& i) { i.SetSectionSize(i.NamesIndex(), i.SectionSize(i.NamesIndex()) - 1); }),
        RejectedDamage("NotElf", [](ElfImage& i) { i.SetIdentByte(1, std::byte{'X'}); }),
        RejectedDamage("BigEndian", [](ElfImage& i) { i.SetIdentByte(5, std::byte{2}); }),
        RejectedDamage("UnknownClass", [](ElfImage& i) { i.SetIdentByte(4, std::byte{3}); }),
        RejectedDamage("UnknownIdentVersion", [](ElfImage& i) { i.SetIdentByte(6, std::byte{0}); }),
    };
    return cases;
}

enum class Entry { FromMemory, FromFile };

// Runs the same bytes through either entry point, so both are held to the same answers. The folder
// outlives the read, because the return value is computed before it is destroyed.
std::optional<FileVersion> ReadThrough(Entry entry, const std::vector<std::byte>& bytes)
{
    if (entry == Entry::FromMemory) {
        return ParseFileVersion(bytes);
    }
    TemporaryFolder folder;
    return ReadFileVersion(folder.Write("image", bytes));
}

using ImageParam = std::tuple<std::size_t, ElfClass, Entry>;

// Joins the case, class and entry into a name such as Intact_Elf32_Memory. The names must be
// unique and use only letters, digits and underscores, so a case name has to keep to those too.
std::string ImageTestName(const ::testing::TestParamInfo<ImageParam>& info)
{
    const auto [caseIndex, elfClass, entry] = info.param;
    return Cases()[caseIndex].name + (elfClass == ElfClass::Elf32 ? "_Elf32" : "_Elf64") +
           (entry == Entry::FromMemory ? "_Memory" : "_File");
}

class VersionRecordImageTest : public ::testing::TestWithParam<ImageParam> {};

TEST_P(VersionRecordImageTest, ReadsOnlyAnIntactRecord)
{
    const auto [caseIndex, elfClass, entry] = GetParam();
    const ImageCase& imageCase = Cases()[caseIndex];
    // The image is a temporary, but it lives until the end of the whole expression, so its bytes
    // remain valid while they are read.
    EXPECT_EQ(ReadThrough(entry, imageCase.make(elfClass).Bytes()), imageCase.expected);
}

// Combine runs each case four times: two classes times two entry points.
INSTANTIATE_TEST_SUITE_P(Images, VersionRecordImageTest,
                         ::testing::Combine(::testing::Range<std::size_t>(0, Cases().size()),
                                            ::testing::Values(ElfClass::Elf32, ElfClass::Elf64),
                                            ::testing::Values(Entry::FromMemory, Entry::FromFile)),
                         ImageTestName);

// The section header table comes last, so no shorter piece of a file holds all it needs.
class VersionRecordPrefixTest : public ::testing::TestWithParam<ElfClass> {};

TEST_P(VersionRecordPrefixTest, EveryProperPrefixIsRejected)
{
    // The bytes are copied out because the image is a temporary that is gone after this statement.
    const std::vector<std::byte> whole = Intact(GetParam()).Bytes();
    // Without this check a parser that rejects everything would pass the loop below.
    ASSERT_TRUE(ParseFileVersion(whole).has_value());
    // Starts with an empty span and stops one byte short of the whole file, which is the one
    // length that must be accepted.
    for (std::size_t size = 0; size < whole.size(); ++size) {
        EXPECT_FALSE(ParseFileVersion(std::span(whole).first(size)).has_value()) << "prefix of " << size << " bytes";
    }
}

INSTANTIATE_TEST_SUITE_P(Classes, VersionRecordPrefixTest, ::testing::Values(ElfClass::Elf32, ElfClass::Elf64),
                         [](const auto& info) { return info.param == ElfClass::Elf32 ? "Elf32" : "Elf64"; });

// A record placed right before the bytes handed over, and an offset that reaches it only by
// wrapping around: the offset check has to hold without overflowing.
TEST(VersionRecordBoundsTest, WrappingOffsetDoesNotReachBytesBeforeTheFile)
{
    // Elf64 is used because its offsets are 64 bits wide, so adding one to a 64-bit address can
    // wrap back to a lower address.
    ElfImage image = Intact(ElfClass::Elf64);
    // The value equals 2^64 - kRecordSize. Added to the start of the image it wraps to kRecordSize
    // bytes before it, which is where the extra record is placed.
    image.SetSectionOffset(image.SectionIndex(kRecordSection),
                           std::numeric_limits<std::uint64_t>::max() - kRecordSize + 1);
    // A valid record goes in front, so a parser that followed the wrapped offset would find a
    // correct version and the test would notice.
    std::vector<std::byte> memory = EncodeRecord({kStored});
    memory.insert(memory.end(), image.Bytes().begin(), image.Bytes().end());
    // The span begins after the extra record, so the parser is given the image alone although the
    // record is next to it in memory.
    EXPECT_FALSE(ParseFileVersion(std::span(memory).subspan(kRecordSize)).has_value());
}

}  // namespace
}  // namespace lexenta::test
