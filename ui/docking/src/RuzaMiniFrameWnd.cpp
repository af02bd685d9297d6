#include "ui/docking/RuzaMiniFrameWnd.h"

#include "ui/toolbars/RuzaBaseControlBar.h"

IMPLEMENT_SERIAL(CRuzaMiniFrameWnd, CWnd, VERSIONABLE_SCHEMA | 2)

BEGIN_MESSAGE_MAP(CRuzaMiniFrameWnd, CWnd)
    ON_WM_CREATE()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CList<HWND, HWND> CRuzaMiniFrameWnd::m_lstFrames;

CRuzaMiniFrameWnd::CRuzaMiniFrameWnd() : m_pDockManager(NULL), m_hWndOwner(NULL), m_nMode(0), m_pHostedBar(NULL) {
}

CRuzaMiniFrameWnd::~CRuzaMiniFrameWnd() = default;

int CRuzaMiniFrameWnd::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    if (CWnd::OnCreate(lpCreateStruct) == -1) {
        return -1;
    }
    m_lstFrames.AddTail(m_hWnd);
    return 0;
}

void CRuzaMiniFrameWnd::OnDestroy() {
    if (POSITION pos = m_lstFrames.Find(m_hWnd)) {
        m_lstFrames.RemoveAt(pos);
    }
    CWnd::OnDestroy();
}

CRuzaBaseControlBar* CRuzaMiniFrameWnd::GetFirstVisibleBar() const {
    CRuzaBaseControlBar* bar = GetControlBar();
    return bar != NULL && bar->GetSafeHwnd() != NULL && bar->IsWindowVisible() ? bar : NULL;
}

BOOL CRuzaMiniFrameWnd::CanBeTabbed() const {
    CRuzaBaseControlBar* bar = GetControlBar();
    return bar != NULL && bar->CanBeAttached();
}

void CRuzaMiniFrameWnd::RedrawAll() {
    for (POSITION pos = m_lstFrames.GetHeadPosition(); pos != NULL;) {
        HWND hwnd = m_lstFrames.GetNext(pos);
        if (CWnd* frame = CWnd::FromHandlePermanent(hwnd)) {
            frame->RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
        }
    }
}
