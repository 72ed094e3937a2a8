/*
 * Saves window settings to filesystems that refuse them, and checks that the save throws and
 * leaves nothing half done. Each fault test runs its body in a child process with a small tmpfs
 * mounted there, either made read-only or filled up. Checks inside the child go through
 * ChildReport, whose text comes back to the parent as a string that must be empty. A separate
 * test, which needs no mount, checks the modes of the folders a save creates.
 */
#include "IsolatedProcess.h"
#include "TestFiles.h"
#include "core/IniFile.h"
#include "core/WindowSettings.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace lexenta {
namespace {

namespace fs = std::filesystem;
using test::ChildReport;
using test::FolderListing;
using test::ReadBytes;
using test::TemporaryFolder;
using test::WriteBytes;

constexpr std::string_view kOldContent = "[FormPos]\r\nLeft=1\r\nTop=2\r\n[Dic]\r\nLastDic=3\r\n";
// Each number differs from its counterpart in kOldContent, so a write that got through would show
// in the bytes.
const WindowSettings kNewSettings{640, 480, 2};

// A save that the system refuses throws, naming the settings file.
void ExpectSaveRefused(const fs::path& settings, ChildReport& child)
{
    try {
        WriteWindowSettings(settings, kNewSettings);
        // Reached only when the save returns normally. An exception of another type is not caught
        // here and leaves the function.
        child.Expect(false, "the save did not fail");
    } catch (const IniWriteError& error) {
        child.Expect(error.what() == "Unable to write to " + settings.string(),
                     std::string("wrong message: ") + error.what());
    }
}

// The exit-time save on a filesystem that refuses it: it must throw and leave the old file whole.
void ExpectRefusedSave(const fs::path& settings, ChildReport& child)
{
    // Taken before the save, so that a temporary file left behind shows as a difference
    // afterwards.
    const std::string listing = FolderListing(settings.parent_path());
    ExpectSaveRefused(settings, child);
    child.Expect(ReadBytes(settings) == kOldContent, "the old file changed");
    child.Expect(FolderListing(settings.parent_path()) == listing,
                 "left over: " + FolderListing(settings.parent_path()));
}

// Writes to `path` until the filesystem has no room left.
bool FillUp(const fs::path& path, ChildReport& child)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        child.Expect(false, "cannot create the filler");
        return false;
    }
    const std::string chunk(4096, 'f');
    // Each size is repeated until a write fails, then halved, from 4096 down to 1, so that room
    // too small for a whole chunk is used up too.
    for (std::size_t size = chunk.size(); size > 0; size /= 2) {
        while (::write(fd, chunk.data(), size) > 0) {
        }
    }
    // Read before close, which may overwrite errno. The value comes from the last attempt, a write
    // of one byte.
    const bool full = errno == ENOSPC;
    ::close(fd);
    child.Expect(full, "the filesystem did not fill up");
    return full;
}

class FileSystemFaultTest : public ::testing::Test {
protected:
    fs::path MountPoint() const { return folder_ / "mnt"; }
    // Lies directly in the mount point, so listing its parent folder shows the whole tmpfs.
    fs::path Settings() const { return MountPoint() / "Lexenta.exe.ini"; }

    // Runs `body` with a small tmpfs of its own mounted on MountPoint(), seen by nobody else.
    std::string WithPrivateTmpfs(const std::function<void(ChildReport&)>& body)
    {
        // Made in the parent, before the child starts, because a mount needs an existing folder to
        // go on.
        fs::create_directory(MountPoint());
        return test::RunInChild([&](ChildReport& child) {
            if (test::EnterPrivateMountNamespace(child) && test::MountTmpfs(MountPoint(), "64k", child))
                body(child);
        });
    }

private:
    TemporaryFolder folder_;
};

TEST_F(FileSystemFaultTest, SaveOnReadOnlyFileSystemFails)
{
    const std::string report = WithPrivateTmpfs([&](ChildReport& child) {
        // The old file has to be written before the remount; afterwards this write would be
        // refused as well.
        WriteBytes(Settings(), kOldContent);
        if (test::RemountReadOnly(MountPoint(), child))
            ExpectRefusedSave(Settings(), child);
    });
    EXPECT_EQ(report, "");
    // This runs in the parent, where the folder under the mount point must still be empty.
    EXPECT_FALSE(fs::exists(Settings())) << "the mount was seen outside its namespace";
}

TEST_F(FileSystemFaultTest, SaveThatMustMakeItsFolderOnReadOnlyFileSystemFails)
{
    const std::string report = WithPrivateTmpfs([&](ChildReport& child) {
        if (!test::RemountReadOnly(MountPoint(), child))
            return;
        // Neither config nor Lexenta exists, so the save already fails at making folders. There is
        // no old file to compare, hence the plain refusal check and a listing that must be empty.
        ExpectSaveRefused(MountPoint() / "config" / "Lexenta" / "lexenta.ini", child);
        child.Expect(FolderListing(MountPoint()).empty(), "left over: " + FolderListing(MountPoint()));
    });
    EXPECT_EQ(report, "");
}

// The settings are the user's own: whatever the umask, the folders a save makes for them are
// closed to others, and a folder that was already there keeps its mode.
TEST(SettingsFolderModeTest, FoldersMadeForTheSettingsAreTheUsersAlone)
{
    TemporaryFolder folder;
    fs::create_directory(folder / "config");
    // Set explicitly, since the mode create_directory gives depends on the umask. 0755 differs
    // from the 0700 expected of new folders, so a save that tightened this one would be noticed.
    fs::permissions(folder / "config", static_cast<fs::perms>(0755));
    // With a umask of 0 no permission bits are masked out, so closed folders can only come from
    // the save itself. The umask belongs to the whole process and is put back afterwards.
    const mode_t previous = ::umask(0);
    WriteWindowSettings(folder / "config" / "Lexenta" / "deeper" / "lexenta.ini", kNewSettings);
    ::umask(previous);
    EXPECT_EQ(fs::status(folder / "config").permissions(), static_cast<fs::perms>(0755));
    EXPECT_EQ(fs::status(folder / "config" / "Lexenta").permissions(), fs::perms::owner_all);
    EXPECT_EQ(fs::status(folder / "config" / "Lexenta" / "deeper").permissions(), fs::perms::owner_all);
}

TEST_F(FileSystemFaultTest, SaveOnFullFileSystemFailsThenSucceedsWhenSpaceIsFreed)
{
    const std::string report = WithPrivateTmpfs([&](ChildReport& child) {
        WriteBytes(Settings(), kOldContent);
        if (!FillUp(MountPoint() / "filler", child))
            return;
        ExpectRefusedSave(Settings(), child);

        // The same save must work once there is room, which shows that the failed attempt left
        // nothing that blocks a later one.
        fs::remove(MountPoint() / "filler");
        WriteWindowSettings(Settings(), kNewSettings);
        child.Expect(ReadBytes(Settings()) == "[FormPos]\r\nLeft=640\r\nTop=480\r\n[Dic]\r\nLastDic=2\r\n",
                     "the save after freeing space wrote: " + ReadBytes(Settings()));
        child.Expect(FolderListing(MountPoint()) == "Lexenta.exe.ini", "left over: " + FolderListing(MountPoint()));
    });
    EXPECT_EQ(report, "");
}

}  // namespace
}  // namespace lexenta
