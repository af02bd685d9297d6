#include "ui/frames/RuzaMDIFrameWnd.h"

#include "ui/toolbars/RuzaBarGlobals.h"

#include "ui/foundation/RuzaSystemData.h"

#include <cwctype>

IMPLEMENT_DYNCREATE(CRuzaMDIFrameWnd, CMDIFrameWnd)

CRuzaMDIFrameWnd::CRuzaMDIFrameWnd() : m_Impl(this) {
    m_Impl.m_pDockManager = &m_dockManager;
    m_dockManager.m_pParentWnd = this;
}

BEGIN_MESSAGE_MAP(CRuzaMDIFrameWnd, CMDIFrameWnd)
    ON_REGISTERED_MESSAGE(VERUDAVODU_POPUPMENU, &CRuzaMDIFrameWnd::OnToolbarContextMenu)
    ON_MESSAGE(WM_POWERBROADCAST, &CRuzaMDIFrameWnd::OnPowerBroadcast)
    ON_WM_MENUCHAR()
    ON_WM_CLOSE()  // dock53
END_MESSAGE_MAP()

// ---- dock53: the closing flag
void CRuzaMDIFrameWnd::OnClose() {
    m_bClosing = TRUE;
    const HWND hwnd = m_hWnd;
    CMDIFrameWnd::OnClose();  // may destroy the frame, and delete it
    // A close that was refused leaves the frame open.
    if (::IsWindow(hwnd))
        m_bClosing = FALSE;
}
// ---- end dock53

LRESULT CRuzaMDIFrameWnd::OnPowerBroadcast(WPARAM wParam, LPARAM lParam) {
    const LRESULT result = Default();
    if (wParam == PBT_APMRESUMESUSPEND) {
        GetGlobalData().Resume();
    }
    return result;
}

BOOL CRuzaMDIFrameWnd::PreTranslateMessage(MSG* pMsg) {
    if (m_Impl.PreTranslateMenuBarMessage(pMsg)) return TRUE;
    if (CRuzaFrameImpl::ProcessPopupMenuKey(pMsg) || CRuzaFrameImpl::ProcessPopupMenuMouse(pMsg)) return TRUE;
    return CMDIFrameWnd::PreTranslateMessage(pMsg);
}

LRESULT CRuzaMDIFrameWnd::OnMenuChar(UINT nChar, UINT nFlags, CMenu* pMenu) {
    // The bars take letters by their virtual keys: upper case.
    if (m_Impl.ProcessMenuBarChar((UINT)std::towupper((wint_t)nChar))) return MAKELRESULT(MNC_EXECUTE, 0xFFFF);
    return CMDIFrameWnd::OnMenuChar(nChar, nFlags, pMenu);
}
