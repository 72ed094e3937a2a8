/*
 * Finds a colour that reaches a given contrast with a background. LegibleColour takes the first
 * candidate that does; failing that, it blends the last one towards black or white until
 * ContrastRatio is high enough.
 */
#include "core/Legibility.h"

#include <algorithm>
#include <cmath>

namespace lexenta {
namespace {

double Linear(std::uint8_t channel)
{
    const double value = channel / 255.0;
    return value <= 0.04045 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
}

double Luminance(Rgb colour)
{
    return 0.2126 * Linear(colour.red) + 0.7152 * Linear(colour.green) + 0.0722 * Linear(colour.blue);
}

std::uint8_t Mix(std::uint8_t from, std::uint8_t to, int step, int steps)
{
    return static_cast<std::uint8_t>(std::lround(from + (to - from) * static_cast<double>(step) / steps));
}

}  // namespace

double ContrastRatio(Rgb first, Rgb second)
{
    const double a = Luminance(first);
    const double b = Luminance(second);
    // Lighter over darker, so the order of arguments does not matter: 1 for equal colours, 21 for
    // black and white (1.05 / 0.05).
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

Rgb LegibleColour(Rgb background, std::initializer_list<Rgb> candidates, double minimum)
{
    // With no candidates, the blend starts from the background itself.
    Rgb last = background;
    for (const Rgb candidate : candidates) {
        if (ContrastRatio(candidate, background) >= minimum)
            return candidate;
        last = candidate;
    }
    const Rgb black{0, 0, 0};
    const Rgb white{255, 255, 255};
    const Rgb extreme = ContrastRatio(black, background) >= ContrastRatio(white, background) ? black : white;
    constexpr int kSteps = 64;
    for (int step = 1; step < kSteps; ++step) {
        const Rgb mixed{Mix(last.red, extreme.red, step, kSteps), Mix(last.green, extreme.green, step, kSteps),
                        Mix(last.blue, extreme.blue, step, kSteps)};
        if (ContrastRatio(mixed, background) >= minimum)
            return mixed;
    }
    // Even this may fall short of `minimum`, when neither black nor white reaches it.
    return extreme;
}

}  // namespace lexenta
