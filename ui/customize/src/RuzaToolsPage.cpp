/*
 * Lets the user edit a list of external tools, each with a label, command, arguments and initial
 * directory. Rows carry the tool's pointer as item data, while the tools themselves are created
 * and removed through the user tools manager. Selecting a row copies the tool's texts into the
 * edits, and each edit notification copies them straight back into m_pSelTool. The m_bWritingTexts
 * flag separates the page's own writes from the user's typing. The parent sheet, if it is of the
 * expected class, is told of selection changes and can refuse to let the page be left.
 */
#include "ui/customize/RuzaToolsPage.h"

#include "afx/app.h"
#include "afx/commdlg.h"
#include "res/ruza_customize.h"
#include "ui/customize/RuzaToolbarCustomize.h"
#include "ui/toolbars/RuzaUserTool.h"
#include "ui/toolbars/RuzaUserToolsManager.h"

IMPLEMENT_DYNCREATE(CRuzaToolsPage, CPropertyPage)

BEGIN_MESSAGE_MAP(CRuzaToolsPage, CPropertyPage)
    ON_COMMAND(IDC_RUZA_TOOLS_BROWSE, &CRuzaToolsPage::OnBrowseCommand)
    ON_COMMAND(IDC_RUZA_TOOLS_ARGUMENTS_MENU, &CRuzaToolsPage::OnArgumentsOptions)
    ON_COMMAND(IDC_RUZA_TOOLS_DIRECTORY_MENU, &CRuzaToolsPage::OnInitialDirectoryOptions)
    ON_CONTROL(EN_UPDATE, IDC_RUZA_TOOLS_COMMAND, &CRuzaToolsPage::OnUpdateTool)
    ON_CONTROL(EN_UPDATE, IDC_RUZA_TOOLS_ARGUMENTS, &CRuzaToolsPage::OnUpdateTool)
    ON_CONTROL(EN_UPDATE, IDC_RUZA_TOOLS_DIRECTORY, &CRuzaToolsPage::OnUpdateTool)
END_MESSAGE_MAP()

CRuzaToolsPage::CRuzaToolsPage() : CPropertyPage(IDD_RUZA_CUSTOMIZE_TOOLS), m_wndToolsList(this) {}

void CRuzaToolsPage::DoDataExchange(CDataExchange* pDX) {
    CPropertyPage::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_RUZA_TOOLS_DIRECTORY_MENU, m_wndInitialDirBtn);
    DDX_Control(pDX, IDC_RUZA_TOOLS_ARGUMENTS_MENU, m_wndArgumentsBtn);
    DDX_Control(pDX, IDC_RUZA_TOOLS_ARGUMENTS, m_wndArgumentsEdit);
    DDX_Control(pDX, IDC_RUZA_TOOLS_DIRECTORY, m_wndInitialDirEdit);
    DDX_Control(pDX, IDC_RUZA_TOOLS_COMMAND, m_wndCommandEdit);
    DDX_Control(pDX, IDC_RUZA_TOOLS_BROWSE, m_wndBrowseBtn);
    DDX_Control(pDX, IDC_RUZA_TOOLS_LIST, m_wndToolsList);
    DDX_Text(pDX, IDC_RUZA_TOOLS_COMMAND, m_strCommand);
    DDX_Text(pDX, IDC_RUZA_TOOLS_ARGUMENTS, m_strArguments);
    DDX_Text(pDX, IDC_RUZA_TOOLS_DIRECTORY, m_strInitialDirectory);
}

BOOL CRuzaToolsPage::OnInitDialog() {
    CPropertyPage::OnInitDialog();
    // NULL when the page sits in another kind of sheet; each later use of m_pParentSheet tests for
    // this.
    m_pParentSheet = DYNAMIC_DOWNCAST(CRuzaToolbarCustomize, GetParent());
    m_wndToolsList.SetStandardButtons(CRuzaEditListBase::kButtonNew | CRuzaEditListBase::kButtonDelete |
                                      CRuzaEditListBase::kButtonUp | CRuzaEditListBase::kButtonDown);
    if (m_pParentSheet != NULL)
        m_pParentSheet->OnToolsPageInit();

    CRuzaUserToolsManager* tools = GetUserToolsManager();
    if (tools != NULL) {
        const CObList& list = tools->GetUserTools();
        for (POSITION pos = list.GetHeadPosition(); pos != NULL;) {
            auto* tool = static_cast<CRuzaUserTool*>(list.GetNext(pos));
            m_wndToolsList.AddItem(tool->m_strLabel, (DWORD_PTR)tool);
        }
        const struct {
            UINT menuId;
            CMenu& menu;
            CRuzaMenuButton& button;
        } menus[] = {{tools->GetInitialDirMenuID(), m_menuInitialDir, m_wndInitialDirBtn},
                     {tools->GetArgumentsMenuID(), m_menuArguments, m_wndArgumentsBtn}};
        // A menu button is shown only if the manager names a menu and it loads. The popup handle
        // given to the button belongs to the CMenu member, so that member must live as long as the
        // button uses it.
        for (const auto& entry : menus) {
            if (entry.menuId == 0 || !entry.menu.LoadMenu(entry.menuId))
                continue;
            entry.button.ShowWindow(SW_SHOW);
            CMenu* popup = entry.menu.GetSubMenu(0);
            entry.button.SetButtonMenu(popup != NULL ? popup->GetSafeHmenu() : NULL);
        }
    }
    m_wndInitialDirBtn.SetRightArrow(TRUE);
    m_wndArgumentsBtn.SetRightArrow(TRUE);
    // Nothing has been copied into the edits yet, so they and their buttons are enabled only if
    // the list already has a selected item.
    EnableControls();
    return TRUE;
}

void CRuzaToolsPage::EnableControls() {
    const BOOL selected = m_wndToolsList.GetSelItem() >= 0;
    for (CWnd* control : {static_cast<CWnd*>(&m_wndCommandEdit), static_cast<CWnd*>(&m_wndArgumentsEdit),
                          static_cast<CWnd*>(&m_wndInitialDirEdit), static_cast<CWnd*>(&m_wndBrowseBtn),
                          static_cast<CWnd*>(&m_wndArgumentsBtn), static_cast<CWnd*>(&m_wndInitialDirBtn)}) {
        // The window test lets this run before the controls have been attached.
        if (control->GetSafeHwnd() != NULL)
            control->EnableWindow(selected);
    }
}

// Moves the page from one tool to another. An item without a tool, or no selection at all, gives
// three empty texts.
void CRuzaToolsPage::OnSelectionChanged() {
    const int index = m_wndToolsList.GetSelItem();
    auto* tool = index >= 0 ? reinterpret_cast<CRuzaUserTool*>(m_wndToolsList.GetItemData(index)) : NULL;
    m_strCommand = tool != NULL ? tool->GetCommand() : CString();
    m_strArguments = tool != NULL ? tool->m_strArguments : CString();
    m_strInitialDirectory = tool != NULL ? tool->m_strInitialDirectory : CString();
    // The sheet is told about the old tool while m_pSelTool still points to it, and about the new
    // one only after the edits show its texts. After OnRemoveTool has cleared the pointer, the old
    // tool passed here is NULL.
    if (m_pParentSheet != NULL)
        m_pParentSheet->OnToolSelChanging(m_pSelTool);
    m_pSelTool = tool;
    WriteTexts();
    EnableControls();
    if (m_pParentSheet != NULL)
        m_pParentSheet->OnToolSelChanged(m_pSelTool);
}

CRuzaUserTool* CRuzaToolsPage::CreateNewTool() {
    CRuzaUserToolsManager* tools = GetUserToolsManager();
    if (tools == NULL)
        return NULL;
    const int limit = tools->GetMaxTools();
    // With a limit of 10, a list of 9 tools may still grow to 10, but at 10 the user gets the
    // message and no tool is made.
    if (tools->GetUserTools().GetCount() >= limit) {
        CString format;
        format.LoadString(IDS_RUZA_TOOLS_LIMIT);
        CString message;
        message.Format(format, limit);
        AfxMessageBox(message, MB_OK);
        return NULL;
    }
    return tools->CreateNewTool();
}

// The row already exists when this runs, so it is taken out again if no tool could be created for
// it.
void CRuzaToolsPage::OnToolAdded(int index) {
    CRuzaUserTool* tool = CreateNewTool();
    if (tool == NULL) {
        m_wndToolsList.RemoveItem(index);
        return;
    }
    tool->m_strLabel = m_wndToolsList.GetItemText(index);
    // The pointer must be stored before OnSelectionChanged, which finds the tool through the item
    // data.
    m_wndToolsList.SetItemData(index, (DWORD_PTR)tool);
    OnSelectionChanged();
}

BOOL CRuzaToolsPage::OnRemoveTool(int index) {
    auto* tool = reinterpret_cast<CRuzaUserTool*>(m_wndToolsList.GetItemData(index));
    // The page lets go of the tool before the manager deletes it.
    if (tool == m_pSelTool)
        m_pSelTool = NULL;
    if (CRuzaUserToolsManager* tools = GetUserToolsManager(); tools != NULL && tool != NULL)
        tools->RemoveTool(tool);
    // Clearing the data keeps a later selection change from picking up the removed tool's address
    // through this row.
    m_wndToolsList.SetItemData(index, 0);
    return TRUE;
}

// Copies all three edits into the selected tool, whichever one changed. Without a selected tool
// there is nowhere to keep the text, so the edits are emptied again.
void CRuzaToolsPage::StoreToolTexts() {
    UpdateData();
    if (m_pSelTool != NULL) {
        m_pSelTool->SetCommand(m_strCommand);
        m_pSelTool->m_strArguments = m_strArguments;
        m_pSelTool->m_strInitialDirectory = m_strInitialDirectory;
    } else {
        m_strCommand.Empty();
        m_strArguments.Empty();
        m_strInitialDirectory.Empty();
        WriteTexts();
    }
    EnableControls();
}

void CRuzaToolsPage::WriteTexts() {
    // Each text written fires the edits' update, which would read the
    // others half written (into the new tool) and write again, without end.
    m_bWritingTexts = TRUE;
    // The edits send EN_UPDATE while their text is being set, before this call returns, so a plain
    // flag around it is enough for OnUpdateTool to ignore them.
    UpdateData(FALSE);
    m_bWritingTexts = FALSE;
}

void CRuzaToolsPage::OnUpdateTool() {
    if (!m_bWritingTexts)
        StoreToolTexts();
}

void CRuzaToolsPage::OnOK() {
    // The texts are stored before the base class handles OK, so the tool holds what the edits show
    // at that moment.
    StoreToolTexts();
    CPropertyPage::OnOK();
}

BOOL CRuzaToolsPage::OnKillActive() {
    CRuzaUserToolsManager* tools = GetUserToolsManager();
    // Returning FALSE keeps this page active, so tools the sheet rejects must be corrected before
    // the user can switch away. Without a sheet or a manager this check is skipped.
    if (m_pParentSheet != NULL && tools != NULL && !m_pParentSheet->ValidateTools(tools->GetUserTools()))
        return FALSE;
    return CPropertyPage::OnKillActive();
}

void CRuzaToolsPage::OnBrowseCommand() {
    CRuzaUserToolsManager* tools = GetUserToolsManager();
    if (tools == NULL)
        return;
    CFileDialog dialog(TRUE, tools->GetDefExt(), NULL, 0, tools->GetFilter(), this);
    if (dialog.DoModal() != IDOK)
        return;
    m_strCommand = dialog.GetPathName();
    WriteTexts();
    // WriteTexts suppresses the edits' own notification, so the update is called explicitly;
    // without it the chosen path would be displayed but not stored in the tool.
    OnUpdateTool();
}

// The ID of the chosen menu item also serves as the ID of the string to insert. Nothing is typed
// if no item was chosen or no such string exists.
void CRuzaToolsPage::TypeMenuString(CRuzaMenuButton& button, CEdit& edit) {
    if (button.GetMenuResult() == 0)
        return;
    CString text;
    if (!text.LoadString(button.GetMenuResult()))
        return;
    // Sending characters as if typed inserts them at the caret and replaces any selected text,
    // leaving the rest of the edit alone. A four-character string sends four WM_CHAR messages, and
    // the edit's update notifications store the text in the tool along the way.
    for (int i = 0; i < text.GetLength(); ++i)
        edit.SendMessage(WM_CHAR, (WPARAM)text[i]);
}

void CRuzaToolsPage::OnArgumentsOptions() { TypeMenuString(m_wndArgumentsBtn, m_wndArgumentsEdit); }

void CRuzaToolsPage::OnInitialDirectoryOptions() { TypeMenuString(m_wndInitialDirBtn, m_wndInitialDirEdit); }
