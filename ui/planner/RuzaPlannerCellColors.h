// What a view asks its host about cell colours: the view that asks and the
// colours of working and non-working cells (0xFF000000: not set).
#pragma once

#include "core/types.h"

class CRuzaPlannerView;

struct XRuzaPlannerCellColors {
    CRuzaPlannerView* pView = NULL;
    COLORREF clrWorking = 0xFF000000;
    COLORREF clrNonWorking = 0xFF000000;
};
