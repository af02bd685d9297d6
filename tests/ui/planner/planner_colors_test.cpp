// The colour set the planner look derives from one colour.
#include "ui/foundation/RuzaDrawManager.h"
#include "ui/planner/RuzaPlannerColors.h"

#include <gtest/gtest.h>

namespace {
double Lightness(COLORREF color) {
    double h = 0, s = 0, l = 0;
    CRuzaDrawManager::RGBToHLS(color, &h, &s, &l);
    return l;
}
}  // namespace

TEST(PlannerColors, DarkBaseIsRaisedToALightTintOfItsHue) {
    // The parameter orders differ: HLSToRGB takes hue, lightness, saturation, while RGBToHLS
    // returns hue, saturation, lightness. This base therefore has lightness 0.2.
    const COLORREF base = CRuzaDrawManager::HLSToRGB(0.6, 0.2, 0.5);
    RUZA_PLANNER_COLORS colors;
    // Marks the entries that the function must leave to its caller.
    colors.clr[0] = colors.clr[4] = colors.clr[10] = colors.clr[11] = RGB(1, 2, 3);
    PlannerColorsFromBase(base, colors);
    double hue = 0, saturation = 0, lightness = 0;
    CRuzaDrawManager::RGBToHLS(colors.clr[1], &hue, &saturation, &lightness);
    // Channels have only 8 bits, so converting to RGB and back needs a tolerance.
    EXPECT_NEAR(0.6, hue, 0.01);
    EXPECT_NEAR(0.5, saturation, 0.02);
    EXPECT_NEAR(0.85, Lightness(colors.clr[1]), 0.01);
    EXPECT_NEAR(0.80, Lightness(colors.clr[2]), 0.01);
    EXPECT_NEAR(0.35, Lightness(colors.clr[3]), 0.01);
    EXPECT_NEAR(0.65, Lightness(colors.clr[5]), 0.01);
    // The fractions are 0.85 and 0.8 as floats widened to double; the exact comparison relies on
    // using the same values.
    EXPECT_EQ(CRuzaDrawManager::InterpolateColor(colors.clr[1], RGB(0, 0, 0), 0.8500000238418579), colors.clr[8]);
    EXPECT_EQ(CRuzaDrawManager::InterpolateColor(colors.clr[1], RGB(32, 32, 32), 0.800000011920929), colors.clr[9]);
    for (int untouched : {0, 4, 10, 11}) {
        EXPECT_EQ(RGB(1, 2, 3), colors.clr[untouched]) << untouched;
    }
}

TEST(PlannerColors, LightBaseKeepsItsLightnessAndGreyStaysGrey) {
    RUZA_PLANNER_COLORS colors;
    PlannerColorsFromBase(RGB(240, 240, 240), colors);
    // 240 / 255 is about 0.94, already above 0.85, so the base is not raised.
    EXPECT_EQ(RGB(240, 240, 240), colors.clr[1]);
    for (int i : {1, 2, 3, 5, 6, 7, 8, 9}) {
        EXPECT_EQ(GetRValue(colors.clr[i]), GetGValue(colors.clr[i])) << i;
        EXPECT_EQ(GetGValue(colors.clr[i]), GetBValue(colors.clr[i])) << i;
    }
}
