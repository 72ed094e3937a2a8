/*
 * Cuts single images out of one resource strip by position, and gathers the program's icon from a
 * separate PNG resource for each size.
 */
#include "ui/ToolImageList.h"

namespace lexenta {

ToolImageList::ToolImageList() : strip_(QStringLiteral(":/images/istTool.png")) {}

int ToolImageList::Count() const
{
    return strip_.width() / kImageSize;
}

QPixmap ToolImageList::GetBitmap(int index) const
{
    // Image 2 is the square that starts at x = 32.
    return strip_.copy(index * kImageSize, 0, kImageSize, kImageSize);
}

QIcon ProgramIcon()
{
    QIcon icon;
    for (const int size : {16, 32, 48, 64, 128, 256})
        icon.addFile(QStringLiteral(":/icons/lexenta-%1.png").arg(size), QSize(size, size));
    return icon;
}

}  // namespace lexenta
