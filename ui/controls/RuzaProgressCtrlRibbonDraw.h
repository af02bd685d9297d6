// A progress control draws as the look draws a ribbon progress bar of its
// range, position and kind. Defined with the ribbon progress bar, in ribbon.
#pragma once

#include "afx/afx.h"

void RuzaDrawProgressAsRibbonBar(CDC* pDC, const CRect& client, int lower, int upper, int pos, BOOL vertical,
                                 BOOL marquee);
