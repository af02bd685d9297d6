#include "ui/controls/RuzaParentEditPtr.h"

#include "ui/controls/RuzaEdit.h"

CRuzaParentEditPtr::CRuzaParentEditPtr(CWnd* edit)
    : m_pEdit(edit), m_hwndEdit(edit != nullptr ? edit->GetSafeHwnd() : NULL) {
}

CRuzaEdit* CRuzaParentEditPtr::Edit() const {
    if (m_pEdit == nullptr || !::IsWindow(m_hwndEdit)) return nullptr;
    // The handle may have gone to another window since: ask the handle map,
    // never the object.
    if (CWnd::FromHandlePermanent(m_hwndEdit) != m_pEdit) return nullptr;
    return DYNAMIC_DOWNCAST(CRuzaEdit, m_pEdit);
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
    edit->ScreenToClient(rect);
    return edit;
}

void CRuzaParentEditPtr::GetParentText(CString& text) {
    if (CRuzaEdit* edit = Edit()) edit->GetWindowText(text);
}
