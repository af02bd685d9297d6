/*
 * Runs the page on which a user shows, hides, renames, resets, creates and deletes toolbars
 * through a checked list. Each row stores its bar's pointer as item data, and the checked state
 * stands for the bar's visibility. Selecting a row sets m_pSelectedToolbar, which the button
 * handlers then act on, so code that moves the selection itself calls OnSelChangeToolbarList
 * afterwards. Creating and deleting are requested from the parent frame by message, and the list
 * changes only after the frame reports success.
 */
#include "ui/customize/RuzaToolbarsPage.h"

#include "afx/app.h"
#include "res/ruza_bars.h"
#include "res/ruza_customize.h"
#include "ui/customize/RuzaToolbarCustomize.h"
#include "ui/customize/ToolbarNameDlg.h"
#include "ui/docking/RuzaMiniFrameWnd.h"
#include "ui/foundation/RuzaWindowGuard.h"
#include "ui/toolbars/RuzaBarGlobals.h"
#include "ui/toolbars/RuzaCommandManager.h"
#include "ui/toolbars/RuzaDropDownToolBar.h"
#include "ui/toolbars/RuzaToolBar.h"

IMPLEMENT_DYNCREATE(CRuzaToolbarsPage, CPropertyPage)

BEGIN_MESSAGE_MAP(CRuzaToolbarsPage, CPropertyPage)
    ON_CONTROL(LBN_SELCHANGE, IDC_RUZA_TOOLBARS_LIST, &CRuzaToolbarsPage::OnSelChangeToolbarList)
    ON_CONTROL(LBN_DBLCLK, IDC_RUZA_TOOLBARS_LIST, &CRuzaToolbarsPage::OnDblClkToolbarList)
    ON_COMMAND(IDC_RUZA_TOOLBARS_RESET, &CRuzaToolbarsPage::OnResetToolbar)
    ON_COMMAND(IDC_RUZA_TOOLBARS_RESET_ALL, &CRuzaToolbarsPage::OnResetAllToolbars)
    ON_COMMAND(IDC_RUZA_TOOLBARS_NEW, &CRuzaToolbarsPage::OnNewToolbar)
    ON_COMMAND(IDC_RUZA_TOOLBARS_RENAME, &CRuzaToolbarsPage::OnRenameToolbar)
    ON_COMMAND(IDC_RUZA_TOOLBARS_DELETE, &CRuzaToolbarsPage::OnDeleteToolbar)
    ON_COMMAND(IDC_RUZA_TOOLBARS_TEXT_LABELS, &CRuzaToolbarsPage::OnTextLabels)
END_MESSAGE_MAP()

namespace {
// The string resource has to hold exactly one %s: with "Delete %s?" and the name Main the result
// is "Delete Main?". The cast is needed because Format takes variable arguments and must receive a
// plain character pointer.
CString RuzaToolbarsPageFormat(UINT id, const CString& name) {
    CString format;
    format.LoadString(id);
    CString text;
    text.Format(format, (LPCTSTR)name);
    return text;
}

CString RuzaToolbarsPageName(const CWnd* bar) {
    CString name;
    bar->GetWindowText(name);
    return name;
}
}  // namespace

CRuzaToolbarsPage::CRuzaToolbarsPage(CFrameWnd* frame)
    : CPropertyPage(IDD_RUZA_CUSTOMIZE_TOOLBARS), m_pParentFrame(frame) {}

// The control lines attach the members to their windows on the first exchange, which the base
// OnInitDialog triggers. In later exchanges only the text labels check moves between screen and
// member.
void CRuzaToolbarsPage::DoDataExchange(CDataExchange* pDX) {
    CPropertyPage::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_RUZA_TOOLBARS_TEXT_LABELS, m_btnTextLabels);
    DDX_Control(pDX, IDC_RUZA_TOOLBARS_RENAME, m_btnRename);
    DDX_Control(pDX, IDC_RUZA_TOOLBARS_NEW, m_btnNew);
    DDX_Control(pDX, IDC_RUZA_TOOLBARS_DELETE, m_btnDelete);
    DDX_Control(pDX, IDC_RUZA_TOOLBARS_RESET, m_btnReset);
    DDX_Control(pDX, IDC_RUZA_TOOLBARS_LIST, m_wndToolbarList);
    DDX_Check(pDX, IDC_RUZA_TOOLBARS_TEXT_LABELS, m_bTextLabels);
}

BOOL CRuzaToolbarsPage::OnInitDialog() {
    CPropertyPage::OnInitDialog();
    // When user-defined toolbars are off, the three buttons that manage them are hidden. New is
    // also disabled here, since OnSelChangeToolbarList enables or disables the other two but
    // leaves New alone.
    if (!m_bUserDefinedToolbars) {
        m_btnNew.EnableWindow(FALSE);
        m_btnNew.ShowWindow(SW_HIDE);
        m_btnDelete.ShowWindow(SW_HIDE);
        m_btnRename.ShowWindow(SW_HIDE);
    }
    // Only bars under the same top-level frame as the parent frame are listed, so bars of another
    // main window stay out. Without a live parent frame this is NULL, and a bar that does have a
    // top-level frame is then skipped.
    CFrameWnd* ownTop = CRuzaWindowGuard::HasLiveWindow(m_pParentFrame)
                            ? m_pParentFrame->GetTopLevelFrame()
                            : NULL;
    const CObList& bars = CRuzaToolBar::GetAllToolbars();
    for (POSITION pos = bars.GetHeadPosition(); pos != NULL;) {
        auto* bar = static_cast<CRuzaToolBar*>(bars.GetNext(pos));
        if (bar == NULL || !CRuzaWindowGuard::HasLiveWindow(bar, bar->GetSafeHwnd()))
            continue;
        if (bar->IsKindOf(RUNTIME_CLASS(CRuzaDropDownToolBar)) || !bar->AllowShowOnList())
            continue;
        if (bar->GetTopLevelFrame() != ownTop)
            continue;
        CString name = RuzaToolbarsPageName(bar);
        // A bar without a title still gets a readable row. The substitute text goes into the list
        // only; the bar's own title stays empty.
        if (name.IsEmpty())
            name.LoadString(IDS_RUZA_UNTITLED);
        // AddString returns the position the list chose, which in a sorted list need not be the
        // end, so the pointer and check must be set through this index.
        const int index = m_wndToolbarList.AddString(name);
        m_wndToolbarList.SetItemDataPtr(index, bar);
        if (bar->IsWindowVisible())
            m_wndToolbarList.SetCheck(index, 1);
        // A bar that cannot be closed keeps its row, but its check box is disabled.
        m_wndToolbarList.EnableCheck(index, bar->CanBeClosed());
    }
    auto* sheet = DYNAMIC_DOWNCAST(CRuzaToolbarCustomize, GetParent());
    if (sheet != NULL && (sheet->GetFlags() & RUZA_CUSTOMIZE_TEXT_LABELS) == 0)
        m_btnTextLabels.ShowWindow(SW_HIDE);
    if (m_wndToolbarList.GetCount() > 0) {
        // SetCurSel sends no LBN_SELCHANGE, so the handler is called by hand to set the selected
        // bar and the button states.
        m_wndToolbarList.SetCurSel(0);
        OnSelChangeToolbarList();
    }
    return TRUE;
}

// Compares addresses and never reads through the pointer, so it can also be asked about a bar that
// may already be destroyed. Returns -1 when no row holds it.
int CRuzaToolbarsPage::FindBar(CRuzaToolBar* bar) const {
    for (int i = 0; i < m_wndToolbarList.GetCount(); ++i) {
        if (m_wndToolbarList.GetItemDataPtr(i) == bar)
            return i;
    }
    return -1;
}

// Brings the row's check in line with a bar's visibility without touching the bar. It does nothing
// before the list window exists or when the bar is not listed.
void CRuzaToolbarsPage::ShowToolBar(CRuzaToolBar* bar, BOOL show) {
    if (m_wndToolbarList.GetSafeHwnd() == NULL)
        return;
    const int index = FindBar(bar);
    if (index >= 0)
        m_wndToolbarList.SetCheck(index, show ? 1 : 0);
}

// Keeps m_pSelectedToolbar and the buttons in step with the current row. With no row selected the
// pointer is cleared, which the button handlers test before they act.
void CRuzaToolbarsPage::OnSelChangeToolbarList() {
    const int index = m_wndToolbarList.GetCurSel();
    if (index < 0) {
        m_pSelectedToolbar = NULL;
        m_btnReset.EnableWindow(FALSE);
        m_btnDelete.EnableWindow(FALSE);
        m_btnRename.EnableWindow(FALSE);
        m_btnTextLabels.EnableWindow(FALSE);
        return;
    }
    m_pSelectedToolbar = static_cast<CRuzaToolBar*>(m_wndToolbarList.GetItemDataPtr(index));
    m_btnReset.EnableWindow(m_pSelectedToolbar->CanBeRestored());
    m_btnDelete.EnableWindow(m_pSelectedToolbar->IsUserDefined());
    m_btnRename.EnableWindow(m_pSelectedToolbar->IsUserDefined());
    m_btnTextLabels.EnableWindow(m_pSelectedToolbar->AllowShowTextLabels());
    // The member is loaded from the bar before UpdateData(FALSE) copies it to the check box;
    // otherwise the box would still show the previous bar's setting.
    m_bTextLabels = m_pSelectedToolbar->AreTextLabels();
    UpdateData(FALSE);
}

BOOL CRuzaToolbarsPage::OnCommand(WPARAM wParam, LPARAM lParam) {
    // The control ID is in the low word and the notification code in the high word. Check changes
    // have no entry in the message map, so they are caught here, and the command still goes on to
    // the base class for normal routing.
    if (LOWORD(wParam) == IDC_RUZA_TOOLBARS_LIST && HIWORD(wParam) == CLBN_CHKCHANGE)
        OnToolbarCheckChanged();
    return CPropertyPage::OnCommand(wParam, lParam);
}

void CRuzaToolbarsPage::OnToolbarCheckChanged() {
    // The box clicked need not be the selected item's: every item whose
    // check no longer matches its bar is the one that changed (our own
    // reading; acting on the selection would toggle another bar).
    for (int index = 0; index < m_wndToolbarList.GetCount(); ++index) {
        auto* bar = static_cast<CRuzaToolBar*>(m_wndToolbarList.GetItemDataPtr(index));
        if (bar == NULL || !CRuzaWindowGuard::HasLiveWindow(bar, bar->GetSafeHwnd()))
            continue;
        const BOOL checked = m_wndToolbarList.GetCheck(index) != 0;
        // Both sides are reduced to 0 or 1 before comparing. A row checked for a hidden bar
        // differs and is acted on; a row checked for a visible bar is passed over.
        if (checked == (bar->IsWindowVisible() != FALSE))
            continue;
        if (bar->CanBeClosed()) {
            bar->ShowControlBar(checked, FALSE, TRUE);
            continue;
        }
        // Reached only for a bar that cannot be closed. Its check is put back unless the bar is in
        // auto-hide mode, and the beep sounds in both cases.
        if (!checked) {
            if (!bar->IsAutoHideMode())
                m_wndToolbarList.SetCheck(index, 1);
            ::MessageBeep((UINT)-1);
        }
    }
}

void CRuzaToolbarsPage::OnDblClkToolbarList() {
    const int index = m_wndToolbarList.GetCurSel();
    if (index >= 0) {
        auto* bar = static_cast<CRuzaToolBar*>(m_wndToolbarList.GetItemDataPtr(index));
        if (bar != NULL && bar->CanBeClosed())
            m_wndToolbarList.SetCheck(index, m_wndToolbarList.GetCheck(index) != 0 ? 0 : 1);
        else
            ::MessageBeep((UINT)-1);
    }
    OnSelChangeToolbarList();
}

void CRuzaToolbarsPage::OnTextLabels() {
    // Reads the check box into m_bTextLabels first, because the member still holds the value from
    // the last exchange.
    UpdateData();
    if (m_pSelectedToolbar != NULL)
        m_pSelectedToolbar->EnableTextLabels(m_bTextLabels);
}

void CRuzaToolbarsPage::OnResetToolbar() {
    if (m_pSelectedToolbar == NULL)
        return;
    const CString question = RuzaToolbarsPageFormat(IDS_RUZA_RESET_TOOLBAR, RuzaToolbarsPageName(m_pSelectedToolbar));
    if (AfxMessageBox(question, MB_YESNO | MB_ICONQUESTION) == IDYES)
        m_pSelectedToolbar->RestoreOriginalState();
}

void CRuzaToolbarsPage::OnResetAllToolbars() {
    CString question;
    question.LoadString(IDS_RUZA_RESET_ALL_TOOLBARS);
    if (AfxMessageBox(question, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    CRuzaCommandManager* commands = CRuzaCommandManager::GetInstance();
    // All command images are cleared before the defaults are set again, so an image given to a
    // command that has no default does not survive the reset.
    commands->ClearAllCmdImages();
    const CMap<UINT, UINT, int, int>& defaults = CRuzaToolBar::GetDefaultImages();
    for (POSITION pos = defaults.GetStartPosition(); pos != NULL;) {
        UINT command = 0;
        int image = -1;
        defaults.GetNextAssoc(pos, command, image);
        commands->SetCmdImage(command, image, FALSE);
    }
    for (int i = 0; i < m_wndToolbarList.GetCount(); ++i) {
        auto* bar = static_cast<CRuzaToolBar*>(m_wndToolbarList.GetItemDataPtr(i));
        // Bars without an original state to return to are left as they are. The loop covers the
        // bars in this list, so bars filtered out in OnInitDialog are not restored here.
        if (bar != NULL && bar->CanBeRestored())
            bar->RestoreOriginalState();
    }
}

// Shared by creating and renaming. The row is filled completely before it is selected, because
// OnSelChangeToolbarList reads the bar back from the item data.
void CRuzaToolbarsPage::AddAndSelect(CRuzaToolBar* bar, const CString& name) {
    const int index = m_wndToolbarList.AddString(name);
    m_wndToolbarList.SetItemDataPtr(index, bar);
    m_wndToolbarList.SetCheck(index, bar->IsWindowVisible() ? 1 : 0);
    m_wndToolbarList.EnableCheck(index, bar->CanBeClosed());
    m_wndToolbarList.SetCurSel(index);
    m_wndToolbarList.SetTopIndex(index);
    OnSelChangeToolbarList();
}

void CRuzaToolbarsPage::OnNewToolbar() {
    CToolbarNameDlg dialog(this);
    if (dialog.DoModal() != IDOK)
        return;
    if (!CRuzaWindowGuard::HasLiveWindow(m_pParentFrame)) {
        ::MessageBeep(MB_ICONASTERISK);
        return;
    }
    const CString name = dialog.m_strToolbarName;
    LRESULT made = 0;
    // The frame gets the name as a pointer into this local string and answers with the new bar's
    // address. A failed send or a zero answer leaves the list unchanged.
    if (!CRuzaWindowGuard::Send(this, m_pParentFrame->GetSafeHwnd(), VERUDAVODU_CREATE, 0, (LPARAM)(LPCTSTR)name,
                                &made))
        return;
    auto* bar = reinterpret_cast<CRuzaToolBar*>(made);
    if (bar == NULL)
        return;
    AddAndSelect(bar, name);
}

void CRuzaToolbarsPage::OnRenameToolbar() {
    CRuzaToolBar* bar = m_pSelectedToolbar;
    if (bar == NULL)
        return;
    CToolbarNameDlg dialog(this);
    dialog.m_strToolbarName = RuzaToolbarsPageName(bar);
    if (dialog.DoModal() != IDOK)
        return;
    // The bar may have gone while the dialog was open.
    const int index = FindBar(bar);
    if (index < 0 || m_pSelectedToolbar != bar)
        return;
    const CString name = dialog.m_strToolbarName;
    bar->SetWindowText(name);
    // A floating bar sits in a mini frame with a caption of its own, so that title is changed too
    // and its frame area redrawn.
    if (bar->IsFloating()) {
        if (CRuzaMiniFrameWnd* mini = CRuzaMiniFrameWnd::Of(bar->GetParentMiniFrame(TRUE))) {
            mini->SetWindowText(name);
            mini->RedrawWindow(NULL, NULL, RDW_FRAME | RDW_INVALIDATE);
        }
    }
    // A list box cannot change an item's text in place, so the row is removed and added again,
    // which may move it to another position.
    m_wndToolbarList.DeleteString(index);
    AddAndSelect(bar, name);
}

void CRuzaToolbarsPage::OnDeleteToolbar() {
    CRuzaToolBar* bar = m_pSelectedToolbar;
    if (bar == NULL)
        return;
    if (!CRuzaWindowGuard::HasLiveWindow(m_pParentFrame)) {
        ::MessageBeep(MB_ICONASTERISK);
        return;
    }
    const CString question = RuzaToolbarsPageFormat(IDS_RUZA_DELETE_TOOLBAR, RuzaToolbarsPageName(bar));
    if (AfxMessageBox(question, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    const int index = FindBar(bar);
    // The frame deletes the bar: nothing of it is read afterwards.
    LRESULT deleted = 0;
    if (!CRuzaWindowGuard::Send(this, m_pParentFrame->GetSafeHwnd(), VERUDAVODU_DELETE, 0, (LPARAM)bar, &deleted))
        return;
    // A zero reply means the bar was not deleted, so its row and the selection stay.
    if (deleted == 0) {
        ::MessageBeep(MB_ICONASTERISK);
        return;
    }
    // The pointer is dropped before the list is touched, so the page no longer holds the deleted
    // bar's address.
    m_pSelectedToolbar = NULL;
    if (index >= 0)
        m_wndToolbarList.DeleteString(index);
    // If the deleted row was the last one, SetCurSel fails, GetCurSel returns a negative index,
    // and the handler disables the buttons.
    m_wndToolbarList.SetCurSel(0);
    OnSelChangeToolbarList();
}
