// A window's drop target: registration, the drag's events handed to the
// virtual operations, and the scrolling of views during a drag.
#include "afx/oledroptarget.h"

#include "afx/scrollview.h"

IMPLEMENT_DYNAMIC(COleDropTarget, CCmdTarget)

BEGIN_INTERFACE_MAP(COleDropTarget, CCmdTarget)
    INTERFACE_PART(COleDropTarget, IID_IDropTarget, DropTarget)
END_INTERFACE_MAP()

int COleDropTarget::nScrollInset = DD_DEFSCROLLINSET;
// Milliseconds the pointer must stay in the edge strip before the first scroll.
int COleDropTarget::nScrollDelay = DD_DEFSCROLLDELAY;
// Milliseconds between the scrolls that follow the first.
int COleDropTarget::nScrollInterval = DD_DEFSCROLLINTERVAL;

COleDropTarget::COleDropTarget() = default;

// m_pbAlive points at a local flag of an Answer call still on the stack. Clearing it tells that
// call to return without touching the members again.
COleDropTarget::~COleDropTarget() {
    if (m_pbAlive != nullptr) *m_pbAlive = FALSE;  // a handler is deleting us
    Revoke();
}

// A target serves one window at a time: a second call fails until Revoke has cleared m_hWnd. The
// members change only after RegisterDragDrop succeeds, so a failed call leaves the target as it
// was.
BOOL COleDropTarget::Register(CWnd* pWnd) {
    if (pWnd == nullptr || pWnd->m_hWnd == nullptr || m_hWnd != nullptr) return FALSE;
    if (FAILED(::RegisterDragDrop(pWnd->m_hWnd, &m_xDropTarget))) return FALSE;
    m_hWnd = pWnd->m_hWnd;
    // The window object revokes the target when the window goes; a
    // temporary object lives too short for that, so its owner must.
    if (CWnd::FromHandlePermanent(m_hWnd) == pWnd) {
        m_pRegisteredWnd = pWnd;
        pWnd->m_pDropTarget = this;
    }
    return TRUE;
}

void COleDropTarget::Revoke() {
    if (m_hWnd == nullptr) return;
    HWND hWnd = m_hWnd;
    // Cleared before the calls below, so a nested or repeated Revoke, such as the destructor's,
    // returns at once.
    m_hWnd = nullptr;
    if (m_pRegisteredWnd != nullptr && m_pRegisteredWnd->m_pDropTarget == this) m_pRegisteredWnd->m_pDropTarget = nullptr;
    m_pRegisteredWnd = nullptr;
    EndDrag();
    ::RevokeDragDrop(hWnd);
}

// Returns the target to its state between drags. It is also called when no drag is running, where
// it just resets the values.
void COleDropTarget::EndDrag() {
    if (m_lpDataObject != nullptr) {
        LPDATAOBJECT p = m_lpDataObject;
        // The member is emptied before Release, so code run by the release finds no stale pointer
        // here.
        m_lpDataObject = nullptr;
        p->Release();
    }
    m_dropEffectLast = DROPEFFECT_NONE;
    // 0xFFFF means no scroll direction is in force, so the next drag into an edge waits the full
    // nScrollDelay again.
    m_nTimerID = 0xFFFF;
}

// OLE passes screen coordinates, while the handlers and the scroll test work in client
// coordinates.
CPoint COleDropTarget::ClientPoint(POINTL pt) const {
    CPoint point(pt.x, pt.y);
    ::ScreenToClient(m_hWnd, &point);
    return point;
}

DROPEFFECT COleDropTarget::OnDragEnter(CWnd*, COleDataObject*, DWORD, CPoint) { return DROPEFFECT_NONE; }
DROPEFFECT COleDropTarget::OnDragOver(CWnd*, COleDataObject*, DWORD, CPoint) { return DROPEFFECT_NONE; }
BOOL COleDropTarget::OnDrop(CWnd*, COleDataObject*, DROPEFFECT, CPoint) { return FALSE; }
// -1 means "not handled" and makes Drop fall back to OnDrop. An override that returns another
// value, DROPEFFECT_NONE included, settles the drop itself.
DROPEFFECT COleDropTarget::OnDropEx(CWnd*, COleDataObject*, DROPEFFECT, DROPEFFECT, CPoint) { return (DROPEFFECT)-1; }
void COleDropTarget::OnDragLeave(CWnd*) {}

// Scrolls a CScrollView while the pointer rests near an edge. There is no timer behind it: the
// elapsed time is checked on each call, so the pace depends on how often DragEnter and DragOver
// arrive.
DROPEFFECT COleDropTarget::OnDragScroll(CWnd* pWnd, DWORD dwKeyState, CPoint point) {
    CScrollView* pView = DYNAMIC_DOWNCAST(CScrollView, pWnd);
    if (pView == nullptr) return DROPEFFECT_NONE;
    // Within the inset of an edge the view scrolls towards that edge.
    CRect rect;
    pView->GetClientRect(&rect);
    CRect inner = rect;
    inner.InflateRect(-nScrollInset, -nScrollInset);
    UINT nCode = 0xFFFF;
    // With an inset of 11 and a client area of 200 by 100, inner runs from (11,11) to (189,89).
    // The point (195,50) is in the strip and gives horz SB_LINEDOWN (1) and vert 0xFF, so nCode is
    // 0xFF01. In a corner both bytes are set and the view scrolls diagonally.
    if (rect.PtInRect(point) && !inner.PtInRect(point)) {
        BYTE horz = 0xFF, vert = 0xFF;
        if (point.x < inner.left) horz = SB_LINEUP;
        else if (point.x >= inner.right) horz = SB_LINEDOWN;
        if (point.y < inner.top) vert = SB_LINEUP;
        else if (point.y >= inner.bottom) vert = SB_LINEDOWN;
        nCode = MAKEWORD(horz, vert);
        // The FALSE asks whether the view could scroll that way without moving it.
        if (!pView->OnScroll(nCode, 0, FALSE)) nCode = 0xFFFF;  // nothing more that way
    }
    if (nCode == 0xFFFF) {
        m_nTimerID = 0xFFFF;
        return DROPEFFECT_NONE;
    }
    DWORD now = ::GetTickCount();
    // A new direction restarts the wait with the longer first delay. Staying in the same strip
    // keeps the running count.
    if (nCode != m_nTimerID) {
        m_dwLastTick = now;
        m_nScrollDelay = (UINT)nScrollDelay;
    }
    // The unsigned difference stays right when the tick count wraps: from 0xFFFFFFF0 to 0x00000010
    // is 32 ms.
    if (now - m_dwLastTick >= m_nScrollDelay) {
        pView->OnScroll(nCode, 0, TRUE);
        m_dwLastTick = now;
        m_nScrollDelay = (UINT)nScrollInterval;
    }
    m_nTimerID = nCode;
    // The scroll bit is returned even while the delay is still running, so Answer bypasses the
    // drag handlers for as long as the pointer is in a strip that can scroll.
    return DROPEFFECT_SCROLL | ((dwKeyState & MK_CONTROL) ? DROPEFFECT_COPY : DROPEFFECT_MOVE);
}

// Common path of DragEnter and DragOver: scrolling is tried first, then the matching handler, and
// the answer is cut down to what the source allows.
DROPEFFECT COleDropTarget::Answer(BOOL bEnter, DWORD dwKeyState, POINTL pt, DWORD dwAllowed) {
    CWnd* pWnd = CWnd::FromHandle(m_hWnd);
    CPoint point = ClientPoint(pt);
    COleDataObject dataObject;
    // FALSE leaves the reference with m_lpDataObject, so the local wrapper does not release it on
    // the way out.
    dataObject.Attach(m_lpDataObject, FALSE);
    // The handlers may take the window, and this target, with them.
    BOOL bAlive = TRUE;
    m_pbAlive = &bAlive;
    DROPEFFECT effect = OnDragScroll(pWnd, dwKeyState, point);
    // bAlive is tested here as well, since OnDragScroll is virtual and may already have deleted
    // this object.
    if (bAlive && !(effect & DROPEFFECT_SCROLL))
        effect = bEnter ? OnDragEnter(pWnd, &dataObject, dwKeyState, point)
                        : OnDragOver(pWnd, &dataObject, dwKeyState, point);
    // If the target is gone, m_pbAlive and m_dropEffectLast are gone too, so this return must come
    // before both are written.
    if (!bAlive) return DROPEFFECT_NONE;
    m_pbAlive = nullptr;
    // Kept because Drop derives its default effect from the last answer given.
    m_dropEffectLast = ::TavAllowedDropEffect(effect, dwAllowed);
    return m_dropEffectLast;
}

// ---------------------------------------------------------------- IDropTarget
IMPLEMENT_EXTERNAL_IUNKNOWN(COleDropTarget, DropTarget)

STDMETHODIMP COleDropTarget::XDropTarget::DragEnter(IDataObject* pDataObj, DWORD grfKeyState, POINTL pt,
                                                    DWORD* pdwEffect) {
    METHOD_PROLOGUE_EX(COleDropTarget, DropTarget)
    if (pdwEffect == nullptr) return E_INVALIDARG;
    // On entry *pdwEffect holds the effects the source allows. It is saved before being
    // overwritten with DROPEFFECT_NONE, which is what the error returns below leave behind.
    DWORD allowed = *pdwEffect;
    *pdwEffect = DROPEFFECT_NONE;
    if (pDataObj == nullptr) return E_INVALIDARG;
    if (pThis->m_hWnd == nullptr) return E_UNEXPECTED;
    // Lets go of a data object left from a drag that ended without DragLeave or Drop.
    pThis->EndDrag();
    // This reference lasts for the whole drag; EndDrag releases it.
    pDataObj->AddRef();
    pThis->m_lpDataObject = pDataObj;
    *pdwEffect = pThis->Answer(TRUE, grfKeyState, pt, allowed);
    return S_OK;
}

STDMETHODIMP COleDropTarget::XDropTarget::DragOver(DWORD grfKeyState, POINTL pt, DWORD* pdwEffect) {
    METHOD_PROLOGUE_EX(COleDropTarget, DropTarget)
    if (pdwEffect == nullptr) return E_INVALIDARG;
    DWORD allowed = *pdwEffect;
    *pdwEffect = DROPEFFECT_NONE;
    if (pThis->m_lpDataObject == nullptr || pThis->m_hWnd == nullptr) return E_UNEXPECTED;  // no DragEnter
    *pdwEffect = pThis->Answer(FALSE, grfKeyState, pt, allowed);
    return S_OK;
}

STDMETHODIMP COleDropTarget::XDropTarget::DragLeave() {
    METHOD_PROLOGUE_EX(COleDropTarget, DropTarget)
    if (pThis->m_lpDataObject == nullptr) return S_OK;
    // The window is looked up and the drag state cleared before the handler runs, as nothing may
    // be read from pThis after it.
    CWnd* pWnd = CWnd::FromHandle(pThis->m_hWnd);
    pThis->EndDrag();
    pThis->OnDragLeave(pWnd);  // the handler may take the window, and this target, with it
    return S_OK;
}

STDMETHODIMP COleDropTarget::XDropTarget::Drop(IDataObject* pDataObj, DWORD, POINTL pt, DWORD* pdwEffect) {
    METHOD_PROLOGUE_EX(COleDropTarget, DropTarget)
    if (pdwEffect == nullptr) return E_INVALIDARG;
    // The list of allowed effects, saved before the output is reset. It limits both the default
    // effect and the final result.
    DROPEFFECT dropList = *pdwEffect;
    *pdwEffect = DROPEFFECT_NONE;
    if (pDataObj == nullptr) return E_INVALIDARG;
    if (pThis->m_hWnd == nullptr) return E_UNEXPECTED;
    CWnd* pWnd = CWnd::FromHandle(pThis->m_hWnd);
    CPoint point = pThis->ClientPoint(pt);
    // The effect the target gave last, as far as the source allows it.
    DROPEFFECT dropDefault = ::TavAllowedDropEffect(pThis->m_dropEffectLast, dropList) & ~DROPEFFECT_SCROLL;
    pThis->EndDrag();  // nothing of this object is touched after the handlers
    COleDataObject dataObject;
    // The wrapper uses the caller's pDataObj, because EndDrag has just released the one held since
    // DragEnter.
    dataObject.Attach(pDataObj, FALSE);
    // OnDropEx gets the first chance. On -1, OnDrop decides by TRUE or FALSE whether dropDefault
    // or DROPEFFECT_NONE is reported.
    DROPEFFECT effect = pThis->OnDropEx(pWnd, &dataObject, dropDefault, dropList, point);
    if (effect == (DROPEFFECT)-1)
        effect = pThis->OnDrop(pWnd, &dataObject, dropDefault, point) ? dropDefault : DROPEFFECT_NONE;
    *pdwEffect = ::TavAllowedDropEffect(effect, dropList) & ~DROPEFFECT_SCROLL;
    return S_OK;
}
