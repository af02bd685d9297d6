#include "ui/controls/RuzaEditDropDownList.h"

#include "ui/controls/RuzaEdit.h"

IMPLEMENT_DYNAMIC(CRuzaEditDropDownList, CRuzaDropDownList)

BEGIN_MESSAGE_MAP(CRuzaEditDropDownList, CRuzaDropDownList)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CRuzaEditDropDownList::CRuzaEditDropDownList(CRuzaEdit* edit) : CRuzaDropDownList(edit), m_pRuzaEdit(edit) {}

CRuzaEdit* CRuzaEditDropDownList::LiveEdit() const { return LiveEditWnd() != nullptr ? m_pRuzaEdit : nullptr; }

void CRuzaEditDropDownList::OnItemCommand(UINT id) {
    CRuzaDropDownList::OnItemCommand(id);
    CRuzaEdit* edit = LiveEdit();
    if (edit == nullptr) return;
    CString text;
    GetText(ItemIndex(id), text);
    // The edit's parent hears of the change and may close this list: the
    // list is not touched after this.
    edit->PutAutoCompleteChoice(text);
}

BOOL CRuzaEditDropDownList::IsSameList(const CStringList& strings) {
    if (GetCount() != (int)strings.GetCount()) return FALSE;
    int index = 0;
    for (POSITION pos = strings.GetHeadPosition(); pos != NULL; ++index) {
        CString text;
        GetText(index, text);
        if (text != strings.GetNext(pos)) return FALSE;
    }
    return TRUE;
}

void CRuzaEditDropDownList::OnDestroy() {
    // The list deletes itself after its window: the edit stops using it now.
    if (CRuzaEdit* edit = LiveEdit()) edit->OnAutoCompleteListGone(this);
    CRuzaDropDownList::OnDestroy();
}
