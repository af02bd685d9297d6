// The grid's grouping, a part the grid holds: the group-by box (its switch,
// its height and the places of its column buttons), the changes of the
// grouping columns, and the automatic group rows the display list is built
// with. The grid's operations of the same names hand their work to it; it
// asks the grid back through the grid's own operations, so that a grid
// overriding one of them is still heard.
#pragma once

#include "core/core.h"
#include "core/geometry.h"
#include "ui/grid/RuzaGridRow.h"

class CDC;
class CRuzaGridCtrl;

class CRuzaGridGrouping {
public:
    explicit CRuzaGridGrouping(CRuzaGridCtrl& grid) : m_grid(grid), m_lstOldAutoGroups(10) {}
    CRuzaGridGrouping(const CRuzaGridGrouping&) = delete;
    CRuzaGridGrouping& operator=(const CRuzaGridGrouping&) = delete;

    // The settings as a new grid has them (the group rows stay).
    void ResetSettings();

    // The work of the grid's operations of the same names.
    int InsertGroupColumn(int nPos, int nColumn);
    BOOL RemoveGroupColumn(int nColumn);
    void CleanUpAutoGroups(int nKind);
    // A row going away leaves the sub-rows of the last build's group rows.
    void ForgetOldSubRow(const CRuzaGridRow* pRow);
    void RebuildDisplayList();
    int GetGroupByItemRect(int nPos, CRect& rect, CDC* pDC) const;
    int HitTestGroupByBox(CPoint pt, CRect* pRect) const;
    int GetGroupByInsertPos(CPoint pt, CPoint* pMarker) const;

    // The group rows of the current build, and those the build before left
    // for this one to take their expanded states from.
    const CRuzaGridRowList& GetAutoGroups() const { return m_lstAutoGroups; }
    const CRuzaGridRowList& GetOldAutoGroups() const { return m_lstOldAutoGroups; }
    // A group row made by the current build; the part owns it from here.
    void AddAutoGroup(CRuzaGridRow* pGroup) { m_lstAutoGroups.AddTail(pGroup); }
    // The group-by box's height, as the grid's layout gives it.
    void SetGroupByBoxHeight(int nHeight) { m_nGroupByBoxHeight = nHeight; }

private:
    CRuzaGridCtrl& m_grid;
    BOOL m_bGroupByBox = FALSE;
    int m_nGroupByBoxHeight = 0;
    CRuzaGridRowList m_lstAutoGroups;     // owned
    CRuzaGridRowList m_lstOldAutoGroups;  // owned

    friend class CRuzaGridCtrl;  // its layout, drawing and header drag read these
    friend class CRuzaGridCtrlTestPeer;
};
