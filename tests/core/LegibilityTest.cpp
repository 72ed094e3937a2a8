/*
 * Pins down two functions: ContrastRatio, which measures how far two colours stand apart, and
 * LegibleColour, which picks a colour for a background. LegibleColour takes its candidates in
 * order of preference and returns the first that reaches the minimum ratio; when none does, it
 * returns one shifted until it just gets there. The parameterised cases cover these three
 * outcomes, and a last test checks the direction of the shift and the hue.
 */
#include "core/Legibility.h"

#include <gtest/gtest.h>

namespace lexenta {
namespace {

constexpr Rgb kWhite{255, 255, 255};
constexpr Rgb kBlack{0, 0, 0};
constexpr Rgb kFixedBlue{0, 0, 255};
// Qt's light and dark standard palettes, the latter as Adwaita-dark gives it through the GTK theme.
constexpr Rgb kLightFace{0xef, 0xef, 0xef};
constexpr Rgb kDarkFace{0x32, 0x32, 0x32};
constexpr Rgb kDarkText{0xf0, 0xf0, 0xf0};
constexpr Rgb kDarkLink{0x30, 0x8c, 0xc6};

TEST(ContrastRatio, MatchesTheKnownRatios)
{
    // Black and white give the top of the scale, (1 + 0.05) / (0 + 0.05) = 21, in either order; a
    // colour against itself gives 1.
    EXPECT_NEAR(ContrastRatio(kBlack, kWhite), 21.0, 1e-9);
    EXPECT_NEAR(ContrastRatio(kWhite, kBlack), 21.0, 1e-9);
    EXPECT_NEAR(ContrastRatio(kLightFace, kLightFace), 1.0, 1e-9);
    EXPECT_NEAR(ContrastRatio(kFixedBlue, kDarkFace), 1.49, 0.01);
    EXPECT_NEAR(ContrastRatio(kDarkText, kWhite), 1.14, 0.01);
    EXPECT_NEAR(ContrastRatio(Rgb{0x76, 0x76, 0x76}, kWhite), 4.54, 0.01);
}

struct ColourCase {
    const char* name;
    Rgb background;
    Rgb preferred;
    Rgb fallback;
};

class LegibleColourTest : public ::testing::TestWithParam<ColourCase> {};

// The ratios of the inputs decide which outcome to expect, so a new row needs no expected colour.
TEST_P(LegibleColourTest, KeepsThePreferredColourWhereItCanBeReadAndReachesTheMinimumOtherwise)
{
    const ColourCase& colours = GetParam();
    const Rgb chosen = LegibleColour(colours.background, {colours.preferred, colours.fallback}, kTextContrast);
    EXPECT_GE(ContrastRatio(chosen, colours.background), kTextContrast);
    if (ContrastRatio(colours.preferred, colours.background) >= kTextContrast) {
        EXPECT_EQ(chosen, colours.preferred);
    } else if (ContrastRatio(colours.fallback, colours.background) >= kTextContrast) {
        EXPECT_EQ(chosen, colours.fallback);
    } else {
        // Moved only as far as needed: a step less would not do.
        EXPECT_LT(ContrastRatio(chosen, colours.background), kTextContrast + 0.5);
    }
}

// The theme link on the dark face reaches only about 3.5, so it has to be lightened. In the last
// row both greys sit close to the background, so neither can be returned unchanged.
INSTANTIATE_TEST_SUITE_P(
    Themes, LegibleColourTest,
    ::testing::Values(ColourCase{"BlueLinkOnLightFace", kLightFace, kFixedBlue, kFixedBlue},
                      ColourCase{"BlueLinkOnDarkFaceTakesALightenedThemeLink", kDarkFace, kFixedBlue, kDarkLink},
                      ColourCase{"ThemeLinkThatReads", kDarkFace, kFixedBlue, Rgb{0x8a, 0xb4, 0xf8}},
                      ColourCase{"DarkTextOnWhite", kWhite, kBlack, kBlack},
                      ColourCase{"LightTextOnWhiteFallsBackToBlack", kWhite, kDarkText, kBlack},
                      ColourCase{"MidGreyJustUnderTheMinimum", kWhite, Rgb{0x77, 0x77, 0x77}, kBlack},
                      ColourCase{"NeitherReadsOnAMidGrey", Rgb{0x80, 0x80, 0x80}, Rgb{0x70, 0x70, 0x70},
                                 Rgb{0x90, 0x90, 0x90}}),
    [](const ::testing::TestParamInfo<ColourCase>& info) { return info.param.name; });

TEST(LegibleColour, LightensADarkLinkKeepingItBlue)
{
    const Rgb link = LegibleColour(kDarkFace, {kFixedBlue, kDarkLink}, kTextContrast);
    EXPECT_GT(link.blue, link.red);
    EXPECT_GT(link.blue, link.green);
    EXPECT_GT(link.red, kDarkLink.red) << "lightened, not darkened, on a dark face";
}

}  // namespace
}  // namespace lexenta
