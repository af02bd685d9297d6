/*
 * Carries the results of a command update to one ribbon element, m_pUpdated. The element is
 * redrawn only when its disabled state, check or text really differs, so repeated updates cost no
 * painting.
 */
#include "ui/ribbon/RuzaRibbonCmdUI.h"

#include "ui/ribbon/RuzaBaseRibbonElement.h"

void CRuzaRibbonCmdUI::Enable(BOOL bOn) {
    // Noted even without an element: MFC reads this flag to learn whether a handler decided on the
    // enabled state.
    m_bEnableChanged = TRUE;
    if (m_pUpdated == NULL) return;
    const BOOL bDisabled = !bOn;
    if (m_pUpdated->GetState(CRuzaBaseRibbonElement::StateDisabled) != bDisabled) {
        m_pUpdated->SetState(CRuzaBaseRibbonElement::StateDisabled, bDisabled);
        m_pUpdated->OnEnable(bOn);
        m_pUpdated->Redraw();
    }
}

void CRuzaRibbonCmdUI::SetCheck(int nCheck) {
    if (m_pUpdated == NULL) return;
    // Stored as given: 2 leaves a check box indeterminate.
    if (m_pUpdated->GetState(CRuzaBaseRibbonElement::StateChecked) != nCheck) {
        m_pUpdated->SetState(CRuzaBaseRibbonElement::StateChecked, nCheck);
        m_pUpdated->OnCheck(nCheck);
        m_pUpdated->Redraw();
    }
}

void CRuzaRibbonCmdUI::SetRadio(BOOL bOn) {
    if (m_pUpdated == NULL) return;
    // Stored before SetCheck, so OnCheck and the redraw already find the radio state in place.
    m_pUpdated->SetState(CRuzaBaseRibbonElement::StateRadio, bOn);
    SetCheck(bOn ? 1 : 0);
}

void CRuzaRibbonCmdUI::SetText(LPCTSTR lpszText) {
    if (m_pUpdated == NULL || lpszText == NULL || m_pUpdated->GetText() == lpszText) return;
    m_pUpdated->SetText(lpszText);
    m_pUpdated->Redraw();
}
