// Base look: tabs.
#include "ui/visualmanager/RuzaVisualManager.h"

// Gives the base look's tab hooks neutral bodies: the painting and filling calls draw nothing, and
// the two queries answer FALSE. Nothing here reads an argument or the manager's state, so the
// calls can come in any order and leave the device context as it was.
void CRuzaVisualManager::OnEraseTabsArea(CDC* pDC, CRect rect, const CRuzaBaseTabWnd* tabs) {}

void CRuzaVisualManager::OnDrawTab(CDC* pDC, CRect rectTab, int tab, BOOL active, const CRuzaBaseTabWnd* tabs) {}

void CRuzaVisualManager::OnFillTab(CDC* pDC, CRect rect, CBrush* brush, int tab, BOOL active, const CRuzaBaseTabWnd* tabs) {}

void CRuzaVisualManager::OnDrawTabContent(CDC* pDC, CRect rectTab, int tab, BOOL active, const CRuzaBaseTabWnd* tabs, COLORREF clrText) {}

void CRuzaVisualManager::OnDrawTabButton(CDC* pDC, CRect rect, const CRuzaBaseTabWnd* tabs, int glyph, BOOL highlighted, BOOL pressed, BOOL disabled) {}

void CRuzaVisualManager::OnDrawTabCloseButton(CDC* pDC, CRect rect, const CRuzaBaseTabWnd* tabs, BOOL highlighted, BOOL pressed, BOOL disabled) {}

void CRuzaVisualManager::OnDrawTabPinButton(CDC* pDC, CRect rect, const CRuzaBaseTabWnd* tabs, BOOL pinned, BOOL highlighted, BOOL pressed) {}

void CRuzaVisualManager::OnFillTabButton(CDC* pDC, CRect rect, CRuzaButton* button) {}

void CRuzaVisualManager::OnDrawTabButtonBorder(CDC* pDC, CRect& rect, CRuzaButton* button, UINT drawState, CRuzaTabWnd* tabs) {}

void CRuzaVisualManager::OnDrawTabsAreaEdge(CDC* pDC, const CRuzaBaseTabWnd* tabs, BOOL verticalLine, CRect rect, CBrush* brush, CPen* pen) {}

void CRuzaVisualManager::OnDrawTabsPointer(CDC* pDC, const CRuzaBaseTabWnd* tabs, CRect& rectTabs, int pointerSize, CRect* rectActiveTab) {}

// Writes none of the reference arguments. A caller must give the colours and both brush pointers
// usable values before the call, because the same values are still there afterwards.
void CRuzaVisualManager::GetTabFrameColors(const CRuzaBaseTabWnd* tabs, COLORREF& clrDark, COLORREF& clrBlack, COLORREF& clrHighlight, COLORREF& clrFace, COLORREF& clrDarkShadow, COLORREF& clrLight, CBrush*& brushFace, CBrush*& brushBlack) {}

void CRuzaVisualManager::OnDrawTabWndBorder(CDC* pDC, const CRuzaBaseTabWnd* tabs, CRect rect, COLORREF clrFrame, CPen* pen) {}

BOOL CRuzaVisualManager::OnEraseTabsFrame(CDC* pDC, CRect rect, const CRuzaBaseTabWnd* tabs) {
    return FALSE;
}

// Neither the window nor the index is looked at, so an index out of range also gets FALSE.
BOOL CRuzaVisualManager::HasTabOwnColor(const CRuzaBaseTabWnd* tabs, int tab) {
    return FALSE;
}
