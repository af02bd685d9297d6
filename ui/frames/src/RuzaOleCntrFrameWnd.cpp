#include "ui/frames/RuzaOleCntrFrameWnd.h"

IMPLEMENT_DYNCREATE(CRuzaOleCntrFrameWnd, COleCntrFrameWnd)

CRuzaOleCntrFrameWnd::CRuzaOleCntrFrameWnd() {
    m_dockManager.m_pParentWnd = this;
}
