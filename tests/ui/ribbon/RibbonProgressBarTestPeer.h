// The progress bar's inner state for its tests: ranges and positions the
// bar's own setters would refuse or clamp, set here in one place.
#pragma once

#include "ui/ribbon/RuzaRibbonProgressBar.h"

class CRuzaRibbonProgressBarTestPeer {
public:
    static void SetRange(CRuzaRibbonProgressBar& p, int nMin, int nMax) {
        p.m_nMin = nMin;
        p.m_nMax = nMax;
    }
    static void SetPos(CRuzaRibbonProgressBar& p, int nPos) { p.m_nPos = nPos; }
    static void SetVertical(CRuzaRibbonProgressBar& p, BOOL vertical) { p.m_bIsVertical = vertical; }
};
