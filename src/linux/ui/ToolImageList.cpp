#include "linux/ui/ToolImageList.h"

#include <cmath>

namespace lexenta {

ToolImageList::ToolImageList()
    : strips_{{QPixmap(QStringLiteral(":/images/istTool.png")), 1.0},
              {QPixmap(QStringLiteral(":/images/istTool@1.5x.png")), 1.5},
              {QPixmap(QStringLiteral(":/images/istTool@2x.png")), 2.0}}
{
}

int ToolImageList::Count() const
{
    return strips_.front().pixmap.width() / kImageSize;
}

QPixmap ToolImageList::GetBitmap(int index) const
{
    return strips_.front().pixmap.copy(index * kImageSize, 0, kImageSize, kImageSize);
}

QIcon ToolImageList::GetIcon(int index) const
{
    // Each drawing keeps its own pixel size: the icon hands a 2x screen the 32-pixel drawing for a
    // 16-pixel face, and scales only where no drawing fits.
    QIcon icon;
    for (const Strip& strip : strips_) {
        const int size = static_cast<int>(std::lround(kImageSize * strip.scale));
        icon.addPixmap(strip.pixmap.copy(index * size, 0, size, size));
    }
    return icon;
}

QIcon ProgramIcon()
{
    QIcon icon;
    for (const int size : {16, 22, 24, 32, 48, 64, 128, 256})
        icon.addFile(QStringLiteral(":/icons/lexenta-%1.png").arg(size), QSize(size, size));
    return icon;
}

}  // namespace lexenta
