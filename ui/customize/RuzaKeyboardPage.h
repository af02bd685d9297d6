// The customize sheet's Keyboard page: the shortcut keys of the frame's
// table and of every multi-document template's table. A key is captured,
// its owner shown, and every Assign or Remove installs the changed table
// at once through the accelerator manager.
#pragma once

#include "afx/ctrls.h"
#include "afx/lbcombo.h"
#include "afx/propsheet.h"
#include "ui/customize/KeyAssign.h"

#include <vector>

class CFrameWnd;
class CMultiDocTemplate;
class CRuzaToolbarButton;

class CRuzaKeyboardPage : public CPropertyPage {
    DECLARE_DYNCREATE(CRuzaKeyboardPage)
public:
    // autoSetFromMenus: the document templates' tables are listed too.
    explicit CRuzaKeyboardPage(CFrameWnd* frame = NULL, BOOL autoSetFromMenus = FALSE);
    ~CRuzaKeyboardPage() override = default;

    void SetAllCommandsLabel(LPCTSTR label) { m_strAllCommands = label; }

    // Queries for the sheet and tests.
    const std::vector<ACCEL>& GetEntries() const { return m_Entries; }
    BOOL HasTable() const { return m_bTableChosen; }
    CMultiDocTemplate* GetSelectedTemplate() const { return m_pSelTemplate; }
    CRuzaToolbarButton* GetSelectedCommand() const { return m_pSelButton; }
    const CString& GetAssignedTo() const { return m_strAssignedTo; }
    const CString& GetDescription() const { return m_strDescription; }

    // Two keys match: the same key, and the same flags apart from
    // FNOINVERT.
    static BOOL KeysMatch(const ACCEL& a, const ACCEL& b);

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    afx_msg void OnSelChangeCategory();
    afx_msg void OnSelChangeCommands();
    afx_msg void OnSelChangeCurrentKeys();
    afx_msg void OnSelChangeTables();
    afx_msg void OnUpdateNewKey();
    afx_msg void OnAssign();
    afx_msg void OnRemove();
    afx_msg void OnResetAll();
    DECLARE_MESSAGE_MAP()

private:
    // Installs m_Entries; on failure the entries go back to `before`, the
    // lists follow and the user is told. TRUE when installed.
    BOOL InstallEntries(const std::vector<ACCEL>& before);
    void AddKeyItem(int entry);
    CFrameWnd* Frame() const;

    CStatic m_wndAssignedToTitle;
    CKeyAssign m_wndNewKey;
    CComboBox m_wndViewTypeList;
    CStatic m_wndViewIcon;
    CButton m_wndRemoveButton;
    CListBox m_wndCurrentKeysList;
    CListBox m_wndCommandsList;
    CComboBox m_wndCategoryList;
    CButton m_wndAssignButton;
    CString m_strDescription;
    CString m_strAssignedTo;

    // The chosen table, read again from its owner whenever needed: a
    // handle kept across Assign, Remove or Reset All would be a dead one.
    BOOL m_bTableChosen = FALSE;
    std::vector<ACCEL> m_Entries;  // copy of the chosen table
    CMultiDocTemplate* m_pSelTemplate = NULL;
    CRuzaToolbarButton* m_pSelButton = NULL;
    int m_nSelEntry = -1;  // index into m_Entries; -1: none
    CFrameWnd* m_pParentFrame;
    BOOL m_bAutoSet;
    CString m_strAllCommands;
    BOOL m_bIsAlreadyDefined = FALSE;
};
