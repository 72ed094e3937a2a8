#include "core/system/AtomicFile.h"

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <optional>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace lexenta {
namespace {

// Enough for any sane chain of links; a loop gives up here as the system itself would.
constexpr int kMaxLinkDepth = 40;

// The file a path finally names: links are followed, so that the link itself stays in place.
std::optional<std::filesystem::path> ResolveLinks(std::filesystem::path path)
{
    for (int depth = 0; depth < kMaxLinkDepth; ++depth) {
        std::error_code error;
        if (!std::filesystem::is_symlink(std::filesystem::symlink_status(path, error)))
            return path;
        const std::filesystem::path target = std::filesystem::read_symlink(path, error);
        if (error)
            return std::nullopt;
        path = target.is_absolute() ? target : path.parent_path() / target;
    }
    return std::nullopt;
}

bool WriteAll(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

// A rename slips past a read-only file, so the file's own write permission is asked for first: of
// the system's access check, since an open for writing would look like a write to file watchers.
// Root passes any access check, but a file that nobody may write is read-only for root too.
// Anything but a regular file is left alone.
bool MayReplace(const std::filesystem::path& target, const struct stat& info)
{
    if (!S_ISREG(info.st_mode) || (info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
        return false;
    return ::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) == 0;
}

std::string TemporaryPrefix(const std::filesystem::path& target)
{
    return "." + target.filename().string() + ".tmp-";
}

struct TemporaryFile {
    std::filesystem::path path;
    int fd = -1;
};

// What a replacement keeps of the file it replaces.
struct KeptIdentity {
    uid_t owner;
    gid_t group;
    mode_t mode;
};

// Root saving someone else's file hands the new one back to its owner and group. Anybody else can
// give a file at most to a group of their own; what they cannot keep becomes theirs, as with any
// program that saves by renaming. Returns the permission bits the new file takes: the group's
// were granted to the old group, not to the one the file falls to.
mode_t KeepOwner(int fd, const KeptIdentity& kept)
{
    if (::fchown(fd, kept.owner, kept.group) == 0 || ::fchown(fd, static_cast<uid_t>(-1), kept.group) == 0)
        return kept.mode;
    return kept.mode & ~static_cast<mode_t>(S_IRWXG);
}

// Held by the save that writes the file, until its rename: the system lets go of it when the
// process ends, however it ends.
bool HoldWhileWriting(int fd)
{
    int held;
    do {
        held = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (held != 0 && errno == EINTR);
    return held == 0;
}

// Whether `path` still names the file open as `fd`.
bool StillNamedBy(int fd, const std::filesystem::path& path)
{
    struct stat held = {};
    struct stat named = {};
    return ::fstat(fd, &held) == 0 && ::lstat(path.c_str(), &named) == 0 && held.st_dev == named.st_dev &&
           held.st_ino == named.st_ino;
}

// A new file beside `target`, held for this save, with the target's owner and permission bits, or
// the usual ones for a new file.
std::optional<TemporaryFile> CreateBeside(const std::filesystem::path& target, std::optional<KeptIdentity> kept)
{
    static std::atomic<unsigned> counter{0};
    for (int attempt = 0; attempt < 100; ++attempt) {
        TemporaryFile temporary;
        temporary.path = target;
        temporary.path.replace_filename(TemporaryPrefix(target) + std::to_string(::getpid()) + "-" +
                                        std::to_string(counter++));
        const mode_t mode = kept ? kept->mode : 0666;
        temporary.fd = ::open(temporary.path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (temporary.fd < 0 && errno == EEXIST)
            continue;
        if (temporary.fd < 0)
            return std::nullopt;
        if (!HoldWhileWriting(temporary.fd) || !StillNamedBy(temporary.fd, temporary.path)) {
            // Another save's clean-up took it for abandoned between its making and its lock, and
            // removes it, or already has: a name of its own is the way on.
            ::close(temporary.fd);
            continue;
        }
        if (kept) {
            const mode_t granted = KeepOwner(temporary.fd, *kept);
            // After the change of owner, which clears the set-id bits.
            if (::fchmod(temporary.fd, granted) != 0) {
                ::unlink(temporary.path.c_str());
                ::close(temporary.fd);
                return std::nullopt;
            }
        }
        return temporary;
    }
    return std::nullopt;
}

// Once the rename is done the new content is in place; flushing the folder only makes the new
// name survive a power cut sooner, and some filesystems cannot flush a folder at all.
void FlushFolder(const std::filesystem::path& folder)
{
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

// A save killed before its rename leaves its temporary file behind. No save holds it any more, so
// nobody will finish it. A process number would not tell: the writer may run in another PID
// namespace that shares the folder.
void RemoveAbandonedTemporaries(const std::filesystem::path& target)
{
    const std::string prefix = TemporaryPrefix(target);
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(target.parent_path(), error)) {
        if (entry.path().filename().string().rfind(prefix, 0) != 0)
            continue;
        const int fd = ::open(entry.path().c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
        if (fd < 0)
            continue;
        // Still the file that was locked when it goes: the name may have been reused meanwhile.
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && StillNamedBy(fd, entry.path()))
            ::unlink(entry.path().c_str());
        ::close(fd);
    }
}

}  // namespace

bool ReplaceFileAtomically(const std::filesystem::path& path, std::string_view bytes)
{
    const auto target = ResolveLinks(path);
    if (!target)
        return false;

    std::optional<KeptIdentity> kept;
    struct stat info = {};
    if (::stat(target->c_str(), &info) == 0) {
        if (!MayReplace(*target, info))
            return false;
        kept = KeptIdentity{info.st_uid, info.st_gid, static_cast<mode_t>(info.st_mode & 07777)};
    } else if (errno != ENOENT) {
        return false;
    }

    auto temporary = CreateBeside(*target, kept);
    if (!temporary)
        return false;
    // Held until the rename, so that no other save's clean-up takes it for abandoned.
    const bool flushed = WriteAll(temporary->fd, bytes) && ::fsync(temporary->fd) == 0;
    if (!flushed || ::rename(temporary->path.c_str(), target->c_str()) != 0) {
        ::unlink(temporary->path.c_str());
        ::close(temporary->fd);
        return false;
    }
    if (::close(temporary->fd) != 0)
        return false;
    const std::filesystem::path folder =
        target->parent_path().empty() ? std::filesystem::path(".") : target->parent_path();
    FlushFolder(folder);
    RemoveAbandonedTemporaries(folder / target->filename());
    return true;
}

}  // namespace lexenta
