// The customize sheet's first page: the categories of commands on the
// left, the commands of the chosen one on the right (drawn like toolbar
// buttons, dragged onto toolbars and menus), and the frame's status
// message of the selected command below.
#pragma once

#include "afx/lbcombo.h"
#include "afx/propsheet.h"
#include "ui/customize/ButtonsTextList.h"

class CRuzaToolbarButton;

class CRuzaCustomizePage : public CPropertyPage {
    DECLARE_DYNCREATE(CRuzaCustomizePage)
public:
    CRuzaCustomizePage();
    ~CRuzaCustomizePage() override = default;

    // The text that names the "All Commands" category (set by the sheet).
    void SetAllCommandsLabel(LPCTSTR text) { m_strAllCommands = text != NULL ? text : _T(""); }
    // The description line shows the button's status message (its text
    // for the "New Menu" entry); NULL clears it.
    void ShowCommandDescription(CRuzaToolbarButton* button);

    CRuzaToolbarButton* GetSelectedButton() const { return m_pSelButton; }
    const CString& GetDescription() const { return m_strDescription; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    afx_msg void OnCategorySelChange();
    afx_msg void OnCommandSelChange();
    DECLARE_MESSAGE_MAP()

private:
    CListBox m_wndCategory;
    CButtonsTextList m_wndTools;
    CString m_strDescription;
    CRuzaToolbarButton* m_pSelButton = NULL;  // owned by the sheet
    CString m_strAllCommands;
};
