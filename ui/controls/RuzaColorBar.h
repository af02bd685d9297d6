// A palette of colour cells laid out as a toolbar: as popup content, as a
// child control or as a stand-alone bar.
#pragma once

#include "ui/toolbars/RuzaPopupMenuBar.h"

class CRuzaColorBar : public CRuzaPopupMenuBar {
    DECLARE_SERIAL(CRuzaColorBar)
public:
    CRuzaColorBar();
    ~CRuzaColorBar() override = default;

    // TRUE when made by the default or copying constructor, FALSE for a
    // palette built for a popup.
    BOOL IsStandalone() const { return m_bStdalone; }

protected:
    BOOL m_bStdalone;
};
