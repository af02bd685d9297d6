// The ribbon bar's key tips and keyboard navigation.
#include "ui/ribbon/RuzaRibbonBar.h"

#include "ui/ribbon/RuzaBaseRibbonElement.h"
#include "ui/ribbon/RuzaRibbonKeyTip.h"

void CRuzaRibbonBar::RemoveAllKeyTips() {
    for (INT_PTR i = 0; i < m_arKeyTips.GetSize(); ++i) {
        CRuzaRibbonKeyTip* tip = m_arKeyTips[i];
        if (tip->GetSafeHwnd() != NULL) tip->DestroyWindow();
        delete tip;
    }
    m_arKeyTips.RemoveAll();
}

void CRuzaRibbonBar::DeactivateKeyboardFocus(BOOL setFocus) {
    if (GetSafeHwnd() != NULL) KillTimer(kKeyTipTimer);
    const BOOL wasActive = m_nKeyTipLevel >= 0;
    RemoveAllKeyTips();
    m_nKeyTipLevel = -1;
    if (wasActive && setFocus && GetSafeHwnd() != NULL)
        if (CWnd* frame = GetParentFrame()) frame->SetFocus();
}

void CRuzaRibbonBar::ForgetKeyTipsOf(const CRuzaBaseRibbonElement* element) {
    for (INT_PTR i = m_arKeyTips.GetSize() - 1; i >= 0; --i) {
        CRuzaRibbonKeyTip* tip = m_arKeyTips[i];
        if (tip->GetElement() != element) continue;
        if (tip->GetSafeHwnd() != NULL) tip->DestroyWindow();
        delete tip;
        m_arKeyTips.RemoveAt(i);
    }
}

void CRuzaRibbonBar::ForgetLostKeyTips() {
    for (INT_PTR i = m_arKeyTips.GetSize() - 1; i >= 0; --i)
        if (!HoldsElement(m_arKeyTips[i]->GetElement())) ForgetKeyTipsOf(m_arKeyTips[i]->GetElement());
}

void CRuzaRibbonBar::OnKeyTipTimer() {}
