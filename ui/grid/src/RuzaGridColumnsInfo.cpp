/*
 * Keeps the grid's columns, their widths, display order, sorting and grouping, and turns them into
 * header positions. The column items are owned by m_arrColumns, while the sort map, group list and
 * order array refer to them by index and must be adjusted when indexes shift. An empty
 * m_arrColumnsOrder means index order with hidden columns skipped; otherwise it lists the
 * displayed columns itself. GetNextVisibleColumn hides that difference, and the width, frozen
 * area, rectangle and hit test code walk the columns through it. RecalcAutoSizeWidths shares a
 * given total among the columns in auto-size mode and otherwise just adds them up.
 */
#include "ui/grid/RuzaGridColumnsInfo.h"

#include "ui/foundation/RuzaIntMath.h"

#include "ui/grid/RuzaGridCtrl.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <vector>

namespace {

// A width times the zoom scale, rounded up; tiny floating errors do not
// add a pixel.
long long ScaleUp(long long value, double scale) {
    if (scale == 1.0) return value;
    // In floating point 100 * 1.1 comes out slightly above 110 and would round up to 111; the
    // small subtraction keeps it at 110. A real fraction still rounds up: 75 * 1.25 is 93.75 and
    // gives 94.
    return (long long)std::ceil((double)value * scale - 1e-9);
}


}  // namespace

// A frozen count of -1 freezes nothing, just as 0 does: RecalcFrozenWidth tests for <= 0, and no
// display position is below either.
CRuzaGridColumnsInfo::CRuzaGridColumnsInfo()
    : m_mapSortColumns(10),
      m_lstGroupColumns(10),
      m_bAutoSize(FALSE),
      m_nTotalWidth(0),
      m_bMultipleSort(FALSE),
      m_nFrozenColumns(-1),
      m_nFrozenWidth(0),
      m_bHeaderImageLeft(FALSE),
      m_nHighlightColumn(-1),
      m_nHighlightColumnBtn(-1),
      m_pGrid(NULL) {}

// InsertColumn allocates the items with new and the array holds plain pointers, so they have to be
// deleted here.
CRuzaGridColumnsInfo::~CRuzaGridColumnsInfo() {
    for (INT_PTR i = m_arrColumns.GetSize() - 1; i >= 0; --i) delete m_arrColumns[i];
    m_arrColumns.RemoveAll();
}

void CRuzaGridColumnsInfo::Serialize(CArchive&) {}

// Gives a text only when the header had to cut the name short; otherwise the string is left empty.
void CRuzaGridColumnsInfo::GetColumnTooltip(int nColumn, CPoint, CString& strText) {
    strText.Empty();
    if (IsValidColumn(nColumn) && IsColumnTextTruncated(nColumn)) strText = GetColumnName(nColumn);
}

double CRuzaGridColumnsInfo::GetScale() const { return m_pGrid != NULL ? m_pGrid->m_dblScale : 1.0; }

int CRuzaGridColumnsInfo::GetHierarchyOffsets() const {
    return m_pGrid != NULL ? m_pGrid->GetGroupingOffset() + m_pGrid->GetExtraHierarchyOffset() : 0;
}

// The first displayed column also carries the hierarchy indent: with a width of 80 and offsets of
// 32 it takes up 112, while the same column in second place takes up 80.
long long CRuzaGridColumnsInfo::GetDisplayedWidth(int nColumn, int nDisplay) const {
    return (long long)GetColumnWidth(nColumn) + (nDisplay == 0 ? GetHierarchyOffsets() : 0);
}

// ---- columns

int CRuzaGridColumnsInfo::InsertColumn(int nPos, LPCTSTR lpszName, int nWidth, int iImage, BOOL bHideName) {
    const int nCount = (int)m_arrColumns.GetSize();
    // A position equal to the count is allowed and appends.
    if (nPos < 0 || nPos > nCount) return -1;
    CRuzaGridColumnsItem* pColumn = new CRuzaGridColumnsItem(lpszName, nWidth, iImage, bHideName);
    if (nPos == nCount)
        m_arrColumns.Add(pColumn);
    else
        m_arrColumns.InsertAt(nPos, pColumn);
    // Called once the item is in the array, because the count used there must include the new
    // column.
    OnColumnInserted(nPos);
    return nPos;
}

void CRuzaGridColumnsInfo::OnColumnInserted(int nPos) {
    // The count includes the new column, so the highest old index is nCount - 2. The keys move
    // from the top down so that none lands on one still waiting: inserting at 1 with columns 1 and
    // 2 sorted moves 2 to 3 first, then 1 to 2.
    const int nCount = (int)m_arrColumns.GetSize();
    // Sort directions follow their columns to the next index.
    for (int k = nCount - 2; k >= nPos; --k) {
        int nState = 0;
        if (m_mapSortColumns.Lookup(k, nState)) {
            m_mapSortColumns.RemoveKey(k);
            m_mapSortColumns.SetAt(k + 1, nState);
        }
    }
    for (POSITION pos = m_lstGroupColumns.GetHeadPosition(); pos != NULL;) {
        // A reference into the list, so the increment changes the stored index.
        int& nColumn = m_lstGroupColumns.GetNext(pos);
        if (nColumn >= nPos) ++nColumn;
    }
    for (INT_PTR i = 0; i < m_arrColumnsOrder.GetSize(); ++i)
        if (m_arrColumnsOrder[i] >= nPos) ++m_arrColumnsOrder[i];
    // A display order shows the new column last.
    if (!m_arrColumnsOrder.IsEmpty()) m_arrColumnsOrder.Add(nPos);
}

// Everything that refers to columns by index is cleared along with the items, before
// OnColumnsChanged runs, so no stale index is left for it to meet.
void CRuzaGridColumnsInfo::DeleteAllColumns() {
    ++m_dwDeletions;
    for (INT_PTR i = m_arrColumns.GetSize() - 1; i >= 0; --i) delete m_arrColumns[i];
    m_arrColumns.RemoveAll();
    m_mapSortColumns.RemoveAll();
    m_lstGroupColumns.RemoveAll();
    m_arrColumnsOrder.RemoveAll();
    OnColumnsChanged();
}

int CRuzaGridColumnsInfo::GetColumnCount(BOOL bVisibleOnly) const {
    if (!bVisibleOnly) return (int)m_arrColumns.GetSize();
    int n = 0;
    for (INT_PTR i = 0; i < m_arrColumns.GetSize(); ++i)
        if (m_arrColumns[i]->m_bVisible) ++n;
    return n;
}

// The pointer leads into the item's own string, so it must not be kept past a change of the name
// or removal of the column. It is NULL for an index without a column.
LPCTSTR CRuzaGridColumnsInfo::GetColumnName(int nColumn) const {
    const CRuzaGridColumnsItem* p = Column(nColumn);
    return p != NULL ? p->m_strName.GetString() : NULL;
}

BOOL CRuzaGridColumnsInfo::IsColumnTextHidden(int nColumn) const { return Field(nColumn, &CRuzaGridColumnsItem::m_bTextHidden, FALSE); }
int CRuzaGridColumnsInfo::GetColumnItemFlag(int nColumn) const { return Field(nColumn, &CRuzaGridColumnsItem::m_nItemFlag, 0); }
int CRuzaGridColumnsInfo::GetColumnAlign(int nColumn) const { return Field(nColumn, &CRuzaGridColumnsItem::m_nAlign, 0); }
BOOL CRuzaGridColumnsInfo::IsColumnTextMultiLine(int nColumn) const {
    return Field(nColumn, &CRuzaGridColumnsItem::m_bMultiLineHeader, FALSE);
}
BOOL CRuzaGridColumnsInfo::IsColumnTextTruncated(int nColumn) const {
    return Field(nColumn, &CRuzaGridColumnsItem::m_bTextTruncated, FALSE);
}
BOOL CRuzaGridColumnsInfo::SetColumnTextTruncated(int nColumn, BOOL bTruncated) {
    return SetField(nColumn, &CRuzaGridColumnsItem::m_bTextTruncated, bTruncated);
}
int CRuzaGridColumnsInfo::GetColumnImage(int nColumn) const { return Field(nColumn, &CRuzaGridColumnsItem::m_nImage, -1); }
BOOL CRuzaGridColumnsInfo::IsColumnVisible(int nColumn) const { return Field(nColumn, &CRuzaGridColumnsItem::m_bVisible, FALSE); }
// The fallback is TRUE here, so an index without a column counts as locked.
BOOL CRuzaGridColumnsInfo::IsColumnWidthLocked(int nColumn) const {
    return Field(nColumn, &CRuzaGridColumnsItem::m_bFixedWidth, TRUE);
}
CWnd* CRuzaGridColumnsInfo::GetColumnWnd(int nColumn) const {
    return Field(nColumn, &CRuzaGridColumnsItem::m_pWnd, (CWnd*)NULL);
}

BOOL CRuzaGridColumnsInfo::SetColumnVisible(int nColumn, BOOL bVisible) {
    CRuzaGridColumnsItem* p = Column(nColumn);
    if (p == NULL) return FALSE;
    // Any nonzero value becomes TRUE, so the comparison below sees only real changes.
    bVisible = bVisible ? TRUE : FALSE;
    if (p->m_bVisible != bVisible) {
        p->m_bVisible = bVisible;
        // An explicit order holds only displayed columns. From {2, 0, 1}, hiding 0 leaves {2, 1},
        // and showing it again gives {2, 1, 0}: it returns at the end, not to its old place.
        // Hiding the last entry empties the array, which means index order again.
        if (!m_arrColumnsOrder.IsEmpty()) {
            if (bVisible) {
                m_arrColumnsOrder.Add(nColumn);
            } else {
                for (INT_PTR i = m_arrColumnsOrder.GetSize() - 1; i >= 0; --i)
                    if (m_arrColumnsOrder[i] == nColumn) m_arrColumnsOrder.RemoveAt(i);
            }
        }
    }
    OnColumnsChanged();
    return TRUE;
}

BOOL CRuzaGridColumnsInfo::SetColumnAlign(int nColumn, int nAlign) {
    return SetField(nColumn, &CRuzaGridColumnsItem::m_nAlign, nAlign);
}
BOOL CRuzaGridColumnsInfo::SetColumnItemFlag(int nColumn, int nFlag) {
    return SetField(nColumn, &CRuzaGridColumnsItem::m_nItemFlag, nFlag);
}
BOOL CRuzaGridColumnsInfo::SetColumnWidthLocked(int nColumn, BOOL bLocked) {
    return SetField(nColumn, &CRuzaGridColumnsItem::m_bFixedWidth, bLocked);
}
BOOL CRuzaGridColumnsInfo::SetColumnOwnWidth(int nColumn, BOOL bOwnWidth) {
    return SetField(nColumn, &CRuzaGridColumnsItem::m_bOwnWidth, bOwnWidth);
}
BOOL CRuzaGridColumnsInfo::SetColumnMultiLineHeader(int nColumn, BOOL bMultiLine) {
    return SetField(nColumn, &CRuzaGridColumnsItem::m_bMultiLineHeader, bMultiLine);
}
BOOL CRuzaGridColumnsInfo::SetColumnWnd(int nColumn, CWnd* pWnd) {
    return SetField(nColumn, &CRuzaGridColumnsItem::m_pWnd, pWnd);
}

// ---- widths

int CRuzaGridColumnsInfo::GetColumnWidth(int nColumn) const {
    const CRuzaGridColumnsItem* p = Column(nColumn);
    if (p == NULL) return 0;
    // Auto-size widths are shares of the total width and are returned without the zoom scale.
    if (m_bAutoSize) return p->m_nAutoWidth;
    if (!p->m_bVisible) return 0;
    // A column with its own width bypasses the grid's OnGetColumnWidth, which GetColumnStoredWidth
    // would ask first. At a scale of 1.25 a width of 75 is returned as 94.
    const int nWidth = p->m_bOwnWidth ? p->m_nWidth : GetColumnStoredWidth(nColumn);
    return ClampToInt(ScaleUp(nWidth, GetScale()));
}

int CRuzaGridColumnsInfo::GetColumnStoredWidth(int nColumn) const {
    const CRuzaGridColumnsItem* p = Column(nColumn);
    if (p == NULL) return 0;
    if (m_pGrid != NULL) {
        // The grid can override the width; a negative answer means that it does not, and the
        // item's width counts. The result is not scaled.
        const int nWidth = m_pGrid->OnGetColumnWidth(nColumn);
        if (nWidth >= 0) return nWidth;
    }
    return p->m_nWidth;
}

int CRuzaGridColumnsInfo::GetMinColumnWidth(int nColumn) const {
    return m_pGrid != NULL ? m_pGrid->GetMinColumnWidth(nColumn) : 0;
}

BOOL CRuzaGridColumnsInfo::SetColumnWidth(int nColumn, int nWidth) {
    CRuzaGridColumnsItem* pColumn = Column(nColumn);
    if (pColumn == NULL) return FALSE;
    const double scale = GetScale();
    // The caller passes a width as displayed and the item keeps it unscaled: at a scale of 1.25,
    // 100 is stored as 80, which GetColumnWidth turns back into 100.
    if (scale != 1.0 && scale > 0.0) nWidth = ClampToInt(ScaleUp(nWidth, 1.0 / scale));
    if (!m_bAutoSize) {
        pColumn->m_nWidth = nWidth;
        return TRUE;
    }
    // Takes the widths now in use as the new starting point. RecalcAutoSizeWidths gives columns it
    // may not adjust their m_nWidth, so without this step those before the resized one could jump
    // back to older values.
    for (INT_PTR i = 0; i < m_arrColumns.GetSize(); ++i)
        if (m_arrColumns[i]->m_bVisible) m_arrColumns[i]->m_nWidth = m_arrColumns[i]->m_nAutoWidth;
    pColumn->m_nWidth = nWidth;
    // Only resizable columns displayed after this one give or take space. With three columns of
    // 100 in a total of 300, setting the first to 150 shrinks the other two to 75 each. A hidden
    // column just has its width stored.
    if (pColumn->m_bVisible) RecalcAutoSizeWidths(m_nTotalWidth, nColumn);
    // Stores the outcome, so that item widths and displayed widths agree again.
    for (INT_PTR i = 0; i < m_arrColumns.GetSize(); ++i)
        if (m_arrColumns[i]->m_bVisible) m_arrColumns[i]->m_nWidth = m_arrColumns[i]->m_nAutoWidth;
    return TRUE;
}

// Limits nWidth to what the column can take. Auto-size applies both ends of the range, and returns
// FALSE with nWidth unchanged when there is no room to resize. Otherwise only the minimum applies.
BOOL CRuzaGridColumnsInfo::ValidateColumnWidth(int nColumn, int& nWidth) const {
    if (m_bAutoSize) {
        int nMin = 0, nMax = 0;
        if (!GetColumnWidthRange(nColumn, nMin, nMax)) return FALSE;
        nWidth = std::max(nMin, std::min(nWidth, nMax));
        return TRUE;
    }
    nWidth = std::max(nWidth, GetMinColumnWidth(nColumn));
    return TRUE;
}

BOOL CRuzaGridColumnsInfo::GetColumnWidthRange(int nColumn, int& nMin, int& nMax) const {
    const CRuzaGridColumnsItem* pColumn = Column(nColumn);
    if (!m_bAutoSize || pColumn == NULL) return FALSE;
    // The limits are filled in even though FALSE is returned: a locked column has its current
    // width as both.
    if (IsColumnWidthLocked(nColumn)) {
        nMin = nMax = pColumn->m_nWidth;
        return FALSE;
    }
    const int nOwnPos = GetColumnOrderPos(nColumn);
    long long nOthers = 0;
    int nPos = 0;
    for (int nDisplay = 0;; ++nDisplay) {
        const int i = GetNextVisibleColumn(nPos);
        if (i < 0) break;
        if (i != nColumn) {
            // Resizable columns further on can shrink to their minimum, while the others keep
            // their width. With a total of 300, three columns of 100 and a minimum of 20, the
            // first column can reach 260 and the second 180.
            if (CanResizeColumn(i) && nDisplay > nOwnPos)
                nOthers += GetMinColumnWidth(i);
            else
                nOthers += m_arrColumns[i]->m_nWidth;
        }
        if (nPos >= GetEndPos()) break;
    }
    nMin = GetMinColumnWidth(nColumn);
    nMax = ClampToInt((long long)m_nTotalWidth - nOthers);
    // With no room between the limits both become the minimum, and FALSE tells the caller that the
    // column cannot be resized.
    if (nMin < nMax) return TRUE;
    nMax = nMin;
    return FALSE;
}

// A start position of -1 admits every resizable column on display. A hidden column has position -1
// itself and so never passes.
BOOL CRuzaGridColumnsInfo::IsAdjustable(int nColumn, int nFromPos) const {
    return CanResizeColumn(nColumn) && GetColumnOrderPos(nColumn) > nFromPos;
}

// Works out the total width and, in auto-size mode, the m_nAutoWidth of the visible columns. Only
// resizable columns displayed after nFromColumn are stretched or shrunk, or all resizable ones
// when it is -1. The frozen width depends on the results, so it is recalculated last on both
// paths.
void CRuzaGridColumnsInfo::RecalcAutoSizeWidths(int nTotalWidth, int nFromColumn) {
    const double scale = GetScale();
    const int nFromPos = nFromColumn == -1 ? -1 : GetColumnOrderPos(nFromColumn);

    // The visible columns in display order.
    std::vector<int> columns;
    int nPos = 0;
    for (;;) {
        const int i = GetNextVisibleColumn(nPos);
        if (i < 0) break;
        if (IsValidColumn(i)) columns.push_back(i);
        if (nPos >= GetEndPos()) break;
    }

    long long nStored = 0, nMinimum = 0, nFixed = 0;
    int nFirstAdjustable = -1, nLastAdjustable = -1;
    // Adds up three things: the widths the columns ask for, the least they can take, and the part
    // held by columns that may not change.
    for (int i : columns) {
        const CRuzaGridColumnsItem* p = m_arrColumns[i];
        nStored += p->m_bOwnWidth ? p->m_nWidth : GetColumnStoredWidth(i);
        if (IsAdjustable(i, nFromPos)) {
            nMinimum += GetMinColumnWidth(i);
            if (nFirstAdjustable < 0) nFirstAdjustable = i;
            nLastAdjustable = i;
        } else {
            nMinimum += p->m_nWidth;
            nFixed += p->m_nWidth;
        }
    }
    const int nExtra = GetHierarchyOffsets();
    // Scaled as sums rather than one by one, so each total is rounded up only once.
    nStored = ScaleUp(nStored, scale);
    nMinimum = ScaleUp(nMinimum, scale);
    nFixed = ScaleUp(nFixed, scale);

    // Without auto-size nothing is shared out: nTotalWidth is ignored and the total follows from
    // the columns.
    if (!m_bAutoSize) {
        m_nTotalWidth = ClampToInt(nStored + nExtra);
        RecalcFrozenWidth();
        return;
    }

    // The indent is drawn in addition to the first column's width, so it comes off before the rest
    // is shared out.
    const long long nAvailable = (long long)nTotalWidth - nExtra;
    // No sharing is possible: the minimum already fills the space or the wanted width, or no
    // adjustable width is left. The last test also keeps the division below from having a zero
    // divisor.
    if (nMinimum >= nAvailable || nMinimum >= nStored || nStored - nFixed <= 0) {
        for (int i : columns)
            m_arrColumns[i]->m_nAutoWidth =
                IsAdjustable(i, nFromPos) ? GetMinColumnWidth(i) : m_arrColumns[i]->m_nWidth;
    } else {
        const BOOL bGrowing = nAvailable >= nStored;
        // With 500 available and widths of 100 fixed, 100 and 200, the ratio is 400 / 300. The
        // adjustable columns become 133 and 266 after cutting the fractions, and together with the
        // fixed 100 that makes 499.
        const float ratio = (float)(nAvailable - nFixed) / (float)(nStored - nFixed);
        long long nSum = 0;
        for (int i : columns) {
            CRuzaGridColumnsItem* p = m_arrColumns[i];
            if (IsAdjustable(i, nFromPos)) {
                const int nMin = GetMinColumnWidth(i);
                const int nBase = std::max(p->m_bOwnWidth ? p->m_nWidth : GetColumnStoredWidth(i), nMin);
                p->m_nAutoWidth = std::max(ClampToInt((long long)(ratio * (float)nBase)), nMin);
            } else {
                p->m_nAutoWidth = p->m_nWidth;
            }
            nSum += p->m_nAutoWidth;
        }
        // Pixels lost to cutting go to one column, so the row fills the space exactly: the 1
        // missing from 499 makes the last column 267. When shrinking, the first adjustable column
        // gets them. If the minimums pushed the sum too high, the rest is negative and nothing is
        // taken back.
        const long long nRest = nAvailable - nSum;
        const int nTarget = bGrowing ? nLastAdjustable : nFirstAdjustable;
        if (nRest > 0 && nTarget >= 0)
            m_arrColumns[nTarget]->m_nAutoWidth = ClampToInt(m_arrColumns[nTarget]->m_nAutoWidth + nRest);
    }
    m_nTotalWidth = nTotalWidth;
    RecalcFrozenWidth();
}

// Sums the first m_nFrozenColumns columns in display order, with the indent included in the first.
// A count larger than the number of displayed columns simply stops at the last one.
void CRuzaGridColumnsInfo::RecalcFrozenWidth() {
    m_nFrozenWidth = 0;
    if (m_pGrid == NULL || m_nFrozenColumns <= 0) return;
    long long nWidth = 0;
    int nPos = 0;
    for (int j = 0; j < m_nFrozenColumns; ++j) {
        const int i = GetNextVisibleColumn(nPos);
        if (i < 0) break;
        nWidth += GetDisplayedWidth(i, j);
        if (nPos >= GetEndPos()) break;
    }
    m_nFrozenWidth = ClampToInt(nWidth);
}

// Frozen columns are counted by display position, not by index: with the order {2, 0, 1} and one
// frozen column, only column 2 is frozen.
BOOL CRuzaGridColumnsInfo::IsColumnFrozen(int nColumn) const {
    if (!IsValidColumn(nColumn)) return FALSE;
    const int nPos = GetColumnOrderPos(nColumn);
    return nPos >= 0 && nPos < m_nFrozenColumns;
}

void CRuzaGridColumnsInfo::SetFrozenColumns(int nColumns) {
    m_nFrozenColumns = nColumns;
    RecalcFrozenWidth();
}

// ---- display order

int CRuzaGridColumnsInfo::GetEndPos() const {
    return m_arrColumnsOrder.IsEmpty() ? (int)m_arrColumns.GetSize() : (int)m_arrColumnsOrder.GetSize();
}

// A cursor over the displayed columns: start with 0 and call again with the same variable until -1
// comes back. The cursor can run ahead of the display position: with column 1 of four hidden and
// no explicit order, it is 3 after column 2 was returned. Callers that need the position count it
// themselves.
int CRuzaGridColumnsInfo::GetNextVisibleColumn(int& nPos) const {
    if (nPos < 0) return -1;
    if (!m_arrColumnsOrder.IsEmpty()) {
        if (nPos >= m_arrColumnsOrder.GetSize()) return -1;
        // Returned without a visibility test, so whoever changes the order array must keep hidden
        // columns out of it, as SetColumnVisible does.
        return m_arrColumnsOrder[nPos++];
    }
    while (nPos < m_arrColumns.GetSize()) {
        const int i = nPos++;
        if (m_arrColumns[i]->m_bVisible) return i;
    }
    return -1;
}

int CRuzaGridColumnsInfo::GetColumnOrderPos(int nColumn) const {
    // Hidden columns have no position. This test also comes before the index loop below, which
    // does not check its bounds.
    if (!IsColumnVisible(nColumn)) return -1;
    if (!m_arrColumnsOrder.IsEmpty()) {
        for (INT_PTR i = 0; i < m_arrColumnsOrder.GetSize(); ++i)
            if (m_arrColumnsOrder[i] == nColumn) return (int)i;
        return -1;
    }
    // In index order the position is the number of visible columns before this one: with column 1
    // hidden, column 3 is at position 2.
    int nPos = 0;
    for (int i = 0; i < nColumn; ++i)
        if (m_arrColumns[i]->m_bVisible) ++nPos;
    return nPos;
}

// The reverse of GetColumnOrderPos, found by walking from the start; a position outside the
// displayed columns gives -1.
int CRuzaGridColumnsInfo::GetColumnAtOrderPos(int nPos) const {
    if (nPos < 0 || nPos >= GetColumnCount(TRUE)) return -1;
    int nWalk = 0;
    for (int j = 0;; ++j) {
        const int i = GetNextVisibleColumn(nWalk);
        if (i < 0) return -1;
        if (j == nPos) return i;
    }
}

int CRuzaGridColumnsInfo::GetFirstVisibleColumn() const {
    int nPos = 0;
    return GetNextVisibleColumn(nPos);
}

int CRuzaGridColumnsInfo::GetLastVisibleColumn() const {
    int nPos = 0, nLast = -1;
    for (;;) {
        const int i = GetNextVisibleColumn(nPos);
        if (i < 0) break;
        nLast = i;
    }
    return nLast;
}

int CRuzaGridColumnsInfo::GetColumnOrderArray(int* pOut, int nCount) const {
    // With -1 the caller's array must have room for all columns, hidden ones included, although
    // only visible ones are written. The return value says how many were.
    if (nCount == -1) nCount = (int)m_arrColumns.GetSize();
    int n = 0;
    if (!m_arrColumnsOrder.IsEmpty()) {
        for (INT_PTR i = 0; i < m_arrColumnsOrder.GetSize() && n < nCount; ++i)
            if (IsColumnVisible(m_arrColumnsOrder[i])) pOut[n++] = m_arrColumnsOrder[i];
    } else {
        for (INT_PTR i = 0; i < m_arrColumns.GetSize() && n < nCount; ++i)
            if (m_arrColumns[i]->m_bVisible) pOut[n++] = (int)i;
    }
    return n;
}

BOOL CRuzaGridColumnsInfo::MoveColumn(int nPos, int nColumn) {
    if (!IsColumnVisible(nColumn)) return FALSE;
    const int nVisible = GetColumnCount(TRUE);
    std::vector<int> order(std::max(nVisible, 1));
    const int n = GetColumnOrderArray(order.data(), nVisible);
    if (n == 0) return FALSE;
    order.resize(n);
    // Positions past either end are taken as the nearest end.
    nPos = std::max(0, std::min(nPos, n - 1));
    // The column is taken out first, so nPos is its place in the finished order: moving column 0
    // to position 2 turns {0, 1, 2, 3} into {1, 2, 0, 3}. erase needs a real element, which relies
    // on a visible column having its entry in an explicit order.
    order.erase(std::find(order.begin(), order.end(), nColumn));
    order.insert(order.begin() + nPos, nColumn);
    // The order becomes explicit from here on, even if the columns were shown by index before.
    m_arrColumnsOrder.RemoveAll();
    for (int c : order) m_arrColumnsOrder.Add(c);
    OnColumnsChanged();
    return TRUE;
}

// ---- sorting and grouping

void CRuzaGridColumnsInfo::SetSortColumn(int nColumn, BOOL bAscending, BOOL bAdd) {
    // bAdd counts only when multiple sorting is on; otherwise a new sort column replaces the old
    // one.
    if (!bAdd || !m_bMultipleSort) m_mapSortColumns.RemoveAll();
    // The stored state is 1 for ascending and -1 for descending; 0 or no entry means not sorted.
    m_mapSortColumns.SetAt(nColumn, bAscending ? 1 : -1);
}

BOOL CRuzaGridColumnsInfo::RemoveSortColumn(int nColumn) { return m_mapSortColumns.RemoveKey(nColumn); }

int CRuzaGridColumnsInfo::GetColumnSortState(int nColumn) const {
    int nState = 0;
    return m_mapSortColumns.Lookup(nColumn, nState) ? nState : 0;
}

int CRuzaGridColumnsInfo::GetSortColumnCount() const {
    int n = 0;
    for (POSITION pos = m_mapSortColumns.GetStartPosition(); pos != NULL;) {
        int nColumn = 0, nState = 0;
        m_mapSortColumns.GetNextAssoc(pos, nColumn, nState);
        if (nState != 0) ++n;
    }
    return n;
}

int CRuzaGridColumnsInfo::GetSortColumn() const {
    // There is no single sort column to name in multiple mode, so the answer is -1 even if just
    // one column is sorted.
    if (m_bMultipleSort) return -1;
    for (POSITION pos = m_mapSortColumns.GetStartPosition(); pos != NULL;) {
        int nColumn = 0, nState = 0;
        m_mapSortColumns.GetNextAssoc(pos, nColumn, nState);
        if (nState != 0) return nColumn;
    }
    return -1;
}

int CRuzaGridColumnsInfo::InsertGroupColumn(int nPos, int nColumn) {
    // Looked up before the insertion, so that it marks the old entry and not the new one. A list
    // position stays valid when other nodes are added.
    POSITION posOld = m_lstGroupColumns.Find(nColumn);
    if (nPos == m_lstGroupColumns.GetCount()) {
        m_lstGroupColumns.AddTail(nColumn);
    } else {
        POSITION posBefore = nPos >= 0 ? m_lstGroupColumns.FindIndex(nPos) : NULL;
        // A position outside the list ends here, before anything has changed.
        if (posBefore == NULL) return -1;
        m_lstGroupColumns.InsertBefore(posBefore, nColumn);
    }
    // Removed last, so nPos counts the list with the old entry still in it: moving column 5 to
    // position 2 in {5, 7} first gives {5, 7, 5} and then {7, 5}.
    if (posOld != NULL) m_lstGroupColumns.RemoveAt(posOld);
    return nPos;
}

BOOL CRuzaGridColumnsInfo::RemoveGroupColumn(int nColumn) {
    POSITION pos = m_lstGroupColumns.Find(nColumn);
    if (pos == NULL) return FALSE;
    m_lstGroupColumns.RemoveAt(pos);
    return TRUE;
}

int CRuzaGridColumnsInfo::GetGroupColumn(int nPos) const {
    POSITION pos = nPos >= 0 ? m_lstGroupColumns.FindIndex(nPos) : NULL;
    return pos != NULL ? m_lstGroupColumns.GetAt(pos) : -1;
}

int CRuzaGridColumnsInfo::GetGroupColumnPos(int nColumn) const {
    int i = 0;
    for (POSITION pos = m_lstGroupColumns.GetHeadPosition(); pos != NULL; ++i)
        if (m_lstGroupColumns.GetNext(pos) == nColumn) return i;
    return -1;
}

// Writes the grouped columns in group order, followed by the sorted ones, each column once. With
// groups {3}, sorted columns 0, 1 and 3 and the display order {2, 1, 0, 3}, the result is {3, 1,
// 0}.
int CRuzaGridColumnsInfo::GetGroupAndSortColumns(int* pOut, int nCount) const {
    // The sum is an upper limit, since a column that is both grouped and sorted is written once.
    // With -1 the caller's array must have room for that many.
    if (nCount == -1) nCount = GetGroupColumnCount() + GetSortColumnCount();
    int n = 0;
    auto written = [&](int nColumn) {
        for (int i = 0; i < n; ++i)
            if (pOut[i] == nColumn) return true;
        return false;
    };
    auto put = [&](int nColumn) {
        if (n < nCount && !written(nColumn)) pOut[n++] = nColumn;
    };
    for (POSITION pos = m_lstGroupColumns.GetHeadPosition(); pos != NULL;) put(m_lstGroupColumns.GetNext(pos));
    // Sorted columns: those shown in display order first, then the rest by
    // index.
    for (INT_PTR i = 0; i < m_arrColumnsOrder.GetSize(); ++i)
        if (GetColumnSortState(m_arrColumnsOrder[i]) != 0) put(m_arrColumnsOrder[i]);
    // Picks up sorted columns that the order array does not list. The map returns its entries in
    // no fixed order, so they are sorted by index to keep the result stable.
    std::vector<int> sorted;
    for (POSITION pos = m_mapSortColumns.GetStartPosition(); pos != NULL;) {
        int nColumn = 0, nState = 0;
        m_mapSortColumns.GetNextAssoc(pos, nColumn, nState);
        if (nState != 0) sorted.push_back(nColumn);
    }
    std::sort(sorted.begin(), sorted.end());
    for (int nColumn : sorted) put(nColumn);
    return n;
}

// ---- header geometry

void CRuzaGridColumnsInfo::GetColumnRect(int nColumn, CRect& rect) const {
    // Without a grid the caller's rectangle is left untouched; from here on it is emptied first,
    // so a hidden column yields an empty one.
    if (m_pGrid == NULL) return;
    rect.SetRectEmpty();
    const CRect rectHeader = m_pGrid->m_layout.GetHeaderRect();
    const int nScroll = m_pGrid->m_layout.GetHorzOffset();
    long long x = rectHeader.left;
    int nPos = 0;
    for (int j = 0;; ++j) {
        const int i = GetNextVisibleColumn(nPos);
        if (i < 0) break;
        const long long nWidth = GetDisplayedWidth(i, j);
        if (i == nColumn) {
            // Only columns after the frozen ones move with the scroll offset. With widths of 100,
            // 80 and 60, one frozen column and an offset of 30, the third column runs from 150 to
            // 210 while the first stays at 0 to 100.
            const int nShift = j >= m_nFrozenColumns ? nScroll : 0;
            rect.SetRect(ClampToInt(x - nShift), rectHeader.top, ClampToInt(x + nWidth - nShift), rectHeader.bottom);
            return;
        }
        x += nWidth;
    }
    // An index past the last column stands for the space behind the columns, up to just beyond the
    // header's right edge.
    if (nColumn >= GetColumnCount()) rect.SetRect(ClampToInt(x - nScroll), rectHeader.top, rectHeader.right + 2, rectHeader.bottom);
}

// Finds the displayed column under a header point and sets the area to 1 for its right divider, 2
// for its header button and 0 for the rest. On a miss the result is -1 and pArea is not written.
int CRuzaGridColumnsInfo::HitTestColumn(CPoint pt, BOOL bDividerOnly, int nTolerance, int* pArea) const {
    if (m_pGrid == NULL) return -1;
    const CRect rectHeader = m_pGrid->m_layout.GetHeaderRect();
    if (!rectHeader.PtInRect(pt)) return -1;
    // Two left edges are carried along, one fixed and one scrolled. Frozen columns come first in
    // the walk, so they win where a scrolled column has slid beneath them.
    long long xFrozen = rectHeader.left;
    long long xScrolled = (long long)rectHeader.left - m_pGrid->m_layout.GetHorzOffset();
    int nPos = 0;
    for (int j = 0;; ++j) {
        const int i = GetNextVisibleColumn(nPos);
        if (i < 0) break;
        const long long nWidth = GetDisplayedWidth(i, j);
        const long long left = j < m_nFrozenColumns ? xFrozen : xScrolled;
        const long long right = left + nWidth;
        xFrozen += nWidth;
        xScrolled += nWidth;
        // With a tolerance of 3 and a right edge at 100, a point at 102 still belongs to this
        // column's divider, while 104 goes on to the next column.
        if (right + nTolerance < pt.x) continue;
        int nArea = 0;
        if (std::llabs(pt.x - right) <= nTolerance) {
            nArea = 1;
        } else if (bDividerOnly) {
            // Once a column reaches the point without its divider being near, the search ends with
            // a miss.
            return -1;
        } else {
            const CRect rectColumn(ClampToInt(left), rectHeader.top, ClampToInt(right), rectHeader.bottom);
            if (m_pGrid->GetHeaderButtonRect(rectColumn, i).PtInRect(pt)) nArea = 2;
        }
        if (pArea != NULL) *pArea = nArea;
        return i;
    }
    return -1;
}
