#pragma once

#include "WebBrowserView.h"

class QWebEngineView;

namespace lexenta {

// The WebBrowserView over Qt WebEngine.
class WebEngineBrowserView final : public WebBrowserView {
    Q_OBJECT
public:
    explicit WebEngineBrowserView(QWidget* parent = nullptr);

    void Navigate(const QString& url) override;
    bool Busy() const override { return busy_; }
    QWidget* PageInputTarget() const override;

private:
    void RestWhileUnseen();

    QWebEngineView* view_;
    bool busy_ = false;
};


}  // namespace lexenta

namespace lexenta {

// The factory the windows use for their web views.
WebBrowserView* CreateWebBrowserView(QWidget* parent);

}  // namespace lexenta
