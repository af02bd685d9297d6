// One line of the grid: one item per column, and a node of the row
// hierarchy. The grid owns every row in its row list, sub-rows included; a
// row owns its items and links to its parent and its sub-rows.
#pragma once

#include "core/collections.h"
#include "core/cstring.h"
#include "core/geometry.h"
#include "ui/foundation/RuzaBaseAccessibleObject.h"

class CArchive;
class CDC;
class CRuzaGridCtrl;
class CRuzaGridItem;
struct CRuntimeClass;
class CRuzaGridRow;

typedef CList<CRuzaGridRow*, CRuzaGridRow*> CRuzaGridRowList;

class CRuzaGridRow : public CRuzaBaseAccessibleObject {
    DECLARE_SERIAL(CRuzaGridRow)
public:
    // Flag of m_dwRowFlags: a group row made by grouping.
    static constexpr DWORD kAutoGroup = 0x100;
    // The most lines a row may span.
    static constexpr int kMaxLines = 4096;

    explicit CRuzaGridRow(int nReserved = 0, DWORD_PTR dwData = 0, int nBlockSize = 10);
    // A group row; the name is not kept.
    CRuzaGridRow(const CString& strGroupName, DWORD_PTR dwData = 0, int nBlockSize = 10);
    // Leaves the parent's sub-rows and the grid's line total, and unlinks
    // the sub-rows, which the grid deletes; deletes the items.
    ~CRuzaGridRow() override;

    // ---- items
    CRuzaGridItem* GetItem(int nColumn) const;
    int GetItemCount() const { return (int)m_arrItems.GetSize(); }
    void AddItem(CRuzaGridItem* pItem);
    void RedrawItemButtons();

    // ---- hierarchy
    CRuzaGridCtrl* GetOwnerList() const { return m_pOwnerGrid; }
    void SetOwnerList(CRuzaGridCtrl* pGrid);
    CRuzaGridRow* GetParent() const { return m_pParentRow; }
    void SetParent(CRuzaGridRow* pParent);
    BOOL IsGroup() const { return m_bIsGroup; }
    void SetGroup(BOOL bGroup = TRUE) { m_bIsGroup = bGroup; }
    BOOL IsAutoGroup() const { return m_bIsGroup && (m_dwRowFlags & kAutoGroup) != 0; }
    // FALSE when this row is not a group, or the grid would not take the
    // sub-row; the caller keeps a refused sub-row.
    BOOL AddSubItem(CRuzaGridRow* pSubRow, BOOL bRedraw = TRUE);
    int GetSubItemsCount(BOOL bRecursive = FALSE) const;
    void GetSubItems(CRuzaGridRowList& lst, BOOL bRecursive = FALSE) const;
    CRuzaGridRow* GetSubItem(int nIndex) const;
    BOOL IsSubItem(const CRuzaGridRow* pRow) const;
    CRuzaGridRow* FindSubItemById(int nRowId) const;
    BOOL AreParentsExpanded() const;
    BOOL IsItemFiltered() const;
    BOOL IsExpanded() const { return m_bIsExpanded; }
    void Expand(BOOL bExpand = TRUE);
    int GetRowId() const { return m_nRowId; }
    // The display number is given by each layout; set directly it holds
    // until the next one.
    void SetRowId(int nRowId) { m_nRowId = nRowId; }
    int GetLinesNumber() const { return m_nLines; }
    // Sets the line count alone, without the grid's total of extra lines
    // (the grid's factory and the layout keep that).
    void SetLinesNumber(int nLines) { m_nLines = nLines; }
    DWORD_PTR GetData() const { return m_dwUserData; }
    void SetData(DWORD_PTR dwData) { m_dwUserData = dwData; }
    // The direct sub-rows, and how many of them span more than one line.
    const CRuzaGridRowList& GetSubRows() const { return m_lstSubRows; }
    int GetMultiLineSubRowCount() const { return m_nMultiLineSubRows; }
    // The expanded flag alone, without the layout Expand runs.
    void SetExpandedFlag(BOOL bExpanded) { m_bIsExpanded = bExpanded; }
    DWORD GetFlags() const { return m_dwRowFlags; }
    void SetFlags(DWORD dwFlags) { m_dwRowFlags = dwFlags; }
    // Room for the items of a row of nColumns, before they are added.
    void ReserveItems(int nColumns) { m_arrItems.SetSize(0, nColumns); }

    // ---- hit testing and the item editors
    // The row under the point, with the column and item hit; area 0 is the
    // expand box of a group row, 1 the name area, 2 an item.
    CRuzaGridRow* HitTest(CPoint pt, int& nColumn, CRuzaGridItem*& pItem, int* pnArea = NULL);
    // The first item's editor, combo box or spin control while editing.
    CWnd* GetInPlaceEditWnd() const;
    CWnd* GetInPlaceComboWnd() const;
    CWnd* GetInPlaceSpinWnd() const;

    // ---- selection and redrawing
    void SetSelected(BOOL bSelected) { m_bIsSelected = bSelected; }
    // Selected itself or the grid's current row; IsSelectedFlag is the
    // row's own flag alone.
    BOOL IsSelected() const;
    BOOL IsSelectedFlag() const { return m_bIsSelected; }
    BOOL IsEnabled() const { return m_bIsEnabled; }
    void Enable(BOOL bEnable = TRUE) { m_bIsEnabled = bEnable; }
    BOOL IsAllowEdit() const { return m_bEditable; }
    void AllowEdit(BOOL bAllow = TRUE) { m_bEditable = bAllow; }
    // An in-place edit of one of the row's items is open; the grid's edit
    // flow sets it.
    BOOL IsInPlaceEditing() const { return m_bEditing; }
    void SetInPlaceEditing(BOOL bEditing) { m_bEditing = bEditing; }
    // The row's name was cut when it was last drawn.
    BOOL IsNameClipped() const { return m_bNameClipped; }
    void Redraw();
    const CRect& GetRect() const { return m_rectRow; }
    // The rectangle alone; the next layout sets it again.
    void SetRect(const CRect& rect) { m_rectRow = rect; }

    // ---- layout and sorted or grouped insertion
    // Lays the row out at y and moves y past it when it is shown.
    void Reposition(int& y);
    void OffsetItems(int dx, int dy);
    void InsertSorted(CRuzaGridRowList& lst);
    void InsertGrouped(CRuzaGridRowList& lst);
    POSITION InsertGroupedLevel(CRuzaGridRowList& lst, POSITION& posBefore, POSITION posGroupStart, int nLevel,
                                CRuzaGridRow* pRow);
    BOOL GetPrevGroupExpandState(CRuzaGridRow* pRow, int nLevelsUp);

    // ---- virtual operations, in their slot order
    void Serialize(CArchive& ar) override;
    // The row as a table row: child 1 is the row-header cell when the grid
    // shows the row header, then one child per item.
    HRESULT get_accParent(IDispatch** ppdispParent) override;
    HRESULT get_accChildCount(long* pcountChildren) override;
    HRESULT get_accChild(VARIANT varChild, IDispatch** ppdispChild) override;
    HRESULT get_accName(VARIANT varChild, BSTR* pszName) override;
    HRESULT get_accValue(VARIANT varChild, BSTR* pszValue) override;
    HRESULT get_accDescription(VARIANT varChild, BSTR* pszDescription) override;
    HRESULT get_accRole(VARIANT varChild, VARIANT* pvarRole) override;
    HRESULT get_accState(VARIANT varChild, VARIANT* pvarState) override;
    HRESULT get_accDefaultAction(VARIANT varChild, BSTR* pszDefaultAction) override;
    HRESULT accLocation(long* pxLeft, long* pyTop, long* pcxWidth, long* pcyHeight, VARIANT varChild) override;
    HRESULT accHitTest(long xLeft, long yTop, VARIANT* pvarChild) override;
    BOOL GetAccData(CWnd* pGrid, CRuzaAccessibilityData& data) override;

    virtual CRuzaGridItem* CreateItem(int nRow, int nColumn);
    virtual BOOL CanReplaceItem(int nColumn, CRuntimeClass* pSourceClass);
    virtual BOOL ReplaceItem(int nColumn, CRuzaGridItem* pNewItem, BOOL bRedraw = FALSE, BOOL bRepos = FALSE);
    virtual void OnItemChanged(CRuzaGridItem* pItem, int nRow, int nColumn);
    virtual void OnDrawName(CDC* pDC, CRect rect);
    virtual void OnDrawCustomName(CDC* pDC, CRect rect) {}
    virtual void OnDrawExpandBox(CDC* pDC, CRect rect);
    virtual void OnDrawRowMarker(CDC* pDC, CRect rect);
    virtual void OnDrawItems(CDC* pDC, CRect rect);
    virtual void OnPrintName(CDC* pDC, CRect rect);
    virtual void OnPrintItems(CDC* pDC, CRect rect);
    virtual int GetHierarchyLevel() const;
    virtual void OnExpand(BOOL bExpand) {}
    virtual CString GetItemsText() const;
    virtual CString GetName();
    virtual BOOL OnUpdateValue();
    virtual BOOL OnEdit(LPPOINT lptClick);
    virtual BOOL OnEndEdit();
    virtual BOOL OnClickValue(UINT uiMsg, CPoint point);
    virtual BOOL OnDblClk(CPoint point);
    virtual void OnClickName(CPoint point) {}
    virtual void OnRClickName(CPoint point) {}
    virtual void OnRButtonDown(CPoint point, BOOL bSelChanged);
    virtual void OnSelectCombo();
    virtual void OnCloseCombo();
    virtual BOOL PushChar(UINT nChar);
    virtual CString GetNameTooltip();
    virtual CString GetRowTooltip() { return CString(); }
    virtual CRect GetNameRect() const;
    virtual void OnRectChanged(CRect rectOld) {}
    virtual void OnActivate(CRuzaGridRow* pOldRow) {}
    virtual void OnDeactivate(CRuzaGridRow* pNewRow) {}
    // The archive record; reading only asks when bQueryOnly is set.
    virtual BOOL ReadFromArchive(CArchive& ar, BOOL bQueryOnly);
    virtual void WriteToArchive(CArchive& ar);
    virtual BOOL CanSelect() { return TRUE; }
    virtual HBRUSH OnCtlColor(CDC* pDC, UINT nCtlColor);
    virtual BOOL OnKillFocus(CWnd* pNewWnd);
    virtual BOOL OnEditKillFocus();
    virtual BOOL HasValueField() const { return TRUE; }
    virtual BOOL IsItemVisible() const;
    virtual void GetExtraText(CString& strText) const { strText.Empty(); }
    virtual void AdjustRowRect(CRect& rect) {}
    virtual void AdjustItemRect(CRect& rect, CRuzaGridItem* pItem) {}

    // ---- fields, in their declared order: the grid and the items (the
    // row's own parts) reach them directly
private:
    CArray<CRuzaGridItem*, CRuzaGridItem*> m_arrItems;
    CRuzaGridCtrl* m_pOwnerGrid;
    DWORD_PTR m_dwUserData;
    CRect m_rectRow;  // empty while not shown
    BOOL m_bEditing;
    BOOL m_bIsGroup;
    BOOL m_bIsExpanded;
    BOOL m_bIsSelected;
    BOOL m_bIsEnabled;
    BOOL m_bEditable;
    DWORD m_dwRowFlags;
    BOOL m_bNameClipped;
    CRuzaGridRow* m_pParentRow;
    CRuzaGridRowList m_lstSubRows;
    int m_nMultiLineSubRows;  // direct sub-rows spanning more than one line
    int m_nRowId;             // the display number given by the last layout
    int m_nLines;

    friend class CRuzaGridCtrl;
    friend class CRuzaGridItem;
    friend class CRuzaGridPrinting;
    friend class CRuzaGridGrouping;

protected:
    // A printed name or caption: left-aligned, clipped to the page.
    void PrintNameText(CDC* pDC, CRect rect, const CString& strText);
    void Init();
    void ResetFlags() { m_dwRowFlags = 0; }
    // Kinds that draw their own name say whether it was cut.
    void SetNameClipped(BOOL bClipped) { m_bNameClipped = bClipped; }
    // FALSE when the row is left out of a sorted list or simply appended.
    BOOL TakesPlaceInSortedList(CRuzaGridRowList& lst);
    // Adds lines to the grid's total of extra lines, kept within int.
    static void AddExtraLines(CRuzaGridCtrl* pGrid, long long nLines);
    // The height of the row's lines, kept within int.
    static int LinesHeight(int nRowHeight, int nLines);
};

// Reads a row object reference written by the archive's object writing.
CArchive& ReadGridRowFromArchive(CArchive& ar, CRuzaGridRow*& pRow);
