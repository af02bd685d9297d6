#include "afxext/frameex.h"

IMPLEMENT_DYNCREATE(CFrameWndEx, CFrameWnd)
IMPLEMENT_DYNAMIC(CMFCStatusBar, CStatusBar)

BEGIN_MESSAGE_MAP(CFrameWndEx, CFrameWnd)
END_MESSAGE_MAP()

BOOL CMFCMenuBar::Create(CFrameWnd* pParentWnd, DWORD, UINT) {
    if (pParentWnd == nullptr || pParentWnd->GetSafeHwnd() == nullptr || ::GetMenu(pParentWnd->GetSafeHwnd()) == nullptr)
        return FALSE;
    m_pFrame = pParentWnd;
    return TRUE;
}

HMENU CMFCMenuBar::GetHMenu() const {
    return m_pFrame != nullptr && m_pFrame->GetSafeHwnd() != nullptr ? ::GetMenu(m_pFrame->GetSafeHwnd()) : nullptr;
}
