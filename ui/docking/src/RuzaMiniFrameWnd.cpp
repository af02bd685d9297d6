#include "ui/docking/RuzaMiniFrameWnd.h"

#include "afx/docview.h"
#include "afx/floatframe.h"
#include "res/ruza_bars.h"
#include "res/ruza_customize_art.h"
#include "ui/docking/RuzaCaptionButton.h"
#include "ui/docking/RuzaCaptionMenuButton.h"
#include "ui/docking/RuzaDockBar.h"
#include "ui/docking/RuzaDockManager.h"
#include "ui/docking/RuzaDockingControlBar.h"
#include "ui/docking/RuzaSmartDockingManager.h"
#include "ui/foundation/RuzaGlobalUtils.h"
#include "ui/foundation/RuzaToolTipRelay.h"
#include "ui/foundation/RuzaSystemData.h"
#include "ui/foundation/RuzaTooltipFactory.h"
#include "ui/foundation/RuzaWindowGuard.h"
#include "ui/frames/RuzaFrameImpl.h"
#include "ui/frames/RuzaFrameWnd.h"
#include "ui/frames/RuzaMDIFrameWnd.h"
#include "ui/frames/RuzaShadowManager.h"
#include "ui/toolbars/RuzaControlBar.h"
#include "ui/toolbars/RuzaMenuBar.h"
#include "ui/toolbars/RuzaPopupMenu.h"
#include "ui/toolbars/RuzaToolBar.h"
#include "ui/toolbars/RuzaToolbarMenuButton.h"
#include "ui/visualmanager/RuzaVisualManager.h"
#include "RuzaKeptKind.h"

#include <algorithm>

IMPLEMENT_SERIAL(CRuzaMiniFrameWnd, CWnd, VERSIONABLE_SCHEMA | 2)

// Posted by bars that leave a frame: an empty frame closes itself.
UINT RUZAMSG_CHECKEMPTYMINIFRAME = ::RegisterWindowMessageW(L"RUZAMSG_CHECKEMPTYMINIFRAME");

BEGIN_MESSAGE_MAP(CRuzaMiniFrameWnd, CWnd)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_NCDESTROY()
    ON_WM_NCCALCSIZE()
    ON_WM_NCPAINT()
    ON_WM_NCHITTEST()
    ON_WM_NCACTIVATE()
    ON_WM_NCCREATE()
    ON_WM_NCMOUSEMOVE()
    ON_WM_SETCURSOR()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_MOUSEMOVE()
    ON_WM_CANCELMODE()
    ON_WM_CHAR()
    ON_WM_CLOSE()
    ON_WM_SIZE()
    ON_WM_SIZING()
    ON_WM_MOVING()
    ON_WM_TIMER()
    ON_WM_GETMINMAXINFO()
    ON_WM_WINDOWPOSCHANGING()
    ON_WM_WINDOWPOSCHANGED()
    ON_WM_ERASEBKGND()
    ON_WM_SHOWWINDOW()
    ON_WM_SETFOCUS()
    ON_WM_SETTINGCHANGE()
    ON_WM_SYSCOLORCHANGE()
    ON_WM_MOUSEACTIVATE()
    ON_WM_CONTEXTMENU()
    ON_MESSAGE(WM_EXITSIZEMOVE, &CRuzaMiniFrameWnd::OnExitSizeMove)
    ON_MESSAGE(WM_FLOATSTATUS, &CRuzaMiniFrameWnd::OnFloatStatus)
    ON_MESSAGE(WM_IDLEUPDATECMDUI, &CRuzaMiniFrameWnd::OnIdleUpdateCmdUI)
    ON_NOTIFY_EX_RANGE(TTN_NEEDTEXTW, 0, 0xFFFF, &CRuzaMiniFrameWnd::OnNeedTipText)
    ON_REGISTERED_MESSAGE(RUZAMSG_CHECKEMPTYMINIFRAME, &CRuzaMiniFrameWnd::OnCheckEmptyMiniFrame)
    ON_REGISTERED_MESSAGE(RUZA_CHANGEVISUALMANAGER, &CRuzaMiniFrameWnd::OnChangeVisualManager)
    ON_REGISTERED_MESSAGE(RUZA_UPDATETOOLTIPS, &CRuzaMiniFrameWnd::OnUpdateToolTips)
END_MESSAGE_MAP()

CList<HWND, HWND> CRuzaMiniFrameWnd::m_lstFrames;
CMap<UINT, UINT, HWND, HWND> CRuzaMiniFrameWnd::m_mapFloatingBars;

namespace {
// The frame's border around a toolbar and around other bars.
constexpr int kMiniFrameToolbarBorder = 3;
constexpr int kMiniFrameBarBorder = 4;
// The minimum size is the caption height plus this, both ways.
constexpr int kMiniFrameMinExtra = 15;
// Space between two caption buttons.
constexpr int kMiniFrameButtonGap = 4;
// Docking modes.
constexpr int kMiniFrameImmediate = 0x01;
constexpr int kMiniFrameOutline = 0x02;
constexpr int kMiniFrameSmart = 0x80;
// The five caption-button flags a record may carry.
constexpr DWORD kMiniFrameKnownButtons = 0x1F;
// The flags of a hosted bar's control-bar style that ask for roll-up.
constexpr DWORD kMiniFrameRollUpStyle = 0x10;

CString& MiniFrameTipText() {
    static CString* text = new CString;  // the tooltip keeps the pointer
    return *text;
}

void MiniFrameRecalcFrame(CWnd* wnd, UINT extra = 0) {
    wnd->SetWindowPos(NULL, 0, 0, 0, 0,
                      SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | extra);
}

// The virtual screen: a record's rectangle is bound to it. It follows the
// monitors alone, so it is kept with the layout of them it was read for.
CRect MiniFrameVirtualScreen() {
    thread_local ULONGLONG keptStamp = 0;
    thread_local CRect kept;
    const ULONGLONG stamp = ::TavGetMonitorLayoutStamp();
    if (stamp != 0 && stamp == keptStamp)
        return kept;
    const int x = ::GetSystemMetrics(SM_XVIRTUALSCREEN);
    const int y = ::GetSystemMetrics(SM_YVIRTUALSCREEN);
    int cx = ::GetSystemMetrics(SM_CXVIRTUALSCREEN);
    int cy = ::GetSystemMetrics(SM_CYVIRTUALSCREEN);
    if (cx <= 0 || cy <= 0) {
        cx = ::GetSystemMetrics(SM_CXSCREEN);
        cy = ::GetSystemMetrics(SM_CYSCREEN);
    }
    kept = CRect(x, y, x + cx, y + cy);
    keptStamp = stamp;
    return kept;
}
}  // namespace

CRuzaMiniFrameWnd::CRuzaMiniFrameWnd()
    : m_dragFrameImplPoint(0, 0),
      m_bPinned(FALSE),
      m_bDragStartedFromBar(FALSE),
      m_rectRecentFloatingRect(0, 0, 100, 100),
      m_pDockManager(NULL),
      m_hWndOwner(NULL),
      m_nMode(0),
      m_pHostedBar(NULL),
      m_nCaptionHeight(0),
      m_sizeMinSize(0, 0),
      m_bIsToolbar(TRUE),
      m_bCaptured(FALSE),
      m_bHideWhenEmpty(FALSE),
      m_hwndDragCompanion(NULL),
      m_bSkipNextMove(FALSE),
      m_bActive(FALSE),
      m_dwCaptionButtons(0),
      m_pToolTip(NULL),
      m_pDockingTarget(NULL),
      m_bMovedSinceCapture(FALSE),
      m_ptLastCursor(-1, -1),
      m_nHit(0),
      m_nHotHit(0),
      m_nDockTimerID(0),
      m_nRollTimerID(0),
      m_bRolledUp(FALSE),
      m_nHeightBeforeRollUp(0),
      m_hPreviousFocus(NULL),
      m_nRestoredEmbeddedBarID(0),
      m_pShadow(NULL) {
    m_rectCaptionClip.SetRectEmpty();
    m_rectRestore.SetRectEmpty();
    CalcCaptionHeight();
}

CRuzaMiniFrameWnd::~CRuzaMiniFrameWnd() {
    while (!m_lstCaptionButtons.IsEmpty()) {
        delete static_cast<CRuzaCaptionButton*>(m_lstCaptionButtons.RemoveHead());
    }
    delete m_pShadow;
    m_pShadow = NULL;
}

// ---------------------------------------------------------------- creating and destroying

BOOL CRuzaMiniFrameWnd::Create(LPCTSTR windowName, DWORD style, const RECT& rect, CWnd* parent,
                               CCreateContext* context) {
    return CreateEx(0, windowName, style, rect, parent, context);
}

BOOL CRuzaMiniFrameWnd::CreateEx(DWORD exStyle, LPCTSTR windowName, DWORD style, const RECT& rect, CWnd* parent,
                                 CCreateContext* context) {
    // The parent is checked before the window exists: a refused frame
    // leaves no live window behind an object its caller deletes.
    if (parent != NULL) {
        if (!parent->IsKindOf(RUNTIME_CLASS(CFrameWnd))) {
            return FALSE;
        }
        if (m_pDockManager == NULL) {
            m_pDockManager = GetGlobalUtils().GetDockManager(parent);
        }
        if (m_pDockManager == NULL) {
            return FALSE;
        }
        if ((parent->GetExStyle() & WS_EX_LAYOUTRTL) != 0) {
            exStyle |= WS_EX_LAYOUTRTL;
        }
    }
    style = (style | WS_POPUP) & ~WS_CHILD;
    m_hWndOwner = parent != NULL ? parent->GetSafeHwnd() : NULL;
    const CString& cls = GetGlobalData().RegisterWindowClass(_T("RuzaMiniFrame"));
    if (!CWnd::CreateEx(exStyle | WS_EX_TOOLWINDOW, cls, windowName, style, rect.left, rect.top,
                        rect.right - rect.left, rect.bottom - rect.top, m_hWndOwner, (HMENU)0, context)) {
        return FALSE;
    }
    if (m_pDockManager != NULL) {
        m_pDockManager->AddMiniFrame(this);
    }
    m_dragFrameImpl.BindToWindow(this);
    return TRUE;
}

BOOL CRuzaMiniFrameWnd::PreCreateWindow(CREATESTRUCT& cs) {
    cs.style |= MFS_SYNCACTIVE;
    return CWnd::PreCreateWindow(cs);
}

int CRuzaMiniFrameWnd::OnCreate(LPCREATESTRUCT lpcs) {
    if (CWnd::OnCreate(lpcs) == -1) {
        return -1;
    }
    m_lstFrames.AddTail(m_hWnd);
    CRuzaTooltipFactory::CreateToolTip(m_pToolTip, this, RUZA_TOOLTIP_TYPE_MINIFRAME);
    return 0;
}

BOOL CRuzaMiniFrameWnd::OnNcCreate(LPCREATESTRUCT lpcs) {
    if (!CWnd::OnNcCreate(lpcs)) {
        return FALSE;
    }
    if ((GetStyle() & MFS_SYNCACTIVE) != 0) {
        CWnd* top = GetTopLevelParent();
        HWND foreground = ::GetForegroundWindow();
        BOOL active = FALSE;
        if (top != NULL && top->GetSafeHwnd() != NULL) {
            active = foreground == top->GetSafeHwnd();
            if (!active && foreground != NULL && ::GetLastActivePopup(top->GetSafeHwnd()) == foreground) {
                active = ::SendMessage(foreground, WM_FLOATSTATUS, FS_SYNCACTIVE, 0) != 0;
            }
        }
        SendMessage(WM_FLOATSTATUS, active ? FS_ACTIVATE : FS_DEACTIVATE);
    }
    return TRUE;
}

void CRuzaMiniFrameWnd::OnDestroy() {
    if (m_bCaptured) {
        LeaveDragMode();
    }
    KillTimer(kTimerDockCheck);
    KillTimer(kTimerRollUp);
    m_nDockTimerID = 0;
    m_nRollTimerID = 0;
    if (m_pHostedBar != NULL) {
        UpdateBarMap(m_pHostedBar, FALSE);
    }
    if (CRuzaDockManager* manager = GetDockManagerOfFrame()) {
        manager->RemoveMiniFrame(this);
    }
    if (POSITION pos = m_lstFrames.Find(m_hWnd)) {
        m_lstFrames.RemoveAt(pos);
    }
    CRuzaTooltipFactory::DeleteToolTip(m_pToolTip);
    delete m_pShadow;
    m_pShadow = NULL;
    CWnd::OnDestroy();
}

void CRuzaMiniFrameWnd::OnNcDestroy() {
    OnCancelMode();
    m_pHostedBar = NULL;
    CWnd::OnNcDestroy();
}

void CRuzaMiniFrameWnd::OnClose() {
    if (CanClose()) {
        CloseMiniFrame();
    }
}

CWnd* CRuzaMiniFrameWnd::GetTopFrameForCalls() const {
    CWnd* frame = CRuzaPopupMenu::m_pGlobalTopLevelFrame;
    if (frame == NULL || frame->GetSafeHwnd() == NULL) {
        frame = m_hWndOwner != NULL ? CWnd::FromHandlePermanent(m_hWndOwner) : NULL;
        if (frame != NULL && frame->GetSafeHwnd() != NULL) {
            if (CWnd* top = frame->GetTopLevelFrame()) frame = top;
        }
    }
    return frame;
}

BOOL CRuzaMiniFrameWnd::CanClose() const {
    CWnd* frame = GetTopFrameForCalls();
    auto* self = const_cast<CRuzaMiniFrameWnd*>(this);
    if (auto* f = DYNAMIC_DOWNCAST(CRuzaMDIFrameWnd, frame)) return f->OnCloseMiniFrame(self);
    if (auto* f = DYNAMIC_DOWNCAST(CRuzaFrameWnd, frame)) return f->OnCloseMiniFrame(self);
    return TRUE;
}

void CRuzaMiniFrameWnd::CloseMiniFrame() {
    ShowWindow(SW_HIDE);
    if (m_pHostedBar != NULL && m_pHostedBar->GetSafeHwnd() != NULL) {
        m_pHostedBar->ShowWindow(SW_HIDE);
    }
}

CRuzaDockManager* CRuzaMiniFrameWnd::GetDockManagerOfFrame() const {
    if (m_pDockManager != NULL) {
        return m_pDockManager;
    }
    return GetGlobalUtils().GetDockManager(m_hWndOwner != NULL ? CWnd::FromHandlePermanent(m_hWndOwner) : NULL);
}

BOOL CRuzaMiniFrameWnd::IsToolbarFrame() const {
    CRuzaBaseControlBar* bar = GetControlBar();
    return bar != NULL ? bar->IsKindOf(RUNTIME_CLASS(CRuzaToolBar)) : m_bIsToolbar;
}

// ---------------------------------------------------------------- hosting

void CRuzaMiniFrameWnd::AddControlBar(CRuzaBaseControlBar* bar) {
    m_bIsToolbar = bar != NULL && bar->IsKindOf(RUNTIME_CLASS(CRuzaToolBar));
    if (bar == NULL || bar == m_pHostedBar) {
        return;
    }
    m_pHostedBar = bar;
    if (bar->GetSafeHwnd() != NULL && m_hWnd != NULL) {
        CString title;
        bar->GetWindowText(title);
        SetWindowText(title);
        for (WPARAM which : {(WPARAM)ICON_SMALL, (WPARAM)ICON_BIG}) {
            SendMessage(WM_SETICON, which, bar->SendMessage(WM_GETICON, which, 0));
        }
    }
    UpdateBarMap(bar, TRUE);
    auto* toolbar = DYNAMIC_DOWNCAST(CRuzaToolBar, bar);
    if (bar->CanBeClosed()) {
        const BOOL quickCustomize = toolbar != NULL && toolbar->GetCustomizeButton() != NULL;
        SetCaptionButtons(quickCustomize ? (kButtonClose | kButtonMenu) : kButtonClose);
    } else if (toolbar == NULL) {
        SetCaptionButtons(m_dwCaptionButtons);
    }
    if (bar->IsKindOf(RUNTIME_CLASS(CRuzaMenuBar)) && toolbar != NULL && toolbar->GetCustomizeButton() != NULL) {
        SetCaptionButtons(kButtonMenu);
    }
    IsRollDown();
}

BOOL CRuzaMiniFrameWnd::RemoveControlBar(CRuzaBaseControlBar* bar, BOOL destroyWhenEmpty, BOOL hideWhenEmpty) {
    m_bHideWhenEmpty = hideWhenEmpty;
    UpdateBarMap(bar, FALSE);
    if (auto* controlBar = DYNAMIC_DOWNCAST(CRuzaControlBar, bar)) {
        (void)controlBar;
    }
    if (bar == m_pHostedBar) {
        m_pHostedBar = NULL;
    }
    IsRollUp();
    if (GetControlBarCount() > 0 || m_hWnd == NULL) {
        return TRUE;
    }
    if (destroyWhenEmpty) {
        DestroyWindow();
    } else {
        PostMessage(RUZAMSG_CHECKEMPTYMINIFRAME);
    }
    return TRUE;
}

void CRuzaMiniFrameWnd::ReplaceControlBar(CRuzaBaseControlBar* oldBar, CRuzaBaseControlBar* newBar) {
    UpdateBarMap(oldBar, FALSE);
    if (oldBar == m_pHostedBar) {
        m_pHostedBar = newBar;
    }
    UpdateBarMap(newBar, TRUE);
    IsRollDown();
}

LRESULT CRuzaMiniFrameWnd::OnCheckEmptyMiniFrame(WPARAM, LPARAM) {
    if (GetControlBarCount() > 0) {
        return 0;
    }
    if (m_bHideWhenEmpty) {
        ShowWindow(SW_HIDE);
    } else {
        DestroyWindow();
    }
    return 0;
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

CRuzaBaseControlBar* CRuzaMiniFrameWnd::ControlBarFromPoint(CPoint point, int, BOOL checkVisible) {
    CRuzaBaseControlBar* bar = GetControlBar();
    if (bar == NULL || bar->GetSafeHwnd() == NULL) {
        return NULL;
    }
    CRect rect;
    bar->GetWindowRect(rect);
    if (!rect.PtInRect(point)) {
        return NULL;
    }
    return !checkVisible || (bar->GetStyle() & WS_VISIBLE) != 0 ? bar : NULL;
}

BOOL CRuzaMiniFrameWnd::CanBeAttachedTo(CRuzaBaseControlBar* target) const {
    return target != NULL && target->CanAcceptBar(GetControlBar());
}

BOOL CRuzaMiniFrameWnd::CanBeTabbed() const {
    CRuzaBaseControlBar* bar = GetControlBar();
    return bar != NULL && bar->CanBeAttached();
}

int CRuzaMiniFrameWnd::GetDockingMode() const {
    CRuzaBaseControlBar* bar = GetControlBar();
    return bar != NULL ? bar->GetDockingMode() : CRuzaDockManager::GetDockingMode();
}

void CRuzaMiniFrameWnd::OnBarRecalcLayout() {
    CRuzaBaseControlBar* bar = GetControlBar();
    if (bar == NULL || bar->GetSafeHwnd() == NULL || bar->GetDlgCtrlID() == 0) {
        m_pHostedBar = NULL;
    }
}

void CRuzaMiniFrameWnd::GetCaptionText(CString& text) const {
    text.Empty();
    if (m_pHostedBar != NULL && m_pHostedBar->GetSafeHwnd() != NULL) {
        m_pHostedBar->GetWindowText(text);
    }
}

void CRuzaMiniFrameWnd::GetCaptionButtonsRect(CRuzaBaseControlBar*, CPoint, CRect& rect, BOOL& onCaption,
                                              CRuzaBaseControlBar*) {
    // One bar fills the frame: no room for another.
    rect.SetRectEmpty();
    onCaption = FALSE;
}

void CRuzaMiniFrameWnd::ConvertToTabbedDocument() {
    auto* bar = DYNAMIC_DOWNCAST(CRuzaDockingControlBar, GetFirstVisibleBar());
    if (bar == NULL) {
        return;
    }
    const CRuzaWindowGuard guard(this);
    bar->ConvertToTabbedDocument(FALSE);
    if (guard.IsAlive()) {
        PostMessage(RUZAMSG_CHECKEMPTYMINIFRAME);
    }
}

// ---------------------------------------------------------------- registries

BOOL CRuzaMiniFrameWnd::UpdateBarMap(CRuzaBaseControlBar* bar, BOOL add) {
    if (bar == NULL || bar->GetSafeHwnd() == NULL) {
        return FALSE;
    }
    // Kept as the layer has it: the map is keyed by control id, so two
    // floating bars of one id overwrite each other.
    const UINT id = (UINT)bar->GetDlgCtrlID();
    if (id == 0) {
        return FALSE;
    }
    if (add) {
        m_mapFloatingBars.SetAt(id, bar->GetSafeHwnd());
    } else {
        m_mapFloatingBars.RemoveKey(id);
    }
    return TRUE;
}

CRuzaBaseControlBar* CRuzaMiniFrameWnd::FindFloatingBarByID(UINT id) {
    HWND hwnd = NULL;
    if (!m_mapFloatingBars.Lookup(id, hwnd) || !::IsWindow(hwnd)) {
        return NULL;
    }
    return DYNAMIC_DOWNCAST(CRuzaBaseControlBar, CWnd::FromHandlePermanent(hwnd));
}

void CRuzaMiniFrameWnd::GetFloatingBars(CObList& bars, CRuntimeClass* barClass, BOOL) {
    for (POSITION pos = m_mapFloatingBars.GetStartPosition(); pos != NULL;) {
        UINT id = 0;
        HWND hwnd = NULL;
        m_mapFloatingBars.GetNextAssoc(pos, id, hwnd);
        auto* bar = DYNAMIC_DOWNCAST(CRuzaBaseControlBar, CWnd::FromHandlePermanent(hwnd));
        if (bar != NULL && (barClass == NULL || bar->GetRuntimeClass() == barClass)) {
            bars.AddTail(bar);
        }
    }
}

void CRuzaMiniFrameWnd::RedrawAll() {
    for (POSITION pos = m_lstFrames.GetHeadPosition(); pos != NULL;) {
        HWND hwnd = m_lstFrames.GetNext(pos);
        if (CWnd* frame = CWnd::FromHandlePermanent(hwnd)) {
            frame->RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
        }
    }
}

// ---------------------------------------------------------------- layout

void CRuzaMiniFrameWnd::AdjustLayout() {
    auto* bar = DYNAMIC_DOWNCAST(CRuzaControlBar, m_pHostedBar);
    if (bar == NULL || bar->GetSafeHwnd() == NULL || m_hWnd == NULL) {
        return;
    }
    CRect client;
    GetClientRect(client);
    if (CRuzaDockManager::m_bMinSizeHandling) {
        CSize minSize;
        bar->GetMinSize(minSize);
        const CRect before = client;
        client.right = std::max(client.right, client.left + minSize.cx);
        client.bottom = std::max(client.bottom, client.top + minSize.cy);
        if (client != before) {
            SizeToContent();
        }
    }
    bar->CRuzaBaseControlBar::SetWindowPos(NULL, client.left, client.top, client.Width(), client.Height(),
                                           SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    bar->RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

void CRuzaMiniFrameWnd::RecalcLayout() {
    if (auto* bar = DYNAMIC_DOWNCAST(CRuzaControlBar, m_pHostedBar)) {
        bar->RecalcLayout();
        SizeToContent();
    }
}

void CRuzaMiniFrameWnd::SizeToContent() {
    auto* bar = DYNAMIC_DOWNCAST(CRuzaControlBar, m_pHostedBar);
    if (bar == NULL || m_hWnd == NULL) {
        return;
    }
    const CSize wanted = bar->CalcFixedLayout(FALSE, TRUE);
    CRect client;
    GetClientRect(client);
    CRect window;
    GetWindowRect(window);
    const int cx = window.Width() + wanted.cx - client.Width();
    const int cy = window.Height() + wanted.cy - client.Height();
    if (cx != window.Width() || cy != window.Height()) {
        SetWindowPos(NULL, 0, 0, cx, cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    AdjustLayout();
}

void CRuzaMiniFrameWnd::OnSize(UINT type, int cx, int cy) {
    CWnd::OnSize(type, cx, cy);
    if (auto* bar = DYNAMIC_DOWNCAST(CRuzaControlBar, m_pHostedBar)) {
        (void)bar;
        AdjustLayout();
    }
    CRect window;
    GetWindowRect(window);
    const CRect before = window;
    GetGlobalUtils().AdjustRectToWorkArea(window, NULL);
    if (window != before) {
        SetWindowPos(NULL, window.left, window.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    ArrangeCaptionButtons();
    SendMessage(WM_NCPAINT);
}

void CRuzaMiniFrameWnd::OnGetMinMaxInfo(MINMAXINFO* info) {
    CWnd::OnGetMinMaxInfo(info);
    if (auto* bar = DYNAMIC_DOWNCAST(CRuzaControlBar, m_pHostedBar)) {
        CSize minSize;
        bar->GetMinSize(minSize);
        OnGetMinMaxInfo(minSize, info);
    }
}

void CRuzaMiniFrameWnd::OnGetMinMaxInfo(const CSize& minSize, MINMAXINFO* info) {
    CRect border;
    GetBorderSize(border);
    const int width = std::max((int)minSize.cx, GetCaptionButtonsTotalWidth()) + border.left + border.right;
    const int height = minSize.cy + GetCaptionHeight() + border.top + border.bottom;
    info->ptMinTrackSize.x = std::max(width, (int)m_sizeMinSize.cx);
    info->ptMinTrackSize.y = std::max(height, (int)m_sizeMinSize.cy);
}

void CRuzaMiniFrameWnd::OnWindowPosChanging(WINDOWPOS* pos) {
    pos->flags |= SWP_NOACTIVATE;
    if ((pos->flags & SWP_NOMOVE) == 0 && m_hWnd != NULL) {
        CRect window;
        GetWindowRect(window);
        CRect rect(pos->x, pos->y, pos->x + pos->cx, pos->y + pos->cy);
        if (pos->flags & SWP_NOSIZE) {
            rect.right = rect.left + window.Width();
            rect.bottom = rect.top + window.Height();
        }
        // A caption-high strip stays on the work area.
        const int caption = GetCaptionHeight();
        const CRect margins(caption, caption, caption, caption);
        GetGlobalUtils().AdjustRectToWorkArea(rect, &margins);
        pos->x = rect.left;
        pos->y = rect.top;
    }
    CWnd::OnWindowPosChanging(pos);
}

void CRuzaMiniFrameWnd::OnWindowPosChanged(WINDOWPOS* pos) {
    // A frame is a top-level window: only its own placements move it, and
    // the placement it hears of is its rectangle on the screen.
    m_rectPlaced.SetRect(pos->x, pos->y, pos->x + pos->cx, pos->y + pos->cy);
    m_hwndPlaced = m_hWnd;
    CWnd::OnWindowPosChanged(pos);
    if (m_pShadow != NULL) {
        m_pShadow->UpdatePosition();
    }
}

void CRuzaMiniFrameWnd::ReadPlacedRect() {
    m_rectPlaced.SetRectEmpty();
    GetWindowRect(m_rectPlaced);
    m_hwndPlaced = m_hWnd;
}

BOOL CRuzaMiniFrameWnd::OnEraseBkgnd(CDC*) {
    // The hosted bar paints the whole client area.
    return TRUE;
}

// A floating frame is a top-level window: the bars it holds hear of a new
// colour scheme only through it.
void CRuzaMiniFrameWnd::OnSysColorChange() {
    CWnd::OnSysColorChange();
    if ((GetStyle() & WS_CHILD) == 0) SendMessageToDescendants(WM_SYSCOLORCHANGE, 0, 0, TRUE, TRUE);
}

void CRuzaMiniFrameWnd::OnSettingChange(UINT flags, LPCTSTR section) {
    CWnd::OnSettingChange(flags, section);
    CalcCaptionHeight();
}

// ---------------------------------------------------------------- caption geometry

void CRuzaMiniFrameWnd::CalcCaptionHeight() {
    CRuzaVisualManager* look = CRuzaVisualManager::GetInstance();
    m_nCaptionHeight =
        look->IsLargeCaptionFont() ? GetGlobalData().textHeightLarge : ::GetSystemMetrics(SM_CYSMCAPTION);
    m_nCaptionHeight += look->GetCaptionButtonExtraSize().cy;
    m_sizeMinSize = CSize(m_nCaptionHeight + kMiniFrameMinExtra, m_nCaptionHeight + kMiniFrameMinExtra);
}

void CRuzaMiniFrameWnd::GetBorderSize(CRect& rect) const {
    const int border = IsToolbarFrame() ? kMiniFrameToolbarBorder : kMiniFrameBarBorder;
    rect.SetRect(border, border, border, border);
}

void CRuzaMiniFrameWnd::GetCaptionRect(CRect& rect) const {
    CRect border;
    GetBorderSize(border);
    if (IsMaximized()) {
        border.SetRectEmpty();
    }
    CRect window(0, 0, 0, 0);
    if (m_hWnd != NULL) {
        GetWindowRect(window);
    }
    rect.SetRect(border.left, border.top, window.Width() - border.right, border.top + GetCaptionHeight());
}

CSize CRuzaMiniFrameWnd::GetButtonSize() {
    return CRuzaCaptionButton::GetSize();
}

int CRuzaMiniFrameWnd::GetCaptionButtonsTotalWidth() const {
    int width = 0;
    for (POSITION pos = m_lstCaptionButtons.GetHeadPosition(); pos != NULL;) {
        auto* button = static_cast<CRuzaCaptionButton*>(m_lstCaptionButtons.GetNext(pos));
        width += CRuzaCaptionButton::GetSize().cx;
        (void)button;
    }
    return width;
}

void CRuzaMiniFrameWnd::OnNcCalcSize(BOOL calcValidRects, NCCALCSIZE_PARAMS* params) {
    CRect border;
    GetBorderSize(border);
    if (IsMaximized()) {
        border.SetRectEmpty();
    }
    RECT& client = params->rgrc[0];
    client.left += border.left;
    client.top += border.top + GetCaptionHeight();
    client.right -= border.right;
    client.bottom -= border.bottom;
    client.right = std::max(client.right, client.left);
    client.bottom = std::max(client.bottom, client.top);
}

// ---------------------------------------------------------------- caption buttons

void CRuzaMiniFrameWnd::RemoveAllCaptionButtons() {
    m_dwCaptionButtons = 0;
    m_nHit = 0;
    m_nHotHit = 0;
    while (!m_lstCaptionButtons.IsEmpty()) {
        delete static_cast<CRuzaCaptionButton*>(m_lstCaptionButtons.RemoveHead());
    }
}

void CRuzaMiniFrameWnd::SetCaptionButtons(DWORD buttons) {
    RemoveAllCaptionButtons();
    CRuzaDockManager* manager = GetDockManagerOfFrame();
    if (!IsToolbarFrame() && manager != NULL && manager->AreFloatingBarsCanBeMaximized()) {
        buttons |= kButtonMaximize;
    } else {
        buttons &= ~kButtonMaximize;
    }
    CRuzaBaseControlBar* bar = GetControlBar();
    if ((buttons & kButtonClose) && bar != NULL && bar->CanBeClosed()) AddButton(kHitClose);
    if (buttons & kButtonMaximize) AddButton(kHitMaximize);
    if (buttons & kButtonPin) AddButton(kHitPin);
    if (buttons & kButtonPin2) AddButton(kHitPin2);
    if (buttons & kButtonMenu) AddButton(kHitMenu);
    m_dwCaptionButtons = buttons;
    UpdateTooltips(FALSE);
    ArrangeCaptionButtons();
    if (m_hWnd != NULL) {
        SendMessage(WM_NCPAINT);
    }
}

void CRuzaMiniFrameWnd::AddButton(UINT hit) {
    if (FindButton(hit) != NULL) {
        return;
    }
    CRuzaCaptionButton* button = hit == kHitMenu ? new CRuzaCaptionMenuButton(hit) : new CRuzaCaptionButton(hit);
    button->m_bEnabled = TRUE;
    m_lstCaptionButtons.AddHead(button);
}

CRuzaCaptionButton* CRuzaMiniFrameWnd::FindButton(UINT hit) const {
    for (POSITION pos = m_lstCaptionButtons.GetHeadPosition(); pos != NULL;) {
        auto* button = static_cast<CRuzaCaptionButton*>(m_lstCaptionButtons.GetNext(pos));
        if (button->GetHit() == hit) return button;
    }
    return NULL;
}

CRuzaCaptionButton* CRuzaMiniFrameWnd::FindButtonByPoint(CPoint screen) const {
    if (m_hWnd == NULL) {
        return NULL;
    }
    CRect window;
    GetWindowRect(window);
    if ((GetExStyle() & WS_EX_LAYOUTRTL) != 0) {
        screen.x = window.left + window.right - screen.x;
    }
    const CPoint point = screen - window.TopLeft();
    for (POSITION pos = m_lstCaptionButtons.GetHeadPosition(); pos != NULL;) {
        auto* button = static_cast<CRuzaCaptionButton*>(m_lstCaptionButtons.GetNext(pos));
        if (!button->m_bHidden && button->GetRect().PtInRect(point)) return button;
    }
    return NULL;
}

void CRuzaMiniFrameWnd::ArrangeCaptionButtons() {
    if (m_hWnd == NULL) {
        return;
    }
    CRect caption;
    GetCaptionRect(caption);
    const CSize size = GetButtonSize();
    const int y = caption.top + (caption.Height() - size.cy) / 2;
    int right = caption.right;
    int left = caption.left;
    for (POSITION pos = m_lstCaptionButtons.GetTailPosition(); pos != NULL;) {
        auto* button = static_cast<CRuzaCaptionButton*>(m_lstCaptionButtons.GetPrev(pos));
        if (button->m_bHidden) continue;
        if (button->m_bLeftAlign) {
            button->m_ptOrigin = CPoint(left, y);
            left += size.cx + kMiniFrameButtonGap;
        } else {
            // A button that no longer fits stands at the caption's left edge.
            button->m_ptOrigin = CPoint(std::max(right - (int)size.cx, (int)caption.left), y);
            right = button->m_ptOrigin.x - kMiniFrameButtonGap;
        }
    }
    UpdateTooltipRects();
}

void CRuzaMiniFrameWnd::RedrawCaptionButton(CRuzaCaptionButton* button) {
    if (button == NULL || m_hWnd == NULL) {
        return;
    }
    m_rectCaptionClip = button->GetRect();
    SendMessage(WM_NCPAINT);
    m_rectCaptionClip.SetRectEmpty();
    UpdateWindow();
}

void CRuzaMiniFrameWnd::OnTrackCaptionButtons(CPoint screen) {
    if (CRuzaPopupMenu::GetActiveMenu() != NULL) {
        return;
    }
    const UINT oldHot = m_nHotHit;
    CRuzaCaptionButton* button = FindButtonByPoint(screen);
    if (button != NULL && !button->m_bEnabled) {
        button = NULL;
    }
    m_nHotHit = button != NULL ? button->GetHit() : 0;
    if (button != NULL) {
        button->m_bHighlighted = TRUE;
    }
    if (m_nHotHit != oldHot) {
        RedrawCaptionButton(button);
        if (CRuzaCaptionButton* old = FindButton(oldHot)) {
            old->m_bHighlighted = FALSE;
            RedrawCaptionButton(old);
        }
        if (m_nHit == 0) {
            if (oldHot == 0 && m_nHotHit != 0) {
                SetCapture();
            } else if (oldHot != 0 && m_nHotHit == 0 && ::GetCapture() == m_hWnd) {
                ::ReleaseCapture();
            }
        }
    }
}

void CRuzaMiniFrameWnd::StopCaptionButtonsTracking() {
    if (m_nHit != 0) {
        CRuzaCaptionButton* pressed = FindButton(m_nHit);
        m_nHit = 0;
        if (::GetCapture() == m_hWnd) ::ReleaseCapture();
        if (pressed != NULL) {
            pressed->m_bPushed = FALSE;
            RedrawCaptionButton(pressed);
        }
    }
    if (m_nHotHit != 0) {
        CRuzaCaptionButton* hot = FindButton(m_nHotHit);
        m_nHotHit = 0;
        if (::GetCapture() == m_hWnd && !m_bCaptured) ::ReleaseCapture();
        if (hot != NULL) {
            hot->m_bHighlighted = FALSE;
            RedrawCaptionButton(hot);
        }
    }
}

void CRuzaMiniFrameWnd::OnNcMouseMove(UINT hit, CPoint point) {
    if (!m_bSkipNextMove && !m_bCaptured) {
        OnTrackCaptionButtons(point);
    }
    CWnd::OnNcMouseMove(hit, point);
}

void CRuzaMiniFrameWnd::OnPressButton(UINT hit) {
    // The toolbar options menu of the menu button comes with the toolbar
    // customization of floating frames; the other buttons have no command
    // of their own here.
}

// ---------------------------------------------------------------- tooltips

void CRuzaMiniFrameWnd::UpdateTooltips(BOOL force) {
    if (m_pToolTip == NULL || m_pToolTip->GetSafeHwnd() == NULL) {
        return;
    }
    const int buttons = (int)m_lstCaptionButtons.GetCount();
    if (m_pToolTip->GetToolCount() == buttons && !force) {
        return;
    }
    for (int i = m_pToolTip->GetToolCount(); i > 0; --i) {
        m_pToolTip->DelTool(this, (UINT_PTR)i);
    }
    const CRect empty(0, 0, 0, 0);
    for (int i = 0; i < buttons; ++i) {
        m_pToolTip->AddTool(this, LPSTR_TEXTCALLBACK, &empty, (UINT_PTR)(i + 1));
    }
    UpdateTooltipRects();
}

void CRuzaMiniFrameWnd::UpdateTooltipRects() {
    if (m_pToolTip == NULL || m_pToolTip->GetSafeHwnd() == NULL || m_hWnd == NULL) {
        return;
    }
    const CPoint offset = RuzaWindowToClientOffset(*this);
    const int tools = m_pToolTip->GetToolCount();
    int index = 0;
    for (POSITION pos = m_lstCaptionButtons.GetHeadPosition(); pos != NULL && index < tools; ++index) {
        auto* button = static_cast<CRuzaCaptionButton*>(m_lstCaptionButtons.GetNext(pos));
        CRect rect = button->m_bHidden ? CRect(0, 0, 0, 0) : button->GetRect() + offset;
        m_pToolTip->SetToolRect(this, (UINT_PTR)(index + 1), rect);
    }
}

BOOL CRuzaMiniFrameWnd::OnNeedTipText(UINT, NMHDR* nmhdr, LRESULT* result) {
    if (m_pToolTip == NULL || nmhdr->hwndFrom != m_pToolTip->GetSafeHwnd() ||
        CRuzaPopupMenu::GetActiveMenu() != NULL) {
        return FALSE;
    }
    const int id = (int)nmhdr->idFrom;
    if (id < 1 || id > (int)m_lstCaptionButtons.GetCount()) {
        return FALSE;
    }
    auto* button = static_cast<CRuzaCaptionButton*>(m_lstCaptionButtons.GetAt(m_lstCaptionButtons.FindIndex(id - 1)));
    CString& text = MiniFrameTipText();
    if (!button->GetCustomToolTip(text)) {
        switch (button->GetHit()) {
        case kHitClose:
            text.LoadString(IDS_RUZA_CLOSE_MINIFRAME);
            break;
        case kHitMaximize:
            text = _T("Maximize");
            break;
        case kHitRestore:
            text = _T("Restore Down");
            break;
        case kHitPin:
        case kHitPin2:
            text.LoadString(IDS_RUZA_AUTOHIDE_BAR);
            break;
        case kHitMenu:
            text.LoadString(IDS_RUZA_TOOLBAR_OPTIONS);
            break;
        default:
            return FALSE;
        }
    }
    auto* info = reinterpret_cast<NMTTDISPINFOW*>(nmhdr);
    info->lpszText = const_cast<LPTSTR>((LPCTSTR)text);
    *result = 0;
    return TRUE;
}

LRESULT CRuzaMiniFrameWnd::OnUpdateToolTips(WPARAM wParam, LPARAM) {
    if ((wParam & RUZA_TOOLTIP_TYPE_MINIFRAME) != 0) {
        CRuzaTooltipFactory::CreateToolTip(m_pToolTip, this, RUZA_TOOLTIP_TYPE_MINIFRAME);
        UpdateTooltips(TRUE);
    }
    return 0;
}

BOOL CRuzaMiniFrameWnd::PreTranslateMessage(MSG* msg) {
    if (RuzaIsToolTipRelayMessage(msg->message) && m_pToolTip != NULL && m_pToolTip->GetSafeHwnd() != NULL) {
        m_pToolTip->RelayEvent(msg);
    }
    return CWnd::PreTranslateMessage(msg);
}

// ---------------------------------------------------------------- non-client painting

void CRuzaMiniFrameWnd::OnNcPaint() {
    // A hidden frame shows nothing; showing it paints the frame again.
    if (!IsWindowVisible()) {
        return;
    }
    CRuzaDockManager* manager = GetDockManagerOfFrame();
    if (manager != NULL && manager->IsWindowUpdateLocked()) {
        return;
    }
    CWindowDC windowDC(this);
    CRect window;
    GetWindowRect(window);
    window.OffsetRect(-window.TopLeft());
    CRect client;
    GetClientRect(client);
    ClientToScreen(client);
    CRect windowScreen;
    GetWindowRect(windowScreen);
    client.OffsetRect(-windowScreen.TopLeft());

    CDC memory;
    CBitmap bitmap;
    CBitmap* oldBitmap = NULL;
    CDC* dc = &windowDC;
    if (memory.CreateCompatibleDC(&windowDC) &&
        bitmap.CreateCompatibleBitmap(&windowDC, window.Width(), window.Height())) {
        oldBitmap = memory.SelectObject(&bitmap);
        dc = &memory;
    }
    dc->ExcludeClipRect(client);
    windowDC.ExcludeClipRect(client);
    if (!m_rectCaptionClip.IsRectEmpty()) {
        dc->IntersectClipRect(m_rectCaptionClip);
        windowDC.IntersectClipRect(m_rectCaptionClip);
    }
    OnDrawBorder(dc);

    CRect caption;
    GetCaptionRect(caption);
    CRuzaVisualManager* look = CRuzaVisualManager::GetInstance();
    const BOOL toolbar = IsToolbarFrame();
    const BOOL active = m_bActive && !toolbar;
    const COLORREF text = look->OnFillMiniFrameCaption(dc, caption, this, active);
    int rightEdge = caption.right;
    int leftEdge = caption.left;
    BOOL anyRight = FALSE;
    BOOL anyLeft = FALSE;
    for (POSITION pos = m_lstCaptionButtons.GetHeadPosition(); pos != NULL;) {
        auto* button = static_cast<CRuzaCaptionButton*>(m_lstCaptionButtons.GetNext(pos));
        button->m_clrText = text;
        if (button->m_bHidden) continue;
        const CRect rect = button->GetRect();
        if (button->m_bLeftAlign) {
            leftEdge = anyLeft ? std::max(leftEdge, (int)rect.right + 2) : rect.right + 2;
            anyLeft = TRUE;
        } else {
            rightEdge = anyRight ? std::min(rightEdge, (int)rect.left) : rect.left;
            anyRight = TRUE;
        }
    }
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    const COLORREF oldColor = dc->SetTextColor(text);
    CRuzaSystemData& sys = GetGlobalData();
    CFont* font = look->IsLargeCaptionFont()             ? &sys.fontLarge
                  : look->IsMiniFrameCaptionBold() ? &sys.fontBold
                                                       : &sys.fontRegular;
    CFont* oldFont = dc->SelectObject(font);
    CString title;
    GetCaptionText(title);
    if (look->IsDockingCaptionUpperCase()) {
        title.MakeUpper();
    }
    CRect rectText(leftEdge, caption.top, rightEdge, caption.bottom);
    rectText.DeflateRect(2, 0);
    look->OnDrawCaptionText(dc, DYNAMIC_DOWNCAST(CRuzaDockingControlBar, GetFirstVisibleBar()), active, title,
                            rectText);
    dc->SelectObject(oldFont);
    dc->SetTextColor(oldColor);
    dc->SetBkMode(oldMode);
    DrawCaptionButtons(dc);

    if (dc != &windowDC) {
        windowDC.BitBlt(0, 0, window.Width(), window.Height(), &memory, 0, 0, SRCCOPY);
        memory.SelectObject(oldBitmap);
    }
}

void CRuzaMiniFrameWnd::OnDrawBorder(CDC* pDC) {
    CRuzaDockManager* manager = GetDockManagerOfFrame();
    if (manager != NULL && manager->IsWindowUpdateLocked()) {
        return;
    }
    CRect window;
    GetWindowRect(window);
    window.OffsetRect(-window.TopLeft());
    CRect border;
    GetBorderSize(border);
    if (IsMaximized()) {
        border.SetRectEmpty();
    }
    CRuzaVisualManager* look = CRuzaVisualManager::GetInstance();
    if (auto* toolbar = DYNAMIC_DOWNCAST(CRuzaBaseToolBar, GetControlBar());
        toolbar != NULL && toolbar->IsKindOf(RUNTIME_CLASS(CRuzaToolBar))) {
        pDC->FillRect(window, &GetGlobalData().brushBarFace);
        look->OnDrawFloatingToolbarBorder(pDC, toolbar, window, border);
    } else {
        look->OnDrawMiniFrameBorder(pDC, this, window, border);
    }
}

void CRuzaMiniFrameWnd::DrawCaptionButtons(CDC* pDC) {
    const BOOL active = m_bActive && !IsToolbarFrame();
    const BOOL customizing = CRuzaToolBar::IsCustomizeMode();
    for (POSITION pos = m_lstCaptionButtons.GetHeadPosition(); pos != NULL;) {
        auto* button = static_cast<CRuzaCaptionButton*>(m_lstCaptionButtons.GetNext(pos));
        if (customizing) {
            button->m_bEnabled = TRUE;
        }
        // The pin shows pushed in while the frame is pinned.
        const BOOL maximized = !(button->GetHit() == kHitPin && m_bPinned);
        button->OnDraw(pDC, active, TRUE, maximized, !button->m_bEnabled);
        button->m_clrText = CRuzaCaptionButton::kNoTextColor;
    }
}

// ---------------------------------------------------------------- hit testing and cursors

int CRuzaMiniFrameWnd::HitTest(CPoint point, BOOL detectCaption) {
    if (CRuzaToolBar::IsCustomizeMode() && !IsToolbarFrame()) {
        return HTNOWHERE;
    }
    CRect window;
    GetWindowRect(window);
    if (!window.PtInRect(point)) {
        return HTNOWHERE;
    }
    CRect client;
    GetClientRect(client);
    ClientToScreen(client);
    if (client.PtInRect(point)) {
        return HTCLIENT;
    }
    CRect border;
    GetBorderSize(border);
    if (IsMaximized()) {
        border.SetRectEmpty();
    }
    const CRect caption(window.left + border.left, window.top + border.top, window.right - border.right,
                        window.top + border.top + GetCaptionHeight());
    if (caption.PtInRect(point)) {
        if (detectCaption) {
            return HTCAPTION;
        }
        if (CRuzaCaptionButton* button = FindButtonByPoint(point)) {
            return (int)button->GetHit();
        }
        return HTCLIENT;
    }
    if (border.left == 0 && border.top == 0 && border.right == 0 && border.bottom == 0) {
        return (int)CWnd::OnNcHitTest(point);
    }
    const CRect& w = window;
    if (!IsToolbarFrame()) {
        const int cx = ::GetSystemMetrics(SM_CXCURSOR) / 2;
        const int cy = ::GetSystemMetrics(SM_CYCURSOR) / 2;
        const struct {
            CRect rect;
            int hit;
        } zones[] = {
            {CRect(w.left, w.top, w.left + cx, w.top + cy), HTTOPLEFT},
            {CRect(w.left + cx, w.top, w.right - cx, w.top + border.top), HTTOP},
            {CRect(w.right - cx, w.top, w.right, w.top + cy), HTTOPRIGHT},
            {CRect(w.right - border.right, w.top + cy, w.right, w.bottom - cy), HTRIGHT},
            {CRect(w.right - cx, w.bottom - cy, w.right, w.bottom), HTBOTTOMRIGHT},
            {CRect(w.left + cx, w.bottom - border.bottom, w.right - cx, w.bottom), HTBOTTOM},
            {CRect(w.left, w.bottom - cy, w.left + cx, w.bottom), HTBOTTOMLEFT},
            {CRect(w.left, w.top + cy, w.left + border.left, w.bottom - cy), HTLEFT},
        };
        for (const auto& zone : zones) {
            if (zone.rect.PtInRect(point)) return zone.hit;
        }
    } else {
        const struct {
            CRect rect;
            int hit;
        } edges[] = {
            {CRect(w.left, w.top, w.right, w.top + border.top), HTTOP},
            {CRect(w.left, w.top, w.left + border.left, w.bottom), HTLEFT},
            {CRect(w.left, w.bottom - border.bottom, w.right, w.bottom), HTBOTTOM},
            {CRect(w.right - border.right, w.top, w.right, w.bottom), HTRIGHT},
        };
        for (const auto& edge : edges) {
            if (edge.rect.PtInRect(point)) return edge.hit;
        }
    }
    return (int)CWnd::OnNcHitTest(point);
}

LRESULT CRuzaMiniFrameWnd::OnNcHitTest(CPoint point) {
    return HitTest(point, FALSE);
}

BOOL CRuzaMiniFrameWnd::OnSetCursor(CWnd* wnd, UINT hit, UINT message) {
    LPCTSTR cursor = NULL;
    switch (hit) {
    case HTLEFT:
    case HTRIGHT:
        cursor = IDC_SIZEWE;
        break;
    case HTTOP:
    case HTBOTTOM:
        cursor = IDC_SIZENS;
        break;
    case HTTOPLEFT:
    case HTBOTTOMRIGHT:
        cursor = IDC_SIZENWSE;
        break;
    case HTTOPRIGHT:
    case HTBOTTOMLEFT:
        cursor = IDC_SIZENESW;
        break;
    default:
        return CWnd::OnSetCursor(wnd, hit, message);
    }
    ::SetCursor(::LoadCursor(NULL, cursor));
    return TRUE;
}

// ---------------------------------------------------------------- focus and activation

BOOL CRuzaMiniFrameWnd::OnNcActivate(BOOL active) {
    if ((GetStyle() & MFS_SYNCACTIVE) != 0) {
        if ((m_nFlags & WF_KEEPMINIACTIVE) != 0) {
            return FALSE;
        }
    } else {
        const BOOL focused = ::GetFocus() == m_hWnd;
        if (focused != m_bActive) {
            m_bActive = focused;
            if (GetDockManagerOfFrame() != NULL) SendMessage(WM_NCPAINT);
        }
    }
    UpdateShadowColor();
    return TRUE;
}

LRESULT CRuzaMiniFrameWnd::OnFloatStatus(WPARAM wParam, LPARAM) {
    const BOOL sync = (GetStyle() & MFS_SYNCACTIVE) != 0;
    if (wParam & (FS_SHOW | FS_HIDE)) {
        const BOOL show = (wParam & FS_SHOW) != 0;
        SetWindowPos(NULL, 0, 0, 0, 0,
                     (show ? SWP_SHOWWINDOW : SWP_HIDEWINDOW) | SWP_NOZORDER | SWP_NOMOVE | SWP_NOSIZE |
                         SWP_NOACTIVATE);
    }
    if (wParam & (FS_ENABLE | FS_DISABLE)) {
        EnableWindow((wParam & FS_ENABLE) != 0);
    }
    if (sync && (wParam & (FS_ACTIVATE | FS_DEACTIVATE))) {
        const BOOL active = (wParam & FS_ACTIVATE) != 0;
        if (active != m_bActive) {
            m_bActive = active;
            ModifyStyle(MFS_SYNCACTIVE, 0);
            SendMessage(WM_NCACTIVATE, active);
            ModifyStyle(0, MFS_SYNCACTIVE);
            SendMessage(WM_NCPAINT);
        }
    }
    return sync && (wParam & FS_SYNCACTIVE) != 0;
}

LRESULT CRuzaMiniFrameWnd::OnIdleUpdateCmdUI(WPARAM, LPARAM) {
    HWND focus = ::GetFocus();
    const BOOL active = focus != NULL && (focus == m_hWnd || ::IsChild(m_hWnd, focus));
    if (active != m_bActive) {
        m_bActive = active;
        SendMessage(WM_NCPAINT);
        UpdateShadowColor();
    }
    SendMessageToDescendants(WM_IDLEUPDATECMDUI, TRUE, 0, TRUE, TRUE);
    return 0;
}

int CRuzaMiniFrameWnd::OnMouseActivate(CWnd* topParent, UINT hit, UINT message) {
    if (DYNAMIC_DOWNCAST(CRuzaToolBar, GetControlBar()) != NULL) {
        // Kept as the layer has it: the cursor is taken in client
        // coordinates before the (screen) hit test, so nearly every click
        // on a floating toolbar leaves the activation where it was.
        CPoint cursor;
        ::GetCursorPos(&cursor);
        ScreenToClient(&cursor);
        if (HitTest(cursor, TRUE) != HTCLIENT) {
            SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
            return MA_NOACTIVATE;
        }
    }
    return CWnd::OnMouseActivate(topParent, hit, message);
}

void CRuzaMiniFrameWnd::OnSetFocus(CWnd* oldWnd) {
    CWnd::OnSetFocus(oldWnd);
    if (DYNAMIC_DOWNCAST(CRuzaToolBar, GetControlBar()) != NULL) {
        m_hPreviousFocus = oldWnd != NULL ? oldWnd->GetSafeHwnd() : NULL;
    }
    CRuzaBaseControlBar* bar = GetFirstVisibleBar();
    if (bar != NULL && bar->CanFocus()) {
        bar->SetFocus();
    }
    // The owner frame is not raised here: this platform keeps no owned
    // windows above their owner, so raising it would cover the frame.
}

LRESULT CRuzaMiniFrameWnd::OnExitSizeMove(WPARAM, LPARAM) {
    if (m_hPreviousFocus != NULL && ::IsWindow(m_hPreviousFocus)) {
        ::SetFocus(m_hPreviousFocus);
    }
    m_hPreviousFocus = NULL;
    if (auto* toolbar = DYNAMIC_DOWNCAST(CRuzaToolBar, GetControlBar()); toolbar != NULL && toolbar->GetSafeHwnd()) {
        CRect client;
        GetClientRect(client);
        if (std::abs(toolbar->GetMRUWidth() - client.Width()) > 2) {
            toolbar->CalcSize(client.Width(), FALSE);
            toolbar->AdjustLayout();
        }
    }
    return 0;
}

// ---------------------------------------------------------------- shadow

BOOL CRuzaMiniFrameWnd::CreateShadow(BOOL reposition) {
    if (!CRuzaVisualManager::GetInstance()->IsThinFrameBorders() || m_pShadow != NULL ||
        !GetGlobalData().windowShadowsEnabled || m_hWnd == NULL) {
        return FALSE;
    }
    m_pShadow = new CRuzaShadowManager(this, TRUE);
    const BOOL made = m_bIsToolbar ? m_pShadow->Create(CSize(4, 4), -1, 75, 0.0, 0.0)
                                   : m_pShadow->Create(CSize(6, 6), -1, -1, 0.0, 0.65);
    if (!made) {
        delete m_pShadow;
        m_pShadow = NULL;
        return FALSE;
    }
    UpdateShadowColor();
    if (reposition) {
        m_pShadow->UpdatePosition();
    }
    return TRUE;
}

void CRuzaMiniFrameWnd::UpdateShadowColor() {
    if (m_pShadow != NULL) {
        m_pShadow->UpdateShadow(!m_bActive || m_bIsToolbar ? RGB(192, 192, 192) : (COLORREF)-1);
    }
}

void CRuzaMiniFrameWnd::OnShowWindow(BOOL show, UINT status) {
    CWnd::OnShowWindow(show, status);
    if (show) {
        CreateShadow(TRUE);
    } else {
        delete m_pShadow;
        m_pShadow = NULL;
    }
}

LRESULT CRuzaMiniFrameWnd::OnChangeVisualManager(WPARAM wParam, LPARAM lParam) {
    CalcCaptionHeight();
    if (m_pHostedBar != NULL && m_pHostedBar->GetSafeHwnd() != NULL) {
        m_pHostedBar->SendMessageToDescendants(RUZA_CHANGEVISUALMANAGER, wParam, lParam, TRUE, FALSE);
    }
    delete m_pShadow;
    m_pShadow = NULL;
    if ((GetStyle() & WS_VISIBLE) != 0) {
        CreateShadow(FALSE);
    }
    MiniFrameRecalcFrame(this);
    RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_FRAME);
    return 0;
}

// ---------------------------------------------------------------- roll-up and timers

void CRuzaMiniFrameWnd::IsRollDown() {
    CRuzaBaseControlBar* bar = GetControlBar();
    if (bar != NULL && (bar->GetControlBarStyle() & kMiniFrameRollUpStyle) != 0) {
        EnableRollUp();
    }
}

void CRuzaMiniFrameWnd::IsRollUp() {
    CRuzaBaseControlBar* bar = GetControlBar();
    if (bar == NULL || (bar->GetControlBarStyle() & kMiniFrameRollUpStyle) == 0) {
        DisableRollUp();
    }
}

void CRuzaMiniFrameWnd::EnableRollUp() {
    if (m_nRollTimerID != 0 || m_hWnd == NULL) {
        return;
    }
    m_nRollTimerID = SetTimer(kTimerRollUp, kRollUpInterval, NULL);
    SetCaptionButtons(m_dwCaptionButtons | kButtonPin);
}

void CRuzaMiniFrameWnd::DisableRollUp() {
    if (m_nRollTimerID == 0) {
        return;
    }
    if (m_hWnd != NULL) KillTimer(kTimerRollUp);
    m_nRollTimerID = 0;
    SetCaptionButtons(m_dwCaptionButtons & ~kButtonPin);
}

BOOL CRuzaMiniFrameWnd::CheckRollUpCondition() {
    CPoint cursor;
    ::GetCursorPos(&cursor);
    CRect window;
    GetWindowRect(window);
    return window.PtInRect(cursor) && CWnd::WindowFromPoint(cursor) == this;
}

BOOL CRuzaMiniFrameWnd::IsCursorInsideOrRolledDown() {
    CPoint cursor;
    ::GetCursorPos(&cursor);
    CRect window;
    GetWindowRect(window);
    return !window.PtInRect(cursor) && !m_bPinned;
}

void CRuzaMiniFrameWnd::OnMovingFrame() {
    CRuzaDockManager* manager = GetDockManagerOfFrame();
    if (manager != NULL && manager->IsWindowUpdateLocked()) {
        return;
    }
    CRect window;
    GetWindowRect(window);
    if (m_bRolledUp) {
        if (CheckRollUpCondition()) {
            SetWindowPos(NULL, 0, 0, window.Width(), m_nHeightBeforeRollUp, SWP_NOMOVE | SWP_NOZORDER);
            m_bRolledUp = FALSE;
        }
    } else if (IsCursorInsideOrRolledDown()) {
        CRect client;
        GetClientRect(client);
        m_nHeightBeforeRollUp = window.Height();
        SetWindowPos(NULL, 0, 0, window.Width(), window.Height() - client.Height(), SWP_NOMOVE | SWP_NOZORDER);
        m_bRolledUp = TRUE;
    }
}

void CRuzaMiniFrameWnd::RestartDockCheckTimer(UINT delay) {
    if (m_hWnd == NULL) {
        return;
    }
    KillTimer(kTimerDockCheck);
    m_nDockTimerID = 0;
    if (delay != 0) {
        m_nDockTimerID = SetTimer(kTimerDockCheck, delay, NULL);
    }
}

void CRuzaMiniFrameWnd::OnTimer(UINT_PTR id) {
    if (id == kTimerDockCheck) {
        KillTimer(kTimerDockCheck);
        m_nDockTimerID = 0;
        // The cursor rested: the bar may dock now (and leave this frame).
        if (m_bCaptured) {
            NotifyMoveToFrame();
        }
        return;
    }
    if (id == kTimerRollUp) {
        OnMovingFrame();
    }
    CWnd::OnTimer(id);
}

// ---------------------------------------------------------------- maximize

void CRuzaMiniFrameWnd::Maximize() {
    GetWindowRect(m_rectRestore);
    CRect work;
    MONITORINFO info = {};
    info.cbSize = sizeof(info);
    HMONITOR monitor = ::MonitorFromPoint(m_rectRestore.TopLeft(), MONITOR_DEFAULTTONEAREST);
    if (monitor != NULL && ::GetMonitorInfo(monitor, &info)) {
        work = info.rcWork;
    } else {
        ::SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0);
    }
    if (CRuzaCaptionButton* button = FindButton(kHitMaximize)) {
        button->m_nHit = kHitRestore;
    }
    SetWindowPos(&CWnd::wndTop, work.left, work.top, work.Width(), work.Height(), SWP_NOACTIVATE | SWP_FRAMECHANGED);
    ArrangeCaptionButtons();
    SendMessage(WM_NCPAINT);
}

void CRuzaMiniFrameWnd::Restore() {
    if (m_rectRestore.IsRectEmpty()) {
        return;
    }
    if (CRuzaCaptionButton* button = FindButton(kHitRestore)) {
        button->m_nHit = kHitMaximize;
    }
    const CRect rect = m_rectRestore;
    m_rectRestore.SetRectEmpty();
    SetWindowPos(NULL, rect.left, rect.top, rect.Width(), rect.Height(),
                 SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    ArrangeCaptionButtons();
    SendMessage(WM_NCPAINT);
}

// ---------------------------------------------------------------- mouse: buttons and drag

void CRuzaMiniFrameWnd::OnLButtonDown(UINT flags, CPoint point) {
    if (CRuzaPopupMenu* menu = CRuzaPopupMenu::GetActiveMenu()) {
        menu->SendMessage(WM_CLOSE);
    }
    m_bMovedSinceCapture = FALSE;
    if (m_nHotHit != 0) {
        if (CRuzaCaptionButton* button = FindButton(m_nHotHit)) {
            m_nHit = m_nHotHit;
            button->m_bPushed = TRUE;
            RedrawCaptionButton(button);
        }
    } else {
        BeginCaptionDrag();
    }
    CWnd::OnLButtonDown(flags, point);
}

void CRuzaMiniFrameWnd::BeginCaptionDrag() {
    EnterDragMode(NULL);
    StoreRecentRect();
    if (auto* bar = DYNAMIC_DOWNCAST(CRuzaControlBar, m_pHostedBar)) {
        bar->SetDragStarted(TRUE);
    }
    if (!IsToolbarFrame()) {
        SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    }
}

namespace {
// Whether a drop of the frame ends on the centre of the marker group over
// the MDI frame's own area, which makes its pane a tabbed document.
BOOL MiniFrameDropsAsTabbedDocument(CRuzaMiniFrameWnd* frame, CRuzaDockManager* manager) {
    CRuzaSmartDockingManager* smart = manager != NULL ? manager->m_pSDManager : NULL;
    if (smart == NULL || !smart->IsStarted() || smart->GetHighlightedMarker() != 8 || ::GetKeyState(VK_CONTROL) < 0)
        return FALSE;
    auto* mdiFrame = DYNAMIC_DOWNCAST(CRuzaMDIFrameWnd, manager->GetDockSiteFrameWnd());
    auto* own = DYNAMIC_DOWNCAST(CRuzaDockingControlBar, frame->GetFirstVisibleBar());
    if (mdiFrame == NULL || !mdiFrame->AreMDITabs() || own == NULL)
        return FALSE;
    // The centre of the group over the frame's own area: no floating frame
    // and no pane under the cursor.
    CPoint cursor;
    ::GetCursorPos(&cursor);
    return manager->MiniFrameFromPoint(cursor, frame, FALSE) == NULL &&
           manager->ControlBarFromPoint(cursor, CRuzaDockManager::m_nDockSensitivity, TRUE, NULL, TRUE, own) == NULL;
}
}  // namespace

void CRuzaMiniFrameWnd::OnLButtonUp(UINT flags, CPoint point) {
    m_bMovedSinceCapture = FALSE;
    if (m_nHit != 0 && !m_bCaptured) {
        const UINT hot = m_nHotHit;
        const UINT pressed = m_nHit;
        StopCaptionButtonsTracking();
        if (hot != pressed) {
            CWnd::OnLButtonUp(flags, point);
            return;
        }
        switch (pressed) {
        case kHitClose:
            if (CanClose()) {
                CloseMiniFrame();
            }
            return;
        case kHitMaximize:
            Maximize();
            break;
        case kHitRestore:
            Restore();
            break;
        case kHitPin:
            m_bPinned = !m_bPinned;
            SendMessage(WM_NCPAINT);
            break;
        default:
            if (!CRuzaToolBar::IsCustomizeMode()) {
                const CRuzaWindowGuard guard(this);
                OnPressButton(pressed);
                if (!guard.IsAlive()) return;
            }
            break;
        }
        CWnd::OnLButtonUp(flags, point);
        return;
    }
    if (!m_bCaptured) {
        CWnd::OnLButtonUp(flags, point);
        return;
    }
    // The drag ends here.
    LeaveDragMode();
    const CRuzaWindowGuard guard(this);
    BOOL docked = FALSE;
    CRuzaDockManager* manager = GetDockManagerOfFrame();
    if (MiniFrameDropsAsTabbedDocument(this, manager)) {
        ConvertToTabbedDocument();
        if (guard.IsAlive())
            m_dragFrameImpl.Reset();
        manager->m_pSDManager->Stop();
        return;
    }
    CRuzaDockingControlBar* bar = DockControlBarByAlignment(&docked);
    if (bar != NULL || docked) {
        if (docked && manager != NULL) {
            GetGlobalUtils().ForceAdjustLayout(manager, FALSE, FALSE, FALSE);
        }
        return;
    }
    if (!guard.IsAlive()) {
        return;
    }
    m_dragFrameImpl.EndDrawDragFrame(TRUE);
    // The frame is drawn again where the drag left it.
    RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    CWnd::OnLButtonUp(flags, point);
}

void CRuzaMiniFrameWnd::OnLButtonDblClk(UINT flags, CPoint point) {
    CPoint screen = point;
    ClientToScreen(&screen);
    if (FindButtonByPoint(screen) != NULL) {
        CWnd::OnLButtonDblClk(flags, point);
        return;
    }
    if (m_bCaptured) {
        LeaveDragMode();
    }
    CRuzaDockManager* manager = GetDockManagerOfFrame();
    if (!IsToolbarFrame() && manager != NULL && manager->AreFloatingBarsCanBeMaximized() &&
        manager->IsMaximizeFloatingBarsByDblClick()) {
        if (m_rectRestore.IsRectEmpty()) {
            Maximize();
        } else {
            Restore();
        }
    } else {
        // The bar may leave this frame, which then closes itself.
        const CRuzaWindowGuard guard(this);
        DockToRecentPos();
        if (!guard.IsAlive()) return;
    }
    CWnd::OnLButtonDblClk(flags, point);
}

void CRuzaMiniFrameWnd::EnterDragMode(HWND companion) {
    if (m_bCaptured) {
        return;
    }
    SetCapture();
    if (m_hwndDragCompanion == NULL) {
        m_hwndDragCompanion = companion;
    }
    m_bCaptured = TRUE;
    SetDragMode(TRUE);
    ::GetCursorPos(&m_dragFrameImplPoint);
    m_dragFrameImpl.SetHotPoint(m_dragFrameImplPoint);
    const int mode = GetDockingMode();
    if ((mode & kMiniFrameImmediate) != 0 && (mode & kMiniFrameSmart) == 0) {
        ::SetCursor(::LoadCursor(NULL, IDC_SIZEALL));
    }
    m_ptLastCursor = m_dragFrameImplPoint;
    if ((mode & kMiniFrameOutline) != 0) {
        m_dragFrameImpl.StartDrawDragFrame();
    }
}

void CRuzaMiniFrameWnd::SetDragMode(BOOL on) {
    auto* bar = DYNAMIC_DOWNCAST(CRuzaControlBar, m_pHostedBar);
    if (bar != NULL && bar->GetSafeHwnd() != NULL) {
        bar->SetDragMode(on);
    }
    if (on) {
        return;
    }
    if (m_hwndDragCompanion != NULL && m_hwndDragCompanion != m_hWnd && ::IsWindow(m_hwndDragCompanion)) {
        ::DestroyWindow(m_hwndDragCompanion);
    }
    m_hwndDragCompanion = NULL;
}

void CRuzaMiniFrameWnd::LeaveDragMode() {
    const BOOL wasCaptured = m_bCaptured;
    m_bCaptured = FALSE;
    SetDockCheckTimer(0);
    m_bDragStartedFromBar = FALSE;
    if (::GetCapture() == m_hWnd) {
        ::ReleaseCapture();
    }
    if (wasCaptured) {
        SetDragMode(FALSE);
    }
}

BOOL CRuzaMiniFrameWnd::NotifyMoveToFrame() {
    CWnd* owner = m_hWndOwner != NULL ? CWnd::FromHandlePermanent(m_hWndOwner) : NULL;
    if (auto* frame = RUZA_KEPT_DOWNCAST(CRuzaFrameWnd, owner)) return frame->OnMoveMiniFrame(this);
    if (auto* frame = RUZA_KEPT_DOWNCAST(CRuzaMDIFrameWnd, owner)) return frame->OnMoveMiniFrame(this);
    // A frame made without an owner still asks its own dock manager.
    return m_pDockManager != NULL ? m_pDockManager->OnMoveMiniFrame(this) : TRUE;
}

void CRuzaMiniFrameWnd::OnMoving(UINT edge, LPRECT rect) {
    CWnd::OnMoving(edge, rect);
    NotifyMoveToFrame();
}

void CRuzaMiniFrameWnd::OnMouseMove(UINT flags, CPoint point) {
    if (m_bSkipNextMove) {
        m_bSkipNextMove = FALSE;
        return;
    }
    if (!m_bCaptured) {
        CPoint screen = point;
        ClientToScreen(&screen);
        OnTrackCaptionButtons(screen);
        CWnd::OnMouseMove(flags, point);
        return;
    }
    CPoint cursor;
    ::GetCursorPos(&cursor);
    DragMoveTo(cursor);
}

void CRuzaMiniFrameWnd::DragMoveTo(CPoint cursor) {
    const BOOL changed = cursor != m_ptLastCursor;
    if (!changed) {
        return;
    }
    if (!m_rectRestore.IsRectEmpty()) {
        // The first move of a maximized frame restores it under the cursor.
        const CRect restore = m_rectRestore;
        CPoint centre(restore.CenterPoint().x, restore.top + GetCaptionHeight() / 2);
        m_bSkipNextMove = TRUE;
        ::SetCursorPos(centre.x, centre.y);
        Restore();
        m_dragFrameImplPoint = centre;
        m_ptLastCursor = centre;
        return;
    }
    m_ptLastCursor = cursor;
    const int mode = GetDockingMode();
    if (!m_bMovedSinceCapture) {
        m_bMovedSinceCapture = TRUE;
        auto* bar = DYNAMIC_DOWNCAST(CRuzaDockingControlBar, GetFirstVisibleBar());
        CRuzaDockManager* manager = GetDockManagerOfFrame();
        if ((mode & kMiniFrameSmart) != 0 && bar != NULL && (bar->GetEnabledAlignment() & CBRS_ALIGN_ANY) != 0 &&
            manager != NULL) {
            // The markers come up for this drag
            CRuzaSmartDockingManager* smart = manager->GetSmartDockingManager();
            smart->SetDockArea(manager->GetOuterDockRect());
            smart->Start(this);
        }
    }
    CRuzaGlobalUtils& utils = GetGlobalUtils();
    const BOOL oldCursorRule = utils.useCursorForWorkArea;
    utils.useCursorForWorkArea = TRUE;
    utils.HoldCursorWorkArea(TRUE);
    if ((mode & kMiniFrameSmart) != 0) {
        if (CRuzaDockManager* manager = GetDockManagerOfFrame(); manager != NULL && manager->m_pSDManager != NULL) {
            manager->m_pSDManager->TrackCursor(cursor);
        }
    }
    if ((mode & kMiniFrameOutline) != 0) {
        m_dragFrameImpl.MoveDragFrame(FALSE);
    } else if ((mode & kMiniFrameSmart) == 0 || !MoveSmart(cursor)) {
        MoveImmediate(cursor);
    }
    // The rule is global: it goes back even when the frame went meanwhile.
    utils.useCursorForWorkArea = oldCursorRule;
    utils.HoldCursorWorkArea(FALSE);
}

void CRuzaMiniFrameWnd::MoveImmediate(CPoint cursor) {
    // The bar may dock and leave this frame behind (which then goes); the
    // frame is touched only while it lives and still drags.
    const CRuzaWindowGuard guard(this);
    const BOOL keepFloating = NotifyMoveToFrame();
    if (!guard.IsAlive() || !keepFloating || !m_bCaptured) {
        return;
    }
    const CPoint delta = cursor - m_dragFrameImplPoint;
    CRect window;
    GetPlacedRect(window);
    SetWindowPos(NULL, window.left + delta.x, window.top + delta.y, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_SHOWWINDOW | SWP_NOACTIVATE);
    m_dragFrameImplPoint = cursor;
    m_dragFrameImpl.SetHotPoint(cursor);
    CRect placed;
    GetPlacedRect(placed);
    m_dragFrameImpl.SetDragRect(placed);
}

namespace {

// The bar of another floating frame whose caption is under the cursor, when
// the dragged bar may join it there.
[[gnu::noinline]] CRuzaDockingControlBar* RuzaCaptionTabTarget(CRuzaMiniFrameWnd* self, CRuzaMiniFrameWnd* other,
                                                               CPoint cursor, CRuzaDockingControlBar* own) {
    auto* bar = DYNAMIC_DOWNCAST(CRuzaDockingControlBar, other->GetFirstVisibleBar());
    CRect caption;
    other->GetCaptionRect(caption);
    CRect window;
    other->GetWindowRect(window);
    caption.OffsetRect(window.TopLeft());
    if (bar != NULL && bar->CanBeAttached() && own->CanBeAttached() && self->CanBeAttachedTo(bar) &&
        GetGlobalUtils().CanFloatMulti(self) && bar->GetEnabledAlignment() == own->GetEnabledAlignment() &&
        caption.PtInRect(cursor))
        return bar;
    return NULL;
}

// The bar under the cursor as a tab target: when it may take the dragged bar
// and the cursor is on its caption or its tabs.
[[gnu::noinline]] CRuzaDockingControlBar* RuzaBarTabTarget(CRuzaMiniFrameWnd* self, CRuzaDockingControlBar* bar,
                                                           CPoint cursor, CRuzaDockingControlBar* own) {
    CRuzaGlobalUtils& utils = GetGlobalUtils();
    const BOOL acceptable = (bar->GetParentMiniFrame(TRUE) == NULL || utils.CanFloatMulti(self)) &&
                            bar->GetEnabledAlignment() == own->GetEnabledAlignment() && bar->CanBeAttached() &&
                            own->CanBeAttached() && bar->CanAcceptBar(own);
    if (!acceptable) return NULL;
    CRect window;
    bar->GetWindowRect(window);
    if (window.PtInRect(cursor) && cursor.y < window.top + bar->GetCaptionHeight()) return bar;
    CRect tabTop, tabBottom;
    bar->GetTabArea(tabTop, tabBottom);
    return tabTop.PtInRect(cursor) || tabBottom.PtInRect(cursor) ? bar : NULL;
}

}  // namespace

// An immediate drag with smart docking; asked on every move, where mostly
// no bar is under the cursor: the rest is apart.
CRuzaDockingControlBar* CRuzaMiniFrameWnd::FindSmartTabTarget(CPoint cursor, CRuzaDockingControlBar* own,
                                                              CRuzaDockingControlBar*& underCursor) {
    underCursor = NULL;
    CRuzaDockManager* manager = GetDockManagerOfFrame();
    if (manager == NULL || own == NULL) return NULL;
    // The look-up passes over this frame: with no other frame it finds none.
    const CObList& frames = manager->GetMiniFrames();
    const BOOL othersFloat = frames.GetCount() > 1 || (frames.GetCount() == 1 && frames.GetHead() != this);
    CRuzaMiniFrameWnd* other = othersFloat ? manager->MiniFrameFromPoint(cursor, this, FALSE) : NULL;
    if (other != NULL) {
        if (CRuzaDockingControlBar* bar = RuzaCaptionTabTarget(this, other, cursor, own)) return bar;
    }
    // With no other frame under the cursor only a docked bar can be there
    // (own lies in this frame, the one the look-up passes over).
    CRuzaBaseControlBar* found =
        other == NULL
            ? manager->DockedControlBarFromPoint(cursor, CRuzaDockManager::m_nDockSensitivity, TRUE, NULL, TRUE, own)
            : manager->ControlBarFromPoint(cursor, CRuzaDockManager::m_nDockSensitivity, TRUE, NULL, TRUE, own);
    auto* bar = found != NULL ? RUZA_KEPT_DOWNCAST(CRuzaDockingControlBar, found) : NULL;
    if (bar == NULL) return NULL;
    underCursor = bar;
    return RuzaBarTabTarget(this, bar, cursor, own);
}

namespace {

// The group over the bar under the cursor, when the dragged bar may dock
// beside or into it; FALSE (nothing placed) otherwise.
[[gnu::noinline]] BOOL RuzaPlaceGroupOnBar(CRuzaMiniFrameWnd* self, CRuzaSmartDockingManager* smart,
                                           CRuzaDockingControlBar* underCursor, CRuzaDockingControlBar* own) {
    const DWORD enabled = own->GetEnabledAlignment();
    const BOOL targetFloats = underCursor->GetParentMiniFrame(TRUE) != NULL;
    const BOOL groupOnBar =
        (GetGlobalUtils().CanFloatMulti(self) || !targetFloats) && underCursor->CanAcceptBar(own) &&
        (((enabled & underCursor->GetCurrentAlignment()) != 0 && underCursor->GetDefaultSlider() != NULL) ||
         (targetFloats && enabled == underCursor->GetEnabledAlignment()));
    if (!groupOnBar) return FALSE;
    CRect host;
    underCursor->GetWindowRect(host);
    const BOOL centre =
        self->CanBeTabbed() && underCursor->CanBeAttached() && enabled == underCursor->GetEnabledAlignment();
    smart->PlaceCentralGroup(host, centre ? 1 : 0, enabled);
    smart->SetCentralGroupVisible(TRUE, CBRS_ALIGN_ANY);
    return TRUE;
}

}  // namespace

BOOL CRuzaMiniFrameWnd::MoveSmart(CPoint cursor) {
    CRuzaDockManager* manager = GetDockManagerOfFrame();
    CRuzaSmartDockingManager* smart = manager != NULL ? manager->m_pSDManager : NULL;
    if (smart == NULL || !smart->IsStarted()) return FALSE;
    // The frame's own steps and the dock manager's see Ctrl as read here.
    const CRuzaDockManager::CMoveControlKey controlKey;
    const BOOL ctrl = controlKey.IsDown();
    auto* own = RUZA_KEPT_DOWNCAST(CRuzaDockingControlBar, GetFirstVisibleBar());
    CRuzaDockingControlBar* underCursor = NULL;
    CRuzaDockingControlBar* tabTarget = !ctrl ? FindSmartTabTarget(cursor, own, underCursor) : NULL;
    const CRuzaWindowGuard guard(this);
    if (ctrl || tabTarget != NULL) {
        smart->ShowMarkers(FALSE);
        if (tabTarget != NULL) m_dragFrameImpl.ShowDummyTabFor(tabTarget);
    } else if (own != NULL) {
        smart->ShowMarkers(TRUE);
        if (underCursor == NULL || !RuzaPlaceGroupOnBar(this, smart, underCursor, own)) {
            const CRect outer = manager->GetOuterDockRectOnScreen();
            if (outer.PtInRect(cursor)) {
                // Over the frame's own area the centre makes an MDI tabbed
                // document, where the frame shows MDI tabs and takes the pane.
                const DWORD enabled = own->GetEnabledAlignment();
                auto* mdiFrame = RUZA_KEPT_DOWNCAST(CRuzaMDIFrameWnd, manager->GetDockSiteFrameWnd());
                const BOOL centre = mdiFrame != NULL && mdiFrame->AreMDITabs() && own->CanBeTabbedDocument();
                smart->PlaceCentralGroup(outer, centre ? 1 : 0, enabled);
                smart->SetCentralGroupVisible(TRUE, enabled);
            } else if (smart->GetHighlightedMarker() < 0 || smart->GetHighlightedMarker() > 3) {
                smart->SetCentralGroupVisible(FALSE, 0);
            }
        }
    }
    if (!guard.IsAlive()) return TRUE;
    if (ctrl || smart->GetHighlightedMarker() == -1) {
        if (tabTarget == NULL) {
            if (m_dragFrameImpl.HasDummyTab()) m_dragFrameImpl.RemoveDummyTab(NULL);
            smart->HideDockPreview();
            MoveImmediate(cursor);
        }
        return TRUE;
    }
    // A marker is highlighted: the frame stays, the preview shows the place.
    m_dragFrameImpl.MoveDragFrame(FALSE);
    return TRUE;
}

void CRuzaMiniFrameWnd::MoveDragFrame() {
    m_dragFrameImpl.MoveDragFrame(TRUE);
}

// ---------------------------------------------------------------- cancelling

void CRuzaMiniFrameWnd::OnCancelMode() {
    StopCaptionButtonsTracking();
    if (m_bCaptured) {
        CancelDrag(FALSE);
    }
    if (m_hWnd != NULL) {
        CWnd::OnCancelMode();
    }
}

void CRuzaMiniFrameWnd::CancelDrag(BOOL escape) {
    const int mode = GetDockingMode();
    // Drag mode ends and the capture goes first, whatever the docking
    // back below does.
    LeaveDragMode();
    const CRuzaWindowGuard guard(this);
    if ((mode & kMiniFrameOutline) != 0) {
        m_dragFrameImpl.EndDrawDragFrame(TRUE);
        auto* bar = DYNAMIC_DOWNCAST(CRuzaControlBar, m_pHostedBar);
        if ((GetStyle() & WS_VISIBLE) == 0 && bar != NULL && bar->GetParent() == this) {
            const HWND barHwnd = bar->GetSafeHwnd();
            bar->DockControlBar(bar->GetRecentDockInfo().GetRecentDockBar(), NULL, RUZA_DM_DBLCLICK);
            if (::IsWindow(barHwnd)) {
                bar->ShowControlBar(TRUE, FALSE, TRUE);
            }
            // A bar that could not go back leaves its frame shown.
            if (guard.IsAlive() && bar->GetParent() == this && ::IsWindow(barHwnd)) {
                ShowWindow(SW_SHOWNA);
            }
        }
        return;
    }
    CRuzaDockManager* manager = GetDockManagerOfFrame();
    if ((mode & kMiniFrameSmart) != 0 && manager != NULL && manager->m_pSDManager != NULL) {
        m_dragFrameImpl.RemoveDummyTab(NULL);  // The tab preview goes too
        manager->m_pSDManager->Stop();
    }
    if (escape) {
        auto* bar = DYNAMIC_DOWNCAST(CRuzaControlBar, m_pHostedBar);
        if (bar != NULL && (bar->GetEnabledAlignment() & CBRS_ALIGN_ANY) != 0) {
            bar->RecentDockInfo().SetRecentFloatingRect(m_rectRecentFloatingRect);
            bar->DockControlBar(bar->GetRecentDockInfo().GetRecentDockBar(), NULL, RUZA_DM_DBLCLICK);
        }
    }
}

void CRuzaMiniFrameWnd::OnChar(UINT ch, UINT repeat, UINT flags) {
    if (ch != VK_ESCAPE || !m_bCaptured) {
        CWnd::OnChar(ch, repeat, flags);
        return;
    }
    CancelDrag(TRUE);
}

void CRuzaMiniFrameWnd::OnContextMenu(CWnd*, CPoint point) {
    if (CRuzaToolBar::IsCustomizeMode() || m_bCaptured || CRuzaPopupMenu::GetActiveMenu() != NULL) {
        return;
    }
    StopCaptionButtonsTracking();
    auto* bar = DYNAMIC_DOWNCAST(CRuzaControlBar, GetFirstVisibleBar());
    if (bar == NULL) {
        return;
    }
    const CRuzaWindowGuard guard(this);
    if (bar->OnShowPositionMenu(point) || !guard.IsAlive()) {
        return;
    }
    CRect window;
    GetWindowRect(window);
    CRect border;
    GetBorderSize(border);
    const CRect caption(window.left + border.left, window.top + border.top, window.right - border.right,
                        window.top + border.top + GetCaptionHeight());
    CWnd* owner = m_hWndOwner != NULL ? CWnd::FromHandlePermanent(m_hWndOwner) : NULL;
    if (caption.PtInRect(point) && owner != NULL) {
        bar->OnShowControlBarMenu(owner, point);
    }
}

// ---------------------------------------------------------------- docking

CRuzaDockingControlBar* CRuzaMiniFrameWnd::DockControlBarByAlignment(BOOL* docked) {
    *docked = FALSE;
    CRuzaDockManager* manager = GetDockManagerOfFrame();
    if (manager == NULL) {
        return NULL;
    }
    const int mode = GetDockingMode();
    CRuzaSmartDockingManager* smart = manager->m_pSDManager;
    const BOOL smartStarted = smart != NULL && smart->IsStarted();
    auto* hosted = DYNAMIC_DOWNCAST(CRuzaDockingControlBar, m_pHostedBar);
    const CRuzaWindowGuard guard(this);
    if ((mode & kMiniFrameOutline) == 0 && !smartStarted) {
        if (m_nMode == 2 && m_pDockingTarget != NULL && hosted != NULL) {
            *docked = TRUE;
            return hosted->AttachToTabWnd(m_pDockingTarget, RUZA_DM_MOUSE, TRUE, NULL);
        }
        if (m_nMode == 1 && hosted != NULL) {
            auto* dockBar = DYNAMIC_DOWNCAST(CRuzaDockBar, static_cast<CWnd*>(m_pDockingTarget));
            // Beside a pane, or at the frame edge without one: the pane's own
            // docking by the cursor.
            if (dockBar == NULL)
                *docked = hosted->DockControlBar(
                    reinterpret_cast<CRuzaDockBar*>(static_cast<CObject*>(m_pDockingTarget)), NULL, RUZA_DM_MOUSE);
            else
                *docked = hosted->DockByMouse(dockBar);
        }
        if (!guard.IsAlive()) {
            return hosted;
        }
        if (smart != NULL) smart->Stop();
        m_nMode = 0;
        return hosted;
    }
    const CRect last = m_dragFrameImpl.GetDragRect();
    if (hosted != NULL) {
        m_dragFrameImpl.EndDrawDragFrame(TRUE);
    }
    const BOOL oldSuspended = CRuzaDockManager::m_bLayoutSuspended;
    CRuzaDockManager::m_bLayoutSuspended = TRUE;
    CRuzaDockingControlBar* result = DockToTarget(docked);
    CRuzaDockManager::m_bLayoutSuspended = oldSuspended;
    if (smart != NULL) smart->Stop();
    if (CFrameWnd* site = manager->GetDockSiteFrameWnd()) {
        site->RecalcLayout(TRUE);
    }
    manager->AdjustDockingLayout(NULL);
    if (!guard.IsAlive() || last.IsRectEmpty()) {
        return result;
    }
    if (result != NULL && result->GetParentMiniFrame(TRUE) != this) {
        return result;
    }
    if (!*docked) {
        SetWindowPos(NULL, last.left, last.top, last.Width(), last.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
        if ((GetStyle() & WS_VISIBLE) == 0 && GetVisibleBarCount() > 0) {
            ShowWindow(SW_SHOWNA);
        }
    }
    return result;
}

CRuzaDockingControlBar* CRuzaMiniFrameWnd::DockToTarget(BOOL* docked) {
    auto* bar = DYNAMIC_DOWNCAST(CRuzaDockingControlBar, m_pHostedBar);
    if (bar == NULL || !CanDock()) {
        return NULL;
    }
    if ((bar->GetStyle() & WS_VISIBLE) == 0 && (bar->GetDockingMode() & kMiniFrameOutline) != 0) {
        bar->ShowWindow(SW_SHOWNA);
    }
    int status = 0;
    CRuzaBaseControlBar* result = bar->ProcessDragMove(&status);
    *docked = status != 0;
    return DYNAMIC_DOWNCAST(CRuzaDockingControlBar, result);
}

BOOL CRuzaMiniFrameWnd::CanDock() {
    if (::GetKeyState(VK_CONTROL) < 0) {
        return FALSE;
    }
    CRuzaDockManager* manager = GetDockManagerOfFrame();
    if (manager == NULL) {
        return TRUE;
    }
    CPoint cursor;
    ::GetCursorPos(&cursor);
    CRect expected;
    BOOL onCaption = FALSE;
    CRuzaDockingControlBar* target = NULL;
    manager->CalcExpectedDockedRect(this, cursor, expected, onCaption, target);  // The dock manager's
    return !expected.IsRectEmpty() || onCaption;
}

BOOL CRuzaMiniFrameWnd::DockFrame(int state, CWnd* target, int) {
    if (state == 0) {
        return TRUE;
    }
    auto* targetBar = DYNAMIC_DOWNCAST(CRuzaDockingControlBar, target);
    if (state == 2 && (targetBar == NULL || !targetBar->CanBeAttached())) {
        return TRUE;
    }
    if (targetBar != NULL && targetBar->GetParentMiniFrame(TRUE) != NULL) {
        return TRUE;
    }
    // A NULL target is the frame edge: there is no bar to ask. A target
    // that refuses leaves the frame floating.
    if (target != NULL) {
        auto* base = DYNAMIC_DOWNCAST(CRuzaBaseControlBar, target);
        if (base == NULL || !base->CanAcceptBar(GetControlBar())) {
            return TRUE;
        }
    }
    const BOOL wasDragging = m_bCaptured;
    if (wasDragging) {
        LeaveDragMode();
    }
    m_nMode = state;
    m_pDockingTarget = targetBar;
    const CRuzaWindowGuard guard(this);
    BOOL docked = FALSE;
    CRuzaDockingControlBar* bar = DockControlBarByAlignment(&docked);
    const HWND barHwnd = bar != NULL ? bar->GetSafeHwnd() : NULL;
    if (!docked) {
        // Nothing docked: the frame goes on being dragged where it is.
        if (guard.IsAlive()) {
            m_nMode = 0;
            m_pDockingTarget = NULL;
            if (wasDragging) EnterDragMode(NULL);
        }
        return TRUE;
    }
    if (bar != NULL && ::IsWindow(barHwnd)) {
        bar->AdjustDockingLayout(NULL);
        if (wasDragging && ::IsWindow(barHwnd)) {
            bar->EnterDragMode(FALSE);
        }
    }
    return FALSE;
}

void CRuzaMiniFrameWnd::DockToRecentPos() {
    if (!m_rectRestore.IsRectEmpty()) {
        Restore();
    }
    auto* bar = DYNAMIC_DOWNCAST(CRuzaControlBar, m_pHostedBar);
    if (bar == NULL || (bar->GetEnabledAlignment() & CBRS_ALIGN_ANY) == 0) {
        return;
    }
    StoreRecentRect();
    CRuzaDockManager* manager = GetDockManagerOfFrame();
    // The bar may leave this frame, which then closes itself.
    if (bar->DockControlBar(bar->GetRecentDockInfo().GetRecentDockBar(), NULL, RUZA_DM_DBLCLICK) && manager != NULL) {
        GetGlobalUtils().ForceAdjustLayout(manager, FALSE, FALSE, FALSE);
    }
}

void CRuzaMiniFrameWnd::MoveFrameBy(CRuzaBaseControlBar*, int dx, int dy) {
    CRect window;
    GetWindowRect(window);
    window.OffsetRect(dx, dy);
    MoveWindow(window, TRUE);
}

void CRuzaMiniFrameWnd::StoreRecentRect() {
    if (!m_rectRestore.IsRectEmpty()) {
        m_rectRecentFloatingRect = m_rectRestore;
    } else if (m_hWnd != NULL) {
        GetWindowRect(m_rectRecentFloatingRect);
    }
    if (auto* bar = DYNAMIC_DOWNCAST(CRuzaControlBar, m_pHostedBar)) {
        bar->RecentDockInfo().SetRecentFloatingRect(m_rectRecentFloatingRect);
    }
}

// ---------------------------------------------------------------- toolbar sizing

void CRuzaMiniFrameWnd::OnSizing(UINT edge, LPRECT rect) {
    CWnd::OnSizing(edge, rect);
    if (m_bRolledUp) {
        return;
    }
    CRect window;
    GetWindowRect(window);
    auto* toolbar = DYNAMIC_DOWNCAST(CRuzaToolBar, GetControlBar());
    if (toolbar == NULL) {
        return;
    }
    CRect proposed(rect);
    const BOOL horizontal = edge == WMSZ_LEFT || edge == WMSZ_RIGHT;
    if ((horizontal && proposed.Width() == window.Width()) || (!horizontal && proposed.Height() == window.Height())) {
        return;
    }
    CRect border;
    GetBorderSize(border);
    const int width = proposed.Width() - border.left - border.right;
    const int height = proposed.Height() - border.top - border.bottom - GetCaptionHeight();
    CRect client;
    GetClientRect(client);
    const CSize current = client.Size();
    const CSize wanted = toolbar->CalcSize(horizontal ? width : height, !horizontal);
    const int dx = wanted.cx - current.cx;
    const int dy = wanted.cy - current.cy;
    if (dx == 0 && dy == 0) {
        *rect = window;
        return;
    }
    if (dx != 0) {
        if (edge == WMSZ_RIGHT) rect->right = window.left + window.Width() + dx;
        else rect->left = window.right - window.Width() - dx;
    } else {
        if (edge == WMSZ_RIGHT) rect->right = window.right;
        else rect->left = window.left;
    }
    if (dy != 0) {
        if (edge == WMSZ_BOTTOM || edge == WMSZ_RIGHT || edge == WMSZ_LEFT)
            rect->bottom = window.top + window.Height() + dy;
        else
            rect->top = window.bottom - window.Height() - dy;
    } else {
        if (edge == WMSZ_BOTTOM) rect->bottom = window.bottom;
        else rect->top = window.top;
    }
    toolbar->RecalcLayout();
}

// ---------------------------------------------------------------- archive record

void CRuzaMiniFrameWnd::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        CRect rect = m_rectRestore;
        if (rect.IsRectEmpty()) {
            GetWindowRect(rect);
            if (m_bRolledUp) {
                rect.bottom = rect.top + m_nHeightBeforeRollUp;
            }
        }
        CRuzaBaseControlBar* bar = GetControlBar();
        ar << (LONG)GetStyle();
        ar.Write(static_cast<const RECT*>(&rect), sizeof(RECT));
        ar << (LONG)IsWindowVisible();
        ar << (LONG)(bar != NULL && bar->GetSafeHwnd() != NULL ? bar->GetDlgCtrlID() : 0);
        ar << (LONG)m_dwCaptionButtons;
        ar << (LONG)m_bPinned;
        return;
    }
    LONG style = 0;
    ar >> style;
    RECT raw;
    if (ar.Read(&raw, sizeof(RECT)) != sizeof(RECT)) {
        AfxThrowArchiveException(CArchiveException::endOfFile, NULL);
    }
    LONG visible = 0;
    LONG barId = 0;
    LONG buttons = 0;
    LONG pinned = 0;
    ar >> visible >> barId >> buttons >> pinned;
    m_nRestoredEmbeddedBarID = (UINT)barId;
    // Only the five known buttons; the rest of the flags is ignored.
    m_dwCaptionButtons = (DWORD)buttons & kMiniFrameKnownButtons;
    m_bPinned = pinned != 0;

    // The record comes from outside: a frame is never a child window, its
    // rectangle is normalised and bound to the virtual screen.
    CRect rect(raw);
    rect.NormalizeRect();
    const CRect screen = MiniFrameVirtualScreen();
    const int width = std::min(std::max((int)rect.Width(), (int)m_sizeMinSize.cx), (int)screen.Width());
    const int height = std::min(std::max((int)rect.Height(), (int)m_sizeMinSize.cy), (int)screen.Height());
    rect.left = std::min(std::max((int)rect.left, (int)screen.left - width), (int)screen.right);
    rect.top = std::min(std::max((int)rect.top, (int)screen.top - height), (int)screen.bottom);
    rect.right = rect.left + width;
    rect.bottom = rect.top + height;
    const DWORD windowStyle = ((DWORD)style & ~(DWORD)(WS_CHILD | WS_VISIBLE)) | WS_POPUP;

    CRuzaDockManager* manager = m_pDockManager;
    // A frame made from a layout record belongs to the loading frame.
    CWnd* parent = manager != NULL ? manager->GetDockSiteFrameWnd() : m_pParentWndForSerialize;
    if (!Create(_T(""), windowStyle, rect, parent)) {
        AfxThrowArchiveException(CArchiveException::none, NULL);
    }
    CRect work;
    ::SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0);
    CRect overlap;
    if (!overlap.IntersectRect(rect, work)) {
        // The platform brings a window that lies off every monitor back.
        WINDOWPLACEMENT placement = {};
        placement.length = sizeof(placement);
        GetWindowPlacement(&placement);
        SetWindowPlacement(&placement);
    }
    if (!visible && IsWindowVisible()) {
        ShowWindow(SW_HIDE);
    }
    m_hWndOwner = parent != NULL ? parent->GetSafeHwnd() : NULL;
}

BOOL CRuzaMiniFrameWnd::SetDockState(CRuzaDockManager* manager) {
    CRuzaBaseControlBar* found = m_nRestoredEmbeddedBarID != 0 && manager != NULL
                                     ? manager->FindBarByID(m_nRestoredEmbeddedBarID, TRUE)
                                     : NULL;
    auto* bar = DYNAMIC_DOWNCAST(CRuzaControlBar, found);
    if (bar == NULL || !bar->CanFloat() || bar->GetSafeHwnd() == NULL) {
        // A stale record leaves no empty window behind.
        DestroyWindow();
        return FALSE;
    }
    if (bar->IsAutoHideMode()) {
        if (auto* docking = DYNAMIC_DOWNCAST(CRuzaDockingControlBar, bar)) {
            docking->SetAutoHideMode(FALSE, CBRS_ALIGN_ANY, NULL, TRUE);
        }
    }
    CRuzaMiniFrameWnd* present = bar->GetParentMiniFrame(TRUE);
    if (present == NULL) {
        CRect rect;
        bar->GetWindowRect(rect);
        bar->FloatControlBar(rect, 3, FALSE);
        present = bar->GetParentMiniFrame(TRUE);
        if (present == NULL) {
            DestroyWindow();
            return FALSE;
        }
    }
    if (present != this) {
        present->RemoveControlBar(bar, FALSE, FALSE);
        bar->SetParent(this);
        bar->AdjustDockingLayout(NULL);
        AddControlBar(bar);
    }
    CRect client;
    GetClientRect(client);
    bar->CRuzaBaseControlBar::SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE);
    bar->CalcSize(client.Height(), TRUE);
    bar->RecalcLayout();
    SizeToContent();
    MiniFrameRecalcFrame(this, SWP_NOZORDER);
    bar->ShowControlBar(bar->GetRecentVisibleState(), FALSE, FALSE);
    SetCaptionButtons(m_dwCaptionButtons);
    return TRUE;
}

BOOL CRuzaMiniFrameWnd::SaveState(LPCTSTR profile, UINT id) {
    if (!m_rectRestore.IsRectEmpty()) {
        Restore();
    }
    CRuzaBaseControlBar* bar = GetControlBar();
    return bar == NULL || bar->SaveState(profile, id, (UINT)-1);
}

BOOL CRuzaMiniFrameWnd::LoadState(LPCTSTR profile, UINT id) {
    CRuzaBaseControlBar* bar = GetControlBar();
    return bar == NULL || bar->LoadState(profile, id, (UINT)-1);
}

// ---------------------------------------------------------------- menu tear-off

namespace {

// The window that carries a torn-off bar's drag on: the bar's frame while it
// floats, the bar itself once it has docked, the new frame of a bar dragged
// off its dock bar again.
BOOL CarriesTearOffDrag(HWND capture, HWND barHwnd, HWND frameHwnd) {
    if (capture == NULL)
        return FALSE;
    if (capture == barHwnd || capture == frameHwnd)
        return TRUE;
    auto* bar = ::IsWindow(barHwnd) ? DYNAMIC_DOWNCAST(CRuzaBaseControlBar, CWnd::FromHandlePermanent(barHwnd)) : NULL;
    CRuzaMiniFrameWnd* now = bar != NULL ? bar->GetParentMiniFrame(TRUE) : NULL;
    return now != NULL && now->GetSafeHwnd() == capture;
}

}  // namespace

BOOL CRuzaMiniFrameWnd::StartTearOff(CRuzaPopupMenu* menu) {
    if (menu == NULL || m_hWnd == NULL) {
        return FALSE;
    }
    // The point the menu was torn at: the frame keeps its offset from it.
    const DWORD tornAt = ::GetMessagePos();
    const CPoint start(GET_X_LPARAM(tornAt), GET_Y_LPARAM(tornAt));
    const CRuzaWindowGuard menuGuard(menu);
    // The menu makes way for the bar; its shadow window hides with it.
    menu->SetWindowPos(NULL, -1, -1, -1, -1, SWP_HIDEWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    CRuzaToolbarMenuButton* parentButton = menuGuard.IsAlive() ? menu->GetParentButton() : NULL;
    CWnd* parentBar = parentButton != NULL ? parentButton->GetParentWnd() : NULL;
    if (parentBar != NULL && parentBar->GetSafeHwnd() != NULL) {
        CRect rect = parentButton->m_rect;
        rect.InflateRect(4, 4);
        parentBar->InvalidateRect(rect);
        parentBar->UpdateWindow();
    }
    CRuzaBaseControlBar* bar = GetControlBar();
    if (bar == NULL || bar->GetSafeHwnd() == NULL) {
        return FALSE;
    }
    MSG msg;
    while (::PeekMessage(&msg, NULL, WM_PAINT, WM_PAINT, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            ::PostQuitMessage((int)msg.wParam);
            return FALSE;
        }
        ::DispatchMessage(&msg);
    }
    if (::GetCapture() != NULL) {
        return FALSE;
    }
    const HWND barHwnd = bar->GetSafeHwnd();
    const HWND frameHwnd = m_hWnd;
    const CRuzaWindowGuard guard(this);
    // The frame's own drag, as a press on its caption starts it: the moves
    // dock the bar where any floating bar would dock, and once docked the
    // bar carries the drag on itself.
    BeginCaptionDrag();
    m_dragFrameImplPoint = start;
    m_dragFrameImpl.SetHotPoint(start);
    m_ptLastCursor = start;
    BOOL released = FALSE;
    for (;;) {
        const HWND capture = ::GetCapture();
        if (!CarriesTearOffDrag(capture, barHwnd, frameHwnd))
            break;
        if (!::GetMessage(&msg, NULL, 0, 0)) {
            ::PostQuitMessage((int)msg.wParam);
            break;
        }
        const BOOL cancel =
            msg.message == WM_RBUTTONDOWN || (msg.message == WM_KEYDOWN && msg.wParam == VK_ESCAPE);
        if (cancel) {
            // Our own choice: the bar stays where the drag left it.
            ::SendMessage(capture, WM_CANCELMODE, 0, 0);
            break;
        }
        if (msg.message == WM_KEYDOWN || msg.message == WM_CHAR)
            continue;
        // While the frame carries the drag, each move counts where it was
        // made, not where the cursor is by the time it is read: a burst of
        // moves leaves the frame where the last of them went.
        if (msg.message == WM_MOUSEMOVE && capture == frameHwnd && guard.IsAlive()) {
            if (m_bSkipNextMove)
                m_bSkipNextMove = FALSE;
            else
                DragMoveTo(CPoint(msg.pt));
            continue;
        }
        if (msg.message >= WM_MOUSEFIRST && msg.message <= WM_MOUSELAST && msg.hwnd != capture) {
            // Input made before the drag began went to the menu: it is the
            // drag's.
            CPoint client(msg.pt);
            ::ScreenToClient(capture, &client);
            msg.hwnd = capture;
            msg.lParam = MAKELPARAM(client.x, client.y);
        }
        if (msg.message == WM_LBUTTONUP)
            released = TRUE;
        ::TranslateMessage(&msg);
        ::DispatchMessage(&msg);
    }
    if (CarriesTearOffDrag(::GetCapture(), barHwnd, frameHwnd)) {
        ::ReleaseCapture();
    }
    // The bar stands for the menu now, whichever way the drag ended.
    if (menuGuard.IsAlive()) {
        menu->CloseMenu(FALSE);
    }
    return released;
}
