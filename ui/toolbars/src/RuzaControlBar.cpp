#include "ui/toolbars/RuzaControlBar.h"

IMPLEMENT_DYNCREATE(CRuzaControlBar, CRuzaBaseControlBar)

CRuzaControlBar::CRuzaControlBar() : m_pParentDockBar(NULL), m_bOnGlass(FALSE), m_sizeMin(1, 1) {
}

CRuzaControlBar::~CRuzaControlBar() = default;
