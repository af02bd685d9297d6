// The clear button of a ribbon edit in search mode.
#include "ui/ribbon/RuzaClearButton.h"

#include "res/ruza_edit.h"
#include "ui/foundation/RuzaLocalResource.h"
#include "ui/foundation/RuzaSystemData.h"
#include "ui/ribbon/RuzaRibbonEdit.h"
#include "ui/ribbon/RuzaRibbonEditCtrl.h"
#include "ui/foundation/RuzaVisualManager.h"

// Empties the owning edit and returns the focus to its box when clicked, and draws itself through
// the visual manager. The click arrives by reflection: the parent window gets BN_CLICKED and it
// comes back here to OnClicked. The owner may be null, so both the click and the drawing test it
// first.
BEGIN_MESSAGE_MAP(CRuzaClearButton, CRuzaButton)
    ON_CONTROL_REFLECT(BN_CLICKED, &CRuzaClearButton::OnClicked)
END_MESSAGE_MAP()

CRuzaClearButton::CRuzaClearButton(CRuzaRibbonEdit* pOwner) : m_pOwner(pOwner) {
    m_bDrawFocus = FALSE;
    SetMouseCursorHand();
    const CRuzaSystemData& sys = GetGlobalData();
    const BOOL bHighColor = sys.highColorImagesAllowed && sys.bitsPerPixel >= 16 && !sys.IsHighContrast();
    CRuzaLocalResource local;
    SetImage(bHighColor ? IDB_RUZA_EDIT_CLEAR24 : IDB_RUZA_EDIT_CLEAR);
}

void CRuzaClearButton::OnClicked() {
    if (m_pOwner == NULL) return;
    CRuzaRibbonEdit* pOwner = m_pOwner;
    // Without a live edit control only the focus step is skipped; the text is still cleared.
    if (pOwner->GetEditCtrl() != NULL && pOwner->GetEditCtrl()->GetSafeHwnd() != NULL) pOwner->GetEditCtrl()->SetFocus();
    pOwner->SetEditText(CString());
}

void CRuzaClearButton::OnFillBackground(CDC* pDC, const CRect& rect) {
    // While the box has the focus the button looks hovered, so that a press
    // shows sunken.
    const BOOL bWasHighlighted = IsHighlighted();
    if (m_pOwner != NULL && m_pOwner->GetEditCtrl() != NULL && m_pOwner->GetEditCtrl()->GetSafeHwnd() != NULL &&
        ::GetFocus() == m_pOwner->GetEditCtrl()->GetSafeHwnd())
        SetHighlighted(TRUE);
    CRuzaVisualManager::GetInstance()->OnDrawClearButton(pDC, this, rect);
    // The earlier state is put back, so the forced hover lasts for this one drawing call.
    SetHighlighted(bWasHighlighted);
}
