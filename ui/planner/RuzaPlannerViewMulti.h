// The planner's multi-resource view: day columns divided per resource of a multi-resource storage.
#pragma once

#include "ui/planner/RuzaPlannerViewDay.h"

class CRuzaPlannerViewMulti : public CRuzaPlannerViewDay {
    DECLARE_DYNAMIC(CRuzaPlannerViewMulti)
public:
    // Abstract until its layout and painting are built.
    CRuzaPlannerViewMulti() = default;
    ~CRuzaPlannerViewMulti() override = default;
};
