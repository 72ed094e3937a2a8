/*
 * Reads a whole regular file into memory and tells a missing file apart from one that cannot be
 * read; the status starts as Unreadable and becomes Read only at end of file.
 */
#include "core/system/FileBytes.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace lexenta {

FileBytes ReadFileBytes(const std::filesystem::path& path)
{
    // O_NONBLOCK keeps the open from waiting on a FIFO that has no writer; the regular-file check
    // below then turns it away.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return {errno == ENOENT ? FileReadStatus::Missing : FileReadStatus::Unreadable, {}};

    FileBytes result{FileReadStatus::Unreadable, {}};
    struct stat info = {};
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) {
        result.bytes.reserve(static_cast<std::size_t>(info.st_size));
        char buffer[65536];
        for (;;) {
            const ssize_t count = ::read(fd, buffer, sizeof buffer);
            if (count < 0 && errno == EINTR)
                continue;
            if (count < 0) {
                result.bytes.clear();
                break;
            }
            if (count == 0) {
                result.status = FileReadStatus::Read;
                break;
            }
            result.bytes.append(buffer, static_cast<std::size_t>(count));
        }
    }
    ::close(fd);
    return result;
}

}  // namespace lexenta
