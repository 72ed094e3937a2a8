/*
 * Builds the windows' font, sized in pixels so that the screen's DPI does not change it.
 */
#include "linux/ui/DesignFont.h"

namespace lexenta {

QFont DesignFont(int pixelHeight, bool bold)
{
    QFont font(QStringLiteral("Tahoma"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(pixelHeight);
    font.setBold(bold);
    return font;
}

}  // namespace lexenta
