#include "Fakes.h"
#include "MainWindowFixture.h"
#include "core/Legibility.h"
#include "linux/platform/ProgramFile.h"
#include "linux/ui/LinkLabel.h"
#include "linux/ui/uAbout.h"
#include "linux/ui/uGoogleTrans.h"

#include <QAccessible>
#include <QAction>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace lexenta::testing {

// Takes the place of the desktop's opener, xdg-open, which hands an address to the user's browser:
// a script first on PATH that notes each address it gets.
class BrowserStandIn {
public:
    // The old PATH is saved in the initializer, before the body puts the temporary folder in front
    // of it.
    BrowserStandIn() : path_(qgetenv("PATH"))
    {
        QFile opener(folder_.filePath(QStringLiteral("xdg-open")));
        opener.open(QIODevice::WriteOnly);
        // $0 is the script's own path, so the addresses are gathered beside it in xdg-open.opened,
        // the file that Opened reads. Appending keeps earlier addresses.
        opener.write("#!/bin/sh\nprintf '%s\\n' \"$1\" >> \"$0.opened\"\n");
        opener.close();
        // Without the execute permission the search along PATH would not run this script.
        opener.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("PATH", QFile::encodeName(folder_.path()) + ':' + path_);
    }
    // PATH is restored before folder_ is destroyed and its directory removed, so PATH does not go
    // on naming a missing folder.
    ~BrowserStandIn() { qputenv("PATH", path_); }

    // The addresses opened so far, once `count` of them have arrived or a few seconds have passed.
    QStringList Opened(qsizetype count) const
    {
        QStringList opened;
        // At most 100 waits of 50 ms, about five seconds. Each round reads the whole file again,
        // so the result also holds addresses from before this call: after one press and one click,
        // Opened(2) returns both. A count of 0 skips the loop and gives an empty list.
        for (int wait = 0; wait < 100 && opened.size() < count; ++wait) {
            QTest::qWait(50);
            QFile notes(folder_.filePath(QStringLiteral("xdg-open.opened")));
            if (notes.open(QIODevice::ReadOnly))
                opened = QString::fromUtf8(notes.readAll()).split(u'\n', Qt::SkipEmptyParts);
        }
        return opened;
    }

private:
    QTemporaryDir folder_;
    QByteArray path_;
};

namespace {

TEST(TranslationWindow, StartsLoadingItsPageHiddenAndKeepsItAcrossShowings)
{
    FakeWebBrowserView* view = nullptr;
    TfrmGoogleTrans window(
        [&](QWidget* parent) -> WebBrowserView* {
            view = new FakeWebBrowserView(parent, nullptr);
            return view;
        },
        std::make_shared<FakeWindowActivation>(nullptr));
    // The factory has already run inside the constructor, so the address is requested before the
    // window is ever shown.
    ASSERT_TRUE(view);
    EXPECT_EQ(view->urls, std::vector<std::string>{"http://translate.google.co.kr/"});
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(window.windowTitle(), "Google Translate");
    // Qt's window types share bits, so the type is isolated with the mask and compared whole;
    // testing against Qt::Tool alone would also be nonzero for a plain window.
    EXPECT_TRUE((window.windowFlags() & Qt::WindowType_Mask) == Qt::Tool);
    EXPECT_FALSE(window.windowFlags() & Qt::WindowMinimizeButtonHint);
    // Equal minimum and maximum sizes keep the user from resizing the window.
    EXPECT_EQ(window.minimumSize(), QSize(1103, 594));
    EXPECT_EQ(window.maximumSize(), QSize(1103, 594));
    EXPECT_EQ(window.pos(), QPoint(0, 0));

    window.ShowWindow();
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(view->geometry(), QRect(0, 0, 1103, 594));
    EXPECT_TRUE(window.close());
    EXPECT_FALSE(window.isVisible());
    window.ShowWindow();
    EXPECT_EQ(view->urls.size(), 1u) << "showing again must not reload the page";
}

// The About box over a main window, as the program has them.
class AboutBoxTest : public MainWindowFixture {
protected:
    void SetUp() override
    {
        CreateWindow();
        frmMain = window.get();
        about = std::make_unique<TfrmAbout>(activation);
        frmAbout = about.get();
    }
    void TearDown() override
    {
        // Reset while both windows still exist; the members that own them are destroyed only after
        // TearDown.
        frmAbout = nullptr;
        frmMain = nullptr;
    }

    // Runs `whileOpen` inside the box's modal loop and closes it afterwards if still open.
    void ShowModalAnd(const std::function<void()>& whileOpen)
    {
        // Queued before ShowModal blocks, so the callback runs from the modal loop itself.
        // Capturing by reference works because this function stays on the stack while that loop
        // runs.
        QTimer::singleShot(0, [&] {
            whileOpen();
            // The callback may have closed the box already, as the Enter key case does. Otherwise
            // it is closed here, or ShowModal would not return.
            if (about->isVisible())
                about->close();
        });
        about->ShowModal();
    }

    std::unique_ptr<TfrmAbout> about;
};

TEST_F(AboutBoxTest, MatchesTheDesign)
{
    EXPECT_EQ(about->windowTitle(), "About Lexenta");
    EXPECT_EQ(about->size(), QSize(308, 147));
    EXPECT_EQ(about->minimumSize(), about->maximumSize());
    EXPECT_EQ(about->windowFlags() & Qt::WindowType_Mask, Qt::Tool);

    auto* title = about->findChild<QLabel*>("lblTitle");
    auto* version = about->findChild<QLabel*>("lblVersion");
    auto* homepage = about->findChild<QLabel*>("lblHomepage");
    auto* ok = about->findChild<QPushButton*>("btnOk");
    ASSERT_TRUE(title && version && homepage && ok);
    EXPECT_EQ(title->text(), "Lexenta");
    EXPECT_EQ(title->font().pixelSize(), 13);
    EXPECT_TRUE(title->font().bold());
    EXPECT_EQ(title->pos(), QPoint(18, 13));
    EXPECT_EQ(version->pos(), QPoint(18, 35));
    EXPECT_EQ(homepage->pos(), QPoint(18, 125));
    EXPECT_EQ(homepage->text(), TfrmAbout::HomePage());
    EXPECT_EQ(homepage->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_EQ(ok->geometry(), QRect(230, 120, 75, 25));
    EXPECT_EQ(ok->text(), "OK");
    // A label narrower than its size hint would cut off its text, which the position checks above
    // would not reveal.
    for (QLabel* label : {title, version, homepage})
        EXPECT_GE(label->width(), label->sizeHint().width()) << label->objectName().toStdString() << " is clipped";
}

TEST_F(AboutBoxTest, ShowsTheVersionRecordedInItsOwnProgramFile)
{
    // This test program carries the same record the build embeds in the program.
    EXPECT_EQ(about->findChild<QLabel*>("lblVersion")->text(), LEXENTA_EXPECTED_VERSION_TEXT);
}

TEST_F(AboutBoxTest, OnlyOkTakesTheFocus)
{
    // Compares two truths for each descendant: accepting focus and being btnOk must agree. This
    // fails both for a focusable label and for an OK button that refuses focus.
    for (QWidget* child : about->findChildren<QWidget*>())
        EXPECT_EQ(child->focusPolicy() != Qt::NoFocus, child->objectName() == "btnOk")
            << child->objectName().toStdString();
}

struct AboutKey {
    const char* name;
    Qt::Key key;
    bool closes;
};

class AboutBoxKeys : public AboutBoxTest, public ::testing::WithParamInterface<AboutKey> {};

TEST_P(AboutBoxKeys, PressOkOrDoNothing)
{
    // Sampled inside the modal loop, because ShowModalAnd closes the box in any case and its state
    // afterwards would say nothing about the key.
    bool stillOpen = false;
    ShowModalAnd([&] {
        QTest::keyClick(about->findChild<QPushButton*>("btnOk"), GetParam().key);
        stillOpen = about->isVisible();
    });
    EXPECT_EQ(!stillOpen, GetParam().closes);
}

INSTANTIATE_TEST_SUITE_P(Keys, AboutBoxKeys,
                         ::testing::Values(AboutKey{"Enter", Qt::Key_Return, true},
                                           AboutKey{"Space", Qt::Key_Space, true},
                                           AboutKey{"Escape", Qt::Key_Escape, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AboutBoxTest, BlocksTheProgramsWindowsButNotTheTrayMenu)
{
    window->show();
    // Starts at -1 so that the check for 0 also fails if the callback never ran.
    int navigationsWhileOpen = -1;
    bool mainShownByMenu = false;
    ShowModalAnd([&] {
        const auto before = view->urls.size();
        QTest::mouseClick(window->findChild<QWidget*>("sbtnNaver"), Qt::LeftButton);
        navigationsWhileOpen = static_cast<int>(view->urls.size() - before);
        // Hidden first, so that being visible afterwards can only be the work of the menu entry.
        window->hide();
        window->pmnuTray()->findChild<QAction*>("pmnuMain")->trigger();
        mainShownByMenu = window->isVisible();
    });
    EXPECT_EQ(navigationsWhileOpen, 0);
    EXPECT_TRUE(mainShownByMenu);
    // The same click that did nothing under the open box must now navigate, which shows that the
    // button works and that the modal box was what held it back.
    QTest::mouseClick(window->findChild<QWidget*>("sbtnNaver"), Qt::LeftButton);
    EXPECT_EQ(view->urls.back(), kDictionaryCatalogue[2].url) << "input returns once the box is closed";
}

TEST_F(AboutBoxTest, ASecondRequestWhileOpenKeepsTheOneBox)
{
    int nestedReturned = 0;
    ShowModalAnd([&] {
        // The step that closes the box comes after this callback, so the nested call has to return
        // by itself and leave the box open; waiting for a close here would hang the test.
        about->ShowModal();
        ++nestedReturned;
        EXPECT_TRUE(about->isVisible());
    });
    EXPECT_EQ(nestedReturned, 1);
}

TEST_F(AboutBoxTest, FirstShowingIsCentredOverTheMainWindowButNotOffTheDesktop)
{
    // Far beyond the top left of the desktop, so the box has to be held back to coordinates of at
    // least 0 instead of following the main window.
    window->move(-2000, -2000);
    ShowModalAnd([] {});
    EXPECT_GE(about->frameGeometry().left(), 0);
    EXPECT_GE(about->frameGeometry().top(), 0);

    // The box has been shown once by now. Centring it again over a main window at (400, 400) would
    // move it away from (50, 60).
    about->move(50, 60);
    window->move(400, 400);
    ShowModalAnd([] {});
    EXPECT_EQ(about->pos(), QPoint(50, 60)) << "after the first showing the box stays where it was left";
}

struct ThemeCase {
    const char* name;
    QColor face;
    QColor windowText;
    QColor link;
    QColor expectedTitle;
    QColor expectedLink;  // invalid: any colour that reads on the face except the fixed blue
};

double Contrast(const QColor& a, const QColor& b)
{
    // The colour components are ints from 0 to 255, so the narrowing casts lose nothing.
    return ContrastRatio(
        {static_cast<std::uint8_t>(a.red()), static_cast<std::uint8_t>(a.green()), static_cast<std::uint8_t>(a.blue())},
        {static_cast<std::uint8_t>(b.red()), static_cast<std::uint8_t>(b.green()),
         static_cast<std::uint8_t>(b.blue())});
}

// The title lies on white whatever the face colour is, so light window text such as f0f0f0 must
// give way to black, while the dark 202060 still reads and is kept. The link lies on the face, so
// its colour is judged against that instead.
TEST_F(AboutBoxTest, KeepsTheDesignedColoursWhereTheyReadAndReadableOnesWhereNot)
{
    const ThemeCase themes[] = {
        {"light", QColor(0xef, 0xef, 0xef), Qt::black, QColor(0, 0, 255), Qt::black, QColor(0, 0, 255)},
        {"dark window text, light face", QColor(0xef, 0xef, 0xef), QColor(0x20, 0x20, 0x60), QColor(0, 0, 255),
         QColor(0x20, 0x20, 0x60), QColor(0, 0, 255)},
        // Adwaita-dark through Qt's GTK theme.
        {"dark", QColor(0x32, 0x32, 0x32), QColor(0xf0, 0xf0, 0xf0), QColor(0x30, 0x8c, 0xc6), Qt::black, QColor()},
        {"dark with a light link", QColor(0x32, 0x32, 0x32), QColor(0xf0, 0xf0, 0xf0), QColor(0x8a, 0xb4, 0xf8),
         Qt::black, QColor(0x8a, 0xb4, 0xf8)},
    };
    auto* title = about->findChild<QLabel*>("lblTitle");
    auto* homepage = about->findChild<QLabel*>("lblHomepage");
    // One box goes through all the themes in turn, so its colours must follow the present palette
    // and not what an earlier theme left behind.
    for (const ThemeCase& theme : themes) {
        SCOPED_TRACE(theme.name);
        QPalette palette = about->palette();
        palette.setColor(QPalette::Window, theme.face);
        palette.setColor(QPalette::WindowText, theme.windowText);
        palette.setColor(QPalette::Link, theme.link);
        about->setPalette(palette);  // as when the desktop's theme changes
        EXPECT_EQ(title->palette().color(QPalette::Window), QColor(Qt::white));
        EXPECT_EQ(title->palette().color(QPalette::WindowText), theme.expectedTitle);
        const QColor link = homepage->palette().color(QPalette::WindowText);
        // The row without a fixed link colour only rules out the designed blue; the contrast check
        // below applies to every row.
        if (theme.expectedLink.isValid()) {
            EXPECT_EQ(link, theme.expectedLink);
        } else {
            EXPECT_NE(link, QColor(0, 0, 255));
        }
        EXPECT_GE(Contrast(link, theme.face), kTextContrast);
    }
}

TEST_F(AboutBoxTest, TheLinkIsALinkToAssistiveTechnologyWithAPressActionAndNoFocus)
{
    auto* homepage = about->findChild<LinkLabel*>("lblHomepage");
    ASSERT_TRUE(homepage);
    QAccessibleInterface* link = QAccessible::queryAccessibleInterface(homepage);
    ASSERT_TRUE(link);
    EXPECT_EQ(link->role(), QAccessible::Link);
    EXPECT_EQ(link->text(QAccessible::Name), TfrmAbout::HomePage());
    EXPECT_NE(link->text(QAccessible::Description).indexOf(TfrmAbout::HomePageSearchAddress()), -1);
    EXPECT_FALSE(link->state().focusable);
    ASSERT_TRUE(link->actionInterface());
    EXPECT_EQ(link->actionInterface()->actionNames(), QStringList{QAccessibleActionInterface::pressAction()});

    // Must exist before the first press, or the desktop's real opener would be started.
    const BrowserStandIn browser;
    link->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(browser.Opened(1), QStringList{TfrmAbout::HomePageSearchAddress()});
    QTest::mouseClick(homepage, Qt::LeftButton);
    // The list still holds the address from the press, so two entries mean that the click added
    // exactly one.
    EXPECT_EQ(browser.Opened(2).size(), 2) << "a click opens it as before";
}

TEST(AboutBoxAddress, SearchesTheHomePagesHostForTheProgram)
{
    const QUrl address(TfrmAbout::HomePageSearchAddress());
    const QUrl home(TfrmAbout::HomePage());
    EXPECT_EQ(address.host(), home.host());
    EXPECT_EQ(address.scheme(), home.scheme());
    EXPECT_EQ(address.path(), "/search/Lexenta");
}

}  // namespace
}  // namespace lexenta::testing
