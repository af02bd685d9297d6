// The default dialog layout: anchors children by percentages of the change
// in the window's size.
#pragma once

#include "ui/frames/RuzaControlsLayout.h"

class CRuzaStaticLayout : public CRuzaControlsLayout {
    DECLARE_DYNCREATE(CRuzaStaticLayout)
public:
    CRuzaStaticLayout() = default;
    ~CRuzaStaticLayout() override = default;
};
