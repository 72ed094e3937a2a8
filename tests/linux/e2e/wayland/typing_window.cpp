// A window that holds the keyboard focus for the Wayland tests, on whichever platform Qt is told
// to use: it prints "typed TEXT" when Return is pressed in its field, so a test sees where keys went.
// Usage: lexenta_e2e_typing_window TITLE
#include <QApplication>
#include <QLineEdit>

#include <cstdio>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (QApplication::arguments().size() != 2) {
        std::fprintf(stderr, "usage: lexenta_e2e_typing_window TITLE\n");
        return 2;
    }
    QLineEdit field;
    field.setWindowTitle(QApplication::arguments().at(1));
    field.resize(360, 80);
    QObject::connect(&field, &QLineEdit::returnPressed, [&field] {
        std::printf("typed %s\n", qPrintable(field.text()));
        std::fflush(stdout);
        field.clear();
    });
    std::printf("platform %s\n", qPrintable(QGuiApplication::platformName()));
    std::fflush(stdout);
    field.show();
    return QApplication::exec();
}
