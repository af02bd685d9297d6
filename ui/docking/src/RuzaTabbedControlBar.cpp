/*
 * Puts a tab window inside a docking bar and keeps the tab settings that such bars share as
 * statics. OnCreate applies the settings to a new tab window and enters the bar's handle in
 * TabbedBarList, and OnDestroy takes it out. ResetTabsStyle walks that list, so changed settings
 * also reach bars that already exist. Closing asks the owner frame first and then hides the active
 * tab.
 */
#include "ui/docking/RuzaTabbedControlBar.h"

#include "ui/foundation/RuzaSystemData.h"
#include "ui/foundation/RuzaWindowGuard.h"
#include "ui/panes/RuzaTabWnd.h"
#include "ui/foundation/RuzaVisualManager.h"

IMPLEMENT_SERIAL(CRuzaTabbedControlBar, CRuzaBaseTabbedBar, VERSIONABLE_SCHEMA | 2)

BEGIN_MESSAGE_MAP(CRuzaTabbedControlBar, CRuzaBaseTabbedBar)
    ON_WM_CREATE()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CList<HWND, HWND> CRuzaTabbedControlBar::TabbedBarList(10);
int CRuzaTabbedControlBar::TabbedBarTabStyle = 0;
BOOL CRuzaTabbedControlBar::TabbedBarAutoColors = FALSE;
BOOL CRuzaTabbedControlBar::TabbedBarTabsOnTop = FALSE;
CArray<COLORREF, COLORREF> CRuzaTabbedControlBar::TabbedBarAutoColorList;
// Has to be CRuzaTabWnd or derived from it; with another class, or NULL, OnCreate fails.
CRuntimeClass* CRuzaTabbedControlBar::TabbedBarTabWndClass = RUNTIME_CLASS(CRuzaTabWnd);
BOOL CRuzaTabbedControlBar::m_bTabsUpperCase = FALSE;

CRuzaTabbedControlBar::CRuzaTabbedControlBar(BOOL autoDestroy) : CRuzaBaseTabbedBar(autoDestroy) {}

CRuzaTabWnd* CRuzaTabbedControlBar::GetTabWnd() const {
    return DYNAMIC_DOWNCAST(CRuzaTabWnd, m_pTabWnd);
}

int CRuzaTabbedControlBar::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    if (CRuzaBaseTabbedBar::OnCreate(lpCreateStruct) == -1)
        return -1;
    CObject* made = TabbedBarTabWndClass != NULL ? TabbedBarTabWndClass->CreateObject() : NULL;
    auto* tabs = made != NULL ? DYNAMIC_DOWNCAST(CRuzaTabWnd, made) : NULL;
    if (tabs == NULL) {
        // An object of the wrong class still has to be freed here; returning -1 then makes the
        // window's creation fail.
        delete made;
        return -1;
    }
    const CRect rect(0, 0, lpCreateStruct->cx, lpCreateStruct->cy);
    if (!tabs->Create(TabbedBarTabStyle, rect, this, kTabWndId,
                      TabbedBarTabsOnTop ? CRuzaBaseTabWnd::LOCATION_TOP : CRuzaBaseTabWnd::LOCATION_BOTTOM, FALSE)) {
        delete tabs;
        return -1;
    }
    // Set after the tab window was created successfully, so a failed one is deleted above without
    // the member ever pointing to it.
    m_pTabWnd = tabs;
    CRuzaVisualManager* look = CRuzaVisualManager::GetInstance();
    tabs->EnableActivateOnRightClick(TRUE);
    if (TabbedBarAutoColors) {
        tabs->EnableAutoColor(TRUE);
        tabs->SetAutoColors(TabbedBarAutoColorList);
    }
    tabs->SetAutoDestroyWindow(FALSE);
    tabs->EnableActiveTabCloseButton(TRUE);
    tabs->SetTabBorderSize(look->GetDockingTabsBorderSize(), TRUE);
    tabs->SetTabLabelsUpperCase(look->IsDockingCaptionUpperCase() || m_bTabsUpperCase);
    tabs->EnableWrapping(TRUE);
    // Entered last, so a bar whose creation failed above is not in the list.
    TabbedBarList.AddTail(m_hWnd);
    return 0;
}

void CRuzaTabbedControlBar::OnDestroy() {
    // The handle is removed while m_hWnd is still set; left in the list, it could later name
    // another window, as Windows reuses handles.
    if (POSITION pos = TabbedBarList.Find(m_hWnd))
        TabbedBarList.RemoveAt(pos);
    CRuzaBaseTabbedBar::OnDestroy();
}

BOOL CRuzaTabbedControlBar::FloatTab(CWnd* bar, int index, int method, BOOL hide) {
    // A lone tab cannot be floated out of its bar, whereas DetachTab lets even the last one go.
    if (GetTabsNum() < 2)
        return FALSE;
    return CRuzaBaseTabbedBar::FloatTab(bar, index, method, hide);
}

BOOL CRuzaTabbedControlBar::DetachTab(CWnd* bar, BOOL hide) {
    if (GetTabsNum() < 1)
        return FALSE;
    return CRuzaBaseTabbedBar::DetachTab(bar, hide);
}

// Without a tab window the answer is the bottom.
BOOL CRuzaTabbedControlBar::IsTabLocationBottom() const {
    return m_pTabWnd == NULL || m_pTabWnd->GetLocation() == CRuzaBaseTabWnd::LOCATION_BOTTOM;
}

// Returns the tab strip in screen coordinates in one of the two rectangles and leaves the other
// empty. Both stay empty when there is no tab window.
void CRuzaTabbedControlBar::GetTabArea(CRect& rectTop, CRect& rectBottom) const {
    rectTop.SetRectEmpty();
    rectBottom.SetRectEmpty();
    if (m_pTabWnd == NULL || m_pTabWnd->GetSafeHwnd() == NULL)
        return;
    CRect top, bottom;
    m_pTabWnd->GetTabArea(top, bottom);
    CRect strip = top.IsRectEmpty() ? bottom : top;
    m_pTabWnd->ClientToScreen(strip);
    if (IsTabLocationBottom())
        rectBottom = strip;
    else
        rectTop = strip;
}

void CRuzaTabbedControlBar::OnPressCloseButton() {
    if (m_pTabWnd == NULL)
        return;
    CWnd* active = m_pTabWnd->GetActiveWnd();
    CWnd* owner = GetOwnerFrameWnd(this);
    if (owner != NULL && owner->IsKindOf(RUNTIME_CLASS(CFrameWnd))) {
        LRESULT handled = 0;
        // The owner frame may veto the close by answering nonzero. A failed Send also ends the
        // method, before any member is used again.
        if (!CRuzaWindowGuard::Send(this, owner->GetSafeHwnd(), RUZA_ON_PRESS_CLOSE_BUTTON, 0, (LPARAM)active,
                                    &handled) ||
            handled != 0)
            return;
    }
    // The base class's close handler may destroy this bar, so the guard is asked before m_pTabWnd
    // is read again.
    const CRuzaWindowGuard guard(this);
    // With a single visible tab left, the bar itself is closed before that tab is hidden.
    if (m_pTabWnd->GetVisibleTabsNum() == 1) {
        CRuzaDockingControlBar::OnPressCloseButton();
        if (!guard.IsAlive() || m_pTabWnd == NULL)
            return;
    }
    m_pTabWnd->ShowTab(m_pTabWnd->GetActiveTab(), FALSE, TRUE, FALSE);
}

void CRuzaTabbedControlBar::SetTabsOptions(int tabStyle, BOOL upperCase) {
    TabbedBarTabStyle = tabStyle;
    m_bTabsUpperCase = upperCase;
    ResetTabsStyle();
}

void CRuzaTabbedControlBar::ResetTabsStyle() {
    for (POSITION pos = TabbedBarList.GetHeadPosition(); pos != NULL;) {
        // GetNext moves the position on before the bar is touched.
        const HWND hwnd = TabbedBarList.GetNext(pos);
        // FromHandlePermanent finds existing window objects without making temporary ones, so
        // handles that are dead or belong to other classes are skipped.
        auto* bar = ::IsWindow(hwnd) ? DYNAMIC_DOWNCAST(CRuzaTabbedControlBar, CWnd::FromHandlePermanent(hwnd)) : NULL;
        CRuzaTabWnd* tabs = bar != NULL ? bar->GetTabWnd() : NULL;
        if (tabs == NULL)
            continue;
        // Asked only with a bar to style: asking makes a look when none is
        // set (the look's own change calls this while it has none).
        CRuzaVisualManager* look = CRuzaVisualManager::GetInstance();
        tabs->SetTabBorderSize(look->GetDockingTabsBorderSize(), TRUE);
        tabs->SetDrawFrame(look->GetDockingTabsFrameOption() != 0);
        // Either the look or the shared option is enough for upper case.
        tabs->SetTabLabelsUpperCase(look->IsDockingCaptionUpperCase() || m_bTabsUpperCase);
        tabs->ModifyTabStyle(TabbedBarTabStyle);
        tabs->RecalcLayout();
        if (TabbedBarAutoColors) {
            tabs->EnableAutoColor(TRUE);
            tabs->SetAutoColors(TabbedBarAutoColorList);
        } else {
            // Switching automatic colours off also replaces the list, so colours set earlier do
            // not linger in the tabs.
            tabs->EnableAutoColor(FALSE);
            tabs->SetAutoColors(CArray<COLORREF, COLORREF>());
        }
        if (tabs->GetSafeHwnd() != NULL)
            tabs->RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
    }
}
