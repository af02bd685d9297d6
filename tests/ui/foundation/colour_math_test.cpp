// Colour arithmetic against worked values.
#include "ui/foundation/RuzaDrawManager.h"

#include <gtest/gtest.h>

namespace {

using DM = CRuzaDrawManager;

// ScaleColor takes a percentage and caps each channel: 200 at 150 per cent is 300, held at 255.
// ScaleChannel takes a factor and lifts a zero channel when the factor exceeds 1: 0 at 1.2 gives
// 0.2 * 255 = 51.
TEST(ColourMath, ScalingAndMixing) {
    EXPECT_EQ(DM::ScaleColor(RGB(200, 100, 0), 150), RGB(255, 150, 0));
    EXPECT_EQ(DM::ScaleColor(RGB(200, 100, 10), 50), RGB(100, 50, 5));
    EXPECT_EQ(DM::ScaleChannel(0, 1.2), 51);
    EXPECT_EQ(DM::ScaleChannel(100, 1.2), 120);
    EXPECT_EQ(DM::ScaleChannel(255, 0.5), 128);
    EXPECT_EQ(DM::ScaleChannel(200, 2.0), 255);
    EXPECT_EQ(DM::ScaleColorChannels(RGB(100, 0, 255), 1.2, 1.2, 0.5), RGB(120, 51, 128));
    // MixColors drops the fraction, unlike ScaleChannel: 30 per cent of 255 is 76.5 and becomes
    // 76, while 255 * 0.5 = 127.5 became 128 above.
    EXPECT_EQ(DM::MixColors(RGB(255, 255, 255), RGB(0, 0, 0), 30), RGB(76, 76, 76));
    EXPECT_EQ(DM::InterpolateColor(RGB(0, 100, 200), RGB(100, 200, 255), 0.5), RGB(50, 150, 227));
    EXPECT_EQ(DM::InterpolateColor(RGB(0, 0, 0), RGB(200, 200, 200), 2.0), RGB(255, 255, 255));
}

TEST(ColourMath, ResultsBelowZeroClampInsteadOfWrapping) {
    EXPECT_EQ(DM::ScaleChannel(100, -0.5), 0);
    EXPECT_EQ(DM::ScaleColor(RGB(200, 100, 50), -20), RGB(0, 0, 0));
    EXPECT_EQ(DM::ScaleColorChannels(RGB(200, 100, 50), -1, 1, 1), RGB(0, 100, 50));
    // A share of 150 per cent leaves the second colour a weight of -50 per cent: 0 * 1.5 - 200 *
    // 0.5 = -100, held at 0.
    EXPECT_EQ(DM::MixColors(RGB(0, 0, 0), RGB(200, 200, 200), 150), RGB(0, 0, 0));
    EXPECT_EQ(DM::InterpolateColor(RGB(100, 100, 100), RGB(0, 0, 0), 2.0), RGB(0, 0, 0));
}

TEST(ColourMath, HlsAndHsv) {
    double h = -1, s = -1, l = -1;
    DM::RGBToHLS(RGB(255, 0, 0), &h, &s, &l);
    EXPECT_DOUBLE_EQ(h, 0);
    EXPECT_DOUBLE_EQ(s, 1);
    EXPECT_DOUBLE_EQ(l, 0.5);
    EXPECT_EQ(DM::HLSToRGB(0, 0.5, 1), RGB(255, 0, 0));
    for (int grey : {0, 77, 128, 255}) {
        DM::RGBToHLS(RGB(grey, grey, grey), &h, &s, &l);
        EXPECT_EQ(h, 0) << grey;
        EXPECT_EQ(s, 0) << grey;
    }
    DM::RGBToHLS(RGB(0, 0, 255), &h, &s, &l);
    // RGBToHLS gives the hue as a fraction of the circle, so blue is 240 / 360; HLSToRGBDegrees
    // takes the same hue as 240.
    EXPECT_NEAR(h, 2.0 / 3, 1e-12);
    EXPECT_EQ(DM::HLSToRGB(h, l, s), RGB(0, 0, 255));
    EXPECT_EQ(DM::HLSToRGBDegrees(240, 0.5, 1), RGB(0, 0, 255));
    EXPECT_EQ(DM::HLSToRGBDegrees(0, 0.5, 0), RGB(127, 127, 127));

    // Black has no hue and reports -1, whereas a grey reports 60 with saturation 0, so the hue
    // means something only when the saturation is above 0.
    DM::RGBToHSV(RGB(0, 0, 0), &h, &s, &l);
    EXPECT_EQ(h, -1);
    DM::RGBToHSV(RGB(128, 128, 128), &h, &s, &l);
    EXPECT_EQ(h, 60);
    EXPECT_EQ(s, 0);
    EXPECT_EQ(DM::HSVToRGB(0, 1, 1), RGB(255, 0, 0));
    EXPECT_EQ(DM::HSVToRGB(300, 1, 1), RGB(255, 0, 255));
    for (double hue : {0.0, 123.0, 359.0}) EXPECT_EQ(DM::HSVToRGB(hue, 0, 0.5), RGB(128, 128, 128));
    EXPECT_DOUBLE_EQ(DM::FractionalPart(-1.25), 0.75);
    EXPECT_DOUBLE_EQ(DM::FractionalPart(2.5), 0.5);
}

TEST(ColourMath, DarkLightLighterDarker) {
    EXPECT_TRUE(DM::IsDarkColor(RGB(0, 0, 0)));
    EXPECT_FALSE(DM::IsLightColor(RGB(0, 0, 0)));
    EXPECT_TRUE(DM::IsDarkColor(RGB(76, 76, 76)));
    EXPECT_FALSE(DM::IsDarkColor(RGB(77, 77, 77)));
    EXPECT_TRUE(DM::IsLightColor(RGB(179, 179, 179)));
    EXPECT_FALSE(DM::IsLightColor(RGB(178, 178, 178)));
    // A small amount still lifts black to 50, not to 0.1 * 255 = 25; from 0.2 on the plain
    // product, 51, is the larger.
    EXPECT_EQ(DM::MakeLighter(RGB(0, 0, 0), 0.1), RGB(50, 50, 50));
    EXPECT_EQ(DM::MakeLighter(RGB(0, 0, 0), 0.2), RGB(51, 51, 51));
    EXPECT_EQ(DM::MakeLighter(RGB(100, 100, 100), 0.5), RGB(150, 150, 150));
    for (COLORREF c : {RGB(0, 0, 0), RGB(255, 255, 255), RGB(12, 200, 99)}) EXPECT_EQ(DM::MakeDarker(c, 1.5), 0u);
    EXPECT_EQ(DM::MakeDarker(RGB(200, 200, 200), 0.5), RGB(100, 100, 100));
    // Two zero weights leave nothing to average, and the result is black.
    EXPECT_EQ(DM::MixColorsWeighted(RGB(255, 0, 0), RGB(0, 0, 255), 1.0, 0, 0), 0u);
    EXPECT_EQ(DM::MixColorsWeighted(RGB(200, 200, 200), RGB(200, 200, 200), 1.0, 1, 1), RGB(200, 200, 200));
}

}  // namespace
