// The grid's column filter object.
#pragma once

#include "core/object.h"

class CRuzaGridFilter : public CObject {
public:
    CRuzaGridFilter() = default;
    ~CRuzaGridFilter() override = default;
};
