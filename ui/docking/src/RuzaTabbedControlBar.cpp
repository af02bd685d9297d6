#include "ui/docking/RuzaTabbedControlBar.h"

#include "ui/panes/RuzaTabWnd.h"

IMPLEMENT_DYNCREATE(CRuzaTabbedControlBar, CRuzaBaseTabbedBar)

BEGIN_MESSAGE_MAP(CRuzaTabbedControlBar, CRuzaBaseTabbedBar)
    ON_WM_CREATE()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CList<HWND, HWND> CRuzaTabbedControlBar::m_lstTabbedBars;
int CRuzaTabbedControlBar::m_nTabStyle = 0;
BOOL CRuzaTabbedControlBar::m_bTabsUpperCase = FALSE;

CRuzaTabbedControlBar::CRuzaTabbedControlBar() = default;

int CRuzaTabbedControlBar::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    if (CRuzaBaseTabbedBar::OnCreate(lpCreateStruct) == -1) {
        return -1;
    }
    m_lstTabbedBars.AddTail(m_hWnd);
    return 0;
}

void CRuzaTabbedControlBar::OnDestroy() {
    if (POSITION pos = m_lstTabbedBars.Find(m_hWnd)) {
        m_lstTabbedBars.RemoveAt(pos);
    }
    CRuzaBaseTabbedBar::OnDestroy();
}

void CRuzaTabbedControlBar::SetTabsOptions(int tabStyle, BOOL upperCase) {
    m_nTabStyle = tabStyle;
    m_bTabsUpperCase = upperCase;
    ResetTabsStyle();
}

void CRuzaTabbedControlBar::ResetTabsStyle() {
    for (POSITION pos = m_lstTabbedBars.GetHeadPosition(); pos != NULL;) {
        CWnd* wnd = CWnd::FromHandlePermanent(m_lstTabbedBars.GetNext(pos));
        if (wnd == NULL || !wnd->IsKindOf(RUNTIME_CLASS(CRuzaTabbedControlBar))) {
            continue;
        }
        CRuzaTabWnd* tabs = static_cast<CRuzaTabbedControlBar*>(wnd)->GetUnderlyingWindow();
        if (tabs == NULL) {
            continue;
        }
        tabs->ModifyTabStyle((CRuzaTabWnd::Style)m_nTabStyle);
        tabs->m_bLabelsUpperCase = m_bTabsUpperCase;
        if (tabs->GetSafeHwnd() != NULL) {
            tabs->RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
        }
    }
}
