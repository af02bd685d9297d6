#include "ui/panes/RuzaTabButton.h"

#include "ui/foundation/RuzaDCStateScope.h"
#include "ui/panes/RuzaTabWnd.h"
#include "ui/foundation/RuzaVisualManager.h"

IMPLEMENT_DYNAMIC(CRuzaTabButton, CRuzaButton)

CRuzaTabWnd* CRuzaTabButton::GetTabWnd() const {
    CWnd* parent = GetSafeHwnd() != NULL ? GetParent() : NULL;
    return DYNAMIC_DOWNCAST(CRuzaTabWnd, parent);
}

void CRuzaTabButton::OnFillBackground(CDC* pDC, const CRect& rect) {
    // A look that fills only some states (a hot button, say) leaves the
    // others to what is behind the button: the tab strip's area, erased by
    // the look as the tab window erases it.
    if (CRuzaTabWnd* tabs = GetTabWnd(); tabs != NULL && !DrawsWholeClient()) {
        CRect area, pages;
        tabs->GetClientRect(area);
        tabs->GetWndArea(pages);
        if (tabs->GetLocation() == CRuzaBaseTabWnd::LOCATION_BOTTOM)
            area.top = pages.bottom;
        else
            area.bottom = pages.top;
        CRect button;
        GetWindowRect(button);
        tabs->ScreenToClient(button);
        area.OffsetRect(rect.left - button.left, rect.top - button.top);
        const CRuzaDCStateScope scope(pDC);
        pDC->IntersectClipRect(rect);
        CRuzaVisualManager::GetInstance()->OnEraseTabsArea(pDC, area, tabs);
    }
    CRuzaVisualManager::GetInstance()->OnFillTabButton(pDC, rect, this);
    if (CRuzaTabWnd* tabs = GetTabWnd()) {
        // The glyph colour follows the tab window's look at every paint.
        m_nStdImageState = tabs->GetTabButtonGlyphState(this);
    }
}

void CRuzaTabButton::OnDrawBorder(CDC* pDC, CRect& rect, UINT itemState) {
    CRuzaVisualManager::GetInstance()->OnDrawTabButtonBorder(pDC, rect, this, itemState, GetTabWnd());
}

BOOL CRuzaTabButton::DrawsWholeClient() const {
    // The layer's first look fills the whole face before the border and the
    // glyph; other looks, and window classes of their own, may leave pixels
    // to the cleared picture.
    return GetRuntimeClass() == RUNTIME_CLASS(CRuzaTabButton) && !IsVisualManagerStyle() && !IsCheckStyle() &&
           CRuzaVisualManager::GetInstance()->GetRuntimeClass() == RUNTIME_CLASS(CRuzaVisualManager);
}
