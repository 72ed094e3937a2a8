#pragma once

#include "linux/platform/WebBrowserView.h"

#include <QUrl>

class QWebEngineView;

namespace lexenta {

// The WebBrowserView over Qt WebEngine.
class WebEngineBrowserView final : public WebBrowserView {
    Q_OBJECT
public:
    explicit WebEngineBrowserView(QWidget* parent = nullptr);

    void Navigate(const QString& url) override;
    bool Busy() const override { return busy_; }
    void Discard() override;
    QWidget* PageInputTarget() const override;

private:
    void RestWhileUnseen();
    void PageVisibilityChanged(bool visible);

    QWebEngineView* view_;
    QUrl requested_;
    bool busy_ = false;
    bool rendererLost_ = false;
    // Set while the page is let go of, with the address it comes back at.
    bool discarded_ = false;
    QString restore_;
};

// The factory the windows use for their web views.
WebBrowserView* CreateWebBrowserView(QWidget* parent);

}  // namespace lexenta
