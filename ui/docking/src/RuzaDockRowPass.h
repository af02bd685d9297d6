// One layout pass of the dock manager: the rows ask again and again whether
// each of their bars takes part (its visibility), which nothing in the pass
// changes; the first answer is kept until the pass ends.
#pragma once

#include "core/types.h"

class CRuzaControlBar;

class CRuzaDockRowPass {
public:
    // Opens a pass unless one is open on this thread already.
    CRuzaDockRowPass();
    ~CRuzaDockRowPass();
    CRuzaDockRowPass(const CRuzaDockRowPass&) = delete;
    CRuzaDockRowPass& operator=(const CRuzaDockRowPass&) = delete;

    // The bar's IsVisible, asked once per pass (every time outside one).
    static BOOL IsVisible(const CRuzaControlBar* bar);
    // A bar shown or hidden meanwhile: every answer is asked again.
    static void Forget();

private:
    BOOL m_bOwner;
};
