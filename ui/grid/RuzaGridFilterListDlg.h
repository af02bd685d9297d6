// The value list of a column filter drop-down: a search box, the column's
// distinct values as a check list headed by a select-all entry, OK and
// Cancel. It lives inside a filter popup and reads and writes the record
// through it.
#pragma once

#include "ui/controls/RuzaButton.h"
#include "ui/controls/RuzaCheckListBox.h"
#include "ui/controls/RuzaDialog.h"
#include "ui/controls/RuzaEdit.h"

class CRuzaBaseFilterPopupMenu;

class CRuzaGridFilterListDlg : public CRuzaDialog {
    DECLARE_DYNAMIC(CRuzaGridFilterListDlg)
    friend class CRuzaBaseFilterPopupMenu;

public:
    // Check states of the list entries.
    enum : int { kUnchecked = 0, kChecked = 1, kIndeterminate = 2 };

    CRuzaGridFilterListDlg(UINT nCommand, const CStringList* pValues, CWnd* pParent = NULL);
    ~CRuzaGridFilterListDlg() override;

    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    void OnOK() override;
    void OnCancel() override;

    // Lists the values holding the search text (any case) under the
    // select-all entry, checked as the popup's record says.
    virtual void FillList();

    CRuzaCheckListBox& GetList() { return m_wndList; }
    CRuzaEdit& GetSearchBox() { return m_wndSearch; }
    CRuzaButton& GetOKButton() { return m_btnOK; }
    CRuzaButton& GetCancelButton() { return m_btnCancel; }
    UINT GetCommand() const { return m_nCommand; }
    BOOL HasNoMenuItems() const { return m_bNoMenuItems; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    afx_msg void OnSearchChange();
    afx_msg void OnCheckChange();
    DECLARE_MESSAGE_MAP()

    // The hosting popup, or NULL inside any other parent.
    CRuzaBaseFilterPopupMenu* GetPopup() const;
    void UpdateOKButton();

    CRuzaButton m_btnOK;
    CRuzaButton m_btnCancel;
    CRuzaEdit m_wndSearch;
    CRuzaCheckListBox m_wndList;
    CString m_strSearch;
    UINT m_nCommand;
    CStringList m_lstValues{10};
    BOOL m_bNoMenuItems;
    CString m_strSelectAll;
};
