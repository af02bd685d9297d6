// Base look: bars, menus and toolbar buttons.
#include "ui/visualmanager/RuzaVisualManager.h"

#include "ui/foundation/RuzaDrawManager.h"
#include "ui/foundation/RuzaSystemData.h"
#include "ui/visualmanager/RuzaDCStateScope.h"

#include <algorithm>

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

void CRuzaVisualManager::OnFillMenuImageRect(CDC* pDC, CRuzaToolbarButton* button, CRect rect, int state) {
    OnFillButtonInterior(pDC, button, rect, state);
}

void CRuzaVisualManager::OnDrawMenuImageRectBorder(CDC* pDC, CRuzaToolbarButton* button, CRect rect, int state) {
    OnDrawButtonBorder(pDC, button, rect, state);
}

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

void CRuzaVisualManager::OnDrawStatusBarProgress(CDC* pDC, CRuzaStatusBar*, CRect rect, int range, int position,
                                                 COLORREF clrBar, COLORREF clrBarEnd, COLORREF clrText,
                                                 BOOL showPercent) {
    // A range of 0 or less has nothing to show; the position stays in it.
    if (range <= 0) {
        return;
    }
    position = std::clamp(position, 0, range);
    CRuzaDCStateScope scope(pDC);
    CRuzaSystemData& sys = GetGlobalData();
    CRect rectFill = rect;
    rectFill.right = rect.left + (int)((long long)rect.Width() * position / range);
    if (clrBarEnd == (COLORREF)-1) {
        CBrush brush(clrBar);
        pDC->FillRect(rectFill, &brush);
    } else {
        CRuzaDrawManager dm(*pDC);
        dm.FillGradient(rectFill, clrBar, clrBarEnd, FALSE);
    }
    if (!showPercent) {
        return;
    }
    CString text;
    text.Format(L"%d%%", (int)((long long)position * 100 / range));
    constexpr UINT kFlags = DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX;
    pDC->SetBkMode(TRANSPARENT);
    pDC->SetTextColor(sys.colorBarText);
    pDC->DrawText(text, rect, kFlags);
    // The part over the filled bar in the second colour.
    CRgn clip;
    clip.CreateRectRgnIndirect(rectFill);
    pDC->SelectClipRgn(&clip, RGN_AND);
    pDC->SetTextColor(clrText == (COLORREF)-1 ? sys.colorHighlightText : clrText);
    pDC->DrawText(text, rect, kFlags);
}
