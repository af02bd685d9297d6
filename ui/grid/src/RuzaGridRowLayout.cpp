// Row layout for the current scroll position, zoom and print state, and
// the sorted or grouped insertion that builds the grid's display list.
#include "ui/grid/RuzaGridRow.h"

#include "ui/foundation/RuzaIntMath.h"

#include "ui/grid/RuzaGridCtrl.h"
#include "ui/grid/RuzaGridItem.h"

#include <algorithm>
#include <climits>
#include <vector>

namespace {


// Converts screen pixel widths to the printer's while printing.
class CWidthScale {
public:
    // Scaling needs both the printing state and a print DC; with either missing the constructor
    // stops here and every width passes through unchanged.
    explicit CWidthScale(const CRuzaGridCtrl& grid) : m_bPrinting(grid.IsPrinting() && grid.GetPrintDC() != NULL) {
        if (!m_bPrinting) return;
        m_nPrinter = grid.GetPrintDC()->GetDeviceCaps(LOGPIXELSX);
        HDC hdc = ::GetDC(NULL);
        m_nScreen = ::GetDeviceCaps(hdc, LOGPIXELSX);
        ::ReleaseDC(NULL, hdc);
        // MulDiv answers -1 for a zero divisor, which would wreck every width, so an unusable
        // report falls back to 96.
        if (m_nScreen <= 0) m_nScreen = 96;
    }
    // MulDiv multiplies in 64 bits and rounds to the nearest unit. With 600 on the printer and 96
    // on the screen, a column 80 wide becomes 80 * 600 / 96 = 500.
    int operator()(int nValue) const { return m_bPrinting ? ::MulDiv(nValue, m_nPrinter, m_nScreen) : nValue; }

private:
    BOOL m_bPrinting;
    int m_nPrinter = 1;
    int m_nScreen = 1;
};

}  // namespace

// ---------------------------------------------------------------- layout

void CRuzaGridRow::Reposition(int& y) {
    CRuzaGridCtrl* pGrid = m_pOwnerGrid;
    // Kept so that each exit path can hand OnRectChanged the rectangle the row had before this
    // pass.
    const CRect rectOld = m_rectRow;
    if (pGrid == NULL) {
        m_rectRow.SetRectEmpty();
        OnRectChanged(rectOld);
        return;
    }
    const BOOL bPrinting = pGrid->IsPrinting();
    // Printing numbers rows from its own counter, so a print pass does not disturb the count used
    // for the screen. The number is taken before the visibility test, so hidden rows use one up as
    // well.
    int& nCounter = bPrinting ? pGrid->m_PrintState.m_nRow : pGrid->m_nRowCounter;
    m_nRowId = nCounter;
    // Stops at INT_MAX instead of overflowing; rows past that point share the last number.
    if (nCounter < INT_MAX) ++nCounter;

    // In a flat sorted list the hierarchy plays no part: only the filter decides whether the row
    // shows, and the indent below is zero.
    const BOOL bFlatSorted = pGrid->IsSorting() && !pGrid->IsGrouping();
    const BOOL bShown = bFlatSorted ? !IsItemFiltered() : IsItemVisible();
    if (!bShown) {
        // A hidden row leaves y alone, so the next shown row takes this place.
        m_rectRow.SetRectEmpty();
        OnRectChanged(rectOld);
        return;
    }

    const CWidthScale toPrinter(*pGrid);
    // Applied only to the hierarchy offsets; column widths go through toPrinter. It is held at 1
    // on screen and never drops below 1 in print.
    const int nRatio = bPrinting ? std::max(1, pGrid->m_PrintState.m_info.nScaleX) : 1;
    const CRect rectList = bPrinting ? CRect(pGrid->m_PrintState.m_rectList) : CRect(pGrid->m_layout.GetListRect());
    const int nScroll = bPrinting ? pGrid->m_PrintState.m_nOffsetX : pGrid->m_layout.GetHorzOffset();
    const int nRowHeight = LinesHeight(bPrinting ? pGrid->m_PrintState.m_nRowHeight : pGrid->m_nRowHeight, m_nLines);
    const int nGroupHeight = bPrinting ? pGrid->m_PrintState.m_nLargeRowHeight : pGrid->m_nLargeRowHeight;
    const long long nLevelOffset = (long long)pGrid->GetHierarchyLevelOffset() * (bPrinting ? nRatio : 1);
    // The total is scaled in one step while the columns are scaled one at a time, so rounding can
    // make their sum differ slightly. Items are therefore cut at the row's right edge further
    // down.
    const int nTotalWidth = toPrinter(pGrid->m_Columns.GetTotalWidth());
    const long long nIndent = bFlatSorted ? 0 : GetHierarchyLevel() * nLevelOffset;

    const int left = rectList.left;
    // The sums are made in 64 bits and clamped afterwards, so a far scroll position cannot wrap
    // round. With left 10, scroll 40 and total width 300 the row runs from -30 to 270.
    CRect rectRow(ClampToInt((long long)left - nScroll), y, ClampToInt((long long)left - nScroll + nTotalWidth),
                  ClampToInt((long long)y + (m_bIsGroup ? nGroupHeight : nRowHeight)));
    AdjustRowRect(rectRow);
    m_rectRow = rectRow;
    // Read after AdjustRowRect, so the items and the next row's y follow the adjusted height and
    // not the nominal one.
    const int nHeight = m_rectRow.Height();

    // Old rectangles are saved before being cleared, because OnPosSizeChanged needs them later.
    // Clearing all of them first leaves items of hidden columns empty, since the loop below visits
    // visible columns only.
    std::vector<CRect> rectsOld((size_t)m_arrItems.GetSize());
    for (INT_PTR i = 0; i < m_arrItems.GetSize(); ++i) {
        rectsOld[(size_t)i] = m_arrItems[i]->m_rectItem;
        m_arrItems[i]->m_rectItem.SetRectEmpty();
        m_arrItems[i]->m_rectDropButton.SetRectEmpty();
    }

    const CRuzaGridColumnsInfo& columns = pGrid->m_Columns;
    const int nFrozen = columns.GetFrozenColumns();
    const int nTreeColumn = pGrid->m_nTreeColumn;
    // Two running positions: frozen items take the unscrolled one, the rest the scrolled one. Both
    // advance by every laid-out width, so the change from frozen to scrolled columns falls in the
    // right place.
    long long xUnscrolled = left;
    long long xScrolled = (long long)left - nScroll;
    int nPos = 0;
    for (int j = 0;;) {
        // nPos is the walk's place in the visible columns. The loop ends on a negative column or
        // when nPos reaches the end position.
        const int nColumn = columns.GetNextVisibleColumn(nPos);
        if (nColumn < 0) break;
        CRuzaGridItem* pItem = GetItem(nColumn);
        if (pItem == NULL) {
            if (nPos >= columns.GetEndPos()) break;
            continue;  // a row without this item packs its items to the left
        }
        long long nWidth = toPrinter(columns.GetColumnWidth(nColumn));
        long long nShift = 0;
        // The hierarchy is drawn in the tree column, or in the first item laid out when that
        // column is -1. The indent moves the item's left edge only; the following columns do not
        // shift by it. With x 10, width 100, indent 20 and no extra offsets, the item runs from 30
        // to 109.
        if (nColumn == nTreeColumn || (nTreeColumn == -1 && j == 0)) {
            nShift = (long long)pGrid->GetExtraHierarchyOffset() * nRatio + nIndent;
            nWidth += (long long)(pGrid->GetGroupingOffset() + pGrid->GetExtraHierarchyOffset()) * nRatio;
        }
        if (nWidth > 0) {
            // Frozen columns hold their place on screen only; on paper every column follows the
            // print offset. The test counts items laid out so far, not column indexes.
            const long long x = (j < nFrozen && !bPrinting) ? xUnscrolled : xScrolled;
            // The right edge stops one short of the next item's start and never passes the row's
            // own right edge.
            CRect rectItem(ClampToInt(x + nShift), y, ClampToInt(std::min<long long>(x + nWidth - 1, m_rectRow.right)),
                           ClampToInt((long long)y + nHeight));
            AdjustItemRect(rectItem, pItem);
            pItem->m_rectItem = rectItem;
            // The button was emptied at the start of the pass, so it has an area here only if
            // AdjustItemRect gave it one. Its top and bottom are then fitted to the final item.
            if (!pItem->m_rectDropButton.IsRectEmpty()) {
                pItem->m_rectDropButton.top = rectItem.top + 1;
                pItem->m_rectDropButton.bottom = rectItem.bottom;
            }
        } else {
            pItem->m_rectItem.SetRectEmpty();
            pItem->m_rectDropButton.SetRectEmpty();
        }
        if (pItem->GetMergedCells() != NULL)
            pItem->PrepareMergedDraw();
        else
            pItem->OnPosSizeChanged(rectsOld[(size_t)nColumn]);
        // A column of zero width still counts in j, so it uses up one of the frozen places.
        xUnscrolled += nWidth;
        xScrolled += nWidth;
        ++j;
        if (nPos >= columns.GetEndPos()) break;
    }

    // Hands the next row its top edge; rows must therefore be laid out in display order with the
    // same y.
    y = ClampToInt((long long)y + nHeight);
    OnRectChanged(rectOld);
}

// Moves an existing layout without computing it again. Frozen items hold their place only when dy
// is 0; any vertical move carries all shown items along by both dx and dy.
void CRuzaGridRow::OffsetItems(int dx, int dy) {
    CRuzaGridCtrl* pGrid = m_pOwnerGrid;
    const int nFrozen = pGrid != NULL ? pGrid->m_Columns.GetFrozenColumns() : 0;
    const BOOL bWindow = pGrid != NULL && pGrid->GetSafeHwnd() != NULL;
    for (INT_PTR i = 0; i < m_arrItems.GetSize(); ++i) {
        CRuzaGridItem* pItem = m_arrItems[i];
        if (pItem->m_rectItem.IsRectEmpty()) continue;
        // Without a grid nFrozen is 0, so the first test succeeds and pGrid is not dereferenced.
        if (nFrozen <= 0 || !pGrid->m_Columns.IsColumnFrozen(pItem->m_nColumn) || dy != 0) {
            const CRect rectOld = pItem->m_rectItem;
            pItem->m_rectItem.OffsetRect(dx, dy);
            if (pItem->GetMergedCells() != NULL)
                pItem->PrepareMergedDraw();
            else
                pItem->OnPosSizeChanged(rectOld);
        } else if (bWindow) {
            // A frozen item stays where it is and is painted again.
            CRect rect = pItem->m_rectItem;
            rect.right += 2;
            pGrid->InvalidateRect(rect, TRUE);
        }
    }
    // A group row's rectangle spans the frozen columns too, so on a sideways scroll the strip
    // above them is painted again. It is cut to the frozen width, and nothing is painted if that
    // leaves no area.
    if (m_bIsGroup && dy == 0 && nFrozen > 0 && bWindow) {
        CRect rect = m_rectRow;
        rect.right = std::min<long>(rect.right, pGrid->m_layout.GetListRect().left + pGrid->m_Columns.GetFrozenWidth());
        if (!rect.IsRectEmpty()) pGrid->InvalidateRect(rect, TRUE);
    }
    // Hidden rows have an empty rectangle and must keep it, so they are neither moved nor
    // reported.
    if (!m_rectRow.IsRectEmpty()) {
        const CRect rectOld = m_rectRow;
        m_rectRow.OffsetRect(dx, dy);
        OnRectChanged(rectOld);
    }
}

// ---------------------------------------------------------------- sorted and grouped insertion

BOOL CRuzaGridRow::TakesPlaceInSortedList(CRuzaGridRowList& lst) {
    // A group row without values is not listed and not shown.
    if (m_bIsGroup && !HasValueField()) {
        m_rectRow.SetRectEmpty();
        return FALSE;
    }
    // Without a grid there is nothing to compare by: the row goes last.
    if (m_pOwnerGrid == NULL) {
        lst.AddTail(this);
        return FALSE;
    }
    // TRUE leaves the insertion to the caller, who may then use m_pOwnerGrid unchecked. FALSE
    // means the row is already dealt with and must not be inserted again.
    return TRUE;
}

// Scans the list from its head for every row, so the list must already be in order by the same
// columns. Inserting 5 into 3, 5, 5, 8 passes the 3 and both equal rows, then stops before the 8.
void CRuzaGridRow::InsertSorted(CRuzaGridRowList& lst) {
    if (!TakesPlaceInSortedList(lst)) return;
    CRuzaGridCtrl* pGrid = m_pOwnerGrid;
    std::vector<int> columns;
    if (pGrid->IsMultipleSort()) {
        // Room for every column and every group column plus one; the count returned by the fill
        // then trims the vector to the entries in use.
        columns.resize((size_t)pGrid->m_Columns.GetColumnCount() + (size_t)pGrid->m_Columns.GetGroupColumnCount() + 1);
        columns.resize((size_t)pGrid->m_Columns.GetGroupAndSortColumns(columns.data(), (int)columns.size()));
    } else {
        const int nColumn = pGrid->m_Columns.GetSortColumn();
        if (nColumn >= 0) columns.push_back(nColumn);
    }
    if (columns.empty()) {
        lst.AddTail(this);
        return;
    }
    // Rows that compare equal on every column keep their order of
    // insertion: this row goes before the first row that compares greater.
    for (POSITION pos = lst.GetHeadPosition(); pos != NULL;) {
        // GetNext moves pos on, so the current row's position is saved for InsertBefore.
        const POSITION posRow = pos;
        const CRuzaGridRow* pRow = lst.GetNext(pos);
        for (int nColumn : columns) {
            const int nResult = pGrid->CompareRows(pRow, this, nColumn);
            if (nResult < 0) break;
            if (nResult > 0) {
                lst.InsertBefore(posRow, this);
                return;
            }
        }
    }
    lst.AddTail(this);
}

// The first nGroups entries of the column list are compared as groups and the rest as sort
// columns. Once a place is found, InsertGroupedLevel adds the headings that are lacking, and the
// row is then hung under its innermost heading.
void CRuzaGridRow::InsertGrouped(CRuzaGridRowList& lst) {
    if (!TakesPlaceInSortedList(lst)) return;
    CRuzaGridCtrl* pGrid = m_pOwnerGrid;
    const CRuzaGridColumnsInfo& info = pGrid->m_Columns;
    const int nGroups = info.GetGroupColumnCount();
    std::vector<int> columns((size_t)info.GetColumnCount() + (size_t)nGroups + 1);
    columns.resize((size_t)info.GetGroupAndSortColumns(columns.data(), (int)columns.size()));
    if (columns.empty()) {
        lst.AddTail(this);
        return;
    }
    // The first row of the matching group at each level.
    std::vector<POSITION> groupStart((size_t)nGroups, (POSITION)NULL);
    // Gives the innermost level that already has a matching group, or -1 when the row opens a new
    // outermost group.
    auto deepest = [&]() {
        for (int k = nGroups - 1; k >= 0; --k)
            if (groupStart[(size_t)k] != NULL) return k;
        return -1;
    };

    POSITION posGroup = NULL;
    BOOL bPlaced = FALSE;
    for (POSITION pos = lst.GetHeadPosition(); pos != NULL && !bPlaced;) {
        POSITION posRow = pos;
        const CRuzaGridRow* pRow = lst.GetNext(pos);
        // Headings carry no data to compare; they are found later by climbing from the rows
        // beneath them.
        if (pRow->IsAutoGroup()) continue;
        for (size_t k = 0; k < columns.size(); ++k) {
            const BOOL bGroupLevel = (int)k < nGroups;
            const int nResult = bGroupLevel ? pGrid->CompareGroup(pRow, this, columns[k])
                                            : pGrid->CompareRows(pRow, this, columns[k]);
            if (nResult == 0) {
                // Reached only when all outer levels compared equal, so a match at level k means
                // the whole chain of groups down to k matches.
                if (bGroupLevel && groupStart[k] == NULL) groupStart[k] = posRow;
                continue;
            }
            if (nResult < 0) break;
            if (bGroupLevel) {
                // Another group: its headings go above the following group's.
                const int nLevel = deepest();
                // posRow goes in by reference and may come back moved up to the next group's
                // heading. Both the new headings and this row then land above that heading. With
                // A, a1, C, c1, a row of group B stops at c1, posRow moves to C, and the result is
                // A, a1, B, row, C, c1.
                posGroup = InsertGroupedLevel(lst, posRow, nLevel >= 0 ? groupStart[(size_t)nLevel] : NULL, nLevel, this);
                lst.InsertBefore(posRow, this);
            } else {
                // A copy is passed because the row belongs inside the existing group, directly
                // before posRow. If posRow itself climbed, the row could end up above its own
                // heading.
                POSITION posBefore = posRow;
                posGroup = InsertGroupedLevel(lst, posBefore, groupStart[(size_t)nGroups - 1], nGroups - 1, this);
                lst.InsertBefore(posRow, this);
            }
            bPlaced = TRUE;
            break;
        }
    }
    if (!bPlaced) {
        // With no following row, headings and row are all appended at the tail.
        POSITION posNone = NULL;
        const int nLevel = deepest();
        posGroup = InsertGroupedLevel(lst, posNone, nLevel >= 0 ? groupStart[(size_t)nLevel] : NULL, nLevel, this);
        lst.AddTail(this);
    }
    if (posGroup != NULL) {
        CRuzaGridRow* pGroup = lst.GetAt(posGroup);
        if (pGroup->IsAutoGroup()) {
            pGroup->m_lstSubRows.AddTail(this);
            SetParent(pGroup);
        }
    }
}

// nLevel is the deepest level whose group already exists, or -1 for none, and posGroupStart is
// that group's first row. Returns the position of the heading the row belongs under, and may move
// posBefore up past headings of the group that follows.
POSITION CRuzaGridRow::InsertGroupedLevel(CRuzaGridRowList& lst, POSITION& posBefore, POSITION posGroupStart,
                                          int nLevel, CRuzaGridRow* pRow) {
    CRuzaGridCtrl* pGrid = m_pOwnerGrid;
    if (pGrid == NULL || pRow == NULL) return NULL;
    const int nGroups = pGrid->m_Columns.GetGroupColumnCount();

    // The auto group row directly above pos that holds the row at the
    // start of the climb; NULL when there is none.
    auto groupAbove = [&](POSITION pos, const CRuzaGridRow* pMember) -> POSITION {
        POSITION posPrev = pos;
        // Called for its effect on posPrev only: it steps back one place and returns the row it
        // left.
        lst.GetPrev(posPrev);
        if (posPrev == NULL) return NULL;
        const CRuzaGridRow* pPrev = lst.GetAt(posPrev);
        return pPrev->IsAutoGroup() && pPrev->IsSubItem(pMember) ? posPrev : NULL;
    };

    CRuzaGridRow* pParent = NULL;
    POSITION posResult = NULL;
    if (posGroupStart != NULL && nLevel >= 0) {
        const CRuzaGridRow* pMember = lst.GetAt(posGroupStart);
        POSITION pos = posGroupStart;
        // The first row of a group has its headings stacked directly above it, innermost lowest.
        // With two group columns and nLevel 0, the climb passes the level 1 heading and takes the
        // one above as parent. A gap in the stack leaves pParent NULL.
        for (int L = nGroups - 1; L >= nLevel && pos != NULL; --L) {
            pos = groupAbove(pos, pMember);
            if (pos != NULL && L == nLevel) {
                pParent = lst.GetAt(pos);
                posResult = pos;
            }
        }
    }
    const BOOL bParentFound = pParent != NULL;
    if (posBefore != NULL) {
        const CRuzaGridRow* pMember = lst.GetAt(posBefore);
        BOOL bMoveOn = FALSE;
        // Climbs over the following row's headings until posBefore is where this row's part
        // begins. Inner headings are always passed; at nLevel the climb stops at the shared
        // parent, but passes a different group's heading and any outer ones over it. With A, A1,
        // r, A3, s and a new A2, it moves from s to A3 and stops there because r is no heading.
        for (int L = nGroups - 1; L >= 0; --L) {
            const POSITION pos = groupAbove(posBefore, pMember);
            if (pos == NULL) break;
            if (L > nLevel || bMoveOn) {
                posBefore = pos;
                continue;
            }
            if (L < nLevel) break;
            CRuzaGridRow* pGroup = lst.GetAt(pos);
            if (pParent == NULL) {
                pParent = pGroup;
                posResult = pos;
            }
            if (pGroup != pParent) {
                posBefore = pos;
                bMoveOn = TRUE;
                continue;
            }
            break;
        }
    }

    // Only levels below the parent found are created. With three group columns and a parent at
    // level 0, that makes levels 1 and 2.
    const int nFirstLevel = bParentFound ? nLevel + 1 : 0;
    for (int L = std::max(nFirstLevel, 0); L < nGroups; ++L) {
        const int nColumn = pGrid->m_Columns.GetGroupColumn(L);
        const int nNumber = pGrid->GetGroupNumber(pRow, nColumn);
        CString strCaption;
        // -1 means the grid has no group number for this row, so the caption comes from its item;
        // a row lacking that item gets an empty caption.
        if (nNumber == -1) {
            CRuzaGridItem* pItem = pRow->GetItem(nColumn);
            if (pItem != NULL) strCaption = pGrid->GetGroupName(nColumn, pItem);
        } else {
            strCaption = pGrid->GetGroupNumberCaption(nNumber, nColumn);
        }
        CRuzaGridRow* pGroup = pGrid->CreateGroupRow(strCaption);
        // This flag is what lets InsertGrouped skip the heading and groupAbove recognise it.
        pGroup->m_dwRowFlags |= kAutoGroup;
        // Converts a level to steps up from the innermost heading: with three groups, level 0 is
        // two steps up and level 2 is none.
        pGroup->m_bIsExpanded = GetPrevGroupExpandState(pRow, nGroups - (L + 1));
        pGrid->m_grouping.AddAutoGroup(pGroup);
        // Every heading goes before the same posBefore, so outer ones, created first, end up above
        // inner ones.
        const POSITION pos = posBefore != NULL ? lst.InsertBefore(posBefore, pGroup) : lst.AddTail(pGroup);
        pGroup->SetOwnerList(pGrid);
        if (pParent != NULL) {
            pParent->m_lstSubRows.AddTail(pGroup);
            pGroup->SetParent(pParent);
        }
        pParent = pGroup;
        posResult = pos;
    }
    return posResult;
}

// Finds the row in the previous set of auto groups and reads the state of its heading nLevelsUp
// above, so that regrouping keeps collapsed groups collapsed. A row that was not grouped before
// gives TRUE, expanded.
BOOL CRuzaGridRow::GetPrevGroupExpandState(CRuzaGridRow* pRow, int nLevelsUp) {
    CRuzaGridCtrl* pGrid = m_pOwnerGrid;
    if (pGrid == NULL) return TRUE;
    const CRuzaGridRow* pGroup = NULL;
    const CRuzaGridRowList& lstOld = pGrid->m_grouping.GetOldAutoGroups();
    for (POSITION pos = lstOld.GetHeadPosition(); pos != NULL && pGroup == NULL;) {
        const CRuzaGridRow* pOld = lstOld.GetNext(pos);
        // Only direct sub rows are searched, so the match is the innermost old heading and the
        // count of levels starts there.
        if (pOld->m_lstSubRows.Find(pRow) != NULL) pGroup = pOld;
    }
    if (pGroup == NULL) return TRUE;
    for (int i = 0; i < nLevelsUp; ++i) {
        pGroup = pGroup->m_pParentRow;
        // The old grouping had fewer levels than asked for, so there is no state to carry over.
        if (pGroup == NULL || !pGroup->IsAutoGroup()) return TRUE;
    }
    return pGroup->m_bIsExpanded;
}
