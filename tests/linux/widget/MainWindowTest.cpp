/*
 * Drives the main window over the fixture's doubles and checks its layout, start, buttons,
 * shortcuts and ways of closing. A test first writes settings or sets the frame or activation,
 * since CreateWindow hands these to the constructor and the window has taken its place and loaded
 * its page when that returns. It then acts through widgets, menu actions or signals from the
 * doubles, and reads the outcome from the view's urls, the event log, the Closed signal and the
 * text of the settings file. The suite names are aliases of one fixture class, so they group the
 * tests without changing their setup.
 */
#include "MainWindowFixture.h"
#include "StandardErrorCapture.h"

#include "MessageBoxCatcher.h"
#include "linux/platform/ProgramFile.h"
#include "linux/platform/WebBrowserView.h"
#include "linux/ui/uAbout.h"
#include "linux/ui/uGoogleTrans.h"

#include <QAction>
#include <QFrame>
#include <QGuiApplication>
#include <QMenu>
#include <QScopeGuard>
#include <QScreen>
#include <QSignalSpy>
#include <QSystemTrayIcon>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <optional>

namespace lexenta::testing {
namespace {

using MainWindowLayout = MainWindowFixture;

// The expected x is relative to the tool panel. The buttons are 26 pixels wide but neighbours
// stand 25 apart, so their edges overlap by one pixel: the first covers 0 to 25 and the second
// starts at 25.
struct ButtonPlacement {
    const char* name;
    int x;
    bool hasImage;
    const char* caption;
};

TEST_F(MainWindowLayout, MatchesTheDesign)
{
    CreateWindow();
    EXPECT_EQ(window->windowTitle(), "Lexenta");
    EXPECT_EQ(window->size(), QSize(423, 586));
    EXPECT_EQ(window->minimumSize(), window->maximumSize()) << "the window must not be resizable";
    const Qt::WindowFlags flags = window->windowFlags();
    EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);

    window->show();
    // The page area and the panel share the client area without a gap: 558 + 28 = 586, the height
    // checked above.
    EXPECT_EQ(window->webDic()->geometry(), QRect(0, 0, 423, 558));
    auto* panTools = window->findChild<QFrame*>("panTools");
    ASSERT_TRUE(panTools);
    EXPECT_EQ(panTools->geometry(), QRect(0, 558, 423, 28));
    EXPECT_EQ(panTools->frameShadow(), QFrame::Raised);
    EXPECT_EQ(panTools->lineWidth(), 1);

    const ButtonPlacement buttons[] = {
        {"sbtnGoogleMini", 0, true, ""}, {"sbtnGoogle", 25, true, ""}, {"sbtnNaver", 50, true, ""},
        {"sbtnDaum", 75, true, ""},      {"sbtnYahoo", 100, true, ""}, {"sbtnGoogleTrans", 371, true, ""},
        {"sbtnAbout", 396, false, "?"},
    };
    for (const auto& expected : buttons) {
        SCOPED_TRACE(expected.name);
        auto* button = panTools->findChild<QToolButton*>(expected.name);
        // ASSERT rather than EXPECT, because the lines below dereference the pointer.
        ASSERT_TRUE(button);
        EXPECT_EQ(button->geometry(), QRect(expected.x, 1, 26, 26));
        EXPECT_EQ(button->focusPolicy(), Qt::NoFocus);
        EXPECT_FALSE(button->autoRaise()) << "speed buttons are drawn raised, not flat";
        EXPECT_EQ(button->isCheckable(), false);
        EXPECT_EQ(!button->icon().isNull(), expected.hasImage);
        EXPECT_EQ(button->text(), expected.caption);
        EXPECT_TRUE(button->toolTip().isEmpty());
    }
}

TEST_F(MainWindowLayout, ButtonsShowTheirOwnCatalogueImages)
{
    CreateWindow();
    ToolImageList images;
    ASSERT_EQ(images.Count(), 8);
    const std::pair<const char*, int> faces[] = {{"sbtnGoogleMini", 1}, {"sbtnGoogle", 2}, {"sbtnNaver", 3},
                                                 {"sbtnDaum", 4},       {"sbtnYahoo", 5},  {"sbtnGoogleTrans", 6}};
    // Both sides are converted to one format before they are compared, because images in different
    // formats do not count as equal even when they show the same pixels.
    for (const auto& [name, image] : faces) {
        SCOPED_TRACE(name);
        const QImage shown = window->findChild<QToolButton*>(name)->icon().pixmap(16, 16).toImage();
        EXPECT_EQ(shown.convertToFormat(QImage::Format_ARGB32),
                  images.GetBitmap(image).toImage().convertToFormat(QImage::Format_ARGB32));
    }
}

TEST_F(MainWindowLayout, FacesAndTheTrayIconAreDrawingsAtEveryDensityNotScaledCopies)
{
    CreateWindow();
    // The strip holds the eight images side by side, 32 pixels square at this density: 8 * 32 =
    // 256. Naver's face is image 3, so its drawing starts at x = 96. Asking for 16 by 16 at a
    // ratio of 2.0 must return those 32 pixels unscaled.
    const QImage strip2x(":/images/istTool@2x.png");
    ASSERT_EQ(strip2x.size(), QSize(256, 32));
    const QImage face = window->findChild<QToolButton*>("sbtnNaver")->icon().pixmap(QSize(16, 16), 2.0).toImage();
    EXPECT_EQ(face.convertToFormat(QImage::Format_ARGB32),
              strip2x.copy(3 * 32, 0, 32, 32).convertToFormat(QImage::Format_ARGB32))
        << "a 2x screen shows the 32-pixel drawing";
    // A scaled copy would differ from the resource file of the same size, so pixel equality proves
    // that the icon carries a separate drawing for each of these sizes.
    for (const int size : {16, 22, 24, 32, 48}) {
        SCOPED_TRACE(size);
        const QImage shown = window->trayLexenta()->icon().pixmap(size, size).toImage();
        // Both premultiplied, as a pixmap keeps its pixels: half-transparent edges compare alike.
        EXPECT_EQ(shown.convertToFormat(QImage::Format_ARGB32_Premultiplied),
                  QImage(QStringLiteral(":/icons/lexenta-%1.png").arg(size))
                      .convertToFormat(QImage::Format_ARGB32_Premultiplied));
    }
}

// One expected row of the tray menu. For a separator the caption is not compared, so its empty
// string is just a filler.
struct MenuEntry {
    const char* name;
    const char* caption;
    bool separator;
    bool enabled;
};

TEST_F(MainWindowLayout, TrayMenuListsItsEntriesInOrder)
{
    CreateWindow();
    const MenuEntry expected[] = {
        {"pmnuTitle", "Lexenta", false, false},
        {"N1", "", true, true},
        {"pmnuMain", "Main Window", false, true},
        {"pmnuGoogleTranslate", "Google Translate", false, true},
        {"pmnuAbout", "About Lexenta...", false, true},
        {"N2", "", true, true},
        {"pmnuExit", "&Exit", false, true},
    };
    const QList<QAction*> actions = window->pmnuTray()->actions();
    // The sizes must match before the loop starts, since it indexes the expected array by the
    // position of the actual action.
    ASSERT_EQ(actions.size(), static_cast<qsizetype>(std::size(expected)));
    for (qsizetype i = 0; i < actions.size(); ++i) {
        SCOPED_TRACE(expected[i].name);
        EXPECT_EQ(actions[i]->objectName(), expected[i].name);
        EXPECT_EQ(actions[i]->isSeparator(), expected[i].separator);
        if (!expected[i].separator) {
            EXPECT_EQ(actions[i]->text(), expected[i].caption);
        }
        EXPECT_EQ(actions[i]->isEnabled(), expected[i].enabled);
    }
    EXPECT_EQ(window->pmnuTray()->defaultAction(), actions[2]);
    EXPECT_EQ(window->trayLexenta()->contextMenu(), window->pmnuTray());
    EXPECT_FALSE(window->trayLexenta()->icon().isNull());
}

TEST_F(MainWindowLayout, ATrayThatStartsLaterGetsTheIconWithTheWholeMenu)
{
    CreateWindow(/*hotkeyAvailable=*/true, /*trayAvailable=*/false);
    EXPECT_FALSE(window->trayLexenta()) << "an icon made before any tray exists never reaches a D-Bus tray";
    trayHost_->Change(true);
    ASSERT_TRUE(window->trayLexenta());
    EXPECT_TRUE(window->trayLexenta()->isVisible());
    EXPECT_EQ(window->trayLexenta()->contextMenu(), window->pmnuTray());
    EXPECT_EQ(window->pmnuTray()->actions().size(), 7);
    EXPECT_EQ(window->pmnuTray()->defaultAction()->objectName(), "pmnuMain");

    // The pointer is kept to compare identity: after the tray has gone and come back, the window
    // must still hold the same icon object and not a second one.
    QSystemTrayIcon* const icon = window->trayLexenta();
    trayHost_->Change(false);
    trayHost_->Change(true);
    EXPECT_EQ(window->trayLexenta(), icon) << "a tray that restarts finds the icon Qt keeps for it";
}

TEST_F(MainWindowLayout, ALeftClickOnTheTrayIconDoesNothing)
{
    CreateWindow();
    window->show();
    // The window is hidden first, because a click that wrongly showed it could not be noticed on a
    // visible window. The signal is then emitted by hand, so no mouse or tray takes part.
    window->close();
    ASSERT_FALSE(window->isVisible());
    for (const auto reason : {QSystemTrayIcon::Trigger, QSystemTrayIcon::DoubleClick, QSystemTrayIcon::MiddleClick}) {
        emit window->trayLexenta()->activated(reason);
        EXPECT_FALSE(window->isVisible());
    }
}

using MainWindowStartup = MainWindowFixture;

TEST_F(MainWindowStartup, WithoutASettingsFileOpensAtTheOriginOnTheFirstDictionary)
{
    CreateWindow();
    EXPECT_EQ(window->pos(), QPoint(0, 0));
    EXPECT_EQ(window->CurrentDic(), 0);
    ASSERT_EQ(view->urls.size(), 1u);
    EXPECT_EQ(view->urls[0], kDictionaryCatalogue[0].url);
    EXPECT_FALSE(std::filesystem::exists(SettingsFile())) << "reading must not create the file";
}

TEST_F(MainWindowStartup, PlacesTheWindowAndLoadsThePageBeforeClaimingTheHotkey)
{
    // With Left=-200 the 423 pixels wide window still shows 223 pixels on a screen that starts at
    // 0, so the place must be kept and not pulled in.
    WriteSettings("[FormPos]\nLeft=-200\nTop=217\n[Dic]\nLastDic=3\n");
    CreateWindow();
    EXPECT_EQ(window->pos(), QPoint(-200, 217)) << "a place the user can reach is applied as read";
    EXPECT_EQ(window->CurrentDic(), 3);
    EXPECT_FALSE(window->isVisible());
    // The whole log is compared, so an extra or repeated call fails the test as surely as a wrong
    // order. The page comes first, then the atom, then the registration that uses the atom's id.
    const EventLog expected{
        "navigate " + std::string(kDictionaryCatalogue[3].url),
        "atom LexentaKey",
        "register " + std::to_string(0xC123) + " " + std::to_string((Qt::ControlModifier | Qt::ShiftModifier).toInt()) +
            " " + std::to_string(Qt::Key_D),
    };
    EXPECT_EQ(log, expected);
    EXPECT_TRUE(window->HotKeyRegistered());
}

TEST_F(MainWindowStartup, APlaceOffEveryScreenOpensOnTheScreenAndIsSavedWhereItOpened)
{
    WriteSettings("[FormPos]\nLeft=5000\nTop=-3000\n");
    CreateWindow();
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_EQ(window->y(), screen.top()) << "the title bar on the screen";
    // QRect::right() is the last pixel inside the rectangle, so the edge itself is right() + 1. On
    // a screen 800 pixels wide starting at 0, the window would end up at x = 800 - 423 = 377.
    EXPECT_EQ(window->x() + window->width(), screen.right() + 1) << "the nearest place, at the right edge";
    const QPoint opened = window->pos();
    window->SaveSettings();
    EXPECT_EQ(ReadSettings(), "[FormPos]\nLeft=" + std::to_string(opened.x()) + "\nTop=" + std::to_string(opened.y()) +
                                  "\n[Dic]\nLastDic=0\n");
}

TEST_F(MainWindowStartup, AFrameTheWindowManagerToldOfIsWhollyOnTheScreenBordersIncluded)
{
    // The margins are left 4, top 24, right 5 and bottom 6, all different so that a mix-up of
    // sides shows. The framed window measures 4 + 423 + 5 = 432 by 24 + 586 + 6 = 616 pixels, and
    // that whole rectangle has to fit on the screen.
    frame = QMargins(4, 24, 5, 6);
    WriteSettings("[FormPos]\nLeft=5000\nTop=4000\n");
    CreateWindow();
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // The window's place is its frame's top-left corner.
    EXPECT_EQ(window->x() + 4 + window->width() + 5, screen.right() + 1) << "the right border at the right edge";
    EXPECT_EQ(window->y() + 24 + window->height() + 6, screen.bottom() + 1) << "the bottom border at the bottom";

    // 23 pixels of a title bar of 24 above the bottom edge: the user cannot grab it there.
    WriteSettings("[FormPos]\nLeft=300\nTop=" + std::to_string(screen.bottom() + 1 - 23) + "\n");
    // The second call replaces the first window with one that reads the rewritten file; the frame
    // set above still applies. The stored top leaves too little of the title bar in reach, so the
    // window must move up until its bottom border meets the screen's lower edge.
    CreateWindow();
    EXPECT_EQ(window->y() + 24 + window->height() + 6, screen.bottom() + 1);
}

// An empty optional means that this step is left out. The expected text holds just the two place
// lines; the test adds the section headers around them.
struct StoredPlaceCase {
    const char* name;
    std::optional<QPoint> placedByWindowManager;  // where it shows the window as it maps it
    std::optional<QPoint> movedByUser;            // where the user moves it afterwards
    const char* expected;
};

TEST_F(MainWindowStartup, AnUntouchedWindowStoresThePlaceItReadAndAMovedOneWhereTheUserLeftIt)
{
    // Qt's rounding between its own pixels and the screen's at scales such as 1.5, and window
    // managers that frame a window late, shift it without the user; the next start undergoes the
    // same shift.
    const StoredPlaceCase cases[] = {
        {"untouched", std::nullopt, std::nullopt, "Left=300\nTop=200\n"},
        {"rounded on the way to the screen", QPoint(301, 199), std::nullopt, "Left=300\nTop=200\n"},
        {"framed late, a few pixels higher", QPoint(300, 195), std::nullopt, "Left=300\nTop=200\n"},
        {"moved by the user by a pixel", std::nullopt, QPoint(302, 200), "Left=302\nTop=200\n"},
        {"moved far by the user after a shift", QPoint(300, 195), QPoint(40, 500), "Left=40\nTop=505\n"},
    };
    // Each round writes the same start place and builds a new window, so no shift carries over
    // from the round before.
    for (const StoredPlaceCase& place : cases) {
        SCOPED_TRACE(place.name);
        WriteSettings("[FormPos]\nLeft=300\nTop=200\n");
        CreateWindow();
        window->show();
        if (place.placedByWindowManager)
            window->move(*place.placedByWindowManager);
        // This is the dividing line between the two kinds of move: a move made before the events
        // are processed counts as the window manager's, one made after them as the user's. In the
        // last case the manager shifts Top from 200 to 195, so the user's 500 is stored with those
        // 5 pixels added back, as 505; Left was not shifted and is stored as 40.
        QCoreApplication::processEvents();
        if (place.movedByUser)
            window->move(*place.movedByUser);
        window->SaveSettings();
        EXPECT_EQ(ReadSettings(), std::string("[FormPos]\n") + place.expected + "[Dic]\nLastDic=0\n");
    }
}

TEST_F(MainWindowStartup, AnIndexOutsideTheCatalogueShowsTheFirstPageAndIsSavedUnchanged)
{
    WriteSettings("[Dic]\nLastDic=7\n");
    CreateWindow();
    EXPECT_EQ(view->urls.back(), kDictionaryCatalogue[0].url);
    window->SaveSettings();
    // The stored index survives although the first page is shown, so a save must not replace the 7
    // with the row that was used in its place.
    EXPECT_NE(ReadSettings().find("LastDic=7"), std::string::npos);
}

using MainWindowButtons = MainWindowFixture;

TEST_F(MainWindowButtons, EachDictionaryButtonLoadsItsRowAndClickingAgainReloads)
{
    CreateWindow();
    for (std::size_t row = 0; row < kDictionaryCount; ++row) {
        auto* button = window->findChild<QToolButton*>(QString::fromUtf8(kDictionaryCatalogue[row].button));
        ASSERT_TRUE(button);
        for (int click = 0; click < 2; ++click) {
            // The list is emptied before each click, so a size of 1 after the second click proves
            // that the page was loaded again although its row was already current.
            view->urls.clear();
            QTest::mouseClick(button, Qt::LeftButton);
            ASSERT_EQ(view->urls.size(), 1u);
            EXPECT_EQ(view->urls[0], kDictionaryCatalogue[row].url);
            EXPECT_EQ(window->CurrentDic(), static_cast<DictionaryIndex>(row));
        }
    }
}

TEST_F(MainWindowStartup, WhereTheDesktopPlacesTheWindowTheStoredPlaceIsKept)
{
    WriteSettings("[FormPos]\nLeft=200\nTop=120\n[Dic]\nLastDic=1\n");
    CreateWindow(/*hotkeyAvailable=*/true, /*trayAvailable=*/true, /*placesItself=*/false);
    window->show();
    window->move(0, 0);  // all such a desktop ever tells the window
    // Another dictionary is picked so that the file must change: LastDic=3 proves that a save took
    // place, while the unchanged Left and Top prove that it ignored the move to 0, 0.
    window->SelectDic(3);
    window->pmnuTray()->findChild<QAction*>("pmnuExit")->trigger();
    EXPECT_EQ(ReadSettings(), "[FormPos]\nLeft=200\nTop=120\n[Dic]\nLastDic=3\n");
}

TEST_F(MainWindowStartup, WhereTheDesktopPlacesTheWindowNoPlaceIsInvented)
{
    CreateWindow(/*hotkeyAvailable=*/true, /*trayAvailable=*/true, /*placesItself=*/false);
    window->SelectDic(2);
    window->SaveForSessionEnd();
    // No place was read and none can be known, so the whole FormPos section is absent rather than
    // written with zeros.
    EXPECT_EQ(ReadSettings(), "[Dic]\nLastDic=2\n");
}

TEST_F(MainWindowButtons, CtrlWithADigitPressesTheButtonWhileThePageHasTheFocus)
{
    CreateWindow();
    window->show();
    window->activateWindow();
    // Window shortcuts fire only in the active window, and activation can arrive later through the
    // event loop, so the test waits for it.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    view->input->setFocusPolicy(Qt::StrongFocus);
    view->input->setFocus();
    for (std::size_t row = 0; row < kDictionaryCount; ++row) {
        SCOPED_TRACE(row);
        view->urls.clear();
        // With five dictionaries, rows 0, 1, 2, 3, 4 give the digits 2, 3, 4, 5, 1. Each
        // dictionary has its turn once, and none at the position where simple counting would put
        // it.
        const int digit = (row + 1) % kDictionaryCount + 1;  // not in catalogue order, so the key picks the row
        QTest::keyClick(view->input, static_cast<Qt::Key>(Qt::Key_0 + digit), Qt::ControlModifier);
        QTRY_COMPARE(view->urls.size(), 1u);
        EXPECT_EQ(view->urls[0], kDictionaryCatalogue[digit - 1].url);
        EXPECT_EQ(window->CurrentDic(), digit - 1);
    }
    // The keys for the translation and About buttons load no dictionary, but their presses have to
    // be kept from the page as well.
    QTest::keyClick(view->input, Qt::Key_6, Qt::ControlModifier);
    QTest::keyClick(view->input, Qt::Key_7, Qt::ControlModifier);
    // Every other key still does: another digit with Ctrl, a digit alone, a letter with Ctrl.
    QTest::keyClick(view->input, Qt::Key_8, Qt::ControlModifier);
    QTest::keyClick(view->input, Qt::Key_1);
    QTest::keyClick(view->input, Qt::Key_A, Qt::ControlModifier);
    std::vector<int> pressed;
    // The input also records releases, and the press of the Ctrl key itself that comes with a
    // modified click. Both are left out, so that the list holds just the presses that no button
    // claimed.
    for (const auto& [type, key] : view->input->keys) {
        if (type == QEvent::KeyPress && key != Qt::Key_Control)
            pressed.push_back(key);
    }
    EXPECT_EQ(pressed, (std::vector<int>{Qt::Key_8, Qt::Key_1, Qt::Key_A})) << "the buttons' keys never reach the page";
    // The one entry left is from the last round of the loop above, which cleared the list before
    // its key.
    EXPECT_EQ(view->urls.size(), 1u) << "no other key selects a dictionary";
}

// What each Ctrl+digit opens, as the README promises it: written out here rather than read from
// the buttons' shared table, so that a change to that table shows.
enum class Opens { Dictionary, TranslationWindow, AboutBox };

// The dictionary index has a meaning only for Opens::Dictionary. The other rows hold -1, which
// must not be used to index the catalogue.
struct PromisedKey {
    Qt::Key digit;
    Opens opens;
    DictionaryIndex dictionary;  // for Opens::Dictionary, in the README's order of the five
    const char* what;
};

constexpr PromisedKey kReadmeKeys[] = {
    {Qt::Key_1, Opens::Dictionary, 0, "Google's compact dictionary"},
    {Qt::Key_2, Opens::Dictionary, 1, "Google's dictionary"},
    {Qt::Key_3, Opens::Dictionary, 2, "Naver"},
    {Qt::Key_4, Opens::Dictionary, 3, "Daum"},
    {Qt::Key_5, Opens::Dictionary, 4, "Yahoo"},
    {Qt::Key_6, Opens::TranslationWindow, -1, "the translation window"},
    {Qt::Key_7, Opens::AboutBox, -1, "the About box"},
};

TEST_F(MainWindowButtons, EachCtrlDigitOpensWhatTheReadmeSays)
{
    CreateWindow();
    // The program reaches its windows through these global pointers, so the test points them at
    // its own objects for as long as it runs.
    frmMain = window.get();
    FakeWebBrowserView* translationView = nullptr;
    TfrmGoogleTrans translation(
        [&](QWidget* parent) -> WebBrowserView* {
            translationView = new FakeWebBrowserView(parent, nullptr);
            return translationView;
        },
        activation);
    TfrmAbout about(activation);
    frmGoogleTrans = &translation;
    frmAbout = &about;
    // Declared after the two local windows, the guard runs before they are destroyed, also when an
    // ASSERT leaves the test early. No global is left pointing at a dead object for the next test.
    const auto forget = qScopeGuard([] {
        frmAbout = nullptr;
        frmGoogleTrans = nullptr;
        frmMain = nullptr;
    });
    window->show();
    view->input->setFocusPolicy(Qt::StrongFocus);

    for (const PromisedKey& key : kReadmeKeys) {
        SCOPED_TRACE(key.what);
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        view->input->setFocus();
        view->urls.clear();
        // The About box is modal: the timer, which its loop runs too, notes it and closes it.
        bool aboutOpened = false;
        QTimer closer;
        // The flag is needed because the box is already closed again by the time the test looks at
        // it; isVisible() alone would then say that it had never opened.
        QObject::connect(&closer, &QTimer::timeout, &about, [&] {
            if (about.isVisible()) {
                aboutOpened = true;
                about.close();
            }
        });
        closer.start(10);
        // The key reaches the window's shortcuts through the event loop.
        QTest::keyClick(view->input, key.digit, Qt::ControlModifier);
        // Waits until the promised effect shows or the default timeout passes. The wait does not
        // notice wrong extra effects, which the expectations below look for.
        const bool opened = QTest::qWaitFor([&] {
            switch (key.opens) {
            case Opens::Dictionary:
                return !view->urls.empty();
            case Opens::TranslationWindow:
                return translation.isVisible();
            case Opens::AboutBox:
                return aboutOpened;
            }
            return false;
        });
        // Gives an effect that was not promised, such as a second window, a chance to show up
        // before the checks that nothing else opened.
        QCoreApplication::processEvents();
        closer.stop();

        EXPECT_TRUE(opened);
        EXPECT_EQ(aboutOpened, key.opens == Opens::AboutBox);
        EXPECT_EQ(translation.isVisible(), key.opens == Opens::TranslationWindow);
        if (key.opens == Opens::Dictionary) {
            EXPECT_EQ(view->urls, std::vector<std::string>{std::string(kDictionaryCatalogue[key.dictionary].url)});
            EXPECT_EQ(window->CurrentDic(), key.dictionary);
        } else {
            EXPECT_EQ(view->urls, std::vector<std::string>{}) << "no dictionary is loaded";
        }
        // The next round must start with the translation window hidden, or its visibility would be
        // taken for the effect of the next key.
        translation.hide();
    }
}

using MainWindowClosing = MainWindowFixture;

TEST_F(MainWindowClosing, CloseOnlyHidesWhileTheHotkeyCanBringItBack)
{
    CreateWindow();
    QSignalSpy closed(window.get(), &TfrmMain::Closed);
    window->show();
    // close() returns false because the window refuses the close event and hides itself instead.
    // The refusal together with the hidden window is what tells hiding from ending.
    EXPECT_FALSE(window->close());
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(closed.count(), 0);
    EXPECT_FALSE(std::filesystem::exists(SettingsFile())) << "hiding saves nothing";

    // The signal carries the id of the hotkey that was pressed. A neighbouring id must be ignored,
    // so the window has to compare it with its own atom.
    hotkey_->Press(window->HotKeyAtom() + 1);
    EXPECT_FALSE(window->isVisible()) << "another program's hotkey is not ours";
    hotkey_->Press(window->HotKeyAtom());
    EXPECT_TRUE(window->isVisible());
    hotkey_->Press(window->HotKeyAtom());
    EXPECT_TRUE(window->isVisible()) << "the hotkey only shows";
}

TEST_F(MainWindowClosing, TheHotkeyPassesTheProofOfTheKeyPressOn)
{
    // The logging activation has to be in place before CreateWindow, which passes the shared
    // pointer on. The log is cleared afterwards to drop the lines from the start, so that the
    // comparison sees the key press alone.
    activation = std::make_shared<FakeWindowActivation>(&log);
    CreateWindow();
    window->setObjectName("frmMain");
    log.clear();
    hotkey_->Press(window->HotKeyAtom(), 4242, "token-9");
    EXPECT_EQ(log, EventLog{"front frmMain 4242 token-9"});
    EXPECT_TRUE(window->isVisible());
}

TEST_F(MainWindowClosing, ExitSavesTheHiddenWindowsPlaceAndEnds)
{
    // The file starts with a comment, a foreign section and CRLF line ends. The save must leave
    // these bytes as they are and append its own sections with the same line ends.
    WriteSettings("; kept\r\n[Other]\r\nKey=1\r\n");
    CreateWindow();
    QSignalSpy closed(window.get(), &TfrmMain::Closed);
    // The window is settled before the move, so that 120, 80 counts as the user's choice. It is
    // then hidden before Exit, which shows that the place of a hidden window is still stored.
    ShowSettled();
    window->move(120, 80);
    window->SelectDic(2);
    window->close();
    ASSERT_FALSE(window->isVisible());

    window->pmnuTray()->findChild<QAction*>("pmnuExit")->trigger();
    EXPECT_EQ(closed.count(), 1);
    EXPECT_EQ(ReadSettings(),
              "; kept\r\n[Other]\r\nKey=1\r\n[FormPos]\r\nLeft=120\r\nTop=80\r\n[Dic]\r\nLastDic=2\r\n");
}

TEST_F(MainWindowClosing, WithOnlyTheTrayCloseStillHides)
{
    CreateWindow(/*hotkeyAvailable=*/false, /*trayAvailable=*/true);
    QSignalSpy closed(window.get(), &TfrmMain::Closed);
    window->show();
    EXPECT_FALSE(window->close());
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(closed.count(), 0);
}

TEST_F(MainWindowClosing, WithNeitherTrayNorHotkeyCloseEndsTheProgramInOrder)
{
    CreateWindow(/*hotkeyAvailable=*/false, /*trayAvailable=*/false);
    QSignalSpy closed(window.get(), &TfrmMain::Closed);
    window->show();
    // Here close() returns true: without a tray or a hotkey, a hidden window would be out of
    // reach. Ending this way has to save the settings too.
    EXPECT_TRUE(window->close());
    EXPECT_EQ(closed.count(), 1);
    EXPECT_TRUE(std::filesystem::exists(SettingsFile()));
}

struct NoticeCase {
    const char* name;
    bool hotkeyAvailable;
    bool trayAvailable;
    bool byExit;  // the tray menu's Exit rather than the close box
    bool told;    // standard error says why the close ended the program
};

// GoogleTest finds this overload through the type's namespace and prints the case's name in its
// messages, where it would otherwise dump the bytes of the struct.
void PrintTo(const NoticeCase& notice, std::ostream* out)
{
    *out << notice.name;
}

// The fixture already derives from ::testing::Test, so the parameter is added through
// WithParamInterface; TestWithParam would bring in a second Test base.
class MainWindowNoWayBackNotice : public MainWindowFixture, public ::testing::WithParamInterface<NoticeCase> {};

TEST_P(MainWindowNoWayBackNotice, SaysWhyOnlyWhenACloseEndsTheProgramForWantOfAWayBack)
{
    const NoticeCase& notice = GetParam();
    CreateWindow(notice.hotkeyAvailable, notice.trayAvailable);
    window->show();
    const test::StandardErrorCapture standardError;
    if (notice.byExit)
        window->pmnuTray()->findChild<QAction*>("pmnuExit")->trigger();
    else
        window->close();
    // Counting the notice, rather than comparing the whole text, tolerates other output on
    // standard error and still fails if the notice is printed twice.
    EXPECT_EQ(QString::fromStdString(standardError.Text()).count(kNoWayBackNotice), notice.told ? 1 : 0);
}

// ExitEndsIt has the same missing tray and hotkey as the first row, but the user asked for the
// end, so there is nothing to explain.
INSTANTIATE_TEST_SUITE_P(Closes, MainWindowNoWayBackNotice,
                         ::testing::Values(NoticeCase{"NothingCouldCallItBack", false, false, false, true},
                                           NoticeCase{"TheTrayCan", false, true, false, false},
                                           NoticeCase{"TheHotkeyCan", true, false, false, false},
                                           NoticeCase{"ExitEndsIt", false, false, true, false}),
                         [](const ::testing::TestParamInfo<NoticeCase>& info) { return std::string(info.param.name); });

TEST_F(MainWindowClosing, AWindowHiddenInATrayThatGoesAwayComesBackWithoutAHotkey)
{
    CreateWindow(/*hotkeyAvailable=*/false, /*trayAvailable=*/true);
    window->show();
    window->close();
    ASSERT_FALSE(window->isVisible());
    // The tray was the last way back to the hidden window, so losing it has to show the window at
    // once, without any action by the user.
    trayHost_->Change(false);
    EXPECT_TRUE(window->isVisible());
}

TEST_F(MainWindowClosing, WithTheHotkeyALostTrayLeavesTheWindowHidden)
{
    CreateWindow(/*hotkeyAvailable=*/true, /*trayAvailable=*/true);
    window->show();
    window->close();
    // The same loss as in the test before, but the hotkey can still call the window back, so it
    // must not pop up uninvited.
    trayHost_->Change(false);
    EXPECT_FALSE(window->isVisible());
}

TEST_F(MainWindowClosing, AWindowHiddenBehindAHotkeyThatIsLostComesBackWithoutATray)
{
    CreateWindow(/*hotkeyAvailable=*/true, /*trayAvailable=*/false);
    window->show();
    window->close();
    ASSERT_FALSE(window->isVisible());
    // The mirror image of the lost tray: this time the hotkey is the only way back and its loss
    // brings the window up.
    hotkey_->Change(false);
    EXPECT_TRUE(window->isVisible());
}

TEST_F(MainWindowClosing, TheCloseRuleAsksWhetherTheHotkeyWorksNow)
{
    CreateWindow(/*hotkeyAvailable=*/true, /*trayAvailable=*/false);
    QSignalSpy closed(window.get(), &TfrmMain::Closed);
    window->show();
    // The hotkey worked when the window was made and fails while it is visible. An answer
    // remembered from the start would hide the window with no way to reach it.
    hotkey_->Change(false);
    EXPECT_TRUE(window->close()) << "nothing could bring a hidden window back";
    EXPECT_EQ(closed.count(), 1);
}

TEST_F(MainWindowClosing, AHotkeyThatComesBackLetsCloseHideAgain)
{
    CreateWindow(/*hotkeyAvailable=*/false, /*trayAvailable=*/false);
    QSignalSpy closed(window.get(), &TfrmMain::Closed);
    window->show();
    // The opposite change: no way back at the start, one by the time of the close, so the window
    // hides and the program goes on.
    hotkey_->Change(true);
    EXPECT_FALSE(window->close());
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(closed.count(), 0);
}

TEST_F(MainWindowClosing, AFailedSaveIsReportedAndTheNextCloseTriesAgain)
{
    CreateWindow();
    std::filesystem::create_directory(SettingsFile());  // a folder where the file should be: writes fail
    QSignalSpy closed(window.get(), &TfrmMain::Closed);
    window->show();
    {
        // The catcher lives in this block alone, so it covers the failed exit and not the second
        // attempt, which should show no box.
        MessageBoxCatcher report;
        window->pmnuTray()->findChild<QAction*>("pmnuExit")->trigger();
        ASSERT_TRUE(report.text);
        EXPECT_EQ(*report.text, QString::fromStdString("Unable to write to " + SettingsFile().string() + "."));
        EXPECT_EQ(report.icon, QMessageBox::Critical);
        EXPECT_EQ(report.caption, ApplicationTitle());
    }
    EXPECT_EQ(closed.count(), 0) << "the program keeps running after a refused save";
    // The choice to exit outlives the failed save. That is why the close box below ends the
    // program, although the hotkey and the tray are both available and would otherwise make it
    // hide.
    EXPECT_TRUE(window->CloseAllowed());

    // Removing the empty folder clears the path, so the next save can create a regular file there.
    std::filesystem::remove(SettingsFile());
    EXPECT_TRUE(window->close()) << "once exit was chosen, the close box ends the program too";
    EXPECT_EQ(closed.count(), 1);
    EXPECT_TRUE(std::filesystem::is_regular_file(SettingsFile()));
}

TEST_F(MainWindowClosing, ATerminationRequestSavesWithoutAskingAndEnds)
{
    CreateWindow();
    QSignalSpy closed(window.get(), &TfrmMain::Closed);
    ShowSettled();
    window->move(33, 44);
    // The hotkey and the tray are both available here, so an ordinary close would only hide the
    // window. EndInOrder has to get past that rule and still save the place first.
    window->EndInOrder();
    EXPECT_EQ(closed.count(), 1);
    EXPECT_FALSE(window->isVisible());
    EXPECT_NE(ReadSettings().find("Left=33"), std::string::npos);
}

TEST_F(MainWindowClosing, SavingTheSessionStoresTheSettingsAndLeavesTheProgramRunning)
{
    CreateWindow();
    QSignalSpy closed(window.get(), &TfrmMain::Closed);
    ShowSettled();
    window->move(55, 66);
    window->SelectDic(4);
    // Saving for the end of the session is separate from ending: the file is complete afterwards,
    // but the window stays visible and Closed is not emitted.
    window->SaveForSessionEnd();
    EXPECT_EQ(closed.count(), 0);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(ReadSettings(), "[FormPos]\nLeft=55\nTop=66\n[Dic]\nLastDic=4\n");
}

TEST_F(MainWindowClosing, ARefusedSaveWhileNobodyCanAnswerShowsNoBox)
{
    CreateWindow();
    std::filesystem::create_directory(SettingsFile());
    QSignalSpy closed(window.get(), &TfrmMain::Closed);
    window->show();
    {
        MessageBoxCatcher report;
        window->EndInOrder();
        // The streamed message is evaluated only when the check fails, which means that text holds
        // a value; on success the empty optional is not dereferenced.
        EXPECT_FALSE(report.text) << "a box nobody may be there to answer: " << report.text->toStdString();
    }
    // This differs from Exit in the tray menu, where a refused save keeps the program running:
    // here Closed is emitted although nothing could be written.
    EXPECT_EQ(closed.count(), 1) << "the system asked the program to end; it ends";
}

}  // namespace
}  // namespace lexenta::testing
