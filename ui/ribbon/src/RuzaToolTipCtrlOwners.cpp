// What the tooltip's owners give it: the hot button of the toolbar it
// belongs to (an outlook bar pane is not taken as one) and its image, and
// the ribbon element it shows, placed below the element's bar.
#include "ui/foundation/RuzaToolTipCtrl.h"

#include "ui/foundation/RuzaImageDrawScope.h"
#include "ui/foundation/RuzaSystemData.h"
#include "ui/foundation/RuzaWorkArea.h"
#include "ui/panes/RuzaOutlookBarPane.h"
#include "ui/ribbon/RuzaBaseRibbonElement.h"
#include "ui/ribbon/RuzaRibbonBar.h"
#include "ui/toolbars/RuzaToolBar.h"
#include "ui/toolbars/RuzaToolbarButton.h"

// The element is held by pointer until OnPop clears it, so it has to live as long as the tip
// shows. Extra text is kept only for an element with a command ID; for 0 and -1 it stays empty.
void CRuzaToolTipCtrl::SetRibbonElement(CRuzaBaseRibbonElement* element, LPCTSTR extraText) {
    m_pRibbonElement = element;
    m_strExtraText.Empty();
    if (extraText != nullptr && element != nullptr && element->GetID() != 0 && element->GetID() != (UINT)-1)
        m_strExtraText = extraText;
}

// Both results are cleared first, so each early return leaves no button and no images. A ribbon
// element takes precedence over the toolbar.
void CRuzaToolTipCtrl::FindHotButton() {
    m_pHotButton = nullptr;
    m_pHotImages = nullptr;
    if (m_pRibbonElement != nullptr || m_pToolBar == nullptr || m_pToolBar->GetSafeHwnd() == nullptr)
        return;
    CPoint cursor;
    ::GetCursorPos(&cursor);
    m_pToolBar->ScreenToClient(&cursor);
    m_pHotButton = m_pToolBar->GetButton(m_pToolBar->HitTest(cursor));
    if (m_pHotButton == nullptr)
        return;
    // A locked bar uses its own locked images, or else its locked cold ones. With neither, the
    // images stay null and GetIconSize reports 0 by 0.
    if (m_pToolBar->IsLocked()) {
        if (m_pToolBar->m_ImagesLocked.GetCount() > 0)
            m_pHotImages = &m_pToolBar->m_ImagesLocked;
        else if (m_pToolBar->m_ColdImagesLocked.GetCount() > 0)
            m_pHotImages = &m_pToolBar->m_ColdImagesLocked;
    } else if (m_pHotButton->m_bUserButton) {
        m_pHotImages = &CRuzaToolBar::GetUserImages();
    } else {
        m_pHotImages = CRuzaToolBar::GetImages().GetCount() > 0 ? &CRuzaToolBar::GetImages()
                                                                : &CRuzaToolBar::GetColdImages();
    }
}

CSize CRuzaToolTipCtrl::GetIconSize() {
    if (m_pRibbonElement != nullptr) {
        return m_pRibbonElement->GetToolTipImageSize(m_bIsLargeImage);
    }
    if (m_pHotButton == nullptr || m_pHotImages == nullptr || m_pHotImages->GetCount() == 0)
        return CSize(0, 0);
    const int index = m_pHotButton->m_bUserButton ? m_pHotButton->m_iUserImage : m_pHotButton->m_iImage;
    if (index < 0)
        return CSize(0, 0);
    CSize size = m_pHotImages->GetImageSize();
    const double scale = GetGlobalData().GetImageScale();
    // Adding 0.5 rounds to the nearest pixel: at a scale of 1.25, a side of 18 gives 22.5 and
    // becomes 23, where plain truncation would give 22.
    if (scale > 1.0)
        size = CSize((int)(scale * size.cx + 0.5), (int)(scale * size.cy + 0.5));
    return size;
}

BOOL CRuzaToolTipCtrl::OnDrawIcon(CDC* pDC, CRect rectImage) {
    if (m_pRibbonElement != nullptr) {
        m_pRibbonElement->DrawToolTipImage(pDC, m_bIsLargeImage, rectImage);
        return TRUE;
    }
    if (m_pHotButton == nullptr)
        return FALSE;
    CRuzaToolBarImages* images = m_pHotImages;
    if (m_pToolBar != nullptr)
        m_pToolBar->OnBeforeDrawButton(m_pHotButton, images);
    if (images == nullptr)
        return FALSE;

    // The button draws only its image, as a plain button, for this call.
    CRuzaToolbarButton& button = *m_pHotButton;
    // The button is the live one on the bar and m_bLargeIcons is shared by the toolbars, so a
    // return added before the four values are restored would change how they draw afterwards.
    const UINT style = button.m_nStyle;
    const BOOL showText = button.m_bText;
    const BOOL showImage = button.m_bImage;
    const BOOL largeIcons = CRuzaToolBar::m_bLargeIcons;
    button.m_nStyle = 0;
    button.m_bText = FALSE;
    button.m_bImage = TRUE;
    CRuzaToolBar::m_bLargeIcons = FALSE;

    CRuzaImageDrawScope scope;
    images->BeginDraw(scope);
    button.OnDraw(pDC, rectImage, images, TRUE, FALSE, FALSE, TRUE, TRUE);
    images->EndDraw(scope);

    button.m_nStyle = style;
    button.m_bText = showText;
    button.m_bImage = showImage;
    CRuzaToolBar::m_bLargeIcons = largeIcons;
    return TRUE;
}

int CRuzaToolTipCtrl::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    if (CToolTipCtrl::OnCreate(lpCreateStruct) == -1)
        return -1;
    // Only a window that already has a permanent C++ object is found; for another parent the
    // toolbar stays null and no hot button is looked for.
    CWnd* parent = CWnd::FromHandlePermanent(::GetParent(m_hWnd));
    m_pToolBar = DYNAMIC_DOWNCAST(CRuzaToolBar, parent);
    if (m_pToolBar != nullptr && m_pToolBar->IsKindOf(RUNTIME_CLASS(CRuzaOutlookBarPane)))
        m_pToolBar = nullptr;
    ModifyStyle(WS_BORDER, 0);
    if (m_Params.m_bBalloonTooltip)
        ModifyStyle(0, TTS_BALLOON);
    ApplyDelayTimes();
    return 0;
}

// Moves the rectangle and returns TRUE, or leaves it alone and returns FALSE. A location of (-1,
// -1) means that none was set.
BOOL CRuzaToolTipCtrl::Place(CRect& rect, CSize size, CPoint cursor) {
    BOOL placed = FALSE;
    if (m_ptLocation != CPoint(-1, -1)) {
        rect.MoveToXY(m_ptLocation);
        placed = TRUE;
    }
    const CRect work = RuzaGetWorkArea(rect.TopLeft());
    const int neededBottom =
        std::max(cursor.y + size.cy + ::GetSystemMetrics(SM_CYCURSOR), rect.top + size.cy + 2);
    // With the cursor at y 1000, a height of 60, a cursor height of 32 and rect.top at 1020, the
    // tip needs 1092. If the work area ends at 1080, it goes above the cursor, to 939. A ribbon
    // tip with a set location goes above the whole bar instead: a bar top of 700 gives 640.
    if (neededBottom >= work.bottom) {
        int top = cursor.y - size.cy - 1;
        if (m_pRibbonElement != nullptr && m_ptLocation != CPoint(-1, -1)) {
            CRuzaRibbonBar* bar = m_pRibbonElement->GetTopLevelRibbonBar();
            if (bar != nullptr && bar->GetSafeHwnd() != nullptr) {
                CRect barRect;
                bar->GetWindowRect(barRect);
                top = barRect.top - size.cy;
            }
        }
        rect.MoveToY(top);
        placed = TRUE;
    }
    // With a work area ending at 1920, a width of 200 and a left edge of 1800, the tip would
    // overrun. If it was not moved before, it shifts to 1719; if it was, it goes left of the
    // cursor, so a cursor at x 1810 gives 1609.
    if (rect.left + size.cx + 2 > work.right) {
        rect.MoveToX(placed ? cursor.x - size.cx - 1 : work.right - size.cx - 1);
        placed = TRUE;
    }
    return placed;
}

void CRuzaToolTipCtrl::OnPop(NMHDR*, LRESULT* pResult) {
    // The bar is reached through the element, so its help ID has to be reset before the pointer is
    // cleared below.
    if (m_pRibbonElement != nullptr) {
        if (CRuzaRibbonBar* bar = m_pRibbonElement->GetTopLevelRibbonBar())
            bar->UpdateToolTipHelpID(nullptr);
    }
    m_strExtraText.Empty();
    m_strDescription.Empty();
    m_pHotButton = nullptr;
    m_pHotImages = nullptr;
    m_ptLocation = CPoint(-1, -1);
    m_pRibbonElement = nullptr;
    m_bIsLargeImage = FALSE;
    *pResult = 0;
}
