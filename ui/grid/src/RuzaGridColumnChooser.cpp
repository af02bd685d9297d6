/*
 * Shows a small floating window that lists the grid's hidden columns, or a line of text while none
 * is hidden. Create stores the grid and its texts and then makes the frame. OnCreate adds the list
 * as a child, and the list in turn reads the columns and resizes this frame to fit. UpdateList
 * refills the list and sets m_bIsEmpty, which tells OnPaint whether the empty text is needed.
 * Moves and closing are reported back to the grid through m_pOwnerGrid, which may be null.
 */
#include "ui/grid/RuzaGridColumnChooser.h"

#include "afx/cmdtarget.h"
#include "afx/menu.h"
#include "gdi/afxgdi.h"
#include "ui/foundation/RuzaLocalResource.h"
#include "ui/foundation/RuzaSystemData.h"
#include "ui/grid/RuzaGridCtrl.h"
#include "ui/foundation/RuzaVisualManager.h"
#include "user/sysparams.h"

#ifndef MFS_SYNCACTIVE
#define MFS_SYNCACTIVE 0x0100L
#endif
#ifndef MFS_MOVEFRAME
#define MFS_MOVEFRAME 0x0400L
#endif
#ifndef MFS_BLOCKSYSMENU
#define MFS_BLOCKSYSMENU 0x0800L
#endif

IMPLEMENT_DYNAMIC(CRuzaGridColumnChooser, CMiniFrameWnd)

BEGIN_MESSAGE_MAP(CRuzaGridColumnChooser, CMiniFrameWnd)
    ON_WM_SIZE()
    ON_WM_CREATE()
    ON_WM_CLOSE()
    ON_WM_WINDOWPOSCHANGED()
    ON_WM_PAINT()
END_MESSAGE_MAP()

namespace {

// The layer's strings: the chooser's caption, the text shown while no
// column is hidden, and the system menu's relabelled close item.
constexpr UINT kChooserCaptionId = 17065;
constexpr UINT kChooserEmptyTextId = 17106;
constexpr UINT kChooserHideItemId = 61457;
constexpr UINT kChooserListId = 1;

// A string that cannot be loaded comes back empty rather than failing; Create tests for that
// before it relabels the close item.
CString LoadLayerString(UINT nId) {
    CRuzaLocalResource scope;
    CString str;
    if (!str.LoadString(nId)) str.Empty();
    return str;
}

}  // namespace

// m_bIsEmpty starts TRUE, so OnPaint draws the empty text until UpdateList finds an entry.
CRuzaGridColumnChooser::CRuzaGridColumnChooser(CRuzaGridColumnsInfo& columns)
    : m_bVisualManagerStyle(FALSE), m_wndList(columns), m_pOwnerGrid(NULL), m_bIsEmpty(TRUE) {}

CRuzaGridColumnChooser::~CRuzaGridColumnChooser() {
    // The grid's pointer is cleared only while it still names this chooser, so one stored there
    // later keeps its place. The grid must still exist at this point, as it is read here.
    if (m_pOwnerGrid != NULL && m_pOwnerGrid->m_pColumnChooser == this) m_pOwnerGrid->m_pColumnChooser = NULL;
}

CString CRuzaGridColumnChooser::GetShownEmptyText() const {
    return m_strEmptyText.IsEmpty() ? LoadLayerString(kChooserEmptyTextId) : m_strEmptyText;
}

BOOL CRuzaGridColumnChooser::Create(CRuzaGridCtrl* pGrid, const RECT& rect, CWnd* pParent) {
    // Set before CreateEx: the list resizes the frame during creation, and OnWindowPosChanged then
    // needs the grid to report the rectangle to.
    m_pOwnerGrid = pGrid;
    if (pGrid != NULL) m_strEmptyText = pGrid->GetColumnChooserEmptyText();
    const CString strClass =
        AfxRegisterWndClass(CS_SAVEBITS, ::LoadCursor(NULL, IDC_ARROW), (HBRUSH)(COLOR_BTNFACE + 1), NULL);
    // The host's caption when it set one, else the layer's.
    CString strCaption = pGrid != NULL ? pGrid->GetColumnChooserTitle() : CString();
    if (strCaption.IsEmpty()) strCaption = LoadLayerString(kChooserCaptionId);
    const DWORD dwExStyle = pParent != NULL ? (pParent->GetExStyle() & WS_EX_LAYOUTRTL) : 0;
    // OnCreate runs inside this call. The caption must be settled by now, because the list reads
    // it from the window to work out its width.
    if (!CMiniFrameWnd::CreateEx(dwExStyle, strClass, strCaption,
                                 WS_POPUP | WS_CAPTION | WS_SYSMENU | MFS_SYNCACTIVE | MFS_MOVEFRAME |
                                     MFS_BLOCKSYSMENU,
                                 rect, pParent, 0))
        return FALSE;
    CMenu* pMenu = GetSystemMenu(FALSE);
    if (pMenu != NULL) {
        pMenu->DeleteMenu(SC_SIZE, MF_BYCOMMAND);
        pMenu->DeleteMenu(SC_MINIMIZE, MF_BYCOMMAND);
        pMenu->DeleteMenu(SC_MAXIMIZE, MF_BYCOMMAND);
        pMenu->DeleteMenu(SC_RESTORE, MF_BYCOMMAND);
        const CString strHide = LoadLayerString(kChooserHideItemId);
        // The close item is removed and added again with the new text. It keeps the SC_CLOSE
        // command, so choosing it still leads to OnClose. If the string did not load, the standard
        // item stays.
        if (!strHide.IsEmpty()) {
            pMenu->DeleteMenu(SC_CLOSE, MF_BYCOMMAND);
            pMenu->AppendMenu(MF_STRING, SC_CLOSE, strHide);
        }
    }
    return TRUE;
}

// Moves the rectangle into the work area and leaves its size alone. With a work area from 0 to
// 1920, a window from 1800 to 2100 is moved left by 180 and ends up from 1620 to 1920.
CRect CRuzaGridColumnChooser::ClampToWorkArea(const CRect& rectWindow) {
    CRect rect = rectWindow;
    CRect rectWork;
    MONITORINFO mi = {};
    mi.cbSize = sizeof(mi);
    // The top left corner alone picks the monitor, and a corner off every screen takes the nearest
    // one.
    HMONITOR hMonitor = ::MonitorFromPoint(rect.TopLeft(), MONITOR_DEFAULTTONEAREST);
    if (hMonitor != NULL && ::GetMonitorInfo(hMonitor, &mi))
        rectWork = mi.rcWork;
    else
        ::SystemParametersInfo(SPI_GETWORKAREA, 0, &rectWork, 0);
    if (rect.left < rectWork.left)
        rect.OffsetRect(rectWork.left - rect.left, 0);
    else if (rect.right > rectWork.right)
        rect.OffsetRect(rectWork.right - rect.right, 0);
    if (rect.top < rectWork.top)
        rect.OffsetRect(0, rectWork.top - rect.top);
    else if (rect.bottom > rectWork.bottom)
        rect.OffsetRect(0, rectWork.bottom - rect.bottom);
    return rect;
}

int CRuzaGridColumnChooser::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    if (CMiniFrameWnd::OnCreate(lpCreateStruct) == -1) return -1;
    CRect rectClient;
    GetClientRect(rectClient);
    // Created without WS_VISIBLE: the list shows itself only when it has entries.
    // LBS_NOINTEGRALHEIGHT lets it fill the client area even when that is not a whole number of
    // rows.
    m_wndList.Create(WS_CHILD | WS_VSCROLL | LBS_NOINTEGRALHEIGHT | LBS_OWNERDRAWFIXED, rectClient, this,
                     kChooserListId);
    // Read after the list is created, because the list has resized this frame by then and the
    // final size is what has to fit.
    CRect rectWindow;
    GetWindowRect(rectWindow);
    const CRect rectClamped = ClampToWorkArea(rectWindow);
    if (rectClamped != rectWindow)
        SetWindowPos(&CWnd::wndTop, rectClamped.left, rectClamped.top, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE);
    return 0;
}

void CRuzaGridColumnChooser::OnSize(UINT nType, int cx, int cy) {
    CMiniFrameWnd::OnSize(nType, cx, cy);
    // The frame can be sized before its list exists.
    if (m_wndList.GetSafeHwnd() != NULL)
        m_wndList.SetWindowPos(NULL, 0, 0, cx, cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CRuzaGridColumnChooser::UpdateList() {
    if (GetSafeHwnd() == NULL || m_wndList.GetSafeHwnd() == NULL) return;
    m_wndList.FillHiddenColumns();
    if (m_wndList.GetCount() > 0) {
        // IsWindowVisible is also false while the frame itself is hidden, so during creation this
        // branch still runs and clears m_bIsEmpty, even though the list has already called
        // ShowWindow.
        if (!m_wndList.IsWindowVisible()) {
            m_bIsEmpty = FALSE;
            m_wndList.ShowWindow(SW_SHOWNOACTIVATE);
        }
    } else {
        m_bIsEmpty = TRUE;
        m_wndList.ShowWindow(SW_HIDE);
        // Repaints at once, so that the empty text replaces the entries just hidden.
        RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    }
}

// The frame's outer width less one scroll bar width, or 0 before the window exists.
int CRuzaGridColumnChooser::GetListWidth() {
    if (GetSafeHwnd() == NULL) return 0;
    CRect rect;
    GetWindowRect(rect);
    return rect.Width() - ::GetSystemMetrics(SM_CXHSCROLL);
}

// The base handler, which would destroy the frame, is not called, so hiding keeps the window and
// its list for the next showing.
void CRuzaGridColumnChooser::OnClose() {
    ShowWindow(SW_HIDE);
    if (m_pOwnerGrid != NULL) {
        m_pOwnerGrid->SetColumnChooserVisibleFlag(FALSE);
        m_pOwnerGrid->OnHideColumnChooser();
    }
}

// Gives the grid the outer rectangle in screen coordinates after a move or resize, including the
// resize made by the list during creation.
void CRuzaGridColumnChooser::OnWindowPosChanged(WINDOWPOS* lpwndpos) {
    CMiniFrameWnd::OnWindowPosChanged(lpwndpos);
    if (m_pOwnerGrid == NULL) return;
    CRect rect;
    GetWindowRect(rect);
    m_pOwnerGrid->SetColumnChooserRect(rect);
}

void CRuzaGridColumnChooser::OnPaint() {
    // Made even when there is nothing to draw: it validates the update region, without which
    // WM_PAINT would keep coming.
    CPaintDC dc(this);
    if (!m_bIsEmpty) return;
    CRect rect;
    GetClientRect(rect);
    COLORREF clrText;
    if (m_wndList.IsVisualManagerStyle()) {
        // The look's text colour for its own fill, as the entries take it:
        // its disabled grey is lost on the darker fills.
        clrText = CRuzaVisualManager::GetInstance()->OnFillGridGroupByBoxBackground(&dc, rect);
    } else {
        dc.FillRect(rect, CBrush::FromHandle(::GetSysColorBrush(COLOR_BTNFACE)));
        clrText = ::GetSysColor(COLOR_GRAYTEXT);
    }
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(clrText);
    CFont* pOldFont = dc.SelectObject(&GetGlobalData().fontRegular);
    TEXTMETRIC tm = {};
    dc.GetTextMetrics(&tm);
    // DT_VCENTER works only for single lines, so the start is computed for one line: a client
    // height of 200 and a font height of 16 give 92. Wrapped lines run on below it, and in a very
    // low window the text starts at the top.
    const int nTop = rect.CenterPoint().y - tm.tmHeight / 2;
    if (nTop > rect.top) rect.top = nTop;
    dc.DrawText(GetShownEmptyText(), rect, DT_CENTER | DT_WORDBREAK);
    dc.SelectObject(pOldFont);
}
