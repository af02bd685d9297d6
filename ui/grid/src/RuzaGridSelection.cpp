// The grid's selection part: the list of selected ranges and the operations
// on the list as a whole.
#include "ui/grid/RuzaGridSelection.h"

#include "ui/grid/RuzaGridCtrl.h"

#include "ui/grid/RuzaGridSerializeManager.h"

#include <algorithm>
#include <vector>

// ---------------------------------------------------------------- queries

BOOL CRuzaGridSelection::IsItemInSelection(const CRuzaGridItemID& id) const {
    for (POSITION pos = m_lstSel.GetHeadPosition(); pos != NULL;)
        if (m_grid.IsItemInRange(*m_lstSel.GetNext(pos), id)) return TRUE;
    return FALSE;
}

BOOL CRuzaGridSelection::IsAllSelected() const {
    const CRuzaGridColumnsInfo& columns = m_grid.m_Columns;
    // One range must equal the full extent exactly; several ranges that cover the grid between
    // them do not count.
    const CRuzaGridRange all(columns.GetFirstVisibleColumn(), 0, columns.GetLastVisibleColumn(),
                             m_grid.GetTotalRowCount(FALSE) - 1);
    for (POSITION pos = m_lstSel.GetHeadPosition(); pos != NULL;)
        if (*m_lstSel.GetNext(pos) == all) return TRUE;
    return FALSE;
}

// Returns copies, so the caller can go on using them while the list changes or its ranges are
// deleted.
std::vector<CRuzaGridRange> CRuzaGridSelection::CopyRanges() const {
    std::vector<CRuzaGridRange> ranges;
    for (POSITION pos = m_lstSel.GetHeadPosition(); pos != NULL;) ranges.push_back(*m_lstSel.GetNext(pos));
    return ranges;
}

BOOL CRuzaGridSelection::GetSelection(int nIndex, CRuzaGridRange& range) const {
    // range is left untouched when the index is negative or past the end.
    POSITION pos = nIndex >= 0 ? m_lstSel.FindIndex(nIndex) : NULL;
    if (pos == NULL) return FALSE;
    range = *m_lstSel.GetAt(pos);
    return TRUE;
}

// ---------------------------------------------------------------- the list

void CRuzaGridSelection::UnionRange(CRuzaGridRange* pDst, const CRuzaGridRange* pSrc) {
    if (pDst == NULL || pSrc == NULL) return;
    // A negative edge marks the destination as unset, so it takes over the source as a whole. The
    // steps after this still put reversed source edges in order.
    if (pDst->m_nLeft < 0 || pDst->m_nTop < 0 || pDst->m_nRight < 0 || pDst->m_nBottom < 0) *pDst = *pSrc;
    if (pSrc->m_nLeft != -1 && pSrc->m_nRight != -1) {
        const int nMinColumn = std::min(pSrc->m_nLeft, pSrc->m_nRight);
        const int nMaxColumn = std::max(pSrc->m_nLeft, pSrc->m_nRight);
        // A destination edge of -1 is kept as it is and not widened.
        if (pDst->m_nLeft != -1 && nMinColumn < pDst->m_nLeft) pDst->m_nLeft = nMinColumn;
        if (pDst->m_nRight != -1 && nMaxColumn > pDst->m_nRight) pDst->m_nRight = nMaxColumn;
    }
    // Source rows may come in either order: rows 2 to 4 joined with top 7 and bottom 3 give 2 to
    // 7.
    pDst->m_nTop = std::min(pDst->m_nTop, std::min(pSrc->m_nTop, pSrc->m_nBottom));
    pDst->m_nBottom = std::max(pDst->m_nBottom, std::max(pSrc->m_nTop, pSrc->m_nBottom));
}

// Rewrites the list so that no row lies in two ranges, and only for whole-row selection with
// format type 1. Ranges are taken from the tail, so a later one stays whole and earlier ones lose
// the shared rows. The rewritten list also runs from the old tail to the old head.
BOOL CRuzaGridSelection::NormalizeSelectionList() {
    const CRuzaGridSerializeManager* pManager = m_grid.m_pSerializeManager;
    if (!m_grid.m_bWholeRowSel || pManager == NULL || pManager->m_nFormatType != 1) return FALSE;
    std::vector<CRuzaGridRange> result;
    for (POSITION pos = m_lstSel.GetTailPosition(); pos != NULL;) {
        const CRuzaGridRange* pTaken = m_lstSel.GetPrev(pos);
        // One malformed range gives up the whole pass; the list has not been touched yet.
        if (pTaken == NULL || pTaken->m_nTop < 0 || pTaken->m_nBottom < pTaken->m_nTop) return FALSE;
        std::vector<CRuzaGridRange> pieces{*pTaken};
        // Cuts each range already accepted out of the pieces. Rows 3 to 10 against an accepted 5
        // to 7 leave 3 to 4 and 8 to 10; a piece lying wholly inside leaves nothing.
        for (const CRuzaGridRange& q : result) {
            for (size_t i = 0; i < pieces.size() && !pieces.empty();) {
                const CRuzaGridRange p = pieces[i];
                if (p.m_nBottom < q.m_nTop || p.m_nTop > q.m_nBottom) {
                    ++i;
                    continue;
                }
                std::vector<CRuzaGridRange> parts;
                if (p.m_nTop < q.m_nTop) parts.emplace_back(p.m_nLeft, p.m_nTop, p.m_nRight, q.m_nTop - 1);
                if (p.m_nBottom > q.m_nBottom) parts.emplace_back(p.m_nLeft, q.m_nBottom + 1, p.m_nRight, p.m_nBottom);
                pieces.erase(pieces.begin() + (ptrdiff_t)i);
                pieces.insert(pieces.begin() + (ptrdiff_t)i, parts.begin(), parts.end());
                // This ends because the parts just inserted no longer meet q, and each overlapping
                // piece is removed once.
                i = 0;  // scanned again from the head
            }
            if (pieces.empty()) break;
        }
        result.insert(result.end(), pieces.begin(), pieces.end());
    }
    // The result holds copies, so the old ranges can be freed before the new ones are added.
    DeleteRanges();
    for (const CRuzaGridRange& range : result) m_lstSel.AddTail(new CRuzaGridRange(range));
    return TRUE;
}

// Refuses exact duplicates only; a range that merely overlaps another is still added.
BOOL CRuzaGridSelection::AddNewRange(const CRuzaGridRange& range) {
    for (POSITION pos = m_lstSel.GetHeadPosition(); pos != NULL;)
        if (*m_lstSel.GetNext(pos) == range) return FALSE;
    AddRange(range);
    return TRUE;
}

// The pointers still belong to the list and go stale once their range is split or deleted. With
// bWholeRows the column is ignored.
std::vector<const CRuzaGridRange*> CRuzaGridSelection::RangesAt(const CRuzaGridItemID& id, BOOL bWholeRows) const {
    std::vector<const CRuzaGridRange*> ranges;
    for (POSITION pos = m_lstSel.GetHeadPosition(); pos != NULL;) {
        const CRuzaGridRange* r = m_lstSel.GetNext(pos);
        if (r->m_nTop <= id.m_nRow && id.m_nRow <= r->m_nBottom &&
            (bWholeRows || (r->m_nLeft <= id.m_nColumn && id.m_nColumn <= r->m_nRight)))
            ranges.push_back(r);
    }
    return ranges;
}

// pRange must be the list's own pointer, not an equal copy, and is dead once this returns TRUE. No
// pieces means plain removal. Each piece goes directly after the old range, so they end up in
// reverse order.
BOOL CRuzaGridSelection::SplitRange(const CRuzaGridRange* pRange, const std::vector<CRuzaGridRange>& pieces) {
    POSITION pos = m_lstSel.Find(const_cast<CRuzaGridRange*>(pRange));
    if (pos == NULL) return FALSE;
    for (const CRuzaGridRange& piece : pieces) m_lstSel.InsertAfter(pos, new CRuzaGridRange(piece));
    m_lstSel.RemoveAt(pos);
    delete pRange;
    return TRUE;
}

void CRuzaGridSelection::FreeSelectionRanges(BOOL bDeselect, BOOL bRedraw) {
    // Each range leaves the list before it is deselected: the owner, told
    // of the change, may clear the selection itself.
    const CRuzaWindowGuard guard = m_grid.GuardRowSet();
    while (!m_lstSel.IsEmpty()) {
        CRuzaGridRange* pRange = m_lstSel.RemoveHead();
        // Copied because the range is freed before SelectRange is called with its value.
        const CRuzaGridRange range = *pRange;
        delete pRange;
        if (bDeselect) {
            m_grid.SelectRange(range, FALSE, bRedraw);
            // The notification may have ended the grid, so the list must not be read again.
            if (!guard.Survived()) return;
        }
    }
}

// Frees the ranges without deselecting rows or telling the grid; FreeSelectionRanges is the one
// that does.
void CRuzaGridSelection::DeleteRanges() {
    for (POSITION pos = m_lstSel.GetHeadPosition(); pos != NULL;) delete m_lstSel.GetNext(pos);
    m_lstSel.RemoveAll();
}
