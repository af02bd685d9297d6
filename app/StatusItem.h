// The repair grid's text cells (source and status): a selected row of the
// grid without the focus keeps the row's status colour.
#pragma once

#include "ui/grid/RuzaGridItem.h"

class CStatusItem : public CRuzaGridItem {
    DECLARE_DYNCREATE(CStatusItem)
public:
    CStatusItem() = default;
    ~CStatusItem() override = default;

    COLORREF OnFillBackground(CDC* pDC, CRect rect) override;
};
