// A popup menu shown as a drop-down list: it switches its popup into
// drop-down list mode (a scroll bar instead of scroll buttons) and draws
// and measures its items itself.
#pragma once

#include "ui/toolbars/RuzaPopupMenu.h"

class CDC;
class CRuzaToolbarMenuButton;

class CRuzaDropDownList : public CRuzaPopupMenu {
    DECLARE_DYNAMIC(CRuzaDropDownList)
public:
    CRuzaDropDownList();
    ~CRuzaDropDownList() override = default;

    // The item's text in its rectangle less 6 pixels each side, one line,
    // centred vertically, '&' shown as it is; the caller chose the colour
    // and filled a highlighted item.
    virtual void OnDrawItem(CDC* pDC, CRuzaToolbarMenuButton* item, BOOL highlighted);
    // The size the item takes; the default size as it is.
    virtual CSize OnGetItemSize(CDC* pDC, CRuzaToolbarMenuButton* item, CSize sizeDefault);
};
