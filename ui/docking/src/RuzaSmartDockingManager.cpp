#include "ui/docking/RuzaSmartDockingManager.h"

#include "afx/wnd.h"

IMPLEMENT_DYNAMIC(CRuzaSmartDockingManager, CObject)

BOOL CRuzaSmartDockingManager::Create(CWnd* dockSite) {
    m_pDockSite = dockSite;
    return dockSite != NULL;
}

void CRuzaSmartDockingManager::Start(CWnd* dragged) {
    if (!IsCreated()) {
        return;
    }
    m_pDragged = dragged;
    m_bStarted = TRUE;
    m_nHiliteSideNo = -1;
}

void CRuzaSmartDockingManager::Stop() {
    m_bStarted = FALSE;
    m_bShown = FALSE;
    m_pDragged = NULL;
    m_nHiliteSideNo = -1;
}

void CRuzaSmartDockingManager::SetOuterDockRect(const CRect& rect) {
    if (IsCreated()) {
        m_rectOuter = rect;
    }
}

void CRuzaSmartDockingManager::OnMouseMove(CPoint) {
    // No markers are shown yet, so none is under the cursor.
}
