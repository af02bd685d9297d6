// The grid's OLE drop target: passes the drag's events on to its grid.
#pragma once

#include "afx/oledroptarget.h"

class CRuzaGridCtrl;

class CRuzaGridCtrlDropTarget : public COleDropTarget {
public:
    CRuzaGridCtrlDropTarget() : m_pOwner(NULL) {}
    ~CRuzaGridCtrlDropTarget() override = default;

    // Remembers the grid and registers its window as a drop target.
    BOOL Register(CRuzaGridCtrl* pOwner);

    DROPEFFECT OnDragEnter(CWnd* pWnd, COleDataObject* pDataObject, DWORD dwKeyState, CPoint point) override;
    void OnDragLeave(CWnd* pWnd) override;
    DROPEFFECT OnDragOver(CWnd* pWnd, COleDataObject* pDataObject, DWORD dwKeyState, CPoint point) override;
    // The grid's OnDrop with the effect last answered: that effect when it
    // took the data, else none.
    DROPEFFECT OnDropEx(CWnd* pWnd, COleDataObject* pDataObject, DROPEFFECT dropDefault, DROPEFFECT dropList,
                        CPoint point) override;
    DROPEFFECT OnDragScroll(CWnd* pWnd, DWORD dwKeyState, CPoint point) override;

private:
    CRuzaGridCtrl* m_pOwner;
};
