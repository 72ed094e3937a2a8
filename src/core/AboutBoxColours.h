#pragma once

#include "core/Legibility.h"

namespace lexenta {

// The About box's two coloured texts, the same in both programs. The title stands on the box's
// white panel in the theme's window-text colour, the link on the window's face in a fixed blue, as
// designed, wherever they can be read. A dark or high-contrast theme's light text on the white
// panel turns black instead, and a blue lost in a dark face gives way to the theme's own link
// colour, made lighter still if that is not enough.
struct AboutBoxColours {
    Rgb title;
    Rgb link;
};

inline constexpr Rgb kAboutBoxPanel{255, 255, 255};

AboutBoxColours AboutBoxColoursFor(Rgb windowText, Rgb face, Rgb themeLink);

}  // namespace lexenta
