// The button's inner state for its tests, the looks sheet and the looks
// benchmark: split parts and their highlight as the button's layout and
// mouse handling would leave them, menu ownership, the window list's
// length and the large-image flag, set here in one place.
#pragma once

#include "ui/ribbon/RuzaRibbonButton.h"

class CRuzaRibbonButtonTestPeer {
public:
    static void SetCommandRect(CRuzaRibbonButton& b, const CRect& rect) { b.m_rectCommand = rect; }
    static void SetMenuRect(CRuzaRibbonButton& b, const CRect& rect) { b.m_rectMenu = rect; }
    static void SetMenuOnBottom(CRuzaRibbonButton& b, BOOL onBottom) { b.m_bMenuOnBottom = onBottom; }
    static void SetCommandHighlighted(CRuzaRibbonButton& b, BOOL set) { b.m_bIsCommandHighlighted = set; }
    static void SetMenuHighlighted(CRuzaRibbonButton& b, BOOL set) { b.m_bIsMenuHighlighted = set; }
    static void SetOwnsMenu(CRuzaRibbonButton& b, BOOL owns) { b.m_bAutodestroyMenu = owns; }
    static BOOL OwnsMenu(const CRuzaRibbonButton& b) { return b.m_bAutodestroyMenu; }
    static void SetWindowsMenuItemCount(CRuzaRibbonButton& b, int count) { b.m_nWindowsMenuItems = count; }
    static void SetLargeImage(CRuzaRibbonButton& b, BOOL large) { b.m_bIsLargeImage = large; }
};
