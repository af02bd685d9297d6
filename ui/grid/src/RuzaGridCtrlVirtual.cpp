// Virtual mode: rows built on demand from a data source (the callback or
// the owner through WM_NOTIFY) and kept in the row page cache.
#include "ui/foundation/RuzaIntMath.h"
#include "ui/grid/RuzaGridCtrl.h"
#include "ui/grid/RuzaGridDispInfo.h"
#include "ui/grid/RuzaGridItem.h"

#include <algorithm>
#include <climits>
#include <cstring>

namespace {

// Deepest nesting of row builds: a data source that asks for other rows
// while answering gets them up to this depth, then NULL.
constexpr size_t kGridMaxNestedRowBuilds = 8;

// A type outside this list, such as an array, an object or a value passed by reference (VT_BYREF),
// makes GetVirtualItemValue store an empty value instead.
bool IsGridVirtualValueType(VARTYPE vt) {
    switch (vt) {
    case VT_I2: case VT_I4: case VT_R4: case VT_R8: case VT_CY: case VT_DATE: case VT_BSTR: case VT_BOOL:
    case VT_UI1: case VT_UI2: case VT_UI4: case VT_I8: case VT_UI8: case VT_INT: case VT_UINT:
        return true;
    default:
        return false;
    }
}

// A request record of its own, cleared when the request is over.
struct GridDispInfoRecord {
    RUZA_GRID_DISPINFO info;
    GridDispInfoRecord() {
        std::memset(&info, 0, sizeof(info));
        VariantInit(&info.varValue);
    }
    // Frees a string the data source left in the record on every way out, including an exception.
    // Copying is disabled because two records would free the same string.
    ~GridDispInfoRecord() { VariantClear(&info.varValue); }
    GridDispInfoRecord(const GridDispInfoRecord&) = delete;
    GridDispInfoRecord& operator=(const GridDispInfoRecord&) = delete;
};

}  // namespace

// ---------------------------------------------------------------- setup

void CRuzaGridCtrl::EnableVirtualMode(BOOL bEnable, RUZA_GRID_CALLBACK pfnCallback, LPARAM lParam) {
    // An open edit is ended while its row still exists, before the rows are removed.
    if (GetSafeHwnd() != NULL) EndEditItem(FALSE);
    RemoveAll();
    m_bVirtualMode = bEnable;
    m_pfnVirtualCallback = bEnable ? pfnCallback : NULL;
    m_lParamVirtualCallback = bEnable ? lParam : 0;
    // With a count of zero, GetCachedRow refuses every index.
    if (!bEnable) m_nVirtualRows = 0;
    if (GetSafeHwnd() != NULL) AdjustLayout();
}

// Cached rows hold the old source's values, so they go first, together with the selection's
// pointers, before the layout can ask the new source for rows. A NULL callback sends the requests
// to the owner instead.
void CRuzaGridCtrl::SetVirtualCallback(RUZA_GRID_CALLBACK pfnCallback, LPARAM lParam) {
    m_Cache.RemoveAll();
    ForgetSelectionPointers();
    m_pfnVirtualCallback = pfnCallback;
    m_lParamVirtualCallback = lParam;
    if (GetSafeHwnd() != NULL) AdjustLayout();
}

// The cache is emptied even when the count stays the same, so the same number passed again makes
// the rows be fetched afresh. A negative count becomes 0.
void CRuzaGridCtrl::SetVirtualRows(int nRows) {
    m_Cache.RemoveAll();
    ForgetSelectionPointers();
    m_nVirtualRows = std::max(0, nRows);
    if (GetSafeHwnd() != NULL) AdjustLayout();
}

// ---------------------------------------------------------------- requests

BOOL CRuzaGridCtrl::SendDispInfo(RUZA_GRID_DISPINFO& dispInfo) {
    // One record serves the row and then each of its cells. Resetting the answer fields here gives
    // a source that leaves some of them alone the defaults, not the previous cell's values. nRow
    // and nColumn are the caller's to set.
    const HRESULT hr = VariantClear(&dispInfo.varValue);
    if (FAILED(hr)) AfxThrowOleException(hr);
    dispInfo.iImage = -1;
    dispInfo.dwData = 0;
    dispInfo.clrBackground = m_clrDefaultItemBack;
    dispInfo.clrText = m_clrDefaultItemText;
    std::memset(dispInfo.reserved, 0, sizeof(dispInfo.reserved));
    // A callback takes precedence and needs no window; without one, the owner's nonzero reply to
    // the notification counts as success.
    if (m_pfnVirtualCallback != NULL) return m_pfnVirtualCallback(&dispInfo, m_lParamVirtualCallback);

    if (GetSafeHwnd() == NULL) return FALSE;
    return SendNotifyMessage(&dispInfo.hdr, RUZA_GRID_GETDISPINFO) != 0;
}

CRuzaGridRow* CRuzaGridCtrl::CreateVirtualRowObject(RUZA_GRID_DISPINFO& dispInfo) {
    CRuzaGridRow* pRow = CreateRowObject();
    if (pRow == NULL) return NULL;
    pRow->SetOwnerList(this);
    pRow->SetRowId(dispInfo.nRow);
    pRow->SetData(dispInfo.dwData);
    return pRow;
}

CRuzaGridItem* CRuzaGridCtrl::GetVirtualItemValue(RUZA_GRID_DISPINFO& dispInfo) {
    CRuzaGridItem* pItem = CreateItem(dispInfo.nRow, dispInfo.nColumn);
    if (pItem == NULL) return NULL;
    pItem->OnEndEdit();
    // VariantCopy duplicates a string, so the item keeps its own text when the record is cleared
    // for the next request.
    if (IsGridVirtualValueType(dispInfo.varValue.vt))
        VariantCopy(&pItem->m_varItemValue, &dispInfo.varValue);
    else
        VariantClear(&pItem->m_varItemValue);
    pItem->Init();
    pItem->InitFlags();
    pItem->m_nColumn = dispInfo.nColumn;
    pItem->SetData(dispInfo.dwData);
    pItem->SetBackgroundColor(dispInfo.clrBackground, FALSE);
    pItem->SetTextColor(dispInfo.clrText, FALSE);
    pItem->SetImage(dispInfo.iImage, FALSE);
    return pItem;
}

// Asks once with column -1 for the row itself, then once per column. A refusal for the row yields
// no row; a refusal for a column ends the loop and keeps the items built so far. The caller owns
// the returned row.
CRuzaGridRow* CRuzaGridCtrl::CreateVirtualRow(int nRowIndex) {
    if (!m_bVirtualMode || nRowIndex < 0) return NULL;
    GridDispInfoRecord record;
    RUZA_GRID_DISPINFO& info = record.info;
    info.nRow = nRowIndex;
    info.nColumn = -1;
    if (!SendDispInfo(info)) return NULL;
    CRuzaGridRow* pRow = CreateVirtualRowObject(info);
    if (pRow == NULL) return NULL;

    const int nColumns = m_Columns.GetColumnCount();
    for (int i = 0; i < nColumns; ++i) {
        // Set again for each request, because the source receives the record itself and may have
        // changed these fields.
        info.nRow = nRowIndex;
        info.nColumn = i;
        if (!SendDispInfo(info)) break;
        CRuzaGridItem* pItem = GetVirtualItemValue(info);
        if (pItem == NULL) continue;
        pRow->AddItem(pItem);
        pItem->m_strDisplayText = pItem->FormatItem();
        pItem->m_bTextStale = FALSE;
        CRuzaGridItem::NoteLabelsChanged();
    }

    const BOOL bPrinting = m_bIsPrinting;
    const long long nTop = bPrinting ? (long long)m_PrintState.m_rectList.top : (long long)m_layout.GetListRect().top;
    const long long nHeight = bPrinting ? (long long)m_PrintState.m_nRowHeight : (long long)m_nRowHeight;
    const long long nScroll = bPrinting ? (long long)m_PrintState.m_nOffsetY : (long long)m_layout.GetVertOffset();
    // With a list top of 20, row 5, a height of 18 and a scroll offset of 36, y is 20 + 90 - 36 -
    // 1 = 73, the same top that GetVirtualRowRect gives on the screen. The product is taken in 64
    // bits, since a large row index times the height can exceed an int.
    int y = ClampToInt(nTop + (long long)nRowIndex * nHeight - nScroll - 1);
    if (bPrinting)
        m_PrintState.m_nRow = nRowIndex;
    else
        m_nRowCounter = nRowIndex;
    pRow->Reposition(y);
    return pRow;
}

CRuzaGridRow* CRuzaGridCtrl::GetCachedRow(int nIndex) {
    if (nIndex < 0 || nIndex >= m_nVirtualRows) return NULL;
    CRuzaGridRow* pRow = m_Cache.Lookup(nIndex);
    if (pRow != NULL) return pRow;
    // A data source asking for the row being built, or nesting too deep,
    // gets nothing rather than a second copy or an endless descent.
    if (std::find(m_vecBuildingRows.begin(), m_vecBuildingRows.end(), nIndex) != m_vecBuildingRows.end() ||
        m_vecBuildingRows.size() >= kGridMaxNestedRowBuilds)
        return NULL;
    // The entry must be popped on both ways out. One left behind would block this row from being
    // built again and use up a level of the nesting limit.
    m_vecBuildingRows.push_back(nIndex);
    try {
        pRow = CreateVirtualRow(nIndex);
    } catch (...) {
        m_vecBuildingRows.pop_back();
        throw;
    }
    m_vecBuildingRows.pop_back();
    if (pRow == NULL) return NULL;
    // The source may have ended virtual mode, or filled the entry meanwhile.
    if (!m_bVirtualMode || m_Cache.Lookup(nIndex) != NULL || !m_Cache.Add(nIndex, pRow)) {
        // The cache did not take this row, so it is deleted here and the caller gets the cached
        // one, if there is one.
        delete pRow;
        return m_bVirtualMode ? m_Cache.Lookup(nIndex) : NULL;
    }
    // The row's items take the selection of every range that covers it.
    for (POSITION pos = m_selection.GetHeadPosition(); pos != NULL;) {
        // Works on a copy, so that normalizing does not alter the stored selection. A range
        // dragged from row 9 up to row 4 is compared as 4 to 9.
        CRuzaGridRange range = *m_selection.GetNext(pos);
        range.Normalize();
        if (nIndex < range.m_nTop || nIndex > range.m_nBottom) continue;
        SelectRowItemsInRange(pRow, range, TRUE, FALSE);
    }
    return pRow;
}

// ---------------------------------------------------------------- geometry

CRect CRuzaGridCtrl::GetVirtualRowRect(int nIndex) const {
    // An index outside the rows or a row height not yet set gives an empty rectangle.
    if (nIndex < 0 || nIndex >= m_nVirtualRows || m_nRowHeight <= 0) return CRect(0, 0, 0, 0);
    const long long left = (long long)m_layout.GetListRect().left - m_layout.GetHorzOffset();
    const long long top =
        (long long)m_layout.GetListRect().top + (long long)nIndex * m_nRowHeight - m_layout.GetVertOffset() - 1;
    return CRect(ClampToInt(left), ClampToInt(top), ClampToInt(left + m_Columns.GetTotalWidth()),
                 ClampToInt(top + m_nRowHeight));
}

// Reports area 0 without a usable row height, 2 over a cell, and 1 otherwise, even where no row is
// hit; callers must check the returned row as well.
CRuzaGridItemID CRuzaGridCtrl::VirtualHitTest(CPoint pt, int* pnArea) const {
    if (pnArea != NULL) *pnArea = 0;
    if (m_nRowHeight <= 0) return CRuzaGridItemID(-1, -1);
    // Reverses the top computed in GetVirtualRowRect, the + 1 undoing its - 1. With a list top of
    // 20, a scroll offset of 36 and a height of 18, y = 73 gives 90, hence row 5.
    const long long nOffset = (long long)pt.y + m_layout.GetVertOffset() - m_layout.GetListRect().top + 1;
    // Integer division rounds toward zero, so without this test an offset of -5 would count as row
    // 0.
    const long long nRow = nOffset < 0 ? -1 : nOffset / m_nRowHeight;
    if (pnArea != NULL) *pnArea = 1;
    if (nRow < 0 || nRow >= m_nVirtualRows) return CRuzaGridItemID(-1, -1);
    const CRect rectRow = GetVirtualRowRect((int)nRow);
    if (!rectRow.PtInRect(pt)) return CRuzaGridItemID(-1, -1);

    const int nTreeColumn = m_nTreeColumn == -1 ? m_Columns.GetFirstVisibleColumn() : m_nTreeColumn;
    const long long nLead = (long long)GetExtraHierarchyOffset() + GetGroupingOffset();
    long long x = (long long)m_layout.GetListRect().left - m_layout.GetHorzOffset();
    int nPos = 0;
    for (;;) {
        const int nColumn = m_Columns.GetNextVisibleColumn(nPos);
        if (nColumn < 0) break;
        const BOOL bTree = nColumn == nTreeColumn;
        const long long nStart = x;
        // The tree column is wider by the indent. If it starts at 0 with an indent of 20 and a
        // width of 100, x = 10 hits the row but no column, x = 50 hits the cell, and x = 130 goes
        // on to the next column.
        x += m_Columns.GetColumnWidth(nColumn) + (bTree ? nLead : 0);
        if (pt.x < x) {
            if (bTree && pt.x < nStart + nLead) return CRuzaGridItemID((int)nRow, -1);
            if (pnArea != NULL) *pnArea = 2;
            return CRuzaGridItemID((int)nRow, nColumn);
        }
        if (nPos >= m_Columns.GetEndPos()) break;
    }
    // Inside the row but past the last visible column: the row is known, the column is not.
    return CRuzaGridItemID((int)nRow, -1);
}
