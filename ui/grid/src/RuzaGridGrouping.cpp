// The grid's grouping part: the grouping columns' changes, the display list
// built with its automatic group rows, and the group-by box geometry.
#include "ui/grid/RuzaGridGrouping.h"

#include "ui/grid/RuzaGridCtrl.h"

#include "ui/grid/RuzaSortableArray.h"

#include <algorithm>
#include <vector>

namespace {

// Selects the grid's font, as the grid answers WM_GETFONT (the default GUI
// font when it answers none), into a DC of the grid; answers the font it
// replaced. The group-by box's buttons are measured with it.
HGDIOBJ SelectGroupByBoxFont(CDC& dc, CWnd& grid) {
    HFONT hFont = (HFONT)grid.SendMessage(WM_GETFONT);
    if (hFont == NULL) hFont = (HFONT)::GetStockObject(DEFAULT_GUI_FONT);
    return ::SelectObject(dc.GetSafeHdc(), hFont);
}

}  // namespace

void CRuzaGridGrouping::ResetSettings() {
    m_bGroupByBox = FALSE;
    m_nGroupByBoxHeight = 0;
}

// ---------------------------------------------------------------- group columns

int CRuzaGridGrouping::InsertGroupColumn(int nPos, int nColumn) {
    const int nResult = m_grid.m_Columns.InsertGroupColumn(nPos, nColumn);
    if (nResult != -1) {
        m_grid.m_bRebuildTerminalItems = TRUE;
        m_grid.AdjustLayout();
    }
    return nResult;
}

BOOL CRuzaGridGrouping::RemoveGroupColumn(int nColumn) {
    if (m_grid.m_Columns.RemoveGroupColumn(nColumn)) {
        m_grid.m_bRebuildTerminalItems = TRUE;
        m_grid.ReposRows();
        m_grid.AdjustLayout();
    }
    return TRUE;
}

// ---------------------------------------------------------------- display list

void CRuzaGridGrouping::CleanUpAutoGroups(int nKind) {
    ++m_grid.m_dwRowSetVersion;
    if (nKind == 1) {
        // The group rows of this build stay alive for the next one, which
        // takes their expanded states; the rows under them are set free.
        for (POSITION pos = m_lstAutoGroups.GetHeadPosition(); pos != NULL;) {
            CRuzaGridRow* pGroup = m_lstAutoGroups.GetNext(pos);
            for (POSITION posSub = pGroup->m_lstSubRows.GetHeadPosition(); posSub != NULL;) {
                CRuzaGridRow* pSubRow = pGroup->m_lstSubRows.GetNext(posSub);
                if (!pSubRow->IsAutoGroup() && pSubRow->m_pParentRow == pGroup) pSubRow->SetParent(NULL);
            }
            m_lstOldAutoGroups.AddTail(pGroup);
        }
        m_lstAutoGroups.RemoveAll();
        return;
    }
    // The lists of a group row still name the rows of the previous build;
    // each row under it is only unlinked when it still points to it.
    auto freeGroups = [this](CRuzaGridRowList& lst) {
        for (POSITION pos = lst.GetHeadPosition(); pos != NULL;) {
            CRuzaGridRow* pGroup = lst.GetNext(pos);
            for (POSITION posSub = pGroup->m_lstSubRows.GetHeadPosition(); posSub != NULL;) {
                CRuzaGridRow* pSubRow = pGroup->m_lstSubRows.GetNext(posSub);
                if (pSubRow->m_pParentRow == pGroup) pSubRow->SetParent(NULL);
            }
            pGroup->m_lstSubRows.RemoveAll();
            if (pGroup->m_pParentRow != NULL) pGroup->SetParent(NULL);
        }
        while (!lst.IsEmpty()) {
            CRuzaGridRow* pGroup = lst.RemoveHead();
            if (m_grid.m_pSelRow == pGroup) m_grid.m_pSelRow = NULL;
            if (m_grid.m_pLastSelRow == pGroup) m_grid.m_pLastSelRow = NULL;
            m_grid.DeleteRow(pGroup);
        }
    };
    freeGroups(m_lstOldAutoGroups);
    if (nKind == 0) {
        CRuzaGridRowList& lstTerminal = m_grid.m_lstTerminalRows;
        for (POSITION pos = m_lstAutoGroups.GetHeadPosition(); pos != NULL;) {
            if (POSITION posGroup = lstTerminal.Find(m_lstAutoGroups.GetNext(pos)); posGroup != NULL)
                lstTerminal.RemoveAt(posGroup);
        }
        freeGroups(m_lstAutoGroups);
    }
}

void CRuzaGridGrouping::ForgetOldSubRow(const CRuzaGridRow* pRow) {
    for (POSITION pos = m_lstOldAutoGroups.GetHeadPosition(); pos != NULL;) {
        CRuzaGridRowList& lstSub = m_lstOldAutoGroups.GetNext(pos)->m_lstSubRows;
        for (POSITION p = lstSub.Find(const_cast<CRuzaGridRow*>(pRow)); p != NULL;
             p = lstSub.Find(const_cast<CRuzaGridRow*>(pRow)))
            lstSub.RemoveAt(p);
    }
}

void CRuzaGridGrouping::RebuildDisplayList() {
    const CRuzaGridColumnsInfo& columnsInfo = m_grid.m_Columns;
    const CRuzaGridRowList& lstRows = m_grid.m_lstRows;
    CRuzaGridRowList& lstTerminal = m_grid.m_lstTerminalRows;
    const int nGroups = columnsInfo.GetGroupColumnCount();
    const int nSorts = columnsInfo.GetSortColumnCount();
    if (nGroups + nSorts < 1) return;

    if (!m_grid.m_bUseSortableArray) {
        const BOOL bGrouping = m_grid.IsGrouping();
        for (POSITION pos = lstRows.GetHeadPosition(); pos != NULL;) {
            CRuzaGridRow* pRow = lstRows.GetNext(pos);
            pRow->m_nRowId = -1;
            if (bGrouping)
                pRow->InsertGrouped(lstTerminal);
            else
                pRow->InsertSorted(lstTerminal);
        }
        CleanUpAutoGroups(2);
        return;
    }

    // The array is sized once and filled in place: no growth step per row.
    // A group row without value fields is left out. A contradiction: this
    // build is described as keeping every row, while the row's sorted and
    // grouped insertion drops such a row and says it disappears from a sorted
    // or grouped view. We follow the insertion, so both builds agree.
    CRuzaSortableArray arrRows;
    arrRows.SetSize(lstRows.GetCount(), 16);
    CRuzaGridRow** pSlot = arrRows.GetData();
    for (POSITION pos = lstRows.GetHeadPosition(); pos != NULL;) {
        CRuzaGridRow* pRow = lstRows.GetNext(pos);
        if (pRow->IsGroup() && !pRow->HasValueField()) {
            pRow->m_rectRow.SetRectEmpty();
            continue;
        }
        *pSlot++ = pRow;
    }
    arrRows.SetSize(pSlot - arrRows.GetData());

    std::vector<int> columns((size_t)(nGroups + nSorts), 0);
    const int nColumns = columnsInfo.GetGroupAndSortColumns(columns.data(), nGroups + nSorts);
    if (nColumns == 0) return;
    m_grid.SetSortContext(columns.data(), nColumns, nGroups);

    m_grid.SortRows(arrRows);

    std::vector<POSITION> groupStart((size_t)nGroups, (POSITION)NULL);
    CRuzaGridRow* const* rows = arrRows.GetData();
    const INT_PTR nRows = arrRows.GetSize();
    for (INT_PTR i = 0; i < nRows; ++i) {
        CRuzaGridRow* pRow = rows[i];
        if (nGroups == 0) {
            // Sorting alone makes no group rows: the sorted rows are the list.
            lstTerminal.AddTail(pRow);
            continue;
        }
        CRuzaGridRow* pPrev = lstTerminal.IsEmpty() ? NULL : lstTerminal.GetTail();
        POSITION posRow = lstTerminal.AddTail(pRow);
        int nLevel = -1;
        if (pPrev != NULL) {
            while (nLevel + 1 < nGroups && m_grid.CompareGroup(pPrev, pRow, columns[(size_t)nLevel + 1]) == 0) ++nLevel;
            for (int k = nLevel + 1; k < nGroups; ++k) groupStart[(size_t)k] = posRow;
        } else {
            for (int k = 0; k < nGroups; ++k) groupStart[(size_t)k] = posRow;
        }
        const POSITION posStart = pPrev != NULL && nLevel >= 0 ? groupStart[(size_t)nLevel] : NULL;
        const POSITION posGroup = pRow->InsertGroupedLevel(lstTerminal, posRow, posStart, nLevel, pRow);
        if (posGroup != NULL) {
            CRuzaGridRow* pGroup = lstTerminal.GetAt(posGroup);
            if (pGroup->IsAutoGroup()) {
                pGroup->m_lstSubRows.AddTail(pRow);
                pRow->SetParent(pGroup);
            }
        }
    }

    m_grid.SetSortContext(NULL, 0, 0);
    arrRows.RemoveAll();
    CleanUpAutoGroups(2);
}

// ---------------------------------------------------------------- group-by box

int CRuzaGridGrouping::GetGroupByItemRect(int nPos, CRect& rect, CDC* pDC) const {
    const CRuzaGridColumnsInfo& columnsInfo = m_grid.m_Columns;
    rect.SetRectEmpty();
    CRect rectClient;
    if (m_grid.GetSafeHwnd() != NULL) m_grid.GetClientRect(rectClient);
    const int nBoxBottom = std::min<int>(rectClient.top + m_nGroupByBoxHeight, rectClient.bottom);
    int x = rectClient.left + 9;
    int y = rectClient.top + 7;
    const int nHeight = m_grid.m_nBaseHeight + 3;
    int nFound = 0;
    for (int i = 0; i < columnsInfo.GetGroupColumnCount(); ++i) {
        const int nColumn = columnsInfo.GetGroupColumn(i);
        if (nColumn != -1) {
            const LPCTSTR lpszName = columnsInfo.GetColumnName(nColumn);
            const CString strName = lpszName != NULL ? lpszName : _T("");
            const int cx = pDC != NULL ? pDC->GetTextExtent(strName).cx : 0;
            if (nFound++ == nPos) {
                rect.SetRect(x, y, std::min<int>(x + cx + 52, rectClient.right), std::min(y + nHeight, nBoxBottom));
                return nColumn;
            }
            x += cx + 52;
        }
        x += 4;
        y += 10;
    }
    return -1;
}

int CRuzaGridGrouping::HitTestGroupByBox(CPoint pt, CRect* pRect) const {
    if (m_grid.GetSafeHwnd() == NULL) return -1;
    CClientDC dc(&m_grid);
    const HGDIOBJ hOldFont = SelectGroupByBoxFont(dc, m_grid);
    int nResult = -1;
    for (int i = 0; i < m_grid.m_Columns.GetGroupColumnCount(); ++i) {
        CRect rect;
        const int nColumn = m_grid.GetGroupByItemRect(i, rect, &dc);
        if (nColumn >= 0 && rect.PtInRect(pt)) {
            if (pRect != NULL) *pRect = rect;
            nResult = nColumn;
            break;
        }
    }
    ::SelectObject(dc.GetSafeHdc(), hOldFont);
    return nResult;
}

int CRuzaGridGrouping::GetGroupByInsertPos(CPoint pt, CPoint* pMarker) const {
    if (m_grid.GetSafeHwnd() == NULL) return -1;
    CRect rectClient;
    m_grid.GetClientRect(rectClient);
    const CRect rectBox(rectClient.left + 9, rectClient.top + 7, rectClient.right,
                        std::min<int>(rectClient.top + m_nGroupByBoxHeight, rectClient.bottom));
    if (!rectBox.PtInRect(pt)) return -1;
    CPoint ptMarker(rectBox.left, (rectBox.top + rectBox.bottom - 7) / 2);
    CClientDC dc(&m_grid);
    const HGDIOBJ hOldFont = SelectGroupByBoxFont(dc, m_grid);
    int i = 0;
    BOOL bFirst = TRUE;
    for (; i < m_grid.m_Columns.GetGroupColumnCount(); ++i) {
        CRect rect;
        if (m_grid.GetGroupByItemRect(i, rect, &dc) == -1) continue;
        const int yMiddle = (rect.top + rect.bottom) / 2;
        if (bFirst) {
            ptMarker = CPoint(rect.left, yMiddle);
            bFirst = FALSE;
        }
        if ((rect.left + rect.right) / 2 >= pt.x) break;
        ptMarker = CPoint(rect.right, yMiddle);
    }
    ::SelectObject(dc.GetSafeHdc(), hOldFont);
    if (pMarker != NULL) *pMarker = ptMarker;
    return i;
}
