#include "ui/frames/RuzaOleDocIPFrameWnd.h"

IMPLEMENT_DYNCREATE(CRuzaOleDocIPFrameWnd, COleDocIPFrameWnd)

CRuzaOleDocIPFrameWnd::CRuzaOleDocIPFrameWnd() {
    m_dockManager.m_pParentWnd = this;
}
