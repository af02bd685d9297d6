// The scope every resource load of the layer opens first. The layer's
// resources are in the executable itself, so it changes nothing.
#pragma once

class CRuzaLocalResource {
public:
    CRuzaLocalResource() {}
    virtual ~CRuzaLocalResource() {}
};
