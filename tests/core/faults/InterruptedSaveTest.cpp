/*
 * Kills processes in the middle of saving and checks that the settings file still holds one
 * complete version. CompleteVersions first computes the contents that uninterrupted saves can
 * produce. Each round then starts one SaveLoopProcess per writer on the shared file, waits a
 * random time, kills them all and looks the file's content up in that set. The file is written
 * once before the first round, so every later round starts from whatever the previous kill left
 * behind.
 */
#include "SaveLoopProcess.h"
#include "TestFiles.h"
#include "core/WindowSettings.h"

#include <gtest/gtest.h>

#include <chrono>
#include <iostream>
#include <map>
#include <memory>
#include <ostream>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace lexenta {
namespace {

namespace fs = std::filesystem;
using test::ReadBytes;
using test::SaveLoopProcess;
using test::TemporaryFolder;
using test::WriteBytes;

// The two differ in every field, so a file mixing parts of both saves matches neither complete
// version.
const WindowSettings kFirst{1111, 2222, 3};
const WindowSettings kSecond{-7, 65535, 42};

// Other people's sections around ours, large enough that a write cut short would show.
std::string SharedSettingsFile()
{
    std::string text = "; kept by hand\r\n[Mine]\r\nKeep=me\r\n[FormPos]\r\nLeft=5\r\nTop=6\r\n[Notes]\r\n";
    // These lines add about 200 KB between [FormPos] and [Dic], so the values a save changes lie
    // near both ends of the file.
    for (int line = 0; line < 4000; ++line)
        text += "Line" + std::to_string(line) + "=" + std::string(40, static_cast<char>('a' + line % 26)) + "\r\n";
    return text + "[Dic]\r\nLastDic=1\r\n[After]\r\nTail=end\r\n";
}

struct InterruptedSaveCase {
    const char* name;
    std::string initialContent;
    std::vector<std::vector<WindowSettings>> writers;  // one save loop each, all running at once
    int rounds;
};

void PrintTo(const InterruptedSaveCase& testCase, std::ostream* out)
{
    *out << testCase.name;
}

// Every content the file may hold: the first one and whatever a complete save of any writer's
// settings makes of a content already reachable.
std::set<std::string> CompleteVersions(const InterruptedSaveCase& testCase)
{
    TemporaryFolder scratch;
    const fs::path file = scratch / "versions.ini";
    std::set<std::string> versions{testCase.initialContent};
    std::vector<std::string> pending{testCase.initialContent};
    // A worklist: every content found is saved over with every setting until nothing new appears.
    // With kFirst and kSecond replacing values in place, the start leads to two more contents, and
    // saving over those only repeats them, so three versions result.
    while (!pending.empty()) {
        // A copy, because pop_back destroys the element it came from.
        const std::string from = pending.back();
        pending.pop_back();
        for (const auto& cycle : testCase.writers) {
            for (const WindowSettings& settings : cycle) {
                WriteBytes(file, from);
                WriteWindowSettings(file, settings);
                // Only a content not met before is queued, which is what lets the loop end.
                if (versions.insert(ReadBytes(file)).second)
                    pending.push_back(ReadBytes(file));
            }
        }
    }
    return versions;
}

class InterruptedSaveTest : public ::testing::TestWithParam<InterruptedSaveCase> {};

TEST_P(InterruptedSaveTest, FileIsAlwaysOneCompleteVersion)
{
    const InterruptedSaveCase& testCase = GetParam();
    const std::set<std::string> versions = CompleteVersions(testCase);
    TemporaryFolder folder;
    const fs::path settings = folder / "lexenta.ini";
    WriteBytes(settings, testCase.initialContent);

    const unsigned seed = std::random_device{}();
    // The seed repeats the delays of a failed run, though not the scheduling of the processes.
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> delayMicroseconds(0, 4000);
    std::map<std::string, int> seen;
    for (int round = 0; round < testCase.rounds; ++round) {
        // Held by pointer because a SaveLoopProcess can be neither copied nor moved. If an
        // assertion leaves the round early, the destructors kill the remaining ones.
        std::vector<std::unique_ptr<SaveLoopProcess>> savers;
        for (const auto& cycle : testCase.writers)
            savers.push_back(std::make_unique<SaveLoopProcess>(settings, cycle));
        test::SleepFor(std::chrono::microseconds(delayMicroseconds(random)));
        for (auto& saver : savers)
            ASSERT_TRUE(saver->KillNow()) << "a save failed on its own in round " << round;

        // Read only after every saver has been killed and reaped, so nothing can still be changing
        // the file.
        const std::string content = ReadBytes(settings);
        ASSERT_TRUE(versions.count(content))
            << "round " << round << ": " << content.size() << " bytes that no complete save wrote";
        ++seen[content];
    }
    // Printed for information only; how many versions turn up depends on timing and is not
    // asserted.
    std::cout << testCase.rounds << " rounds killed part-way; " << seen.size() << " of " << versions.size()
              << " complete versions were found after a kill\n";
}

INSTANTIATE_TEST_SUITE_P(
    KilledAtRandom, InterruptedSaveTest,
    ::testing::Values(InterruptedSaveCase{"OneProgramSaving", SharedSettingsFile(), {{kFirst, kSecond}}, 400},
                      InterruptedSaveCase{"TwoCopiesSavingAtOnce", SharedSettingsFile(), {{kFirst}, {kSecond}}, 120},
                      InterruptedSaveCase{
                          "FirstSaveOfAFileWithoutOurKeys", "[Mine]\nKeep=me\n", {{kFirst, kSecond}}, 60}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace lexenta
