/*
 * Checks how the browser view lets a page go and loads it again, judged by the page's lifecycle
 * state and by the requests that reach the stub. Each test brings the view to a page or into a
 * pending load, notes how many requests there were, calls Discard() and then looks only at the
 * requests added since.
 */
#include "StubPages.h"
#include "linux/platform/webengine/WebEngineBrowserView.h"

#include <QTest>
#include <QVBoxLayout>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace lexenta::testing {

// Set by the test program's main() before the tests run; the fixture relies on it not being null.
extern StubPages* stubPages;

namespace {

const QString kStart = QStringLiteral("http://dict.example.org/start?m=mini");
const QString kLookup = QStringLiteral("http://dict.example.org/search?q=apple");

bool WaitFor(const std::function<bool()>& condition)
{
    // At most 600 waits of 25 ms, about 15 seconds; qWait() keeps events running, without which
    // the condition could not change.
    for (int wait = 0; wait < 600 && !condition(); ++wait)
        QTest::qWait(25);
    return condition();
}

// The real view, in a window of its own, against the stub.
class WebEngineViewDiscard : public ::testing::Test {
protected:
    void SetUp() override
    {
        window = std::make_unique<QWidget>();
        window->resize(400, 300);
        auto* layout = new QVBoxLayout(window.get());
        view = new WebEngineBrowserView(window.get());
        layout->addWidget(view);
        engineView = view->findChild<QWebEngineView*>();
        ASSERT_TRUE(engineView);
        window->show();
    }

    QWebEnginePage* Page() const { return engineView->page(); }
    QWebEnginePage::LifecycleState State() const { return Page()->lifecycleState(); }

    // Loads the start page and looks a word up through the page's own form, as a user does.
    void LookUp() const
    {
        view->Navigate(kStart);
        ASSERT_TRUE(WaitFor([&] { return !view->Busy() && engineView->url() == QUrl(kStart); }));
        // The stub's form sends q to /search with GET, so submitting it leads to kLookup.
        Page()->runJavaScript(QStringLiteral("document.forms[0].q.value = 'apple'; document.forms[0].submit();"));
        // Right after the script the view may still be idle on the start page, so being idle
        // counts only together with the new address.
        ASSERT_TRUE(WaitFor([&] { return !view->Busy() && engineView->url() == QUrl(kLookup); }))
            << engineView->url().toString().toStdString();
    }

    // The pages asked for since `mark`, without the icons the engine asks for beside them.
    static std::vector<std::string> RequestsSince(qsizetype mark)
    {
        std::vector<std::string> pages;
        for (const QString& url : stubPages->Requests().mid(mark))
            if (!url.endsWith(QLatin1String("/favicon.ico")))
                pages.push_back(url.toStdString());
        return pages;
    }

    // Owns the view as its child, and engineView lies inside that view, so both raw pointers die
    // with the window.
    std::unique_ptr<QWidget> window;
    WebEngineBrowserView* view = nullptr;
    QWebEngineView* engineView = nullptr;
};

TEST_F(WebEngineViewDiscard, AHiddenPageLetGoOfComesBackAtTheLookupOnceWhenShown)
{
    LookUp();
    window->hide();
    ASSERT_TRUE(WaitFor([&] { return State() == QWebEnginePage::LifecycleState::Frozen; }));
    const qsizetype mark = stubPages->Requests().size();
    view->Discard();
    EXPECT_EQ(State(), QWebEnginePage::LifecycleState::Discarded);
    view->Discard();
    // Gives an unwanted reload time to reach the stub before its absence is checked.
    QTest::qWait(300);
    EXPECT_TRUE(RequestsSince(mark).empty()) << "a page let go of stays so while hidden";

    window->show();
    // The request must come first in this check: before the reload begins, the view is not busy
    // either.
    ASSERT_TRUE(WaitFor([&] { return !RequestsSince(mark).empty() && !view->Busy(); }));
    // A second load would show up in this pause and make the list below longer than one.
    QTest::qWait(300);
    EXPECT_EQ(State(), QWebEnginePage::LifecycleState::Active);
    EXPECT_EQ(engineView->url(), QUrl(kLookup));
    EXPECT_EQ(RequestsSince(mark), std::vector<std::string>{kLookup.toStdString()}) << "the lookup, loaded once";
}

TEST_F(WebEngineViewDiscard, APageInViewIsNotLetGo)
{
    LookUp();
    const qsizetype mark = stubPages->Requests().size();
    view->Discard();
    EXPECT_EQ(State(), QWebEnginePage::LifecycleState::Active);
    // Hidden and shown again with no events processed in between; the page was kept, so this must
    // cause no request.
    window->hide();
    window->show();
    QTest::qWait(300);
    EXPECT_TRUE(RequestsSince(mark).empty()) << "nothing to load again";
    EXPECT_EQ(engineView->url(), QUrl(kLookup));
}

TEST_F(WebEngineViewDiscard, APageLetGoOfWhileStillLoadingLoadsTheAddressItWasSentTo)
{
    const QString hanging = QStringLiteral("http://dict.example.org/hang?word=pear");
    window->hide();
    view->Navigate(hanging);
    // Once the stub has noted the address the load is truly under way, and as /hang gets no answer
    // it cannot finish before Discard().
    ASSERT_TRUE(WaitFor([&] { return stubPages->Requests().contains(hanging); }));
    const qsizetype mark = stubPages->Requests().size();
    view->Discard();
    EXPECT_EQ(State(), QWebEnginePage::LifecycleState::Discarded);
    EXPECT_FALSE(view->Busy()) << "the load went with the page";

    window->show();
    ASSERT_TRUE(WaitFor([&] { return !RequestsSince(mark).empty(); }));
    EXPECT_EQ(RequestsSince(mark), std::vector<std::string>{hanging.toStdString()});
    // The repeated load hangs like the first, so the view is busy again.
    EXPECT_TRUE(view->Busy());
}

}  // namespace
}  // namespace lexenta::testing
