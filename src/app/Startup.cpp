#include "app/Startup.h"

#include "app/DesktopServices.h"
#include "platform/ExceptionReport.h"
#include "platform/TerminationRequests.h"
#include "platform/webengine/WebEngineBrowserView.h"
#include "platform/webengine/WebEngineSetup.h"
#include "ui/uAbout.h"
#include "ui/uGoogleTrans.h"
#include "ui/uMain.h"

#include <QApplication>

#include <memory>

namespace lexenta {

int RunLexenta(int argc, char** argv)
{
    PrepareWebEngine();
    QApplication application(argc, argv);
    // Where the web engine keeps its profile; the title shown to the user comes from the program file.
    QApplication::setApplicationName(QStringLiteral("Lexenta"));
    // Wayland compositors and desktop portals know a program by its desktop entry's name.
    QGuiApplication::setDesktopFileName(QStringLiteral(LEXENTA_APP_ID));
    // Hidden in the tray is the program's normal state; only the main window's closing ends it.
    QApplication::setQuitOnLastWindowClosed(false);

    try {
        TerminationRequests termination;
        std::unique_ptr<TfrmMain> main = std::make_unique<TfrmMain>(DesktopServices());
        frmMain = main.get();
        std::unique_ptr<TfrmGoogleTrans> translation = std::make_unique<TfrmGoogleTrans>(CreateWebBrowserView);
        frmGoogleTrans = translation.get();
        std::unique_ptr<TfrmAbout> about = std::make_unique<TfrmAbout>();
        frmAbout = about.get();

        QObject::connect(frmMain, &TfrmMain::Closed, &application, &QCoreApplication::quit, Qt::QueuedConnection);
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
