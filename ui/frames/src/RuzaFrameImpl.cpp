#include "ui/frames/RuzaFrameImpl.h"

CList<CFrameWnd*, CFrameWnd*> CRuzaFrameImpl::m_lstFrames;
CFrameWnd* CRuzaFrameImpl::m_pActiveFrame = NULL;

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
    if (m_pActiveFrame == m_pFrame) {
        m_pActiveFrame = NULL;
    }
}
