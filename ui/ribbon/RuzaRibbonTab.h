// The tab of a ribbon category.
#pragma once

#include "ui/ribbon/RuzaBaseRibbonElement.h"

class CRuzaRibbonTab : public CRuzaBaseRibbonElement {
    DECLARE_DYNAMIC(CRuzaRibbonTab)
public:
    CRuzaRibbonTab() = default;
    ~CRuzaRibbonTab() override = default;

    BOOL m_bIsTruncated = FALSE;  // narrower than its text
};
