/*
 * Builds the About box and runs it as a modal window with an event loop of its own. ShowModal
 * places the box, installs it as an application-wide event filter and waits in the loop; while
 * modalLoop_ is set, eventFilter swallows user input meant for the main and translation windows.
 * Closing the box leads to closeEvent, which ends the loop and lets ShowModal return.
 */
#include "linux/ui/uAbout.h"

#include "core/AboutBoxColours.h"
#include "core/SiteAddresses.h"
#include "core/system/VersionRecord.h"
#include "linux/platform/ExceptionReport.h"
#include "linux/platform/ProgramFile.h"
#include "linux/platform/ShellOpen.h"
#include "linux/ui/DesignFont.h"
#include "linux/ui/LinkLabel.h"
#include "linux/ui/ToolImageList.h"
#include "linux/ui/uGoogleTrans.h"
#include "linux/ui/uMain.h"
#include "ui_uAbout.h"

#include <QCloseEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QScreen>

namespace lexenta {

TfrmAbout* frmAbout = nullptr;

namespace {

void FitText(QWidget* label)
{
    // A substitute for the design font may be wider; the label grows rather than clip its text.
    label->resize(label->size().expandedTo(label->sizeHint()));
}

Rgb ToRgb(const QColor& colour)
{
    return {static_cast<std::uint8_t>(colour.red()), static_cast<std::uint8_t>(colour.green()),
            static_cast<std::uint8_t>(colour.blue())};
}

QColor ToQColor(Rgb colour)
{
    return QColor(colour.red, colour.green, colour.blue);
}

bool IsUserInput(const QEvent& event)
{
    switch (event.type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
        return true;
    case QEvent::Close:
        // A spontaneous close comes from the window system, such as the title bar's button, and is
        // blocked; one the program makes with close() still goes through.
        return event.spontaneous();
    default:
        return false;
    }
}

}  // namespace

TfrmAbout::TfrmAbout(std::shared_ptr<WindowActivation> activation, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      ui_(std::make_unique<Ui::TfrmAbout>()),
      activation_(std::move(activation))
{
    ui_->setupUi(this);
    setFont(DesignFont(11));
    setFixedSize(308, 147);
    setWindowIcon(ProgramIcon());

    QPalette white = ui_->panAbout->palette();
    white.setColor(QPalette::Window, Qt::white);
    ui_->panAbout->setPalette(white);

    ui_->lblTitle->setFont(DesignFont(13, true));
    // A label paints no background of its own by default; without this the Window colour set in
    // ApplyLegibleColours would not show.
    ui_->lblTitle->setAutoFillBackground(true);

    ui_->lblVersion->setFont(DesignFont(11));
    QPalette black = ui_->lblVersion->palette();
    black.setColor(QPalette::WindowText, Qt::black);
    ui_->lblVersion->setPalette(black);
    // When no version can be read, a default FileVersion is shown instead.
    ui_->lblVersion->setText(
        QString::fromStdString(VersionText(ReadFileVersion(ProgramFilePath()).value_or(FileVersion{}))));

    ui_->lblHomepage->setText(HomePage());
    ui_->lblHomepage->setAccessibleDescription(
        QStringLiteral("Opens %1 in the web browser").arg(HomePageSearchAddress()));
    connect(ui_->lblHomepage, &LinkLabel::Activated, this,
            [this] { ReportingExceptions([&] { lblHomepageClick(); }); });
    ApplyLegibleColours();

    // This comes after the fonts and texts are set, because the size hints are worked out from
    // both.
    for (QWidget* label : {static_cast<QWidget*>(ui_->lblTitle), static_cast<QWidget*>(ui_->lblVersion),
                           static_cast<QWidget*>(ui_->lblHomepage)})
        FitText(label);

    connect(ui_->btnOk, &QPushButton::clicked, this, [this] { ReportingExceptions([&] { btnOkClick(); }); });
}

TfrmAbout::~TfrmAbout()
{
    // The global is cleared only if it still points to this box, so destroying another instance
    // leaves it alone.
    if (frmAbout == this)
        frmAbout = nullptr;
}

QString TfrmAbout::HomePage()
{
    return QStringLiteral(LEXENTA_HOMEPAGE);
}

QString TfrmAbout::HomePageSearchAddress()
{
    // The leading :: reaches the free function; the bare name would find this member, which takes
    // no argument.
    return QString::fromStdString(::lexenta::HomePageSearchAddress(HomePage().toStdString()));
}

void TfrmAbout::ApplyLegibleColours()
{
    // The colours come from the form's own palette, which follows the theme; the labels' palettes
    // hold what was set here the last time.
    const AboutBoxColours colours =
        AboutBoxColoursFor(ToRgb(palette().color(QPalette::WindowText)), ToRgb(palette().color(QPalette::Window)),
                           ToRgb(palette().color(QPalette::Link)));
    QPalette title = ui_->lblTitle->palette();
    title.setColor(QPalette::Window, ToQColor(kAboutBoxPanel));
    title.setColor(QPalette::WindowText, ToQColor(colours.title));
    ui_->lblTitle->setPalette(title);

    QPalette link = ui_->lblHomepage->palette();
    link.setColor(QPalette::WindowText, ToQColor(colours.link));
    ui_->lblHomepage->setPalette(link);
}

void TfrmAbout::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // ApplyLegibleColours sets only the labels' palettes, not the form's, so it does not bring
    // this event about again.
    if (event->type() == QEvent::PaletteChange)
        ApplyLegibleColours();
}

void TfrmAbout::PlaceOverMainWindow()
{
    // The box is placed once, and later openings do not move it again. Without a main window
    // placed_ stays false, so the next opening tries again.
    if (placed_ || !frmMain)
        return;
    placed_ = true;
    // The box has no frame before its first showing; it gets the same decorations as the main
    // window, so the main window's tell how large the framed box will be.
    const QRect owner = frmMain->frameGeometry();
    const QSize decorations = owner.size() - frmMain->size();
    // If the main window's frame adds 4 x 32, the box of 308 x 147 counts as 312 x 179, and its
    // corner goes 156 left of and 89 above the main window's centre.
    const QSize framed = size() + decorations;
    QPoint topLeft = owner.center() - QPoint(framed.width() / 2, framed.height() / 2);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        // The virtual geometry spans the screens of one desktop. With its corner at 0,0, a box
        // worked out at x = -40 is moved to 0.
        const QPoint desktopTopLeft = screen->virtualGeometry().topLeft();
        topLeft.setX(std::max(topLeft.x(), desktopTopLeft.x()));
        topLeft.setY(std::max(topLeft.y(), desktopTopLeft.y()));
    }
    move(topLeft);
}

void TfrmAbout::ShowModal()
{
    // A second loop would overwrite modalLoop_, and closing the box could then no longer end the
    // first one.
    if (modalLoop_) {
        activation_->BringToFront(this, 0, {});
        return;
    }
    PlaceOverMainWindow();
    // The program's other windows take no input while the box is open; the tray menu and the
    // hotkey are not windows of that kind and stay available.
    qApp->installEventFilter(this);
    activation_->BringToFront(this, 0, {});
    ui_->btnOk->setFocus();

    QEventLoop loop;
    modalLoop_ = &loop;
    loop.exec(QEventLoop::DialogExec);
    // The loop lives on this stack frame, so the pointer must be cleared before returning;
    // closeEvent and eventFilter take a null one to mean that the box is not modal.
    modalLoop_ = nullptr;
    qApp->removeEventFilter(this);
}

void TfrmAbout::closeEvent(QCloseEvent* event)
{
    event->accept();
    if (modalLoop_)
        modalLoop_->quit();
}

bool TfrmAbout::eventFilter(QObject* watched, QEvent* event)
{
    if (!modalLoop_ || !IsUserInput(*event))
        return false;
    const auto* widget = qobject_cast<QWidget*>(watched);
    // Window system input reaches a QWindow before the widget in it. The QWindow's turn passes
    // here, and the event is judged when it comes to the widget.
    if (!widget)
        return false;
    // Taking the top-level window covers every child widget, the web views included. A popup menu
    // is its own top-level window, so it does not match.
    const QWidget* window = widget->window();
    return window == frmMain || window == frmGoogleTrans;
}

void TfrmAbout::btnOkClick()
{
    // This goes through closeEvent, so the button ends the modal loop just as the title bar's
    // close does.
    close();
}

void TfrmAbout::lblHomepageClick()
{
    OpenInDefaultBrowser(HomePageSearchAddress());
}

}  // namespace lexenta
