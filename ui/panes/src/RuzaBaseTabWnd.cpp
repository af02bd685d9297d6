#include "ui/panes/RuzaBaseTabWnd.h"

#include "ui/panes/RuzaTabInfo.h"
#include "ui/toolbars/RuzaBaseControlBar.h"

#include <algorithm>

const UINT RUZA_ONCHANGE_ACTIVE_TAB = ::RegisterWindowMessageW(L"RUZA_ONCHANGE_ACTIVE_TAB");

IMPLEMENT_DYNAMIC(CRuzaBaseTabWnd, CRuzaWnd)

CRuzaBaseTabWnd::CRuzaBaseTabWnd()
    : m_bLabelNoPrefix(FALSE),
      m_bLabelsUpperCase(FALSE),
      m_bScaleIcons(FALSE),
      m_bIsDlgControl(FALSE),
      m_bFrameLine(FALSE),
      m_bIsPropSheet(FALSE),
      m_bIsMDITabs(FALSE),
      m_location(LOCATION_BOTTOM),
      m_iTabsNum(0),
      m_iActiveTab(-1),
      m_iHighlighted(-1),
      m_nNextTabID(1),
      m_nTabBorderSize(2),
      m_sizeImage(0, 0),
      m_hImageList(NULL),
      m_nTabCloseMode(0),
      m_bAutoDestroyWindow(TRUE),
      m_bEnableWrapping(TRUE),
      m_bEnableTabSwap(TRUE) {
}

CWnd* CRuzaBaseTabWnd::GetTabWnd(int tab) const {
    const CRuzaTabInfo* info = TabAt(tab);
    return info != NULL ? info->m_pWnd : NULL;
}

CSize CRuzaBaseTabWnd::GetMaxWindowSize() const {
    CSize largest(0, 0);
    for (int tab = 0; tab < m_iTabsNum; ++tab) {
        CWnd* wnd = GetTabWnd(tab);
        if (wnd == NULL || wnd->GetSafeHwnd() == NULL)
            continue;
        CSize size;
        if (auto* bar = DYNAMIC_DOWNCAST(CRuzaBaseControlBar, wnd)) {
            size = bar->CalcFixedLayout(FALSE, TRUE);
        } else {
            CRect rect;
            wnd->GetWindowRect(&rect);
            size = rect.Size();
        }
        largest.cx = std::max(largest.cx, size.cx);
        largest.cy = std::max(largest.cy, size.cy);
    }
    return largest;
}

CRuzaBaseTabWnd::~CRuzaBaseTabWnd() {
    for (INT_PTR i = 0; i < m_arTabs.GetSize(); ++i) {
        auto* info = static_cast<CRuzaTabInfo*>(m_arTabs[i]);
        if (info->m_hIcon != NULL)
            ::DestroyIcon(info->m_hIcon);  // copies made by SetTabHicon
        delete info;
    }
}

const CRuzaTabInfo* CRuzaBaseTabWnd::TabAt(int tab) const {
    if (tab < 0 || tab >= m_iTabsNum) {
        return NULL;
    }
    return static_cast<const CRuzaTabInfo*>(m_arTabs[tab]);
}

int CRuzaBaseTabWnd::AddTab(CWnd* wnd, const CString& label, UINT icon, BOOL detachable) {
    m_arTabs.Add(new CRuzaTabInfo(label, icon, wnd, m_nNextTabID++, detachable));
    ++m_iTabsNum;
    if (m_iActiveTab < 0) {
        m_iActiveTab = 0;
    }
    return m_iTabsNum - 1;
}

int CRuzaBaseTabWnd::GetVisibleTabsNum() const {
    int count = 0;
    for (int i = 0; i < m_iTabsNum; ++i) {
        count += TabAt(i)->m_bVisible ? 1 : 0;
    }
    return count;
}

BOOL CRuzaBaseTabWnd::IsFirstTab(int tab) const {
    // The first visible tab.
    for (int i = 0; i < m_iTabsNum; ++i) {
        if (TabAt(i)->m_bVisible) {
            return i == tab;
        }
    }
    return FALSE;
}

int CRuzaBaseTabWnd::GetTabFromHwnd(HWND hwnd) const {
    for (int i = 0; i < m_iTabsNum; ++i) {
        const CRuzaTabInfo* info = TabAt(i);
        if (info->m_pWnd != NULL && info->m_pWnd->GetSafeHwnd() == hwnd) {
            return i;
        }
    }
    return -1;
}

BOOL CRuzaBaseTabWnd::IsTabDetachable(int tab) const {
    const CRuzaTabInfo* info = TabAt(tab);
    return info != NULL && info->m_bIsDetachable;
}

BOOL CRuzaBaseTabWnd::IsTabVisible(int tab) const {
    const CRuzaTabInfo* info = TabAt(tab);
    return info != NULL && info->m_bVisible;
}

BOOL CRuzaBaseTabWnd::ShowTab(int tab, BOOL show, BOOL recalc, BOOL activate) {
    auto* info = const_cast<CRuzaTabInfo*>(TabAt(tab));
    if (info == NULL)
        return FALSE;
    info->m_bVisible = show;
    if (info->m_pWnd != NULL && info->m_pWnd->GetSafeHwnd() != NULL && !show)
        info->m_pWnd->ShowWindow(SW_HIDE);
    if (show && activate)
        m_iActiveTab = tab;
    if (!show && m_iActiveTab == tab) {
        // The first visible tab takes over; none left: no active tab.
        m_iActiveTab = -1;
        for (int i = 0; i < m_iTabsNum && m_iActiveTab < 0; ++i)
            if (IsTabVisible(i))
                m_iActiveTab = i;
    }
    if (recalc && m_hWnd != NULL)
        Invalidate();
    return TRUE;
}

BOOL CRuzaBaseTabWnd::SetTabHicon(int tab, HICON icon) {
    auto* info = const_cast<CRuzaTabInfo*>(TabAt(tab));
    if (info == NULL)
        return FALSE;
    if (info->m_hIcon != NULL)
        ::DestroyIcon(info->m_hIcon);
    info->m_hIcon = icon != NULL ? ::CopyIcon(icon) : NULL;
    if (m_hWnd != NULL)
        Invalidate();
    return TRUE;
}

BOOL CRuzaBaseTabWnd::GetTabLabel(int tab, CString& label) const {
    const CRuzaTabInfo* info = TabAt(tab);
    if (info == NULL) {
        return FALSE;
    }
    label = info->m_bIconOnly ? CString() : info->m_strText;
    return TRUE;
}

UINT CRuzaBaseTabWnd::GetTabIcon(int tab) const {
    const CRuzaTabInfo* info = TabAt(tab);
    return info != NULL ? info->m_uiIcon : (UINT)-1;
}

HICON CRuzaBaseTabWnd::GetTabHicon(int tab) const {
    const CRuzaTabInfo* info = TabAt(tab);
    return info != NULL ? info->m_hIcon : NULL;
}

BOOL CRuzaBaseTabWnd::HasTabColors() const {
    for (int i = 0; i < m_iTabsNum; ++i) {
        if (TabAt(i)->m_clrBack != (COLORREF)-1) {
            return TRUE;
        }
    }
    return FALSE;
}

BOOL CRuzaBaseTabWnd::SetTabBkColor(int tab, COLORREF clr) {
    if (TabAt(tab) == NULL) {
        return FALSE;
    }
    static_cast<CRuzaTabInfo*>(m_arTabs[tab])->m_clrBack = clr;
    return TRUE;
}

BOOL CRuzaBaseTabWnd::SetTabTextColor(int tab, COLORREF clr) {
    if (TabAt(tab) == NULL) {
        return FALSE;
    }
    static_cast<CRuzaTabInfo*>(m_arTabs[tab])->m_clrText = clr;
    return TRUE;
}

COLORREF CRuzaBaseTabWnd::GetTabBkColor(int tab) const {
    const CRuzaTabInfo* info = TabAt(tab);
    return info != NULL ? info->m_clrBack : (COLORREF)-1;
}

COLORREF CRuzaBaseTabWnd::GetTabTextColor(int tab) const {
    const CRuzaTabInfo* info = TabAt(tab);
    return info != NULL ? info->m_clrText : (COLORREF)-1;
}

BOOL CRuzaBaseTabWnd::GetTabRect(int tab, CRect& rect) const {
    const CRuzaTabInfo* info = TabAt(tab);
    if (info == NULL) {
        return FALSE;
    }
    rect = info->m_rect;
    return TRUE;
}

BOOL CRuzaBaseTabWnd::GetTabCloseButton(int tab, CRect& rect, BOOL* highlighted, BOOL* pressed) const {
    const CRuzaTabInfo* info = TabAt(tab);
    if (info == NULL || !info->m_bVisible) {
        rect.SetRectEmpty();
        return FALSE;
    }
    rect = info->m_rectClose;
    if (highlighted != NULL) {
        *highlighted = info->m_bCloseHighlighted;
    }
    if (pressed != NULL) {
        *pressed = info->m_bClosePressed;
    }
    return TRUE;
}

BOOL CRuzaBaseTabWnd::IsTabIconOnly(int tab) const {
    const CRuzaTabInfo* info = TabAt(tab);
    return info != NULL && info->m_bIconOnly;
}

// ---- dock53: a tabbed docking pane keeps its tab's label equal to its window text
BOOL CRuzaBaseTabWnd::SetTabLabel(int tab, const CString& label) {
    auto* info = const_cast<CRuzaTabInfo*>(TabAt(tab));
    if (info == NULL) {
        return FALSE;
    }
    info->m_strText = label;
    if (m_hWnd != NULL) {
        Invalidate();
    }
    return TRUE;
}
// ---- end dock53
