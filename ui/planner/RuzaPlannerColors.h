// The colour set the planner look derives from one colour: twelve
// COLORREF members, m0 to m11.
#pragma once

#include "core/types.h"

struct RUZA_PLANNER_COLORS {
    COLORREF clr[12] = {};
};

// Fills members 1, 2, 3, 5, 6, 7, 8 and 9 of the set from the base colour:
// its tint of lightness at least 0.85, darker tones of the same hue, and
// mixes of the tint with black and greys.
void PlannerColorsFromBase(COLORREF clrBase, RUZA_PLANNER_COLORS& colors);
