/*
 * Tables of examples for two text rules of the program: the title made from the program file's
 * path, and the full stop added to an exception message. Each test passes one input to one
 * function and compares the text, reading the literals as UTF-8.
 */
#include "platform/ExceptionReport.h"
#include "platform/ProgramFile.h"

#include <gtest/gtest.h>

namespace lexenta {
namespace {

struct TitleCase {
    const char* programFile;
    const char* title;
};

class ApplicationTitleTest : public ::testing::TestWithParam<TitleCase> {};

// The title is the last part of the path up to its first dot, with the letters after the first in
// lower case. The first letter stays as it is: AbcDef gives Abcdef, but lexenta is not
// capitalised. A name that begins with a dot gives an empty title.
TEST_P(ApplicationTitleTest, ComesFromTheProgramFilesName)
{
    EXPECT_EQ(ApplicationTitleFor(GetParam().programFile), QString::fromUtf8(GetParam().title));
}

// Tests are named by index, since paths contain characters that GoogleTest does not accept in
// names.
INSTANTIATE_TEST_SUITE_P(Names, ApplicationTitleTest,
                         ::testing::Values(TitleCase{"/opt/x/AbcDef.exe", "Abcdef"}, TitleCase{"/usr/bin/lexenta", "lexenta"},
                                           TitleCase{"/a.b/Lexenta.exe.old", "Lexenta"}, TitleCase{"/x/LEXENTA", "Lexenta"},
                                           TitleCase{"/x/.hidden", ""}, TitleCase{"/x/Ä", "Ä"}),
                         [](const auto& info) { return "Case" + std::to_string(info.index); });

struct ReportCase {
    const char* message;
    const char* shown;
};

class ExceptionReportTest : public ::testing::TestWithParam<ReportCase> {};

// The last character's code decides, not whether it ends a sentence. The full stop is 0x2E: "?"
// (0x3F) and "/" (0x2F) lie above it and get one, while a blank (0x20), ")" (0x29) and "-" (0x2D)
// lie below and do not. An empty message stays empty.
TEST_P(ExceptionReportTest, AddsAFullStopAfterCharactersThatSortAfterOne)
{
    EXPECT_EQ(ExceptionReportText(QString::fromUtf8(GetParam().message)), QString::fromUtf8(GetParam().shown));
}

INSTANTIATE_TEST_SUITE_P(Messages, ExceptionReportTest,
                         ::testing::Values(ReportCase{"Unable to write to /x.ini", "Unable to write to /x.ini."},
                                           ReportCase{"", ""}, ReportCase{"Done.", "Done."}, ReportCase{"Why?", "Why?."},
                                           ReportCase{"ends in a blank ", "ends in a blank "},
                                           ReportCase{"(1)", "(1)"}, ReportCase{"a-", "a-"}, ReportCase{"a/", "a/."}),
                         [](const auto& info) { return "Case" + std::to_string(info.index); });

}  // namespace
}  // namespace lexenta
