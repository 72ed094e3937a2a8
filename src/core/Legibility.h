#pragma once

#include <cstdint>
#include <initializer_list>

namespace lexenta {

struct Rgb {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};

// What text needs against its background to be read comfortably, and what the marks on the
// buttons need against what they sit on (the usual thresholds for body text and for graphics).
inline constexpr double kTextContrast = 4.5;
inline constexpr double kGraphicsContrast = 3.0;

// The contrast ratio of two colours on screen, from 1 (the same) to 21 (black on white).
double ContrastRatio(Rgb first, Rgb second);

// The first candidate that reaches `minimum` against `background`. When none does, the last one
// moved toward black or white, whichever stands farther from the background, just far enough:
// text keeps the hue the theme gave it.
Rgb LegibleColour(Rgb background, std::initializer_list<Rgb> candidates, double minimum);

}  // namespace lexenta
