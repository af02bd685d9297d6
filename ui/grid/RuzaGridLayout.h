// Where the grid's areas lie and how far its rows are scrolled, a part the
// grid holds: the list, header, row header, corner and filter bar
// rectangles, the scroll ranges, pages and positions in pixels, and the
// first row shown, noted by each layout and scroll so that painting starts
// there without a walk. The grid's layout and scroll-bar operations hand
// their work to it; the per-row reads are inline.
#pragma once

#include "core/core.h"
#include "core/geometry.h"
#include "ui/grid/RuzaGridRow.h"

class CRuzaGridCtrl;
class CRuzaScrollBar;

class CRuzaGridLayout {
public:
    explicit CRuzaGridLayout(CRuzaGridCtrl& grid) : m_grid(grid) {}
    CRuzaGridLayout(const CRuzaGridLayout&) = delete;
    CRuzaGridLayout& operator=(const CRuzaGridLayout&) = delete;

    // The areas, the scroll state and the first row shown emptied.
    void Reset();

    // The areas laid out last.
    const CRect& GetListRect() const { return m_rectList; }
    const CRect& GetHeaderRect() const { return m_rectHeader; }
    const CRect& GetRowHeaderRect() const { return m_rectRowHeader; }
    const CRect& GetSelectAllAreaRect() const { return m_rectSelectAllArea; }
    const CRect& GetFilterBarRect() const { return m_rectFilterBar; }
    // The scroll ranges, pages and positions.
    int GetVertOffset() const { return m_nVertScrollOffset; }
    int GetVertTotal() const { return m_nVertScrollTotal; }
    int GetVertPage() const { return m_nVertScrollPage; }
    int GetHorzOffset() const { return m_nHorzScrollOffset; }
    int GetHorzTotal() const { return m_nHorzScrollTotal; }
    int GetHorzPage() const { return m_nHorzScrollPage; }
    // A position set as it stands; the caller clamps it and moves the rows.
    void SetVertOffset(int nOffset) { m_nVertScrollOffset = nOffset; }
    void SetHorzOffset(int nOffset) { m_nHorzScrollOffset = nOffset; }

    // The areas of the client rectangle, the scroll ranges and the scroll
    // bars placed, as the grid's layout asks.
    void LayOutAreas();
    // The work of the grid's operation of the same name.
    void SetScrollSizes();
    // Clamps a vertical offset to the scroll range (whole rows in virtual
    // mode), or a horizontal one.
    int ClampVertOffset(int nOffset) const;
    int ClampHorzOffset(long long nOffset) const;

    // The first row whose bottom reaches the list top (-1: not known), with
    // its place in the list and row set it was noted for.
    int GetFirstVisibleRow() const { return m_nFirstVisibleRow; }
    void ForgetFirstVisibleRow() {
        m_nFirstVisibleRow = -1;
        m_posFirstVisibleRow = NULL;
    }
    // The row's rectangle makes it the first row shown: none is noted yet
    // and its bottom reaches the list top.
    BOOL IsFirstVisible(const CRect& rectRow) const {
        return m_nFirstVisibleRow == -1 && rectRow.bottom >= m_rectList.top;
    }
    // The place in the list forgotten, the index kept: the list changed.
    void ForgetFirstVisiblePosition() { m_posFirstVisibleRow = NULL; }
    // A cached row of virtual mode noted by its index alone.
    void NoteFirstVisibleIndex(int nIndex) { m_nFirstVisibleRow = nIndex; }
    void NoteFirstVisibleRow(const CRuzaGridRowList& lst, POSITION pos, int nIndex, DWORD dwRowSetVersion) {
        m_nFirstVisibleRow = nIndex;
        m_posFirstVisibleRow = pos;
        m_pFirstVisibleList = &lst;
        m_dwFirstVisibleVersion = dwRowSetVersion;
    }
    POSITION GetFirstVisibleRowPosition(const CRuzaGridRowList& lst, DWORD dwRowSetVersion) const {
        if (m_nFirstVisibleRow < 0) return lst.GetHeadPosition();
        if (m_posFirstVisibleRow != NULL && m_pFirstVisibleList == &lst && m_dwFirstVisibleVersion == dwRowSetVersion)
            return m_posFirstVisibleRow;
        return lst.FindIndex(m_nFirstVisibleRow);
    }

private:
    void SetUpScrollBar(CRuzaScrollBar& bar, int nTotal, int nPage, int nPos);

    CRuzaGridCtrl& m_grid;
    CRect m_rectList;
    CRect m_rectHeader;
    CRect m_rectRowHeader;
    CRect m_rectSelectAllArea;
    CRect m_rectFilterBar;
    int m_nVertScrollOffset = 0;
    int m_nVertScrollTotal = 0;
    int m_nVertScrollPage = 0;
    int m_nHorzScrollOffset = 0;
    int m_nHorzScrollTotal = 0;
    int m_nHorzScrollPage = 0;
    int m_nFirstVisibleRow = -1;
    POSITION m_posFirstVisibleRow = NULL;  // valid for the list and row set noted with it
    const CRuzaGridRowList* m_pFirstVisibleList = NULL;
    DWORD m_dwFirstVisibleVersion = 0;

    friend class CRuzaGridCtrlTestPeer;
};
