#include "WebEngineBrowserView.h"

#include "GuardedWebPage.h"

#include <QUrl>
#include <QVBoxLayout>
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
    connect(view_, &QWebEngineView::loadFinished, this, [this] { busy_ = false; });
}

void WebEngineBrowserView::Navigate(const QString& url)
{
    // Busy from the request on, not from the engine's first callback, so that a key pressed in
    // between is not handed to the page that is going away.
    busy_ = true;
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
