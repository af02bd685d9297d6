// The gradient look: toolbars, menu bars, docking areas, tab strips, task
// panes and captions painted with two-colour gradients tinted from the
// colour scheme of the running theme (blue, olive or silver), hot and
// pressed items in warm gradients from the theme's accent colours, toolbars
// with rounded ends and a customize area at their far end, and many small
// controls drawn by the theme itself. Without rich colour (8 bits per pixel
// or high contrast) nearly every operation falls back to the flat look.
//
// The derived looks read and rewrite the colour fields below directly, so
// their order and meaning are part of the class interface.
#pragma once

#include "ui/visualmanager/RuzaVisualManagerXP.h"

#include <vector>

class CCustomizeButton;
class CRuzaControlBar;
class CRuzaPopupMenuBar;

class CRuzaVisualManager2003 : public CRuzaVisualManagerXP {
    DECLARE_DYNCREATE(CRuzaVisualManager2003)
public:
    CRuzaVisualManager2003();
    ~CRuzaVisualManager2003() override;

    // The theme's system colour, or the system's own when no theme (or no
    // theme entry point) is there.
    COLORREF GetThemeSysColor(HTHEME theme, int index) const;

    // ---- colour scheme and fixed answers
    void OnUpdateSystemColors() override;
    BOOL IsWinXPThemeActive() const override;
    BOOL IsFlatGradientLook() const override;
    COLORREF GetImageHighlightColor() override;
    BOOL IsToolbarRoundShape(CRuzaToolBar* bar) override;
    COLORREF GetHighlightedColor(BOOL pressed) override;
    BOOL IsTabHighlightSupported() override;
    int GetDockingTabsFrameOption() override;
    int GetToolbarCustomizeButtonMargin() const override;
    BOOL IsOffsetPressedButton() const override;
    int GetShowAllMenuItemsHeight(CDC* pDC, const CSize& sizeDefault) override;
    COLORREF GetAuxLightColor() override;
    CBrush* GetGridCaptionBrush(CRuzaGridCtrl* grid) override;
    COLORREF GetBaseWindowColor() override;
    COLORREF GetItemListGroupColor(CRuzaItemListCtrl* list) override;
    COLORREF GetItemListLineColor(CRuzaItemListCtrl* list) override;
    BOOL OnDrawPushButtonWinXP(CDC* pDC, CRect rect, CRuzaButton* button, UINT state) override;
    BOOL OnDrawComboDropButtonWinXP(CDC* pDC, CRect rect, BOOL disabled, BOOL pressed, BOOL highlighted) override;
    BOOL OnDrawComboBorderWinXP(CDC* pDC, CRect rect, BOOL disabled, BOOL highlighted, BOOL droppedDown) override;
    COLORREF GetSmartDockingMarkerColors(COLORREF& clrFace, COLORREF& clrShadow) override;
    COLORREF GetSmartDockingHighlightColor() override;
    COLORREF GetAuxCaptionTextColor(CRuzaToolbarButton* element, BOOL) override;
    BOOL GetToolTipParams(CRuzaToolTipParams& params, UINT kind = (UINT)-1) override;
    COLORREF GetPlannerHourLineColor(CRuzaPlannerView* view, BOOL workingTime, BOOL fullHour) override;

    // ---- bars, menus and toolbar buttons
    void OnFillBarBackground(CDC* pDC, CRuzaBaseControlBar* bar, CRect rectClient, CRect rectClip,
                             BOOL ncArea = FALSE) override;
    void OnDrawBarBorder(CDC* pDC, CRuzaBaseControlBar* bar, CRect& rect) override;
    void OnDrawBarGripper(CDC* pDC, CRect rectGripper, BOOL horizontal, CRuzaBaseControlBar* bar) override;
    void OnDrawSeparator(CDC* pDC, CRuzaBaseControlBar* bar, CRect rect, BOOL horizontal) override;
    void OnFillButtonInterior(CDC* pDC, CRuzaToolbarButton* button, CRect rect, int state) override;
    // The customize area's fill paints the glyphs of a customize button at
    // a toolbar's end.
    BOOL IsToolbarCustomizeGlyphsFilled(const CRuzaToolbarButton* button) override;
    void OnDrawButtonBorder(CDC* pDC, CRuzaToolbarButton* button, CRect rect, int state) override;
    void OnFillHighlightedArea(CDC* pDC, CRect rect, CBrush* brush, CRuzaToolbarButton* element) override;
    void OnDrawMenuBorder(CDC* pDC, CRuzaPopupMenu* menu, CRect rect) override;
    void OnDrawTearOffCaption(CDC* pDC, CRect rect, BOOL active) override;
    void OnDrawShowAllMenuItems(CDC* pDC, CRect rect, int state) override;
    void OnHighlightRarelyUsedMenuItems(CDC* pDC, CRect rect) override;
    COLORREF OnFillCommandsListItem(CDC* pDC, CRect rect, BOOL selected) override;

    // ---- small controls
    void OnDrawComboBorder(CDC* pDC, CRect rect, BOOL disabled, BOOL highlighted, BOOL droppedDown,
                           CRuzaToolbarComboBoxButton* button) override;
    void OnDrawComboDropButton(CDC* pDC, CRect rect, BOOL disabled, BOOL pressed, BOOL highlighted,
                               CRuzaToolbarComboBoxButton* button) override;
    void OnDrawControlBorder(CDC* pDC, CRect rect, CWnd* control, BOOL onGlass) override;
    BOOL OnDrawBrowseButton(CDC* pDC, CRect rect, CRuzaEdit* edit, int state, COLORREF& clrText) override;
    BOOL OnFillCalculatorButton(CDC* pDC, CRect rect, CRuzaToolbarButton* button, int state, UINT command,
                                CRuzaCalculator* calculator) override;
    BOOL OnDrawCalculatorDisplay(CDC* pDC, CRect rect, const CString&, BOOL, CRuzaCalculator*) override;
    void OnDrawCheckBoxEx(CDC* pDC, CRect rect, int state, BOOL highlighted, BOOL pressed, BOOL enabled) override;
    void OnDrawRadioButton(CDC* pDC, CRect rect, BOOL on, BOOL highlighted, BOOL pressed, BOOL enabled) override;
    // Where the theme draws the header or the status bar, their text takes
    // the theme's colour for that face.
    COLORREF GetHeaderTextColor(CRuzaHeaderCtrl* header, BOOL pressed, BOOL highlighted) override;
    COLORREF GetStatusBarPaneTextColor(CRuzaStatusBar* bar, const RUZA_STATUSBAR_PANE* pane) override;
    void OnDrawHeaderCtrlBorder(CRuzaHeaderCtrl* header, CDC* pDC, CRect& rect, BOOL pressed,
                                BOOL highlighted) override;
    void OnDrawHeaderCtrlSortArrow(CRuzaHeaderCtrl* header, CDC* pDC, CRect& rect, BOOL ascending) override;
    void OnDrawExpandingBox(CDC* pDC, CRect rect, BOOL expanded, COLORREF clrFrame) override;

    // ---- status bar, captions, docking and outlook bars, auto-hide buttons
    void OnDrawStatusBarPaneBorder(CDC* pDC, CRuzaStatusBar* bar, CRect rect, UINT paneId, UINT paneStyle) override;
    void OnDrawStatusBarProgress(CDC* pDC, CRuzaStatusBar* bar, CRect rect, int range, int position,
                                 COLORREF clrBar, COLORREF clrBarEnd, COLORREF clrText, BOOL showPercent) override;
    void OnDrawStatusBarSizeBox(CDC* pDC, CRuzaStatusBar* bar, CRect rect) override;
    COLORREF OnFillDockingBarCaption(CDC* pDC, CRuzaDockingControlBar* bar, BOOL active, CRect rectCaption,
                                     CRect rectButtons) override;
    void OnDrawCaptionBarBorder(CDC* pDC, CRuzaCaptionBar* bar, CRect rect, COLORREF clrBorder, BOOL flat) override;
    COLORREF GetCaptionBarTextColor(CRuzaCaptionBar* bar) override;
    void OnFillOutlookScrollButton(CDC* pDC, CRect& rect, BOOL highlighted, BOOL down, COLORREF& clrText) override;
    void OnDrawOutlookScrollButtonBorder(CDC* pDC, CRect& rect, BOOL highlighted, BOOL pressed) override;
    void OnDrawOutlookSplitter(CDC* pDC, CRect rect) override;
    void OnFillOutlookCaption(CDC* pDC, CRect rect, COLORREF& clrText) override;
    void OnFillAutoHideButton(CDC* pDC, CRect rect, CRuzaAutoHideButton* button) override;
    void OnDrawAutoHideButtonBorder(CDC* pDC, CRect rect, CRect rectBorderSize,
                                    CRuzaAutoHideButton* button) override;
    void OnFillFramedBarArea(CDC* pDC, CRect rect) override;

    // ---- tabs
    void OnEraseTabsArea(CDC* pDC, CRect rect, const CRuzaBaseTabWnd* tabs) override;
    BOOL OnEraseTabsFrame(CDC* pDC, CRect rect, const CRuzaBaseTabWnd* tabs) override;
    void OnFillTabButton(CDC* pDC, CRect rect, CRuzaButton* button) override;
    void OnDrawTabButtonBorder(CDC* pDC, CRect& rect, CRuzaButton* button, UINT drawState,
                               CRuzaTabWnd* tabs) override;
    void GetTabFrameColors(const CRuzaBaseTabWnd* tabs, COLORREF& clrDark, COLORREF& clrBlack,
                           COLORREF& clrHighlight, COLORREF& clrFace, COLORREF& clrDarkShadow, COLORREF& clrLight,
                           CBrush*& brushFace, CBrush*& brushBlack) override;
    void OnFillTab(CDC* pDC, CRect rect, CBrush* brush, int tab, BOOL active, const CRuzaBaseTabWnd* tabs) override;
    void OnDrawTab(CDC* pDC, CRect rectTab, int tab, BOOL active, const CRuzaBaseTabWnd* tabs) override;

    // ---- tasks pane
    void OnFillTasksPaneBackground(CDC* pDC, CRect rect) override;
    void OnDrawTasksPaneGroupCaption(CDC* pDC, CRuzaTasksPaneGroup* group, BOOL highlighted = FALSE,
                                     BOOL selected = FALSE, BOOL canCollapse = FALSE) override;
    void OnDrawTasksPaneSeparator(CDC* pDC, CRuzaTasksPaneTask* task, CRect rect) override;
    void OnDrawTasksPaneGroupFrame(CDC* pDC, CRect rect, BOOL special, BOOL noCaption) override;
    // ---- tasks pane group body: a top-down gradient in the normal or the
    // special group colours (the flat look's line without rich colour)
    void OnFillTasksGroupInterior(CDC* pDC, CRect rect, BOOL special = FALSE) override;
    // ---- end tasks pane group body
    void OnDrawTasksPaneTask(CDC* pDC, CRuzaTasksPaneTask* task, CImageList* icons, BOOL highlighted, BOOL selected) override;
    void OnDrawTasksPaneScrollButton(CDC* pDC, CRect rect, int borderSize, int glyph, BOOL highlighted) override;

    // ---- grid
    BOOL OnSetGridColorTheme(CRuzaGridCtrl* grid, RUZA_GRID_COLOR_DATA& data) override;
    void OnFillGridLine(CRuzaGridCtrl* grid, CDC* pDC, CRect rect) override;
    void OnDrawGridSelectionBorder(CRuzaGridCtrl* grid, CDC* pDC, CRect rect) override;
    void OnDrawGridExpandingBox(CDC* pDC, CRect rect, BOOL opened, COLORREF clr) override;
    void OnFillGridRowHeaderBackground(CRuzaGridCtrl* grid, CDC* pDC, CRect rect) override;
    BOOL OnDrawGridHeaderItemBorder(CRuzaGridCtrl* grid, CDC* pDC, CRect rect, BOOL pressed) override;
    BOOL OnDrawGridRowHeaderItemBorder(CRuzaGridCtrl* grid, CDC* pDC, CRect rect, BOOL pressed) override;
    void OnFillGridSelectAllAreaBackground(CRuzaGridCtrl* grid, CDC* pDC, CRect rect, BOOL pressed) override;
    void OnDrawGridSelectAllAreaMarker(CRuzaGridCtrl* grid, CDC* pDC, CRect rect, BOOL, BOOL active) override;
    BOOL OnDrawGridSelectAllAreaBorder(CRuzaGridCtrl* grid, CDC* pDC, CRect rect, BOOL pressed) override;

    // ---- planner
    COLORREF OnFillPlannerCaption(CDC* pDC, CRuzaPlannerView* view, CRect rect, BOOL today, BOOL selected,
                                  BOOL noBottomLine = FALSE, BOOL horizontal = TRUE) override;
    void OnFillPlannerHeader(CDC* pDC, CRuzaPlannerView* view, CRect rect) override;
    void OnDrawAppointment(CDC* pDC, CRuzaPlannerView* view, CRect rect, BOOL workingTime) override;
    COLORREF GetAuxItemColors(CWnd* owner, RUZA_PLANNER_COLORS& colors, COLORREF clrBase) override;

    // ---- ribbon
    COLORREF OnDrawRibbonCategoryTab(CDC* pDC, CRuzaRibbonTab* tab, BOOL active) override;
    COLORREF OnDrawRibbonButtonsGroup(CDC* pDC, CRuzaRibbonButtonsGroup* group, CRect rectGroup) override;
    COLORREF OnDrawRibbonContextCategoryCaption(CDC* pDC, CRuzaRibbonContextCaption* caption) override;
    COLORREF OnDrawRibbonContextCategoryTab(CDC* pDC, int context, CRuzaRibbonTab* tab) override;
    void GetRibbonSliderColors(CZOROZevuziRlider* slider, BOOL highlighted, BOOL pressed, BOOL disabled,
                               COLORREF& clrLine, COLORREF& clrFill) override;
    void OnDrawRibbonProgressBar(CDC* pDC, CRuzaRibbonProgressBar* progress, CRect rectBar, CRect rectChunk,
                                 BOOL infinite) override;
    void OnDrawRibbonSeparator(CDC* pDC, CZOROZevuziReparator* separator, CRect rect) override;
    COLORREF OnFillRibbonPanelCaption(CDC* pDC, CRuzaRibbonPanel* panel, CRect rectCaption) override;

    // ---- calendar, item list, auxiliary fills and frames
    void GetCalendarColors(CWnd* calendar, RUZA_CALENDAR_PALETTE& colors) override;
    COLORREF OnFillItemListItemName(CDC* pDC, CRuzaItemListCtrl* list, CRect rect, BOOL selected,
                                    BOOL enabled) override;
    BOOL OnDrawAuxCheckedFrame(CDC* pDC, CRect rect, CRuzaButton* element) override;
    BOOL OnDrawAuxButtonBorder(CDC* pDC, CRect* rect, CRuzaButton* element) override;
    void OnFillAuxButton(CDC* pDC, CRect rect) override;
    void OnDrawAuxDoubleFrame(CDC* pDC, CRect rect) override;
    void OnDrawAuxRoundFrame(CDC* pDC, CRect rect, int corner) override;
    COLORREF OnFillAuxCheckedButton(CDC* pDC, CRect rect, CRuzaButton* element) override;
    void OnDrawAuxParentBackground(CDC* pDC, CRect rect, CWnd* wnd) override;
    void OnDrawAuxPressedFrame(CDC* pDC, CRect rect, CRuzaButton* element) override;
    void OnDrawAuxRaisedBox(CWnd* owner, CDC* pDC, CRect* rect) override;
    void OnFillAuxSolidRect2(CWnd* owner, CDC* pDC, const CRect& rect, COLORREF clr,
                             double fraction = 1.0) override;

    // ---- operations this look adds after the flat look's, in this order
    // The colour the whole scheme is mixed from: the theme's menu highlight
    // colour with a standard scheme, else the bar face.
    virtual COLORREF GetBaseThemeColor();
    // The rounded customize area at a toolbar's far end, with the customize
    // glyph at the far end and the hidden-buttons glyph at the near end.
    virtual void OnDrawToolbarCustomizeArea(CDC* pDC, CRect rect, BOOL horizontal, BOOL active,
                                            BOOL customizeGlyph, BOOL hiddenGlyph);
    virtual COLORREF GetAccentLightColor();
    // The planner colour darkened for the hours outside working time.
    virtual COLORREF MakePlannerOffHoursColor(COLORREF clr);
    virtual COLORREF GetPlannerBackColor(CRuzaPlannerView* view);
    virtual COLORREF GetPlannerWorkingHoursColor(CRuzaPlannerView* view);
    virtual COLORREF GetPlannerOffHoursColor(CRuzaPlannerView* view);
    // Rewrites the bar colours of the global system data (and its bar-face
    // brush) from the theme's colour scheme.
    virtual void UpdateGlobalBarColors();

    // ---- fields, in this order; the derived looks read and rewrite them
    int m_nColorScheme;  // -1 no theme, 0 another theme, 1 blue, 2 olive, 3 silver
    COLORREF m_clrFrameFrom;
    COLORREF m_clrFrameTo;
    COLORREF m_clrToolBarFrom;  // bottom of horizontal toolbar gradients
    COLORREF m_clrToolBarTo;    // top
    COLORREF m_clrImageHighlight;
    COLORREF m_clrVertToolBarFrom;  // left of vertical toolbar gradients
    COLORREF m_clrVertToolBarTo;    // right
    COLORREF m_clrCustomizeFrom;
    COLORREF m_clrCustomizeTo;
    COLORREF m_clrToolBarEdge;
    CPen m_penToolBarEdge;
    COLORREF m_clrAccentLight;  // -1 outside the standard schemes
    COLORREF m_clrHotTo;
    COLORREF m_clrHotFrom;
    COLORREF m_clrPressedTo;
    COLORREF m_clrPressedFrom;
    COLORREF m_clrCheckedTo;
    COLORREF m_clrCheckedFrom;
    CPen m_penBarHighlight;
    COLORREF m_clrGripperDots;
    COLORREF m_clrCaptionBarTo;    // top
    COLORREF m_clrCaptionBarFrom;  // bottom
    CBrush m_brBarFace;
    CBrush m_brToolBarTo;
    COLORREF m_clrTasksPaneFrom;  // bottom
    COLORREF m_clrTasksPaneTo;    // top
    COLORREF m_clrGroupCaptionTo;
    COLORREF m_clrGroupCaptionFrom;
    COLORREF m_clrSpecialCaptionFrom;
    COLORREF m_clrSpecialCaptionTo;
    COLORREF m_clrGroupSeparatorTo;
    COLORREF m_clrGroupSeparatorFrom;
    COLORREF m_clrSpecialGroupBack;  // read by the derived looks only
    COLORREF m_clrGroupFrame;
    CPen m_penGroupFrame;
    CPen m_penExpandBoxLight;
    CPen m_penExpandBoxDark;
    COLORREF m_clrSelectAllMarker;
    COLORREF m_clrTodayMark;
    COLORREF m_clrTodayMarkEdge;
    CPen m_penTodayMarkEdge;
    BOOL m_bStandardScheme;    // m_nColorScheme is 1, 2 or 3
    BOOL m_bGripperHighlight;  // every gripper dot gets a light dot below and right of it
    BOOL m_bGradientTabs;      // tabs are filled with gradients, else with solid colours

protected:
    // The separator pen of the look's own bars, made again when a flat-look
    // body has made it follow the flat look's separator colour.
    CPen* BarSeparatorPen();

    // ---- the steps of the slanted tab of style 4 (OnDrawTab); a later look
    // overrides a step. The label is the base look's step.
    // The outline for tabs above the pages (mirrored below), cut at the
    // page area's right edge.
    virtual std::vector<POINT> SlantedTabOutline(RUZA_TAB_DRAW_DATA& draw);
    virtual void FillSlantedTab(CDC* pDC, const RUZA_TAB_DRAW_DATA& draw, const std::vector<POINT>& outline,
                                const CRect& rectLeftOfPages);
    virtual void DrawSlantedTabOutline(CDC* pDC, const RUZA_TAB_DRAW_DATA& draw, const std::vector<POINT>& outline);
    virtual void JoinActiveSlantedTab(CDC* pDC, const RUZA_TAB_DRAW_DATA& draw);

    // ---- the steps of a bar's background (OnFillBarBackground)
    // How a bar's gradient runs.
    struct BarGradient {
        COLORREF clrStart = 0;
        COLORREF clrFinish = 0;
        BOOL horizontal = FALSE;
        int flat = 0;          // per cent of the middle drawn flat
        BOOL toolbar = FALSE;  // a toolbar, not a menu bar
        BOOL band = FALSE;     // one band across the desktop
        int bandWidth = 0;
    };
    virtual void FillCaptionBarBackground(CDC* pDC, CRuzaCaptionBar* captionBar, const CRect& rectClient);
    virtual void FillPopupMenuBarBackground(CDC* pDC, CRuzaPopupMenuBar* menuBar, const CRect& rectClient,
                                            const CRect& rectClip);
    virtual BarGradient BarGradientOf(CRuzaBaseControlBar* bar);
    virtual void FillRoundedToolBar(CDC* pDC, CRuzaControlBar* bar, const CRect& rectFill, const BarGradient& gradient);
    virtual void FillBarBand(CDC* pDC, CRuzaBaseControlBar* bar, CRect& rectFill, const BarGradient& gradient,
                             BOOL dockedInBar);
    virtual void DrawToolBarEnd(CDC* pDC, CRuzaToolBar* tb, const CRect& rectClient, const CRect& rectFill,
                                BOOL rounded);

private:
    // The end's edge line and customize area, on a DC laid out as the bar.
    void DrawToolBarEndInPlace(CDC* pDC, CRuzaToolBar* tb, CCustomizeButton* customize, const CRect& rectClient,
                               const CRect& rectFill, BOOL rounded);
    // The body of OnUpdateSystemColors, run directly by the constructor.
    void Update2003Colors();
    void ComputeSchemeColors(COLORREF clrBase);
    void ComputeStandardSchemeColors(COLORREF clrBase, COLORREF& clrSeparator, COLORREF& clrTodayEdge);
    void ComputeTasksPaneColors();
    void ComputeFallbackColors();
    // The colour the theme gives a part, state and property; the fallback
    // when the theme or the read is missing.
    COLORREF ThemeColor(HTHEME theme, int part, int state, int property, COLORREF clrFallback) const;
    // A customize button that this look draws as the toolbar's customize
    // area (toolbar end, not in a rebar, rich colour).
    static BOOL IsCustomizeArea(const CRuzaToolbarButton* button);
    void DrawToolBarCustomizeArea(CDC* pDC, CRuzaToolBar* toolbar, const CRect& rectClient);

    COLORREF m_clrBarSeparator;  // the colour of the separator pen
};
