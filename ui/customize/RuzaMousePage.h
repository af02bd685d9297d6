// The customize sheet's Mouse page: the command a double click runs in
// each kind of view the mouse manager knows, stored there at once.
#pragma once

#include "afx/ctrls.h"
#include "afx/lbcombo.h"
#include "afx/listctrl.h"
#include "afx/propsheet.h"
#include "gdi/afxgdi.h"

class CRuzaMousePage : public CPropertyPage {
    DECLARE_DYNCREATE(CRuzaMousePage)
public:
    CRuzaMousePage();
    ~CRuzaMousePage() override = default;

    int GetSelectedViewId() const { return m_iCurrViewId; }
    const CString& GetDescription() const { return m_strCommandDescription; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    afx_msg void OnItemChangedViews(NMHDR* header, LRESULT* result);
    afx_msg void OnNoDblClick();
    afx_msg void OnUseDblClick();
    afx_msg void OnSelChangeCommands();
    DECLARE_MESSAGE_MAP()

private:
    // The command's status message and its list item chosen.
    void SelectCommand(UINT command);
    // The command side off (clear: no choice, no description) or on.
    void EnableCommandSide(BOOL enable, BOOL clear);
    CString DescriptionOf(UINT command) const;

    int m_iCurrViewId = -1;
    CImageList m_ViewsImages;
    CListCtrl m_wndListOfViews;
    CListBox m_wndListOfCommands;
    CStatic m_wndCommandDescription;
    CString m_strCommandDescription;
};
