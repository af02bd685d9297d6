// The grid's columns: their widths and the four orders the grid reads (the
// display order of the visible columns, the sort columns, the group-by
// columns and the frozen leading columns), with header geometry and hit
// tests.
//
// Columns are numbered three ways: the column index (the place in the
// column array and the index of a row's item), the display position (the
// place among the visible columns, 0 at the left) and the frozen count
// (leading display positions that do not scroll).
#pragma once

#include "core/collections.h"
#include "core/cstring.h"
#include "core/geometry.h"
#include "gdi/afxgdi.h"
#include "ui/grid/RuzaGridColumnsItem.h"

class CRuzaGridCtrl;

class CRuzaGridColumnsInfo : public CObject {
public:
    CRuzaGridColumnsInfo();
    ~CRuzaGridColumnsInfo() override;

    void Serialize(CArchive& ar) override;

    // Draws or prints one header item, and the tooltip of a cut header.
    // bIsGroupByItem also draws a drag image: the look's item background,
    // no filter button, the column image only with the drag-image image
    // flag set.
    virtual void DrawColumn(CDC* pDC, int nColumn, CRect rect, int nTextMargin = 5, int nArrowMargin = 5,
                            BOOL bIsPrinting = FALSE, BOOL bNoSortArrow = FALSE, BOOL bIsGroupByItem = FALSE);
    virtual void PrintColumn(CDC* pDC, int nColumn, CRect rect, CRect rectClip);
    virtual void GetColumnTooltip(int nColumn, CPoint pt, CString& strText);
    // Called after DeleteAllColumns, SetColumnVisible and MoveColumn.
    virtual void OnColumnsChanged() {}
    // Set by the header drag image around its DrawColumn call for a plain
    // header item: the image and alignment of the header item are kept.
    void SetDragImageImage(BOOL bSet) { m_bDragImageImage = bSet; }
    BOOL IsDragImageImage() const { return m_bDragImageImage; }

    void SetOwnerList(CRuzaGridCtrl* pGrid) { m_pGrid = pGrid; }
    CRuzaGridCtrl* GetOwnerList() const { return m_pGrid; }

    // Columns. InsertColumn appends at the column count, inserts before an
    // existing index, and returns -1 for any other position.
    int InsertColumn(int nPos, LPCTSTR lpszName, int nWidth, int iImage = -1, BOOL bHideName = TRUE);
    void OnColumnInserted(int nPos);
    void DeleteAllColumns();
    int GetColumnCount(BOOL bVisibleOnly = FALSE) const;
    BOOL IsValidColumn(int nColumn) const { return nColumn >= 0 && nColumn < m_arrColumns.GetSize(); }

    // Accessors by column index; a bad index gives the default named.
    LPCTSTR GetColumnName(int nColumn) const;              // NULL
    BOOL IsColumnTextHidden(int nColumn) const;            // FALSE
    int GetColumnItemFlag(int nColumn) const;              // 0
    int GetColumnAlign(int nColumn) const;                 // 0
    BOOL IsColumnTextMultiLine(int nColumn) const;         // FALSE
    BOOL IsColumnTextTruncated(int nColumn) const;         // FALSE
    BOOL SetColumnTextTruncated(int nColumn, BOOL bTruncated);  // FALSE
    int GetColumnImage(int nColumn) const;                 // -1
    BOOL IsColumnVisible(int nColumn) const;               // FALSE
    BOOL IsColumnWidthLocked(int nColumn) const;           // TRUE
    BOOL CanResizeColumn(int nColumn) const { return !IsColumnWidthLocked(nColumn); }
    CWnd* GetColumnWnd(int nColumn) const;                 // NULL
    BOOL SetColumnVisible(int nColumn, BOOL bVisible);

    // Column options that nothing in the grid changes after construction.
    BOOL SetColumnAlign(int nColumn, int nAlign);
    BOOL SetColumnItemFlag(int nColumn, int nFlag);
    BOOL SetColumnWidthLocked(int nColumn, BOOL bLocked);
    BOOL SetColumnOwnWidth(int nColumn, BOOL bOwnWidth);
    BOOL SetColumnMultiLineHeader(int nColumn, BOOL bMultiLine);
    BOOL SetColumnWnd(int nColumn, CWnd* pWnd);

    // Widths.
    int GetColumnWidth(int nColumn) const;
    int GetColumnStoredWidth(int nColumn) const;
    int GetMinColumnWidth(int nColumn) const;
    BOOL SetColumnWidth(int nColumn, int nWidth);
    BOOL ValidateColumnWidth(int nColumn, int& nWidth) const;
    BOOL GetColumnWidthRange(int nColumn, int& nMin, int& nMax) const;
    void RecalcAutoSizeWidths(int nTotalWidth, int nFromColumn = -1);
    void RecalcFrozenWidth();
    BOOL IsColumnFrozen(int nColumn) const;
    int GetTotalWidth() const { return m_nTotalWidth; }
    int GetFrozenWidth() const { return m_nFrozenWidth; }
    int GetFrozenColumns() const { return m_nFrozenColumns; }
    void SetFrozenColumns(int nColumns);
    BOOL IsAutoSize() const { return m_bAutoSize; }
    void EnableAutoSize(BOOL bEnable) { m_bAutoSize = bEnable; }
    BOOL IsMultipleSort() const { return m_bMultipleSort; }
    void EnableMultipleSort(BOOL bEnable) { m_bMultipleSort = bEnable; }
    BOOL IsHeaderImageLeft() const { return m_bHeaderImageLeft; }
    void SetHeaderImageLeft(BOOL bLeft) { m_bHeaderImageLeft = bLeft; }

    // Display order. Walk the visible columns with pos from 0, calling
    // GetNextVisibleColumn until pos reaches GetEndPos or -1 comes back.
    int GetEndPos() const;
    int GetNextVisibleColumn(int& nPos) const;
    int GetColumnOrderPos(int nColumn) const;
    int GetColumnAtOrderPos(int nPos) const;
    int GetFirstVisibleColumn() const;
    int GetLastVisibleColumn() const;
    int GetColumnOrderArray(int* pOut, int nCount = -1) const;
    BOOL MoveColumn(int nPos, int nColumn);

    // Sorting and grouping. Sort states: +1 ascending, -1 descending, 0 none.
    void SetSortColumn(int nColumn, BOOL bAscending, BOOL bAdd);
    BOOL RemoveSortColumn(int nColumn);
    int GetColumnSortState(int nColumn) const;
    int GetSortColumnCount() const;
    int GetSortColumn() const;
    int InsertGroupColumn(int nPos, int nColumn);
    BOOL RemoveGroupColumn(int nColumn);
    int GetGroupColumn(int nPos) const;
    int GetGroupColumnPos(int nColumn) const;
    BOOL IsGroupColumn(int nColumn) const { return GetGroupColumnPos(nColumn) >= 0; }
    int GetGroupColumnCount() const { return (int)m_lstGroupColumns.GetCount(); }
    int GetGroupAndSortColumns(int* pOut, int nCount = -1) const;

    // The header column under the mouse, and the one whose button is.
    void SetHighlightColumn(int nColumn) { m_nHighlightColumn = nColumn; }
    int GetHighlightColumn() const { return m_nHighlightColumn; }
    void SetHighlightColumnBtn(int nColumn) { m_nHighlightColumnBtn = nColumn; }
    int GetHighlightColumnBtn() const { return m_nHighlightColumnBtn; }

    // Header geometry.
    void GetColumnRect(int nColumn, CRect& rect) const;
    // The column whose header holds the point; area 1 on its divider, 2 on
    // its header button, else 0.
    int HitTestColumn(CPoint pt, BOOL bDividerOnly = FALSE, int nTolerance = 0, int* pArea = NULL) const;
    // What finds the same column again after its owner was told something:
    // its description (compared, never read) and the count of deletions,
    // since a column deleted and another made may share the address.
    struct ColumnIdentity {
        const CRuzaGridColumnsItem* pColumn;
        DWORD dwDeletions;
    };
    ColumnIdentity GetColumnIdentity(int nColumn) const { return ColumnIdentity{Column(nColumn), m_dwDeletions}; }
    // The column's index now; -1 when it went or columns were deleted.
    int FindColumnByIdentity(const ColumnIdentity& id) const {
        if (id.pColumn == NULL || id.dwDeletions != m_dwDeletions) return -1;
        for (int i = 0; i < (int)m_arrColumns.GetSize(); ++i)
            if (m_arrColumns[i] == id.pColumn) return i;
        return -1;
    }

protected:
    CRuzaGridColumnsItem* Column(int nColumn) const {
        return IsValidColumn(nColumn) ? m_arrColumns[nColumn] : NULL;
    }
    // A field of a column, or the default for a bad index; and setting it.
    template <class T>
    T Field(int nColumn, T CRuzaGridColumnsItem::*pField, T defaultValue) const {
        const CRuzaGridColumnsItem* p = Column(nColumn);
        return p != NULL ? p->*pField : defaultValue;
    }
    template <class T>
    BOOL SetField(int nColumn, T CRuzaGridColumnsItem::*pField, T value) {
        CRuzaGridColumnsItem* p = Column(nColumn);
        if (p == NULL) return FALSE;
        p->*pField = value;
        return TRUE;
    }
    double GetScale() const;
    // The hierarchy offsets that widen the first displayed column.
    int GetHierarchyOffsets() const;
    // The width a visible column takes in the header at display place
    // nDisplay: the first one also carries the hierarchy offsets.
    long long GetDisplayedWidth(int nColumn, int nDisplay) const;
    // The adjustable test of the auto-size calculation.
    BOOL IsAdjustable(int nColumn, int nFromPos) const;

    CArray<CRuzaGridColumnsItem*, CRuzaGridColumnsItem*> m_arrColumns;
    DWORD m_dwDeletions = 0;  // columns deleted so far (see ColumnIdentity)
    friend class CRuzaGridSerialization;  // the saved layout reads and restores these as stored
    CMap<int, int, int, int> m_mapSortColumns;
    CList<int, int> m_lstGroupColumns;
    CArray<int, int> m_arrColumnsOrder;  // empty: the visible columns by index
    BOOL m_bAutoSize;
    int m_nTotalWidth;
    BOOL m_bMultipleSort;
    int m_nFrozenColumns;  // -1 or 0: none
    int m_nFrozenWidth;
    BOOL m_bHeaderImageLeft;
    BOOL m_bDragImageImage = FALSE;
    int m_nHighlightColumn;
    int m_nHighlightColumnBtn;
    CRuzaGridCtrl* m_pGrid;
};
