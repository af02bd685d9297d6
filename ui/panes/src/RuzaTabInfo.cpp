/*
 * Keeps one tab's label, icon, window and layout state, and destroys its icon handles with it.
 */
#include "ui/panes/RuzaTabInfo.h"

#include "afx/afx.h"

CRuzaTabInfo::CRuzaTabInfo(const CString& label, UINT icon, CWnd* wnd, int id, BOOL detachable)
    : m_strText(label),
      m_uiIcon(icon),
      m_hIcon(NULL),
      m_hIconGray(NULL),
      m_bVisible(TRUE),
      m_pWnd(wnd),
      m_bIsListView(FALSE),
      m_nFullWidth(0),
      m_iTabID(id),
      m_clrText((COLORREF)-1),
      m_clrBack((COLORREF)-1),
      m_bIconOnly(FALSE),
      m_bAlwaysShowToolTip(FALSE),
      m_bIsDetachable(detachable),
      m_bIsNewTab(FALSE),
      m_bCloseHighlighted(FALSE),
      m_bClosePressed(FALSE),
      m_rectToolSet(0, 0, 0, 0),
      m_rectCloseToolSet(0, 0, 0, 0) {
    // The class can be read only from a window that exists by now; otherwise the list view flag
    // starts as FALSE.
    if (wnd != NULL && wnd->GetSafeHwnd() != NULL) {
        WCHAR className[256] = {};
        ::GetClassNameW(wnd->GetSafeHwnd(), className, 255);
        m_bIsListView = ::lstrcmpW(className, L"SysListView32") == 0;
    }
}

CRuzaTabInfo::~CRuzaTabInfo() {
    DestroyIcons();
}

void CRuzaTabInfo::DestroyIcons() {
    if (m_hIcon != NULL)
        ::DestroyIcon(m_hIcon);
    if (m_hIconGray != NULL)
        ::DestroyIcon(m_hIconGray);
    // Cleared so that the destructor, running after an explicit call, does not destroy the same
    // handles twice.
    m_hIcon = NULL;
    m_hIconGray = NULL;
}
