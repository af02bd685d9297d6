/*
 * Lets the user reorder the pages of an Outlook window and choose which are shown. The list box
 * holds the whole working state: the order of its items, a check for visibility, and in the item
 * data the page's index in the window. Moving, toggling and resetting change only this list, and
 * OnOK carries the result over to the window, so cancelling leaves the pages as they were.
 */
#include "ui/panes/RuzaOutlookOptionsDlg.h"

#include "res/ruza_outlook.h"
#include "ui/foundation/RuzaLocalResource.h"
#include "ui/foundation/RuzaSystemData.h"
#include "ui/panes/RuzaOutlookBar.h"
#include "ui/panes/RuzaOutlookWnd.h"

IMPLEMENT_DYNAMIC(CRuzaOutlookOptionsDlg, CRuzaDialog)

BEGIN_MESSAGE_MAP(CRuzaOutlookOptionsDlg, CRuzaDialog)
    ON_CONTROL(LBN_SELCHANGE, IDC_RUZA_OUTLOOK_PAGES, &CRuzaOutlookOptionsDlg::OnSelchange)
    ON_CONTROL(LBN_DBLCLK, IDC_RUZA_OUTLOOK_PAGES, &CRuzaOutlookOptionsDlg::OnDblclkList)
    ON_CONTROL(BN_CLICKED, IDC_RUZA_OUTLOOK_MOVE_UP, &CRuzaOutlookOptionsDlg::OnMoveUp)
    ON_CONTROL(BN_CLICKED, IDC_RUZA_OUTLOOK_MOVE_DOWN, &CRuzaOutlookOptionsDlg::OnMoveDown)
    ON_CONTROL(BN_CLICKED, IDC_RUZA_OUTLOOK_RESET, &CRuzaOutlookOptionsDlg::OnReset)
END_MESSAGE_MAP()

CRuzaOutlookOptionsDlg::CRuzaOutlookOptionsDlg(CRuzaOutlookWnd& parentBar)
    : CRuzaDialog(IDD_RUZA_OUTLOOK_OPTIONS, &parentBar), m_parentBar(parentBar) {
    EnableVisualManagerStyle(GetGlobalData().dialogsUseVisualManager, TRUE, NULL);
}

void CRuzaOutlookOptionsDlg::DoDataExchange(CDataExchange* pDX) {
    CRuzaDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_RUZA_OUTLOOK_PAGES, m_wndList);
}

BOOL CRuzaOutlookOptionsDlg::OnInitDialog() {
    CRuzaLocalResource resources;
    CRuzaDialog::OnInitDialog();
    CWnd* mainWnd = AfxGetMainWnd();
    if (mainWnd != NULL && mainWnd->GetSafeHwnd() != NULL && (mainWnd->GetExStyle() & WS_EX_LAYOUTRTL) != 0)
        ModifyStyleEx(0, WS_EX_LAYOUTRTL);
    for (int i = 0; i < m_parentBar.GetTabsNum(); ++i) {
        CString label;
        m_parentBar.GetTabLabel(i, label);
        // AddString returns the position the item really got, and the data and check are set
        // there. The item data ties the row to its page when the row moves later.
        const int item = m_wndList.AddString(label);
        m_wndList.SetItemData(item, (DWORD_PTR)i);
        m_wndList.SetCheck(item, m_parentBar.IsTabVisible(i) ? 1 : 0);
    }
    // On an empty list this selects nothing, GetCurSel then returns -1, and UpdateButtons disables
    // both move buttons.
    m_wndList.SetCurSel(0);
    UpdateButtons();
    if (DYNAMIC_DOWNCAST(CRuzaOutlookBar, m_parentBar.GetParent()) == NULL) {
        if (CWnd* reset = GetDlgItem(IDC_RUZA_OUTLOOK_RESET)) {
            // Disabling as well as hiding matters, since a hidden but enabled button can still be
            // reached by its access key.
            reset->EnableWindow(FALSE);
            reset->ShowWindow(SW_HIDE);
        }
    }
    return TRUE;
}

void CRuzaOutlookOptionsDlg::UpdateButtons() {
    const int sel = m_wndList.GetCurSel();
    const int count = m_wndList.GetCount();
    if (CWnd* up = GetDlgItem(IDC_RUZA_OUTLOOK_MOVE_UP)) up->EnableWindow(sel > 0);
    // With three items, row 2 cannot move down and row 0 cannot move up; without a selection
    // neither button is enabled.
    if (CWnd* down = GetDlgItem(IDC_RUZA_OUTLOOK_MOVE_DOWN)) down->EnableWindow(sel >= 0 && sel < count - 1);
}

void CRuzaOutlookOptionsDlg::OnSelchange() {
    UpdateButtons();
}

void CRuzaOutlookOptionsDlg::OnDblclkList() {
    const int sel = m_wndList.GetCurSel();
    if (sel >= 0) m_wndList.SetCheck(sel, m_wndList.GetCheck(sel) ? 0 : 1);
}

// Moves the selected row by deleting and reinserting it. Deletion loses the row's data and check,
// so they are read first. The target index needs no correction: moving row 1 of 4 down deletes it
// and inserts at 2 in the remaining three, which is its final place.
void CRuzaOutlookOptionsDlg::MoveSelected(int by) {
    const int sel = m_wndList.GetCurSel();
    const int to = sel + by;
    if (sel < 0 || to < 0 || to >= m_wndList.GetCount()) return;
    CString text;
    m_wndList.GetText(sel, text);
    const DWORD_PTR data = m_wndList.GetItemData(sel);
    const int check = m_wndList.GetCheck(sel);
    m_wndList.DeleteString(sel);
    const int item = m_wndList.InsertString(to, text);
    m_wndList.SetItemData(item, data);
    m_wndList.SetCheck(item, check);
    m_wndList.SetCurSel(item);
    // SetCurSel sends no LBN_SELCHANGE, so the buttons must be updated here.
    UpdateButtons();
}

void CRuzaOutlookOptionsDlg::OnMoveUp() {
    MoveSelected(-1);
}

void CRuzaOutlookOptionsDlg::OnMoveDown() {
    MoveSelected(1);
}

void CRuzaOutlookOptionsDlg::OnReset() {
    auto* bar = DYNAMIC_DOWNCAST(CRuzaOutlookBar, m_parentBar.GetParent());
    if (bar == NULL) return;
    if (bar->GetRecordedTabIDs().IsEmpty()) bar->StoreTabIDs();
    const CArray<int, int>& ids = bar->GetRecordedTabIDs();
    // All recorded IDs are turned into page indices before the list is emptied, so an early return
    // leaves the user's current list intact.
    CArray<int, int> tabs;
    for (int i = 0; i < ids.GetSize(); ++i) {
        const int tab = m_parentBar.GetTabByID(ids[i]);
        if (tab < 0) return;  // a recorded page is gone: nothing changes
        tabs.Add(tab);
    }
    m_wndList.ResetContent();
    for (int i = 0; i < tabs.GetSize(); ++i) {
        CString label;
        m_parentBar.GetTabLabel(tabs[i], label);
        const int item = m_wndList.AddString(label);
        m_wndList.SetItemData(item, (DWORD_PTR)tabs[i]);
        m_wndList.SetCheck(item, 1);
    }
    m_wndList.SetCurSel(0);
    UpdateButtons();
}

// Visibility is applied first and the order last, because the item data are the page indices from
// before the reordering. If pages A, B and C are listed as B, A, C, the order array is 1, 0, 2.
void CRuzaOutlookOptionsDlg::OnOK() {
    CArray<int, int> order;
    for (int i = 0; i < m_wndList.GetCount(); ++i) {
        const int tab = (int)m_wndList.GetItemData(i);
        const BOOL check = m_wndList.GetCheck(i) != 0;
        if (check != m_parentBar.IsTabVisible(tab)) m_parentBar.ShowTab(tab, check, FALSE, FALSE);
        order.Add(tab);
    }
    m_parentBar.SetTabsOrder(order);
    CRuzaDialog::OnOK();
}
