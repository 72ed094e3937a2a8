/*
 * Drives the Residency rules against a recording window. A close request hides the window while
 * the hot key or the tray can bring it back; otherwise, or after Exit, it saves the settings and
 * goes ahead. The window's public flags are the conditions a test sets, and its counters and lists
 * show what Residency asked of it. Close and End only count here, so nothing follows by itself and
 * a test has to make each later call.
 */
#include "core/Residency.h"
#include "core/IniFile.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace lexenta {
namespace {

// A window that records what the rules ask of it.
class RecordingWindow : public ResidentWindow {
public:
    // Both ways back exist, the window shows and saving works unless a test says otherwise.
    bool hotKey = true;
    bool tray = true;
    bool shown = true;
    bool saveRefused = false;
    int saves = 0;
    int closeAsked = 0;
    int ended = 0;
    std::vector<std::string> failures;
    std::vector<std::string> unattended;

    bool HotKeyAvailable() const override { return hotKey; }
    bool TrayAvailable() const override { return tray; }
    bool IsShown() const override { return shown; }
    void Hide() override { shown = false; }
    void ShowMainWindow() override { shown = true; }
    void Close() override { ++closeAsked; }
    void FormClose() override
    {
        // Counted before the throw, so saves holds attempts, the refused ones included.
        ++saves;
        if (saveRefused)
            throw IniWriteError("C:\\Lexenta\\lexenta.exe.ini");
    }
    void ReportFailure(const std::string& message) override { failures.push_back(message); }
    void ReportUnattended(const std::string& reportText) override { unattended.push_back(reportText); }
    void End() override { ++ended; }
};

struct CloseCase {
    const char* name;
    bool exitChosen;
    bool hotKey;
    bool tray;
    bool closes;
};

void PrintTo(const CloseCase& c, std::ostream* out)
{
    *out << c.name;
}

class CloseRuleTest : public ::testing::TestWithParam<CloseCase> {};

TEST_P(CloseRuleTest, HidesWhileAWayBackExistsAndClosesOtherwise)
{
    const CloseCase& c = GetParam();
    RecordingWindow window;
    window.hotKey = c.hotKey;
    window.tray = c.tray;
    Residency residency(window);
    if (c.exitChosen)
        residency.pmnuExitClick();

    EXPECT_EQ(residency.CloseRequested(), c.closes);
    EXPECT_EQ(window.shown, c.closes) << "a refused close hides the window; one that goes ahead leaves it to the end";
    EXPECT_EQ(window.saves, c.closes ? 1 : 0) << "only a close that goes ahead stores the settings";
    // A close that goes ahead is not the same as an allowed one: in NoWayBack the request succeeds
    // and CloseAllowed is still false.
    EXPECT_EQ(residency.CloseAllowed(), c.exitChosen);
}

// One way back is enough to refuse the close; with neither, hiding would strand the window. Exit
// closes even with both.
INSTANTIATE_TEST_SUITE_P(WaysBack, CloseRuleTest,
                         ::testing::Values(CloseCase{"HotKeyAndTray", false, true, true, false},
                                           CloseCase{"TrayOnly", false, false, true, false},
                                           CloseCase{"HotKeyOnly", false, true, false, false},
                                           CloseCase{"NoWayBack", false, false, false, true},
                                           CloseCase{"AfterExit", true, true, true, true}),
                         [](const ::testing::TestParamInfo<CloseCase>& info) { return std::string(info.param.name); });

TEST(ResidencyTest, ExitAsksTheWindowToCloseAndAllowsIt)
{
    RecordingWindow window;
    Residency residency(window);
    residency.pmnuExitClick();
    EXPECT_EQ(window.closeAsked, 1);
    EXPECT_TRUE(residency.CloseAllowed());
}

TEST(ResidencyTest, RefusedSaveIsShownAndTheNextCloseTriesAgain)
{
    RecordingWindow window;
    window.saveRefused = true;
    Residency residency(window);
    residency.pmnuExitClick();

    EXPECT_FALSE(residency.CloseRequested());
    // The reported text is fixed words followed by the path given to IniWriteError.
    ASSERT_EQ(window.failures, std::vector<std::string>{"Unable to write to C:\\Lexenta\\lexenta.exe.ini"});
    EXPECT_TRUE(residency.CloseAllowed()) << "the close box, Alt+F4 and the system's query now close too";

    window.saveRefused = false;
    // The refused save left the exit in force, so this second request saves again and closes,
    // which makes two attempts.
    EXPECT_TRUE(residency.CloseRequested());
    EXPECT_EQ(window.saves, 2);
}

TEST(ResidencyTest, HiddenWindowWithoutAWayBackShowsItself)
{
    RecordingWindow window;
    Residency residency(window);
    bool canClose = true;
    residency.FormCloseQuery(canClose);
    // The later checks mean nothing unless the close query has hidden the window, so the test
    // stops here if it has not.
    ASSERT_FALSE(window.shown);

    window.hotKey = false;
    residency.WayBackChanged();
    EXPECT_FALSE(window.shown) << "the tray can still bring it back";
    window.tray = false;
    residency.WayBackChanged();
    EXPECT_TRUE(window.shown);
}

TEST(ResidencyTest, EndAskedByTheSystemSavesWithoutAskingAndEnds)
{
    RecordingWindow window;
    window.saveRefused = true;
    Residency residency(window);
    residency.EndInOrder();

    EXPECT_EQ(window.saves, 1);
    EXPECT_TRUE(window.failures.empty()) << "nobody may be there to answer a message box";
    // The unattended report is the same message with a full stop added, and the refused save does
    // not keep the program from ending.
    EXPECT_EQ(window.unattended, std::vector<std::string>{"Unable to write to C:\\Lexenta\\lexenta.exe.ini."});
    EXPECT_FALSE(window.shown);
    EXPECT_EQ(window.ended, 1);
    EXPECT_TRUE(residency.CloseAllowed());
}

TEST(ResidencyTest, SessionEndSavesAndLeavesTheProgramRunning)
{
    RecordingWindow window;
    Residency residency(window);
    residency.SaveForSessionEnd();
    EXPECT_EQ(window.saves, 1);
    EXPECT_EQ(window.ended, 0);
    EXPECT_TRUE(window.shown);
    EXPECT_FALSE(residency.CloseAllowed()) << "a session that goes on keeps the window resident";
}

}  // namespace
}  // namespace lexenta
