// Draws a label the way the About box draws its version line, so that a test can compare what the
// real program shows on screen with the text it should show. Usage: render_label TEXT OUTPUT.png
#include "linux/ui/DesignFont.h"

#include <QApplication>
#include <QLabel>
#include <QPixmap>

#include <cstdio>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s TEXT OUTPUT.png\n", argv[0]);
        return 2;
    }
    QLabel label(QString::fromUtf8(argv[1]));
    label.setFont(lexenta::DesignFont(11));
    QPalette palette = label.palette();
    palette.setColor(QPalette::Window, Qt::white);
    palette.setColor(QPalette::WindowText, Qt::black);
    label.setPalette(palette);
    label.setAutoFillBackground(true);
    label.resize(label.sizeHint());
    return label.grab().save(QString::fromUtf8(argv[2])) ? 0 : 1;
}
