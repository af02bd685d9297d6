/*
 * Holds the one global set of marker settings, SmartDockingParams, and answers from it which style
 * is in force and how markers are drawn. Markers read it when they load their images.
 */
#include "ui/docking/RuzaSmartDockingParams.h"

#include "ui/docking/RuzaDockManager.h"
#include "ui/docking/RuzaTabbedControlBar.h"
#include "ui/foundation/RuzaSystemData.h"
#include "ui/foundation/RuzaVisualManager.h"
#include "user/display.h"

IMPLEMENT_DYNAMIC(CRuzaSmartDockingParams, CObject)

CRuzaSmartDockingParams SmartDockingParams;
BOOL CRuzaSmartDockingParams::m_bLayeredAllowed = TRUE;

// Zero ids select the built-in bitmaps, and (COLORREF)-1 marks a colour as not set.
CRuzaSmartDockingParams::CRuzaSmartDockingParams()
    : m_sizeTotal(93, 93),
      m_nCentralGroupOffset(5),
      m_clrTransparent(RGB(255, 0, 255)),
      m_clrToneSrc((COLORREF)-1),
      m_clrToneDest((COLORREF)-1),
      m_uiBaseBmpResID(0),
      m_clrBaseBackground((COLORREF)-1),
      m_clrBaseBorder((COLORREF)-1),
      m_bUseThemeColorInShading(FALSE),
      m_bIsAlphaMarkers(FALSE) {
    for (int i = 0; i < kindCount; ++i) {
        m_uiMarkerBmpResID[i] = 0;
        m_uiMarkerLightBmpResID[i] = 0;
    }
}

// The first source that answers wins: a custom first bitmap gives 0, then a nonzero dock manager
// option, then the look's theme, and 1 without a look.
int CRuzaSmartDockingParams::GetStyle() {
    if (SmartDockingParams.m_uiMarkerBmpResID[0] != 0) return 0;
    if (const int option = CRuzaDockManager::GetSmartDockingValue(); option != 0) return option;
    CRuzaVisualManager* look = CRuzaVisualManager::GetInstance();
    return look != NULL ? look->GetSmartDockingTheme() : 1;
}

BOOL CRuzaSmartDockingParams::IsAlphaMode() {
    const int style = GetStyle();
    return SmartDockingParams.m_bIsAlphaMarkers || style == 2 || style == 3 || style == 4;
}

// Judges the style a marker really draws with. One that fell back from 3 to 1 gets FALSE here,
// unless m_bIsAlphaMarkers is set, although IsAlphaMode still says TRUE.
BOOL CRuzaSmartDockingParams::IsAlphaStyle(int style) {
    return SmartDockingParams.m_bIsAlphaMarkers || style == 2 || style == 3 || style == 4;
}

BOOL CRuzaSmartDockingParams::AreTabsOnTop() {
    return CRuzaTabbedControlBar::TabbedBarTabsOnTop;
}

BOOL CRuzaSmartDockingParams::IsLayeredSupported() {
    // An attached display shows each window's own surface: colour keys and
    // alpha blend only on the composed screen, so there the markers are
    // cut by their regions instead.
    return m_bLayeredAllowed && GetGlobalData().HasLayeredWindows() && !TavIsDisplayAttached();
}
