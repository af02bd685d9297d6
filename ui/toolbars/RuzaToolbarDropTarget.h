// A toolbar's OLE drop target: buttons dragged in customize mode reach the
// bar through it.
#pragma once

#include "afx/oledroptarget.h"

class CRuzaToolBar;

class CRuzaToolbarDropTarget : public COleDropTarget {
public:
    CRuzaToolbarDropTarget() : m_pOwner(NULL) {}
    ~CRuzaToolbarDropTarget() override = default;

    // Remembers the toolbar and registers its window; the platform's answer.
    BOOL Register(CRuzaToolBar* owner);

    // A drag of a button (the button clipboard format) in customize mode
    // goes to the toolbar; anything else is refused.
    DROPEFFECT OnDragEnter(CWnd* pWnd, COleDataObject* pDataObject, DWORD dwKeyState, CPoint point) override;
    void OnDragLeave(CWnd* pWnd) override;
    DROPEFFECT OnDragOver(CWnd* pWnd, COleDataObject* pDataObject, DWORD dwKeyState, CPoint point) override;
    BOOL OnDrop(CWnd* pWnd, COleDataObject* pDataObject, DROPEFFECT dropEffect, CPoint point) override;

private:
    BOOL IsButtonDrag(COleDataObject* pDataObject) const;

    CRuzaToolBar* m_pOwner;
};
