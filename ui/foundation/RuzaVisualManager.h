// The drawing interface of the component layer and its base look. Every
// control paints itself through the one active manager (GetInstance);
// derived looks override the operations below by position, so their
// order is part of the class interface.
#pragma once

#include "core/collections.h"
#include "core/cstring.h"
#include "core/geometry.h"
#include "gdi/afxgdi.h"
#include "ui/foundation/RuzaWinXPThemeManager.h"

class CWnd;
class CImageList;
class CRuzaAutoHideButton;
class CRuzaBaseControlBar;
class CRuzaBaseRibbonElement;
class CRuzaBaseTabWnd;
class CRuzaBaseToolBar;
class CRuzaButton;
class CRuzaCaptionBar;
class CRuzaCaptionButton;
class CRuzaDockingBarScrollButton;
class CRuzaDockingControlBar;
class CRuzaEdit;
class CRuzaGridCtrl;
class CRuzaGridItem;
class CRuzaGroup;
class CRuzaHeaderCtrl;
class CRuzaItemListCtrl;
class CRuzaMiniFrameWnd;
class CRuzaPlannerView;
class CRuzaPopupMenu;
class CRuzaPropertySheet;
class CRuzaRibbonBar;
class CRuzaRibbonButton;
class CRuzaRibbonButtonsGroup;
class CRuzaRibbonCaptionButton;
class CRuzaRibbonCategory;
class CRuzaRibbonCategoryScroll;
class CRuzaRibbonColorButton;
class CRuzaRibbonContextCaption;
class CRuzaRibbonEdit;
class CRuzaRibbonLaunchButton;
class CRuzaRibbonLinkCtrl;
class CRuzaRibbonMainButton;
class CRuzaRibbonMainPanel;
class CRuzaRibbonPaletteButton;
class CRuzaRibbonPaletteIcon;
class CRuzaRibbonPanel;
class CRuzaRibbonPanelMenu;
class CRuzaRibbonProgressBar;
class CZOROZevuziReparator;
class CZOROZevuziRlider;
class CRuzaRibbonTab;
class CRuzaSlider;
class CRuzaSpinButtonCtrl;
class CRuzaStatusBar;
class CRuzaTabWnd;
class CRuzaTasksPaneTask;
class CRuzaTasksPaneGroup;
class CRuzaToolBar;
class CRuzaToolTipCtrl;
class CRuzaToolTipParams;
class CRuzaToolbarButton;
class CRuzaToolbarComboBoxButton;
class CRuzaToolbarEditBoxButton;
class CRuzaToolbarMenuButton;
class CRuzaAppBarWnd;
class CRuzaAppointment;
class CRuzaSliderCtrl;
class CRuzaCalculator;
class CRuzaStatic;
class CRuzaDateTimeCtrl;
struct RUZA_STATUSBAR_PANE;
struct RUZA_CALENDAR_PALETTE;
struct RUZA_GRID_COLOR_DATA;
struct RUZA_PLANNER_COLORS;
struct RUZA_TAB_DRAW_DATA;

// Registered at start-up; sent with wParam and lParam 0 to every frame when
// the default manager changes.
extern UINT RUZA_CHANGEVISUALMANAGER;

// The state a button is drawn in, as the looks' button operations take it
// (toolbar and menu buttons, calculator, browse and caption buttons).
enum RuzaButtonState : int { kButtonStateNormal = 0, kButtonStatePushed = 1, kButtonStateHot = 2 };

class CRuzaVisualManager : public CRuzaWinXPThemeManager {
    DECLARE_DYNCREATE(CRuzaVisualManager)
public:
    explicit CRuzaVisualManager(BOOL temporary = FALSE);
    ~CRuzaVisualManager() override;

    // The active manager, created on demand; never NULL.
    static CRuzaVisualManager* GetInstance();
    // Selects the class of the next active manager and switches the
    // application to it. A class that is not a visual manager changes
    // nothing.
    static void SetDefaultManager(CRuntimeClass* managerClass);
    static CRuntimeClass* GetDefaultManagerClass() { return DefaultSlot(); }

    // Whose look a drawing gets: the layer's own, or the look the class
    // library installs over it (SetClassLibraryManager). Each has its own
    // active manager and its own system data (GetGlobalData).
    enum class LookOwner { Layer, ClassLibrary };
    static LookOwner GetLookOwner() { return m_lookOwner; }
    // Installs the class library's default look, as SetDefaultManager
    // does the layer's. From then on every window draws in it, except the
    // windows that keep the layer's look and the windows inside them: the
    // layer's own look and colours stay as they were.
    static void SetClassLibraryManager(CRuntimeClass* managerClass);
    // A window that keeps drawing in the layer's look once the class
    // library's is installed (a grid); its children and the popups it owns
    // do too. FALSE forgets it.
    static void KeepLayerLook(HWND hwnd, BOOL keep);
    // The system data and look read their colours again for both owners.
    static void UpdateEveryLooksSystemColors();

    // Sets the owner for a stretch of code; the previous one comes back.
    class CLookOwnerScope {
    public:
        explicit CLookOwnerScope(LookOwner owner) : m_saved(m_lookOwner) { m_lookOwner = owner; }
        ~CLookOwnerScope() { m_lookOwner = m_saved; }
        CLookOwnerScope(const CLookOwnerScope&) = delete;
        CLookOwnerScope& operator=(const CLookOwnerScope&) = delete;

    private:
        LookOwner m_saved;
    };

    // Stores the flat look and redraws everything.
    void SetFlatLook(BOOL flat = TRUE);
    BOOL IsFlatLook() const { return m_bLook2000; }
    BOOL IsTemporary() const { return m_bIsTemporary; }
    BOOL IsCreatedOnDemand() const { return m_bAutoDestroy; }

    // FALSE for NULL or a window without a handle, else the activation
    // remembered for the window (TRUE when none is).
    BOOL IsWindowActive(CWnd* wnd) const;
    // Whether this look is one of the first three (the base, XP and 2003
    // looks), whose layouts some widgets keep: by its exact class, a look
    // derived from one being another; by its runtime class, a derived look
    // without a runtime class of its own counting as the one it derives from.
    BOOL IsFirstThreeLooks() const;
    BOOL IsFirstThreeLooksClass() const;
    // The ribbon bar of a layer frame (NULL: the main window); NULL when
    // the frame has none.
    static CRuzaRibbonBar* GetFrameRibbonBar(CWnd* frame);
    // How far two colours stand apart in brightness: 1 (same) to 21 (black
    // on white), from their relative luminance.
    static double ContrastRatio(COLORREF a, COLORREF b);
    // Of a gradient's two ends, the one the colour stands out less from
    // (the second on a tie), and the ratio it stands out by there.
    static COLORREF WorseBack(COLORREF clr, COLORREF clrFrom, COLORREF clrTo);
    static double ContrastOnGradient(COLORREF clr, COLORREF clrFrom, COLORREF clrTo);
    // The text colour moved toward black or white (whichever stands out
    // more from the back) just far enough to stand out from it by the ratio.
    static COLORREF ReadableOn(COLORREF clrText, COLORREF clrBack, double ratio);
    // The colour moved toward another just far enough to stand out from the
    // back by the ratio (the other one when no step does).
    static COLORREF MovedApartFrom(COLORREF clr, COLORREF clrToward, COLORREF clrBack, double ratio);

    // The sort arrow of grid and header columns: the header theme's part
    // on Windows 7 and later, else a glyph. The dark flag is not read.
    void DrawSortArrow(CDC* pDC, CRect rect, BOOL ascending, BOOL dark);
    // The polyline (x, y - 2), (x - 2, y), (x + 1, y + 3) in the selected pen.
    void DrawAuxChevron(CDC* pDC, int x, int y);

    // ---- colour scheme and fixed answers
    virtual BOOL IsWinXPThemeActive() const;
    virtual void OnUpdateSystemColors();
    virtual BOOL IsDarkTheme() const;
    virtual BOOL IsFlatGradientLook() const;
    virtual BOOL IsDwmCompositionEnabled();
    virtual BOOL IsThinFrameBorders() const;

    // ---- bars, menus and toolbar buttons
    virtual void OnFillBarBackground(CDC* pDC, CRuzaBaseControlBar* bar, CRect rectClient, CRect rectClip,
                                     BOOL ncArea = FALSE);
    virtual BOOL OnFillParentBarBackground(CWnd* child, CDC* pDC, LPRECT clip = NULL);
    virtual void OnDrawBarBorder(CDC* pDC, CRuzaBaseControlBar* bar, CRect& rect);
    virtual void OnDrawMenuBorder(CDC* pDC, CRuzaPopupMenu* menu, CRect rect);
    virtual void OnDrawMenuShadow(CDC* pDC, const CRect& rectClient, const CRect& rectExclude, int depth,
                                  int minBrightness, int maxBrightness, CBitmap* savedBottom, CBitmap* savedRight,
                                  BOOL rtl);
    virtual void OnDrawBarGripper(CDC* pDC, CRect rectGripper, BOOL horizontal, CRuzaBaseControlBar* bar);
    virtual void OnDrawSeparator(CDC* pDC, CRuzaBaseControlBar* bar, CRect rect, BOOL horizontal);
    virtual COLORREF GetSeparatorColor();
    virtual COLORREF OnDrawMenuLabel(CDC* pDC, CRect rect);
    virtual COLORREF OnFillDockingBarCaption(CDC* pDC, CRuzaDockingControlBar* bar, BOOL active, CRect rectCaption,
                                             CRect rectButtons);
    virtual void OnDrawCaptionText(CDC* pDC, CRuzaDockingControlBar* bar, BOOL active, const CString& text,
                                   CRect& rect);
    virtual BOOL IsMiniFrameCaptionBold();
    virtual void OnDrawCaptionButton(CDC* pDC, CRuzaCaptionButton* button, BOOL active, BOOL horizontal,
                                     BOOL maximized, BOOL disabled, int glyph = -1);
    virtual void OnDrawMenuSystemButton(CDC* pDC, CRect rect, UINT sysCommand, UINT buttonStyle, BOOL highlighted);
    virtual void OnDrawStatusBarPaneBorder(CDC* pDC, CRuzaStatusBar* bar, CRect rect, UINT paneId, UINT paneStyle);
    virtual COLORREF GetStatusBarPaneTextColor(CRuzaStatusBar* bar, const RUZA_STATUSBAR_PANE* pane);
    virtual void OnDrawStatusBarProgress(CDC* pDC, CRuzaStatusBar* bar, CRect rect, int range, int position,
                                         COLORREF clrBar, COLORREF clrBarEnd, COLORREF clrText, BOOL showPercent);
    virtual void OnDrawStatusBarSizeBox(CDC* pDC, CRuzaStatusBar* bar, CRect rect);
    virtual BOOL IsFrameBottomBorderDrawn();

    // ---- combo boxes and edits
    virtual void OnDrawComboDropButton(CDC* pDC, CRect rect, BOOL disabled, BOOL pressed, BOOL highlighted,
                                       CRuzaToolbarComboBoxButton* button);
    virtual void OnDrawComboBorder(CDC* pDC, CRect rect, BOOL disabled, BOOL highlighted, BOOL droppedDown,
                                   CRuzaToolbarComboBoxButton* button);
    virtual void OnFillComboInterior(CDC* pDC, CRect rect, BOOL disabled, BOOL droppedDown, BOOL highlighted,
                                     CRuzaToolbarComboBoxButton* button);
    virtual COLORREF GetComboTextColor(CRuzaToolbarComboBoxButton* button, BOOL disabled, BOOL droppedDown,
                                       BOOL highlighted);
    virtual void OnDrawEditBorder(CDC* pDC, CRect rect, CRuzaToolbarEditBoxButton* button, BOOL drawBorder,
                                  BOOL unused);
    virtual void OnDrawTearOffCaption(CDC* pDC, CRect rect, BOOL active);
    virtual void OnDrawMenuResizeBar(CDC* pDC, CRect rect, int gripperMode);
    virtual void OnDrawMenuResizeGripper(CDC* pDC, CRect rect, int gripperMode, COLORREF clr);
    virtual void OnDrawMenuScrollButton(CDC* pDC, CRect rect, BOOL scrollDown, BOOL highlighted, BOOL pressed,
                                        BOOL disabled);
    virtual HBRUSH GetComboEditColors(CRuzaToolbarComboBoxButton* button, COLORREF& clrText, COLORREF& clrBack);
    virtual BOOL IsToolbarCtlColorThemed();

    // ---- toolbar buttons and menu items
    virtual void OnFillButtonInterior(CDC* pDC, CRuzaToolbarButton* button, CRect rect, int state);
    virtual void OnDrawButtonBorder(CDC* pDC, CRuzaToolbarButton* button, CRect rect, int state);
    virtual void OnDrawMenuButtonBorder(CDC* pDC, CRuzaToolbarButton* button, CRect rect, int state,
                                        BOOL horizontal);
    virtual void OnFillHighlightedMenuItem(CDC* pDC, CRuzaToolbarButton* button, CRect rect, CBrush*& brush);
    virtual COLORREF GetHighlightedMenuItemTextColor(CRuzaToolbarButton* button);
    virtual BOOL IsHighlightWholeMenuItem();
    virtual COLORREF GetMenuItemTextColor(CRuzaToolbarMenuButton* button, BOOL highlighted, BOOL disabled);
    virtual int GetMenuArrowImageState(CRuzaToolbarMenuButton* button, BOOL highlighted, BOOL disabled);
    virtual void OnHighlightRarelyUsedMenuItems(CDC* pDC, CRect rect);
    virtual void OnFillMenuImageRect(CDC* pDC, CRuzaToolbarButton* button, CRect rect, int state);
    virtual void OnDrawMenuImageRectBorder(CDC* pDC, CRuzaToolbarButton* button, CRect rect, int state);
    virtual void OnDrawMenuCheck(CDC* pDC, CRuzaToolbarMenuButton* button, CRect rect, BOOL highlighted, BOOL radio);
    virtual void OnDrawMenuItemVertSeparator(CDC* pDC, CRuzaToolbarMenuButton* button, CRect rect,
                                             BOOL highlighted, BOOL unused);
    virtual BOOL IsCheckedMenuImageUnframed();
    virtual COLORREF GetToolbarButtonTextColor(CRuzaToolbarButton* button, int state);
    // An outlook button's label drawn into a rectangle of the DC: the
    // button text colour, moved for an enabled label until it reads on
    // what is painted under the label's corner where it would not.
    virtual COLORREF GetOutlookButtonTextColor(CDC* pDC, CRuzaToolbarButton* button, int state,
                                               const CRect& rectLabel);
    virtual BOOL IsToolbarButtonTextWhite(CRuzaToolbarButton* button, int state);
    virtual COLORREF GetImageHighlightColor();
    virtual BOOL IsToolbarRoundShape(CRuzaToolBar* bar);
    virtual BOOL IsGrayscaleImages();
    virtual double GetGrayImagesLumRatio();
    virtual COLORREF GetShadowImageBaseColor();
    virtual COLORREF GetDisabledTextColor();
    virtual COLORREF GetEditPromptColor(CWnd* edit);
    virtual int GetDockingBarCaptionExtraHeight() const;
    virtual COLORREF GetHighlightedColor(BOOL unused);

    // ---- captions, caption bar and outlook bar
    virtual void OnDrawDockingBarScrollButton(CDC* pDC, CRuzaDockingBarScrollButton* button);
    virtual COLORREF GetCaptionBarTextColor(CRuzaCaptionBar* bar);
    virtual void OnDrawCaptionBarInfoArea(CDC* pDC, CRuzaCaptionBar* bar, CRect rect);
    virtual void OnDrawCaptionBarBorder(CDC* pDC, CRuzaCaptionBar* bar, CRect rect, COLORREF clrBorder, BOOL flat);
    virtual COLORREF OnFillCaptionBarButton(CDC* pDC, CRuzaCaptionBar* bar, CRect rect, BOOL pressed,
                                            BOOL highlighted, BOOL disabled, BOOL hasDropDown, BOOL isClose);
    virtual void OnDrawCaptionBarButtonBorder(CDC* pDC, CRuzaCaptionBar* bar, CRect rect, BOOL pressed,
                                              BOOL highlighted, BOOL disabled, BOOL hasDropDown, BOOL isClose);
    virtual void OnDrawCaptionBarCloseButton(CDC* pDC, CRuzaCaptionBar* bar, CRect rect, BOOL pressed,
                                             BOOL highlighted, COLORREF clr);
    virtual BOOL IsLargeCaptionFont();
    virtual int GetCaptionBarMargin();
    virtual BOOL SpareQueryA();
    virtual int GetOutlookSplitterHeight();
    virtual void OnFillOutlookScrollButton(CDC* pDC, CRect& rect, BOOL highlighted, BOOL down, COLORREF& clrText);
    virtual void OnDrawOutlookScrollButtonBorder(CDC* pDC, CRect& rect, BOOL highlighted, BOOL pressed);
    virtual void OnDrawOutlookSplitter(CDC* pDC, CRect rect);
    virtual void OnFillOutlookCaption(CDC* pDC, CRect rect, COLORREF& clrText);
    virtual BOOL IsOutlookCaptionVisible();
    virtual void OnDrawOutlookBorder(CDC* pDC, CRect rect);

    // ---- tabs
    virtual void OnEraseTabsArea(CDC* pDC, CRect rect, const CRuzaBaseTabWnd* tabs);
    virtual void OnDrawTab(CDC* pDC, CRect rectTab, int tab, BOOL active, const CRuzaBaseTabWnd* tabs);
    virtual void OnFillTab(CDC* pDC, CRect rect, CBrush* brush, int tab, BOOL active, const CRuzaBaseTabWnd* tabs);
    virtual void OnDrawTabContent(CDC* pDC, CRect rectTab, int tab, BOOL active, const CRuzaBaseTabWnd* tabs,
                                  COLORREF clrText);
    virtual void OnDrawTabButton(CDC* pDC, CRect rect, const CRuzaBaseTabWnd* tabs, int glyph, BOOL highlighted,
                                 BOOL pressed, BOOL disabled);
    virtual void OnDrawTabCloseButton(CDC* pDC, CRect rect, const CRuzaBaseTabWnd* tabs, BOOL highlighted,
                                      BOOL pressed, BOOL disabled);
    virtual void OnDrawTabPinButton(CDC* pDC, CRect rect, const CRuzaBaseTabWnd* tabs, BOOL pinned,
                                    BOOL highlighted, BOOL pressed);
    virtual void OnFillTabButton(CDC* pDC, CRect rect, CRuzaButton* button);
    virtual void OnDrawTabButtonBorder(CDC* pDC, CRect& rect, CRuzaButton* button, UINT drawState,
                                       CRuzaTabWnd* tabs);
    // The glyph colour state of an enabled tab-window button; `state` is the
    // tab window's own choice, which this look keeps.
    virtual int GetTabButtonGlyphState(const CRuzaTabWnd* tabs, int state);
    virtual void OnDrawTabsAreaEdge(CDC* pDC, const CRuzaBaseTabWnd* tabs, BOOL verticalLine, CRect rect,
                                    CBrush* brush, CPen* pen);
    virtual void OnDrawTabsPointer(CDC* pDC, const CRuzaBaseTabWnd* tabs, CRect& rectTabs, int pointerSize,
                                   CRect* rectActiveTab);
    virtual COLORREF GetTabsPointerColor();
    virtual void GetTabFrameColors(const CRuzaBaseTabWnd* tabs, COLORREF& clrDark, COLORREF& clrBlack,
                                   COLORREF& clrHighlight, COLORREF& clrFace, COLORREF& clrDarkShadow,
                                   COLORREF& clrLight, CBrush*& brushFace, CBrush*& brushBlack);
    virtual void OnDrawTabWndBorder(CDC* pDC, const CRuzaBaseTabWnd* tabs, CRect rect, COLORREF clrFrame, CPen* pen);
    virtual BOOL OnEraseTabsFrame(CDC* pDC, CRect rect, const CRuzaBaseTabWnd* tabs);
    virtual BOOL IsTabHighlightSupported();
    virtual BOOL IsHighlightTabsAlways();
    virtual COLORREF GetTabBackColor(const CRuzaBaseTabWnd* tabs, int tab, BOOL active);
    virtual int GetTabHorzOffset(const CRuzaBaseTabWnd* tabs);
    virtual int GetTabsAreaHorzMargin(const CRuzaBaseTabWnd* tabs);
    virtual COLORREF GetActiveTabFillColor(const CRuzaBaseTabWnd* tabs);
    virtual int GetMDITabsDefaultParam();
    virtual BOOL IsTabsAreaLineDrawn();
    virtual int GetDockingTabsBorderSize();
    virtual int GetDockingTabsFrameOption();
    virtual BOOL IsDockingCaptionUpperCase();
    virtual BOOL IsDockingTabsActiveStateShown();
    virtual BOOL IsTopLevelCaptionUpperCase();
    virtual int GetTabExtraHeight(const CRuzaBaseTabWnd* tabs);
    virtual int GetTabAreaMargin(const CRuzaBaseTabWnd* tabs);
    virtual BOOL HasTabOwnColor(const CRuzaBaseTabWnd* tabs, int tab);

    // ---- customize list, mini frames, headers, lists
    virtual COLORREF OnFillCommandsListItem(CDC* pDC, CRect rect, BOOL selected);
    virtual void OnDrawMenuArrowOnCustomizeList(CDC* pDC, CRect rect, BOOL selected);
    virtual CSize GetButtonExtraBorder() const;
    virtual CSize GetCaptionButtonExtraSize() const;
    virtual COLORREF OnFillMiniFrameCaption(CDC* pDC, CRect rect, CRuzaMiniFrameWnd* frame, BOOL active);
    virtual void OnDrawMiniFrameBorder(CDC* pDC, CRuzaMiniFrameWnd* frame, CRect rectBorder, CRect rectBorderSize);
    virtual void OnDrawFloatingToolbarBorder(CDC* pDC, CRuzaBaseToolBar* bar, CRect rectBorder,
                                             CRect rectBorderSize);
    virtual COLORREF GetHeaderTextColor(CRuzaHeaderCtrl* header, BOOL pressed, BOOL highlighted);
    virtual void OnFillHeaderCtrlBackground(CRuzaHeaderCtrl* header, CDC* pDC, CRect rect);
    virtual void OnDrawHeaderCtrlBorder(CRuzaHeaderCtrl* header, CDC* pDC, CRect& rect, BOOL pressed,
                                        BOOL highlighted);
    virtual void OnDrawHeaderCtrlSortArrow(CRuzaHeaderCtrl* header, CDC* pDC, CRect& rect, BOOL ascending);
    virtual COLORREF OnFillListBox(CDC* pDC, CWnd* listBox, CRect rect);
    virtual COLORREF OnFillListBoxItem(CDC* pDC, CWnd* listBox, int item, CRect rect, BOOL focused, BOOL selected);
    virtual COLORREF OnFillComboBoxItem(CDC* pDC, CWnd* comboBox, int item, CRect rect, BOOL focused,
                                        BOOL selected);
    virtual BOOL OnDrawComboBoxText(CDC* pDC, CWnd* comboBox);
    virtual HBRUSH GetListCtrlBackgroundBrush(CWnd* list);
    virtual COLORREF GetListCtrlTextColor(CWnd* list);
    virtual COLORREF GetListCtrlSortColumnColor(CWnd* list);
    // An item's colours by its state: selected, shown with the focus (the tree
    // has it, or the item is the drop target), in a disabled tree.
    virtual COLORREF GetTreeItemBackColor(CWnd* tree, HANDLE item, BOOL selected, BOOL focused, BOOL disabled);
    virtual COLORREF GetTreeLineColor(CWnd* tree);
    virtual COLORREF GetTreeItemTextColor(CWnd* tree, HANDLE item, BOOL selected, BOOL focused, BOOL disabled);
    virtual BOOL SpareQueryB();

    // ---- tasks pane
    virtual void OnFillTasksPaneBackground(CDC* pDC, CRect rect);
    // A group's body; nothing here.
    virtual void OnFillTasksGroupInterior(CDC* pDC, CRect rect, BOOL special = FALSE) {}
    virtual void OnDrawTasksPaneGroupCaption(CDC* pDC, CRuzaTasksPaneGroup* group, BOOL highlighted = FALSE,
                                             BOOL selected = FALSE, BOOL canCollapse = FALSE);
    virtual void OnDrawTasksPaneGroupIcon(CDC* pDC, CRuzaTasksPaneGroup* group, int horzOffset, BOOL, BOOL, BOOL);
    virtual void OnDrawTasksPaneSeparator(CDC* pDC, CRuzaTasksPaneTask* task, CRect rect);
    virtual void OnDrawTasksPaneGroupFrame(CDC* pDC, CRect rect, BOOL special, BOOL noCaption);
    virtual void OnDrawTasksPaneTask(CDC* pDC, CRuzaTasksPaneTask* task, CImageList* icons, BOOL highlighted,
                                     BOOL selected);
    virtual void OnDrawTasksPaneScrollButton(CDC* pDC, CRect rect, int borderSize, int glyph, BOOL highlighted);
    virtual void OnDrawTasksPaneBorder(CDC* pDC, CRect rect);
    virtual void OnDrawTasksPaneFocusRect(CDC* pDC, CRect rect);
    virtual void OnErasePropertySheetBackground(CDC* pDC, CRuzaPropertySheet* sheet, CRect rect);
    virtual void OnDrawDockingSlider(CDC* pDC, CRuzaSlider* slider, CRect rect, BOOL drawEdge);
    virtual void OnDrawExpandingBox(CDC* pDC, CRect rect, BOOL expanded, COLORREF clrFrame);
    virtual int GetAuxiliaryMetric();

    // ---- item list and small controls
    virtual COLORREF OnFillItemListBackground(CDC* pDC, CRuzaItemListCtrl* list, CRect rect, COLORREF& clrBack);
    virtual void OnFillItemListGroup(CDC* pDC, CRuzaItemListCtrl* list, CRect rect);
    virtual COLORREF OnFillItemListItemName(CDC* pDC, CRuzaItemListCtrl* list, CRect rect, BOOL selected,
                                            BOOL enabled);
    virtual COLORREF GetItemListGroupColor(CRuzaItemListCtrl* list);
    virtual COLORREF GetItemListLineColor(CRuzaItemListCtrl* list);
    virtual COLORREF GetItemListDisabledTextColor(CRuzaItemListCtrl* list);
    virtual COLORREF GetItemListAccentColor(CRuzaItemListCtrl* list);
    virtual COLORREF GetItemListLinkColor(CRuzaItemListCtrl* list);
    virtual void OnDrawItemListButton(CDC* pDC, CRuzaItemListCtrl* list, CRect rect, BOOL highlighted,
                                      BOOL pressed);
    virtual COLORREF OnDrawItemListThemedButton(CDC* pDC, CRuzaItemListCtrl* list, CRect rect, BOOL disabled,
                                                BOOL pressed, BOOL highlighted);
    virtual COLORREF OnFillItemListDescription(CDC* pDC, CRuzaItemListCtrl* list, CRect rect);
    virtual COLORREF OnFillItemListCommands(CDC* pDC, CRuzaItemListCtrl* list, CRect rect);
    virtual void OnDrawItemListMarker(CDC* pDC, CRuzaItemListCtrl* list, CRect rect, BOOL expanded);
    virtual void OnDrawAuxSunkenFrame(CDC* pDC, CWnd* owner, CRect rect);
    virtual void OnDrawAuxRaisedFrame(CDC* pDC, CWnd* owner, CRect rect);
    virtual void OnFillAuxBackground(CDC* pDC, CWnd* owner, CRect rect);
    virtual COLORREF OnFillAuxCaption(CDC* pDC, CRect rect);
    virtual void OnDrawDateTimeDropButton(CDC* pDC, CRect rect, BOOL disabled, BOOL pressed, BOOL highlighted,
                                          CRuzaDateTimeCtrl* owner);
    virtual void GetCalendarColors(CWnd* calendar, RUZA_CALENDAR_PALETTE& colors);
    virtual CSize GetCheckRadioDefaultSize();
    virtual void OnDrawCheckBox(CDC* pDC, CRect rect, BOOL highlighted, BOOL checked, BOOL enabled);
    virtual void OnDrawCheckBoxEx(CDC* pDC, CRect rect, int state, BOOL highlighted, BOOL pressed, BOOL enabled);
    virtual void OnDrawRadioButton(CDC* pDC, CRect rect, BOOL on, BOOL highlighted, BOOL pressed, BOOL enabled);
    virtual void OnDrawControlBorder(CDC* pDC, CRect rect, CWnd* control, BOOL onGlass);
    virtual void OnDrawControlNcBorder(CWnd* control);
    virtual void OnDrawCalculatorBorder(CDC* pDC, CRect rect, CWnd* control, BOOL onGlass);
    virtual void OnDrawCalculatorNcBorder(CWnd* control);
    virtual CSize GetPinButtonSize(BOOL pinned);
    virtual void OnDrawPinButton(CDC* pDC, const CRect& rect, BOOL pinned, BOOL highlighted, BOOL, BOOL,
                                 BOOL onDarkBackground);
    virtual BOOL IsAutoHideButtonIconReserved();
    virtual void OnFillAutoHideButton(CDC* pDC, CRect rect, CRuzaAutoHideButton* button);
    virtual void OnDrawAutoHideButtonBorder(CDC* pDC, CRect rect, CRect rectBorderSize,
                                            CRuzaAutoHideButton* button);
    virtual COLORREF GetAutoHideButtonTextColor(CRuzaAutoHideButton* button);
    virtual COLORREF GetAutoHideButtonBorderColor(CRuzaAutoHideButton* button);
    virtual int GetAutoHideButtonExtraSize();
    virtual BOOL OnFillCalculatorButton(CDC* pDC, CRect rect, CRuzaToolbarButton* button, int state, UINT command,
                                        CRuzaCalculator* calculator);
    virtual BOOL OnDrawCalculatorDisplay(CDC* pDC, CRect rect, const CString&, BOOL, CRuzaCalculator*);
    virtual COLORREF GetCalculatorButtonTextColor(BOOL userCommand, UINT command);
    virtual COLORREF GetCalculatorDisplayTextColor();
    virtual BOOL OnDrawBrowseButton(CDC* pDC, CRect rect, CRuzaEdit* edit, int state, COLORREF& clrText);
    virtual void OnDrawClearButton(CDC* pDC, CRuzaButton* button, CRect rect);
    virtual HBRUSH GetEditBackgroundBrush(CWnd* edit);
    virtual COLORREF GetEditTextColor(CWnd* edit);
    virtual void OnDrawSpinButtons(CDC* pDC, CRect rect, int state, BOOL horizontal, CRuzaSpinButtonCtrl* spin);
    virtual void OnDrawAppBarBorder(CDC* pDC, CRuzaAppBarWnd* appBar, CRect rectBorder, CRect rectBorderSize);
    virtual void OnDrawAppBarCaption(CDC* pDC, CRuzaAppBarWnd* appBar, CRect rectCaption, CString caption);
    virtual BOOL OnDrawPushButtonWinXP(CDC* pDC, CRect rect, CRuzaButton* button, UINT state);
    virtual BOOL OnDrawComboDropButtonWinXP(CDC* pDC, CRect rect, BOOL disabled, BOOL pressed, BOOL highlighted);
    virtual BOOL OnDrawComboBorderWinXP(CDC* pDC, CRect rect, BOOL disabled, BOOL highlighted, BOOL droppedDown);

    // ---- auxiliary drawing, smart docking
    virtual BOOL OnDrawAuxCheckedFrame(CDC* pDC, CRect rect, CRuzaButton* element);
    virtual BOOL OnDrawAuxButtonBorder(CDC* pDC, CRect* rect, CRuzaButton* element);
    virtual COLORREF GetAuxTextColor(CWnd* control);
    virtual COLORREF GetSmartDockingMarkerColors(COLORREF& clrFace, COLORREF& clrShadow);
    virtual COLORREF GetSmartDockingHighlightColor();
    virtual int GetSmartDockingTheme();
    virtual void OnFillAuxButton(CDC* pDC, CRect rect);
    virtual void OnDrawAuxDoubleFrame(CDC* pDC, CRect rect);
    virtual void OnDrawAuxRoundFrame(CDC* pDC, CRect rect, int corner);
    virtual COLORREF OnFillAuxCheckedButton(CDC* pDC, CRect rect, CRuzaButton* element);
    virtual COLORREF GetAuxCaptionTextColor(CRuzaToolbarButton* element, BOOL);
    virtual COLORREF GetAuxHotColor(CRuzaToolbarButton* element, BOOL hovered);
    virtual void OnDrawAuxParentBackground(CDC* pDC, CRect rect, CWnd* wnd);
    virtual void OnDrawAuxPressedFrame(CDC* pDC, CRect rect, CRuzaButton* element);
    virtual BOOL SpareQueryC();
    virtual COLORREF GetSelectedItemColor(CWnd* control, BOOL focused);
    virtual COLORREF GetSelectedItemTextColor(CWnd* control, BOOL focused);
    virtual COLORREF SpareQueryD();
    virtual HBRUSH GetAuxWindowBrush(CWnd* wnd);
    virtual COLORREF GetAuxWindowTextColor(CWnd* wnd);
    virtual COLORREF SpareQueryE();
    virtual COLORREF SpareQueryF();
    virtual COLORREF GetAuxGrayColor();
    virtual BOOL SpareQueryG();
    virtual void OnFillAuxLightBackground(CDC* pDC, CWnd* owner, CRect rect);

    // ---- planner
    virtual COLORREF OnFillPlannerCaption(CDC* pDC, CRuzaPlannerView* view, CRect rect, BOOL today, BOOL selected,
                                          BOOL noBottomLine = FALSE, BOOL horizontal = TRUE);
    virtual void OnDrawPlannerCaptionText(CDC* pDC, CRuzaPlannerView* view, CRect rect, const CString& text,
                                          COLORREF clrText, int alignment = 0, BOOL highlight = FALSE);
    virtual void OnDrawAppointment(CDC* pDC, CRuzaPlannerView* view, CRect rect, BOOL workingTime);
    virtual void GetAppointmentColors(CRuzaPlannerView* view, BOOL selected, BOOL keepOwnColors, DWORD drawFlags,
                                      COLORREF& clrFill, COLORREF& clrFill2, COLORREF& clrFrame,
                                      COLORREF& clrFrame2, COLORREF& clrText);
    // The text colour of one drawn appointment piece: the appointment for a
    // selected piece, NULL otherwise; notMultiDay for a piece of a timed
    // appointment within one day; the view's drawing flags. The base keeps
    // the appointment's own colour (0xFF000000).
    virtual COLORREF GetAppointmentTextColor(CRuzaPlannerView* view, CRuzaAppointment* appointment, BOOL notMultiDay,
                                             DWORD drawFlags);
    virtual COLORREF GetPlannerHourLineColor(CRuzaPlannerView* view, BOOL workingTime, BOOL fullHour);
    virtual COLORREF OnFillPlannerTimeBar(CDC* pDC, CRuzaPlannerView* view, CRect rect, COLORREF& clrLine);
    virtual void OnFillPlannerHeader(CDC* pDC, CRuzaPlannerView* view, CRect rect);
    virtual void OnFillPlannerWeekBar(CDC* pDC, CRuzaPlannerView* view, CRect rect);
    virtual DWORD GetPlannerDrawFlags() const;
    virtual int GetPlannerCaptionExtraHeight() const;
    virtual COLORREF GetPlannerDefaultItemColor() const;
    virtual void OnFillPlannerHeaderItem(CDC* pDC, CRuzaPlannerView* view, CRect rect);
    virtual void OnDrawPlannerHeaderItemBorder(CDC* pDC, CRuzaPlannerView* view, CRect rect);
    virtual void OnFillPlannerShadowArea(CDC* pDC, CRuzaPlannerView* view, CRect rect);
    // Fills a day view's area (the base: with the window brush when
    // selected); the today flag is for looks that mark today.
    virtual void OnFillPlannerWindowArea(CDC* pDC, CRuzaPlannerView* view, CRect rect, BOOL today, BOOL selected);
    virtual COLORREF GetPlannerSelectionColor(CRuzaPlannerView* view);
    virtual COLORREF GetPlannerGridLineColor(CRuzaPlannerView* view);
    // Before a view fills its cells: the day drawn is today's, selected.
    // The base clears its two planner drawing values.
    virtual void OnBeginPlannerDraw(CDC* pDC, CRuzaPlannerView* view, BOOL today = FALSE, BOOL selected = FALSE);
    virtual void SetPlannerDrawOption(int option);

    // ---- grid
    virtual void OnFillGridBackground(CDC* pDC, CRect rect);
    virtual void OnDrawGridExpandingBox(CDC* pDC, CRect rect, BOOL opened, COLORREF clr);
    virtual void OnFillGridRowHeaderBackground(CRuzaGridCtrl* grid, CDC* pDC, CRect rect);
    virtual BOOL OnDrawGridHeaderItemBorder(CRuzaGridCtrl* grid, CDC* pDC, CRect rect, BOOL pressed);
    virtual void OnFillGridHeaderBackground(CRuzaGridCtrl* grid, CDC* pDC, CRect rect);
    virtual BOOL OnDrawGridRowHeaderItemBorder(CRuzaGridCtrl* grid, CDC* pDC, CRect rect, BOOL pressed);
    virtual void OnFillGridSelectAllAreaBackground(CRuzaGridCtrl* grid, CDC* pDC, CRect rect, BOOL pressed);
    virtual void OnDrawGridSelectAllAreaMarker(CRuzaGridCtrl* grid, CDC* pDC, CRect rect, BOOL, BOOL);
    virtual BOOL OnDrawGridSelectAllAreaBorder(CRuzaGridCtrl* grid, CDC* pDC, CRect rect, BOOL pressed);
    virtual void OnDrawGridHeaderSortArrow(CRuzaGridCtrl* grid, CDC* pDC, CRect rect, BOOL ascending);
    virtual COLORREF OnFillGridGroupByBoxBackground(CDC* pDC, CRect rect);
    virtual COLORREF OnFillGridGroupByBoxTitleBackground(CDC* pDC, CRect rect);
    virtual COLORREF GetGridGroupByBoxLineColor() const;
    virtual void OnFillGridHeaderItem(CRuzaGridCtrl* grid, CDC* pDC, CRect rect);
    virtual COLORREF GetGridLeftOffsetColor(CRuzaGridCtrl* grid);
    virtual COLORREF GetGridAlternateRowColor(CRuzaGridCtrl* grid);
    virtual void OnFillGridEmptyArea(CRuzaGridCtrl* grid, CDC* pDC, CRect rect);
    virtual BOOL IsGridGroupUnderlined() const;
    virtual void OnFillGridLine(CRuzaGridCtrl* grid, CDC* pDC, CRect rect);
    virtual COLORREF OnFillGridGroupRow(CRuzaGridCtrl* grid, CDC* pDC, CRect rect, BOOL selected);
    // alternateRow: a grid item passes whether its column is sorted here
    // (the item's contract names the flag so); the look fills an alternate
    // row by it.
    virtual COLORREF OnFillGridItemSelection(CRuzaGridCtrl* grid, CDC* pDC, CRect rect, BOOL selected,
                                             BOOL currentCell, BOOL alternateRow);
    virtual void OnDrawGridHeaderMenuButton(CRuzaGridCtrl* grid, CDC* pDC, CRect rect, BOOL highlighted,
                                            BOOL pressed, BOOL disabled);
    virtual void OnDrawGridSelectionBorder(CRuzaGridCtrl* grid, CDC* pDC, CRect rect);
    virtual COLORREF OnFillGridCaptionRow(CRuzaGridCtrl* grid, CDC* pDC, CRect rect);
    virtual CBrush* GetGridCaptionBrush(CRuzaGridCtrl* grid);
    virtual void OnDrawGridDataBar(CRuzaGridItem* item, CDC* pDC, CRect rect);
    virtual void GetGridColorScaleColors(CRuzaGridItem* item, COLORREF& clrLow, COLORREF& clrMid,
                                        COLORREF& clrHigh);
    virtual BOOL OnSetGridColorTheme(CRuzaGridCtrl* grid, RUZA_GRID_COLOR_DATA& data);
    virtual COLORREF OnDrawGridColumnChooserItem(CRuzaGridCtrl* grid, CDC* pDC, CRect rect, BOOL selected);
    virtual BOOL SpareQueryH();
    virtual COLORREF GetAuxLightColor();
    virtual COLORREF OnFillAuxGroupRow(CRuzaGridCtrl* grid, CDC* pDC, CRect rect, BOOL selected, BOOL);
    virtual COLORREF GetAuxItemColors(CWnd* owner, RUZA_PLANNER_COLORS& colors, COLORREF clrBase);
    virtual void OnFillAuxSolidRect(CWnd* owner, CDC* pDC, const CRect& rect, COLORREF clr);
    virtual void OnFillAuxSolidRectByFlag(CWnd* owner, CDC* pDC, const CRect& rect, COLORREF clrOn,
                                          COLORREF clrOff, BOOL flag);
    virtual void OnDrawAuxRaisedBox(CWnd* owner, CDC* pDC, CRect* rect);
    virtual void OnDrawAuxItemText(CWnd* owner, CDC* pDC, CRuzaToolbarButton* item, CString* text, BOOL hot);
    virtual COLORREF GetAuxItemTextColor(BOOL hot);
    // The fraction (0 to 1) is where a look that splits the fill splits it.
    virtual void OnFillAuxSolidRect2(CWnd* owner, CDC* pDC, const CRect& rect, COLORREF clr,
                                     double fraction = 1.0);
    virtual COLORREF OnFillAuxWindowArea(CDC* pDC, CWnd* wnd, CRect rect);
    virtual void OnFillAuxBar(CDC* pDC, CWnd* owner, CRuzaToolbarButton* item, CRect rect, int kind,
                              COLORREF clr);
    virtual void OnDrawAuxBarText(CDC* pDC, CWnd* owner, CRuzaToolbarButton* item, CRect rect, int kind,
                                  COLORREF clr);
    virtual void OnFillAuxBarEdge(CDC* pDC, CWnd* owner, CRuzaToolbarButton* item, CRect rect, int kind,
                                  COLORREF clr);
    virtual void OnDrawAuxArrowHead(CDC* pDC, CWnd* owner, CRuzaToolbarButton* item, CRect rect, int direction,
                                    COLORREF clr);
    virtual void OnFillAuxBarSpecial(CDC* pDC, CWnd* owner, CRect rect, int kind, COLORREF clr);
    virtual void OnDrawAuxArrowDots(CDC* pDC, CWnd* owner, CRect rect, int direction, COLORREF clr);

    // ---- frames and dialogs
    virtual BOOL IsOwnerDrawCaption();
    virtual BOOL OnSetWindowRegion(CWnd* frame, CSize sizeWindow);
    virtual void OnActivateApp(CWnd* wnd, BOOL active);
    virtual BOOL OnNcPaint(CWnd* wnd, const CObList& captionButtons, CRect rectRedraw);
    virtual BOOL OnNcActivate(CWnd* wnd, BOOL active);
    virtual CSize GetNcCaptionButtonSize(BOOL small);
    virtual BOOL OnLayoutCaptionButtons(CWnd* wnd, CObList& captionButtons, CRect caption);
    virtual BOOL OnFillDialogBackground(CDC* pDC, CWnd* dialog, CRect rect);
    virtual CBrush* GetDialogBackgroundBrush(CWnd* dialog);
    virtual void OnDrawDialogSizeBox(CDC* pDC, CWnd* dialog, CRect rect);
    virtual void OnFillContentBackground(CDC* pDC, CRect rect);
    virtual void OnDrawAuxLinedArea(CDC* pDC, CWnd* wnd, CRect rect);
    virtual CBrush* GetAuxAreaBrush(CWnd* wnd, COLORREF* clrLine = NULL);
    virtual CFont* GetNcCaptionTextFont();
    virtual COLORREF GetNcCaptionTextColor(BOOL active, BOOL);

    // ---- ribbon
    virtual BOOL IsRibbonScenicLook();
    virtual BOOL SpareQueryI();
    virtual COLORREF OnDrawRibbonHorzLine(CDC* pDC, CRuzaBaseRibbonElement* element, CRect rect);
    virtual void OnFillRibbonMainButton(CDC* pDC, CRuzaRibbonMainButton* button);
    // The colour OnFillRibbonMainButton gives a point of the scenic
    // button, CLR_INVALID where the look cannot tell.
    virtual COLORREF GetRibbonScenicMainButtonFill(CRuzaRibbonMainButton* button, CPoint point);
    // The scenic button's text colour: white where white stands out from
    // the fill beside the text (either end of the button's middle row) at
    // least as well as the bar's text does, else the bar's text. A fill the
    // look cannot tell counts as dark.
    virtual COLORREF GetRibbonScenicMainButtonTextColor(CRuzaRibbonMainButton* button);
    // The round face OnFillRibbonMainButton draws for the button in rect,
    // inside its rim: the application image lies on it.
    virtual CRect GetRibbonMainButtonFace(CRuzaRibbonMainButton* button, CRect rect);
    virtual void OnDrawRibbonCategory(CDC* pDC, CRuzaRibbonCategory* category, CRect rectCategory);
    virtual void OnDrawRibbonCategoryScroll(CDC* pDC, CRuzaRibbonCategoryScroll* scroll);
    virtual COLORREF OnDrawRibbonCategoryTab(CDC* pDC, CRuzaRibbonTab* tab, BOOL active);
    virtual COLORREF OnDrawRibbonPanel(CDC* pDC, CRuzaRibbonPanel* panel, CRect rectPanel, CRect rectCaption);
    virtual void OnDrawRibbonPanelCaption(CDC* pDC, CRuzaRibbonPanel* panel, CRect rectCaption);
    virtual COLORREF OnFillRibbonPanelCaption(CDC* pDC, CRuzaRibbonPanel* panel, CRect rectCaption);
    virtual void OnDrawRibbonLaunchButton(CDC* pDC, CRuzaRibbonLaunchButton* button, CRuzaRibbonPanel* panel);
    virtual void OnDrawRibbonDefaultPaneButton(CDC* pDC, CRuzaRibbonButton* button);
    virtual void OnDrawRibbonDefaultPaneButtonContent(CDC* pDC, CRuzaRibbonButton* button);
    virtual void OnDrawRibbonDefaultPaneButtonIndicator(CDC* pDC, CRuzaRibbonButton* button, CRect rect,
                                                        BOOL selected, BOOL highlighted);
    virtual COLORREF OnFillRibbonButton(CDC* pDC, CRuzaRibbonButton* button);
    virtual COLORREF OnFillRibbonRecentFileButton(CDC* pDC, CRuzaRibbonButton* button, BOOL* darkText);
    virtual void SpareDrawA();
    virtual COLORREF GetRibbonEditBackgroundColor(CRuzaRibbonEdit* edit, BOOL highlighted, BOOL, BOOL disabled);
    virtual COLORREF GetRibbonEditTextColor(CRuzaRibbonEdit* edit, BOOL, BOOL disabled);
    virtual void OnDrawRibbonButtonBorder(CDC* pDC, CRuzaRibbonButton* button);
    virtual void OnDrawRibbonRecentFileButtonBorder(CDC* pDC, CRuzaRibbonButton* button);
    virtual void OnDrawRibbonMenuCheckFrame(CDC* pDC, CRuzaRibbonButton* button, CRect rect);
    virtual COLORREF OnFillRibbonMenuButton(CDC* pDC, CRuzaRibbonButton* button);
    virtual void OnDrawRibbonMenuButtonBorder(CDC* pDC, CRuzaRibbonButton* button);
    virtual void OnDrawRibbonCaption(CDC* pDC, CRuzaRibbonBar* bar, CRect rectCaption, CRect rectText);
    virtual int GetRibbonQuickAccessToolbarMargin();
    virtual int GetRibbonQuickAccessToolbarImage();
    virtual COLORREF GetRibbonHighlightedTextColor(BOOL disabled);
    virtual COLORREF GetRibbonNormalTextColor(BOOL disabled);
    virtual void OnDrawRibbonCaptionButton(CDC* pDC, CRuzaRibbonCaptionButton* button);
    virtual COLORREF OnDrawRibbonButtonsGroup(CDC* pDC, CRuzaRibbonButtonsGroup* group, CRect rectGroup);
    virtual void OnDrawDefaultRibbonImage(CDC* pDC, CRect rectImage, BOOL disabled = FALSE, BOOL pressed = FALSE,
                                          BOOL highlighted = FALSE);
    virtual void OnDrawRibbonMainPanelBorder(CDC* pDC, CRuzaRibbonMainPanel* panel, CRect rect);
    virtual void OnFillRibbonMainPanelMenu(CDC* pDC, CRuzaRibbonPanelMenu* menu, CRect rect);
    virtual void OnFillRibbonMainPanelButtonsArea(CDC* pDC, CRuzaRibbonMainPanel* panel, CRect rect);
    virtual void OnDrawRibbonLabel(CDC* pDC, CRuzaBaseRibbonElement* label, CRect rect);
    virtual void OnDrawRibbonPaletteIcon(CDC* pDC, CRuzaRibbonPaletteIcon* icon);
    virtual void OnDrawRibbonPaletteIconGlyph(CDC* pDC, CRuzaRibbonPaletteIcon* icon, int glyph, CRect rect);
    virtual void OnDrawRibbonPaletteBorder(CDC* pDC, CRuzaRibbonPaletteButton* palette, CRect rect);
    virtual COLORREF GetRibbonContextCategoryColor(int context);
    virtual COLORREF OnDrawRibbonContextCategoryCaption(CDC* pDC, CRuzaRibbonContextCaption* caption);
    virtual void OnDrawRibbonContextCategoryText(CDC* pDC, CRuzaRibbonContextCaption* caption, CString& text,
                                                 CRect rect, BOOL onGlass, BOOL lightText);
    virtual COLORREF OnDrawRibbonContextCategoryTab(CDC* pDC, int context, CRuzaRibbonTab* tab);
    virtual void GetRibbonSliderColors(CZOROZevuziRlider* slider, BOOL highlighted, BOOL pressed, BOOL disabled,
                                       COLORREF& clrLine, COLORREF& clrFill);
    virtual void OnDrawRibbonSliderZoomButton(CDC* pDC, CZOROZevuziRlider* slider, CRect rect, BOOL zoomOut,
                                              BOOL highlighted, BOOL pressed, BOOL disabled);
    virtual void OnDrawRibbonSliderChannel(CDC* pDC, CZOROZevuziRlider* slider, CRect rect);
    virtual void OnDrawRibbonSliderThumb(CDC* pDC, CZOROZevuziRlider* slider, CRect rect, BOOL highlighted,
                                         BOOL pressed, BOOL disabled);
    virtual void OnDrawRibbonProgressBar(CDC* pDC, CRuzaRibbonProgressBar* progress, CRect rectBar,
                                         CRect rectChunk, BOOL infinite);
    virtual void OnFillRibbonMenuFrame(CDC* pDC, CRuzaRibbonPanelMenu* menu, CRect rect);
    virtual void OnFillRibbonMenuArea(CDC* pDC, CRuzaRibbonPanelMenu* menu, CRect rect);
    // The border of a ribbon popup; the base look: the menu border size.
    virtual int GetRibbonPanelMenuShadowDepth(CRuzaPopupMenu* popup);
    virtual void OnDrawRibbonSeparator(CDC* pDC, CZOROZevuziReparator* separator, CRect rect);
    virtual BOOL IsLayeredRibbonKeyTip() const;
    virtual void OnDrawRibbonKeyTip(CDC* pDC, CRuzaBaseRibbonElement* element, CRect rect, CString text);
    virtual void OnDrawRibbonCheckBoxMark(CDC* pDC, CRuzaBaseRibbonElement* element, CRect rect, BOOL, BOOL);
    virtual void OnDrawRibbonRadioMark(CDC* pDC, CRuzaBaseRibbonElement* element, CRect rect, BOOL, BOOL);
    virtual COLORREF GetRibbonLinkTextColor(CRuzaBaseRibbonElement* link);
    virtual COLORREF GetRibbonAuxTextColor();
    virtual void OnDrawRibbonColorPaletteBox(CDC* pDC, CRuzaRibbonColorButton* button, CRuzaRibbonPaletteIcon* icon,
                                             COLORREF clr, CRect rect, BOOL drawTopEdge, BOOL drawBottomEdge,
                                             BOOL highlighted, BOOL checked, BOOL disabled);
    virtual int GetRibbonPanelMargin(CRuzaRibbonCategory* category);
    virtual int GetRibbonTabsExtraHeight();
    virtual BOOL IsRibbonMainButtonExtended();
    virtual BOOL IsRibbonMinimizeButtonAlt();
    virtual void OnDrawRibbonMinimizeButtonImage(CDC* pDC, CRuzaBaseRibbonElement* button, BOOL minimized);
    virtual CSize GetRibbonMinimizeButtonImageSize();
    virtual int GetRibbonElementExtraMargin();
    virtual int GetRibbonPanelLayoutOption();
    virtual void OnDrawRibbonPanelSeparatorEx(CDC* pDC, CRect rect);
    virtual int GetRibbonAuxMetric();
    virtual void OnFillRibbonAuxArea(CDC* pDC, CRect rect);
    virtual BOOL IsRibbonMainButtonExtendedInCaption();
    virtual COLORREF GetStaticTextColor();
    virtual BOOL IsContentBackgroundWhite();
    virtual CFont* GetRibbonButtonTextFont();
    virtual void SetRibbonStyleOption(COLORREF clrOption);
    virtual void OnDrawRibbonBarBackground(CDC* pDC, CRuzaRibbonBar* bar, CRect rect);
    virtual void OnDrawRibbonButtonGlyph(CDC* pDC, CRuzaBaseRibbonElement* element, int glyph, const CRect& rect);
    virtual void SpareDrawB();

    // ---- glass, workspace, tooltips, scroll bars, groups, sliders
    virtual BOOL OnDrawTextOnGlass(CDC* pDC, CString text, CRect rect, DWORD flags, int glowSize = 0,
                                   COLORREF clr = (COLORREF)-1);
    virtual BOOL OnEraseWorkspaceArea(CDC* pDC, CRect rect, CWnd* wnd);
    virtual BOOL GetToolTipParams(CRuzaToolTipParams& params, UINT kind = (UINT)-1);
    virtual void OnFillToolTip(CDC* pDC, CRuzaToolTipCtrl* tooltip, CRect rect, COLORREF& clrText,
                               COLORREF& clrBorder);
    virtual CSize GetToolTipBorderSize(CRuzaToolTipCtrl* tooltip);
    virtual BOOL IsOwnerDrawScrollBar() const;
    virtual void OnDrawScrollBarThumb(CDC* pDC, CWnd* scrollBar, CRect rect, BOOL horizontal, BOOL highlighted,
                                      BOOL pressed, BOOL disabled);
    virtual void OnDrawScrollBarButton(CDC* pDC, CWnd* scrollBar, CRect rect, BOOL horizontal, BOOL highlighted,
                                       BOOL pressed, BOOL first, BOOL disabled);
    virtual void OnFillScrollBarBackground(CDC* pDC, CWnd* scrollBar, CRect rect, BOOL horizontal,
                                           BOOL highlighted, BOOL pressed, BOOL first, BOOL disabled);
    virtual BOOL OnDrawPushButton(CDC* pDC, CRect rect, CRuzaButton* button, COLORREF& clrText);
    virtual BOOL IsButtonFocusRectVisible(CRuzaButton* button);
    virtual COLORREF GetURLLinkColor(CWnd* link, BOOL hovered);
    virtual void OnDrawGroup(CDC* pDC, CRuzaGroup* group, CRect rect, const CString& text);
    virtual BOOL IsStaticFrameThemed();
    virtual void OnDrawStaticFrame(CDC* pDC, CRuzaStatic* frame, CRect rect, BOOL horizontal);
    virtual void OnDrawSliderChannel(CDC* pDC, CRuzaSliderCtrl* slider, BOOL vertical, CRect rect, BOOL onGlass);
    virtual void OnDrawSliderThumb(CDC* pDC, CRuzaSliderCtrl* slider, CRect rect, BOOL highlighted, BOOL pressed,
                                   BOOL disabled, BOOL vertical, BOOL ticksLeftTop, BOOL ticksRightBottom,
                                   BOOL onGlass);
    virtual void OnDrawSliderTic(CDC* pDC, CRuzaSliderCtrl* slider, CRect rect, BOOL vertical, BOOL leftTop,
                                 BOOL onGlass);
    virtual void OnDrawSliderSelectionMarker(CDC* pDC, CRuzaSliderCtrl* slider, CRect rect, BOOL first, BOOL,
                                             BOOL vertical, BOOL onGlass);
    virtual UINT GetPropertySheetNavImageId(BOOL large);
    virtual UINT GetPropertySheetNavImageIdAlt(BOOL large);

    // ---- menus
    virtual int GetMenuImageMargin() const;
    virtual COLORREF GetPopupShadowColor() const;
    virtual COLORREF GetFrameShadowColor(BOOL active) const;
    virtual CRect GetMenuItemHighlightMargins() const;
    virtual BOOL GetSubMenuOffset() const;
    virtual BOOL IsCustomizeFlag4Allowed() const;
    virtual int GetToolbarCustomizeButtonMargin() const;
    // The glyph variant (of the menu glyphs) for a toolbar customize
    // button's arrow and chevron: white where the button's text is near
    // white, the bar's text while customizing.
    virtual int GetToolbarCustomizeGlyphState(CRuzaToolbarButton* button, BOOL customizeMode);
    // TRUE where this look's fill of a toolbar's customize button paints
    // the button's arrow and chevron itself: the button then draws none.
    virtual BOOL IsToolbarCustomizeGlyphsFilled(const CRuzaToolbarButton* button);
    // The glyph variant for the outlook pane's chevron button in a state
    // (0 normal, 1 dropped, 2 hot): light on light text, else dark.
    virtual int GetOutlookCustomizeGlyphState(CRuzaToolbarButton* button, int state);
    virtual BOOL IsOffsetPressedButton() const;
    virtual BOOL IsRedrawMenuParentButton() const;
    virtual int GetMenuShadowDepth() const;
    virtual int GetShowAllMenuItemsHeight(CDC* pDC, const CSize& sizeDefault);
    virtual void OnDrawShowAllMenuItems(CDC* pDC, CRect rect, int state);
    virtual BOOL IsEmbossDisabledButtonText() const;

    // ---- the switches below as widgets read them
    BOOL IsMenuFlatLook() const { return m_bMenuFlatLook; }
    BOOL IsShadowHighlightedImage() const { return m_bShadowHighlightedImage; }
    BOOL IsEmbossDisabledImage() const { return m_bEmbossDisabledImage; }
    BOOL IsFadeInactiveImage() const { return m_bFadeInactiveImage; }
    BOOL IsMarkCheckedMenuImages() const { return m_bMarkCheckedMenuImages; }
    // The depth of a popup menu's shadow (GetMenuShadowDepth answers the
    // menu border size).
    int GetMenuShadowSize() const { return m_nMenuShadowDepth; }
    int GetMenuBorderSize() const { return m_nMenuBorderSize; }
    // The colour SetRibbonStyleOption gave; -1 when none was.
    COLORREF GetRibbonStyleOption() const { return m_clrRibbonStyleOption; }
    // The tasks pane defaults.
    int GetTasksVertMargin() const { return m_nVertMargin; }
    int GetTasksHorzMargin() const { return m_nHorzMargin; }
    int GetTasksGroupVertOffset() const { return m_nGroupVertOffset; }
    int GetTasksGroupCaptionHeight() const { return m_nGroupCaptionHeight; }
    int GetTasksGroupCaptionHorzOffset() const { return m_nGroupCaptionHorzOffset; }
    int GetTasksGroupCaptionVertOffset() const { return m_nGroupCaptionVertOffset; }
    int GetTasksHorzOffset() const { return m_nTasksHorzOffset; }
    int GetTasksIconHorzOffset() const { return m_nTasksIconHorzOffset; }
    int GetTasksIconVertOffset() const { return m_nTasksIconVertOffset; }
    int GetTaskIconOffset() const { return m_nTaskIconOffset; }
    int GetTaskSpacing() const { return m_nTaskSpacing; }

    // ---- fields read and rewritten by the derived looks
    BOOL m_bLook2000;  // flat look
    int m_nMenuShadowDepth;
    BOOL m_bMenuFlatLook;
    BOOL m_bShadowHighlightedImage;
    BOOL m_bEmbossDisabledImage;
    BOOL m_bFadeInactiveImage;
    BOOL m_bEnableToolbarButtonFill;  // fill all checked buttons
    BOOL m_bMarkCheckedMenuImages;
    BOOL m_bIsTemporary;
    // Tasks pane defaults, used where a pane's own value is -1.
    int m_nVertMargin;
    int m_nHorzMargin;
    int m_nGroupVertOffset;
    int m_nGroupCaptionHeight;
    int m_nGroupCaptionHorzOffset;
    int m_nGroupCaptionVertOffset;
    int m_nTasksHorzOffset;
    int m_nTasksIconHorzOffset;  // vertical spacing between tasks
    int m_nTasksIconVertOffset;  // tasks horizontal inset
    int m_nTaskIconOffset;
    int m_nTaskSpacing;
    BOOL m_bActiveCaptions;  // tasks pane flag
    COLORREF m_clrGroupText;
    BOOL m_bRedrawMenuParentButton;
    int m_nMenuBorderSize;
    BOOL m_bAlwaysFillTab;  // fill plain tabs
    BOOL m_b3DTabWideBorder;  // shaded tab edges
    int m_nAuxiliaryMetric;
    COLORREF m_clrPopupShadow;
    COLORREF m_clrFrameShadowActive;
    COLORREF m_clrFrameShadowInactive;
    COLORREF m_clrPlannerDefaultItem;
    COLORREF m_clrPlannerHourLine;
    CBrush m_brAppointmentPattern;
    CBrush m_brAuxArea;
    int m_nPlannerDrawState[2];
    int m_nPlannerDrawOption;
    CPoint m_ptRibbonImageOffset;
    COLORREF m_clrSelectedFocused;
    COLORREF m_clrSelectedTextFocused;
    COLORREF m_clrSelectedUnfocused;
    COLORREF m_clrSelectedTextUnfocused;
    COLORREF m_clrRibbonStyleOption;  // -1: not set
    BOOL m_bRibbonTabOption;
    int m_nCurrDrawedTab;
    double m_dblGrayScaleLumRatio;
    COLORREF m_clrSliderTic;
    COLORREF m_clrSliderMarker;

protected:
    // The activation the Office looks track for frames.
    CMap<HWND, HWND, BOOL, BOOL> m_ActivateFlag;
    BOOL m_bAutoDestroy;  // created on demand

    // ---- the steps of OnDrawTab, in their order; a later look overrides a
    // step. They follow the operations above and take no part in their order.
    // The shape for the tab's style; FALSE when nothing of the tab shows.
    virtual BOOL DrawTabShape(CDC* pDC, RUZA_TAB_DRAW_DATA& draw);
    virtual void DrawFlatTabShape(CDC* pDC, RUZA_TAB_DRAW_DATA& draw);
    virtual void DrawRoundedTabShape(CDC* pDC, RUZA_TAB_DRAW_DATA& draw);
    // Fill, slanted outline, edges and active band of a 3D tab.
    virtual BOOL Draw3dTabShape(CDC* pDC, RUZA_TAB_DRAW_DATA& draw);
    virtual void BuildTabSlant(RUZA_TAB_DRAW_DATA& draw);
    virtual void Fill3dTab(CDC* pDC, RUZA_TAB_DRAW_DATA& draw);
    virtual void DrawTabSlantedOutline(CDC* pDC, RUZA_TAB_DRAW_DATA& draw);
    virtual void DrawTabEdges(CDC* pDC, RUZA_TAB_DRAW_DATA& draw);
    virtual void DrawSquareTabEdges(CDC* pDC, RUZA_TAB_DRAW_DATA& draw, CPen& penHighlight, CPen& penShadow,
                                    CPen& penDark);
    virtual void DrawSlantedTabEdges(CDC* pDC, RUZA_TAB_DRAW_DATA& draw, CPen& penHighlight, CPen& penShadow);
    virtual void DrawActiveTabBand(CDC* pDC, RUZA_TAB_DRAW_DATA& draw);
    // The icon and label, in the caller's clip.
    virtual void DrawTabLabel(CDC* pDC, RUZA_TAB_DRAW_DATA& draw);
    // The "+" of the new-tab button, centred in its tab in the text colour.
    virtual void DrawNewTabGlyph(CDC* pDC, CRect rectTab, COLORREF clrGlyph);

private:
    void UpdateBaseColors();
    // The base look's application button colours in its state.
    void MainButtonColors(CRuzaRibbonMainButton* button, COLORREF& clrFill, COLORREF& clrBorder) const;
    // The look change's reach into docking, frames and toolbars, kept in
    // one file (RuzaVisualManagerLookChange.cpp).
    static void ResetDockingSettings();
    static void BroadcastLookChange();
    static void RedrawAll();

    // The owner of the look around each message a window handles.
    static intptr_t EnterWindowProc(CWnd* pWnd);
    static void LeaveWindowProc(intptr_t savedOwner);
    // The layer's look made and the scope around every message set, once.
    static void BeginClassLibraryLook();
    // The active manager and default class of the current owner.
    static CRuzaVisualManager*& ActiveSlot();
    static CRuntimeClass*& DefaultSlot();

    static CRuzaVisualManager* m_pVisManager;
    static CRuntimeClass* m_pRTIDefault;
    // The class library's, once it has installed its look.
    static CRuzaVisualManager* m_pLibraryVisManager;
    static CRuntimeClass* m_pLibraryRTIDefault;
    static LookOwner m_lookOwner;
};
