// The gallery's inner state for its tests, the ribbon sheet and the
// gallery benchmark: its options and the in-ribbon layout's results, set
// and read here in one place.
#pragma once

#include "ui/ribbon/RuzaRibbonPaletteButton.h"

class CRuzaRibbonPaletteButtonTestPeer {
public:
    static void SetButtonMode(CRuzaRibbonPaletteButton& g, BOOL set) { g.m_bIsButtonMode = set; }
    static void SetMenuColumns(CRuzaRibbonPaletteButton& g, int columns) { g.m_nMenuColumns = columns; }
    static void SetMenuResizable(CRuzaRibbonPaletteButton& g, BOOL set) { g.m_bIsMenuResizable = set; }
    static void SetShowCheckBoxes(CRuzaRibbonPaletteButton& g, BOOL set) { g.m_bShowCheckBoxes = set; }
    static void SetPaletteID(CRuzaRibbonPaletteButton& g, UINT id) { g.m_nPaletteID = id; }
    static void SetParentControl(CRuzaRibbonPaletteButton& g, CWnd* host) { g.m_pParentControl = host; }
    static void SetSmallIcons(CRuzaRibbonPaletteButton& g, BOOL set) { g.m_bSmallIcons = set; }
    static void SetPanelColumns(CRuzaRibbonPaletteButton& g, int columns) { g.m_nPanelColumns = columns; }
    static BOOL HasSmallIcons(const CRuzaRibbonPaletteButton& g) { return g.m_bSmallIcons; }
    static int IconsInRow(const CRuzaRibbonPaletteButton& g) { return g.m_nIconsInRow; }
    static int VisibleRows(const CRuzaRibbonPaletteButton& g) { return g.m_nVisibleRows; }
    static int ScrollOffset(const CRuzaRibbonPaletteButton& g) { return g.m_nScrollOffset; }
    static int ScrollTotal(const CRuzaRibbonPaletteButton& g) { return g.m_nScrollTotal; }
};
