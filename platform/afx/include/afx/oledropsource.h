// The source's side of a drag: when it starts, when it ends, its cursor.
#pragma once

#include "afx/cmdtarget.h"
#include "ole/dragdrop.h"

class CWnd;

class COleDropSource : public CCmdTarget {
    DECLARE_DYNAMIC(COleDropSource)
public:
    COleDropSource();

    // Esc or the other mouse button cancels; releasing the dragging button
    // drops; otherwise the drag goes on.
    virtual SCODE QueryContinueDrag(BOOL bEscapePressed, DWORD dwKeyState);
    // DRAGDROP_S_USEDEFAULTCURSORS: the platform's drag cursors.
    virtual SCODE GiveFeedback(DROPEFFECT dropEffect);
    // Waits, with the mouse captured for pWnd, until the pointer leaves
    // m_rectStartDrag or rests for nDragDelay ms (TRUE: the drag starts),
    // or the button comes up or Esc is pressed (FALSE). FALSE as well when
    // no mouse button is down.
    virtual BOOL OnBeginDrag(CWnd* pWnd);

    CRect m_rectStartDrag;   // screen coordinates
    BOOL m_bDragStarted = FALSE;
    DWORD m_dwButtonCancel;  // MK_ bits
    DWORD m_dwButtonDrop;
    static UINT nDragDelay;  // ms

    BEGIN_INTERFACE_PART(DropSource, IDropSource)
        STDMETHOD(QueryContinueDrag)(BOOL fEscapePressed, DWORD grfKeyState) override;
        STDMETHOD(GiveFeedback)(DWORD dwEffect) override;
    END_INTERFACE_PART(DropSource)
    DECLARE_INTERFACE_MAP()
};
