// A window's side of drops: the drop target registered for it hands the
// drag's events to virtual operations with the data object attached and
// the point in the window's client coordinates.
#pragma once

#include "afx/oledataobject.h"
#include "afx/wnd.h"
#include "ole/dragdrop.h"

class COleDropTarget : public CCmdTarget {
    DECLARE_DYNAMIC(COleDropTarget)
public:
    COleDropTarget();
    ~COleDropTarget() override;

    // FALSE when the window has none, this target is registered already,
    // or the platform refuses (no OLE on the thread, a target there).
    BOOL Register(CWnd* pWnd);
    // The window stops taking drops (also when the window or the target goes).
    virtual void Revoke();

    // A drag comes in, moves (or rests) over the window, goes, or drops.
    // The answers are the effect the drop would have; the base takes
    // nothing. A drop first goes to OnDropEx with the effect last answered
    // and the effects the source allows; (DROPEFFECT)-1 from it passes
    // the drop to OnDrop, whose TRUE gives that effect.
    virtual DROPEFFECT OnDragEnter(CWnd* pWnd, COleDataObject* pDataObject, DWORD dwKeyState, CPoint point);
    virtual DROPEFFECT OnDragOver(CWnd* pWnd, COleDataObject* pDataObject, DWORD dwKeyState, CPoint point);
    virtual BOOL OnDrop(CWnd* pWnd, COleDataObject* pDataObject, DROPEFFECT dropEffect, CPoint point);
    virtual DROPEFFECT OnDropEx(CWnd* pWnd, COleDataObject* pDataObject, DROPEFFECT dropDefault,
                                DROPEFFECT dropList, CPoint point);
    virtual void OnDragLeave(CWnd* pWnd);
    // Asked before OnDragEnter and OnDragOver: an answer with
    // DROPEFFECT_SCROLL is the answer and the other is not asked. The base
    // scrolls a CScrollView whose pointer rests within nScrollInset of its
    // edge: after nScrollDelay ms, then every nScrollInterval ms.
    virtual DROPEFFECT OnDragScroll(CWnd* pWnd, DWORD dwKeyState, CPoint point);

    static int nScrollInset;
    static int nScrollDelay;
    static int nScrollInterval;

    BEGIN_INTERFACE_PART(DropTarget, IDropTarget)
        STDMETHOD(DragEnter)(IDataObject* pDataObj, DWORD grfKeyState, POINTL pt, DWORD* pdwEffect) override;
        STDMETHOD(DragOver)(DWORD grfKeyState, POINTL pt, DWORD* pdwEffect) override;
        STDMETHOD(DragLeave)() override;
        STDMETHOD(Drop)(IDataObject* pDataObj, DWORD grfKeyState, POINTL pt, DWORD* pdwEffect) override;
    END_INTERFACE_PART(DropTarget)
    DECLARE_INTERFACE_MAP()

protected:
    // Answers a DragEnter or DragOver.
    DROPEFFECT Answer(BOOL bEnter, DWORD dwKeyState, POINTL pt, DWORD dwAllowed);
    CPoint ClientPoint(POINTL pt) const;
    void EndDrag();

    HWND m_hWnd = nullptr;               // the window registered
    CWnd* m_pRegisteredWnd = nullptr;
    LPDATAOBJECT m_lpDataObject = nullptr;  // the drag's data, from DragEnter to DragLeave or Drop
    DROPEFFECT m_dropEffectLast = DROPEFFECT_NONE;
    // Drag scrolling: the scroll code last asked for (0xFFFF: none), when
    // the last step was taken and how long until the next.
    UINT m_nTimerID = 0xFFFF;
    DWORD m_dwLastTick = 0;
    UINT m_nScrollDelay = 0;

private:
    BOOL* m_pbAlive = nullptr;  // cleared when the object goes during a handler
};
