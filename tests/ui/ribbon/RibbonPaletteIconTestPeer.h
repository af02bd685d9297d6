// The palette icon's inner state for its tests, set here in one place.
#pragma once

#include "ui/ribbon/RuzaRibbonPaletteIcon.h"

class CRuzaRibbonPaletteIconTestPeer {
public:
    static void SetImageIndex(CRuzaRibbonPaletteIcon& icon, int index) { icon.m_nImageIndex = index; }
};
