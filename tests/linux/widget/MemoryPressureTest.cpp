/*
 * Checks when a memory warning makes the pages of the main and translation windows be discarded.
 * The fixture points frmMain, frmGoogleTrans and frmAbout at the three windows, sends warning
 * levels through the monitor and reads what each fake view noted in its discards. The expected
 * rule is that a warning of at least 50 counts only if none of the three windows is showing when
 * it arrives; hiding a window does nothing by itself, and an earlier warning is not remembered.
 */
#include "Fakes.h"
#include "MainWindowFixture.h"
#include "linux/ui/uAbout.h"
#include "linux/ui/uGoogleTrans.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

namespace lexenta::testing {
namespace {

using Discards = std::vector<std::string>;

// Both windows with pages and the About box, as the program has them, and the desktop's monitor.
class MemoryPressureTest : public MainWindowFixture {
protected:
    void SetUp() override
    {
        CreateWindow();
        frmMain = window.get();
        translation = std::make_unique<TfrmGoogleTrans>(
            [this](QWidget* parent) -> WebBrowserView* {
                translationView = new FakeWebBrowserView(parent, &log);
                return translationView;
            },
            activation);
        frmGoogleTrans = translation.get();
        about = std::make_unique<TfrmAbout>(activation);
        frmAbout = about.get();
    }
    void TearDown() override
    {
        // Cleared before the fixture's members are destroyed, so these pointers never refer to a
        // window that is gone.
        frmAbout = nullptr;
        frmGoogleTrans = nullptr;
        frmMain = nullptr;
    }

    void Warn(int level) const
    {
        memoryMonitor_->Warn(level);
        // Runs whatever the warning has queued on the event loop, so a caller can check discards
        // as soon as this returns.
        QCoreApplication::processEvents();
    }

    std::unique_ptr<TfrmGoogleTrans> translation;
    FakeWebBrowserView* translationView = nullptr;
    std::unique_ptr<TfrmAbout> about;
};

TEST_F(MemoryPressureTest, AWarningWhileEveryWindowIsHiddenLetsBothPagesGo)
{
    ShowSettled();
    window->hide();
    Warn(50);
    EXPECT_EQ(view->discards, Discards{"while hidden"});
    EXPECT_EQ(translationView->discards, Discards{"while hidden"});
}

// The function takes the base fixture because the parameterised class is declared further down;
// the table's lambdas cast back, which holds because the test passes its own object.
struct ShownCase {
    const char* name;
    std::function<void(MemoryPressureTest&)> show;
};

void PrintTo(const ShownCase& c, std::ostream* out)
{
    *out << c.name;
}

class MemoryPressureWhileShown : public MemoryPressureTest, public ::testing::WithParamInterface<ShownCase> {
public:
    void ShowMain() { ShowSettled(); }
    void ShowTranslation() const { translation->ShowWindow(); }
    void ShowAbout() const { about->show(); }
};

TEST_P(MemoryPressureWhileShown, NoPageIsLetGoWhileAnyWindowShows)
{
    GetParam().show(*this);
    QCoreApplication::processEvents();
    // Well above the 50 that is enough when everything is hidden, so empty lists must come from
    // the window on show.
    Warn(255);
    EXPECT_TRUE(view->discards.empty()) << "main window's page";
    EXPECT_TRUE(translationView->discards.empty()) << "translation window's page";
}

INSTANTIATE_TEST_SUITE_P(
    Windows, MemoryPressureWhileShown,
    ::testing::Values(
        ShownCase{"MainWindow", [](MemoryPressureTest& t) { static_cast<MemoryPressureWhileShown&>(t).ShowMain(); }},
        ShownCase{"TranslationWindowOverTheHiddenMainWindow",
                  [](MemoryPressureTest& t) { static_cast<MemoryPressureWhileShown&>(t).ShowTranslation(); }},
        ShownCase{"AboutBoxOverTheHiddenMainWindow",
                  [](MemoryPressureTest& t) { static_cast<MemoryPressureWhileShown&>(t).ShowAbout(); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MemoryPressureTest, PagesAreLetGoOnlyWhenAndAsOftenAsTheDesktopWarns)
{
    ShowSettled();
    window->hide();
    translation->ShowWindow();
    translation->close();
    QCoreApplication::processEvents();
    EXPECT_TRUE(view->discards.empty()) << "hiding alone lets nothing go";

    Warn(49);
    EXPECT_TRUE(view->discards.empty()) << "a level below the lowest warning is none";

    // Levels 100 and 50 each arrive with everything hidden, with a showing in between, so each
    // view ends with two entries.
    Warn(100);
    window->ShowMainWindow(0, {});
    window->hide();
    Warn(50);
    EXPECT_EQ(view->discards, Discards(2, "while hidden")) << "one for each warning while hidden";
    EXPECT_EQ(translationView->discards, Discards(2, "while hidden"));
}

TEST_F(MemoryPressureTest, AWarningThatArrivesWhileShownIsNotActedOnAtTheNextHide)
{
    ShowSettled();
    Warn(255);
    window->hide();
    QCoreApplication::processEvents();
    EXPECT_TRUE(view->discards.empty());
    EXPECT_TRUE(translationView->discards.empty());
}

}  // namespace
}  // namespace lexenta::testing
