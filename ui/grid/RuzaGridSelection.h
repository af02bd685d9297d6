// The grid's selection list, a part the grid holds: the selected ranges
// (owned) and the operations on the list as a whole: whether a cell or
// everything is selected, a range by its index, the union of two ranges,
// the list made disjoint before rows are copied or removed, and the ranges
// freed. The grid's operations of the same names hand their work to it; the
// per-row and per-column queries of painting stay the grid's own, reading
// the list.
#pragma once

#include "core/collections.h"
#include "core/core.h"
#include "ui/grid/RuzaGridItemID.h"
#include "ui/grid/RuzaGridRange.h"

#include <vector>

class CRuzaGridCtrl;

class CRuzaGridSelection {
public:
    explicit CRuzaGridSelection(CRuzaGridCtrl& grid) : m_grid(grid) {}
    CRuzaGridSelection(const CRuzaGridSelection&) = delete;
    CRuzaGridSelection& operator=(const CRuzaGridSelection&) = delete;

    // The work of the grid's operations of the same names.
    BOOL IsItemInSelection(const CRuzaGridItemID& id) const;
    BOOL IsAllSelected() const;
    BOOL GetSelection(int nIndex, CRuzaGridRange& range) const;
    static void UnionRange(CRuzaGridRange* pDst, const CRuzaGridRange* pSrc);
    BOOL NormalizeSelectionList();
    // Frees every range, clearing the flags of its items when asked.
    void FreeSelectionRanges(BOOL bDeselect, BOOL bRedraw);
    // Deletes every range at once, touching no item.
    void DeleteRanges();

    int GetCount() const { return (int)m_lstSel.GetCount(); }
    BOOL IsEmpty() const { return m_lstSel.IsEmpty(); }
    // A walk over the ranges in order, the list left as it stands meanwhile.
    POSITION GetHeadPosition() const { return m_lstSel.GetHeadPosition(); }
    const CRuzaGridRange* GetNext(POSITION& pos) const { return m_lstSel.GetNext(pos); }
    // The first and the last range; the list holds one.
    const CRuzaGridRange& GetFirst() const { return *m_lstSel.GetHead(); }
    const CRuzaGridRange& GetLast() const { return *m_lstSel.GetTail(); }

    // A copy of the range added at the end.
    void AddRange(const CRuzaGridRange& range) { m_lstSel.AddTail(new CRuzaGridRange(range)); }
    // The same, unless an equal range is listed already (FALSE).
    BOOL AddNewRange(const CRuzaGridRange& range);
    // The last range replaced; the list holds one.
    void SetLast(const CRuzaGridRange& range) { *m_lstSel.GetTail() = range; }
    // The ranges that hold the cell: its row, and its column unless whole
    // rows count.
    std::vector<const CRuzaGridRange*> RangesAt(const CRuzaGridItemID& id, BOOL bWholeRows) const;
    // The listed range replaced by the pieces, in its place, the last piece
    // first; FALSE when the range is no longer listed.
    BOOL SplitRange(const CRuzaGridRange* pRange, const std::vector<CRuzaGridRange>& pieces);
    // The ranges copied, in order: a walk that tells the owner of each one
    // reads the copy, as the owner may change the list.
    std::vector<CRuzaGridRange> CopyRanges() const;

private:
    CRuzaGridCtrl& m_grid;
    CList<CRuzaGridRange*, CRuzaGridRange*> m_lstSel;  // owned

    friend class CRuzaGridCtrlTestPeer;
};
