#include "ui/frames/RuzaFrameImpl.h"

#include "afx/wnd.h"

// The frame list is made with the bar layer's shared objects.

CRuzaFrameImpl::CRuzaFrameImpl(CFrameWnd* frame)
    : m_pFrame(frame), m_pDockManager(NULL), m_pRibbonBar(NULL), m_bFullScreen(FALSE) {
    if (frame != NULL) {
        m_lstFrames.AddTail(frame);
    }
}

CRuzaFrameImpl::~CRuzaFrameImpl() {
    if (POSITION pos = m_lstFrames.Find(m_pFrame)) {
        m_lstFrames.RemoveAt(pos);
    }
}

BOOL CRuzaFrameImpl::IsUserDefinedToolbar(const CWnd* pBar) const {
    if (pBar == NULL || pBar->GetSafeHwnd() == NULL || m_uiUserToolbarFirst == (UINT)-1 ||
        m_uiUserToolbarLast == (UINT)-1)
        return FALSE;
    const UINT id = (UINT)pBar->GetDlgCtrlID();
    return id >= m_uiUserToolbarFirst && id <= m_uiUserToolbarLast;
}
