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
    // The default effect when the toolbar takes the drop; none otherwise,
    // so that the source keeps a button the target refused.
    DROPEFFECT OnDropEx(CWnd* pWnd, COleDataObject* pDataObject, DROPEFFECT dropDefault, DROPEFFECT dropList,
                        CPoint point) override;

private:
    BOOL IsButtonDrag(COleDataObject* pDataObject) const;

    CRuzaToolBar* m_pOwner;
};
