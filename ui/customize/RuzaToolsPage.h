// The customize sheet's Tools page: the user tools of the application's
// tools manager, each with its command, arguments and initial directory.
#pragma once

#include "afx/menu.h"
#include "afx/ctrls.h"
#include "afx/propsheet.h"
#include "ui/controls/RuzaMenuButton.h"
#include "ui/customize/ToolsList.h"

class CRuzaToolbarCustomize;
class CRuzaUserTool;

class CRuzaToolsPage : public CPropertyPage {
    DECLARE_DYNCREATE(CRuzaToolsPage)
public:
    CRuzaToolsPage();
    ~CRuzaToolsPage() override = default;

    // A new tool of the manager; NULL (with the limit said) when the
    // manager's range is full.
    CRuzaUserTool* CreateNewTool();
    // The edits and buttons work while a tool is selected.
    void EnableControls();

    CRuzaUserTool* GetSelectedTool() const { return m_pSelTool; }
    CToolsList& GetToolsList() { return m_wndToolsList; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    BOOL OnKillActive() override;
    afx_msg void OnBrowseCommand();
    afx_msg void OnArgumentsOptions();
    afx_msg void OnInitialDirectoryOptions();
    afx_msg void OnUpdateTool();
    DECLARE_MESSAGE_MAP()

private:
    friend class CToolsList;
    void OnSelectionChanged();
    BOOL OnRemoveTool(int index);
    void OnToolAdded(int index);
    // The edits' texts go to the selected tool.
    void StoreToolTexts();
    // The texts to the edits, their updates ignored meanwhile.
    void WriteTexts();
    // Types the menu item's string into the edit, as the user would.
    static void TypeMenuString(CRuzaMenuButton& button, CEdit& edit);

    CRuzaMenuButton m_wndInitialDirBtn;
    CRuzaMenuButton m_wndArgumentsBtn;
    CEdit m_wndArgumentsEdit;
    CEdit m_wndInitialDirEdit;
    CEdit m_wndCommandEdit;
    CButton m_wndBrowseBtn;
    CToolsList m_wndToolsList;
    CString m_strCommand;
    CString m_strArguments;
    CString m_strInitialDirectory;
    CRuzaUserTool* m_pSelTool = NULL;  // owned by the tools manager
    CRuzaToolbarCustomize* m_pParentSheet = NULL;
    BOOL m_bWritingTexts = FALSE;
    CMenu m_menuArguments;
    CMenu m_menuInitialDir;
};
