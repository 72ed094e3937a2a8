/*
 * Table-driven tests of two text rules: how a program file's path becomes the application title,
 * and how an exception's message is finished for display. Each row holds a name, which becomes the
 * test's name, an input and the exact text expected. Expected texts are read as UTF-8, so a letter
 * such as Ä is compared as one character and not as bytes.
 */
#include "linux/platform/ExceptionReport.h"
#include "linux/platform/ProgramFile.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace lexenta {
namespace {

struct TitleCase {
    const char* name;
    const char* programFile;
    const char* title;
};

// Printed into each case's test name, which must stay the same from build to build; the values
// show in a failed expectation.
void PrintTo(const TitleCase& titleCase, std::ostream* out)
{
    *out << titleCase.name;
}

class ApplicationTitleTest : public ::testing::TestWithParam<TitleCase> {};

TEST_P(ApplicationTitleTest, ComesFromTheProgramFilesName)
{
    // The folder goes first, then everything from the first dot: /a.b/Lexenta.exe.old becomes
    // Lexenta.exe.old and then Lexenta. Letters after the first are lowered while the first stays
    // as it is, so AbcDef gives Abcdef and lexenta is unchanged. A name that starts with a dot
    // gives an empty title.
    EXPECT_EQ(ApplicationTitleFor(GetParam().programFile), QString::fromUtf8(GetParam().title));
}

INSTANTIATE_TEST_SUITE_P(Names, ApplicationTitleTest,
                         ::testing::Values(TitleCase{"ExtensionDroppedRestLowered", "/opt/x/AbcDef.exe", "Abcdef"},
                                           TitleCase{"LowerCaseKept", "/usr/bin/lexenta", "lexenta"},
                                           TitleCase{"CutAtTheFileNamesFirstDotNotAFolders", "/a.b/Lexenta.exe.old",
                                                     "Lexenta"},
                                           TitleCase{"UpperCaseAfterTheFirstLetterLowered", "/x/LEXENTA", "Lexenta"},
                                           TitleCase{"LeadingDotLeavesNothing", "/x/.hidden", ""},
                                           TitleCase{"NonAsciiLetterKept", "/x/Ä", "Ä"}),
                         [](const auto& info) { return std::string(info.param.name); });

struct ReportCase {
    const char* name;
    const char* message;
    const char* shown;
};

void PrintTo(const ReportCase& reportCase, std::ostream* out)
{
    *out << reportCase.name;
}

class ExceptionReportTest : public ::testing::TestWithParam<ReportCase> {};

TEST_P(ExceptionReportTest, AddsAFullStopAfterCharactersThatSortAfterOne)
{
    // The last character decides, by its code compared with the full stop's 0x2E. A slash (0x2F)
    // and a question mark (0x3F) sort after it and get one added; a blank (0x20), a closing
    // parenthesis (0x29) and a hyphen (0x2D) do not, nor does a full stop itself. An empty message
    // stays empty.
    EXPECT_EQ(ExceptionReportText(QString::fromUtf8(GetParam().message)), QString::fromUtf8(GetParam().shown));
}

INSTANTIATE_TEST_SUITE_P(
    Messages, ExceptionReportTest,
    ::testing::Values(ReportCase{"AfterALetter", "Unable to write to /x.ini", "Unable to write to /x.ini."},
                      ReportCase{"EmptyStaysEmpty", "", ""}, ReportCase{"AfterAFullStop", "Done.", "Done."},
                      ReportCase{"AfterAQuestionMark", "Why?", "Why?."},
                      ReportCase{"NotAfterABlank", "ends in a blank ", "ends in a blank "},
                      ReportCase{"NotAfterAParenthesis", "(1)", "(1)"}, ReportCase{"NotAfterAHyphen", "a-", "a-"},
                      ReportCase{"AfterASlash", "a/", "a/."}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace lexenta
