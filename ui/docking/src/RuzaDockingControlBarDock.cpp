// The docking pane's docking, tabbing and floating. Until they are built
// the pane docks, floats and shows as any control bar does and never
// becomes a tab.
#include "ui/docking/RuzaDockingControlBar.h"

#include "ui/docking/RuzaBaseTabbedBar.h"

int CRuzaDockingControlBar::GetDockingStatus(CPoint point, int sensitivity) {
    return 0;
}

CRuzaDockingControlBar* CRuzaDockingControlBar::AttachToTabWnd(CRuzaDockingControlBar* target, int method,
                                                               BOOL setActive, CRuzaDockingControlBar** tabbedBar) {
    if (tabbedBar != NULL) {
        *tabbedBar = NULL;
    }
    return NULL;
}

CRuzaBaseTabbedBar* CRuzaDockingControlBar::CreateTabbedControlBar() {
    return NULL;
}

BOOL CRuzaDockingControlBar::DockToWindow(CRuzaDockingControlBar* target, DWORD alignment, LPCRECT rect) {
    return FALSE;
}

BOOL CRuzaDockingControlBar::DockContainer(CRuzaBarContainerManager& manager, DWORD alignment, int method) {
    return FALSE;
}

void CRuzaDockingControlBar::DetachFromTabbedBar() {
}

BOOL CRuzaDockingControlBar::UpdateFromSlider(CRuzaSlider* slider) {
    return FALSE;
}

BOOL CRuzaDockingControlBar::ReplaceControlBar(CRuzaDockingControlBar* other, int method, BOOL registerWithFrame) {
    return FALSE;
}

BOOL CRuzaDockingControlBar::DockToFrameWindow(DWORD alignment, LPCRECT rect, DWORD flags,
                                               CRuzaBaseControlBar* target, int index, BOOL outer) {
    return CRuzaControlBar::DockToFrameWindow(alignment, rect, flags, target, index, outer);
}

void CRuzaDockingControlBar::OnBeforeChangeParent(CWnd* newParent, BOOL delay) {
    CRuzaControlBar::OnBeforeChangeParent(newParent, delay);
}

void CRuzaDockingControlBar::OnAfterChangeParent(CWnd* oldParent) {
    CRuzaControlBar::OnAfterChangeParent(oldParent);
}

void CRuzaDockingControlBar::ShowControlBar(BOOL show, BOOL delay, BOOL activate) {
    CRuzaControlBar::ShowControlBar(show, delay, activate);
}

void CRuzaDockingControlBar::UndockControlBar(BOOL delay) {
    CRuzaControlBar::UndockControlBar(delay);
}

CRuzaBaseControlBar* CRuzaDockingControlBar::ProcessDragMove(int* status) {
    return CRuzaControlBar::ProcessDragMove(status);
}

int CRuzaDockingControlBar::CheckDockStateChange(int sensitivity, CRuzaBaseControlBar** target) {
    return CRuzaControlBar::CheckDockStateChange(sensitivity, target);
}

BOOL CRuzaDockingControlBar::OnBeforeFloat(CRect& rect, int method) {
    return CRuzaControlBar::OnBeforeFloat(rect, method);
}

void CRuzaDockingControlBar::ConvertToTabbedDocument(BOOL activate) {
}

void CRuzaDockingControlBar::DrawDragRect(CRect rectNew, CRect rectOld) {
    CRuzaControlBar::DrawDragRect(rectNew, rectOld);
}

void CRuzaDockingControlBar::OnAfterDock(CRuzaBaseControlBar* dockBar, LPCRECT rect, int method) {
    CRuzaControlBar::OnAfterDock(dockBar, rect, method);
}

BOOL CRuzaDockingControlBar::DockControlBarToDockBar(CRuzaDockBar* dockBar, LPCRECT rect, int method) {
    return CRuzaControlBar::DockControlBarToDockBar(dockBar, rect, method);
}

void CRuzaDockingControlBar::EnterDragMode(BOOL changeHotPoint) {
    CRuzaControlBar::EnterDragMode(changeHotPoint);
}

void CRuzaDockingControlBar::StoreRecentDockInfo() {
    CRuzaControlBar::StoreRecentDockInfo();
}
