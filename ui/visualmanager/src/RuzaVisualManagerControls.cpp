// Base look: small controls.
#include "ui/foundation/RuzaVisualManager.h"

#include "ui/controls/RuzaItemListCtrl.h"
#include "ui/foundation/RuzaSystemData.h"
#include "ui/toolbars/RuzaToolbarButton.h"
#include "ui/foundation/RuzaDCStateScope.h"

// Paints an item list button and returns its text colour: through the theme when the handle and
// the draw entry point exist, otherwise with a flat fill and the normal button border. The scope
// object spans both paths.
COLORREF CRuzaVisualManager::OnDrawItemListThemedButton(CDC* pDC, CRuzaItemListCtrl* list, CRect rect, BOOL disabled,
                                                        BOOL pressed, BOOL highlighted) {
    CRuzaDCStateScope scope(pDC);
    CRuzaSystemData& sys = GetGlobalData();
    // Every theme call is guarded: the theme may have the class and still
    // lack an entry point.
    if (m_hThemeButton != NULL && m_pfDrawThemeBackground != NULL) {
        // Disabled wins over pressed and pressed over highlighted, so a disabled, pressed button
        // gets state 4.
        const int themeState = disabled ? 4 : pressed ? 3 : highlighted ? 2 : 1;
        DrawThemeBackgroundSafe(m_hThemeButton, pDC, 1, themeState, &rect);
        COLORREF clrText = (COLORREF)-1;
        constexpr int kPropTextColor = 3803;
        // When the theme supplies no text colour, (COLORREF)-1 is returned.
        return GetThemeColorSafe(m_hThemeButton, 1, themeState, kPropTextColor, clrText) ? clrText : (COLORREF)-1;
    }
    const BOOL barColors = list != NULL && list->IsFlat();
    pDC->FillRect(rect, barColors ? &sys.brushBarFace : &sys.brushButtonFace);
    CRuzaToolbarButton button;
    OnDrawButtonBorder(pDC, &button, rect, pressed ? kButtonStatePushed : kButtonStateNormal);
    if (disabled) {
        return sys.colorGrayText;
    }
    return barColors ? sys.colorBarText : sys.colorButtonText;
}
