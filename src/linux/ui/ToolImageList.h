#pragma once

#include <QIcon>
#include <QPixmap>

#include <vector>

namespace lexenta {

// The tool images: one strip of 16 x 16 images, 0 the program's icon, 1 to 5 the dictionary services
// in catalogue order, 6 the translation site. Each strip is also drawn for screens of 1.5 and 2
// device pixels per pixel, so that the faces are drawings there, not enlargements.
class ToolImageList {
public:
    static constexpr int kImageSize = 16;

    ToolImageList();

    int Count() const;
    // The image as drawn for one device pixel per pixel.
    QPixmap GetBitmap(int index) const;
    // The image with every density it is drawn at, for a button face.
    QIcon GetIcon(int index) const;

private:
    struct Strip {
        QPixmap pixmap;
        qreal scale;
    };
    std::vector<Strip> strips_;
};

// The program's icon at every size it is drawn at, for the window and the tray.
QIcon ProgramIcon();

}  // namespace lexenta
