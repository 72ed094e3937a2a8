#pragma once

#include <QIcon>
#include <QPixmap>

namespace lexenta {

// The tool images: one strip of 16 x 16 images, 0 the program's icon, 1 to 5 the dictionary services
// in catalogue order, 6 the translation site.
class ToolImageList {
public:
    static constexpr int kImageSize = 16;

    ToolImageList();

    int Count() const;
    QPixmap GetBitmap(int index) const;

private:
    QPixmap strip_;
};

// The program's icon at every size it is drawn at, for the window and the tray.
QIcon ProgramIcon();

}  // namespace lexenta
