#include "SaveJournal.h"
#include "TestFiles.h"
#include "core/system/AtomicFile.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

namespace {

lexenta::test::SaveJournal journal;

std::uint64_t FileOf(int fd)
{
    struct stat info = {};
    return ::fstat(fd, &info) == 0 ? static_cast<std::uint64_t>(info.st_ino) : 0;
}

std::uint64_t FileNamed(const char* path)
{
    struct stat info = {};
    return ::lstat(path, &info) == 0 ? static_cast<std::uint64_t>(info.st_ino) : 0;
}

}  // namespace

// This program is linked with --wrap for these calls: every call the file layer makes lands here
// first.
extern "C" {
ssize_t __real_write(int fd, const void* data, size_t size);
int __real_fsync(int fd);
int __real_fdatasync(int fd);
int __real_rename(const char* from, const char* to);

ssize_t __wrap_write(int fd, const void* data, size_t size)
{
    const ssize_t written = __real_write(fd, data, size);
    if (written > 0)
        journal.Record(lexenta::test::FileCall::Write, FileOf(fd));
    return written;
}

int __wrap_fsync(int fd)
{
    const int result = __real_fsync(fd);
    if (result == 0)
        journal.Record(lexenta::test::FileCall::Flush, FileOf(fd));
    return result;
}

int __wrap_fdatasync(int fd)
{
    const int result = __real_fdatasync(fd);
    if (result == 0)
        journal.Record(lexenta::test::FileCall::Flush, FileOf(fd));
    return result;
}

int __wrap_rename(const char* from, const char* to)
{
    journal.Record(lexenta::test::FileCall::Rename, FileNamed(from));
    return __real_rename(from, to);
}
}

namespace lexenta {
namespace {

// A power cut after the rename but before the new content reached the disk would leave the
// settings file empty or torn under its name: the old content is gone and the new never came.
TEST(AtomicFileFlushTest, TheNewContentIsOnTheDiskBeforeItTakesTheFilesName)
{
    test::TemporaryFolder folder;
    for (const bool replacing : {false, true}) {
        SCOPED_TRACE(replacing ? "replacing a file" : "making a new one");
        journal.Start();
        const bool saved = ReplaceFileAtomically(folder / "a.ini", "[Dic]\nLastDic=2\n");
        journal.Stop();
        ASSERT_TRUE(saved);
        EXPECT_EQ(test::RenamedBeforeItsContentWasOnTheDisk(journal.Entries()), "");
        EXPECT_EQ(test::ReadBytes(folder / "a.ini"), "[Dic]\nLastDic=2\n");
    }
}

}  // namespace
}  // namespace lexenta
