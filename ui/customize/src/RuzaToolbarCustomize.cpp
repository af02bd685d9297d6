#include "ui/customize/RuzaToolbarCustomize.h"

#include "afx/docview.h"
#include "ui/toolbars/RuzaBarGlobals.h"
#include "ui/toolbars/RuzaToolBar.h"

IMPLEMENT_DYNAMIC(CRuzaToolbarCustomize, CPropertySheet)

BEGIN_MESSAGE_MAP(CRuzaToolbarCustomize, CPropertySheet)
    ON_WM_CREATE()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CRuzaToolbarCustomize* CRuzaToolbarCustomize::m_pActiveSheet = NULL;

CRuzaToolbarCustomize::CRuzaToolbarCustomize(CFrameWnd* parentFrame)
    : CPropertySheet(_T("Customize"), parentFrame), m_pParentFrame(parentFrame) {
}

CRuzaToolbarCustomize::~CRuzaToolbarCustomize() {
    if (m_pActiveSheet == this)
        m_pActiveSheet = NULL;
}

void CRuzaToolbarCustomize::ShowToolBar(CRuzaToolBar*, BOOL) {}

int CRuzaToolbarCustomize::OnCreate(LPCREATESTRUCT create) {
    if (CPropertySheet::OnCreate(create) == -1)
        return -1;
    m_pActiveSheet = this;
    SwitchCustomizeMode(TRUE);
    return 0;
}

void CRuzaToolbarCustomize::OnDestroy() {
    SwitchCustomizeMode(FALSE);
    if (m_pActiveSheet == this)
        m_pActiveSheet = NULL;
    CPropertySheet::OnDestroy();
}

void CRuzaToolbarCustomize::SwitchCustomizeMode(BOOL on) {
    CRuzaToolBar::SetCustomizeMode(on);
    if (m_pParentFrame != NULL && m_pParentFrame->GetSafeHwnd() != NULL)
        m_pParentFrame->SendMessage(VERUDAVODU_CUSTOMIZE, on);
}
