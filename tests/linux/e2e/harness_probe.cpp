// A minimal program with the same moving parts as Lexenta (a main window holding a web view, a
// tray icon with a menu), so the harness can be checked before and independently of Lexenta.
// Usage: lexenta_e2e_probe TITLE URL [--webEngineArgs SWITCH...]. Menu entries print "menu NAME"; "Quit" exits with
// code 3.

#include <QApplication>
#include <QIcon>
#include <QMainWindow>
#include <QMenu>
#include <QPixmap>
#include <QSystemTrayIcon>
#include <QUrl>
#include <QWebEngineView>

#include <cstdio>

namespace {

constexpr int kQuitExitCode = 3;

void report(const QString& line)
{
    std::printf("%s\n", qPrintable(line));
    std::fflush(stdout);
}

QIcon solidIcon()
{
    QPixmap pixmap(22, 22);
    pixmap.fill(Qt::red);
    return QIcon(pixmap);
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // The web engine reads its switches after "--webEngineArgs"; the probe's own come before.
    const QStringList commandLine = QApplication::arguments();
    const QStringList arguments = commandLine.mid(0, commandLine.indexOf(QStringLiteral("--webEngineArgs")));
    if (arguments.size() != 3) {
        std::fprintf(stderr, "usage: lexenta_e2e_probe TITLE URL\n");
        return 2;
    }

    QMainWindow window;
    window.setWindowTitle(arguments.at(1));
    auto* view = new QWebEngineView(&window);
    window.setCentralWidget(view);
    window.resize(423, 586);
    QObject::connect(view, &QWebEngineView::loadFinished, [](bool ok) {
        report(ok ? QStringLiteral("loadFinished true") : QStringLiteral("loadFinished false"));
    });
    view->load(QUrl(arguments.at(2)));

    QMenu menu;
    for (const QString& name : {QStringLiteral("First"), QStringLiteral("Second"), QStringLiteral("Quit")}) {
        menu.addAction(name, [name] {
            report(QStringLiteral("menu ") + name);
            if (name == QLatin1String("Quit"))
                QApplication::exit(kQuitExitCode);
        });
    }
    QSystemTrayIcon tray(solidIcon());
    tray.setContextMenu(&menu);
    tray.show();

    window.show();
    return QApplication::exec();
}
