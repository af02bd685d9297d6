// The rows of the grid in one array, for sorting them at once.
#pragma once

#include "core/collections.h"

class CRuzaGridRow;

class CRuzaSortableArray : public CArray<CRuzaGridRow*, CRuzaGridRow*> {
    DECLARE_DYNAMIC(CRuzaSortableArray)
public:
    CRuzaSortableArray() = default;
    ~CRuzaSortableArray() override = default;
};
