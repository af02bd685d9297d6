#include "ui/frames/RuzaMDIFrameWnd.h"

#include "ui/toolbars/RuzaBarGlobals.h"

#include "ui/foundation/RuzaSystemData.h"

IMPLEMENT_DYNCREATE(CRuzaMDIFrameWnd, CMDIFrameWnd)

CRuzaMDIFrameWnd::CRuzaMDIFrameWnd() : m_Impl(this) {
    m_Impl.m_pDockManager = &m_dockManager;
    m_dockManager.m_pParentWnd = this;
}

BEGIN_MESSAGE_MAP(CRuzaMDIFrameWnd, CMDIFrameWnd)
    ON_REGISTERED_MESSAGE(VERUDAVODU_POPUPMENU, &CRuzaMDIFrameWnd::OnToolbarContextMenu)
    ON_MESSAGE(WM_POWERBROADCAST, &CRuzaMDIFrameWnd::OnPowerBroadcast)
END_MESSAGE_MAP()

LRESULT CRuzaMDIFrameWnd::OnPowerBroadcast(WPARAM wParam, LPARAM lParam) {
    const LRESULT result = Default();
    if (wParam == PBT_APMRESUMESUSPEND) {
        GetGlobalData().Resume();
    }
    return result;
}

BOOL CRuzaMDIFrameWnd::PreTranslateMessage(MSG* pMsg) {
    if (CRuzaFrameImpl::ProcessPopupMenuKey(pMsg) || CRuzaFrameImpl::ProcessPopupMenuMouse(pMsg)) return TRUE;
    return CMDIFrameWnd::PreTranslateMessage(pMsg);
}
