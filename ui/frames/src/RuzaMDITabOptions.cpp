/*
 * Holds the settings for MDI tabs with their defaults, which the client area copies and applies to
 * its tab windows.
 */
#include "ui/frames/RuzaMDITabOptions.h"

#include "ui/panes/RuzaTabWnd.h"
#include "ui/foundation/RuzaVisualManager.h"

CRuzaMDITabOptions::CRuzaMDITabOptions()
    : m_nTabsLocation(CRuzaBaseTabWnd::LOCATION_TOP),
      m_style(CRuzaTabWnd::STYLE_3D_SCROLLED),
      m_nTabCloseButtonMode(0),
      m_bTabIcons(FALSE),
      m_bTabCloseButton(TRUE),
      m_bTabCustomTooltips(FALSE),
      m_bAutoColor(FALSE),
      m_bDocumentMenu(FALSE),
      m_bEnableTabSwap(TRUE),
      m_nTabBorderSize(CRuzaVisualManager::GetInstance()->GetMDITabsDefaultParam()),
      m_bFlatFrame(TRUE),
      m_bActiveTabCloseButton(FALSE),
      m_bReuseRemovedTabGroups(FALSE),
      m_bActiveTabBoldFont(TRUE),
      m_bTabsLargeFont(FALSE) {}

// A nonzero close button mode wins outright. At zero the older on/off flag decides, so the
// constructor's values, 0 and FALSE, give TAB_CLOSE_NONE.
int CRuzaMDITabOptions::EffectiveCloseMode() const {
    if (m_nTabCloseButtonMode != 0) return m_nTabCloseButtonMode;
    return m_bActiveTabCloseButton ? CRuzaTabWnd::TAB_CLOSE_ACTIVE : CRuzaTabWnd::TAB_CLOSE_NONE;
}
