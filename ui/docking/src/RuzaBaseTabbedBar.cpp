#include "ui/docking/RuzaBaseTabbedBar.h"

#include "ui/panes/RuzaTabWnd.h"

IMPLEMENT_DYNAMIC(CRuzaBaseTabbedBar, CRuzaDockingControlBar)

int CRuzaBaseTabbedBar::GetTabsNum() const {
    return m_pTabWnd != NULL ? m_pTabWnd->GetTabsNum() : 0;
}

BOOL CRuzaBaseTabbedBar::ShowTab(CWnd* bar, BOOL show, BOOL delay, BOOL activate) {
    if (m_pTabWnd == NULL || bar == NULL)
        return FALSE;
    const int tab = m_pTabWnd->GetTabFromHwnd(bar->GetSafeHwnd());
    if (!m_pTabWnd->ShowTab(tab, show, !delay, activate))
        return FALSE;
    const BOOL anyVisible = m_pTabWnd->GetVisibleTabsNum() > 0;
    if (anyVisible != ((GetStyle() & WS_VISIBLE) != 0))
        CRuzaDockingControlBar::ShowControlBar(anyVisible, delay, activate);
    return TRUE;
}
