#include "ui/controls/RuzaDialog.h"

IMPLEMENT_DYNAMIC(CRuzaDialog, CDialog)

CRuzaDialog::CRuzaDialog() : m_bVisualManagerStyle(FALSE) {
}

CRuzaDialog::CRuzaDialog(UINT templateId, CWnd* parent) : CDialog(templateId, parent), m_bVisualManagerStyle(FALSE) {
}
