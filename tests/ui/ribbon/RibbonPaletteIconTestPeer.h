// The palette icon's inner state for its tests, set here in one place.
#pragma once

#include "ui/ribbon/RuzaRibbonPaletteIcon.h"

class CRuzaRibbonPaletteIconTestPeer {
public:
    static void SetImageIndex(CRuzaRibbonPaletteIcon& icon, int index) { icon.m_nImageIndex = index; }
    static BOOL IsFirstInRow(const CRuzaRibbonPaletteIcon& icon) { return icon.m_bIsFirstInRow; }
    static BOOL IsLastInRow(const CRuzaRibbonPaletteIcon& icon) { return icon.m_bIsLastInRow; }
};
