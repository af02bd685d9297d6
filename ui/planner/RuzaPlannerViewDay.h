// The planner's day view.
#pragma once

#include "ui/planner/RuzaPlannerView.h"

class CRuzaPlannerViewDay : public CRuzaPlannerView {
    DECLARE_DYNCREATE(CRuzaPlannerViewDay)
public:
    CRuzaPlannerViewDay() = default;
    ~CRuzaPlannerViewDay() override = default;
};
