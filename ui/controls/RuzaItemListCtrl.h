// A list of named items in groups, with descriptions and commands.
#pragma once

#include "ui/foundation/RuzaWnd.h"

class CRuzaItemListCtrl : public CRuzaWnd {
    DECLARE_DYNCREATE(CRuzaItemListCtrl)
public:
    CRuzaItemListCtrl();
    ~CRuzaItemListCtrl() override = default;

    // Drawn in bar colours when either flag is set.
    BOOL IsFlat() const { return m_bVisualManagerStyle || m_bFlat; }

    BOOL m_bVisualManagerStyle;
    BOOL m_bFlat;
};
