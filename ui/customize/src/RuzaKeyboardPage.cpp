/*
 * Shows and edits the shortcuts that lead to one command within one accelerator table, which
 * belongs either to a document template or to the frame. Choosing a table copies its entries into
 * m_Entries, choosing a category fills the command list, and choosing a command lists the entries
 * of the copy that carry its ID. Assign and Remove change the copy first and then pass the whole
 * of it to CRuzaAcceleratorManager, putting the earlier copy back if that fails. Rows of the key
 * list hold indexes into m_Entries, so the list has to be refilled whenever entries move or a
 * table is reread.
 */
#include "ui/customize/RuzaKeyboardPage.h"

#include "afx/app.h"
#include "afx/docview.h"
#include "res/ruza_customize.h"
#include "ui/customize/RuzaToolbarCustomize.h"
#include "ui/foundation/RuzaWindowGuard.h"
#include "ui/toolbars/RuzaAcceleratorManager.h"
#include "ui/toolbars/RuzaBarGlobals.h"
#include "ui/toolbars/RuzaToolbarButton.h"

#include <algorithm>

IMPLEMENT_DYNCREATE(CRuzaKeyboardPage, CPropertyPage)

BEGIN_MESSAGE_MAP(CRuzaKeyboardPage, CPropertyPage)
    ON_CONTROL(CBN_SELCHANGE, IDC_RUZA_CUSTOMIZE_CATEGORIES, &CRuzaKeyboardPage::OnSelChangeCategory)
    ON_CONTROL(LBN_SELCHANGE, IDC_RUZA_KEYBOARD_COMMANDS, &CRuzaKeyboardPage::OnSelChangeCommands)
    ON_CONTROL(LBN_SELCHANGE, IDC_RUZA_KEYBOARD_CURRENT_KEYS, &CRuzaKeyboardPage::OnSelChangeCurrentKeys)
    ON_CONTROL(CBN_SELCHANGE, IDC_RUZA_KEYBOARD_TABLES, &CRuzaKeyboardPage::OnSelChangeTables)
    ON_CONTROL(EN_UPDATE, IDC_RUZA_KEYBOARD_NEW_KEY, &CRuzaKeyboardPage::OnUpdateNewKey)
    ON_COMMAND(IDC_RUZA_KEYBOARD_ASSIGN, &CRuzaKeyboardPage::OnAssign)
    ON_COMMAND(IDC_RUZA_KEYBOARD_REMOVE, &CRuzaKeyboardPage::OnRemove)
    ON_COMMAND(IDC_RUZA_KEYBOARD_RESET_ALL, &CRuzaKeyboardPage::OnResetAll)
END_MESSAGE_MAP()

namespace {

// Only these bits tell two shortcuts apart. FNOINVERT is left out on purpose of the comparison, as
// it changes menu highlighting and not the key pressed.
constexpr BYTE kRuzaKeyboardPageMatchFlags = FVIRTKEY | FSHIFT | FCONTROL | FALT;

CString RuzaKeyboardPageString(UINT id) {
    CString text;
    text.LoadString(id);
    return text;
}

}  // namespace

// A NULL frame is allowed: Frame() then asks the parent sheet. The flag decides whether
// OnInitDialog also lists the tables of document templates.
CRuzaKeyboardPage::CRuzaKeyboardPage(CFrameWnd* frame, BOOL autoSetFromMenus)
    : CPropertyPage(IDD_RUZA_CUSTOMIZE_KEYBOARD), m_pParentFrame(frame), m_bAutoSet(autoSetFromMenus) {}

// Compares the keystroke and ignores cmd, so it finds a key whatever command owns it. For example,
// Ctrl+K stored with fVirt 0x0B (FNOINVERT set) and typed with 0x09 both mask to 0x09 and match.
BOOL CRuzaKeyboardPage::KeysMatch(const ACCEL& a, const ACCEL& b) {
    return a.key == b.key && (a.fVirt & kRuzaKeyboardPageMatchFlags) == (b.fVirt & kRuzaKeyboardPageMatchFlags);
}

// Besides binding the controls, this moves two strings. Handlers set m_strDescription or
// m_strAssignedTo and must then call UpdateData(FALSE), or the dialog keeps showing the old text.
void CRuzaKeyboardPage::DoDataExchange(CDataExchange* pDX) {
    CPropertyPage::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_RUZA_KEYBOARD_ASSIGNED_LABEL, m_wndAssignedToTitle);
    DDX_Control(pDX, IDC_RUZA_KEYBOARD_NEW_KEY, m_wndNewKey);
    DDX_Control(pDX, IDC_RUZA_KEYBOARD_TABLES, m_wndViewTypeList);
    DDX_Control(pDX, IDC_RUZA_KEYBOARD_TABLE_ICON, m_wndViewIcon);
    DDX_Control(pDX, IDC_RUZA_KEYBOARD_REMOVE, m_wndRemoveButton);
    DDX_Control(pDX, IDC_RUZA_KEYBOARD_CURRENT_KEYS, m_wndCurrentKeysList);
    DDX_Control(pDX, IDC_RUZA_KEYBOARD_COMMANDS, m_wndCommandsList);
    DDX_Control(pDX, IDC_RUZA_CUSTOMIZE_CATEGORIES, m_wndCategoryList);
    DDX_Control(pDX, IDC_RUZA_KEYBOARD_ASSIGN, m_wndAssignButton);
    DDX_Text(pDX, IDC_RUZA_MOUSE_DESCRIPTION, m_strDescription);
    DDX_Text(pDX, IDC_RUZA_KEYBOARD_ASSIGNED_TO, m_strAssignedTo);
}

// The frame is looked up again on each call and tested for a live window, so callers have to
// handle NULL and should not keep the result across a message that could destroy the frame.
CFrameWnd* CRuzaKeyboardPage::Frame() const {
    CFrameWnd* frame = m_pParentFrame;
    if (frame == NULL) {
        if (auto* sheet = DYNAMIC_DOWNCAST(CRuzaToolbarCustomize, GetParent()))
            frame = sheet->GetParentFrame();
    }
    return CRuzaWindowGuard::HasLiveWindow(frame) ? frame : NULL;
}

BOOL CRuzaKeyboardPage::OnInitDialog() {
    CPropertyPage::OnInitDialog();
    auto* sheet = DYNAMIC_DOWNCAST(CRuzaToolbarCustomize, GetParent());
    if (sheet != NULL) {
        sheet->FillCategoryCombo(m_wndCategoryList, FALSE);
        // OnSelChangeCategory compares the chosen category with this text to recognise the row
        // that lists all commands.
        if (m_strAllCommands.IsEmpty())
            m_strAllCommands = sheet->GetAllCommandsText();
    }
    m_wndCategoryList.SetCurSel(0);

    if (m_bAutoSet) {
        if (CWinApp* app = AfxGetApp()) {
            for (POSITION pos = app->GetFirstDocTemplatePosition(); pos != NULL;) {
                auto* tmpl = DYNAMIC_DOWNCAST(CMultiDocTemplate, app->GetNextDocTemplate(pos));
                // Templates of another class, or without an accelerator table of their own, have
                // nothing to edit here.
                if (tmpl == NULL || tmpl->m_hAccelTable == NULL)
                    continue;
                BOOL listed = FALSE;
                // Templates that share a resource ID get one row between them: IDs 130, 131 and
                // 130 give two rows, the first template with 130 standing for both.
                for (int i = 0; i < m_wndViewTypeList.GetCount() && !listed; ++i) {
                    auto* other = static_cast<CMultiDocTemplate*>(m_wndViewTypeList.GetItemDataPtr(i));
                    listed = other != NULL && other->m_nIDResource == tmpl->m_nIDResource;
                }
                if (listed)
                    continue;
                CString name;
                tmpl->GetDocString(name, CDocTemplate::fileNewName);
                const int index = m_wndViewTypeList.AddString(name);
                m_wndViewTypeList.SetItemDataPtr(index, tmpl);
            }
        }
    }
    if (CFrameWnd* frame = Frame(); frame != NULL && frame->m_hAccelTable != NULL) {
        const int index = m_wndViewTypeList.AddString(RuzaKeyboardPageString(IDS_RUZA_KEYBOARD_DEFAULT));
        // NULL item data marks the frame's own table. OnSelChangeTables and InstallEntries both
        // rely on a NULL template meaning the frame.
        m_wndViewTypeList.SetItemDataPtr(index, NULL);
        m_wndViewTypeList.SetCurSel(index);
        OnSelChangeTables();
    }
    // Reached when the frame has no table to preselect. With an empty list SetCurSel(0) fails too,
    // and OnSelChangeTables then leaves the page with no table chosen.
    if (m_wndViewTypeList.GetCurSel() == CB_ERR) {
        m_wndViewTypeList.SetCurSel(0);
        OnSelChangeTables();
    }
    // Runs after the table is loaded, because it ends in OnSelChangeCommands, which searches
    // m_Entries and enables the key field by m_bTableChosen.
    OnSelChangeCategory();
    return TRUE;
}

// Loads the chosen table into m_Entries. The old state is cleared first, so each path that finds
// no table leaves nothing behind that Assign or Remove could act on.
void CRuzaKeyboardPage::OnSelChangeTables() {
    m_bTableChosen = FALSE;
    m_pSelTemplate = NULL;
    m_Entries.clear();
    m_nSelEntry = -1;
    const int sel = m_wndViewTypeList.GetCurSel();
    if (sel == CB_ERR) {
        m_wndViewIcon.SetIcon(NULL);
        OnSelChangeCommands();
        return;
    }
    auto* tmpl = static_cast<CMultiDocTemplate*>(m_wndViewTypeList.GetItemDataPtr(sel));
    HICON icon = NULL;
    HACCEL table = NULL;
    if (tmpl != NULL) {
        icon = ::LoadIcon(::AfxGetResourceHandle(), MAKEINTRESOURCE(tmpl->m_nIDResource));
        table = tmpl->m_hAccelTable;
    } else if (CFrameWnd* frame = Frame()) {
        icon = (HICON)::GetClassLongPtr(frame->GetSafeHwnd(), GCLP_HICON);
        table = frame->m_hAccelTable;
    }
    if (icon == NULL)
        icon = ::LoadIcon(NULL, IDI_APPLICATION);
    m_wndViewIcon.SetIcon(icon);
    if (table != NULL) {
        // With a NULL buffer CopyAcceleratorTable returns the number of entries. The second call
        // fills the buffer, and the vector is cut to the number really copied.
        const int count = ::CopyAcceleratorTable(table, NULL, 0);
        if (count > 0) {
            m_Entries.resize((size_t)count);
            m_Entries.resize((size_t)std::max(0, ::CopyAcceleratorTable(table, m_Entries.data(), count)));
        }
        // A separate flag is needed because a NULL m_pSelTemplate is a valid choice, the frame's
        // table, and cannot also stand for no table.
        m_bTableChosen = TRUE;
        m_pSelTemplate = tmpl;
    }
    OnSelChangeCommands();
}

// Rebuilds the command list from the button list stored with the category row. The rows keep plain
// pointers to those buttons, which this page does not own, so the buttons must outlive the rows.
void CRuzaKeyboardPage::OnSelChangeCategory() {
    UpdateData();
    const int sel = m_wndCategoryList.GetCurSel();
    if (sel == CB_ERR)
        return;
    const auto* list = static_cast<const CObList*>(m_wndCategoryList.GetItemDataPtr(sel));
    m_wndCommandsList.ResetContent();
    m_wndCurrentKeysList.ResetContent();
    m_nSelEntry = -1;
    CString category;
    m_wndCategoryList.GetLBText(sel, category);
    const BOOL allCommands = category == m_strAllCommands;
    int widest = 0;
    CClientDC dc(&m_wndCommandsList);
    // Text is measured in the list box's own font; in the DC's default font the scroll width would
    // not fit the rows.
    CFont* oldFont = dc.SelectObject(m_wndCommandsList.GetFont());
    for (POSITION pos = list != NULL ? list->GetHeadPosition() : NULL; pos != NULL;) {
        auto* button = static_cast<CRuzaToolbarButton*>(list->GetNext(pos));
        // An accelerator needs a command to send, so buttons with ID 0 or -1 are not offered.
        if (button->m_nID == 0 || button->m_nID == (UINT)-1)
            continue;
        CString text = button->m_strText;
        // The custom text replaces the normal one where the latter could be ambiguous: in the list
        // of all commands, or when the category holds the same text more than once. Two buttons
        // named "Options" then show their custom texts, if they have them.
        if (!button->m_strTextCustom.IsEmpty() &&
            (allCommands || CRuzaToolbarCustomize::CountByText(button->m_strText, *list) > 1))
            text = button->m_strTextCustom;
        const int index = m_wndCommandsList.AddString(text);
        m_wndCommandsList.SetItemDataPtr(index, button);
        widest = std::max(widest, (int)dc.GetTextExtent(text).cx);
    }
    dc.SelectObject(oldFont);
    m_wndCommandsList.SetHorizontalExtent(widest + ::GetSystemMetrics(SM_CXHSCROLL));
    m_wndNewKey.EnableWindow(FALSE);
    // If no button qualified, this selects nothing, and OnSelChangeCommands takes its LB_ERR
    // branch and clears m_pSelButton.
    m_wndCommandsList.SetCurSel(0);
    OnSelChangeCommands();
}

void CRuzaKeyboardPage::AddKeyItem(int entry) {
    const int index = m_wndCurrentKeysList.AddString(CRuzaAcceleratorManager::FormatKeys(m_Entries[(size_t)entry]));
    // The row stores the entry's index in m_Entries, because the row's own position says nothing
    // about where the entry sits in the table.
    m_wndCurrentKeysList.SetItemData(index, (DWORD_PTR)entry);
}

// Refreshes all that depends on the selected command: its description, its keys and whether a new
// key can be typed. It is also the common last step after a table, category or entry has changed.
void CRuzaKeyboardPage::OnSelChangeCommands() {
    m_strDescription.Empty();
    m_wndCurrentKeysList.ResetContent();
    // The list was just emptied, so this call finds no selection, sets m_nSelEntry to -1 and
    // disables Remove.
    OnSelChangeCurrentKeys();
    const int sel = m_wndCommandsList.GetCurSel();
    if (sel == LB_ERR) {
        m_pSelButton = NULL;
        m_wndNewKey.EnableWindow(FALSE);
    } else {
        m_pSelButton = static_cast<CRuzaToolbarButton*>(m_wndCommandsList.GetItemDataPtr(sel));
        const UINT id = m_pSelButton->m_nID;
        if (CFrameWnd* frame = Frame(); frame != NULL && id != 0)
            frame->GetMessageString(id, m_strDescription);
        // A command may have several shortcuts, so the search goes on after a match.
        for (size_t i = 0; i < m_Entries.size(); ++i) {
            if (m_Entries[i].cmd == id)
                AddKeyItem((int)i);
        }
        // Without a chosen table there is nothing a key could go into.
        m_wndNewKey.EnableWindow(m_bTableChosen);
    }
    UpdateData(FALSE);
}

void CRuzaKeyboardPage::OnSelChangeCurrentKeys() {
    const int sel = m_wndCurrentKeysList.GetCurSel();
    m_nSelEntry = sel == LB_ERR ? -1 : (int)m_wndCurrentKeysList.GetItemData(sel);
    m_wndRemoveButton.EnableWindow(m_nSelEntry >= 0);
}

// Reports who owns the typed key and decides whether Assign is enabled. The label and button are
// reset first, so an incomplete key leaves the title hidden and the button disabled.
void CRuzaKeyboardPage::OnUpdateNewKey() {
    m_strAssignedTo.Empty();
    m_wndAssignedToTitle.ShowWindow(SW_HIDE);
    m_wndAssignButton.EnableWindow(FALSE);
    m_bIsAlreadyDefined = FALSE;
    if (m_wndNewKey.IsKeyDefined()) {
        const ACCEL& key = m_wndNewKey.GetAccel();
        BOOL mine = FALSE;
        for (const ACCEL& entry : m_Entries) {
            if (!KeysMatch(entry, key))
                continue;
            auto* sheet = DYNAMIC_DOWNCAST(CRuzaToolbarCustomize, GetParent());
            LPCTSTR name = sheet != NULL ? sheet->GetCommandName(entry.cmd) : NULL;
            m_strAssignedTo = name != NULL ? name : _T("????");
            m_bIsAlreadyDefined = TRUE;
            // Tells a key that already belongs to the selected command from one owned by another;
            // assigning the former again would change nothing.
            mine = m_pSelButton != NULL && entry.cmd == m_pSelButton->m_nID;
            break;
        }
        BOOL canAssign;
        if (!m_bIsAlreadyDefined) {
            m_strAssignedTo = RuzaKeyboardPageString(IDS_RUZA_KEYBOARD_UNASSIGNED);
            canAssign = TRUE;
        } else {
            // Taking a key from another command needs both manager settings. A free key needs
            // neither, only a chosen table and command.
            canAssign = CRuzaAcceleratorManager::IsKeyboardManagerOn() &&
                        CRuzaAcceleratorManager::IsReassignAllowed() && !mine;
        }
        m_wndAssignButton.EnableWindow(canAssign && m_bTableChosen && m_pSelButton != NULL);
        m_wndAssignedToTitle.ShowWindow(SW_SHOW);
    }
    UpdateData(FALSE);
}

// Hands the edited m_Entries to the manager, for the template or, if that is NULL, for the frame.
// Callers change m_Entries beforehand and pass the earlier copy, which is put back on failure; an
// empty table counts as failure, so the last entry cannot be removed.
BOOL CRuzaKeyboardPage::InstallEntries(const std::vector<ACCEL>& before) {
    BOOL done;
    if (m_Entries.empty())
        done = FALSE;  // a table has at least one entry
    else
        done = CRuzaAcceleratorManager::UpdateAcceleratorTable((CDocTemplate*)m_pSelTemplate, m_Entries.data(),
                                                              (int)m_Entries.size(), m_pSelTemplate == NULL ? Frame() : NULL);
    if (!done) {
        // The frame never got the change: the page shows what it has.
        m_Entries = before;
        OnSelChangeCommands();
        AfxMessageBox(RuzaKeyboardPageString(IDS_RUZA_KEYBOARD_REBUILD_FAILED), MB_OK | MB_ICONEXCLAMATION);
    }
    return done;
}

void CRuzaKeyboardPage::OnAssign() {
    if (m_pSelButton == NULL || !m_bTableChosen || !m_wndNewKey.IsKeyDefined())
        return;
    // This is a reference into the key control, so setting cmd changes the control's ACCEL as
    // well; ResetKey below clears the typed key.
    ACCEL& accel = m_wndNewKey.GetAccel();
    accel.cmd = (WORD)m_pSelButton->m_nID;
    if (auto* sheet = DYNAMIC_DOWNCAST(CRuzaToolbarCustomize, GetParent()); sheet != NULL && !sheet->CanAssignAccel(&accel))
        return;
    const std::vector<ACCEL> before = m_Entries;
    int changed = -1;
    // Reuses the entry that has this key, so one keystroke does not end up with two commands. In a
    // table of five, a key found at index 3 gives changed = 3, while a new key is appended at
    // index 5.
    for (size_t i = 0; i < m_Entries.size(); ++i) {
        if (KeysMatch(m_Entries[i], accel)) {
            m_Entries[i].cmd = accel.cmd;
            changed = (int)i;
            break;
        }
    }
    if (changed < 0) {
        m_Entries.push_back(accel);
        changed = (int)m_Entries.size() - 1;
    }
    // On success one more row is enough, since no index moved. On failure InstallEntries has
    // already rebuilt the list from the restored entries.
    if (InstallEntries(before))
        AddKeyItem(changed);
    m_wndNewKey.ResetKey();
    OnUpdateNewKey();
    m_wndCommandsList.SetFocus();
    m_bIsAlreadyDefined = FALSE;
}

void CRuzaKeyboardPage::OnRemove() {
    if (m_nSelEntry < 0 || m_nSelEntry >= (int)m_Entries.size())
        return;
    const std::vector<ACCEL> before = m_Entries;
    // Erasing shifts the later entries: without entry 2 of five, entries 3 and 4 become 2 and 3.
    // The indexes stored in the key list are then stale, hence the refill through
    // OnSelChangeCommands.
    m_Entries.erase(m_Entries.begin() + m_nSelEntry);
    m_nSelEntry = -1;
    if (InstallEntries(before))
        OnSelChangeCommands();
    m_wndCommandsList.SetFocus();
}

void CRuzaKeyboardPage::OnResetAll() {
    if (AfxMessageBox(RuzaKeyboardPageString(IDS_RUZA_KEYBOARD_RESET_ALL), MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    CRuzaAcceleratorManager::ResetAll(Frame());
    // The frame is told after the manager has reset the tables. If Send returns FALSE the handler
    // leaves at once, without touching the page's members or controls again.
    if (CFrameWnd* frame = Frame(); frame != NULL &&
                                    !CRuzaWindowGuard::Send(this, frame->GetSafeHwnd(), VERUDAVODU_RESETKEYBAORD, 0, 0))
        return;
    // Reads the table anew, as m_Entries still holds the entries from before the reset.
    OnSelChangeTables();
}
