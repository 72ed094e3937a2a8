/*
 * Runs a check in a forked child that can change its mounts or its user without touching the
 * parent test process. The child collects failures in a ChildReport and sends the text through a
 * pipe; the parent reads it to the end, reaps the child and returns it, so an empty string means
 * success. The mount helpers expect the child to have entered its private mount namespace first.
 * Each helper both records a failure in the report and returns false.
 */
#include "IsolatedProcess.h"

#include <cerrno>
#include <cstring>
#include <exception>
#include <fcntl.h>
#include <grp.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

namespace lexenta::test {
namespace {

// The traditional id of "nobody": owns nothing, so only the modes it is given let it in.
constexpr uid_t kOrdinaryUser = 65534;
constexpr gid_t kOrdinaryGroup = 65534;

std::string SystemError(std::string_view call)
{
    return std::string(call) + ": " + std::strerror(errno);
}

bool WriteProcFile(const char* path, std::string_view content)
{
    const int fd = ::open(path, O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    // The kernel takes an id map in a single write, so a short write counts as failure and is not
    // continued.
    const bool written = ::write(fd, content.data(), content.size()) == static_cast<ssize_t>(content.size());
    ::close(fd);
    return written;
}

std::string ReadAll(int fd)
{
    std::string text;
    char buffer[4096];
    for (;;) {
        const ssize_t count = ::read(fd, buffer, sizeof buffer);
        // A signal only interrupts the read; end of file or another error returns what has arrived
        // so far.
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            return text;
        text.append(buffer, static_cast<std::size_t>(count));
    }
}

}  // namespace

void ChildReport::Expect(bool holds, std::string_view what)
{
    if (!holds)
        text_ += std::string(what) + "\n";
}

std::string RunInChild(const std::function<void(ChildReport&)>& body)
{
    int channel[2];
    if (::pipe2(channel, O_CLOEXEC) != 0)
        return SystemError("pipe2");
    const pid_t child = ::fork();
    if (child < 0)
        return SystemError("fork");
    if (child == 0) {
        ::close(channel[0]);
        ChildReport report;
        try {
            body(report);
        } catch (const std::exception& error) {
            report.Expect(false, std::string("exception: ") + error.what());
        }
        const std::string& text = report.Text();
        for (std::size_t done = 0; done < text.size();) {
            const ssize_t count = ::write(channel[1], text.data() + done, text.size() - done);
            // _exit skips the exit handlers and stream flushes inherited from the parent. Code 2
            // reaches the parent as wait status 512.
            if (count <= 0)
                ::_exit(2);
            done += static_cast<std::size_t>(count);
        }
        ::_exit(0);
    }
    ::close(channel[1]);
    // Read before waiting: a report larger than the pipe's buffer would block the child while the
    // parent waited for its exit. The parent's own write end must be closed by now, or the read
    // would never see the end.
    std::string text = ReadAll(channel[0]);
    ::close(channel[0]);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        text += "child did not finish normally (wait status " + std::to_string(status) + ")\n";
    return text;
}

bool EnterPrivateMountNamespace(ChildReport& report)
{
    // Taken before unshare, because in a new user namespace without a map both ids come back as
    // the overflow id.
    const uid_t uid = ::geteuid();
    const gid_t gid = ::getegid();
    if (uid == 0) {
        if (::unshare(CLONE_NEWNS) != 0) {
            report.Expect(false, SystemError("unshare(CLONE_NEWNS)"));
            return false;
        }
    } else {
        if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) {
            report.Expect(false, SystemError("unshare(CLONE_NEWUSER | CLONE_NEWNS)"));
            return false;
        }
        // An unprivileged process must deny setgroups before the kernel accepts its gid_map. For
        // uid 1000 the uid map is "0 1000 1": one id, root inside, 1000 outside.
        const bool mapped = WriteProcFile("/proc/self/setgroups", "deny") &&
                            WriteProcFile("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1") &&
                            WriteProcFile("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1");
        if (!mapped) {
            report.Expect(false, SystemError("mapping the user namespace"));
            return false;
        }
    }
    // Without this the mounts below would travel back to the machine through shared propagation.
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
        report.Expect(false, SystemError("making / private"));
        return false;
    }
    return true;
}

bool BecomeOrdinaryUser(const std::filesystem::path& folder, ChildReport& report)
{
    if (::geteuid() != 0)
        return true;
    // setuid comes last because it gives up the right to make the other calls. The first failure
    // stops the chain.
    const bool dropped = ::chown(folder.c_str(), kOrdinaryUser, kOrdinaryGroup) == 0 && ::setgroups(0, nullptr) == 0 &&
                         ::setgid(kOrdinaryGroup) == 0 && ::setuid(kOrdinaryUser) == 0;
    report.Expect(dropped, SystemError("becoming an ordinary user"));
    return dropped;
}

bool MountTmpfs(const std::filesystem::path& mountPoint, std::string_view size, ChildReport& report)
{
    const std::string options = "size=" + std::string(size) + ",mode=0755";
    const bool mounted = ::mount("tmpfs", mountPoint.c_str(), "tmpfs", 0, options.c_str()) == 0;
    report.Expect(mounted, SystemError("mounting tmpfs on " + mountPoint.string()));
    return mounted;
}

bool RemountReadOnly(const std::filesystem::path& mountPoint, ChildReport& report)
{
    // MS_REMOUNT changes the flags of the filesystem already mounted there and keeps its files, so
    // no source or type is given.
    const bool remounted = ::mount(nullptr, mountPoint.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0;
    report.Expect(remounted, SystemError("remounting " + mountPoint.string() + " read-only"));
    return remounted;
}

}  // namespace lexenta::test
