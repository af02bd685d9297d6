// The repair grid's link cell: the output folder as a link that opens it;
// a click never edits the cell.
#pragma once

#include "ui/grid/RuzaGridURLItem.h"

class CRuzaGridURLItemEx : public CRuzaGridURLItem {
    DECLARE_DYNAMIC(CRuzaGridURLItemEx)
public:
    CRuzaGridURLItemEx(CString strText, CString strURL, DWORD_PTR dwData);
    ~CRuzaGridURLItemEx() override;

    // A left click opens the link when there is one; every click ends here.
    BOOL OnClickValue(UINT uiMsg, CPoint point) override;
};
