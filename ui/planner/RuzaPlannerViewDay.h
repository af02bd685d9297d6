// The planner's day view.
#pragma once

#include "ui/planner/RuzaPlannerView.h"

class CRuzaPlannerViewDay : public CRuzaPlannerView {
    DECLARE_DYNAMIC(CRuzaPlannerViewDay)
public:
    // Abstract until its layout and painting are built.
    CRuzaPlannerViewDay() = default;
    ~CRuzaPlannerViewDay() override = default;
};
