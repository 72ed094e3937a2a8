/*
 * Checks how the program learns about itself and its surroundings: the title taken from its file
 * name, the version stored in its file, the user's settings folder and whether files in a folder
 * may be replaced. The title rules run as a table of cases, one test for each row. The other tests
 * use real files: the running test program, the built program, and copies or plain files in a
 * temporary folder.
 */
#include "windows/platform/ProgramFile.h"
#include "TemporaryFolder.h"
#include "core/system/UserFolders.h"
#include "core/system/VersionRecord.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <fstream>
#include <ostream>
#include <string>

namespace lexenta::win32 {
namespace {

namespace fs = std::filesystem;

// One row of the title table; name becomes the end of the test's name, so it must be unique and
// hold only letters, digits or underscores.
struct TitleCase {
    const char* name;
    const wchar_t* programFile;
    const wchar_t* title;
};

// GoogleTest finds this by the type's namespace and prints the case's name in a failure, not the
// raw bytes of its pointers.
void PrintTo(const TitleCase& c, std::ostream* out)
{
    *out << c.name;
}

class ApplicationTitleTest : public ::testing::TestWithParam<TitleCase> {};

TEST_P(ApplicationTitleTest, ComesFromTheProgramFilesName)
{
    EXPECT_EQ(ApplicationTitleFor(GetParam().programFile), GetParam().title);
}

// The title is the file name up to its first dot, with the first letter kept and the rest lowered.
// For C:\a.b\Lexenta.exe.old the folder is dropped first, so its dot does not count, and
// Lexenta.exe.old is cut to Lexenta. A name that starts with a dot is cut to nothing.
INSTANTIATE_TEST_SUITE_P(
    Names, ApplicationTitleTest,
    ::testing::Values(TitleCase{"ExtensionDroppedRestLowered", L"C:\\Programs\\AbcDef.exe", L"Abcdef"},
                      TitleCase{"LowerCaseKept", L"C:\\Programs\\lexenta.exe", L"lexenta"},
                      TitleCase{"CutAtTheFileNamesFirstDotNotAFolders", L"C:\\a.b\\Lexenta.exe.old", L"Lexenta"},
                      TitleCase{"UpperCaseAfterTheFirstLetterLowered", L"C:\\x\\LEXENTA.EXE", L"Lexenta"},
                      TitleCase{"LeadingDotLeavesNothing", L"C:\\x\\.hidden", L""},
                      TitleCase{"LettersBeyondAsciiLowered", L"C:\\x\\\u00C4\u00D6\u00DC.exe", L"\u00C4\u00F6\u00FC"},
                      TitleCase{"ForwardSlashesSeparateFoldersToo", L"C:/x.y/Lexenta.exe", L"Lexenta"}),
    [](const ::testing::TestParamInfo<TitleCase>& info) { return std::string(info.param.name); });

TEST(ProgramFileTest, IsTheRunningProgram)
{
    const fs::path program = ProgramFilePath();
    EXPECT_TRUE(program.is_absolute());
    EXPECT_EQ(program.filename(), L"test_win32.exe");
    EXPECT_TRUE(fs::is_regular_file(program));
    // The same rule applied to the running file: test_win32.exe loses its extension and has no
    // capitals to lower.
    EXPECT_EQ(ApplicationTitle(), L"test_win32");
}

TEST(ProgramFileTest, TheProgramsFileNameGivesItsTitle)
{
    const fs::path program(LEXENTA_PROGRAM_FILE);
    EXPECT_EQ(program.filename(), L"Lexenta.exe");
    EXPECT_EQ(ApplicationTitleFor(program), L"Lexenta") << "the tray's tooltip and every message box's caption";
}

TEST(FileVersionTest, ReadsTheFixedVersionOfAProgramFile)
{
    // This test program carries the version 10.2.3.400, the program the project's version.
    const std::optional<FileVersion> own = ReadFileVersion(ProgramFilePath());
    // Ends the test before the value is read, since reading an empty optional is undefined.
    ASSERT_TRUE(own.has_value());
    EXPECT_EQ(VersionText(*own), "v 10.2.3.400");
    const std::optional<FileVersion> program = ReadFileVersion(fs::path(LEXENTA_PROGRAM_FILE));
    ASSERT_TRUE(program.has_value());
    EXPECT_EQ(VersionText(*program), LEXENTA_EXPECTED_VERSION_TEXT);
}

TEST(FileVersionTest, FileWithoutVersionHasNone)
{
    lexenta::test::TemporaryFolder folder;
    const fs::path plain = folder / "plain.exe";
    // The copy is asserted, because a failed copy would leave no file and the check below would
    // then pass for the wrong reason.
    ASSERT_TRUE(::CopyFileW(fs::path(LEXENTA_UNVERSIONED_FILE).c_str(), plain.c_str(), FALSE));
    EXPECT_FALSE(ReadFileVersion(plain).has_value());
    // A file that does not exist gives the same empty answer as one without a version, not an
    // exception.
    EXPECT_FALSE(ReadFileVersion(folder / "missing.exe").has_value());
}

TEST(UserFoldersTest, SettingsGoToTheUsersApplicationData)
{
    wchar_t appData[MAX_PATH] = {};
    // Zero would mean the variable is unset or empty, and the comparison below would then have
    // nothing to compare with.
    ASSERT_GT(::GetEnvironmentVariableW(L"APPDATA", appData, MAX_PATH), 0u);
    EXPECT_EQ(UserConfigFolder(), std::optional<fs::path>(fs::path(appData)));
}

TEST(UserFoldersTest, ProbingAFolderLeavesNothingBehind)
{
    lexenta::test::TemporaryFolder folder;
    EXPECT_TRUE(MayReplaceFilesIn(folder.Path()));
    // Whatever the probe writes to find its answer must be gone again by the time it returns.
    EXPECT_TRUE(fs::is_empty(folder.Path()));
    EXPECT_FALSE(MayReplaceFilesIn(folder / "missing"));
    // The stream is a temporary, so the file is written and closed by the end of this statement,
    // before the probe looks at it.
    std::ofstream(folder / "file") << "x";
    EXPECT_FALSE(MayReplaceFilesIn(folder / "file")) << "a file is no folder";
}

}  // namespace
}  // namespace lexenta::win32
