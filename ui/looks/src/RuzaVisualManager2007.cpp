/*
 * Loads an Office 2007 style from a module's STYLE_XML resource and answers the look's queries
 * from it. SetStyle finds the resource and SetResourceHandle records the module and has the active
 * manager run OnUpdateSystemColors, which resets everything, lets the 2003 look set its colours
 * and then reads the style section by section through ParseStyle. The style number, module, name
 * prefix and tint colours are static, so they outlive a single manager object. m_bLoaded tells
 * whether a style was read, and IsDrawable combines it with the state of the display to choose
 * between this look and its fallbacks.
 */
#include "ui/looks/RuzaVisualManager2007.h"

#include "afx/app.h"
#include "ui/foundation/RuzaDrawManager.h"
#include "ui/foundation/RuzaMenuGlyphImages.h"
#include "ui/foundation/RuzaSystemData.h"
#include "ui/looks/src/StyleReader.h"

#include <utility>

using looks2007::kUnset;
using looks2007::kUnsetLater;

// SetStyle and SetResourceHandle test the active manager against this runtime class before they
// touch it.
IMPLEMENT_DYNCREATE(CRuzaVisualManager2007, CRuzaVisualManager2003)

int CRuzaVisualManager2007::m_Style = CRuzaVisualManager2007::VS2007_LunaBlue;
// NULL means that the style has not been looked up yet; OnUpdateSystemColors then calls SetStyle
// to find it.
HINSTANCE CRuzaVisualManager2007::m_hinstRes = NULL;
// Taken from the style's ID_PREFIX tag and put before resource names by MakeResourceID.
CString CRuzaVisualManager2007::m_strStylePrefix;
// The tint pair handed to the tag reader for the length of each load; CleanStyle does not clear
// it.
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
    // A NULL module leaves the current resource handle alone, but the tint colours are set in
    // either case.
    LoadScope(HINSTANCE styleModule, COLORREF clrBase, COLORREF clrTarget) {
        if (styleModule != NULL) {
            m_previous = AfxGetResourceHandle();
            m_restoreModule = TRUE;
            AfxSetResourceHandle(styleModule);
        }
        CRuzaTagManager::m_clrBase = clrBase;
        CRuzaTagManager::m_clrTarget = clrTarget;
    }
    // The tint goes back to kUnset and not to its earlier values, so a scope that ends inside
    // another one would take the tint from the outer load.
    ~LoadScope() {
        if (m_restoreModule) {
            AfxSetResourceHandle(m_previous);
        }
        CRuzaTagManager::m_clrBase = kUnset;
        CRuzaTagManager::m_clrTarget = kUnset;
    }
    // A copy would restore the resource handle a second time, possibly after someone else had
    // changed it.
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
      m_bScenicPanelCaption(TRUE),
      m_nNcButtonState(0) {
    m_toolTip.m_bToolTipParams = FALSE;
    m_szNcBtnSize[0] = CSize(0, 0);
    m_szNcBtnSize[1] = CSize(0, 0);
    m_menuItem.m_bMenuMarkMirrored[0] = m_menuItem.m_bMenuMarkMirrored[1] = FALSE;
    // Shared with ResetStyle, so that a new object and a reset one start from the same markers.
    UnsetColors();

    // Not reset before a load; before the first load they are the system's.
    const CRuzaSystemData& sys = GetGlobalData();
    m_text.m_clrMenuText = sys.colorMenuText;
    m_text.m_clrMenuTextHighlighted = sys.colorHighlightText;
    m_text.m_clrMenuTextDisabled = sys.colorGrayText;
    m_text.m_clrToolBarBtnTextDisabled = sys.colorGrayText;
    m_header.m_clrHeaderNormalStart = m_header.m_clrHeaderNormalFinish = sys.colorBarFace;
    m_header.m_clrHeaderHighlightedStart = m_header.m_clrHeaderHighlightedFinish = sys.colorBarLight;
    m_header.m_clrHeaderPressedStart = m_header.m_clrHeaderPressedFinish = sys.colorBarShadow;
    m_header.m_clrHeaderNormalBorder = m_header.m_clrHeaderHighlightedBorder = m_header.m_clrHeaderPressedBorder = sys.colorBarShadow;

    // Everything else is set by the reset before each load; until then
    // nothing of the style is drawn.
    m_caption.m_clrAppCaptionInactiveStart = m_caption.m_clrAppCaptionInactiveFinish = kUnset;
    m_caption.m_clrAppCaptionActiveText = m_caption.m_clrAppCaptionInactiveText = kUnset;
    m_caption.m_clrAppCaptionActiveTitleText = m_caption.m_clrAppCaptionInactiveTitleText = kUnset;
    m_caption.m_clrMainClientArea = kUnset;
    m_text.m_clrMenuBarGradientLight = m_text.m_clrMenuBarGradientDark = kUnset;
    m_text.m_clrMenuBarGradientVertLight = m_text.m_clrMenuBarGradientVertDark = kUnset;
    m_text.m_clrMenuBarBtnText = m_text.m_clrMenuBarBtnTextHighlighted = m_text.m_clrMenuBarBtnTextDisabled = kUnset;
    m_text.m_clrToolBarBtnText = m_text.m_clrToolBarBtnTextHighlighted = kUnset;
    m_text.m_clrStatusBarText = m_text.m_clrStatusBarTextDisabled = m_text.m_clrExtenedStatusBarTextDisabled = kUnset;
    m_menu.m_clrSeparator1 = m_menu.m_clrSeparator2 = kUnset;
    m_captionBar.m_clrCaptionBarText = m_captionBar.m_clrCaptionBarTextMessage = kUnset;
    m_toolBar.m_clrToolBarGradientMiddle = kUnset;
    m_toolBar.m_clrTaskPaneGroupCaptionHighDark = m_toolBar.m_clrTaskPaneGroupCaptionHighLight = kUnset;
    m_toolBar.m_clrTaskPaneGroupCaptionTextNormal = m_toolBar.m_clrTaskPaneGroupCaptionTextHighlighted = kUnset;
    m_toolBar.m_clrTaskPaneGroupCaptionHighSpecDark = m_toolBar.m_clrTaskPaneGroupCaptionHighSpecLight = kUnset;
    m_toolBar.m_clrTaskPaneGroupCaptionTextSpecNormal = m_toolBar.m_clrTaskPaneGroupCaptionTextSpecHighlighted = kUnset;
    m_toolBar.m_clrTaskPaneGroupAreaDark = m_toolBar.m_clrTaskPaneGroupAreaLight = kUnset;
    m_toolBar.m_clrTaskPaneGroupAreaSpecDark = m_toolBar.m_clrTaskPaneGroupAreaSpecLight = kUnset;
    m_outlook.m_clrOutlookPageTextNormal = m_outlook.m_clrOutlookPageTextHighlighted = m_outlook.m_clrOutlookPageTextPressed = kUnset;
    m_outlook.m_clrOutlookCaptionTextNormal = kUnset;
    m_ribbon.m_clrRibbonCategoryText = m_ribbon.m_clrRibbonCategoryTextHighlighted = m_ribbon.m_clrRibbonCategoryTextDisabled = kUnset;
    m_ribbon.m_clrRibbonPanelCaptionText = m_ribbon.m_clrRibbonPanelCaptionTextHighlighted = kUnset;
    m_ribbon.m_clrRibbonPanelText = m_ribbon.m_clrRibbonPanelTextHighlighted = kUnset;
    m_ribbon.m_clrRibbonBarBtnText = m_ribbon.m_clrRibbonBarBtnTextHighlighted = m_ribbon.m_clrRibbonBarBtnTextDisabled = kUnset;
    m_ribbon.m_clrRibbonEdit = m_ribbon.m_clrRibbonEditHighlighted = m_ribbon.m_clrRibbonEditDisabled = m_ribbon.m_clrRibbonEditPressed = kUnset;
    m_ribbon.m_clrRibbonEditBorder = m_ribbon.m_clrRibbonEditBorderHighlighted = m_ribbon.m_clrRibbonEditBorderDisabled = kUnset;
    m_ribbon.m_clrRibbonEditBorderPressed = m_ribbon.m_clrRibbonEditSelection = kUnset;
    m_ribbon.m_clrRibbonComboBtnStart = m_ribbon.m_clrRibbonComboBtnFinish = m_ribbon.m_clrRibbonComboBtnBorder = kUnset;
    m_ribbon.m_clrRibbonComboBtnStartHighlighted = m_ribbon.m_clrRibbonComboBtnFinishHighlighted = kUnset;
    m_ribbon.m_clrRibbonComboBtnBorderHighlighted = kUnset;
    m_ribbon.m_clrRibbonComboBtnStartDisabled = m_ribbon.m_clrRibbonComboBtnFinishDisabled = kUnset;
    m_ribbon.m_clrRibbonComboBtnBorderDisabled = kUnset;
    m_ribbon.m_clrRibbonComboBtnStartPressed = m_ribbon.m_clrRibbonComboBtnFinishPressed = kUnset;
    m_ribbon.m_clrRibbonComboBtnBorderPressed = kUnset;
    m_ribbon.m_clrRibbonContextPanelText = m_ribbon.m_clrRibbonContextPanelTextHighlighted = kUnset;
    m_ribbon.m_clrRibbonContextPanelCaptionText = m_ribbon.m_clrRibbonContextPanelCaptionTextHighlighted = kUnset;
    m_planner.m_clrPlannerWork = kUnset;
    m_planner.m_clrPlannerNcArea = m_planner.m_clrPlannerNcLine = m_planner.m_clrPlannerNcText = kUnset;
    for (COLORREF& clr : m_planner.m_clrPlannerTodayCaption) {
        clr = kUnset;
    }
    m_planner.m_clrPlannerTodayBorder = kUnset;
    // The list holds addresses because the loop has to write to the members themselves; a list of
    // values would only change copies.
    for (COLORREF* clr :
         {&m_planner.m_clrGridHeaderNormalStart, &m_planner.m_clrGridHeaderNormalFinish, &m_planner.m_clrGridHeaderNormalBorder,
          &m_planner.m_clrGridHeaderPressedStart, &m_planner.m_clrGridHeaderPressedFinish, &m_planner.m_clrGridHeaderPressedBorder,
          &m_planner.m_clrGridHeaderAllNormalBackStart, &m_planner.m_clrGridHeaderAllNormalBackFinish,
          &m_planner.m_clrGridHeaderAllPressedBackStart, &m_planner.m_clrGridHeaderAllPressedBackFinish,
          &m_planner.m_clrGridHeaderAllNormalBorderHighlighted, &m_planner.m_clrGridHeaderAllNormalBorderShadow,
          &m_planner.m_clrGridHeaderAllPressedBorderHighlighted, &m_planner.m_clrGridHeaderAllPressedBorderShadow,
          &m_planner.m_clrGridHeaderAllNormalSignStart, &m_planner.m_clrGridHeaderAllNormalSignFinish,
          &m_planner.m_clrGridHeaderAllPressedSignStart, &m_planner.m_clrGridHeaderAllPressedSignFinish, &m_planner.m_clrGridLeftOffset,
          &m_planner.m_clrGridGroupLine, &m_planner.m_clrGridGroupSubLine, &m_planner.m_clrPopupGradientLight, &m_planner.m_clrPopupGradientDark,
          &m_calculator.m_clrCalculatorBtnText, &m_calculator.m_clrCalculatorBtnTextExtended, &m_calculator.m_clrCalculatorBtnTextUser}) {
        *clr = kUnset;
    }
}

CRuzaVisualManager2007::~CRuzaVisualManager2007() {
    // Only the module and the prefix are forgotten: the next look of this
    // kind looks the module up again for the same style.
    const int style = m_Style;
    // This also puts m_Style back to VS2007_LunaBlue, which is why the number is saved before and
    // written back after.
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
    // The style number is the index into this table, so the order must follow the style values.
    // Style 1 gives BLACK_ZER_IVO_OFFICE2007_STYLE; a number outside 0 to 3 gives the name without
    // any prefix.
    static const LPCTSTR kPrefixes[] = {_T("BLUE_"), _T("BLACK_"), _T("AQUA_"), _T("SILVER_")};
    CString name;
    if (style >= 0 && style < (int)(sizeof(kPrefixes) / sizeof(kPrefixes[0]))) {
        name = kPrefixes[style];
    }
    name += _T("ZER_IVO_OFFICE2007_STYLE");
    return name;
}

// Without a prefix from the style the name comes back unchanged.
CString CRuzaVisualManager2007::MakeResourceID(LPCTSTR name) {
    CString id = m_strStylePrefix;
    id += name;
    return id;
}

// TRUE means that the style was accepted, not that it was read well: with no active manager of
// this kind the number is merely noted for later, without looking for the resource. With one, a
// style that can't be found gives FALSE and leaves the present style in place.
BOOL CRuzaVisualManager2007::SetStyle(int style) {
    CRuzaVisualManager* active = CRuzaVisualManager::GetInstance();
    if (active == NULL || !active->IsKindOf(RUNTIME_CLASS(CRuzaVisualManager2007))) {
        m_Style = style;
        return TRUE;
    }
    // Nothing to do when this style's module is already known. After CleanStyle the module is
    // NULL, so the same style number goes through the full lookup again.
    if (style == m_Style && (UINT_PTR)m_hinstRes > kFirstModuleHandle) {
        return TRUE;
    }
    const HINSTANCE module = AfxGetResourceHandle();
    // The search comes before any static is changed, so a failure has nothing to undo.
    if (::FindResource(module, GetStyleResourceID(style), kStyleType) == NULL) {
        return FALSE;
    }
    // The order matters. CleanStyle clears m_hinstRes, so SetResourceHandle sees a change even
    // when the new style lies in the same module; it also resets m_Style, so the number is set
    // after it, and before SetResourceHandle, whose load reads m_Style.
    CleanStyle();
    m_Style = style;
    SetResourceHandle(module);
    return TRUE;
}

void CRuzaVisualManager2007::SetResourceHandle(HINSTANCE module) {
    if (module == m_hinstRes) {
        return;
    }
    // Recorded before the reload below: OnUpdateSystemColors calls SetStyle while the module is
    // NULL, so setting it later would send the load back here again.
    m_hinstRes = module;
    CRuzaVisualManager* active = CRuzaVisualManager::GetInstance();
    if (active != NULL && active->IsKindOf(RUNTIME_CLASS(CRuzaVisualManager2007))) {
        active->OnUpdateSystemColors();
    }
}

// Forgets which style is in use, but leaves the colours, renderers and images already loaded;
// those are cleared by ResetStyle.
void CRuzaVisualManager2007::CleanStyle() {
    m_hinstRes = NULL;
    m_Style = VS2007_LunaBlue;
    m_strStylePrefix.Empty();
}

// ==================================================================== the load

void CRuzaVisualManager2007::OnUpdateSystemColors() {
    // The reset goes first, so that the early return for unsuitable displays leaves m_bLoaded
    // FALSE and the queries fall back.
    ResetStyle();
    CRuzaVisualManager2003::OnUpdateSystemColors();

    const CRuzaSystemData& sys = GetGlobalData();
    // On such a display only the colours of the 2003 look are used: 8 bits per pixel stops here,
    // 16 goes on if the other conditions allow it.
    if (sys.isWindows9x || !sys.alphaBlendSupported || sys.IsHighContrast() || sys.bitsPerPixel <= 8) {
        return;
    }
    m_nMenuBorderSize = 1;

    if (m_hinstRes == NULL) {
        // Finding the style records the module and loads once, nested;
        // this load then reads the style again.
        SetStyle(m_Style);
    }

    // Opened after SetStyle for two reasons: m_hinstRes may only now be known, and the nested load
    // ends by clearing the tint, which would be lost to this load. If the module is still NULL,
    // the current resource module is searched.
    LoadScope scope(m_hinstRes, m_clrBase, m_clrTarget);
    CRuzaTagManager reader;
    if (!reader.LoadFromResource(GetStyleResourceID(m_Style), kStyleType)) {
        return;
    }
    LoadStyleText(reader);
}

void CRuzaVisualManager2007::LoadStyleText(CRuzaTagManager& reader) {
    // Set ahead of the parse, because the VERSION section replaces it only when it holds a TYPE.
    // Without a STYLE tag m_bLoaded is left as it was.
    m_nType = GetDefaultStyleType();
    if (reader.NarrowToTag(_T("STYLE"))) {
        m_bLoaded = ParseStyle(reader);
    }
}

// Reads the sections in a fixed order, since later fallbacks are taken from colours that earlier
// steps have settled. Moving a section or a default step can therefore change the colours of a
// style that leaves some of them out.
BOOL CRuzaVisualManager2007::ParseStyle(CRuzaTagManager& reader) {
    CString text;
    // A style without a VERSION tag is accepted; one whose version is refused stops here, before
    // any section is read, and so counts as not loaded.
    if (reader.ExtractTag(_T("VERSION"), text) && !ParseStyleVersion(text)) {
        return FALSE;
    }
    // Runs a parser only if its tag is present. The parser's result is not looked at, so a section
    // that fails does not keep the following ones from being read.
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

    // Settled only after the first four sections, when the bar background has the value they leave
    // it with. The brush comes last because it is built from the final colour.
    if (m_clrRarelyUsedBackground == kUnsetLater) {
        m_clrRarelyUsedBackground = m_clrBarBackground;
    }
    looks2007::Rebuild(m_brRarelyUsedBackground, m_clrRarelyUsedBackground);

    // Here, as with the other defaults below, the default step runs before its section, so a style
    // that lacks the section still has usable values.
    SetEditDefaults();
    section(_T("EDIT"), &CRuzaVisualManager2007::ParseStyleEdit);
    SetComboDefaults();
    section(_T("COMBO"), &CRuzaVisualManager2007::ParseStyleCombo);
    // Both ends get the same colour, which makes the task pane a plain fill unless the style says
    // otherwise.
    m_clrTasksPaneFrom = m_clrFrameTo;
    m_clrTasksPaneTo = m_clrFrameTo;
    section(_T("TASK"), &CRuzaVisualManager2007::ParseStyleTaskPane);
    section(_T("TABS"), &CRuzaVisualManager2007::ParseStyleTabs);
    // Unlike the default steps this one follows its section, as it fills in what is missing once
    // TABS has been read.
    SetTabTextFallbacks();
    section(_T("HEADER"), &CRuzaVisualManager2007::ParseStyleHeader);

    SetRibbonDefaults();
    section(_T("RIBBON"), &CRuzaVisualManager2007::ParseStyleRibbon);
    // UnsetColors puts the kUnsetLater marker here; if it is still there after the defaults and
    // the RIBBON section, the bar background steps in.
    if (m_ribbon.m_clrRibbonMainPanelBkgnd == kUnsetLater) {
        m_ribbon.m_clrRibbonMainPanelBkgnd = m_clrBarBackground;
    }
    looks2007::Rebuild(m_ribbon.m_brMainPanelBkgnd, m_ribbon.m_clrRibbonMainPanelBkgnd);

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
    // Copied this late so that it follows whatever toolbar edge colour the earlier steps have
    // left.
    m_clrDockingScrollBorder = m_clrToolBarEdge;
    section(_T("CALCULATOR"), &CRuzaVisualManager2007::ParseStyleCalculator);
    return TRUE;
}

BOOL CRuzaVisualManager2007::ParseStyleVersion(const CString& text) {
    if (text.IsEmpty()) {
        return FALSE;
    }
    looks2007::StyleReader tags(text);
    // Starting from zero keeps a number that was not read from passing the test for 2007.
    int number = 0;
    tags.Tags().ReadInt(_T("NUMBER"), number);
    if (number != 2007) {
        return FALSE;
    }
    int type = 0;
    // Without a TYPE tag m_nType keeps the default that LoadStyleText gave it.
    if (tags.Tags().ReadInt(_T("TYPE"), type)) {
        m_nType = StyleTypeOf(type);
    }
    CString prefix;
    if (tags.Element(_T("ID_PREFIX"), prefix)) {
        prefix.Trim();
        // In place before the other sections are read, so MakeResourceID already gives prefixed
        // names there. Without an ID_PREFIX tag the previous prefix stays until CleanStyle empties
        // it.
        m_strStylePrefix = prefix;
    }
    return TRUE;
}

// ==================================================================== the reset

void CRuzaVisualManager2007::UnsetColors() {
    // These get the plain marker for a colour that has no value yet. It is not a colour to draw
    // with, so code that reads one of these has to allow for it.
    for (COLORREF* clr :
         {&m_edit.m_clrEditBorder, &m_edit.m_clrEditBorderDisabled, &m_edit.m_clrEditBorderHighlighted, &m_edit.m_clrEditSelection,
          &m_edit.m_clrComboBorder, &m_edit.m_clrComboBorderDisabled, &m_edit.m_clrComboBorderPressed, &m_edit.m_clrComboBorderHighlighted,
          &m_edit.m_clrComboBtnStart, &m_edit.m_clrComboBtnFinish, &m_edit.m_clrComboBtnBorder, &m_edit.m_clrComboBtnStartHighlighted,
          &m_edit.m_clrComboBtnFinishHighlighted, &m_edit.m_clrComboBtnBorderHighlighted, &m_edit.m_clrComboBtnStartDisabled,
          &m_edit.m_clrComboBtnFinishDisabled, &m_edit.m_clrComboBtnBorderDisabled, &m_edit.m_clrComboBtnStartPressed,
          &m_edit.m_clrComboBtnFinishPressed, &m_edit.m_clrComboBtnBorderPressed, &m_edit.m_clrComboSelection, &m_menu.m_clrMenuGroupText,
          &m_header.m_clrHeaderNormalText, &m_header.m_clrHeaderHighlightedText, &m_header.m_clrHeaderPressedText, &m_tab.m_clrTabTextActive,
          &m_tab.m_clrTabTextInactive, &m_tab.m_clrTabTextHighlighted, &m_tab.m_clrTab3DTextActive, &m_tab.m_clrTab3DTextInactive,
          &m_tab.m_clrTab3DTextHighlighted, &m_tab.m_clrTabFlatTextActive, &m_tab.m_clrTabFlatTextInactive,
          &m_tab.m_clrTabFlatTextHighlighted, &m_ribbon.m_clrRibbonKeyTipTextNormal, &m_ribbon.m_clrRibbonKeyTipTextDisabled,
          &m_ribbon.m_clrRibbonCategoryTextActive, &m_dialog.m_clrRibbonHyperlinkInactive, &m_dialog.m_clrRibbonHyperlinkActive,
          &m_dialog.m_clrRibbonStatusbarHyperlinkInactive, &m_dialog.m_clrRibbonStatusbarHyperlinkActive, &m_dialog.m_clrDlgBackground,
          &m_dialog.m_clrDlgButtonsArea, &m_caption.m_clrAppCaptionActiveStart, &m_caption.m_clrAppCaptionActiveFinish}) {
        *clr = kUnset;
    }
    // These get the second marker, which a later step can tell from kUnset. ParseStyle, for one,
    // looks for it in m_clrRibbonMainPanelBkgnd and puts the bar background in its place.
    for (COLORREF* clr : {&m_tab.m_clrTab3DFace, &m_tab.m_clrTab3DBlack, &m_tab.m_clrTab3DDark, &m_tab.m_clrTab3DDarkShadow,
                          &m_tab.m_clrTab3DLight, &m_tab.m_clrTab3DHighlight, &m_tab.m_clrTabFlatFace, &m_tab.m_clrTabFlatBlack,
                          &m_tab.m_clrTabFlatDark, &m_tab.m_clrTabFlatDarkShadow, &m_tab.m_clrTabFlatLight, &m_tab.m_clrTabFlatHighlight,
                          &m_ribbon.m_clrRibbonMainPanelBkgnd}) {
        *clr = kUnsetLater;
    }
}

// Visits the renderers this class holds directly; ResetStyle relies on it to empty them, so a new
// renderer member has to be added here or it keeps the previous style's images. Those inside the
// ribbon context colour sets are not visited, as ResetStyle cleans each set by itself.
void CRuzaVisualManager2007::ForEachRenderer(void (*visit)(CRuzaControlRenderer&)) {
    CRuzaControlRenderer* single[] = {
        &m_bars.m_ctrlStatusBarBack, &m_bars.m_ctrlStatusBarBack_Ext, &m_edit.m_ctrlComboBoxBtn, &m_borders.m_ctrlMainBorder,
        &m_borders.m_ctrlMDIChildBorder, &m_borders.m_ctrlDialogBorder, &m_borders.m_ctrlMainBorderCaption, &m_borders.m_ctrlMainBorderAppCaption,
        &m_popup.m_ctrlPopupBorder, &m_popup.m_ctrlPopupResizeBar, &m_popup.m_ctrlMenuBarBtn, &m_menuItem.m_ctrlMenuItemBack, &m_menuItem.m_ctrlMenuItemShowAll,
        &m_menuItem.m_ctrlMenuButtonBorder, &m_toolBar.m_ctrlToolBarBtn, &m_toolBar.m_ctrlTaskScrollBtn, &m_outlook.m_ctrlOutlookWndBar,
        &m_outlook.m_ctrlOutlookWndPageBtn, &m_outlook.m_ctrlOutlookSplitter, &m_ribbon.m_ctrlRibbonCategoryBack, &m_ribbon.m_ctrlRibbonCategoryTab,
        &m_ribbon.m_ctrlRibbonCategoryTabSep, &m_ribbon.m_ctrlRibbonPanelBack_T, &m_ribbon.m_ctrlRibbonPanelBack_B, &m_ribbon.m_ctrlRibbonBtnLaunch,
        &m_ribbon.m_ctrlRibbonPanelQAT, &m_ribbon.m_ctrlRibbonBtnGroup_F, &m_ribbon.m_ctrlRibbonBtnGroup_M, &m_ribbon.m_ctrlRibbonBtnGroup_L,
        &m_ribbon.m_ctrlRibbonBtnGroup_S, &m_ribbon.m_ctrlRibbonBtnDefault, &m_ribbon.m_ctrlRibbonBtnDefaultIcon, &m_ribbon.m_ctrlRibbonBtnDefaultQAT,
        &m_ribbon.m_ctrlRibbonBtnDefaultQATIcon, &m_ribbon.m_ctrlRibbonBtnCheck, &m_ribbon.m_ctrlRibbonBtnRadio, &m_ribbon.m_ctrlRibbonBtnPush,
        &m_ribbon.m_ctrlRibbonBtnGroup, &m_ribbon.m_ctrlRibbonComboBoxBtn, &m_ribbon.m_ctrlRibbonContextPanelBack_T,
        &m_ribbon.m_ctrlRibbonContextPanelBack_B, &m_ribbon.m_ctrlRibbonContextSeparator, &m_ribbon.m_RibbonBtnMain, &m_ribbon.m_ctrlRibbonMainPanel,
        &m_ribbon.m_ctrlRibbonMainPanelBorder, &m_ribbon.m_ctrlRibbonBtnMainPanel, &m_ribbon.m_ctrlRibbonCaptionQA,
        &m_ribbon.m_ctrlRibbonCaptionQA_Glass, &m_ribbon.m_ctrlRibbonBtnStatusPane, &m_ribbon.m_ctrlRibbonSliderBtnPlus,
        &m_ribbon.m_ctrlRibbonSliderBtnMinus, &m_ribbon.m_ctrlRibbonProgressBack, &m_ribbon.m_ctrlRibbonProgressNormal,
        &m_ribbon.m_ctrlRibbonProgressNormalExt, &m_ribbon.m_ctrlRibbonProgressInfinity, &m_ribbon.m_ctrlRibbonProgressBackV,
        &m_ribbon.m_ctrlRibbonProgressNormalV, &m_ribbon.m_ctrlRibbonProgressNormalExtV, &m_ribbon.m_ctrlRibbonProgressInfinityV,
        &m_ribbon.m_ctrlRibbonBorder_QAT, &m_ribbon.m_ctrlRibbonBorder_Floaty, &m_ribbon.m_ctrlRibbonBorder_Panel, &m_ribbon.m_ctrlRibbonKeyTip,
        &m_calculator.m_ctrlCalculatorBtn};
    for (CRuzaControlRenderer* renderer : single) {
        visit(*renderer);
    }
    for (int i = 0; i < 2; ++i) {
        for (CRuzaControlRenderer* renderer :
             {&m_captionButtons.m_SysBtnBack[i], &m_captionButtons.m_SysBtnBackC[i], &m_menuItem.m_ctrlMenuHighlighted[i], &m_menuItem.m_ctrlMenuScrollBtn[i],
              &m_tab.m_ctrlTab3D[i], &m_tab.m_ctrlTabFlat[i], &m_ribbon.m_ctrlRibbonCategoryBtnPage[i], &m_ribbon.m_ctrlRibbonBtnGroupMenu_F[i],
              &m_ribbon.m_ctrlRibbonBtnGroupMenu_M[i], &m_ribbon.m_ctrlRibbonBtnGroupMenu_L[i], &m_ribbon.m_ctrlRibbonBtn[i],
              &m_ribbon.m_ctrlRibbonBtnMenuH[i], &m_ribbon.m_ctrlRibbonBtnMenuV[i]}) {
            visit(*renderer);
        }
        // The scroll bar arrays are two by two, so with four of them the two loops make 16 visits.
        for (int variant = 0; variant < 2; ++variant) {
            visit(m_scrollBar.m_ctrlScrollBar_Back[i][variant]);
            visit(m_scrollBar.m_ctrlScrollBar_Item[i][variant]);
            visit(m_scrollBar.m_ctrlScrollBar_ThumbBack[i][variant]);
            visit(m_scrollBar.m_ctrlScrollBar_ThumbIcon[i][variant]);
        }
    }
    // The range loops take their length from the array's declaration, so a change of its size
    // needs no change here.
    for (CRuzaControlRenderer& renderer : m_slider.m_ctrlSliderThumb) {
        visit(renderer);
    }
    for (CRuzaControlRenderer& renderer : m_ribbon.m_ctrlRibbonSliderThumb) {
        visit(renderer);
    }
    for (CRuzaControlRenderer& renderer : m_ribbon.m_ctrlRibbonBtnPalette) {
        visit(renderer);
    }
}

// The image lists held outside any renderer: 13 single ones and five caption button pairs, 23
// visits in all. A new list has to be added here to be cleared by the reset.
void CRuzaVisualManager2007::ForEachStrip(void (*visit)(CRuzaToolBarImages&)) {
    for (CRuzaToolBarImages* strip :
         {&m_bars.m_ToolBarGripper, &m_bars.m_ToolBarTear, &m_bars.m_StatusBarPaneBorder, &m_bars.m_StatusBarSizeBox, &m_popup.m_PopupResizeBar_HV,
          &m_popup.m_PopupResizeBar_HVT, &m_popup.m_PopupResizeBar_V, &m_menuItem.m_MenuItemMarkerC, &m_menuItem.m_MenuItemMarkerR, &m_menuItem.m_MenuItemMarkerPin,
          &m_ribbon.m_RibbonBtnLaunchIcon, &m_ribbon.m_RibbonPanelSeparator, &m_ribbon.m_RibbonBtnDefaultImage}) {
        visit(*strip);
    }
    for (int i = 0; i < 2; ++i) {
        for (CRuzaToolBarImages* strip :
             {&m_captionButtons.m_SysBtnClose[i], &m_captionButtons.m_SysBtnRestore[i], &m_captionButtons.m_SysBtnMaximize[i], &m_captionButtons.m_SysBtnMinimize[i], &m_captionButtons.m_SysBtnHelp[i]}) {
            visit(*strip);
        }
    }
}

// The ribbon's caches, which have to be emptied along with the renderers; see ResetStyle.
void CRuzaVisualManager2007::ForEachCache(void (*visit)(CRuzaBitmapCache&)) {
    for (CRuzaBitmapCache* cache :
         {&m_ribbonCaches.m_cacheRibbonContextPanelBack_T, &m_ribbonCaches.m_cacheRibbonContextPanelBack_B, &m_ribbonCaches.m_cacheRibbonCategoryBack,
          &m_ribbonCaches.m_cacheRibbonPanelBack_T, &m_ribbonCaches.m_cacheRibbonPanelBack_B, &m_ribbonCaches.m_cacheRibbonBtnDefault, &m_ribbonCaches.m_cacheRibbonBtnGroup_S,
          &m_ribbonCaches.m_cacheRibbonBtnGroup_F, &m_ribbonCaches.m_cacheRibbonBtnGroup_M, &m_ribbonCaches.m_cacheRibbonBtnGroup_L}) {
        visit(*cache);
    }
    for (int i = 0; i < 2; ++i) {
        visit(m_ribbonCaches.m_cacheRibbonBtnGroupMenu_F[i]);
        visit(m_ribbonCaches.m_cacheRibbonBtnGroupMenu_M[i]);
        visit(m_ribbonCaches.m_cacheRibbonBtnGroupMenu_L[i]);
    }
}

// Takes the object back to the state without a style. The m_text colours and the header's gradient
// and border colours are left alone, so they carry over from the constructor or the previous
// style.
void CRuzaVisualManager2007::ResetStyle() {
    UnsetColors();

    ForEachRenderer([](CRuzaControlRenderer& renderer) { renderer.CleanUp(); });
    ForEachStrip([](CRuzaToolBarImages& strip) { strip.Clear(); });
    // CRuzaBitmapCache::Cache refuses a size it already holds, so a cache left filled would go on
    // giving out pictures of the previous style.
    ForEachCache([](CRuzaBitmapCache& cache) { cache.Clear(); });
    for (CRuzaRibbonContextColorSet& set : m_ribbon.m_ctrlRibbonContextCategory) {
        set.CleanUp();
    }
    // Deleting these does more than free them: GetGridCaptionBrush, GetDialogBackgroundBrush and
    // DrawStyleSeparator take a missing handle as the sign that the style has no such brush or
    // pen. An old handle would keep the previous style's colour in use.
    m_caption.m_AppCaptionFont.DeleteObject();
    m_caption.m_brMainClientArea.DeleteObject();
    m_menu.m_penSeparator2.DeleteObject();
    m_menu.m_brGroupBackground.DeleteObject();
    m_toolBar.m_penBottomLine.DeleteObject();
    for (int i = 0; i < 2; ++i) {
        m_tab.m_penTabFlatInner[i].DeleteObject();
        m_tab.m_penTabFlatOuter[i].DeleteObject();
    }
    m_ribbon.m_brMainPanelBkgnd.DeleteObject();
    m_dialog.m_brDlgBackground.DeleteObject();
    m_brAuxArea.DeleteObject();

    const CRuzaSystemData& sys = GetGlobalData();
    // Fixed values that hold until a style brings its own; the planner colours after them follow
    // the system.
    m_planner.m_clrPlannerTodayCaption[0] = RGB(247, 208, 112);
    m_planner.m_clrPlannerTodayCaption[1] = RGB(251, 230, 148);
    m_planner.m_clrPlannerTodayCaption[2] = RGB(239, 155, 30);
    m_planner.m_clrPlannerTodayCaption[3] = RGB(250, 224, 139);
    m_planner.m_clrPlannerTodayBorder = RGB(238, 147, 17);
    m_planner.m_clrPlannerNcArea = sys.colorButtonFace;
    m_planner.m_clrPlannerNcLine = sys.colorButtonShadow;
    m_planner.m_clrPlannerNcText = sys.colorButtonText;
    m_captionBar.m_clrCaptionBarText = sys.colorWindow;
    m_captionBar.m_clrCaptionBarTextMessage = sys.colorWindow;
    // Built anew at once and not just deleted, so the grid has a separator pen even when no style
    // is loaded.
    looks2007::Rebuild(m_planner.m_penGridSeparator, sys.colorBarShadow);
    m_planner.m_clrGridLeftOffset = sys.colorBarFace;
    m_calculator.m_clrCalculatorBtnText = sys.colorButtonFace;
    m_calculator.m_clrCalculatorBtnTextExtended = sys.colorButtonFace;
    m_calculator.m_clrCalculatorBtnTextUser = sys.colorButtonFace;
    m_grid.m_GridColors = RUZA_GRID_COLOR_DATA();

    m_toolTip.m_ToolTipParams = CRuzaToolTipParams();
    m_toolTip.m_bToolTipParams = FALSE;
    m_ActivateFlag.RemoveAll();
    m_nNcButtonState = 0;
    m_menuItem.m_bMenuMarkMirrored[0] = m_menuItem.m_bMenuMarkMirrored[1] = FALSE;

    // Our own step: no glyph colour of the previous style outlives it.
    RestoreGlyphColors();
    // From here on IsDrawable says no, until LoadStyleText records a successful parse.
    m_bLoaded = FALSE;
}

// ==================================================================== queries

BOOL CRuzaVisualManager2007::IsDrawable() const {
    const CRuzaSystemData& sys = GetGlobalData();
    // Depth and contrast are tested at every call, beside m_bLoaded, so a change in the system
    // data counts even before the next load. The Windows 9x and alpha blending conditions are not
    // repeated, since OnUpdateSystemColors does not go on to read a style when they fail.
    return sys.bitsPerPixel > 8 && !sys.IsHighContrast() && m_bLoaded;
}

BOOL CRuzaVisualManager2007::IsOwnerDrawCaption() {
    // With DWM composition on, the caption is left to the system even though a style is loaded.
    return IsDrawable() && !GetGlobalData().DwmIsCompositionEnabled();
}

BOOL CRuzaVisualManager2007::IsFrameBottomBorderDrawn() {
    // Tied to the caption, so that frame and caption are drawn by the same side.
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
    // The style's grey is used only while the style is drawable; otherwise the 2003 look decides.
    return IsDrawable() ? m_text.m_clrToolBarBtnTextDisabled : CRuzaVisualManager2003::GetDisabledTextColor();
}

COLORREF CRuzaVisualManager2007::GetRibbonHighlightedTextColor(BOOL disabled) {
    // Without a drawable style only the disabled case yields a real colour. The other returns the
    // kUnset marker, which the caller must test for before drawing.
    if (!IsDrawable()) {
        return disabled ? GetDisabledTextColor() : kUnset;
    }
    return disabled ? m_ribbon.m_clrRibbonCategoryTextDisabled : m_ribbon.m_clrRibbonCategoryText;
}

COLORREF CRuzaVisualManager2007::GetRibbonNormalTextColor(BOOL disabled) {
    // Falls back in the same way as the highlighted query; with a style it reads the bar button
    // colours instead of the category ones.
    if (!IsDrawable()) {
        return disabled ? GetDisabledTextColor() : kUnset;
    }
    return disabled ? m_ribbon.m_clrRibbonBarBtnTextDisabled : m_ribbon.m_clrRibbonBarBtnText;
}

int CRuzaVisualManager2007::GetRibbonQuickAccessToolbarMargin() {
    // Type 10 gives 0 and every other type 13, including the 20 that the constructor sets before
    // any load.
    return m_nType == 10 ? 0 : 13;
}

BOOL CRuzaVisualManager2007::IsRibbonMinimizeButtonAlt() {
    // Goes by the chosen style number alone, so it answers the same whether or not the style is
    // loaded.
    return m_Style == VS2007_ObsidianBlack;
}

CBrush* CRuzaVisualManager2007::GetGridCaptionBrush(CRuzaGridCtrl*) {
    // The returned brush is a member of this object: the caller must not delete it, and the next
    // reset deletes the group brush's handle.
    return m_menu.m_brGroupBackground.GetSafeHandle() != NULL ? &m_menu.m_brGroupBackground : &m_brBarBackground;
}

CBrush* CRuzaVisualManager2007::GetDialogBackgroundBrush(CWnd* dialog) {
    if (m_dialog.m_brDlgBackground.GetSafeHandle() != NULL) {
        return &m_dialog.m_brDlgBackground;
    }
    return CRuzaVisualManager2003::GetDialogBackgroundBrush(dialog);
}

// A disabled edit's text comes in the system's grey: on a dialog back too
// dark for it to read (below 3:1), the edit keeps the window's back.
HBRUSH CRuzaVisualManager2007::GetEditBackgroundBrush(CWnd* edit) {
    const HBRUSH brush = CRuzaVisualManager2003::GetEditBackgroundBrush(edit);
    constexpr double kDisabledTextContrast = 3.0;
    LOGBRUSH back = {};
    // The 2003 look's brush is kept for a missing or enabled edit, for a brush whose description
    // can't be read, and when the grey stands out enough: a ratio of 3.0 keeps it, 2.9 does not.
    // The null and window tests come first because the later ones use the edit.
    if (brush == NULL || edit == NULL || edit->GetSafeHwnd() == NULL || edit->IsWindowEnabled() ||
        ::GetObject(brush, sizeof(back), &back) == 0 ||
        ContrastRatio(GetGlobalData().colorGrayText, back.lbColor) >= kDisabledTextContrast) {
        return brush;
    }
    // This brush belongs to the global system data, so the caller must not delete it.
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
    // With top 10 and height 6 this is 12, so the lines lie at 12 and 13, on either side of the
    // middle; with height 5 it is 11, giving 11 and 12.
    const int y = rect.top + rect.Height() / 2 - 1;
    CPoint from[2];
    CPoint to[2];
    for (int i = 0; i < 2; ++i) {
        from[i] = horizontal ? CPoint(rect.left, y + i) : CPoint(x + i, rect.top);
        // LineTo leaves out its end point, so ending at right or bottom stays within the
        // rectangle.
        to[i] = horizontal ? CPoint(rect.right, y + i) : CPoint(x + i, rect.bottom);
    }
    // Plain GDI lines do not set the alpha that glass needs, so there the draw manager draws them.
    // Only the colour is taken from each pen; its width and style are not used.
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
    // Saved before the loop, because either pen may be skipped. Putting it back also frees the
    // style's pens from the DC, without which a later reset could not delete them.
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
    CPen* second = m_menu.m_penSeparator2.GetSafeHandle() != NULL ? &m_menu.m_penSeparator2 : SeparatorPen();
    // When the style has no second pen, both lines are drawn with the same one and look like a
    // single thicker line.
    DrawDoubleSeparator(pDC, rect, *SeparatorPen(), *second, horizontal);
}
