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
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_ACTIVATEAPP()
    ON_WM_CLOSE()
END_MESSAGE_MAP()

int CRuzaFrameWnd::OnCreate(LPCREATESTRUCT lpcs) {
    if (CFrameWnd::OnCreate(lpcs) == -1)
        return -1;
    m_dockManager.Create(this);
    return 0;
}

void CRuzaFrameWnd::OnSize(UINT nType, int cx, int cy) {
    m_dockManager.SetSizeFrame(TRUE);
    CFrameWnd::OnSize(nType, cx, cy);
    m_dockManager.SetSizeFrame(FALSE);
    if (nType == SIZE_MINIMIZED)
        m_dockManager.OnActivateFrame(FALSE);
    else if (nType == SIZE_RESTORED || nType == SIZE_MAXIMIZED)
        m_dockManager.OnActivateFrame(TRUE);
}

void CRuzaFrameWnd::OnActivateApp(BOOL active, DWORD threadId) {
    CFrameWnd::OnActivateApp(active, threadId);
    m_dockManager.OnActivateFrame(active);
}

void CRuzaFrameWnd::OnClose() {
    m_bClosing = TRUE;
    const HWND hwnd = m_hWnd;
    CFrameWnd::OnClose();  // may destroy the frame, and delete it
    // A close that was refused leaves the frame open.
    if (::IsWindow(hwnd))
        m_bClosing = FALSE;
}

void CRuzaFrameWnd::ShowControlBars(BOOL show) {
    m_dockManager.ShowDelayedControlBars(show);
    RecalcLayout();
}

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
