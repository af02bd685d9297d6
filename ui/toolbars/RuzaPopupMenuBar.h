// The vertical bar of items inside a popup menu: builds its items from a
// menu handle and back, lays them out in columns (or as a palette grid),
// hides rarely used commands, opens sub-menus after the menu delay and
// sends the chosen command.
#pragma once

#include "ui/toolbars/RuzaToolBar.h"

class CRuzaPopupMenu;
class CRuzaToolbarMenuButton;

class CRuzaPopupMenuBar : public CRuzaToolBar {
    DECLARE_SERIAL(CRuzaPopupMenuBar)
    // The popup hands its settings to its bar before the import.
    friend class CRuzaPopupMenu;
    // A drop-down list sets the highlighted item it selects.
    friend class CRuzaDropDownList;

public:
    CRuzaPopupMenuBar();
    ~CRuzaPopupMenuBar() override;

    // ------------------------------------------------------------ virtual operations, in slot order
    // The related toolbar's locked image size when that bar is locked,
    // else the menus' image size.
    virtual CSize GetCurrentMenuImageSize() const;
    // Rebuilds the items from the menu. FALSE for a menu that is no menu,
    // and when the menu or the bar is destroyed by the receiver of
    // WM_INITMENUPOPUP (the bar is then left empty).
    virtual BOOL ImportFromMenu(HMENU hMenu, BOOL showAllCommands = FALSE);
    // A new popup menu from the items; the caller owns it. NULL when an
    // append fails (nothing is left behind then).
    virtual HMENU ExportToMenu() const;
    virtual void CloseDelayedSubMenu();
    virtual void RestoreDelayedSubMenu();
    virtual BOOL IsRibbonPanel() const { return FALSE; }
    virtual BOOL IsParentClickKept() const { return FALSE; }
    virtual BOOL HasImageColumn() const { return !m_bDisableSideBarInXPMode; }
    virtual CSize GetEmptyMenuSize() const { return CSize(50, 20); }

    // ------------------------------------------------------------ overrides
    INT_PTR OnToolHitTest(CPoint point, tagTOOLINFOW* ti) const override;
    // The bar answers as a menu popup; its items as the toolbar's do.
    HRESULT get_accParent(IDispatch** ppdispParent) override;
    HRESULT get_accName(VARIANT varChild, BSTR* pszName) override;
    HRESULT get_accRole(VARIANT varChild, VARIANT* pvarRole) override;
    HRESULT get_accState(VARIANT varChild, VARIANT* pvarState) override;
    void AdjustLayout() override;
    BOOL IsListedInBarsMenu() const override { return FALSE; }
    // The size of the whole item list; fills the column right edges.
    CSize CalcButtonsExtent(BOOL vertical = TRUE) override;
    void AdjustSizeImmediate(BOOL recalcLayout = TRUE) override {}
    // Menu items take no extra button border.
    BOOL IsButtonExtraSizeAvailable() const override { return FALSE; }
    void SetButtonStyle(int index, UINT style) override;
    BOOL TranslateChar(UINT ch) override { return FALSE; }
    BOOL LoadButtonTextFromCommand(CRuzaToolbarButton* button) override;
    // Shades runs of rarely used items.
    void OnFillBackground(CDC* pDC) override;
    void AdjustLocations() override;
    BOOL GetButtonToolTipText(CRuzaToolbarButton* button, CString& text) override { return FALSE; }
    void OnChangeHot(int index) override;
    void DrawDragMarker(CDC* pDC) override;
    CWnd* GetCommandTarget() const override;
    int FindDropIndex(CPoint point, CRect& marker) const override;
    // A menu is not moved into itself, nor into a menu below it.
    DROPEFFECT OnDragOver(COleDataObject* data, DWORD keyState, CPoint point) override;
    BOOL OnDrop(COleDataObject* data, DROPEFFECT effect, CPoint point) override;
    // The item being dragged is the one this menu, or a menu above it,
    // was opened from.
    BOOL IsInsideDraggedItem() const;
    BOOL OnClick(CRuzaToolbarButton* button) override;
    BOOL AllowHighlightDisabled() const override;
    BOOL AllowShowOnList() const override { return FALSE; }
    void DrawSeparator(CDC* pDC, const CRect& rect, BOOL horz) override;
    // A dropped button becomes a menu item; NULL when it cannot.
    CRuzaToolbarButton* CreateDroppedButton(COleDataObject* data) override;
    BOOL OnKey(UINT vk) override;
    BOOL EnableCustomizeMenuItems(CRuzaToolbarButton* button, CMenu* menu) override;
    void GetButtonPaintRect(CRuzaToolbarButton* button, CRect& rect, BOOL wrapStrip) const override;
    void ShowCommandMessageString(UINT id) override;
    BOOL AllowAltCustomization() const override { return FALSE; }
    void RecalcLayoutNow() override;

    // ------------------------------------------------------------ commands and sub-menus
    // Runs the chosen command (0: none, the menus just close) and closes
    // the menu chain.
    void SendMenuCommand(UINT id, const CRuzaToolbarButton* item);
    // This bar's and every ancestor popup's bar.
    void SetSendingCommand(BOOL sending);
    BOOL IsSendingCommand() const { return m_bInCommand; }
    // Opens the item's sub-menu after delayFactor times the menu delay.
    void StartPopupMenuTimer(CRuzaToolbarMenuButton* item, int delayFactor = 1);
    // The bar of an ancestor popup under the screen point, else the bar
    // holding the root popup's parent item when the point is on it.
    CRuzaToolBar* FindBarUnderPoint(CPoint screen);

    // ------------------------------------------------------------ queries
    // 0 without an image column; else the menu image width plus margins,
    // for one or (two image columns) two columns.
    int GetGutterWidth() const;
    BOOL IsPaletteMode() const { return m_bPaletteMode; }
    int GetPaletteRows() const { return m_nPaletteRows; }
    BOOL IsDisableSideBarInXPMode() const { return m_bDisableSideBarInXPMode; }
    BOOL IsLogoFullWidth() const { return m_bIsLogoFullWidth; }
    // FALSE when the last import hid at least one rarely used command.
    BOOL AreAllCommandsShown() const { return m_bAreAllCommandsShown; }
    // The command of a hidden item with that (upper-case) mnemonic; 0 none.
    UINT GetHiddenMnemonicCommand(TCHAR ch) const;
    // The right edge of each column, as the last size calculation left them.
    const CUIntArray& GetColumnEdges() const { return m_arColumns; }
    int GetScrollOffset() const { return m_iOffset; }
    BOOL IsTrackMode() const { return m_bTrackMode; }
    CRuzaToolbarMenuButton* GetDelayedOpenButton() const { return m_pDelayedPopupMenuButton; }
    CRuzaToolbarMenuButton* GetDelayedCloseButton() const { return m_pDelayedClosePopupMenuButton; }
    // A menu item made from a toolbar button; NULL when the button gives
    // none (no text).
    static CRuzaToolbarMenuButton* MakeMenuItemFrom(CRuzaToolbarButton* button);
    // The popup window holding the bar; NULL elsewhere.
    CRuzaPopupMenu* GetParentPopup() const;

    // Settings the popup (or a test) hands over before the import.
    void SetPaletteMode(BOOL palette, int rows = 1);
    void SetWidthLimits(int minWidth, int maxWidth) {
        m_iMinWidth = minWidth;
        m_iMaxWidth = maxWidth;
    }
    void SetTrackMode(BOOL track) { m_bTrackMode = track; }
    void SetScrollOffset(int offset) { m_iOffset = offset; }
    void SetPageSize(int rows) { m_nDropDownPageSize = rows; }
    void SetLayoutInProgress(BOOL inProgress) { m_bResizeTracking = inProgress; }

    // The sub-menu delay in milliseconds (-1 until the first bar read it).
    static int GetMenuShowDelay() { return m_nMenuShowDelay; }
    // Forgets the delay, so that the next bar created reads it again.
    static void ResetMenuShowDelay() { m_nMenuShowDelay = -1; }
    // The position of the item whose command was sent last; -1 none.
    static int LastCommandIndex() { return m_nLastCommandIndex; }

    // Its items use the locked images of this toolbar; NULL: the shared ones.
    CRuzaToolBar* m_pRelatedToolbar;
    UINT m_uiDefaultMenuCmdId;       // the menu's default item (bold); 0 none
    BOOL m_bDropDownListMode;        // the bar lists a drop-down list's items
    BOOL m_bDisableSideBarInXPMode;  // no image column
    BOOL m_bIsLogoFullWidth;         // the logo strip spans the menu
    BOOL m_bPaletteMode;             // the parent button asked for a palette

    // The bar background is the window brush.
    static BOOL m_bWindowBackground;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnDestroy();
    afx_msg void OnTimer(UINT_PTR id);
    afx_msg void OnLButtonUp(UINT flags, CPoint point);
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnMouseMove(UINT flags, CPoint point);
    afx_msg void OnLButtonDblClk(UINT flags, CPoint point);
    afx_msg LRESULT OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam);
    afx_msg void OnShowImageAndText();
    afx_msg void OnShowText();
    // The items fill the whole window: no non-client area.
    afx_msg void OnNcCalcSize(BOOL calcValidRects, NCCALCSIZE_PARAMS* params) {}
    afx_msg void OnNcPaint() {}
    DECLARE_MESSAGE_MAP()

    // ------------------------------------------------------------ fields (declared order)
    CRuzaToolbarMenuButton* m_pDelayedPopupMenuButton;       // opens on timer 1
    CRuzaToolbarMenuButton* m_pDelayedClosePopupMenuButton;  // closes on timer 2
    BOOL m_bFirstClick;  // no press or release arrived yet
    BOOL m_bFirstMove;   // the first WM_MOUSEMOVE is ignored
    int m_iOffset;       // rows scrolled out at the top
    int m_xSeparatorOffsetLeft;
    int m_xSeparatorOffsetRight;
    BOOL m_bAreAllCommandsShown;
    int m_iMaxWidth;  // 0 or less: none
    int m_iMinWidth;  // 0 or less: none
    CUIntArray m_arColumns;
    CMap<UINT, UINT, UINT, UINT> m_HiddenItemsAccel;  // mnemonic -> command
    BOOL m_bInCommand;
    BOOL m_bTrackMode;
    BOOL m_bIsClickOutsideItem;  // a release goes to the toolbar's handling
    int m_nPaletteRows;
    int m_nDropDownPageSize;
    BOOL m_bInScrollMode;    // paging runs as single steps
    BOOL m_bResizeTracking;  // the popup recalculates its layout
    CPoint m_ptCursor;       // screen pointer at creation

    static int m_nMenuShowDelay;
    static int m_nLastCommandIndex;

private:
    // The steps of ImportFromMenu.
    CWnd* GetInitMenuNotifyWnd(BOOL& showAllCommands) const;
    BOOL HidesRarelyUsedCommands(BOOL showAllCommands) const;
    void ImportItem(HMENU hMenu, int position, int itemsPerRow, BOOL& previousSeparator, BOOL& nothingAdded,
                    BOOL hideRarelyUsed);
    void RememberHiddenMnemonic(const CString& text, UINT id);
    // The size every item is measured with.
    CSize GetDefaultItemSize() const;
    // Selects the menu font (the bold one for the default item).
    CFont* SelectItemFont(CDC& dc, const CRuzaToolbarButton* item) const;
    BOOL IsDefaultItem(const CRuzaToolbarButton* item) const;
    // The popup menu whose parent item this bar's popup was opened from.
    CRuzaPopupMenu* GetGrandParentPopup() const;
    // The bar of a popup window (its child of this class); NULL when none.
    static CRuzaPopupMenuBar* BarOfPopup(CRuzaPopupMenu* popup);
    // Moves the hot item by key; the steps of OnKey.
    BOOL OnKeyReturn(CRuzaToolbarButton* current);
    BOOL FindNextSelectable(int from, BOOL forward, BOOL stopAtEnd, int& found) const;
    BOOL OnKeyMnemonic(UINT vk, CRuzaToolbarButton*& newItem, BOOL& handled);
    void MakeHot(int index);
    // The popup window owning the bar (the popup), destroyed.
    void DestroyOwnerPopup();
    // Sends a mouse message at a client point outside the menu on to the bar
    // under it (FindBarUnderPoint); FALSE when there is none.
    BOOL SendToBarUnderPoint(UINT message, UINT flags, CPoint point);
};
