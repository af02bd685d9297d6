// The customize sheet's Toolbars page: the frame's toolbars with a check
// each (checked = shown), their resets, the switch of text labels and,
// when the application allows them, toolbars of the user's own.
#pragma once

#include "afx/ctrls.h"
#include "afx/propsheet.h"
#include "ui/controls/RuzaExCheckList.h"

class CRuzaToolBar;

class CRuzaToolbarsPage : public CPropertyPage {
    DECLARE_DYNCREATE(CRuzaToolbarsPage)
public:
    explicit CRuzaToolbarsPage(CFrameWnd* frame = NULL);
    ~CRuzaToolbarsPage() override = default;

    // The bar was shown or hidden elsewhere: its check follows.
    void ShowToolBar(CRuzaToolBar* bar, BOOL show);
    // New, Rename and Delete for toolbars of the user's own (off unless
    // set before the page's window is made).
    void EnableUserDefinedToolbars(BOOL enable) { m_bUserDefinedToolbars = enable; }
    BOOL IsUserDefinedToolbars() const { return m_bUserDefinedToolbars; }
    CRuzaToolBar* GetSelectedToolbar() const { return m_pSelectedToolbar; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    afx_msg void OnSelChangeToolbarList();
    afx_msg void OnDblClkToolbarList();
    afx_msg void OnResetToolbar();
    afx_msg void OnResetAllToolbars();
    afx_msg void OnNewToolbar();
    afx_msg void OnRenameToolbar();
    afx_msg void OnDeleteToolbar();
    afx_msg void OnTextLabels();
    DECLARE_MESSAGE_MAP()

private:
    // A check changed: its bar is shown or hidden, or a bar that cannot
    // close takes its check back.
    void OnToolbarCheckChanged();
    // Adds the bar under the name, checked by its visibility, selected.
    void AddAndSelect(CRuzaToolBar* bar, const CString& name);
    int FindBar(CRuzaToolBar* bar) const;

    CButton m_btnTextLabels;
    CButton m_btnRename;
    CButton m_btnNew;
    CButton m_btnDelete;
    CButton m_btnReset;
    CRuzaExCheckList m_wndToolbarList;
    BOOL m_bTextLabels = FALSE;
    CRuzaToolBar* m_pSelectedToolbar = NULL;  // owned by its frame
    BOOL m_bUserDefinedToolbars = FALSE;
    CFrameWnd* m_pParentFrame;
};
