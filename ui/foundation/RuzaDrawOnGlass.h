// Sets the layer's draw-on-glass flag (held by the image strips) while a
// bar paints on the composited frame, and puts the saved value back when
// the scope ends.
#pragma once

#include "ui/foundation/RuzaToolBarImages.h"

class CRuzaDrawOnGlass {
public:
    explicit CRuzaDrawOnGlass(BOOL onGlass) : m_bSaved(CRuzaToolBarImages::IsDrawOnGlass()) {
        CRuzaToolBarImages::SetDrawOnGlass(onGlass);
    }
    ~CRuzaDrawOnGlass() { CRuzaToolBarImages::SetDrawOnGlass(m_bSaved); }
    CRuzaDrawOnGlass(const CRuzaDrawOnGlass&) = delete;
    CRuzaDrawOnGlass& operator=(const CRuzaDrawOnGlass&) = delete;

private:
    BOOL m_bSaved;
};
