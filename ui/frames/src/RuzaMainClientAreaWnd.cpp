/*
 * Subclasses the MDI client window and keeps a tab window, or several tab groups, in step with the
 * MDI children. CalcWindowRect divides the area left by the frame's bars between tabs and client,
 * and UpdateTabs compares the children with the tabs and adds, removes or relabels them.
 * WM_MDICREATE, WM_MDIDESTROY and WM_MDINEXT are handled so that tabs follow the life and order of
 * the children. In the plain tab mode the tab window is a sibling of the client; in group mode the
 * groups are its children. While m_bRestoring is set, layout, tab updates and tab activation are
 * held back.
 */
#include "ui/frames/RuzaMainClientAreaWnd.h"

#include "afx/mdi.h"
#include "ui/foundation/RuzaGlobalUtils.h"
#include "ui/foundation/RuzaSystemData.h"
#include "ui/foundation/RuzaWindowGuard.h"
#include "ui/frames/RuzaMDIChildWnd.h"
#include "ui/frames/RuzaMDIFrameWnd.h"
#include "ui/toolbars/RuzaMenuBar.h"
#include "ui/panes/RuzaMDIClientAreaQuery.h"
#include "ui/foundation/RuzaVisualManager.h"

IMPLEMENT_DYNAMIC(CRuzaMainClientAreaWnd, CWnd)

namespace {
// The private message that refreshes the tabs (nothing in the layer sends it).
constexpr UINT kRuzaClientAreaUpdateTabs = WM_USER + 101;

// Returns NULL if the client has no window yet or its parent is some other frame class, so callers
// must be ready to do without the frame.
CRuzaMDIFrameWnd* RuzaClientAreaFrame(const CWnd* client) {
    if (client->GetSafeHwnd() == NULL) return NULL;
    return DYNAMIC_DOWNCAST(CRuzaMDIFrameWnd, CWnd::FromHandlePermanent(::GetParent(client->GetSafeHwnd())));
}

void RuzaClientAreaCreateIconList(CImageList& list) {
    const CSize size = GetGlobalData().smallIconSize;
    // The old list goes first, because Create needs an object without a handle. A missing icon
    // size falls back to 16 pixels, and the list grows by one image at a time.
    list.DeleteImageList();
    list.Create(size.cx > 0 ? size.cx : 16, size.cy > 0 ? size.cy : 16, ILC_COLOR32 | ILC_MASK, 0, 1);
}
}  // namespace

CRuzaMainClientAreaWnd::CRuzaMainClientAreaWnd()
    : m_bActivatePrevTabOnClose(FALSE),
      m_bTabsShown(FALSE),
      m_bMDITabs(FALSE),
      m_bTabbedGroups(FALSE),
      m_nGroupOrientation(0),
      m_nMinGroupSize(40),
      m_bMarkerVertical(FALSE),
      m_nNewGroupZone(40),
      m_bRestoring(FALSE),
      m_bResizingGroups(FALSE),
      m_bFocusInside(FALSE) {
    // The list exists from the start, so TabIconOf can add icons to it without creating it first.
    RuzaClientAreaCreateIconList(m_TabIcons);
}

CRuzaMainClientAreaWnd::~CRuzaMainClientAreaWnd() {
    // Groups in both lists belong to this object, including removed ones kept for reuse. The
    // window is destroyed before the object, since the object has to be there while its window
    // goes down.
    for (CObList* list : {&m_lstGroups, &m_lstRemovedGroups}) {
        while (!list->IsEmpty()) {
            auto* group = static_cast<CRuzaTabWnd*>(list->RemoveHead());
            if (group->GetSafeHwnd() != NULL) group->DestroyWindow();
            delete group;
        }
    }
    POSITION pos = m_mapGroupIcons.GetStartPosition();
    while (pos != NULL) {
        HWND key = NULL;
        CImageList* list = NULL;
        m_mapGroupIcons.GetNextAssoc(pos, key, list);
        // These image lists were allocated in CreateTabWnd, one for each group window, and are
        // freed here.
        delete list;
    }
    m_mapGroupIcons.RemoveAll();
    // Only an icon created for this object is stored here; icons that belong to a window or class
    // are not, and so are not destroyed.
    if (m_hMadeFrameIcon != NULL) ::DestroyIcon(m_hMadeFrameIcon);
}

BEGIN_MESSAGE_MAP(CRuzaMainClientAreaWnd, CWnd)
    ON_WM_ERASEBKGND()
    ON_WM_STYLECHANGING()
    ON_MESSAGE(WM_MDICREATE, &CRuzaMainClientAreaWnd::OnMDICreate)
    ON_MESSAGE(WM_MDISETMENU, &CRuzaMainClientAreaWnd::OnMDISetMenu)
    ON_MESSAGE(WM_MDIREFRESHMENU, &CRuzaMainClientAreaWnd::OnMDIRefreshMenu)
    ON_MESSAGE(WM_MDIDESTROY, &CRuzaMainClientAreaWnd::OnMDIDestroy)
    ON_MESSAGE(WM_MDINEXT, &CRuzaMainClientAreaWnd::OnMDINext)
    ON_MESSAGE(kRuzaClientAreaUpdateTabs, &CRuzaMainClientAreaWnd::OnUpdateTabs)
    ON_MESSAGE(WM_IDLEUPDATECMDUI, &CRuzaMainClientAreaWnd::OnIdleUpdateCmdUI)
    ON_REGISTERED_MESSAGE(RUZA_GETDRAGBOUNDS, &CRuzaMainClientAreaWnd::OnGetDragBounds)
    ON_REGISTERED_MESSAGE(RUZA_ON_DRAGCOMPLETE, &CRuzaMainClientAreaWnd::OnDragComplete)
    ON_REGISTERED_MESSAGE(RUZA_ON_TABGROUPMOUSEMOVE, &CRuzaMainClientAreaWnd::OnTabGroupMouseMove)
    ON_REGISTERED_MESSAGE(RUZA_ON_MOVETABCOMPLETE, &CRuzaMainClientAreaWnd::OnMoveTabComplete)
    ON_REGISTERED_MESSAGE(RUZA_ON_CANCELTABMOVE, &CRuzaMainClientAreaWnd::OnCancelTabMove)
    ON_REGISTERED_MESSAGE(RUZA_ONCHANGE_ACTIVE_TAB, &CRuzaMainClientAreaWnd::OnChangeActiveTab)
END_MESSAGE_MAP()

void CRuzaMainClientAreaWnd::PreSubclassWindow() {
    CWnd::PreSubclassWindow();
    // The tab window is made as soon as the client is attached, even if MDI tabs are never
    // switched on; m_bTabsShown keeps it hidden until then.
    CreateTabWnd(&m_wndTab);
}

BOOL CRuzaMainClientAreaWnd::IsFrameClosing() const {
    // Any frame other than the layer's counts as not closing.
    const CRuzaMDIFrameWnd* frame = RuzaClientAreaFrame(this);
    return frame != NULL && frame->IsClosing();
}

// ---- tab windows

CRuzaTabWnd* CRuzaMainClientAreaWnd::CreateTabWnd(CRuzaTabWnd* tab) {
    // Prepares a tab window and returns it, or NULL on failure. The caller passes its own object,
    // or NULL to get a group window, which is taken from the removed groups if the options allow
    // it and is otherwise newly allocated.
    CRuzaTabWnd* reused = NULL;
    if (tab == NULL && m_options.m_bReuseRemovedTabGroups && m_bTabbedGroups && !m_lstRemovedGroups.IsEmpty()) {
        // The group removed last is reused first. An entry that has lost its window is of no use
        // and is deleted, and a new one is then allocated.
        auto* last = static_cast<CRuzaTabWnd*>(m_lstRemovedGroups.RemoveTail());
        if (last->GetSafeHwnd() != NULL) reused = last;
        else delete last;
    }
    BOOL allocated = FALSE;
    if (reused != NULL) {
        tab = reused;
    } else if (tab == NULL) {
        CRuzaMDIFrameWnd* frame = RuzaClientAreaFrame(this);
        // The frame makes the object where possible, so a derived frame can supply its own tab
        // window class.
        tab = frame != NULL ? frame->CreateMDITabGroupWnd() : new CRuzaTabWnd;
        if (tab == NULL) return NULL;
        allocated = TRUE;
    }
    if (m_options.m_bTabCustomTooltips) tab->EnableCustomToolTips(TRUE);
    // The main tab window is a sibling of the MDI client; groups are its children.
    CWnd* parent = m_bTabbedGroups ? static_cast<CWnd*>(this) : GetParent();
    const auto location = (CRuzaBaseTabWnd::Location)m_options.m_nTabsLocation;
    if (reused != NULL) {
        if (reused->GetParent() != parent) reused->SetParent(parent);
        reused->ModifyTabStyle(m_options.m_style);
        reused->SetLocation(location);
        reused->ShowCloseButton(m_options.m_bTabCloseButton);
    } else if (tab->GetSafeHwnd() == NULL) {
        if (parent == NULL ||
            !tab->Create(m_options.m_style, CRect(0, 0, 0, 0), parent, (UINT)-1, location, m_options.m_bTabCloseButton)) {
            // An object passed in by the caller is left alone on failure; only one allocated here
            // is deleted.
            if (allocated) delete tab;
            return NULL;
        }
        if (m_bActivatePrevTabOnClose) tab->EnableActivatePrevOnRemove(TRUE);
    }
    ApplyMDITabOptions(tab);
    if (!m_bTabsShown) tab->ShowWindow(SW_HIDE);
    if (!m_bTabbedGroups) {
        // List and map are emptied together, because the map holds positions in the list; clearing
        // one alone would give tabs the wrong icons.
        RuzaClientAreaCreateIconList(m_TabIcons);
        m_mapIcons.RemoveAll();
        return tab;
    }
    CImageList* icons = NULL;
    // In group mode each tab window has its own image list under its handle. A reused window finds
    // its old list here and gets it back empty.
    if (!m_mapGroupIcons.Lookup(tab->GetSafeHwnd(), icons) || icons == NULL) {
        icons = new CImageList;
        m_mapGroupIcons.SetAt(tab->GetSafeHwnd(), icons);
    }
    RuzaClientAreaCreateIconList(*icons);
    return tab;
}

void CRuzaMainClientAreaWnd::ApplyMDITabOptions(CRuzaTabWnd* tab) {
    if (tab == NULL) return;
    tab->ModifyTabStyle(m_options.m_style);
    tab->SetLocation((CRuzaBaseTabWnd::Location)m_options.m_nTabsLocation);
    tab->ShowCloseButton(m_options.m_bTabCloseButton);
    tab->SetTabCloseButtonMode(m_options.EffectiveCloseMode());
    tab->EnableActiveFilesMenu(m_options.m_bDocumentMenu);
    tab->EnableAutoColor(m_options.m_bAutoColor);
    tab->EnableTabSwap(m_options.m_bEnableTabSwap);
    tab->SetTabBorderSize(m_options.m_nTabBorderSize, TRUE);
    tab->EnableCustomToolTips(m_options.m_bTabCustomTooltips);
    // The client places the pages; the tab window only brings the active
    // one to the top and never moves or destroys them.
    tab->EnableHideInactiveWindows(FALSE);
    tab->HideTabsWhenEmpty(TRUE);
    tab->EnableResizeTabWindows(FALSE);
    tab->SetAutoDestroyWindow(FALSE);
    tab->SetFlatFrame(m_options.m_bFlatFrame, tab->IsFlatFrame() != m_options.m_bFlatFrame);
    tab->SetNoErase(TRUE);
    tab->SetTopEdgeLines(TRUE);
    tab->SetDrawNoPrefix(TRUE, FALSE);
    tab->SetActiveTabBoldFont(m_options.m_bActiveTabBoldFont);
    tab->EnableActivateLastVisible(TRUE);
    tab->EnableActivateOnRightClick(TRUE);
    tab->SetLargeFont(m_options.m_bTabsLargeFont);
    tab->SetMDITabsMode(TRUE);
}

// The main tab window exists even when tabs are off, so it counts only while MDI tabs are on. A
// group counts only in group mode, which keeps removed groups out.
BOOL CRuzaMainClientAreaWnd::IsMemberOfMDITabGroup(CWnd* wnd) const {
    if (wnd == NULL) return FALSE;
    if (wnd == &m_wndTab) return m_bMDITabs;
    return m_bTabbedGroups && m_lstGroups.Find(wnd) != NULL;
}

// ---- the MDI-tabs mode

void CRuzaMainClientAreaWnd::EnableMDITabs(BOOL enable, const CRuzaMDITabOptions& options) {
    // The two modes exclude each other, so groups are dissolved before the plain tabs take over.
    if (m_bTabbedGroups) EnableMDITabbedGroups(FALSE, options);
    m_bMDITabs = enable;
    m_bTabsShown = enable;
    m_options = options;
    ApplyMDITabOptions(&m_wndTab);
    // Without a window the options are merely stored; CreateTabWnd applies them when the client is
    // attached.
    if (GetSafeHwnd() == NULL) return;
    SetScrollStylesFor(enable);
    if (enable) {
        UpdateTabs(FALSE);
        if (!IsActiveChildWithSysMenu()) ModifyStyleEx(WS_EX_CLIENTEDGE, 0, SWP_FRAMECHANGED);
    } else if (!IsActiveChildWithSysMenu()) {
        ModifyStyleEx(0, WS_EX_CLIENTEDGE, SWP_FRAMECHANGED);
    }
    // The window is shown in either case; CalcWindowRect hides it again in the layout if
    // m_bTabsShown is off.
    if (m_wndTab.GetSafeHwnd() != NULL) m_wndTab.ShowWindow(SW_SHOWNOACTIVATE);
    BringWindowToTop();
    if (CFrameWnd* frame = DYNAMIC_DOWNCAST(CFrameWnd, GetParent())) {
        frame->RecalcLayout();
        const UINT flags = RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_FRAME;
        if (m_wndTab.GetSafeHwnd() != NULL) m_wndTab.RedrawWindow(NULL, NULL, flags);
        RedrawWindow(NULL, NULL, flags);
    }
}

// Takes the client's scroll bars away while pages fill it and gives back those it took. With both
// bars present, TRUE stores and removes both, a second TRUE finds none and changes nothing, and
// FALSE restores both and clears the store. Repeated calls are therefore harmless.
void CRuzaMainClientAreaWnd::SetScrollStylesFor(BOOL tabModeOn) {
    if (GetSafeHwnd() == NULL) return;
    if (tabModeOn) {
        const DWORD scroll = GetStyle() & (WS_HSCROLL | WS_VSCROLL);
        if (scroll == 0) return;
        m_dwScrollStyles |= scroll;
        ModifyStyle(scroll, 0, SWP_FRAMECHANGED);
    } else if (m_dwScrollStyles != 0) {
        ModifyStyle(0, m_dwScrollStyles, SWP_FRAMECHANGED);
        m_dwScrollStyles = 0;
    }
}

void CRuzaMainClientAreaWnd::UpdateScrollStyles() {
    // In either tab mode the bars stay off, whatever the state of the active child. Outside of
    // them they depend on whether that child is maximized.
    if (m_bMDITabs || m_bTabbedGroups || GetSafeHwnd() == NULL) return;
    BOOL maximized = FALSE;
    ::SendMessage(m_hWnd, WM_MDIGETACTIVE, 0, (LPARAM)&maximized);
    // The client growing or shrinking by the bars is sized, and its own
    // WM_SIZE places the maximised child again.
    SetScrollStylesFor(maximized);
}

// Grows the client rectangle by the child's borders and caption, so the child's own client area
// fills the client exactly and its frame lies outside. Returns an empty rectangle if either window
// is missing.
CRect CRuzaMainClientAreaWnd::GetMaximizedChildRect(HWND child) const {
    CRect window;
    if (GetSafeHwnd() == NULL || !::IsWindow(child)) return window;
    GetClientRect(window);
    ::AdjustWindowRectEx(window, (DWORD)::GetWindowLong(child, GWL_STYLE), FALSE,
                         (DWORD)::GetWindowLong(child, GWL_EXSTYLE));
    return window;
}

// Group mode answers FALSE at once. Otherwise the style of the active child decides, and no active
// child also gives FALSE.
BOOL CRuzaMainClientAreaWnd::IsActiveChildWithSysMenu() const {
    if (m_bTabbedGroups || GetSafeHwnd() == NULL) return FALSE;
    const HWND active = (HWND)::SendMessage(m_hWnd, WM_MDIGETACTIVE, 0, 0);
    return active != NULL && ::IsWindow(active) && (::GetWindowLong(active, GWL_STYLE) & WS_SYSMENU) != 0;
}

// Does the layout of the client area rather than a mere calculation. The rectangle comes in parent
// coordinates; the tab window gets all of it and the client the part inside the tabs. The caller's
// rectangle is changed to the client's place. It expects the tab window to be a sibling of the
// client, so group mode goes its own way.
void CRuzaMainClientAreaWnd::CalcWindowRect(LPRECT lpClientRect, UINT nAdjustType) {
    if (m_bRestoring || lpClientRect == NULL) return;
    if (m_bTabbedGroups) {
        AdjustTabGroups(lpClientRect);
        CWnd::CalcWindowRect(lpClientRect, nAdjustType);
        return;
    }
    CRect rect(lpClientRect);
    if (m_wndTab.GetSafeHwnd() != NULL) {
        if (m_bTabsShown) {
            m_wndTab.SetWindowPos(NULL, rect.left, rect.top, rect.Width(), rect.Height(),
                                  SWP_NOZORDER | SWP_NOACTIVATE);
            CRect client, area;
            m_wndTab.GetClientRect(client);
            m_wndTab.GetWndArea(area);
            // The distances between the tab window's client rectangle and its inner area are taken
            // off each side. For a tab window of 800 by 600 with a 25 pixel strip on top, the area
            // begins at 25, so top moves from 0 to 25 and the client gets 800 by 575.
            rect.left += area.left - client.left;
            rect.top += area.top - client.top;
            rect.right -= client.right - area.right;
            rect.bottom -= client.bottom - area.bottom;
            m_wndTab.ShowWindow(SW_SHOWNOACTIVATE);
        } else {
            m_wndTab.ShowWindow(SW_HIDE);
        }
    }
    // The frame's bars may have moved the client already: the old place is
    // where the last layout put it.
    CRect old = m_rectLaidOut;
    // Before the first layout nothing is stored, so the client's present position is used,
    // converted to parent coordinates like the stored one.
    if (old.IsRectNull()) {
        GetWindowRect(old);
        if (CWnd* parent = GetParent()) parent->ScreenToClient(old);
    }
    SetWindowPos(NULL, rect.left, rect.top, rect.Width(), rect.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
    m_rectLaidOut = rect;
    // The frame is told after the client has moved, with the old and the new place, so it can act
    // on the difference.
    if (CRuzaMDIFrameWnd* frame = RuzaClientAreaFrame(this)) frame->OnSizeMDIClient(old, rect);
    // With tabs shown the pages cover the client, and minimized children need no place at the
    // bottom.
    if (!m_bTabsShown) MoveIconsDown(rect.Height() - old.Height());
    *lpClientRect = rect;
    CWnd::CalcWindowRect(lpClientRect, nAdjustType);
    if (m_bTabsShown) {
        // The pages cover the client area (inside the client's own border).
        CRect inner;
        // Read only now, since moving the client and changing its border both alter the client
        // rectangle.
        GetClientRect(inner);
        SizeMaximizedPages(inner);
    }
}

// Moves minimized children by the change in height. If the client grows from 400 to 450, an icon
// at 370 goes to 420; when it shrinks, the position is held at 0 or below the top edge.
void CRuzaMainClientAreaWnd::MoveIconsDown(int heightChange) {
    if (heightChange == 0) return;
    for (HWND child = ::GetWindow(m_hWnd, GW_CHILD); child != NULL; child = ::GetWindow(child, GW_HWNDNEXT)) {
        // A maximized child ends the walk, since it covers the client and the icons behind it.
        if (::IsZoomed(child)) break;
        if (!::IsIconic(child)) continue;
        CRect rect;
        ::GetWindowRect(child, &rect);
        ScreenToClient(rect);
        // Icons stay on the bottom edge, never above the top.
        const int top = std::max(0, (int)rect.top + heightChange);
        ::SetWindowPos(child, NULL, rect.left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

// Lets each page without a system menu fill the client, with its borders outside. Children that
// keep their system menu manage their own size and are left out.
void CRuzaMainClientAreaWnd::SizeMaximizedPages(const CRect& client) {
    CWnd* active = m_wndTab.GetActiveWnd();
    for (int i = 0; i < m_wndTab.GetTabsNum(); ++i) {
        CWnd* page = m_wndTab.GetTabWnd(i);
        if (!CRuzaWindowGuard::HasLiveWindow(page) || (page->GetStyle() & WS_SYSMENU) != 0) continue;
        if (page->IsIconic()) page->ShowWindow(SW_RESTORE);
        CRect window, inner;
        page->GetWindowRect(window);
        page->GetClientRect(inner);
        page->ClientToScreen(inner);
        // The rectangle is widened by the page's own border on each side. With a 4 pixel border
        // all round, left and top become -4 and the size grows by 8, so the page's client area
        // matches exactly.
        CRect rect = client;
        rect.left -= inner.left - window.left;
        rect.top -= inner.top - window.top;
        rect.right += window.right - inner.right;
        rect.bottom += window.bottom - inner.bottom;
        // The active page is placed on top and painted. The others keep their order and are not
        // redrawn, since they lie behind it.
        if (page == active)
            page->SetWindowPos(&CWnd::wndTop, rect.left, rect.top, rect.Width(), rect.Height(), SWP_NOACTIVATE);
        else
            page->SetWindowPos(NULL, rect.left, rect.top, rect.Width(), rect.Height(),
                               SWP_NOACTIVATE | SWP_NOREDRAW | SWP_NOZORDER);
    }
}

// Without tab icons a child's taskbar tab shows its own icon or else the
// top-level frame's small one.
void CRuzaMainClientAreaWnd::TellTaskbarIcon(CRuzaMDIChildWnd* child) {
    if (child == NULL || !child->IsRegisteredWithTaskbarTabs()) return;
    HICON icon = child->GetFrameIcon();
    // An icon made by an earlier call is used again, so this method creates at most one, which the
    // destructor frees.
    if (icon == NULL && m_hMadeFrameIcon != NULL) icon = m_hMadeFrameIcon;
    if (icon == NULL) {
        BOOL made = FALSE;
        icon = GetGlobalUtils().GetWindowSmallIcon(child->GetTopLevelFrame(), &made, TRUE);
        if (made) m_hMadeFrameIcon = icon;  // kept: the proxy holds on to it
    }
    child->SetTaskbarTabIcon(icon);
}

// Returns the position of the window's icon in m_TabIcons, or -1 for a tab without one. As a side
// effect the child's taskbar tab gets its icon too. With tab icons switched off it also clears the
// images left over from before.
int CRuzaMainClientAreaWnd::TabIconOf(CWnd* wnd) {
    auto* child = DYNAMIC_DOWNCAST(CRuzaMDIChildWnd, wnd);
    if (!m_options.m_bTabIcons) {
        if (m_wndTab.GetImageList() != NULL) m_wndTab.ClearImageList();
        m_mapIcons.RemoveAll();
        // Remove with -1 empties the list but keeps it usable, matching the map cleared above.
        if (m_TabIcons.GetSafeHandle() != NULL && m_TabIcons.GetImageCount() > 0) m_TabIcons.Remove(-1);
        TellTaskbarIcon(child);
        return -1;
    }
    HICON icon = NULL;
    if (child != NULL) {
        icon = child->GetFrameIcon();
        child->SetTaskbarTabIcon(icon);
    } else {
        icon = (HICON)wnd->SendMessage(WM_GETICON, ICON_SMALL, 0);
        // A window that names no icon of its own may still have a small one in its class.
        if (icon == NULL) icon = (HICON)::GetClassLongPtr(wnd->GetSafeHwnd(), GCLP_HICONSM);
    }
    if (icon == NULL) return -1;
    int image = -1;
    // Windows with the same icon share one image, so the list grows with the number of different
    // icons, not of windows.
    if (!m_mapIcons.Lookup(icon, image)) {
        image = m_TabIcons.Add(icon);
        if (image < 0) return -1;
        m_mapIcons.SetAt(icon, image);
        // The tab window gets the list along with its first image; until then it has none to draw
        // from.
        if (m_TabIcons.GetImageCount() == 1) m_wndTab.SetImageList(m_TabIcons.GetSafeHandle());
    }
    return image;
}

// Brings the tabs into line with the child windows: new visible children get a tab, hidden ones
// lose theirs, and label, icon and colours are refreshed. The frame is laid out again if something
// changed. It does nothing during restoring, without a tab window or while tabs are hidden.
void CRuzaMainClientAreaWnd::UpdateTabs(BOOL ensureActiveVisible) {
    if (m_bTabbedGroups) {
        UpdateTabGroups(ensureActiveVisible);
        return;
    }
    if (m_bRestoring || m_wndTab.GetSafeHwnd() == NULL || !m_bTabsShown) return;
    const BOOL wasEmpty = m_wndTab.GetTabsNum() == 0;
    BOOL changed = FALSE;
    const CRuzaWindowGuard guard(this);
    // Handles first: adding a tab activates windows, which may reorder them.
    CArray<HWND, HWND> windows;
    for (HWND child = ::GetWindow(m_hWnd, GW_CHILD); child != NULL; child = ::GetWindow(child, GW_HWNDNEXT))
        windows.Add(child);
    for (int i = 0; i < windows.GetSize(); ++i) {
        CWnd* wnd = CWnd::FromHandlePermanent(windows[i]);
        // A window may have gone since the handles were collected. Tab windows themselves never
        // become pages.
        if (wnd == NULL || !::IsWindow(windows[i]) || wnd->IsKindOf(RUNTIME_CLASS(CRuzaTabWnd))) continue;
        auto* child = DYNAMIC_DOWNCAST(CRuzaMDIChildWnd, wnd);
        // This matters for adding a tab only; a child that already has one keeps it as long as it
        // is visible.
        const BOOL mayShow = child == NULL || child->CanShowOnMDITabs();
        const int image = TabIconOf(wnd);
        CString label;
        if (child != NULL) label = child->GetFrameText();
        else wnd->GetWindowText(label);
        const COLORREF back = child != NULL ? child->GetTabBkColor() : (COLORREF)-1;
        const COLORREF text = child != NULL ? child->GetTabTextColor() : (COLORREF)-1;
        int tab = m_wndTab.GetTabFromHwnd(windows[i]);
        if (tab < 0) {
            // A hidden window gets its tab when it shows again.
            if ((child != NULL && child->IsBeingDestroyed()) || !mayShow || !wnd->IsWindowVisible()) continue;
            m_wndTab.AddTab(wnd, label, (UINT)image, TRUE);
            changed = TRUE;
            // Positions are looked up again after each step, because adding or activating a tab
            // may rearrange the tabs or remove this one. Activation may even destroy the client,
            // hence the guard.
            tab = m_wndTab.GetTabFromHwnd(windows[i]);
            if (tab >= 0) m_wndTab.SetActiveTab(tab);
            if (!guard.IsAlive()) return;
            tab = m_wndTab.GetTabFromHwnd(windows[i]);
            if (tab < 0) continue;
        } else if (!wnd->IsWindowVisible()) {
            // The tab goes while the window lives on; once visible again it is given a new tab by
            // the branch above.
            m_wndTab.RemoveTab(tab, TRUE);
            changed = TRUE;
            continue;
        } else {
            CString old;
            m_wndTab.GetTabLabel(tab, old);
            if (old != label) {
                m_wndTab.SetTabLabel(tab, label);
                changed = TRUE;
            }
            if ((int)m_wndTab.GetTabIcon(tab) != image) {
                m_wndTab.SetTabIcon(tab, (UINT)image);
                changed = TRUE;
            }
        }
        // A child without colours of its own (-1) leaves the tab's as they
        // are: colours restored with the layout or set on the tab stay.
        if (back != (COLORREF)-1 && m_wndTab.GetTabBkColor(tab) != back) m_wndTab.SetTabBkColor(tab, back);
        if (text != (COLORREF)-1 && m_wndTab.GetTabTextColor(tab) != text) m_wndTab.SetTabTextColor(tab, text);
    }
    // Activating new tabs may have changed the stacking order, so the child that MDI holds active
    // is brought back to the top without being activated again.
    const HWND active = (HWND)::SendMessage(m_hWnd, WM_MDIGETACTIVE, 0, 0);
    if (active != NULL && ::IsWindow(active))
        ::SetWindowPos(active, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    CFrameWnd* frame = DYNAMIC_DOWNCAST(CFrameWnd, GetParent());
    if (changed && frame != NULL) frame->RecalcLayout();
    if (ensureActiveVisible) m_wndTab.EnsureTabVisible(m_wndTab.GetActiveTab());
    const BOOL emptyNow = m_wndTab.GetTabsNum() == 0;
    // The tab strip appears with the first tab and vanishes with the last. Both change the
    // client's size, so these cases get a layout and repaint of their own.
    if ((wasEmpty && !emptyNow) || emptyNow) {
        if (frame != NULL) frame->RecalcLayout();
        RedrawClient(RDW_INVALIDATE | RDW_INTERNALPAINT | RDW_ERASE | RDW_UPDATENOW | RDW_FRAME);
    }
}

void CRuzaMainClientAreaWnd::RedrawClient(UINT flags) {
    if (GetSafeHwnd() != NULL) RedrawWindow(NULL, NULL, flags);
}

// Makes the tabs follow an activated child; in group mode its group becomes the active one as
// well. A child without a tab, or a call during restoring, changes nothing.
void CRuzaMainClientAreaWnd::SetActiveTab(HWND hwndChild) {
    if (m_bRestoring || hwndChild == NULL) return;
    if (m_bTabbedGroups) {
        auto* child = DYNAMIC_DOWNCAST(CRuzaMDIChildWnd, CWnd::FromHandlePermanent(hwndChild));
        CRuzaTabWnd* group = child != NULL ? child->GetRelatedTabGroup() : NULL;
        const int tab = group != NULL ? group->GetTabFromHwnd(hwndChild) : -1;
        if (tab < 0) return;
        CRect rectGroup;
        group->GetClientRect(rectGroup);
        // A group without any area has not been laid out yet, so the frame is laid out first. The
        // group may vanish in the process, which the guard detects.
        if (rectGroup.IsRectEmpty()) {
            const CRuzaWindowGuard guard(group);
            if (CFrameWnd* top = GetTopLevelFrame()) top->RecalcLayout();
            if (!guard.IsAlive()) return;
        }
        for (POSITION pos = m_lstGroups.GetHeadPosition(); pos != NULL;) {
            auto* other = static_cast<CRuzaTabWnd*>(m_lstGroups.GetNext(pos));
            // The old active group is cleared before the new one is marked, so two groups are
            // never marked at once. Its active tab is repainted because it looks different without
            // the mark.
            if (other != group && other->IsActiveTabGroup()) {
                other->SetActiveTabGroup(FALSE);
                other->InvalidateTab(other->GetActiveTab());
            }
        }
        group->SetActiveTabGroup(TRUE);
        group->SetActiveTab(tab);
        group->RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
        return;
    }
    if (m_bTabsShown && m_wndTab.GetSafeHwnd() != NULL) {
        const int tab = m_wndTab.GetTabFromHwnd(hwndChild);
        // A tab that is already active is not set again, which ends the exchange between child
        // activation and tab activation.
        if (tab >= 0 && tab != m_wndTab.GetActiveTab()) m_wndTab.SetActiveTab(tab);
    }
}

// Sends WM_CLOSE to the children of one group, or to those of the whole client if the group is
// NULL. Other window classes are passed over. A child may refuse to close; the rest are still
// asked.
void CRuzaMainClientAreaWnd::CloseAllWindows(CRuzaTabWnd* group) {
    CArray<HWND, HWND> windows;
    if (group != NULL) {
        for (int i = group->GetTabsNum() - 1; i >= 0; --i) {
            CWnd* wnd = group->GetTabWnd(i);
            if (DYNAMIC_DOWNCAST(CRuzaMDIChildWnd, wnd) != NULL) windows.Add(wnd->GetSafeHwnd());
        }
    } else if (GetSafeHwnd() != NULL) {
        for (HWND child = ::GetWindow(m_hWnd, GW_CHILD); child != NULL; child = ::GetWindow(child, GW_HWNDNEXT))
            if (DYNAMIC_DOWNCAST(CRuzaMDIChildWnd, CWnd::FromHandlePermanent(child)) != NULL) windows.Add(child);
    }
    // A close may take other windows (or this client) with it.
    for (int i = 0; i < windows.GetSize(); ++i)
        if (::IsWindow(windows[i])) ::SendMessage(windows[i], WM_CLOSE, 0, 0);
}

// ---- messages

BOOL CRuzaMainClientAreaWnd::OnEraseBkgnd(CDC* pDC) {
    if (m_bTabbedGroups) {
        const HWND active = (HWND)::SendMessage(m_hWnd, WM_MDIGETACTIVE, 0, 0);
        if (active != NULL && ::IsWindowVisible(active)) return TRUE;  // the groups cover the client
    }
    if (CRuzaMDIFrameWnd* frame = RuzaClientAreaFrame(this)) {
        if (frame->OnEraseMDIClientBackground(pDC)) return TRUE;
    }
    CRect client;
    GetClientRect(client);
    if (CRuzaVisualManager::GetInstance()->OnEraseWorkspaceArea(pDC, client, this)) return TRUE;
    return (BOOL)Default();
}

void CRuzaMainClientAreaWnd::OnStyleChanging(int nStyleType, LPSTYLESTRUCT lpStyleStruct) {
    // Without an active child that has a system menu, a change of the extended style is replaced
    // by the old style less the client edge. This keeps the MDI client from bringing its sunken
    // border back.
    if (nStyleType == GWL_EXSTYLE && lpStyleStruct != NULL && !IsActiveChildWithSysMenu())
        lpStyleStruct->styleNew = lpStyleStruct->styleOld & ~WS_EX_CLIENTEDGE;
    Default();
}

LRESULT CRuzaMainClientAreaWnd::OnMDICreate(WPARAM, LPARAM) {
    // A child made through the client gets its tab at once: one made
    // without a document has no title update to bring it one.
    const CRuzaWindowGuard guard(this);
    const LRESULT result = Default();
    // A zero result means that no child was created, so there is nothing to add.
    if (result != 0 && guard.IsAlive()) UpdateTabs(FALSE);
    return result;
}

LRESULT CRuzaMainClientAreaWnd::OnMDISetMenu(WPARAM wParam, LPARAM lParam) {
    HMENU frameMenu = (HMENU)wParam;
    CRuzaMDIFrameWnd* frame = RuzaClientAreaFrame(this);
    // The layer's frame may show the menu itself (its menu bar); then the
    // window gets none.
    if (frame == NULL || frame->OnSetMDIMenu(frameMenu)) frameMenu = NULL;
    // The frame's handling may have destroyed this window, and then nothing may be passed on.
    if (!::IsWindow(m_hWnd)) return 0;
    // The changed menu handle has to be passed explicitly; Default would repeat the message with
    // its original parameters.
    return DefWindowProc(WM_MDISETMENU, (WPARAM)frameMenu, lParam);
}

LRESULT CRuzaMainClientAreaWnd::OnMDIRefreshMenu(WPARAM, LPARAM) {
    const LRESULT result = Default();
    // A frame with a menu bar has no window menu: its Window menu is found
    // again in the bar's menu of the moment.
    if (auto* frame = DYNAMIC_DOWNCAST(CRuzaMDIFrameWnd, GetParent()))
        if (CRuzaMenuBar* bar = frame->GetFrameImpl().GetMenuBar()) frame->GetWindowMenuPopup(bar->GetHMenu());
    return result;
}

// Removes the child's tab before the MDI client destroys the window, since afterwards the tab
// would refer to a dead handle. Layout, scroll bars and the choice of the next tab follow after
// the destruction.
LRESULT CRuzaMainClientAreaWnd::OnMDIDestroy(WPARAM wParam, LPARAM) {
    const HWND hwndChild = (HWND)wParam;
    // Redrawing is locked only if m_bDisableSetRedraw has been turned off; it starts out TRUE. A
    // closing frame is not locked either.
    const BOOL lockRedraw = !IsFrameClosing() && !CRuzaMDIFrameWnd::m_bDisableSetRedraw;
    if (lockRedraw) SetRedraw(FALSE);
    auto* child = DYNAMIC_DOWNCAST(CRuzaMDIChildWnd, CWnd::FromHandlePermanent(hwndChild));
    BOOL heightChanged = FALSE;
    HWND next = NULL;
    if (child != NULL && child->GetRelatedTabGroup() != NULL) {
        CRuzaTabWnd* group = child->GetRelatedTabGroup();
        child->SetRelatedTabGroup(NULL);
        const int tab = group->GetTabFromHwnd(hwndChild);
        if (tab >= 0) {
            // The mark keeps UpdateTabs from giving the child a new tab while its window still
            // exists.
            child->MarkBeingDestroyed();
            const int height = group->GetTabsHeight();
            group->RemoveTab(tab, TRUE);
            heightChanged = height != group->GetTabsHeight();
        }
        if (group->GetTabsNum() == 0 && IsLiveGroup(group)) {
            // If the active group is emptied, the group after it takes over, or the first one if
            // there is none after it. The page to activate is only noted here, as this child has
            // yet to be destroyed.
            if (m_lstGroups.GetCount() > 1 && group->IsActiveTabGroup()) {
                CRuzaTabWnd* following = GetNextTabGroup(group);
                if (following == NULL) following = static_cast<CRuzaTabWnd*>(m_lstGroups.GetHead());
                const int active = following->GetActiveTab();
                if (CWnd* wnd = following->GetTabWnd(active >= 0 ? active : 0)) next = wnd->GetSafeHwnd();
            }
            RemoveTabGroup(group);
            // The emptied group is gone, so the change in its tab height no longer matters.
            heightChanged = FALSE;
        }
    }
    if (m_wndTab.GetSafeHwnd() != NULL) {
        const int tab = m_wndTab.GetTabFromHwnd(hwndChild);
        if (tab >= 0) {
            if (child != NULL) child->MarkBeingDestroyed();
            const int height = m_wndTab.GetTabsHeight();
            const int count = m_wndTab.GetTabsNum();
            m_wndTab.RemoveTab(tab, TRUE);
            // Removing the last tab counts as a change of height, because the tab window hides its
            // strip when empty.
            heightChanged = heightChanged || height != m_wndTab.GetTabsHeight() || count == 1;
        }
    }
    const CRuzaWindowGuard guard(this);
    // The real destruction happens here and may take the client with it; members are off limits
    // until the guard has been asked.
    const LRESULT result = Default();
    if (!guard.IsAlive()) return result;
    // The last child gone maximised leaves nothing maximised.
    if (!IsFrameClosing()) UpdateScrollStyles();
    if (heightChanged) {
        if (CFrameWnd* frame = DYNAMIC_DOWNCAST(CFrameWnd, GetParent())) frame->RecalcLayout();
    }
    if (!IsFrameClosing() && next != NULL && ::IsWindow(next)) {
        SetActiveTab(next);
    }
    if (lockRedraw) {
        SetRedraw(TRUE);
        if (CWnd* parent = GetParent())
            parent->RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    }
    return result;
}

// Steps to the next tab for a zero lParam and to the previous one otherwise. With three tabs,
// moving on from tab 2 gives 3, which is past the end and becomes 0. In group mode the step leads
// into the neighbouring group, and from the last group back to the first.
LRESULT CRuzaMainClientAreaWnd::OnMDINext(WPARAM wParam, LPARAM lParam) {
    if (!m_bMDITabs && !m_bTabbedGroups) return Default();
    CRuzaTabWnd* tabs = &m_wndTab;
    if (m_bTabbedGroups) {
        tabs = NULL;
        for (POSITION pos = m_lstGroups.GetHeadPosition(); pos != NULL && tabs == NULL;) {
            auto* group = static_cast<CRuzaTabWnd*>(m_lstGroups.GetNext(pos));
            if (group->IsActiveTabGroup()) tabs = group;
        }
        if (tabs == NULL) return 0;
    }
    int index = tabs->GetActiveTab() + (lParam == 0 ? 1 : -1);
    if (index < 0) {
        if (m_bTabbedGroups) {
            POSITION pos = m_lstGroups.Find(tabs);
            // Called for its effect on pos, which moves to the previous group or becomes NULL
            // before the first one; the returned item is not needed.
            m_lstGroups.GetPrev(pos);
            tabs = static_cast<CRuzaTabWnd*>(pos != NULL ? m_lstGroups.GetAt(pos) : m_lstGroups.GetTail());
        }
        index = tabs->GetTabsNum() - 1;
    } else if (index >= tabs->GetTabsNum()) {
        if (m_bTabbedGroups) {
            POSITION pos = m_lstGroups.Find(tabs);
            m_lstGroups.GetNext(pos);
            tabs = static_cast<CRuzaTabWnd*>(pos != NULL ? m_lstGroups.GetAt(pos) : m_lstGroups.GetHead());
        }
        index = 0;
    }
    CWnd* wnd = tabs->GetTabWnd(index);
    // Nothing to do if the step finds no window or ends where it began, as with a single tab.
    if (wnd == NULL || wnd->GetSafeHwnd() == (HWND)wParam) return 0;
    // The tab follows from the child's activation.
    ::SendMessage(m_hWnd, WM_MDIACTIVATE, (WPARAM)wnd->GetSafeHwnd(), 0);
    return 0;
}

LRESULT CRuzaMainClientAreaWnd::OnUpdateTabs(WPARAM, LPARAM) {
    UpdateTabs(FALSE);
    return 0;
}

LRESULT CRuzaMainClientAreaWnd::OnIdleUpdateCmdUI(WPARAM, LPARAM) {
    if (m_wndTab.GetSafeHwnd() != NULL || m_bTabbedGroups) {
        const HWND focus = ::GetFocus();
        // The focus is inside if the client itself or a window below it has it. Only a change is
        // passed on to the tabs, since this message arrives at every idle time.
        const BOOL inside = focus != NULL && (focus == m_hWnd || ::IsChild(m_hWnd, focus));
        if (inside != m_bFocusInside) {
            m_bFocusInside = inside;
            for (POSITION pos = m_lstGroups.GetHeadPosition(); pos != NULL;)
                static_cast<CRuzaTabWnd*>(m_lstGroups.GetNext(pos))->SetMDIFocused(inside);
            if (m_wndTab.GetSafeHwnd() != NULL) m_wndTab.SetMDIFocused(inside);
        }
    }
    return Default();
}

// Lets code that knows only CWnd recognise the client area, derived classes included; NULL gives
// FALSE.
BOOL RuzaIsMDIClientArea(const CWnd* wnd) {
    return wnd != NULL && wnd->IsKindOf(RUNTIME_CLASS(CRuzaMainClientAreaWnd));
}
