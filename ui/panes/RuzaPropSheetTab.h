// The tab strip of a property sheet.
#pragma once

#include "ui/panes/RuzaTabWnd.h"

class CRuzaPropSheetTab : public CRuzaTabWnd {
    DECLARE_DYNCREATE(CRuzaPropSheetTab)
public:
    CRuzaPropSheetTab();
    ~CRuzaPropSheetTab() override = default;
};
