/*
 * Checks that a running program keeps its title and path after its file is replaced or removed.
 * This executable plays both parts: main() runs the tests, or the reporting child when given the
 * role switch. A test copies the executable, starts the copy with pipes on its standard streams,
 * and waits for its first line. Only then does it change the file and send the line that lets the
 * child report.
 */
#include "linux/platform/ProgramFile.h"
#include "TemporaryFolder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <ostream>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

namespace lexenta::test {
namespace {

namespace fs = std::filesystem;

// -- the program under test: a copy of this executable, in this role ---------------------------

// Says it runs, waits until its file has been dealt with, then reports what it takes itself for.
int ReportAfterALine()
{
    std::puts("ready");
    // Output to a pipe is fully buffered; without the flush the parent would wait for this line
    // while the child waits for its input.
    std::fflush(stdout);
    char line[8];
    if (!std::fgets(line, sizeof line, stdin))
        return 2;
    std::printf("%s\n%s\n", ApplicationTitle().toStdString().c_str(), ProgramFilePath().string().c_str());
    return 0;
}

// -- the tests -------------------------------------------------------------------------------

struct Child {
    pid_t pid = -1;
    FILE* input = nullptr;
    FILE* output = nullptr;
};

Child Start(const fs::path& program)
{
    int toChild[2];
    int fromChild[2];
    if (pipe(toChild) != 0 || pipe(fromChild) != 0)
        return {};
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(toChild[0], STDIN_FILENO);
        dup2(fromChild[1], STDOUT_FILENO);
        // The child must not keep the write end of its own input, or it would never see the end of
        // that input.
        for (const int fd : {toChild[0], toChild[1], fromChild[0], fromChild[1]})
            close(fd);
        execl(program.c_str(), program.c_str(), "--report-after-a-line", static_cast<char*>(nullptr));
        // Reached only when execl() fails; _exit() skips the exit handlers and stdio buffers
        // copied from the parent.
        _exit(127);
    }
    close(toChild[0]);
    // With the parent's copy closed, ReadLine() meets end of file and returns an empty string if
    // the child dies early.
    close(fromChild[1]);
    return {pid, fdopen(toChild[1], "w"), fdopen(fromChild[0], "r")};
}

std::string ReadLine(FILE* output)
{
    char line[4096] = {};
    if (!std::fgets(line, sizeof line, output))
        return {};
    return std::string(line, strcspn(line, "\n"));
}

struct FileChange {
    const char* name;
    void (*apply)(const fs::path& program);
};

// GoogleTest finds this by argument-dependent lookup and prints the change's name for the
// parameter instead of its bytes.
void PrintTo(const FileChange& change, std::ostream* out)
{
    *out << change.name;
}

const FileChange kChanges[] = {
    // As a package upgrade installs the new version: beside the old one, then renamed over it.
    {"ReplacedByAnUpgrade",
     [](const fs::path& program) {
         // In the same folder, so the rename stays within one file system. The running child keeps
         // the old file's inode, while the path leads to the new one.
         const fs::path next = program.parent_path() / ".upgrade";
         fs::copy_file(program, next);
         fs::rename(next, program);
     }},
    {"Removed", [](const fs::path& program) { fs::remove(program); }},
};

class ProgramFileTest : public ::testing::TestWithParam<FileChange> {};

TEST_P(ProgramFileTest, TitleAndPathStayThoseOfTheFileTheProgramStartedFrom)
{
    TemporaryFolder folder;
    const fs::path program = folder / "LexentaProbe";
    fs::copy_file(fs::read_symlink("/proc/self/exe"), program);
    const Child child = Start(program);
    // Proves the copy is already executing; changing the file earlier could make execl() fail or
    // start the replacement.
    ASSERT_EQ(ReadLine(child.output), "ready");

    GetParam().apply(program);
    std::fputs("go\n", child.input);
    std::fflush(child.input);
    EXPECT_EQ(ReadLine(child.output), "Lexentaprobe") << "the system names a replaced file \"... (deleted)\"";
    EXPECT_EQ(ReadLine(child.output), program.string());

    std::fclose(child.input);
    std::fclose(child.output);
    int status = 0;
    waitpid(child.pid, &status, 0);
    // Status 0 rules out a child that got no line (2) and a failed execl() (127).
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

INSTANTIATE_TEST_SUITE_P(Changes, ProgramFileTest, ::testing::ValuesIn(kChanges));

}  // namespace
}  // namespace lexenta::test

int main(int argc, char** argv)
{
    // Checked before GoogleTest starts, so the copy reports instead of running the tests again.
    if (argc >= 2 && std::strcmp(argv[1], "--report-after-a-line") == 0)
        return lexenta::test::ReportAfterALine();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
