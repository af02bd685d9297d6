/*
 * Derives a set of planner colours from one base colour by keeping its hue and saturation and
 * varying the lightness, then mixing the tint with greys and black. Entries 0 and 4 are left as
 * the caller had them.
 */
#include "ui/planner/RuzaPlannerColors.h"

#include "ui/foundation/RuzaDrawManager.h"

void PlannerColorsFromBase(COLORREF clrBase, RUZA_PLANNER_COLORS& colors) {
    double hue = 0, saturation = 0, lightness = 0;
    CRuzaDrawManager::RGBToHLS(clrBase, &hue, &saturation, &lightness);
    constexpr double kMinLightness = 0.85;
    // The floor of 0.85 keeps the subtractions below positive: a base at 0.40 gives 0.85, 0.80,
    // 0.35 and 0.65.
    const double light = lightness > kMinLightness ? lightness : kMinLightness;
    const COLORREF clrTint = CRuzaDrawManager::HLSToRGB(hue, light, saturation);
    colors.clr[1] = clrTint;
    colors.clr[2] = CRuzaDrawManager::HLSToRGB(hue, light - 0.05, saturation);
    colors.clr[3] = CRuzaDrawManager::HLSToRGB(hue, light - 0.5, saturation);
    colors.clr[5] = CRuzaDrawManager::HLSToRGB(hue, light - 0.2, saturation);
    // The mix factors are single-precision constants, as the look's own.
    colors.clr[8] = CRuzaDrawManager::InterpolateColor(clrTint, RGB(0, 0, 0), (double)0.85f);
    colors.clr[6] = CRuzaDrawManager::InterpolateColor(clrTint, RGB(192, 192, 192), 0.75);
    colors.clr[7] = CRuzaDrawManager::InterpolateColor(clrTint, RGB(64, 64, 64), 0.75);
    colors.clr[9] = CRuzaDrawManager::InterpolateColor(clrTint, RGB(32, 32, 32), (double)0.8f);
}
