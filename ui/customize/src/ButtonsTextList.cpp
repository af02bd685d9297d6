/*
 * Shows toolbar buttons as rows of an owner-drawn list box and lets the user drag one out. The
 * item data of a row is a pointer to its CRuzaToolbarButton, which paints the row and supplies the
 * drag data. Row height is worked out when the window is subclassed and handed over in
 * MeasureItem. A left press first lets the list box move its selection, then starts an OLE drag if
 * the press fell on the selected row.
 */
#include "ui/customize/ButtonsTextList.h"

#include "afx/oledatasource.h"
#include "gdi/afxgdi.h"
#include "res/ruza_customize_art.h"
#include "ui/foundation/RuzaSystemData.h"
#include "ui/toolbars/RuzaToolBar.h"
#include "ui/toolbars/RuzaToolbarButton.h"
#include "ui/toolbars/RuzaToolbarDropSource.h"
#include "ui/foundation/RuzaVisualManager.h"

#include <algorithm>

BEGIN_MESSAGE_MAP(CButtonsTextList, CListBox)
    ON_WM_LBUTTONDOWN()
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

namespace {
// Room around a button image in a list line.
constexpr int kButtonsTextListPadding = 6;
}  // namespace

void CButtonsTextList::PreSubclassWindow() {
    CListBox::PreSubclassWindow();
    m_iButtonHeight = CRuzaToolBar::GetMenuImageSize().cy + kButtonsTextListPadding;
    // A row must hold both image and text: an image 16 high gives 16 + 6 = 22, but a text height
    // of 24 raises the row to 24.
    m_iButtonHeight = std::max(m_iButtonHeight, GetGlobalData().textHeight);
}

void CButtonsTextList::MeasureItem(LPMEASUREITEMSTRUCT measure) {
    if (measure != NULL)
        measure->itemHeight = std::max((int)measure->itemHeight, m_iButtonHeight);
}

void CButtonsTextList::DrawItem(LPDRAWITEMSTRUCT draw) {
    if (draw == NULL || (int)draw->itemID < 0)
        return;
    auto* button = reinterpret_cast<CRuzaToolbarButton*>(draw->itemData);
    if (button == NULL)
        return;
    CDC* pDC = CDC::FromHandle(draw->hDC);
    const CRect rect = draw->rcItem;
    // The list's own text shows: the qualified name where the page chose it.
    const CString saved = button->m_strText;
    // The button paints from its own m_strText, so the row's text is lent to it for the draw call
    // and the saved text put back afterwards.
    GetText((int)draw->itemID, button->m_strText);
    if (CRuzaVisualManager* look = CRuzaVisualManager::GetInstance())
        look->OnFillCommandsListItem(pDC, rect, FALSE);
    const BOOL selected = (draw->itemState & ODS_SELECTED) != 0 && (draw->itemState & ODS_FOCUS) != 0;
    button->OnDrawOnCustomizeList(pDC, rect, selected);
    button->m_strText = saved;
}

BOOL CButtonsTextList::OnEraseBkgnd(CDC* pDC) {
    CRect client;
    GetClientRect(client);
    if (CRuzaVisualManager* look = CRuzaVisualManager::GetInstance())
        look->OnFillCommandsListItem(pDC, client, FALSE);
    return TRUE;
}

void CButtonsTextList::OnLButtonDown(UINT flags, CPoint point) {
    CListBox::OnLButtonDown(flags, point);
    const int index = GetCurSel();
    if (index < 0)
        return;
    CRect itemRect;
    // A press below the last row can leave an earlier selection in place, and that row must not be
    // dragged.
    if (GetItemRect(index, itemRect) == LB_ERR || !itemRect.PtInRect(point))
        return;
    DragSelectedButton(index, itemRect);
}

void CButtonsTextList::DragSelectedButton(int index, const CRect& itemRect) {
    auto* button = static_cast<CRuzaToolbarButton*>(GetItemDataPtr(index));
    if (button == NULL)
        return;
    // The list lets go of its own capture before the drag takes the mouse.
    SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(itemRect.left, itemRect.top));

    COleDataSource source;
    // The flag is set just for the time of PrepareDrag.
    button->m_bDragFromCollection = TRUE;
    const BOOL prepared = button->PrepareDrag(source);
    button->m_bDragFromCollection = FALSE;
    if (prepared) {
        ::SetCursor(::LoadCursor(::AfxGetResourceHandle(), MAKEINTRESOURCE(IDC_RUZA_BUTTON_REMOVE)));
        CRuzaToolbarDropSource& dropSource = CRuzaToolBar::GetDropSource();
        // The drop source outlives a single drag, so state from an earlier one is cleared first.
        dropSource.m_bDragStarted = FALSE;
        dropSource.ClearEscapePressed();
        dropSource.SetDeleteOnDrop(TRUE);
        source.DoDragDrop(DROPEFFECT_COPY | DROPEFFECT_MOVE, &itemRect, &dropSource);
    }
}
