#include "ui/frames/RuzaOleIPFrameWnd.h"

IMPLEMENT_DYNCREATE(CRuzaOleIPFrameWnd, COleIPFrameWnd)

CRuzaOleIPFrameWnd::CRuzaOleIPFrameWnd() {
    m_dockManager.m_pParentWnd = this;
}
