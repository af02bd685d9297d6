// The planner's week view: the seven days of a week in two columns.
#pragma once

#include "ui/planner/RuzaPlannerView.h"

class CRuzaPlannerViewWeek : public CRuzaPlannerView {
    DECLARE_DYNAMIC(CRuzaPlannerViewWeek)
public:
    // Abstract until its layout and painting are built.
    CRuzaPlannerViewWeek() = default;
    ~CRuzaPlannerViewWeek() override = default;
};
