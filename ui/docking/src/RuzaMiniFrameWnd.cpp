#include "ui/docking/RuzaMiniFrameWnd.h"
#include "ui/foundation/RuzaWindowGuard.h"

#include "ui/docking/RuzaDockManager.h"
#include "ui/foundation/RuzaGlobalUtils.h"
#include "ui/foundation/RuzaSystemData.h"
#include "ui/toolbars/RuzaControlBar.h"
#include "ui/toolbars/RuzaToolBar.h"
#include "ui/visualmanager/RuzaVisualManager.h"

IMPLEMENT_SERIAL(CRuzaMiniFrameWnd, CWnd, VERSIONABLE_SCHEMA | 2)

// Posted by bars that leave a frame: an empty frame closes itself.
UINT RUZAMSG_CHECKEMPTYMINIFRAME = ::RegisterWindowMessageW(L"RUZAMSG_CHECKEMPTYMINIFRAME");

BEGIN_MESSAGE_MAP(CRuzaMiniFrameWnd, CWnd)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_NCCALCSIZE()
    ON_WM_NCHITTEST()
    ON_WM_NCLBUTTONDOWN()
    ON_WM_NCLBUTTONDBLCLK()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_MOUSEMOVE()
    ON_WM_CANCELMODE()
    ON_WM_CHAR()
    ON_WM_CLOSE()
    ON_WM_SIZE()
    ON_WM_TIMER()
    ON_REGISTERED_MESSAGE(RUZAMSG_CHECKEMPTYMINIFRAME, &CRuzaMiniFrameWnd::OnCheckEmptyMiniFrame)
END_MESSAGE_MAP()

CList<HWND, HWND> CRuzaMiniFrameWnd::m_lstFrames;
CMap<UINT, UINT, HWND, HWND> CRuzaMiniFrameWnd::m_mapFloatingBars;

namespace {
// The frame's border around a toolbar and around other bars.
constexpr int kMiniFrameToolbarBorder = 3;
constexpr int kMiniFrameBarBorder = 4;
// The minimum size is the caption height plus this, both ways.
constexpr int kMiniFrameMinExtra = 15;
// The timer that asks the dock manager again while a drag rests.
constexpr UINT_PTR kDockCheckTimer = 4;
}  // namespace

CRuzaMiniFrameWnd::CRuzaMiniFrameWnd()
    : m_pDockManager(NULL),
      m_hWndOwner(NULL),
      m_nMode(0),
      m_pHostedBar(NULL),
      m_dragFrameImplPoint(0, 0),
      m_bPinned(FALSE),
      m_bDragStartedFromBar(FALSE),
      m_nCaptionHeight(0),
      m_sizeMinSize(0, 0),
      m_bIsToolbar(TRUE),
      m_bCaptured(FALSE),
      m_bHideWhenEmpty(FALSE),
      m_hwndDragCompanion(NULL) {
    CalcCaptionHeight();
}

CRuzaMiniFrameWnd::~CRuzaMiniFrameWnd() = default;

int CRuzaMiniFrameWnd::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    if (CWnd::OnCreate(lpCreateStruct) == -1) {
        return -1;
    }
    m_lstFrames.AddTail(m_hWnd);
    if (m_pDockManager != NULL)
        m_pDockManager->AddMiniFrame(this);
    return 0;
}

void CRuzaMiniFrameWnd::OnDestroy() {
    if (m_bCaptured)
        LeaveDragMode();
    if (m_pHostedBar != NULL) {
        UpdateBarMap(m_pHostedBar, FALSE);
        m_pHostedBar = NULL;
    }
    if (m_pDockManager != NULL)
        m_pDockManager->RemoveMiniFrame(this);
    if (POSITION pos = m_lstFrames.Find(m_hWnd)) {
        m_lstFrames.RemoveAt(pos);
    }
    CWnd::OnDestroy();
}

void CRuzaMiniFrameWnd::OnNcCalcSize(BOOL calcValidRects, NCCALCSIZE_PARAMS* params) {
    CRect border;
    GetBorderSize(border);
    RECT& client = params->rgrc[0];
    client.left += border.left;
    client.top += border.top + GetCaptionHeight();
    client.right -= border.right;
    client.bottom -= border.bottom;
    CWnd::OnNcCalcSize(calcValidRects, params);
}

int CRuzaMiniFrameWnd::GetControlBarCount() const {
    return m_pHostedBar != NULL ? 1 : 0;
}

int CRuzaMiniFrameWnd::GetVisibleBarCount() const {
    return m_pHostedBar != NULL && m_pHostedBar->GetSafeHwnd() != NULL &&
                   (m_pHostedBar->GetStyle() & WS_VISIBLE) != 0
               ? 1
               : 0;
}

CRuzaBaseControlBar* CRuzaMiniFrameWnd::GetFirstVisibleBar() const {
    return GetVisibleBarCount() == 1 ? m_pHostedBar : NULL;
}

void CRuzaMiniFrameWnd::GetBorderSize(CRect& rect) const {
    CRuzaBaseControlBar* bar = GetControlBar();
    const BOOL toolbar = bar != NULL ? bar->IsKindOf(RUNTIME_CLASS(CRuzaToolBar)) : m_bIsToolbar;
    const int border = toolbar ? kMiniFrameToolbarBorder : kMiniFrameBarBorder;
    rect.SetRect(border, border, border, border);
}

void CRuzaMiniFrameWnd::GetCaptionRect(CRect& rect) const {
    CRect border;
    GetBorderSize(border);
    CRect window;
    GetWindowRect(window);
    rect.SetRect(border.left, border.top, window.Width() - border.right, border.top + GetCaptionHeight());
}

void CRuzaMiniFrameWnd::CalcCaptionHeight() {
    CRuzaVisualManager* look = CRuzaVisualManager::GetInstance();
    m_nCaptionHeight = look->IsLargeCaptionFont() ? GetGlobalData().textHeightLarge
                                                  : ::GetSystemMetrics(SM_CYSMCAPTION);
    m_nCaptionHeight += look->GetCaptionButtonExtraSize().cy;
    m_sizeMinSize = CSize(m_nCaptionHeight + kMiniFrameMinExtra, m_nCaptionHeight + kMiniFrameMinExtra);
}

BOOL CRuzaMiniFrameWnd::CanBeTabbed() const {
    CRuzaBaseControlBar* bar = GetControlBar();
    return bar != NULL && bar->CanBeAttached();
}

void CRuzaMiniFrameWnd::RedrawAll() {
    for (POSITION pos = m_lstFrames.GetHeadPosition(); pos != NULL;) {
        HWND hwnd = m_lstFrames.GetNext(pos);
        if (CWnd* frame = CWnd::FromHandlePermanent(hwnd)) {
            frame->RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
        }
    }
}

void CRuzaMiniFrameWnd::AdjustLayout() {
    if (m_pHostedBar == NULL || m_pHostedBar->GetSafeHwnd() == NULL || m_hWnd == NULL)
        return;
    CRect client;
    GetClientRect(client);
    m_pHostedBar->SetWindowPos(NULL, client.left, client.top, client.Width(), client.Height(),
                               SWP_NOZORDER | SWP_NOACTIVATE);
}

void CRuzaMiniFrameWnd::RecalcLayout() {
    if (auto* bar = DYNAMIC_DOWNCAST(CRuzaControlBar, m_pHostedBar)) {
        bar->RecalcLayout();
        SizeToContent();
    }
}

void CRuzaMiniFrameWnd::SizeToContent() {
    auto* bar = DYNAMIC_DOWNCAST(CRuzaControlBar, m_pHostedBar);
    if (bar == NULL || m_hWnd == NULL)
        return;
    const CSize wanted = bar->CalcFixedLayout(FALSE, TRUE);
    CRect client;
    GetClientRect(client);
    CRect window;
    GetWindowRect(window);
    const int cx = window.Width() + wanted.cx - client.Width();
    const int cy = window.Height() + wanted.cy - client.Height();
    if (cx != window.Width() || cy != window.Height())
        SetWindowPos(NULL, 0, 0, cx, cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    AdjustLayout();
}

// ---------------------------------------------------------------- creating and hosting

BOOL CRuzaMiniFrameWnd::Create(LPCTSTR windowName, DWORD style, const RECT& rect, CWnd* parent, UINT id) {
    if (m_pDockManager == NULL)
        m_pDockManager = GetGlobalUtils().GetDockManager(parent);
    m_hWndOwner = parent != NULL ? parent->GetSafeHwnd() : NULL;
    const CString cls = GetGlobalData().RegisterWindowClass(_T("RuzaMiniFrame"));
    return CWnd::CreateEx(WS_EX_TOOLWINDOW, cls, windowName, style, rect.left, rect.top, rect.right - rect.left,
                          rect.bottom - rect.top, m_hWndOwner, (HMENU)(UINT_PTR)id);
}

void CRuzaMiniFrameWnd::AddControlBar(CRuzaBaseControlBar* bar) {
    m_bIsToolbar = bar != NULL && bar->IsKindOf(RUNTIME_CLASS(CRuzaToolBar));
    if (bar == NULL || bar == m_pHostedBar)
        return;
    m_pHostedBar = bar;
    if (bar->GetSafeHwnd() != NULL && m_hWnd != NULL) {
        CString title;
        bar->GetWindowText(title);
        SetWindowText(title);
    }
    UpdateBarMap(bar, TRUE);
}

BOOL CRuzaMiniFrameWnd::RemoveControlBar(CRuzaBaseControlBar* bar, BOOL destroyWhenEmpty, BOOL hideWhenEmpty) {
    m_bHideWhenEmpty = hideWhenEmpty;
    UpdateBarMap(bar, FALSE);
    if (bar == m_pHostedBar)
        m_pHostedBar = NULL;
    if (GetControlBarCount() > 0 || m_hWnd == NULL)
        return TRUE;
    if (destroyWhenEmpty)
        DestroyWindow();
    else
        PostMessage(RUZAMSG_CHECKEMPTYMINIFRAME);
    return TRUE;
}

LRESULT CRuzaMiniFrameWnd::OnCheckEmptyMiniFrame(WPARAM, LPARAM) {
    if (GetControlBarCount() > 0)
        return 0;
    if (m_bHideWhenEmpty)
        ShowWindow(SW_HIDE);
    else
        DestroyWindow();
    return 0;
}

BOOL CRuzaMiniFrameWnd::UpdateBarMap(CRuzaBaseControlBar* bar, BOOL add) {
    if (bar == NULL || bar->GetSafeHwnd() == NULL)
        return FALSE;
    const UINT id = (UINT)bar->GetDlgCtrlID();
    if (id == 0)
        return FALSE;
    if (add)
        m_mapFloatingBars.SetAt(id, bar->GetSafeHwnd());
    else
        m_mapFloatingBars.RemoveKey(id);
    return TRUE;
}

CRuzaBaseControlBar* CRuzaMiniFrameWnd::FindFloatingBarByID(UINT id) {
    HWND hwnd = NULL;
    if (!m_mapFloatingBars.Lookup(id, hwnd) || !::IsWindow(hwnd))
        return NULL;
    return DYNAMIC_DOWNCAST(CRuzaBaseControlBar, CWnd::FromHandlePermanent(hwnd));
}

// ---------------------------------------------------------------- closing and docking back

BOOL CRuzaMiniFrameWnd::CanClose() const {
    return TRUE;
}

void CRuzaMiniFrameWnd::CloseMiniFrame() {
    ShowWindow(SW_HIDE);
    if (m_pHostedBar != NULL && m_pHostedBar->GetSafeHwnd() != NULL)
        m_pHostedBar->ShowWindow(SW_HIDE);
}

void CRuzaMiniFrameWnd::OnClose() {
    if (CanClose())
        CloseMiniFrame();
}

void CRuzaMiniFrameWnd::DockToRecentPos() {
    auto* bar = DYNAMIC_DOWNCAST(CRuzaControlBar, m_pHostedBar);
    if (bar == NULL || (bar->GetEnabledAlignment() & CBRS_ALIGN_ANY) == 0)
        return;
    GetWindowRect(m_rectRecentFloatingRect);
    bar->RecentDockInfo().m_rectRecentFloatingRect = m_rectRecentFloatingRect;
    // The bar may leave this frame, which then closes itself.
    bar->DockControlBar(bar->GetRecentDockInfo().GetRecentDockBar(), NULL, RUZA_DM_DBLCLICK);
}

// ---------------------------------------------------------------- dragging

LRESULT CRuzaMiniFrameWnd::OnNcHitTest(CPoint point) {
    CRect caption;
    GetCaptionRect(caption);
    CRect window;
    GetWindowRect(window);
    caption.OffsetRect(window.TopLeft());
    if (caption.PtInRect(point))
        return HTCAPTION;
    return CWnd::OnNcHitTest(point);
}

void CRuzaMiniFrameWnd::OnNcLButtonDown(UINT hit, CPoint point) {
    if (hit == HTCAPTION) {
        EnterDragMode(NULL);
        return;
    }
    CWnd::OnNcLButtonDown(hit, point);
}

void CRuzaMiniFrameWnd::OnNcLButtonDblClk(UINT hit, CPoint point) {
    if (m_bCaptured)
        LeaveDragMode();
    if (hit == HTCAPTION) {
        DockToRecentPos();
        return;
    }
    CWnd::OnNcLButtonDblClk(hit, point);
}

void CRuzaMiniFrameWnd::OnLButtonDown(UINT flags, CPoint point) {
    EnterDragMode(NULL);
    GetWindowRect(m_rectRecentFloatingRect);
    if (auto* bar = DYNAMIC_DOWNCAST(CRuzaControlBar, m_pHostedBar))
        bar->SetDragStarted(TRUE);
    CWnd::OnLButtonDown(flags, point);
}

void CRuzaMiniFrameWnd::EnterDragMode(HWND companion) {
    if (m_bCaptured)
        return;
    SetCapture();
    if (m_hwndDragCompanion == NULL)
        m_hwndDragCompanion = companion;
    m_bCaptured = TRUE;
    SetDragMode(TRUE);
    ::GetCursorPos(&m_dragFrameImplPoint);
}

void CRuzaMiniFrameWnd::SetDragMode(BOOL on) {
    if (auto* bar = DYNAMIC_DOWNCAST(CRuzaControlBar, m_pHostedBar))
        bar->SetDragMode(on);
    if (on)
        return;
    if (m_hwndDragCompanion != NULL && m_hwndDragCompanion != m_hWnd && ::IsWindow(m_hwndDragCompanion))
        ::DestroyWindow(m_hwndDragCompanion);
    m_hwndDragCompanion = NULL;
}

void CRuzaMiniFrameWnd::LeaveDragMode() {
    m_bCaptured = FALSE;
    SetDockCheckTimer(0);
    m_bDragStartedFromBar = FALSE;
    if (::GetCapture() == m_hWnd)
        ::ReleaseCapture();
    SetDragMode(FALSE);
}

BOOL CRuzaMiniFrameWnd::NotifyMoveToFrame() {
    return m_pDockManager != NULL ? m_pDockManager->OnMoveMiniFrame(this) : TRUE;
}

void CRuzaMiniFrameWnd::OnMouseMove(UINT flags, CPoint point) {
    if (!m_bCaptured) {
        CWnd::OnMouseMove(flags, point);
        return;
    }
    CPoint cursor;
    ::GetCursorPos(&cursor);
    if (cursor == m_dragFrameImplPoint)
        return;
    const CPoint delta = cursor - m_dragFrameImplPoint;
    const CRuzaWindowGuard guard(this);
    // The bar may dock and leave this frame behind; it is then no longer
    // dragged here.
    const BOOL keepFloating = NotifyMoveToFrame();
    if (!guard.IsAlive() || !keepFloating || !m_bCaptured)
        return;
    CRect window;
    GetWindowRect(window);
    SetWindowPos(NULL, window.left + delta.x, window.top + delta.y, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_SHOWWINDOW);
    m_dragFrameImplPoint = cursor;
}

void CRuzaMiniFrameWnd::OnLButtonUp(UINT flags, CPoint point) {
    if (m_bCaptured) {
        LeaveDragMode();
        return;
    }
    CWnd::OnLButtonUp(flags, point);
}

void CRuzaMiniFrameWnd::OnCancelMode() {
    if (m_bCaptured)
        LeaveDragMode();
    CWnd::OnCancelMode();
}

void CRuzaMiniFrameWnd::OnChar(UINT ch, UINT repeat, UINT flags) {
    constexpr UINT kEscape = 27;
    auto* bar = DYNAMIC_DOWNCAST(CRuzaControlBar, m_pHostedBar);
    if (ch != kEscape || !m_bCaptured || bar == NULL || (bar->GetEnabledAlignment() & CBRS_ALIGN_ANY) == 0) {
        CWnd::OnChar(ch, repeat, flags);
        return;
    }
    // Our choice: Escape ends the drag in every mode before the bar goes
    // back to where it was docked.
    LeaveDragMode();
    DockToRecentPos();
}

void CRuzaMiniFrameWnd::OnSize(UINT type, int cx, int cy) {
    CWnd::OnSize(type, cx, cy);
    AdjustLayout();
}

void CRuzaMiniFrameWnd::SetDockCheckTimer(UINT delay) {
    if (m_hWnd == NULL)
        return;
    if (delay == 0)
        KillTimer(kDockCheckTimer);
    else
        SetTimer(kDockCheckTimer, delay, NULL);
}

void CRuzaMiniFrameWnd::OnTimer(UINT_PTR id) {
    if (id != kDockCheckTimer) {
        CWnd::OnTimer(id);
        return;
    }
    KillTimer(kDockCheckTimer);
    // The cursor rested: the bar may dock now (and leave this frame).
    if (m_bCaptured)
        NotifyMoveToFrame();
}
