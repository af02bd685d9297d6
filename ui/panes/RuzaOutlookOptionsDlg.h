// The navigation pane's options: the order and visibility of the pages.
#pragma once

#include "ui/controls/RuzaDialog.h"
#include "ui/controls/RuzaExCheckList.h"

// Lists the outlook window's pages in a check list for reordering and showing or hiding, working
// directly on that window, which grants it friend access.
class CRuzaOutlookWnd;

class CRuzaOutlookOptionsDlg : public CRuzaDialog {
    DECLARE_DYNAMIC(CRuzaOutlookOptionsDlg)
public:
    explicit CRuzaOutlookOptionsDlg(CRuzaOutlookWnd& parentBar);
    ~CRuzaOutlookOptionsDlg() override = default;

    CRuzaExCheckList& GetPageList() { return m_wndList; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    afx_msg void OnSelchange();
    afx_msg void OnDblclkList();
    afx_msg void OnMoveUp();
    afx_msg void OnMoveDown();
    // The order to return to is the one StoreTabIDs recorded in the bar.
    afx_msg void OnReset();
    DECLARE_MESSAGE_MAP()

private:
    void MoveSelected(int by);
    void UpdateButtons();

    CRuzaExCheckList m_wndList;
    // Bound at construction and not owned, so the window must outlive the dialog.
    CRuzaOutlookWnd& m_parentBar;
};
