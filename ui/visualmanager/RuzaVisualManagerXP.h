// The flat look: toolbars and menu margins in a light tint of the window
// colour and the bar face, popup menus on an almost white background with a
// one-pixel dark frame and a shadow, hot and pressed items filled with a pale
// tint of the highlight colour and framed in a darker one, dotted grippers,
// and popup menus whose border opens toward the button that dropped them.
//
// Every colour, brush and pen below is derived from a few system colours by
// OnUpdateSystemColors; the derived looks read and rewrite the colour fields,
// so their order and meaning are part of the class interface.
#pragma once

#include "ui/foundation/RuzaVisualManager.h"

class CRuzaSpinButtonCtrl;

class CRuzaVisualManagerXP : public CRuzaVisualManager {
    DECLARE_DYNCREATE(CRuzaVisualManagerXP)
public:
    explicit CRuzaVisualManagerXP(BOOL temporary = FALSE);
    ~CRuzaVisualManagerXP() override;

    // Paints the face of an auxiliary bar of kind 1, 64 or 2048 (other
    // kinds: nothing).
    void DrawAuxBarFace(CDC* pDC, CRect rect, int kind);

    // ---- colour scheme
    void OnUpdateSystemColors() override;

    // ---- fixed answers and colour queries
    BOOL IsHighlightWholeMenuItem() override;
    BOOL SpareQueryH() override;
    BOOL IsButtonFocusRectVisible(CRuzaButton* button) override;
    int GetMenuImageMargin() const override;
    BOOL GetSubMenuOffset() const override;
    BOOL IsCustomizeFlag4Allowed() const override;
    COLORREF GetSeparatorColor() override;
    COLORREF GetTabsPointerColor() override;
    COLORREF GetShadowImageBaseColor() override;
    COLORREF GetHighlightedColor(BOOL pressed) override;
    CBrush* GetGridCaptionBrush(CRuzaGridCtrl* grid) override;
    CBrush* GetAuxAreaBrush(CWnd* wnd, COLORREF* clrLine = NULL) override;
    COLORREF GetSmartDockingMarkerColors(COLORREF& clrFace, COLORREF& clrShadow) override;
    COLORREF GetAutoHideButtonTextColor(CRuzaAutoHideButton* button) override;
    COLORREF GetItemListGroupColor(CRuzaItemListCtrl* list) override;
    COLORREF GetItemListLineColor(CRuzaItemListCtrl* list) override;
    COLORREF GetHighlightedMenuItemTextColor(CRuzaToolbarButton* button) override;
    BOOL IsToolbarButtonTextWhite(CRuzaToolbarButton* button, int state) override;
    COLORREF GetToolbarButtonTextColor(CRuzaToolbarButton* button, int state) override;
    void OnDrawTasksPaneGroupFrame(CDC* pDC, CRect rect, BOOL special, BOOL noCaption) override;
    // ---- tasks pane group body: a separator line along its top edge
    void OnFillTasksGroupInterior(CDC* pDC, CRect rect, BOOL special = FALSE) override;
    // ---- end tasks pane group body

    // ---- bars, menus and toolbar buttons
    void OnFillBarBackground(CDC* pDC, CRuzaBaseControlBar* bar, CRect rectClient, CRect rectClip,
                             BOOL ncArea = FALSE) override;
    void OnDrawBarBorder(CDC* pDC, CRuzaBaseControlBar* bar, CRect& rect) override;
    void OnDrawMenuBorder(CDC* pDC, CRuzaPopupMenu* menu, CRect rect) override;
    void OnDrawMenuShadow(CDC* pDC, const CRect& rectClient, const CRect& rectExclude, int depth, int minBrightness,
                          int maxBrightness, CBitmap* savedBottom, CBitmap* savedRight, BOOL rtl) override;
    void OnDrawBarGripper(CDC* pDC, CRect rectGripper, BOOL horizontal, CRuzaBaseControlBar* bar) override;
    void OnDrawSeparator(CDC* pDC, CRuzaBaseControlBar* bar, CRect rect, BOOL horizontal) override;
    COLORREF OnDrawMenuLabel(CDC* pDC, CRect rect) override;
    void OnDrawMenuSystemButton(CDC* pDC, CRect rect, UINT sysCommand, UINT buttonStyle, BOOL highlighted) override;
    void OnDrawComboDropButton(CDC* pDC, CRect rect, BOOL disabled, BOOL pressed, BOOL highlighted,
                               CRuzaToolbarComboBoxButton* button) override;
    void OnDrawComboBorder(CDC* pDC, CRect rect, BOOL disabled, BOOL highlighted, BOOL droppedDown,
                           CRuzaToolbarComboBoxButton* button) override;
    void OnDrawEditBorder(CDC* pDC, CRect rect, CRuzaToolbarEditBoxButton* button, BOOL drawBorder,
                          BOOL unused) override;
    void OnDrawTearOffCaption(CDC* pDC, CRect rect, BOOL active) override;
    void OnDrawMenuResizeBar(CDC* pDC, CRect rect, int gripperMode) override;
    void OnDrawMenuScrollButton(CDC* pDC, CRect rect, BOOL scrollDown, BOOL highlighted, BOOL pressed,
                                BOOL disabled) override;
    void OnFillButtonInterior(CDC* pDC, CRuzaToolbarButton* button, CRect rect, int state) override;
    void OnDrawButtonBorder(CDC* pDC, CRuzaToolbarButton* button, CRect rect, int state) override;
    void OnDrawMenuButtonBorder(CDC* pDC, CRuzaToolbarButton* button, CRect rect, int state,
                                BOOL horizontal) override;
    void OnFillHighlightedMenuItem(CDC* pDC, CRuzaToolbarButton* button, CRect rect, CBrush*& brush) override;
    void OnHighlightRarelyUsedMenuItems(CDC* pDC, CRect rect) override;
    COLORREF OnFillCommandsListItem(CDC* pDC, CRect rect, BOOL selected) override;
    void OnDrawMenuArrowOnCustomizeList(CDC* pDC, CRect rect, BOOL selected) override;
    COLORREF OnFillMiniFrameCaption(CDC* pDC, CRect rect, CRuzaMiniFrameWnd* frame, BOOL active) override;
    void OnDrawMiniFrameBorder(CDC* pDC, CRuzaMiniFrameWnd* frame, CRect rectBorder, CRect rectBorderSize) override;
    void OnDrawFloatingToolbarBorder(CDC* pDC, CRuzaBaseToolBar* bar, CRect rectBorder,
                                     CRect rectBorderSize) override;
    void OnDrawAppBarBorder(CDC* pDC, CRuzaAppBarWnd* appBar, CRect rectBorder, CRect rectBorderSize) override;

    // ---- captions, status bar, caption bar
    COLORREF OnFillDockingBarCaption(CDC* pDC, CRuzaDockingControlBar* bar, BOOL active, CRect rectCaption,
                                     CRect rectButtons) override;
    void OnDrawCaptionButton(CDC* pDC, CRuzaCaptionButton* button, BOOL active, BOOL horizontal, BOOL maximized,
                             BOOL disabled, int glyph = -1) override;
    void OnDrawDockingBarScrollButton(CDC* pDC, CRuzaDockingBarScrollButton* button) override;
    void OnDrawStatusBarPaneBorder(CDC* pDC, CRuzaStatusBar* bar, CRect rect, UINT paneId, UINT paneStyle) override;
    void OnDrawCaptionBarInfoArea(CDC* pDC, CRuzaCaptionBar* bar, CRect rect) override;
    COLORREF OnFillCaptionBarButton(CDC* pDC, CRuzaCaptionBar* bar, CRect rect, BOOL pressed, BOOL highlighted,
                                    BOOL disabled, BOOL hasDropDown, BOOL isClose) override;
    void OnDrawCaptionBarButtonBorder(CDC* pDC, CRuzaCaptionBar* bar, CRect rect, BOOL pressed, BOOL highlighted,
                                      BOOL disabled, BOOL hasDropDown, BOOL isClose) override;

    // ---- tabs
    void OnEraseTabsArea(CDC* pDC, CRect rect, const CRuzaBaseTabWnd* tabs) override;
    void OnDrawTab(CDC* pDC, CRect rectTab, int tab, BOOL active, const CRuzaBaseTabWnd* tabs) override;
    void OnFillTab(CDC* pDC, CRect rect, CBrush* brush, int tab, BOOL active, const CRuzaBaseTabWnd* tabs) override;
    void OnDrawTabButton(CDC* pDC, CRect rect, const CRuzaBaseTabWnd* tabs, int glyph, BOOL highlighted,
                         BOOL pressed, BOOL disabled) override;
    void OnFillTabButton(CDC* pDC, CRect rect, CRuzaButton* button) override;
    void OnDrawTabButtonBorder(CDC* pDC, CRect& rect, CRuzaButton* button, UINT drawState,
                               CRuzaTabWnd* tabs) override;

    // ---- tasks pane, lists and small controls
    void OnDrawTasksPaneGroupCaption(CDC* pDC, CRuzaTasksPaneGroup* group, BOOL highlighted = FALSE,
                                     BOOL selected = FALSE, BOOL canCollapse = FALSE) override;
    void OnDrawTasksPaneSeparator(CDC* pDC, CRuzaTasksPaneTask* task, CRect rect) override;
    void OnDrawTasksPaneTask(CDC* pDC, CRuzaTasksPaneTask* task, CImageList* icons, BOOL highlighted, BOOL selected) override;
    void OnDrawTasksPaneScrollButton(CDC* pDC, CRect rect, int borderSize, int glyph, BOOL highlighted) override;
    COLORREF OnFillListBoxItem(CDC* pDC, CWnd* listBox, int item, CRect rect, BOOL highlighted,
                               BOOL selected) override;
    COLORREF OnFillComboBoxItem(CDC* pDC, CWnd* comboBox, int item, CRect rect, BOOL highlighted,
                                BOOL selected) override;
    void OnDrawSpinButtons(CDC* pDC, CRect rect, int state, BOOL horizontal, CRuzaSpinButtonCtrl* spin) override;
    void OnDrawDateTimeDropButton(CDC* pDC, CRect rect, BOOL disabled, BOOL pressed, BOOL highlighted,
                                  CRuzaDateTimeCtrl* owner) override;
    BOOL OnFillCalculatorButton(CDC* pDC, CRect rect, CRuzaToolbarButton* button, int state, UINT,
                                CRuzaCalculator*) override;
    BOOL OnDrawCalculatorDisplay(CDC* pDC, CRect rect, const CString&, BOOL, CRuzaCalculator*) override;
    BOOL OnDrawBrowseButton(CDC* pDC, CRect rect, CRuzaEdit* edit, int state, COLORREF& clrText) override;
    void OnDrawClearButton(CDC* pDC, CRuzaButton* button, CRect rect) override;
    BOOL OnDrawPushButton(CDC* pDC, CRect rect, CRuzaButton* button, COLORREF& clrText) override;
    void GetCalendarColors(CWnd* calendar, RUZA_CALENDAR_PALETTE& colors) override;

    // ---- auxiliary frames and fills
    void OnDrawAuxSunkenFrame(CDC* pDC, CWnd* owner, CRect rect) override;
    void OnDrawAuxRaisedFrame(CDC* pDC, CWnd* owner, CRect rect) override;
    void OnFillAuxButton(CDC* pDC, CRect rect) override;
    void OnDrawAuxDoubleFrame(CDC* pDC, CRect rect) override;
    void OnDrawAuxRoundFrame(CDC* pDC, CRect rect, int corner) override;
    COLORREF OnFillAuxCheckedButton(CDC* pDC, CRect rect, CRuzaButton* element) override;
    void OnDrawAuxParentBackground(CDC* pDC, CRect rect, CWnd* wnd) override;
    void OnDrawAuxPressedFrame(CDC* pDC, CRect rect, CRuzaButton* element) override;
    void OnFillAuxBar(CDC* pDC, CWnd* owner, CRuzaToolbarButton* item, CRect rect, int kind,
                      COLORREF clr) override;
    void OnDrawAuxBarText(CDC* pDC, CWnd* owner, CRuzaToolbarButton* item, CRect rect, int kind,
                          COLORREF clr) override;
    void OnFillAuxBarEdge(CDC* pDC, CWnd* owner, CRuzaToolbarButton* item, CRect rect, int kind,
                          COLORREF clr) override;
    void OnDrawAuxArrowHead(CDC* pDC, CWnd* owner, CRuzaToolbarButton* item, CRect rect, int direction,
                            COLORREF clr) override;
    void OnFillAuxBarSpecial(CDC* pDC, CWnd* owner, CRect rect, int kind, COLORREF clr) override;
    void OnDrawAuxArrowDots(CDC* pDC, CWnd* owner, CRect rect, int direction, COLORREF clr) override;

    // ---- ribbon
    COLORREF OnFillRibbonButton(CDC* pDC, CRuzaRibbonButton* button) override;
    void OnDrawRibbonButtonBorder(CDC* pDC, CRuzaRibbonButton* button) override;
    COLORREF OnFillRibbonRecentFileButton(CDC* pDC, CRuzaRibbonButton* button, BOOL* darkText) override;
    void OnDrawRibbonRecentFileButtonBorder(CDC* pDC, CRuzaRibbonButton* button) override;
    void OnDrawRibbonCategoryScroll(CDC* pDC, CRuzaRibbonCategoryScroll* scroll) override;
    void OnDrawRibbonMenuCheckFrame(CDC* pDC, CRuzaRibbonButton* button, CRect rect) override;
    void OnFillRibbonMainPanelMenu(CDC* pDC, CRuzaRibbonPanelMenu* menu, CRect rect) override;
    void OnFillRibbonMainPanelButtonsArea(CDC* pDC, CRuzaRibbonMainPanel* panel, CRect rect) override;
    COLORREF OnDrawRibbonContextCategoryTab(CDC* pDC, int context, CRuzaRibbonTab* tab) override;
    void GetRibbonSliderColors(CZOROZevuziRlider* slider, BOOL highlighted, BOOL pressed, BOOL disabled,
                               COLORREF& clrLine, COLORREF& clrFill) override;
    void OnDrawRibbonSeparator(CDC* pDC, CZOROZevuziReparator* separator, CRect rect) override;
    void OnDrawRibbonColorPaletteBox(CDC* pDC, CRuzaRibbonColorButton* button, CRuzaRibbonPaletteIcon* icon,
                                     COLORREF clr, CRect rect, BOOL drawTopEdge, BOOL drawBottomEdge,
                                     BOOL highlighted, BOOL checked, BOOL disabled) override;
    COLORREF OnDrawRibbonPanel(CDC* pDC, CRuzaRibbonPanel* panel, CRect rectPanel, CRect rectCaption) override;

    // ---- grid and planner
    void OnDrawGridHeaderMenuButton(CRuzaGridCtrl* grid, CDC* pDC, CRect rect, BOOL highlighted, BOOL pressed,
                                    BOOL disabled) override;
    BOOL OnSetGridColorTheme(CRuzaGridCtrl* grid, RUZA_GRID_COLOR_DATA& data) override;
    COLORREF OnDrawGridColumnChooserItem(CRuzaGridCtrl* grid, CDC* pDC, CRect rect, BOOL selected) override;
    void OnDrawGridSelectAllAreaMarker(CRuzaGridCtrl* grid, CDC* pDC, CRect rect, BOOL, BOOL second) override;
    COLORREF OnFillPlannerCaption(CDC* pDC, CRuzaPlannerView* view, CRect rect, BOOL today, BOOL selected,
                                  BOOL noBottomLine = FALSE, BOOL horizontal = TRUE) override;
    void OnFillPlannerHeader(CDC* pDC, CRuzaPlannerView* view, CRect rect) override;

    // ---- operations this look adds after the common list, in this order
    // Fills the rectangle with the bar background and frames it in the menu
    // border colour.
    virtual void OnFillFramedBarArea(CDC* pDC, CRect rect);
    // The caption button's glyph at the point, in a state chosen from the
    // button's state and colours.
    virtual void OnDrawCaptionButtonIcon(CDC* pDC, CRuzaCaptionButton* button, int glyph, BOOL selected,
                                         BOOL disabled, CPoint topLeft);
    // One idle spin button.
    virtual void OnFillSpinButton(CDC* pDC, CRuzaSpinButtonCtrl* spin, CRect rect, BOOL disabled);
    // The two dotted pattern brushes of grippers; their colours are the
    // DC's text (clear bits) and background (set bits) colours.
    virtual void CreateGripperBrushes();
    // Widens a dropped-down menu button's rectangle toward its popup.
    virtual void ExtendMenuButtonRect(CRuzaToolbarMenuButton* button, CRect& rect);
    // The colour the scheme is mixed from (the window colour here).
    virtual COLORREF GetBaseWindowColor();
    // Every hot, pressed and checked fill of the look goes through here:
    // a solid fill, or an alpha-carrying one while drawing on glass.
    virtual void OnFillHighlightedArea(CDC* pDC, CRect rect, CBrush* brush, CRuzaToolbarButton* element);

    // ---- fields, in this order; the derived looks read and rewrite them
    CBrush m_brGripperHorz;
    CBrush m_brGripperVert;
    COLORREF m_clrBarBackground;
    CBrush m_brBarBackground;
    COLORREF m_clrRarelyUsedBackground;
    CBrush m_brRarelyUsedBackground;
    COLORREF m_clrMenuBackground;
    CBrush m_brMenuBackground;
    CBrush m_brMenuConnect;  // bar background, where a menu border opens toward its button
    COLORREF m_clrInactiveTabText;
    CBrush m_brFaceLight;
    COLORREF m_clrHighlight;
    CBrush m_brHighlight;
    COLORREF m_clrHighlightPressed;
    CBrush m_brHighlightPressed;
    COLORREF m_clrHighlightChecked;
    CBrush m_brHighlightChecked;
    COLORREF m_clrPressedBorder;  // -1 here; derived looks set it
    COLORREF m_clrGripper;
    COLORREF m_clrSeparator;
    CPen m_penSeparator;
    COLORREF m_clrPaneBorder;
    COLORREF m_clrMenuBorder;
    COLORREF m_clrHighlightBorder;
    CPen m_penHighlightBorder;
    CBrush m_brFloatingFrame;
    BOOL m_bConnectMenuToButton;
    BOOL m_bMenuButtonShadow;
    BOOL m_bTabSeparatorAfterLast;
    COLORREF m_clrTaskHotText;
    COLORREF m_clrMenuSeparator;  // -1 here
    COLORREF m_clrDockingScrollButton;
    COLORREF m_clrDockingScrollBorder;

protected:
    // Re-creates every solid brush and pen of the look from the colour it
    // follows. A derived look that rewrites colour fields after the XP
    // scheme calls it again so that no brush or pen keeps an old colour.
    void UpdateBrushesAndPens();
    // White when any channel of the hot fill is 100 or less, else black.
    COLORREF GetContrastTextColor() const;
    // m_clrPressedBorder, or the highlight border while it is not set.
    COLORREF GetPressedBorderColor() const;
    // Both colour kinds of the scheme are used only with rich colour.
    static BOOL IsRichColor();
    // The two pens, re-created first when a derived look changed the
    // colour field they follow without refreshing them, so that no line is
    // drawn in a colour other than the one its field holds.
    CPen* SeparatorPen();
    CPen* HighlightBorderPen();

private:
    // The XP body of OnUpdateSystemColors, run directly by the constructor.
    void UpdateXPColors();
    void ComputeRichColors();
    void ComputeFallbackColors();

    // The two colours whose brushes have no colour field of their own.
    COLORREF m_clrFaceLight;
    COLORREF m_clrFloatingFrame;
};
