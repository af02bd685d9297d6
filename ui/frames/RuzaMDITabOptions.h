// The options of the MDI tabs and tabbed groups that an MDI frame hands to
// its client area: fifteen 32-bit fields, applied to every tab window of
// the client area.
#pragma once

#include "afx/afx.h"

class CRuzaMDITabOptions {
public:
    // The border size is the look's default (-1: the tab window's own).
    CRuzaMDITabOptions();

    int m_nTabsLocation;              // 1 top, 0 bottom (the tab window's location)
    int m_style;                      // the tab window style
    int m_nTabCloseButtonMode;        // 0: derived from m_bActiveTabCloseButton
    BOOL m_bTabIcons;
    BOOL m_bTabCloseButton;
    BOOL m_bTabCustomTooltips;
    BOOL m_bAutoColor;
    BOOL m_bDocumentMenu;             // the active files menu
    BOOL m_bEnableTabSwap;
    int m_nTabBorderSize;
    BOOL m_bFlatFrame;
    BOOL m_bActiveTabCloseButton;
    BOOL m_bReuseRemovedTabGroups;
    BOOL m_bActiveTabBoldFont;
    BOOL m_bTabsLargeFont;

    // The close-button mode a tab window gets.
    int EffectiveCloseMode() const;
};
