#pragma once

#include <string>

namespace lexenta::test {

// Sends what this process writes to standard error into a file of its own while it lives, so that
// a test can read what the program told the user there.
class StandardErrorCapture {
public:
    StandardErrorCapture();
    ~StandardErrorCapture();
    StandardErrorCapture(const StandardErrorCapture&) = delete;
    StandardErrorCapture& operator=(const StandardErrorCapture&) = delete;

    // Everything written since the capture began.
    std::string Text() const;

private:
    int saved_ = -1;
    int file_ = -1;
};

}  // namespace lexenta::test
