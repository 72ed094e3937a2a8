#include "linux/platform/ProcessLock.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace lexenta {
namespace {

// The folders that are missing, for this user alone, as the web engine makes its own.
void MakeFoldersFor(const std::filesystem::path& path)
{
    std::error_code error;
    const std::filesystem::path folder = path.parent_path();
    if (folder.empty() || std::filesystem::exists(folder, error))
        return;
    MakeFoldersFor(folder);
    ::mkdir(folder.c_str(), 0700);
}

}  // namespace

bool HoldForThisProcess(const std::filesystem::path& path)
{
    MakeFoldersFor(path);
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    int locked;
    do {
        locked = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (locked != 0 && errno == EINTR);
    if (locked != 0) {
        ::close(fd);
        return false;
    }
    // Kept open, and so locked, until the process ends.
    return true;
}

}  // namespace lexenta
