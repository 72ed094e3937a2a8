#pragma once

#include <QFont>

namespace lexenta {

// The windows were laid out in Tahoma at a given pixel height. Where Tahoma is missing the desktop
// substitutes its sans-serif at the same height, so the layout keeps its proportions.
QFont DesignFont(int pixelHeight, bool bold = false);

}  // namespace lexenta
