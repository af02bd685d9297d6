// The edit's popup-dialog mode: the browse button drops a dialog under the
// edit in a popup; the dialog writes its choice back and closes the popup
// through its link to the edit.
#include "ui/controls/RuzaEdit.h"

#include "ui/controls/RuzaDialog.h"
#include "ui/controls/RuzaParentEditPtr.h"
#include "ui/foundation/RuzaWindowGuard.h"
#include "ui/controls/RuzaDlgPopupMenu.h"

void CRuzaEdit::EnablePopupDialog(CRuntimeClass* dialogClass, UINT templateId, BOOL resizable) {
    m_Mode = BrowseMode_PopupDialog;
    m_pPopupDlgClass = dialogClass;
    m_nPopupDlgId = templateId;
    m_bPopupDlgResizable = resizable;
    OnChangeLayout();
}

void CRuzaEdit::OnBrowsePopupDialog() {
    // A second click closes the open popup.
    if (m_pPopupDlg != nullptr && m_pPopupDlg->GetSafeHwnd() != NULL) {
        ClosePopupDlg(FALSE, 0);
        return;
    }
    m_pPopupDlg = nullptr;
    CRect rectWindow;
    GetWindowRect(rectWindow);

    auto* popup = new CRuzaDlgPopupMenu(this, m_pPopupDlgClass, m_nPopupDlgId);
    popup->SetResizable(m_bPopupDlgResizable);
    CRuzaDialog* dialog = popup->GetDialog();
    m_pPopupDlg = dialog;
    if (dialog != nullptr) dialog->SetPopupCloser(new CRuzaParentEditPtr(this));

    const CRuzaWindowGuard guard(this);
    if (CRuzaPopupMenu* active = CRuzaPopupMenu::GetActiveMenu()) active->SendMessage(WM_CLOSE);
    if (!guard.IsAlive()) {
        // Closing the other menu took this edit with it.
        delete popup;
        return;
    }
    if (!popup->Create(this, rectWindow.left, rectWindow.bottom, NULL, FALSE, FALSE)) {
        // A failed Create leaves the popup (and its dialog object) to us.
        m_pPopupDlg = nullptr;
        delete popup;
    }
}
