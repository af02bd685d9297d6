// Base look: bars, menus and toolbar buttons.
#include "ui/visualmanager/RuzaVisualManager.h"

void CRuzaVisualManager::OnFillBarBackground(CDC* pDC, CRuzaBaseControlBar* bar, CRect rectClient, CRect rectClip, BOOL ncArea) {}

void CRuzaVisualManager::OnDrawBarBorder(CDC* pDC, CRuzaBaseControlBar* bar, CRect& rect) {}

void CRuzaVisualManager::OnDrawMenuBorder(CDC* pDC, CRuzaPopupMenu* menu, CRect rect) {}

void CRuzaVisualManager::OnDrawMenuShadow(CDC* pDC, const CRect& rectClient, const CRect& rectExclude, int depth, int minBrightness, int maxBrightness, CBitmap* savedBottom, CBitmap* savedRight, BOOL rtl) {}

void CRuzaVisualManager::OnDrawBarGripper(CDC* pDC, CRect rectGripper, BOOL horizontal, CRuzaBaseControlBar* bar) {}

void CRuzaVisualManager::OnDrawSeparator(CDC* pDC, CRuzaBaseControlBar* bar, CRect rect, BOOL horizontal) {}

COLORREF CRuzaVisualManager::OnDrawMenuLabel(CDC* pDC, CRect rect) {
    return (COLORREF)-1;
}

void CRuzaVisualManager::OnDrawMenuSystemButton(CDC* pDC, CRect rect, UINT sysCommand, UINT buttonStyle, BOOL highlighted) {}

void CRuzaVisualManager::OnDrawStatusBarPaneBorder(CDC* pDC, CRuzaStatusBar* bar, CRect rect, UINT paneId, UINT paneStyle) {}

void CRuzaVisualManager::OnDrawStatusBarSizeBox(CDC* pDC, CRuzaStatusBar* bar, CRect rect) {}

void CRuzaVisualManager::OnDrawTearOffCaption(CDC* pDC, CRect rect, BOOL active) {}

void CRuzaVisualManager::OnDrawMenuResizeBar(CDC* pDC, CRect rect, int gripperMode) {}

void CRuzaVisualManager::OnDrawMenuResizeGripper(CDC* pDC, CRect rect, int gripperMode, COLORREF color) {}

void CRuzaVisualManager::OnDrawMenuScrollButton(CDC* pDC, CRect rect, BOOL scrollDown, BOOL highlighted, BOOL pressed, BOOL disabled) {}

void CRuzaVisualManager::OnFillButtonInterior(CDC* pDC, CRuzaToolbarButton* button, CRect rect, int state) {}

void CRuzaVisualManager::OnDrawButtonBorder(CDC* pDC, CRuzaToolbarButton* button, CRect rect, int state) {}

void CRuzaVisualManager::OnDrawMenuButtonBorder(CDC* pDC, CRuzaToolbarButton* button, CRect rect, int state, BOOL horizontal) {}

void CRuzaVisualManager::OnFillHighlightedMenuItem(CDC* pDC, CRuzaToolbarButton* button, CRect rect, CBrush*& brush) {}

COLORREF CRuzaVisualManager::GetHighlightedMenuItemTextColor(CRuzaToolbarButton* button) {
    return (COLORREF)-1;
}

void CRuzaVisualManager::OnHighlightRarelyUsedMenuItems(CDC* pDC, CRect rect) {}

void CRuzaVisualManager::OnFillMenuImageRect(CDC* pDC, CRuzaToolbarButton* button, CRect rect, int state) {}

void CRuzaVisualManager::OnDrawMenuImageRectBorder(CDC* pDC, CRuzaToolbarButton* button, CRect rect, int state) {}

void CRuzaVisualManager::OnDrawMenuCheck(CDC* pDC, CRuzaToolbarMenuButton* button, CRect rect, BOOL highlighted, BOOL radio) {}

void CRuzaVisualManager::OnDrawMenuItemVertSeparator(CDC* pDC, CRuzaToolbarMenuButton* button, CRect rect, BOOL highlighted, BOOL unused) {}

COLORREF CRuzaVisualManager::GetToolbarButtonTextColor(CRuzaToolbarButton* button, int state) {
    return (COLORREF)-1;
}

BOOL CRuzaVisualManager::IsToolbarButtonTextWhite(CRuzaToolbarButton* button, int state) {
    return FALSE;
}

COLORREF CRuzaVisualManager::OnFillCommandsListItem(CDC* pDC, CRect rect, BOOL selected) {
    return (COLORREF)-1;
}

void CRuzaVisualManager::OnDrawMenuArrowOnCustomizeList(CDC* pDC, CRect rect, BOOL selected) {}

void CRuzaVisualManager::OnDrawFloatingToolbarBorder(CDC* pDC, CRuzaBaseToolBar* bar, CRect rectBorder, CRect rectBorderSize) {}

int CRuzaVisualManager::GetShowAllMenuItemsHeight(CDC* pDC, const CSize& sizeDefault) {
    return 0;
}

void CRuzaVisualManager::OnDrawShowAllMenuItems(CDC* pDC, CRect rect, int state) {}
