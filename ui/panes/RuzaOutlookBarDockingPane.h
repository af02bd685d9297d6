#pragma once

#include "ui/docking/RuzaDockingCBWrapper.h"

// The wrapper bar in which the outlook window packs a page window that is
// not itself a bar; a tabbed bar made from it is an outlook bar.
class CRuzaOutlookBarDockingPane : public CRuzaDockingCBWrapper {
    DECLARE_SERIAL(CRuzaOutlookBarDockingPane)
public:
    CRuzaOutlookBarDockingPane();
    ~CRuzaOutlookBarDockingPane() override = default;
    BOOL IsListedInBarsMenu() const override { return FALSE; }
    CRuntimeClass* GetTabbedBarClass() const { return m_pTabbedBarRTC; }

private:
    CRuntimeClass* m_pTabbedBarRTC;
};
