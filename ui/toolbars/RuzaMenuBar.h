// The frame's menu as a toolbar.
#pragma once

#include "ui/toolbars/RuzaToolBar.h"

class CRuzaMenuBar : public CRuzaToolBar {
    DECLARE_SERIAL(CRuzaMenuBar)
public:
    CRuzaMenuBar() = default;
    ~CRuzaMenuBar() override = default;

    // Menu items take no extra button border.
    BOOL IsButtonExtraSizeAvailable() const override { return FALSE; }

    // The global menu font of horizontal bars, or the vertical one.
    static CFont* GetMenuFont(BOOL horizontal = TRUE);

    // Open menus show their rarely used commands too (FALSE at start).
    static void SetShowAllCommands(BOOL showAll = TRUE) { m_bShowAllCommands = showAll; }
    static BOOL IsShowAllCommands() { return m_bShowAllCommands; }
    // Personalised menus are on (TRUE at start).
    static void SetRecentlyUsedMenus(BOOL on = TRUE) { m_bRecentlyUsedMenus = on; }
    static BOOL IsRecentlyUsedMenus() { return m_bRecentlyUsedMenus; }
    // Disabled items of menus may become hot (FALSE; nothing in the system
    // sets it).
    static void SetHighlightDisabledItems(BOOL highlight = TRUE) { m_bHighlightDisabledItems = highlight; }
    static BOOL IsHighlightDisabledItems() { return m_bHighlightDisabledItems; }
    // Items of the bar that open sub-menus draw a drop-down arrow; nothing
    // in the system sets it.
    void SetShowAllArrows(BOOL show = TRUE) { m_bShowAllArrows = show; }
    BOOL GetShowAllArrows() const { return m_bShowAllArrows; }

private:
    BOOL m_bShowAllArrows = FALSE;
    static BOOL m_bShowAllCommands;
    static BOOL m_bRecentlyUsedMenus;
    static BOOL m_bHighlightDisabledItems;
};
