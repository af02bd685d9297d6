/*
 * Forwards OLE drag events to the owning toolbar, but only for toolbar button data while customize
 * mode is on. Register must run first, since it stores the owner that the handlers use.
 */
#include "ui/toolbars/RuzaToolbarDropTarget.h"

#include "ui/toolbars/RuzaToolBar.h"
#include "ui/toolbars/RuzaToolbarButton.h"

BOOL CRuzaToolbarDropTarget::Register(CRuzaToolBar* owner) {
    m_pOwner = owner;
    return COleDropTarget::Register(owner);
}

// The owner test comes first, so callers may use m_pOwner without checking it once this returns
// TRUE.
BOOL CRuzaToolbarDropTarget::IsButtonDrag(COleDataObject* pDataObject) const {
    return m_pOwner != NULL && CRuzaToolBar::IsCustomizeMode() && pDataObject != NULL &&
           pDataObject->IsDataAvailable(CRuzaToolbarButton::GetClipboardFormat());
}

DROPEFFECT CRuzaToolbarDropTarget::OnDragEnter(CWnd*, COleDataObject* pDataObject, DWORD dwKeyState,
                                               CPoint point) {
    return IsButtonDrag(pDataObject) ? m_pOwner->OnDragEnter(pDataObject, dwKeyState, point) : DROPEFFECT_NONE;
}

// No data object arrives here, so the leave is forwarded without the button test.
void CRuzaToolbarDropTarget::OnDragLeave(CWnd*) {
    if (m_pOwner != NULL)
        m_pOwner->OnDragLeave();
}

DROPEFFECT CRuzaToolbarDropTarget::OnDragOver(CWnd*, COleDataObject* pDataObject, DWORD dwKeyState,
                                              CPoint point) {
    return IsButtonDrag(pDataObject) ? m_pOwner->OnDragOver(pDataObject, dwKeyState, point) : DROPEFFECT_NONE;
}

DROPEFFECT CRuzaToolbarDropTarget::OnDropEx(CWnd*, COleDataObject* pDataObject, DROPEFFECT dropDefault, DROPEFFECT,
                                            CPoint point) {
    if (IsButtonDrag(pDataObject) && m_pOwner->OnDrop(pDataObject, dropDefault, point))
        return dropDefault;
    // DROPEFFECT_NONE ends the drop here; MFC would go on to OnDrop only for -1.
    return DROPEFFECT_NONE;
}
