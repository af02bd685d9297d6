// The planner's month view: the weeks of a month as rows of day cells.
#pragma once

#include "ui/planner/RuzaPlannerView.h"

class CRuzaPlannerViewMonth : public CRuzaPlannerView {
    DECLARE_DYNAMIC(CRuzaPlannerViewMonth)
public:
    CRuzaPlannerViewMonth() = default;
    ~CRuzaPlannerViewMonth() override = default;
};
