/*
 * Checks that IniFile changes a settings file only where a written key requires it, byte for byte.
 * Each case puts down an optional starting file, applies its assignments in memory, saves once
 * with UpdateFile and compares the whole file with the expected bytes. The values are then read
 * back through new IniFile objects, so writer and reader must agree on which line holds a key.
 * Encoding, byte-order mark, line endings, comments and the spelling of existing names have to
 * survive.
 */
#include "TestFiles.h"
#include "core/IniFile.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace lexenta {
namespace {

using test::ReadBytes;
using test::TemporaryFolder;
using test::Utf16LeWithBom;
using test::WriteBytes;

// One WriteString call. Text is UTF-8 even when the file is UTF-16, and names match whatever their
// case: writing DIC/lastdic changes the line LastDic=1 to LastDic=9 and keeps the file's spelling.
struct Assignment {
    std::string section;
    std::string key;
    std::string value;
};

struct WriteCase {
    std::string name;
    // An empty string is a different case from no value: it makes a file of zero bytes.
    std::optional<std::string> before;  // no file at all when empty
    // Applied in this order before a single save. The order decides where new keys and sections
    // land, since a later key joins a section that an earlier one created.
    std::vector<Assignment> writes;
    std::string after;
    // How lines end where the file has no line ending of its own yet.
    std::u16string_view newLines = u"\n";
};

// Prints the name alone, because the contents hold control characters, NULs and UTF-16 bytes that
// would garble the test output.
void PrintTo(const WriteCase& c, std::ostream* out)
{
    *out << c.name;
}

class IniWriteTest : public ::testing::TestWithParam<WriteCase> {};

TEST_P(IniWriteTest, ChangesOnlyTheBytesOfTheWrittenKeys)
{
    const WriteCase& c = GetParam();
    TemporaryFolder folder;
    const auto path = folder / "settings.ini";
    if (c.before)
        WriteBytes(path, *c.before);

    // The file has to be in place before this line. The line ending passed here matters only when
    // the file has none of its own to follow.
    IniFile ini(path, c.newLines);
    for (const Assignment& write : c.writes)
        ini.WriteString(write.section, write.key, write.value);
    // The assignments must stay in memory until UpdateFile. In cases without a starting file this
    // compares with an empty string, which is what ReadBytes has to give for the absent file.
    EXPECT_EQ(ReadBytes(path), c.before.value_or("")) << "written before UpdateFile";
    ini.UpdateFile();

    EXPECT_EQ(ReadBytes(path), c.after);
    // A new object for each value reads from the disk, not from the memory of the one that wrote.
    // This works because no case assigns the same key twice; otherwise the earlier value would no
    // longer be found.
    for (const Assignment& write : c.writes)
        EXPECT_EQ(IniFile(path).ReadString(write.section, write.key, "<default>"), write.value);
}

// A replacement drops everything after the '=', so "  LEFT = 10 ; old" becomes "  LEFT =-5". A new
// key goes right after the last key of its section, ahead of trailing comments and blank lines. A
// last line without an ending gets one when something is added behind it, but not when its value
// is replaced. In NameEndsAtNul the explicit length of 10 is needed, since a string built from the
// bare literal would stop at the NUL after k.
INSTANTIATE_TEST_SUITE_P(
    Rules, IniWriteTest,
    ::testing::Values(
        WriteCase{"ReplaceKeepsKeySpellingUpToEquals",
                  "[formpos]\n  LEFT = 10 ; old\nTop=20\n",
                  {{"FormPos", "Left", "-5"}},
                  "[formpos]\n  LEFT =-5\nTop=20\n"},
        WriteCase{"AddKeyAfterLastKeyOfSection",
                  "[FormPos]\nLeft=1\n; note\n\n[Dic]\nLastDic=2\n",
                  {{"FormPos", "Top", "7"}},
                  "[FormPos]\nLeft=1\nTop=7\n; note\n\n[Dic]\nLastDic=2\n"},
        WriteCase{"AddKeyToSectionWithoutKeys",
                  "[Dic]\n[FormPos]\nLeft=1\n",
                  {{"Dic", "LastDic", "3"}},
                  "[Dic]\nLastDic=3\n[FormPos]\nLeft=1\n"},
        WriteCase{"AddSectionAtEnd",
                  "[FormPos]\nLeft=1\n",
                  {{"Dic", "LastDic", "4"}},
                  "[FormPos]\nLeft=1\n[Dic]\nLastDic=4\n"},
        WriteCase{"NewFile",
                  std::nullopt,
                  {{"FormPos", "Left", "1"}, {"FormPos", "Top", "2"}, {"Dic", "LastDic", "3"}},
                  "[FormPos]\nLeft=1\nTop=2\n[Dic]\nLastDic=3\n"},
        WriteCase{"EmptyFile", "", {{"Dic", "LastDic", "3"}}, "[Dic]\nLastDic=3\n"},
        WriteCase{"NewFileWithCrLf",
                  std::nullopt,
                  {{"FormPos", "Left", "1"}, {"Dic", "LastDic", "3"}},
                  "[FormPos]\r\nLeft=1\r\n[Dic]\r\nLastDic=3\r\n",
                  u"\r\n"},
        WriteCase{"EmptyFileWithCrLf", "", {{"Dic", "LastDic", "3"}}, "[Dic]\r\nLastDic=3\r\n", u"\r\n"},
        WriteCase{"LfKeptWhereNewFilesTakeCrLf",
                  "[FormPos]\nLeft=1",
                  {{"FormPos", "Top", "2"}, {"Dic", "LastDic", "3"}},
                  "[FormPos]\nLeft=1\nTop=2\n[Dic]\nLastDic=3\n",
                  u"\r\n"},
        WriteCase{"CrKeptWhereNewFilesTakeCrLf",
                  "[Dic]\rLastDic=1\r",
                  {{"FormPos", "Left", "4"}},
                  "[Dic]\rLastDic=1\r[FormPos]\rLeft=4\r",
                  u"\r\n"},
        WriteCase{"AddSectionToFileWithoutFinalEnding",
                  "[FormPos]\nLeft=1",
                  {{"Dic", "LastDic", "4"}},
                  "[FormPos]\nLeft=1\n[Dic]\nLastDic=4\n"},
        WriteCase{"AddKeyToFileWithoutFinalEnding",
                  "[FormPos]\nLeft=1",
                  {{"FormPos", "Top", "2"}},
                  "[FormPos]\nLeft=1\nTop=2\n"},
        WriteCase{"ReplaceInFileWithoutFinalEnding", "[Dic]\nLastDic=1", {{"Dic", "LastDic", "9"}}, "[Dic]\nLastDic=9"},
        WriteCase{"CrLfKept",
                  "[FormPos]\r\nLeft=1\r\n",
                  {{"FormPos", "Left", "5"}, {"FormPos", "Top", "2"}, {"Dic", "LastDic", "3"}},
                  "[FormPos]\r\nLeft=5\r\nTop=2\r\n[Dic]\r\nLastDic=3\r\n"},
        WriteCase{"LoneCrKept", "[FormPos]\rLeft=1\r", {{"FormPos", "Top", "2"}}, "[FormPos]\rLeft=1\rTop=2\r"},
        // Where a Windows reader would take another line for the key or the section, the value goes
        // where that reader looks, and nothing else changes.
        WriteCase{"KeyWithoutEqualsGetsTheValue", "[S]\nk \x1a\nk=4\n", {{"S", "k", "9"}}, "[S]\nk \x1a=9\nk=4\n"},
        WriteCase{"ControlBlanksAroundTheName", "[S]\r\n\x0bk\x1a=1\r\n", {{"S", "k", "9"}}, "[S]\r\n\x0bk\x1a=9\r\n"},
        WriteCase{
            "NameEndsAtNul", std::string("[S]\nk\0x=1\n", 10), {{"S", "k", "9"}}, std::string("[S]\nk\0x=9\n", 10)},
        WriteCase{"SectionNameEndsAtTheFirstBracket", "[S]]\nk=1\n", {{"S", "k", "9"}}, "[S]]\nk=9\n"},
        WriteCase{"HeaderWithoutBracketOpensItsSection", "[S\nk=1\n", {{"S", "k", "9"}}, "[S\nk=9\n"},
        WriteCase{
            "KeyBelowAHeaderWithoutBracketIsItsSections", "[S]\n[T\nk=1\n", {{"S", "k", "9"}}, "[S]\nk=9\n[T\nk=1\n"},
        WriteCase{"TruncatedSequenceAtTheEndIsPartOfTheValue", "[S]\nk=\xF0]\n", {{"S", "k", "9"}}, "[S]\nk=9\n"},
        WriteCase{"FirstOfDuplicatesWritten",
                  "[Dic]\nLastDic=1\nLastDic=2\n[dic]\nLastDic=3\n",
                  {{"DIC", "lastdic", "9"}},
                  "[Dic]\nLastDic=9\nLastDic=2\n[dic]\nLastDic=3\n"},
        WriteCase{"OtherSectionsAndCommentsUntouched",
                  "; kept\r\nLeft=0\r\n[Other]\r\nLeft=keep ; "
                  "me\r\n\r\n[FormPos]\r\n;Left=no\r\nLeft=1\r\n\r\n[Tail]\r\nx=\"y\"\r\n",
                  {{"FormPos", "Left", "8"}},
                  "; kept\r\nLeft=0\r\n[Other]\r\nLeft=keep ; "
                  "me\r\n\r\n[FormPos]\r\n;Left=no\r\nLeft=8\r\n\r\n[Tail]\r\nx=\"y\"\r\n"},
        WriteCase{"Utf8BomKept",
                  "\xEF\xBB\xBF[Dic]\nLastDic=1\n",
                  {{"Dic", "LastDic", "\xED\x95\x9C"}},
                  "\xEF\xBB\xBF[Dic]\nLastDic=\xED\x95\x9C\n"},
        WriteCase{"Utf16LittleEndianKept",
                  Utf16LeWithBom(u"[FormPos]\r\nLeft=1\r\n; \uD55C\r\n"),
                  {{"FormPos", "Left", "-20"}, {"FormPos", "Top", "\xED\x95\x9C"}, {"Dic", "LastDic", "2"}},
                  Utf16LeWithBom(u"[FormPos]\r\nLeft=-20\r\nTop=\uD55C\r\n; \uD55C\r\n[Dic]\r\nLastDic=2\r\n")}),
    [](const ::testing::TestParamInfo<WriteCase>& info) { return info.param.name; });

// Covers both ends of the 32-bit range, where a conversion that negates the number first would
// overflow.
TEST(IniWriteIntegerTest, StoresDecimalText)
{
    TemporaryFolder folder;
    IniFile ini(folder / "settings.ini", u"\n");
    // Written as a subtraction because 2147483648 does not fit an int, so a minus sign in front of
    // it would apply to a wider type.
    ini.WriteInteger("FormPos", "Left", -2147483647 - 1);
    ini.WriteInteger("FormPos", "Top", 2147483647);
    ini.UpdateFile();
    // Both keys share one header: the first write creates the section and the second adds to it.
    EXPECT_EQ(ReadBytes(folder / "settings.ini"), "[FormPos]\nLeft=-2147483648\nTop=2147483647\n");
}

}  // namespace
}  // namespace lexenta
