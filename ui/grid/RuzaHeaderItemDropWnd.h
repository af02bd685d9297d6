// The marker that shows where a dragged column would be inserted.
#pragma once

#include "afx/afx.h"

class CRuzaHeaderItemDropWnd : public CWnd {
    DECLARE_DYNAMIC(CRuzaHeaderItemDropWnd)
public:
    CRuzaHeaderItemDropWnd();
    ~CRuzaHeaderItemDropWnd() override;
};
