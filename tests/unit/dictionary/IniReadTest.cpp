/*
 * Pins down how IniFile reads settings: the matching of names, quotes, comments, line endings,
 * encodings and the length limit. The table of cases writes raw bytes to a file, opens it and
 * compares one looked-up value. The separate tests cover a Windows-style UTF-16 file, files that
 * cannot be read, and a very large file that is also changed and written back.
 */
#include "dictionary/IniFile.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace lexenta {
namespace {

using test::TemporaryFolder;
using test::Utf16LeWithBom;
using test::WriteBytes;
using namespace std::string_literals;

// Appears in none of the files, so a result equal to it means that the key was not found, as
// opposed to found and empty.
constexpr std::string_view kDefault = "<default>";

// The bytes of a file, the section and key to look up, and the value expected. The strings are
// std::string so that a file may hold zero bytes.
struct ReadCase {
    std::string name;
    std::string file;
    std::string section;
    std::string key;
    std::string expected;
};

// Keeps failure messages to the case name; the file contents can be thousands of bytes long.
void PrintTo(const ReadCase& c, std::ostream* out)
{
    *out << c.name;
}


class IniReadTest : public ::testing::TestWithParam<ReadCase> {};

TEST_P(IniReadTest, FindsTheValueTheWindowsRulesGive)
{
    const ReadCase& c = GetParam();
    TemporaryFolder folder;
    // Written in binary mode, so line endings and byte-order marks reach the reader exactly as the
    // case spells them.
    WriteBytes(folder / "settings.ini", c.file);
    const IniFile ini(folder / "settings.ini");
    EXPECT_EQ(ini.ReadString(c.section, c.key, kDefault), c.expected);
}

// Longer than the limit of 2047, so the cut must show.
const std::string kLongValue(3000, 'v');

// Some cases depend on the order of the rules. In QuotesRemovedBeforeTheCut the raw value has 3002
// characters: cutting first would leave a lone opening quote and 2046 letters, while removing the
// quotes first gives 2047 letters. In FirstSectionWins, [s] is the same name as [S], so its key j
// is out of reach and the default comes back. The UTF-16 case needs the s suffix, since a plain
// literal would end at the first zero byte; its bytes D5 5C are U+D55C, which is ED 95 9C in
// UTF-8.
INSTANTIATE_TEST_SUITE_P(
    Rules, IniReadTest,
    ::testing::Values(
        ReadCase{"NamesIgnoreCase", "[formpos]\nLEFT=5\n", "FormPos", "Left", "5"},
        ReadCase{"NamesIgnoreBlanksAround", "  [ FormPos ]  \n \t Left \t=  5 \t\n", "FormPos", "Left", "5"},
        ReadCase{"ValueKeepsInnerBlanksAndEquals", "[S]\nk=  a = b  \n", "S", "k", "a = b"},
        ReadCase{"DoubleQuotesRemoved", "[S]\nk= \"  a b  \" \n", "S", "k", "  a b  "},
        ReadCase{"SingleQuotesRemoved", "[S]\nk='x'\n", "S", "k", "x"},
        ReadCase{"OnlyOnePairOfQuotesRemoved", "[S]\nk=\"\"x\"\"\n", "S", "k", "\"x\""},
        ReadCase{"MismatchedQuotesKept", "[S]\nk=\"x'\n", "S", "k", "\"x'"},
        ReadCase{"LoneQuoteKept", "[S]\nk=\"\n", "S", "k", "\""},
        ReadCase{"EmptyQuotesAreAnEmptyValue", "[S]\nk=\"\"\n", "S", "k", ""},
        ReadCase{"PresentEmptyValueIsNotTheDefault", "[S]\nk=\n", "S", "k", ""},
        ReadCase{"LongValueCutTo2047", "[S]\nk=" + kLongValue + "\n", "S", "k", kLongValue.substr(0, 2047)},
        ReadCase{"QuotesRemovedBeforeTheCut", "[S]\nk=\"" + kLongValue + "\"\n", "S", "k",
                 kLongValue.substr(0, 2047)},
        ReadCase{"FirstSectionWins", "[S]\nk=1\n[s]\nk=2\nj=3\n", "S", "j", std::string(kDefault)},
        ReadCase{"FirstKeyWins", "[S]\nK=1\nk=2\n", "S", "k", "1"},
        ReadCase{"CommentIsNoKey", "[S]\n;k=1\n  ;k=2\nk=3\n", "S", "k", "3"},
        ReadCase{"LineWithoutEqualsIsNoKey", "[S]\nk\nk=4\n", "S", "k", "4"},
        ReadCase{"KeyOfAnotherSection", "[A]\nk=1\n[B]\nj=2\n", "B", "k", std::string(kDefault)},
        ReadCase{"KeyBeforeAnySection", "k=1\n[S]\n", "S", "k", std::string(kDefault)},
        ReadCase{"MissingSection", "[A]\nk=1\n", "S", "k", std::string(kDefault)},
        ReadCase{"CrLfEndings", "[A]\r\nk=1\r\n[S]\r\nk=2\r\n", "S", "k", "2"},
        ReadCase{"LoneCrEndings", "[A]\rk=1\r[S]\rk=2\r", "S", "k", "2"},
        ReadCase{"MixedEndingsAndNoFinalEnding", "[A]\r\nk=1\r[S]\nk=2", "S", "k", "2"},
        ReadCase{"EightBitBytesAsTheyAre", "[S]\nk=caf\xE9\n", "S", "k", "caf\xE9"},
        ReadCase{"Utf8WithBom", "\xEF\xBB\xBF[S]\nk=\xED\x95\x9C\n", "S", "k", "\xED\x95\x9C"},
        ReadCase{"Utf16BigEndianWithBom", "\xFE\xFF\0[\0S\0]\0\n\0k\0=\xD5\x5C"s, "S", "k",
                 "\xED\x95\x9C"}),
    [](const ::testing::TestParamInfo<ReadCase>& info) { return info.param.name; });

// A settings file as the Windows build of the program leaves it: UTF-16 with CRLF endings.
TEST(IniReadWindowsFileTest, ReadsUtf16LittleEndianWithCrLf)
{
    TemporaryFolder folder;
    // The name holds two characters of one UTF-16 unit each and one beyond U+FFFF, which takes a
    // surrogate pair. The pair must become a single four-byte UTF-8 sequence, F0 9F 98 80, not two
    // of three bytes.
    WriteBytes(folder / "Lexenta.exe.ini",
               Utf16LeWithBom(u"[FormPos]\r\nLeft=-120\r\nTop=80\r\n\r\n[Dic]\r\nLastDic=2\r\nName=\uD55C\uAE00 \U0001F600\r\n"));
    const IniFile ini(folder / "Lexenta.exe.ini");
    // The fallback 7 differs from every number in the file, so a failed lookup cannot pass.
    EXPECT_EQ(ini.ReadInteger("FormPos", "Left", 7), -120);
    EXPECT_EQ(ini.ReadInteger("formpos", "top", 7), 80);
    EXPECT_EQ(ini.ReadInteger("Dic", "LastDic", 7), 2);
    EXPECT_EQ(ini.ReadString("Dic", "Name", ""), "\xED\x95\x9C\xEA\xB8\x80 \xF0\x9F\x98\x80");
}

TEST(IniReadUnavailableTest, MissingOrUnreadableFileGivesDefaults)
{
    TemporaryFolder folder;
    // Opening a file that does not exist is no error; lookups simply give the caller's default.
    const IniFile missing(folder / "absent.ini");
    EXPECT_EQ(missing.ReadString("Dic", "LastDic", kDefault), kDefault);
    EXPECT_EQ(missing.ReadInteger("Dic", "LastDic", -3), -3);

    // A folder cannot be read as a file, whoever runs the test.
    std::filesystem::create_directory(folder / "folder.ini");
    const IniFile unreadable(folder / "folder.ini");
    EXPECT_EQ(unreadable.ReadString("Dic", "LastDic", kDefault), kDefault);
}

// A grown file must still be read whole: the wanted key sits behind 10 MB of other content.
TEST(IniReadLargeFileTest, FindsKeysAfterTenMegabytes)
{
    TemporaryFolder folder;
    std::string content = "[Other]\n";
    // The current size makes each key unique: the first is Key8, because "[Other]\n" has eight
    // bytes. The loop ends once the text has reached 10485760 bytes.
    while (content.size() < 10 * 1024 * 1024)
        content += "Key" + std::to_string(content.size()) + "=some value\n";
    content += "[Dic]\nLastDic=4\n";
    WriteBytes(folder / "big.ini", content);

    IniFile ini(folder / "big.ini");
    EXPECT_EQ(ini.ReadInteger("Dic", "LastDic", 0), 4);
    // The same large file is then changed in one digit, which shows that saving keeps the
    // megabytes before it too.
    ini.WriteInteger("Dic", "LastDic", 3);
    ini.UpdateFile();
    // The text ends in "4\n", so the second byte from the end is the digit. The new value has the
    // same length, and everything else must match byte for byte.
    content.replace(content.size() - 2, 1, "3");
    EXPECT_EQ(test::ReadBytes(folder / "big.ini"), content);
}

}  // namespace
}  // namespace lexenta
