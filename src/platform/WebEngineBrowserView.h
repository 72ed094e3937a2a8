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
    QWebEngineView* view_;
    bool busy_ = false;
};

// Settings the engine reads once, before the application object exists: the sandbox (which the
// engine refuses to run as root) and the command-line switches it is given.
void PrepareWebEngine();

}  // namespace lexenta
