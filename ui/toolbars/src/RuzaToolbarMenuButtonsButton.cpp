/*
 * Stands for one system command on a toolbar: the active visual manager paints it from that
 * command, and the system's menu button metrics give its size.
 */
#include "ui/toolbars/RuzaToolbarMenuButtonsButton.h"

#include "ui/foundation/RuzaVisualManager.h"

IMPLEMENT_DYNCREATE(CRuzaToolbarMenuButtonsButton, CRuzaToolbarButton)

void CRuzaToolbarMenuButtonsButton::CopyFrom(const CRuzaToolbarButton& src) {
    CRuzaToolbarButton::CopyFrom(src);
    // A source of another class leaves this button's command as it was; the base part is copied
    // either way.
    if (const auto* other = DYNAMIC_DOWNCAST(CRuzaToolbarMenuButtonsButton, const_cast<CRuzaToolbarButton*>(&src)))
        m_uiSystemCommand = other->m_uiSystemCommand;
}

void CRuzaToolbarMenuButtonsButton::OnDraw(CDC* pDC, const CRect& rect, CRuzaToolBarImages*, BOOL, BOOL,
                                           BOOL highlight, BOOL, BOOL) {
    CRuzaVisualManager::GetInstance()->OnDrawMenuSystemButton(pDC, rect, m_uiSystemCommand, m_nStyle, highlight);
}

CSize CRuzaToolbarMenuButtonsButton::OnCalculateSize(CDC*, const CSize&, BOOL) {
    return CSize(::GetSystemMetrics(SM_CXMENUSIZE), ::GetSystemMetrics(SM_CYMENUSIZE));
}
