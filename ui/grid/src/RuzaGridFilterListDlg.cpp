/*
 * Shows a column's values as a check list with a search box, inside a filter popup that is its
 * parent window. Entry 0 of the list stands for all values and the values follow it. The list is
 * rebuilt from the popup's state at the start and after each search change, so checks not yet
 * confirmed are lost when the search text changes. Only OK writes the checks back, through the
 * popup's SetAll and AddValue, and then has the popup send its command.
 */
#include "ui/grid/RuzaGridFilterListDlg.h"

#include "ui/controls/RuzaStaticLayout.h"
#include "ui/grid/RuzaGridFilterPopupMenu.h"

IMPLEMENT_DYNAMIC(CRuzaGridFilterListDlg, CRuzaDialog)

namespace {
// The popup passes the same template number to Create from a constant of its own, so the two must
// change together.
constexpr UINT kFilterDlgTemplateId = 17295;
constexpr UINT kFilterSearchBoxId = 17296;
constexpr UINT kFilterValueListId = 17297;
constexpr UINT kFilterSearchPromptId = 17300;
constexpr UINT kFilterSelectAllTextId = 17301;
}  // namespace

BEGIN_MESSAGE_MAP(CRuzaGridFilterListDlg, CRuzaDialog)
    ON_CONTROL(EN_CHANGE, kFilterSearchBoxId, &CRuzaGridFilterListDlg::OnSearchChange)
    ON_CONTROL(CLBN_CHKCHANGE, kFilterValueListId, &CRuzaGridFilterListDlg::OnCheckChange)
END_MESSAGE_MAP()

CRuzaGridFilterListDlg::CRuzaGridFilterListDlg(UINT nCommand, const CStringList* pValues, CWnd* pParent)
    : CRuzaDialog(kFilterDlgTemplateId, pParent), m_nCommand(nCommand), m_bNoMenuItems(FALSE) {
    // The strings are copied, because the grid builds the list as a local that is gone once the
    // popup is showing.
    if (pValues != NULL) m_lstValues.AddTail(pValues);
    m_bUsesLibraryResources = TRUE;
    EnableVisualManagerStyle(TRUE, FALSE);
    EnableLayout(TRUE, NULL, FALSE);
    EnableDragClientArea(TRUE);
}

CRuzaGridFilterListDlg::~CRuzaGridFilterListDlg() = default;

void CRuzaGridFilterListDlg::DoDataExchange(CDataExchange* pDX) {
    CRuzaDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDOK, m_btnOK);
    DDX_Control(pDX, IDCANCEL, m_btnCancel);
    DDX_Control(pDX, kFilterSearchBoxId, m_wndSearch);
    DDX_Control(pDX, kFilterValueListId, m_wndList);
    DDX_Text(pDX, kFilterSearchBoxId, m_strSearch);
}

CRuzaBaseFilterPopupMenu* CRuzaGridFilterListDlg::GetPopup() const {
    return DYNAMIC_DOWNCAST(CRuzaBaseFilterPopupMenu, GetParent());
}

BOOL CRuzaGridFilterListDlg::OnInitDialog() {
    CRuzaDialog::OnInitDialog();
    if (CRuzaStaticLayout* layout = DYNAMIC_DOWNCAST(CRuzaStaticLayout, GetImpl().GetLayout())) {
        layout->AddAnchorById(kFilterSearchBoxId, CRuzaStaticLayout::e_None, CRuzaStaticLayout::e_Horz);
        layout->AddAnchorById(kFilterValueListId, CRuzaStaticLayout::e_None, CRuzaStaticLayout::e_Both);
        layout->AddAnchorById(IDOK, CRuzaStaticLayout::e_Both, CRuzaStaticLayout::e_None);
        layout->AddAnchorById(IDCANCEL, CRuzaStaticLayout::e_Both, CRuzaStaticLayout::e_None);
    }
    CString strPrompt;
    strPrompt.LoadString(kFilterSearchPromptId);
    CString strSelectAll;
    if (strSelectAll.LoadString(kFilterSelectAllTextId)) m_strSelectAll = strSelectAll;
    m_wndSearch.EnableSearchMode(TRUE, strPrompt, (COLORREF)-1, TRUE);
    FillList();
    m_wndSearch.SetFocus();
    // FALSE tells the dialog manager that the focus is already set; TRUE would let it move the
    // focus to its default control.
    return FALSE;
}

void CRuzaGridFilterListDlg::FillList() {
    if (m_wndList.GetSafeHwnd() == NULL) return;
    m_wndList.ResetContent();
    CRuzaBaseFilterPopupMenu* pPopup = GetPopup();
    if (pPopup == NULL) return;

    CString strAll = _T("(") + m_strSelectAll;
    if (!m_strSearch.IsEmpty()) strAll += _T(": '") + m_strSearch + _T("'");
    strAll += _T(")");
    // With a search text every match starts checked, whatever the record holds: if only "Paris" is
    // accepted and the search is "lon", "London" appears checked.
    const int nAllCheck = pPopup->IsAll() || !m_strSearch.IsEmpty() ? kChecked : kUnchecked;
    m_wndList.AddString(strAll);
    m_wndList.SetCheck(0, nAllCheck, FALSE);

    CString strKey = m_strSearch;
    // Only the key is trimmed, so a search of blanks lists every value but still counts as a
    // search.
    strKey.Trim();
    strKey.MakeUpper();
    BOOL bSomeChecked = FALSE;
    for (POSITION pos = m_lstValues.GetHeadPosition(); pos != NULL;) {
        const CString& strValue = m_lstValues.GetNext(pos);
        if (!strKey.IsEmpty()) {
            CString strUpper = strValue;
            strUpper.MakeUpper();
            if (strUpper.Find(strKey) < 0) continue;
        }
        const int nIndex = m_wndList.AddString(strValue);
        if (nIndex < 0) continue;
        if (nAllCheck == kChecked) {
            m_wndList.SetCheck(nIndex, kChecked, FALSE);
        } else if (pPopup->IsValueChecked(strValue)) {
            m_wndList.SetCheck(nIndex, kChecked, FALSE);
            bSomeChecked = TRUE;
        }
    }
    if (bSomeChecked) m_wndList.SetCheck(0, kIndeterminate, FALSE);
    // Only entry 0 is left when no value matched, and there is nothing for it to check.
    if (m_wndList.GetCount() == 1) m_wndList.EnableItem(0, FALSE);
    UpdateOKButton();
    m_wndList.Invalidate();
}

void CRuzaGridFilterListDlg::UpdateOKButton() {
    // The count includes entry 0, so a check there alone does not enable OK.
    if (m_btnOK.GetSafeHwnd() != NULL) m_btnOK.EnableWindow(m_wndList.GetCheckCount() > 1);
}

void CRuzaGridFilterListDlg::OnSearchChange() {
    UpdateData(TRUE);
    FillList();
}

void CRuzaGridFilterListDlg::OnCheckChange() {
    const int nSel = m_wndList.GetCurSel();
    if (nSel < 0) return;
    UpdateData(TRUE);
    const int nAll = m_wndList.GetCheck(0);
    if (nSel == 0) {
        for (int i = 1; i < m_wndList.GetCount(); ++i) m_wndList.SetCheck(i, nAll, FALSE);
        // A filtered list never stands for all values.
        if (!m_strSearch.IsEmpty() && nAll == kChecked) m_wndList.SetCheck(0, kIndeterminate, FALSE);
        m_wndList.Invalidate();
    } else if (m_wndList.GetCheck(nSel) != nAll) {
        // Entry 0 turns indeterminate once a value differs from it, and checking that value again
        // does not turn it back: unchecking one value of a fully checked list and checking it
        // again leaves entry 0 indeterminate. OnOK therefore looks at the values themselves.
        m_wndList.SetCheck(0, kIndeterminate, TRUE);
    }
    UpdateOKButton();
}

void CRuzaGridFilterListDlg::OnOK() {
    UpdateData(TRUE);
    CRuzaBaseFilterPopupMenu* pPopup = GetPopup();
    if (pPopup != NULL) {
        // SetAll also empties the record's value list, so it must come before the AddValue calls.
        // Values hidden by the search are not added, even if the record accepted them before.
        pPopup->SetAll(m_wndList.GetCheck(0) == kChecked && m_strSearch.IsEmpty());
        if (!pPopup->IsAll()) {
            BOOL bEvery = TRUE;
            for (int i = 1; i < m_wndList.GetCount(); ++i) {
                if (m_wndList.GetCheck(i) == kChecked) {
                    CString strValue;
                    m_wndList.GetText(i, strValue);
                    pPopup->AddValue(strValue);
                } else {
                    bEvery = FALSE;
                }
            }
            if (bEvery && m_strSearch.IsEmpty()) pPopup->SetAll(TRUE);
        }
    }
    CWnd* pParent = GetParent();
    // Posted, not sent: closing at once would destroy the popup and this dialog while the code
    // below still uses them.
    if (pParent != NULL) pParent->PostMessage(WM_CLOSE);
    if (pPopup != NULL) {
        CWnd* pTarget = pPopup->GetMessageWnd();
        if (pTarget == NULL || pTarget->GetSafeHwnd() == NULL) pTarget = GetOwner();
        pPopup->SendCommand(pTarget, m_nCommand);
    }
}

// The record needs no restoring, since checks reach it only in OnOK.
void CRuzaGridFilterListDlg::OnCancel() {
    CWnd* pParent = GetParent();
    if (pParent != NULL) pParent->PostMessage(WM_CLOSE);
}

BOOL CRuzaGridFilterListDlg::PreTranslateMessage(MSG* pMsg) {
    if (pMsg->message == WM_MOUSEWHEEL && m_wndList.GetSafeHwnd() != NULL) {
        CPoint pt;
        ::GetCursorPos(&pt);
        CRect rectList;
        m_wndList.GetWindowRect(rectList);
        // The wheel scrolls the list whenever the cursor is over it, even while the search box has
        // the focus.
        if (rectList.PtInRect(pt)) {
            m_wndList.SendMessage(WM_MOUSEWHEEL, pMsg->wParam, pMsg->lParam);
            return TRUE;
        }
    }
    CRuzaBaseFilterPopupMenu* pPopup = GetPopup();
    if (pMsg->message == WM_KEYDOWN && !m_bNoMenuItems && pPopup != NULL) {
        const BOOL bShift = ::GetKeyState(VK_SHIFT) < 0;
        CWnd* pFocus = GetFocus();
        const HWND hwndFocus = pFocus != NULL ? pFocus->GetSafeHwnd() : NULL;
        // The keyboard runs in a ring through the menu items and the dialog: Up or Shift+Tab in
        // the search box goes back to the menu with End, and Down or Tab on Cancel goes on to it
        // with Home.
        if ((pMsg->wParam == VK_UP || (pMsg->wParam == VK_TAB && bShift)) && hwndFocus == m_wndSearch.GetSafeHwnd()) {
            pPopup->SetFocus();
            pPopup->PostMessage(WM_KEYDOWN, VK_END);
            return TRUE;
        }
        if ((pMsg->wParam == VK_DOWN || (pMsg->wParam == VK_TAB && !bShift)) &&
            hwndFocus == m_btnCancel.GetSafeHwnd()) {
            pPopup->SetFocus();
            pPopup->PostMessage(WM_KEYDOWN, VK_HOME);
            return TRUE;
        }
    }
    return CRuzaDialog::PreTranslateMessage(pMsg);
}
