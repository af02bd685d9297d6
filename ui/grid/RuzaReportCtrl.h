// The report grid: a grid whose rows the row painting treats specially.
#pragma once

#include "ui/grid/RuzaGridCtrl.h"

#include <typeinfo>

class CRuzaReportCtrl : public CRuzaGridCtrl {
    DECLARE_DYNAMIC(CRuzaReportCtrl)
public:
    CRuzaReportCtrl() = default;
    ~CRuzaReportCtrl() override = default;
    // The report matches as the grid does, unless a derived report does
    // its own way.
    BOOL UsesDefaultCellSearch() const override { return typeid(*this) == typeid(CRuzaReportCtrl); }
};
