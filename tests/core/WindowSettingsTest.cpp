/*
 * Checks where the settings file belongs, how a first save creates it, and what reading and
 * rewriting do to its bytes. The location tests are pure path computations, while the others work
 * on real files inside a TemporaryFolder. Files the program creates are compared with the system's
 * line ends, whereas a file that already has CRLF must keep it. Parameterised suites run one test
 * body over a table of cases, and each case's name becomes part of the test name.
 */
#include "core/WindowSettings.h"
#include "TestFiles.h"
#include "core/IniFile.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

namespace lexenta {
namespace {

using test::ReadBytes;
using test::TemporaryFolder;
using test::WithSystemLineEnds;
using test::WriteBytes;

// Compares field by field with EXPECT, so one failing test reports each field that differs.
void ExpectSettings(const WindowSettings& actual, const WindowSettings& expected)
{
    EXPECT_EQ(actual.left, expected.left);
    EXPECT_EQ(actual.top, expected.top);
    EXPECT_EQ(actual.lastDic, expected.lastDic);
}

// The extension is appended, not substituted: X.exe gives X.exe.ini, never X.ini.
TEST(SettingsPathTest, AppendsIniToTheWholeProgramName)
{
    EXPECT_EQ(SettingsPathFor("/opt/x/X.exe"), std::filesystem::path("/opt/x/X.exe.ini"));
    EXPECT_EQ(SettingsPathFor("/usr/bin/lexenta"), std::filesystem::path("/usr/bin/lexenta.ini"));
}

struct LocationCase {
    // Also used as the test name suffix, so it must be unique within the table and free of spaces
    // and punctuation.
    const char* name;
    std::filesystem::path program;
    bool programFolderWritable;
    std::optional<std::filesystem::path> userConfigFolder;
    std::filesystem::path expected;
};

// GoogleTest finds this by argument-dependent lookup; without it a failure would dump the raw
// bytes of the struct.
void PrintTo(const LocationCase& c, std::ostream* out)
{
    *out << c.name;
}

class SettingsLocationTest : public ::testing::TestWithParam<LocationCase> {};

TEST_P(SettingsLocationTest, BesideAWritableCopyElseInTheUsersConfigFolder)
{
    const LocationCase& c = GetParam();
    EXPECT_EQ(SettingsPathFor(c.program, c.programFolderWritable, c.userConfigFolder), c.expected);
}

const std::filesystem::path kConfig = std::filesystem::path("/home/kim") / ".config";

// The rule these rows pin down: a writable program folder wins even when a config folder is known.
// Otherwise the file goes into a Lexenta folder under the config folder, and back beside the
// program when there is no config folder.
INSTANTIATE_TEST_SUITE_P(
    Copies, SettingsLocationTest,
    ::testing::Values(
        LocationCase{"OwnCopy", std::filesystem::path("/home/kim/bin") / "lexenta", true, kConfig,
                     std::filesystem::path("/home/kim/bin") / "lexenta.ini"},
        LocationCase{"InstalledCopy", std::filesystem::path("/usr/bin") / "lexenta", false, kConfig,
                     kConfig / "Lexenta" / "lexenta.ini"},
        LocationCase{"InstalledCopyKeepsItsWholeName", std::filesystem::path("/opt/x") / "Lexenta.Tool.exe", false,
                     kConfig, kConfig / "Lexenta" / "Lexenta.Tool.exe.ini"},
        // A refused save beside the program is reported; a file in some other folder would not be found again.
        LocationCase{"InstalledCopyWithoutConfigFolder", std::filesystem::path("/usr/bin") / "lexenta", false,
                     std::nullopt, std::filesystem::path("/usr/bin") / "lexenta.ini"}),
    [](const ::testing::TestParamInfo<LocationCase>& info) { return info.param.name; });

// Both saves may be the first one of an installed copy: the full one, and the one that leaves the
// stored place alone where the desktop places the window itself.
struct FirstSaveCase {
    const char* name;
    // A plain function pointer, so the lambdas in the table must stay without captures.
    void (*save)(const std::filesystem::path&);
    std::string written;
};

void PrintTo(const FirstSaveCase& c, std::ostream* out)
{
    *out << c.name;
}

class SettingsFolderTest : public ::testing::TestWithParam<FirstSaveCase> {};

TEST_P(SettingsFolderTest, FirstSaveMakesTheMissingFolders)
{
    TemporaryFolder folder;
    // Neither config nor Lexenta exists yet, so the save has to create two levels of folders.
    const auto path = folder / "config" / "Lexenta" / "lexenta.ini";
    GetParam().save(path);
    EXPECT_EQ(ReadBytes(path), GetParam().written);
}

TEST_P(SettingsFolderTest, FolderThatCannotBeMadeIsARefusal)
{
    TemporaryFolder folder;
    // A plain file in the folder's place blocks its creation even for root, whom permission bits
    // would not stop.
    WriteBytes(folder / "config", "a file where the folder should be");
    const auto path = folder / "config" / "Lexenta" / "lexenta.ini";
    try {
        GetParam().save(path);
        ADD_FAILURE() << "the save did not fail";
    } catch (const IniWriteError& error) {
        // The message names the whole settings path, not the folder that could not be made.
        EXPECT_EQ(error.what(), "Unable to write to " + path.string());
    }
    // The refused save must leave the blocking file as it was.
    EXPECT_EQ(ReadBytes(folder / "config"), "a file where the folder should be");
}

INSTANTIATE_TEST_SUITE_P(
    FirstSaves, SettingsFolderTest,
    ::testing::Values(FirstSaveCase{"PlaceAndDictionary",
                                    [](const std::filesystem::path& path) {
                                        WriteWindowSettings(path, WindowSettings{1, 2, 3});
                                    },
                                    WithSystemLineEnds("[FormPos]\nLeft=1\nTop=2\n[Dic]\nLastDic=3\n")},
                      FirstSaveCase{"DictionaryAlone", [](const std::filesystem::path& path) { WriteLastDic(path, 3); },
                                    WithSystemLineEnds("[Dic]\nLastDic=3\n")}),
    [](const ::testing::TestParamInfo<FirstSaveCase>& info) { return info.param.name; });

TEST(WindowSettingsTest, DefaultsWhenFileOrValuesAreMissingOrMalformed)
{
    TemporaryFolder folder;
    ExpectSettings(ReadWindowSettings(folder / "absent.ini"), WindowSettings{});

    // Three ways to be malformed: trailing text after a number, an empty value, and a number above
    // the int maximum of 2147483647. Each one falls back to its default instead of being cut to 12
    // or wrapped.
    WriteBytes(folder / "odd.ini", "[FormPos]\nLeft=12px\nTop=\n[Dic]\nLastDic=99999999999\n");
    ExpectSettings(ReadWindowSettings(folder / "odd.ini"), WindowSettings{});
}

TEST(WindowSettingsTest, RoundTripKeepsValuesOutsideTheCatalogue)
{
    TemporaryFolder folder;
    const auto path = folder / "Lexenta.ini";
    // 2147483648 does not fit an int, so the lowest int is written as a subtraction.
    const WindowSettings saved{-1920, 2147483647, -2147483647 - 1};
    WriteWindowSettings(path, saved);
    // The bytes are checked too, since a reader and a writer sharing the same mistake would still
    // agree with each other.
    EXPECT_EQ(ReadBytes(path),
              WithSystemLineEnds("[FormPos]\nLeft=-1920\nTop=2147483647\n[Dic]\nLastDic=-2147483648\n"));
    ExpectSettings(ReadWindowSettings(path), saved);
}

TEST(WindowSettingsTest, SaveKeepsEverythingElseInTheFile)
{
    TemporaryFolder folder;
    const auto path = folder / "Lexenta.ini";
    WriteBytes(path, "[Dic]\r\nLastDic=$3\r\n[User]\r\nName=kim\r\n[FormPos]\r\nTop=0x10\r\n");
    // Left is absent and reads as 0, 0x10 is hexadecimal for 16, and the $ prefix is accepted as
    // well.
    ExpectSettings(ReadWindowSettings(path), WindowSettings{0, 16, 3});

    WriteWindowSettings(path, WindowSettings{5, 6, 7});
    // Present keys are rewritten in place and in decimal, so 0x10 becomes 6. The missing Left goes
    // to the end of its existing section, after Top, and the section order stays.
    EXPECT_EQ(ReadBytes(path), "[Dic]\r\nLastDic=7\r\n[User]\r\nName=kim\r\n[FormPos]\r\nTop=6\r\nLeft=5\r\n");
}

}  // namespace
}  // namespace lexenta
