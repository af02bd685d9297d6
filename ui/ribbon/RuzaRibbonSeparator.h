// A separator between ribbon elements.
#pragma once

#include "ui/ribbon/RuzaBaseRibbonElement.h"

class CRuzaRibbonSeparator : public CRuzaBaseRibbonElement {
    DECLARE_DYNCREATE(CRuzaRibbonSeparator)
public:
    // Creation through the run-time class passes no arguments, so a default constructor must
    // remain.
    CRuzaRibbonSeparator() = default;
    ~CRuzaRibbonSeparator() override = default;
};
