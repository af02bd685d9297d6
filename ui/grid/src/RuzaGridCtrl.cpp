#include "ui/grid/RuzaGridCtrl.h"

// The record names CWnd as the base.
TAV_IMPLEMENT_RUNTIMECLASS(CRuzaGridCtrl, CWnd, 0xFFFF, nullptr)

CRuzaGridCtrl::CRuzaGridCtrl()
    : m_bFocused(FALSE), m_bControlBarColors(FALSE), m_bGroupStyle(FALSE), m_clrAlternateRow((COLORREF)-1) {
}

CRuzaGridCtrl::~CRuzaGridCtrl() = default;
