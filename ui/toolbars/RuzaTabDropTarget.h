// The tab window's OLE drop target: dragging something over a tab switches
// to it; toolbar buttons dragged in customize mode go to the tab window.
#pragma once

#include "afx/oledroptarget.h"

class CRuzaBaseTabWnd;

class CRuzaTabDropTarget : public COleDropTarget {
public:
    CRuzaTabDropTarget() = default;

    BOOL Register(CRuzaBaseTabWnd* owner);

    DROPEFFECT OnDragEnter(CWnd* pWnd, COleDataObject* pDataObject, DWORD dwKeyState, CPoint point) override;
    DROPEFFECT OnDragOver(CWnd* pWnd, COleDataObject* pDataObject, DWORD dwKeyState, CPoint point) override;
    DROPEFFECT OnDropEx(CWnd* pWnd, COleDataObject* pDataObject, DROPEFFECT dropDefault, DROPEFFECT dropList,
                        CPoint point) override;
    void OnDragLeave(CWnd* pWnd) override;

    CRuzaBaseTabWnd* GetOwner() const { return m_pOwner; }

private:
    // Toolbar buttons dragged while the toolbars are customized.
    BOOL IsToolbarButtonData(COleDataObject* pDataObject) const;

    CRuzaBaseTabWnd* m_pOwner = nullptr;
};
