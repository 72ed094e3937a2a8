/*
 * Hosts a web view, made by the caller's createWebView, in a window of fixed size, and starts
 * loading the page in the constructor, before the window is shown. ShowWindow then only has to
 * raise the window through WindowActivation.
 */
#include "linux/ui/uGoogleTrans.h"

#include "linux/platform/WebBrowserView.h"
#include "linux/ui/DesignFont.h"
#include "linux/ui/ToolImageList.h"
#include "ui_uGoogleTrans.h"

namespace lexenta {

TfrmGoogleTrans* frmGoogleTrans = nullptr;

TfrmGoogleTrans::TfrmGoogleTrans(const std::function<WebBrowserView*(QWidget* parent)>& createWebView,
                                 std::shared_ptr<WindowActivation> activation, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      ui_(std::make_unique<Ui::TfrmGoogleTrans>()),
      activation_(std::move(activation)),
      webGoogleTrans_(createWebView(this))
{
    ui_->setupUi(this);
    setFont(DesignFont(11));
    setFixedSize(1103, 594);
    setWindowIcon(ProgramIcon());
    move(0, 0);

    webGoogleTrans_->setObjectName(QStringLiteral("webGoogleTrans"));
    // The view was created in the initialiser list, but the layout it joins exists only once
    // setupUi has run.
    ui_->layClient->addWidget(webGoogleTrans_);
    webGoogleTrans_->Navigate(QString::fromLatin1(kPageAddress));
}

TfrmGoogleTrans::~TfrmGoogleTrans()
{
    if (frmGoogleTrans == this)
        frmGoogleTrans = nullptr;
}

void TfrmGoogleTrans::ShowWindow()
{
    activation_->BringToFront(this, 0, {});
}

}  // namespace lexenta
