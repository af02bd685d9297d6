// A window whose drawing mode the layer's windows created in it take: a
// dialog, property page or dialog bar of the layer answers it.
#pragma once

#include "core/types.h"

class CRuzaVMModeParent {
public:
    // The windows created in this one draw through the visual manager.
    virtual BOOL VMModeForChildren() const = 0;

protected:
    CRuzaVMModeParent() = default;
    ~CRuzaVMModeParent() = default;
};
