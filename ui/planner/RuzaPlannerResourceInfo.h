// The description of one planner resource, supplied by the application:
// its caption text and its working-day start and end.
#pragma once

#include "core/oledate.h"

class CRuzaPlannerResourceInfo : public CObject {
    DECLARE_DYNAMIC(CRuzaPlannerResourceInfo)
public:
    ~CRuzaPlannerResourceInfo() override = default;

    virtual CString GetDescription() const = 0;
    virtual COleDateTime GetWorkStart() const = 0;
    virtual COleDateTime GetWorkEnd() const = 0;

protected:
    CRuzaPlannerResourceInfo() = default;
};
