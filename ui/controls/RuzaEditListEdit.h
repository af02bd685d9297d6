// The in-place editor of an edit list: the list view's label editor,
// subclassed, which keeps the width it was given and has no border.
#pragma once

#include "ui/controls/RuzaEdit.h"

class CRuzaEditListBase;

class CRuzaEditListEdit : public CRuzaEdit {
    DECLARE_DYNAMIC(CRuzaEditListEdit)
public:
    CRuzaEditListEdit();
    ~CRuzaEditListEdit() override;

    void SetParentList(CRuzaEditListBase* owner, BOOL inPlace = TRUE) {
        m_pParentList = owner;
        m_bLocked = inPlace;
    }
    CRuzaEditListBase* GetParentList() const { return m_pParentList; }
    BOOL IsInPlace() const { return m_bLocked; }
    // The owner's browse hook, then the focus goes back to the owner.
    void OnBrowse() override;

protected:
    afx_msg void OnWindowPosChanging(WINDOWPOS* pos);
    afx_msg void OnNcCalcSize(BOOL calcValidRects, NCCALCSIZE_PARAMS* params);
    DECLARE_MESSAGE_MAP()

private:
    BOOL m_bLocked;  // in place
    CRuzaEditListBase* m_pParentList;
};
