#include "ui/looks/RuzaVisualManager2007.h"

#include "afx/app.h"
#include "ui/foundation/RuzaDrawManager.h"
#include "ui/foundation/RuzaMenuGlyphImages.h"
#include "ui/foundation/RuzaSystemData.h"
#include "ui/looks/src/StyleReader.h"

#include <utility>

using looks2007::kUnset;
using looks2007::kUnsetLater;

IMPLEMENT_DYNCREATE(CRuzaVisualManager2007, CRuzaVisualManager2003)

int CRuzaVisualManager2007::m_Style = CRuzaVisualManager2007::VS2007_LunaBlue;
HINSTANCE CRuzaVisualManager2007::m_hinstRes = NULL;
CString CRuzaVisualManager2007::m_strStylePrefix;
COLORREF CRuzaVisualManager2007::m_clrBase = (COLORREF)-1;
COLORREF CRuzaVisualManager2007::m_clrTarget = (COLORREF)-1;

namespace {

const TCHAR kStyleType[] = _T("STYLE_XML");
// The style type the loader starts from.
constexpr int kDefaultStyleType = 20;
// Handles at or below this are no loaded module.
constexpr UINT_PTR kFirstModuleHandle = 32;

// Makes the style module current and the tag reader re-tint for one load,
// and gives both back on every way out, an exception included.
class LoadScope {
public:
    LoadScope(HINSTANCE styleModule, COLORREF clrBase, COLORREF clrTarget) {
        if (styleModule != NULL) {
            m_previous = AfxGetResourceHandle();
            m_restoreModule = TRUE;
            AfxSetResourceHandle(styleModule);
        }
        CRuzaTagManager::m_clrBase = clrBase;
        CRuzaTagManager::m_clrTarget = clrTarget;
    }
    ~LoadScope() {
        if (m_restoreModule) {
            AfxSetResourceHandle(m_previous);
        }
        CRuzaTagManager::m_clrBase = kUnset;
        CRuzaTagManager::m_clrTarget = kUnset;
    }
    LoadScope(const LoadScope&) = delete;
    LoadScope& operator=(const LoadScope&) = delete;

private:
    HINSTANCE m_previous = NULL;
    BOOL m_restoreModule = FALSE;
};

}  // namespace

// ==================================================================== lifetime

CRuzaVisualManager2007::CRuzaVisualManager2007()
    : m_bLoaded(FALSE),
      m_bNcTextCenter(FALSE),
      m_nType(kDefaultStyleType),
      m_bToolTipParams(FALSE),
      m_bScenicPanelCaption(TRUE),
      m_nNcButtonState(0) {
    m_szNcBtnSize[0] = CSize(0, 0);
    m_szNcBtnSize[1] = CSize(0, 0);
    m_bMenuMarkMirrored[0] = m_bMenuMarkMirrored[1] = FALSE;
    UnsetColors();

    // Not reset before a load; before the first load they are the system's.
    const CRuzaSystemData& sys = GetGlobalData();
    m_clrMenuText = sys.colorMenuText;
    m_clrMenuTextHighlighted = sys.colorHighlightText;
    m_clrMenuTextDisabled = sys.colorGrayText;
    m_clrToolBarBtnTextDisabled = sys.colorGrayText;
    m_clrHeaderNormalStart = m_clrHeaderNormalFinish = sys.colorBarFace;
    m_clrHeaderHighlightedStart = m_clrHeaderHighlightedFinish = sys.colorBarLight;
    m_clrHeaderPressedStart = m_clrHeaderPressedFinish = sys.colorBarShadow;
    m_clrHeaderNormalBorder = m_clrHeaderHighlightedBorder = m_clrHeaderPressedBorder = sys.colorBarShadow;

    // Everything else is set by the reset before each load; until then
    // nothing of the style is drawn.
    m_clrAppCaptionInactiveStart = m_clrAppCaptionInactiveFinish = kUnset;
    m_clrAppCaptionActiveText = m_clrAppCaptionInactiveText = kUnset;
    m_clrAppCaptionActiveTitleText = m_clrAppCaptionInactiveTitleText = kUnset;
    m_clrMainClientArea = kUnset;
    m_clrMenuBarGradientLight = m_clrMenuBarGradientDark = kUnset;
    m_clrMenuBarGradientVertLight = m_clrMenuBarGradientVertDark = kUnset;
    m_clrMenuBarBtnText = m_clrMenuBarBtnTextHighlighted = m_clrMenuBarBtnTextDisabled = kUnset;
    m_clrToolBarBtnText = m_clrToolBarBtnTextHighlighted = kUnset;
    m_clrStatusBarText = m_clrStatusBarTextDisabled = m_clrExtenedStatusBarTextDisabled = kUnset;
    m_clrSeparator1 = m_clrSeparator2 = kUnset;
    m_clrCaptionBarText = m_clrCaptionBarTextMessage = kUnset;
    m_clrToolBarGradientMiddle = kUnset;
    m_clrTaskPaneGroupCaptionHighDark = m_clrTaskPaneGroupCaptionHighLight = kUnset;
    m_clrTaskPaneGroupCaptionTextNormal = m_clrTaskPaneGroupCaptionTextHighlighted = kUnset;
    m_clrTaskPaneGroupCaptionHighSpecDark = m_clrTaskPaneGroupCaptionHighSpecLight = kUnset;
    m_clrTaskPaneGroupCaptionTextSpecNormal = m_clrTaskPaneGroupCaptionTextSpecHighlighted = kUnset;
    m_clrTaskPaneGroupAreaDark = m_clrTaskPaneGroupAreaLight = kUnset;
    m_clrTaskPaneGroupAreaSpecDark = m_clrTaskPaneGroupAreaSpecLight = kUnset;
    m_clrOutlookPageTextNormal = m_clrOutlookPageTextHighlighted = m_clrOutlookPageTextPressed = kUnset;
    m_clrOutlookCaptionTextNormal = kUnset;
    m_clrRibbonCategoryText = m_clrRibbonCategoryTextHighlighted = m_clrRibbonCategoryTextDisabled = kUnset;
    m_clrRibbonPanelCaptionText = m_clrRibbonPanelCaptionTextHighlighted = kUnset;
    m_clrRibbonPanelText = m_clrRibbonPanelTextHighlighted = kUnset;
    m_clrRibbonBarBtnText = m_clrRibbonBarBtnTextHighlighted = m_clrRibbonBarBtnTextDisabled = kUnset;
    m_clrRibbonEdit = m_clrRibbonEditHighlighted = m_clrRibbonEditDisabled = m_clrRibbonEditPressed = kUnset;
    m_clrRibbonEditBorder = m_clrRibbonEditBorderHighlighted = m_clrRibbonEditBorderDisabled = kUnset;
    m_clrRibbonEditBorderPressed = m_clrRibbonEditSelection = kUnset;
    m_clrRibbonComboBtnStart = m_clrRibbonComboBtnFinish = m_clrRibbonComboBtnBorder = kUnset;
    m_clrRibbonComboBtnStartHighlighted = m_clrRibbonComboBtnFinishHighlighted = kUnset;
    m_clrRibbonComboBtnBorderHighlighted = kUnset;
    m_clrRibbonComboBtnStartDisabled = m_clrRibbonComboBtnFinishDisabled = kUnset;
    m_clrRibbonComboBtnBorderDisabled = kUnset;
    m_clrRibbonComboBtnStartPressed = m_clrRibbonComboBtnFinishPressed = kUnset;
    m_clrRibbonComboBtnBorderPressed = kUnset;
    m_clrRibbonContextPanelText = m_clrRibbonContextPanelTextHighlighted = kUnset;
    m_clrRibbonContextPanelCaptionText = m_clrRibbonContextPanelCaptionTextHighlighted = kUnset;
    m_clrPlannerWork = kUnset;
    m_clrPlannerNcArea = m_clrPlannerNcLine = m_clrPlannerNcText = kUnset;
    for (COLORREF& clr : m_clrPlannerTodayCaption) {
        clr = kUnset;
    }
    m_clrPlannerTodayBorder = kUnset;
    for (COLORREF* clr :
         {&m_clrGridHeaderNormalStart, &m_clrGridHeaderNormalFinish, &m_clrGridHeaderNormalBorder,
          &m_clrGridHeaderPressedStart, &m_clrGridHeaderPressedFinish, &m_clrGridHeaderPressedBorder,
          &m_clrGridHeaderAllNormalBackStart, &m_clrGridHeaderAllNormalBackFinish,
          &m_clrGridHeaderAllPressedBackStart, &m_clrGridHeaderAllPressedBackFinish,
          &m_clrGridHeaderAllNormalBorderHighlighted, &m_clrGridHeaderAllNormalBorderShadow,
          &m_clrGridHeaderAllPressedBorderHighlighted, &m_clrGridHeaderAllPressedBorderShadow,
          &m_clrGridHeaderAllNormalSignStart, &m_clrGridHeaderAllNormalSignFinish,
          &m_clrGridHeaderAllPressedSignStart, &m_clrGridHeaderAllPressedSignFinish, &m_clrGridLeftOffset,
          &m_clrGridGroupLine, &m_clrGridGroupSubLine, &m_clrPopupGradientLight, &m_clrPopupGradientDark,
          &m_clrCalculatorBtnText, &m_clrCalculatorBtnTextExtended, &m_clrCalculatorBtnTextUser}) {
        *clr = kUnset;
    }
}

CRuzaVisualManager2007::~CRuzaVisualManager2007() {
    // Only the module and the prefix are forgotten: the next look of this
    // kind looks the module up again for the same style.
    const int style = m_Style;
    CleanStyle();
    m_Style = style;
    RestoreGlyphColors();
}

void CRuzaVisualManager2007::RestoreGlyphColors() {
    // The MENU section may have recoloured any of the six glyph states;
    // emptying the strips makes their next use build the default colours.
    CRuzaMenuGlyphImages::CleanUp();
}

// ==================================================================== the style

CString CRuzaVisualManager2007::GetStyleResourceID(int style) {
    static const LPCTSTR kPrefixes[] = {_T("BLUE_"), _T("BLACK_"), _T("AQUA_"), _T("SILVER_")};
    CString name;
    if (style >= 0 && style < (int)(sizeof(kPrefixes) / sizeof(kPrefixes[0]))) {
        name = kPrefixes[style];
    }
    name += _T("ZER_IVO_OFFICE2007_STYLE");
    return name;
}

CString CRuzaVisualManager2007::MakeResourceID(LPCTSTR name) {
    CString id = m_strStylePrefix;
    id += name;
    return id;
}

BOOL CRuzaVisualManager2007::SetStyle(int style) {
    CRuzaVisualManager* active = CRuzaVisualManager::GetInstance();
    if (active == NULL || !active->IsKindOf(RUNTIME_CLASS(CRuzaVisualManager2007))) {
        m_Style = style;
        return TRUE;
    }
    if (style == m_Style && (UINT_PTR)m_hinstRes > kFirstModuleHandle) {
        return TRUE;
    }
    const HINSTANCE module = AfxGetResourceHandle();
    if (::FindResource(module, GetStyleResourceID(style), kStyleType) == NULL) {
        return FALSE;
    }
    CleanStyle();
    m_Style = style;
    SetResourceHandle(module);
    return TRUE;
}

void CRuzaVisualManager2007::SetResourceHandle(HINSTANCE module) {
    if (module == m_hinstRes) {
        return;
    }
    m_hinstRes = module;
    CRuzaVisualManager* active = CRuzaVisualManager::GetInstance();
    if (active != NULL && active->IsKindOf(RUNTIME_CLASS(CRuzaVisualManager2007))) {
        active->OnUpdateSystemColors();
    }
}

void CRuzaVisualManager2007::CleanStyle() {
    m_hinstRes = NULL;
    m_Style = VS2007_LunaBlue;
    m_strStylePrefix.Empty();
}

// ==================================================================== the load

void CRuzaVisualManager2007::OnUpdateSystemColors() {
    ResetStyle();
    CRuzaVisualManager2003::OnUpdateSystemColors();

    const CRuzaSystemData& sys = GetGlobalData();
    if (sys.isWindows9x || !sys.alphaBlendSupported || sys.IsHighContrast() || sys.bitsPerPixel <= 8) {
        return;
    }
    m_nMenuBorderSize = 1;

    if (m_hinstRes == NULL) {
        // Finding the style records the module and loads once, nested;
        // this load then reads the style again.
        SetStyle(m_Style);
    }

    LoadScope scope(m_hinstRes, m_clrBase, m_clrTarget);
    CRuzaTagManager reader;
    if (!reader.LoadFromResource(GetStyleResourceID(m_Style), kStyleType)) {
        return;
    }
    LoadStyleText(reader);
}

void CRuzaVisualManager2007::LoadStyleText(CRuzaTagManager& reader) {
    m_nType = GetDefaultStyleType();
    if (reader.NarrowToTag(_T("STYLE"))) {
        m_bLoaded = ParseStyle(reader);
    }
}

BOOL CRuzaVisualManager2007::ParseStyle(CRuzaTagManager& reader) {
    CString text;
    if (reader.ExtractTag(_T("VERSION"), text) && !ParseStyleVersion(text)) {
        return FALSE;
    }
    auto section = [&](LPCTSTR tag, BOOL (CRuzaVisualManager2007::*parse)(const CString&)) {
        CString inner;
        if (reader.ExtractTag(tag, inner)) {
            (this->*parse)(inner);
        }
    };
    section(_T("GLOBALS"), &CRuzaVisualManager2007::ParseStyleGlobals);
    section(_T("MAINWND"), &CRuzaVisualManager2007::ParseStyleMainWnd);
    section(_T("MENU"), &CRuzaVisualManager2007::ParseStyleMenu);
    section(_T("BARS"), &CRuzaVisualManager2007::ParseStyleBars);

    if (m_clrRarelyUsedBackground == kUnsetLater) {
        m_clrRarelyUsedBackground = m_clrBarBackground;
    }
    looks2007::Rebuild(m_brRarelyUsedBackground, m_clrRarelyUsedBackground);

    SetEditDefaults();
    section(_T("EDIT"), &CRuzaVisualManager2007::ParseStyleEdit);
    SetComboDefaults();
    section(_T("COMBO"), &CRuzaVisualManager2007::ParseStyleCombo);
    m_clrTasksPaneFrom = m_clrFrameTo;
    m_clrTasksPaneTo = m_clrFrameTo;
    section(_T("TASK"), &CRuzaVisualManager2007::ParseStyleTaskPane);
    section(_T("TABS"), &CRuzaVisualManager2007::ParseStyleTabs);
    SetTabTextFallbacks();
    section(_T("HEADER"), &CRuzaVisualManager2007::ParseStyleHeader);

    SetRibbonDefaults();
    section(_T("RIBBON"), &CRuzaVisualManager2007::ParseStyleRibbon);
    if (m_clrRibbonMainPanelBkgnd == kUnsetLater) {
        m_clrRibbonMainPanelBkgnd = m_clrBarBackground;
    }
    looks2007::Rebuild(m_brMainPanelBkgnd, m_clrRibbonMainPanelBkgnd);

    section(_T("PLANNER"), &CRuzaVisualManager2007::ParseStylePlanner);
    SetGridDefaults();
    section(_T("GRID"), &CRuzaVisualManager2007::ParseStyleGrid);
    SetOutlookDefaults();
    section(_T("OUTLOOK"), &CRuzaVisualManager2007::ParseStyleOutlook);
    SetPopupDefaults();
    section(_T("POPUP"), &CRuzaVisualManager2007::ParseStylePopup);
    section(_T("SLIDER"), &CRuzaVisualManager2007::ParseStyleSlider);
    SetCalculatorDefaults();
    m_clrDockingScrollButton = GetGlobalData().colorInactiveCaption;
    m_clrDockingScrollBorder = m_clrToolBarEdge;
    section(_T("CALCULATOR"), &CRuzaVisualManager2007::ParseStyleCalculator);
    return TRUE;
}

BOOL CRuzaVisualManager2007::ParseStyleVersion(const CString& text) {
    if (text.IsEmpty()) {
        return FALSE;
    }
    looks2007::StyleReader tags(text);
    int number = 0;
    tags.Tags().ReadInt(_T("NUMBER"), number);
    if (number != 2007) {
        return FALSE;
    }
    // Our own limit: a type outside [0, kMaxStyleType] keeps the default,
    // so that the multiplication below cannot overflow.
    int type = m_nType;
    if (tags.IntInRange(_T("TYPE"), type, 0, kMaxStyleType)) {
        m_nType = type < 10 ? type * 10 : type;
    }
    CString prefix;
    if (tags.Element(_T("ID_PREFIX"), prefix)) {
        prefix.Trim();
        m_strStylePrefix = prefix;
    }
    return TRUE;
}

// ==================================================================== the reset

void CRuzaVisualManager2007::UnsetColors() {
    for (COLORREF* clr :
         {&m_clrEditBorder, &m_clrEditBorderDisabled, &m_clrEditBorderHighlighted, &m_clrEditSelection,
          &m_clrComboBorder, &m_clrComboBorderDisabled, &m_clrComboBorderPressed, &m_clrComboBorderHighlighted,
          &m_clrComboBtnStart, &m_clrComboBtnFinish, &m_clrComboBtnBorder, &m_clrComboBtnStartHighlighted,
          &m_clrComboBtnFinishHighlighted, &m_clrComboBtnBorderHighlighted, &m_clrComboBtnStartDisabled,
          &m_clrComboBtnFinishDisabled, &m_clrComboBtnBorderDisabled, &m_clrComboBtnStartPressed,
          &m_clrComboBtnFinishPressed, &m_clrComboBtnBorderPressed, &m_clrComboSelection, &m_clrMenuGroupText,
          &m_clrHeaderNormalText, &m_clrHeaderHighlightedText, &m_clrHeaderPressedText, &m_clrTabTextActive,
          &m_clrTabTextInactive, &m_clrTabTextHighlighted, &m_clrTab3DTextActive, &m_clrTab3DTextInactive,
          &m_clrTab3DTextHighlighted, &m_clrTabFlatTextActive, &m_clrTabFlatTextInactive,
          &m_clrTabFlatTextHighlighted, &m_clrRibbonKeyTipTextNormal, &m_clrRibbonKeyTipTextDisabled,
          &m_clrRibbonCategoryTextActive, &m_clrRibbonHyperlinkInactive, &m_clrRibbonHyperlinkActive,
          &m_clrRibbonStatusbarHyperlinkInactive, &m_clrRibbonStatusbarHyperlinkActive, &m_clrDlgBackground,
          &m_clrDlgButtonsArea, &m_clrAppCaptionActiveStart, &m_clrAppCaptionActiveFinish}) {
        *clr = kUnset;
    }
    for (COLORREF* clr : {&m_clrTab3DFace, &m_clrTab3DBlack, &m_clrTab3DDark, &m_clrTab3DDarkShadow,
                          &m_clrTab3DLight, &m_clrTab3DHighlight, &m_clrTabFlatFace, &m_clrTabFlatBlack,
                          &m_clrTabFlatDark, &m_clrTabFlatDarkShadow, &m_clrTabFlatLight, &m_clrTabFlatHighlight,
                          &m_clrRibbonMainPanelBkgnd}) {
        *clr = kUnsetLater;
    }
}

void CRuzaVisualManager2007::ForEachRenderer(void (*visit)(CRuzaControlRenderer&)) {
    CRuzaControlRenderer* single[] = {
        &m_ctrlStatusBarBack, &m_ctrlStatusBarBack_Ext, &m_ctrlComboBoxBtn, &m_ctrlMainBorder,
        &m_ctrlMDIChildBorder, &m_ctrlDialogBorder, &m_ctrlMainBorderCaption, &m_ctrlMainBorderAppCaption,
        &m_ctrlPopupBorder, &m_ctrlPopupResizeBar, &m_ctrlMenuBarBtn, &m_ctrlMenuItemBack, &m_ctrlMenuItemShowAll,
        &m_ctrlMenuButtonBorder, &m_ctrlToolBarBtn, &m_ctrlTaskScrollBtn, &m_ctrlOutlookWndBar,
        &m_ctrlOutlookWndPageBtn, &m_ctrlOutlookSplitter, &m_ctrlRibbonCategoryBack, &m_ctrlRibbonCategoryTab,
        &m_ctrlRibbonCategoryTabSep, &m_ctrlRibbonPanelBack_T, &m_ctrlRibbonPanelBack_B, &m_ctrlRibbonBtnLaunch,
        &m_ctrlRibbonPanelQAT, &m_ctrlRibbonBtnGroup_F, &m_ctrlRibbonBtnGroup_M, &m_ctrlRibbonBtnGroup_L,
        &m_ctrlRibbonBtnGroup_S, &m_ctrlRibbonBtnDefault, &m_ctrlRibbonBtnDefaultIcon, &m_ctrlRibbonBtnDefaultQAT,
        &m_ctrlRibbonBtnDefaultQATIcon, &m_ctrlRibbonBtnCheck, &m_ctrlRibbonBtnRadio, &m_ctrlRibbonBtnPush,
        &m_ctrlRibbonBtnGroup, &m_ctrlRibbonComboBoxBtn, &m_ctrlRibbonContextPanelBack_T,
        &m_ctrlRibbonContextPanelBack_B, &m_ctrlRibbonContextSeparator, &m_RibbonBtnMain, &m_ctrlRibbonMainPanel,
        &m_ctrlRibbonMainPanelBorder, &m_ctrlRibbonBtnMainPanel, &m_ctrlRibbonCaptionQA,
        &m_ctrlRibbonCaptionQA_Glass, &m_ctrlRibbonBtnStatusPane, &m_ctrlRibbonSliderBtnPlus,
        &m_ctrlRibbonSliderBtnMinus, &m_ctrlRibbonProgressBack, &m_ctrlRibbonProgressNormal,
        &m_ctrlRibbonProgressNormalExt, &m_ctrlRibbonProgressInfinity, &m_ctrlRibbonProgressBackV,
        &m_ctrlRibbonProgressNormalV, &m_ctrlRibbonProgressNormalExtV, &m_ctrlRibbonProgressInfinityV,
        &m_ctrlRibbonBorder_QAT, &m_ctrlRibbonBorder_Floaty, &m_ctrlRibbonBorder_Panel, &m_ctrlRibbonKeyTip,
        &m_ctrlCalculatorBtn};
    for (CRuzaControlRenderer* renderer : single) {
        visit(*renderer);
    }
    for (int i = 0; i < 2; ++i) {
        for (CRuzaControlRenderer* renderer :
             {&m_SysBtnBack[i], &m_SysBtnBackC[i], &m_ctrlMenuHighlighted[i], &m_ctrlMenuScrollBtn[i],
              &m_ctrlTab3D[i], &m_ctrlTabFlat[i], &m_ctrlRibbonCategoryBtnPage[i], &m_ctrlRibbonBtnGroupMenu_F[i],
              &m_ctrlRibbonBtnGroupMenu_M[i], &m_ctrlRibbonBtnGroupMenu_L[i], &m_ctrlRibbonBtn[i],
              &m_ctrlRibbonBtnMenuH[i], &m_ctrlRibbonBtnMenuV[i]}) {
            visit(*renderer);
        }
        for (int variant = 0; variant < 2; ++variant) {
            visit(m_ctrlScrollBar_Back[i][variant]);
            visit(m_ctrlScrollBar_Item[i][variant]);
            visit(m_ctrlScrollBar_ThumbBack[i][variant]);
            visit(m_ctrlScrollBar_ThumbIcon[i][variant]);
        }
    }
    for (CRuzaControlRenderer& renderer : m_ctrlSliderThumb) {
        visit(renderer);
    }
    for (CRuzaControlRenderer& renderer : m_ctrlRibbonSliderThumb) {
        visit(renderer);
    }
    for (CRuzaControlRenderer& renderer : m_ctrlRibbonBtnPalette) {
        visit(renderer);
    }
}

void CRuzaVisualManager2007::ForEachStrip(void (*visit)(CRuzaToolBarImages&)) {
    for (CRuzaToolBarImages* strip :
         {&m_ToolBarGripper, &m_ToolBarTear, &m_StatusBarPaneBorder, &m_StatusBarSizeBox, &m_PopupResizeBar_HV,
          &m_PopupResizeBar_HVT, &m_PopupResizeBar_V, &m_MenuItemMarkerC, &m_MenuItemMarkerR, &m_MenuItemMarkerPin,
          &m_RibbonBtnLaunchIcon, &m_RibbonPanelSeparator, &m_RibbonBtnDefaultImage}) {
        visit(*strip);
    }
    for (int i = 0; i < 2; ++i) {
        for (CRuzaToolBarImages* strip :
             {&m_SysBtnClose[i], &m_SysBtnRestore[i], &m_SysBtnMaximize[i], &m_SysBtnMinimize[i], &m_SysBtnHelp[i]}) {
            visit(*strip);
        }
    }
}

void CRuzaVisualManager2007::ForEachCache(void (*visit)(CRuzaBitmapCache&)) {
    for (CRuzaBitmapCache* cache :
         {&m_cacheRibbonContextPanelBack_T, &m_cacheRibbonContextPanelBack_B, &m_cacheRibbonCategoryBack,
          &m_cacheRibbonPanelBack_T, &m_cacheRibbonPanelBack_B, &m_cacheRibbonBtnDefault, &m_cacheRibbonBtnGroup_S,
          &m_cacheRibbonBtnGroup_F, &m_cacheRibbonBtnGroup_M, &m_cacheRibbonBtnGroup_L}) {
        visit(*cache);
    }
    for (int i = 0; i < 2; ++i) {
        visit(m_cacheRibbonBtnGroupMenu_F[i]);
        visit(m_cacheRibbonBtnGroupMenu_M[i]);
        visit(m_cacheRibbonBtnGroupMenu_L[i]);
    }
}

void CRuzaVisualManager2007::ResetStyle() {
    UnsetColors();

    ForEachRenderer([](CRuzaControlRenderer& renderer) { renderer.CleanUp(); });
    ForEachStrip([](CRuzaToolBarImages& strip) { strip.Clear(); });
    ForEachCache([](CRuzaBitmapCache& cache) { cache.Clear(); });
    for (CRuzaRibbonContextColorSet& set : m_ctrlRibbonContextCategory) {
        set.CleanUp();
    }
    m_AppCaptionFont.DeleteObject();
    m_brMainClientArea.DeleteObject();
    m_penSeparator2.DeleteObject();
    m_brGroupBackground.DeleteObject();
    m_penBottomLine.DeleteObject();
    for (int i = 0; i < 2; ++i) {
        m_penTabFlatInner[i].DeleteObject();
        m_penTabFlatOuter[i].DeleteObject();
    }
    m_brMainPanelBkgnd.DeleteObject();
    m_brDlgBackground.DeleteObject();
    m_brAuxArea.DeleteObject();

    const CRuzaSystemData& sys = GetGlobalData();
    m_clrPlannerTodayCaption[0] = RGB(247, 208, 112);
    m_clrPlannerTodayCaption[1] = RGB(251, 230, 148);
    m_clrPlannerTodayCaption[2] = RGB(239, 155, 30);
    m_clrPlannerTodayCaption[3] = RGB(250, 224, 139);
    m_clrPlannerTodayBorder = RGB(238, 147, 17);
    m_clrPlannerNcArea = sys.colorButtonFace;
    m_clrPlannerNcLine = sys.colorButtonShadow;
    m_clrPlannerNcText = sys.colorButtonText;
    m_clrCaptionBarText = sys.colorWindow;
    m_clrCaptionBarTextMessage = sys.colorWindow;
    looks2007::Rebuild(m_penGridSeparator, sys.colorBarShadow);
    m_clrGridLeftOffset = sys.colorBarFace;
    m_clrCalculatorBtnText = sys.colorButtonFace;
    m_clrCalculatorBtnTextExtended = sys.colorButtonFace;
    m_clrCalculatorBtnTextUser = sys.colorButtonFace;
    m_GridColors = RUZA_GRID_COLOR_DATA();

    m_ToolTipParams = CRuzaToolTipParams();
    m_bToolTipParams = FALSE;
    m_ActivateFlag.RemoveAll();
    m_nNcButtonState = 0;
    m_bMenuMarkMirrored[0] = m_bMenuMarkMirrored[1] = FALSE;

    // Our own step: no glyph colour of the previous style outlives it.
    RestoreGlyphColors();
    m_bLoaded = FALSE;
}

// ==================================================================== queries

BOOL CRuzaVisualManager2007::IsDrawable() const {
    const CRuzaSystemData& sys = GetGlobalData();
    return sys.bitsPerPixel > 8 && !sys.IsHighContrast() && m_bLoaded;
}

BOOL CRuzaVisualManager2007::IsOwnerDrawCaption() {
    return IsDrawable() && !GetGlobalData().DwmIsCompositionEnabled();
}

BOOL CRuzaVisualManager2007::IsFrameBottomBorderDrawn() {
    return IsOwnerDrawCaption();
}

BOOL CRuzaVisualManager2007::IsHighlightTabsAlways() {
    return IsDrawable();
}

BOOL CRuzaVisualManager2007::IsLayeredRibbonKeyTip() const {
    return IsDrawable();
}

BOOL CRuzaVisualManager2007::IsOwnerDrawScrollBar() const {
    return IsDrawable();
}

BOOL CRuzaVisualManager2007::IsStaticFrameThemed() {
    return IsDrawable();
}

COLORREF CRuzaVisualManager2007::GetDisabledTextColor() {
    return IsDrawable() ? m_clrToolBarBtnTextDisabled : CRuzaVisualManager2003::GetDisabledTextColor();
}

COLORREF CRuzaVisualManager2007::GetRibbonHighlightedTextColor(BOOL disabled) {
    if (!IsDrawable()) {
        return disabled ? GetDisabledTextColor() : kUnset;
    }
    return disabled ? m_clrRibbonCategoryTextDisabled : m_clrRibbonCategoryText;
}

COLORREF CRuzaVisualManager2007::GetRibbonNormalTextColor(BOOL disabled) {
    if (!IsDrawable()) {
        return disabled ? GetDisabledTextColor() : kUnset;
    }
    return disabled ? m_clrRibbonBarBtnTextDisabled : m_clrRibbonBarBtnText;
}

int CRuzaVisualManager2007::GetRibbonQuickAccessToolbarMargin() {
    return m_nType == 10 ? 0 : 13;
}

BOOL CRuzaVisualManager2007::IsRibbonMinimizeButtonAlt() {
    return m_Style == VS2007_ObsidianBlack;
}

CBrush* CRuzaVisualManager2007::GetGridCaptionBrush(CRuzaGridCtrl*) {
    return m_brGroupBackground.GetSafeHandle() != NULL ? &m_brGroupBackground : &m_brBarBackground;
}

CBrush* CRuzaVisualManager2007::GetDialogBackgroundBrush(CWnd* dialog) {
    if (m_brDlgBackground.GetSafeHandle() != NULL) {
        return &m_brDlgBackground;
    }
    return CRuzaVisualManager2003::GetDialogBackgroundBrush(dialog);
}

// A disabled edit's text comes in the system's grey: on a dialog back too
// dark for it to read, the edit keeps the window's back.
HBRUSH CRuzaVisualManager2007::GetEditBackgroundBrush(CWnd* edit) {
    const HBRUSH brush = CRuzaVisualManager2003::GetEditBackgroundBrush(edit);
    constexpr double kDisabledTextContrast = 4.5;
    LOGBRUSH back = {};
    if (brush == NULL || edit == NULL || edit->GetSafeHwnd() == NULL || edit->IsWindowEnabled() ||
        ::GetObject(brush, sizeof(back), &back) == 0 ||
        ContrastRatio(GetGlobalData().colorGrayText, back.lbColor) >= kDisabledTextContrast) {
        return brush;
    }
    return (HBRUSH)GetGlobalData().brushWindow.GetSafeHandle();
}

// ==================================================================== separators and captions

void CRuzaVisualManager2007::DrawDoubleSeparator(CDC* pDC, const CRect& rect, CPen& first, CPen& second,
                                                 BOOL horizontal) {
    if (pDC == NULL) {
        return;
    }
    // Two adjacent lines across the middle: the first one pixel before it.
    const int x = rect.left + rect.Width() / 2 - 1;
    const int y = rect.top + rect.Height() / 2 - 1;
    CPoint from[2];
    CPoint to[2];
    for (int i = 0; i < 2; ++i) {
        from[i] = horizontal ? CPoint(rect.left, y + i) : CPoint(x + i, rect.top);
        to[i] = horizontal ? CPoint(rect.right, y + i) : CPoint(x + i, rect.bottom);
    }
    if (CRuzaToolBarImages::IsDrawOnGlass()) {
        CRuzaDrawManager dm(*pDC);
        CPen* pens[2] = {&first, &second};
        for (int i = 0; i < 2; ++i) {
            LOGPEN pen{};
            if (pens[i]->GetSafeHandle() != NULL && pens[i]->GetLogPen(&pen)) {
                dm.DrawLine(from[i].x, from[i].y, to[i].x, to[i].y, pen.lopnColor);
            }
        }
        return;
    }
    // A pen without a handle (a style without its colour) draws nothing.
    const HDC hdc = pDC->GetSafeHdc();
    const HGDIOBJ previous = ::GetCurrentObject(hdc, OBJ_PEN);
    CPen* pens[2] = {&first, &second};
    for (int i = 0; i < 2; ++i) {
        if (pens[i]->GetSafeHandle() == NULL) {
            continue;
        }
        ::SelectObject(hdc, pens[i]->GetSafeHandle());
        pDC->MoveTo(from[i]);
        pDC->LineTo(to[i]);
    }
    ::SelectObject(hdc, previous);
}

void CRuzaVisualManager2007::DrawStyleSeparator(CDC* pDC, const CRect& rect, BOOL horizontal) {
    // The style's separator pens; the second falls back to the first.
    CPen* second = m_penSeparator2.GetSafeHandle() != NULL ? &m_penSeparator2 : SeparatorPen();
    DrawDoubleSeparator(pDC, rect, *SeparatorPen(), *second, horizontal);
}
