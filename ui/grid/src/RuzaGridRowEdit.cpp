// The row's part of input: hit testing, passing clicks, keys and in-place
// editing on to the right item, the editor's colours, and the row as an
// accessible table row whose children are its row-header cell and items.
#include "ui/grid/RuzaGridRow.h"

#include "ui/foundation/RuzaAccessibleAnswers.h"
#include "ui/grid/RuzaGridCtrl.h"
#include "ui/grid/RuzaGridItem.h"

#include <algorithm>

// ---------------------------------------------------------------- hit testing

CRuzaGridRow* CRuzaGridRow::HitTest(CPoint pt, int& nColumn, CRuzaGridItem*& pItem, int* pnArea) {
    // The area code tells what was hit: 0 for the expand box, 1 for the row outside box and items.
    // For an item hit, the item's own HitTest gets the pointer to fill in.
    if (!m_rectRow.PtInRect(pt)) return NULL;
    CRuzaGridCtrl* pGrid = m_pOwnerGrid;
    const BOOL bFlatSorted = pGrid != NULL && pGrid->IsSorting() && !pGrid->IsGrouping();
    if (m_bIsGroup && !bFlatSorted && pGrid != NULL) {
        CRect rectBox = m_rectRow;
        // In these cases the box area is shifted right by the scroll offset before the indent is
        // added, so the tested area differs from the plain row rectangle.
        if (pGrid->m_bNoHorzScrollLimit ||
            (pGrid->m_layout.GetHorzOffset() > 0 && pGrid->m_Columns.GetFrozenColumns() > 0))
            rectBox.OffsetRect(pGrid->m_layout.GetHorzOffset(), 0);
        // The box begins after the indent and is as wide as the space GetNameRect leaves for it.
        // At level 1 with an offset of 10 and a button width of 16, a row starting at 0 has its
        // box from 10 to 26, cut off at the row's right side.
        rectBox.left += GetHierarchyLevel() * pGrid->GetHierarchyLevelOffset();
        rectBox.right =
            std::min<LONG>(rectBox.right, rectBox.left + std::max(pGrid->m_nButtonWidth, pGrid->GetExtraHierarchyOffset()));
        if (rectBox.PtInRect(pt)) {
            if (pnArea != NULL) *pnArea = 0;
            nColumn = -1;
            pItem = NULL;
            return this;
        }
    }
    if (HasValueField()) {
        for (INT_PTR i = 0; i < m_arrItems.GetSize(); ++i) {
            CRuzaGridItem* pHit = m_arrItems[i]->HitTest(pt, pnArea);
            if (pHit != NULL) {
                // The column is read from the item that answered, not from the loop index.
                nColumn = pHit->m_nColumn;
                pItem = pHit;
                return this;
            }
        }
    }
    // A point inside the row that meets neither box nor item still returns the row, with column -1
    // and no item. Callers must therefore test pItem and not just the returned row.
    if (pnArea != NULL) *pnArea = 1;
    nColumn = -1;
    pItem = NULL;
    return this;
}

// ---------------------------------------------------------------- editing

BOOL CRuzaGridRow::OnEdit(LPPOINT lptClick) {
    CRuzaGridCtrl* pGrid = m_pOwnerGrid;
    if (!HasValueField() || pGrid == NULL || !pGrid->IsEditable()) return FALSE;
    // Cleared before anything is tried, so each early return below leaves the row out of edit
    // mode.
    m_bEditing = FALSE;
    // Without a click point the grid's current item is edited. A boolean item answers TRUE here
    // although m_bEditing stays FALSE, so the result does not always mean that an editor is open.
    if (lptClick == NULL) {
        CRuzaGridItem* pItem = pGrid->GetCurSelItem(this);
        if (pItem == NULL) return FALSE;
        // A boolean is toggled, not typed into.
        if (pItem->m_varItemValue.vt == VT_BOOL) return TRUE;
        if (!pItem->m_bEditable) return FALSE;
        // Opening an editor can run code that changes the grid's rows and destroys this one. The
        // guard is taken before the call, and the answer waits in a local until the guard confirms
        // that the members may be written.
        const CRuzaWindowGuard guard = pGrid->GuardRowSet();
        const BOOL bEditing = pItem->OnEdit(NULL);
        if (!guard.Survived()) return FALSE;
        m_bEditing = bEditing;
        return m_bEditing;
    }
    for (INT_PTR i = 0; i < m_arrItems.GetSize(); ++i) {
        CRuzaGridItem* pItem = m_arrItems[i];
        // A disabled item is passed over even when the click lies in it, and the search goes on
        // with the next one.
        if (!pItem->m_rectItem.PtInRect(*lptClick) || !pItem->m_bIsEnabled) continue;
        const CRuzaWindowGuard guard = pGrid->GuardRowSet();
        const BOOL bEditing = pItem->OnEdit(lptClick);
        if (!guard.Survived()) return FALSE;
        m_bEditing = bEditing;
        // The first item that starts editing ends the search; an item that refuses lets later ones
        // under the same point try.
        if (m_bEditing) break;
    }
    return m_bEditing;
}

// Ends the edit of each item that is still editing, then clears the row's flag. It can be called
// when nothing is being edited, and it answers TRUE in either case.
BOOL CRuzaGridRow::OnEndEdit() {
    if (m_bEditing) {
        for (INT_PTR i = 0; i < m_arrItems.GetSize(); ++i)
            if (m_arrItems[i]->m_bEditing) m_arrItems[i]->OnEndEdit();
    }
    m_bEditing = FALSE;
    return TRUE;
}

// While the row is editing, the first editing item decides the result. Otherwise the grid is told
// that its current item has changed, and the answer is TRUE.
BOOL CRuzaGridRow::OnUpdateValue() {
    if (m_bEditing) {
        for (INT_PTR i = 0; i < m_arrItems.GetSize(); ++i)
            if (m_arrItems[i]->m_bEditing) return m_arrItems[i]->OnUpdateValue();
    }
    CRuzaGridItem* pItem = m_pOwnerGrid != NULL ? m_pOwnerGrid->GetCurSelItem(this) : NULL;
    if (pItem != NULL) {
        // The row number comes from the item's own row, since the current item need not belong to
        // this row; PushChar tests for the same case. An item without a row is reported with -1.
        const CRuzaGridRow* pItemRow = pItem->GetOwnerRow();
        m_pOwnerGrid->OnItemChanged(pItem, pItemRow != NULL ? pItemRow->m_nRowId : -1, pItem->m_nColumn);
    }
    return TRUE;
}

// Clicks go to an item only during editing, and only the first item under the point is asked.
BOOL CRuzaGridRow::OnClickValue(UINT uiMsg, CPoint point) {
    if (!m_bEditing) return FALSE;
    for (INT_PTR i = 0; i < m_arrItems.GetSize(); ++i)
        if (m_arrItems[i]->m_rectItem.PtInRect(point)) return m_arrItems[i]->OnClickValue(uiMsg, point);
    return FALSE;
}

// The grid's owner window is asked first, and a nonzero answer ends the matter. Only on zero, or
// without an owner window, does the item get the double-click.
BOOL CRuzaGridRow::OnDblClk(CPoint point) {
    CRuzaGridItem* pItem = NULL;
    for (INT_PTR i = 0; i < m_arrItems.GetSize() && pItem == NULL; ++i)
        if (m_arrItems[i]->m_rectItem.PtInRect(point)) pItem = m_arrItems[i];
    CRuzaGridCtrl* pGrid = m_pOwnerGrid;
    CWnd* pOwner = pGrid != NULL ? pGrid->GetOwnerWindow() : NULL;
    if (pOwner != NULL && pOwner->GetSafeHwnd() != NULL) {
        const CRuzaWindowGuard guard = pGrid->GuardRowSet();
        // The item pointer is NULL when the double-click met no item, so the owner's handler must
        // expect that.
        const LRESULT lAnswer = pOwner->SendMessage(RUZA_GRID_ITEM_DBLCLICK, 0, (LPARAM)pItem);
        // The owner may have removed this row: nothing of it is touched.
        if (!guard.Survived()) return TRUE;
        if (lAnswer != 0) return TRUE;
    }
    return pItem != NULL ? pItem->OnDblClk(point) : FALSE;
}

// A right click is ignored while the row is editing; otherwise the first item under the point gets
// it.
void CRuzaGridRow::OnRButtonDown(CPoint point, BOOL bSelChanged) {
    if (m_bEditing) return;
    for (INT_PTR i = 0; i < m_arrItems.GetSize(); ++i) {
        if (m_arrItems[i]->m_rectItem.PtInRect(point)) {
            m_arrItems[i]->OnRClickValue(point, bSelChanged);
            return;
        }
    }
}

// Passed on only if the current item is editing and has its combo window. OnCloseCombo below asks
// for editing alone.
void CRuzaGridRow::OnSelectCombo() {
    CRuzaGridItem* pItem = m_pOwnerGrid != NULL ? m_pOwnerGrid->GetCurSelItem(this) : NULL;
    if (pItem != NULL && pItem->m_bEditing && pItem->m_pComboWnd != NULL) pItem->OnSelectCombo();
}

void CRuzaGridRow::OnCloseCombo() {
    CRuzaGridItem* pItem = m_pOwnerGrid != NULL ? m_pOwnerGrid->GetCurSelItem(this) : NULL;
    if (pItem != NULL && pItem->m_bEditing) pItem->OnCloseCombo();
}

BOOL CRuzaGridRow::PushChar(UINT nChar) {
    CRuzaGridItem* pItem = m_pOwnerGrid != NULL ? m_pOwnerGrid->GetCurSelItem(this) : NULL;
    // A character must not reach an item of another row, so an item that this row does not own
    // counts as none.
    if (pItem == NULL || pItem->GetOwnerRow() != this) return FALSE;
    return pItem->PushChar(nChar);
}

BOOL CRuzaGridRow::OnKillFocus(CWnd* pNewWnd) {
    CRuzaGridItem* pItem = m_pOwnerGrid != NULL ? m_pOwnerGrid->GetCurSelItem(this) : NULL;
    // TRUE is the answer when there is no current item, so a row with nothing selected does not
    // object to losing the focus.
    return pItem != NULL ? pItem->OnKillFocus(pNewWnd) : TRUE;
}

BOOL CRuzaGridRow::OnEditKillFocus() {
    CRuzaGridItem* pItem = m_pOwnerGrid != NULL ? m_pOwnerGrid->GetCurSelItem(this) : NULL;
    // The item is asked only while it has an edit window; in all other cases the row answers TRUE.
    if (pItem != NULL && pItem->m_bEditing && pItem->m_pEditWnd != NULL) return pItem->OnEditKillFocus();
    return TRUE;
}

// Looks for colours from the special to the general: the group brush for a group row, then the
// grid's background brush, then the first item. The first two brushes are the grid's own, so the
// receiver must not delete them.
HBRUSH CRuzaGridRow::OnCtlColor(CDC* pDC, UINT nCtlColor) {
    CRuzaGridCtrl* pGrid = m_pOwnerGrid;
    if (pGrid != NULL) {
        const RUZA_GRID_COLOR_DATA& colors = pGrid->m_ColorData;
        // Set before a brush is chosen, so this text colour is already in the DC when the first
        // item is asked at the end.
        if (colors.m_clrText != (COLORREF)-1) pDC->SetTextColor(colors.m_clrText);
        if (m_bIsGroup && pGrid->m_brGroupBackground.GetSafeHandle() != NULL) {
            if (colors.m_GroupColors.m_clrFill != (COLORREF)-1) pDC->SetBkColor(colors.m_GroupColors.m_clrFill);
            return (HBRUSH)pGrid->m_brGroupBackground.GetSafeHandle();
        }
        if (pGrid->m_brBackground.GetSafeHandle() != NULL) {
            if (colors.m_clrBackground != (COLORREF)-1) pDC->SetBkColor(colors.m_clrBackground);
            return (HBRUSH)pGrid->m_brBackground.GetSafeHandle();
        }
    }
    // A row without items has nobody left to ask and returns NULL.
    return m_arrItems.IsEmpty() ? NULL : m_arrItems[0]->OnCtlColor(pDC, nCtlColor);
}

namespace {

// The first editor window of the row's items, in column order.
template <class Pick>
CWnd* FirstEditorOf(const CRuzaGridRow& row, Pick pick) {
    // Outside in-place editing no item is looked at, so the getters built on this return NULL
    // then.
    if (!row.IsInPlaceEditing()) return NULL;
    for (int i = 0; i < row.GetItemCount(); ++i)
        if (CWnd* pWnd = pick(row.GetItem(i))) return pWnd;
    return NULL;
}

}  // namespace

// This getter and the two after it differ only in the window pointer they pick from an item.
CWnd* CRuzaGridRow::GetInPlaceEditWnd() const {
    return FirstEditorOf(*this, [](CRuzaGridItem* pItem) -> CWnd* { return pItem->m_pEditWnd; });
}

CWnd* CRuzaGridRow::GetInPlaceComboWnd() const {
    return FirstEditorOf(*this, [](CRuzaGridItem* pItem) -> CWnd* { return pItem->m_pComboWnd; });
}

CWnd* CRuzaGridRow::GetInPlaceSpinWnd() const {
    return FirstEditorOf(*this, [](CRuzaGridItem* pItem) -> CWnd* { return (CWnd*)pItem->m_pSpinWnd; });
}

// ---------------------------------------------------------------- accessibility

namespace {

// What a child number names: the row, its row-header cell, an item, or
// nothing.
enum class RowChild { Self, RowHeader, Item, None };

// Names the child of a VT_I4 child number; pItem gets the item of an item
// child.
RowChild ResolveRowChild(const CRuzaGridRow& row, long nChild, CRuzaGridItem*& pItem) {
    pItem = NULL;
    // The row itself is recognised before the owner list is looked at, so this answer needs no
    // grid.
    if (nChild == CHILDID_SELF) return RowChild::Self;
    const BOOL bRowHeader = row.GetOwnerList() != NULL && row.GetOwnerList()->IsRowHeaderEnabled();
    if (bRowHeader && nChild == 1) return RowChild::RowHeader;
    // Child numbers start at 1 and the row header, if shown, takes the first. Item 0 is then child
    // 2; without the header it is child 1. A number beyond the items counts as nothing only
    // because GetItem answers NULL for it.
    const long nColumn = nChild - (bRowHeader ? 2 : 1);
    pItem = row.GetItem((int)nColumn);
    return pItem != NULL ? RowChild::Item : RowChild::None;
}

}  // namespace

// Describes the row from scratch in the caller's structure; the accessibility methods below pass
// m_AccData for it. Row numbers are spoken from 1, so row id 0 becomes "Row 1".
BOOL CRuzaGridRow::GetAccData(CWnd* pGrid, CRuzaAccessibilityData& data) {
    data.Clear();
    data.m_strAccName.Format(_T("Row %d"), m_nRowId + 1);
    // A group row, a row without value fields and a row without items are described by their name,
    // others by the text of their items.
    data.m_strAccValue = (m_bIsGroup || !HasValueField() || m_arrItems.IsEmpty()) ? GetName() : GetItemsText();
    data.m_nAccHit = 1;
    data.m_nAccRole = ROLE_SYSTEM_ROW;
    data.m_dwAccState = STATE_SYSTEM_FOCUSABLE | STATE_SYSTEM_SELECTABLE;
    // A selected row is also reported as focused.
    if (IsSelected()) data.m_dwAccState |= STATE_SYSTEM_SELECTED | STATE_SYSTEM_FOCUSED;
    if (m_bIsGroup) data.m_dwAccState |= m_bIsExpanded ? STATE_SYSTEM_EXPANDED : STATE_SYSTEM_COLLAPSED;
    if (!IsItemVisible()) data.m_dwAccState |= STATE_SYSTEM_INVISIBLE;
    // A group row without value fields has nothing to edit, so it is read-only even when enabled.
    if (!m_bIsEnabled || (m_bIsGroup && !HasValueField())) data.m_dwAccState |= STATE_SYSTEM_READONLY;
    data.m_rectAccLocation = m_rectRow;
    // The row header lies outside m_rectRow, so the left side moves out by its width: a row at 20
    // with a header 20 wide starts at 0.
    if (m_pOwnerGrid != NULL && m_pOwnerGrid->m_bRowHeader)
        data.m_rectAccLocation.left -= m_pOwnerGrid->m_layout.GetRowHeaderRect().Width();
    // Accessibility clients expect screen coordinates. Without a grid window the rectangle stays
    // in client coordinates.
    if (pGrid != NULL && pGrid->GetSafeHwnd() != NULL) pGrid->ClientToScreen(data.m_rectAccLocation);
    return TRUE;
}

// The parent is the accessible object of the grid's window. Without that window the answer is
// S_FALSE and a NULL pointer.
HRESULT CRuzaGridRow::get_accParent(IDispatch** ppdispParent) {
    if (ppdispParent == NULL) return E_INVALIDARG;
    *ppdispParent = NULL;
    if (m_pOwnerGrid == NULL || m_pOwnerGrid->GetSafeHwnd() == NULL) return S_FALSE;
    return ::AccessibleObjectFromWindow(m_pOwnerGrid->GetSafeHwnd(), (DWORD)OBJID_WINDOW, IID_IAccessible,
                                       (void**)ppdispParent);
}

// The count has to agree with the numbering in ResolveRowChild. Four items and a row header make 5
// children, with the header as 1 and the items as 2 to 5.
HRESULT CRuzaGridRow::get_accChildCount(long* pcountChildren) {
    if (pcountChildren == NULL) return E_INVALIDARG;
    *pcountChildren = (long)m_arrItems.GetSize() + (m_pOwnerGrid != NULL && m_pOwnerGrid->m_bRowHeader ? 1 : 0);
    return S_OK;
}

HRESULT CRuzaGridRow::get_accChild(VARIANT varChild, IDispatch** ppdispChild) {
    if (ppdispChild == NULL || varChild.vt != VT_I4) return E_INVALIDARG;
    *ppdispChild = NULL;
    if (m_pOwnerGrid == NULL || m_pOwnerGrid->GetSafeHwnd() == NULL) return S_FALSE;
    CRuzaGridItem* pItem = NULL;
    // Only items have an object of their own. For the row itself and its header S_FALSE tells the
    // client to go on using the child number.
    if (ResolveRowChild(*this, varChild.lVal, pItem) != RowChild::Item) return S_FALSE;
    *ppdispChild = pItem->GetAccessible();
    return S_OK;
}

HRESULT CRuzaGridRow::get_accName(VARIANT varChild, BSTR* pszName) {
    if (pszName == NULL || varChild.vt != VT_I4) return E_INVALIDARG;
    *pszName = NULL;
    if (m_pOwnerGrid == NULL || m_pOwnerGrid->GetSafeHwnd() == NULL) return S_FALSE;
    CRuzaGridItem* pItem = NULL;
    CString strName;
    switch (ResolveRowChild(*this, varChild.lVal, pItem)) {
    case RowChild::Self:
        // m_AccData is one buffer for the row and its items and is refilled on each question, so
        // the text is copied out at once.
        GetAccData(m_pOwnerGrid, m_AccData);
        strName = m_AccData.m_strAccName;
        break;
    case RowChild::RowHeader:
        strName.Format(_T("Select Row %d"), m_nRowId + 1);
        break;
    case RowChild::Item:
        pItem->GetAccData(m_pOwnerGrid, m_AccData);
        strName = m_AccData.m_strAccName;
        break;
    case RowChild::None:
        return S_FALSE;
    }
    *pszName = RuzaAcc::AllocText(strName);
    return S_OK;
}

HRESULT CRuzaGridRow::get_accValue(VARIANT varChild, BSTR* pszValue) {
    if (pszValue == NULL || varChild.vt != VT_I4) return E_INVALIDARG;
    *pszValue = NULL;
    if (m_pOwnerGrid == NULL || m_pOwnerGrid->GetSafeHwnd() == NULL) return S_FALSE;
    CRuzaGridItem* pItem = NULL;
    CString strValue;
    switch (ResolveRowChild(*this, varChild.lVal, pItem)) {
    case RowChild::Self:
        GetAccData(m_pOwnerGrid, m_AccData);
        strValue = m_AccData.m_strAccValue;
        break;
    case RowChild::RowHeader:
        // The header's value is its line number, given only when line numbers are on and the row
        // has an id. Otherwise the value is an empty text, still with S_OK.
        if (m_pOwnerGrid->m_bLineNumbers && m_nRowId >= 0) strValue.Format(_T("%d"), m_nRowId + 1);
        break;
    case RowChild::Item:
        pItem->GetAccData(m_pOwnerGrid, m_AccData);
        strValue = m_AccData.m_strAccValue;
        break;
    case RowChild::None:
        return S_FALSE;
    }
    *pszValue = RuzaAcc::AllocText(strValue);
    return S_OK;
}

HRESULT CRuzaGridRow::get_accDescription(VARIANT varChild, BSTR* pszDescription) {
    if (pszDescription == NULL) return E_INVALIDARG;
    *pszDescription = NULL;
    if (m_pOwnerGrid == NULL || m_pOwnerGrid->GetSafeHwnd() == NULL) return S_FALSE;
    // Only the row itself is described. A child number of another type gets S_FALSE here, not the
    // E_INVALIDARG of the neighbouring methods.
    if (varChild.vt != VT_I4 || varChild.lVal != CHILDID_SELF) return S_FALSE;
    GetAccData(m_pOwnerGrid, m_AccData);
    *pszDescription = RuzaAcc::AllocText(m_AccData.m_strDescription);
    return S_OK;
}

HRESULT CRuzaGridRow::get_accRole(VARIANT varChild, VARIANT* pvarRole) {
    if (pvarRole == NULL || varChild.vt != VT_I4) return E_INVALIDARG;
    ::VariantInit(pvarRole);
    CRuzaGridItem* pItem = NULL;
    const RowChild child = ResolveRowChild(*this, varChild.lVal, pItem);
    // The row's own role is fixed, so it is answered before the test for a grid window; header and
    // items need that window.
    if (child == RowChild::Self) return RuzaAcc::AnswerNumber(ROLE_SYSTEM_ROW, pvarRole);
    if (m_pOwnerGrid == NULL || m_pOwnerGrid->GetSafeHwnd() == NULL) return S_FALSE;
    if (child == RowChild::RowHeader) return RuzaAcc::AnswerNumber(ROLE_SYSTEM_ROWHEADER, pvarRole);
    if (child == RowChild::None) return S_FALSE;
    pItem->GetAccData(m_pOwnerGrid, m_AccData);
    return RuzaAcc::AnswerNumber(m_AccData.m_nAccRole, pvarRole);
}

HRESULT CRuzaGridRow::get_accState(VARIANT varChild, VARIANT* pvarState) {
    if (pvarState == NULL || varChild.vt != VT_I4) return E_INVALIDARG;
    ::VariantInit(pvarState);
    if (m_pOwnerGrid == NULL || m_pOwnerGrid->GetSafeHwnd() == NULL) return S_FALSE;
    CRuzaGridItem* pItem = NULL;
    switch (ResolveRowChild(*this, varChild.lVal, pItem)) {
    case RowChild::Self:
        GetAccData(m_pOwnerGrid, m_AccData);
        return RuzaAcc::AnswerNumber((LONG)m_AccData.m_dwAccState, pvarState);
    case RowChild::RowHeader:
        // The header shares the row's state, such as selected or expanded, and is read-only on top
        // of that.
        GetAccData(m_pOwnerGrid, m_AccData);
        return RuzaAcc::AnswerNumber((LONG)(m_AccData.m_dwAccState | STATE_SYSTEM_READONLY), pvarState);
    case RowChild::Item:
        pItem->GetAccData(m_pOwnerGrid, m_AccData);
        return RuzaAcc::AnswerNumber((LONG)m_AccData.m_dwAccState, pvarState);
    case RowChild::None:
        break;
    }
    return S_FALSE;
}

HRESULT CRuzaGridRow::get_accDefaultAction(VARIANT varChild, BSTR* pszDefaultAction) {
    if (pszDefaultAction == NULL || varChild.vt != VT_I4) return E_INVALIDARG;
    *pszDefaultAction = NULL;
    CRuzaGridItem* pItem = NULL;
    switch (ResolveRowChild(*this, varChild.lVal, pItem)) {
    case RowChild::Self:
        // Only a group row has an action of its own. For a plain row the answer is the same as for
        // an unknown child.
        if (!m_bIsGroup) return DISP_E_MEMBERNOTFOUND;
        *pszDefaultAction = RuzaAcc::AllocText(_T("Double-click"));
        return S_OK;
    case RowChild::RowHeader:
    case RowChild::Item:
        // Only the row itself answers without a grid window.
        if (m_pOwnerGrid == NULL || m_pOwnerGrid->GetSafeHwnd() == NULL) return S_FALSE;
        *pszDefaultAction = RuzaAcc::AllocText(_T("Select"));
        return S_OK;
    case RowChild::None:
        break;
    }
    return DISP_E_MEMBERNOTFOUND;
}

HRESULT CRuzaGridRow::accLocation(long* pxLeft, long* pyTop, long* pcxWidth, long* pcyHeight, VARIANT varChild) {
    if (pxLeft == NULL || pyTop == NULL || pcxWidth == NULL || pcyHeight == NULL || varChild.vt != VT_I4)
        return E_INVALIDARG;
    if (m_pOwnerGrid == NULL || m_pOwnerGrid->GetSafeHwnd() == NULL) return S_FALSE;
    CRuzaGridItem* pItem = NULL;
    CRect rect;
    switch (ResolveRowChild(*this, varChild.lVal, pItem)) {
    case RowChild::Self:
        GetAccData(m_pOwnerGrid, m_AccData);
        rect = m_AccData.m_rectAccLocation;
        break;
    case RowChild::RowHeader:
        // The header's sides come from the layout, its top and bottom from the row. This is in
        // client coordinates and must be converted here, whereas GetAccData has already converted
        // the row's rectangle.
        rect.SetRect(m_pOwnerGrid->m_layout.GetRowHeaderRect().left, m_rectRow.top,
                     m_pOwnerGrid->m_layout.GetRowHeaderRect().right, m_rectRow.bottom);
        m_pOwnerGrid->ClientToScreen(rect);
        break;
    case RowChild::Item:
        pItem->GetAccData(m_pOwnerGrid, m_AccData);
        rect = m_AccData.m_rectAccLocation;
        break;
    case RowChild::None:
        return S_FALSE;
    }
    RuzaAcc::PutLocation(rect, pxLeft, pyTop, pcxWidth, pcyHeight);
    return S_OK;
}

HRESULT CRuzaGridRow::accHitTest(long xLeft, long yTop, VARIANT* pvarChild) {
    if (pvarChild == NULL) return E_INVALIDARG;
    ::VariantInit(pvarChild);
    CRuzaGridCtrl* pGrid = m_pOwnerGrid;
    if (pGrid == NULL || pGrid->GetSafeHwnd() == NULL) return S_FALSE;
    CPoint pt(xLeft, yTop);
    pGrid->ScreenToClient(&pt);
    // Only the height is tested at first, because the row header lies beside m_rectRow and HitTest
    // would reject a point in it.
    if (pt.y < m_rectRow.top || pt.y >= m_rectRow.bottom) return S_FALSE;
    if (pGrid->m_bRowHeader && pt.x >= pGrid->m_layout.GetRowHeaderRect().left &&
        pt.x < pGrid->m_layout.GetRowHeaderRect().right) {
        // A point in the header is answered as the row itself, not as child 1.
        pvarChild->vt = VT_I4;
        pvarChild->lVal = CHILDID_SELF;
        return S_OK;
    }
    int nColumn = -1;
    CRuzaGridItem* pItem = NULL;
    if (HitTest(pt, nColumn, pItem) == NULL) return S_FALSE;
    // The expand box and the empty part of the row have no item, so they too count as the row
    // itself.
    if (pItem == NULL) {
        pvarChild->vt = VT_I4;
        pvarChild->lVal = CHILDID_SELF;
        return S_OK;
    }
    IAccessible* pAccessible = pItem->GetAccessible();
    // The variant is still empty at this point, so an item without an accessible object leaves
    // nothing half filled.
    if (pAccessible == NULL) return S_FALSE;
    pvarChild->vt = VT_DISPATCH;
    pvarChild->pdispVal = pAccessible;
    return S_OK;
}
