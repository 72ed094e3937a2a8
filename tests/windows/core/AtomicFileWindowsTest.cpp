/*
 * Checks the atomic replacement of a file on Windows, directly and through the window settings.
 * Tests put a file in a temporary folder, save over it, then compare its bytes and the folder's
 * listing, where a left-over temporary file would show. The first group covers saves that succeed,
 * including the clearing of what killed saves left behind. The second makes Windows refuse the
 * save and expects an error with the old file untouched.
 */
#include "TestFiles.h"
#include "core/IniFile.h"
#include "core/WindowSettings.h"
#include "core/system/AtomicFile.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <functional>
#include <ostream>
#include <string>

namespace lexenta {
namespace {

namespace fs = std::filesystem;
using test::FolderListing;
using test::ReadBytes;
using test::TemporaryFolder;
using test::WriteBytes;

constexpr std::string_view kOldContent = "[FormPos]\r\nLeft=1\r\nTop=2\r\n[Dic]\r\nLastDic=3\r\n";

DWORD AttributesOf(const fs::path& path)
{
    return ::GetFileAttributesW(path.c_str());
}

TEST(AtomicFileWindowsTest, ReplacesContentAndLeavesNoTemporaryFile)
{
    TemporaryFolder folder;
    // Longer than the new content, so a file overwritten in place without being shortened would
    // show its old tail.
    WriteBytes(folder / "a.ini", "old content that is longer than the new");
    ASSERT_TRUE(ReplaceFileAtomically(folder / "a.ini", "new"));
    EXPECT_EQ(ReadBytes(folder / "a.ini"), "new");
    EXPECT_EQ(FolderListing(folder.Path()), "a.ini");
}

TEST(AtomicFileWindowsTest, CreatesAMissingFileButNotAMissingFolder)
{
    TemporaryFolder folder;
    ASSERT_TRUE(ReplaceFileAtomically(folder / "a.ini", "new"));
    EXPECT_EQ(ReadBytes(folder / "a.ini"), "new");
    EXPECT_FALSE(ReplaceFileAtomically(folder / "absent" / "a.ini", "new"));
    // Also shows that the failed save neither made the folder nor left a temporary file here.
    EXPECT_EQ(FolderListing(folder.Path()), "a.ini");
}

TEST(AtomicFileWindowsTest, KeepsTheAttributesAUserSets)
{
    TemporaryFolder folder;
    WriteBytes(folder / "a.ini", kOldContent);
    // The save puts a new file under the old name, so these attributes are lost unless they are
    // carried over.
    ASSERT_TRUE(::SetFileAttributesW((folder / "a.ini").c_str(), FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE));
    ASSERT_TRUE(ReplaceFileAtomically(folder / "a.ini", "new"));
    EXPECT_EQ(ReadBytes(folder / "a.ini"), "new");
    // The mask leaves out other attributes, which the system may set by itself.
    EXPECT_EQ(AttributesOf(folder / "a.ini") & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE),
              static_cast<DWORD>(FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE));
}

// Runs a short command to its end and returns its process id, or 0 when it could not be started,
// an id that no created process gets.
DWORD IdOfAnEndedProcess()
{
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    // CreateProcessW may write to the command line, so it needs a modifiable buffer and not a
    // literal.
    std::wstring command = L"cmd.exe /c exit 0";
    if (!::CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr, nullptr,
                          &startup, &process))
        return 0;
    ::WaitForSingleObject(process.hProcess, INFINITE);
    ::CloseHandle(process.hThread);
    ::CloseHandle(process.hProcess);
    return process.dwProcessId;
}

TEST(AtomicFileWindowsTest, ClearsTemporaryFilesOfSavesKilledBeforeTheirRename)
{
    TemporaryFolder folder;
    const DWORD ended = IdOfAnEndedProcess();
    ASSERT_NE(ended, 0u);
    // A temporary name holds the target's name, the id of the saving process and a number. The id
    // tells a save that was killed from one that may still be going on.
    const std::string abandoned = ".a.ini.tmp-" + std::to_string(ended) + "-0";
    // This test's own process is alive, so its file must stay, even though the running save did
    // not make it.
    const std::string running = ".a.ini.tmp-" + std::to_string(::GetCurrentProcessId()) + "-999";
    // The file for b.ini must stay as well, because saving a.ini clears only names that belong to
    // a.ini.
    for (const std::string& name : {abandoned, running, std::string(".b.ini.tmp-1-0"), std::string("a.ini")})
        WriteBytes(folder / name, "x");
    ASSERT_TRUE(ReplaceFileAtomically(folder / "a.ini", "new"));
    // The listing is sorted by bytes, and a dot comes before letters, so both hidden names stand
    // ahead of a.ini.
    EXPECT_EQ(FolderListing(folder.Path()), running + " .b.ini.tmp-1-0 a.ini")
        << "only what an ended process left of this file goes";
}

// What makes Windows refuse a save, and the state it leaves the file in: never a partial or lost one.
struct RefusalCase {
    // One cause of refusal: refuse sets it up on the settings file, and undo lifts it again after
    // the save.
    std::string name;
    std::function<void(const fs::path& file)> refuse;
    std::function<void(const fs::path& file)> undo;
};

void PrintTo(const RefusalCase& c, std::ostream* out)
{
    *out << c.name;
}

class WindowsRefusalTest : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(WindowsRefusalTest, SaveFailsAndOldFileStays)
{
    TemporaryFolder folder;
    const fs::path settings = folder / "Lexenta.exe.ini";
    WriteBytes(settings, kOldContent);
    GetParam().refuse(settings);
    try {
        WriteWindowSettings(settings, WindowSettings{7, 8, 9});
        // Reached only when no exception came. It records the failure without leaving the test, so
        // undo still runs.
        ADD_FAILURE() << "the save did not fail";
    } catch (const IniWriteError& error) {
        EXPECT_EQ(error.what(), "Unable to write to " + settings.string());
    }
    // Must come before the folder is destroyed: Windows does not delete a read-only file or one
    // held open without delete sharing.
    GetParam().undo(settings);
    EXPECT_EQ(ReadBytes(settings), kOldContent);
    // A refused save must also clean up its own temporary file.
    EXPECT_EQ(FolderListing(folder.Path()), "Lexenta.exe.ini");
}

// Carries the handle from refuse to undo, which are separate functions without shared captures.
HANDLE heldOpen = INVALID_HANDLE_VALUE;

INSTANTIATE_TEST_SUITE_P(
    Causes, WindowsRefusalTest,
    ::testing::Values(
        // A rename over a read-only file may succeed; the save must not.
        RefusalCase{
            "ReadOnlyAttribute",
            [](const fs::path& file) { ASSERT_TRUE(::SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_READONLY)); },
            [](const fs::path& file) { ::SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_NORMAL); }},
        // Another program has the file open and does not let anyone delete or rename it meanwhile.
        RefusalCase{"OpenWithoutDeleteSharing",
                    [](const fs::path& file) {
                        // FILE_SHARE_DELETE is left out on purpose: without it Windows does not
                        // let the file be replaced by a rename, although reading and writing stay
                        // allowed.
                        heldOpen = ::CreateFileW(file.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                                 nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
                        ASSERT_NE(heldOpen, INVALID_HANDLE_VALUE);
                    },
                    [](const fs::path&) { ::CloseHandle(heldOpen); }}),
    [](const ::testing::TestParamInfo<RefusalCase>& info) { return info.param.name; });

}  // namespace
}  // namespace lexenta
