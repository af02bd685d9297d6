#include "ui/frames/RuzaFrameWnd.h"

#include "ui/toolbars/RuzaBarGlobals.h"

#include "ui/foundation/RuzaSystemData.h"

IMPLEMENT_DYNCREATE(CRuzaFrameWnd, CFrameWnd)

CRuzaFrameWnd::CRuzaFrameWnd() : m_Impl(this) {
    m_Impl.m_pDockManager = &m_dockManager;
    m_dockManager.m_pParentWnd = this;
}

BEGIN_MESSAGE_MAP(CRuzaFrameWnd, CFrameWnd)
    ON_REGISTERED_MESSAGE(VERUDAVODU_POPUPMENU, &CRuzaFrameWnd::OnToolbarContextMenu)
    ON_MESSAGE(WM_POWERBROADCAST, &CRuzaFrameWnd::OnPowerBroadcast)
END_MESSAGE_MAP()

LRESULT CRuzaFrameWnd::OnPowerBroadcast(WPARAM wParam, LPARAM lParam) {
    const LRESULT result = Default();
    if (wParam == PBT_APMRESUMESUSPEND) {
        GetGlobalData().Resume();
    }
    return result;
}

BOOL CRuzaFrameWnd::PreTranslateMessage(MSG* pMsg) {
    if (CRuzaFrameImpl::ProcessPopupMenuKey(pMsg) || CRuzaFrameImpl::ProcessPopupMenuMouse(pMsg)) return TRUE;
    return CFrameWnd::PreTranslateMessage(pMsg);
}
