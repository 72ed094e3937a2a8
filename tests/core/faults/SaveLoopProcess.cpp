/*
 * Runs the save loop program as a child process that can be killed at any moment. The constructor
 * forks and executes it, then blocks on a pipe until the child's first byte arrives. KillNow ends
 * and reaps the child, and pid_ is -1 whenever there is none left to kill.
 */
#include "SaveLoopProcess.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <stdexcept>
#include <string>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

namespace lexenta::test {

SaveLoopProcess::SaveLoopProcess(const std::filesystem::path& settingsFile, const std::vector<WindowSettings>& cycle)
{
    std::vector<std::string> arguments{LEXENTA_SAVE_LOOP_PROGRAM, settingsFile.string()};
    for (const WindowSettings& settings : cycle) {
        arguments.push_back(std::to_string(settings.left));
        arguments.push_back(std::to_string(settings.top));
        arguments.push_back(std::to_string(settings.lastDic));
    }
    // These pointers refer into the strings of arguments, which must not change before execv.
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);

    int started[2];
    // Both ends close on exec, but the copy dup2 makes on standard output stays open.
    if (::pipe2(started, O_CLOEXEC) != 0)
        throw std::runtime_error("pipe2 failed");
    pid_ = ::fork();
    if (pid_ < 0)
        throw std::runtime_error("fork failed");
    if (pid_ == 0) {
        ::dup2(started[1], STDOUT_FILENO);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(started[1]);
    char byte = 0;
    ssize_t count;
    do {
        count = ::read(started[0], &byte, 1);
    } while (count < 0 && errno == EINTR);
    ::close(started[0]);
    // Zero means the child ended without writing. The destructor does not run when a constructor
    // throws, so the child is reaped here.
    if (count != 1) {
        KillNow();
        throw std::runtime_error("the save loop did not start: " + std::string(LEXENTA_SAVE_LOOP_PROGRAM));
    }
}

SaveLoopProcess::~SaveLoopProcess()
{
    // The guard matters: kill with -1 would signal every process this user may signal.
    if (pid_ > 0)
        KillNow();
}

bool SaveLoopProcess::KillNow()
{
    ::kill(pid_, SIGKILL);
    int status = 0;
    while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
    pid_ = -1;
    // A child that had already exited by itself, for instance with status 1, gives false.
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

void SleepFor(std::chrono::microseconds delay)
{
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(delay);
    timespec remaining{
        static_cast<time_t>(seconds.count()),
        static_cast<long>(std::chrono::duration_cast<std::chrono::nanoseconds>(delay - seconds).count())};
    // An interrupted nanosleep stores the time left, so the next call resumes from there.
    while (::nanosleep(&remaining, &remaining) != 0 && errno == EINTR) {
    }
}

}  // namespace lexenta::test
