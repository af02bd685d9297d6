#include "ui/frames/RuzaOleIPFrameWnd.h"

#include "ui/toolbars/RuzaBarGlobals.h"

IMPLEMENT_DYNCREATE(CRuzaOleIPFrameWnd, COleIPFrameWnd)

CRuzaOleIPFrameWnd::CRuzaOleIPFrameWnd() {
    m_dockManager.m_pParentWnd = this;
}

BEGIN_MESSAGE_MAP(CRuzaOleIPFrameWnd, COleIPFrameWnd)
    ON_REGISTERED_MESSAGE(VERUDAVODU_POPUPMENU, &CRuzaOleIPFrameWnd::OnToolbarContextMenu)
END_MESSAGE_MAP()
