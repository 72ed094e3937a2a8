#pragma once

#include "linux/platform/WindowActivation.h"

#include <QWidget>

#include <memory>

class QEventLoop;

namespace Ui {
class TfrmAbout;
}

namespace lexenta {

// The About box: the program's name, the version read from its own program file, and a link to its
// home page. Modal over the program's windows, while the tray menu and the hotkey stay available.
class TfrmAbout : public QWidget {
    Q_OBJECT
public:
    explicit TfrmAbout(std::shared_ptr<WindowActivation> activation, QWidget* parent = nullptr);
    ~TfrmAbout() override;

    // Shows the box and returns when it closes. Asked again while it is open, it comes to the front.
    void ShowModal();

    // The home page, as the build was configured, and the address the link opens: the home page's
    // host searched for the program's name.
    static QString HomePage();
    static QString HomePageSearchAddress();

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ApplyLegibleColours();
    void PlaceOverMainWindow();
    void btnOkClick();
    void lblHomepageClick();

    std::unique_ptr<Ui::TfrmAbout> ui_;
    std::shared_ptr<WindowActivation> activation_;
    QEventLoop* modalLoop_ = nullptr;
    bool placed_ = false;
};

// The one About box of the process.
extern TfrmAbout* frmAbout;

}  // namespace lexenta
