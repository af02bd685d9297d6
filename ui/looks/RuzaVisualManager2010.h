// The Office 2010 look: an Office 2007 look that reads a style text of its
// own (type "STYLE_XML", blue, silver or black) with a flatter ribbon, a
// backstage view of its own and a few colour changes to caption bars,
// outlook bars, trees, grids and the planner. What it does not override
// paints as the Office 2007 look.
#pragma once

#include "ui/looks/RuzaVisualManager2007.h"

// The images of one context-category colour the Office 2010 look adds to
// the Office 2007 set of the same colour.
class CRuzaRibbonContextColorSet2010 {
public:
    CRuzaRibbonContextColorSet2010() = default;
    ~CRuzaRibbonContextColorSet2010() = default;
    CRuzaRibbonContextColorSet2010(const CRuzaRibbonContextColorSet2010&) = delete;
    CRuzaRibbonContextColorSet2010& operator=(const CRuzaRibbonContextColorSet2010&) = delete;

    // Empties the three renderers and the cache.
    void CleanUp();

    CRuzaControlRenderer m_ctrlSeparator;  // beside the context caption
    CRuzaControlRenderer m_ctrlPanel;      // a panel of the context category
    CRuzaControlRenderer m_ctrlTabGlow;    // over the active tab
    CRuzaBitmapCache m_cachePanel;
};

class CRuzaVisualManager2010 : public CRuzaVisualManager2007 {
    DECLARE_DYNCREATE(CRuzaVisualManager2010)
public:
    // The colour styles; any other index is stored as it is.
    enum Style2010 { VS2010_Blue = 0, VS2010_Silver = 1, VS2010_Black = 2 };

    CRuzaVisualManager2010();
    ~CRuzaVisualManager2010() override;

    // ---- the style, class-wide (module and prefix shared with the 2007 look)
    // "BLUE_", "SILVER_" or "BLACK_" + "ZER_IVO_OFFICE2010_STYLE"; other
    // indexes give the name without a colour.
    static CString GetStyleResourceID(int style);
    // With no Office 2010 look active the index is only stored (TRUE).
    // Else FALSE, changing nothing, when the style's text is not in the
    // current resource module; TRUE after the active look loaded it.
    static BOOL SetStyle(int style);
    static int GetStyle() { return m_Style2010; }
    // Records the module; a new one makes an active Office 2010 look load
    // again (an active Office 2007 look is left alone).
    static void SetResourceHandle(HINSTANCE module);
    // The Office 2007 clean-up, then the Office 2010 index back to silver.
    static void CleanStyle();

    // ---- the load and the answers of this look
    void OnUpdateSystemColors() override;
    void ResetStyle() override;
    BOOL ParseStyleVersion(const CString& text) override;
    BOOL ParseStyleRibbon(const CString& text) override;
    int GetDefaultStyleType() const override { return 30; }

    int GetCaptionBarMargin() override { return 0; }
    int GetOutlookSplitterHeight() override { return 6; }
    BOOL IsRibbonScenicLook() override { return TRUE; }
    int GetRibbonQuickAccessToolbarMargin() override { return 13; }
    int GetRibbonQuickAccessToolbarImage() override { return 0; }
    BOOL IsRibbonMainButtonExtended() override { return TRUE; }
    BOOL IsRibbonMinimizeButtonAlt() override { return m_Style2010 == VS2010_Black; }
    int GetRibbonElementExtraMargin() override { return 3; }
    int GetRibbonPanelLayoutOption() override { return 1; }
    int GetRibbonAuxMetric() override { return 3; }
    CFont* GetRibbonButtonTextFont() override;
    BOOL IsSmallMenuSystemButtons() const override { return TRUE; }
    int GetRibbonPanelMargin(CRuzaRibbonCategory* category) override;
    COLORREF GetRibbonEditBackgroundColor(CRuzaRibbonEdit* edit, BOOL highlighted, BOOL pressed,
                                          BOOL disabled) override;
    // Stores the application button colour; the tinted copies are made
    // again in it on their next use.
    void SetRibbonStyleOption(COLORREF clrOption) override;

    // ---- bars, captions, outlook bars, lists, trees, grids, calendars
    void OnFillBarBackground(CDC* pDC, CRuzaBaseControlBar* bar, CRect rectClient, CRect rectClip,
                             BOOL ncArea = FALSE) override;
    void OnDrawSeparator(CDC* pDC, CRuzaBaseControlBar* bar, CRect rect, BOOL horizontal) override;
    COLORREF OnDrawMenuLabel(CDC* pDC, CRect rect) override;
    void OnFillButtonInterior(CDC* pDC, CRuzaToolbarButton* button, CRect rect, int state) override;
    COLORREF GetCaptionBarTextColor(CRuzaCaptionBar* bar) override;
    void OnDrawCaptionBarInfoArea(CDC* pDC, CRuzaCaptionBar* bar, CRect rect) override;
    COLORREF OnFillCaptionBarButton(CDC* pDC, CRuzaCaptionBar* bar, CRect rect, BOOL pressed, BOOL highlighted,
                                    BOOL disabled, BOOL hasDropDown, BOOL isClose) override;
    void OnDrawCaptionBarButtonBorder(CDC* pDC, CRuzaCaptionBar* bar, CRect rect, BOOL pressed, BOOL highlighted,
                                      BOOL disabled, BOOL hasDropDown, BOOL isClose) override;
    void OnDrawCaptionBarCloseButton(CDC* pDC, CRuzaCaptionBar* bar, CRect rect, BOOL pressed, BOOL highlighted,
                                     COLORREF clr) override;
    void OnFillOutlookScrollButton(CDC* pDC, CRect& rect, BOOL highlighted, BOOL down, COLORREF& clrText) override;
    void OnDrawOutlookScrollButtonBorder(CDC* pDC, CRect& rect, BOOL highlighted, BOOL pressed) override;
    void OnDrawOutlookBorder(CDC* pDC, CRect rect) override;
    COLORREF OnFillListBoxItem(CDC* pDC, CWnd* listBox, int item, CRect rect, BOOL focused, BOOL selected) override;
    COLORREF GetTreeItemBackColor(CWnd* tree, HANDLE item, BOOL selected, BOOL focused, BOOL disabled) override;
    COLORREF GetTreeItemTextColor(CWnd* tree, HANDLE item, BOOL selected, BOOL focused, BOOL disabled) override;
    void GetCalendarColors(CWnd* calendar, RUZA_CALENDAR_PALETTE& colors) override;
    COLORREF OnFillPlannerCaption(CDC* pDC, CRuzaPlannerView* view, CRect rect, BOOL today, BOOL selected,
                                  BOOL noBorder = FALSE, BOOL horizontal = TRUE) override;
    void OnFillPlannerHeaderItem(CDC* pDC, CRuzaPlannerView* view, CRect rect) override;
    COLORREF OnFillGridItemSelection(CRuzaGridCtrl* grid, CDC* pDC, CRect rect, BOOL selected, BOOL currentCell,
                                     BOOL alternateRow) override;
    BOOL OnSetGridColorTheme(CRuzaGridCtrl* grid, RUZA_GRID_COLOR_DATA& data) override;
    COLORREF OnFillAuxGroupRow(CRuzaGridCtrl* grid, CDC* pDC, CRect rect, BOOL selected, BOOL flag) override;
    CBrush* GetAuxAreaBrush(CWnd* wnd, COLORREF* clrLine = NULL) override;
    BOOL OnDrawPushButton(CDC* pDC, CRect rect, CRuzaButton* button, COLORREF& clrText) override;
    void OnDrawStaticFrame(CDC* pDC, CRuzaStatic* frame, CRect rect, BOOL horizontal) override;

    // ---- the ribbon
    void OnFillRibbonMainButton(CDC* pDC, CRuzaRibbonMainButton* button) override;
    COLORREF GetRibbonScenicMainButtonFill(CRuzaRibbonMainButton* button, CPoint point) override;
    CRect GetRibbonMainButtonFace(CRuzaRibbonMainButton* button, CRect rect) override;
    void OnDrawRibbonCategory(CDC* pDC, CRuzaRibbonCategory* category, CRect rectCategory) override;
    COLORREF OnDrawRibbonCategoryTab(CDC* pDC, CRuzaRibbonTab* tab, BOOL active) override;
    COLORREF OnDrawRibbonPanel(CDC* pDC, CRuzaRibbonPanel* panel, CRect rectPanel, CRect rectCaption) override;
    COLORREF OnFillRibbonPanelCaption(CDC* pDC, CRuzaRibbonPanel* panel, CRect rectCaption) override;
    COLORREF OnFillRibbonButton(CDC* pDC, CRuzaRibbonButton* button) override;
    void OnDrawRibbonCaption(CDC* pDC, CRuzaRibbonBar* bar, CRect rectCaption, CRect rectText) override;
    void OnDrawRibbonPaletteIconGlyph(CDC* pDC, CRuzaRibbonPaletteIcon* icon, int glyph, CRect rect) override;
    COLORREF OnDrawRibbonContextCategoryCaption(CDC* pDC, CRuzaRibbonContextCaption* caption) override;
    void OnDrawRibbonContextCategoryText(CDC* pDC, CRuzaRibbonContextCaption* caption, CString& text, CRect rect,
                                         BOOL onGlass, BOOL lightText) override;
    void OnDrawRibbonMinimizeButtonImage(CDC* pDC, CRuzaBaseRibbonElement* button, BOOL alternate) override;
    CSize GetRibbonMinimizeButtonImageSize() override;
    void OnDrawRibbonPanelSeparatorEx(CDC* pDC, CRect rect) override;
    void OnFillRibbonAuxArea(CDC* pDC, CRect rect) override;
    void OnDrawRibbonBarBackground(CDC* pDC, CRuzaRibbonBar* bar, CRect rect) override;

    // ---- the operation this look adds
    // A separator of the style's images (horizontal only): the rectangle in
    // the second menu separator colour, the image tiled along its middle
    // row. Without the image, or vertical: the Office 2007 separator.
    virtual void DrawImageSeparator(CDC* pDC, const CRect& rect, BOOL horizontal);
    // While a popup menu bar's separator is drawn: the image separator, or
    // two lines in a dialog; else the Office 2007 separator.
    void DrawStyleSeparator(CDC* pDC, const CRect& rect, BOOL horizontal) override;

    // The image of a ribbon category tab's renderer: -1 when the tab is not
    // drawn, 1 active, 2 active with key tips shown, 0 pressed or hot.
    static int CategoryTabImage(BOOL active, BOOL pressed, BOOL highlighted, BOOL keyTips);
    // The command and menu images of a split button in a group; -1 none.
    static void GroupSplitImages(BOOL enabled, BOOL focused, BOOL droppedOutsideMenu, BOOL checked, BOOL pressed,
                                 BOOL commandHot, BOOL menuHot, int& command, int& menu);
    // The image of any other grouped button.
    static int GroupButtonImage(BOOL enabled, BOOL droppedOutsideMenu, BOOL checked, BOOL pressed,
                                BOOL highlighted);
    // The command and menu images of a split button outside a group; -1 none.
    static void SplitImages(BOOL focused, BOOL droppedOutsideMenu, BOOL checked, BOOL pressed, BOOL commandHot,
                            BOOL menuHot, int& command, int& menu);

protected:
    // The 2010 record of a context colour 1 to 7; NULL for any other value.
    CRuzaRibbonContextColorSet2010* ContextColorSet2010(int color);
    // A renderer, or its tinted copy (made on first use) while an
    // application button colour is set.
    CRuzaControlRenderer& Tinted(CRuzaControlRenderer& renderer, CRuzaControlRenderer& copy);
    // The backstage button of a ribbon button; the text colour.
    COLORREF FillBackstageButton(CDC* pDC, CRuzaRibbonButton* button, BOOL disabled, BOOL focused, BOOL pressed,
                                 BOOL checked, BOOL highlighted);
    // A grouped button; the text colour.
    COLORREF FillGroupedButton(CDC* pDC, CRuzaRibbonButton* button, BOOL disabled, BOOL focused, BOOL dropped,
                               BOOL pressed, BOOL checked, BOOL highlighted, BOOL menuMode);
    // The text colour rule of selected grid items and group rows.
    COLORREF GridSelectionText(CRuzaGridCtrl* grid, COLORREF clrText);

    // ---- the hooks of the Office 2007 ribbon reader
    void ParseRibbonCategoryAfterSeparator(looks2007::StyleReader& tags) override;
    void ParseRibbonPanelBack(looks2007::StyleReader& back) override;
    void ParseRibbonButtonsEnd(looks2007::StyleReader& buttons) override;
    void ParseRibbonContextTabAfterButton(looks2007::StyleReader& tab) override;
    void ParseRibbonContextAfterDefault(looks2007::StyleReader& tags) override;
    void CreateRibbonContextSetExtra(int color, const CString& prefix) override;
    void ParseRibbonAfterMain(looks2007::StyleReader& tags) override;

    // ---- members of this look, in order
    CRuzaToolBarImages m_RibbonBtnMinimizeIcon;
    CRuzaControlRenderer m_ctrlRibbonCategoryTabFrame;
    CRuzaControlRenderer m_ctrlRibbonPanelBack;
    CRuzaControlRenderer m_ctrlRibbonBtnGroupSeparator;
    CRuzaControlRenderer m_ctrlRibbonBsBtnNormal;
    CRuzaControlRenderer m_ctrlRibbonBsBtnView;
    CRuzaToolBarImages m_RibbonBsBtnViewIcon;
    CRuzaToolBarImages m_RibbonBsBtnListIcon;
    CRuzaToolBarImages m_RibbonBsSeparatorHorz;
    CRuzaToolBarImages m_RibbonBsSeparatorVert;
    CRuzaControlRenderer m_ctrlRibbonBsPanelBack;
    COLORREF m_clrRibbonBsTextNormal;
    COLORREF m_clrRibbonBsTextHighlighted;
    COLORREF m_clrRibbonBsTextActive;
    COLORREF m_clrRibbonBsTextDisabled;
    CRuzaControlRenderer m_ctrlRibbonBsBtnPush;
    CRuzaBitmapCache m_cacheRibbonPanelBack;
    CRuzaRibbonContextColorSet2010 m_ctrlRibbonContextCategory2010[kContextColors];
    // Tinted copies, not read from the style.
    CRuzaControlRenderer m_ctrlRibbonBtnMainTinted;
    CRuzaControlRenderer m_ctrlRibbonBsBtnNormalTinted;
    CRuzaControlRenderer m_ctrlRibbonBsBtnViewTinted;

    // The parameter records of CONTEXT/CATEGORY the reader fills before it
    // makes the colour sets.
    CRuzaControlRendererParams m_paramsContextGlow;
    CRuzaControlRendererParams m_paramsContextSeparator;
    CRuzaControlRendererParams m_paramsContextPanel;

    static int m_Style2010;
    // The ribbon buttons' enlarged menu font.
    CFont m_fontRibbonButton;
    // The popup menu bar whose separator is being drawn; NULL otherwise.
    CRuzaPopupMenuBar* m_pSeparatorBar = NULL;

private:
    void EmptyTinted();
};
