// The grid control object: its registered messages, construction, default
// settings, window creation and the small operations the models call.
#include "ui/grid/RuzaGridCtrl.h"

#include "afx/dialog.h"
#include "afx/docview.h"
#include "core/archive.h"
#include "ui/foundation/RuzaGestureConfig.h"
#include "ui/foundation/RuzaGestureManager.h"
#include "ui/foundation/RuzaLocalResource.h"
#include "ui/foundation/RuzaSystemData.h"
#include "ui/foundation/RuzaTooltipFactory.h"
#include "ui/foundation/RuzaAppWorkspace.h"
#include "ui/grid/RuzaGridColumnChooser.h"
#include "ui/grid/RuzaGridDataStateIconSet.h"
#include "ui/grid/RuzaGridFilter.h"
#include "ui/grid/RuzaGridFilterPopupMenu.h"
#include "ui/grid/RuzaGridItem.h"
#include "ui/grid/RuzaGridMergedCells.h"
#include "ui/grid/RuzaGridSerializeManager.h"
#include "ui/grid/RuzaHeaderItemDragWnd.h"
#include "ui/grid/RuzaHeaderItemDropWnd.h"
#include "ui/foundation/RuzaVisualManager.h"
#include "ole/winevents.h"

#include <algorithm>
#include <new>

// RegisterWindowMessage returns the same number for the same text throughout the session, so a
// parent can register the same text to recognise these notifications. The numbers are known only
// at run time, which is why the map uses ON_REGISTERED_MESSAGE for them and not ON_MESSAGE.
const UINT RUZA_GRID_ITEM_CHANGED = ::RegisterWindowMessage(_T("RUZA_GRID_ITEM_CHANGED"));
const UINT RUZA_GRID_BEGINDRAG = ::RegisterWindowMessage(_T("RUZA_GRID_BEGINDRAG"));
const UINT RUZA_GRID_ADJUST_LAYOUT = ::RegisterWindowMessage(_T("RUZA_GRID_ADJUST_LAYOUT"));
const UINT RUZA_GRID_SCALE_CHANGED = ::RegisterWindowMessage(_T("RUZA_GRID_SCALE_CHANGED"));
const UINT RUZA_GRID_SEL_CHANGED = ::RegisterWindowMessage(_T("RUZA_GRID_SEL_CHANGED"));
const UINT RUZA_GRID_ITEM_BEGININPLACEEDIT = ::RegisterWindowMessage(_T("RUZA_GRID_ITEM_BEGININPLACEEDIT"));
const UINT RUZA_GRID_ITEM_ENDINPLACEEDIT = ::RegisterWindowMessage(_T("RUZA_GRID_ITEM_ENDINPLACEEDIT"));
const UINT RUZA_GRID_COLUMN_CLICK = ::RegisterWindowMessage(_T("RUZA_GRID_COLUMN_CLICK"));
const UINT RUZA_GRID_COLUMN_BTN_CLICK = ::RegisterWindowMessage(_T("RUZA_GRID_COLUMN_BTN_CLICK"));
const UINT RUZA_GRID_ITEM_DBLCLICK = ::RegisterWindowMessage(_T("RUZA_GRID_ITEM_DBLCLICK"));
const UINT RUZA_GRID_ON_HIDE_COLUMNCHOOSER = ::RegisterWindowMessage(_T("RUZA_GRID_ON_HIDE_COLUMNCHOOSER"));
const UINT RUZA_GRID_FIND_RESULT = ::RegisterWindowMessage(_T("RUZA_GRID_FIND_RESULT"));
// The common Find and Replace dialogs report to their owner through this registered message, not
// through a fixed WM_ number.
static const UINT kGridFindReplaceMessage = ::RegisterWindowMessage(FINDMSGSTRING);
// A screen reader asks the name of a column (the platform's message).
static const UINT kGridColumnNameMessage = ::RegisterWindowMessage(TAV_ACCESSIBLE_COLUMN_NAME);

// The record names CWnd as the base.
TAV_IMPLEMENT_RUNTIMECLASS(CRuzaGridCtrl, CWnd, 0xFFFF, nullptr)

BEGIN_MESSAGE_MAP(CRuzaGridCtrl, CRuzaWnd)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_NCPAINT()
    ON_WM_SIZE()
    ON_MESSAGE(WM_SETFONT, &CRuzaGridCtrl::OnSetFont)
    ON_WM_GETFONT()
    ON_WM_SETTINGCHANGE()
    ON_WM_SYSCOLORCHANGE()
    ON_WM_STYLECHANGED()
    ON_WM_VSCROLL()
    ON_WM_HSCROLL()
    ON_WM_MOUSEWHEEL()
    ON_WM_TIMER()
    ON_WM_PRINTCLIENT()
    ON_COMMAND(kAdjustLayoutCommand, &CRuzaGridCtrl::OnAdjustLayoutCommand)
    // Command 101: a contradiction between two descriptions of the grid; the
    // filter bar's says it clears every filter-bar text (its clear button
    // sends it), the grid's small handlers say it moves the focus to the
    // filter bar. We follow the filter bar's: its button must clear.
    ON_COMMAND(kClearFilterBarCommand, &CRuzaGridCtrl::OnClearFilterBarCommand)
    ON_NOTIFY_EX_RANGE(TTN_NEEDTEXT, 0, 0xFFFF, &CRuzaGridCtrl::OnNeedToolTipText)
    ON_REGISTERED_MESSAGE(RUZA_GRID_ADJUST_LAYOUT, &CRuzaGridCtrl::OnGridAdjustLayout)
    ON_REGISTERED_MESSAGE(RUZA_UPDATETOOLTIPS, &CRuzaGridCtrl::OnUpdateToolTips)
    ON_REGISTERED_MESSAGE(RUZA_ONSETCONTROLVMMODE, &CRuzaGridCtrl::OnSetControlVMMode)
    // input, selection and in-place editing
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_RBUTTONDOWN()
    ON_WM_RBUTTONUP()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_MOUSEMOVE()
    ON_MESSAGE(WM_MOUSELEAVE, &CRuzaGridCtrl::OnMouseLeave)
    ON_WM_SETCURSOR()
    ON_WM_CANCELMODE()
    ON_WM_KEYDOWN()
    ON_WM_CHAR()
    ON_WM_GETDLGCODE()
    ON_WM_SETFOCUS()
    ON_WM_KILLFOCUS()
    ON_WM_CTLCOLOR()
    ON_CONTROL(CBN_SELENDOK, 1, &CRuzaGridCtrl::OnSelectCombo)
    ON_CONTROL(CBN_CLOSEUP, 1, &CRuzaGridCtrl::OnCloseCombo)
    ON_CONTROL(EN_KILLFOCUS, 1, &CRuzaGridCtrl::OnEditKillFocus)
    ON_CONTROL(CBN_KILLFOCUS, 1, &CRuzaGridCtrl::OnComboKillFocus)
    ON_REGISTERED_MESSAGE(CRuzaGridCtrl::m_msgEditNotifyDelivered, &CRuzaGridCtrl::OnEditNotifyDelivered)
    ON_REGISTERED_MESSAGE(kGridFindReplaceMessage, &CRuzaGridCtrl::OnFindReplace)
    ON_REGISTERED_MESSAGE(kGridColumnNameMessage, &CRuzaGridCtrl::OnAccColumnName)
END_MESSAGE_MAP()

namespace {

// Ends a helper window held by pointer. The caller's pointer is cleared first, so code that runs
// during the destruction finds NULL and not a half-destroyed object. An object with a window is
// left to delete itself when that window is destroyed; deleting it here as well would free it
// twice.
template <class T>
void DestroyAuxWindow(T*& pWnd) {
    if (pWnd == NULL) return;
    T* p = pWnd;
    pWnd = NULL;
    if (p->GetSafeHwnd() != NULL)
        p->DestroyWindow();
    else
        delete p;  // never had a window, so nothing deletes it with one
}

// The grid's own cursors, shared by every grid: loaded by the first
// InitCtrl and never freed.
struct GridSharedCursors {
    BOOL bLoaded = FALSE;
    HCURSOR hSplitHorz = NULL;
    HCURSOR hSplitVert = NULL;
    HCURSOR hNoDrop = NULL;
    HCURSOR hHeaderDrag = NULL;  // the layer's own, not among this system's resources
};

// The static is built on the first call and shared from then on, so a change made through the
// returned reference is seen by every grid.
GridSharedCursors& GridCursors() {
    static GridSharedCursors cursors;
    return cursors;
}

// The layer's resources named by the grid.
constexpr UINT kGridHeaderDragCursorId = 17063;
constexpr UINT kGridFilterBitmapId = 17303;
constexpr int kGridFilterImageSize = 14;
// The chooser's first rectangle, from the grid's top-right corner.
constexpr int kChooserWidth = 100;
constexpr int kChooserHeight = 100;
constexpr int kChooserTopOffset = 50;

}  // namespace

// Members that hold something to be released start as NULL here, and InitSettings then fills in
// the plain settings. A new owning pointer belongs in this body and not in the Init functions, or
// a second InitSettings would drop what it points to.
CRuzaGridCtrl::CRuzaGridCtrl()
    : m_nRowsBlockSize(10),
      m_mapItemClasses(10),
      m_lstMergedToUpdate(10),
      m_lstMergedToDraw(10),
      m_mapColumnIconSets(10),
      m_mapColumnColorData(10) {
    // What the grid owns or shares with the platform: set here only, so
    // that InitSettings called again neither loses nor orphans any of it.
    m_pToolTip = NULL;
    m_hPrintFontOwned = m_hPrintFontBoldOwned = NULL;
    m_pWndHeaderDrag = NULL;
    m_pWndHeaderDrop = NULL;
    m_pColumnChooser = NULL;
    m_pSerializeManager = NULL;
    m_pSortColumns = NULL;
    InitSettings();
}

// The order runs from users to data: drop-downs, find index and helper windows go first, then the
// filter, the column maps and the rows. The chooser was built on m_Columns, so it has to go before
// the members are destroyed after this body.
CRuzaGridCtrl::~CRuzaGridCtrl() {
    // A window destroyed with its object gets no WM_DESTROY here.
    CRuzaVisualManager::KeepLayerLook(GetSafeHwnd(), FALSE);
    // Filter drop-downs reach the grid by window; a grid that goes without
    // one still closes them before its records go.
    CRuzaGridFilterPopupMenu::CloseForGrid(this);
    m_finding.FreeFindIndex();
    DestroyAuxWindow(m_pColumnChooser);
    DestroyAuxWindow(m_pWndHeaderDrag);
    DestroyAuxWindow(m_pWndHeaderDrop);
    delete m_pSerializeManager;
    m_pSerializeManager = NULL;
    delete m_filtering.m_pFilter;
    m_filtering.m_pFilter = NULL;
    DeleteColumnIconSets();
    DeleteColumnColorData();
    // Rows go with the window; what is left (a grid that never had one)
    // is freed here.
    FreeRowsAndRanges();
    // If a paint is still being counted, FreeRowsAndRanges has only queued the rows. Ending the
    // count and flushing deletes them while the grid's members still exist.
    m_nPaintDepth = 0;
    FlushDeferredDeletes();
    // A window destroyed only with the object never ran OnDestroy.
    CRuzaTooltipFactory::DeleteToolTip(m_pToolTip);
}

// Keeps an object alive while a paint may still hold a pointer to it. TRUE means the grid has
// taken the object over and the caller must not delete it; FALSE leaves it with the caller. NULL
// also gives FALSE, which is harmless because deleting NULL does nothing.
BOOL CRuzaGridCtrl::DeferDeleteWhilePainting(CObject* pObject) {
    if (m_nPaintDepth <= 0 || pObject == NULL) return FALSE;
    m_deferredDeletes.push_back(pObject);
    return TRUE;
}

// Rows should be freed through here and not with a plain delete, so that one removed in the middle
// of a paint is queued instead.
void CRuzaGridCtrl::DeleteRow(CRuzaGridRow* pRow) {
    if (!DeferDeleteWhilePainting(pRow)) delete pRow;
}

// Each object leaves the list before it is deleted, and the list is tested again on every turn. A
// destructor that queues another object is therefore handled by the same loop, and no object is
// met twice. The last one queued goes first.
void CRuzaGridCtrl::FlushDeferredDeletes() {
    while (!m_deferredDeletes.empty()) {
        CObject* pObject = m_deferredDeletes.back();
        m_deferredDeletes.pop_back();
        delete pObject;
    }
}

// Selection ranges and remembered pointers are dropped before the rows they refer to, and the
// version number rises so that anything kept from the old set can be told from the new one. A
// second call, as when the destructor follows OnDestroy, finds the row list empty.
void CRuzaGridCtrl::FreeRowsAndRanges() {
    m_selection.DeleteRanges();
    ++m_dwRowSetVersion;
    ForgetRowSetPointers();
    while (!m_lstRows.IsEmpty()) DeleteRow(m_lstRows.RemoveHead());
}

// Puts the settings back to their defaults without creating or destroying a window. Since it can
// be called again, the functions below should only assign values that nobody has to release.
void CRuzaGridCtrl::InitSettings() {
    InitHeaderSettings();
    InitScrollSettings();
    InitLayoutSettings();
    InitEditSettings();
    InitLookSettings();
    InitDragSettings();
    InitFilterSettings();
}

// The header, row header and group-by box, virtual mode, the texts of
// Boolean values.
void CRuzaGridCtrl::InitHeaderSettings() {
    m_bHeader = TRUE;
    // All 32 bits set, so each header flag starts switched on; the row header flags below start
    // the same way.
    m_dwHeaderFlags = 0xFFFFFFFF;
    m_bDrawSelectAllMarker = TRUE;
    m_bRowHeader = FALSE;
    m_dwRowHeaderFlags = 0xFFFFFFFF;
    m_grouping.ResetSettings();
    m_bVirtualMode = FALSE;
    m_nVirtualRows = 0;
    m_nTotalExtraHeight = 0;
    m_pfnVirtualCallback = NULL;
    m_lParamVirtualCallback = 0;
    m_strTrue = _T("True");
    m_strFalse = _T("False");
    m_chListSeparator = L',';
}

// Scroll bars, wheel and zoom.
void CRuzaGridCtrl::InitScrollSettings() {
    m_wndScrollVert.SetVisualStyle(CRuzaScrollBar::kStylePlain, TRUE);
    m_wndScrollHorz.SetVisualStyle(CRuzaScrollBar::kStylePlain, TRUE);
    m_bVScroll = TRUE;
    m_bHScroll = TRUE;
    m_bAlwaysHScroll = FALSE;
    m_fWheelDelta = 0.0f;
    m_nWheelStep = 50;
    m_bNoHorzScrollLimit = FALSE;
    // Minimum and maximum both equal the current scale, so the range leaves no room for zooming
    // until it is widened.
    m_dblScale = m_dblMinScale = m_dblMaxScale = 1.0;
}

// Text trimming, image lists, layout rectangles, row heights and scroll
// positions.
void CRuzaGridCtrl::InitLayoutSettings() {
    m_bTrimTextLeft = TRUE;
    m_nPrevRowOffsetRight = 0;
    m_pHeaderImages = NULL;
    m_pImages = NULL;
    m_pHeaderButtonImages = NULL;
    m_layout.Reset();
    m_rectUpdate.SetRectEmpty();
    m_nBaseHeight = 0;
    m_nRowHeight = 0;
    m_nLargeRowHeight = 0;
    m_bVariableRowHeight = FALSE;
    m_nRowHeaderWidth = 0;
    m_nButtonWidth = 0;
    m_nTopAreaHeight = m_nBottomAreaHeight = 0;
    m_nTreeColumn = -1;
}

// Column tracking, in-place editing, the selection and click state, the
// layout flags, the keyboard modifiers and the focus.
void CRuzaGridCtrl::InitEditSettings() {
    m_rectTrackHeader.SetRectEmpty();
    m_rectTrackHeaderLeft.SetRectEmpty();
    m_bResizingColumn = FALSE;
    m_nDraggedColumn = 0;
    m_bMouseTracked = FALSE;
    m_bHeaderPartHot = FALSE;
    m_bEndEditUpdate = TRUE;
    m_bEditOnEnter = TRUE;
    m_nEditLeftMargin = m_nEditRightMargin = m_nEditTopMargin = 0;
    m_dwBeginEditReason = m_dwEndEditReason = 0;
    m_editNotify = RUZA_GRID_NOTIFICATION{NULL, 0, 0, 0};
    m_pDefaultItemClass = NULL;
    m_idActive.SetNull();
    m_idLastSel.SetNull();
    // Clears the remembered selection pointers along with the two ids above, so that the pointer
    // and id forms of the current item agree.
    ForgetSelectionPointers();
    m_rectSelectionFrame.SetRectEmpty();
    m_rectSelectionFrameVisible.SetRectEmpty();
    m_bSelecting = FALSE;
    m_bClickTimerSet = FALSE;
    m_ptClickDown = CPoint(0, 0);
    m_bClickNotLastSel = FALSE;
    m_bClickOnButton = FALSE;
    m_bHeaderClickPending = FALSE;
    m_bRowHeaderClickPending = FALSE;
    m_bRebuildTerminalItems = TRUE;
    m_bNoUpdateWindow = FALSE;
    m_bInAdjustLayout = FALSE;
    m_bPostAdjustLayout = FALSE;
    m_bIgnoreShift = m_bIgnoreCtrl = FALSE;
    m_bFocused = FALSE;
}

// Colours and the options that change how rows and items look.
void CRuzaGridCtrl::InitLookSettings() {
    // An RGB value has a zero high byte, so (COLORREF)-1 can't be a real colour and marks one that
    // is not set.
    m_clrLeftOffset = (COLORREF)-1;
    // Only a starting value: InitColors replaces it with the visual manager's colour when the
    // control is set up.
    m_clrAlternateRow = (COLORREF)-1;
    m_bReadOnly = FALSE;
    m_bSelectionBorder = TRUE;
    m_bEditFirstClick = TRUE;
    m_bHighlightActiveItem = FALSE;
    // InitCtrl decides this again from the kind of parent window.
    m_bControlBarColors = FALSE;
    m_bLiveResize = TRUE;
    m_bSingleSel = FALSE;
    m_bWholeRowSel = FALSE;
    m_bCtrlToggles = FALSE;
    m_bMarkSortedColumn = FALSE;
    m_bFocusRect = FALSE;
    m_bShowInPlaceToolTip = TRUE;
    m_bRowMarker = TRUE;
    m_bLineNumbers = FALSE;
    m_bNoActiveItemLook = FALSE;
    m_bActiveItemFrame = TRUE;
    m_bItemBorders = TRUE;
    m_bUseSortableArray = TRUE;
    m_bGridLines = TRUE;
    m_ColorData = RUZA_GRID_COLOR_DATA();
    m_bVMMode = FALSE;
}

// Printing state, header and item dragging.
void CRuzaGridCtrl::InitDragSettings() {
    // The printing state the grid does not own; the fonts it made stay in
    // the owned handles until DeletePrinterFonts.
    m_hPrintFont = m_hPrintFontBold = NULL;
    m_bIsPrinting = FALSE;
    m_pPrintDC = NULL;
    m_clrPrintBorder = m_clrPrintHeader = m_clrPrintHeaderBG = m_clrPrintGroup = m_clrPrintBG = (COLORREF)-1;
    m_clrPrintLeftOffset = m_clrPrintGroupBG = m_clrPrintLine = m_clrPrintText = (COLORREF)-1;
    m_bClipColumnOnPrint = TRUE;
    m_bHeaderItemDrag = TRUE;
    // Column indexes start at 0, so -1 matches none of them and DrawColumn inverts no item.
    m_nHeaderPressedColumn = -1;
    m_rectDragHeaderItem.SetRectEmpty();
    m_ptDragHeaderStart = CPoint(0, 0);
    m_ptDragHeaderOffset = CPoint(0, 0);
    m_bDragFromGroupByBox = FALSE;
    m_bDragFromColumnChooser = FALSE;
    // DrawColumn takes any value from 0 up as a header drag in progress.
    m_nDraggedHeaderColumn = -1;
    // An empty rectangle tells ShowColumnsChooser to work out a first position from the grid's
    // corner.
    m_rectColumnChooser.SetRectEmpty();
    m_bColumnChooserVisible = FALSE;
    m_bColumnChooserVMStyle = FALSE;
    m_bDragSelectedItems = FALSE;
    m_bDragSelectionFrame = FALSE;
    m_bDragItemsArmed = FALSE;
    m_ptDragItemsStart = CPoint(0, 0);
    m_dropEffect = DROPEFFECT_MOVE;
    m_bDragFromRowHeader = FALSE;
    m_rectDropFrame.SetRectEmpty();
    m_rectDragMarker.SetRectEmpty();
    m_bDraggingItems = FALSE;
    m_bDragInside = FALSE;
    m_idDragSource = CRuzaGridItemID(0, 0);
    m_idDragTarget = CRuzaGridItemID(0, 0);
    m_nInsertPosition = 2;
    m_clipboard.m_bCut = FALSE;
}

// Pasting, filters, export, accessibility and the row counters.
void CRuzaGridCtrl::InitFilterSettings() {
    m_nPasteOption = 0;
    m_filtering.ResetSettings();
    m_clipboard.m_strExportSeparator = _T(";");
    m_pAccFocusObject = NULL;
    m_lAccFocusChild = 0;
    m_nRowCounter = 0;
    m_nLastVisibleRow = -1;
    m_nSortColumns = 0;
    m_nGroupColumns = 0;
}

// WM_CREATE arrives during this call, so OnCreate and InitCtrl have already run when it returns
// TRUE. Settings that set-up depends on must be made before it.
BOOL CRuzaGridCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    const CString strClass = GetGlobalData().RegisterWindowClass(_T("RuzaGridCtrl"));
    return CWnd::Create(strClass, _T(""), dwStyle, rect, pParentWnd, nID);
}

// Runs on both routes to a window, a new one and an existing one that is subclassed. The test at
// the end sends only the second route to InitCtrl, so one window isn't set up twice.
void CRuzaGridCtrl::PreSubclassWindow() {
    CRuzaWnd::PreSubclassWindow();
    // The grid draws in the layer's look whatever look the class library
    // installs for the windows around it.
    CRuzaVisualManager::KeepLayerLook(GetSafeHwnd(), TRUE);
    // A window made by Create is set up by WM_CREATE; an existing control
    // (a dialog's) is set up here.
    if (AfxGetWndInit() != this) InitCtrl();
}

int CRuzaGridCtrl::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    // Returning -1 from WM_CREATE cancels the window, so nothing is registered when the base class
    // fails.
    if (CRuzaWnd::OnCreate(lpCreateStruct) == -1) return -1;
    m_DropTarget.Register(this);
    // The tool tip is made before InitCtrl, because the AdjustLayout called there sets its tool's
    // rectangle, empty until then.
    if (CRuzaTooltipFactory::CreateToolTip(m_pToolTip, this, RUZA_TOOLTIP_TYPE_GRID)) {
        // Text on demand; AdjustLayout gives the tool the header rectangle.
        m_pToolTip->AddTool(this, LPSTR_TEXTCALLBACK, CRect(0, 0, 0, 0), kHeaderToolId);
    }
    InitCtrl();
    return 0;
}

// Sets up what needs a window handle. Colours, the owner of the columns, the scroll bars and the
// tool tip are in place before AdjustLayout runs. Child windows, filter images and the serialize
// manager are made only if they are missing, so existing ones are kept.
void CRuzaGridCtrl::InitCtrl() {
    CRuzaGestureConfig gestures;
    gestures.EnablePan(TRUE, GC_PAN_WITH_SINGLE_FINGER_VERTICALLY | GC_PAN_WITH_SINGLE_FINGER_HORIZONTALLY |
                                 GC_PAN_WITH_GUTTER | GC_PAN_WITH_INERTIA);
    GetGestureManager().SetGestureConfig(GetSafeHwnd(), gestures);

    GridSharedCursors& cursors = GridCursors();
    if (!cursors.bLoaded) {
        // Set before the loading and not after it, so a cursor that could not be loaded stays NULL
        // and is not tried again by each new grid.
        cursors.bLoaded = TRUE;
        const HINSTANCE hModule = AfxGetResourceHandle();
        cursors.hSplitHorz = ::LoadCursor(hModule, MAKEINTRESOURCE(AFX_IDC_HSPLITBAR));
        cursors.hSplitVert = ::LoadCursor(hModule, MAKEINTRESOURCE(AFX_IDC_VSPLITBAR));
        cursors.hNoDrop = ::LoadCursor(hModule, MAKEINTRESOURCE(AFX_IDC_NODROPCRSR));
        CRuzaLocalResource scope;
        cursors.hHeaderDrag = ::LoadCursor(hModule, MAKEINTRESOURCE(kGridHeaderDragCursorId));
    }
    // Unlike the cursors, these images belong to the single grid and are loaded once for each.
    if (m_ImagesFilter.GetCount() == 0) {
        CRuzaLocalResource scope;
        m_ImagesFilter.SetImageSize(CSize(kGridFilterImageSize, kGridFilterImageSize));
        m_ImagesFilter.Load(kGridFilterBitmapId);
    }
    InitColors();
    m_Columns.SetOwnerList(this);
    if (m_wndScrollVert.GetSafeHwnd() == NULL)
        m_wndScrollVert.Create(WS_CHILD | WS_VISIBLE | SBS_VERT, CRect(0, 0, 0, 0), this, kVertScrollBarId);
    if (m_wndScrollHorz.GetSafeHwnd() == NULL)
        m_wndScrollHorz.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), this, kHorzScrollBarId);
    if (m_ToolTip.GetSafeHwnd() == NULL) m_ToolTip.Create(this);
    if (m_pSerializeManager == NULL) CreateSerializeManager();
    CWnd* pParent = GetParent();
    // Overrides the default from InitLookSettings: FALSE inside a CDialog or a class derived from
    // it, TRUE under any other parent or with none.
    m_bControlBarColors = pParent == NULL || !pParent->IsKindOf(RUNTIME_CLASS(CDialog));
    AdjustLayout();
    CreateBoldFont();
    CreateFonts();
    CalcEditMargins();
}

// Drop-downs close while the rows and filter records still exist; rows, fonts and colours follow.
// The grid object may outlive its window, so what is freed here has to be left in a state the
// destructor can meet again.
void CRuzaGridCtrl::OnDestroy() {
    CRuzaGridFilterPopupMenu::CloseForGrid(this);
    FreeRowsAndRanges();
    DeleteFonts();
    CleanUpColors();
    m_finding.DetachDialog();
    CRuzaTooltipFactory::DeleteToolTip(m_pToolTip);
    if (m_ToolTip.GetSafeHwnd() != NULL) m_ToolTip.DestroyWindow();
    CRuzaWnd::OnDestroy();
    // The handle is still valid here, because the class library detaches it only at WM_NCDESTROY.
    // This undoes the registration made in PreSubclassWindow.
    CRuzaVisualManager::KeepLayerLook(GetSafeHwnd(), FALSE);
}

void CRuzaGridCtrl::CloseFindDialog() { m_finding.CloseFindDialog(); }

// Paints the border only for a window with WS_BORDER. With no colour of its own the visual manager
// draws it; otherwise two nested one-pixel frames make a border two pixels thick.
void CRuzaGridCtrl::OnNcPaint() {
    if ((GetStyle() & WS_BORDER) == 0) return;
    if (m_ColorData.m_clrBorder == kNoColor) {
        CRuzaVisualManager::GetInstance()->OnDrawControlNcBorder(this);
        return;
    }
    CWindowDC dc(this);
    CRect rect;
    GetWindowRect(rect);
    // A window DC has its origin at the window's own corner, so the screen position is removed: a
    // window at (300, 200) to (700, 300) becomes (0, 0) to (400, 100).
    rect.OffsetRect(-rect.left, -rect.top);
    const COLORREF clr = m_ColorData.m_clrBorder;
    // No glass here: both frames are the DC's 3D rectangle in one colour.
    dc.Draw3dRect(rect, clr, clr);
    rect.DeflateRect(1, 1);
    dc.Draw3dRect(rect, clr, clr);
}

void CRuzaGridCtrl::OnStyleChanged(int nStyleType, LPSTYLESTRUCT lpStyleStruct) {
    CRuzaWnd::OnStyleChanged(nStyleType, lpStyleStruct);
    // Set before AdjustLayout so that the layout pass started by the style change already sees it.
    m_bRebuildTerminalItems = TRUE;
    AdjustLayout();
}

void CRuzaGridCtrl::OnSysColorChange() {
    CRuzaWnd::OnSysColorChange();
    // The pens and brushes still hold the old system colours, so they are rebuilt before the
    // redraw.
    InitColors();
    RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

void CRuzaGridCtrl::SetTrueFalseTexts(LPCTSTR lpszTrue, LPCTSTR lpszFalse) {
    m_strTrue = lpszTrue != NULL ? lpszTrue : _T("");
    m_strFalse = lpszFalse != NULL ? lpszFalse : _T("");
}

// NULL removes the column's entry instead of storing a null class, so an entry made here always
// names a class.
void CRuzaGridCtrl::SetItemClass(int nColumn, CRuntimeClass* pClass) {
    if (pClass == NULL)
        m_mapItemClasses.RemoveKey(nColumn);
    else
        m_mapItemClasses.SetAt(nColumn, pClass);
}

CRuzaGridFilter* CRuzaGridCtrl::CreateFilter() { return new CRuzaGridFilter; }

BOOL CRuzaGridCtrl::CreateSerializeManager() {
    // An existing manager is kept, so calling this again is harmless. The nothrow form turns a
    // failed allocation into a FALSE result instead of an exception.
    if (m_pSerializeManager == NULL) m_pSerializeManager = new (std::nothrow) CRuzaGridSerializeManager(this);
    return m_pSerializeManager != NULL;
}

void CRuzaGridCtrl::ReleaseMouseCapture() { ::ReleaseCapture(); }

int CRuzaGridCtrl::GetExtraHierarchyOffset() const {
    // With a row header and no grouping there is no extra indent; every other case gets one level.
    if (!IsGrouping() && m_bRowHeader) return 0;
    return GetHierarchyLevelOffset();
}

// One level for each grouped column: three of them with a level offset of 18 indent by 54.
int CRuzaGridCtrl::GetGroupingOffset() const { return m_Columns.GetGroupColumnCount() * GetHierarchyLevelOffset(); }

BOOL CRuzaGridCtrl::IsEvenRow(const int& nRow) const { return (nRow % 2) == 0; }

void CRuzaGridCtrl::GetColumnTooltip(int nColumn, CPoint pt, CString& strText) {
    m_Columns.GetColumnTooltip(nColumn, pt, strText);
}

// ---------------------------------------------------------------- window services

void CRuzaGridCtrl::NotifyAllItems() {
    // The count is read once, so rows that OnGridNotify appends are not visited in this pass. Ids
    // without a row are skipped.
    const int nCount = GetRowCount(FALSE);
    for (int nId = 0; nId < nCount; ++nId) {
        CRuzaGridRow* pRow = GetRow(nId);
        if (pRow == NULL) continue;
        for (int i = 0; i < pRow->GetItemCount(); ++i) pRow->GetItem(i)->OnGridNotify();
    }
}

// The scaled font is used only if it has been created; otherwise the normal one stands in. The
// result is the address of a member, so it is not NULL, and the caller must not delete it.
CFont* CRuzaGridCtrl::GetBoldFont(BOOL bScaled) {
    if (bScaled && m_fontScaledBold.GetSafeHandle() != NULL) return &m_fontScaledBold;
    return &m_fontBold;
}

CFont* CRuzaGridCtrl::GetUnderlineFont(BOOL bScaled) {
    if (bScaled && m_fontScaledUnderline.GetSafeHandle() != NULL) return &m_fontScaledUnderline;
    // The grid's default font is the GUI font, so its underlined twin.
    return &GetGlobalData().fontGuiUnderline;
}

CString CRuzaGridCtrl::GetColumnName(int nColumn) const {
    LPCTSTR lpszName = m_Columns.GetColumnName(nColumn);
    return lpszName != NULL ? CString(lpszName) : CString();
}

// The chooser is created on the first show and only hidden afterwards, so a later show finds the
// same window. The style is applied on each show, but only when it differs from the current one.
void CRuzaGridCtrl::ShowColumnsChooser(BOOL bShow, BOOL bVMStyle) {
    if (!bShow) {
        if (m_pColumnChooser != NULL && m_pColumnChooser->GetSafeHwnd() != NULL) m_pColumnChooser->ShowWindow(SW_HIDE);
        m_bColumnChooserVisible = FALSE;
        return;
    }
    if (m_pColumnChooser == NULL) {
        if (m_rectColumnChooser.IsRectEmpty()) {
            CRect rectGrid;
            GetWindowRect(rectGrid);
            // For a grid whose right edge is 900 and top is 200, the chooser covers 800 to 900
            // across and 250 to 350 down, in screen coordinates.
            m_rectColumnChooser.SetRect(rectGrid.right - kChooserWidth, rectGrid.top + kChooserTopOffset,
                                        rectGrid.right, rectGrid.top + kChooserTopOffset + kChooserHeight);
        }
        CRuzaGridColumnChooser* pChooser = new CRuzaGridColumnChooser(m_Columns);
        m_pColumnChooser = pChooser;
        // The member is set before Create, so code that runs during creation can already reach the
        // chooser through the grid. After a failure the member may have been cleared on the way,
        // hence the comparison before it is reset.
        if (!pChooser->Create(this, m_rectColumnChooser, this)) {
            // A frame that got no window does not delete itself.
            if (m_pColumnChooser == pChooser) m_pColumnChooser = NULL;
            if (pChooser->GetSafeHwnd() == NULL) delete pChooser;
            return;
        }
    }
    if (m_pColumnChooser->m_bVisualManagerStyle != bVMStyle) {
        m_bColumnChooserVMStyle = bVMStyle;
        m_pColumnChooser->m_bVisualManagerStyle = bVMStyle;
        m_pColumnChooser->GetList().SetVisualManagerStyle(bVMStyle);
        // Only a visible chooser needs redrawing at once; a hidden one is painted when it is shown
        // below.
        if (m_pColumnChooser->IsWindowVisible())
            m_pColumnChooser->RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN |
                                                           RDW_FRAME);
    }
    // Shows the chooser without activating it, so the active window keeps its place.
    m_pColumnChooser->ShowWindow(SW_SHOWNOACTIVATE);
    m_bColumnChooserVisible = TRUE;
}

BOOL CRuzaGridCtrl::IsColumnsChooserVisible() const {
    // Asks the window itself and not m_bColumnChooserVisible, so the answer also holds when
    // something other than ShowColumnsChooser hid it.
    return m_pColumnChooser != NULL && m_pColumnChooser->GetSafeHwnd() != NULL && m_pColumnChooser->IsWindowVisible();
}

// Key -1 holds the set for columns without their own. Column 3 with no entry, or a null one, gets
// the set under -1; if that is missing too, the result is NULL and so is pSet. The map keeps
// ownership of what is returned.
CRuzaToolBarImages* CRuzaGridCtrl::GetColumnIconSet(int nColumn, CRuzaGridDataStateIconSet*& pSet) const {
    pSet = NULL;
    CRuzaGridDataStateIconSet* pFound = NULL;
    if (nColumn == -1 || !m_mapColumnIconSets.Lookup(nColumn, pFound) || pFound == NULL)
        if (!m_mapColumnIconSets.Lookup(-1, pFound)) pFound = NULL;
    if (pFound == NULL) return NULL;
    pSet = pFound;
    return &pFound->m_Images;
}

// Follows the same fallback as the icon sets: the column's own entry, then the one under -1, then
// NULL. The caller must not delete the result.
RUZA_GRID_COLOR_DATA::ColorData* CRuzaGridCtrl::GetColumnColorData(int nColumn) const {
    RUZA_GRID_COLOR_DATA::ColorData* pData = NULL;
    if (nColumn == -1 || !m_mapColumnColorData.Lookup(nColumn, pData) || pData == NULL)
        if (!m_mapColumnColorData.Lookup(-1, pData)) pData = NULL;
    return pData;
}

void CRuzaGridCtrl::DeleteColumnIconSets() {
    for (POSITION pos = m_mapColumnIconSets.GetStartPosition(); pos != NULL;) {
        int nColumn = 0;
        CRuzaGridDataStateIconSet* pSet = NULL;
        // Moves pos on before the value is deleted. Deleting frees only the object, not the map
        // entry, so the walk stays valid; RemoveAll then drops the stale pointers.
        m_mapColumnIconSets.GetNextAssoc(pos, nColumn, pSet);
        delete pSet;
    }
    m_mapColumnIconSets.RemoveAll();
}

// The map takes ownership of pSet. A replaced set is deleted, which invalidates pointers
// GetColumnIconSet gave out for it; passing the same set again leaves it alone. A stored NULL
// makes the column fall back to the set under -1.
void CRuzaGridCtrl::SetColumnIconSet(int nColumn, CRuzaGridDataStateIconSet* pSet) {
    CRuzaGridDataStateIconSet* pOld = NULL;
    if (m_mapColumnIconSets.Lookup(nColumn, pOld) && pOld != pSet) delete pOld;
    m_mapColumnIconSets.SetAt(nColumn, pSet);
}

void CRuzaGridCtrl::DeleteColumnColorData() {
    for (POSITION pos = m_mapColumnColorData.GetStartPosition(); pos != NULL;) {
        int nColumn = 0;
        RUZA_GRID_COLOR_DATA::ColorData* pData = NULL;
        m_mapColumnColorData.GetNextAssoc(pos, nColumn, pData);
        delete pData;
    }
    m_mapColumnColorData.RemoveAll();
}

// ---------------------------------------------------------------- current item

CRuzaGridRow* CRuzaGridCtrl::GetCurSel() const {
    // In virtual mode the current row is found by the active id in the cache and not by a kept
    // pointer. The cast is needed because this method is const and Lookup is called on a non-const
    // cache.
    if (m_bVirtualMode) return const_cast<CRuzaGridCache&>(m_Cache).Lookup(m_idActive.m_nRow);
    // A merged area is represented by its main item, so the row returned may differ from the row
    // of the item that was selected.
    if (m_pSelItem != NULL && m_pSelItem->GetMergedCells() != NULL) {
        const CRuzaGridItem* pMain = m_pSelItem->GetMergedMainItem();
        return pMain != NULL ? pMain->GetOwnerRow() : NULL;
    }
    if (m_pSelRow != NULL) return m_pSelRow;
    return m_pSelItem != NULL ? m_pSelItem->GetOwnerRow() : NULL;
}

// pRow matters only in virtual mode, where it saves a second lookup and NULL means the current
// row. Otherwise the selected item is returned whatever row is passed, with a merged item replaced
// by the main one of its area.
CRuzaGridItem* CRuzaGridCtrl::GetCurSelItem(CRuzaGridRow* pRow) const {
    if (m_bVirtualMode) {
        if (pRow == NULL) pRow = GetCurSel();
        return pRow != NULL ? pRow->GetItem(m_idActive.m_nColumn) : NULL;
    }
    if (m_pSelItem != NULL && m_pSelItem->GetMergedCells() != NULL) return m_pSelItem->GetMergedMainItem();
    return m_pSelItem;
}

BOOL CRuzaGridCtrl::IsRowSelected(int nRow, BOOL bWholeRow) const {
    const int nFirst = m_Columns.GetFirstVisibleColumn();
    const int nLast = m_Columns.GetLastVisibleColumn();
    for (POSITION pos = m_selection.GetHeadPosition(); pos != NULL;) {
        const CRuzaGridRange* pRange = m_selection.GetNext(pos);
        if (nRow < pRange->m_nTop || nRow > pRange->m_nBottom) continue;
        if (!bWholeRow) return TRUE;
        // One range has to span the visible columns by itself. With columns 0 to 4 visible, ranges
        // 0 to 2 and 3 to 4 cover the row between them, yet it does not count as wholly selected.
        if (pRange->m_nLeft == nFirst && pRange->m_nRight == nLast) return TRUE;
    }
    return FALSE;
}

// Compares display positions, because the order of columns can differ from their indexes. With the
// order 2, 0, 1, a range from column 2 to column 0 covers positions 0 and 1; column 1 stands at
// position 2 and is outside, although its index lies between the two.
BOOL CRuzaGridCtrl::IsColumnSelected(int nColumn, BOOL bWholeColumn) const {
    if (nColumn < 0 || nColumn >= m_Columns.GetColumnCount()) return FALSE;
    const int nColumnPos = m_Columns.GetColumnOrderPos(nColumn);
    if (nColumnPos < 0) return FALSE;
    const int nLastRow = bWholeColumn ? const_cast<CRuzaGridCtrl*>(this)->GetTotalRowCount(FALSE) - 1 : 0;
    for (POSITION pos = m_selection.GetHeadPosition(); pos != NULL;) {
        const CRuzaGridRange* pRange = m_selection.GetNext(pos);
        const int nLeftPos = m_Columns.GetColumnOrderPos(pRange->m_nLeft);
        const int nRightPos = m_Columns.GetColumnOrderPos(pRange->m_nRight);
        if (nLeftPos < 0 || nRightPos < 0) continue;
        // The ends of a range may come in either display order, so the smaller position is taken
        // as the left one. Ranges with an end that has no position were skipped above.
        if (nColumnPos < std::min(nLeftPos, nRightPos) || nColumnPos > std::max(nLeftPos, nRightPos)) continue;
        if (!bWholeColumn) return TRUE;
        if (pRange->m_nTop == 0 && pRange->m_nBottom == nLastRow) return TRUE;
    }
    return FALSE;
}

BOOL CRuzaGridCtrl::IsAllSelected() const { return m_selection.IsAllSelected(); }

BOOL CRuzaGridCtrl::GetSelection(int nIndex, CRuzaGridRange& range) const {
    return m_selection.GetSelection(nIndex, range);
}

// ---------------------------------------------------------------- edit reasons

BOOL CRuzaGridCtrl::SetEditReason(DWORD dwReason, BOOL bShift, BOOL bCtrl) {
    // Shift and Ctrl are packed into the same value as bits 0x1000 and 0x2000, so reason 0x10 with
    // Shift is stored as 0x1010. Reasons must leave these two bits free.
    m_dwBeginEditReason = dwReason | (bShift ? 0x1000 : 0) | (bCtrl ? 0x2000 : 0);
    return TRUE;
}

BOOL CRuzaGridCtrl::SetEndEditReason(DWORD dwReason, BOOL bShift, BOOL bCtrl) {
    const CRuzaGridRow* pRow = GetCurSel();
    // The first reason wins: once one is stored, later calls return FALSE until it is set back to
    // 0. A reason is also refused when the current row is not being edited.
    if (pRow == NULL || !pRow->m_bEditing || m_dwEndEditReason != 0) return FALSE;
    m_dwEndEditReason = dwReason | (bShift ? 0x1000 : 0) | (bCtrl ? 0x2000 : 0);
    return TRUE;
}

DWORD CRuzaGridCtrl::GetInplaceEditSelFlags(CRuzaGridItem*, DWORD dwReason) {
    // The result is a flag for SetInplaceEditSel: 4 selects the whole text, 1 puts the caret at
    // the start. Modifier bits do not disturb the test, so 0x1010 still gives 4.
    return (dwReason & (0x10 | 0x80000)) != 0 ? 4 : 1;
}

// The flags are tested in the order 4, 1, 2 and the first match decides: select everything, caret
// at the start, caret at the end. With none of them the selection stays as it is.
void CRuzaGridCtrl::SetInplaceEditSel(DWORD dwFlags) {
    CRuzaGridRow* pRow = GetCurSel();
    CRuzaGridItem* pItem = pRow != NULL ? GetCurSelItem(pRow) : NULL;
    if (pItem == NULL || pItem->m_pEditWnd == NULL || pItem->m_pEditWnd->GetSafeHwnd() == NULL) return;
    // Only an edit control has a caret to place.
    if (!pItem->m_pEditWnd->IsKindOf(RUNTIME_CLASS(CEdit))) return;
    CWnd* pEdit = pItem->m_pEditWnd;
    if (dwFlags & 4) {
        pEdit->SendMessage(EM_SETSEL, 0, -1);
    } else if (dwFlags & 1) {
        pEdit->SendMessage(EM_SETSEL, 0, 0);
    } else if (dwFlags & 2) {
        const int nLength = pEdit->GetWindowTextLength();
        // Equal start and end positions select nothing and only place the caret; for a text of 5
        // characters it lands at 5, after the last one.
        pEdit->SendMessage(EM_SETSEL, nLength, nLength);
    }
}

// ---------------------------------------------------------------- archive reading: the serialisation part's

CRuzaGridRow* CRuzaGridCtrl::ReadRowFromArchive(CArchive& ar, int nRow) {
    return m_serialization.ReadRowFromArchive(ar, nRow);
}

CRuzaGridItem* CRuzaGridCtrl::ReadItemFromArchive(CArchive& ar, int nRow, int nColumn) {
    return m_serialization.ReadItemFromArchive(ar, nRow, nColumn);
}

BOOL CRuzaGridCtrl::AddItemFromArchive(CArchive& ar, CRuzaGridRow* pRow, int nColumn, BOOL bCheckOnly) {
    return m_serialization.AddItemFromArchive(ar, pRow, nColumn, bCheckOnly);
}

BOOL CRuzaGridCtrl::PasteItemFromArchive(CArchive& ar, CRuzaGridRow* pRow, int nColumn, BOOL bCheckOnly) {
    return m_serialization.PasteItemFromArchive(ar, pRow, nColumn, bCheckOnly);
}

// ---------------------------------------------------------------- merged cells

void CRuzaGridCtrl::MarkMergedItemVisible(const CRect& rect, CRuzaGridItem* pItem) {
    if (pItem == NULL) return;
    // Printing uses the page's list rectangle, since the window's layout says nothing about what
    // fits on the page.
    const CRect rectList = m_bIsPrinting ? CRect(m_PrintState.m_rectList) : m_layout.GetListRect();
    if (pItem->m_rectItem.top >= rectList.bottom || pItem->m_rectItem.bottom < rectList.top) return;
    CRuzaGridMergedCells* pMerged = pItem->GetMergedCells();
    if (pMerged == NULL || pItem->GetOwnerRow() == NULL) return;
    const CRuzaGridItemID id(pItem->GetOwnerRow()->m_nRowId, pItem->m_nColumn);
    pMerged->SetVisibleItem(rect, id);
    // The item is queued only if it is now the visible item of its merged area, and only once,
    // however many of the area's cells lead here.
    if (pMerged->IsVisibleItemSet() && pMerged->GetVisibleItemID() == id && m_lstMergedToUpdate.Find(pItem) == NULL)
        m_lstMergedToUpdate.AddTail(pItem);
}

// ---------------------------------------------------------------- colours

void CRuzaGridCtrl::InitColors() {
    // The old objects have to go first, because a pen or brush object must not already hold a
    // handle when a new one is created in it. This lets InitColors run again on each system colour
    // change.
    CleanUpColors();
    CRuzaSystemData& sys = GetGlobalData();
    m_clrAlternateRow = CRuzaVisualManager::GetInstance()->GetGridAlternateRowColor(this);
    // A colour of -1 leaves the brush without a handle, so code that uses these three brushes has
    // to allow for that. The pens below fall back to a default colour and have no such case.
    if (m_ColorData.m_clrBackground != (COLORREF)-1) m_brBackground.CreateSolidBrush(m_ColorData.m_clrBackground);
    if (m_ColorData.m_GroupColors.m_clrFill != (COLORREF)-1)
        m_brGroupBackground.CreateSolidBrush(m_ColorData.m_GroupColors.m_clrFill);
    if (m_ColorData.m_SelColors.m_clrFill != (COLORREF)-1)
        m_brSelBackground.CreateSolidBrush(m_ColorData.m_SelColors.m_clrFill);
    const COLORREF clrDefaultLine = sys.IsHighContrast() ? RGB(0, 0, 0) : sys.colorButtonFace;
    m_penHLine.CreatePen(PS_SOLID, 1, m_ColorData.m_clrHLine != (COLORREF)-1 ? m_ColorData.m_clrHLine : clrDefaultLine);
    m_penVLine.CreatePen(PS_SOLID, 1, m_ColorData.m_clrVLine != (COLORREF)-1 ? m_ColorData.m_clrVLine : clrDefaultLine);
    m_penDrag.CreatePen(PS_SOLID, 1, sys.colorButtonText);
}

void CRuzaGridCtrl::CleanUpColors() {
    // DeleteObject on an object without a handle only returns FALSE, so brushes that were never
    // created need no test, and neither does a second clean-up.
    m_brBackground.DeleteObject();
    m_brGroupBackground.DeleteObject();
    m_brSelBackground.DeleteObject();
    m_penHLine.DeleteObject();
    m_penVLine.DeleteObject();
    m_penDrag.DeleteObject();
}
