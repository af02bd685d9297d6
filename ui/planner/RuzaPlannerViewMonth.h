// The planner's month view.
#pragma once

#include "ui/planner/RuzaPlannerView.h"

class CRuzaPlannerViewMonth : public CRuzaPlannerView {
    DECLARE_DYNAMIC(CRuzaPlannerViewMonth)
public:
    CRuzaPlannerViewMonth() = default;
    ~CRuzaPlannerViewMonth() override = default;
};
