// A program built with the record, and copies of it that objcopy and truncation changed the way a
// packager or a damaged download would.

#include "TemporaryFolder.h"
#include "VersionRecordEncoding.h"
#include "core/system/VersionRecord.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>

namespace lexenta::test {
namespace {

namespace fs = std::filesystem;

// The build supplies the four parts as macros, so AsBuilt and Stripped compare the probe program
// with the same numbers the build was given.
constexpr FileVersion kProjectVersion{LEXENTA_EXPECTED_MAJOR, LEXENTA_EXPECTED_MINOR, LEXENTA_EXPECTED_RELEASE,
                                      LEXENTA_EXPECTED_BUILD};
constexpr char kRecordSection[] = ".lexenta.version";

// The result goes into a command for the shell that std::system starts; the quotes keep a space in
// a temporary folder's name from splitting one argument into two.
std::string Quoted(const fs::path& path)
{
    return "'" + path.string() + "'";
}

// With a single file argument objcopy rewrites that file in place. A non-zero status throws, so a
// failed tool stops the test instead of passing for an answer from the reader.
void Objcopy(const std::string& arguments, const fs::path& file)
{
    const std::string command = std::string(LEXENTA_OBJCOPY) + " " + arguments + " " + Quoted(file);
    if (std::system(command.c_str()) != 0) {
        throw std::runtime_error("failed: " + command);
    }
}

using Change = std::function<void(const TemporaryFolder&, const fs::path&)>;

// The words are captured by value because the change runs long after this call, when the test body
// asks for it. Only the section's contents are replaced; its name stays, so the reader still finds
// it.
Change Rewritten(const RecordWords& words)
{
    return [words](const TemporaryFolder& folder, const fs::path& program) {
        const fs::path record = folder.Write("record.bin", EncodeRecord(words));
        Objcopy("--update-section " + std::string(kRecordSection) + "=" + Quoted(record), program);
    };
}

// The callback receives the copy's present size and returns the new one: a 16000-byte program
// becomes 15999 bytes with size - 1 and 8000 with size / 2.
Change TruncatedTo(std::function<std::uintmax_t(std::uintmax_t)> size)
{
    return [size](const TemporaryFolder&, const fs::path& program) {
        fs::resize_file(program, size(fs::file_size(program)));
    };
}

struct ProgramCase {
    const char* name;
    Change change;
    std::optional<FileVersion> expected;
};

void PrintTo(const ProgramCase& programCase, std::ostream* out)
{
    *out << programCase.name;
}

// An expected nullopt means the reader must report no version at all. The signature case flips the
// top eight bits of the word and the format case stores 2, each beside the right project version,
// so a reader that skipped either check would return that version and fail.
const ProgramCase kCases[] = {
    {"AsBuilt", [](const TemporaryFolder&, const fs::path&) {}, kProjectVersion},
    {"Stripped", [](const TemporaryFolder&, const fs::path& p) { Objcopy("--strip-all", p); }, kProjectVersion},
    {"RecordRemoved",
     [](const TemporaryFolder&, const fs::path& p) { Objcopy("--remove-section " + std::string(kRecordSection), p); },
     std::nullopt},
    {"RewrittenTo1_2_3_4", Rewritten({{1, 2, 3, 4}}), FileVersion{1, 2, 3, 4}},
    {"RewrittenTo10_0_0_200", Rewritten({{10, 0, 0, 200}}), FileVersion{10, 0, 0, 200}},
    {"RewrittenWithBadSignature", Rewritten({kProjectVersion, kRecordSignature ^ 0xFF000000u}), std::nullopt},
    {"RewrittenWithLaterFormat", Rewritten({kProjectVersion, kRecordSignature, 2}), std::nullopt},
    {"TruncatedByOneByte", TruncatedTo([](std::uintmax_t size) { return size - 1; }), std::nullopt},
    {"TruncatedToHalf", TruncatedTo([](std::uintmax_t size) { return size / 2; }), std::nullopt},
    {"TruncatedToFileHeader", TruncatedTo([](std::uintmax_t) { return 64; }), std::nullopt},
    {"TruncatedToNothing", TruncatedTo([](std::uintmax_t) { return 0; }), std::nullopt},
};

// Each test works on its own copy in its own folder, so one case's damage cannot reach the built
// probe or another case.
class VersionRecordProgramTest : public ::testing::TestWithParam<ProgramCase> {
protected:
    fs::path CopyOfProbe() const
    {
        const fs::path copy = folder_.Path() / "program";
        fs::copy_file(LEXENTA_PROBE_PROGRAM, copy);
        return copy;
    }

    TemporaryFolder folder_;
};

TEST_P(VersionRecordProgramTest, ReadsTheRecordTheFileCarries)
{
    const fs::path program = CopyOfProbe();
    GetParam().change(folder_, program);
    // Both sides are optionals, so one comparison covers accepted and rejected files: a version
    // where nullopt is expected fails, and so does the reverse.
    EXPECT_EQ(ReadFileVersion(program), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Programs, VersionRecordProgramTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The folder exists but is no regular file, so opening or measuring it can behave differently from
// a missing path; both must end in an empty result, not an exception.
TEST(VersionRecordUnreadableTest, MissingFileAndFolderHaveNoVersion)
{
    const TemporaryFolder folder;
    EXPECT_FALSE(ReadFileVersion(folder.Path() / "absent").has_value());
    EXPECT_FALSE(ReadFileVersion(folder.Path()).has_value());
}

}  // namespace
}  // namespace lexenta::test
