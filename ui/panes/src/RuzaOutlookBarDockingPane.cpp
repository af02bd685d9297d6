#include "ui/panes/RuzaOutlookBarDockingPane.h"

#include "ui/panes/RuzaOutlookBar.h"

IMPLEMENT_SERIAL(CRuzaOutlookBarDockingPane, CRuzaDockingCBWrapper, VERSIONABLE_SCHEMA | 2)

BEGIN_MESSAGE_MAP(CRuzaOutlookBarDockingPane, CRuzaDockingCBWrapper)
    ON_WM_NCDESTROY()
END_MESSAGE_MAP()

CRuzaOutlookBarDockingPane::CRuzaOutlookBarDockingPane() : m_pTabbedBarRTC(RUNTIME_CLASS(CRuzaOutlookBar)) {}

void CRuzaOutlookBarDockingPane::OnNcDestroy() {
    CRuzaDockingCBWrapper::OnNcDestroy();
    delete this;
}
