// The edit's auto-complete list: suggestions from the parent as the text
// changes (or on Down), shown in a drop-down list under the edit, kept
// while they stay the same, and the chosen one written back.
#include "ui/controls/RuzaEdit.h"

#include "ui/controls/RuzaEditDropDownList.h"
#include "ui/foundation/RuzaSystemData.h"
#include "ui/foundation/RuzaWindowGuard.h"

namespace {
constexpr int kListHeightInRows = 15;   // the list's maximum height, in text heights
constexpr int kGripperHeightInRows = 2;  // the resize gripper's height, in text heights
constexpr int kSuggestionBlockSize = 10;
}  // namespace

CRuzaEditDropDownList* CRuzaEdit::GetAutoCompleteList() const {
    if (m_pAutoCompleteList == nullptr || m_hwndAutoCompleteList == NULL || !::IsWindow(m_hwndAutoCompleteList))
        return nullptr;
    // Compared, never read: a list whose window went is not touched.
    if (CWnd::FromHandlePermanent(m_hwndAutoCompleteList) != static_cast<CWnd*>(m_pAutoCompleteList)) return nullptr;
    return m_pAutoCompleteList;
}

void CRuzaEdit::OnAutoCompleteListGone(const CRuzaEditDropDownList* list) {
    if (m_pAutoCompleteList != list) return;
    m_pAutoCompleteList = nullptr;
    m_hwndAutoCompleteList = NULL;
}

BOOL CRuzaEdit::IsAutoCompleteMode() const {
    return (m_Mode == BrowseMode_None || m_Mode == BrowseMode_Default) && !m_bInAutoCompleteUpdate;
}

BOOL CRuzaEdit::AskForSuggestions(CStringList& strings) {
    if (GetSafeHwnd() == NULL || (GetStyle() & ES_MULTILINE) != 0 || IsTextEmpty()) return FALSE;
    CString text;
    GetWindowText(text);
    const CRuzaWindowGuard guard(this);
    const BOOL answered = OnGetAutoCompleteList(text, strings);
    return guard.IsAlive() && answered && !strings.IsEmpty();
}

void CRuzaEdit::UpdateAutoCompleteList() {
    if (!IsAutoCompleteMode()) return;
    const CRuzaWindowGuard guard(this);
    CStringList strings(kSuggestionBlockSize);
    if (!AskForSuggestions(strings)) {
        if (guard.IsAlive()) CloseAutocompleteList();
        return;
    }
    // The same suggestions in the same order keep the open list as it is
    // (its selection and scroll position stay).
    if (CRuzaEditDropDownList* list = GetAutoCompleteList())
        if (list->IsSameList(strings)) return;
    CreateAutocompleteList(strings);
}

void CRuzaEdit::CreateAutocompleteList(const CStringList& strings) {
    CloseAutocompleteList();
    if (GetSafeHwnd() == NULL) return;

    auto* list = new CRuzaEditDropDownList(this);
    for (POSITION pos = strings.GetHeadPosition(); pos != NULL;) list->AddString(strings.GetNext(pos));
    const int textHeight = GetGlobalData().textHeight;
    list->SetMaxHeight(kListHeightInRows * textHeight);

    CRect rectEdit;
    GetWindowRect(&rectEdit);
    const int x = (GetExStyle() & WS_EX_RTLREADING) != 0 ? rectEdit.right : rectEdit.left;

    const CRuzaWindowGuard guard(this);
    m_pAutoCompleteList = list;
    m_hwndAutoCompleteList = NULL;
    if (!list->Track(x, rectEdit.bottom, GetParent())) {
        // No popup was made: the list is still ours to delete.
        delete list;
        if (guard.IsAlive()) OnAutoCompleteListGone(list);
        return;
    }
    // The list, once shown, deletes itself with its window; it tells us
    // when that happened already.
    if (!guard.IsAlive() || m_pAutoCompleteList != list) return;
    m_hwndAutoCompleteList = list->GetSafeHwnd();

    const CRuzaWindowGuard listGuard(list);
    if (list->GetMenuBar()->GetSafeHwnd() == NULL) return;
    list->EnableVertResize(kGripperHeightInRows * textHeight);
    list->RecalcLayout(TRUE);
    if (listGuard.IsAlive()) list->RemoveShadow(nullptr);
}

void CRuzaEdit::CloseAutocompleteList() {
    CRuzaEditDropDownList* list = GetAutoCompleteList();
    m_pAutoCompleteList = nullptr;
    m_hwndAutoCompleteList = NULL;
    if (list != nullptr) list->DestroyWindow();
}

BOOL CRuzaEdit::PutAutoCompleteChoice(const CString& text) {
    const CRuzaWindowGuard guard(this);
    m_bInAutoCompleteUpdate = TRUE;
    SetWindowText(text);
    if (!guard.IsAlive()) return FALSE;
    SendMessage(WM_KEYDOWN, VK_END, 0);
    if (!guard.IsAlive()) return FALSE;
    m_bInAutoCompleteUpdate = FALSE;
    return TRUE;
}

BOOL CRuzaEdit::TakeAutoCompleteSelection() {
    CRuzaEditDropDownList* list = GetAutoCompleteList();
    if (list == nullptr) return TRUE;
    const int selected = list->GetCurSel();
    if (selected >= 0) {
        CString text;
        list->GetText(selected, text);
        const CRuzaWindowGuard guard(this);
        m_bInAutoCompleteUpdate = TRUE;
        SetWindowText(text);
        if (!guard.IsAlive()) return FALSE;
        m_bInAutoCompleteUpdate = FALSE;
    }
    CloseAutocompleteList();
    return TRUE;
}

void CRuzaEdit::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
    if (GetAutoCompleteList() != nullptr) {
        // The open list moves on Up and Down; the caret stays.
        if (nChar == VK_UP || nChar == VK_DOWN) return;
    } else if (nChar == VK_DOWN && IsAutoCompleteMode()) {
        CStringList strings(kSuggestionBlockSize);
        const CRuzaWindowGuard guard(this);
        if (AskForSuggestions(strings)) {
            CreateAutocompleteList(strings);
            return;
        }
        if (!guard.IsAlive()) return;
    }
    CEdit::OnKeyDown(nChar, nRepCnt, nFlags);
}
