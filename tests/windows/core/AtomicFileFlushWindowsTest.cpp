#include "SaveJournal.h"
#include "TemporaryFolder.h"
#include "core/system/AtomicFile.h"

#include <gtest/gtest.h>

#include <windows.h>

namespace {

lexenta::test::SaveJournal journal;

std::uint64_t FileOf(HANDLE file)
{
    BY_HANDLE_FILE_INFORMATION info{};
    if (!::GetFileInformationByHandle(file, &info))
        return 0;
    return (std::uint64_t{info.nFileIndexHigh} << 32) | info.nFileIndexLow;
}

std::uint64_t FileNamed(const wchar_t* path)
{
    const HANDLE file = ::CreateFileW(path, 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                      OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return 0;
    const std::uint64_t id = FileOf(file);
    ::CloseHandle(file);
    return id;
}

BOOL WINAPI RecordedWriteFile(HANDLE file, LPCVOID data, DWORD size, LPDWORD written, LPOVERLAPPED overlapped);
BOOL WINAPI RecordedFlushFileBuffers(HANDLE file);
BOOL WINAPI RecordedMoveFileExW(LPCWSTR from, LPCWSTR to, DWORD flags);

}  // namespace

// This program is linked with --wrap for the import slots of these calls: every call the file
// layer makes through them lands in the recorders first.
extern "C" {
extern decltype(&::WriteFile) __real___imp_WriteFile;
extern decltype(&::FlushFileBuffers) __real___imp_FlushFileBuffers;
extern decltype(&::MoveFileExW) __real___imp_MoveFileExW;
decltype(&::WriteFile) __wrap___imp_WriteFile = RecordedWriteFile;
decltype(&::FlushFileBuffers) __wrap___imp_FlushFileBuffers = RecordedFlushFileBuffers;
decltype(&::MoveFileExW) __wrap___imp_MoveFileExW = RecordedMoveFileExW;
}

namespace {

BOOL WINAPI RecordedWriteFile(HANDLE file, LPCVOID data, DWORD size, LPDWORD written, LPOVERLAPPED overlapped)
{
    const BOOL result = __real___imp_WriteFile(file, data, size, written, overlapped);
    if (result)
        journal.Record(lexenta::test::FileCall::Write, FileOf(file));
    return result;
}

BOOL WINAPI RecordedFlushFileBuffers(HANDLE file)
{
    const BOOL result = __real___imp_FlushFileBuffers(file);
    if (result)
        journal.Record(lexenta::test::FileCall::Flush, FileOf(file));
    return result;
}

BOOL WINAPI RecordedMoveFileExW(LPCWSTR from, LPCWSTR to, DWORD flags)
{
    journal.Record(lexenta::test::FileCall::Rename, FileNamed(from));
    return __real___imp_MoveFileExW(from, to, flags);
}

}  // namespace

namespace lexenta {
namespace {

// A power cut after the rename but before the new content reached the disk would leave the
// settings file empty or torn under its name: the old content is gone and the new never came.
TEST(AtomicFileFlushWindowsTest, TheNewContentIsOnTheDiskBeforeItTakesTheFilesName)
{
    test::TemporaryFolder folder;
    for (const bool replacing : {false, true}) {
        SCOPED_TRACE(replacing ? "replacing a file" : "making a new one");
        journal.Start();
        const bool saved = ReplaceFileAtomically(folder / "a.ini", "[Dic]\r\nLastDic=2\r\n");
        journal.Stop();
        ASSERT_TRUE(saved);
        EXPECT_EQ(test::RenamedBeforeItsContentWasOnTheDisk(journal.Entries()), "");
        EXPECT_EQ(test::ReadBytes(folder / "a.ini"), "[Dic]\r\nLastDic=2\r\n");
    }
}

}  // namespace
}  // namespace lexenta
