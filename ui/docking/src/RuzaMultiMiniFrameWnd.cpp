#include "ui/docking/RuzaMultiMiniFrameWnd.h"

#include "ui/docking/RuzaDockingControlBar.h"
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

BOOL CRuzaMultiMiniFrameWnd::DockMultiMiniFrame(CRuzaMultiMiniFrameWnd*, int) {
    return TRUE;
}

BOOL CRuzaMultiMiniFrameWnd::InsertDraggedBar(CRuzaDockingControlBar*) {
    return TRUE;
}

BOOL CRuzaMultiMiniFrameWnd::DockRecentControlBar(CRuzaDockingControlBar*) {
    return FALSE;
}

BOOL CRuzaMultiMiniFrameWnd::DockBarToRecentPos(CRuzaDockingControlBar* bar) {
    if (bar == NULL)
        return FALSE;
    UpdateBarMap(bar, FALSE);
    return bar->DockControlBar(NULL, NULL, RUZA_DM_DBLCLICK);
}

BOOL CRuzaMultiMiniFrameWnd::OnDockBarAdded(CRuzaDockingControlBar* bar) {
    UpdateBarMap(bar, TRUE);
    return TRUE;
}
