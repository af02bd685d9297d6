// A progress bar in the ribbon. Callers that only want the progress look
// make one on the stack and draw through the visual manager.
#pragma once

#include "ui/ribbon/RuzaBaseRibbonElement.h"

class CRuzaRibbonProgressBar : public CRuzaBaseRibbonElement {
    DECLARE_DYNCREATE(CRuzaRibbonProgressBar)
public:
    CRuzaRibbonProgressBar();
    CRuzaRibbonProgressBar(UINT id, int width, int height = 22);
    ~CRuzaRibbonProgressBar() override = default;

    int GetRangeMin() const { return m_nMin; }
    int GetRangeMax() const { return m_nMax; }
    int GetPos() const { return m_nPos; }
    BOOL IsVertical() const { return m_bIsVertical; }

    int m_nMin;
    int m_nMax;
    int m_nPos;
    BOOL m_bIsVertical;
};
