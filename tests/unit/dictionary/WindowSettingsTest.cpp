/*
 * Checks where the window settings are stored and what reading and writing them does to the file.
 * Reading must fall back to defaults value by value, and writing must change only the three known
 * values and keep all other text.
 */
#include "dictionary/IniFile.h"
#include "dictionary/WindowSettings.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

namespace lexenta {
namespace {

using test::ReadBytes;
using test::TemporaryFolder;
using test::WriteBytes;

void ExpectSettings(const WindowSettings& actual, const WindowSettings& expected)
{
    EXPECT_EQ(actual.left, expected.left);
    EXPECT_EQ(actual.top, expected.top);
    EXPECT_EQ(actual.lastDic, expected.lastDic);
}

TEST(SettingsPathTest, AppendsIniToTheWholeProgramName)
{
    // The existing extension stays: X.exe becomes X.exe.ini, not X.ini.
    EXPECT_EQ(SettingsPathFor("/opt/x/X.exe"), std::filesystem::path("/opt/x/X.exe.ini"));
    EXPECT_EQ(SettingsPathFor("/usr/bin/lexenta"), std::filesystem::path("/usr/bin/lexenta.ini"));
}

TEST(WindowSettingsTest, DefaultsWhenFileOrValuesAreMissingOrMalformed)
{
    TemporaryFolder folder;
    ExpectSettings(ReadWindowSettings(folder / "absent.ini"), WindowSettings{});

    // Three ways to be no number: trailing letters, nothing at all, and 99999999999, which is too
    // large for 32 bits. Each gives the default, not a partial or clipped value such as 12.
    WriteBytes(folder / "odd.ini", "[FormPos]\nLeft=12px\nTop=\n[Dic]\nLastDic=99999999999\n");
    ExpectSettings(ReadWindowSettings(folder / "odd.ini"), WindowSettings{});
}

TEST(WindowSettingsTest, RoundTripKeepsValuesOutsideTheCatalogue)
{
    TemporaryFolder folder;
    const auto path = folder / "Lexenta.ini";
    // The ends of the int range. The lowest is written as a subtraction because 2147483648 alone
    // does not fit an int.
    const WindowSettings saved{-1920, 2147483647, -2147483647 - 1};
    WriteWindowSettings(path, saved);
    EXPECT_EQ(ReadBytes(path), "[FormPos]\nLeft=-1920\nTop=2147483647\n[Dic]\nLastDic=-2147483648\n");
    ExpectSettings(ReadWindowSettings(path), saved);
}

TEST(WindowSettingsTest, SaveKeepsEverythingElseInTheFile)
{
    TemporaryFolder folder;
    const auto path = folder / "Lexenta.ini";
    WriteBytes(path, "[Dic]\r\nLastDic=$3\r\n[User]\r\nName=kim\r\n[FormPos]\r\nTop=0x10\r\n");
    // Both $3 and 0x10 are read as hexadecimal, giving 3 and 16; Left is absent and gives 0.
    ExpectSettings(ReadWindowSettings(path), WindowSettings{0, 16, 3});

    WriteWindowSettings(path, WindowSettings{5, 6, 7});
    // Existing keys change where they stand. The missing Left is added at the end of its section,
    // with the file's own CRLF ending, and the numbers are written in decimal.
    EXPECT_EQ(ReadBytes(path), "[Dic]\r\nLastDic=7\r\n[User]\r\nName=kim\r\n[FormPos]\r\nTop=6\r\nLeft=5\r\n");
}

}  // namespace
}  // namespace lexenta
