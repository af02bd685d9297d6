// The gallery's inner state for its tests: the in-ribbon layout's results
// and the options no operation sets, set and read here in one place.
#pragma once

#include "ui/ribbon/RuzaRibbonPaletteButton.h"

class CRuzaRibbonPaletteButtonTestPeer {
public:
    static void SetSmallIcons(CRuzaRibbonPaletteButton& g, BOOL set) { g.m_bSmallIcons = set; }
    static void SetPanelColumns(CRuzaRibbonPaletteButton& g, int columns) { g.m_nPanelColumns = columns; }
    static int PanelColumns(const CRuzaRibbonPaletteButton& g) { return g.m_nPanelColumns; }
    static BOOL HasSmallIcons(const CRuzaRibbonPaletteButton& g) { return g.m_bSmallIcons; }
    static int IconsInRow(const CRuzaRibbonPaletteButton& g) { return g.m_nIconsInRow; }
    static int VisibleRows(const CRuzaRibbonPaletteButton& g) { return g.m_nVisibleRows; }
    static int ScrollOffset(const CRuzaRibbonPaletteButton& g) { return g.m_nScrollOffset; }
    static int ScrollTotal(const CRuzaRibbonPaletteButton& g) { return g.m_nScrollTotal; }
};
