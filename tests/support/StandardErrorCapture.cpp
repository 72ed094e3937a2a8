/*
 * Points the standard error descriptor at a temporary file and puts the old one back at the end.
 * If that file cannot be made, nothing is redirected and Text() is empty.
 */
#include "StandardErrorCapture.h"

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace lexenta::test {

StandardErrorCapture::StandardErrorCapture()
{
    char name[] = "/tmp/lexenta-stderr-XXXXXX";
    file_ = mkstemp(name);
    if (file_ < 0)
        return;
    // The open descriptor keeps the file alive without its name, so nothing is left behind even
    // after a crash.
    unlink(name);
    // Text buffered before the capture still goes to the old target.
    std::fflush(stderr);
    saved_ = dup(STDERR_FILENO);
    dup2(file_, STDERR_FILENO);
}

StandardErrorCapture::~StandardErrorCapture()
{
    if (file_ < 0)
        return;
    std::fflush(stderr);
    dup2(saved_, STDERR_FILENO);
    close(saved_);
    close(file_);
}

std::string StandardErrorCapture::Text() const
{
    std::string text;
    if (file_ < 0)
        return text;
    std::fflush(stderr);
    char buffer[4096];
    for (off_t offset = 0;;) {
        // The duplicated descriptor shares its file position with this one; pread leaves it alone,
        // so later output is still appended at the end.
        const ssize_t count = pread(file_, buffer, sizeof buffer, offset);
        if (count <= 0)
            return text;
        text.append(buffer, static_cast<size_t>(count));
        offset += count;
    }
}

}  // namespace lexenta::test
