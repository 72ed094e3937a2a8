#include "linux/app/Startup.h"

#include "linux/app/DesktopServices.h"
#include "linux/app/QtPlatformChoice.h"
#include "linux/platform/ExceptionReport.h"
#include "linux/platform/TerminationRequests.h"
#include "linux/platform/dbus/ApplicationService.h"
#include "linux/platform/dbus/AssistiveTechnology.h"
#include "linux/platform/webengine/WebEngineBrowserView.h"
#include "linux/platform/webengine/WebEngineSetup.h"
#include "linux/platform/x11/XInputDeviceRescan.h"
#include "linux/ui/uAbout.h"
#include "linux/ui/uGoogleTrans.h"
#include "linux/ui/uMain.h"

#include <QApplication>
#include <QDBusConnection>

#include <memory>
#include <string>
#include <vector>

namespace lexenta {

int RunLexenta(int argc, char** argv)
{
    const SessionDisplays session = SessionDisplaysFromEnvironment();
    // The windows' platform and the engine's switches both go on the command line, which leaves the
    // environment of the programs started later (the user's browser) as the user had it.
    WebEngineArguments arguments(QtArguments(std::vector<std::string>(argv, argv + argc), session), UsersEngineFlags());
    const std::unique_ptr<QApplication> application = CreateWebEngineApplication(arguments);
    // From the first event on: Xwayland may add and float its devices at any time.
    const std::unique_ptr<QAbstractNativeEventFilter> deviceRescan = InstallXInputDeviceRescan();
    // Where the web engine keeps its profile; the title shown to the user comes from the program file.
    QApplication::setApplicationName(QStringLiteral("Lexenta"));
    // Wayland compositors and desktop portals know a program by its desktop entry's name.
    QGuiApplication::setDesktopFileName(QStringLiteral(LEXENTA_APP_ID));
    // Hidden in the tray is the program's normal state; only the main window's closing ends it.
    QApplication::setQuitOnLastWindowClosed(false);

    try {
        // Before the first page: the engine opens its pages to assistive technology only as it starts.
        StartWebEngine(AssistiveTechnologyRuns(QDBusConnection::sessionBus()));
        TerminationRequests termination;
        TfrmMain::Services services = DesktopServices(session);
        const std::shared_ptr<WindowActivation> activation = services.activation;
        std::unique_ptr<TfrmMain> main = std::make_unique<TfrmMain>(std::move(services));
        frmMain = main.get();
        std::unique_ptr<TfrmGoogleTrans> translation =
            std::make_unique<TfrmGoogleTrans>(CreateWebBrowserView, activation);
        frmGoogleTrans = translation.get();
        std::unique_ptr<TfrmAbout> about = std::make_unique<TfrmAbout>(activation);
        frmAbout = about.get();

        // For desktops without global keys for programs: a key bound to a command that calls this.
        ApplicationService applicationService(QDBusConnection::sessionBus(), QStringLiteral(LEXENTA_APP_ID));
        QObject::connect(&applicationService, &ApplicationService::ActivateRequested, frmMain,
                         [](const QString& activationToken) {
                             ReportingExceptions([&] { frmMain->ShowMainWindow(0, activationToken); });
                         });
        applicationService.Offer();

        QObject::connect(
            frmMain, &TfrmMain::Closed, application.get(), [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
        QObject::connect(&termination, &TerminationRequests::TerminationRequested, frmMain, &TfrmMain::EndInOrder);
        QObject::connect(&termination, &TerminationRequests::SessionSaveRequested, frmMain,
                         &TfrmMain::SaveForSessionEnd);
        termination.Install();

        frmMain->show();
        QApplication::exec();
    } catch (const std::exception& error) {
        ShowExceptionReport(QString::fromUtf8(error.what()));
    }
    return 0;
}

}  // namespace lexenta
