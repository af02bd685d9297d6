// A button of an outlook bar pane.
#pragma once

#include "ui/toolbars/RuzaToolbarButton.h"

class CRuzaOutlookBarPane;

class CRuzaOutlookButton : public CRuzaToolbarButton {
    DECLARE_SERIAL(CRuzaOutlookButton)
public:
    CRuzaOutlookButton() = default;
    ~CRuzaOutlookButton() override = default;

    CRuzaOutlookBarPane* m_pWndParentBar = NULL;
};
