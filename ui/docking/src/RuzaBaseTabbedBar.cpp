#include "ui/docking/RuzaBaseTabbedBar.h"

#include "ui/panes/RuzaTabWnd.h"

IMPLEMENT_DYNAMIC(CRuzaBaseTabbedBar, CRuzaDockingControlBar)

int CRuzaBaseTabbedBar::GetTabsNum() const {
    return m_pTabWnd != NULL ? m_pTabWnd->GetTabsNum() : 0;
}

void CRuzaBaseTabbedBar::GetTabBars(CObList& list, CRuntimeClass* barClass) const {
    for (int tab = 0; tab < GetTabsNum(); ++tab) {
        auto* bar = DYNAMIC_DOWNCAST(CRuzaBaseControlBar, m_pTabWnd->GetTabWnd(tab));
        if (bar != NULL && (barClass == NULL || bar->GetRuntimeClass() == barClass))
            list.AddTail(bar);
    }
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
