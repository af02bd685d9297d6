// The command list of ribbon customization: one entry per element, the
// element kept as the entry's data.
#pragma once

#include "afx/lbcombo.h"

class CRuzaRibbonBar;

class CRuzaRibbonCommandsListBox : public CListBox {
    DECLARE_DYNAMIC(CRuzaRibbonCommandsListBox)
public:
    explicit CRuzaRibbonCommandsListBox(CRuzaRibbonBar* pRibbonBar = NULL, BOOL bCommandsOnly = FALSE)
        : m_pRibbonBar(pRibbonBar), m_bCommandsOnly(bCommandsOnly) {}
    ~CRuzaRibbonCommandsListBox() override = default;

    CRuzaRibbonBar* GetRibbonBar() const { return m_pRibbonBar; }
    // Each command is listed once, also an element with a menu.
    BOOL IsCommandsOnly() const { return m_bCommandsOnly; }

private:
    CRuzaRibbonBar* m_pRibbonBar;
    BOOL m_bCommandsOnly;
};
