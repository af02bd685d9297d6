// The drag source: the wait before a drag starts and the default answers
// during it.
#include "afx/oledropsource.h"

#include "afx/wnd.h"

IMPLEMENT_DYNAMIC(COleDropSource, CCmdTarget)

BEGIN_INTERFACE_MAP(COleDropSource, CCmdTarget)
    INTERFACE_PART(COleDropSource, IID_IDropSource, DropSource)
END_INTERFACE_MAP()

UINT COleDropSource::nDragDelay = DD_DEFDRAGDELAY;

// Until OnBeginDrag picks a pair, the left button drops and the right one cancels.
COleDropSource::COleDropSource() : m_dwButtonCancel(MK_RBUTTON), m_dwButtonDrop(MK_LBUTTON) {}

// Cancel is tested before drop, so it wins when both apply. With the default pair, a state of
// MK_LBUTTON | MK_RBUTTON cancels, MK_LBUTTON alone goes on, and no button at all drops.
SCODE COleDropSource::QueryContinueDrag(BOOL bEscapePressed, DWORD dwKeyState) {
    if (bEscapePressed || (dwKeyState & m_dwButtonCancel) != 0) return DRAGDROP_S_CANCEL;
    if ((dwKeyState & m_dwButtonDrop) == 0) return DRAGDROP_S_DROP;
    return S_OK;
}

SCODE COleDropSource::GiveFeedback(DROPEFFECT) { return DRAGDROP_S_USEDEFAULTCURSORS; }

// Runs its own message loop until the pointer leaves m_rectStartDrag, the delay runs out or the
// wait is given up. TRUE means a drag should start; with neither button down it returns at once,
// before capture or timer is taken.
BOOL COleDropSource::OnBeginDrag(CWnd* pWnd) {
    m_bDragStarted = FALSE;
    // The button held now drags; the other one cancels.
    DWORD keys = ::TavDragKeyState();
    if (keys & MK_LBUTTON) {
        m_dwButtonDrop = MK_LBUTTON;
        m_dwButtonCancel = MK_RBUTTON;
    } else if (keys & MK_RBUTTON) {
        m_dwButtonDrop = MK_RBUTTON;
        m_dwButtonCancel = MK_LBUTTON;
    } else {
        return FALSE;
    }
    HWND hWnd = AfxHwndOf(pWnd);
    if (hWnd != nullptr) ::SetCapture(hWnd);
    // A timer without a window posts WM_TIMER with a null hwnd, so the loop below recognises it by
    // the id returned here.
    UINT_PTR timer = ::SetTimer(nullptr, 0, nDragDelay, nullptr);
    BOOL bStart = FALSE;
    for (bool bWaiting = true; bWaiting;) {
        MSG msg;
        if (!::TavGetModalMessage(&msg)) {
            bWaiting = false;
        } else if (::TavIsMouseMessage(msg.message)) {
            // msg.pt is in screen coordinates, so m_rectStartDrag must be too. PtInRect is false
            // for an empty rectangle, which makes the first mouse message with the button held
            // start the drag.
            bStart = !m_rectStartDrag.PtInRect(msg.pt);
            // Released first, or moved out with the button held.
            if ((::TavDragKeyState() & m_dwButtonDrop) == 0) bStart = FALSE;
            bWaiting = !bStart && (::TavDragKeyState() & m_dwButtonDrop) != 0;
        } else if (msg.message >= WM_KEYFIRST && msg.message <= WM_KEYLAST) {
            // Keyboard messages are swallowed during the wait; Escape ends it with bStart still
            // FALSE.
            if (msg.message == WM_KEYDOWN && msg.wParam == VK_ESCAPE) bWaiting = false;
        } else if (msg.message == WM_TIMER && msg.hwnd == nullptr && msg.wParam == timer) {
            bStart = TRUE;  // held long enough
            bWaiting = false;
        } else {
            ::TranslateMessage(&msg);
            ::DispatchMessageW(&msg);
            if (hWnd != nullptr && ::GetCapture() != hWnd) bWaiting = false;  // someone took the mouse
        }
    }
    ::KillTimer(nullptr, timer);
    // The capture is given back only if it is still ours, so a window that took it meanwhile keeps
    // it.
    if (hWnd != nullptr && ::GetCapture() == hWnd) ::ReleaseCapture();
    m_bDragStarted = bStart;
    return bStart;
}

// ---------------------------------------------------------------- IDropSource
IMPLEMENT_EXTERNAL_IUNKNOWN(COleDropSource, DropSource)
STDMETHODIMP COleDropSource::XDropSource::QueryContinueDrag(BOOL fEscapePressed, DWORD grfKeyState) {
    METHOD_PROLOGUE_EX(COleDropSource, DropSource)
    return pThis->QueryContinueDrag(fEscapePressed, grfKeyState);
}
STDMETHODIMP COleDropSource::XDropSource::GiveFeedback(DWORD dwEffect) {
    METHOD_PROLOGUE_EX(COleDropSource, DropSource)
    return pThis->GiveFeedback(dwEffect);
}
