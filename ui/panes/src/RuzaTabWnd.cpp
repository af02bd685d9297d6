#include "ui/panes/RuzaTabWnd.h"

IMPLEMENT_DYNCREATE(CRuzaTabWnd, CRuzaBaseTabWnd)

CRuzaTabWnd::CRuzaTabWnd() : m_nTabsHeight(0), m_style(Style::Style3D), m_bActiveTabCloseButton(FALSE) {
}

BOOL CRuzaTabWnd::IsFlatTab() const {
    return m_style == Style::Flat || m_style == Style::ScrolledFlat;
}

int CRuzaTabWnd::GetFirstOrderedTab() const {
    for (int i = 0; i < m_iTabsNum; ++i) {
        if (IsFirstTab(i)) {
            return i;
        }
    }
    return -1;
}
