#include "linux/ui/uMain.h"

#include "core/MemoryRelief.h"
#include "core/ToolButtons.h"
#include "core/WindowSettings.h"
#include "linux/platform/ExceptionReport.h"
#include "linux/platform/GlobalHotkey.h"
#include "linux/platform/ProgramFile.h"
#include "linux/platform/WebBrowserView.h"
#include "linux/ui/BrowserKeyHook.h"
#include "linux/ui/DesignFont.h"
#include "linux/ui/ScreenPlacement.h"
#include "linux/ui/uAbout.h"
#include "linux/ui/uGoogleTrans.h"
#include "ui_uMain.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeySequence>
#include <QMenu>
#include <QSystemTrayIcon>
#include <QToolButton>
#include <QWindow>

#include <cstdio>
#include <utility>

namespace lexenta {

TfrmMain* frmMain = nullptr;

TfrmMain::TfrmMain(Services services, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint),
      ui_(std::make_unique<Ui::TfrmMain>()),
      services_(std::move(services)),
      dictionaries_([this](std::string_view url) { webDic_->Navigate(QString::fromUtf8(url.data(), url.size())); })
{
    ui_->setupUi(this);
    setFont(DesignFont(11));
    setFixedSize(423, 586);
    setWindowIcon(ProgramIcon());

    webDic_ = services_.createWebView(this);
    webDic_->setObjectName(QStringLiteral("webDic"));
    ui_->layClient->insertWidget(0, webDic_, 1);

    // The catalogue names each row's button and image; the layout data has the buttons.
    for (std::size_t row = 0; row < kDictionaryCount; ++row) {
        const DictionaryRow& dictionary = kDictionaryCatalogue[row];
        auto* button = ui_->panTools->findChild<QToolButton*>(QString::fromUtf8(dictionary.button));
        button->setIcon(istTool_.GetIcon(dictionary.image));
        connect(button, &QToolButton::clicked, this,
                [this, row] { ReportingExceptions([&] { SelectDic(static_cast<DictionaryIndex>(row)); }); });
    }
    ui_->sbtnGoogleTrans->setIcon(istTool_.GetIcon(6));
    NameToolButtons();
    connect(ui_->sbtnGoogleTrans, &QToolButton::clicked, this,
            [this] { ReportingExceptions([&] { sbtnGoogleTransClick(); }); });
    connect(ui_->sbtnAbout, &QToolButton::clicked, this, [this] { ReportingExceptions([&] { sbtnAboutClick(); }); });

    appMessage_ = new BrowserKeyHook(webDic_, this);
    qApp->installEventFilter(appMessage_);

    BuildTrayMenu();
    if (services_.memoryMonitor)
        connect(services_.memoryMonitor.get(), &MemoryMonitor::LowMemoryWarning, this,
                [this](int level) { ReportingExceptions([&] { LowMemoryWarning(level); }); });
    LoadSettings();
    FormCreate();
}

TfrmMain::~TfrmMain()
{
    if (frmMain == this)
        frmMain = nullptr;
}

void TfrmMain::NameToolButtons()
{
    // The faces show no words and the buttons take no focus: assistive technology reads what each
    // opens, and Ctrl with its digit presses it from anywhere in the window, the page included.
    for (const ToolButton& tool : kToolButtons) {
        auto* button = ui_->panTools->findChild<QToolButton*>(QString::fromUtf8(tool.objectName));
        button->setAccessibleName(QString::fromUtf8(tool.accessibleName));
        button->setAccessibleDescription(QString::fromStdString(ToolButtonDescription(tool)));
        button->setShortcut(QKeySequence(QString::fromStdString(ToolButtonKeyText(tool)), QKeySequence::PortableText));
    }
}

void TfrmMain::BuildTrayMenu()
{
    pmnuTray_ = new QMenu(this);
    pmnuTray_->setObjectName(QStringLiteral("pmnuTray"));
    const auto addEntry = [this](const char* name, const QString& caption) {
        QAction* action = pmnuTray_->addAction(caption);
        action->setObjectName(QString::fromLatin1(name));
        return action;
    };
    const auto addSeparator = [this](const char* name) {
        pmnuTray_->addSeparator()->setObjectName(QString::fromLatin1(name));
    };

    addEntry("pmnuTitle", QStringLiteral("Lexenta"))->setEnabled(false);
    addSeparator("N1");
    QAction* pmnuMain = addEntry("pmnuMain", QStringLiteral("Main Window"));
    pmnuTray_->setDefaultAction(pmnuMain);
    QAction* pmnuGoogleTranslate = addEntry("pmnuGoogleTranslate", QStringLiteral("Google Translate"));
    QAction* pmnuAbout = addEntry("pmnuAbout", QStringLiteral("About Lexenta..."));
    addSeparator("N2");
    QAction* pmnuExit = addEntry("pmnuExit", QStringLiteral("&Exit"));

    connect(pmnuMain, &QAction::triggered, this, [this] { ReportingExceptions([&] { pmnuMainClick(); }); });
    connect(pmnuGoogleTranslate, &QAction::triggered, this,
            [this] { ReportingExceptions([&] { pmnuGoogleTranslateClick(); }); });
    connect(pmnuAbout, &QAction::triggered, this, [this] { ReportingExceptions([&] { pmnuAboutClick(); }); });
    connect(pmnuExit, &QAction::triggered, this, [this] { ReportingExceptions([&] { pmnuExitClick(); }); });

    if (services_.trayHost->Available())
        ShowTrayIcon();
    connect(services_.trayHost.get(), &TrayHost::AvailabilityChanged, this, [this](bool available) {
        ReportingExceptions([&] {
            if (available)
                ShowTrayIcon();
            WayBackChanged();
        });
    });
}

void TfrmMain::ShowTrayIcon()
{
    // Qt chooses between the D-Bus and the XEmbed tray when an icon is made, and remembers its
    // first answer for the life of the process: an icon made before any tray existed would never
    // reach a D-Bus tray that starts later. So the icon is made once a tray is there; later
    // restarts of that tray Qt follows by itself.
    if (trayLexenta_)
        return;
    trayLexenta_ = new QSystemTrayIcon(ProgramIcon(), this);
    trayLexenta_->setObjectName(QStringLiteral("trayLexenta"));
    trayLexenta_->setToolTip(ApplicationTitle().left(127));
    trayLexenta_->setContextMenu(pmnuTray_);
    trayLexenta_->show();
}

void TfrmMain::SelectDic(DictionaryIndex index)
{
    dictionaries_.SelectDic(index);
}

void TfrmMain::LoadSettings()
{
    const WindowSettings settings = ReadWindowSettings(services_.settingsFile);
    QPoint place(settings.left, settings.top);
    if (services_.placesItself) {
        toldFrame_ = services_.frame->BeforeFirstShow(*this);
        const QPoint stored = place;
        place = PlaceBeforeFirstShow(*this, stored, toldFrame_);
        // A frame the window manager told of may still not be the one it draws.
        if (toldFrame_ || place != stored)
            guessedPlacement_ = GuessedPlacement{stored, place};
    } else {
        move(place);
    }
    placement_.Placed({place.x(), place.y()});
    SelectDic(settings.lastDic);
}

void TfrmMain::PlaceForTheShownFrame()
{
    const std::optional<GuessedPlacement> guessed = std::exchange(guessedPlacement_, std::nullopt);
    if (!guessed)
        return;
    if (const std::optional<QPoint> place =
            lexenta::PlaceForTheShownFrame(*this, guessed->stored, guessed->placed, toldFrame_)) {
        move(*place);
        placement_.Placed({place->x(), place->y()});
    }
}

QPoint TfrmMain::FramePosition() const
{
    // Qt learns the frame some time after the first showing; until then, one that the window
    // manager told of surrounds the client area where it stands.
    if (toldFrame_ && frameGeometry() == geometry())
        return geometry().topLeft() - QPoint(toldFrame_->left(), toldFrame_->top());
    return pos();
}

QPoint TfrmMain::PlaceToStore() const
{
    const QPoint shown = FramePosition();
    const ScreenPoint stored = placement_.ToStore({shown.x(), shown.y()});
    return {stored.x, stored.y};
}

void TfrmMain::SaveSettings()
{
    if (!services_.placesItself) {
        // Where the desktop never says where the window is, pos() is only what we asked for or
        // 0,0: the place stored by a desktop that did say is kept.
        WriteLastDic(services_.settingsFile, CurrentDic());
        return;
    }
    const QPoint position = PlaceToStore();
    WriteWindowSettings(services_.settingsFile, {position.x(), position.y(), CurrentDic()});
}

void TfrmMain::FormCreate()
{
    hotKeyAtom_ = services_.hotkey->AddAtom(QStringLiteral("LexentaKey"));
    services_.hotkey->Register(hotKeyAtom_, Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_D);
    connect(services_.hotkey.get(), &GlobalHotkey::HotKeyPressed, this,
            [this](quint32 id, quint32 timestamp, const QString& activationToken) {
                ReportingExceptions([&] { WMHotKey(id, timestamp, activationToken); });
            });
    connect(services_.hotkey.get(), &GlobalHotkey::AvailabilityChanged, this,
            [this] { ReportingExceptions([&] { WayBackChanged(); }); });
}

void TfrmMain::WMHotKey(quint32 id, quint32 timestamp, const QString& activationToken)
{
    if (id == hotKeyAtom_)
        ShowMainWindow(timestamp, activationToken);
}

void TfrmMain::ShowMainWindow(quint32 userTime, const QString& activationToken)
{
    services_.activation->BringToFront(this, userTime, activationToken);
}

void TfrmMain::LowMemoryWarning(int level)
{
    // Each page comes back when its window next shows; the desktop warns again if memory stays
    // short, and a page already let go of stays so until then.
    if (!LetsHiddenPagesGo(level, AnyWindowShown()))
        return;
    webDic_->Discard();
    if (frmGoogleTrans)
        frmGoogleTrans->webGoogleTrans()->Discard();
}

bool TfrmMain::AnyWindowShown() const
{
    return isVisible() || (frmGoogleTrans && frmGoogleTrans->isVisible()) || (frmAbout && frmAbout->isVisible());
}

void TfrmMain::FormShow()
{
    services_.taskBar->HideButton(this);
}

void TfrmMain::FormActivate()
{
    services_.taskBar->HideButton(this);
}

void TfrmMain::WayBackChanged()
{
    // The toolkit moves the icon into a new tray by itself.
    residency_.WayBackChanged();
}

void TfrmMain::FormClose()
{
    SaveSettings();
}

bool TfrmMain::HotKeyAvailable() const
{
    return services_.hotkey->Available();
}

bool TfrmMain::TrayAvailable() const
{
    return services_.trayHost->Available();
}

bool TfrmMain::IsShown() const
{
    return isVisible();
}

void TfrmMain::Hide()
{
    hide();
}

void TfrmMain::ShowMainWindow()
{
    ShowMainWindow(0, {});
}

void TfrmMain::Close()
{
    close();
}

void TfrmMain::ReportFailure(const std::string& message)
{
    ShowExceptionReport(QString::fromStdString(message));
}

void TfrmMain::ReportUnattended(const std::string& reportText)
{
    std::fprintf(stderr, "%s\n", QString::fromStdString(reportText).toLocal8Bit().constData());
}

void TfrmMain::End()
{
    emit Closed();
}

void TfrmMain::pmnuMainClick()
{
    ShowMainWindow(0, {});
}

void TfrmMain::sbtnGoogleTransClick()
{
    if (frmGoogleTrans)
        frmGoogleTrans->ShowWindow();
}

void TfrmMain::sbtnAboutClick()
{
    if (frmAbout)
        frmAbout->ShowModal();
}

void TfrmMain::pmnuGoogleTranslateClick()
{
    sbtnGoogleTransClick();
}

void TfrmMain::pmnuAboutClick()
{
    sbtnAboutClick();
}

void TfrmMain::pmnuExitClick()
{
    residency_.pmnuExitClick();
}

void TfrmMain::EndInOrder()
{
    residency_.EndInOrder();
}

void TfrmMain::SaveForSessionEnd()
{
    residency_.SaveForSessionEnd();
}

void TfrmMain::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // A window manager places and frames a new window before the display first shows it; a move
    // after that, or once the window has been hidden, is the user's (or a program's of the user's).
    if (QWindow* handle = windowHandle())
        handle->installEventFilter(this);
    ReportingExceptions([&] { FormShow(); });
}

void TfrmMain::moveEvent(QMoveEvent* event)
{
    QWidget::moveEvent(event);
    const QPoint shown = FramePosition();
    placement_.Seen({shown.x(), shown.y()});
}

void TfrmMain::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    placement_.Settled();
}

bool TfrmMain::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == windowHandle() && event->type() == QEvent::Expose && windowHandle()->isExposed()) {
        PlaceForTheShownFrame();
        placement_.Settled();
        windowHandle()->removeEventFilter(this);
    }
    return QWidget::eventFilter(watched, event);
}

void TfrmMain::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        ReportingExceptions([&] { FormActivate(); });
}

void TfrmMain::closeEvent(QCloseEvent* event)
{
    const bool noWayBack = !residency_.CloseAllowed() && !residency_.Reachable();
    if (!residency_.CloseRequested()) {
        event->ignore();
        return;
    }
    // The user closed a window that hides elsewhere, expecting it to hide here too.
    if (noWayBack && !services_.noWayBackNotice.isEmpty())
        std::fprintf(stderr, "%s\n", services_.noWayBackNotice.toLocal8Bit().constData());
    event->accept();
    emit Closed();
}

}  // namespace lexenta
