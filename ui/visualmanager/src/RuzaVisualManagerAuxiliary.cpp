// Base look: lists, trees, dialogs and auxiliary drawing.
#include "ui/visualmanager/RuzaVisualManager.h"

#include "afx/afx.h"
#include "ui/foundation/RuzaSystemData.h"
#include "ui/foundation/RuzaToolTipCtrl.h"
#include "ui/visualmanager/RuzaDCStateScope.h"

BOOL CRuzaVisualManager::OnFillParentBarBackground(CWnd* child, CDC* pDC, LPRECT clip) {
    return FALSE;
}

COLORREF CRuzaVisualManager::GetStatusBarPaneTextColor(CRuzaStatusBar* bar, const RUZA_STATUSBAR_PANE* pane) {
    return (COLORREF)-1;
}

COLORREF CRuzaVisualManager::GetMenuItemTextColor(CRuzaToolbarMenuButton* button, BOOL highlighted, BOOL disabled) {
    return (COLORREF)-1;
}

int CRuzaVisualManager::GetMenuArrowImageState(CRuzaToolbarMenuButton* button, BOOL highlighted, BOOL disabled) {
    return 0;
}

COLORREF CRuzaVisualManager::OnFillListBox(CDC* pDC, CWnd* listBox, CRect rect) {
    return (COLORREF)-1;
}

COLORREF CRuzaVisualManager::OnFillListBoxItem(CDC* pDC, CWnd* listBox, int item, CRect rect, BOOL focused, BOOL selected) {
    return (COLORREF)-1;
}

COLORREF CRuzaVisualManager::OnFillComboBoxItem(CDC* pDC, CWnd* comboBox, int item, CRect rect, BOOL focused, BOOL selected) {
    return (COLORREF)-1;
}

HBRUSH CRuzaVisualManager::GetListCtrlBackgroundBrush(CWnd* list) {
    return NULL;
}

COLORREF CRuzaVisualManager::GetListCtrlTextColor(CWnd* list) {
    return (COLORREF)-1;
}

COLORREF CRuzaVisualManager::GetListCtrlSortColumnColor(CWnd* list) {
    return (COLORREF)-1;
}

COLORREF CRuzaVisualManager::GetTreeItemBackColor(CWnd* tree, HANDLE item, BOOL selected) {
    return (COLORREF)-1;
}

COLORREF CRuzaVisualManager::GetTreeLineColor(CWnd* tree) {
    return (COLORREF)-1;
}

COLORREF CRuzaVisualManager::GetTreeItemTextColor(CWnd* tree, HANDLE item, BOOL selected) {
    return (COLORREF)-1;
}

COLORREF CRuzaVisualManager::GetItemListGroupColor(CRuzaItemListCtrl* list) {
    return (COLORREF)-1;
}

COLORREF CRuzaVisualManager::GetItemListLineColor(CRuzaItemListCtrl* list) {
    return (COLORREF)-1;
}

COLORREF CRuzaVisualManager::GetItemListDisabledTextColor(CRuzaItemListCtrl* list) {
    return (COLORREF)-1;
}

COLORREF CRuzaVisualManager::GetItemListLinkColor(CRuzaItemListCtrl* list) {
    return (COLORREF)-1;
}

CSize CRuzaVisualManager::GetPinButtonSize(BOOL pinned) {
    return CSize(0, 0);
}

void CRuzaVisualManager::OnDrawPinButton(CDC* pDC, const CRect& rect, BOOL pinned, BOOL highlighted, BOOL, BOOL, BOOL onDarkBackground) {}

COLORREF CRuzaVisualManager::GetEditTextColor(CWnd* edit) {
    return (COLORREF)-1;
}

BOOL CRuzaVisualManager::OnDrawAuxCheckedFrame(CDC* pDC, CRect rect, CRuzaToolbarButton* element) {
    return FALSE;
}

BOOL CRuzaVisualManager::OnDrawAuxButtonBorder(CDC* pDC, CRect* rect, CRuzaButton* element) {
    return FALSE;
}

COLORREF CRuzaVisualManager::GetAuxTextColor(CWnd* control) {
    return (COLORREF)-1;
}

COLORREF CRuzaVisualManager::GetSmartDockingMarkerColors(COLORREF& clrFace, COLORREF& clrShadow) {
    return (COLORREF)-1;
}

COLORREF CRuzaVisualManager::GetSmartDockingHighlightColor() {
    return (COLORREF)-1;
}

void CRuzaVisualManager::OnFillAuxButton(CDC* pDC, CRect rect) {}

void CRuzaVisualManager::OnDrawAuxDoubleFrame(CDC* pDC, CRect rect) {}

void CRuzaVisualManager::OnDrawAuxRoundFrame(CDC* pDC, CRect rect, int corner) {}

COLORREF CRuzaVisualManager::OnFillAuxCheckedButton(CDC* pDC, CRect rect, CRuzaToolbarButton* element) {
    return (COLORREF)-1;
}

COLORREF CRuzaVisualManager::GetAuxCaptionTextColor(CRuzaToolbarButton* element, BOOL) {
    return (COLORREF)-1;
}

COLORREF CRuzaVisualManager::GetAuxHotColor(CRuzaToolbarButton* element, BOOL hovered) {
    return (COLORREF)-1;
}

void CRuzaVisualManager::OnDrawAuxParentBackground(CDC* pDC, CRect rect, CWnd* wnd) {}

void CRuzaVisualManager::OnDrawAuxPressedFrame(CDC* pDC, CRect rect, CRuzaButton* element) {}

COLORREF CRuzaVisualManager::GetAuxLightColor() {
    return (COLORREF)-1;
}

void CRuzaVisualManager::OnFillAuxSolidRect(CWnd* owner, CDC* pDC, const CRect& rect, COLORREF color) {}

void CRuzaVisualManager::OnFillAuxSolidRectByFlag(CWnd* owner, CDC* pDC, const CRect& rect, COLORREF clrOn, COLORREF clrOff, BOOL flag) {}

void CRuzaVisualManager::OnDrawAuxRaisedBox(CWnd* owner, CDC* pDC, CRect* rect) {}

void CRuzaVisualManager::OnDrawAuxItemText(CWnd* owner, CDC* pDC, CRuzaToolbarButton* item, CString* text, BOOL hot) {}

COLORREF CRuzaVisualManager::GetAuxItemTextColor(BOOL hot) {
    return (COLORREF)-1;
}

void CRuzaVisualManager::OnFillAuxSolidRect2(CWnd* owner, CDC* pDC, const CRect& rect, COLORREF color) {}

COLORREF CRuzaVisualManager::OnFillAuxWindowArea(CDC* pDC, CWnd* wnd, CRect rect) {
    return (COLORREF)-1;
}

void CRuzaVisualManager::OnFillAuxBar(CDC* pDC, CWnd* owner, CRuzaToolbarButton* item, CRect rect, int kind, COLORREF color) {}

void CRuzaVisualManager::OnDrawAuxBarText(CDC* pDC, CWnd* owner, CRuzaToolbarButton* item, CRect rect, int kind, COLORREF color) {}

void CRuzaVisualManager::OnFillAuxBarEdge(CDC* pDC, CWnd* owner, CRuzaToolbarButton* item, CRect rect, int kind, COLORREF color) {}

void CRuzaVisualManager::OnDrawAuxArrowHead(CDC* pDC, CWnd* owner, CRuzaToolbarButton* item, CRect rect, int direction, COLORREF color) {}

void CRuzaVisualManager::OnFillAuxBarSpecial(CDC* pDC, CWnd* owner, CRect rect, int kind, COLORREF color) {}

void CRuzaVisualManager::OnDrawAuxArrowDots(CDC* pDC, CWnd* owner, CRect rect, int direction, COLORREF color) {}

BOOL CRuzaVisualManager::OnSetWindowRegion(CWnd* frame, CSize sizeWindow) {
    return FALSE;
}

CSize CRuzaVisualManager::GetNcCaptionButtonSize(BOOL small) {
    return CSize(0, 0);
}

BOOL CRuzaVisualManager::OnFillDialogBackground(CDC* pDC, CWnd* dialog, CRect rect) {
    return FALSE;
}

CBrush* CRuzaVisualManager::GetDialogBackgroundBrush(CWnd* dialog) {
    return NULL;
}

void CRuzaVisualManager::OnDrawDialogSizeBox(CDC* pDC, CWnd* dialog, CRect rect) {}

void CRuzaVisualManager::OnFillContentBackground(CDC* pDC, CRect rect) {}

void CRuzaVisualManager::OnDrawAuxLinedArea(CDC* pDC, CWnd* wnd, CRect rect) {}

BOOL CRuzaVisualManager::GetToolTipParams(CRuzaToolTipParams& params, UINT kind) {
    return FALSE;
}

void CRuzaVisualManager::OnFillToolTip(CDC* pDC, CRuzaToolTipCtrl* tooltip, CRect rect, COLORREF& clrText, COLORREF& clrBorder) {}

COLORREF CRuzaVisualManager::GetURLLinkColor(CWnd* link, BOOL hovered) {
    return (COLORREF)-1;
}

void CRuzaVisualManager::OnDrawGroup(CDC* pDC, CRuzaGroup* group, CRect rect, const CString& text) {}

void CRuzaVisualManager::OnDrawSliderChannel(CDC* pDC, CRuzaSliderCtrl* slider, BOOL vertical, CRect rect, BOOL onGlass) {}

void CRuzaVisualManager::OnDrawSliderThumb(CDC* pDC, CRuzaSliderCtrl* slider, CRect rect, BOOL highlighted, BOOL pressed, BOOL disabled, BOOL vertical, BOOL ticksLeftTop, BOOL ticksRightBottom, BOOL onGlass) {}

void CRuzaVisualManager::OnDrawSliderTic(CDC* pDC, CRuzaSliderCtrl* slider, CRect rect, BOOL vertical, BOOL leftTop, BOOL onGlass) {}

void CRuzaVisualManager::OnDrawSliderSelectionMarker(CDC* pDC, CRuzaSliderCtrl* slider, CRect rect, BOOL first, BOOL, BOOL vertical, BOOL onGlass) {}

UINT CRuzaVisualManager::GetPropertySheetNavImageId(BOOL large) {
    return 0;
}

UINT CRuzaVisualManager::GetPropertySheetNavImageIdAlt(BOOL large) {
    return 0;
}

CBrush* CRuzaVisualManager::GetAuxAreaBrush(CWnd*, COLORREF* clrLine) {
    if (clrLine != NULL) {
        *clrLine = GetGlobalData().colorBarDarkShadow;
    }
    return &m_brAuxArea;
}

CFont* CRuzaVisualManager::GetNcCaptionTextFont() {
    return &GetGlobalData().fontBold;
}

COLORREF CRuzaVisualManager::GetNcCaptionTextColor(BOOL, BOOL) {
    return GetGlobalData().colorWindowText;
}

BOOL CRuzaVisualManager::OnDrawTextOnGlass(CDC* pDC, CString text, CRect rect, DWORD flags, int glowSize,
                                           COLORREF color) {
    const COLORREF previous = pDC->SetTextColor(RGB(0, 0, 0));
    const BOOL drawn = GetGlobalData().DrawTextOnGlass(m_hThemeButton, pDC, 0, 0, text, rect, flags, glowSize, color);
    pDC->SetTextColor(previous);
    return drawn;
}

CSize CRuzaVisualManager::GetToolTipBorderSize(CRuzaToolTipCtrl* tooltip) {
    // GetWindowTheme may be missing even where other entry points exist.
    const HWND hwnd = tooltip != NULL ? tooltip->GetSafeHwnd() : NULL;
    return GetWindowThemeSafe(hwnd) != NULL ? CSize(3, 3) : CSize(0, 0);
}

COLORREF CRuzaVisualManager::GetSelectedItemColor(CWnd*, BOOL focused) {
    return focused ? m_clrSelectedFocused : m_clrSelectedUnfocused;
}

COLORREF CRuzaVisualManager::GetSelectedItemTextColor(CWnd*, BOOL focused) {
    return focused ? m_clrSelectedTextFocused : m_clrSelectedTextUnfocused;
}
