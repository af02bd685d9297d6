/*
 * Passes OLE drag and drop over a tab window on to that window. Toolbar buttons dragged in
 * customize mode go to the owner's own handlers, which decide the effect. Other data is refused,
 * but dragging it over a tab activates that tab. Without an owner each handler does nothing, so
 * Register has to come first.
 */
#include "ui/toolbars/RuzaTabDropTarget.h"

#include "ui/toolbars/RuzaBaseTabWnd.h"
#include "ui/toolbars/RuzaToolBar.h"
#include "ui/toolbars/RuzaToolbarButton.h"

BOOL CRuzaTabDropTarget::Register(CRuzaBaseTabWnd* owner) {
    m_pOwner = owner;
    return COleDropTarget::Register(owner);
}

// The format alone is not enough: outside customize mode a dragged toolbar button is treated like
// any foreign data.
BOOL CRuzaTabDropTarget::IsToolbarButtonData(COleDataObject* pDataObject) const {
    return pDataObject != nullptr && CRuzaToolBar::IsCustomizeMode() &&
           pDataObject->IsDataAvailable(CRuzaToolbarButton::GetClipboardFormat());
}

DROPEFFECT CRuzaTabDropTarget::OnDragEnter(CWnd*, COleDataObject* pDataObject, DWORD dwKeyState, CPoint point) {
    if (m_pOwner == nullptr || !IsToolbarButtonData(pDataObject))
        return DROPEFFECT_NONE;
    return m_pOwner->OnDragEnter(pDataObject, dwKeyState, point);
}

DROPEFFECT CRuzaTabDropTarget::OnDragOver(CWnd*, COleDataObject* pDataObject, DWORD dwKeyState, CPoint point) {
    if (m_pOwner == nullptr)
        return DROPEFFECT_NONE;
    if (IsToolbarButtonData(pDataObject))
        return m_pOwner->OnDragOver(pDataObject, dwKeyState, point);
    // Anything else dragged over a tab switches to it, without a notification.
    const int tab = m_pOwner->GetTabFromPoint(point);
    if (tab >= 0 && tab != m_pOwner->GetActiveTab())
        m_pOwner->SetActiveTab(tab);
    return DROPEFFECT_NONE;
}

DROPEFFECT CRuzaTabDropTarget::OnDropEx(CWnd*, COleDataObject* pDataObject, DROPEFFECT dropDefault, DROPEFFECT,
                                        CPoint point) {
    if (m_pOwner == nullptr || !IsToolbarButtonData(pDataObject))
        return DROPEFFECT_NONE;
    // The owner answers yes or no; a yes is reported to the drag source as the default effect, and
    // a refusal as no drop.
    return m_pOwner->OnDrop(pDataObject, dropDefault, point) ? dropDefault : DROPEFFECT_NONE;
}

void CRuzaTabDropTarget::OnDragLeave(CWnd*) {
    if (m_pOwner != nullptr)
        m_pOwner->OnDragLeave();
}
