/*
 * Passes the OLE drag-and-drop calls for a window on to the grid it belongs to. Register stores
 * the grid and registers its window; the callbacks then hand over data, keys and point, and
 * without a grid they answer DROPEFFECT_NONE.
 */
#include "ui/grid/RuzaGridCtrlDropTarget.h"

#include "ui/grid/RuzaGridCtrl.h"

BOOL CRuzaGridCtrlDropTarget::Register(CRuzaGridCtrl* pOwner) {
    // Stored before registering, so the first callback already finds it.
    m_pOwner = pOwner;
    return COleDropTarget::Register(pOwner);
}

DROPEFFECT CRuzaGridCtrlDropTarget::OnDragEnter(CWnd*, COleDataObject* pDataObject, DWORD dwKeyState, CPoint point) {
    return m_pOwner != NULL ? m_pOwner->OnDragEnter(pDataObject, dwKeyState, point) : DROPEFFECT_NONE;
}

void CRuzaGridCtrlDropTarget::OnDragLeave(CWnd*) {
    if (m_pOwner != NULL) m_pOwner->OnDragLeave();
}

DROPEFFECT CRuzaGridCtrlDropTarget::OnDragOver(CWnd*, COleDataObject* pDataObject, DWORD dwKeyState, CPoint point) {
    return m_pOwner != NULL ? m_pOwner->OnDragOver(pDataObject, dwKeyState, point) : DROPEFFECT_NONE;
}

DROPEFFECT CRuzaGridCtrlDropTarget::OnDragScroll(CWnd*, DWORD dwKeyState, CPoint point) {
    return m_pOwner != NULL ? m_pOwner->OnDragScroll(dwKeyState, point) : DROPEFFECT_NONE;
}

DROPEFFECT CRuzaGridCtrlDropTarget::OnDropEx(CWnd*, COleDataObject* pDataObject, DROPEFFECT dropDefault, DROPEFFECT,
                                              CPoint point) {
    // Any answer but -1 keeps MFC from calling OnDrop as well.
    if (m_pOwner == NULL || !m_pOwner->OnDrop(pDataObject, dropDefault, point)) return DROPEFFECT_NONE;
    return dropDefault;
}
