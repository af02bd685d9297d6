/*
 * Handles a button that takes part in its panel's frame rather than in the layout of its elements.
 * With a parent panel it reports no regular size, is drawn by the visual manager and aligns its
 * key tip with the panel; without one it falls back to the ordinary button.
 */
#include "ui/ribbon/RuzaRibbonLaunchButton.h"

#include "ui/foundation/RuzaAccessibilityData.h"
#include "ui/ribbon/RuzaRibbonPanel.h"
#include "ui/ribbon/RuzaRibbonPanelMenuBar.h"
#include "ui/foundation/RuzaVisualManager.h"

IMPLEMENT_DYNCREATE(CRuzaRibbonLaunchButton, CRuzaRibbonButton)

BOOL CRuzaRibbonLaunchButton::GetAccData(CWnd* pParent, CRuzaAccessibilityData& data) {
    if (!CRuzaRibbonButton::GetAccData(pParent, data)) return FALSE;
    data.m_dwAccState |= STATE_SYSTEM_HASPOPUP;
    return TRUE;
}

CSize CRuzaRibbonLaunchButton::GetRegularSize(CDC* pDC) {
    if (m_pParentPanel != NULL) return CSize(0, 0);
    return CRuzaRibbonButton::GetRegularSize(pDC);
}

void CRuzaRibbonLaunchButton::OnDraw(CDC* pDC) {
    if (pDC == NULL || m_rect.IsRectEmpty()) return;
    if (m_pParentPanel != NULL) {
        CRuzaVisualManager::GetInstance()->OnDrawRibbonLaunchButton(pDC, this, m_pParentPanel);
        return;
    }
    CRuzaRibbonButton::OnDraw(pDC);
}

CRuzaBaseRibbonElement* CRuzaRibbonLaunchButton::CreateCustomCopy() {
    // The copy is an ordinary button, so it has a size and drawing of its own. It borrows the
    // tooltip when it has no text; the caller receives the new object.
    auto* copy = new CRuzaRibbonButton;
    copy->CopyFrom(*this);
    if (copy->GetText().IsEmpty()) copy->SetText(GetToolTipText());
    return copy;
}

CRect CRuzaRibbonLaunchButton::GetKeyTipRect(CDC* pDC, BOOL bIsMenu) {
    if (m_pParentPanel == NULL) return CRuzaRibbonButton::GetKeyTipRect(pDC, bIsMenu);
    const CSize size = GetKeyTipSize(pDC);
    if (size == CSize(0, 0) || m_rect.IsRectEmpty()) return CRect(0, 0, 0, 0);
    // The tip hangs below the button, flush with the panel's right edge: an edge at 300 and a
    // width of 18 give 282 to 300.
    const int right = m_pParentPanel->GetRect().right;
    return CRect(right - size.cx, m_rect.bottom, right, m_rect.bottom + size.cy);
}

void CRuzaRibbonLaunchButton::OnClick(CPoint point) {
    // Inside a menu the click goes to the menu bar, which handles it in place of the direct
    // command.
    if (m_pParentMenu != NULL) {
        m_pParentMenu->OnClickMenuItem(this, point);
        return;
    }
    NotifyCommand(FALSE);
}
