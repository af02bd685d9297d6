// Keeps the tree of bar containers of a dock site or multi mini frame.
#pragma once

#include "core/object.h"

class CRuzaBarContainerManager : public CObject {
    DECLARE_DYNCREATE(CRuzaBarContainerManager)
public:
    CRuzaBarContainerManager() = default;
    ~CRuzaBarContainerManager() override = default;
};
