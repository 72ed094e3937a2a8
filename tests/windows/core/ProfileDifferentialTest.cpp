// Our settings code against the profile functions of the system it runs on (Wine's, under wine64):
// over seed files of every kind of odd line and over seeded random mutations of them,
//   - our reads give what GetPrivateProfileStringW gives;
//   - after our save, GetPrivateProfileStringW reads the values we saved, and every other key as it
//     reads it after WritePrivateProfileStringW saved the same values;
//   - each write changed the file in one place only: the value of one line, or whole new lines.
// The program carries a manifest that makes UTF-8 its code page, so that the system reads files
// without a byte-order mark as UTF-8, as we do.
#include "TestFiles.h"
#include "core/IniEncoding.h"
#include "core/IniFile.h"
#include "core/IniLine.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <functional>
#include <iostream>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace lexenta {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;
using test::ReadBytes;
using test::TemporaryFolder;
using test::WriteBytes;

constexpr std::string_view kMissing = "\x01missing";
constexpr DWORD kBuffer = 2048;  // what the program's reads hand the system

struct Probe {
    std::string section;
    std::string key;
};

const std::vector<Probe>& Probes()
{
    static const std::vector<Probe> probes = [] {
        std::vector<Probe> list;
        for (const char* section : {"FormPos", "Dic", "S"})
            for (const char* key : {"Left", "Top", "LastDic", "k"})
                list.push_back({section, key});
        list.push_back({"FormPos]", "k"});
        list.push_back({"", "k"});
        return list;
    }();
    return probes;
}

struct Save {
    std::string section;
    std::string key;
    std::string value;
};

const std::vector<Save> kSaves{{"FormPos", "Left", "-1234"}, {"FormPos", "Top", "567"}, {"Dic", "LastDic", "3"}};

std::wstring Wide(std::string_view utf8)
{
    std::wstring wide(utf8.size() + 1, L'\0');
    const int length = ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(),
                                             static_cast<int>(wide.size()));
    wide.resize(static_cast<std::size_t>(length));
    return wide;
}

std::string Utf8(std::wstring_view wide)
{
    std::string utf8(wide.size() * 3 + 1, '\0');
    const int length = ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), utf8.data(),
                                             static_cast<int>(utf8.size()), nullptr, nullptr);
    utf8.resize(static_cast<std::size_t>(length));
    return utf8;
}

std::string SystemRead(const fs::path& file, const Probe& probe)
{
    wchar_t buffer[kBuffer];
    const DWORD length = ::GetPrivateProfileStringW(Wide(probe.section).c_str(), Wide(probe.key).c_str(),
                                                    Wide(kMissing).c_str(), buffer, kBuffer, file.c_str());
    return Utf8({buffer, length});
}

bool SystemWrite(const fs::path& file, const Save& save)
{
    return ::WritePrivateProfileStringW(Wide(save.section).c_str(), Wide(save.key).c_str(), Wide(save.value).c_str(),
                                        file.c_str());
}

std::string Escaped(std::string_view bytes)
{
    std::string text;
    for (unsigned char c : bytes) {
        if (c >= 0x20 && c < 0x7f && c != '\\') {
            text += static_cast<char>(c);
        } else {
            char hex[5];
            std::snprintf(hex, sizeof hex, "\\x%02x", c);
            text += hex;
        }
    }
    return text;
}

// A file's code units as we and the system split them into lines: bytes, or UTF-16 units after
// the byte-order mark.
std::u16string UnitsOf(std::string_view bytes)
{
    std::u16string units;
    const bool utf16 = bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF");
    const bool littleEndian = bytes.starts_with("\xFF\xFE");
    if (!utf16) {
        for (unsigned char c : bytes)
            units += static_cast<char16_t>(c);
        return units;
    }
    for (std::size_t i = 2; i + 1 < bytes.size(); i += 2) {
        const auto first = static_cast<unsigned char>(bytes[i]);
        const auto second = static_cast<unsigned char>(bytes[i + 1]);
        units += static_cast<char16_t>(littleEndian ? first | (second << 8) : (first << 8) | second);
    }
    return units;
}

bool HasLineBreak(std::u16string_view units)
{
    return units.find_first_of(u"\r\n") != std::u16string_view::npos;
}

// Whether `after` is `before` with one change a write of `save` may make: the text of one line
// after its '=' replaced by the value (or "=value" put after a line without one), or whole lines
// of the key, or of its section and key, added.
bool IsOneWriteOf(std::string_view beforeBytes, std::string_view afterBytes, const Save& save)
{
    const std::u16string before = UnitsOf(beforeBytes);
    const std::u16string after = UnitsOf(afterBytes);
    if (before == after)
        return true;  // the value was there already
    const std::u16string value(save.value.begin(), save.value.end());
    const std::u16string keyLine = std::u16string(save.key.begin(), save.key.end()) + u"=" + value;
    const std::u16string header = u"[" + std::u16string(save.section.begin(), save.section.end()) + u"]";
    std::vector<std::pair<std::u16string, bool>> changes{{value, true}, {u"=" + value, true}};
    for (std::u16string ending : {u"\r\n", u"\n", u"\r"}) {
        for (const std::u16string& lines : {keyLine + ending, header + ending + keyLine + ending}) {
            changes.push_back({lines, false});
            changes.push_back({ending + lines, false});
        }
    }
    std::size_t common = 0;
    while (common < before.size() && common < after.size() && before[common] == after[common])
        ++common;
    for (const auto& [inserted, replaces] : changes) {
        if (inserted.size() > after.size())
            continue;
        for (std::size_t at = common >= inserted.size() ? common - inserted.size() : 0; at <= common; ++at) {
            if (at + inserted.size() > after.size() || after.compare(at, inserted.size(), inserted) != 0)
                continue;
            const std::size_t tail = after.size() - at - inserted.size();
            if (tail > before.size() || before.size() - tail < at)
                continue;
            const std::size_t removedEnd = before.size() - tail;
            if (before.compare(0, at, after, 0, at) != 0 ||
                before.compare(removedEnd, tail, after, at + inserted.size(), tail) != 0)
                continue;
            const std::u16string_view removed = std::u16string_view(before).substr(at, removedEnd - at);
            if (replaces ? !HasLineBreak(removed) : removed.empty())
                return true;
        }
    }
    return false;
}

// Whether the system would find a section of the empty name in the file.
bool HoldsEmptySectionName(std::string_view bytes)
{
    const std::u16string units = UnitsOf(bytes);
    for (std::size_t pos = bytes.starts_with("\xEF\xBB\xBF") ? 3 : 0; pos < units.size();) {
        const IniLine line = ParseIniLine(units, pos);
        if (line.kind == IniLineKind::Section && line.nameBegin == line.nameEnd)
            return true;
        pos = line.next;
    }
    return false;
}

enum class HeaderReading { Same, AnotherName, NoSection };

// How Wine reads a header line that we read as a section: its name runs to the line's LAST ']',
// and a line without one opens no section at all.
HeaderReading WinesReadingOf(std::u16string_view units, const IniLine& line)
{
    const std::u16string_view rest = units.substr(line.first, line.end - line.first);
    const std::size_t first = rest.find(u']');
    if (first == std::u16string_view::npos)
        return HeaderReading::NoSection;
    return rest.find(u']', first + 1) == std::u16string_view::npos ? HeaderReading::Same : HeaderReading::AnotherName;
}

// Whether the file holds a header that Wine reads in the way given.
bool HoldsHeaderWineReadsAs(std::string_view bytes, HeaderReading reading)
{
    const std::u16string units = UnitsOf(bytes);
    for (std::size_t pos = bytes.starts_with("\xEF\xBB\xBF") ? 3 : 0; pos < units.size();) {
        const IniLine line = ParseIniLine(units, pos);
        if (line.kind == IniLineKind::Section && WinesReadingOf(units, line) == reading)
            return true;
        pos = line.next;
    }
    return false;
}

bool EndsInsideASequence(std::string_view bytes)
{
    if (bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF"))
        return false;
    const std::u16string units = UnitsOf(bytes);
    return IniReaderEnd(units, IniEncoding::EightBit) < units.size();
}

// Where Wine is known to differ from Windows, or its save from the in-place save of Windows, and
// we follow Windows.
struct ExpectedDifference {
    const char* name;
    const char* why;
};

// Windows keeps the keys before the first header out of every section and gives `[]` the empty
// name; Wine's own conformance test marks this todo_wine. Wine finds the empty name's keys among
// those before the first header instead.
constexpr ExpectedDifference kEmptySectionRead{"EmptySectionName",
                                               "keys before the first header are in no section; [] is the empty one"};
// Windows ends a section name at its first ']' (`[FormPos]x]` is FormPos) and reads a header
// line without one as a section named to the line's end (`[FormPos` is FormPos); Wine takes the
// name to the last ']' and reads a line without one as a key. So a file with such a header gives
// other values and other saves under Wine.
constexpr ExpectedDifference kFirstBracket{"SectionNameEndsAtTheFirstBracket", "a section name ends at its first ]"};
constexpr ExpectedDifference kUnclosedHeader{"HeaderWithoutBracketOpensASection",
                                             "a header without ] names a section to the line's end"};

// The header rule Wine reads a file by otherwise than Windows, if any.
const ExpectedDifference* HeaderDifferenceIn(std::string_view bytes)
{
    if (HoldsHeaderWineReadsAs(bytes, HeaderReading::AnotherName))
        return &kFirstBracket;
    if (HoldsHeaderWineReadsAs(bytes, HeaderReading::NoSection))
        return &kUnclosedHeader;
    return nullptr;
}

// When Wine rewrites a file, it writes the empty-named section's keys without their header, so
// that they join the section before. Windows edits its files in place, as we do.
constexpr ExpectedDifference kEmptySectionDropped{"EmptySectionHeaderDroppedByWinesSave", "a save keeps the [] header"};

// Wine's save rewrites the whole file from what it read, names and values cut at a NUL: blanks
// before the NUL then end the line, and a reader trims them, so the rewritten file reads other
// names and values than the file did (Wine may not even read back what it saved). Windows edits
// the file in place, as we do: there is nothing to compare with then.
constexpr ExpectedDifference kWinesRewrite{"WinesSaveCutsAtNul", "a save keeps every byte it does not write"};
// A file that ends inside a broken UTF-8 sequence: the system reads the sequence with what follows
// it as one U+FFFD. Whatever a save adds after it shows more of those bytes, as it would with
// Windows' in-place save; Wine's rewrite stores the U+FFFD instead.
constexpr ExpectedDifference kBrokenEnd{"BrokenSequenceAtTheEnd", "bytes after the broken sequence are kept"};

struct Outcome {
    std::vector<std::string> disagreements;
    std::set<std::string> expectedDifferencesSeen;
};

// Runs every check on one file; `name` says which it is in reports.
void Compare(const fs::path& folder, int number, const std::string& name, const std::string& bytes, Outcome& outcome)
{
    const fs::path ours = folder / ("case" + std::to_string(number) + ".ini");
    const fs::path theirs = folder / ("case" + std::to_string(number) + "-system.ini");
    WriteBytes(ours, bytes);
    WriteBytes(theirs, bytes);
    auto disagree = [&](const std::string& what) {
        outcome.disagreements.push_back(name + ": " + what + "\n    file: " + Escaped(bytes));
    };

    const ExpectedDifference* headerDifference = HeaderDifferenceIn(bytes);
    {
        const IniFile ini(ours);
        for (const Probe& probe : Probes()) {
            const std::string mine = ini.ReadString(probe.section, probe.key, kMissing);
            const std::string system = SystemRead(ours, probe);
            if (mine == system)
                continue;
            if (probe.section.empty() || headerDifference) {
                outcome.expectedDifferencesSeen.insert(headerDifference ? headerDifference->name
                                                                        : kEmptySectionRead.name);
                continue;
            }
            disagree("[" + probe.section + "] " + probe.key + ": we read \"" + Escaped(mine) + "\", the system \"" +
                     Escaped(system) + "\"");
        }
    }

    for (const Save& save : kSaves) {
        const std::string before = ReadBytes(ours);
        IniFile ini(ours);
        ini.WriteString(save.section, save.key, save.value);
        ini.UpdateFile();
        if (!IsOneWriteOf(before, ReadBytes(ours), save))
            disagree("writing " + save.key + " changed more than one place: " + Escaped(ReadBytes(ours)));
        if (!SystemWrite(theirs, save))
            disagree("the system could not save " + save.key);
    }
    bool theirsReadsBack = true;
    for (const Save& save : kSaves) {
        const std::string system = SystemRead(ours, {save.section, save.key});
        if (system != save.value && headerDifference)
            outcome.expectedDifferencesSeen.insert(headerDifference->name);
        else if (system != save.value)
            disagree("after our save the system reads " + save.key + " as \"" + Escaped(system) + "\", not " +
                     save.value + "; saved: " + Escaped(ReadBytes(ours)));
        theirsReadsBack = theirsReadsBack && SystemRead(theirs, {save.section, save.key}) == save.value;
    }
    for (const Probe& probe : Probes()) {
        const std::string afterOurs = SystemRead(ours, probe);
        const std::string afterTheirs = SystemRead(theirs, probe);
        if (afterOurs == afterTheirs)
            continue;
        const ExpectedDifference* expected = headerDifference               ? headerDifference
                                             : HoldsEmptySectionName(bytes) ? &kEmptySectionDropped
                                             : !theirsReadsBack || bytes.find('\0') != std::string::npos
                                                 ? &kWinesRewrite
                                             : EndsInsideASequence(bytes) ? &kBrokenEnd
                                                                          : nullptr;
        if (expected) {
            outcome.expectedDifferencesSeen.insert(expected->name);
            continue;
        }
        disagree("after the saves the system reads [" + probe.section + "] " + probe.key + " as \"" +
                 Escaped(afterOurs) + "\" from ours, \"" + Escaped(afterTheirs) +
                 "\" from its own; ours: " + Escaped(ReadBytes(ours)) + "; its own: " + Escaped(ReadBytes(theirs)));
    }
    fs::remove(ours);
    fs::remove(theirs);
}

std::string Utf16Le(std::u16string_view text)
{
    return test::Utf16LeWithBom(text);
}

const std::u16string kLoneSurrogate(1, char16_t{0xD800});

struct Seed {
    std::string name;
    std::string bytes;
};

const std::vector<Seed>& Seeds()
{
    static const std::vector<Seed> seeds{
        {"CrLf", "[FormPos]\r\nLeft=10\r\nTop=20\r\n\r\n[Dic]\r\nLastDic=2\r\n"},
        {"LoneCr", "[FormPos]\rLeft=10\rTop=20\r[Dic]\rLastDic=2\r"},
        {"NoFinalEnding", "[FormPos]\nLeft=1"},
        {"Empty", ""},
        {"OtherSectionsOnly", "; kept\n[S]\nk=v\n"},
        {"ControlBlanksAndCtrlZ",
         "[FormPos]\nLeft=1\x1a\n\x0bTop\x0c= 2 \x1a\n\x1a[Dic]\x1a\nLastDic=\t3\x0b\n[S]\nk=\x1a\"q\"\x0c\n"},
        {"TwoClosingBrackets", "[FormPos]]\nLeft=1\n[FormPos]\nTop=2\n[Dic] x ]\nLastDic=3\n[Dic]\n"},
        {"HeaderWithoutBracket", "[Dic]\nLastDic=1\n[FormPos\nLeft=5\nTop=6\n[S\nk=7\n"},
        {"KeyWithoutEquals", "[FormPos]\nLeft\nLeft=5\nTop \x1a\nTop=6\n[Dic]\nLastDic\n[S]\nk\n"},
        {"Nul", "[FormPos]\nLe\0ft=1\nLeft\0x=2\nTop=3\0 4\n[Dic\0x]\nLastDic=5\n[S]\nk=\"6\0\"\n"s},
        {"InvalidUtf8WithBom", "\xEF\xBB\xBF[FormPos]\nLeft=1\xE9\n[S]\nk=\xE0\x80z\xF4\x90\x80\n"},
        {"InvalidUtf8", "[S]\nk=caf\xE9!\n[FormPos\xC3]\nLeft=\xED\xA0\x80\n[Dic]\nLastDic=\xF0]"},
        {"Utf8", "[S]\nk=\xED\x95\x9C\xEA\xB8\x80\n[FormPos]\nLeft=1\n"},
        {"Utf16LittleEndian",
         Utf16Le(u"[FormPos]\r\nLeft=-120\r\nTop=80\r\n[S]\r\nk=\uD55C\uAE00 \U0001F600\r\nLastDic=" + kLoneSurrogate +
                 u"\r\n")},
        {"Utf16LittleEndianOdd", Utf16Le(u"[Dic]\r\nLastDic\r\n[FormPos]]\r\nLeft=\x1a"
                                         u"5\r\n[S]\r\n\x0bk\x0c=\"\"\"\r\n")},
        {"Quotes", "[S]\nk=\"a b\"\n[FormPos]\nLeft='7'\nTop=\"\"\"\n[Dic]\nLastDic=\"3\n"},
        {"Cut2047", "[S]\nk=\"" + std::string(2047, 'v') + "\"\n[FormPos]\nLeft=" + std::string(3000, '1') +
                        "\nTop=\"" + std::string(2046, 't') + "\"\n[Dic]\nLastDic='" + std::string(2048, 'd') +
                        "'\n[FormPos]]\nk=" + std::string(2047, 'k') + "\n"},
        {"Cut2047Utf16", Utf16Le(u"[S]\r\nk=\"" + std::u16string(2047, u'\uD55C') + u"\"\r\n")},
        {"EmptySectionName", "k=0\n[]\nk=2\n[FormPos]\nLeft=1\n"},
        {"EmptySectionNameBeforeOurs", "[S]\nk=1\n[ ]\nLeft=4\n"},
        {"CaseAndDuplicates", "[formpos]\nLEFT=1\n[FormPos]\nTop=2\n[DIC]\n[dic]\nLastDic=3\n"},
        {"Comments", "; c\n[FormPos]\n;Left=9\nLeft=1\n# x\n[Dic]\n"},
        {"KeysBeforeAnySection", "Left=1\nk=2\n[S]\n"},
        {"BlankBeforeNulInAName", "[FormPos]\nLeft\x0c\0x=2\n"s},
        {"BrokenSequenceAtTheEnd", "[S]\nk=\xE0\x80z\xF4\x90\x80"},
    };
    return seeds;
}

TEST(ProfileDifferentialTest, SeedFilesAgree)
{
    TemporaryFolder folder;
    Outcome outcome;
    int number = 0;
    for (const Seed& seed : Seeds())
        Compare(folder.Path(), number++, seed.name, seed.bytes, outcome);
    for (const std::string& disagreement : outcome.disagreements)
        ADD_FAILURE() << disagreement;
    // The list of expected differences stays true: each shows where its seed says.
    for (const ExpectedDifference& difference :
         {kEmptySectionRead, kEmptySectionDropped, kFirstBracket, kUnclosedHeader, kWinesRewrite, kBrokenEnd}) {
        EXPECT_TRUE(outcome.expectedDifferencesSeen.count(difference.name))
            << difference.name << " (" << difference.why << ") no longer shows";
        std::cout << "expected difference from Wine: " << difference.name << ": " << difference.why << "\n";
    }
}

// Small changes of the kinds that matter to the rules, at random places of a seed.
class Mutator {
public:
    explicit Mutator(std::uint32_t seed) : random_(seed) {}

    std::string Mutate(const std::string& bytes)
    {
        const bool utf16 = bytes.starts_with("\xFF\xFE");
        std::u16string units = utf16 ? UnitsOf(bytes) : std::u16string(bytes.begin(), bytes.end());
        if (!utf16) {
            for (char16_t& unit : units)
                unit = static_cast<unsigned char>(unit);
        }
        const int count = Pick(1, 4);
        for (int i = 0; i < count; ++i)
            MutateOnce(units, utf16);
        if (utf16)
            return test::Utf16LeWithBom(units);
        std::string result;
        for (char16_t unit : units)
            result += static_cast<char>(unit & 0xFF);
        return result;
    }

private:
    int Pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }

    void MutateOnce(std::u16string& units, bool utf16)
    {
        static const std::vector<std::u16string> tokens{
            u"[",        u"]",     u"=",         u"\r",    u"\n",   u"\r\n",
            u" ",        u"\t",    u"\x0b",      u"\x0c",  u"\x1a", std::u16string(1, u'\0'),
            u"\"",       u"'",     u";",         u"Left",  u"Top",  u"LastDic",
            u"FormPos",  u"Dic",   u"[FormPos]", u"[Dic]", u"[]",   u"Left=",
            u"\nLeft\n", u"\nTop", u"[S]\nk",    u"k=",    u"5"};
        static const std::vector<std::u16string> utf8Tokens{
            u"\xE9", u"\xC3\xA9", u"\xF0\x9F", u"\xED\xA0\x80", u"\xEF\xBB\xBF", u"\xE0\x80", u"\xF4\x90\x80\x80"};
        static const std::vector<std::u16string> utf16Tokens{kLoneSurrogate, std::u16string(1, char16_t{0xDC00}),
                                                             u"\uD55C", u"\uFFFD", u"\U0001F600"};
        const std::size_t at = units.empty() ? 0 : static_cast<std::size_t>(Pick(0, static_cast<int>(units.size())));
        switch (Pick(0, 5)) {
        case 0:
        case 1:
            units.insert(at, tokens[static_cast<std::size_t>(Pick(0, static_cast<int>(tokens.size()) - 1))]);
            break;
        case 2: {
            const auto& extra = utf16 ? utf16Tokens : utf8Tokens;
            units.insert(at, extra[static_cast<std::size_t>(Pick(0, static_cast<int>(extra.size()) - 1))]);
            break;
        }
        case 3:
            units.erase(at, static_cast<std::size_t>(Pick(1, 4)));
            break;
        case 4:
            if (at < units.size())
                units[at] = static_cast<char16_t>(units[at] ^ 0x20);  // flips the case of a letter
            break;
        default: {
            // Another line of the file once more, elsewhere.
            const std::size_t from = units.rfind(u'\n', at);
            const std::size_t start = from == std::u16string::npos ? 0 : from + 1;
            const std::size_t end = units.find(u'\n', at);
            const std::u16string line =
                units.substr(start, (end == std::u16string::npos ? units.size() : end + 1) - start);
            units.insert(static_cast<std::size_t>(Pick(0, static_cast<int>(units.size()))), line);
            break;
        }
        }
    }

    std::mt19937 random_;
};

TEST(ProfileDifferentialTest, RandomMutationsAgree)
{
    constexpr std::uint32_t kSeed = 20240611;
    constexpr int kFiles = 2000;
    TemporaryFolder folder;
    Mutator mutator(kSeed);
    std::mt19937 choose(kSeed);
    Outcome outcome;
    for (int number = 0; number < kFiles; ++number) {
        const Seed& seed = Seeds()[choose() % Seeds().size()];
        std::string bytes = mutator.Mutate(seed.bytes);
        // A file that a mutation made start like UTF-16 gets an even number of bytes: with an odd
        // one, Wine reads half a character past its buffer, whatever that memory holds.
        if ((bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF")) && bytes.size() % 2 != 0)
            bytes += '\n';
        Compare(folder.Path(), number, seed.name + " mutation " + std::to_string(number), bytes, outcome);
        if (outcome.disagreements.size() >= 20)
            break;
    }
    for (const std::string& disagreement : outcome.disagreements)
        ADD_FAILURE() << disagreement;
}

}  // namespace
}  // namespace lexenta
