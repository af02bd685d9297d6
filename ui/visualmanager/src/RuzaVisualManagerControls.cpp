// Base look: small controls.
#include "ui/visualmanager/RuzaVisualManager.h"

#include "ui/controls/RuzaItemListCtrl.h"
#include "ui/foundation/RuzaSystemData.h"
#include "ui/toolbars/RuzaToolbarButton.h"
#include "ui/visualmanager/RuzaDCStateScope.h"

void CRuzaVisualManager::OnDrawComboDropButton(CDC* pDC, CRect rect, BOOL disabled, BOOL pressed, BOOL highlighted, CRuzaToolbarComboBoxButton* button) {}

void CRuzaVisualManager::OnDrawComboBorder(CDC* pDC, CRect rect, BOOL disabled, BOOL highlighted, BOOL droppedDown, CRuzaToolbarComboBoxButton* button) {}

void CRuzaVisualManager::OnFillComboInterior(CDC* pDC, CRect rect, BOOL disabled, BOOL droppedDown, BOOL highlighted, CRuzaToolbarComboBoxButton* button) {}

COLORREF CRuzaVisualManager::GetComboTextColor(CRuzaToolbarComboBoxButton* button, BOOL disabled, BOOL droppedDown, BOOL highlighted) {
    return (COLORREF)-1;
}

void CRuzaVisualManager::OnDrawEditBorder(CDC* pDC, CRect rect, CRuzaToolbarEditBoxButton* button, BOOL drawBorder, BOOL unused) {}

HBRUSH CRuzaVisualManager::GetComboEditColors(CRuzaToolbarComboBoxButton* button, COLORREF& clrText, COLORREF& clrBack) {
    return NULL;
}

void CRuzaVisualManager::OnFillHeaderCtrlBackground(CRuzaHeaderCtrl* header, CDC* pDC, CRect rect) {}

void CRuzaVisualManager::OnDrawHeaderCtrlBorder(CRuzaHeaderCtrl* header, CDC* pDC, CRect& rect, BOOL pressed, BOOL highlighted) {}

void CRuzaVisualManager::OnDrawHeaderCtrlSortArrow(CRuzaHeaderCtrl* header, CDC* pDC, CRect& rect, BOOL ascending) {}

void CRuzaVisualManager::OnDrawExpandingBox(CDC* pDC, CRect rect, BOOL expanded, COLORREF clrFrame) {}

COLORREF CRuzaVisualManager::OnFillItemListBackground(CDC* pDC, CRuzaItemListCtrl* list, CRect rect, COLORREF& clrBack) {
    return (COLORREF)-1;
}

void CRuzaVisualManager::OnFillItemListGroup(CDC* pDC, CRuzaItemListCtrl* list, CRect rect) {}

COLORREF CRuzaVisualManager::OnFillItemListItemName(CDC* pDC, CRuzaItemListCtrl* list, CRect rect, BOOL selected, BOOL enabled) {
    return (COLORREF)-1;
}

void CRuzaVisualManager::OnDrawItemListButton(CDC* pDC, CRuzaItemListCtrl* list, CRect rect, BOOL highlighted, BOOL pressed) {}

COLORREF CRuzaVisualManager::OnFillItemListDescription(CDC* pDC, CRuzaItemListCtrl* list, CRect rect) {
    return (COLORREF)-1;
}

COLORREF CRuzaVisualManager::OnFillItemListCommands(CDC* pDC, CRuzaItemListCtrl* list, CRect rect) {
    return (COLORREF)-1;
}

void CRuzaVisualManager::OnDrawItemListMarker(CDC* pDC, CRuzaItemListCtrl* list, CRect rect, BOOL expanded) {}

void CRuzaVisualManager::OnDrawAuxSunkenFrame(CDC* pDC, CWnd* owner, CRect rect) {}

void CRuzaVisualManager::OnDrawAuxRaisedFrame(CDC* pDC, CWnd* owner, CRect rect) {}

void CRuzaVisualManager::OnFillAuxBackground(CDC* pDC, CWnd* owner, CRect rect) {}

COLORREF CRuzaVisualManager::OnFillAuxCaption(CDC* pDC, CRect rect) {
    return (COLORREF)-1;
}

void CRuzaVisualManager::OnDrawDateTimeDropButton(CDC* pDC, CRect rect, BOOL disabled, BOOL pressed, BOOL highlighted, CRuzaDateTimeCtrl* owner) {}

void CRuzaVisualManager::GetCalendarColors(CWnd* calendar, RUZA_CALENDAR_COLORS& colors) {}

CSize CRuzaVisualManager::GetCheckRadioDefaultSize() {
    return CSize(0, 0);
}

void CRuzaVisualManager::OnDrawCheckBox(CDC* pDC, CRect rect, BOOL highlighted, BOOL checked, BOOL enabled) {}

void CRuzaVisualManager::OnDrawCheckBoxEx(CDC* pDC, CRect rect, int state, BOOL highlighted, BOOL pressed, BOOL enabled) {}

void CRuzaVisualManager::OnDrawRadioButton(CDC* pDC, CRect rect, BOOL on, BOOL highlighted, BOOL pressed, BOOL enabled) {}

void CRuzaVisualManager::OnDrawControlBorder(CDC* pDC, CRect rect, CWnd* control, BOOL onGlass) {}

void CRuzaVisualManager::OnDrawControlNcBorder(CWnd* control) {}

void CRuzaVisualManager::OnDrawCalculatorBorder(CDC* pDC, CRect rect, CWnd* control, BOOL onGlass) {}

void CRuzaVisualManager::OnDrawCalculatorNcBorder(CWnd* control) {}

BOOL CRuzaVisualManager::OnFillCalculatorButton(CDC* pDC, CRect rect, CRuzaToolbarButton* button, int state, BOOL, BOOL) {
    return FALSE;
}

BOOL CRuzaVisualManager::OnDrawCalculatorDisplay(CDC* pDC, CRect rect, const CString&, BOOL, CRuzaCalculator*) {
    return FALSE;
}

COLORREF CRuzaVisualManager::GetCalculatorButtonTextColor(BOOL userCommand, UINT command) {
    return (COLORREF)-1;
}

BOOL CRuzaVisualManager::OnDrawBrowseButton(CDC* pDC, CRect rect, CRuzaEdit* edit, int state, COLORREF) {
    return FALSE;
}

void CRuzaVisualManager::OnDrawClearButton(CDC* pDC, CRuzaButton* button, CRect rect) {}

HBRUSH CRuzaVisualManager::GetEditBackgroundBrush(CWnd* edit) {
    return NULL;
}

void CRuzaVisualManager::OnDrawSpinButtons(CDC* pDC, CRect rect, int state, BOOL horizontal, CRuzaSpinButtonCtrl* spin) {}

void CRuzaVisualManager::OnFillAuxLightBackground(CDC* pDC, CWnd* owner, CRect rect) {}

COLORREF CRuzaVisualManager::OnDrawItemListThemedButton(CDC* pDC, CRuzaItemListCtrl* list, CRect rect, BOOL disabled,
                                                        BOOL pressed, BOOL highlighted) {
    CRuzaDCStateScope scope(pDC);
    CRuzaSystemData& sys = GetGlobalData();
    // Every theme call is guarded: the theme may have the class and still
    // lack an entry point.
    if (m_hThemeButton != NULL && m_pfDrawThemeBackground != NULL) {
        const int themeState = disabled ? 4 : pressed ? 3 : highlighted ? 2 : 1;
        DrawThemeBackgroundSafe(m_hThemeButton, pDC, 1, themeState, &rect);
        COLORREF clrText = (COLORREF)-1;
        constexpr int kPropTextColor = 3803;
        return GetThemeColorSafe(m_hThemeButton, 1, themeState, kPropTextColor, clrText) ? clrText : (COLORREF)-1;
    }
    const BOOL barColors = list != NULL && list->IsFlat();
    pDC->FillRect(rect, barColors ? &sys.brushBarFace : &sys.brushButtonFace);
    CRuzaToolbarButton button;
    OnDrawButtonBorder(pDC, &button, rect, pressed ? 1 : 0);
    if (disabled) {
        return sys.colorGrayText;
    }
    return barColors ? sys.colorBarText : sys.colorButtonText;
}
