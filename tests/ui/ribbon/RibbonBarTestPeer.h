// The bar's inner state for its tests and the looks sheet: hide flags, tab
// squeeze, glass, caption and key-tip level as the bar's layout and key
// handling would leave them, set here in one place.
#pragma once

#include "ui/ribbon/RuzaRibbonBar.h"

class CRuzaRibbonBarTestPeer {
public:
    static void SetHideFlags(CRuzaRibbonBar& b, DWORD flags) { b.m_dwHideFlags = flags; }
    static void SetTabTruncateRatio(CRuzaRibbonBar& b, int ratio) { b.SetTabTruncateRatio(ratio); }
    static void SetOnGlass(CRuzaRibbonBar& b, BOOL glass) { b.m_bIsOnGlass = glass; }
    static void SetReplaceFrameCaption(CRuzaRibbonBar& b, BOOL replace) { b.m_bReplaceFrameCaption = replace; }
    static void SetKeyTipLevel(CRuzaRibbonBar& b, int level) { b.m_nKeyTipLevel = level; }
};
