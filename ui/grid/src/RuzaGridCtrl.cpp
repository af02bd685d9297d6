#include "ui/grid/RuzaGridCtrl.h"

#include "ui/foundation/RuzaSystemData.h"
#include "ui/visualmanager/RuzaVisualManager.h"

// The record names CWnd as the base.
TAV_IMPLEMENT_RUNTIMECLASS(CRuzaGridCtrl, CWnd, 0xFFFF, nullptr)

CRuzaGridCtrl::CRuzaGridCtrl()
    : m_bFocused(FALSE), m_bControlBarColors(FALSE), m_bGroupStyle(FALSE), m_clrAlternateRow((COLORREF)-1) {
}

CRuzaGridCtrl::~CRuzaGridCtrl() = default;

void CRuzaGridCtrl::InitColors() {
    CRuzaSystemData& sys = GetGlobalData();
    m_clrAlternateRow = CRuzaVisualManager::GetInstance()->GetGridAlternateRowColor(this);
    const COLORREF clrDefaultLine = sys.IsHighContrast() ? RGB(0, 0, 0) : sys.colorButtonFace;
    const COLORREF clrHLine = m_ColorData.m_clrHorzLine != (COLORREF)-1 ? m_ColorData.m_clrHorzLine : clrDefaultLine;
    const COLORREF clrVLine = m_ColorData.m_clrVertLine != (COLORREF)-1 ? m_ColorData.m_clrVertLine : clrDefaultLine;
    m_penHLine.DeleteObject();
    m_penHLine.CreatePen(PS_SOLID, 1, clrHLine);
    m_penVLine.DeleteObject();
    m_penVLine.CreatePen(PS_SOLID, 1, clrVLine);
    m_penText.DeleteObject();
    m_penText.CreatePen(PS_SOLID, 1, sys.colorButtonText);
}
