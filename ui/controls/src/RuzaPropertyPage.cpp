#include "ui/controls/RuzaPropertyPage.h"

IMPLEMENT_DYNCREATE(CRuzaPropertyPage, CPropertyPage)

CRuzaPropertyPage::CRuzaPropertyPage() : m_bVisualManagerStyle(FALSE) {
}

CRuzaPropertyPage::CRuzaPropertyPage(UINT templateId, UINT captionId)
    : CPropertyPage(templateId, captionId), m_bVisualManagerStyle(FALSE) {
}
