// The MDI client area of the layer's MDI frames. Only its class record
// exists so far: tab windows test whether their parent is one.
#pragma once

#include "afx/afx.h"

class CRuzaMainClientAreaWnd : public CWnd {
    DECLARE_DYNAMIC(CRuzaMainClientAreaWnd)
public:
    CRuzaMainClientAreaWnd() = default;
    ~CRuzaMainClientAreaWnd() override = default;
};
