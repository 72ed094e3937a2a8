#include "WebEngineBrowserView.h"

#include "GuardedWebPage.h"

#include <QUrl>
#include <QVBoxLayout>
#include <QWebEnginePage>
#include <QWebEngineView>

namespace lexenta {

WebEngineBrowserView::WebEngineBrowserView(QWidget* parent)
    : WebBrowserView(parent), view_(new QWebEngineView(this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view_);
    view_->setPage(new GuardedWebPage(GuardedWebPage::SharedProfile(), view_));
    setFocusProxy(view_);

    connect(view_, &QWebEngineView::loadStarted, this, [this] { busy_ = true; });
    connect(view_, &QWebEngineView::loadFinished, this, [this] {
        busy_ = false;
        RestWhileUnseen();
    });
    connect(view_->page(), &QWebEnginePage::visibleChanged, this, [this] { RestWhileUnseen(); });
}

void WebEngineBrowserView::RestWhileUnseen()
{
    // The program spends most of its life hidden in the tray: a page nobody sees keeps no timers or
    // scripts running. A page still loading is left to finish first.
    QWebEnginePage* page = view_->page();
    const bool rest = !page->isVisible() && !busy_;
    page->setLifecycleState(rest ? QWebEnginePage::LifecycleState::Frozen : QWebEnginePage::LifecycleState::Active);
}

void WebEngineBrowserView::Navigate(const QString& url)
{
    // Busy from the request on, not from the engine's first callback, so that a key pressed in
    // between is not handed to the page that is going away.
    busy_ = true;
    view_->page()->setLifecycleState(QWebEnginePage::LifecycleState::Active);
    view_->setUrl(QUrl(url));
}

QWidget* WebEngineBrowserView::PageInputTarget() const
{
    return view_->focusProxy();
}

}  // namespace lexenta

namespace lexenta {

WebBrowserView* CreateWebBrowserView(QWidget* parent)
{
    return new WebEngineBrowserView(parent);
}

}  // namespace lexenta
