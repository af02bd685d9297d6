#include "ui/panes/RuzaOutlookBarDockingPane.h"

#include "ui/panes/RuzaOutlookBar.h"

IMPLEMENT_SERIAL(CRuzaOutlookBarDockingPane, CRuzaDockingCBWrapper, VERSIONABLE_SCHEMA | 2)

CRuzaOutlookBarDockingPane::CRuzaOutlookBarDockingPane() : m_pTabbedBarRTC(RUNTIME_CLASS(CRuzaOutlookBar)) {
    // A tabbed bar made from this pane is an outlook bar; the pane goes
    // with its window.
    SetTabbedControlBarRTC(m_pTabbedBarRTC);
    SetDeleteWithWindow(TRUE);
}
