// The data grid window of the component layer: a column header, optional
// row headers, group-by box and filter bar, and rows of items. The grid owns
// its rows, its automatic group rows, its selection ranges and its columns,
// and notifies its owner through registered messages.
#pragma once

#include "afx/afx.h"
#include "core/collections.h"
#include "gdi/afxgdi.h"
#include "ui/controls/RuzaButton.h"
#include "ui/controls/RuzaColorBarGrid.h"
#include "ui/foundation/RuzaScrollBar.h"
#include "ui/foundation/RuzaInplaceToolTipCtrl.h"
#include "ui/foundation/RuzaSelectionRule.h"
#include "ui/foundation/RuzaToolBarImages.h"
#include "ui/foundation/RuzaWindowGuard.h"
#include "ui/foundation/RuzaWnd.h"
#include "ui/grid/RuzaGridCache.h"
#include "ui/foundation/RuzaGridColorData.h"
#include "ui/grid/RuzaGridClipboard.h"
#include "ui/grid/RuzaGridColumnsInfo.h"
#include "ui/grid/RuzaGridCtrlDropTarget.h"
#include "ui/grid/RuzaGridDispInfo.h"
#include "ui/grid/RuzaGridFindParams.h"
#include "ui/grid/RuzaGridFilterParam.h"
#include "ui/grid/RuzaGridFiltering.h"
#include "ui/grid/RuzaGridFinding.h"
#include "ui/grid/RuzaGridGrouping.h"
#include "ui/grid/RuzaGridItemID.h"
#include "ui/grid/RuzaGridLayout.h"
#include "ui/grid/RuzaGridNotification.h"
#include "ui/grid/RuzaGridPage.h"
#include "ui/grid/RuzaGridPrintState.h"
#include "ui/grid/RuzaGridPrinting.h"
#include "ui/grid/RuzaGridRange.h"
#include "ui/grid/RuzaGridRow.h"
#include "ui/grid/RuzaGridSelection.h"
#include "ui/grid/RuzaGridSerialization.h"

#include <functional>
#include <string>
#include <vector>

class CImageList;
class COleDataObject;
class COleDataSource;
class CPrintInfo;
class CRuzaBaseAccessibleObject;
class CRuzaGridCaptionRow;
class CRuzaGridColumnChooser;
class CRuzaGridDataStateIconSet;
class CRuzaGridFilter;
struct RUZA_FILTER_COLUMN_INFO;
class CRuzaGridFindDlg;
class CRuzaGridHeaderDrawParams;
class CRuzaGridItem;
class CRuzaGridSerializeManager;
class CRuzaHeaderItemDragWnd;
class CRuzaHeaderItemDropWnd;
class CRuzaSortableArray;
class CToolTipCtrl;
struct RUZA_GRID_DISPINFO;
struct RUZA_GRID_FIND_PARAMS;
struct RUZA_GRID_HEADER_ITEM;

// The grid's registered messages, set once at start-up from their names.
extern const UINT RUZA_GRID_ITEM_CHANGED;
extern const UINT RUZA_GRID_BEGINDRAG;
extern const UINT RUZA_GRID_ADJUST_LAYOUT;
extern const UINT RUZA_GRID_SCALE_CHANGED;
extern const UINT RUZA_GRID_SEL_CHANGED;
extern const UINT RUZA_GRID_ITEM_BEGININPLACEEDIT;
extern const UINT RUZA_GRID_ITEM_ENDINPLACEEDIT;
extern const UINT RUZA_GRID_COLUMN_CLICK;
extern const UINT RUZA_GRID_COLUMN_BTN_CLICK;
extern const UINT RUZA_GRID_ITEM_DBLCLICK;
extern const UINT RUZA_GRID_ON_HIDE_COLUMNCHOOSER;
extern const UINT RUZA_GRID_FIND_RESULT;

// The virtual-mode data callback: fills the request, TRUE when it did.
typedef BOOL (*RUZA_GRID_CALLBACK)(RUZA_GRID_DISPINFO* pDispInfo, LPARAM lParam);

class CRuzaGridCtrl : public CRuzaWnd, public CRuzaColorBarGrid {
    DECLARE_DYNAMIC(CRuzaGridCtrl)
public:
    // Ids of the grid's children, tool, timer and commands.
    static constexpr UINT kVertScrollBarId = 2;
    static constexpr UINT kHorzScrollBarId = 3;
    static constexpr UINT_PTR kHeaderToolId = 1;    // the header's tooltip
    static constexpr UINT_PTR kClickTimerId = 1;    // a pending click (200 ms)
    static constexpr UINT kClearFilterBarCommand = 101;
    static constexpr UINT kAdjustLayoutCommand = 102;
    // Mode bits of SetCurSel.
    static constexpr DWORD kSelAll = 0x001;           // one range over everything
    static constexpr DWORD kSelWholeRows = 0x002;     // the range spans all visible columns
    static constexpr DWORD kSelWholeColumns = 0x004;  // the range spans all rows
    static constexpr DWORD kSelEnable = 0x008;        // enables new, extend, add and toggle
    static constexpr DWORD kSelMoveActive = 0x010;    // only moves the item inside the selection
    static constexpr DWORD kSelEnable2 = 0x020;       // as kSelEnable
    static constexpr DWORD kSelExtendLast = 0x040;    // extends the last range (drags)
    static constexpr DWORD kSelNew = 0x080;           // a new selection
    static constexpr DWORD kSelExtend = 0x100;        // Shift: extends from the current item
    static constexpr DWORD kSelAdd = 0x200;           // Ctrl: adds a range
    static constexpr DWORD kSelToggle = 0x400;        // Ctrl that toggles
    // The edit reason for which GetInplaceEditSelFlags selects the whole
    // editor text.
    static constexpr DWORD kReasonSelectAll = 0x80000;
    // Bits of the header flags (EnableHeader, m_dwHeaderFlags).
    static constexpr DWORD kHeaderDragItems = 0x1;      // header items move by dragging
    static constexpr DWORD kHeaderDragOutHides = 0x2;   // an item dragged out hides its column
    static constexpr DWORD kHeaderClickSorts = 0x4;     // a click sorts by the column
    static constexpr DWORD kHeaderClickSelects = 0x8;   // a click selects the column
    static constexpr DWORD kHeaderUnused = 0x100;       // read by nothing; cleared by the default
    // Bits of the row-header flags (SetRowHeaderFlags, m_dwRowHeaderFlags).
    static constexpr DWORD kRowHeaderDragSelected = 0x1;  // a click on a selected row keeps it (a drag starts)
    static constexpr DWORD kRowHeaderClickSelects = 0x8;  // a click selects the row

    CRuzaGridCtrl();
    ~CRuzaGridCtrl() override;

    // ---- rows and columns
    int AddRow(CRuzaGridRow* pRow, BOOL bRedraw = TRUE);
    int InsertRowBefore(int nPos, CRuzaGridRow* pRow, BOOL bRedraw = TRUE);
    int InsertRowAfter(int nPos, CRuzaGridRow* pRow, BOOL bRedraw = TRUE);
    BOOL RemoveRow(CRuzaGridRow* pRow, BOOL bRedraw = TRUE);
    BOOL RemoveRowAt(POSITION pos, BOOL bRedraw = TRUE);
    void RemoveAll();
    CRuzaGridRow* GetRow(int nId) const;
    // The rows GetRow gives for the ids nFirst .. nLast, found in one walk;
    // FALSE when one of them is missing.
    BOOL GetRowsById(int nFirst, int nLast, std::vector<CRuzaGridRow*>& rows) const;
    int GetRowCount(BOOL bIncludeAutoGroups = FALSE) const;
    int InsertColumn(int nPos, LPCTSTR lpszColumn, int nWidth, int iImage = -1, BOOL bHideNameWithImage = TRUE);
    int GetColumnCount() const { return m_Columns.GetColumnCount(FALSE); }
    int GetColumnItemFlag(int nColumn) const { return m_Columns.GetColumnItemFlag(nColumn); }
    // Shows or hides the header; flags -1 stand for every behaviour but
    // column selection by click.
    void EnableHeader(BOOL bHeader = TRUE, DWORD dwFlags = (DWORD)-1);
    BOOL IsRowHeaderEnabled() const { return m_bRowHeader; }
    void SetImageList(CImageList* pImages) { m_pImages = pImages; }
    CImageList* GetImageList() const { return m_pImages; }
    const CRuzaGridRowList& GetRows() const { return m_lstRows; }
    const CRuzaGridRowList& GetTerminalRows() const { return m_lstTerminalRows; }

    // ---- edit reasons
    BOOL SetEditReason(DWORD dwReason, BOOL bShift = FALSE, BOOL bCtrl = FALSE);
    void ClearEditReason() { m_dwBeginEditReason = 0; }
    BOOL SetEndEditReason(DWORD dwReason, BOOL bShift = FALSE, BOOL bCtrl = FALSE);
    void ClearEndEditReason() { m_dwEndEditReason = 0; }

    // Removal of the rows of a display index with their descendants: the
    // rows are collected once each, then removed.
    void CollectRowForRemoval(int nRow, CList<POSITION, POSITION>& lstPos, CRuzaGridRowList& lstRows);
    int RemoveRows(CList<POSITION, POSITION>& lstPos, CRuzaGridRowList& lstRows);

    // ---- current item and the selection queries
    CRuzaGridRow* GetCurSel() const;
    CRuzaGridItem* GetCurSelItem(CRuzaGridRow* pRow = NULL) const;
    CRuzaGridItemID GetCurSelItemID() const { return m_idActive; }
    BOOL IsRowSelected(int nRow, BOOL bWholeRow = FALSE) const;
    BOOL IsColumnSelected(int nColumn, BOOL bWholeColumn = FALSE) const;
    BOOL IsAllSelected() const;
    int GetSelectionCount() const { return m_selection.GetCount(); }
    BOOL GetSelection(int nIndex, CRuzaGridRange& range) const;

    // ---- layout, metrics, fonts and zoom
    void SetScale(double dblScale, BOOL bNotify = TRUE, int nAnchorX = 0, int nAnchorY = 0);
    HFONT GetDefaultFont() const;
    // Selects the grid's font (the printer font while printing) and returns
    // the previous one. (Other code of the layer calls it SetCurrFont.)
    HFONT SelectGridFont(CDC* pDC);
    HFONT SetCurrFont(CDC* pDC) { return SelectGridFont(pDC); }
    CFont* GetBoldFont(BOOL bScaled = TRUE);
    CFont* GetUnderlineFont(BOOL bScaled = TRUE);
    // The bands above the first and below the last row.
    CRect GetTopAreaRect() const;
    CRect GetBottomAreaRect() const;

    // ---- scrolling and row counting
    void SetScrollSizes();
    int GetExtraRowsHeight();
    int GetPageRowRange(int* pnFirst, int* pnLast, int nStart = 0);
    int GetTotalRowCount(BOOL bShownOnly);
    int GetRowCountInRange(int nFrom, int nTo, BOOL bShownOnly);
    int GetGroupRowCount(BOOL bShownOnly);
    int GetGroupRowCountInRange(int nFrom, int nTo, BOOL bShownOnly);
    int OffsetRowIndex(int nIndex, int nCount, BOOL bForward);
    BOOL IsRowShown(CRuzaGridRow* pRow) const;
    void EnsureColumnVisible(int nColumn);

    // ---- drawing services of rows, items and header items
    // Draws a text and answers whether it was cut (too wide for one line,
    // or too many lines for the height).
    BOOL DrawClippedText(CDC* pDC, CString strText, CRect rect, UINT nFormat, LPCRECT lpClipRect = NULL,
                         BOOL bNoMeasure = FALSE);
    COLORREF GetGroupTextColor() const;
    // The merged ranges met while drawing rows, drawn after them.
    void AddMergedItemToDraw(CRuzaGridItem* pItem);
    void DrawMergedItems(CDC* pDC);
    CRect CalcMergedRect(const CRuzaGridRange& range, const CRuzaGridItemID& id);

    // ---- window services
    CString GetColumnName(int nColumn) const;
    BOOL IsColumnTextHidden(int nColumn) const { return m_Columns.IsColumnTextHidden(nColumn); }
    void ShowColumnsChooser(BOOL bShow = TRUE, BOOL bVMStyle = FALSE);
    BOOL IsColumnsChooserVisible() const;
    CRuzaToolBarImages* GetColumnIconSet(int nColumn, CRuzaGridDataStateIconSet*& pSet) const;
    RUZA_GRID_COLOR_DATA::ColorData* GetColumnColorData(int nColumn) const;
    void DeleteColumnIconSets();
    void DeleteColumnColorData();
    // The row of a display index in virtual mode, made through the cache.
    // The row lives until a later lookup trims the cache: use it at once.
    CRuzaGridRow* GetCachedRow(int nIndex);

    // ---- notifications
    // (The owner window and NotifyOwner, which answers whether the grid
    // survived, come from CRuzaWnd.)
    // WM_NOTIFY to the owner; 0 when the owner is not a window.
    LRESULT SendNotifyMessage(NMHDR* pHeader, int nCode);
    // Changes each time rows or items are deleted: a caller that held rows
    // across a notification compares it and fetches them again by id.
    DWORD GetRowSetVersion() const { return m_dwRowSetVersion; }
    // Taken before anything is sent to the owner: IsAlive answers whether
    // the grid lives on, Survived also that no row or item of it was
    // deleted since (the row-set version is its token).
    CRuzaWindowGuard GuardRowSet() const { return CRuzaWindowGuard(this, &m_dwRowSetVersion); }
    // Drops every pointer the grid holds to an item about to be deleted,
    // ending its in-place edit first.
    void ForgetItem(CRuzaGridItem* pItem);
    // A row or item removed while the grid paints (by a painted item, or an
    // owner told from there) is deleted when the paint ends, since the
    // painting code may still be inside it. FALSE when not painting.
    BOOL DeferDeleteWhilePainting(CObject* pObject);

    // ---- selection: ranges, queries and the calls that change it
    BOOL SelectRow(int nRow, BOOL bRedraw = TRUE);
    BOOL SelectColumn(int nColumn, BOOL bRedraw = TRUE);
    // A whole row after sorting or filtering; no row clears the selection.
    void SelectRowAfterUpdate(CRuzaGridRow* pRow, BOOL bRedraw = TRUE);
    BOOL SelectAll(BOOL bRedraw = TRUE);
    BOOL IsItemInSelection(const CRuzaGridItemID& id);
    void UnionRange(CRuzaGridRange* pDst, const CRuzaGridRange* pSrc);
    // Makes the ranges of a whole-row selection disjoint before rows are
    // copied or removed; later ranges keep their rows.
    BOOL NormalizeSelectionList();
    // Empties the editable items of a range, asking once when bQuery.
    BOOL ClearRange(const CRuzaGridRange& range, BOOL bRedraw = TRUE, BOOL bQuery = FALSE, BOOL* pbAsked = NULL);
    // Whether every item of a range may be overwritten by a paste.
    BOOL CanReplaceRange(const CRuzaGridRange& range, BOOL bQuery = FALSE, BOOL* pbAsked = NULL,
                         BOOL bReplace = FALSE);
    int DoRemoveSelectedRows(BOOL bRedraw = TRUE);
    // Starts a new range at the id, or extends the last one to it.
    BOOL SelectRangeFromId(const CRuzaGridItemID& id, DWORD dwSelMode, BOOL bNewRange, BOOL bRedraw,
                           int nFirstColumn, int nFirstRow, int nLastColumn, int nLastRow);
    // Cuts the id out of every range that holds it.
    BOOL DeselectItemFromRanges(const CRuzaGridItemID& id, DWORD dwSelMode, BOOL bRedraw, int nFirstColumn,
                                int nFirstRow, int nLastColumn, int nLastRow);

    // ---- range tests, range selection and range rectangles
    BOOL IsValidItemID(const CRuzaGridItemID& id);
    BOOL IsItemInRange(const CRuzaGridRange& range, const CRuzaGridItemID& id);
    // The range's two column indexes as display positions; FALSE leaves it.
    BOOL RangeToDisplayOrder(CRuzaGridRange& range);
    void SelectRange(const CRuzaGridRange& range, BOOL bSelect, BOOL bRedraw);
    void SelectRowItemsInRange(CRuzaGridRow* pRow, const CRuzaGridRange& range, BOOL bSelect, BOOL bRedraw);
    // The bounding box of the range's corner items (its rows need not be
    // shown).
    CRect GetRangeRect(const CRuzaGridRange& range, BOOL bWithRowParts);
    void AddRowRangeRect(CRuzaGridRow* pRow, const CRuzaGridRange& range, CRect& rect, BOOL bItemsOnly);
    void UnionRectNormalized(CRect& rect, const CRect& rectAdd);
    void InvalidateRange(const CRuzaGridRange& range);
    // Walks the shown rows of a range and, in display order, the visible
    // columns between its ends: the row-before callback, the item callback
    // for each item, then the row callback; any callback may be empty.
    void ForEachInRange(const CRuzaGridRange& range,
                        const std::function<void(const CRuzaGridRange&, CRuzaGridRow*)>& onRowBefore,
                        const std::function<void(CRuzaGridRow*)>& onRow,
                        const std::function<void(CRuzaGridItem*)>& onItem);
    // The visible columns ForEachInRange walks, in display order.
    void ForEachColumnInRange(const CRuzaGridRange& range, const std::function<void(int)>& onColumn);

    // ---- the clipboard: each puts one form on the open clipboard and
    // answers its block, NULL when memory ran out or the clipboard refused
    // it (the block is freed then)
    HGLOBAL CopyHTMLToClipboard(LPCTSTR lpszHTML, size_t nLength);
    HGLOBAL CopyTextToClipboard(LPCTSTR lpszText, size_t nLength);
    // The selection as the serialize manager's private data.
    HGLOBAL CopyDataToClipboard(BOOL bCut);
    // Pastes the serialize manager's data of a data object at a cell.
    BOOL PasteFromDataObject(COleDataObject* pDataObject, int nRow, int nColumn, BOOL bUpdateNow);

    // ---- drag and drop feedback
    // For whole-row data: 1 when the point lies below the middle of the
    // row (insert after it), else 0; 2 for cell ranges.
    int GetInsertPosition(CPoint point, CRuzaGridRow* pRow);
    void UpdateDropFrame();
    void HideDropFrame();
    void UpdateInsertMarker();
    void HideInsertMarker();
    void SetDragMarkerRect(const CRect& rect) { m_rectDragMarker = rect; }
    BOOL IsDragInside() const { return m_bDragInside; }
    DROPEFFECT GetDropEffect() const { return m_dropEffect; }

    // ---- merged areas met by a selection
    // Widens the range to whole merged areas; TRUE when it changed.
    BOOL ExtendRangeToMerged(CRuzaGridRange& range);
    int CollectMergedRanges(const CRuzaGridRange& range, CList<CRuzaGridRange, const CRuzaGridRange&>& lstRanges);
    void CollectRowMergedRanges(CRuzaGridRow* pRow, const CRuzaGridRange& range,
                                CList<CRuzaGridRange, const CRuzaGridRange&>& lstRanges);
    // The merged range of a cell (the item is looked up when NULL); NULL
    // when the cell is not merged.
    CRuzaGridRange* GetMergedRange(int nRow, int nColumn, CRuzaGridItem* pItem, CRuzaGridRange& range);

    // ---- hit tests
    CRuzaGridRow* HitTest(CPoint pt, CRuzaGridItemID& id, CRuzaGridItem*& pItem, int* pnArea = NULL,
                          BOOL bIgnoreListRect = FALSE);

    // ---- input: the click on an item's value, keyboard moves
    // The click on an item's value or button: starts editing when allowed,
    // then passes the click on. (Other code of the layer calls it
    // ProcessItemClick.)
    BOOL DoClickValue(CRuzaGridItem* pItem, UINT uiMsg, CPoint pt, BOOL bNotLastSel, BOOL bOnButton);
    // Moves the current item by sending the grid arrow keys with Shift and
    // Ctrl taken as up; TRUE when it changed.
    BOOL GoToNextItem(DWORD dwFlags);
    BOOL IsShiftDown() const;
    BOOL IsCtrlDown() const;
    // The SetCurSel mode of a click with the modifiers read now; 0 for an
    // empty id.
    DWORD GetClickSelMode(const CRuzaGridItemID& id) const;
    // The mode of a click with Shift and Ctrl as given: a new selection,
    // Shift extends, Ctrl adds (or toggles).
    DWORD GetSelModeOf(BOOL bShift, BOOL bCtrl) const;
    // The SetCurSel mode of a selection action: kSelNew, kSelExtend, kSelAdd
    // or kSelAdd | kSelToggle, with the enable bit given (kSelEnable2 for
    // clicks, kSelEnable for keys).
    static DWORD GetSelModeOfAction(CRuzaSelectionRule::Action action, DWORD dwEnable);

    // Called by the destructor of the grid's rows: the row set changed,
    // and no posted record names the row's items.
    void OnRowDeleted(CRuzaGridRow* pRow);
    // No edit notification record, posted or not, names the item any more.
    void ForgetEditNotifications(CRuzaGridItem* pItem);

    // ---- message handlers of the input, selection and editing
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnRButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnRButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg LRESULT OnMouseLeave(WPARAM wParam, LPARAM lParam);
    afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
    afx_msg void OnCancelMode();
    afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg UINT OnGetDlgCode();
    afx_msg void OnSetFocus(CWnd* pOldWnd);
    afx_msg void OnKillFocus(CWnd* pNewWnd);
    afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
    afx_msg void OnSelectCombo();
    afx_msg void OnCloseCombo();
    afx_msg void OnEditKillFocus();
    afx_msg void OnComboKillFocus();
    // The grid's own message that frees posted end-of-edit records.
    afx_msg LRESULT OnEditNotifyDelivered(WPARAM wParam, LPARAM lParam);

    // ---- sorting, grouping and the display list
    BOOL IsGrouping() const { return m_Columns.GetGroupColumnCount() > 0; }
    BOOL IsMultipleSort() const { return m_Columns.IsMultipleSort(); }
    int InsertGroupColumn(int nPos, int nColumn);
    BOOL RemoveGroupColumn(int nColumn);
    BOOL RemoveSortColumn(int nColumn);
    void SetSortContext(int* pColumns, int nColumns, int nGroupColumns);
    BOOL GetSortContext(int*& pColumns, int& nColumns, int& nGroupColumns) const;
    // Frees automatic group rows: 1 keeps them for the rebuild that
    // follows, 2 frees those of the previous build, 0 frees every one.
    void CleanUpAutoGroups(int nKind);
    BOOL IsVariableRowHeight() const { return m_bVariableRowHeight; }
    void InitRowItems(CRuzaGridRow* pRow, int nColumns);
    int GetGroupByItemRect(int nPos, CRect& rect, CDC* pDC);

    // ---- merged cells met while laying rows out
    void MarkMergedItemVisible(const CRect& rect, CRuzaGridItem* pItem);
    // Brings the merged ranges queued by the row layout up to date. (Other
    // code of the layer calls it UpdateMergedItems.)
    void LayoutMergedItems();

    // ---- state read by the items, rows, looks and owners
    const RUZA_GRID_COLOR_DATA& GetColorTheme() const { return m_ColorData; }
    COLORREF GetAlternateRowColor() const { return m_clrAlternateRow; }
    BOOL IsFocused() const { return m_bFocused; }
    BOOL IsControlBarColors() const { return m_bControlBarColors; }
    // Never changed in this system.
    BOOL IsGroupStyle() const { return FALSE; }
    BOOL IsVMMode() const { return m_bVMMode; }
    BOOL IsPrinting() const { return m_bIsPrinting; }
    CDC* GetPrintDC() const { return m_pPrintDC; }
    BOOL IsVirtualMode() const { return m_bVirtualMode; }
    double GetScale() const { return m_dblScale; }
    void SetTrueFalseTexts(LPCTSTR lpszTrue, LPCTSTR lpszFalse);
    const CString& GetTrueText() const { return m_strTrue; }
    const CString& GetFalseText() const { return m_strFalse; }
    void SetReadOnly(BOOL bReadOnly = TRUE) { m_bReadOnly = bReadOnly; }
    void SetItemClass(int nColumn, CRuntimeClass* pClass);
    void SetDefaultItemClass(CRuntimeClass* pClass) { m_pDefaultItemClass = pClass; }
    // While set, a changed item is not painted at once (UpdateWindow) but
    // with the next paint.
    void SetNoUpdateWindow(BOOL bNoUpdate) { m_bNoUpdateWindow = bNoUpdate; }
    BOOL IsNoUpdateWindow() const { return m_bNoUpdateWindow; }
    // The owned icon set of a column's state icons (replacing one deletes
    // the old set).
    void SetColumnIconSet(int nColumn, CRuzaGridDataStateIconSet* pSet);

    // ---- one field each: the layout, the scroll state, the options, the
    // current pointers and the grid's children, read by owners and tests;
    // the setters set the field alone, without the layout or the redraw
    // that the grid's own operations add
    const CRect& GetListRect() const { return m_layout.GetListRect(); }
    const CRect& GetHeaderRect() const { return m_layout.GetHeaderRect(); }
    void SetDropFrameRect(const CRect& rect) { m_rectDropFrame = rect; }
    int GetRowHeight() const { return m_nRowHeight; }
    void SetRowHeight(int nHeight) { m_nRowHeight = nHeight; }
    int GetButtonWidth() const { return m_nButtonWidth; }
    int GetEditTopMargin() const { return m_nEditTopMargin; }
    int GetEditLeftMargin() const { return m_nEditLeftMargin; }
    int GetBottomAreaHeight() const { return m_nBottomAreaHeight; }
    int GetVertScrollOffset() const { return m_layout.GetVertOffset(); }
    int GetVirtualRowCount() const { return m_nVirtualRows; }
    int GetWheelStep() const { return m_nWheelStep; }
    double GetMaxScale() const { return m_dblMaxScale; }
    int GetHeaderPressedColumn() const { return m_nHeaderPressedColumn; }
    int GetDraggedHeaderColumn() const { return m_nDraggedHeaderColumn; }
    DWORD GetHeaderFlags() const { return m_dwHeaderFlags; }
    DWORD GetRowHeaderFlags() const { return m_dwRowHeaderFlags; }
    void SetFocused(BOOL bFocused) { m_bFocused = bFocused; }
    void SetControlBarColors(BOOL bBarColors) { m_bControlBarColors = bBarColors; }
    void SetAlternateRowColor(COLORREF clr) { m_clrAlternateRow = clr; }
    void SetRowHeader(BOOL bRowHeader) { m_bRowHeader = bRowHeader; }
    void SetGroupByBox(BOOL bGroupByBox) { m_grouping.m_bGroupByBox = bGroupByBox; }
    BOOL IsSingleSel() const { return m_bSingleSel; }
    BOOL IsLineNumbers() const { return m_bLineNumbers; }
    void SetLineNumbers(BOOL bLineNumbers) { m_bLineNumbers = bLineNumbers; }
    BOOL IsEditFirstClick() const { return m_bEditFirstClick; }
    BOOL IsCtrlToggles() const { return m_bCtrlToggles; }
    BOOL IsLiveResize() const { return m_bLiveResize; }
    BOOL IsShowInPlaceToolTip() const { return m_bShowInPlaceToolTip; }
    BOOL IsSelectionBorder() const { return m_bSelectionBorder; }
    BOOL IsHighlightActiveItem() const { return m_bHighlightActiveItem; }
    BOOL IsUseSortableArray() const { return m_bUseSortableArray; }
    BOOL IsReadOnly() const { return m_bReadOnly; }
    BOOL IsFilter() const { return m_filtering.m_bFilter; }
    void SetFilter(BOOL bFilter) { m_filtering.m_bFilter = bFilter; }
    void SetPrinting(BOOL bPrinting) { m_bIsPrinting = bPrinting; }
    // ---- printing: the host's printer DC
    void SetPrintDC(CDC* pDC) { m_pPrintDC = pDC; }
    // ---- end of printing accessors
    COLORREF GetPrintTextColor() const { return m_clrPrintText; }
    CRuzaGridItem* GetSelItem() const { return m_pSelItem; }
    CImageList* GetHeaderImageList() const { return m_pHeaderImages; }
    CToolTipCtrl* GetToolTipCtrl() const { return m_pToolTip; }
    void SetSerializeManager(CRuzaGridSerializeManager* pManager) { m_pSerializeManager = pManager; }
    CRuzaGridColumnChooser* GetColumnChooser() const { return m_pColumnChooser; }
    CRuzaGridFindDlg* GetFindDlg() const { return m_finding.m_pFindDlg; }
    const RUZA_GRID_PRINT_STATE& GetPrintState() const { return m_PrintState; }
    void SetVMMode(BOOL bVMMode) { m_bVMMode = bVMMode; }
    // A press on a selected item, or on the selection frame's border, arms
    // a drag of the selection.
    BOOL IsDragSelectedItems() const { return m_bDragSelectedItems; }
    BOOL IsDragSelectionFrame() const { return m_bDragSelectionFrame; }
    void SetDragSelectionFrame(BOOL bDrag) { m_bDragSelectionFrame = bDrag; }

    // ---- filter bar, header drag windows and column chooser: switches,
    // setters and the queries the windows, owners and tests use
    // Shows the filter bar with an edit per column (lpszPrompt while empty)
    // and the clear button, or removes them with every filter text.
    void EnableFilterBar(BOOL bEnable = TRUE, LPCTSTR lpszPrompt = NULL);
    void EnableFilterMenu(BOOL bEnable = TRUE, UINT uiMenuResId = 0, UINT uiCommand = 0);
    // Header filter buttons and the column filter: the filter object is made
    // on first use (CreateFilter) and hides a row when any of its records
    // does. Off, the buttons go and every row shows; the records stay.
    void EnableColumnFilter(BOOL bEnable = TRUE, BOOL bSingleColumn = FALSE);
    CRuzaGridFilter* GetColumnFilterObject() const { return m_filtering.m_pFilter; }
    // Opens the column's filter drop-down on the record (the filter
    // object's record for the column when NULL) listing lstValues (the
    // column's sorted distinct labels when empty), at x, y in screen
    // coordinates (under the column's header button when both are -1).
    // Closes the filter drop-down already open. FALSE when nothing opened.
    BOOL ShowFilterPopupMenu(HMENU hMenu, UINT nCmd, int nColumn, RUZA_FILTER_COLUMN_INFO* pRecord,
                             CStringList& lstValues, int x = -1, int y = -1);
    BOOL IsFilterMenu() const { return m_filtering.m_bFilterMenu; }
    UINT GetFilterMenuResId() const { return m_filtering.m_uiFilterMenuResId; }
    UINT GetFilterMenuCommand() const { return m_filtering.m_uiFilterMenuCmd; }
    void SetFilterCallback(RUZA_GRID_FILTER_CALLBACK pfnCallback, LPARAM lParam);
    void SetFilterBarIgnoreCase(BOOL bIgnoreCase);
    BOOL IsFilterBarIgnoreCase() const { return m_filtering.m_bFilterBarIgnoreCase; }
    // The column's filter text as stored (lower case when case is
    // ignored); empty when none.
    CString GetColumnFilterText(int nColumn) const;
    // Focus to a column's edit (to the grid when it is hidden).
    void SetFilterBarFocus(int nColumn);
    // Focus to the active column's edit, else the first visible column's.
    void SetFocusToFilterBar();
    // The drop marker, made on first use, centred on a screen point.
    void ShowDropMarker(int x, int y);
    void HideDropMarker();
    BOOL IsDropMarkerShown() const;
    // Refills the chooser's list of hidden columns.
    void UpdateColumnsChooser();
    // A drag image or drop marker window going away: the grid forgets it.
    void OnAuxWindowDestroyed(CWnd* pWnd);
    BOOL IsDragFromGroupByBox() const { return m_bDragFromGroupByBox; }
    BOOL IsDragFromColumnChooser() const { return m_bDragFromColumnChooser; }
    void SetDragHeaderStart(CPoint pt) { m_ptDragHeaderStart = pt; }
    void SetColumnChooserRect(const CRect& rect) { m_rectColumnChooser = rect; }
    void SetColumnChooserVisibleFlag(BOOL bVisible) { m_bColumnChooserVisible = bVisible; }
    BOOL IsColumnChooserVMStyle() const { return m_bColumnChooserVMStyle; }
    // The text the chooser shows while no column is hidden (its own
    // default when empty).
    const CString& GetColumnChooserEmptyText() const { return m_strColumnChooserEmptyText; }
    const CString& GetColumnChooserTitle() const { return m_strColumnChooserTitle; }
    void SetColumnChooserTitle(const CString& strTitle) { m_strColumnChooserTitle = strTitle; }

    // ---- message handlers
    afx_msg LRESULT OnGridAdjustLayout(WPARAM wParam, LPARAM lParam);
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnDestroy();
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnNcPaint();
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg LRESULT OnSetFont(WPARAM wParam, LPARAM lParam);
    afx_msg HFONT OnGetFont();
    afx_msg void OnSettingChange(UINT uFlags, LPCTSTR lpszSection);
    afx_msg void OnSysColorChange();
    afx_msg void OnStyleChanged(int nStyleType, LPSTYLESTRUCT lpStyleStruct);
    afx_msg void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    afx_msg void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    afx_msg BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt);
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg LRESULT OnPrintClient(CDC* pDC, UINT nFlags);
    afx_msg LRESULT OnUpdateToolTips(WPARAM wParam, LPARAM lParam);
    afx_msg BOOL OnNeedToolTipText(UINT nId, NMHDR* pNMH, LRESULT* pResult);
    afx_msg LRESULT OnSetControlVMMode(WPARAM wParam, LPARAM lParam);
    afx_msg void OnAdjustLayoutCommand();
    afx_msg void OnClearFilterBarCommand();

    // ---- virtual operations, in their slot order after those of the window base
    void PreSubclassWindow() override;
    CScrollBar* GetScrollBarCtrl(int nBar) const override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    BOOL UpdateAccChildData(long childId) override;
    using CRuzaWnd::NotifyAccFocus;

    virtual void InitRowHeaderWidth();
    virtual CRuzaGridFilter* CreateFilter();
    virtual int GetColumnValuesList(int nColumn, CStringList& lstValues, BOOL bSorted, BOOL bVisibleOnly);
    virtual void SetColumnFilterText(int nColumn, const CString& strFilter);
    virtual void ClearFilterBar();
    virtual void SetFilterBarActiveColumn(int nColumn);
    virtual void MoveFilterBarFocus(BOOL bPrevious);
    virtual void SetSortColumn(int nColumn, BOOL bAscending = TRUE, BOOL bAdd = FALSE);
    virtual void ToggleSortColumn(int nColumn);
    virtual BOOL IsSorting() const;
    virtual BOOL IsMarkSortedColumn() const { return m_bMarkSortedColumn; }
    virtual CRuzaGridColumnsInfo& GetColumnsInfo() { return m_Columns; }
    virtual const CRuzaGridColumnsInfo& GetColumnsInfo() const { return m_Columns; }
    virtual BOOL SetCurSel(CRuzaGridItemID idItem, DWORD dwSelMode = 0x88, BOOL bRedraw = TRUE);
    virtual void EnsureVisible(CRuzaGridRow* pRow, BOOL bExpandParents = FALSE);
    virtual void OnCloseColorPopup();
    virtual void OnSelectColor(COLORREF clr);
    virtual void OnItemChanged(CRuzaGridItem* pItem, int nRow, int nColumn);
    virtual BOOL OnBeginDrag(CPoint pt);
    virtual BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    virtual CRuzaGridRow* CreateGroupRow(CString strName);
    virtual CRuzaGridRow* CreateRow(int nColumns);
    virtual CRuzaGridRow* CreateRowObject();
    virtual CRuzaGridCaptionRow* CreateCaptionRow(CString strCaption);
    virtual CRuzaGridRow* CreateMultiLineRow(int nLines);
    virtual CRuzaGridItem* CreateItem(int nRow, int nColumn);
    virtual BOOL CanReplaceItem(int nRow, int nColumn, CRuntimeClass* pSourceClass) { return TRUE; }
    virtual void OnRowsRepositioned() {}
    virtual void OnChangeSelection(CRuzaGridRow* pNewRow, CRuzaGridRow* pOldRow) {}
    virtual BOOL EditItem(CRuzaGridRow* pRow, LPPOINT lptClick = NULL);
    virtual void OnClickButton(CPoint pt);
    virtual BOOL EndEditItem(BOOL bUpdateData = TRUE);
    virtual BOOL CanAcceptEditValue(CRuzaGridRow* pRow) { return TRUE; }
    virtual BOOL OnDrawRow(CDC* pDC, CRuzaGridRow* pRow);
    virtual void CalcRowsTotalRect(CRect& rect);
    virtual void AdjustLayout();
    virtual BOOL IsCustomRowNameDrawn() const { return FALSE; }
    virtual CRect GetCustomAreaRect() const { return CRect(0, 0, 0, 0); }
    virtual int GetExtraHierarchyOffset() const;
    virtual int GetGroupingOffset() const;
    virtual int GetHierarchyLevelOffset() const { return m_nBaseHeight; }
    virtual int GetHierarchyLevelOffset(int nLevel) const { return m_nBaseHeight; }
    virtual void CreatePrinterFonts(CDC* pDC, CPrintInfo* pInfo);
    virtual void DeletePrinterFonts(CDC* pDC, CPrintInfo* pInfo);
    virtual void OnPrint(CDC* pDC, CPrintInfo* pInfo);
    virtual void PrintHeader(CDC* pDC, CPrintInfo* pInfo);
    virtual void PrintFooter(CDC* pDC, CPrintInfo* pInfo);
    virtual CRect GetPrintMargins(CDC* pDC, CPrintInfo* pInfo);
    virtual void OnBeginPrinting(CPrintInfo* pInfo, int nFirstRow, int nLastRow);
    virtual int PreparePrinting(CDC* pDC, CPrintInfo* pInfo);
    virtual void PrintRows(CDC* pDC, CPrintInfo* pInfo);
    virtual int CalcPrintPages(CDC* pDC, CPrintInfo* pInfo);
    virtual int CalcPageColumns(CRuzaGridPage& page, int nLeft, int nTop, int nRight, int nBottom);
    virtual BOOL IsColumnPageBreak(int nColumn) { return FALSE; }
    virtual BOOL CanClipColumnOnPrint(int nColumn) { return m_bClipColumnOnPrint; }
    virtual BOOL PrintRow(CDC* pDC, CPrintInfo* pInfo, CRuzaGridRow* pRow);
    // Header drag hooks: hide a column dragged into the group-by box.
    virtual BOOL HideColumnOnGroup(int nColumn) { return FALSE; }
    virtual BOOL IsHeaderDragOutAllowed(int nColumn) { return (m_dwHeaderFlags & kHeaderDragOutHides) != 0; }
    virtual BOOL CanChangeColumnOrder(int nNewPos, int nOldPos) { return TRUE; }
    virtual BOOL CanHideColumn(int nColumn) { return TRUE; }
    virtual CRuzaGridRow* ReadRowFromArchive(CArchive& ar, int nRow);
    virtual CRuzaGridItem* ReadItemFromArchive(CArchive& ar, int nRow, int nColumn);
    virtual BOOL PasteItemFromArchive(CArchive& ar, CRuzaGridRow* pRow, int nColumn, BOOL bCheckOnly);
    virtual BOOL AddItemFromArchive(CArchive& ar, CRuzaGridRow* pRow, int nColumn, BOOL bCheckOnly);
    // Makes the grid's serialize manager and keeps it (one that exists is
    // kept); FALSE when none could be made.
    virtual BOOL CreateSerializeManager();
    virtual DROPEFFECT OnDragEnter(COleDataObject* pDataObject, DWORD dwKeyState, CPoint point);
    virtual void OnDragLeave();
    virtual DROPEFFECT OnDragOver(COleDataObject* pDataObject, DWORD dwKeyState, CPoint point);
    virtual BOOL OnDrop(COleDataObject* pDataObject, DROPEFFECT dropEffect, CPoint point);
    virtual DROPEFFECT OnDragScroll(DWORD dwKeyState, CPoint point);
    virtual BOOL LoadState(LPCTSTR lpszProfileName = NULL, int nIndex = -1, UINT uiID = (UINT)-1);
    virtual BOOL SaveState(LPCTSTR lpszProfileName = NULL, int nIndex = -1, UINT uiID = (UINT)-1);
    virtual void ExportRangeToHTML(CString& strHTML, const CRuzaGridRange& range, DWORD dwFlags);
    virtual void ExportToHTML(CString& strHTML, DWORD dwFlags);
    virtual void ExportRowToHTML(CRuzaGridRow* pRow, CString& strHTML, DWORD dwFlags);
    // Escapes "&", "<" and ">" of cell texts and column names, so that an
    // exported text reads back as the grid holds it (a cell "&lt;" stays so).
    virtual void EscapeHTML(CString& strText);
    virtual void ExportRangeToText(CString& strText, const CRuzaGridRange& range, DWORD dwFlags);
    virtual void QuoteExportText(CString& strText, DWORD dwFlags);
    virtual CString GetExportSeparator(DWORD dwFlags);
    virtual BOOL Cut(DWORD dwFlags);
    virtual BOOL Copy(DWORD dwFlags);
    virtual BOOL Paste();
    virtual BOOL ClearSelection(BOOL bQuery = FALSE);
    virtual BOOL DeleteSelectedRows();
    virtual BOOL IsCutEnabled();
    virtual BOOL IsCopyEnabled();
    virtual BOOL IsPasteEnabled();
    virtual BOOL IsClearEnabled();
    virtual BOOL IsClearEnabled(BOOL bQuery);
    virtual BOOL ConfirmClearItems(CRuzaGridItem* pItem);
    virtual BOOL ConfirmReplaceItems(CRuzaGridItem* pItem);
    virtual BOOL CopyHTML();
    virtual BOOL ShowFindDialog(BOOL bFindOnly = TRUE);
    virtual void CloseFindDialog();
    virtual BOOL FindText(const CString& strText, DWORD dwDialogFlags, DWORD dwSearchFlags);
    // Called with the last search text just before the find dialog is made.
    virtual void PrepareFindText(CString& strText) {}
    virtual void OnTextNotFound(LPCTSTR lpszText);
    virtual void OnTextFound(LPCTSTR lpszText, int nRow, int nColumn);
    virtual void NotifyAllItems();
    virtual void InitSettings();
    virtual void InitCtrl();
    virtual void InitColors();
    virtual void CleanUpColors();
    virtual void CalcSizes();
    virtual COLORREF OnFillBackground(CDC* pDC, CRect rect);
    virtual COLORREF OnFillSelectionBackground(CDC* pDC, CRect rect);
    virtual void OnDrawLeftOffset(CDC* pDC, CRect rect, CRuzaGridRow* pRow, BOOL bDrawLine);
    virtual BOOL IsEvenRow(const int& nRow) const;
    virtual void OnDraw(CDC* pDC);
    virtual void OnDrawRowsArea(CDC* pDC);
    virtual void OnDrawGroupByBox(CDC* pDC, CRect rect);
    virtual void OnDrawHeader(CDC* pDC);
    virtual void OnDrawSortArrow(CDC* pDC, CRect rect, BOOL bAscending);
    virtual void OnFillHeaderBackground(CDC* pDC, CRect rect);
    virtual void OnDrawHeaderItem(CDC* pDC, CRect rect, int nColumn);
    virtual void OnFillRowHeaderBackground(CDC* pDC, CRect rect);
    virtual void OnDrawRowHeaderItem(CDC* pDC, CRuzaGridRow* pRow);
    virtual void OnDrawSelectAllArea(CDC* pDC);
    virtual void OnDrawLineNumber(CDC* pDC, CRuzaGridRow* pRow, CRect rect, BOOL bSelected, BOOL bPressed);
    virtual void OnDrawFilterBar(CDC* pDC);
    virtual void OnFillTopArea(CDC* pDC);
    virtual void OnFillBottomArea(CDC* pDC);
    virtual void OnDrawSelectionBorder(CDC* pDC);
    virtual void OnDrawDragMarker(CDC* pDC);
    virtual void OnDrawDropFrame(CDC* pDC);
    virtual void OnDrawHeaderItemContent(CDC* pDC, CRect rect, RUZA_GRID_HEADER_ITEM* pItem);
    virtual void OnPrintHeaderItem(CDC* pDC, CRect rect, CRect rectClip, RUZA_GRID_HEADER_ITEM* pItem);
    virtual void OnDrawHeaderPart(CDC* pDC, CRuzaGridHeaderDrawParams& params);
    virtual void OnFillHeaderPart(CDC* pDC, CRuzaGridHeaderDrawParams& params);
    virtual void GetHeaderPartBorders(CRect& rectInner, CRect& rectOuter, const CRuzaGridHeaderDrawParams& params);
    virtual CRect CalcSelectionFrame();
    virtual BOOL OnPrintPageHeader(CDC* pDC, CPrintInfo* pInfo, CRect* pRect) { return FALSE; }
    virtual BOOL OnPrintPageFooter(CDC* pDC, CPrintInfo* pInfo, CRect* pRect) { return FALSE; }
    virtual CRect CalcGroupByBoxRect(CDC* pDC, const CRect& rectTotal);
    virtual CRect CalcHeaderRect(CDC* pDC, const CRect& rectTotal);
    virtual CRect CalcFilterBarRect(CDC* pDC, const CRect& rectTotal);
    virtual CRect CalcRowHeaderRect(CDC* pDC, const CRect& rectTotal);
    virtual CRect CalcSelectAllAreaRect(CDC* pDC, const CRect& rectTotal);
    virtual CRect CalcListRect(CDC* pDC, const CRect& rectTotal);
    virtual void InitPrintColors();
    virtual void PrintHeaderRow(CDC* pDC, CPrintInfo* pInfo);
    virtual void PrintRowHeader(CDC* pDC, CPrintInfo* pInfo, CRuzaGridRow* pRow);
    virtual void PrintSelectAllArea(CDC* pDC, CPrintInfo* pInfo);
    virtual void PrintLineNumber(CDC* pDC, CPrintInfo* pInfo, CRuzaGridRow* pRow, CRect rect);
    virtual void PrintPageRows(CDC* pDC, CPrintInfo* pInfo);
    virtual BOOL OnInplaceEditClipboardKey(UINT nKey);
    virtual BOOL CanResizeColumnsInList() { return TRUE; }
    virtual void OnHeaderDividerDblClick(int nColumn) {}
    virtual void OnColumnClick(int nColumn);
    virtual void GetColumnTooltip(int nColumn, CPoint pt, CString& strText);
    virtual BOOL IsRowFilteredOut(CRuzaGridRow* pRow);
    virtual BOOL IsFilterEnabled(int nColumn);
    virtual int GetSortArrowImage(int nColumn, BOOL bShowSort);
    virtual void OnDrawHeaderButton(CDC* pDC, CRect rectButton, int nColumn, BOOL bShowSort);
    virtual void OnHeaderButtonClick(int nColumn, CRect rectButton);
    virtual CRect GetHeaderButtonRect(CRect rectItem, int nColumn);
    virtual void GetHeaderTooltipText(int nColumn, CString& strText);
    virtual void OnSelectAllAreaClick();
    virtual void OnHeaderClick(int nColumn, CPoint pt, int nArea);
    virtual void OnRowHeaderClick(CRuzaGridRow* pRow, CPoint pt, CRect rect);
    virtual void OnRowHeaderSelectClick(CRuzaGridRow* pRow, CPoint pt, CRect rect);
    virtual void OnClickRowHeader(CRuzaGridRow* pRow, CRect rect) {}
    virtual void OnRowDblClk(CRuzaGridRow* pRow, CPoint pt, CRect rect);
    virtual int CompareItems(const CRuzaGridItem* pItem1, const CRuzaGridItem* pItem2);
    virtual int CompareRows(const CRuzaGridRow* pRow1, const CRuzaGridRow* pRow2, int nColumn);
    virtual int CompareGroup(const CRuzaGridRow* pRow1, const CRuzaGridRow* pRow2, int nColumn);
    virtual int CompareRowsBySortOrder(CRuzaGridRow* pRow1, CRuzaGridRow* pRow2);
    virtual BOOL CanGroupByColumn(int nColumn) { return TRUE; }
    virtual CString GetGroupName(int nColumn, CRuzaGridItem* pItem);
    virtual int GetGroupNumber(const CRuzaGridRow* pRow, int nColumn) { return -1; }
    virtual CString GetGroupNumberCaption(int nGroupNumber, int nColumn) { return CString(); }
    virtual BOOL GetGroupRowText(CRuzaGridRow* pRow, CString& strText);
    virtual void ReleaseMouseCapture();
    virtual BOOL CanEditOnFirstClick() const { return m_bEditFirstClick; }
    virtual BOOL IsEditable() const { return !m_bReadOnly; }
    virtual void OnBeforeVScroll(int nNewOffset, int nOldOffset) {}
    virtual void OnBeforeHScroll(int nNewOffset, int nOldOffset) {}
    virtual void OnAfterVScroll(int nNewOffset, int nOldOffset) {}
    virtual void OnAfterHScroll(int nNewOffset, int nOldOffset) {}
    virtual void OnBeginInplaceEdit(CRuzaGridItem* pItem);
    virtual void OnEndInplaceEdit(CRuzaGridItem* pItem);
    virtual void OnInplaceEditCreated(CRuzaGridItem* pItem, CWnd* pEdit) {}
    virtual BOOL IsSelectionKey(UINT nChar, UINT nRepCnt, UINT nFlags);
    virtual BOOL CanBeginInplaceEditOnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
    virtual BOOL CanEndInplaceEditOnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
    virtual BOOL OnInplaceEditKeyDown(CRuzaGridRow* pRow, MSG* pMsg);
    virtual DWORD GetInplaceEditSelFlags(CRuzaGridItem* pItem, DWORD dwReason);
    virtual void SetInplaceEditSel(DWORD dwFlags);
    virtual DWORD GetEditReasonCode(CRuzaGridItem* pItem, DWORD dwEndReason);
    virtual BOOL PrepareEmptyItemForEdit(int nRow, int nColumn, CRuzaGridItem* pItem);
    // The owner's answer to a coming change of cells.
    virtual LRESULT SendItemChangingNotify(const CRuzaGridRange& range, BOOL bSelect);
    virtual void SendItemChangedNotify(const CRuzaGridRange& range, BOOL bSelect);
    virtual void OnLayoutChanged() {}
    virtual void OnHideColumnChooser();
    virtual int GetMinColumnWidth(int nColumn) { return m_nBaseHeight; }
    virtual int OnGetColumnWidth(int nColumn) { return -1; }
    virtual BOOL IsRowFilteredByFilterBar(CRuzaGridRow* pRow);
    virtual BOOL IsItemFilteredOut(CRuzaGridItem* pItem, int nColumn, const CString& strFilter);
    virtual void OnFilterBarChanged(int nColumn);
    virtual CWnd* CreateFilterBarEdit(int nColumn, LPCTSTR lpszPrompt);
    virtual void RepositionFilterBar();
    virtual BOOL FindItem(CRuzaGridItemID& idFound, CRuzaGridRow* pRow, int nColumn, RUZA_GRID_FIND_PARAMS& params);
    virtual CRuzaGridItem* FindInRow(CRuzaGridRow* pRow, int& nColumn, int nStartColumn, RUZA_GRID_FIND_PARAMS& params);
    virtual CRuzaGridItem* FindInColumn(int nColumn, int& nRow, int nStartRow, RUZA_GRID_FIND_PARAMS& params);
    virtual BOOL IsItemTextMatch(CRuzaGridItem* pItem, RUZA_GRID_FIND_PARAMS& params);
    // Whether this grid matches cells and searches rows as the layer's
    // grids do (neither of the two above overridden), so that its searches
    // may read a copy of the labels instead of asking them row by row: TRUE
    // for the layer's own grid classes only; a derived grid that keeps both
    // may answer TRUE.
    virtual BOOL UsesDefaultCellSearch() const;
    virtual BOOL IsRowTextMatch(CRuzaGridRow* pRow, int* pnFound, int nStart, RUZA_GRID_FIND_PARAMS& params);
    virtual RUZA_GRID_FIND_PARAMS& InitFindParams(RUZA_GRID_FIND_PARAMS& params, DWORD dwDialogFlags,
                                                  DWORD dwSearchFlags);
    virtual void NotifyAccFocus(CRuzaBaseAccessibleObject* pObject, long nChild);
    virtual int HitTestGroupByBox(CPoint pt, CRect* pRect = NULL);
    virtual int GetGroupByInsertPos(CPoint pt, CPoint* pMarker = NULL);
    virtual CRuzaGridRow* HitTestRowHeader(CPoint pt, CRect* pRect = NULL);
    virtual BOOL HitTestSelectionFrame(CPoint pt);
    virtual BOOL IsSelectionBorderEnabled() const { return m_bSelectionBorder && !m_bWholeRowSel; }
    virtual void TrackColumnResize(int x);
    virtual BOOL ResizeColumn(int nColumn, int nWidth);
    virtual void TrackToolTip(CPoint point);
    virtual void ReposRows();
    virtual void ShiftItems(int dx, int dy);
    virtual void RebuildDisplayList();
    virtual void CreateBoldFont();
    virtual void CreateFonts();
    virtual void DeleteFonts();
    virtual void CalcEditMargins();
    virtual BOOL BeginDragHeaderItem(int nColumn, CRect rectItem, BOOL bFromGroupByBox = FALSE,
                                     BOOL bFromColumnChooser = FALSE);
    virtual BOOL DragHeaderItem(CPoint ptScreen);
    virtual BOOL StopDragHeaderItem(CPoint pt, BOOL bDrop);
    virtual BOOL SetDragStartPoint(CPoint pt);
    virtual BOOL DragItems(CPoint pt);
    virtual void StopDragItems();
    virtual void ResetDropRect();
    virtual BOOL DoDragOver(COleDataObject* pDataObject, DWORD dwKeyState, CPoint point);
    virtual BOOL DoDrop(COleDataObject* pDataObject, DROPEFFECT dropEffect, CPoint point);
    virtual BOOL BeginDragSelection();
    virtual BOOL DragSelection(CPoint pt);
    virtual void EndDragSelection();
    virtual BOOL SendDispInfo(RUZA_GRID_DISPINFO& dispInfo);
    virtual CRuzaGridRow* CreateVirtualRow(int nRowIndex);
    virtual CRuzaGridRow* CreateVirtualRowObject(RUZA_GRID_DISPINFO& dispInfo);
    virtual CRuzaGridItem* GetVirtualItemValue(RUZA_GRID_DISPINFO& dispInfo);

protected:
    // Drops the grid's pointers to the selected, last selected and
    // selecting rows and items.
    void ForgetSelectionPointers();
    // Before every row goes: the automatic groups, the terminal and merged
    // row lists, the selection pointers and the edited item.
    void ForgetRowSetPointers();
    // The strip left of a row's items that carries its indentation.
    CRect GetIndentStrip(CRuzaGridRow* pRow);
    // The rows of the selection bounds; FALSE when there are none.
    BOOL GetSelectionBounds(int& nFirstColumn, int& nFirstRow, int& nLastColumn, int& nLastRow);
    // The current row and item pointers of the active and anchor ids.
    void UpdateSelectionPointers();
    // Input: the pending click, the hot header, column resizing.
    void StartPendingClick(CPoint pt, BOOL bNotLastSel, BOOL bOnButton, BOOL bRowHeader);
    void DropPendingClick();
    void ResetHotHeader();
    void TrackHotHeader(CPoint point);
    void CancelColumnResize();
    void FinishColumnResize(CPoint point);
    // The left edge of a column relative to the list, scrolled unless
    // frozen; and the offsets that widen the first visible column.
    int GetColumnLeftOffset(int nColumn);
    int GetFirstColumnOffsets(int nColumn);
    BOOL PressOnDivider(CPoint point);
    void PressOnRows(CPoint point);
    // In-place editing: the mouse while an editor is open, the capture.
    BOOL RouteMouseToEditor(CRuzaGridRow* pRow, MSG* pMsg);
    void ReleaseEditCapture();
    void InvalidateSelection();
    // Keys: where a move starts, and the moves themselves.
    // The way a key moves: back (up, left, Home, Page Up) or forward (down,
    // right, End, Page Down). What it does to the selection is the rule's
    // action (CRuzaSelectionRule::ForKey): Replace, or Extend with Shift.
    enum class KeyWay { Back, Forward };
    struct CKeyBase;
    CKeyBase GetKeyBase(CRuzaSelectionRule::Action action);
    BOOL IsExpandEligible(CRuzaGridRow* pRow) const;
    void StartEditByKey(CRuzaGridRow* pRow, DWORD dwReason, DWORD dwSelReason, BOOL bOpenDropDown);
    BOOL OnSpaceKey();
    void LandOnRow(KeyWay way, CRuzaSelectionRule::Action action, int nScrollCode);
    void OnPageKey(KeyWay way, CRuzaSelectionRule::Action action);
    void OnHomeEndKey(KeyWay way, CRuzaSelectionRule::Action action);
    // bRealDownKey: the key pressed was VK_DOWN itself (Alt+Down opens a
    // drop-down; Right in whole-row mode moves only).
    void OnUpDownKey(KeyWay way, CRuzaSelectionRule::Action action, BOOL bRealDownKey);
    void OnLeftRightKey(KeyWay way, CRuzaSelectionRule::Action action);
    // The grid's own message that frees posted end-of-edit records.
    static const UINT m_msgEditNotifyDelivered;
    // Frees the selection ranges, the automatic group rows and every row,
    // with every pointer to them.
    void FreeRowsAndRanges();
    // Calls `visit` with each row of the virtual-mode cache and its index,
    // noting the first visible one.
    void ForEachCachedRow(const std::function<void(CRuzaGridRow*, int)>& visit);
    // Sorts rows stably by the sort context.
    void SortRows(CRuzaSortableArray& arrRows);
    // Two items by their labels, or their images when both labels are
    // empty.
    int CompareLabels(const CRuzaGridItem* pItem1, const CRuzaGridItem* pItem2);
    // Posts one RUZA_GRID_ADJUST_LAYOUT when none is pending and asked.
    void PostAdjustLayout(BOOL bRedraw);
    // The row at a display index of the sorted or grouped list, else of the
    // row list; NULL outside.
    POSITION FindRowPosition(int nIndex) const;
    // The list the counting, painting and scrolling walk: the display list
    // while sorting or grouping, else the rows.
    const CRuzaGridRowList& GetWalkedRows() const;
    // Drops every pointer the grid holds to a row about to be deleted, and
    // its place in the display list.
    void ForgetRow(CRuzaGridRow* pRow);
    // Ends an edit of the row or item (or of the current row when it is
    // theirs) before they are deleted.
    void EndEditBeforeRemoval(CRuzaGridRow* pRow, CRuzaGridItem* pItem);
    // RemoveRowAt, telling whether a notification meanwhile changed other
    // rows (so that positions held by the caller are stale).
    BOOL RemoveRowAtPos(POSITION pos, BOOL bRedraw, BOOL& bOthersChanged);
    // Top and bottom of the row header and the list in a total rectangle.
    void CalcRowsAreaTopBottom(const CRect& rectTotal, int& nTop, int& nBottom) const;
    // Counts the rows of the walked list from index nFrom up to nTo (the
    // end when -1), only the shown ones when asked, keeping the extra lines
    // of the shown multi-line rows.
    int CountRows(int nFrom, int nTo, BOOL bShownOnly, BOOL bGroupsOnly);
    // Moves the bar to a position without redrawing and scrolls there.
    void ScrollVertTo(int nOffset);
    void ScrollHorzTo(int nOffset);
    // The current item's button rectangle is emptied and its area redrawn
    // before a scroll; afterwards a button that was shown is placed again.
    CRuzaGridItem* HideCurrentItemButton(CRect& rectOld);
    void RestoreCurrentItemButton(CRuzaGridItem* pItem, const CRect& rectOld);
    // A header item or a column divider is dragged, or a selection drag
    // runs: keys, scrolling and the wheel do nothing meanwhile.
    BOOL IsInDragMode() const;
    // The left bound of the scrolled columns for a column or item.
    int GetScrolledLeftBound(int nColumn) const;
    // A length in screen pixels converted to the printer's while printing.
    int ToPrinterX(int nValue) const;
    int ToPrinterY(int nValue) const;
    // The column buttons of the group-by box and their connector lines.
    void DrawGroupByItems(CDC* pDC, const CRect& rect);

    DECLARE_MESSAGE_MAP()

    // ---- fields, in their declaration order (the window base keeps the
    // font set by WM_SETFONT); the grid's own parts reach them directly
private:
    friend class CRuzaGridRow;
    friend class CRuzaGridItem;
    friend class CRuzaGridColumnsInfo;
    friend class CRuzaGridColumnChooser;
    friend class CRuzaGridFindDlg;
    friend class CRuzaGridPrinting;
    friend class CRuzaGridClipboard;
    friend class CRuzaGridSelection;
    friend class CRuzaGridSerialization;
    friend class CRuzaGridFiltering;
    friend class CRuzaGridFinding;
    friend class CRuzaGridGrouping;
    friend class CRuzaGridLayout;
    // The tests' one door to the grid's inner state.
    friend class CRuzaGridCtrlTestPeer;

    BOOL m_bHeader;
    DWORD m_dwHeaderFlags;
    BOOL m_bDrawSelectAllMarker;
    BOOL m_bRowHeader;
    DWORD m_dwRowHeaderFlags;
    BOOL m_bVirtualMode;
    int m_nVirtualRows;
    int m_nTotalExtraHeight;  // extra lines (line count - 1) of multi-line rows
    RUZA_GRID_CALLBACK m_pfnVirtualCallback;
    LPARAM m_lParamVirtualCallback;
    CRuzaGridCache m_Cache;
    CRuzaInplaceToolTipCtrl m_ToolTip;
    CToolTipCtrl* m_pToolTip;
    CString m_strTrue;
    CString m_strFalse;
    WCHAR m_chListSeparator;
    CRuzaScrollBar m_wndScrollVert;
    CRuzaScrollBar m_wndScrollHorz;
    BOOL m_bVScroll;
    BOOL m_bHScroll;
    BOOL m_bAlwaysHScroll;
    float m_fWheelDelta;
    int m_nWheelStep;
    BOOL m_bNoHorzScrollLimit;
    CFont m_fontScaled;
    CFont m_fontScaledBold;
    CFont m_fontBold;
    CFont m_fontScaledUnderline;
    double m_dblScale;
    double m_dblMinScale;
    double m_dblMaxScale;
    int m_nEditLeftMargin;
    int m_nEditRightMargin;
    int m_nEditTopMargin;
    BOOL m_bTrimTextLeft;
    int m_nPrevRowOffsetRight;
    CImageList* m_pHeaderImages;
    CImageList* m_pImages;
    CRuzaToolBarImages* m_pHeaderButtonImages;
    CRuzaToolBarImages m_ImagesHeaderButtons;
    CRuzaGridLayout m_layout{*this};  // the areas, the scroll state and the first row shown
    CRect m_rectUpdate;
    CRgn m_rgnClip;
    CRgn m_rgnClipRow;
    CRgn m_rgnClipItem;
    int m_nBaseHeight;
    int m_nRowHeight;
    int m_nLargeRowHeight;
    BOOL m_bVariableRowHeight;
    int m_nRowHeaderWidth;
    int m_nButtonWidth;
    int m_nTopAreaHeight;
    int m_nBottomAreaHeight;
    CRuzaGridColumnsInfo m_Columns;
    int m_nTreeColumn;  // -1: the first visible column
    CRect m_rectTrackHeader;
    CRect m_rectTrackHeaderLeft;
    BOOL m_bResizingColumn;
    int m_nDraggedColumn;
    BOOL m_bMouseTracked;
    BOOL m_bHeaderPartHot;
    BOOL m_bEndEditUpdate;
    BOOL m_bEditOnEnter;
    DWORD m_dwBeginEditReason;
    DWORD m_dwEndEditReason;
    RUZA_GRID_NOTIFICATION m_editNotify;  // posted with the end of an edit: it outlives the call
    int m_nRowsBlockSize;
    CRuzaGridRowList m_lstRows;           // owned, in insertion order
    CRuzaGridRowList m_lstTerminalRows;   // the display list while sorting or grouping
    CMap<int, int, CRuntimeClass*, CRuntimeClass*> m_mapItemClasses;
    CRuntimeClass* m_pDefaultItemClass;
    CRuzaGridSelection m_selection{*this};  // the selected ranges
    CRuzaGridItemID m_idActive;
    CRuzaGridItemID m_idLastSel;
    CRuzaGridRow* m_pSelRow;
    CRuzaGridItem* m_pSelItem;
    CRuzaGridRow* m_pLastSelRow;
    CRuzaGridItem* m_pLastSelItem;
    CRect m_rectSelectionFrame;
    CRect m_rectSelectionFrameVisible;
    CRuzaGridItem* m_pSelectingItem;
    BOOL m_bSelecting;
    BOOL m_bClickTimerSet;
    CPoint m_ptClickDown;
    BOOL m_bClickNotLastSel;
    BOOL m_bClickOnButton;
    BOOL m_bHeaderClickPending;
    BOOL m_bRowHeaderClickPending;
    BOOL m_bRebuildTerminalItems;
    BOOL m_bNoUpdateWindow;
    // EndEditItem is running: the editor losing the focus as it goes is
    // that end, not another one.
    BOOL m_bEndingEdit = FALSE;
    BOOL m_bInAdjustLayout;
    BOOL m_bPostAdjustLayout;
    BOOL m_bIgnoreShift;
    BOOL m_bIgnoreCtrl;
    BOOL m_bFocused;
    COLORREF m_clrLeftOffset;
    COLORREF m_clrAlternateRow;
    BOOL m_bReadOnly;
    BOOL m_bSelectionBorder;
    BOOL m_bEditFirstClick;
    BOOL m_bHighlightActiveItem;
    BOOL m_bControlBarColors;
    BOOL m_bLiveResize;
    BOOL m_bSingleSel;
    BOOL m_bWholeRowSel;
    BOOL m_bCtrlToggles;
    BOOL m_bMarkSortedColumn;
    BOOL m_bFocusRect;
    BOOL m_bShowInPlaceToolTip;
    BOOL m_bRowMarker;
    BOOL m_bLineNumbers;
    BOOL m_bNoActiveItemLook;
    BOOL m_bActiveItemFrame;
    BOOL m_bItemBorders;
    BOOL m_bUseSortableArray;
    BOOL m_bGridLines;
    RUZA_GRID_COLOR_DATA m_ColorData;
    BOOL m_bVMMode;
    CBrush m_brBackground;
    CBrush m_brGroupBackground;
    CBrush m_brSelBackground;
    CPen m_penHLine;
    CPen m_penVLine;
    // printing
    HFONT m_hPrintFont;
    HFONT m_hPrintFontBold;
    HFONT m_hPrintFontOwned;
    HFONT m_hPrintFontBoldOwned;
    BOOL m_bIsPrinting;
    CDC* m_pPrintDC;
    COLORREF m_clrPrintBorder;        // not read
    COLORREF m_clrPrintHeader;        // lines of the header, row header and corner
    COLORREF m_clrPrintHeaderBG;      // their background
    COLORREF m_clrPrintGroup;         // line under group rows
    COLORREF m_clrPrintBG;            // behind a printed image
    COLORREF m_clrPrintLeftOffset;    // indent area left of the items
    COLORREF m_clrPrintGroupBG;       // group row background
    COLORREF m_clrPrintLine;          // grid-line pen
    COLORREF m_clrPrintText;
    BOOL m_bClipColumnOnPrint;
    RUZA_GRID_PRINT_STATE m_PrintState;
    CRuzaGridPrinting m_printing{*this};  // the pages and their printing
    // header drag
    BOOL m_bHeaderItemDrag;
    int m_nHeaderPressedColumn;
    CRect m_rectDragHeaderItem;
    CPoint m_ptDragHeaderStart;
    CPoint m_ptDragHeaderOffset;
    BOOL m_bDragFromGroupByBox;
    BOOL m_bDragFromColumnChooser;
    int m_nDraggedHeaderColumn;  // -1: none
    CRuzaHeaderItemDragWnd* m_pWndHeaderDrag;
    CRuzaHeaderItemDropWnd* m_pWndHeaderDrop;
    CRuzaGridColumnChooser* m_pColumnChooser;
    CRect m_rectColumnChooser;
    BOOL m_bColumnChooserVisible;
    CString m_strColumnChooserTitle;
    BOOL m_bColumnChooserVMStyle;
    BOOL m_bDragSelectedItems;
    BOOL m_bDragSelectionFrame;
    // item drag and drop
    BOOL m_bDragItemsArmed;
    CPoint m_ptDragItemsStart;
    DROPEFFECT m_dropEffect;
    BOOL m_bDragFromRowHeader;
    CRect m_rectDropFrame;
    CRect m_rectDragMarker;
    CPen m_penDrag;
    int m_nPasteOption;
    CRuzaGridSerializeManager* m_pSerializeManager;  // owned
    CRuzaGridCtrlDropTarget m_DropTarget;
    BOOL m_bDraggingItems;            // this grid is the source of a running drag
    BOOL m_bDragInside;               // a drag is over this grid
    CRuzaGridItemID m_idDragSource;   // where the drag started; (-1, -1) from elsewhere
    CRuzaGridItemID m_idDragTarget;   // the cell under the drag
    int m_nInsertPosition;            // rows: 0 before, 1 after the target; 2 cell ranges
    CList<CRuzaGridItem*, CRuzaGridItem*> m_lstMergedToUpdate;
    CList<CRuzaGridItem*, CRuzaGridItem*> m_lstMergedToDraw;
    // filter
    CRuzaGridFiltering m_filtering{*this};  // the filter bar and the column filter
    CRuzaGridGrouping m_grouping{*this};    // the group-by box and the group rows
    CRuzaToolBarImages m_ImagesFilterBar;
    CRuzaGridFinding m_finding{*this};      // the find dialog and the search
    CRuzaGridClipboard m_clipboard{*this};  // export and the clipboard
    CRuzaGridSerialization m_serialization{*this};  // the saved layout, archive reading
    CRuzaBaseAccessibleObject* m_pAccFocusObject;
    long m_lAccFocusChild;
    CRuzaToolBarImages m_ImagesFilter;
    CMap<int, int, CRuzaGridDataStateIconSet*, CRuzaGridDataStateIconSet*> m_mapColumnIconSets;  // owned
    CMap<int, int, RUZA_GRID_COLOR_DATA::ColorData*, RUZA_GRID_COLOR_DATA::ColorData*> m_mapColumnColorData;  // owned
    int m_nRowCounter;
    int m_nLastVisibleRow;
    int* m_pSortColumns;
    int m_nSortColumns;
    int m_nGroupColumns;

public:
    // Everything OnDraw paints into its buffer; FALSE when the grid's
    // window went meanwhile.
    BOOL DrawBuffered(CDC* pDC, const CRect& rectClient);
    // Deletes a row now, or when the paint ends.
    void DeleteRow(CRuzaGridRow* pRow);
    void FlushDeferredDeletes();

private:
    DWORD m_dwRowSetVersion = 0;  // see GetRowSetVersion
    int m_nPaintDepth = 0;        // OnDraw calls running
    std::vector<CObject*> m_deferredDeletes;
    // Steps of SetCurSel: the active row follows a single selection; the
    // drop button follows the current item.
    void ActivateSelectedRow(CRuzaGridRow* pOldRow, BOOL bRedraw);
    void MoveDropButton(CRuzaGridItem* pOldItem);

    // ---- drag and drop and the clipboard
    void ClearDragState();
    BOOL PackDragData(COleDataSource& source);
    void InvalidateSelectionRanges();
    // ---- the steps of the header drag's drop, and what they share
    enum class HeaderClickThen { SortOrSelect, Sort };
    // Tells the owner of a click on a column, then sorts or selects the
    // column, found again, when the grid and the column survived.
    void ReportHeaderClick(int nColumn, HeaderClickThen then);
    int FindColumnAgain(const CRuzaGridColumnsInfo::ColumnIdentity& column) const;
    BOOL HitTestHeaderDrop(CPoint pt, int& nSrc, int& nDst, int& xMarker, BOOL& bRightHalf);
    // Steps of DragHeaderItem: the drop marker over the header (TRUE: the
    // order change refused) and over the group-by box.
    BOOL TrackHeaderOrderDrop(int nSrc, int nDst, int xMarker, BOOL bRightHalf);
    void TrackGroupByDrop(CPoint pt);
    void DestroyDragWindows();
    BOOL DropOnChooser(int nColumn, CPoint pt);
    BOOL DropOnGroupByBox(int nColumn, CPoint pt, BOOL bHadImage);
    BOOL DropOnHeader(int nColumn, CPoint pt, BOOL bHadImage, BOOL bPlain);
    void DropOutside(int nColumn);
    CString m_strColumnChooserEmptyText;

    // ---- the steps of InitSettings, in their order
    void InitHeaderSettings();
    void InitScrollSettings();
    void InitLayoutSettings();
    void InitEditSettings();
    void InitLookSettings();
    void InitDragSettings();
    void InitFilterSettings();

    // ---- the steps of OnDrawRow, in their order
    struct RowPaint;
    RowPaint RowPaintOf(CRuzaGridRow* pRow);
    void DrawRowIndentBand(CDC* pDC, const RowPaint& row);
    void FillGroupRow(CDC* pDC, const RowPaint& row);
    void DrawRowExpandBox(CDC* pDC, RowPaint& row);
    void DrawRowMarker(CDC* pDC, const RowPaint& row);
    void DrawRowName(CDC* pDC, const RowPaint& row);
    void DrawRowItemsAndLines(CDC* pDC, const RowPaint& row);
    // ---- virtual mode, finding, accessibility and the saved layout (begin)
public:
    // Switches virtual mode on or off (all rows go); the data come from the
    // callback, or from the owner through WM_NOTIFY when it is NULL.
    void EnableVirtualMode(BOOL bEnable = TRUE, RUZA_GRID_CALLBACK pfnCallback = NULL, LPARAM lParam = 0);
    void SetVirtualCallback(RUZA_GRID_CALLBACK pfnCallback, LPARAM lParam);
    // The number of virtual rows (negative counts as 0); the cache empties.
    void SetVirtualRows(int nRows);
    // The rectangle of a virtual row, empty outside 0 .. row count - 1.
    CRect GetVirtualRowRect(int nIndex) const;
    // The (row index, column) under the point in virtual mode; the area is
    // 1 on a row, 2 on an item.
    CRuzaGridItemID VirtualHitTest(CPoint pt, int* pnArea = NULL) const;
    // The colours a data request starts with (-1: the grid's).
    void SetDefaultItemColors(COLORREF clrBack, COLORREF clrText) {
        m_clrDefaultItemBack = clrBack;
        m_clrDefaultItemText = clrText;
    }

    // Finding: the step from a cell to the next searched one (the last cell
    // steps to the first and back).
    CRuzaGridItemID GetNextSearchCell(int nRow, int nColumn, BOOL bForward, BOOL bByColumns) const;
    // Adds the rows' own texts to what the find dialog searches.
    virtual BOOL IsSearchRowText() const { return FALSE; }
    // The last search, shared by every grid: its text, dialog flags
    // (FR_DOWN, FR_WHOLEWORD, FR_MATCHCASE) and search flags.
    static CString GetLastFindText();
    static DWORD GetLastFindDialogFlags();
    static DWORD GetLastFindSearchFlags();
    static void SetLastFind(const CString& strText, DWORD dwDialogFlags, DWORD dwSearchFlags);

    // Accessibility: the grid is a table of rows (child n is row id n - 1).
    HRESULT get_accChildCount(long* pcountChildren) override;
    HRESULT get_accChild(VARIANT varChild, IDispatch** ppdispChild) override;
    HRESULT get_accName(VARIANT varChild, BSTR* pszName) override;
    HRESULT get_accValue(VARIANT varChild, BSTR* pszValue) override;
    HRESULT get_accDescription(VARIANT varChild, BSTR* pszDescription) override;
    HRESULT get_accRole(VARIANT varChild, VARIANT* pvarRole) override;
    HRESULT get_accState(VARIANT varChild, VARIANT* pvarState) override;
    HRESULT get_accHelpTopic(BSTR* pszHelpFile, VARIANT varChild, long* pidTopic) override;
    // The grid and its rows have no help text and no shortcut.
    HRESULT get_accHelp(VARIANT varChild, BSTR* pszHelp) override;
    HRESULT get_accKeyboardShortcut(VARIANT varChild, BSTR* pszKeyboardShortcut) override;
    HRESULT accNavigate(long navDir, VARIANT varStart, VARIANT* pvarEndUpAt) override;
    HRESULT get_accDefaultAction(VARIANT varChild, BSTR* pszDefaultAction) override;
    HRESULT accSelect(long flagsSelect, VARIANT varChild) override;
    HRESULT accLocation(long* pxLeft, long* pyTop, long* pcxWidth, long* pcyHeight, VARIANT varChild) override;
    HRESULT accHitTest(long xLeft, long yTop, VARIANT* pvarChild) override;
    // The row and item last reported as the accessible focus, fetched again
    // by id: NULL once they are gone.
    CRuzaGridRow* GetAccFocusRow() const;
    CRuzaGridItem* GetAccFocusItem() const;

protected:
    afx_msg LRESULT OnFindReplace(WPARAM wParam, LPARAM lParam);
    // A reader's question for a column's name (wParam: the column, lParam:
    // the BSTR* to fill); 0 past the last column.
    afx_msg LRESULT OnAccColumnName(WPARAM wParam, LPARAM lParam);

private:
    // A colour cell's popup closed while its editor was open: the focus the
    // closing popup hands to the grid goes on to the editor.
    BOOL m_bFocusToColorEditor = FALSE;
    BOOL PassFocusToColorEditor();
    // What the colour bar of a colour cell's popup tells the grid.
    void SelectBarColor(COLORREF color) override;
    void ColorPopupClosed() override;
    long GetAccChildCount();
    // A new object answering for the row by its id (one reference).
    IDispatch* GetRowAccessObject(CRuzaGridRow* pRow);
    CRuzaGridRow* GetAccChildRow(const VARIANT& varChild);
    // Tells a reader that the item's shown value changed: the event names
    // the cell by its place on the screen, as the focus event does.
    void NotifyAccValueChange(CRuzaGridItem* pItem);
    CRuzaGridItemID m_idAccFocus = CRuzaGridItemID(-1, -1);
    COLORREF m_clrDefaultItemBack = (COLORREF)-1;
    COLORREF m_clrDefaultItemText = (COLORREF)-1;
    std::vector<int> m_vecBuildingRows;  // virtual rows being built, outermost first
    // ---- virtual mode, finding, accessibility and the saved layout (end)
};
