/*
 * Extends the MFC list view with a subclassed header, sorting by column, and colours and fonts
 * chosen per cell, optionally in the visual manager's style. The header is attached when the list
 * is created or subclassed, or on a later switch to the report view. RUZA_ONSETCONTROLVMMODE sets
 * the flag that the background, cell colours and border consult, and is passed on to the header. A
 * column click leads to Sort, which stores the column and direction that CompareProc reads back.
 * Custom draw asks the OnGetCell methods for each cell and keeps the replaced font in m_hOldFont
 * until the post-paint notification.
 */
#include "ui/controls/RuzaListCtrl.h"

#include "ui/controls/RuzaTreeCtrl.h"
#include "ui/foundation/RuzaAppWorkspace.h"
#include "ui/foundation/RuzaVisualManager.h"

IMPLEMENT_DYNAMIC(CRuzaListCtrl, CListCtrl)

BEGIN_MESSAGE_MAP(CRuzaListCtrl, CListCtrl)
    ON_WM_CREATE()
    ON_NOTIFY_REFLECT(LVN_COLUMNCLICK, &CRuzaListCtrl::OnColumnClick)
    ON_NOTIFY_REFLECT(NM_CUSTOMDRAW, &CRuzaListCtrl::OnCustomDraw)
    ON_WM_ERASEBKGND()
    ON_WM_SYSCOLORCHANGE()
    ON_WM_SIZE()
    ON_WM_STYLECHANGED()
    ON_WM_NCPAINT()
    ON_MESSAGE(WM_PRINT, &CRuzaListCtrl::OnPrint)
    ON_REGISTERED_MESSAGE(RUZA_ONSETCONTROLVMMODE, &CRuzaListCtrl::OnSetControlVMMode)
END_MESSAGE_MAP()

CRuzaListCtrl::CRuzaListCtrl()
    : m_bVisualManagerStyle(FALSE), m_iSortedColumn(-1), m_bAscending(TRUE), m_hOldFont(NULL) {}

CRuzaListCtrl::~CRuzaListCtrl() = default;

// ---------------------------------------------------------------- header

void CRuzaListCtrl::InitHeader() {
    // The header is the list view's child with ID 0 and may be absent outside the report view. One
    // already attached is left alone, so repeated calls do no harm.
    const HWND header = ::GetDlgItem(m_hWnd, 0);
    if (header != NULL && m_wndHeader.GetSafeHwnd() == NULL) m_wndHeader.SubclassWindow(header);
}

// A missing header is no failure: the result is TRUE either way, and OnStyleChanged can attach the
// header later.
BOOL CRuzaListCtrl::InitList() {
    InitHeader();
    if (m_wndHeader.GetSafeHwnd() != NULL) m_wndHeader.SendMessage(RUZA_ONSETCONTROLVMMODE, m_bVisualManagerStyle);
    return TRUE;
}

// While MFC is creating the window this runs before WM_CREATE is handled, too early to look for
// the header. Only an existing window being subclassed is set up here.
void CRuzaListCtrl::PreSubclassWindow() {
    CListCtrl::PreSubclassWindow();
    // A list this class creates is set up by OnCreate.
    if (AfxGetWndInit() != this) InitList();
}

int CRuzaListCtrl::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    if (CListCtrl::OnCreate(lpCreateStruct) == -1 || !InitList()) return -1;
    return 0;
}

void CRuzaListCtrl::OnStyleChanged(int nStyleType, LPSTYLESTRUCT lpStyleStruct) {
    // The default handling must come first, because InitHeader can only find a header that exists.
    Default();
    // Switched to the report view: the header window has just been made.
    if (nStyleType == GWL_STYLE && (lpStyleStruct->styleNew & LVS_TYPEMASK) == LVS_REPORT &&
        (lpStyleStruct->styleOld & LVS_TYPEMASK) != LVS_REPORT && m_wndHeader.GetSafeHwnd() == NULL)
        InitHeader();
}

// List and header receive the same mode so that they match. No repaint is requested here.
LRESULT CRuzaListCtrl::OnSetControlVMMode(WPARAM wParam, LPARAM lParam) {
    m_bVisualManagerStyle = (BOOL)wParam;
    if (m_wndHeader.GetSafeHwnd() != NULL) m_wndHeader.SendMessage(RUZA_ONSETCONTROLVMMODE, wParam, lParam);
    return 0;
}

// ---------------------------------------------------------------- sorting

void CRuzaListCtrl::OnColumnClick(NMHDR* pNMHDR, LRESULT* pResult) {
    const NMLISTVIEW* info = (const NMLISTVIEW*)pNMHDR;
    const int column = info->iSubItem;
    // An ascending column turns descending; any other becomes ascending.
    Sort(column, m_wndHeader.GetColumnState(column) <= 0, FALSE);
    *pResult = 0;
}

void CRuzaListCtrl::Sort(int iColumn, BOOL bAscending, BOOL bAdd) {
    CWaitCursor wait;
    m_wndHeader.SetSortColumn(iColumn, bAscending, bAdd);
    // Both members must be set before SortItems, which calls CompareProc during the call.
    m_iSortedColumn = iColumn;
    m_bAscending = bAscending;
    SortItems(&CRuzaListCtrl::CompareProc, (DWORD_PTR)this);
}

// Receives the items' own lParam values, not their indexes, and reaches the list through
// lParamSort.
int CALLBACK CRuzaListCtrl::CompareProc(LPARAM lParam1, LPARAM lParam2, LPARAM lParamSort) {
    CRuzaListCtrl* list = (CRuzaListCtrl*)lParamSort;
    const int order = list->OnCompareItems(lParam1, lParam2, list->m_iSortedColumn);
    if (list->m_bAscending) return order;
    // Descending by the sign: negating INT_MIN would overflow.
    return order > 0 ? -1 : (order < 0 ? 1 : 0);
}

// Reports each pair as equal, so with this body SortItems has no order to impose.
int CRuzaListCtrl::OnCompareItems(LPARAM, LPARAM, int) { return 0; }

// ---------------------------------------------------------------- colours and fonts

COLORREF CRuzaListCtrl::GetDefaultBkColor() {
    if (m_bVisualManagerStyle) {
        // The brush is reduced to its LOGBRUSH colour. Without a brush, or if it cannot be read,
        // the list's own background colour is used.
        const HBRUSH brush = CRuzaVisualManager::GetInstance()->GetListCtrlBackgroundBrush(this);
        LOGBRUSH lb{};
        if (brush != NULL && ::GetObject(brush, sizeof lb, &lb) == sizeof lb) return lb.lbColor;
    }
    return GetBkColor();
}

COLORREF CRuzaListCtrl::OnGetCellTextColor(int, int) {
    if (m_bVisualManagerStyle) return CRuzaVisualManager::GetInstance()->GetListCtrlTextColor(this);
    return GetTextColor();
}

COLORREF CRuzaListCtrl::OnGetCellBkColor(int, int) { return GetDefaultBkColor(); }

// NULL keeps the current font, and OnCustomDraw then asks for no post-paint notification.
HFONT CRuzaListCtrl::OnGetCellFont(int, int, DWORD_PTR) { return NULL; }

void CRuzaListCtrl::OnCustomDraw(NMHDR* pNMHDR, LRESULT* pResult) {
    NMLVCUSTOMDRAW* draw = (NMLVCUSTOMDRAW*)pNMHDR;
    *pResult = CDRF_DODEFAULT;
    const DWORD stage = draw->nmcd.dwDrawStage;
    switch (stage) {
    // Later stages arrive only if asked for: this answer requests item notifications, and in the
    // report view the item stage goes on to request one for each cell.
    case CDDS_PREPAINT:
        *pResult = CDRF_NOTIFYITEMDRAW;
        return;
    case CDDS_ITEMPREPAINT:
        if (IsReportView()) {
            *pResult = CDRF_NOTIFYSUBITEMDRAW;
            return;
        }
        break;  // outside the report view the item is cell 0
    case CDDS_ITEMPREPAINT | CDDS_SUBITEM:
        break;
    case CDDS_ITEMPOSTPAINT:
    case CDDS_ITEMPOSTPAINT | CDDS_SUBITEM:
        // Cells of the report view and whole items of the other views.
        if (m_hOldFont != NULL) {
            ::SelectObject(draw->nmcd.hdc, m_hOldFont);
            // Cleared so that a later post-paint does not select a stale handle.
            m_hOldFont = NULL;
        }
        return;
    default:
        return;
    }

    const int row = (int)draw->nmcd.dwItemSpec;
    // iSubItem has a meaning only in the subitem stages.
    const int column = (stage & CDDS_SUBITEM) ? draw->iSubItem : 0;
    draw->clrTextBk = OnGetCellBkColor(row, column);
    draw->clrText = OnGetCellTextColor(row, column);
    const HFONT font = OnGetCellFont(row, column, (DWORD_PTR)draw->nmcd.lItemlParam);
    // The post-paint request brings the notification that puts the old font back. Otherwise this
    // font would stay selected for later cells that have none of their own.
    if (font != NULL) {
        m_hOldFont = (HFONT)::SelectObject(draw->nmcd.hdc, font);
        *pResult = CDRF_NEWFONT | CDRF_NOTIFYPOSTPAINT;
    }
}

// ---------------------------------------------------------------- painting and changes

BOOL CRuzaListCtrl::OnEraseBkgnd(CDC* pDC) {
    if (!m_bVisualManagerStyle) return (BOOL)Default();
    const HBRUSH brush = CRuzaVisualManager::GetInstance()->GetListCtrlBackgroundBrush(this);
    // Without a brush the default erase must run, or the background would stay unpainted.
    if (brush == NULL) return (BOOL)Default();
    CRect client;
    GetClientRect(client);
    ::FillRect(pDC->GetSafeHdc(), &client, brush);
    return TRUE;
}

void CRuzaListCtrl::OnSysColorChange() {
    Default();
    RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

void CRuzaListCtrl::OnSize(UINT, int, int) {
    Default();
    // WM_SIZE can arrive before a header is attached, hence the handle check.
    if (m_wndHeader.GetSafeHwnd() != NULL) m_wndHeader.RedrawWindow();
}

void CRuzaListCtrl::OnNcPaint() {
    // The default frame is drawn first so that the visual manager's border ends up on top.
    Default();
    CRuzaTreeCtrl::DrawVisualManagerNcBorder(this, m_bVisualManagerStyle);
}

LRESULT CRuzaListCtrl::OnPrint(WPARAM wParam, LPARAM lParam) {
    // The control prints itself first. Its result is handed to the border helper, whose return
    // value answers the message.
    const LRESULT result = Default();
    return CRuzaTreeCtrl::PrintVisualManagerBorder(this, m_bVisualManagerStyle, CDC::FromHandle((HDC)wParam),
                                                   (UINT)lParam, result);
}
