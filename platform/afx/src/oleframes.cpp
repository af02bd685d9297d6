/*
 * Lets an in-place frame work inside a container window that belongs to other code in the same
 * process. ActivateInPlace wraps the container's handle in a COleCntrFrameWnd and puts AfxWndProc
 * in place of the window's procedure; messages the wrapper does not handle go back to the saved
 * procedure through its DefWindowProc. DeactivateInPlace undoes this, and also serves as the
 * clean-up for a failed activation and for the destructor.
 */
#include "afx/oleframes.h"

IMPLEMENT_DYNCREATE(COleIPFrameWnd, CFrameWnd)
IMPLEMENT_DYNCREATE(COleDocIPFrameWnd, COleIPFrameWnd)
IMPLEMENT_DYNAMIC(COleCntrFrameWnd, CFrameWnd)
// In-place activation in one process
IMPLEMENT_DYNAMIC(COleDocument, CDocument)
IMPLEMENT_DYNAMIC(COleServerDoc, COleDocument)

COleIPFrameWnd::~COleIPFrameWnd() {
    DeactivateInPlace();
}

BOOL COleIPFrameWnd::ActivateInPlace(HWND hwndContainer, LPOLEINPLACEFRAME lpFrame) {
    // Refused when already active, when the handle is no window, or when a permanent CWnd already
    // owns it, since a handle can map to just one such object.
    if (m_pMainFrame != nullptr || !::IsWindow(hwndContainer) || CWnd::FromHandlePermanent(hwndContainer) != nullptr)
        return FALSE;
    auto* wrapper = new COleCntrFrameWnd(this);
    // Attached before the procedure is swapped, so AfxWndProc finds the wrapper from the first
    // message on.
    wrapper->Attach(hwndContainer);
    m_pMainFrame = wrapper;
    m_hWndContainer = hwndContainer;
    m_lpFrame = lpFrame;
    // The container's messages reach whichever wrapper object holds the
    // window (AfxWndProc finds it); what the wrapper leaves goes on to the
    // window's own procedure.
    m_pfnContainerProc = (WNDPROC)::SetWindowLongPtrW(hwndContainer, GWLP_WNDPROC, (LONG_PTR)&AfxWndProc);
    if (!OnCreateControlBars(m_pMainFrame, m_pDocFrame)) {
        DeactivateInPlace();
        return FALSE;
    }
    return TRUE;
}

void COleIPFrameWnd::DeactivateInPlace() {
    if (m_pMainFrame == nullptr) return;
    COleCntrFrameWnd* wrapper = m_pMainFrame;
    // Cleared first, so a nested call returns at the top instead of deleting the wrapper twice.
    m_pMainFrame = nullptr;
    delete wrapper;  // lets the window go
    delete m_pDocFrame;
    m_pDocFrame = nullptr;
    // The old procedure is put back only while AfxWndProc is still the current one; a procedure
    // installed on top later is not overwritten.
    if (::IsWindow(m_hWndContainer) && m_pfnContainerProc != nullptr &&
        (WNDPROC)::GetWindowLongPtrW(m_hWndContainer, GWLP_WNDPROC) == &AfxWndProc)
        ::SetWindowLongPtrW(m_hWndContainer, GWLP_WNDPROC, (LONG_PTR)m_pfnContainerProc);
    m_pfnContainerProc = nullptr;
    m_hWndContainer = nullptr;
    m_lpFrame = nullptr;
}

COleCntrFrameWnd::~COleCntrFrameWnd() {
    // Without this the base destructor would destroy a window that belongs to the container.
    Detach();
}

LRESULT COleCntrFrameWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    WNDPROC proc = m_pInPlaceFrame != nullptr ? m_pInPlaceFrame->GetContainerWndProc() : nullptr;
    // Calling AfxWndProc from here would lead straight back to this wrapper and recurse, so that
    // case goes to the base class.
    if (proc != nullptr && proc != &AfxWndProc && m_hWnd != nullptr)
        return ::CallWindowProcW(proc, m_hWnd, message, wParam, lParam);
    return CFrameWnd::DefWindowProc(message, wParam, lParam);
}
