#pragma once

#include "core/WindowSettings.h"

#include <chrono>
#include <filesystem>
#include <sys/types.h>
#include <vector>

namespace lexenta::test {

// A settings_save_loop process saving `settingsFile` over and over, cycling through `cycle`.
// The constructor returns once the first save is about to begin; the destructor kills what is left.
class SaveLoopProcess {
public:
    SaveLoopProcess(const std::filesystem::path& settingsFile, const std::vector<WindowSettings>& cycle);
    ~SaveLoopProcess();
    SaveLoopProcess(const SaveLoopProcess&) = delete;
    SaveLoopProcess& operator=(const SaveLoopProcess&) = delete;

    // SIGKILL, wherever the save happens to be, and reap the process. True when the signal, and
    // not an exit of its own (a failed save), ended it.
    bool KillNow();

private:
    pid_t pid_ = -1;
};

// Sleeps for `delay` without giving up early on signals.
void SleepFor(std::chrono::microseconds delay);

}  // namespace lexenta::test
