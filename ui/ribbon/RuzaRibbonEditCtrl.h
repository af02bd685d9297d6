// The rich-edit window of a ribbon edit element: it tells its element of
// text changes, focus changes, Enter and Escape.
#pragma once

#include "afx/editctrl.h"

class CRuzaRibbonEdit;

class CRuzaRibbonEditCtrl : public CRichEditCtrl {
public:
    explicit CRuzaRibbonEditCtrl(CRuzaRibbonEdit& owner) : m_pOwner(&owner) {}
    ~CRuzaRibbonEditCtrl() override = default;

    BOOL PreTranslateMessage(MSG* pMsg) override;
    CRuzaRibbonEdit* GetOwner() const { return m_pOwner; }
    const CString& GetOldText() const { return m_strOldText; }

protected:
    afx_msg void OnSetFocus(CWnd* pOldWnd);
    afx_msg void OnKillFocus(CWnd* pNewWnd);
    afx_msg BOOL OnTextChange();
    DECLARE_MESSAGE_MAP()

    CRuzaRibbonEdit* m_pOwner;
    CString m_strOldText;  // the text when the window got the focus

private:
    // Enter: the text is set and the command posted once.
    BOOL OnEnter();
    BOOL OnEscape();
};
