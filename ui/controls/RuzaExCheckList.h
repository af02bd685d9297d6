// The platform's check list box with check boxes that can be disabled one
// by one: a click or Space on a disabled box only beeps.
#pragma once

#include "afx/lbcombo.h"
#include "core/collections.h"

class CRuzaExCheckList : public CCheckListBox {
    DECLARE_DYNAMIC(CRuzaExCheckList)
public:
    CRuzaExCheckList() = default;
    ~CRuzaExCheckList() override = default;

    // An index outside the items raises the platform's invalid-argument
    // exception.
    void EnableCheck(int nIndex, BOOL bEnable = TRUE);
    BOOL IsCheckEnabled(int nIndex) const;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg LRESULT OnLBAddString(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnLBInsertString(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnLBDeleteString(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnLBResetContent(WPARAM wParam, LPARAM lParam);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
    DECLARE_MESSAGE_MAP()

private:
    // A new item at the index, check-enabled; the entries after it move up.
    void InsertCheckState(int nIndex);
    // The point is on the check box of an item whose box is disabled.
    BOOL IsOnDisabledCheck(CPoint point) const;

    CArray<DWORD, DWORD> m_arCheckData;  // one entry per item: TRUE = enabled
};
