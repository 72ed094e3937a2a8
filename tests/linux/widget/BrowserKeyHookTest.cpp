/*
 * Checks which key events end up at the page's input widget while the hook filters the whole
 * application. Send delivers an event synchronously, the filter sees it before its target does,
 * and FakePageInput lists what arrived for the tests to read. The parameterised cases aim at the
 * view itself and vary the key and the busy flag; the single tests aim at the input widget, a
 * field outside the view, a rival shortcut and a replaced input.
 */
#include "linux/ui/BrowserKeyHook.h"
#include "Fakes.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QShortcut>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace lexenta::testing {
namespace {

// A window with the dictionary view, a sibling field outside it, and the hook installed as the
// program installs it: on the whole application.
class BrowserKeyHookTest : public ::testing::Test {
protected:
    BrowserKeyHookTest()
    {
        // The window owns both widgets as their parent, so nothing here deletes them. The hook is
        // declared last and so destroyed first, which takes it off the application before the view
        // goes away.
        view = new FakeWebBrowserView(&window, nullptr);
        outside = new QLineEdit(&window);
        hook = std::make_unique<BrowserKeyHook>(view);
        qApp->installEventFilter(hook.get());
    }

    bool Send(QWidget* target, QEvent::Type type, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QKeyEvent event(type, key, modifiers);
        QApplication::sendEvent(target, &event);
        return event.isAccepted();
    }

    QWidget window;
    FakeWebBrowserView* view;
    QLineEdit* outside;
    std::unique_ptr<BrowserKeyHook> hook;
};

struct KeyCase {
    const char* name;
    bool busy;
    QEvent::Type type;
    int key;
    bool reachesPageInput;
};

class BrowserKeyHookCases : public BrowserKeyHookTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(BrowserKeyHookCases, DecidesWhatThePageGets)
{
    const KeyCase& c = GetParam();
    view->busy = c.busy;
    // A key for any window inside the view: here the view itself, as when the page has no focus yet.
    Send(view, c.type, c.key);
    // A failed EXPECT does not stop the test, so the entries are read under a guard: keys[0] of an
    // empty vector must not be touched.
    const bool reached = !view->input->keys.empty();
    EXPECT_EQ(reached, c.reachesPageInput);
    if (reached) {
        EXPECT_EQ(view->input->keys[0].first, c.type);
        EXPECT_EQ(view->input->keys[0].second, c.key);
    }
}

// EnterPress and EnterWhileLoading differ in the busy flag alone, as do the two Tab rows, so the
// flag must account for the different outcome.
INSTANTIATE_TEST_SUITE_P(Keys, BrowserKeyHookCases,
                         ::testing::Values(KeyCase{"EnterPress", false, QEvent::KeyPress, Qt::Key_Return, true},
                                           KeyCase{"EnterRelease", false, QEvent::KeyRelease, Qt::Key_Return, true},
                                           KeyCase{"KeypadEnter", false, QEvent::KeyPress, Qt::Key_Enter, true},
                                           KeyCase{"TabPress", false, QEvent::KeyPress, Qt::Key_Tab, true},
                                           KeyCase{"BacktabPress", false, QEvent::KeyPress, Qt::Key_Backtab, true},
                                           KeyCase{"EnterWhileLoading", true, QEvent::KeyPress, Qt::Key_Return, false},
                                           KeyCase{"TabWhileLoading", true, QEvent::KeyPress, Qt::Key_Tab, false},
                                           KeyCase{"LetterIsNotForwarded", false, QEvent::KeyPress, Qt::Key_A, false},
                                           KeyCase{"BackspaceIsNotForwarded", false, QEvent::KeyPress,
                                                   Qt::Key_Backspace, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BrowserKeyHookTest, KeysAlreadyAtThePageInputArriveOnceAndOtherKeysPassUntouched)
{
    Send(view->input, QEvent::KeyPress, Qt::Key_Tab);
    Send(view->input, QEvent::KeyPress, Qt::Key_A);
    // Two entries for two keys: a Tab forwarded a second time would make three.
    ASSERT_EQ(view->input->keys.size(), 2u);
    EXPECT_EQ(view->input->keys[0].second, Qt::Key_Tab);
    EXPECT_EQ(view->input->keys[1].second, Qt::Key_A);
}

TEST_F(BrowserKeyHookTest, KeysForOtherWindowsAreLeftAlone)
{
    window.show();
    outside->setFocus();
    QTest::keyClick(outside, Qt::Key_X);
    QTest::keyClick(outside, Qt::Key_Tab);
    EXPECT_TRUE(view->input->keys.empty());
    EXPECT_EQ(outside->text(), "x");
}

TEST_F(BrowserKeyHookTest, NoShortcutTakesEnterOrTabFromThePage)
{
    window.show();
    int fired = 0;
    QShortcut enter(QKeySequence(Qt::Key_Return), &window);
    QObject::connect(&enter, &QShortcut::activated, [&] { ++fired; });
    view->input->setFocusPolicy(Qt::StrongFocus);
    view->input->setFocus();
    // keyClick offers the press to shortcuts before it delivers it, which the plain sendEvent in
    // Send does not do. If the shortcut won, fired would be 1 and the input would see no press.
    QTest::keyClick(view->input, Qt::Key_Return);
    EXPECT_EQ(fired, 0);
    EXPECT_FALSE(view->input->keys.empty());
}

TEST_F(BrowserKeyHookTest, AReplacedPageInputIsLookedUpAgain)
{
    Send(view, QEvent::KeyPress, Qt::Key_Tab);
    ASSERT_EQ(view->input->keys.size(), 1u);
    delete view->input;  // the engine swaps its input widget, for instance after a renderer restart
    // The new widget starts with an empty list, so the count of 1 below can only come from the
    // second Tab. A hook that held on to the first widget's address would miss it.
    view->input = new FakePageInput(view);
    Send(view, QEvent::KeyPress, Qt::Key_Tab);
    EXPECT_EQ(view->input->keys.size(), 1u);
}

}  // namespace
}  // namespace lexenta::testing
