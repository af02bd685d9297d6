// The layer's scroll bar control: the standard control underneath, with a
// visual style that lets the visual manager, the owner or its own colours
// draw it instead.
#pragma once

#include "afx/barctrls.h"
#include "ui/controls/RuzaScrollBarColorData.h"

class CRuzaScrollBar : public CScrollBar {
    DECLARE_DYNAMIC(CRuzaScrollBar)
public:
    // Styles: 0 plain (the standard control alone), 1 and 2 the visual
    // manager, 3 the owner, 4 the bar's own colours.
    enum { kStylePlain = 0, kStyleVisualManager = 1, kStyleVisualManager2 = 2, kStyleOwner = 3, kStyleColors = 4 };

    CRuzaScrollBar();
    ~CRuzaScrollBar() override;

    // Stores the style; a bar with a window is drawn again at once when
    // asked.
    void SetVisualStyle(int nStyle, BOOL bRedraw = TRUE);
    int GetVisualStyle() const { return m_nVisualStyle; }

    RUZA_SCROLLBAR_COLOR_DATA m_ColorData;

private:
    int m_nVisualStyle;
};
