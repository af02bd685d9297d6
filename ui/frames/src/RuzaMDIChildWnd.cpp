/*
 * Runs an MDI child frame that docks control bars inside itself, can hold a docking bar as a
 * tabbed document, can have its caption drawn by the visual manager and can appear as a taskbar
 * tab through a hidden proxy window. Messages pass through the frame implementation or the dock
 * manager, and many then go on to Default() or the base class. For layout the dock manager places
 * its bars first, and AdjustClientArea then gives the content the rectangle left over. Several
 * calls can destroy the window, so handlers keep a CRuzaWindowGuard and ask it before touching
 * members again. m_pMDIFrame is set in OnCreate and may be null.
 */
#include "ui/frames/RuzaMDIChildWnd.h"

#include "afx/app.h"
#include "ui/foundation/RuzaWindowGuard.h"
#include "ui/controls/RuzaBackstageViewQuery.h"
#include "ui/frames/RuzaMDIFrameWnd.h"
#include "ui/frames/RuzaMainClientAreaWnd.h"
#include "ui/docking/RuzaDockingControlBar.h"
#include "ui/foundation/RuzaGlobalUtils.h"
#include "ui/foundation/RuzaSystemData.h"
#include "ui/foundation/RuzaAppWorkspace.h"
#include "ui/toolbars/RuzaBarGlobals.h"
#include "ui/toolbars/RuzaPopupMenu.h"
#include "ui/docking/RuzaMiniFrameWnd.h"
#include "ui/foundation/RuzaVisualManager.h"
#include "afx/preview.h"
#include "user/dwmapi.h"

IMPLEMENT_DYNCREATE(CRuzaMDIChildWnd, CMDIChildWnd)

CRuzaMDIChildWnd::CRuzaMDIChildWnd() : m_Impl(this) {
    // The manager knows its parent from construction on, before there is a window; PreCreateWindow
    // completes it with Create.
    GetDockManager()->m_pParentWnd = this;
    Impl().m_pDockManager = GetDockManager();
}

// WM_MDIACTIVATE, WM_SETTEXT and WM_SETICON are mapped with ON_MESSAGE, so their handlers get the
// raw parameters and decide themselves when the default handling runs.
BEGIN_MESSAGE_MAP(CRuzaMDIChildWnd, CMDIChildWnd)
    ON_REGISTERED_MESSAGE(VERUDAVODU_POPUPMENU, &CRuzaMDIChildWnd::OnToolbarContextMenu)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_STYLECHANGED()
    ON_WM_SIZE()
    ON_WM_SIZING()
    ON_WM_NCACTIVATE()
    ON_WM_ERASEBKGND()
    ON_WM_WINDOWPOSCHANGED()
    ON_WM_GETMINMAXINFO()
    ON_WM_NCPAINT()
    ON_WM_NCCALCSIZE()
    ON_WM_NCHITTEST()
    ON_WM_NCMOUSEMOVE()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_NCLBUTTONDOWN()
    ON_WM_NCLBUTTONDBLCLK()
    ON_WM_NCLBUTTONUP()
    ON_WM_NCRBUTTONUP()
    ON_WM_SHOWWINDOW()
    ON_WM_SYSCOMMAND()
    ON_MESSAGE(WM_IDLEUPDATECMDUI, &CRuzaMDIChildWnd::OnIdleUpdateCmdUI)
    ON_REGISTERED_MESSAGE(RUZA_CHANGEVISUALMANAGER, &CRuzaMDIChildWnd::OnChangeVisualManager)
    ON_MESSAGE(WM_MDIACTIVATE, &CRuzaMDIChildWnd::OnMDIActivateMsg)
    ON_MESSAGE(WM_SETTEXT, &CRuzaMDIChildWnd::OnSetTextMsg)
    ON_MESSAGE(WM_SETICON, &CRuzaMDIChildWnd::OnSetIconMsg)
END_MESSAGE_MAP()

CString CRuzaMDIChildWnd::GetFrameText() const {
    CString text;
    if (GetSafeHwnd() != NULL) GetWindowText(text);
    return text;
}

HICON CRuzaMDIChildWnd::GetFrameIcon() const {
    if (GetSafeHwnd() == NULL) return NULL;
    // The window's own small icon wins; the class icon is the fallback and may be NULL as well.
    HICON icon = (HICON)::SendMessage(m_hWnd, WM_GETICON, ICON_SMALL, 0);
    if (icon == NULL) icon = (HICON)::GetClassLongPtr(m_hWnd, GCLP_HICONSM);
    return icon;
}

// The pointer leads into the document's own path string, so it must not be kept past a change of
// path or the end of the document. The argument is ignored.
LPCTSTR CRuzaMDIChildWnd::GetDocumentName(CObject**) {
    CDocument* document = GetActiveDocument();
    if (document == NULL) return NULL;
    return document->GetPathName();
}

CRuzaMainClientAreaWnd* CRuzaMDIChildWnd::ClientArea() const {
    if (GetSafeHwnd() == NULL) return NULL;
    // Only a lasting C++ object is accepted: the result is NULL when the parent is a plain MDI
    // client, and callers test for that.
    return DYNAMIC_DOWNCAST(CRuzaMainClientAreaWnd, CWnd::FromHandlePermanent(::GetParent(m_hWnd)));
}

CRuzaMDIFrameWnd* CRuzaMDIChildWnd::TopFrame() const {
    if (GetSafeHwnd() == NULL) return NULL;
    return DYNAMIC_DOWNCAST(CRuzaMDIFrameWnd, GetTopLevelFrame());
}

BOOL CRuzaMDIChildWnd::InTabbedGroups() const {
    const CRuzaMainClientAreaWnd* client = ClientArea();
    return client != NULL && client->IsTabbedGroupsMode();
}

// The look draws the caption only on a free-standing child: tabbed groups and a maximised child
// show none of their own.
BOOL CRuzaMDIChildWnd::IsLookCaption() const {
    return !InTabbedGroups() && !IsZoomed() && CRuzaVisualManager::GetInstance()->IsOwnerDrawCaption();
}

void CRuzaMDIChildWnd::EndFramePreview() {
    // The close is sent, not posted, so it has been handled when this returns. It may take this
    // child along, which is why OnCreate holds a guard across the call.
    if (m_pMDIFrame != NULL && CRuzaWindowGuard::HasLiveWindow(m_pMDIFrame) &&
        m_pMDIFrame->GetDockManager()->IsPrintPreviewMode())
        m_pMDIFrame->SendMessage(WM_CLOSE);
}

BOOL CRuzaMDIChildWnd::PreCreateWindow(CREATESTRUCT& cs) {
    // The manager must be ready before the window exists, as creation itself sends messages that
    // reach the handlers below.
    GetDockManager()->Create(this);
    Impl().m_pDockManager = GetDockManager();
    return CMDIChildWnd::PreCreateWindow(cs);
}

int CRuzaMDIChildWnd::OnCreate(LPCREATESTRUCT lpcs) {
    // Set before the base's OnCreate, since handlers that run during creation read it. It stays
    // null under a frame of another kind.
    m_pMDIFrame = DYNAMIC_DOWNCAST(CRuzaMDIFrameWnd, GetMDIFrame());
    Impl().SetCreatedStyle(lpcs->style);
    // Without a system menu the child covers the client from the start;
    // its creation rectangle is where it returns when it gets one.
    if ((lpcs->style & WS_SYSMENU) == 0) {
        CWnd* client = GetParent();
        if (client != NULL) client->SetRedraw(FALSE);
        // Position and size become a rectangle: x 10, y 20, cx 300, cy 200 give (10, 20, 310,
        // 220). It has to be stored before CoverClient moves the window. The client's redraw is
        // off, so the move is not seen.
        m_rectNormal = CRect(CPoint(lpcs->x, lpcs->y), CSize(lpcs->cx, lpcs->cy));
        if (!InTabbedGroups()) CoverClient();
        if (client != NULL) client->SetRedraw(TRUE);
    }
    if (CMDIChildWnd::OnCreate(lpcs) == -1) return -1;
    const CRuzaWindowGuard guard(this);
    EndFramePreview();
    // Returning -1 makes the creation fail, the only sensible answer once the window is gone.
    if (!guard.IsAlive()) return -1;
    CRuzaFrameImpl::AddFrame(this);
    RegisterTaskbarTab(NULL);
    // Posted, so the look is applied from the message queue, after creation has finished.
    PostMessage(RUZA_CHANGEVISUALMANAGER);
    if (IsRegisteredWithTaskbarTabs()) InvalidateIconicBitmaps();
    return 0;
}

// ---------------------------------------------------------------- taskbar tabs
BOOL CRuzaMDIChildWnd::IsTaskbarTabsSupportEnabled() {
    if (!CanShowOnTaskBarTabs() || !GetGlobalData().isWindows7OrLater) return FALSE;
    // A tab is for a child without a system menu. Before the window exists the style cannot be
    // asked, and this test is passed over.
    if (GetSafeHwnd() != NULL && (GetStyle() & WS_SYSMENU) != 0) return FALSE;
    CRuzaAppWorkspace* workspace = GetAppWorkspace();
    // An application without a workspace object counts as having the tabs turned on.
    return workspace == NULL || workspace->m_bTaskbarTabs;
}

// Works in steps that build on each other: the proxy window, its registration with the taskbar,
// its place in the order, then the thumbnail attributes. Calling it for a registered child does
// nothing, so OnStyleChanged can call it on each style change.
void CRuzaMDIChildWnd::RegisterTaskbarTab(CRuzaMDIChildWnd* pWndBefore) {
    if (!IsTaskbarTabsSupportEnabled() || IsRegisteredWithTaskbarTabs()) return;
    m_tabProxyWnd.SetRelatedMDIChildFrame(this);
    CString title;
    GetWindowText(title);
    const CString className = GetGlobalData().RegisterWindowClass(L"RUZA_TASKBAR_TAB");
    // The taskbar needs a top-level window for a tab, and an MDI child is none. This one stands in
    // for it: 10 by 10 pixels, far off the screen, and never activated by a click.
    if (!m_tabProxyWnd.CreateEx(WS_EX_NOACTIVATE | WS_EX_TOOLWINDOW, className, title,
                                WS_POPUP | WS_OVERLAPPEDWINDOW, CRect(-32000, -32000, -31990, -31990), NULL, 0))
        return;
    CRuzaMDIFrameWnd* frame = TopFrame();
    CRuzaSystemData& data = GetGlobalData();
    // Registered means the taskbar took the proxy: a refused one goes.
    if (!data.TaskbarRegisterTab(m_tabProxyWnd.m_hWnd, frame != NULL ? frame->m_hWnd : NULL)) {
        m_tabProxyWnd.DestroyWindow();
        return;
    }
    // Without a given neighbour the tab goes before the next registered child of the client area.
    // If there is none either, the NULL handle puts it at the end.
    if (pWndBefore == NULL && m_pMDIFrame != NULL) pWndBefore = m_pMDIFrame->m_wndClientArea.FindNextRegisteredChild(this);
    HWND before = pWndBefore != NULL ? pWndBefore->m_tabProxyWnd.GetSafeHwnd() : NULL;
    // From here on a failure only skips the remaining steps; the tab stays registered.
    if (!data.TaskbarSetTabOrder(m_tabProxyWnd.m_hWnd, before)) return;
    const BOOL on = TRUE;
    // The proxy has no picture worth showing, so the desktop window manager is told to ask for
    // bitmaps, and the next attribute makes it use them in place of the window's own image.
    if (!data.DwmSetWindowAttribute(m_tabProxyWnd.m_hWnd, DWMWA_HAS_ICONIC_BITMAP, &on, sizeof(on))) return;
    if (!data.DwmSetWindowAttribute(m_tabProxyWnd.m_hWnd, DWMWA_FORCE_ICONIC_REPRESENTATION, &on, sizeof(on)))
        return;
    // FALSE because no bitmap needs refreshing yet; OnCreate does that right after the
    // registration.
    SetTaskbarTabProperties(0x2 | 0x8, FALSE);
}

void CRuzaMDIChildWnd::UnregisterTaskbarTab(BOOL checkFrame) {
    if (IsRegisteredWithTaskbarTabs()) {
        // The taskbar is told while the proxy's handle still exists; destroying the window first
        // would leave no handle to name the tab by.
        GetGlobalData().TaskbarUnregisterTab(m_tabProxyWnd.m_hWnd);
        m_tabProxyWnd.DestroyWindow();
    }
    // The thumbnail clip belongs to the frame, not to the tab, so it is lifted only once the last
    // tabbed child is gone.
    if (!checkFrame) return;
    CRuzaMDIFrameWnd* frame = TopFrame();
    if (frame != NULL && frame->GetTaskbarTabChildCount() == 0) GetGlobalData().TaskbarSetThumbnailClip(frame->m_hWnd, NULL);
}

BOOL CRuzaMDIChildWnd::InvalidateIconicBitmaps() {
    if (!IsTaskbarTabsSupportEnabled() || !IsRegisteredWithTaskbarTabs()) return FALSE;
    // The clip is renewed together with the bitmaps. With the clip turned off, an empty rectangle
    // removes the frame's present one.
    SetTaskbarThumbnailClipRect(m_bTaskbarThumbnailClip ? GetTaskbarThumbnailClipRect() : CRect(0, 0, 0, 0));
    return GetGlobalData().DwmInvalidateIconicBitmaps(m_tabProxyWnd.m_hWnd);
}

void CRuzaMDIChildWnd::SetTaskbarTabOrder(CRuzaMDIChildWnd* pWndBefore) {
    if (!IsTaskbarTabsSupportEnabled() || !IsRegisteredWithTaskbarTabs()) return;
    GetGlobalData().TaskbarSetTabOrder(m_tabProxyWnd.m_hWnd,
                                       pWndBefore != NULL ? pWndBefore->m_tabProxyWnd.GetSafeHwnd() : NULL);
}

void CRuzaMDIChildWnd::SetTaskbarTabProperties(DWORD flags, BOOL invalidate) {
    if (!IsTaskbarTabsSupportEnabled() || !IsRegisteredWithTaskbarTabs()) return;
    GetGlobalData().TaskbarSetTabProperties(m_tabProxyWnd.m_hWnd, flags);
    if (invalidate) InvalidateIconicBitmaps();
}

void CRuzaMDIChildWnd::SetTaskbarTabActive() {
    if (!IsTaskbarTabsSupportEnabled()) return;
    CRuzaMDIFrameWnd* frame = TopFrame();
    GetGlobalData().TaskbarSetTabActive(m_tabProxyWnd.GetSafeHwnd(), frame != NULL ? frame->m_hWnd : NULL, 0);
}

void CRuzaMDIChildWnd::SetTaskbarTabIcon(HICON icon) {
    if (m_tabProxyWnd.GetSafeHwnd() != NULL) m_tabProxyWnd.SendMessage(WM_SETICON, ICON_SMALL, (LPARAM)icon);
}

CRect CRuzaMDIChildWnd::GetTaskbarThumbnailClipRect() const {
    CRect rect;
    if (GetSafeHwnd() != NULL) GetWindowRect(rect);
    return rect;
}

BOOL CRuzaMDIChildWnd::SetTaskbarThumbnailClipRect(CRect rect) {
    if (!GetGlobalData().isWindows7OrLater) return FALSE;
    CRuzaMDIFrameWnd* frame = TopFrame();
    // The frame has a single clip for its children, so only the active child may set it.
    if (frame == NULL || frame->MDIGetActive() != this) return FALSE;
    if (rect.IsRectNull() || rect.IsRectEmpty()) return GetGlobalData().TaskbarSetThumbnailClip(frame->m_hWnd, NULL);
    // The taskbar takes the clip in the frame's client coordinates. With the client origin at
    // (100, 200) on the screen, (110, 250, 510, 550) becomes (10, 50, 410, 350).
    frame->ScreenToClient(rect);
    return GetGlobalData().TaskbarSetThumbnailClip(frame->m_hWnd, rect);
}

CWnd* CRuzaMDIChildWnd::GetTaskbarPreviewWnd() {
    CWnd* pane = GetDescendantWindow(AFX_IDW_PANE_FIRST, TRUE);
    if (pane != NULL) {
        CWnd* parent = pane->GetParent();
        // With a splitter the first pane is only one part of the content, so the splitter is
        // returned to have all panes in the preview.
        if (parent != NULL && parent != this && parent->IsKindOf(RUNTIME_CLASS(CSplitterWnd))) return parent;
        return pane;
    }
    return GetWindow(GW_CHILD);
}

void CRuzaMDIChildWnd::OnTaskbarTabActivate() {
    CRuzaMDIFrameWnd* frame = TopFrame();
    if (frame == NULL) return;
    // Read before ActivateFrame, which may change the frame's state. A minimised frame needs
    // SW_RESTORE, while SW_SHOW leaves a maximised one maximised.
    const BOOL minimized = frame->IsIconic();
    const CRuzaWindowGuard guard(this);
    ActivateFrame(-1);
    if (!guard.IsAlive()) return;
    frame->SetForegroundWindow();
    frame->ShowWindow(minimized ? SW_RESTORE : SW_SHOW);
    frame->PostMessage(RUZA_ON_AFTER_TASKBAR_ACTIVATE, (WPARAM)minimized);
    // Bringing the frame forward sends messages too, so the guard is asked a second time before
    // the focus moves.
    if (guard.IsAlive()) SetFocus();
}

void CRuzaMDIChildWnd::OnTabProxyActivate(UINT state, CWnd*, BOOL) {
    // Deactivation and activation by a mouse click are passed over; the click is dealt with in
    // OnTabProxyMouseActivate.
    if (state != WA_ACTIVE) return;
    // An open backstage view of the frame closes first: the child shows.
    CRuzaMDIFrameWnd* frame = TopFrame();
    if (frame != NULL && frame->GetFrameImpl().GetBackstageView() != NULL) {
        for (HWND wnd = ::GetWindow(frame->m_hWnd, GW_CHILD); wnd != NULL; wnd = ::GetWindow(wnd, GW_HWNDNEXT)) {
            if (RuzaIsBackstageView(CWnd::FromHandlePermanent(wnd))) {
                ::SendMessage(wnd, WM_CLOSE, 0, 0);
                break;
            }
        }
    }
    if (GetSafeHwnd() == NULL) return;
    OnTaskbarTabActivate();
}

int CRuzaMDIChildWnd::OnTabProxyMouseActivate(CWnd*, UINT, UINT message) {
    if (message == WM_LBUTTONUP) OnTaskbarTabActivate();
    return MA_ACTIVATE;
}

BOOL CRuzaMDIChildWnd::OnTabProxyClose() {
    CRuzaMDIFrameWnd* frame = TopFrame();
    // A disabled frame usually means a modal dialog is open, and the child must not close beneath
    // it.
    if (frame == NULL || !frame->IsWindowEnabled()) return FALSE;
    CDocument* document = GetActiveDocument();
    // The save prompt then shows over the right document.
    if (document != NULL && document->IsModified()) OnTaskbarTabActivate();
    // Posted, because OnDestroy destroys the proxy window, and this call comes from that very
    // proxy. The handler can return before the close begins.
    if (GetSafeHwnd() != NULL) PostMessage(WM_CLOSE);
    return TRUE;
}

// ---------------------------------------------------------------- tabbed documents
CRuzaControlBar* CRuzaMDIChildWnd::SiteTabbedDocumentBar() const { return m_pTabbedControlBar; }

// The order matters: the bar hears of the new parent before SetParent, and it must be this
// window's child and marked as MDI tabbed before AdjustClientArea, which tests both. The frame's
// list of hidden tabbed bars gives the bar up here and gets it back in OnDestroy.
void CRuzaMDIChildWnd::AddTabbedControlBar(CRuzaDockingControlBar* bar) {
    if (bar == NULL) return;
    m_pTabbedControlBar = bar;
    bar->OnBeforeChangeParent(this);
    bar->EnableGripper(FALSE);
    bar->SetParent(this);
    bar->ShowWindow(SW_SHOW);
    bar->SetMDITabbed(TRUE);
    if (m_pMDIFrame != NULL) m_pMDIFrame->GetDockManager()->RemoveHiddenMDITabbedBar(bar);
    AdjustClientArea();
}

void CRuzaMDIChildWnd::AdjustClientArea() {
    if (GetSafeHwnd() == NULL) return;
    CWnd* content = NULL;
    // The bar is the content only while it is alive, tabbed and still a child of this window.
    // Otherwise the first pane is placed, so a bar that has moved elsewhere is not resized from
    // here.
    if (m_pTabbedControlBar != NULL && CRuzaWindowGuard::HasLiveWindow(m_pTabbedControlBar) &&
        m_pTabbedControlBar->IsMDITabbed() && m_pTabbedControlBar->GetParent() == this)
        content = m_pTabbedControlBar;
    else
        content = GetDlgItem(AFX_IDW_PANE_FIRST);
    if (content == NULL) return;
    // Splitters and form views go without WS_CLIPCHILDREN; other content gets it, so that painting
    // it does not draw over its child windows.
    const BOOL clipChildren =
        !content->IsKindOf(RUNTIME_CLASS(CSplitterWnd)) && !content->IsKindOf(RUNTIME_CLASS(CFormView));
    content->ModifyStyle(0, WS_CLIPSIBLINGS | (clipChildren ? WS_CLIPCHILDREN : 0));
    CRect area = GetDockManager()->GetInnerDockRect();
    // An empty rectangle without any bars means there is nothing to leave room for, and the
    // content takes the whole client area. With bars present it stays empty, as they have used up
    // the room.
    if (area.IsRectEmpty() && GetDockManager()->GetControlBars().IsEmpty()) GetClientRect(area);
    // Each side moves in by its border: (0, 0, 400, 300) with 2 on each side gives (2, 2, 398,
    // 298).
    area.DeflateRect(m_rectBorder);
    // Placed at the bottom of the Z order, so the docked bars stay above the content.
    content->SetWindowPos(&CWnd::wndBottom, area.left, area.top, area.Width(), area.Height(), SWP_NOACTIVATE);
}

void CRuzaMDIChildWnd::OnSize(UINT type, int cx, int cy) {
    if (m_bToBeDestroyed) return;
    InvalidateIconicBitmaps();
    m_bIsMinimized = type == SIZE_MINIMIZED;
    const CRuzaWindowGuard guard(this);
    if (CRuzaVisualManager::GetInstance()->IsOwnerDrawCaption()) {
        if (!InTabbedGroups() && m_pMDIFrame != NULL) {
            // No window moves here: a made-up WINDOWPOS with only the frame-changed meaning has
            // the implementation go through its position handling for the new size.
            WINDOWPOS pos{m_hWnd, NULL, 0, 0, 0, 0, SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER};
            Impl().OnWindowPosChanged(&pos);
        } else {
            Impl().RemoveWindowRegion();
        }
    }
    // m_bWasMaximized still holds the state before this message. Maximised to minimised clears it,
    // so going back to maximised counts as a change and lays out again. After a restore from
    // maximised it is FALSE, and the next plain resize takes the first branch.
    const BOOL restoredFromMaximized = m_bWasMaximized && type == SIZE_RESTORED;
    if (type != SIZE_MINIMIZED && type != SIZE_MAXIMIZED && !restoredFromMaximized) {
        // The manager is told that a frame resize is under way for the whole stretch, base
        // handling and bar layout included. If the window dies in between, the flag is left alone.
        GetDockManager()->SetSizeFrame(TRUE);
        CMDIChildWnd::OnSize(type, cx, cy);
        if (!guard.IsAlive()) return;
        AdjustDockingLayout(NULL);
        GetDockManager()->SetSizeFrame(FALSE);
    } else {
        CMDIChildWnd::OnSize(type, cx, cy);
        if (!guard.IsAlive()) return;
        // The base laid the child out already; a change of state does it
        // once more with the bars told.
        if ((type == SIZE_MAXIMIZED && !m_bWasMaximized) || restoredFromMaximized) RecalcLayout(TRUE);
        // A child hosting an in-place item gets its frame back when
        // restored (the MDI tabs keep their children frameless).
        if (restoredFromMaximized && m_pNotifyHook != NULL && (m_pMDIFrame == NULL || !m_pMDIFrame->AreMDITabs()))
            ModifyStyle(0, WS_OVERLAPPEDWINDOW);
        m_bWasMaximized = type == SIZE_MAXIMIZED;
    }
    if (!guard.IsAlive()) return;
    Impl().UpdateCaption();
    if (CRuzaMainClientAreaWnd* client = ClientArea()) client->UpdateScrollStyles();
}

void CRuzaMDIChildWnd::OnSizing(UINT side, LPRECT rect) {
    Default();
    if (rect == NULL) return;
    CRect window;
    GetWindowRect(window);
    // The rectangle is the size the drag proposes. When it equals the present size, there is
    // nothing to lay out.
    if (window.Size() != CRect(rect).Size()) AdjustDockingLayout(NULL);
}

// The argument is ignored; the layout shared by the dock sites does the work.
void CRuzaMDIChildWnd::RecalcLayout(BOOL) { RuzaRecalcDockSiteLayout(this, m_dockManager); }

// The order is fixed: AdjustClientArea reads the inner rectangle that the manager's layout leaves.
void CRuzaMDIChildWnd::AdjustDockingLayout(HDWP hdwp) {
    GetDockManager()->AdjustDockingLayout(hdwp);
    AdjustClientArea();
}

void CRuzaMDIChildWnd::DockControlBar(CRuzaBaseControlBar* bar, UINT dockBarId, LPCRECT rect) {
    if (bar == NULL) return;
    // Kept in a variable because the next line removes the very style bit CanFloat may depend on.
    // Bars that could float are still docked, but can no longer be pulled out of the child.
    const BOOL floats = bar->CanFloat();
    if (floats) bar->SetControlBarStyle(bar->GetControlBarStyle() & ~(DWORD)RUZA_BAR_CAN_FLOAT);
    if (floats || bar->CanBeResized()) {
        bar->EnableDocking(CBRS_ALIGN_ANY);
        GetDockManager()->DockControlBar(bar, dockBarId, rect);
    } else {
        // A bar that neither floats nor resizes takes no part in docking and is simply added to
        // the frame.
        AddControlBar(bar, TRUE);
    }
}

BOOL CRuzaMDIChildWnd::OnNcActivate(BOOL active) {
    const CRuzaWindowGuard guard(this);
    BOOL result;
    if (Impl().OnNcActivate(active) && guard.IsAlive()) {
        // The look painted the caption: the default's own caption must not
        // show over it.
        SetRedraw(FALSE);
        result = CMDIChildWnd::OnNcActivate(active);
        if (!guard.IsAlive()) return result;
        SetRedraw(TRUE);
        // Turning redraw on again paints nothing by itself, so everything held back is drawn now,
        // the non-client frame included through RDW_FRAME.
        RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_FRAME);
    } else {
        // TRUE lets the change of activation go ahead even though this window is gone.
        if (!guard.IsAlive()) return TRUE;
        result = CMDIChildWnd::OnNcActivate(active);
    }
    if (guard.IsAlive()) InvalidateIconicBitmaps();
    return result;
}

// ---------------------------------------------------------------- caption and borders
void CRuzaMDIChildWnd::OnWindowPosChanged(WINDOWPOS* pos) {
    // The window region follows the frame only outside tabbed groups; inside them a region would
    // cut into the covering child, so it is removed. Plain moves leave it alone.
    if (pos != NULL && (pos->flags & SWP_FRAMECHANGED) != 0) {
        if (!InTabbedGroups()) Impl().OnWindowPosChanged(pos);
        else Impl().RemoveWindowRegion();
    }
    Default();
}

void CRuzaMDIChildWnd::OnGetMinMaxInfo(MINMAXINFO* info) {
    // In full screen without MDI tabs the frame's full-screen object alone fills in the limits,
    // and the default is not asked.
    if (m_pMDIFrame != NULL && m_pMDIFrame->GetFrameImpl().IsFullScreen() && !m_pMDIFrame->AreMDITabs()) {
        m_pMDIFrame->GetFrameImpl().GetFullScreen().OnGetMinMaxInfo(info);
        return;
    }
    Default();
    // Maximised, the client area covers the MDI client: caption and borders
    // lie outside it (the frame's menu bar shows the child's buttons).
    const CRuzaMainClientAreaWnd* client = ClientArea();
    if (info == NULL || client == NULL) return;
    // This overrides what Default() filled in. A rectangle of (-8, -31, 808, 608) gives the
    // position (-8, -31) and a size of 816 by 639.
    const CRect window = client->GetMaximizedChildRect(m_hWnd);
    info->ptMaxPosition = window.TopLeft();
    info->ptMaxSize = CPoint(window.Width(), window.Height());
}

// Compares the part of the window inside the MDI client with the part of its client area there;
// when they are equal, no border or caption shows. With a client of (0, 0, 800, 600), a window of
// (-8, -31, 808, 608) around an inner area of that same size is hidden. A window of (50, 50, 450,
// 350) with the inner area (58, 81, 442, 342) is not.
BOOL CRuzaMDIChildWnd::IsNonClientHidden() const {
    CWnd* client = GetParent();
    if (client == NULL) return FALSE;
    CRect window, inner, area;
    GetWindowRect(window);
    GetClientRect(inner);
    ClientToScreen(inner);
    client->GetClientRect(area);
    client->ClientToScreen(area);
    CRect visible;
    // A child wholly outside the client has nothing to paint, so it counts as hidden.
    if (!visible.IntersectRect(window, area)) return TRUE;
    CRect shown;
    shown.IntersectRect(visible, inner);
    return shown == visible;
}

void CRuzaMDIChildWnd::OnNcPaint() {
    // A child that covers the MDI client (the MDI tabs' children) has its
    // borders and caption outside it, where nothing of them shows.
    if (IsNonClientHidden()) return;
    if (IsLookCaption() && Impl().OnNcPaint()) return;
    Default();
}

// The top moves down before Default() takes off the borders: with a caption height of 23, a top of
// 100 becomes 123. A child with WS_BORDER is left out.
void CRuzaMDIChildWnd::OnNcCalcSize(BOOL, NCCALCSIZE_PARAMS* params) {
    // The look's caption takes the place of the system's.
    if (params != NULL && IsLookCaption() && (GetStyle() & WS_BORDER) == 0)
        params->rgrc[0].top += ::GetSystemMetrics(SM_CYCAPTION);
    Default();
}

LRESULT CRuzaMDIChildWnd::OnNcHitTest(CPoint point) {
    // Zero means the implementation has no opinion, and the system decides. Its caption buttons
    // need codes of their own here for the button handlers to recognise them.
    const UINT hit = Impl().OnNcHitTest(point);
    return hit != 0 ? (LRESULT)hit : Default();
}

// Moves, and the client area's button messages, reach both the implementation and the default. The
// non-client left button messages reach the default only when the implementation did not take
// them.
void CRuzaMDIChildWnd::OnNcMouseMove(UINT hit, CPoint point) {
    Impl().OnNcMouseMove(hit, point);
    Default();
}

void CRuzaMDIChildWnd::OnMouseMove(UINT flags, CPoint point) {
    Impl().OnMouseMove(flags, point);
    Default();
}

void CRuzaMDIChildWnd::OnLButtonDown(UINT flags, CPoint point) {
    Impl().OnLButtonDown(flags, point);
    Default();
}

void CRuzaMDIChildWnd::OnLButtonUp(UINT flags, CPoint point) {
    Impl().OnLButtonUp(flags, point);
    Default();
}

void CRuzaMDIChildWnd::OnNcLButtonDown(UINT hit, CPoint point) {
    if (!Impl().OnNcLButtonDown(hit, point)) Default();
}

// A second click soon after the first is a click of its own on a caption button.
void CRuzaMDIChildWnd::OnNcLButtonDblClk(UINT hit, CPoint point) {
    if (!Impl().OnNcLButtonDown(hit, point)) Default();
}

void CRuzaMDIChildWnd::OnNcLButtonUp(UINT hit, CPoint point) {
    if (!Impl().OnNcLButtonUp(hit, point)) Default();
}

void CRuzaMDIChildWnd::OnNcRButtonUp(UINT hit, CPoint point) {
    // The caption of a tabbed document stands for its bar, so a right click there opens the bar's
    // menu in place of the system's.
    if (hit == HTCAPTION && !IsZoomed() && m_pTabbedControlBar != NULL &&
        CRuzaWindowGuard::HasLiveWindow(m_pTabbedControlBar)) {
        m_pTabbedControlBar->OnShowPositionMenu(point);
        return;
    }
    Default();
}

void CRuzaMDIChildWnd::OnShowWindow(BOOL show, UINT) {
    Default();
    if (!show || !IsLookCaption() || (GetStyle() & WS_BORDER) != 0 || GetActiveDocument() != NULL) return;
    // One pixel wider and back: the frame is computed again.
    CRect window;
    GetWindowRect(window);
    // Without a change of size the system would not compute the frame anew, as the flags do not
    // ask for it. The second call gives the window its old size back.
    SetWindowPos(NULL, 0, 0, window.Width() + 1, window.Height(), SWP_NOZORDER | SWP_NOMOVE | SWP_NOACTIVATE);
    SetWindowPos(NULL, 0, 0, window.Width(), window.Height(), SWP_NOZORDER | SWP_NOMOVE | SWP_NOACTIVATE);
}

void CRuzaMDIChildWnd::OnSysCommand(UINT command, LPARAM) {
    // Alt+Space opens no menu on a child that has none.
    if ((command & 0xFFF0) == SC_KEYMENU && (GetSystemMenu(FALSE) == NULL || (GetStyle() & WS_SYSMENU) == 0)) return;
    Default();
}

LRESULT CRuzaMDIChildWnd::OnIdleUpdateCmdUI(WPARAM, LPARAM) {
    GetDockManager()->SendMessageToMiniFrames(WM_IDLEUPDATECMDUI);
    return 0;
}

// In tabbed groups the child shows no caption, so only the view hears of the new look. Elsewhere
// the implementation goes first, and the caption is painted again by hand when the desktop
// composition does not do it.
LRESULT CRuzaMDIChildWnd::OnChangeVisualManager(WPARAM wParam, LPARAM lParam) {
    if (!InTabbedGroups()) {
        const CRuzaWindowGuard guard(this);
        Impl().OnChangeVisualManager();
        if (!guard.IsAlive()) return 0;
        CRuzaVisualManager* manager = CRuzaVisualManager::GetInstance();
        if (Impl().IsOwnerDrawCaption() && !manager->IsDwmCompositionEnabled())
            manager->OnNcActivate(this, m_pMDIFrame != NULL && m_pMDIFrame->MDIGetActive() == this);
        if (!guard.IsAlive()) return 0;
    }
    if (CView* view = GetActiveView()) view->SendMessage(RUZA_CHANGEVISUALMANAGER, wParam, lParam);
    return 0;
}

// ---------------------------------------------------------------- platform operations
void CRuzaMDIChildWnd::ActivateFrame(int nCmdShow) {
    CWnd* client = GetParent();
    if (!CRuzaMDIFrameWnd::m_bDisableSetRedraw && client != NULL) {
        client->SetRedraw(FALSE);
        // The handle is copied because activation can destroy the client and its C++ object;
        // afterwards only the handle is used to turn redraw on again.
        const HWND clientHwnd = client->m_hWnd;
        CMDIChildWnd::ActivateFrame(nCmdShow);
        if (::IsWindow(clientHwnd)) {
            ::SendMessage(clientHwnd, WM_SETREDRAW, TRUE, 0);
            ::RedrawWindow(clientHwnd, NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
        }
        return;
    }
    // Reached only when holding back the redraw is switched off or there is no parent. A child
    // without a system menu then ignores the requested show command: it opens normal in tabbed
    // groups and maximised otherwise.
    if ((GetStyle() & WS_SYSMENU) == 0) nCmdShow = InTabbedGroups() ? SW_SHOWNORMAL : SW_SHOWMAXIMIZED;
    CMDIChildWnd::ActivateFrame(nCmdShow);
}

void CRuzaMDIChildWnd::OnSetPreviewMode(BOOL bPreview, CPrintPreviewState* pState) {
    if (auto* main = DYNAMIC_DOWNCAST(CRuzaMDIFrameWnd, AfxGetMainWnd()))
        main->SetPrintPreviewChild(bPreview ? this : NULL);
    // The mode is set before the base switches the views, so layouts run by the base already find
    // it. The two calls at the end place the bars and the content for the new mode.
    GetDockManager()->SetPrintPreviewMode(bPreview, pState);
    const CRuzaWindowGuard guard(this);
    CMDIChildWnd::OnSetPreviewMode(bPreview, pState);
    if (!guard.IsAlive()) return;
    AdjustDockingLayout(NULL);
    RecalcLayout(TRUE);
}

void CRuzaMDIChildWnd::OnUpdateFrameTitle(BOOL bAddToTitle) {
    // Only a caption drawn by the look, visible and not maximised, has to be repainted here, and
    // only if the text did change. Comparing before and after avoids flicker on the many updates
    // that alter nothing.
    const BOOL repaint = Impl().IsOwnerDrawCaption() && IsWindowVisible() && !IsZoomed();
    CString before;
    if (repaint) GetWindowText(before);
    CMDIChildWnd::OnUpdateFrameTitle(bAddToTitle);
    if (repaint) {
        CString after;
        GetWindowText(after);
        if (after != before) SendMessage(WM_NCPAINT);
    }
    if (CRuzaMainClientAreaWnd* client = ClientArea()) client->UpdateTabs(FALSE);
}

// The taskbar tab and preview end first, while the frame can still be reached. The bar is then
// saved from destruction, the floating bars and remaining children are destroyed, and the base
// comes last.
void CRuzaMDIChildWnd::OnDestroy() {
    UnregisterTaskbarTab(TRUE);
    EndFramePreview();
    // A tabbed document's bar goes back to its frame, hidden, unless the
    // frame closes. The bar is looked for among this window's children
    // first: one destroyed before this window may be deleted already.
    bool held = false;
    // The stored pointer is only compared, not followed, until a living child window proves that
    // the bar still exists.
    for (HWND h = ::GetWindow(m_hWnd, GW_CHILD); h != NULL && m_pTabbedControlBar != NULL && !held;
         h = ::GetWindow(h, GW_HWNDNEXT))
        held = CWnd::FromHandlePermanent(h) == m_pTabbedControlBar;
    if (held && m_pMDIFrame != NULL && !m_pMDIFrame->IsClosing()) {
        m_pTabbedControlBar->ShowWindow(SW_HIDE);
        CFrameWnd* site = m_pTabbedControlBar->GetDockSiteFrameWnd();
        // The new parent is the frame of the bar's dock site, or the MDI frame if it has none.
        // Left as a child here, the bar would be destroyed with this window.
        m_pTabbedControlBar->SetParent(site != NULL ? site : m_pMDIFrame);
        m_pMDIFrame->GetDockManager()->AddHiddenMDITabbedBar(m_pTabbedControlBar);
    }
    m_pTabbedControlBar = NULL;
    CRuzaFrameImpl::RemoveFrame(this);
    // The floating bars of the child go with it.
    CArray<HWND, HWND> floating;
    // Handles are collected before any is destroyed, since destroying a mini frame may change the
    // list being walked.
    for (POSITION pos = GetDockManager()->GetMiniFrames().GetHeadPosition(); pos != NULL;)
        if (auto* mini = DYNAMIC_DOWNCAST(CWnd, GetDockManager()->GetMiniFrames().GetNext(pos)))
            floating.Add(mini->GetSafeHwnd());
    for (int i = 0; i < floating.GetSize(); ++i)
        if (::IsWindow(floating[i])) ::DestroyWindow(floating[i]);
    // Collected first: a window destroyed may take others with it.
    CArray<HWND, HWND> children;
    for (HWND child = ::GetWindow(m_hWnd, GW_CHILD); child != NULL; child = ::GetWindow(child, GW_HWNDNEXT))
        children.Add(child);
    // The parent is checked again, because a child may have moved to another window while an
    // earlier one was destroyed.
    for (int i = 0; i < children.GetSize(); ++i)
        if (::IsWindow(children[i]) && ::GetParent(children[i]) == m_hWnd) ::DestroyWindow(children[i]);
    m_pRelatedTabGroup = NULL;
    CMDIChildWnd::OnDestroy();
}

// One guard for every child (as the client area's activation chain may
// activate another child inside this one's activation).
static BOOL s_bRuzaMDIChildInActivate = FALSE;

LRESULT CRuzaMDIChildWnd::OnMDIActivateMsg(WPARAM wParam, LPARAM lParam) {
    // lParam names the child being activated and wParam the one being left, so each of the two
    // learns its own part from the same message.
    const BOOL activate = (HWND)lParam == m_hWnd;
    GetDockManager()->OnActivateFrame(activate);
    // A nested activation still informs its dock manager above, but skips the rest. The flag is
    // shared by all children, so each way out below this point must clear it.
    if (s_bRuzaMDIChildInActivate) return 0;
    s_bRuzaMDIChildInActivate = TRUE;
    const CRuzaWindowGuard guard(this);
    const HWND hwnd = m_hWnd;
    HandleMDIActivate(wParam, lParam);
    if (guard.IsAlive() && activate) {
        if (CRuzaMainClientAreaWnd* client = ClientArea()) client->SetActiveTab(hwnd);
    }
    if (guard.IsAlive() && IsTaskbarTabsSupportEnabled()) {
        InvalidateIconicBitmaps();
        // The child being left may show outdated content in its thumbnail as well, so its bitmaps
        // are refreshed too.
        if (auto* other = DYNAMIC_DOWNCAST(CRuzaMDIChildWnd, CWnd::FromHandlePermanent((HWND)wParam));
            other != NULL && other != this)
            other->InvalidateIconicBitmaps();
        if (activate) SetTaskbarTabActive();
    }
    s_bRuzaMDIChildInActivate = FALSE;
    // An in-place item of the frame or of this child: the frame's layout
    // and look are made again around it.
    if (guard.IsAlive() && activate && m_pMDIFrame != NULL &&
        (m_pMDIFrame->m_pNotifyHook != NULL || m_pNotifyHook != NULL)) {
        // The arguments force the layout, pass over a hidden frame and have the frame's borders
        // computed again. Without the force the call would depend on a global setting.
        GetGlobalUtils().ForceAdjustLayout(m_pMDIFrame->GetDockManager(), TRUE, FALSE, TRUE);
        m_pMDIFrame->OnChangeVisualManager(0, 0);
    }
    // Without a tab of its own the child has no use for a clip, and one left by another child
    // would crop the frame's thumbnail.
    if (guard.IsAlive() && (!IsRegisteredWithTaskbarTabs() || (activate && !IsTaskbarTabsSupportEnabled())))
        SetTaskbarThumbnailClipRect(CRect(0, 0, 0, 0));
    // A child left while its preview runs ends the preview.
    if (guard.IsAlive() && !activate && GetDockManager()->IsPrintPreviewMode())
        PostMessage(WM_COMMAND, AFX_ID_PREVIEW_CLOSE);
    return 0;
}

LRESULT CRuzaMDIChildWnd::OnSetTextMsg(WPARAM, LPARAM lParam) {
    // The default stores the text first; the tabs are updated afterwards, when the window already
    // returns the new one.
    const LRESULT result = Default();
    if (CRuzaMainClientAreaWnd* client = ClientArea()) client->UpdateTabs(TRUE);
    Impl().OnSetText((LPCTSTR)lParam);
    if (IsRegisteredWithTaskbarTabs()) {
        const CString text = lParam != 0 ? CString((LPCTSTR)lParam) : CString();
        CString tab = text;
        CRuzaMDIFrameWnd* frame = TopFrame();
        if (frame != NULL && (frame->GetStyle() & FWS_ADDTOTITLE) != 0) {
            const CString title = frame->GetTitle();
            // With the text "Doc1" and the frame title "App" the tab reads "Doc1 - App" if the
            // frame puts the document first, otherwise "App - Doc1".
            tab = (frame->GetStyle() & FWS_PREFIXTITLE) != 0 ? text + L" - " + title : title + L" - " + text;
        }
        m_tabProxyWnd.SetWindowText(tab);
    }
    return result;
}

LRESULT CRuzaMDIChildWnd::OnSetIconMsg(WPARAM, LPARAM) {
    const LRESULT result = Default();
    if (CRuzaMainClientAreaWnd* client = ClientArea()) client->UpdateTabs(FALSE);
    return result;
}

void CRuzaMDIChildWnd::CoverClient() {
    CWnd* client = GetParent();
    if (client == NULL) return;
    CRect area;
    client->GetClientRect(area);
    // A client without any area, as in a minimised frame, leaves the child where it is.
    if (area.IsRectEmpty()) return;
    // The client rectangle grown by the child's own non-client borders.
    CRect window, inner;
    GetWindowRect(window);
    GetClientRect(inner);
    ClientToScreen(inner);
    // With a client of 800 by 600, borders of 8 and a top of 31, the child goes to (-8, -31, 808,
    // 608). Its inner area then fills the client exactly, the state IsNonClientHidden recognises.
    area.left -= inner.left - window.left;
    area.top -= inner.top - window.top;
    area.right += window.right - inner.right;
    area.bottom += window.bottom - inner.bottom;
    SetWindowPos(NULL, area.left, area.top, area.Width(), area.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
}

void CRuzaMDIChildWnd::OnStyleChanged(int nStyleType, LPSTYLESTRUCT lpStyleStruct) {
    Default();
    // Whether a tab is allowed depends on WS_SYSMENU, which may just have changed. Both calls do
    // nothing to a tab that is already in the right state.
    if (IsTaskbarTabsSupportEnabled()) RegisterTaskbarTab(NULL);
    else UnregisterTaskbarTab(TRUE);
    if (nStyleType != GWL_STYLE || lpStyleStruct == NULL) return;
    // The exclusive or leaves just the bits that differ; past the next line only a gained or lost
    // system menu matters.
    const DWORD changed = lpStyleStruct->styleOld ^ lpStyleStruct->styleNew;
    if ((changed & WS_SYSMENU) == 0) return;
    CRuzaMainClientAreaWnd* client = ClientArea();
    const BOOL groups = client != NULL && client->IsTabbedGroupsMode();
    if ((lpStyleStruct->styleNew & WS_SYSMENU) == 0) {
        // Only a normal window's rectangle is worth returning to. That of a maximised or minimised
        // one would overwrite the good one, so the earlier value is kept.
        if ((lpStyleStruct->styleOld & (WS_MAXIMIZE | WS_MINIMIZE)) == 0) {
            GetWindowRect(m_rectNormal);
            GetParent()->ScreenToClient(m_rectNormal);
        }
        // The client's sunken edge goes while a child covers it and comes back when the child gets
        // its system menu again.
        if (CWnd* parent = GetParent()) parent->ModifyStyleEx(WS_EX_CLIENTEDGE, 0, SWP_FRAMECHANGED);
        if (!groups) CoverClient();
        return;
    }
    if (groups) return;
    if (CWnd* parent = GetParent()) parent->ModifyStyleEx(0, WS_EX_CLIENTEDGE, SWP_FRAMECHANGED);
    if (!IsZoomed()) {
        if (Impl().IsOwnerDrawCaption()) {
            // The region is made for the size the window is about to return to, not its present
            // one. A null rectangle means none was saved, and the present size serves; the window
            // is then not moved either.
            CRect rectWindow = m_rectNormal;
            if (rectWindow.IsRectNull()) GetWindowRect(rectWindow);
            Impl().SetWindowRegionFor(rectWindow.Size());
        } else {
            ::SetWindowRgn(m_hWnd, NULL, TRUE);
        }
        if (!m_rectNormal.IsRectNull())
            SetWindowPos(NULL, m_rectNormal.left, m_rectNormal.top, m_rectNormal.Width(), m_rectNormal.Height(),
                         SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

BOOL CRuzaMDIChildWnd::PreTranslateMessage(MSG* pMsg) {
    // While a popup menu is open, keys skip the base's translation, so no accelerator of the child
    // fires. FALSE lets the message go on to its normal dispatch.
    if (pMsg->message >= WM_KEYFIRST && pMsg->message <= 0x109 && m_pMDIFrame != NULL &&
        CRuzaPopupMenu::GetActiveMenu() != NULL)
        return FALSE;
    // Escape during a drag on the tab group, recognised by its mouse capture, cancels the drag.
    // TRUE uses the key up, so it does nothing else.
    if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_ESCAPE && m_pRelatedTabGroup != NULL &&
        CRuzaWindowGuard::HasLiveWindow(m_pRelatedTabGroup) && ::GetCapture() == m_pRelatedTabGroup->GetSafeHwnd()) {
        m_pRelatedTabGroup->PostMessage(WM_CANCELMODE);
        return TRUE;
    }
    return CMDIChildWnd::PreTranslateMessage(pMsg);
}
