// The ribbon bar: categories with their tabs and panels, the quick access
// toolbar and the application button.
#pragma once

#include "ui/toolbars/RuzaControlBar.h"
#include "ui/frames/RuzaFrameRibbon.h"
#include "core/collections.h"
#include "core/geometry.h"
#include "ole/oleacc.h"
#include "ui/ribbon/RuzaRibbonButtonsGroup.h"
#include "ui/ribbon/RuzaRibbonCaptionButton.h"
#include "ui/ribbon/RuzaRibbonCustomizationData.h"
#include "ui/ribbon/RuzaRibbonQuickAccessToolbar.h"

class CRuzaBaseAccessibleObject;
class CRuzaFrameImpl;
class CRuzaBaseRibbonElement;
class CRuzaRibbonCategory;
class CRuzaRibbonKeyTip;
class CRuzaRibbonMainButton;
class CRuzaRibbonPanel;
class CRuzaToolTipCtrl;
class CRuzaToolbarMenuButton;

// The bar's registered messages (RegisterWindowMessage, once per process).
extern const UINT RUZA_POSTRECALCLAYOUT;
extern const UINT RUZA_ON_CHANGE_RIBBON_CATEGORY;
extern const UINT RUZA_ON_RIBBON_CUSTOMIZE;
extern const UINT RUZA_ON_BEFORE_SHOW_PALETTE_CONTEXTMENU;
extern const UINT RUZA_ON_BEFORE_RIBBON_BACKSTAGE_VIEW;

class CRuzaRibbonBar : public CRuzaControlBar, public CRuzaFrameRibbon {
    DECLARE_DYNCREATE(CRuzaRibbonBar)
public:
    CRuzaRibbonBar();
    ~CRuzaRibbonBar() override;

    // The bar's own look when one was set, else the visual manager's.
    BOOL IsScenicLook() const;
    void SetScenicLook(BOOL scenic) {
        m_nScenicLook = scenic ? 1 : 0;
        SetRecalcPending(FALSE);
    }
    // The application button's scenic text is drawn on glass only with
    // both flags set.
    void SetGlassText(BOOL caption, BOOL button) {
        m_bGlassTextCaption = caption;
        m_bGlassTextButton = button;
    }
    BOOL IsButtonTextOnGlass() const { return m_bGlassTextCaption && m_bGlassTextButton; }
    // With NULL, clears the current tooltip help command.
    void UpdateToolTipHelpID(CObject* element);
    UINT GetToolTipHelpID() const { return m_nToolTipHelpID; }

    // Bit 0x1: categories hidden (the ribbon minimized to its tabs); bit
    // 0x2: the frame is too small for the ribbon (the bar is hidden).
    DWORD GetHideFlags() const { return m_dwHideFlags; }
    // 0 while the tabs are not truncated; grows as they are squeezed.
    int GetTabTruncateRatio() const { return m_nTabTruncateRatio; }
    // The squeeze the looks shade the tab separators by, for tabs drawn
    // without the bar's layout (which sets it on each pass, up to 100).
    void SetTabTruncateRatio(int nRatio) { m_nTabTruncateRatio = nRatio; }
    BOOL IsOnGlass() const { return m_bIsOnGlass; }
    // The round application button's size as last laid out.
    CSize GetApplicationButtonSize() const { return m_sizeMainButtonShown; }
    BOOL IsReplaceFrameCaption() const { return m_bReplaceFrameCaption; }
    // The quick access toolbar sits in the caption the ribbon draws.
    BOOL IsQuickAccessToolbarOnTop() const { return m_bQuickAccessToolbarOnTop; }

    // The bar's categories; the bar owns them.
    void AddCategory(CRuzaRibbonCategory* category);
    // Deletes the category; the next shown one becomes active when it was.
    BOOL RemoveCategory(int index);
    int GetCategoryCount() const { return (int)m_arCategories.GetSize(); }
    CRuzaRibbonCategory* GetCategory(int index) const;
    // Empties the array and collects every element with the id from every
    // category, and from the open mini toolbar when asked (copies kept in
    // step go through it).
    void GetElementsByID(UINT nID, CArray<CRuzaBaseRibbonElement*, CRuzaBaseRibbonElement*>& arElements,
                         BOOL bIncludeFloaty = FALSE);
    // The element whose popup is open; NULL when none.
    CRuzaBaseRibbonElement* GetDroppedDown() const;
    // The bar's accessible object, with a reference; NULL without a window.
    IAccessible* GetAccessibleObject();
    // Hides every key-tip window of the bar.
    void HideKeyTips();
    // The image of an element made by customization (type 0 large, 1
    // small): by default that of the ribbon's own element with its command,
    // drawn in the custom element's state; (0, 0) and nothing without one.
    virtual CSize GetCustomElementImageSize(const CRuzaBaseRibbonElement* element, int type);
    virtual BOOL DrawCustomElementImage(CDC* pDC, CRuzaBaseRibbonElement* element, int type, const CRect& rect);
    // The label customization lists show for separators; FALSE when the
    // bar has none.
    BOOL GetSeparatorLabel(CString& label) const;
    void SetSeparatorLabel(LPCTSTR label) { m_strSeparatorLabel = label != NULL ? label : L""; }

    // Sets or clears only the minimized bit: a frame too small for the
    // ribbon keeps its own.
    void SetMinimized(BOOL bMinimized) {
        if (bMinimized)
            m_dwHideFlags |= kHideMinimized;
        else
            m_dwHideFlags &= ~kHideMinimized;
    }

    // Whether the children of a buttons group count as shown there.
    virtual BOOL IsGroupChildShown(class CRuzaRibbonButtonsGroup* pGroup) const { return TRUE; }

    // While set, the quick access toolbar (and groups that follow the bar)
    // draw their elements disabled.
    BOOL AreCommandsLocked() const { return m_bCommandsLocked; }
    // The object accessibility navigation reaches after the last element
    // of a group (bNext), or before its first; NULL: none.
    CRuzaBaseAccessibleObject* GetAccOuterObject(BOOL bNext) const {
        return bNext ? m_pAccNextObject : m_pAccPrevObject;
    }

    // ---- categories, panels and tabs (what the category layout calls)
    static constexpr DWORD kHideMinimized = 0x1;  // only the tabs show
    static constexpr DWORD kHideTooSmall = 0x2;   // the frame is too small for the ribbon
    CRuzaRibbonCustomizationData& GetCustomizationData() { return m_CustomizationData; }
    const CRuzaRibbonCustomizationData& GetCustomizationData() const { return m_CustomizationData; }
    BOOL IsPrintPreviewSupported() const { return m_bIsPrintPreviewSupported; }
    void EnablePrintPreview(BOOL enable = TRUE) { m_bIsPrintPreviewSupported = enable; }
    // TRUE when set, and always for a status bar.
    BOOL IsDirectTabActivation() const;
    void SetDirectTabActivation(BOOL direct) { m_bDirectTabActivation = direct; }
    // Elements at the right end of the tab row (owned).
    CRuzaRibbonButtonsGroup& GetTabRowGroup() { return m_TabElements; }
    // The categories' tabs for accessibility (listed, not owned).
    CRuzaRibbonButtonsGroup& GetTabGroup() { return m_Tabs; }
    CRuzaRibbonCategory* GetActiveCategory() const { return m_pActiveCategory; }
    // Deactivates the old category and activates the new one; FALSE for
    // NULL, a category of another bar or one already active.
    BOOL SetActiveCategory(CRuzaRibbonCategory* category, BOOL forceRestore = FALSE);
    // The next element for a navigation key (scroll: 0; -1/1 scroll a
    // step, -2/2 jump to the first/last element).
    static CRuzaBaseRibbonElement* FindNextFocusedElement(
        UINT key, const CArray<CRuzaBaseRibbonElement*, CRuzaBaseRibbonElement*>& elements, CRect area,
        CRuzaBaseRibbonElement* current, BOOL leftScrollShown, BOOL rightScrollShown, int& scroll);
    static CRuzaBaseRibbonElement* GetElementFromPoint(
        CPoint point, const CArray<CRuzaBaseRibbonElement*, CRuzaBaseRibbonElement*>& elements);

    // ---- the bar window: creation, layout, painting and the mouse
    static constexpr UINT kDefaultID = 0xE806;
    static constexpr UINT kAutoRepeatTimer = 1;  // a pressed element repeats
    static constexpr UINT kKeyTipTimer = 2;      // key tips 200 ms after Alt
    static constexpr int kMinFrameWidth = 300;   // narrower frames hide the ribbon
    static constexpr int kMinFrameHeight = 250;
    // A child of the frame along its top edge (no floating, no docking).
    BOOL Create(CWnd* parent, DWORD style = WS_CHILD | WS_VISIBLE | CBRS_TOP, UINT id = kDefaultID);
    using CRuzaControlBar::Create;
    // The height the bar needs: caption, tab row and the tallest category,
    // less what the hide flags take away; 0 while the frame is too small.
    CSize CalcFixedLayout(BOOL stretch, BOOL horizontal) override;
    // Places the application button, the quick access toolbar, the tabs
    // (truncating them to fit), the tab-row elements, the context captions
    // and the active category; the rectangles the key tips read.
    void RecalcLayout() override;
    // The bar's own elements (and, when asked, the active category's)
    // under the point.
    virtual CRuzaBaseRibbonElement* HitTest(CPoint point, BOOL checkActiveCategory = FALSE,
                                            BOOL checkPanelCaption = FALSE);
    CRuzaBaseRibbonElement* GetFocused() const;
    CRuzaBaseRibbonElement* GetHighlighted() const { return m_pHighlighted; }
    CRuzaBaseRibbonElement* GetPressed() const { return m_pPressed; }
    // Marks the layout stale; it runs before the next paint (never inside
    // it) or at once with `now`.
    void SetRecalcPending(BOOL now = FALSE);
    BOOL IsRecalcPending() const { return m_bRecalcPending; }
    const CRect& GetCaptionRect() const { return m_rectCaption; }
    const CRect& GetTabsRect() const { return m_rectTabs; }
    int GetCaptionHeight() const override { return m_nCaptionHeight; }
    int GetTabsHeight() const { return m_nTabsHeight; }
    int GetCategoryHeight() const { return m_nCategoryHeight; }
    // The element whose popup is open; NULL when none.
    BOOL IsAutoRepeating() const { return m_bAutoRepeatTimer; }
    // Interval of the element's auto-repeat (100 ms unless it asks another).
    int GetAutoRepeatDelay() const { return m_nAutoRepeatDelay; }

    // The application button (the bar owns it; NULL removes it).
    void SetApplicationButton(CRuzaRibbonMainButton* button, CSize size);
    CRuzaRibbonMainButton* GetApplicationButton() const { return m_pMainButton; }
    CRuzaRibbonQuickAccessToolbar& GetQuickAccessToolbar() { return m_QAToolbar; }
    // An element at the right end of the tab row (owned); FALSE when refused.
    BOOL AddToTabs(CRuzaBaseRibbonElement* element);
    // The categories that hold the application menu, the backstage view
    // and the print-preview panels (owned).
    void SetMainCategory(CRuzaRibbonCategory* category);
    void SetBackstageCategory(CRuzaRibbonCategory* category);
    void SetPrintPreviewCategory(CRuzaRibbonCategory* category);
    CRuzaRibbonCategory* GetMainCategory() const { return m_pMainCategory; }
    CRuzaRibbonCategory* GetBackstageCategory() const { return m_pBackstageCategory; }
    CRuzaRibbonCategory* GetPrintPreviewCategory() const { return m_pPrintPreviewCategory; }
    BOOL IsBackstageViewActive() const { return m_bBackstageViewActive; }
    BOOL IsBackstageMode() const { return m_bBackstageMode; }
    void SetBackstageMode(BOOL on = TRUE) { m_bBackstageMode = on; }
    // The backstage view's settings: the page it opens on (-1: the last
    // one shown), the last one shown, its top below the bar's top, and the
    // transition between its pages (an effect of the page transition
    // manager, 0 none; its duration in milliseconds).
    void SetBackstageStartPage(int index) { m_nBackstageStartPage = index; }
    int GetBackstageStartPage() const { return m_nBackstageStartPage; }
    void SetBackstageLastPage(int index) { m_nBackstageLastPage = index; }
    int GetBackstageLastPage() const { return m_nBackstageLastPage; }
    void SetBackstageTopOffset(int offset) { m_nBackstageTopOffset = offset; }
    int GetBackstageTopOffset() const { return m_nBackstageTopOffset; }
    void SetBackstagePageTransition(int effect, int duration = 300) {
        m_nBackstageTransitionEffect = effect;
        m_nBackstageTransitionDuration = duration;
    }
    int GetBackstageTransitionEffect() const { return m_nBackstageTransitionEffect; }
    int GetBackstageTransitionDuration() const { return m_nBackstageTransitionDuration; }
    // The frame-caption flags: the ribbon draws the frame's caption.
    void SetReplaceFrameCaption(BOOL replace);
    void SetNonDragRect(const CRect& rect) { m_rectNonDrag = rect; }
    BOOL IsFrameActive() const { return m_bIsFrameActive; }

    // Runs the command update over the application button, the quick
    // access toolbar, the tab-row elements and the active category.
    void OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler) override;

    // ---- element lookup and context captions
    CRuzaBaseRibbonElement* FindByID(UINT id, BOOL visibleOnly = TRUE, BOOL skipQAT = FALSE,
                                     BOOL nonCustom = FALSE);
    void GetElementsByName(LPCTSTR text, CArray<CRuzaBaseRibbonElement*, CRuzaBaseRibbonElement*>& elements,
                           DWORD flags = 0);
    // A caption above the tabs of the categories of the context (owned).
    void SetContextCaption(LPCTSTR name, UINT contextID, int color);
    CRuzaBaseRibbonElement* FindContextCaption(UINT contextID) const;
    // Kept as the bar has always answered: the number of categories, not
    // of the captions collected.
    int GetVisibleContextCaptions(CArray<CRuzaBaseRibbonElement*, CRuzaBaseRibbonElement*>& captions) const;

    // ---- what the hosting frame and its print preview ask
    CRuzaRibbonBar* FrameRibbonBar() override { return this; }
    CWnd* FrameRibbonWnd() override { return this; }
    BOOL FrameRibbonReplacesCaption() const override { return IsReplaceFrameCaption(); }
    BOOL FrameRibbonIsVisible() const override { return IsVisible(); }
    void FrameRibbonCheckFrameSize(int cx, int cy) override { CheckFrameSize(cx, cy); }
    void FrameRibbonSetFrameActive(BOOL active) override { SetFrameActive(active); }
    BOOL FrameRibbonPreTranslateKey(CFrameWnd* frame, const MSG* msg) override {
        return PreTranslateFrameKey(frame, msg);
    }
    void FrameRibbonToggleMinimized() override { ToggleMinimized(); }
    void FrameRibbonSetMaximizeMode(BOOL maximized, CWnd* mdiChild) override { SetMaximizeMode(maximized, mdiChild); }
    void FrameRibbonUpdateCaptionButtons(CWnd* mdiChild) override { UpdateCaptionButtonsMDIChild(mdiChild); }
    void FrameRibbonSetPrintPreviewMode(BOOL on) override { SetPrintPreviewMode(on); }
    void FrameRibbonUpdatePreviewNumPage(CRuzaRibbonButton*& button, BOOL one) override;
    void FrameRibbonDeactivateKeyboardFocus(BOOL setFocus) override { DeactivateKeyboardFocus(setFocus); }
    BackstageHit FrameRibbonBackstageHit(CPoint screen) override;

    // ---- frame services
    void SetFrameActive(BOOL active);
    // The frame's client size: hides the ribbon below 300 x 250.
    void CheckFrameSize(int cx, int cy);
    // Ctrl+F1: minimizes or restores the ribbon.
    void ToggleMinimized();
    BOOL ShowSysMenu(CPoint screenPoint);
    void SetMaximizeMode(BOOL maximized, CWnd* mdiChild = NULL);
    BOOL IsMaximizeMode() const { return m_bMaximizeMode; }
    void UpdateCaptionButtonsMDIChild(CWnd* mdiChild);
    void SetPrintPreviewMode(BOOL on = TRUE);
    BOOL IsPrintPreviewMode() const { return m_bPrintPreviewMode; }
    BOOL IsNoActiveCategory() const { return m_bNoActiveCategory; }
    void ForceRecalcLayout();
    void SetBackstageHorzOffset(int offset);
    // Ends pressing, highlighting, tracking and keyboard focus (cancel mode).
    void ResetState();
    void PopTooltip();
    BOOL DrawMenuImage(CDC* pDC, const CRuzaToolbarMenuButton* item, const CRect& rect);

    // ---- edits on the bar
    // The ribbon's context menu of an edit window (cut, copy, paste, select
    // all) at the screen point, or at the window's top-left for (-1, -1).
    void OnEditContextMenu(CWnd* edit, int x, int y);
    // The menu's commands (the pseudo ids menu images map), enabled by the
    // edit's selection, read-only state and the clipboard; the caller
    // destroys it.
    static HMENU BuildEditContextMenu(CWnd* edit);
    // Runs one of those commands on the edit window; FALSE for another id.
    static BOOL RunEditCommand(CWnd* edit, UINT command);
    static constexpr UINT kEditCut = (UINT)-10002;
    static constexpr UINT kEditCopy = (UINT)-10003;
    static constexpr UINT kEditPaste = (UINT)-10004;
    static constexpr UINT kEditSelectAll = (UINT)-10005;
    // Set by an edit on the bar just before it gives the bar the focus.
    void SetFocusReturn(BOOL set) { m_bFocusReturn = set; }
    BOOL IsFocusReturn() const { return m_bFocusReturn; }

    // ---- tooltips and help
    void OnNeedTipText(CRuzaToolTipCtrl* tooltip, CRuzaBaseRibbonElement* element, CPoint location);
    void EnableToolTipsF1Help(BOOL enable, LPCTSTR prompt = NULL) {
        m_bToolTipsF1Help = enable;
        m_strF1Prompt = prompt != NULL ? prompt : L"";
    }
    // Ids whose tooltips offer F1 help; empty: every button's.
    void SetHelpIDs(const CList<UINT, UINT>& ids);
    void EnableToolTipDescriptions(BOOL show, int widthSmall = 0, int widthLarge = 0) {
        m_bShowToolTipDescription = show;
        m_nTooltipWidthRegular = widthSmall;
        m_nTooltipWidthLargeImage = widthLarge;
    }
    // The bar's tooltip: the layer's own, unless a tooltip manager gave
    // another; NULL without a window.
    CToolTipCtrl* GetToolTip() const { return m_pToolTip; }
    // FALSE: neither the bar nor its popups show tooltips.
    void SetShowToolTips(BOOL show) { m_bShowToolTips = show; }
    BOOL IsShowToolTips() const { return m_bShowToolTips; }
    // The text of an element's tooltip; FALSE lets the element's own serve.
    virtual BOOL OnGetElementToolTip(CRuzaBaseRibbonElement* element, CString& text) { return FALSE; }

    // ---- hooks (plain defaults)
    // Before the backstage view opens: FALSE keeps it closed. Sends
    // RUZA_ON_BEFORE_RIBBON_BACKSTAGE_VIEW to the parent; a non-zero
    // answer refuses.
    virtual BOOL OnBeforeShowBackstageView();
    // Print preview's three panels (NULL for a panel the category lacks).
    virtual void OnSetPrintPreviewKeys(CRuzaRibbonPanel* preview, CRuzaRibbonPanel* zoom, CRuzaRibbonPanel* close) {}
    // The character a key in key-tip mode stands for (the key itself).
    virtual UINT TranslateChar(UINT key) { return key; }
    // Whether an element found by the application menu's search is shown.
    virtual BOOL IsSearchResult(CRuzaBaseRibbonElement* element) const { return TRUE; }
    virtual void OnBackstageViewShow(BOOL show) { m_bBackstageViewActive = show; }
    // The quick access toolbar's customization menu at the point (screen),
    // shown until an item is chosen or the menu is left: the toolbar's
    // commands, checked, and the unchecked commands of its default state
    // (a check adds or removes one), "More Commands..." (the parent hears
    // RUZA_ON_RIBBON_CUSTOMIZE, wParam 0, lParam the bar) and "Minimize the
    // Ribbon". FALSE without a window.
    virtual BOOL ShowQATCustomizeMenu(CPoint point);
    // That menu (the caller destroys it) and what each of its items does.
    HMENU CreateQATCustomizeMenu();
    void RunQATCustomizeCommand(UINT command);
    static constexpr UINT kQATMoreCommands = 0x7FF0;
    static constexpr UINT kQATMinimize = 0x7FF1;
    static constexpr UINT kQATFirstCommand = 1;  // the commands, in menu order

    // ---- the ribbon's context menu
    // Shown for an element (NULL: none) of the bar or of one of its popups
    // (`wnd`) at the screen point; (-1, -1) puts it at the element's
    // top-left corner. "Add to Quick Access Toolbar" or, for a command the
    // toolbar holds, "Remove from Quick Access Toolbar" (grayed for an
    // element that cannot go there), "Customize Quick Access Toolbar..."
    // and "Minimize the Ribbon", checked while minimized. FALSE when no
    // menu was shown.
    virtual BOOL OnShowRibbonContextMenu(CWnd* wnd, int x, int y, CRuzaBaseRibbonElement* element);
    // That menu (the caller destroys it) and what each of its items does.
    HMENU CreateRibbonContextMenu(CRuzaBaseRibbonElement* element);
    void RunRibbonContextCommand(UINT command, CRuzaBaseRibbonElement* element);
    static constexpr UINT kRibbonAddToQAT = 0x7FE0;
    static constexpr UINT kRibbonRemoveFromQAT = 0x7FE1;
    static constexpr UINT kRibbonCustomizeQAT = 0x7FE2;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpcs);
    afx_msg void OnDestroy();
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnLButtonUp(UINT flags, CPoint point);
    afx_msg void OnLButtonDblClk(UINT flags, CPoint point);
    afx_msg void OnMouseMove(UINT flags, CPoint point);
    afx_msg LRESULT OnMouseLeave(WPARAM, LPARAM);
    afx_msg void OnCancelMode();
    afx_msg void OnContextMenu(CWnd* wnd, CPoint point);
    afx_msg void OnTimer(UINT_PTR id);
    afx_msg LRESULT OnPostRecalcLayout(WPARAM, LPARAM);
    afx_msg LRESULT OnDWMCompositionChanged(WPARAM, LPARAM);
    afx_msg LRESULT OnSetFont(WPARAM, LPARAM);
    afx_msg LRESULT OnGetFont(WPARAM, LPARAM);
    afx_msg BOOL OnNeedToolTipText(UINT id, NMHDR* header, LRESULT* result);
    afx_msg LRESULT OnUpdateToolTips(WPARAM types, LPARAM);
    // Mouse messages reach the tooltip once the bar has handled them.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    DECLARE_MESSAGE_MAP()

    // Named steps of the layout and the painting.
    void LayoutCaptionAndButton(CDC* pDC, int width);
    // The frame's minimize, maximize or restore and close buttons at the
    // caption's right end, as the frame's style has them; returns the
    // caption's free right edge.
    int LayoutFrameCaptionButtons(int width);
    // The left of those buttons; the caption's right without them.
    int FrameButtonsLeft() const;
    CSize MainButtonSize() const;
    // Each shown tab's text measured once a layout: the full and least
    // widths the caption row and the tab row both use.
    void MeasureTabs(CDC* pDC);
    void LayoutTabs(int left, int right);
    int TabFullWidth(CDC* pDC, const CRuzaRibbonCategory* category) const;
    int TabsFullWidth() const;
    int LayoutTabElements(CDC* pDC, int right);
    void LayoutContextCaptions(CDC* pDC);
    // Of the free caption span, the part after the context captions when
    // the title fits there or it is not narrower, else the part before them.
    CRect TitleBesideContextCaptions(const CRect& free, int titleWidth) const;
    void DrawBar(CDC* pDC);
    void MeasureHeights(CDC* pDC);
    void UpdateGlass();
    BOOL IsCategoryShown(const CRuzaRibbonCategory* category) const;
    BOOL IsInSysMenuArea(CPoint point) const;
    BOOL ShowCategoryPopup(CRuzaRibbonCategory* category);
    void RedrawElement(const CRuzaBaseRibbonElement* element, int inflate);
    BOOL HoldsActiveCategory() const;
    // Whether the element is still one of the bar's (compared only).
    BOOL HoldsElement(const CRuzaBaseRibbonElement* element) const;
    void CollectHeldElements(CArray<CRuzaBaseRibbonElement*, CRuzaBaseRibbonElement*>& all) const;
    // Forgets the element wherever the bar holds it (highlighted, pressed,
    // key tips); before it is deleted.
    void ForgetElement(const CRuzaBaseRibbonElement* element);
    friend class CRuzaRibbonPanel;  // a panel's rebuilt user-tool buttons
    // After a call that reached the application: forgets what is gone.
    void ForgetLostElements();
    void ForgetKeyTipsOf(const CRuzaBaseRibbonElement* element);
    // The commands of the toolbar's customization menu, in its order: the
    // default state's, then those on the toolbar that it does not list;
    // with each its element (the toolbar's copy when it is on the toolbar).
    void CollectQATMenuCommands(CArray<UINT, UINT>& ids, CRuzaRibbonElementArray& elements);
    // The toolbar's command with the id; -1 when none.
    int FindQATCommand(UINT id);
    void ForgetLostKeyTips();
    void OnKeyTipTimer();
    // The implementation of the layer's frame the bar lies in; NULL for
    // another parent.
    CRuzaFrameImpl* FrameImpl() const;

public:
    // ---- key tips and keyboard
    // Ends key-tip mode and keyboard navigation; with setFocus the focus
    // goes back to the frame.
    void DeactivateKeyboardFocus(BOOL setFocus = TRUE);
    void RemoveAllKeyTips();
    // The key tips of a category or panel (level 1), or with NULL those of
    // the application button, tabs and toolbars (level 0).
    BOOL ShowKeyTips(CCmdTarget* level = NULL, BOOL setFocus = TRUE);
    // A virtual-key code typed while key tips are shown; TRUE when used.
    BOOL ProcessKey(int key);
    void RefreshKeyTips(BOOL reposition = FALSE);
    // System keys from the frame: F10 and Alt; TRUE when the bar took it.
    BOOL OnSysKeyDown(CFrameWnd* frame, UINT key, UINT flags);
    BOOL OnSysKeyUp(CFrameWnd* frame, UINT key, UINT flags);
    // A frame's message before it is translated: system keys go to the two
    // above, Ctrl+F1 minimizes or restores, F1 on a command's tip posts
    // WM_COMMANDHELP (lParam 0x10000 + the command) to the frame; TRUE when
    // the bar took it.
    BOOL PreTranslateFrameKey(CFrameWnd* frame, const MSG* msg);
    void EnableKeyTips(BOOL enable = TRUE) { m_bKeyTipsEnabled = enable; }
    BOOL IsKeyTipsEnabled() const { return m_bKeyTipsEnabled; }
    int GetKeyTipLevel() const { return m_nKeyTipLevel; }
    CCmdTarget* GetKeyTipTarget() const { return m_pKeyTipTarget; }
    CCmdTarget* GetKeyTipReturnLevel() const { return m_pKeyTipReturn; }
    WCHAR GetFirstKeyTipLetter() const { return m_chFirstKey; }
    const CArray<CRuzaRibbonKeyTip*, CRuzaRibbonKeyTip*>& GetKeyTips() const { return m_arKeyTips; }

protected:
    afx_msg void OnKeyDown(UINT key, UINT repeat, UINT flags);
    // The bar takes every key itself: the bars' dialog input leaves them.
    afx_msg UINT OnGetDlgCode() { return DLGC_WANTALLKEYS; }
    afx_msg LRESULT OnSysKeyDownRaw(WPARAM key, LPARAM flags);
    afx_msg void OnKillFocus(CWnd* newWnd);
    // Escape in key-tip mode: back one level, or out.
    void OnKeyTipEscape();

private:
    friend class CRuzaRibbonBarTestPeer;

    DWORD m_dwHideFlags = 0;
    int m_nTabTruncateRatio = 0;
    BOOL m_bIsOnGlass = FALSE;
    BOOL m_bGlassTextCaption = FALSE;
    BOOL m_bGlassTextButton = FALSE;
    int m_nGlassHeight = 0;  // the frame's top extended into glass for the caption
    CSize m_sizeMainButton = CSize(0, 0);       // as asked; (0, 0): by the bar's heights
    CSize m_sizeMainButtonShown = CSize(0, 0);  // as laid out
    BOOL m_bReplaceFrameCaption = FALSE;
    int m_nKeyTipLevel = -1;  // 0 or more while key tips are shown
    BOOL m_bCommandsLocked = FALSE;
    CRuzaBaseAccessibleObject* m_pAccPrevObject = NULL;
    CRuzaBaseAccessibleObject* m_pAccNextObject = NULL;
    CArray<CRuzaRibbonKeyTip*, CRuzaRibbonKeyTip*> m_arKeyTips;

    BOOL m_bFocusReturn = FALSE;
    BOOL m_bKeyTipsEnabled = TRUE;
    CCmdTarget* m_pKeyTipReturn = NULL;
    CCmdTarget* m_pKeyTipTarget = NULL;
    WCHAR m_chFirstKey = 0;
    BOOL m_bKeyTipsByHeldAlt = FALSE;
    BOOL m_bInLayout = FALSE;
    BOOL m_bPaintSkipped = FALSE;

private:
    // The tab group lists the tabs its categories embed: it never owns them.
    class CTabList : public CRuzaRibbonButtonsGroup {
    public:
        ~CTabList() override { m_arButtons.RemoveAll(); }
        void Rebuild(const CArray<CRuzaRibbonCategory*, CRuzaRibbonCategory*>& categories);
    };
    // The tab-row group: owns its elements; the bar removes its caption
    // buttons one by one.
    class CTabRow : public CRuzaRibbonButtonsGroup {
    public:
        void RemoveAndDelete(int index) {
            CRuzaBaseRibbonElement* element = GetButton(index);
            if (element == NULL) return;
            element->ClosePopupMenu();
            m_arButtons.RemoveAt(index);
            delete element;
        }
    };
    CRuzaRibbonCustomizationData m_CustomizationData;
    BOOL m_bIsPrintPreviewSupported = FALSE;
    BOOL m_bDirectTabActivation = FALSE;
    CTabRow m_TabElements;
    CTabList m_Tabs;
    CRuzaRibbonCategory* m_pActiveCategory = NULL;
    // ---- end of categories, panels and tabs

    CArray<CRuzaRibbonCategory*, CRuzaRibbonCategory*> m_arCategories;
    int m_nCaptionHeight = 0;
    BOOL m_bRecalcPending = TRUE;
    BOOL m_bRecalcPendingFrame = FALSE;
    CRuzaRibbonCategory* m_pPrevActiveCategory = NULL;
    CArray<int, int> m_arHiddenForPreview;
    CRect m_rectCaption = CRect(0, 0, 0, 0);
    CRuzaRibbonMainButton* m_pMainButton = NULL;
    CRuzaRibbonCategory* m_pMainCategory = NULL;
    CRuzaRibbonCategory* m_pBackstageCategory = NULL;
    CRuzaRibbonCategory* m_pPrintPreviewCategory = NULL;
    CRuzaBaseRibbonElement* m_pHighlighted = NULL;
    CRuzaBaseRibbonElement* m_pPressed = NULL;
    BOOL m_bTracked = FALSE;
    BOOL m_bQuickAccessToolbarOnTop = FALSE;  // the two frame-caption flags
    CToolTipCtrl* m_pToolTip = NULL;
    int m_nSystemButtonsNum = 0;
    BOOL m_bMaximizeMode = FALSE;
    BOOL m_bAutoRepeatTimer = FALSE;
    int m_nAutoRepeatDelay = 100;
    BOOL m_bPrintPreviewMode = FALSE;
    BOOL m_bBackstageViewActive = FALSE;
    CRect m_rectNonDrag = CRect(0, 0, 0, 0);
    BOOL m_bShowToolTipDescription = TRUE;
    int m_nTooltipWidthRegular = 0;
    int m_nTooltipWidthLargeImage = 0;
    BOOL m_bNoActiveCategory = FALSE;
    CRect m_rectBackstageOffset = CRect(0, 0, 0, 0);
    CArray<CRuzaBaseRibbonElement*, CRuzaBaseRibbonElement*> m_arContextCaptions;
    CRuzaRibbonQuickAccessToolbar m_QAToolbar;
    // The frame's caption buttons while the bar draws its caption:
    // minimize, maximize (restore when zoomed) and close.
    CRuzaRibbonCaptionButton m_FrameButtons[3];
    BOOL m_bBackstageMode = FALSE;
    int m_nBackstageHorzOffset = 0;
    int m_nBackstageStartPage = 0;
    int m_nBackstageLastPage = 0;
    int m_nBackstageTopOffset = 0;
    int m_nBackstageTransitionEffect = 0;
    int m_nBackstageTransitionDuration = 300;
    BOOL m_bIsFrameActive = TRUE;
    BOOL m_bToolTipsF1Help = FALSE;
    CString m_strF1Prompt;
    CList<UINT, UINT> m_lstHelpIDs;
    // Not among the fields the callers read: the bar's own layout values.
    CRect m_rectTabs = CRect(0, 0, 0, 0);
    int m_nTabsHeight = 0;
    int m_nCategoryHeight = 0;
    CFont* m_pFont = NULL;  // WM_SETFONT; NULL: the regular font
    CString m_strSeparatorLabel;
    int m_nScenicLook;  // -1: not set
    UINT m_nToolTipHelpID;
    BOOL m_bShowToolTips = TRUE;
    const CRuzaBaseRibbonElement* m_pToolTipElement = NULL;  // compared only
};
