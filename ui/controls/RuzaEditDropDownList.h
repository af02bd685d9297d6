// The auto-complete list of a CRuzaEdit: choosing an item writes its text
// into the edit. The edit learns from the list when the list's window goes.
#pragma once

#include "ui/toolbars/RuzaDropDownList.h"

class CRuzaEdit;

class CRuzaEditDropDownList : public CRuzaDropDownList {
    DECLARE_DYNAMIC(CRuzaEditDropDownList)
public:
    explicit CRuzaEditDropDownList(CRuzaEdit* edit);

    void OnItemCommand(UINT id) override;
    // TRUE when the list shows exactly these strings in this order (case
    // counts).
    virtual BOOL IsSameList(const CStringList& strings);

protected:
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    // The edit while its object lives; NULL otherwise.
    CRuzaEdit* LiveEdit() const;

    CRuzaEdit* m_pRuzaEdit;
};
