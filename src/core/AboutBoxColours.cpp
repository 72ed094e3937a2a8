/*
 * Hands LegibleColour each text's background, its candidate colours in order of preference and the
 * contrast required.
 */
#include "core/AboutBoxColours.h"

namespace lexenta {

AboutBoxColours AboutBoxColoursFor(Rgb windowText, Rgb face, Rgb themeLink)
{
    return {LegibleColour(kAboutBoxPanel, {windowText, Rgb{0, 0, 0}}, kTextContrast),
            LegibleColour(face, {Rgb{0, 0, 255}, themeLink}, kTextContrast)};
}

}  // namespace lexenta
