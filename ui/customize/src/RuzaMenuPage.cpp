#include "ui/customize/RuzaMenuPage.h"

#include "ui/toolbars/RuzaMenuBar.h"

IMPLEMENT_DYNCREATE(CRuzaMenuPage, CRuzaPropertyPage)

BEGIN_MESSAGE_MAP(CRuzaMenuPage, CRuzaPropertyPage)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CRuzaMenuPage::CRuzaMenuPage(CRuzaMenuBar* menuBar) : m_pMenuBar(menuBar) {
    if (m_pMenuBar != NULL)
        m_pMenuBar->SetMenuPage(this);
}

CRuzaMenuPage::~CRuzaMenuPage() { Unregister(); }

void CRuzaMenuPage::Unregister() {
    if (m_pMenuBar != NULL && m_pMenuBar->GetMenuPage() == this)
        m_pMenuBar->SetMenuPage(NULL);
    m_pMenuBar = NULL;
}

void CRuzaMenuPage::OnDestroy() {
    Unregister();
    CRuzaPropertyPage::OnDestroy();
}

BOOL CRuzaMenuPage::SelectDocTemplateMenu(CObject* docTemplate, BOOL keepCurrent) {
    for (INT_PTR i = 0; i < m_templates.GetSize(); ++i) {
        if (m_templates[i] != docTemplate)
            continue;
        m_iSelectedTemplate = (int)i;
        m_bKeepCurrentMenu = keepCurrent;
        return TRUE;
    }
    return FALSE;
}

void CRuzaMenuPage::CloseContextMenu(CRuzaPopupMenu* menu) {
    if (menu != NULL && menu == m_pContextMenu)
        m_pContextMenu = NULL;
}
