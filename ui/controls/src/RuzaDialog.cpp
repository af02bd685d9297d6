#include "ui/controls/RuzaDialog.h"

#include "ui/foundation/RuzaSystemData.h"

IMPLEMENT_DYNAMIC(CRuzaDialog, CDialog)

CRuzaDialog::CRuzaDialog() : m_bVisualManagerStyle(FALSE) {
}

CRuzaDialog::CRuzaDialog(UINT templateId, CWnd* parent) : CDialog(templateId, parent), m_bVisualManagerStyle(FALSE) {
}

BEGIN_MESSAGE_MAP(CRuzaDialog, CDialog)
    ON_MESSAGE(WM_POWERBROADCAST, &CRuzaDialog::OnPowerBroadcast)
END_MESSAGE_MAP()

LRESULT CRuzaDialog::OnPowerBroadcast(WPARAM wParam, LPARAM lParam) {
    const LRESULT result = Default();
    if (wParam == PBT_APMRESUMESUSPEND && AfxGetMainWnd() == this) {
        GetGlobalData().Resume();
    }
    return result;
}
