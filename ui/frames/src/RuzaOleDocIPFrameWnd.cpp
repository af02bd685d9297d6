#include "ui/frames/RuzaOleDocIPFrameWnd.h"

#include "ui/toolbars/RuzaBarGlobals.h"

IMPLEMENT_DYNCREATE(CRuzaOleDocIPFrameWnd, COleDocIPFrameWnd)

CRuzaOleDocIPFrameWnd::CRuzaOleDocIPFrameWnd() {
    m_dockManager.m_pParentWnd = this;
}

BEGIN_MESSAGE_MAP(CRuzaOleDocIPFrameWnd, COleDocIPFrameWnd)
    ON_REGISTERED_MESSAGE(VERUDAVODU_POPUPMENU, &CRuzaOleDocIPFrameWnd::OnToolbarContextMenu)
END_MESSAGE_MAP()
