// The frame's menu as a toolbar.
#pragma once

#include "ui/toolbars/RuzaToolBar.h"

class CRuzaMenuPage;

class CRuzaMenuBar : public CRuzaToolBar {
    DECLARE_SERIAL(CRuzaMenuBar)
public:
    CRuzaMenuBar() = default;
    ~CRuzaMenuBar() override = default;

    // Menu items take no extra button border.
    BOOL IsButtonExtraSizeAvailable() const override { return FALSE; }
    // Keys while the bar has the focus and no menu is open: Left, Right
    // and Tab move the hot item (mirrored right to left), Enter, Up and
    // Down open its menu, Escape leaves, letters are mnemonics.
    BOOL PreTranslateMessage(MSG* msg) override;

    // Where a popup opened from the button goes beside a floating bar of
    // several rows: 3 the button ends its row, 4 it starts one, 2 it is in
    // the first row, 1 any other; -1 when the bar is docked, has one row
    // or does not hold the button.
    int GetFloatPopupDirection(CRuzaToolbarButton* button);
    // Reports the hot item as the focused child when accessibility is on.
    void NotifyAccessibleFocus();
    // While a menu is dropped down, resting on its title for 5 s expands it
    // to all its commands; with none dropped the expansion ends.
    void OnChangeHot(int index) override;

    // The global menu font of horizontal bars, or the vertical one.
    static CFont* GetMenuFont(BOOL horizontal = TRUE);

    // Open menus show their rarely used commands too (FALSE at start).
    static void SetShowAllCommands(BOOL showAll = TRUE) { m_bShowAllCommands = showAll; }
    static BOOL IsShowAllCommands() { return m_bShowAllCommands; }
    // Personalised menus are on (TRUE at start).
    static void SetRecentlyUsedMenus(BOOL on = TRUE) { m_bRecentlyUsedMenus = on; }
    static BOOL IsRecentlyUsedMenus() { return m_bRecentlyUsedMenus; }
    // A personalised menu expands when the pointer rests on its show-all
    // item (TRUE at start; the customize sheet's options page switches it).
    static void SetShowAllCommandsDelay(BOOL on = TRUE) { m_bShowAllCommandsDelay = on; }
    static BOOL IsShowAllCommandsDelay() { return m_bShowAllCommandsDelay; }
    // Disabled items of menus may become hot (FALSE; nothing in the system
    // sets it).
    static void SetHighlightDisabledItems(BOOL highlight = TRUE) { m_bHighlightDisabledItems = highlight; }
    static BOOL IsHighlightDisabledItems() { return m_bHighlightDisabledItems; }
    // Items of the bar that open sub-menus draw a drop-down arrow; nothing
    // in the system sets it.
    void SetShowAllArrows(BOOL show = TRUE) { m_bShowAllArrows = show; }
    BOOL GetShowAllArrows() const { return m_bShowAllArrows; }
    // The customize sheet's menu page while it is open (it registers and
    // clears itself); NULL otherwise.
    void SetMenuPage(CRuzaMenuPage* page) { m_pMenuPage = page; }
    CRuzaMenuPage* GetMenuPage() const { return m_pMenuPage; }

protected:
    afx_msg void OnSetFocus(CWnd* oldWnd);
    afx_msg void OnTimer(UINT_PTR id);
    DECLARE_MESSAGE_MAP()

private:
    BOOL m_bShowAllArrows = FALSE;
    CRuzaMenuPage* m_pMenuPage = NULL;
    static BOOL m_bShowAllCommands;
    static BOOL m_bRecentlyUsedMenus;
    static BOOL m_bShowAllCommandsDelay;
    static BOOL m_bHighlightDisabledItems;
};
