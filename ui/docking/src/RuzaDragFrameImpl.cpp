#include "ui/docking/RuzaDragFrameImpl.h"

#include "afx/wnd.h"

void CRuzaDragFrameImpl::StartDrawDragFrame() {
    ::GetCursorPos(&m_ptHot);
    m_rectDrag.SetRectEmpty();
    if (m_pDraggedWnd != nullptr && m_pDraggedWnd->GetSafeHwnd() != NULL)
        m_pDraggedWnd->GetWindowRect(m_rectDrag);
    m_bDragStarted = TRUE;
}

void CRuzaDragFrameImpl::MoveDragFrame(BOOL) {
    if (!m_bDragStarted)
        StartDrawDragFrame();
    CPoint cursor;
    ::GetCursorPos(&cursor);
    m_rectDrag.OffsetRect(cursor - m_ptHot);
    m_ptHot = cursor;
}

void CRuzaDragFrameImpl::EndDrawDragFrame(BOOL reset) {
    m_bDragStarted = FALSE;
    m_nInsertedTabID = -1;
    if (reset)
        m_rectDrag.SetRectEmpty();
}
