// The layer's group box.
#pragma once

#include "afx/ctrls.h"

class CRuzaGroup : public CButton {
    DECLARE_DYNAMIC(CRuzaGroup)
public:
    CRuzaGroup() = default;
    ~CRuzaGroup() override = default;

    // The caption goes through the glass text path.
    BOOL m_bOnGlass = FALSE;
};
