// The report grid: a grid whose rows the row painting treats specially.
#pragma once

#include "ui/grid/RuzaGridCtrl.h"

class CRuzaReportCtrl : public CRuzaGridCtrl {
    DECLARE_DYNAMIC(CRuzaReportCtrl)
public:
    CRuzaReportCtrl() = default;
    ~CRuzaReportCtrl() override = default;
};
