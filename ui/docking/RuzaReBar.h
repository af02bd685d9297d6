// The bar that hosts other bars as the bands of a rebar control.
#pragma once

#include "ui/toolbars/RuzaControlBar.h"

class CRuzaReBar : public CRuzaControlBar {
    DECLARE_DYNCREATE(CRuzaReBar)
public:
    CRuzaReBar() = default;
    ~CRuzaReBar() override = default;

    BOOL IsReBar() const override { return TRUE; }

    // Appends every band's child that is a bar of the layer, of exactly
    // barClass when given (any class when NULL).
    void GetControlBarList(CObList& list, CRuntimeClass* barClass = NULL);
};
