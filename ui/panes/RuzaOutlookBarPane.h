// A page of an outlook bar: a toolbar of large buttons over an optional
// background image.
#pragma once

#include "ui/toolbars/RuzaToolBar.h"
#include "ui/foundation/RuzaToolBarImages.h"

class CRuzaOutlookBarPane : public CRuzaToolBar {
    DECLARE_SERIAL(CRuzaOutlookBarPane)
public:
    CRuzaOutlookBarPane() = default;
    ~CRuzaOutlookBarPane() override = default;

    // Images count above 0: the pane has a background image.
    CRuzaToolBarImages m_imagesBack;
};
