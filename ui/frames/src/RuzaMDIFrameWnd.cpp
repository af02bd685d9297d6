/*
 * Runs an MDI main frame whose client area can show its children as tabs and whose menu may live
 * in a menu bar or a ribbon. OnCreateClient subclasses the MDI client into m_wndClientArea;
 * layout, tab options and menu changes then pass between frame and client area. The object behind
 * Impl() handles caption, menu bar and ribbon work, and the docking manager is told of size and
 * preview changes. The Window menu handle kept by GetWindowMenuPopup later feeds the window list
 * added to popup menus. Docking bars can also move into a tabbed child and back.
 */
#include "ui/frames/RuzaMDIFrameWnd.h"

#include "afx/preview.h"

#include "afx/app.h"
#include "ui/docking/RuzaDockingControlBar.h"
#include "ui/foundation/RuzaSystemData.h"
#include "ui/foundation/RuzaAppWorkspace.h"
#include "ui/panes/RuzaTabWnd.h"
#include "res/ruza_bars.h"
#include "ui/toolbars/RuzaContextMenuManager.h"
#include "ui/foundation/RuzaWindowGuard.h"
#include "ui/frames/RuzaFrameForwarding.h"
#include "ui/frames/RuzaMDIChildWnd.h"
#include "ui/toolbars/RuzaBarGlobals.h"
#include "ui/toolbars/RuzaMenuBar.h"
#include "ui/toolbars/RuzaPopupMenu.h"
#include "ui/toolbars/RuzaPopupMenuBar.h"
#include "ui/toolbars/RuzaToolBar.h"
#include "ui/toolbars/RuzaToolbarMenuButton.h"
#include "ui/foundation/RuzaVisualManager.h"
#include "user/menu.h"

// The runtime class names CMDIFrameWnd as its base and passes over the CRuzaMainFrameBase
// template, while the message map below chains to the template so that its handlers still get
// their turn.
IMPLEMENT_DYNCREATE(CRuzaMDIFrameWnd, CMDIFrameWnd)

BEGIN_MESSAGE_MAP(CRuzaMDIFrameWnd, CRuzaMainFrameBase<CMDIFrameWnd>)
    ON_REGISTERED_MESSAGE(RUZA_ON_AFTER_TASKBAR_ACTIVATE, &CRuzaMDIFrameWnd::OnAfterTaskbarActivate)
    ON_WM_CONTEXTMENU()
    ON_WM_CLOSE()
    ON_WM_SIZE()
    ON_WM_WINDOWPOSCHANGED()
    ON_COMMAND(ID_CONTEXT_HELP, &CRuzaMDIFrameWnd::OnContextHelpCommand)
    ON_COMMAND(ID_WINDOW_NEW, &CRuzaMDIFrameWnd::OnWindowNewCommand)
END_MESSAGE_MAP()

BOOL CRuzaMDIFrameWnd::LoadFrame(UINT nIDResource, DWORD dwDefaultStyle, CWnd* pParentWnd,
                                 CCreateContext* pContext) {
    if (!CRuzaMainFrameBase<CMDIFrameWnd>::LoadFrame(nIDResource, dwDefaultStyle, pParentWnd, pContext))
        return FALSE;
    // The default menu is taken over after the base has loaded the frame, and only if a menu bar
    // exists by then; without one m_hMenuDefault keeps what the base load left in it.
    if (Impl().GetMenuBar() != NULL) m_hMenuDefault = Impl().GetDefaultMenu();
    return TRUE;
}

// Keeps the handle the base finds in m_hmenuWindow, where AddWindowList reads it. The client area
// calls this again with the menu bar's current menu on WM_MDIREFRESHMENU, so the kept handle
// follows menu changes. It is NULL when the base finds no window menu.
HMENU CRuzaMDIFrameWnd::GetWindowMenuPopup(HMENU hMenuBar) {
    m_hmenuWindow = CMDIFrameWnd::GetWindowMenuPopup(hMenuBar);
    return m_hmenuWindow;
}

// The client area and its MDI tabs
BOOL CRuzaMDIFrameWnd::m_bDisableSetRedraw = TRUE;

BOOL CRuzaMDIFrameWnd::OnCreateClient(LPCREATESTRUCT lpcs, CCreateContext* pContext) {
    // The base creates the MDI client and fills m_hWndMDIClient, so it has to succeed before that
    // window can be subclassed. A failed subclassing is returned as a failed creation.
    if (!CMDIFrameWnd::OnCreateClient(lpcs, pContext)) return FALSE;
    return m_wndClientArea.SubclassWindow(m_hWndMDIClient);
}

void CRuzaMDIFrameWnd::EnableMDITabs(BOOL enable, const CRuzaMDITabOptions& options) {
    m_wndClientArea.EnableMDITabs(enable, options);
}

CRuzaTabWnd* CRuzaMDIFrameWnd::CreateMDITabGroupWnd() {
    return new CRuzaTabWnd;
}

// Returns the new child, or NULL if none came up. With MDI tabs on, the document name is ignored
// and the result is found by comparing the active child before and after the New Window command.
// Without tabs the named document is opened and the frame around its first view is returned.
CRuzaMDIChildWnd* CRuzaMDIFrameWnd::CreateNewWindow(LPCTSTR lpcszDocName, CObject*) {
    if (AreMDITabs()) {
        // A further window of the active document.
        CMDIChildWnd* before = MDIGetActive();
        const CRuzaWindowGuard guard(this);
        // The command is sent, not posted, so the new window exists when the call returns.
        // Handling it may also destroy this frame, which is why the guard is asked before
        // MDIGetActive touches the object again.
        SendMessage(WM_COMMAND, ID_WINDOW_NEW);
        if (!guard.IsAlive()) return NULL;
        CMDIChildWnd* after = MDIGetActive();
        // An unchanged active child means that no further window came up, so the old child is not
        // passed off as a new one.
        return after != before ? DYNAMIC_DOWNCAST(CRuzaMDIChildWnd, after) : NULL;
    }
    CWinApp* app = AfxGetApp();
    CDocument* document = app != NULL && lpcszDocName != NULL ? app->OpenDocumentFile(lpcszDocName) : NULL;
    if (document == NULL) return NULL;
    POSITION pos = document->GetFirstViewPosition();
    CView* view = pos != NULL ? document->GetNextView(pos) : NULL;
    return view != NULL ? DYNAMIC_DOWNCAST(CRuzaMDIChildWnd, view->GetParentFrame()) : NULL;
}

// Answers whether the menu was taken over here. On TRUE the client area passes NULL to the MDI
// client's own handling, so that the window gets no native menu; on FALSE the native menu is set
// as usual. A visible ribbon, or full screen mode with a ribbon, takes precedence over the menu
// bar.
BOOL CRuzaMDIFrameWnd::OnSetMDIMenu(HMENU hMenu) {
    // ---- ribbon: a maximized child's caption buttons follow the active child
    if (CRuzaFrameRibbon* ribbon = Impl().m_pRibbonBar;
        ribbon != NULL && (ribbon->FrameRibbonIsVisible() || Impl().IsFullScreen())) {
        ribbon->FrameRibbonUpdateCaptionButtons(MDIGetActive());
        return TRUE;
    }
    // ---- end ribbon
    CRuzaMenuBar* bar = Impl().GetMenuBar();
    if (bar == NULL) return FALSE;
    // A null hMenu stands for the default menu, so the bar is filled from that instead.
    bar->CreateFromMenu(hMenu != NULL ? hMenu : Impl().GetDefaultMenu(), FALSE, FALSE);
    return TRUE;
}

// Starts the client area's own layout. GetWindowRect gives screen coordinates, but CalcWindowRect
// expects them relative to this frame, as it positions the tab window and the client with them as
// children of the frame.
void CRuzaMDIFrameWnd::AdjustClientArea() {
    if (m_wndClientArea.GetSafeHwnd() == NULL) return;
    // The layout left the client on the area the bars leave.
    CRect rect;
    m_wndClientArea.GetWindowRect(rect);
    ScreenToClient(rect);
    m_wndClientArea.CalcWindowRect(rect, 0);
}

void CRuzaMDIFrameWnd::OnSetPreviewMode(BOOL bPreview, CPrintPreviewState* pState) {
    // Tabs and docking are touched only on a real change of mode. A second request to enter
    // preview would otherwise store the already hidden state in m_bTabsShownBeforePreview, and the
    // tabs would stay hidden after preview.
    if (pState != NULL && bPreview != pState->bActive) {
        if (bPreview) {
            m_bTabsShownBeforePreview = m_wndClientArea.AreTabsShown();
            // The flag keeps the next layout from showing the tabs again, and the ShowWindow call
            // hides them at once. On the way back setting the flag is enough, since CalcWindowRect
            // shows the tab window while the flag is on.
            m_wndClientArea.SetTabsShown(FALSE);
            if (m_wndClientArea.GetMDITabs().GetSafeHwnd() != NULL)
                m_wndClientArea.GetMDITabs().ShowWindow(SW_HIDE);
        } else {
            m_wndClientArea.SetTabsShown(m_bTabsShownBeforePreview);
        }
        GetDockManager()->SetPrintPreviewMode(bPreview, pState);
    }
    CMDIFrameWnd::OnSetPreviewMode(bPreview, pState);
    // A ribbon in the caption's place hears of it through the frame.
    if (Impl().m_pRibbonBar != NULL && Impl().m_pRibbonBar->FrameRibbonReplacesCaption())
        PostMessage(RUZA_POSTSETPREVIEWFRAME, bPreview);
}

// A child's own preview ends first; then the frame closes as every main
// frame does.
void CRuzaMDIFrameWnd::OnClose() {
    if (CWnd* child = m_pPrintPreviewChild) {
        // Cleared before the message goes out, so a close request that arrives meanwhile or
        // afterwards takes the normal path. This request ends the preview and leaves the frame
        // open; closing the frame takes another one.
        m_pPrintPreviewChild = NULL;
        if (CRuzaWindowGuard::HasLiveWindow(child)) child->SendMessage(WM_COMMAND, AFX_ID_PREVIEW_CLOSE);
        return;
    }
    CRuzaMainFrameBase<CMDIFrameWnd>::OnClose();
}

void CRuzaMDIFrameWnd::OnSize(UINT nType, int cx, int cy) {
    // During closing the base alone handles the size; ribbon, docking and caption are no longer
    // updated.
    if (m_bClosing) {
        CMDIFrameWnd::OnSize(nType, cx, cy);
        return;
    }
    m_bIsMinimized = nType == SIZE_MINIMIZED;
    // ---- ribbon: the ribbon bar hides in a frame too small for it
    if (Impl().m_pRibbonBar != NULL && nType != SIZE_MINIMIZED)
        Impl().m_pRibbonBar->FrameRibbonCheckFrameSize(cx, cy);
    // ---- end ribbon
    if (Impl().m_pRibbonBar != NULL || Impl().IsOwnerDrawCaption()) {
        CRect window;
        GetWindowRect(window);
        // WM_SIZE carries no window position, so one is built from the current window rectangle.
        // SWP_FRAMECHANGED marks it as a frame change for the code that draws the caption.
        WINDOWPOS pos{m_hWnd, NULL, window.left, window.top, window.Width(), window.Height(), SWP_FRAMECHANGED};
        Impl().OnWindowPosChanged(&pos);
    }
    GetDockManager()->OnActivateFrame(nType != SIZE_MINIMIZED);
    // Minimizing, maximizing and leaving the maximized state go without the docking manager's size
    // flag. After maximizing, or restoring from maximized, a full layout follows. For example,
    // SIZE_RESTORED with m_bWasMaximized set runs RecalcLayout(TRUE) and clears the flag, so the
    // next SIZE_RESTORED takes the other branch.
    if (nType == SIZE_MINIMIZED || nType == SIZE_MAXIMIZED || m_bWasMaximized) {
        CMDIFrameWnd::OnSize(nType, cx, cy);
        if (nType == SIZE_MAXIMIZED || (nType == SIZE_RESTORED && m_bWasMaximized)) RecalcLayout(TRUE);
        m_bWasMaximized = nType == SIZE_MAXIMIZED;
    } else {
        // The flag must enclose the base call, because the base lays out the frame from within
        // OnSize. It is taken back right after, so later layouts are not treated as part of a
        // resize.
        GetDockManager()->SetSizeFrame(TRUE);
        CMDIFrameWnd::OnSize(nType, cx, cy);
        GetDockManager()->SetSizeFrame(FALSE);
    }
    Impl().UpdateCaption();
}

void CRuzaMDIFrameWnd::OnWindowPosChanged(WINDOWPOS* pos) {
    CRuzaMainFrameBase<CMDIFrameWnd>::OnWindowPosChanged(pos);
    // The menu bar and the ribbon bar show a maximized child's system menu
    // and caption buttons.
    BOOL maximized = FALSE;
    // MDIGetActive also reports whether the active child is maximized. If it is not, both bars get
    // NULL and so drop the buttons of an earlier child.
    CMDIChildWnd* child = MDIGetActive(&maximized);
    if (CRuzaMenuBar* menuBar = Impl().GetMenuBar())
        menuBar->SetMaximizeMode(maximized, maximized ? child : NULL);
    if (CRuzaFrameRibbon* ribbon = Impl().m_pRibbonBar) {
        ribbon->FrameRibbonSetMaximizeMode(maximized, maximized ? child : NULL);
        if (maximized) ribbon->FrameRibbonUpdateCaptionButtons(child);
    }
}

void CRuzaMDIFrameWnd::OnWindowNewCommand() {
    BOOL maximized = FALSE;
    CMDIChildWnd* child = MDIGetActive(&maximized);
    // The handle is kept beside the pointer, since the child may be gone once the new window has
    // been made; a handle can still be tested with IsWindow, a stale pointer cannot.
    const HWND hwnd = child != NULL ? child->GetSafeHwnd() : NULL;
    // The maximized child is restored before the new window is created and maximized again at the
    // end, if it and this frame still exist.
    if (child != NULL && maximized) MDIRestore(child);
    const CRuzaWindowGuard guard(this);
    CMDIFrameWnd::OnWindowNew();
    if (!guard.IsAlive() || hwnd == NULL || !::IsWindow(hwnd)) return;
    ::RedrawWindow(hwnd, NULL, NULL, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW);
    if (maximized) ::SendMessage(m_hWndMDIClient, WM_MDIMAXIMIZE, (WPARAM)hwnd, 0);
}

void CRuzaMDIFrameWnd::OnContextHelpCommand() {
    CRuzaFrameImpl::RunContextHelp(this, 0, m_bContextHelp);
}

// The message is offered to the ribbon, then to the frame object, and last to the base. The first
// one to return TRUE uses it up, so a new key handler's place in this order decides which keys it
// can see.
BOOL CRuzaMDIFrameWnd::PreTranslateMessage(MSG* pMsg) {
    // ---- ribbon: system keys go to the ribbon bar first
    if (Impl().m_pRibbonBar != NULL && Impl().m_pRibbonBar->FrameRibbonPreTranslateKey(this, pMsg))
        return TRUE;
    // ---- end ribbon
    if (Impl().PreTranslateFrameMessage(pMsg, FALSE)) return TRUE;
    return CMDIFrameWnd::PreTranslateMessage(pMsg);
}

BOOL CRuzaMDIFrameWnd::OnShowPopupMenu(CRuzaPopupMenu* menu) {
    // A refusal here ends the matter before the menu is changed. The window list is added before
    // AskShowingPopupMenu, so whoever is asked there sees the menu with its final entries, and
    // that answer is the result.
    if (!CRuzaFrameImpl::OnShowPopupMenu(menu)) return FALSE;
    AddWindowList(menu);
    return AskShowingPopupMenu(menu);
}

// Copies the open windows from the native Window menu into the popup. Nothing is added in
// customize mode, without a valid Window menu handle, or to a popup that has no window command.
void CRuzaMDIFrameWnd::AddWindowList(CRuzaPopupMenu* menu) {
    if (menu == NULL || CRuzaToolBar::IsCustomizeMode() || m_hmenuWindow == NULL || !::IsMenu(m_hmenuWindow))
        return;
    CRuzaPopupMenuBar* bar = menu->GetMenuBar();
    if (bar == NULL) return;
    // The Window menu holds one of the window-arranging commands.
    BOOL windowMenu = FALSE;
    for (int i = 0; i < bar->GetCount() && !windowMenu; ++i) {
        const UINT id = bar->GetButton(i)->m_nID;
        windowMenu = id >= 0xE130 && id <= 0xE13F;
    }
    if (!windowMenu) return;
    BOOL first = TRUE;
    const int count = ::GetMenuItemCount(m_hmenuWindow);
    for (int i = 0; i < count; ++i) {
        const UINT id = ::GetMenuItemID(m_hmenuWindow, i);
        // GetMenuItemID returns -1 for a submenu. As a UINT that is the largest value and would
        // pass the range test, so it is tested on its own. Of the rest, ids from 0xFF00 up are
        // taken: 0xFF01 is listed, 0xE130 is not.
        if (id == (UINT)-1 || id <= 0xFEFF) continue;
        BOOL listed = FALSE;
        // An id that already has a button is passed over, so a window the popup lists from the
        // start is not listed twice.
        for (int j = 0; j < bar->GetCount() && !listed; ++j) listed = bar->GetButton(j)->m_nID == id;
        if (listed) continue;
        UINT command = id;
        CString text;
        if (id == 0xFF09 && m_nWindowsDialogCmd != 0) {
            // The system's more-windows item gives way to the frame's own.
            command = m_nWindowsDialogCmd;
            text = m_strWindowsDialogText;
        } else {
            // The buffer holds 255 characters and the terminator; a longer item text is cut off
            // there.
            wchar_t buffer[256] = {0};
            ::GetMenuStringW(m_hmenuWindow, (UINT)i, buffer, 256, MF_BYPOSITION);
            text = buffer;
        }
        // The separator waits for the first item that is really added, so a menu with nothing to
        // list does not end in a bare separator.
        if (first) {
            bar->InsertSeparator();
            first = FALSE;
        }
        CRuzaToolbarMenuButton item(command, NULL, -1, text);
        if (::GetMenuState(m_hmenuWindow, (UINT)i, MF_BYPOSITION) & MF_CHECKED) item.m_nStyle |= TBBS_CHECKED;
        bar->InsertButton(item);
    }
}

// ---------------------------------------------------------------- MDI tab menu and tabbed documents
namespace {
// Identifies the single item of the tab menu. ShowMDITabContextMenu puts it into the menu and
// compares the tracking result with it, so both uses need the same unsigned value.
constexpr UINT kRuzaTabbedDocumentCommand = (UINT)-106;
// The bit in the allowed items that permits the tab menu; without it ShowMDITabContextMenu shows
// nothing.
constexpr DWORD kRuzaMDITabBackToDocking = 0x10;
}  // namespace

void CRuzaMDIFrameWnd::OnContextMenu(CWnd* wnd, CPoint point) {
    if (m_wndClientArea.GetMDITabs().GetSafeHwnd() == NULL) {
        Default();
        return;
    }
    // No second menu opens over an active one, nor while the left button is down, as during a
    // drag. The high bit of GetAsyncKeyState is the one that says the button is down now.
    if (CRuzaPopupMenu::GetActiveMenu() != NULL || (::GetAsyncKeyState(VK_LBUTTON) & 0x8000) != 0) return;
    // A tab window under the point: its tab there is activated, and the
    // menu shows unless the point is on that tab's close button.
    CWnd* under = CWnd::WindowFromPoint(point);
    CRuzaTabWnd* tabs = NULL;
    if (under != NULL && (under == &m_wndClientArea.GetMDITabs() || m_wndClientArea.IsMemberOfMDITabGroup(under)))
        tabs = DYNAMIC_DOWNCAST(CRuzaTabWnd, under);
    if (tabs != NULL) {
        CPoint local = point;
        tabs->ScreenToClient(&local);
        const int tab = tabs->GetTabFromPoint(local);
        if (tab < 0) return;
        // Activation comes before the menu because ShowMDITabContextMenu takes no tab: its command
        // acts on whatever child is active by then.
        tabs->SetActiveTab(tab);
        CRect close;
        if (tabs->GetTabCloseButton(tab, close) && close.PtInRect(local)) return;
        ShowMDITabContextMenu(point, m_wndClientArea.GetMDITabsContextMenuAllowedItems(), FALSE);
        return;
    }
    if (wnd != NULL && wnd->m_hWnd == m_hWndMDIClient) {
        // The frame is asked first through a message of its own. A nonzero answer lets the docking
        // manager show its bar menu at the point; zero means nothing more happens.
        if (SendMessage(VERUDAVODU_POPUPMENU, (WPARAM)m_hWnd, MAKELPARAM(point.x, point.y)) != 0)
            GetDockManager()->OnControlBarContextMenu(point);
        return;
    }
    Default();
}

// Returns FALSE if no menu was shown, and TRUE once it was, whether or not the item was chosen.
// The item appears checked, and choosing it turns the tabbed document back into a docking bar.
BOOL CRuzaMDIFrameWnd::ShowMDITabContextMenu(CPoint point, DWORD allowedItems, BOOL) {
    CRuzaContextMenuManager* manager = GetContextMenuManager();
    if ((allowedItems & kRuzaMDITabBackToDocking) == 0 || manager == NULL) return FALSE;
    CString text;
    text.LoadString(IDS_RUZA_TABBED_DOCUMENT);
    HMENU menu = ::CreatePopupMenu();
    ::AppendMenu(menu, MF_STRING | MF_CHECKED, kRuzaTabbedDocumentCommand, text);
    // The frame can be destroyed while the menu is up, so the guard is asked before any member is
    // used again. The menu handle belongs to this method and is destroyed either way.
    const CRuzaWindowGuard guard(this);
    const UINT command = manager->TrackPopupMenu(menu, point.x, point.y, this);
    ::DestroyMenu(menu);
    if (command == kRuzaTabbedDocumentCommand && guard.IsAlive()) {
        if (auto* child = DYNAMIC_DOWNCAST(CRuzaMDIChildWnd, MDIGetActive())) TabbedDocumentToControlBar(child);
    }
    return TRUE;
}

// Wraps a docking bar in a new MDI child that takes over its title and icon. Returns NULL for a
// bar without a window or if the child cannot be created; the bar is then left as it was.
CRuzaMDIChildWnd* CRuzaMDIFrameWnd::ControlBarToTabbedDocument(CRuzaDockingControlBar* bar) {
    if (bar == NULL || bar->GetSafeHwnd() == NULL) return NULL;
    CString title;
    bar->GetWindowText(title);
    const HICON icon = (HICON)bar->SendMessage(WM_GETICON, ICON_SMALL, 0);
    // The icon goes into the window class, so the child carries the bar's icon without a message
    // to set it. A system colour used as a class brush has to be given as its index plus one.
    const LPCTSTR className = AfxRegisterWndClass(CS_DBLCLKS, NULL, (HBRUSH)(COLOR_BTNFACE + 1), icon);
    auto* child = new CRuzaMDIChildWnd;
    if (!child->Create(className, title, WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE,
                       CFrameWnd::rectDefault, this)) {
        return NULL;  // a child that could not be made deleted itself
    }
    child->SetTitle(title);
    child->AddTabbedControlBar(bar);
    return child;
}

CWnd* CRuzaMDIFrameWnd::SiteMakeTabbedDocument(CRuzaControlBar* bar) {
    // ControlBarToTabbedDocument accepts NULL, so a bar for which Of finds no docking bar simply
    // gives NULL.
    return ControlBarToTabbedDocument(CRuzaDockingControlBar::Of(bar));
}

BOOL CRuzaMDIFrameWnd::SiteTabbedDocumentToBar(CWnd* child) {
    return TabbedDocumentToControlBar(DYNAMIC_DOWNCAST(CRuzaMDIChildWnd, child));
}

// Undoes ControlBarToTabbedDocument and returns FALSE if the child holds no bar. If the bar's
// window is already gone, the docking steps are skipped but the child is still closed.
BOOL CRuzaMDIFrameWnd::TabbedDocumentToControlBar(CRuzaMDIChildWnd* child) {
    if (child == NULL || child->GetSafeHwnd() == NULL) return FALSE;
    CRuzaDockingControlBar* bar = child->GetTabbedControlBar();
    if (bar == NULL) return FALSE;
    if (CRuzaWindowGuard::HasLiveWindow(bar)) {
        bar->ShowWindow(SW_HIDE);
        // The bar must have its new parent and be released by the child before the WM_CLOSE below,
        // because Windows destroys child windows together with their parent. It is hidden first so
        // that the moves in between are not seen.
        bar->SetParent(this);
        bar->SetMDITabbed(FALSE);
        bar->EnableGripper(TRUE);
        child->ReleaseTabbedControlBar();
        bar->DockToRecentPos();
    }
    child->SendMessage(WM_CLOSE);
    return TRUE;
}

int CRuzaMDIFrameWnd::GetTaskbarTabChildCount() const {
    int count = 0;
    if (m_hWndMDIClient == NULL) return 0;
    for (HWND hwnd = ::GetWindow(m_hWndMDIClient, GW_CHILD); hwnd != NULL; hwnd = ::GetWindow(hwnd, GW_HWNDNEXT)) {
        // FromHandlePermanent returns NULL for a window without a permanent object and creates no
        // temporary one, so foreign windows in the client simply do not count.
        auto* child = DYNAMIC_DOWNCAST(CRuzaMDIChildWnd, CWnd::FromHandlePermanent(hwnd));
        if (child != NULL && child->IsRegisteredWithTaskbarTabs()) ++count;
    }
    return count;
}

LRESULT CRuzaMDIFrameWnd::OnAfterTaskbarActivate(WPARAM wParam, LPARAM) {
    CRuzaAppWorkspace* workspace = GetAppWorkspace();
    // Without a workspace object the taskbar tabs count as switched on; a workspace with them off,
    // or an older system, ends the handling here.
    if (!GetGlobalData().isWindows7OrLater || (workspace != NULL && !workspace->m_bTaskbarTabs)) return 0;
    // A nonzero wParam asks for a new layout as well. It precedes the repaint so that the frame is
    // drawn once, with its final positions.
    if (wParam != 0) {
        GetDockManager()->AdjustDockingLayout(NULL);
        RecalcLayout(TRUE);
    }
    SetWindowPos(NULL, 0, 0, 0, 0,
                 SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_FRAME);
    GetDockManager()->RedrawAllMiniFrames();
    return 0;
}
