#pragma once

#include "core/SiteAddresses.h"
#include "linux/platform/WindowActivation.h"

#include <QWidget>

#include <functional>
#include <memory>

namespace Ui {
class TfrmGoogleTrans;
}

namespace lexenta {

class WebBrowserView;

// A wide tool window with the translation site, loading from start-up on so that it is ready when
// asked for. Closing it only hides it, so whatever the user left in the page is still there.
class TfrmGoogleTrans : public QWidget {
    Q_OBJECT
public:
    static constexpr const char* kPageAddress = kTranslationPageAddress.data();

    TfrmGoogleTrans(const std::function<WebBrowserView*(QWidget* parent)>& createWebView,
                    std::shared_ptr<WindowActivation> activation, QWidget* parent = nullptr);
    ~TfrmGoogleTrans() override;

    // Makes the window visible and brings it to the front.
    void ShowWindow();

    WebBrowserView* webGoogleTrans() const { return webGoogleTrans_; }

private:
    std::unique_ptr<Ui::TfrmGoogleTrans> ui_;
    std::shared_ptr<WindowActivation> activation_;
    WebBrowserView* webGoogleTrans_;
};

// The one translation window of the process.
extern TfrmGoogleTrans* frmGoogleTrans;

}  // namespace lexenta
