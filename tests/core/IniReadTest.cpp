#include "TestFiles.h"
#include "core/IniFile.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace lexenta {
namespace {

using test::TemporaryFolder;
using test::Utf16LeWithBom;
using test::WriteBytes;
using namespace std::string_literals;

constexpr std::string_view kDefault = "<default>";

struct ReadCase {
    std::string name;
    std::string file;
    std::string section;
    std::string key;
    std::string expected;
};

void PrintTo(const ReadCase& c, std::ostream* out)
{
    *out << c.name;
}

class IniReadTest : public ::testing::TestWithParam<ReadCase> {};

TEST_P(IniReadTest, FindsTheValueTheWindowsRulesGive)
{
    const ReadCase& c = GetParam();
    TemporaryFolder folder;
    WriteBytes(folder / "settings.ini", c.file);
    const IniFile ini(folder / "settings.ini");
    EXPECT_EQ(ini.ReadString(c.section, c.key, kDefault), c.expected);
}

const std::string kLongValue(3000, 'v');

std::string Repeated(std::string_view text, int times)
{
    std::string repeated;
    for (int i = 0; i < times; ++i)
        repeated += text;
    return repeated;
}

const std::string kLongKorean = Repeated("\xED\x95\x9C", 2100);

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
        ReadCase{"QuotesRemovedBeforeTheCut", "[S]\nk=\"" + kLongValue + "\"\n", "S", "k", kLongValue.substr(0, 2047)},
        // The quotes go inside Windows' buffer of 2048: a quoted text that fills it exactly loses
        // its last character with the closing quote.
        ReadCase{"QuotedValueOf2046", "[S]\nk=\"" + kLongValue.substr(0, 2046) + "\"\n", "S", "k",
                 kLongValue.substr(0, 2046)},
        ReadCase{"QuotedValueOf2047", "[S]\nk=\"" + kLongValue.substr(0, 2047) + "\"\n", "S", "k",
                 kLongValue.substr(0, 2046)},
        ReadCase{"QuotedValueOf2048", "[S]\nk=\"" + kLongValue.substr(0, 2048) + "\"\n", "S", "k",
                 kLongValue.substr(0, 2047)},
        ReadCase{"CutCountsCharactersNotBytes", "[S]\nk=" + kLongKorean + "\n", "S", "k",
                 kLongKorean.substr(0, 3 * 2047)},
        // A section name ends at its first ']' and everything after it is ignored, as on Windows
        // (Wine takes the name to the last one).
        ReadCase{"SectionNameEndsAtTheFirstBracket", "[FormPos]]\nLeft=1\n", "FormPos", "Left", "1"},
        ReadCase{"NothingAfterTheFirstBracketIsPartOfTheName", "[FormPos]]\nLeft=1\n", "FormPos]", "Left",
                 std::string(kDefault)},
        ReadCase{"TextAfterTheBracketIgnored", "[ S ] x ]\nk=1\n", "S", "k", "1"},
        // Windows trims every control blank and the DOS end-of-file mark, not only space and tab.
        ReadCase{"CtrlZAfterValue", "[S]\nLeft=1\x1a\n", "S", "Left", "1"},
        ReadCase{"ControlBlanksAroundNames", "\x0b[\x0cS\x1a]\x1a\n\x0c k\x0b= \x1a v \x0b\n", "S", "k", "v"},
        ReadCase{"QuotesInsideControlBlanks", "[S]\nk=\x1a'x'\x0c\n", "S", "k", "x"},
        ReadCase{"AskedNamesTrimmedToo", "[S]\nk=1\n", " S\t", "\tk ", "1"},
        // A NUL ends a name or a value as it ends a string for Windows.
        ReadCase{"NulEndsAKeyName", "[S]\nk\0junk=1\n"s, "S", "k", "1"},
        ReadCase{"NulEndsASectionName", "[S\0junk]\nk=1\n"s, "S", "k", "1"},
        ReadCase{"NulEndsAValue", "[S]\nk=1\0 2\n"s, "S", "k", "1"},
        ReadCase{"NulBeforeTheClosingQuote", "[S]\nk=\"1\0\"\n"s, "S", "k", "\"1"},
        // The empty name is a section of its own; keys before the first header belong to none.
        ReadCase{"EmptySectionName", "k=0\n[]\nk=2\n", "", "k", "2"},
        ReadCase{"KeysBeforeAnyHeaderAreInNoSection", "k=0\n[S]\n", "", "k", std::string(kDefault)},
        ReadCase{"FirstSectionWins", "[S]\nk=1\n[s]\nk=2\nj=3\n", "S", "j", std::string(kDefault)},
        ReadCase{"FirstKeyWins", "[S]\nK=1\nk=2\n", "S", "k", "1"},
        ReadCase{"CommentIsNoKey", "[S]\n;k=1\n  ;k=2\nk=3\n", "S", "k", "3"},
        // A line without '=' is a key without a value: it reads as missing and hides later ones.
        ReadCase{"LineWithoutEqualsHidesALaterKey", "[S]\nk\nk=4\n", "S", "k", std::string(kDefault)},
        // A header line without ']' still opens a section, named up to the line's end, as on Windows
        // (Wine takes it for a key line).
        ReadCase{"HeaderWithoutBracketOpensASection", "[B\nk=4\n", "B", "k", "4"},
        ReadCase{"HeaderWithoutBracketNamedWithoutTrailingBlanks", "[A]\n[ B \t\nk=4\n", "B", "k", "4"},
        ReadCase{"HeaderWithoutBracketEndsThePreviousSection", "[A]\n[B\nk=4\n", "A", "k", std::string(kDefault)},
        ReadCase{"KeyOfAnotherSection", "[A]\nk=1\n[B]\nj=2\n", "B", "k", std::string(kDefault)},
        ReadCase{"KeyBeforeAnySection", "k=1\n[S]\n", "S", "k", std::string(kDefault)},
        ReadCase{"MissingSection", "[A]\nk=1\n", "S", "k", std::string(kDefault)},
        ReadCase{"CrLfEndings", "[A]\r\nk=1\r\n[S]\r\nk=2\r\n", "S", "k", "2"},
        ReadCase{"LoneCrEndings", "[A]\rk=1\r[S]\rk=2\r", "S", "k", "2"},
        ReadCase{"MixedEndingsAndNoFinalEnding", "[A]\r\nk=1\r[S]\nk=2", "S", "k", "2"},
        // Files without a byte-order mark are UTF-8, as the desktop's text is; bytes that are not
        // read as U+FFFD, one for each broken sequence, as Windows converts them.
        ReadCase{"FileWithoutBomIsUtf8", "[S]\nk=caf\xC3\xA9\n", "S", "k", "caf\xC3\xA9"},
        ReadCase{"InvalidUtf8ReadAsReplacement", "[S]\nk=caf\xE9!\n", "S", "k", "caf\xEF\xBF\xBD!"},
        ReadCase{"InvalidUtf8WithBomReadAsReplacement", "\xEF\xBB\xBF[S]\nk=a\xE0\x80z\xF4\x90\x80\n", "S", "k",
                 "a\xEF\xBF\xBDz\xEF\xBF\xBD\xEF\xBF\xBD"},
        ReadCase{"TruncatedSequenceAtTheEndTakesTheRest", "[S]\nk=\xF0]\n", "S", "k", "\xEF\xBF\xBD"},
        ReadCase{"Utf8WithBom", "\xEF\xBB\xBF[S]\nk=\xED\x95\x9C\n", "S", "k", "\xED\x95\x9C"},
        ReadCase{"Utf16BigEndianWithBom", "\xFE\xFF\0[\0S\0]\0\n\0k\0=\xD5\x5C"s, "S", "k", "\xED\x95\x9C"}),
    [](const ::testing::TestParamInfo<ReadCase>& info) { return info.param.name; });

// A settings file as the Windows build of the program leaves it: UTF-16 with CRLF endings.
TEST(IniReadWindowsFileTest, ReadsUtf16LittleEndianWithCrLf)
{
    TemporaryFolder folder;
    WriteBytes(folder / "Lexenta.exe.ini",
               Utf16LeWithBom(
                   u"[FormPos]\r\nLeft=-120\r\nTop=80\r\n\r\n[Dic]\r\nLastDic=2\r\nName=\uD55C\uAE00 \U0001F600\r\n"));
    const IniFile ini(folder / "Lexenta.exe.ini");
    EXPECT_EQ(ini.ReadInteger("FormPos", "Left", 7), -120);
    EXPECT_EQ(ini.ReadInteger("formpos", "top", 7), 80);
    EXPECT_EQ(ini.ReadInteger("Dic", "LastDic", 7), 2);
    EXPECT_EQ(ini.ReadString("Dic", "Name", ""), "\xED\x95\x9C\xEA\xB8\x80 \xF0\x9F\x98\x80");
}

TEST(IniReadUnavailableTest, MissingOrUnreadableFileGivesDefaults)
{
    TemporaryFolder folder;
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
    while (content.size() < 10 * 1024 * 1024)
        content += "Key" + std::to_string(content.size()) + "=some value\n";
    content += "[Dic]\nLastDic=4\n";
    WriteBytes(folder / "big.ini", content);

    IniFile ini(folder / "big.ini");
    EXPECT_EQ(ini.ReadInteger("Dic", "LastDic", 0), 4);
    ini.WriteInteger("Dic", "LastDic", 3);
    ini.UpdateFile();
    content.replace(content.size() - 2, 1, "3");
    EXPECT_EQ(test::ReadBytes(folder / "big.ini"), content);
}

}  // namespace
}  // namespace lexenta
