// Updates ribbon elements through the command handlers: enabling, checking
// and the text act on the element being updated.
#pragma once

#include "afx/cmdtarget.h"

class CRuzaBaseRibbonElement;

class CRuzaRibbonCmdUI : public CCmdUI {
public:
    CRuzaRibbonCmdUI() : m_pUpdated(NULL) {}
    ~CRuzaRibbonCmdUI() override = default;

    void Enable(BOOL bOn = TRUE) override;
    void SetCheck(int nCheck = 1) override;
    void SetRadio(BOOL bOn = TRUE) override;
    void SetText(LPCTSTR lpszText) override;

    // The element an update acts on: set for the length of one update.
    CRuzaBaseRibbonElement* GetUpdated() const { return m_pUpdated; }
    void SetUpdated(CRuzaBaseRibbonElement* pElement) { m_pUpdated = pElement; }

private:
    CRuzaBaseRibbonElement* m_pUpdated;  // the element being updated; NULL between updates
};
