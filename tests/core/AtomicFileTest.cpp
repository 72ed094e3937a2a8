/*
 * Checks on real files in temporary folders what a save must preserve: the old content when the
 * save is refused, the permission bits, the owner and group where the writer may keep them, and a
 * symbolic link that leads to the file. Tests call ReplaceFileAtomically directly or through
 * WriteWindowSettings, which reports a refused save by throwing IniWriteError. Tests that give up
 * root's rights do so in a child process, so the test process keeps its own; the child gathers its
 * failures in a report, and an empty report means that it passed.
 */
#include "core/system/AtomicFile.h"
#include "IsolatedProcess.h"
#include "TestFiles.h"
#include "core/IniFile.h"
#include "core/WindowSettings.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fcntl.h>
#include <functional>
#include <ostream>
#include <sys/file.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace lexenta {
namespace {

namespace fs = std::filesystem;
using test::ChildReport;
using test::FolderListing;
using test::ReadBytes;
using test::TemporaryFolder;
using test::WriteBytes;

// The "; mine" line shows whether a save edits the file or rebuilds it: the values must change
// around it while the line itself stays. The numbers differ from those the tests save, so an
// unchanged file can't pass for a saved one.
constexpr std::string_view kOldContent = "[FormPos]\nLeft=1\nTop=2\n; mine\n[Dic]\nLastDic=3\n";

mode_t PermissionBits(const fs::path& path)
{
    // Zeroed, so that a failed stat yields 0 rather than leftover stack bytes.
    struct stat info = {};
    ::stat(path.c_str(), &info);
    // The mask drops the file type and keeps the set-ID and sticky bits with the ordinary ones:
    // 0100604 becomes 0604.
    return info.st_mode & 07777;
}

TEST(AtomicFileTest, ReplacesContentAndLeavesNoTemporaryFile)
{
    TemporaryFolder folder;
    // Longer than "new", so that overwriting in place without truncating would leave a visible
    // tail.
    WriteBytes(folder / "a.ini", "old content that is longer than the new");
    ASSERT_TRUE(ReplaceFileAtomically(folder / "a.ini", "new"));
    EXPECT_EQ(ReadBytes(folder / "a.ini"), "new");
    EXPECT_EQ(FolderListing(folder.Path()), "a.ini");
}

// The number belongs to no process on return, because waitpid has already reaped the child. The
// system may hand it out again later.
pid_t PidOfAnEndedProcess()
{
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(0);
    ::waitpid(child, nullptr, 0);
    return child;
}

TEST(AtomicFileTest, ClearsTheTemporaryFilesThatNoSaveHoldsAnyMore)
{
    TemporaryFolder folder;
    // A save killed before its rename leaves its temporary; a process number in a name says nothing
    // of its writer, which may run in another PID namespace on the same folder.
    const std::string abandoned = ".a.ini.tmp-" + std::to_string(::getppid()) + "-0";
    // Names and locks contradict each other here: the unlocked file carries the number of a
    // running process, the parent, and the locked one that of an ended process. A cleanup that
    // judged by process number would keep the first and delete the second.
    const std::string heldElsewhere = ".a.ini.tmp-" + std::to_string(PidOfAnEndedProcess()) + "-1";
    // The temporary of b.ini is unlocked too, but belongs to another target, so saving a.ini must
    // leave it.
    for (const std::string& name : {abandoned, heldElsewhere, std::string(".b.ini.tmp-1-0"), std::string("a.ini")})
        WriteBytes(folder / name, "x");
    const int held = ::open((folder / heldElsewhere).c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(held, 0);
    // A flock lock belongs to the open file description, so it also conflicts with an attempt made
    // through another open of the same file within this process.
    ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0) << "as a save holds its temporary until the rename";

    ASSERT_TRUE(ReplaceFileAtomically(folder / "a.ini", "new"));
    EXPECT_EQ(FolderListing(folder.Path()), heldElsewhere + " .b.ini.tmp-1-0 a.ini")
        << "only what no save of this file holds goes";
    ::close(held);
}

TEST(AtomicFileTest, KeepsPermissionBits)
{
    TemporaryFolder folder;
    WriteBytes(folder / "a.ini", kOldContent);
    // With the common umask 022 a new file would get 0644, and a private temporary has 0600, so
    // 0604 shows that the old file's mode was carried over.
    fs::permissions(folder / "a.ini", static_cast<fs::perms>(0604));
    ASSERT_TRUE(ReplaceFileAtomically(folder / "a.ini", "new"));
    EXPECT_EQ(PermissionBits(folder / "a.ini"), 0604u);
}

struct OwnerCase {
    // Becomes part of the test's name, so it must be unique and hold only letters, digits and
    // underscores.
    std::string name;
    uid_t uid;
    gid_t gid;
    mode_t mode;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the name instead of the
// struct's bytes.
void PrintTo(const OwnerCase& c, std::ostream* out)
{
    *out << c.name;
}

class OwnerKeptTest : public ::testing::TestWithParam<OwnerCase> {};

// Root saving someone else's settings (an administrator, a service started as root) must not take
// the file from its owner, who could then no longer save it.
TEST_P(OwnerKeptTest, SaveAsRootKeepsOwnerGroupAndMode)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root can make files that belong to somebody else";
    const OwnerCase& c = GetParam();
    TemporaryFolder folder;
    const fs::path settings = folder / "Lexenta.ini";
    WriteBytes(settings, kOldContent);
    ASSERT_EQ(::chown(settings.c_str(), c.uid, c.gid), 0);
    ASSERT_EQ(::chmod(settings.c_str(), c.mode), 0);

    WriteWindowSettings(settings, WindowSettings{10, 20, 4});

    struct stat info = {};
    ASSERT_EQ(::stat(settings.c_str(), &info), 0);
    EXPECT_EQ(info.st_uid, c.uid);
    EXPECT_EQ(info.st_gid, c.gid);
    EXPECT_EQ(info.st_mode & 07777, c.mode);
    EXPECT_EQ(ReadBytes(settings), "[FormPos]\nLeft=10\nTop=20\n; mine\n[Dic]\nLastDic=4\n");
}

// User and group differ from root's together, then one at a time, so a save that restores just one
// of them fails in two of the three cases.
INSTANTIATE_TEST_SUITE_P(Owners, OwnerKeptTest,
                         ::testing::Values(OwnerCase{"OtherUserAndGroup", 65534, 65534, 0640},
                                           OwnerCase{"OtherUserRootGroup", 65534, 0, 0604},
                                           OwnerCase{"RootUserOtherGroup", 0, 65534, 0660}),
                         [](const ::testing::TestParamInfo<OwnerCase>& info) { return info.param.name; });

// A user who may write a file of a group they are not in gives the new file to their own group,
// which the old file's group permissions were never meant for.
TEST(AtomicFileTest, AGroupThatCannotBeKeptGetsNoGroupPermissions)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root can make a file of a group its writer is not in";
    TemporaryFolder folder;
    const fs::path settings = folder / "Lexenta.ini";
    const std::string report = test::RunInChild([&](ChildReport& child) {
        // This part still runs as root, since an ordinary user can't give a file away to another
        // owner.
        WriteBytes(settings, kOldContent);
        child.Expect(::chown(settings.c_str(), 65534, 0) == 0 && ::chmod(settings.c_str(), 0664) == 0,
                     "the old file's owner");
        if (!test::BecomeOrdinaryUser(folder.Path(), child))
            return;
        WriteWindowSettings(settings, WindowSettings{7, 8, 9});
        struct stat info = {};
        child.Expect(::stat(settings.c_str(), &info) == 0 && info.st_gid == ::getgid(), "the group of the new file");
        char mode[16];
        std::snprintf(mode, sizeof mode, "%o", static_cast<unsigned>(info.st_mode & 07777));
        // 0664 becomes 0604: owner and others keep their bits, while the group digit drops to 0
        // because the file now belongs to a different group.
        child.Expect((info.st_mode & 07777) == 0604, std::string("mode ") + mode);
    });
    EXPECT_EQ(report, "");
}

// The changes that inotify reports on the old file while `save` runs, as a list of event names;
// a refused save must show none of them, and neither may the probe of a save that goes ahead.
std::string WritesSeenDuring(const fs::path& file, const std::function<void()>& save)
{
    // Non-blocking, so the read loop below ends with -1 once the queue is empty instead of waiting
    // for another event.
    const int watcher = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    // The text returned here is not empty, so a watch that can't be set up fails the test instead
    // of looking like a quiet file. The save is then not run at all.
    if (watcher < 0 || ::inotify_add_watch(watcher, file.c_str(), IN_MODIFY | IN_CLOSE_WRITE) < 0)
        return "cannot watch " + file.string();
    // The watch follows the inode, not the name: after a rename has put a new file in place, it
    // still reports on the old one. Events queue up in the kernel until they are read below.
    save();
    std::string seen;
    // The alignment makes the cast to inotify_event valid. A read returns whole events only, so
    // none is split between two fills.
    alignas(inotify_event) char buffer[4096];
    for (ssize_t count; (count = ::read(watcher, buffer, sizeof buffer)) > 0;) {
        for (ssize_t at = 0; at < count;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            if (event->mask & IN_MODIFY)
                seen += "IN_MODIFY ";
            // Closing a descriptor that was opened for writing raises this even if nothing was
            // written, so merely opening the old file that way shows up.
            if (event->mask & IN_CLOSE_WRITE)
                seen += "IN_CLOSE_WRITE ";
            // Events lie back to back, each a fixed header followed by len bytes of name, so the
            // step has to include both.
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        }
    }
    ::close(watcher);
    return seen;
}

struct WatchedSaveCase {
    std::string name;
    // False keeps the rights of whoever runs the tests, so that case covers root only when they
    // run as root.
    bool asOrdinaryUser;
    mode_t folderMode;
    mode_t fileMode;
    bool saves;
};

void PrintTo(const WatchedSaveCase& c, std::ostream* out)
{
    *out << c.name;
}

class WatchedSaveTest : public ::testing::TestWithParam<WatchedSaveCase> {};

TEST_P(WatchedSaveTest, OldFileSeesNoWriteThatDidNotHappen)
{
    const WatchedSaveCase& c = GetParam();
    TemporaryFolder folder;
    const fs::path settings = folder / "Lexenta.ini";
    const std::string report = test::RunInChild([&](ChildReport& child) {
        // The switch comes before the file is made, so the file belongs to the new user, who may
        // then change its mode.
        if (c.asOrdinaryUser && !test::BecomeOrdinaryUser(folder.Path(), child))
            return;
        WriteBytes(settings, kOldContent);
        fs::permissions(settings, static_cast<fs::perms>(c.fileMode));
        // Set last, because nothing could be created in the folder once it is 0555.
        fs::permissions(folder.Path(), static_cast<fs::perms>(c.folderMode));
        bool saved = false;
        const std::string seen = WritesSeenDuring(settings, [&] {
            try {
                WriteWindowSettings(settings, WindowSettings{7, 8, 9});
                // Skipped when the save throws, so the flag stays false for a refusal.
                saved = true;
            } catch (const IniWriteError&) {
            }
        });
        child.Expect(saved == c.saves, saved ? "the save went ahead" : "the save was refused");
        child.Expect(seen.empty(), "the old file saw: " + seen);
        // One comparison covers both outcomes: with saves false the old content must still be
        // there (true != false), and with saves true it must be gone (false != true).
        child.Expect((ReadBytes(settings) == kOldContent) != c.saves, "the file holds: " + ReadBytes(settings));
    });
    EXPECT_EQ(report, "");
}

INSTANTIATE_TEST_SUITE_P(Saves, WatchedSaveTest,
                         ::testing::Values(WatchedSaveCase{"RefusedForAReadOnlyFolder", true, 0555, 0644, false},
                                           WatchedSaveCase{"RefusedForAReadOnlyFile", true, 0755, 0444, false},
                                           WatchedSaveCase{"RefusedForAReadOnlyFileEvenToRoot", false, 0755, 0444,
                                                           false},
                                           WatchedSaveCase{"ThatGoesAhead", true, 0755, 0644, true}),
                         [](const ::testing::TestParamInfo<WatchedSaveCase>& info) { return info.param.name; });

struct LinkCase {
    std::string name;
    // False leaves the link dangling, and the save has to create the file it points to.
    bool targetExists;
};

void PrintTo(const LinkCase& c, std::ostream* out)
{
    *out << c.name;
}

class SymbolicLinkTest : public ::testing::TestWithParam<LinkCase> {};

TEST_P(SymbolicLinkTest, LinkStaysAndItsTargetIsUpdated)
{
    TemporaryFolder folder;
    fs::create_directory(folder / "real");
    const fs::path target = folder / "real" / "Lexenta.ini";
    if (GetParam().targetExists)
        WriteBytes(target, kOldContent);
    const fs::path link = folder / "Lexenta.ini";
    // The target is relative, so it resolves from the link's folder and not from the working
    // directory; a save that used the link's text as a path would miss it.
    fs::create_symlink("real/Lexenta.ini", link);

    WriteWindowSettings(link, WindowSettings{10, 20, 4});

    // A rename onto the link's own path would have put a regular file in its place.
    ASSERT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(fs::read_symlink(link), fs::path("real/Lexenta.ini"));
    // A target that did not exist has no "; mine" line to keep, so its expected content holds just
    // the sections and values.
    EXPECT_EQ(ReadBytes(target), GetParam().targetExists ? "[FormPos]\nLeft=10\nTop=20\n; mine\n[Dic]\nLastDic=4\n"
                                                         : "[FormPos]\nLeft=10\nTop=20\n[Dic]\nLastDic=4\n");
    EXPECT_EQ(FolderListing(folder / "real"), "Lexenta.ini");
}

INSTANTIATE_TEST_SUITE_P(Targets, SymbolicLinkTest,
                         ::testing::Values(LinkCase{"ToExistingFile", true}, LinkCase{"ToMissingFile", false}),
                         [](const ::testing::TestParamInfo<LinkCase>& info) { return info.param.name; });

// Modes only stop ordinary users, so these run in a child that is one, whoever runs the tests.
struct RefusalCase {
    std::string name;
    // Runs in the child once the old file is written. It receives the report so that it can also
    // check its own assumptions.
    std::function<void(const fs::path& folder, const fs::path& file, ChildReport& child)> makeReadOnly;
};

void PrintTo(const RefusalCase& c, std::ostream* out)
{
    *out << c.name;
}

class ReadOnlyRefusalTest : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(ReadOnlyRefusalTest, SaveFailsAndOldFileStays)
{
    TemporaryFolder folder;
    const fs::path settings = folder / "Lexenta.ini";
    const std::string report = test::RunInChild([&](ChildReport& child) {
        if (!test::BecomeOrdinaryUser(folder.Path(), child))
            return;
        WriteBytes(settings, kOldContent);
        // The file must exist by now, since a read-only folder would not let it be created.
        GetParam().makeReadOnly(folder.Path(), settings, child);
        try {
            WriteWindowSettings(settings, WindowSettings{7, 8, 9});
            child.Expect(false, "the save did not fail");
        } catch (const IniWriteError& error) {
            // The right-hand side is a std::string, so this compares the text and not two
            // pointers.
            child.Expect(error.what() == "Unable to write to " + settings.string(), error.what());
        }
        child.Expect(ReadBytes(settings) == kOldContent, "the old file changed");
        // Mode 0555 still allows listing, so a stray temporary would be seen in the read-only
        // folder as well.
        child.Expect(FolderListing(folder.Path()) == "Lexenta.ini", "left over: " + FolderListing(folder.Path()));
    });
    EXPECT_EQ(report, "");
}

INSTANTIATE_TEST_SUITE_P(Modes, ReadOnlyRefusalTest,
                         ::testing::Values(
                             // A rename over a read-only file in a writable folder succeeds; the save must not.
                             RefusalCase{"ReadOnlyFile",
                                         [](const fs::path& folder, const fs::path& file, ChildReport& child) {
                                             fs::permissions(file, static_cast<fs::perms>(0444));
                                             const fs::path probe = folder / "probe";
                                             const fs::path readOnlyCopy = folder / "copy";
                                             // The copy takes over mode 0444, so the rename is
                                             // tried on an equally read-only file while the
                                             // settings file stays untouched.
                                             fs::copy_file(file, readOnlyCopy);
                                             WriteBytes(probe, "probe");
                                             child.Expect(std::rename(probe.c_str(), readOnlyCopy.c_str()) == 0,
                                                          "a rename over a read-only file should have worked here");
                                             // After the rename the probe bears the copy's name,
                                             // so this one removal leaves Lexenta.ini alone in the
                                             // folder, as the listing check expects.
                                             fs::remove(readOnlyCopy);
                                         }},
                             RefusalCase{"ReadOnlyFolder",
                                         [](const fs::path& folder, const fs::path&, ChildReport&) {
                                             // The file keeps its own mode here; what is lost is
                                             // the right to create, rename or remove entries in
                                             // the folder.
                                             fs::permissions(folder, static_cast<fs::perms>(0555));
                                         }}),
                         [](const ::testing::TestParamInfo<RefusalCase>& info) { return info.param.name; });

}  // namespace
}  // namespace lexenta
