/*
 * Shows pages of tools as the tabs of an embedded outlook bar that fills the whole pane. The
 * embedded bar reports tab changes, scrolling and context menus to the toolbox, which looks up the
 * active page and sets the scroll buttons from that page's offset and remaining size. The tab
 * window holds the list of pages, so page numbers are tab positions and are looked up afresh each
 * time. A click on a tool reaches the owner as a posted command.
 */
#include "ui/panes/RuzaToolBox.h"

#include "ui/docking/RuzaDockManager.h"
#include "ui/foundation/RuzaGlobalUtils.h"
#include "ui/foundation/RuzaWindowGuard.h"
#include "ui/panes/RuzaOutlookWnd.h"
#include "ui/panes/RuzaToolBoxPage.h"

IMPLEMENT_DYNCREATE(CRuzaToolBox, CRuzaDockingControlBar)

// ---------------------------------------------------------------- the embedded bar

BEGIN_MESSAGE_MAP(CRuzaToolBoxBar, CRuzaOutlookBar)
    ON_WM_CONTEXTMENU()
END_MESSAGE_MAP()

void CRuzaToolBoxBar::OnActivateTab(int index) {
    if (auto* box = DYNAMIC_DOWNCAST(CRuzaToolBox, GetParent())) box->OnActivatePage(index);
}

void CRuzaToolBoxBar::OnScroll(BOOL down) {
    if (auto* box = DYNAMIC_DOWNCAST(CRuzaToolBox, GetParent())) box->OnScroll(down);
}

void CRuzaToolBoxBar::OnContextMenu(CWnd* wnd, CPoint point) {
    auto* box = DYNAMIC_DOWNCAST(CRuzaToolBox, GetParent());
    if (box == NULL) return;
    CRect client;
    GetClientRect(client);
    ClientToScreen(client);
    // Showing the menu can destroy the toolbox, so it is asked for again before the message is
    // sent on.
    const CRuzaWindowGuard guard(box);
    // A point outside the bar, as the keyboard's (-1, -1) usually is, goes to the toolbox as an
    // ordinary context menu message; so does one for which no menu was shown.
    if (client.PtInRect(point) && box->OnShowToolboxMenu(point, NULL, -1)) return;
    if (guard.IsAlive()) box->SendMessage(WM_CONTEXTMENU, (WPARAM)box->GetSafeHwnd(), MAKELPARAM(point.x, point.y));
}

// ---------------------------------------------------------------- the toolbox

BEGIN_MESSAGE_MAP(CRuzaToolBox, CRuzaDockingControlBar)
    ON_WM_CREATE()
    ON_WM_SIZE()
END_MESSAGE_MAP()

int CRuzaToolBox::OnCreate(LPCREATESTRUCT lpcs) {
    if (CRuzaDockingControlBar::OnCreate(lpcs) == -1) return -1;
    // Created with an empty rectangle; AdjustLayout gives the bar its size.
    if (!m_wndOutlook.Create(L"", this, CRect(0, 0, 0, 0), 0, WS_CHILD | WS_VISIBLE | CBRS_ALIGN_LEFT, 0))
        return -1;
    // The embedded bar is laid out by the toolbox, never by the frame.
    if (CRuzaDockManager* manager = GetGlobalUtils().GetDockManager(this))
        manager->RemoveControlBarFromDockManager(&m_wndOutlook, FALSE, FALSE, FALSE, NULL);
    m_wndOutlook.SetBarStyle(CBRS_ALIGN_LEFT | CBRS_FLYBY | CBRS_TOOLTIPS | CBRS_SIZE_DYNAMIC);
    m_wndOutlook.EnableSetCaptionTextToTabName(FALSE);
    return 0;
}

void CRuzaToolBox::OnSize(UINT type, int cx, int cy) {
    CRuzaDockingControlBar::OnSize(type, cx, cy);
    AdjustLayout();
    RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_FRAME);
}

void CRuzaToolBox::AdjustLayout() {
    // A size message can arrive before the embedded bar has been created.
    if (GetSafeHwnd() == NULL || m_wndOutlook.GetSafeHwnd() == NULL) return;
    CRect client;
    GetClientRect(client);
    m_wndOutlook.SetWindowPos(NULL, 0, 0, client.Width(), client.Height(),
                              SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    const int active = GetActivePage();
    // A new size can change how far the page scrolls, so the scroll buttons are set again.
    if (active >= 0) OnActivatePage(active);
}

CRuzaToolBoxPage* CRuzaToolBox::AddToolsPage(LPCTSTR name, int mode, HBITMAP images, CSize imageSize) {
    CRuzaOutlookWnd* tabs = m_wndOutlook.GetOutlookWnd();
    // Pages are children of the tab window, so none can be added before it exists.
    if (!CRuzaWindowGuard::HasLiveWindow(tabs)) return NULL;
    auto* page = new CRuzaToolBoxPage;
    page->m_pToolBox = this;
    page->m_nMode = mode;
    page->SetImages(images, imageSize);
    if (!page->CreatePage(tabs, name, (UINT)(tabs->GetTabsNum() + 1))) {
        // The page has no window yet and is deleted directly; once CreatePage has succeeded,
        // destroying the window does that.
        delete page;
        return NULL;
    }
    tabs->AddTab(page, name != NULL ? name : L"", (UINT)-1, FALSE);
    const int tab = tabs->GetTabsNum() - 1;
    // The new tab is expected at the end: after two tabs it is number 2. If another window or none
    // is found there, the page is given up.
    if (tab < 0 || GetPage(tab) != page) {
        page->DestroyWindow();  // deletes itself
        return NULL;
    }
    // The first page becomes the active one; later pages leave the user's choice alone.
    if (tabs->GetActiveTab() < 0) tabs->SetActiveTab(tab);
    tabs->RecalcLayout();
    page->AdjustLayout();
    return page;
}

int CRuzaToolBox::GetActivePage() const {
    const CRuzaOutlookWnd* tabs = m_wndOutlook.GetOutlookWnd();
    return tabs != NULL ? tabs->GetActiveTab() : -1;
}

int CRuzaToolBox::GetPageCount() const {
    const CRuzaOutlookWnd* tabs = m_wndOutlook.GetOutlookWnd();
    return tabs != NULL ? tabs->GetTabsNum() : 0;
}

CRuzaToolBoxPage* CRuzaToolBox::GetPage(int tab) const {
    const CRuzaOutlookWnd* tabs = m_wndOutlook.GetOutlookWnd();
    if (tabs == NULL || tab < 0 || tab >= tabs->GetTabsNum()) return NULL;
    // A tab that holds some other kind of window gives NULL, just as a number out of range does.
    return DYNAMIC_DOWNCAST(CRuzaToolBoxPage, tabs->GetTabWndNoWrapper(tab));
}

int CRuzaToolBox::GetPageNumber(CRuzaToolBoxPage* page) const {
    const CRuzaOutlookWnd* tabs = m_wndOutlook.GetOutlookWnd();
    if (tabs == NULL || page == NULL || page->GetSafeHwnd() == NULL) return -1;
    for (int i = 0; i < tabs->GetTabsNum(); ++i) {
        CWnd* wnd = tabs->GetTabWndNoWrapper(i);
        if (wnd != NULL && wnd->GetSafeHwnd() == page->GetSafeHwnd()) return i;
    }
    return -1;
}

int CRuzaToolBox::GetLastClickedTool(int& page) const {
    // The page number is filled in even when no tool is selected and the result is -1.
    page = GetActivePage();
    const CRuzaToolBoxPage* shown = GetPage(page);
    return shown != NULL ? shown->GetSelected() : -1;
}

BOOL CRuzaToolBox::OnClickTool(int, int) {
    CWnd* owner = GetOwner();
    if (owner == NULL) owner = GetParent();
    if (owner == NULL || owner->GetSafeHwnd() == NULL) return FALSE;
    // Posted, not sent, so the click is finished before the owner acts on it. The command carries
    // only the toolbox's number and window; the owner can ask GetLastClickedTool which tool it
    // was.
    owner->PostMessage(WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(), 0), (LPARAM)GetSafeHwnd());
    return TRUE;
}

void CRuzaToolBox::OnActivatePage(int) {
    // The active tab may be another window, or there may be none.
    CRuzaToolBoxPage* page = GetPage(GetActivePage());
    CRuzaOutlookWnd* tabs = m_wndOutlook.GetOutlookWnd();
    if (page == NULL || !CRuzaWindowGuard::HasLiveWindow(tabs)) return;
    // Up is possible once the offset is above 0, down while the page's scroll size is above 0.
    tabs->EnableScrollButtons(TRUE, page->m_nVertScrollOffset > 0, page->m_nVertScrollSize > 0);
}

void CRuzaToolBox::OnScroll(BOOL down) {
    CRuzaToolBoxPage* page = GetPage(GetActivePage());
    if (page == NULL) return;
    if (down)
        ++page->m_nVertScrollOffset;
    else if (page->m_nVertScrollOffset > 0)
        --page->m_nVertScrollOffset;
    // The rectangles follow the new offset before the scroll buttons are set from the page's
    // values.
    page->RecalcButtonRects();
    OnActivatePage(GetActivePage());
}
