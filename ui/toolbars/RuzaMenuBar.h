// The frame's menu as a toolbar.
#pragma once

#include "ui/toolbars/RuzaToolBar.h"

class CRuzaMenuBar : public CRuzaToolBar {
    DECLARE_SERIAL(CRuzaMenuBar)
public:
    CRuzaMenuBar() = default;
    ~CRuzaMenuBar() override = default;

    // Menu items take no extra button border.
    BOOL IsButtonExtraSizeAvailable() const override { return FALSE; }

    // The global menu font of horizontal bars, or the vertical one.
    static CFont* GetMenuFont(BOOL horizontal = TRUE);
};
