// The command update of a colour bar: it records whether the handler
// enabled the command; checks and texts keep the base behaviour.
#pragma once

#include "afx/cmdtarget.h"

class CRuzaColorCCmdUI : public CCmdUI {
public:
    CRuzaColorCCmdUI() : m_bEnabled(TRUE) {}
    void Enable(BOOL on = TRUE) override {
        m_bEnabled = on;
        m_bEnableChanged = TRUE;
    }
    BOOL m_bEnabled;
};
