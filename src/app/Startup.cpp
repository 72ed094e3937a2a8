#include "Startup.h"

#include "ExceptionReport.h"
#include "TerminationRequests.h"
#include "WebEngineBrowserView.h"
#include "WebEngineSetup.h"
#include "uAbout.h"
#include "uGoogleTrans.h"
#include "uMain.h"

#include <QApplication>

#include <memory>

namespace lexenta {

int RunLexenta(int argc, char** argv)
{
    PrepareWebEngine();
    QApplication application(argc, argv);
    // Where the web engine keeps its profile; the title shown to the user comes from the program file.
    QApplication::setApplicationName(QStringLiteral("Lexenta"));
    // Hidden in the tray is the program's normal state; only the main window's closing ends it.
    QApplication::setQuitOnLastWindowClosed(false);

    try {
        TerminationRequests termination;
        std::unique_ptr<TfrmMain> main = std::make_unique<TfrmMain>(TfrmMain::DefaultServices());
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
