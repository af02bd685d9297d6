// The Office 2007 look: colours, images and nine-part renderers read from
// a style text resource (type "STYLE_XML", blue, black, aqua or silver).
// Every system colour change throws the previous style away, lets the 2003
// look compute its colours and, when the display allows it, reads the
// style's sections one by one. It paints frames, bars, buttons and menus
// from the style; the rest still paints as the 2003 look does, with the
// style's colours where that look reads the fields the style overwrites.
#pragma once

#include "ui/foundation/RuzaGridColorData.h"
#include "ui/looks/RuzaBitmapCache.h"
#include "ui/looks/RuzaRibbonContextColorSet.h"
#include "ui/foundation/RuzaControlRenderer.h"
#include "ui/foundation/RuzaToolTipParams.h"
#include "ui/visualmanager/RuzaVisualManager2003.h"

class CRuzaTagManager;
namespace looks2007 {
class StyleReader;
}
class CRuzaPopupMenuBar;
class CRuzaRibbonPanelMenuBar;

class CRuzaVisualManager2007 : public CRuzaVisualManager2003 {
    DECLARE_DYNCREATE(CRuzaVisualManager2007)
public:
    // The colour styles; any other index is stored as it is.
    enum Style { VS2007_LunaBlue = 0, VS2007_ObsidianBlack = 1, VS2007_Aqua = 2, VS2007_Silver = 3 };
    // The context-category colours, red to violet.
    static constexpr int kContextColors = 7;

    CRuzaVisualManager2007();
    ~CRuzaVisualManager2007() override;

    // ---- the style, class-wide
    // "BLUE_", "BLACK_", "AQUA_" or "SILVER_" + "ZER_IVO_OFFICE2007_STYLE";
    // other indexes give the name without a colour.
    static CString GetStyleResourceID(int style);
    // The style's image prefix followed by the name.
    static CString MakeResourceID(LPCTSTR name);
    // With another look active the index is only stored (TRUE). Else FALSE,
    // changing nothing, when the style's text is not in the current
    // resource module; TRUE after the active look loaded it.
    static BOOL SetStyle(int style);
    static int GetStyle() { return m_Style; }
    // Records the module holding the style resources; a new one makes an
    // active Office 2007 look load again.
    static void SetResourceHandle(HINSTANCE module);
    // Forgets the module (it is not freed), the prefix and the index.
    static void CleanStyle();
    static HINSTANCE GetStyleModule() { return m_hinstRes; }
    static const CString& GetResourcePrefix() { return m_strStylePrefix; }

    BOOL IsStyleLoaded() const { return m_bLoaded; }
    int GetStyleType() const { return m_nType; }

    // ---- the load and the queries answered from the style
    void OnUpdateSystemColors() override;
    BOOL IsOwnerDrawCaption() override;
    BOOL IsFrameBottomBorderDrawn() override;
    BOOL IsHighlightTabsAlways() override;
    BOOL IsLayeredRibbonKeyTip() const override;
    BOOL IsOwnerDrawScrollBar() const override;
    BOOL IsStaticFrameThemed() override;
    COLORREF GetDisabledTextColor() override;
    COLORREF GetRibbonHighlightedTextColor(BOOL disabled) override;
    COLORREF GetRibbonNormalTextColor(BOOL disabled) override;
    int GetRibbonQuickAccessToolbarMargin() override;
    BOOL IsRibbonMinimizeButtonAlt() override;
    CBrush* GetGridCaptionBrush(CRuzaGridCtrl* grid) override;
    CBrush* GetDialogBackgroundBrush(CWnd* dialog) override;
    HBRUSH GetEditBackgroundBrush(CWnd* edit) override;

    // ---- the ribbon's frame parts
    void OnFillRibbonMainButton(CDC* pDC, CRuzaRibbonMainButton* button) override;
    COLORREF GetRibbonScenicMainButtonFill(CRuzaRibbonMainButton* button, CPoint point) override;
    CRect GetRibbonMainButtonFace(CRuzaRibbonMainButton* button, CRect rect) override;
    void OnDrawRibbonCategory(CDC* pDC, CRuzaRibbonCategory* category, CRect rectCategory) override;
    void OnDrawRibbonCategoryScroll(CDC* pDC, CRuzaRibbonCategoryScroll* scroll) override;
    COLORREF OnDrawRibbonCategoryTab(CDC* pDC, CRuzaRibbonTab* tab, BOOL active) override;
    COLORREF OnDrawRibbonPanel(CDC* pDC, CRuzaRibbonPanel* panel, CRect rectPanel, CRect rectCaption) override;
    void OnDrawRibbonPanelCaption(CDC* pDC, CRuzaRibbonPanel* panel, CRect rectCaption) override;
    void OnDrawRibbonLaunchButton(CDC* pDC, CRuzaRibbonLaunchButton* button, CRuzaRibbonPanel* panel) override;
    int GetRibbonQuickAccessToolbarImage() override;
    void OnDrawRibbonCaption(CDC* pDC, CRuzaRibbonBar* bar, CRect rectCaption, CRect rectText) override;
    void OnDrawRibbonCaptionButton(CDC* pDC, CRuzaRibbonCaptionButton* button) override;
    COLORREF OnDrawRibbonContextCategoryCaption(CDC* pDC, CRuzaRibbonContextCaption* caption) override;
    // ---- the ribbon's contents
    COLORREF OnFillRibbonButton(CDC* pDC, CRuzaRibbonButton* button) override;
    void OnDrawRibbonDefaultPaneButton(CDC* pDC, CRuzaRibbonButton* button) override;
    void OnDrawRibbonDefaultPaneButtonIndicator(CDC* pDC, CRuzaRibbonButton* button, CRect rect, BOOL selected,
                                                BOOL highlighted) override;
    COLORREF GetRibbonEditBackgroundColor(CRuzaRibbonEdit* edit, BOOL highlighted, BOOL unused,
                                          BOOL disabled) override;
    void OnDrawRibbonButtonBorder(CDC* pDC, CRuzaRibbonButton* button) override;
    COLORREF OnDrawRibbonHorzLine(CDC* pDC, CRuzaBaseRibbonElement* element, CRect rect) override;
    void OnDrawDefaultRibbonImage(CDC* pDC, CRect rectImage, BOOL disabled = FALSE, BOOL pressed = FALSE,
                                  BOOL highlighted = FALSE) override;
    void OnDrawRibbonProgressBar(CDC* pDC, CRuzaRibbonProgressBar* progress, CRect rectBar, CRect rectChunk,
                                 BOOL infinite) override;
    void OnDrawRibbonKeyTip(CDC* pDC, CRuzaBaseRibbonElement* element, CRect rect, CString text) override;
    void OnDrawRibbonCheckBoxMark(CDC* pDC, CRuzaBaseRibbonElement* element, CRect rect, BOOL disabled,
                                  BOOL pressed) override;
    void OnDrawRibbonRadioMark(CDC* pDC, CRuzaBaseRibbonElement* element, CRect rect, BOOL disabled,
                               BOOL pressed) override;
    // Paints a ribbon status-bar pane (the element passed as the tab).
    COLORREF OnDrawRibbonContextCategoryTab(CDC* pDC, int context, CRuzaRibbonTab* tab) override;
    void OnDrawRibbonSliderZoomButton(CDC* pDC, CZOROZevuziRlider* slider, CRect rect, BOOL zoomOut,
                                      BOOL highlighted, BOOL pressed, BOOL disabled) override;
    void OnDrawRibbonSliderChannel(CDC* pDC, CZOROZevuziRlider* slider, CRect rect) override;
    void OnDrawRibbonSliderThumb(CDC* pDC, CZOROZevuziRlider* slider, CRect rect, BOOL highlighted, BOOL pressed,
                                 BOOL disabled) override;
    void OnFillRibbonMenuFrame(CDC* pDC, CRuzaRibbonPanelMenu* menu, CRect rect) override;
    int GetRibbonPanelMenuShadowDepth(CRuzaPopupMenu* popup) override;
    void OnDrawRibbonMainPanelBorder(CDC* pDC, CRuzaRibbonMainPanel* panel, CRect rect) override;
    COLORREF OnFillRibbonMenuButton(CDC* pDC, CRuzaRibbonButton* button) override;
    void OnDrawRibbonMenuButtonBorder(CDC* pDC, CRuzaRibbonButton* button) override;
    void OnDrawRibbonMenuCheckFrame(CDC* pDC, CRuzaRibbonButton* button, CRect rect) override;
    void OnDrawRibbonPaletteBorder(CDC* pDC, CRuzaRibbonPaletteButton* palette, CRect rect) override;
    COLORREF GetRibbonAuxTextColor() override;
    COLORREF OnFillRibbonRecentFileButton(CDC* pDC, CRuzaRibbonButton* button, BOOL* ownBorder) override;
    void OnDrawRibbonRecentFileButtonBorder(CDC* pDC, CRuzaRibbonButton* button) override;
    COLORREF OnDrawRibbonButtonsGroup(CDC* pDC, CRuzaRibbonButtonsGroup* group, CRect rectGroup) override;
    void OnFillRibbonMainPanelMenu(CDC* pDC, CRuzaRibbonPanelMenu* menu, CRect rect) override;
    void OnFillRibbonMainPanelButtonsArea(CDC* pDC, CRuzaRibbonMainPanel* panel, CRect rect) override;
    void OnDrawRibbonPaletteIcon(CDC* pDC, CRuzaRibbonPaletteIcon* icon) override;
    COLORREF GetRibbonLinkTextColor(CRuzaBaseRibbonElement* link) override;
    // The marquee image of a position: -1 without images or for an empty or
    // inverted range; computed in 64 bits.
    static int MarqueeImageIndex(int images, int minimum, int maximum, int position);
    // The set of a context colour 1 to 7; NULL for any other value.
    CRuzaRibbonContextColorSet* ContextColorSet(int color);

    // ---- frames: activation, regions, the non-client area
    void OnActivateApp(CWnd* wnd, BOOL active) override;
    BOOL OnNcActivate(CWnd* wnd, BOOL active) override;
    BOOL OnNcPaint(CWnd* wnd, const CObList& captionButtons, CRect rectRedraw) override;
    BOOL OnSetWindowRegion(CWnd* wnd, CSize sizeWindow) override;
    CSize GetNcCaptionButtonSize(BOOL small) override;
    CFont* GetNcCaptionTextFont() override;
    COLORREF GetNcCaptionTextColor(BOOL active, BOOL title) override;

    // ---- bars, buttons and captions
    void OnFillBarBackground(CDC* pDC, CRuzaBaseControlBar* bar, CRect rectClient, CRect rectClip,
                             BOOL ncArea = FALSE) override;
    void OnDrawBarGripper(CDC* pDC, CRect rectGripper, BOOL horizontal, CRuzaBaseControlBar* bar) override;
    void OnDrawSeparator(CDC* pDC, CRuzaBaseControlBar* bar, CRect rect, BOOL horizontal) override;
    COLORREF OnFillDockingBarCaption(CDC* pDC, CRuzaDockingControlBar* bar, BOOL active, CRect rectCaption,
                                     CRect rectButtons) override;
    void OnDrawStatusBarPaneBorder(CDC* pDC, CRuzaStatusBar* bar, CRect rect, UINT paneId, UINT paneStyle) override;
    COLORREF GetStatusBarPaneTextColor(CRuzaStatusBar* bar, const RUZA_STATUSBAR_PANE* pane) override;
    void OnDrawStatusBarSizeBox(CDC* pDC, CRuzaStatusBar* bar, CRect rect) override;
    void OnDrawComboDropButton(CDC* pDC, CRect rect, BOOL disabled, BOOL pressed, BOOL highlighted,
                               CRuzaToolbarComboBoxButton* button) override;
    void OnDrawComboBorder(CDC* pDC, CRect rect, BOOL disabled, BOOL highlighted, BOOL droppedDown,
                           CRuzaToolbarComboBoxButton* button) override;
    void OnDrawEditBorder(CDC* pDC, CRect rect, CRuzaToolbarEditBoxButton* button, BOOL drawBorder,
                          BOOL hot) override;
    void OnFillButtonInterior(CDC* pDC, CRuzaToolbarButton* button, CRect rect, int state) override;
    void OnDrawButtonBorder(CDC* pDC, CRuzaToolbarButton* button, CRect rect, int state) override;
    COLORREF GetToolbarButtonTextColor(CRuzaToolbarButton* button, int state) override;
    COLORREF GetCaptionBarTextColor(CRuzaCaptionBar* bar) override;
    COLORREF OnFillMiniFrameCaption(CDC* pDC, CRect rect, CRuzaMiniFrameWnd* frame, BOOL active) override;
    void OnDrawMiniFrameBorder(CDC* pDC, CRuzaMiniFrameWnd* frame, CRect rectBorder, CRect rectBorderSize) override;
    void OnDrawFloatingToolbarBorder(CDC* pDC, CRuzaBaseToolBar* bar, CRect rectBorder,
                                     CRect rectBorderSize) override;
    CBrush* GetAuxAreaBrush(CWnd* wnd, COLORREF* clrLine = NULL) override;
    void OnFillHighlightedArea(CDC* pDC, CRect rect, CBrush* brush, CRuzaToolbarButton* element) override;
    void OnFillSpinButton(CDC* pDC, CRuzaSpinButtonCtrl* spin, CRect rect, BOOL disabled) override;
    void OnDrawCaptionBarInfoArea(CDC* pDC, CRuzaCaptionBar* bar, CRect rect) override;
    void OnFillOutlookScrollButton(CDC* pDC, CRect& rect, BOOL highlighted, BOOL down, COLORREF& clrText) override;
    void OnDrawOutlookScrollButtonBorder(CDC* pDC, CRect& rect, BOOL highlighted, BOOL pressed) override;
    void OnDrawOutlookSplitter(CDC* pDC, CRect rect) override;
    void OnFillOutlookCaption(CDC* pDC, CRect rect, COLORREF& clrText) override;
    // The 2003 look's colours, then those the style gives for flat or 3D
    // tabs; a tab window with dialog colours keeps the 2003 ones.
    void GetTabFrameColors(const CRuzaBaseTabWnd* tabs, COLORREF& clrDark, COLORREF& clrBlack, COLORREF& clrHighlight,
                           COLORREF& clrFace, COLORREF& clrDarkShadow, COLORREF& clrLight, CBrush*& brushFace,
                           CBrush*& brushBlack) override;
    // The MENU/ItemPin strip: image 0 unpinned, 1 pinned, alpha 100 when
    // disabled; resized once to the global image scale.
    CSize GetPinButtonSize(BOOL pinned) override;
    void OnDrawPinButton(CDC* pDC, const CRect& rect, BOOL pinned, BOOL highlighted, BOOL, BOOL,
                         BOOL disabled) override;

    // ---- menus
    void OnDrawMenuBorder(CDC* pDC, CRuzaPopupMenu* menu, CRect rect) override;
    void OnDrawMenuSystemButton(CDC* pDC, CRect rect, UINT sysCommand, UINT buttonStyle, BOOL highlighted) override;
    void OnDrawTearOffCaption(CDC* pDC, CRect rect, BOOL active) override;
    void OnDrawMenuResizeBar(CDC* pDC, CRect rect, int gripperMode) override;
    void OnDrawMenuScrollButton(CDC* pDC, CRect rect, BOOL scrollDown, BOOL highlighted, BOOL pressed,
                                BOOL disabled) override;
    void OnDrawMenuButtonBorder(CDC* pDC, CRuzaToolbarButton* button, CRect rect, int state,
                                BOOL horizontal) override;
    void OnFillHighlightedMenuItem(CDC* pDC, CRuzaToolbarButton* button, CRect rect, CBrush*& brush) override;
    COLORREF GetHighlightedMenuItemTextColor(CRuzaToolbarButton* button) override;
    BOOL IsHighlightWholeMenuItem() override;
    COLORREF GetMenuItemTextColor(CRuzaToolbarMenuButton* button, BOOL highlighted, BOOL disabled) override;
    void OnHighlightRarelyUsedMenuItems(CDC* pDC, CRect rect) override;
    void OnDrawMenuCheck(CDC* pDC, CRuzaToolbarMenuButton* button, CRect rect, BOOL highlighted, BOOL radio) override;
    void OnDrawMenuItemVertSeparator(CDC* pDC, CRuzaToolbarMenuButton* button, CRect rect, BOOL highlighted,
                                     BOOL unused) override;
    BOOL IsCheckedMenuImageUnframed() override;
    int GetShowAllMenuItemsHeight(CDC* pDC, const CSize& sizeDefault) override;
    void OnDrawShowAllMenuItems(CDC* pDC, CRect rect, int state) override;

    // ---- tabs, task panes, headers and grids
    void OnEraseTabsArea(CDC* pDC, CRect rect, const CRuzaBaseTabWnd* tabs) override;
    void OnDrawTab(CDC* pDC, CRect rectTab, int tab, BOOL active, const CRuzaBaseTabWnd* tabs) override;
    void OnFillTab(CDC* pDC, CRect rect, CBrush* brush, int tab, BOOL active, const CRuzaBaseTabWnd* tabs) override;
    void OnDrawTabButton(CDC* pDC, CRect rect, const CRuzaBaseTabWnd* tabs, int glyph, BOOL highlighted, BOOL pressed,
                         BOOL disabled) override;
    void OnFillTabButton(CDC* pDC, CRect rect, CRuzaButton* button) override;
    void OnDrawTabButtonBorder(CDC* pDC, CRect& rect, CRuzaButton* button, UINT drawState, CRuzaTabWnd* tabs) override;
    int GetTabButtonGlyphState(const CRuzaTabWnd* tabs, int state) override;
    BOOL OnEraseTabsFrame(CDC* pDC, CRect rect, const CRuzaBaseTabWnd* tabs) override;
    // The text colour of the tab being drawn (the slot keeps its name).
    COLORREF GetTabBackColor(const CRuzaBaseTabWnd* tabs, int tab, BOOL active) override;
    int GetTabHorzOffset(const CRuzaBaseTabWnd* tabs) override;
    COLORREF GetHeaderTextColor(CRuzaHeaderCtrl* header, BOOL pressed, BOOL highlighted) override;
    void OnDrawHeaderCtrlBorder(CRuzaHeaderCtrl* header, CDC* pDC, CRect& rect, BOOL pressed,
                                BOOL highlighted) override;
    void OnDrawTasksPaneGroupCaption(CDC* pDC, CRuzaTasksPaneGroup* group, BOOL highlighted = FALSE,
                                     BOOL selected = FALSE, BOOL canCollapse = FALSE) override;
    void OnDrawTasksPaneTask(CDC* pDC, CRuzaTasksPaneTask* task, CImageList* icons, BOOL highlighted,
                             BOOL selected) override;
    void OnDrawTasksPaneScrollButton(CDC* pDC, CRect rect, int borderSize, int glyph, BOOL highlighted) override;
    CSize GetCheckRadioDefaultSize() override;
    void OnFillGridRowHeaderBackground(CRuzaGridCtrl* grid, CDC* pDC, CRect rect) override;
    BOOL OnDrawGridHeaderItemBorder(CRuzaGridCtrl* grid, CDC* pDC, CRect rect, BOOL pressed) override;
    void OnFillGridHeaderBackground(CRuzaGridCtrl* grid, CDC* pDC, CRect rect) override;
    BOOL OnDrawGridRowHeaderItemBorder(CRuzaGridCtrl* grid, CDC* pDC, CRect rect, BOOL pressed) override;
    void OnFillGridSelectAllAreaBackground(CRuzaGridCtrl* grid, CDC* pDC, CRect rect, BOOL pressed) override;
    void OnDrawGridSelectAllAreaMarker(CRuzaGridCtrl* grid, CDC* pDC, CRect rect, BOOL, BOOL pressed) override;
    BOOL OnDrawGridSelectAllAreaBorder(CRuzaGridCtrl* grid, CDC* pDC, CRect rect, BOOL pressed) override;
    COLORREF OnFillGridGroupByBoxBackground(CDC* pDC, CRect rect) override;
    COLORREF OnFillGridGroupByBoxTitleBackground(CDC* pDC, CRect rect) override;
    void OnFillGridHeaderItem(CRuzaGridCtrl* grid, CDC* pDC, CRect rect) override;
    COLORREF GetGridLeftOffsetColor(CRuzaGridCtrl* grid) override;
    COLORREF OnFillGridGroupRow(CRuzaGridCtrl* grid, CDC* pDC, CRect rect, BOOL selected) override;
    void OnDrawGridDataBar(CRuzaGridItem* item, CDC* pDC, CRect rect) override;
    BOOL OnSetGridColorTheme(CRuzaGridCtrl* grid, RUZA_GRID_COLOR_DATA& data) override;
    COLORREF GetAuxItemColors(CWnd* owner, RUZA_PLANNER_COLORS& colors, COLORREF clrBase) override;
    void OnDrawAuxRaisedBox(CWnd* owner, CDC* pDC, CRect* rect) override;
    COLORREF GetAuxItemTextColor(BOOL hot) override;
    BOOL DrawCheckBox(CDC* pDC, CRect rect, BOOL highlighted, int check, BOOL enabled, BOOL pressed) override;
    BOOL DrawRadioButton(CDC* pDC, CRect rect, BOOL highlighted, BOOL checked, BOOL enabled, BOOL pressed) override;

    // ---- planner and controls
    COLORREF OnDrawMenuLabel(CDC* pDC, CRect rect) override;
    COLORREF OnFillCaptionBarButton(CDC* pDC, CRuzaCaptionBar* bar, CRect rect, BOOL pressed, BOOL highlighted,
                                    BOOL disabled, BOOL hasDropDown, BOOL isClose) override;
    COLORREF OnFillListBoxItem(CDC* pDC, CWnd* listBox, int item, CRect rect, BOOL focused, BOOL selected) override;
    COLORREF OnFillComboBoxItem(CDC* pDC, CWnd* comboBox, int item, CRect rect, BOOL focused,
                                BOOL selected) override;
    HBRUSH GetListCtrlBackgroundBrush(CWnd* list) override;
    // The bars' text: the tabs lie on the bars' fills.
    COLORREF GetAutoHideButtonTextColor(CRuzaAutoHideButton* button) override;
    COLORREF GetListCtrlTextColor(CWnd* list) override;
    COLORREF GetTreeItemBackColor(CWnd* tree, HANDLE item, BOOL selected, BOOL focused, BOOL disabled) override;
    COLORREF GetTreeItemTextColor(CWnd* tree, HANDLE item, BOOL selected, BOOL focused, BOOL disabled) override;
    void OnErasePropertySheetBackground(CDC* pDC, CRuzaPropertySheet* sheet, CRect rect) override;
    void OnDrawDateTimeDropButton(CDC* pDC, CRect rect, BOOL disabled, BOOL pressed, BOOL highlighted,
                                  CRuzaDateTimeCtrl* owner) override;
    void GetCalendarColors(CWnd* calendar, RUZA_CALENDAR_PALETTE& colors) override;
    void OnDrawControlBorder(CDC* pDC, CRect rect, CWnd* control, BOOL onGlass) override;
    BOOL OnFillCalculatorButton(CDC* pDC, CRect rect, CRuzaToolbarButton* button, int state, UINT command,
                                CRuzaCalculator* calculator) override;
    BOOL OnDrawCalculatorDisplay(CDC* pDC, CRect rect, const CString& text, BOOL memory,
                                 CRuzaCalculator* calculator) override;
    COLORREF GetCalculatorButtonTextColor(BOOL userCommand, UINT command) override;
    BOOL OnDrawBrowseButton(CDC* pDC, CRect rect, CRuzaEdit* edit, int state, COLORREF& clrText) override;
    void OnDrawClearButton(CDC* pDC, CRuzaButton* button, CRect rect) override;
    void OnDrawSpinButtons(CDC* pDC, CRect rect, int state, BOOL horizontal, CRuzaSpinButtonCtrl* spin) override;
    int GetSmartDockingTheme() override;
    void OnFillAuxButton(CDC* pDC, CRect rect) override;
    COLORREF OnFillAuxCheckedButton(CDC* pDC, CRect rect, CRuzaButton* element) override;
    COLORREF GetAuxCaptionTextColor(CRuzaToolbarButton* element, BOOL flag) override;
    COLORREF OnFillPlannerCaption(CDC* pDC, CRuzaPlannerView* view, CRect rect, BOOL today, BOOL selected,
                                  BOOL noBorder = FALSE, BOOL horizontal = TRUE) override;
    void OnDrawPlannerCaptionText(CDC* pDC, CRuzaPlannerView* view, CRect rect, const CString& text,
                                  COLORREF clrText, int alignment = 0, BOOL highlight = FALSE) override;
    // Fills a month view's day cell by the two planner drawing values.
    void OnDrawAppointment(CDC* pDC, CRuzaPlannerView* view, CRect rect, BOOL workingTime) override;
    COLORREF GetAppointmentTextColor(CRuzaPlannerView* view, CRuzaAppointment* appointment, BOOL notMultiDay,
                                     DWORD drawFlags) override;
    COLORREF GetPlannerHourLineColor(CRuzaPlannerView* view, BOOL workingTime, BOOL fullHour) override;
    COLORREF OnFillPlannerTimeBar(CDC* pDC, CRuzaPlannerView* view, CRect rect, COLORREF& clrLine) override;
    void OnFillPlannerWeekBar(CDC* pDC, CRuzaPlannerView* view, CRect rect) override;
    DWORD GetPlannerDrawFlags() const override;
    void OnFillPlannerHeaderItem(CDC* pDC, CRuzaPlannerView* view, CRect rect) override;
    void OnDrawPlannerHeaderItemBorder(CDC* pDC, CRuzaPlannerView* view, CRect rect) override;
    void OnFillPlannerShadowArea(CDC* pDC, CRuzaPlannerView* view, CRect rect) override;
    void OnFillPlannerWindowArea(CDC* pDC, CRuzaPlannerView* view, CRect rect, BOOL today, BOOL selected) override;
    void OnBeginPlannerDraw(CDC* pDC, CRuzaPlannerView* view, BOOL first, BOOL second) override;
    COLORREF GetPlannerSelectionColor(CRuzaPlannerView* view) override;
    COLORREF GetPlannerGridLineColor(CRuzaPlannerView* view) override;
    BOOL OnFillDialogBackground(CDC* pDC, CWnd* dialog, CRect rect) override;
    void OnDrawDialogSizeBox(CDC* pDC, CWnd* dialog, CRect rect) override;
    BOOL OnEraseWorkspaceArea(CDC* pDC, CRect rect, CWnd* wnd) override;
    BOOL GetToolTipParams(CRuzaToolTipParams& params, UINT kind = (UINT)-1) override;
    void OnDrawScrollBarThumb(CDC* pDC, CWnd* scrollBar, CRect rect, BOOL horizontal, BOOL highlighted, BOOL pressed,
                              BOOL disabled) override;
    void OnDrawScrollBarButton(CDC* pDC, CWnd* scrollBar, CRect rect, BOOL horizontal, BOOL highlighted,
                               BOOL pressed, BOOL first, BOOL disabled) override;
    void OnFillScrollBarBackground(CDC* pDC, CWnd* scrollBar, CRect rect, BOOL horizontal, BOOL highlighted,
                                   BOOL pressed, BOOL first, BOOL disabled) override;
    BOOL OnDrawPushButton(CDC* pDC, CRect rect, CRuzaButton* button, COLORREF& clrText) override;
    void OnDrawGroup(CDC* pDC, CRuzaGroup* group, CRect rect, const CString& text) override;
    void OnDrawStaticFrame(CDC* pDC, CRuzaStatic* frame, CRect rect, BOOL horizontal) override;
    void OnDrawSliderChannel(CDC* pDC, CRuzaSliderCtrl* slider, BOOL vertical, CRect rect, BOOL onGlass) override;
    void OnDrawSliderThumb(CDC* pDC, CRuzaSliderCtrl* slider, CRect rect, BOOL highlighted, BOOL pressed,
                           BOOL disabled, BOOL vertical, BOOL ticksLeftTop, BOOL ticksRightBottom,
                           BOOL onGlass) override;
    COLORREF GetPlannerBackColor(CRuzaPlannerView* view) override;
    COLORREF GetPlannerWorkingHoursColor(CRuzaPlannerView* view) override;
    COLORREF GetPlannerOffHoursColor(CRuzaPlannerView* view) override;

    // A hue-keeping shade: saturation and value multiplied, the value (and
    // with capSaturation the saturation) capped at 1.
    static COLORREF PlannerShade(COLORREF clr, double saturation, double value, BOOL capSaturation = FALSE);
    // The calculator button image of CALCULATOR/BUTTON by state (1
    // pressed, 2 highlighted) and command.
    static UINT CalculatorButtonImage(int state, UINT command);
    static BOOL IsExtendedCalculatorCommand(UINT command);

    // The image of BARS/TOOLBAR/BUTTON for a button's checked, disabled and
    // pressed bits and its state (0 regular, 1 pressed, 2 highlighted); -1
    // when nothing is drawn.
    static int ToolbarButtonImage(BOOL checked, BOOL disabled, BOOL pressed, int state);

    // The caption's two parts of a frame's window text: with FWS_ADDTOTITLE
    // the frame's own title (with the three separator characters) and the
    // document name; prefix tells that the document comes first. Without
    // FWS_ADDTOTITLE the whole text is the title. The ribbon caption uses
    // it as well.
    static void SplitCaptionTitle(CWnd* wnd, CString& title, CString& document, BOOL& prefix);
    // The number of glyph rows a caption button strip holds (0 without a
    // bitmap): the rows past it are never read.
    static int GetStripRows(const CRuzaToolBarImages& strip);

    // ---- operations this look adds, in this order
    // Frees everything taken from the style.
    virtual void ResetStyle();
    virtual BOOL IsSmallMenuSystemButtons() const { return FALSE; }
    // Separators and frame captions: two one-pixel lines across the
    // rectangle's middle; a frame caption (background, icon, buttons,
    // text); its text in two colours; one caption button.
    virtual void DrawDoubleSeparator(CDC* pDC, const CRect& rect, CPen& first, CPen& second, BOOL horizontal);
    virtual void DrawStyleSeparator(CDC* pDC, const CRect& rect, BOOL horizontal);
    virtual void DrawNcCaptionButton(CDC* pDC, CRect& rect, UINT command, int state, BOOL small, BOOL active,
                                     BOOL mdi, BOOL enabled);
    virtual void DrawNcCaptionText(CDC* pDC, CRect& rect, const CString& title, const CString& document,
                                   BOOL prefix, BOOL active, BOOL rtl, BOOL centred, BOOL glass, int glowSize,
                                   COLORREF clrText);
    virtual void DrawNcCaption(CDC* pDC, CRect rectCaption, DWORD style, DWORD exStyle, const CString& title,
                               const CString& document, HICON icon, BOOL prefix, BOOL active, BOOL centred,
                               const CObList& buttons);
    // The section dispatcher; FALSE when VERSION rejects the style.
    virtual BOOL ParseStyle(CRuzaTagManager& reader);
    // The section readers: FALSE for an empty text, else TRUE (VERSION:
    // whether the style is accepted).
    virtual BOOL ParseStyleVersion(const CString& text);
    virtual BOOL ParseStyleGlobals(const CString& text);
    virtual BOOL ParseStyleMainWnd(const CString& text);
    virtual BOOL ParseStyleMenu(const CString& text);
    virtual BOOL ParseStyleBars(const CString& text);
    virtual BOOL ParseStyleEdit(const CString& text);
    virtual BOOL ParseStyleCombo(const CString& text);
    virtual BOOL ParseStyleTaskPane(const CString& text);
    virtual BOOL ParseStyleTabs(const CString& text);
    virtual BOOL ParseStyleHeader(const CString& text);
    virtual BOOL ParseStyleRibbon(const CString& text);
    virtual BOOL ParseStylePlanner(const CString& text);
    virtual BOOL ParseStyleGrid(const CString& text);
    virtual BOOL ParseStyleOutlook(const CString& text);
    virtual BOOL ParseStylePopup(const CString& text);
    virtual BOOL ParseStyleSlider(const CString& text);
    virtual BOOL ParseStyleCalculator(const CString& text);

    // Our own limits on integers from a style text; a value outside keeps
    // the member's default.
    // Sides and borders past this would ask for bitmaps of gigabytes or
    // overflow the layout's sums; anything below is taken as given.
    static constexpr int kMaxStyleSide = 4096;
    // The style type of a TYPE value: below 10 times 10, wrapping in 32 bits
    // as the integer arithmetic of the text's own platform does.
    static int StyleTypeOf(int type) { return type < 10 ? (int)((unsigned)type * 10u) : type; }

protected:
    // A push button's face both Office looks draw alike: the image of strip
    // for the button's state over its parent's background. What the label
    // then needs: whether the button is disabled, and hot (or focused).
    struct PushButtonFace {
        BOOL disabled;
        BOOL hot;
    };
    static PushButtonFace DrawPushButtonFace(CDC* pDC, const CRect& rect, CRuzaButton* button,
                                             CRuzaControlRenderer& strip);
    // The frame's border the ribbon caption reaches over: the frame's, or
    // its top-level frame's when the frame has none.
    static CSize RibbonCaptionFrameBorder(CRuzaRibbonBar* bar, CWnd* frame);
    // The ribbon caption's steps both Office looks share: the frame's small
    // icon at the caption's left (moved down by dy), the text rectangle
    // starting after it; the title and document in the caption font.
    void DrawRibbonCaptionIcon(CDC* pDC, CWnd* frame, const CRect& rectCaption, int dy, BOOL glass, CRect& rectText);
    void DrawRibbonCaptionTitle(CDC* pDC, CWnd* frame, CRect rectText, BOOL active, BOOL rtl, BOOL center,
                                BOOL glass);

    // The load's reading of the style text once the resource was found:
    // the STYLE element's sections, the style-loaded flag from the result.
    void LoadStyleText(CRuzaTagManager& reader);
    // The style type a load starts from, before VERSION/TYPE.
    virtual int GetDefaultStyleType() const { return 20; }
    // More than 8 bits per pixel, no high contrast, a style loaded.
    BOOL IsDrawable() const;
    // Undoes what the MENU section did to the glyph colours.
    static void RestoreGlyphColors();
    // Mirrors the check and radio strips when the layout's direction is no
    // longer the one they were stored for, as a load in that direction
    // would have left them.
    void KeepMenuMarksInDirection();

    // ---- the defaults the dispatcher derives between sections
    void SetEditDefaults();
    void SetComboDefaults();
    void SetTabTextFallbacks();
    void SetRibbonDefaults();
    void SetGridDefaults();
    void DeriveGridHeaderAllColors();
    void SetOutlookDefaults();
    void SetPopupDefaults();
    void SetCalculatorDefaults();

    // ---- the steps of the non-client painting
    // Invalidates the frame's status bar, whose back follows the frame's
    // activation.
    void RedrawFrameStatusBar(CWnd* wnd);
    // The caption without a ribbon: its rectangle, the title split and the
    // caption itself. FALSE when the window is maximized (no borders).
    BOOL NcPaintCaption(CDC* pDC, CWnd* wnd, CRect& rectCaption, const CObList& buttons, BOOL active,
                        const CSize& border);
    // The caption strip under a ribbon that replaces the frame caption.
    void NcPaintRibbonCaption(CDC* pDC, CRect& rectCaption, int ribbonCaptionHeight, BOOL active);
    // The borders of a frame, MDI child or dialog.
    void NcPaintBorders(CDC* pDC, CWnd* wnd, const CRect& rectWindow, BOOL dialog, BOOL active);
    // The status bar's back continued into the bottom border.
    void NcPaintStatusBar(CDC* pDC, CWnd* wnd, const CRect& rectWindow, const CSize& border, BOOL active);
    // The caption background of DrawNcCaption, at the caption's place.
    void DrawNcCaptionBack(CDC* pDC, const CRect& rectCaption, int image, BOOL shortDialog, BOOL maximized,
                           const CSize& border, BOOL active);

    // ---- the steps of the ribbon drawing
    // A category's context set, unless it shows in a quick-access copy's popup.
    CRuzaRibbonContextColorSet* CategoryContextSet(CRuzaRibbonCategory* category);
    // Through the cache keyed by height: fixed sides, the middle stretched.
    void DrawCachedSides(CDC* pDC, CRuzaControlRenderer& renderer, CRuzaBitmapCache& cache, const CRect& rect,
                         int index);
    // Through the cache keyed by size: the image whole.
    void DrawCachedWhole(CDC* pDC, CRuzaControlRenderer& renderer, CRuzaBitmapCache& cache, const CRect& rect,
                         int index);

    // The renderers of OnFillRibbonButton: a collapsed panel's default
    // button (its category's context set's where it has one), a split
    // button's two parts outside and in a group, a plain button outside a
    // group (the large image where the button is tall) and in a group.
    CRuzaControlRenderer* RibbonDefaultButtonLook(CRuzaRibbonButton* button, CRuzaBitmapCache*& cache);
    void DrawRibbonSplitButton(CDC* pDC, CRuzaRibbonButton* button, const CRect& menuRect, int ic, int im);
    void DrawRibbonGroupSplitButton(CDC* pDC, CRuzaRibbonButton* button, const CRect& menuRect, int location, int ic,
                                    int im);
    CRuzaControlRenderer* RibbonPlainButtonRenderer(const CRect& rect);
    CRuzaControlRenderer* RibbonGroupButtonLook(int location, CRuzaBitmapCache*& cache);

    // Whether the element lies in its ribbon status bar's extended area.
    static BOOL IsOnStatusBarExtendedArea(CRuzaBaseRibbonElement* element);
    // A check or radio mark: centred at scale 1, else stretched inside 5 pixels.
    void DrawRibbonMark(CDC* pDC, CRuzaToolBarImages& strip, CRect rect);

    // ---- the steps of the bar drawing
    void FillPopupMenuBarBackground(CDC* pDC, CRuzaPopupMenuBar* bar, const CRect& rectClient);
    void FillStatusBarBackground(CDC* pDC, CRuzaBaseControlBar* bar, const CRect& rectClient);
    void FillComboDropButtonColors(CDC* pDC, const CRect& rect, BOOL disabled, BOOL pressed, BOOL highlighted,
                                   BOOL ribbonColors);
    // Resizes the pin strip to the global image scale the first time it is
    // asked at another scale than 1.0.
    void ScalePinStrip();
    // The border of a ribbon popup by its kind; FALSE when the general
    // rule of popup menus decides.
    BOOL DrawRibbonPopupBorder(CDC* pDC, CRuzaRibbonPanelMenuBar* bar, const CRect& rect);
    // The docking and mini frame caption gradient; the text colour.
    COLORREF FillCaptionGradient(CDC* pDC, const CRect& rect, BOOL active);
    // Floating toolbar and task pane mini frame borders: an outer ring in
    // the floating border brush, an inner one in the bar face.
    void DrawTwoRingBorder(CDC* pDC, CRect rectBorder, CRect sizes);

    // ---- the steps of the tab, list and check drawing
    // Not in the dialog colours, notebook, slanted or trapezoid styles nor
    // with per-tab colours; the pointer style only when allowed.
    BOOL IsOwnTabStyle(const CRuzaBaseTabWnd* tabs, BOOL pointerAllowed) const;
    // A flat tab's slanted shape, its picture and its two edge lines,
    // within the caller's clip.
    void DrawFlatTabShape2007(CDC* pDC, CRect rectTab, BOOL active, BOOL highlighted, BOOL bottom);
    // A list or combo item's back: BUTTON_NORMAL_S, or a plain rectangle
    // when the item is lower than minHeight.
    BOOL FillItemBack(CDC* pDC, CRect rect, BOOL highlighted, BOOL selected, int minHeight);
    static int ScrollBarVariant(CWnd* scrollBar);
    static int CheckRadioStateOffset(BOOL highlighted, BOOL enabled, BOOL pressed);
    BOOL DrawCheckRadioImage(CDC* pDC, CRect rect, CRuzaControlRenderer& renderer, int index);
    // The image in the box, its frame whole in a box smaller than it.
    static void FillCheckRadioImage(CDC* pDC, CRect rect, CRuzaControlRenderer& renderer, UINT index);

    // ---- parts of the longer readers
    void ParseCaption(const CString& text);
    void ParseCaptionButtons(const CString& text);
    void ParseMenuGlyphColors(CRuzaTagManager& tags);
    void ParseBarsToolBar(const CString& text);
    void ParseBarsMenuBar(const CString& text);
    void ParseBarsPopupBar(const CString& text);
    void ParseBarsStatusBar(const CString& text);
    void ParseBarsScrollBar(const CString& text);
    void ParseTaskGroup(const CString& text, BOOL special);
    void ParseRibbonCategory(const CString& text);
    void ParseRibbonPanel(const CString& text);
    void ParseRibbonButtons(const CString& text);
    void ParseRibbonEdit(const CString& text);
    void ParseRibbonContext(const CString& text);
    void ParseRibbonContextSets(const CString& text);
    void ParseRibbonStatus(const CString& text);
    void ParseRibbonKeyTip(const CString& text);
    // Where a derived look's RIBBON vocabulary differs, each called at its
    // place in the reading order with the reader of the element around it:
    // after CATEGORY/TAB_SEPARATOR; PANEL/BACK's values; the values after
    // PANEL/BUTTONS/BUTTON_PNL_B; CONTEXT/CATEGORY/TAB after its BUTTON;
    // CONTEXT/CATEGORY after BUTTON_DEFAULT; each context colour once its
    // four renderers exist; the section after MAIN.
    virtual void ParseRibbonCategoryAfterSeparator(looks2007::StyleReader&) {}
    virtual void ParseRibbonPanelBack(looks2007::StyleReader& back);
    virtual void ParseRibbonButtonsEnd(looks2007::StyleReader& buttons);
    virtual void ParseRibbonContextTabAfterButton(looks2007::StyleReader&) {}
    virtual void ParseRibbonContextAfterDefault(looks2007::StyleReader&) {}
    virtual void CreateRibbonContextSetExtra(int, const CString&) {}
    virtual void ParseRibbonAfterMain(looks2007::StyleReader&) {}
    void ParseGridHeader(const CString& text);

    // ---- state
    BOOL m_bLoaded;
    // The window whose caption DrawNcCaption draws for OnNcPaint; NULL
    // outside that call.
    CWnd* m_pNcPaintedWnd = NULL;
    CSize m_szNcBtnSize[2];  // normal and small caption buttons
    BOOL m_bNcTextCenter;

    // ---- bars
    struct BarsStyle {
        CRuzaToolBarImages m_ToolBarGripper;
        CRuzaToolBarImages m_ToolBarTear;
        CRuzaControlRenderer m_ctrlStatusBarBack;
        CRuzaControlRenderer m_ctrlStatusBarBack_Ext;
        CRuzaToolBarImages m_StatusBarPaneBorder;
        CRuzaToolBarImages m_StatusBarSizeBox;
    };
    BarsStyle m_bars;

    // ---- caption buttons, normal [0] and small [1]
    struct CaptionButtonsStyle {
        CRuzaControlRenderer m_SysBtnBack[2];
        CRuzaControlRenderer m_SysBtnBackC[2];  // behind the close button
        CRuzaToolBarImages m_SysBtnClose[2];
        CRuzaToolBarImages m_SysBtnRestore[2];
        CRuzaToolBarImages m_SysBtnMaximize[2];
        CRuzaToolBarImages m_SysBtnMinimize[2];
        CRuzaToolBarImages m_SysBtnHelp[2];

        // The glyph strip of a system command at a size; NULL for another command.
        CRuzaToolBarImages* Strip(UINT command, int size);
    };
    CaptionButtonsStyle m_captionButtons;

    // ---- caption
    struct CaptionStyle {
        CFont m_AppCaptionFont;
        COLORREF m_clrAppCaptionActiveStart;
        COLORREF m_clrAppCaptionActiveFinish;
        COLORREF m_clrAppCaptionInactiveStart;
        COLORREF m_clrAppCaptionInactiveFinish;
        COLORREF m_clrAppCaptionActiveText;
        COLORREF m_clrAppCaptionInactiveText;
        COLORREF m_clrAppCaptionActiveTitleText;
        COLORREF m_clrAppCaptionInactiveTitleText;
        COLORREF m_clrMainClientArea;
        CBrush m_brMainClientArea;
    };
    CaptionStyle m_caption;

    // ---- text colours
    struct TextStyle {
        COLORREF m_clrMenuBarGradientLight;
        COLORREF m_clrMenuBarGradientDark;
        COLORREF m_clrMenuBarGradientVertLight;
        COLORREF m_clrMenuBarGradientVertDark;
        COLORREF m_clrMenuBarBtnText;
        COLORREF m_clrMenuBarBtnTextHighlighted;
        COLORREF m_clrMenuBarBtnTextDisabled;
        COLORREF m_clrToolBarBtnText;
        COLORREF m_clrToolBarBtnTextHighlighted;
        COLORREF m_clrToolBarBtnTextDisabled;
        COLORREF m_clrMenuText;
        COLORREF m_clrMenuTextHighlighted;
        COLORREF m_clrMenuTextDisabled;
        COLORREF m_clrStatusBarText;
        COLORREF m_clrStatusBarTextDisabled;
        COLORREF m_clrExtenedStatusBarTextDisabled;
    };
    TextStyle m_text;

    // ---- edit and combo
    struct EditStyle {
        COLORREF m_clrEditBorder;
        COLORREF m_clrEditBorderDisabled;
        COLORREF m_clrEditBorderHighlighted;
        COLORREF m_clrEditSelection;
        COLORREF m_clrComboBorder;
        COLORREF m_clrComboBorderDisabled;
        COLORREF m_clrComboBorderPressed;
        COLORREF m_clrComboBorderHighlighted;
        COLORREF m_clrComboBtnStart;
        COLORREF m_clrComboBtnFinish;
        COLORREF m_clrComboBtnBorder;
        COLORREF m_clrComboBtnStartHighlighted;
        COLORREF m_clrComboBtnFinishHighlighted;
        COLORREF m_clrComboBtnBorderHighlighted;
        COLORREF m_clrComboBtnStartDisabled;
        COLORREF m_clrComboBtnFinishDisabled;
        COLORREF m_clrComboBtnBorderDisabled;
        COLORREF m_clrComboBtnStartPressed;
        COLORREF m_clrComboBtnFinishPressed;
        COLORREF m_clrComboBtnBorderPressed;
        COLORREF m_clrComboSelection;
        CRuzaControlRenderer m_ctrlComboBoxBtn;
    };
    EditStyle m_edit;

    // ---- header: normal, highlighted, pressed (start, finish, border, text)
    struct HeaderStyle {
        COLORREF m_clrHeaderNormalStart;
        COLORREF m_clrHeaderNormalFinish;
        COLORREF m_clrHeaderNormalBorder;
        COLORREF m_clrHeaderNormalText;
        COLORREF m_clrHeaderHighlightedStart;
        COLORREF m_clrHeaderHighlightedFinish;
        COLORREF m_clrHeaderHighlightedBorder;
        COLORREF m_clrHeaderHighlightedText;
        COLORREF m_clrHeaderPressedStart;
        COLORREF m_clrHeaderPressedFinish;
        COLORREF m_clrHeaderPressedBorder;
        COLORREF m_clrHeaderPressedText;
    };
    HeaderStyle m_header;

    // ---- menu
    struct MenuStyle {
        COLORREF m_clrSeparator1;
        COLORREF m_clrSeparator2;
        CPen m_penSeparator2;
        COLORREF m_clrMenuGroupText;
        CBrush m_brGroupBackground;
    };
    MenuStyle m_menu;

    // ---- caption bar
    struct CaptionBarStyle {
        COLORREF m_clrCaptionBarText;
        COLORREF m_clrCaptionBarTextMessage;
    };
    CaptionBarStyle m_captionBar;

    // ---- frame borders
    struct BorderStyle {
        CRuzaControlRenderer m_ctrlMainBorder;
        CRuzaControlRenderer m_ctrlMDIChildBorder;
        CRuzaControlRenderer m_ctrlDialogBorder;
        CRuzaControlRenderer m_ctrlMainBorderCaption;
        CRuzaControlRenderer m_ctrlMainBorderAppCaption;  // with a ribbon application button
    };
    BorderStyle m_borders;

    // ---- popup menus
    struct PopupStyle {
        CRuzaControlRenderer m_ctrlPopupBorder;
        CRuzaControlRenderer m_ctrlPopupResizeBar;
        CRuzaToolBarImages m_PopupResizeBar_HV;
        CRuzaToolBarImages m_PopupResizeBar_HVT;
        CRuzaToolBarImages m_PopupResizeBar_V;
        CRuzaControlRenderer m_ctrlMenuBarBtn;
    };
    PopupStyle m_popup;

    // ---- menu items
    struct MenuItemStyle {
        CRuzaControlRenderer m_ctrlMenuItemBack;
        CRuzaToolBarImages m_MenuItemMarkerC;
        CRuzaToolBarImages m_MenuItemMarkerR;
        // Whether the check and the radio strip hold their pictures mirrored,
        // as a load in the images' right-to-left mode leaves them.
        BOOL m_bMenuMarkMirrored[2];
        CRuzaToolBarImages m_MenuItemMarkerPin;
        CRuzaControlRenderer m_ctrlMenuItemShowAll;
        CRuzaControlRenderer m_ctrlMenuHighlighted[2];  // enabled, disabled
        CRuzaControlRenderer m_ctrlMenuButtonBorder;
        CRuzaControlRenderer m_ctrlMenuScrollBtn[2];  // top, bottom
    };
    MenuItemStyle m_menuItem;

    // ---- toolbar and task pane
    struct ToolBarStyle {
        // The bars' gradient middle (the 2003 look mixes its own elsewhere).
        COLORREF m_clrToolBarGradientMiddle;
        CPen m_penBottomLine;  // the bottom line colour mixed toward white
        CRuzaControlRenderer m_ctrlToolBarBtn;
        COLORREF m_clrTaskPaneGroupCaptionHighDark;
        COLORREF m_clrTaskPaneGroupCaptionHighLight;
        COLORREF m_clrTaskPaneGroupCaptionTextNormal;
        COLORREF m_clrTaskPaneGroupCaptionTextHighlighted;
        COLORREF m_clrTaskPaneGroupCaptionHighSpecDark;
        COLORREF m_clrTaskPaneGroupCaptionHighSpecLight;
        COLORREF m_clrTaskPaneGroupCaptionTextSpecNormal;
        COLORREF m_clrTaskPaneGroupCaptionTextSpecHighlighted;
        // The group areas' gradients, normal and special.
        COLORREF m_clrTaskPaneGroupAreaDark;
        COLORREF m_clrTaskPaneGroupAreaLight;
        COLORREF m_clrTaskPaneGroupAreaSpecDark;
        COLORREF m_clrTaskPaneGroupAreaSpecLight;
        CRuzaControlRenderer m_ctrlTaskScrollBtn;
    };
    ToolBarStyle m_toolBar;

    // ---- tabs
    struct TabColors {
        COLORREF m_clrTabTextActive;
        COLORREF m_clrTabTextInactive;
        COLORREF m_clrTabTextHighlighted;
        CRuzaControlRenderer m_ctrlTab3D[2];  // unflipped, flipped
        COLORREF m_clrTab3DFace;
        COLORREF m_clrTab3DBlack;
        COLORREF m_clrTab3DDark;
        COLORREF m_clrTab3DDarkShadow;
        COLORREF m_clrTab3DLight;
        COLORREF m_clrTab3DHighlight;
        COLORREF m_clrTab3DTextActive;
        COLORREF m_clrTab3DTextInactive;
        COLORREF m_clrTab3DTextHighlighted;
        CRuzaControlRenderer m_ctrlTabFlat[2];
        COLORREF m_clrTabFlatFace;
        COLORREF m_clrTabFlatBlack;
        COLORREF m_clrTabFlatDark;
        COLORREF m_clrTabFlatDarkShadow;
        COLORREF m_clrTabFlatLight;
        COLORREF m_clrTabFlatHighlight;
        COLORREF m_clrTabFlatTextActive;
        COLORREF m_clrTabFlatTextInactive;
        COLORREF m_clrTabFlatTextHighlighted;
        CPen m_penTabFlatInner[2];  // inactive, active
        CPen m_penTabFlatOuter[2];
    };
    TabColors m_tab;

    // ---- outlook bar
    struct OutlookStyle {
        CRuzaControlRenderer m_ctrlOutlookWndBar;
        CRuzaControlRenderer m_ctrlOutlookWndPageBtn;
        CRuzaControlRenderer m_ctrlOutlookSplitter;
        COLORREF m_clrOutlookPageTextNormal;
        COLORREF m_clrOutlookPageTextHighlighted;
        COLORREF m_clrOutlookPageTextPressed;
        COLORREF m_clrOutlookCaptionTextNormal;
    };
    OutlookStyle m_outlook;

    // ---- scroll bars: [horizontal, vertical][variant 1, 2]
    struct ScrollBarStyle {
        CRuzaControlRenderer m_ctrlScrollBar_Back[2][2];
        CRuzaControlRenderer m_ctrlScrollBar_Item[2][2];
        CRuzaControlRenderer m_ctrlScrollBar_ThumbBack[2][2];
        CRuzaControlRenderer m_ctrlScrollBar_ThumbIcon[2][2];
    };
    ScrollBarStyle m_scrollBar;

    // ---- slider: B, H, T, R, V, L
    struct SliderStyle {
        CRuzaControlRenderer m_ctrlSliderThumb[6];
    };
    SliderStyle m_slider;

    // ---- ribbon
    struct RibbonStyle {
        CRuzaControlRenderer m_ctrlRibbonCategoryBack;
        CRuzaControlRenderer m_ctrlRibbonCategoryTab;
        CRuzaControlRenderer m_ctrlRibbonCategoryTabSep;
        CRuzaControlRenderer m_ctrlRibbonCategoryBtnPage[2];  // left, right
        COLORREF m_clrRibbonCategoryText;
        COLORREF m_clrRibbonCategoryTextHighlighted;
        COLORREF m_clrRibbonCategoryTextActive;
        COLORREF m_clrRibbonCategoryTextDisabled;
        CRuzaControlRenderer m_ctrlRibbonPanelBack_T;
        CRuzaControlRenderer m_ctrlRibbonPanelBack_B;
        CRuzaControlRenderer m_ctrlRibbonBtnLaunch;
        CRuzaToolBarImages m_RibbonBtnLaunchIcon;
        COLORREF m_clrRibbonPanelCaptionText;
        COLORREF m_clrRibbonPanelCaptionTextHighlighted;
        CRuzaToolBarImages m_RibbonPanelSeparator;
        CRuzaControlRenderer m_ctrlRibbonPanelQAT;
        COLORREF m_clrRibbonPanelText;
        COLORREF m_clrRibbonPanelTextHighlighted;
        CRuzaControlRenderer m_ctrlRibbonBtnGroup_F;
        CRuzaControlRenderer m_ctrlRibbonBtnGroup_M;
        CRuzaControlRenderer m_ctrlRibbonBtnGroup_L;
        CRuzaControlRenderer m_ctrlRibbonBtnGroup_S;
        CRuzaControlRenderer m_ctrlRibbonBtnGroupMenu_F[2];  // command part, menu part
        CRuzaControlRenderer m_ctrlRibbonBtnGroupMenu_M[2];
        CRuzaControlRenderer m_ctrlRibbonBtnGroupMenu_L[2];
        CRuzaControlRenderer m_ctrlRibbonBtn[2];  // small, large
        CRuzaControlRenderer m_ctrlRibbonBtnDefault;
        CRuzaControlRenderer m_ctrlRibbonBtnDefaultIcon;
        CRuzaToolBarImages m_RibbonBtnDefaultImage;
        CRuzaControlRenderer m_ctrlRibbonBtnDefaultQAT;
        CRuzaControlRenderer m_ctrlRibbonBtnDefaultQATIcon;
        CRuzaControlRenderer m_ctrlRibbonBtnMenuH[2];  // command part, menu part
        CRuzaControlRenderer m_ctrlRibbonBtnMenuV[2];
        CRuzaControlRenderer m_ctrlRibbonBtnCheck;
        CRuzaControlRenderer m_ctrlRibbonBtnRadio;
        CRuzaControlRenderer m_ctrlRibbonBtnPush;
        CRuzaControlRenderer m_ctrlRibbonBtnGroup;
        CRuzaControlRenderer m_ctrlRibbonBtnPalette[3];  // top, middle, bottom
        COLORREF m_clrRibbonBarBtnText;
        COLORREF m_clrRibbonBarBtnTextHighlighted;
        COLORREF m_clrRibbonBarBtnTextDisabled;
        COLORREF m_clrRibbonEdit;
        COLORREF m_clrRibbonEditHighlighted;
        COLORREF m_clrRibbonEditDisabled;
        COLORREF m_clrRibbonEditPressed;
        COLORREF m_clrRibbonEditBorder;
        COLORREF m_clrRibbonEditBorderHighlighted;
        COLORREF m_clrRibbonEditBorderDisabled;
        COLORREF m_clrRibbonEditBorderPressed;
        COLORREF m_clrRibbonEditSelection;
        COLORREF m_clrRibbonComboBtnStart;
        COLORREF m_clrRibbonComboBtnFinish;
        COLORREF m_clrRibbonComboBtnBorder;
        COLORREF m_clrRibbonComboBtnStartHighlighted;
        COLORREF m_clrRibbonComboBtnFinishHighlighted;
        COLORREF m_clrRibbonComboBtnBorderHighlighted;
        COLORREF m_clrRibbonComboBtnStartDisabled;
        COLORREF m_clrRibbonComboBtnFinishDisabled;
        COLORREF m_clrRibbonComboBtnBorderDisabled;
        COLORREF m_clrRibbonComboBtnStartPressed;
        COLORREF m_clrRibbonComboBtnFinishPressed;
        COLORREF m_clrRibbonComboBtnBorderPressed;
        CRuzaControlRenderer m_ctrlRibbonComboBoxBtn;
        CRuzaControlRenderer m_ctrlRibbonContextPanelBack_T;
        CRuzaControlRenderer m_ctrlRibbonContextPanelBack_B;
        COLORREF m_clrRibbonContextPanelText;
        COLORREF m_clrRibbonContextPanelTextHighlighted;
        COLORREF m_clrRibbonContextPanelCaptionText;
        COLORREF m_clrRibbonContextPanelCaptionTextHighlighted;
        CRuzaControlRenderer m_ctrlRibbonContextSeparator;
        CRuzaRibbonContextColorSet m_ctrlRibbonContextCategory[kContextColors];
        CRuzaControlRenderer m_RibbonBtnMain;
        COLORREF m_clrRibbonMainPanelBkgnd;
        CBrush m_brMainPanelBkgnd;
        CRuzaControlRenderer m_ctrlRibbonMainPanel;
        CRuzaControlRenderer m_ctrlRibbonMainPanelBorder;
        CRuzaControlRenderer m_ctrlRibbonBtnMainPanel;
        CRuzaControlRenderer m_ctrlRibbonCaptionQA;
        CRuzaControlRenderer m_ctrlRibbonCaptionQA_Glass;
        CRuzaControlRenderer m_ctrlRibbonBtnStatusPane;
        CRuzaControlRenderer m_ctrlRibbonSliderThumb[6];  // THUMB, H, T, R, V, L
        CRuzaControlRenderer m_ctrlRibbonSliderBtnPlus;
        CRuzaControlRenderer m_ctrlRibbonSliderBtnMinus;
        CRuzaControlRenderer m_ctrlRibbonProgressBack;
        CRuzaControlRenderer m_ctrlRibbonProgressNormal;
        CRuzaControlRenderer m_ctrlRibbonProgressNormalExt;
        CRuzaControlRenderer m_ctrlRibbonProgressInfinity;
        CRuzaControlRenderer m_ctrlRibbonProgressBackV;
        CRuzaControlRenderer m_ctrlRibbonProgressNormalV;
        CRuzaControlRenderer m_ctrlRibbonProgressNormalExtV;
        CRuzaControlRenderer m_ctrlRibbonProgressInfinityV;
        CRuzaControlRenderer m_ctrlRibbonBorder_QAT;
        CRuzaControlRenderer m_ctrlRibbonBorder_Floaty;
        CRuzaControlRenderer m_ctrlRibbonBorder_Panel;
        CRuzaControlRenderer m_ctrlRibbonKeyTip;
        COLORREF m_clrRibbonKeyTipTextNormal;
        COLORREF m_clrRibbonKeyTipTextDisabled;
    };
    RibbonStyle m_ribbon;

    // ---- ribbon caches (filled by the ribbon drawing)
    struct RibbonCaches {
        CRuzaBitmapCache m_cacheRibbonContextPanelBack_T;
        CRuzaBitmapCache m_cacheRibbonContextPanelBack_B;
        CRuzaBitmapCache m_cacheRibbonCategoryBack;
        CRuzaBitmapCache m_cacheRibbonPanelBack_T;
        CRuzaBitmapCache m_cacheRibbonPanelBack_B;
        CRuzaBitmapCache m_cacheRibbonBtnDefault;
        CRuzaBitmapCache m_cacheRibbonBtnGroup_S;
        CRuzaBitmapCache m_cacheRibbonBtnGroup_F;
        CRuzaBitmapCache m_cacheRibbonBtnGroup_M;
        CRuzaBitmapCache m_cacheRibbonBtnGroup_L;
        CRuzaBitmapCache m_cacheRibbonBtnGroupMenu_F[2];
        CRuzaBitmapCache m_cacheRibbonBtnGroupMenu_M[2];
        CRuzaBitmapCache m_cacheRibbonBtnGroupMenu_L[2];
    };
    RibbonCaches m_ribbonCaches;

    // ---- style type: 10 or 20 for the styles of this system
    int m_nType;

    // ---- planner, grid, popup
    struct PlannerStyle {
        COLORREF m_clrPlannerWork;
        CBrush m_brPlannerWork;
        COLORREF m_clrPlannerNcArea;
        COLORREF m_clrPlannerNcLine;
        COLORREF m_clrPlannerNcText;
        COLORREF m_clrPlannerTodayCaption[4];  // band 1 start, finish; band 2 start, finish
        COLORREF m_clrPlannerTodayBorder;
        COLORREF m_clrGridHeaderNormalStart;
        COLORREF m_clrGridHeaderNormalFinish;
        COLORREF m_clrGridHeaderNormalBorder;
        COLORREF m_clrGridHeaderPressedStart;
        COLORREF m_clrGridHeaderPressedFinish;
        COLORREF m_clrGridHeaderPressedBorder;
        COLORREF m_clrGridHeaderAllNormalBackStart;
        COLORREF m_clrGridHeaderAllNormalBackFinish;
        COLORREF m_clrGridHeaderAllPressedBackStart;
        COLORREF m_clrGridHeaderAllPressedBackFinish;
        COLORREF m_clrGridHeaderAllNormalBorderHighlighted;
        COLORREF m_clrGridHeaderAllNormalBorderShadow;
        COLORREF m_clrGridHeaderAllPressedBorderHighlighted;
        COLORREF m_clrGridHeaderAllPressedBorderShadow;
        COLORREF m_clrGridHeaderAllNormalSignStart;
        COLORREF m_clrGridHeaderAllNormalSignFinish;
        COLORREF m_clrGridHeaderAllPressedSignStart;
        COLORREF m_clrGridHeaderAllPressedSignFinish;
        CPen m_penGridSeparator;
        COLORREF m_clrGridLeftOffset;
        COLORREF m_clrGridGroupLine;
        COLORREF m_clrGridGroupSubLine;
        COLORREF m_clrPopupGradientLight;
        COLORREF m_clrPopupGradientDark;
    };
    PlannerStyle m_planner;

    // ---- tooltip
    struct ToolTipStyle {
        CRuzaToolTipParams m_ToolTipParams;
        BOOL m_bToolTipParams;
    };
    ToolTipStyle m_toolTip;

    // ---- dialogs
    struct DialogStyle {
        COLORREF m_clrRibbonHyperlinkInactive;
        COLORREF m_clrRibbonHyperlinkActive;
        COLORREF m_clrRibbonStatusbarHyperlinkInactive;
        COLORREF m_clrRibbonStatusbarHyperlinkActive;
        COLORREF m_clrDlgBackground;
        CBrush m_brDlgBackground;
        COLORREF m_clrDlgButtonsArea;
    };
    DialogStyle m_dialog;

    // ---- calculator
    struct CalculatorStyle {
        CRuzaControlRenderer m_ctrlCalculatorBtn;
        COLORREF m_clrCalculatorBtnText;
        COLORREF m_clrCalculatorBtnTextExtended;
        COLORREF m_clrCalculatorBtnTextUser;
    };
    CalculatorStyle m_calculator;

    // ---- list background, solid in the bar light colour
    struct ListStyle {
        CBrush m_brListBackground;
    };
    ListStyle m_list;

    // ---- grid colours
    struct GridStyle {
        RUZA_GRID_COLOR_DATA m_GridColors;
    };
    GridStyle m_grid;

    // ---- flags
    BOOL m_bScenicPanelCaption;
    UINT m_nNcButtonState;

    // ---- the style, class-wide
    static int m_Style;
    static HINSTANCE m_hinstRes;
    static CString m_strStylePrefix;
    static COLORREF m_clrBase;    // re-tint base for a load; -1 none
    static COLORREF m_clrTarget;  // re-tint target for a load; -1 none

private:
    // The colours the reset gives unset markers (also the constructor's).
    void UnsetColors();
    // Every renderer, strip and cache the reset empties.
    void ForEachRenderer(void (*visit)(CRuzaControlRenderer&));
    void ForEachStrip(void (*visit)(CRuzaToolBarImages&));
    void ForEachCache(void (*visit)(CRuzaBitmapCache&));
};
