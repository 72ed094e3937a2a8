#include "linux/platform/webengine/WebEngineBrowserView.h"

#include "core/MemoryRelief.h"
#include "linux/platform/webengine/GuardedWebPage.h"

#include <QVBoxLayout>
#include <QWebEngineHistory>
#include <QWebEnginePage>
#include <QWebEngineView>

namespace lexenta {

WebEngineBrowserView::WebEngineBrowserView(QWidget* parent) : WebBrowserView(parent), view_(new QWebEngineView(this))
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
    connect(view_->page(), &QWebEnginePage::visibleChanged, this, &WebEngineBrowserView::PageVisibilityChanged);
    connect(view_->page(), &QWebEnginePage::renderProcessTerminated, this,
            [this](QWebEnginePage::RenderProcessTerminationStatus status) {
                // A renderer that died takes its load with it; the page comes back the next time
                // it is shown, or at the next navigation.
                busy_ = false;
                rendererLost_ = status != QWebEnginePage::NormalTerminationStatus;
            });
}

void WebEngineBrowserView::PageVisibilityChanged(bool visible)
{
    if (visible && discarded_) {
        // As it shows, the engine has begun to load again the last address the page had shown,
        // where there was one. Where that is not the address to restore (a page let go of while
        // it loaded, or one that showed what may not be loaded again), the page starts over.
        discarded_ = false;
        const QWebEngineHistoryItem shown = view_->history()->currentItem();
        if (!shown.isValid() || shown.url() != QUrl(restore_))
            Navigate(restore_);
        return;
    }
    // The page the user had reached, or the one asked for when the renderer died before it showed.
    const QUrl lost = view_->url().isEmpty() ? requested_ : view_->url();
    if (visible && rendererLost_ && !lost.isEmpty())
        Navigate(lost.toString());
    else
        RestWhileUnseen();
}

void WebEngineBrowserView::RestWhileUnseen()
{
    // The program spends most of its life hidden in the tray: a page nobody sees keeps no timers or
    // scripts running. A page still loading is left to finish first.
    if (discarded_)
        return;
    QWebEnginePage* page = view_->page();
    const bool rest = !page->isVisible() && !busy_;
    page->setLifecycleState(rest ? QWebEnginePage::LifecycleState::Frozen : QWebEnginePage::LifecycleState::Active);
}

void WebEngineBrowserView::Navigate(const QString& url)
{
    // Busy from the request on, not from the engine's first callback, so that a key pressed in
    // between is not handed to the page that is going away.
    busy_ = true;
    rendererLost_ = false;
    discarded_ = false;
    requested_ = QUrl(url);
    view_->page()->setLifecycleState(QWebEnginePage::LifecycleState::Active);
    view_->setUrl(requested_);
}

void WebEngineBrowserView::Discard()
{
    QWebEnginePage* page = view_->page();
    if (discarded_ || page->isVisible())
        return;
    restore_ = QString::fromStdString(AddressToRestore(requested_.toString(QUrl::FullyEncoded).toStdString(),
                                                       view_->url().toString(QUrl::FullyEncoded).toStdString()));
    // Set first: a load cut short by the discard ends inside it, and must not wake the page.
    discarded_ = true;
    busy_ = false;
    page->setLifecycleState(QWebEnginePage::LifecycleState::Discarded);
    discarded_ = page->lifecycleState() == QWebEnginePage::LifecycleState::Discarded;
}

QWidget* WebEngineBrowserView::PageInputTarget() const
{
    return view_->focusProxy();
}

WebBrowserView* CreateWebBrowserView(QWidget* parent)
{
    return new WebEngineBrowserView(parent);
}

}  // namespace lexenta
