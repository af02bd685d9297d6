// The layer's check list box: a list box whose items carry a check state
// (unchecked, checked, indeterminate) drawn by the visual manager. A click
// on the box or Space toggles it; the parent hears CLBN_CHKCHANGE.
#pragma once

#include "ui/controls/RuzaListBox.h"

class CRuzaCheckListBox : public CRuzaListBox {
    DECLARE_DYNAMIC(CRuzaCheckListBox)
public:
    CRuzaCheckListBox();
    ~CRuzaCheckListBox() override = default;

    int GetCheck(int nIndex) const override;
    // Sends no notification.
    void SetCheck(int nIndex, int nCheck, BOOL bRedraw = TRUE);
    // Items whose state is not unchecked, indeterminate ones included.
    int GetCheckCount() const;
    // Every selected, enabled item takes the state.
    void SetSelectedItemsCheck(int nCheck);

    // What a toggle makes of a state: unchecked becomes checked, checked and
    // indeterminate become unchecked.
    static int NextCheck(int nCheck) { return ((nCheck == 2 ? 1 : nCheck) + 1) % 2; }

protected:
    afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    DECLARE_MESSAGE_MAP()

private:
    // CLBN_CHKCHANGE to the parent; FALSE when the list did not survive it.
    BOOL NotifyCheckChange();
};
