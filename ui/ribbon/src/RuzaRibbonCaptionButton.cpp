/*
 * Sizes and paints a button that sends a system command to a window. The size comes from the
 * system's menu button metrics plus padding, and the visual manager does the painting. A release
 * while pressed and highlighted uses the stored target window or, if there is none, the ribbon
 * bar's parent; the button's ID has to be a system command value.
 */
#include "ui/ribbon/RuzaRibbonCaptionButton.h"

#include "ui/ribbon/RuzaRibbonBar.h"
#include "ui/foundation/RuzaVisualManager.h"

IMPLEMENT_DYNCREATE(CRuzaRibbonCaptionButton, CRuzaRibbonButton)

CSize CRuzaRibbonCaptionButton::GetRegularSize(CDC*) {
    return CSize(::GetSystemMetrics(SM_CXMENUSIZE) + m_sizePadding.cx,
                 ::GetSystemMetrics(SM_CYMENUSIZE) + m_sizePadding.cy);
}

void CRuzaRibbonCaptionButton::OnDraw(CDC* pDC) {
    if (pDC == NULL || m_rect.IsRectEmpty()) return;
    CRuzaVisualManager::GetInstance()->OnDrawRibbonCaptionButton(pDC, this);
}

void CRuzaRibbonCaptionButton::OnLButtonUp(CPoint) {
    if (IsPressed() && IsHighlighted()) {
        HWND target = m_hwndTarget;
        if (target == NULL) {
            CRuzaRibbonBar* bar = GetTopLevelRibbonBar();
            CWnd* parent = bar != NULL && bar->GetSafeHwnd() != NULL ? bar->GetParent() : NULL;
            target = parent != NULL ? parent->GetSafeHwnd() : NULL;
        }
        // Posted rather than sent, so this handler has returned before the window acts on the
        // command.
        if (target != NULL && ::IsWindow(target)) ::PostMessage(target, WM_SYSCOMMAND, GetID(), 0);
    }
    m_bIsHighlighted = FALSE;
}
