/*
 * A caption button for scrolling that keeps its place in a rectangle of its own, leaves its
 * drawing to the visual manager and picks its icon by the hit code it was made with.
 */
#include "ui/docking/RuzaDockingBarScrollButton.h"

#include "ui/foundation/RuzaVisualManager.h"

IMPLEMENT_DYNAMIC(CRuzaDockingBarScrollButton, CRuzaCaptionButton)

CRuzaDockingBarScrollButton::CRuzaDockingBarScrollButton(UINT hit) : CRuzaCaptionButton(hit) {
    m_rect.SetRectEmpty();
}

void CRuzaDockingBarScrollButton::OnDraw(CDC* pDC, BOOL, BOOL, BOOL, BOOL) {
    // A button that is not shown may have an empty rectangle, and neither case leaves anything to
    // draw.
    if (m_bHidden || m_rect.IsRectEmpty()) {
        return;
    }
    CRuzaVisualManager::GetInstance()->OnDrawDockingBarScrollButton(pDC, this);
}

int CRuzaDockingBarScrollButton::GetIconID(BOOL, BOOL) const {
    switch (m_nHit) {
    case kHitUp:
        return 24;
    case kHitDown:
        return 13;
    case kHitLeft:
        return 17;
    case kHitRight:
        return 14;
    default:
        return -1;
    }
}
