#include "ui/panes/RuzaTabInfo.h"

CRuzaTabInfo::CRuzaTabInfo(const CString& label, UINT icon, CWnd* wnd, int id, BOOL detachable)
    : m_strText(label),
      m_uiIcon(icon),
      m_hIcon(NULL),
      m_pWnd(wnd),
      m_iTabID(id),
      m_bVisible(TRUE),
      m_bIsDetachable(detachable),
      m_clrBack((COLORREF)-1),
      m_clrText((COLORREF)-1),
      m_bIconOnly(FALSE),
      m_bCloseHighlighted(FALSE),
      m_bClosePressed(FALSE) {
}
