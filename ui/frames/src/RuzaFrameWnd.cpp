#include "ui/frames/RuzaFrameWnd.h"

#include "ui/toolbars/RuzaBarGlobals.h"
#include "ui/toolbars/RuzaMenuBar.h"

#include "ui/foundation/RuzaSystemData.h"

#include <cwctype>

IMPLEMENT_DYNCREATE(CRuzaFrameWnd, CFrameWnd)

CRuzaFrameWnd::CRuzaFrameWnd() : m_Impl(this) {
    m_Impl.m_pDockManager = &m_dockManager;
    m_dockManager.m_pParentWnd = this;
}

BEGIN_MESSAGE_MAP(CRuzaFrameWnd, CFrameWnd)
    ON_REGISTERED_MESSAGE(VERUDAVODU_POPUPMENU, &CRuzaFrameWnd::OnToolbarContextMenu)
    ON_MESSAGE(WM_POWERBROADCAST, &CRuzaFrameWnd::OnPowerBroadcast)
    ON_WM_MENUCHAR()
END_MESSAGE_MAP()

LRESULT CRuzaFrameWnd::OnPowerBroadcast(WPARAM wParam, LPARAM lParam) {
    const LRESULT result = Default();
    if (wParam == PBT_APMRESUMESUSPEND) {
        GetGlobalData().Resume();
    }
    return result;
}

BOOL CRuzaFrameWnd::PreTranslateMessage(MSG* pMsg) {
    if (m_Impl.PreTranslateMenuBarMessage(pMsg)) return TRUE;
    if (CRuzaFrameImpl::ProcessPopupMenuKey(pMsg) || CRuzaFrameImpl::ProcessPopupMenuMouse(pMsg)) return TRUE;
    return CFrameWnd::PreTranslateMessage(pMsg);
}

LRESULT CRuzaFrameWnd::OnMenuChar(UINT nChar, UINT nFlags, CMenu* pMenu) {
    // The bars take letters by their virtual keys: upper case.
    if (m_Impl.ProcessMenuBarChar((UINT)std::towupper((wint_t)nChar))) return MAKELRESULT(MNC_EXECUTE, 0xFFFF);
    return CFrameWnd::OnMenuChar(nChar, nFlags, pMenu);
}

void CRuzaFrameWnd::OnUpdateFrameMenu(HMENU hMenuAlt) {
    CRuzaMenuBar* bar = m_Impl.GetMenuBar();
    if (bar == NULL) {
        CFrameWnd::OnUpdateFrameMenu(hMenuAlt);
        return;
    }
    bar->CreateFromMenu(hMenuAlt != NULL ? hMenuAlt : m_Impl.GetDefaultMenu(), FALSE, FALSE);
    if (GetSafeHwnd() != NULL && ::GetMenu(GetSafeHwnd()) != NULL)
        ::SetMenu(GetSafeHwnd(), NULL);
}
