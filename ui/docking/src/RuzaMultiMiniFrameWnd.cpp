#include "ui/docking/RuzaMultiMiniFrameWnd.h"

#include "ui/toolbars/RuzaBaseControlBar.h"

IMPLEMENT_SERIAL(CRuzaMultiMiniFrameWnd, CRuzaMiniFrameWnd, VERSIONABLE_SCHEMA | 2)

BEGIN_MESSAGE_MAP(CRuzaMultiMiniFrameWnd, CRuzaMiniFrameWnd)
    ON_WM_CREATE()
END_MESSAGE_MAP()

CRuzaMultiMiniFrameWnd::CRuzaMultiMiniFrameWnd() : m_hWndLastFocused(NULL) {
    m_bIsToolbar = FALSE;
}

int CRuzaMultiMiniFrameWnd::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    if (CRuzaMiniFrameWnd::OnCreate(lpCreateStruct) == -1)
        return -1;
    m_barContainerManager.Create(this, NULL);
    return 0;
}

BOOL CRuzaMultiMiniFrameWnd::CanBeTabbed() const {
    return m_barContainerManager.CanBeAttached();
}

int CRuzaMultiMiniFrameWnd::GetControlBarCount() const {
    return m_barContainerManager.GetBarCount();
}

int CRuzaMultiMiniFrameWnd::GetVisibleBarCount() const {
    return m_barContainerManager.GetVisibleBarCount();
}

CRuzaBaseControlBar* CRuzaMultiMiniFrameWnd::GetControlBar() const {
    if (CRuzaBaseControlBar* hosted = CRuzaMiniFrameWnd::GetControlBar())
        return hosted;
    if (CRuzaBaseControlBar* visible = GetFirstVisibleBar())
        return visible;
    return DYNAMIC_DOWNCAST(CRuzaBaseControlBar, m_barContainerManager.GetFirstBar());
}

CRuzaBaseControlBar* CRuzaMultiMiniFrameWnd::GetFirstVisibleBar() const {
    return DYNAMIC_DOWNCAST(CRuzaBaseControlBar, m_barContainerManager.GetFirstVisibleBar());
}
