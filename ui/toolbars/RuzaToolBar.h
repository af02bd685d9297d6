// A bar of buttons. Every toolbar with a window is in one global list
// (added when its window is created, removed when it is destroyed).
// Unlocked bars append their images to strips all toolbars share; a locked
// bar keeps strips and sizes of its own.
#pragma once

#include "afx/cmdtarget.h"
#include "core/geometry.h"
#include "ui/foundation/RuzaToolBarImages.h"
#include "ui/toolbars/RuzaBaseToolBar.h"
#include "ui/toolbars/RuzaControlBarImpl.h"
#include "ui/toolbars/RuzaToolBarImageIds.h"
#include "ui/toolbars/RuzaToolbarDropSource.h"
#include "ui/toolbars/RuzaToolbarDropTarget.h"

#include <vector>

class CCustomizeButton;
class CRuzaRegistry;
class CRuzaToolbarButton;
class CRuzaToolbarMenuButton;
class CToolTipCtrl;
class COleDataObject;

class CRuzaToolBar : public CRuzaBaseToolBar {
    DECLARE_SERIAL(CRuzaToolBar)
    friend class COldToolCmdUI;
    // The drop-down bar shows another bar's buttons with that bar's look.
    friend class CRuzaDropDownToolBar;
    // The tabbed bar joins the list of toolbars without the toolbar's own
    // creation step.
    friend class CRuzaTabbedToolbar;

public:
    CRuzaToolBar();
    ~CRuzaToolBar() override;

    // ------------------------------------------------------------ virtual operations, in slot order
    // CreateEx with TBSTYLE_FLAT and one-pixel borders.
    virtual BOOL Create(CWnd* parent, DWORD style = WS_CHILD | WS_VISIBLE | CBRS_TOP, UINT id = 0xE800);
    virtual BOOL CreateEx(CWnd* parent, DWORD controlStyle = 0x0800, DWORD style = WS_CHILD | WS_VISIBLE | CBRS_TOP,
                          CRect borders = CRect(1, 1, 1, 1), UINT id = 0xE800);
    virtual void ResetAllImages();
    virtual BOOL LoadBitmap(UINT normalId, UINT coldId = 0, UINT menuId = 0, BOOL locked = FALSE,
                            UINT disabledId = 0, UINT menuDisabledId = 0);
    virtual BOOL LoadToolBar(UINT resourceId, UINT coldId = 0, UINT menuId = 0, BOOL locked = FALSE,
                             UINT disabledId = 0, UINT menuDisabledId = 0, UINT normalId = 0);
    virtual BOOL LoadBitmapEx(CRuzaToolBarImageIds& ids, BOOL locked = FALSE);
    // Refuses (FALSE, nothing changed) a resource shorter than its count
    // says or with a zero image size.
    virtual BOOL LoadToolBarEx(UINT resourceId, CRuzaToolBarImageIds& ids, BOOL locked = FALSE);
    virtual BOOL SetButtons(const UINT* ids, int count, BOOL remapImages = TRUE);
    // The bar owns the button once this answers an index (-1: refused).
    virtual int InsertButtonObject(CRuzaToolbarButton* button, int index = -1);
    virtual int InsertButton(const CRuzaToolbarButton& button, int index = -1);
    virtual int InsertSeparator(int index = -1);
    virtual BOOL RemoveButton(int index);
    virtual void RemoveAllButtons();
    virtual int GetRowHeight() const;
    virtual int GetColumnWidth() const;
    // The look's extra button border applies to the bar's buttons; not on
    // menu bars and popup menu bars.
    virtual BOOL IsButtonExtraSizeAvailable() const { return TRUE; }
    virtual void Deactivate();
    virtual void RestoreFocus();
    virtual void OnSizesChanged() {}
    virtual BOOL IsResourceChanged() const { return m_bResourceWasChanged; }
    virtual void GetItemRect(int index, LPRECT rect) const;
    virtual void GetInvalidateItemRect(int index, LPRECT rect) const;
    virtual void SetButtonStyle(int index, UINT style);
    virtual BOOL AllowShowTextLabels() const { return TRUE; }
    virtual BOOL OnBeforeRemoveButton(CRuzaToolbarButton* button, DROPEFFECT effect) { return TRUE; }
    // Saved state comes with the bar's registry state.
    virtual BOOL RemoveStateFromRegistry(LPCTSTR profile = NULL, int index = -1, UINT id = (UINT)-1);
    virtual BOOL CanBeRestored() const { return m_uiOriginalResID != 0; }
    virtual BOOL RestoreOriginalState();
    virtual void OnAfterSetButtons() {}
    // The index of the shown button under the point (client coordinates);
    // -1 for none or a separator.
    virtual int HitTest(CPoint point);
    // A mnemonic key: opens the button's menu, else runs its command.
    virtual BOOL TranslateChar(UINT ch);
    // The open menu moves to the previous or next menu button of the bar.
    virtual BOOL PrevMenu();
    virtual BOOL NextMenu();
    // The part after the first '\n' of the command's string; FALSE when
    // the command has none.
    virtual BOOL LoadButtonTextFromCommand(CRuzaToolbarButton* button);
    virtual void OnFillBackground(CDC* pDC) {}
    // The global fonts changed: every button measures again.
    virtual void OnGlobalFontsChanged();
    virtual void AdjustLocations();
    // The owning frame's custom tooltip; FALSE when it has none.
    // The tooltip the owning frame gives the button; FALSE: none.
    virtual BOOL GetButtonToolTipText(CRuzaToolbarButton* button, CString& text);
    BOOL IsAutoHideMode() const override { return FALSE; }
    virtual void OnChangeHot(int index);
    // The default visual manager changed: the bar takes the new look.
    virtual void OnChangeVisualManager();
    virtual CSize CalcLayout(DWORD mode, int length = -1);
    virtual BOOL DrawButton(CDC* pDC, CRuzaToolbarButton* button, CRuzaToolBarImages* images, BOOL highlighted,
                            BOOL drawDisabledImages);
    // Called before a button is painted; a derived bar may replace the
    // image strip.
    virtual void OnBeforeDrawButton(CRuzaToolbarButton* button, CRuzaToolBarImages*& images) {}
    virtual void DrawDragMarker(CDC* pDC);
    virtual void RebuildMnemonicMap();
    // The first letter marked with '&' in a text ("&&" is a literal
    // ampersand); 0 for none.
    static WCHAR MnemonicOf(const CString& text);
    virtual CWnd* GetCommandTarget() const;
    // A dragged button arrives (src/RuzaToolBarDrag.cpp): inserted at the
    // drop marker, or moved there when it came from this bar.
    virtual BOOL OnDrop(COleDataObject* data, DROPEFFECT effect, CPoint point);
    virtual DROPEFFECT OnDragEnter(COleDataObject* data, DWORD keyState, CPoint point);
    virtual void OnDragLeave();
    // The drop marker follows the point; copy with Ctrl, else move; none
    // for data that holds no button this bar takes.
    virtual DROPEFFECT OnDragOver(COleDataObject* data, DWORD keyState, CPoint point);
    // A control window of a button notified the bar: WM_COMMAND goes on to
    // the owner when the button takes the notification.
    virtual BOOL NotifyControlCommand(CRuzaToolbarButton* button, BOOL accelerator, int notifyCode, WPARAM wParam,
                                      LPARAM lParam);
    // The insertion index of a drop at the point and its marker, 6 pixels
    // across the insertion line inside the client area; never after the
    // customize button.
    virtual int FindDropIndex(CPoint point, CRect& marker) const;
    // TRUE when the bar handled a click itself and no command is sent.
    virtual BOOL OnClick(CRuzaToolbarButton* button) { return FALSE; }
    virtual BOOL AllowHighlightDisabled() const { return FALSE; }
    virtual BOOL AllowShowOnList() const { return TRUE; }
    virtual BOOL KeepHotOnMouseLeave() const { return FALSE; }
    virtual void DrawSeparator(CDC* pDC, const CRect& rect, BOOL horz);
    // The button the drag data holds, its text cut at a tab; NULL when
    // there is none or its appearance dialog was cancelled.
    virtual CRuzaToolbarButton* CreateDroppedButton(COleDataObject* data);
    virtual BOOL OnKey(UINT vk) { return FALSE; }
    // The bar enters or leaves customize mode: no pressed, hot or selected
    // button; control windows disabled while it lasts.
    virtual void OnCustomizeMode(BOOL customize);
    // Grays and checks the customize menu's items for the button; FALSE
    // suppresses the menu.
    virtual BOOL EnableCustomizeMenuItems(CRuzaToolbarButton* button, CMenu* menu);
    virtual BOOL IsPureMenuButton(CRuzaToolbarButton* button) const { return m_bMenuMode; }
    virtual void GetButtonPaintRect(CRuzaToolbarButton* button, CRect& rect, BOOL wrapStrip) const;
    // A button dropped on its own place: moved on by 6 pixels or more it
    // starts a group, moved back it ends the one before it.
    virtual BOOL AdjustGroupOnSelfDrop(CRuzaToolbarButton* button, CPoint from, CPoint to);
    // The command's prompt in the owner's status bar.
    virtual void ShowCommandMessageString(UINT id);
    virtual int CalcMaxTextLabelHeight();
    virtual BOOL AllowAltCustomization() const { return TRUE; }
    virtual void RecalcLayoutNow();
    virtual int GetAccessibleButtonCount() const;
    virtual BOOL SaveOriginalState(CRuzaRegistry& registry);
    virtual BOOL LoadLastOriginalState(CRuzaRegistry& registry);
    virtual BOOL ApplyResourceChanges(const CObList& savedOriginal);
    // TRUE for a bar that sizes itself to what it hosts: its floating frame
    // keeps its size instead of wrapping the buttons again.
    virtual BOOL KeepsFloatingSize() const { return FALSE; }

    // ------------------------------------------------------------ overrides
    using CRuzaControlBar::Create;
    using CRuzaControlBar::CreateEx;
    BOOL IsFloating() const override { return m_bFloating; }
    BOOL CanBeClosed() const override { return !m_bPermanent; }
    BOOL CanFocus() const override { return FALSE; }
    void EnableDocking(DWORD alignment) override;
    CSize CalcSize(int length, BOOL lengthIsHeight) override;
    void AdjustLayout() override;
    CSize CalcButtonsExtent(BOOL vertical) override;
    CSize CalcFixedLayout(BOOL stretch, BOOL horz) override;
    void OnBeforeChangeParent(CWnd* newParent, BOOL delay = FALSE) override;
    void OnAfterDock(CRuzaBaseControlBar* dockBar, LPCRECT rect, int method) override;
    void OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler) override;
    void DoPaint(CDC* pDC) override;
    INT_PTR OnToolHitTest(CPoint point, tagTOOLINFOW* ti) const override;
    // Escape leaves the bar; mouse and key messages reach the tooltip.
    BOOL PreTranslateMessage(MSG* msg) override;
    void OnAfterFloat() override;

    // ------------------------------------------------------------ state (src/RuzaToolBarState.cpp)
    // The base part, then for an unlocked bar the storable buttons, the
    // text-labels flag, the title and the MRU width (read only when the
    // archive gate lets it through). The list is read before the bar
    // changes. A stored list with a null entry, an object that is no
    // storable button, or a second reference to one object is unusable and
    // throws an archive exception, as a short archive does; what was read
    // is freed first and the bar keeps its buttons. The customize button
    // is never stored and stays the bar's last button.
    void Serialize(CArchive& ar) override;
    // The bar's archive as "Buttons" (with "Name", the original and the
    // reset buttons) under its key, then the base parts. FALSE when
    // "Buttons" or a base part was not written.
    BOOL SaveState(LPCTSTR profile = NULL, int index = -1, UINT id = (UINT)-1) override;
    // FALSE for a missing key or "Buttons"; a corrupt "Buttons" leaves the
    // bar as its resource made it.
    BOOL LoadState(LPCTSTR profile = NULL, int index = -1, UINT id = (UINT)-1) override;
    BOOL SaveResetState(CRuzaRegistry& registry);
    // Replaces the reset buttons by a stored, usable, non-empty list;
    // always TRUE.
    BOOL LoadResetState(CRuzaRegistry& registry);
    BOOL RemoveFromResetButtons(UINT id);
    // A copy of the button appended (-1 or the count) or inserted before
    // index; answers its index, -1 for an index outside the list.
    int InsertIntoResetButtons(const CRuzaToolbarButton& button, int index);
    // The frame lists the bar among its user-defined toolbars.
    BOOL IsUserDefined() const;
    const CObList& GetOriginalButtons() const { return m_OrigButtons; }
    const CObList& GetResetButtons() const { return m_OrigResetButtons; }
    // The parameters key of all toolbars ("LargeIcons" into the class-wide
    // large-icons flag); nothing is laid out again.
    static BOOL LoadParameters(LPCTSTR profile = NULL);
    static BOOL SaveParameters(LPCTSTR profile = NULL);

    // ------------------------------------------------------------ buttons
    int GetCount() const { return (int)m_Buttons.GetCount(); }
    // The button at that list position; NULL when out of range.
    CRuzaToolbarButton* GetButton(int index) const;
    const CObList& GetAllButtons() const { return m_Buttons; }
    int CommandToIndex(UINT id, int start = 0) const;
    int ButtonToIndex(const CRuzaToolbarButton* button) const;
    UINT GetItemID(int index) const;
    UINT GetButtonStyle(int index) const;
    BOOL SetButtonText(int index, LPCTSTR text);
    CString GetButtonText(int index) const;
    // TRUE while the button is drawn hot or pressed.
    BOOL IsButtonHighlighted(int index) const;
    // Invalidates the button's place; NULL for an index outside the list.
    CRuzaToolbarButton* InvalidateButton(int index);
    // The first menu button whose popup is open, with its index; NULL and
    // -1 when none is.
    CRuzaToolbarMenuButton* GetDroppedDownMenu(int* index = NULL) const;
    // The accessible child id of the button at index (counted from 1 over
    // the accessible buttons); 0 when that button is not accessible.
    int GetAccessibleChildId(int index) const;
    void NotifyAccFocus(int index) override;
    // Runs the command update of one button on the command target.
    void UpdateButtonCmdUI(int index);
    // Registers one tooltip tool per button.
    void UpdateTooltips();
    int GetHotIndex() const { return m_iHighlighted; }
    int GetPressedIndex() const { return m_iButtonCapture; }
    int GetSelectedIndex() const { return m_iSelected; }
    int GetHotMenuIndex() const { return m_iHot; }
    // The button this bar is dragging in customize mode; NULL when none.
    CRuzaToolbarButton* GetDragButton() const { return m_pDragButton; }
    int GetImageOffset() const { return m_iImagesOffset; }
    UINT GetResourceID() const { return m_uiOriginalResID; }
    CToolTipCtrl* GetToolTip() const { return m_pToolTip; }

    // ------------------------------------------------------------ accessibility (src/RuzaToolBarAccess.cpp)
    // Children are the accessible buttons, numbered from 1 in list order.
    CRuzaToolbarButton* GetAccessibleButton(int childId) const;
    BOOL UpdateAccChildData(long childId) override;
    HRESULT get_accChildCount(long* count) override;
    HRESULT get_accChild(VARIANT child, IDispatch** dispatch) override;
    HRESULT get_accRole(VARIANT child, VARIANT* role) override;
    HRESULT get_accState(VARIANT child, VARIANT* state) override;
    HRESULT accNavigate(long direction, VARIANT start, VARIANT* end) override;
    HRESULT accHitTest(long x, long y, VARIANT* child) override;
    HRESULT accDoDefaultAction(VARIANT child) override;

    // ------------------------------------------------------------ keyboard, menus and focus
    // (src/RuzaToolBarKeys.cpp)
    // The menu-navigation item becomes the button (NULL: none); FALSE for a
    // button not on the bar.
    BOOL SetHotButton(CRuzaToolbarButton* button);
    // The hot button; NULL when none is.
    CRuzaToolbarButton* GetHighlightedButton() const { return GetButton(m_iHighlighted); }
    // Opens a menu button's popup and selects its first item.
    BOOL DropDownMenu(CRuzaToolbarButton* button);
    // Posts the button's command to the owner; FALSE for commands 0 and -1.
    BOOL ProcessCommand(CRuzaToolbarButton* button);
    // The button a mnemonic letter (upper case) maps to; NULL for none.
    CRuzaToolbarButton* GetMnemonicButton(UINT letter) const;
    // Repaints the buttons whose texts show underlined letters.
    static void RedrawUnderlinedButtons();
    // Installs (TRUE) or removes the thread mouse hook that keeps toolbars
    // hot-tracking in context-help mode.
    static void SetHotTrackingHook(BOOL install);
    static BOOL IsHotTrackingHookInstalled() { return m_hookHotTracking != NULL; }
    static LRESULT CALLBACK HotTrackingMouseProc(int code, WPARAM wParam, LPARAM lParam);

    // ------------------------------------------------------------ sizes and looks
    BOOL IsLocked() const { return m_bLocked; }
    // ---- the popup menu's shadow refresh: while set, WM_SIZE leaves the
    // buttons in place and the popup does not lay itself out again.
    BOOL IsRelayoutSuppressed() const { return m_bInUpdateShadow; }
    void SuppressRelayout(BOOL suppress) { m_bInUpdateShadow = suppress; }
    // The bar's button and image sizes: its own when locked, else the
    // class-wide ones; the current (large-icon) sizes while it follows
    // large icons.
    CSize GetButtonSize() const;
    CSize GetImageSize() const;
    void SetLockedSizes(CSize button, CSize image, BOOL noScale = FALSE);
    void EnableLargeIcons(BOOL enable) { m_bLargeIconsAreEnbaled = enable; }
    void EnableTextLabels(BOOL enable = TRUE);
    BOOL AreTextLabels() const { return m_bTextLabels; }
    BOOL IsMenuMode() const { return m_bMenuMode; }
    void SetMenuMode(BOOL menuMode) { m_bMenuMode = menuMode; }
    void SetDrawBorders(BOOL drawBorders) { m_bDrawBorders = drawBorders; }
    void SetGrayDisabledButtons(BOOL gray) { m_bGrayDisabledButtons = gray; }
    void SetRouteCommandsViaFrame(BOOL route) { m_bRouteCommandsViaFrame = route; }
    void SetMaximumStretchedLength(int length) { m_nMaxLen = length; }
    void SetIgnoreSetText(BOOL ignore) { m_bIgnoreSetText = ignore; }
    void SetDisableWithoutHandler(BOOL disable) { m_bDisableControlsIfNoHandler = disable; }
    void SetKeepHotWhileFocused(BOOL keep) { m_bLeaveFocus = keep; }
    // The customize button at the bar's end; NULL when the bar has none.
    CCustomizeButton* GetCustomizeButton() const { return m_pCustomizeBtn; }
    // Makes (TRUE) or drops the customize button at the bar's end; with
    // quick customization its popup offers the add-or-remove menus.
    void EnableCustomizeButton(BOOL enable, int customizeCmd, LPCTSTR text, BOOL quickCustomize = TRUE);
    BOOL IsQuickCustomize() const { return m_bQuickCustomize; }
    // The bar shares its dock bar with a sibling bar.
    BOOL HasBrother() const { return m_bHasBrother; }
    CRuzaToolBar* GetBrotherToolBar() const { return m_pBrotherToolBar; }
    // ---- siblingrows: two bars sharing or splitting one dock row
    // Pairs the bar with a sibling (both ways; NULL unpairs); siblingLeads
    // names which of the two leads when rows are changed.
    void SetSiblingToolBar(CRuzaToolBar* sibling, BOOL siblingLeads);
    BOOL IsOneRowWithSibling() const;
    BOOL IsSiblingOnSameDockBar() const;
    void SetOneRowWithSibling();
    void SetTwoRowsWithSibling();
    // ---- end siblingrows
    // Shows the text (given, else the command's) and the image as asked.
    void SetButtonTextDisplay(int index, LPCTSTR text, BOOL showText, BOOL showImage);
    // Buttons cannot be dropped on the bar.
    void DisableDrops(BOOL disable) { m_bNoDropTarget = disable; }
    BOOL AreDropsDisabled() const { return m_bNoDropTarget; }
    // The drop marker's index, -1 when none shows, and its rectangle.
    int GetDropMarkerIndex() const { return m_iDragIndex; }
    const CRect& GetDropMarkerRect() const { return m_rectDrag; }
    BOOL IsStretching() const { return m_bStretchButton; }
    // Sets every button's wrap flag for a width; answers the rows.
    int WrapButtons(int width, int height, CDC* dc = NULL, int defaultWidth = -1, int defaultHeight = -1);
    void FitButtonsToLength(int length, BOOL lengthIsHeight);
    // Before a button arrives: a floating bar of one row grows along it, one
    // shaped into rows keeps its width and grows by rows.
    void OpenFloatingRow();
    void AdjustSizeToLayout();
    void RedrawCustomizeButton();
    void UpdateWindowRegion();
    // Images of every shared and own strip reloaded at scale 1.0.
    void ResetAllImageScales();

    // ------------------------------------------------------------ class-wide
    static CSize GetMenuImageSize();
    static CSize GetMenuButtonSize();
    static void SetSizes(CSize button, CSize image);
    static CSize GetBaseButtonSize() { return m_sizeButton; }
    static CSize GetBaseImageSize() { return m_sizeImage; }
    // The text colour of highlighted buttons.
    static COLORREF GetHotTextColor();
    static void SetHotTextColor(COLORREF clr) { m_clrTextHot = clr; }
    static void SetLargeIcons(BOOL large);
    static BOOL IsLargeIcons() { return m_bLargeIcons; }
    // Every toolbar enters or leaves customize mode; FALSE when the mode
    // is that already. Each bar that exists when it starts is told once.
    static BOOL SetCustomizeMode(BOOL customize);
    static BOOL IsCustomizeMode() { return m_bCustomizeMode; }
    // Every button with the command on every toolbar; the count.
    static int GetCommandButtons(UINT id, CObList& buttons);
    // The buttons of that class (or derived from it) with the command on
    // every toolbar that has a window; none for 0 or -1. The count.
    static int GetCommandButtonsOfKind(UINT id, CObList& buttons, CRuntimeClass* kind);
    // Buttons are moved and copied outside customize mode by dragging them
    // with Alt held (off unless the application allows it).
    static void SetAltCustomization(BOOL allow) { m_bAltCustomization = allow; }
    static BOOL IsAltCustomization() { return m_bAltCustomization; }
    // An Alt-drag of a button runs.
    static BOOL IsAltDragging();
    // The drag source all toolbars share.
    static CRuzaToolbarDropSource& GetDropSource();
    static CRuzaToolBar* GetSelectedToolBar() { return m_pSelToolbar; }
    // Every toolbar with a window, in creation order.
    static const CObList& GetAllToolbars() { return m_lstToolbars; }
    // Recently used files, system commands, OLE verbs, ids from 0xFF00 up
    // and the user-tools menu command.
    static BOOL IsStandardCommand(UINT uiCmd);
    // Commands that may never appear on a toolbar.
    static BOOL IsCommandPermitted(UINT uiCmd) { return m_lstUnpermittedCommands.Find(uiCmd) == NULL; }
    static void SetNonPermittedCommands(const CList<UINT, UINT>& lstCommands);
    static CList<UINT, UINT> m_lstUnpermittedCommands;
    // Tooltips are shown, and end with the command's shortcut.
    static BOOL m_bShowTooltips;
    static BOOL m_bShowShortcutKeys;
    // No cold strip given: the cold images are a greyed copy of the
    // normal ones, lightened by the percentage.
    static BOOL m_bGrayColdImages;
    static int m_nGrayImagePercentage;
    // The shared strips keep their size at any DPI.
    static BOOL m_bDontScaleImages;

    // The large-icons switch of all toolbars; the tooltip clears it while
    // it draws an icon.
    static BOOL m_bLargeIcons;

    // The bar's own strips, used while it is locked.
    CRuzaToolBarImages m_ImagesLocked;
    CRuzaToolBarImages m_ColdImagesLocked;
    CRuzaToolBarImages m_DisabledImagesLocked;
    CRuzaToolBarImages m_LargeImagesLocked;
    CRuzaToolBarImages m_LargeColdImagesLocked;
    CRuzaToolBarImages m_LargeDisabledImagesLocked;
    CRuzaToolBarImages m_MenuImagesLocked;
    CRuzaToolBarImages m_MenuImagesLockedDisabled;

    // The images all toolbars share. Made on first use, so that no strip
    // exists before the program needs one.
    static CRuzaToolBarImages& GetImages();
    static CRuzaToolBarImages& GetColdImages();
    static CRuzaToolBarImages& GetUserImages();
    static CRuzaToolBarImages& GetMenuImages();
    // Makes the strip's derived (lighter and shadow) images again when the
    // button face has changed since they were made, or when they are
    // missing: every drawer of a strip calls it before drawing.
    static void RefreshDerivedImages(CRuzaToolBarImages* strip);
    static CRuzaToolBarImages& GetDisabledImages();
    static CRuzaToolBarImages& GetDisabledMenuImages();
    static CRuzaToolBarImages& GetLargeImages();
    static CRuzaToolBarImages& GetLargeColdImages();
    static CRuzaToolBarImages& GetLargeDisabledImages();
    // The user-images strip is in use (the application set one).
    static BOOL HasUserImages() { return m_bUserImagesSet; }
    static void SetUserImagesInUse(BOOL inUse) { m_bUserImagesSet = inUse; }

    // The command's image in the default strip as the toolbar resources
    // loaded it; FALSE when none did.
    static BOOL GetDefaultImage(UINT uiCmd, int& iImage);
    // Every command's default strip image (the customize sheet's Reset All
    // registers them again).
    static const CMap<UINT, UINT, int, int>& GetDefaultImages() { return m_DefaultImages; }
    static void SetDefaultImage(UINT uiCmd, int iImage);
    // Commands the personalised menus always show.
    static const CList<UINT, UINT>& GetBasicCommands() { return m_lstBasicCommands; }
    // Personalised menus (src/RuzaCmdUsageCount.cpp).
    static void AddCommandUsage(UINT uiCommand);
    static BOOL IsCommandRarelyUsed(UINT uiCmd);
    static void AddAlwaysShownCommand(UINT uiCmd);

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnDestroy();
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnLButtonUp(UINT flags, CPoint point);
    afx_msg void OnMouseMove(UINT flags, CPoint point);
    afx_msg void OnCancelMode();
    afx_msg void OnSysColorChange();
    afx_msg void OnSize(UINT type, int cx, int cy);
    // In a rebar the bar lays itself (and its band) out again.
    afx_msg void OnWindowPosChanging(WINDOWPOS* pos);
    afx_msg void OnWindowPosChanged(WINDOWPOS* pos);
    afx_msg void OnNcCalcSize(BOOL calcValidRects, NCCALCSIZE_PARAMS* params);
    afx_msg void OnNcPaint();
    afx_msg LRESULT OnNcHitTest(CPoint point);
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnTimer(UINT_PTR id);
    afx_msg LRESULT OnMouseLeave(WPARAM wParam, LPARAM lParam);
    afx_msg BOOL OnToolTipText(UINT id, NMHDR* header, LRESULT* result);
    afx_msg void OnSetFocus(CWnd* oldWnd);
    afx_msg void OnKillFocus(CWnd* newWnd);
    afx_msg LRESULT OnHelpHitTest(WPARAM wParam, LPARAM lParam);
    // Asks before the bar goes back to its resource buttons.
    afx_msg LRESULT OnResetPrompt(WPARAM wParam, LPARAM lParam);
    // Customize mode (src/RuzaToolBarCustomize.cpp): the customize menu
    // of the selected button and its commands.
    afx_msg void OnContextMenu(CWnd* wnd, CPoint point);
    afx_msg void OnResetButton();
    afx_msg void OnCopyButtonImage();
    afx_msg void OnDeleteButton();
    afx_msg void OnButtonAppearance();
    afx_msg void OnShowImage();
    afx_msg void OnShowText();
    afx_msg void OnShowImageAndText();
    afx_msg void OnStartGroup();
    afx_msg void OnNewMenuButton();
    afx_msg BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message);
    afx_msg void OnShowWindow(BOOL show, UINT status);
    // Settings and the remaining messages (src/RuzaToolBarSettings.cpp).
    afx_msg void OnSettingChange(UINT flags, LPCTSTR section);
    afx_msg void OnRButtonDown(UINT flags, CPoint point);
    afx_msg void OnLButtonDblClk(UINT flags, CPoint point);
    afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* wnd, UINT kind);
    afx_msg LRESULT OnUpdateToolTips(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnSetControlAeroFlag(WPARAM wParam, LPARAM lParam);
    // The common-control toolbar queries; a bad index or a null pointer
    // answers FALSE and writes nothing.
    afx_msg LRESULT OnGetButton(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnButtonCount(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnGetItemRect(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnGetButtonText(WPARAM wParam, LPARAM lParam);
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    DECLARE_MESSAGE_MAP()

    // The strip of a kind by the large-icons rule (own strips when locked).
    CRuzaToolBarImages* ChooseStrip(CRuzaToolBarImages& shared, CRuzaToolBarImages& own,
                                    CRuzaToolBarImages& sharedLarge, CRuzaToolBarImages& ownLarge) const;
    // The scale factor images and locked sizes follow.
    double GetScaleFactor() const;
    // Every index and pointer naming the button at index is cleared, and
    // those after it move down by one.
    void ForgetButtonAt(int index, CRuzaToolbarButton* removed);
    // Selects the font buttons measure and draw with; answers the old one.
    CFont* SelectLayoutFont(CDC& dc) const;
    BOOL IsDockedBar() const;

    // ------------------------------------------------------------ fields (declared order)
    BOOL m_bLocked;
    BOOL m_bLargeIconsAreEnbaled;  // follows the class-wide large icons
    CRuzaControlBarImpl m_Impl;
    BOOL m_bPermanent;
    BOOL m_bTextLabels;
    BOOL m_bLabelsTaller;    // labels are taller than the button
    int m_nMaxBtnHeight;     // the label row height while they are
    CSize m_sizeButtonLocked;
    CSize m_sizeImageLocked;
    CSize m_sizeCurButtonLocked;
    CSize m_sizeCurImageLocked;
    BOOL m_bDontScaleLocked;
    int m_iButtonCapture;  // pressed button, -1 none
    int m_iHighlighted;    // hot button, -1 none
    int m_iSelected;       // selected in customize mode, -1 none
    int m_iHot;            // menu-navigation button, -1 none
    CObList m_Buttons;
    CObList m_OrigButtons;
    CObList m_OrigResetButtons;
    BOOL m_bResourceWasChanged;
    BOOL m_bLeaveFocus;  // keep the hot button while the bar has the focus
    BOOL m_bFloating;
    CRuzaToolbarDropTarget m_DropTarget;
    BOOL m_bNoDropTarget;
    CToolTipCtrl* m_pToolTip;
    int m_nTooltipsCount;
    int m_iDragIndex;  // drop marker index
    CRect m_rectDrag;  // drop marker rectangle
    CPen m_penDrag;
    CRuzaToolbarButton* m_pDragButton;
    CPoint m_ptStartDrag;
    BOOL m_bIsDragCopy;
    BOOL m_bStretchButton;
    CRect m_rectTrack;
    int m_iImagesOffset;
    UINT m_uiOriginalResID;
    BOOL m_bTracked;
    CPoint m_ptLastMouse;
    BOOL m_bMenuMode;
    CWnd* m_pWndLastCapture;
    HWND m_hwndLastFocus;
    BOOL m_bDisableControlsIfNoHandler;
    BOOL m_bRouteCommandsViaFrame;
    BOOL m_bDisableCustomize;
    CSize m_sizeLast;
    CMap<UINT, UINT, CRuzaToolbarButton*, CRuzaToolbarButton*> m_AccelKeys;
    BOOL m_bDrawBorders;
    BOOL m_bGrayDisabledButtons;
    BOOL m_bIgnoreSetText;
    int m_nMaxLen;
    CCustomizeButton* m_pCustomizeBtn;  // the last of m_Buttons, or NULL
    BOOL m_bQuickCustomize;
    BOOL m_bHasBrother;
    BOOL m_bElderBrother;
    CRuzaToolBar* m_pBrotherToolBar;
    int m_iAccHotItem;  // the button of the last accessibility timer
    BOOL m_bRoundShape;
    BOOL m_bInUpdateShadow;  // WM_SIZE leaves the buttons in place

    static CRuzaToolBar* m_pSelToolbar;  // holds the customize selection
    static BOOL m_bAltCustomization;     // Alt+drag customizes outside customize mode
    static BOOL m_bLayoutPaintDeferred;  // AdjustLayout invalidates only (the customize switch paints)

private:
    // In a rebar: the band holding the bar takes the buttons' extent (FALSE
    // outside a rebar).
    BOOL SetReBarBand();
    // Set while the band is being set: the platform's rebar moves its
    // children on every band change, also one that changes nothing, and
    // that move must not lay the bar out again.
    BOOL m_bSettingBand = FALSE;
    // The customize side of a press (src/RuzaToolBarDrag.cpp): FALSE when
    // the normal press runs (inside an Alt-drag when altDragStarted).
    BOOL CustomizePress(UINT flags, CPoint point, int hit, BOOL& altDragStarted);
    // Ends the Alt-drag of a press: customize mode off for all bars and,
    // when the bar still lives, a full redraw.
    void EndAltDragPress(HWND hwnd);
    // The normal press of a button (src/RuzaToolBarMouse.cpp).
    void PressButton(UINT flags, CPoint point, int hit);
    // The steps of a customize press: selection, stretch, drag.
    void SelectForCustomize(int hit);
    void StartStretch(CRuzaToolbarButton* button);
    void DragButton(CRuzaToolbarButton* button, int hit, CPoint point, BOOL altDrag);
    void RemoveDraggedButton(CRuzaToolbarButton* button, DROPEFFECT effect, BOOL altDrag);
    void EndAltDrag();
    // The stretch rubber band (src/RuzaToolBarDrag.cpp).
    void TrackStretch(CPoint point);
    void EndStretch(CPoint point);
    // Redraw of the whole bar: invalidate, erase, update now, frame.
    void RedrawBar();
    // The appearance dialog for a button, modal; IDOK when accepted.
    INT_PTR RunAppearanceDialog(CRuzaToolbarButton* button);
    // Shows the button's image, and its text when asked; a button without an
    // image gets the appearance dialog first. FALSE when the dialog was
    // cancelled (the old look is back) or took the bar or the button away.
    BOOL ShowButtonWithImage(CRuzaToolbarButton* button, BOOL bText);
    // The tabbed toolbar that holds the bar re-lays out.
    void RecalcTabbedParent();
    // Hands the customize selection to this bar.
    void TakeCustomizeSelection();

    // The steps of Serialize.
    void StoreToolbarPart(CArchive& ar);
    void LoadToolbarPart(CArchive& ar);
    // The values after the button list: labels flag, title, MRU width.
    void LoadToolbarValues(CArchive& ar);
    // Every button but the customize button goes.
    void RemoveAllButtonsButCustomize();
    // Applies one button's state to its style after the bar's own change.
    void ApplyPressedState(int index, BOOL pressed);
    // The pressed button's release: the command, or the cancelled click.
    void ReleasePressedButton(CPoint point);
    void ReleaseCaptureToPrevious();
    void SendIdlePrompt();
    // The strips a paint draws from.
    struct PaintStrips;
    void DrawButtons(CDC& dc, const CRect& clip, BOOL horz, PaintStrips& strips);
    void DrawCustomizeSelection(CDC& dc);
    // The steps of AdjustLocations.
    CSize MeasureCustomizeReserve(CDC& dc, const CRect& client, CSize defaultSize, BOOL horz);
    static void StoreButtonPlace(CRuzaToolbarButton* button, const CRect& rect, BOOL shown);
    void ShiftRow(POSITION rowStart, const CRuzaToolbarButton* last, int offset);
    void PlaceCustomizeButton(const CRect& client, CSize reserve, BOOL inRebar, BOOL horz);

    CRuzaToolbarButton* m_pReleasedButton = NULL;  // while its command runs; NULL once removed
    // What the last tooltip update registered: per button its command and
    // place (a separator's id is 0 and its place empty), and the control.
    struct RegisteredTool {
        const CRuzaToolbarButton* button;
        UINT id;
        CRect rect;
        bool operator==(const RegisteredTool&) const = default;
    };
    std::vector<RegisteredTool> m_registeredTools;
    HWND m_hwndRegisteredToolTip = NULL;

    static CObList m_lstToolbars;
    static BOOL m_bCustomizeMode;
    static BOOL m_bHotTrackingHook;  // the hook below is installed
    // The hot-tracking hook and the toolbar it last found under the cursor
    // (by window: that bar may be gone by the next move).
    static HHOOK m_hookHotTracking;
    static HWND m_hwndLastHooked;
    // PrevMenu (-1) and NextMenu (+1).
    BOOL MoveToMenu(int step);
    static BOOL m_bUserImagesSet;
    static COLORREF m_clrTextHot;
    static CSize m_sizeButton;
    static CSize m_sizeImage;
    static CSize m_sizeMenuImage;
    static CSize m_sizeCurButton;  // the base sizes, large-icons aware
    static CSize m_sizeCurImage;
    static CSize m_sizeMenuButton;  // (-1, -1): the button size
    static CMap<UINT, UINT, int, int> m_DefaultImages;  // command -> default strip image
    static CList<UINT, UINT> m_lstBasicCommands;
};

// The command update of one toolbar button: the button at m_nIndex of the
// bar in m_pOther changes through the bar.
class COldToolCmdUI : public CCmdUI {
public:
    void Enable(BOOL on = TRUE) override;
    void SetCheck(int check = 1) override;
    void SetRadio(BOOL on = TRUE) override;
    void SetText(LPCTSTR text) override;
};
