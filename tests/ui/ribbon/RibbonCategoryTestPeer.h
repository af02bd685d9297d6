// The category's inner state for its tests: what its operations keep to
// themselves, set here in one place.
#pragma once

#include "ui/ribbon/RuzaRibbonCategory.h"

class CRuzaRibbonCategoryTestPeer {
public:
    static void SetVertLayout(CRuzaRibbonCategory& c, BOOL vert) { c.m_bVertLayout = vert; }
    static void SetCustom(CRuzaRibbonCategory& c, BOOL custom) { c.m_bIsCustom = custom; }
};
