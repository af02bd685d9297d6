// The frame's menu as a toolbar: the top-level items of a menu handle, one
// button list per menu (kept in the menu hash), the buttons of a maximised
// MDI child, keys, auto-hide and the personalised menus.
#pragma once

#include "ui/toolbars/RuzaToolBar.h"

class CMultiDocTemplate;
class CRuzaMenuPage;
class CRuzaToolbarComboBoxButton;
class CRuzaToolbarSystemMenuButton;

class CRuzaMenuBar : public CRuzaToolBar {
    DECLARE_SERIAL(CRuzaMenuBar)
public:
    // A docked menu bar owns its dock row.
    CRuzaMenuBar();
    // Destroys no menu: the menus it shows belong to the frame or to the
    // document templates (see the destructor).
    ~CRuzaMenuBar() override;

    // ------------------------------------------------------------ new virtual operations, in slot order
    // (Re)builds the bar from the menu: a list the menu hash holds for it,
    // else the menu's top-level items. With defaultMenu the menu also
    // becomes the default menu. The menu already shown is not rebuilt
    // unless forced or customizing. FALSE when the menu handle is no menu.
    virtual BOOL CreateFromMenu(HMENU menu, BOOL defaultMenu = FALSE, BOOL force = FALSE);
    // The original items of the menu resource; FALSE without a workspace
    // that keeps them, without an id or when the menu cannot be loaded.
    virtual BOOL BuildOriginalItems(UINT menuResId);
    // Called with a freshly loaded default menu before the bar is built
    // from it; nothing here.
    virtual void OnDefaultMenuLoaded(HMENU) {}

    // ------------------------------------------------------------ overrides
    BOOL Create(CWnd* parent, DWORD style = WS_CHILD | WS_VISIBLE | CBRS_TOP, UINT id = 0xE806) override;
    BOOL CreateEx(CWnd* parent, DWORD controlStyle = 0x0800, DWORD style = WS_CHILD | WS_VISIBLE | CBRS_TOP,
                  CRect borders = CRect(1, 1, 1, 1), UINT id = 0xE806) override;
    // Keys while the bar has the focus and no menu is open: Left, Right
    // and Tab move the hot item over the ordinary items (mirrored right to
    // left), Enter, Up and Down open its menu, Escape leaves, letters are
    // mnemonics.
    BOOL PreTranslateMessage(MSG* msg) override;
    // No tooltips over menu items.
    INT_PTR OnToolHitTest(CPoint point, tagTOOLINFOW* ti) const override;
    BOOL CanBeClosed() const override { return FALSE; }
    // One button list per menu under the "RuzaMenuBar" key: each document
    // template's shared menu under the template's id, the default menu
    // under 0. A list that is missing, unreadable or made for another
    // resource is built from the menu again and the owner gets
    // VERUDAVODU_RESETMENU with the menu's resource id. Loading always
    // answers TRUE; saving FALSE when a list could not be written.
    BOOL LoadState(LPCTSTR profile = NULL, int index = -1, UINT id = (UINT)-1) override;
    BOOL SaveState(LPCTSTR profile = NULL, int index = -1, UINT id = (UINT)-1) override;
    CSize CalcFixedLayout(BOOL stretch, BOOL horz) override;
    int GetAvailableExpandSize() const override;
    BOOL IsListedInBarsMenu() const override { return FALSE; }
    int GetRowHeight() const override;
    int GetColumnWidth() const override;
    // Menu items take no extra button border.
    BOOL IsButtonExtraSizeAvailable() const override { return FALSE; }
    BOOL AllowShowTextLabels() const override { return FALSE; }
    BOOL CanBeRestored() const override { return TRUE; }
    // Every menu again from the resources: each document template's shared
    // menu and the default menu are loaded afresh (the old handles leave the
    // menu hash and are destroyed), the frame and the MDI children take the
    // new ones and the bar shows the active document's menu, else the
    // default one. A bar with neither rebuilds the shown menu from its own
    // items. The customize button and a maximised child's buttons stay.
    BOOL RestoreOriginalState() override;
    // The images of every menu's list the bar keeps (each document
    // template's shared menu, then the default menu) go back to their
    // defaults; the bar shows the current menu's list again.
    void ResetAllImages() override;
    // The text of the command's item in the current menu, else the base's.
    BOOL LoadButtonTextFromCommand(CRuzaToolbarButton* button) override;
    // The base places the items; the MDI child buttons go to the right
    // end.
    void AdjustLocations() override;
    BOOL IsAutoHideMode() const override { return m_bAutoHide; }
    // While a menu is dropped down, resting on its title for 5 s expands it
    // to all its commands; with none dropped the expansion ends.
    void OnChangeHot(int index) override;
    // Docked in its own row, the bar stretches over the row.
    CSize CalcLayout(DWORD mode, int length = -1) override;
    // Drops stay out of the MDI child buttons.
    int FindDropIndex(CPoint point, CRect& marker) const override;
    // The MDI child buttons send their system command to the active child.
    BOOL OnClick(CRuzaToolbarButton* button) override;
    // Auto-hide is suspended while customizing.
    void OnCustomizeMode(BOOL customize) override;
    BOOL IsPureMenuButton(CRuzaToolbarButton* button) const override;
    // Recomputes whether any item shows an image.
    int CalcMaxTextLabelHeight() override;

    // ------------------------------------------------------------ operations
    void SetDefaultMenuResId(UINT id) { m_uiDefMenuResId = id; }
    UINT GetDefaultMenuResId() const { return m_uiDefMenuResId; }
    HMENU GetHMenu() const { return m_hMenu; }
    HMENU GetDefaultMenu() const { return m_hDefaultMenu; }
    CWnd* GetOwningFrame() const { return m_pParentWnd; }

    // Adds (TRUE, with the maximised child) or removes the MDI child's
    // system-menu, minimise, restore and close buttons.
    void SetMaximizeMode(BOOL maximized, CWnd* activeChild = NULL, BOOL recalc = TRUE);
    // Puts the MDI child buttons back after the button list was replaced.
    void RestoreMaximizeMode(BOOL recalcFrame);
    BOOL IsMaximizeMode() const { return m_bMaximizeMode; }
    int GetSystemButtonsCount() const { return m_nSystemButtonsNum; }
    CSize GetSystemButtonSize() const { return m_szSystemButton; }
    CRuzaToolbarSystemMenuButton* GetSystemMenuButton() const;
    CRuzaToolbarComboBoxButton* GetHelpCombobox() const;

    // Hidden until Alt, F10 or a mnemonic shows it for a moment.
    void SetAutoHideMode(BOOL autoHide);
    void SetShownTemporarily(BOOL shown) { m_bShownTemporary = shown; }
    BOOL IsShownTemporarily() const { return m_bShownTemporary; }
    void HideAfterTemporaryShow();

    // Where a popup opened from the button goes beside a floating bar of
    // several rows: 3 the button ends its row, 4 it starts one, 2 it is in
    // the first row, 1 any other; -1 when the bar is docked, has one row
    // or does not hold the button.
    int GetFloatPopupDirection(CRuzaToolbarButton* button);
    // Reports the hot item as the focused child when accessibility is on.
    void NotifyAccessibleFocus();

    // The global menu font of horizontal bars, or the vertical one.
    static CFont* GetMenuFont(BOOL horizontal = TRUE);
    // The text of the first item with the command, searched through the
    // sub-menus; FALSE for no menu, command 0 or -1, or no such item.
    static BOOL FindMenuItemText(HMENU menu, UINT command, CString& text);
    // Every MDI child showing a document of the template gets the
    // template's shared menu and accelerators again.
    static void UpdateMDIChildrenMenus(CMultiDocTemplate* docTemplate);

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
    // The class made for sub-menu items when the bar is built from a menu
    // (a kind of menu button; NULL keeps the menu button).
    void SetMenuButtonClass(CRuntimeClass* buttonClass);
    CRuntimeClass* GetMenuButtonClass() const { return m_pMenuButtonRTC; }
    BOOL AreImagesShown() const { return m_bHaveButtons; }

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnSetFocus(CWnd* oldWnd);
    afx_msg void OnTimer(UINT_PTR id);
    afx_msg void OnLButtonDblClk(UINT flags, CPoint point);
    afx_msg void OnSettingChange(UINT flags, LPCTSTR section);
    afx_msg void OnKillFocus(CWnd* newWnd);
    afx_msg void OnCancelMode();
    DECLARE_MESSAGE_MAP()

private:
    // One menu's list from the registry into the menu hash; FALSE when the
    // menu was built again.
    BOOL LoadMenuState(LPCTSTR path, int index, UINT resId, HMENU menu, BOOL defaultMenu);
    // The shown menu's buttons from the menu hash again, the MDI child
    // buttons back when they were shown; TRUE when the hash held them.
    BOOL ReloadShownButtons(BOOL wasMaximized);
    // The steps of RestoreOriginalState: fresh template menus (the active
    // document's is returned), a fresh default menu (returned), the shown
    // menu rebuilt from its own items.
    HMENU ReloadTemplateMenus(CMultiDocTemplate*& activeTemplate);
    HMENU ReloadDefaultMenu();
    void ReplaceFrameMenu(HMENU old, HMENU fresh) const;
    BOOL RebuildShownMenu();
    CMultiDocTemplate* GetActiveTemplate() const;
    // The steps of CreateFromMenu and maximize mode.
    void ImportMenuItems(HMENU menu);
    CRuzaToolbarMenuButton* MakeSubMenuButton(HMENU subMenu, LPCTSTR text) const;
    void AppendChildButtons(CWnd* child);
    // Takes the button at index off the bar and deletes it, leaving every
    // other button (separators included) where it is.
    void RemoveButtonOnly(int index);
    void CalcSystemButtonSize();
    BOOL ComputeImagesShown() const;
    // The number of ordinary items (the MDI child buttons at the end left
    // out).
    int GetOrdinaryCount() const;

    // ------------------------------------------------------------ fields (declared order)
    CWnd* m_pParentWnd = NULL;       // the owning frame
    BOOL m_bMaximizeMode = FALSE;    // the MDI child buttons are on the bar
    BOOL m_bAutoHide = FALSE;
    BOOL m_bAutoHideSuspended = FALSE;  // switched off while customizing
    BOOL m_bShownTemporary = FALSE;     // shown by Alt, F10 or a mnemonic
    HMENU m_hMenu = NULL;               // shown now
    HMENU m_hDefaultMenu = NULL;
    HMENU m_hSysMenu = NULL;            // of the maximised child
    HICON m_hSysIcon = NULL;            // of the maximised child
    UINT m_uiDefMenuResId = 0;
    int m_nSystemButtonsNum = 0;        // minimise, restore, close now on the bar
    int m_nSystemButtonsNumSaved = 0;   // when maximize mode was last left
    BOOL m_bHaveButtons = FALSE;        // some ordinary item shows an image
    CSize m_szSystemButton;
    BOOL m_bShowAllArrows = FALSE;
    CRuzaMenuPage* m_pMenuPage = NULL;
    UINT m_nHelpComboID = 0;   // nothing in the system sets the help combo
    int m_nHelpComboWidth = 0;
    CString m_strHelpComboPrompt;
    CRuntimeClass* m_pMenuButtonRTC;
    // Set while LoadState reads one menu's list: a list found corrupt then
    // rebuilds only that menu (the reset of every menu would destroy the
    // menu being read).
    BOOL m_bLoadingMenuState = FALSE;

    static BOOL m_bShowAllCommands;
    static BOOL m_bRecentlyUsedMenus;
    static BOOL m_bShowAllCommandsDelay;
    static BOOL m_bHighlightDisabledItems;
};
