// The grid's inner state for its tests: what the grid's operations keep
// to themselves, read and set here in one place instead of through
// accessors of the grid's own interface.
#pragma once

#include "ui/grid/RuzaGridCtrl.h"

// Reads and writes the grid's fields directly, so that tests can put a grid into a given state or
// look at one without going through its operations. Nothing here holds state: each method is
// static and works on the grid passed in. A setter stores its value and does no more, with no
// layout, repaint, range check or update of related fields, so a test must bring those about
// itself. Many getters return references to live members, which follow later changes and must not
// outlive the grid. Where the fields are not public, access depends on the grid naming this class
// as a friend.
class CRuzaGridCtrlTestPeer {
public:
    static BOOL IsHeaderEnabled(const CRuzaGridCtrl& g) { return g.m_bHeader; }
    static const CRuzaGridRowList& GetAutoGroups(const CRuzaGridCtrl& g) { return g.m_grouping.m_lstAutoGroups; }
    static DWORD GetEditReason(const CRuzaGridCtrl& g) { return g.m_dwBeginEditReason; }
    // A reference to the live rectangle: a test that compares before and after must copy it first.
    // The same holds for the other rectangle getters.
    static const CRect& GetDragMarkerRect(const CRuzaGridCtrl& g) { return g.m_rectDragMarker; }
    static BOOL IsDraggingItems(const CRuzaGridCtrl& g) { return g.m_bDraggingItems; }
    static BOOL IsCutFlag(const CRuzaGridCtrl& g) { return g.m_clipboard.m_bCut; }
    // Copies the whole colour record into the grid. The brushes and pens handed out further down
    // are separate members and stay as they were.
    static void SetColorTheme(CRuzaGridCtrl& g, const RUZA_GRID_COLOR_DATA& data) { g.m_ColorData = data; }
    static void SetRowHeaderFlags(CRuzaGridCtrl& g, DWORD dwFlags) { g.m_dwRowHeaderFlags = dwFlags; }
    // Replaces the list area without running a layout, so the header rectangle and the scroll
    // values kept beside it in m_layout no longer need to agree with it.
    static void SetListRect(CRuzaGridCtrl& g, const CRect& rect) { g.m_layout.m_rectList = rect; }
    static void SetHeaderRect(CRuzaGridCtrl& g, const CRect& rect) { g.m_layout.m_rectHeader = rect; }
    // Reads m_rectRowHeader, a different field from the m_rectHeader written just above, so it
    // does not return what SetHeaderRect stored.
    static const CRect& GetRowHeaderRect(const CRuzaGridCtrl& g) { return g.m_layout.m_rectRowHeader; }
    static const CRect& GetSelectAllAreaRect(const CRuzaGridCtrl& g) { return g.m_layout.m_rectSelectAllArea; }
    static const CRect& GetTrackHeaderRect(const CRuzaGridCtrl& g) { return g.m_rectTrackHeader; }
    static const CRect& GetTrackHeaderLeftRect(const CRuzaGridCtrl& g) { return g.m_rectTrackHeaderLeft; }
    static const CRect& GetSelectionFrameRect(const CRuzaGridCtrl& g) { return g.m_rectSelectionFrame; }
    static const CRect& GetDropFrameRect(const CRuzaGridCtrl& g) { return g.m_rectDropFrame; }
    static const CRect& GetColumnChooserRect(const CRuzaGridCtrl& g) { return g.m_rectColumnChooser; }
    static int GetBaseHeight(const CRuzaGridCtrl& g) { return g.m_nBaseHeight; }
    static int GetLargeRowHeight(const CRuzaGridCtrl& g) { return g.m_nLargeRowHeight; }
    static void SetLargeRowHeight(CRuzaGridCtrl& g, int nHeight) { g.m_nLargeRowHeight = nHeight; }
    static int GetGroupByBoxHeight(const CRuzaGridCtrl& g) { return g.m_grouping.m_nGroupByBoxHeight; }
    static int GetRowHeaderWidth(const CRuzaGridCtrl& g) { return g.m_nRowHeaderWidth; }
    // Changes the stored width only; the rectangle from GetRowHeaderRect keeps its old size until
    // something recomputes it.
    static void SetRowHeaderWidth(CRuzaGridCtrl& g, int nWidth) { g.m_nRowHeaderWidth = nWidth; }
    static void SetBottomAreaHeight(CRuzaGridCtrl& g, int nHeight) { g.m_nBottomAreaHeight = nHeight; }
    static int GetTotalExtraHeight(const CRuzaGridCtrl& g) { return g.m_nTotalExtraHeight; }
    // Stored as given, without limiting it to the total and page below and without moving the
    // scroll bar control. This allows a test to start from an offset out of range.
    static void SetVertScrollOffset(CRuzaGridCtrl& g, int nOffset) { g.m_layout.m_nVertScrollOffset = nOffset; }
    static int GetVertScrollTotal(const CRuzaGridCtrl& g) { return g.m_layout.m_nVertScrollTotal; }
    static int GetVertScrollPage(const CRuzaGridCtrl& g) { return g.m_layout.m_nVertScrollPage; }
    // Page, offset and total are independent fields, so a test that sets one has to make the
    // others fit.
    static void SetVertScrollPage(CRuzaGridCtrl& g, int nPage) { g.m_layout.m_nVertScrollPage = nPage; }
    static int GetHorzScrollOffset(const CRuzaGridCtrl& g) { return g.m_layout.m_nHorzScrollOffset; }
    static void SetDragFromRowHeader(CRuzaGridCtrl& g, BOOL bRowHeader) { g.m_bDragFromRowHeader = bRowHeader; }
    static void SetHorzScrollOffset(CRuzaGridCtrl& g, int nOffset) { g.m_layout.m_nHorzScrollOffset = nOffset; }
    static int GetHorzScrollTotal(const CRuzaGridCtrl& g) { return g.m_layout.m_nHorzScrollTotal; }
    static int GetHorzScrollPage(const CRuzaGridCtrl& g) { return g.m_layout.m_nHorzScrollPage; }
    // Sets the row count only. Whether the grid is in virtual mode is a separate flag, written by
    // SetVirtualModeFlag, and a test that needs both must set both.
    static void SetVirtualRowCount(CRuzaGridCtrl& g, int nRows) { g.m_nVirtualRows = nRows; }
    // Returned as a float, so a part of a wheel step that is still held can be checked exactly.
    static float GetWheelRemainder(const CRuzaGridCtrl& g) { return g.m_fWheelDelta; }
    static void SetWheelStep(CRuzaGridCtrl& g, int nLines) { g.m_nWheelStep = nLines; }
    static void SetMaxScale(CRuzaGridCtrl& g, double dblScale) { g.m_dblMaxScale = dblScale; }
    // Does not compare the value with the maximum set by SetMaxScale, so a scale above that
    // maximum stays as written.
    static void SetScaleValue(CRuzaGridCtrl& g, double dblScale) { g.m_dblScale = dblScale; }
    static void SetHeaderPressedColumn(CRuzaGridCtrl& g, int nColumn) { g.m_nHeaderPressedColumn = nColumn; }
    // Writes m_nDraggedHeaderColumn, while GetDraggedColumn below reads m_nDraggedColumn. Setting
    // 2 here does not make that getter return 2.
    static void SetDraggedHeaderColumn(CRuzaGridCtrl& g, int nColumn) { g.m_nDraggedHeaderColumn = nColumn; }
    static int GetDraggedColumn(const CRuzaGridCtrl& g) { return g.m_nDraggedColumn; }
    static void SetHeaderFlags(CRuzaGridCtrl& g, DWORD dwFlags) { g.m_dwHeaderFlags = dwFlags; }
    static BOOL IsGroupByBox(const CRuzaGridCtrl& g) { return g.m_grouping.m_bGroupByBox; }
    static BOOL IsWholeRowSel(const CRuzaGridCtrl& g) { return g.m_bWholeRowSel; }
    // Switches the flag without touching a selection that already exists, so items selected
    // earlier stay as they are.
    static void SetWholeRowSel(CRuzaGridCtrl& g, BOOL bWholeRow) { g.m_bWholeRowSel = bWholeRow; }
    static void SetSingleSel(CRuzaGridCtrl& g, BOOL bSingle) { g.m_bSingleSel = bSingle; }
    static void SetEditFirstClick(CRuzaGridCtrl& g, BOOL bEdit) { g.m_bEditFirstClick = bEdit; }
    static void SetCtrlToggles(CRuzaGridCtrl& g, BOOL bToggles) { g.m_bCtrlToggles = bToggles; }
    static void SetLiveResize(CRuzaGridCtrl& g, BOOL bLive) { g.m_bLiveResize = bLive; }
    static void SetShowInPlaceToolTip(CRuzaGridCtrl& g, BOOL bShow) { g.m_bShowInPlaceToolTip = bShow; }
    static void SetSelectionBorder(CRuzaGridCtrl& g, BOOL bBorder) { g.m_bSelectionBorder = bBorder; }
    static BOOL IsItemBorders(const CRuzaGridCtrl& g) { return g.m_bItemBorders; }
    static void SetItemBorders(CRuzaGridCtrl& g, BOOL bBorders) { g.m_bItemBorders = bBorders; }
    static void SetHighlightActiveItem(CRuzaGridCtrl& g, BOOL bHighlight) { g.m_bHighlightActiveItem = bHighlight; }
    static void SetUseSortableArray(CRuzaGridCtrl& g, BOOL bUse) { g.m_bUseSortableArray = bUse; }
    static BOOL IsFilterBar(const CRuzaGridCtrl& g) { return g.m_filtering.m_bFilterBar; }
    // The flag alone; it neither sets a row count nor drops rows the grid already has.
    static void SetVirtualModeFlag(CRuzaGridCtrl& g, BOOL bVirtual) { g.m_bVirtualMode = bVirtual; }
    // The grid's own array, not a copy, so the pages must be read before anything rebuilds or
    // clears them.
    static const CArray<CRuzaGridPage, const CRuzaGridPage&>& GetPrintPages(const CRuzaGridCtrl& g) {
        return g.m_printing.m_arrPages;
    }
    static void SetClipColumnOnPrint(CRuzaGridCtrl& g, BOOL bClip) { g.m_bClipColumnOnPrint = bClip; }
    static void SetPrintTextColor(CRuzaGridCtrl& g, COLORREF clr) { g.m_clrPrintText = clr; }
    // Returns the font handle in the grid's print font fields, bold or regular. The handle is only
    // lent, and the caller must not delete it.
    static HFONT GetPrintFont(const CRuzaGridCtrl& g, BOOL bBold) { return bBold ? g.m_hPrintFontBold : g.m_hPrintFont; }
    // Reads a second pair of fields, apart from the pair above. Comparing the two results shows
    // whether the font in use is the one held in the owned field.
    static HFONT GetPrintFontOwned(const CRuzaGridCtrl& g, BOOL bBold) {
        return bBold ? g.m_hPrintFontBoldOwned : g.m_hPrintFontOwned;
    }
    static BOOL IsIgnoreShift(const CRuzaGridCtrl& g) { return g.m_bIgnoreShift; }
    static void SetIgnoreShift(CRuzaGridCtrl& g, BOOL bIgnore) { g.m_bIgnoreShift = bIgnore; }
    static BOOL IsIgnoreCtrl(const CRuzaGridCtrl& g) { return g.m_bIgnoreCtrl; }
    static void SetIgnoreCtrl(CRuzaGridCtrl& g, BOOL bIgnore) { g.m_bIgnoreCtrl = bIgnore; }
    static BOOL IsRebuildTerminalItems(const CRuzaGridCtrl& g) { return g.m_bRebuildTerminalItems; }
    static void SetRebuildTerminalItems(CRuzaGridCtrl& g, BOOL bRebuild) { g.m_bRebuildTerminalItems = bRebuild; }
    static BOOL IsAdjustLayoutPosted(const CRuzaGridCtrl& g) { return g.m_bPostAdjustLayout; }
    static BOOL IsResizingColumn(const CRuzaGridCtrl& g) { return g.m_bResizingColumn; }
    static BOOL IsSelecting(const CRuzaGridCtrl& g) { return g.m_bSelecting; }
    static BOOL IsMouseTracked(const CRuzaGridCtrl& g) { return g.m_bMouseTracked; }
    static BOOL IsHeaderItemDrag(const CRuzaGridCtrl& g) { return g.m_bHeaderItemDrag; }
    static BOOL IsColumnChooserVisibleFlag(const CRuzaGridCtrl& g) { return g.m_bColumnChooserVisible; }
    static BOOL IsClickTimerSet(const CRuzaGridCtrl& g) { return g.m_bClickTimerSet; }
    // Writes the flag only and starts or stops no timer, so no timer message follows from setting
    // it to TRUE.
    static void SetClickTimerSet(CRuzaGridCtrl& g, BOOL bSet) { g.m_bClickTimerSet = bSet; }
    // Returned by value, unlike the rectangles, so the result keeps the point as it was at the
    // time of the call.
    static CPoint GetClickDownPoint(const CRuzaGridCtrl& g) { return g.m_ptClickDown; }
    static void SetClickDownPoint(CRuzaGridCtrl& g, CPoint pt) { g.m_ptClickDown = pt; }
    // Sets the id alone. The selected row and item are separate pointers with setters of their
    // own, and the three can disagree if a test sets only one.
    static void SetCurSelItemID(CRuzaGridCtrl& g, const CRuzaGridItemID& id) { g.m_idActive = id; }
    static const CRuzaGridItemID& GetLastSelItemID(const CRuzaGridCtrl& g) { return g.m_idLastSel; }
    static CRuzaGridRow* GetSelRow(const CRuzaGridCtrl& g) { return g.m_pSelRow; }
    // Stores the bare pointer without selecting anything or telling the owner. The row must live
    // for as long as the grid may use the pointer, or be replaced with NULL first.
    static void SetSelRow(CRuzaGridCtrl& g, CRuzaGridRow* pRow) { g.m_pSelRow = pRow; }
    static void SetSelItem(CRuzaGridCtrl& g, CRuzaGridItem* pItem) { g.m_pSelItem = pItem; }
    static CRuzaGridRow* GetLastSelRow(const CRuzaGridCtrl& g) { return g.m_pLastSelRow; }
    static void SetLastSelRow(CRuzaGridCtrl& g, CRuzaGridRow* pRow) { g.m_pLastSelRow = pRow; }
    // Independent of GetLastSelItemID: one field holds a pointer, the other an id, and setting the
    // pointer does not change the id.
    static CRuzaGridItem* GetLastSelItem(const CRuzaGridCtrl& g) { return g.m_pLastSelItem; }
    static void SetLastSelItem(CRuzaGridCtrl& g, CRuzaGridItem* pItem) { g.m_pLastSelItem = pItem; }
    static CRuzaGridItem* GetSelectingItem(const CRuzaGridCtrl& g) { return g.m_pSelectingItem; }
    static void SetSelectingItem(CRuzaGridCtrl& g, CRuzaGridItem* pItem) { g.m_pSelectingItem = pItem; }
    // Only the pointer is stored here, so the image list must stay alive while the grid can still
    // draw with it.
    static void SetHeaderImageList(CRuzaGridCtrl& g, CImageList* pImages) { g.m_pHeaderImages = pImages; }
    // Takes a grid that is not const because the returned reference lets the test change the
    // tooltip itself.
    static CRuzaInplaceToolTipCtrl& GetInPlaceToolTip(CRuzaGridCtrl& g) { return g.m_ToolTip; }
    // A const grid still yields a pointer through which the manager can be changed, since const
    // covers the pointer field and not what it points to.
    static CRuzaGridSerializeManager* GetSerializeManager(const CRuzaGridCtrl& g) { return g.m_pSerializeManager; }
    static void SetFindDlg(CRuzaGridCtrl& g, CRuzaGridFindDlg* pDlg) { g.m_finding.m_pFindDlg = pDlg; }
    // The live record, so what a test writes into it is what the grid's code finds there next.
    static RUZA_GRID_NOTIFICATION& GetEditNotification(CRuzaGridCtrl& g) { return g.m_editNotify; }
    static CList<CRuzaGridItem*, CRuzaGridItem*>& GetMergedToDraw(CRuzaGridCtrl& g) { return g.m_lstMergedToDraw; }
    static CList<CRuzaGridItem*, CRuzaGridItem*>& GetMergedToUpdate(CRuzaGridCtrl& g) { return g.m_lstMergedToUpdate; }
    // A list of pointers: removing an entry does not delete its range, and adding one by hand
    // bypasses whatever the grid does when it selects.
    static CList<CRuzaGridRange*, CRuzaGridRange*>& GetSelectionList(CRuzaGridCtrl& g) {
        return g.m_selection.m_lstSel;
    }
    // Returned by reference because the MFC wrappers of drawing objects cannot be copied. The
    // grid's object still owns the handle, so deleting it through this reference leaves the grid
    // without a brush.
    static CBrush& GetBackgroundBrush(CRuzaGridCtrl& g) { return g.m_brBackground; }
    static CBrush& GetSelBackgroundBrush(CRuzaGridCtrl& g) { return g.m_brSelBackground; }
    static CPen& GetHorzLinePen(CRuzaGridCtrl& g) { return g.m_penHLine; }
    static CPen& GetVertLinePen(CRuzaGridCtrl& g) { return g.m_penVLine; }
    static CFont& GetBoldFontObject(CRuzaGridCtrl& g) { return g.m_fontBold; }
    static CFont& GetScaledFont(CRuzaGridCtrl& g) { return g.m_fontScaled; }
    static CFont& GetScaledBoldFont(CRuzaGridCtrl& g) { return g.m_fontScaledBold; }
    // Not the counterpart of IsDraggingItems, which reads m_bDraggingItems; a drag in progress
    // cannot be faked with this setter.
    static void SetDragSelectedItems(CRuzaGridCtrl& g, BOOL bDrag) { g.m_bDragSelectedItems = bDrag; }
    static int GetFilterBarActiveColumn(const CRuzaGridCtrl& g) { return g.m_filtering.m_nFilterBarActiveColumn; }
    static CRuzaButton& GetFilterBarClearButton(CRuzaGridCtrl& g) { return g.m_filtering.m_wndFilterBarClearButton; }
    // The pointer as the grid holds it at this moment; it must be fetched again after a step that
    // may create or destroy the window.
    static CRuzaHeaderItemDragWnd* GetHeaderDragWnd(const CRuzaGridCtrl& g) { return g.m_pWndHeaderDrag; }
    static CRuzaHeaderItemDropWnd* GetHeaderDropWnd(const CRuzaGridCtrl& g) { return g.m_pWndHeaderDrop; }
    static void SetColumnChooserEmptyText(CRuzaGridCtrl& g, const CString& strText) { g.m_strColumnChooserEmptyText = strText; }
    // Const, so a test can look at the cache but not fill or empty it from here.
    static const CRuzaGridCache& GetRowCache(const CRuzaGridCtrl& g) { return g.m_Cache; }
    static CRuzaScrollBar& GetVertScrollBar(CRuzaGridCtrl& g) { return g.m_wndScrollVert; }
    static CRuzaScrollBar& GetHorzScrollBar(CRuzaGridCtrl& g) { return g.m_wndScrollHorz; }
    // The whole record by reference, for reading and for writing single fields before a printing
    // step.
    static RUZA_GRID_PRINT_STATE& PrintState(CRuzaGridCtrl& g) { return g.m_PrintState; }
    static void SetEditTopMargin(CRuzaGridCtrl& g, int n) { g.m_nEditTopMargin = n; }
};

using GridPeer = CRuzaGridCtrlTestPeer;
