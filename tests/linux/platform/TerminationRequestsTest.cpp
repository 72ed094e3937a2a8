#include "linux/platform/TerminationRequests.h"

#include <QCoreApplication>
#include <QTimer>

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <thread>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace lexenta::test {
namespace {

// -- the program under test: this executable again, in one of these roles ---------------------

// Takes the first termination request and then hangs in the orderly end, as a save does on a
// network folder that stopped answering.
int EndThatHangs(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    TerminationRequests termination;
    QObject::connect(&termination, &TerminationRequests::TerminationRequested, [] {
        std::puts("ending");
        std::fflush(stdout);
        for (;;)
            pause();
    });
    if (!termination.Install())
        return 2;
    std::puts("ready");
    std::fflush(stdout);
    return QCoreApplication::exec();
}

// The write end of the pipe the handler writes to: the one pipe this process holds both ends of.
int HandlerPipeWriteEnd()
{
    std::map<std::string, std::pair<int, int>> ends;  // pipe -> (read end, write end)
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        std::error_code error;
        const std::string target = std::filesystem::read_symlink(entry.path(), error).string();
        if (error || target.rfind("pipe:", 0) != 0)
            continue;
        const int fd = std::stoi(entry.path().filename().string());
        auto& pair = ends.try_emplace(target, -1, -1).first->second;
        ((fcntl(fd, F_GETFL) & O_ACCMODE) == O_WRONLY ? pair.second : pair.first) = fd;
    }
    for (const auto& [pipe, pair] : ends) {
        if (pair.first >= 0 && pair.second >= 0)
            return pair.second;
    }
    return -1;
}

// A signal that arrives while the program's own code is between a failing call and its look at
// errno must not change what that code sees, even when the handler's own write fails.
int ErrnoAcrossTheHandler(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    TerminationRequests termination;
    if (!termination.Install())
        return 2;
    const int writeEnd = HandlerPipeWriteEnd();
    if (writeEnd < 0)
        return 3;
    const char fill[4096] = {};
    while (write(writeEnd, fill, sizeof fill) > 0) {
    }
    errno = EDOM;
    raise(SIGTERM);
    std::puts(errno == EDOM ? "kept" : "lost");
    return 0;
}

// The session manager's order to end the program, as Qt hands it on: a quit request sent to the
// application. It must start the program's orderly end, which saves, rather than leave the event
// loop at once or be refused by a window that only hides.
int QuitRequestFromTheSession(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    TerminationRequests termination;
    QObject::connect(&termination, &TerminationRequests::TerminationRequested, [] {
        std::puts("ending");
        std::fflush(stdout);
    });
    if (!termination.Install())
        return 2;
    QTimer::singleShot(0, [] {
        QEvent quit(QEvent::Quit);
        QCoreApplication::sendEvent(QCoreApplication::instance(), &quit);
        QTimer::singleShot(0, [] {
            std::puts("running");
            std::fflush(stdout);
            QCoreApplication::exit(3);
        });
    });
    return QCoreApplication::exec();
}

// -- the tests -------------------------------------------------------------------------------

struct Child {
    pid_t pid = -1;
    FILE* output = nullptr;
};

Child Start(const char* role)
{
    int pipeFds[2];
    if (pipe(pipeFds) != 0)
        return {};
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(pipeFds[1], STDOUT_FILENO);
        close(pipeFds[0]);
        close(pipeFds[1]);
        const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
        execl(self.c_str(), self.c_str(), role, "-platform", "minimal", static_cast<char*>(nullptr));
        _exit(127);
    }
    close(pipeFds[1]);
    return {pid, fdopen(pipeFds[0], "r")};
}

std::string ReadLine(const Child& child)
{
    char line[64] = {};
    if (!std::fgets(line, sizeof line, child.output))
        return {};
    return std::string(line, strcspn(line, "\n"));
}

// The child's wait status once it ended, or nothing when it still runs after `patience` (it is
// killed then).
std::optional<int> WaitForEnd(const Child& child, std::chrono::seconds patience)
{
    const auto deadline = std::chrono::steady_clock::now() + patience;
    int status = 0;
    while (std::chrono::steady_clock::now() < deadline) {
        if (waitpid(child.pid, &status, WNOHANG) == child.pid)
            return status;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    kill(child.pid, SIGKILL);
    waitpid(child.pid, &status, 0);
    return std::nullopt;
}

TEST(TerminationRequests, ASecondSignalEndsAnOrderlyEndThatHangs)
{
    for (const int signalNumber : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(strsignal(signalNumber));
        const Child child = Start("--end-that-hangs");
        ASSERT_EQ(ReadLine(child), "ready");
        kill(child.pid, signalNumber);
        ASSERT_EQ(ReadLine(child), "ending") << "the first request starts the orderly end";
        kill(child.pid, signalNumber);
        const auto status = WaitForEnd(child, std::chrono::seconds(20));
        std::fclose(child.output);
        ASSERT_TRUE(status) << "the second request must end the process";
        EXPECT_TRUE(WIFSIGNALED(*status));
        EXPECT_EQ(WTERMSIG(*status), signalNumber);
    }
}

TEST(TerminationRequests, TheHandlerLeavesErrnoAsItFoundIt)
{
    const Child child = Start("--errno-across-the-handler");
    EXPECT_EQ(ReadLine(child), "kept");
    const auto status = WaitForEnd(child, std::chrono::seconds(20));
    std::fclose(child.output);
    ASSERT_TRUE(status);
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0);
}

TEST(TerminationRequests, TheSessionManagersOrderToEndStartsTheOrderlyEnd)
{
    const Child child = Start("--quit-request-from-the-session");
    EXPECT_EQ(ReadLine(child), "ending");
    EXPECT_EQ(ReadLine(child), "running") << "the orderly end, not the quit request, ends the event loop";
    const auto status = WaitForEnd(child, std::chrono::seconds(20));
    std::fclose(child.output);
    ASSERT_TRUE(status);
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 3);
}

}  // namespace
}  // namespace lexenta::test

int main(int argc, char** argv)
{
    if (argc >= 2 && std::strcmp(argv[1], "--end-that-hangs") == 0)
        return lexenta::test::EndThatHangs(argc, argv);
    if (argc >= 2 && std::strcmp(argv[1], "--errno-across-the-handler") == 0)
        return lexenta::test::ErrnoAcrossTheHandler(argc, argv);
    if (argc >= 2 && std::strcmp(argv[1], "--quit-request-from-the-session") == 0)
        return lexenta::test::QuitRequestFromTheSession(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
