/*
 * Lets a popup dialog reach the edit control it belongs to, looking the window up anew on each
 * call, so that a missing or differently typed one turns the call into a no-op.
 */
#include "ui/controls/RuzaParentEditPtr.h"

#include "ui/controls/RuzaEdit.h"

CRuzaParentEditPtr::CRuzaParentEditPtr(CWnd* edit) : m_edit(edit) {}

CRuzaEdit* CRuzaParentEditPtr::Edit() const {
    return DYNAMIC_DOWNCAST(CRuzaEdit, m_edit.GetLiveWindow());
}

void CRuzaParentEditPtr::ClosePopupDlg(LPCTSTR text, BOOL ok, DWORD_PTR data) {
    CRuzaEdit* edit = Edit();
    if (edit == nullptr) return;
    if (text != nullptr && ok) edit->SetWindowText(text);
    edit->ClosePopupDlg(ok, data);
}

void CRuzaParentEditPtr::OnDestroyPopupDlg() {
    if (CRuzaEdit* edit = Edit()) edit->m_pPopupDlg = nullptr;
}

CWnd* CRuzaParentEditPtr::GetParentArea(CRect& rect) {
    CRuzaEdit* edit = Edit();
    if (edit == nullptr) return nullptr;
    edit->GetWindowRect(rect);
    // In the edit's client coordinates a border makes left and top negative.
    edit->ScreenToClient(rect);
    return edit;
}

void CRuzaParentEditPtr::GetParentText(CString& text) {
    if (CRuzaEdit* edit = Edit()) edit->GetWindowText(text);
}
