// The Office 2010 look: its style statics, the load, the reset, the
// version check, the RIBBON vocabulary of its style and its fixed answers.
#include "ui/looks/RuzaVisualManager2010.h"

#include "afx/app.h"
#include "ui/foundation/RuzaSystemData.h"
#include "ui/looks/src/StyleReader.h"
#include "ui/ribbon/RuzaBaseRibbonElement.h"
#include "ui/ribbon/RuzaRibbonCategory.h"
#include "ui/ribbon/RuzaRibbonEdit.h"
#include "ui/ribbon/RuzaRibbonPanel.h"

using looks2007::kUnset;
using looks2007::StyleReader;

// The runtime class made here is what SetStyle and SetResourceHandle test with IsKindOf to learn
// whether this look is the active one; creation through it needs the constructor without
// arguments.
IMPLEMENT_DYNCREATE(CRuzaVisualManager2010, CRuzaVisualManager2007)

int CRuzaVisualManager2010::m_Style2010 = CRuzaVisualManager2010::VS2010_Silver;

namespace {

// SetStyle looks the style up under this type and OnUpdateSystemColors loads it under the same
// one, so a style that passes the first is the one the second reads.
const TCHAR kStyleResourceType2010[] = _T("STYLE_XML");
// Handles at or below this are no loaded module.
constexpr UINT_PTR kFirstModule2010 = 32;

}  // namespace

void CRuzaRibbonContextColorSet2010::CleanUp() {
    m_ctrlSeparator.CleanUp();
    m_ctrlPanel.CleanUp();
    m_ctrlTabGlow.CleanUp();
    m_cachePanel.Clear();
}

// ==================================================================== lifetime

CRuzaVisualManager2010::CRuzaVisualManager2010()
    : m_clrRibbonBsTextNormal(kUnset),
      m_clrRibbonBsTextHighlighted(kUnset),
      m_clrRibbonBsTextActive(kUnset),
      m_clrRibbonBsTextDisabled(kUnset) {
    m_bScenicPanelCaption = FALSE;
}

CRuzaVisualManager2010::~CRuzaVisualManager2010() {
    // Only the shared module and prefix are forgotten.
    const int style2007 = CRuzaVisualManager2007::GetStyle();
    // CleanStyle sets the static m_Style2010 back to silver, so both style numbers are read before
    // it and written back after it. Without that, a manager created later would start from silver
    // and not from the style last chosen.
    const int style2010 = m_Style2010;
    CleanStyle();
    m_Style = style2007;
    m_Style2010 = style2010;
}

// ==================================================================== the style

CString CRuzaVisualManager2010::GetStyleResourceID(int style) {
    // The index into the table is the style number: 0 gives BLUE_ZER_IVO_OFFICE2010_STYLE and 2
    // gives BLACK_ZER_IVO_OFFICE2010_STYLE. A number outside the table, such as -1 or 3, gives the
    // name without a prefix.
    static const LPCTSTR kPrefixes[] = {_T("BLUE_"), _T("SILVER_"), _T("BLACK_")};
    CString name;
    if (style >= 0 && style < (int)(sizeof(kPrefixes) / sizeof(kPrefixes[0]))) name = kPrefixes[style];
    name += _T("ZER_IVO_OFFICE2010_STYLE");
    return name;
}

// While another look is active the number is only remembered, with no check that its resource
// exists, and the load is left for later. While this look is active the style is found, the old
// one dropped and the new one loaded through SetResourceHandle before the call returns.
BOOL CRuzaVisualManager2010::SetStyle(int style) {
    CRuzaVisualManager* active = CRuzaVisualManager::GetInstance();
    if (active == NULL || !active->IsKindOf(RUNTIME_CLASS(CRuzaVisualManager2010))) {
        m_Style2010 = style;
        return TRUE;
    }
    // The same style is skipped only when a module is recorded as well. OnUpdateSystemColors
    // depends on this: with no module it calls in with the current style and must get as far as
    // the load.
    if (style == m_Style2010 && (UINT_PTR)m_hinstRes > kFirstModule2010) return TRUE;
    const HINSTANCE module = AfxGetResourceHandle();
    // The search comes before anything is changed, so a style that cannot be found returns FALSE
    // with the current style and module still in place.
    if (::FindResource(module, GetStyleResourceID(style), kStyleResourceType2010) == NULL) return FALSE;
    // This has to precede the assignment below, because it puts silver into m_Style2010 and would
    // otherwise overwrite the new number.
    CleanStyle();
    m_Style2010 = style;
    SetResourceHandle(module);
    return TRUE;
}

void CRuzaVisualManager2010::SetResourceHandle(HINSTANCE module) {
    // An unchanged module causes no reload. The member is set before OnUpdateSystemColors runs, so
    // that the nested load finds a module and does not call SetStyle again.
    if (module == m_hinstRes) return;
    m_hinstRes = module;
    CRuzaVisualManager* active = CRuzaVisualManager::GetInstance();
    if (active != NULL && active->IsKindOf(RUNTIME_CLASS(CRuzaVisualManager2010))) active->OnUpdateSystemColors();
}

void CRuzaVisualManager2010::CleanStyle() {
    CRuzaVisualManager2007::CleanStyle();
    m_Style2010 = VS2010_Silver;
}

// ==================================================================== the load

void CRuzaVisualManager2010::OnUpdateSystemColors() {
    // Everything is emptied first, so each early return below leaves an unloaded look and not the
    // remains of the previous style.
    ResetStyle();
    CRuzaVisualManager2003::OnUpdateSystemColors();

    const CRuzaSystemData& sys = GetGlobalData();
    // No style is loaded on these systems; a display of 8 bits per pixel stops here, one of 16
    // goes on.
    if (sys.isWindows9x || !sys.alphaBlendSupported || sys.IsHighContrast() || sys.bitsPerPixel <= 8) return;
    m_nMenuBorderSize = 1;

    // When this is the active look, SetStyle leads through SetResourceHandle back into this
    // method. The inner call sees m_hinstRes set and skips this branch, which ends the nesting
    // after one level.
    if (m_hinstRes == NULL) {
        // Finding the style records the module and loads once, nested;
        // this load then reads the style again.
        SetStyle(m_Style2010);
    }

    // The style module current and the re-tint colours set for this load,
    // both given back on every way out.
    const HINSTANCE previous = AfxGetResourceHandle();
    if (m_hinstRes != NULL) AfxSetResourceHandle(m_hinstRes);
    CRuzaTagManager::m_clrBase = m_clrBase;
    CRuzaTagManager::m_clrTarget = m_clrTarget;
    struct Restore {
        HINSTANCE module;
        BOOL set;
        ~Restore() {
            if (set) AfxSetResourceHandle(module);
            CRuzaTagManager::m_clrBase = kUnset;
            CRuzaTagManager::m_clrTarget = kUnset;
        }
    } restore{previous, m_hinstRes != NULL};

    CRuzaTagManager reader;
    // The return on failure still runs the Restore destructor, so the resource handle and the
    // re-tint colours do not stay changed after a missing style.
    if (!reader.LoadFromResource(GetStyleResourceID(m_Style2010), kStyleResourceType2010)) return;
    LoadStyleText(reader);
    if (!m_bLoaded) return;
    // The base look's shadow brush again from the bar shadow, which GLOBALS
    // may have changed.
    looks2007::Rebuild(m_brAuxArea, GetGlobalData().colorBarShadow);
}

// This look's own images, caches and colours go first, then those of the Office 2007 look. A
// renderer or strip added to this class has to be added here too, or it would keep the images of
// the style before.
void CRuzaVisualManager2010::ResetStyle() {
    for (CRuzaControlRenderer* renderer :
         {&m_ctrlRibbonCategoryTabFrame, &m_ctrlRibbonPanelBack, &m_ctrlRibbonBtnGroupSeparator,
          &m_ctrlRibbonBsBtnNormal, &m_ctrlRibbonBsBtnView, &m_ctrlRibbonBsPanelBack, &m_ctrlRibbonBsBtnPush}) {
        renderer->CleanUp();
    }
    for (CRuzaToolBarImages* strip : {&m_RibbonBtnMinimizeIcon, &m_RibbonBsBtnViewIcon, &m_RibbonBsBtnListIcon,
                                      &m_RibbonBsSeparatorHorz, &m_RibbonBsSeparatorVert}) {
        strip->Clear();
    }
    for (CRuzaRibbonContextColorSet2010& set : m_ctrlRibbonContextCategory2010) set.CleanUp();
    m_cacheRibbonPanelBack.Clear();
    EmptyTinted();
    m_clrRibbonBsTextNormal = m_clrRibbonBsTextHighlighted = kUnset;
    m_clrRibbonBsTextActive = m_clrRibbonBsTextDisabled = kUnset;
    CRuzaVisualManager2007::ResetStyle();
}

// Tinted fills these copies on first use and then keeps them. They must be emptied whenever their
// source images or the tint colour change, which is why both ResetStyle and SetRibbonStyleOption
// call this.
void CRuzaVisualManager2010::EmptyTinted() {
    m_ctrlRibbonBtnMainTinted.CleanUp();
    m_ctrlRibbonBsBtnNormalTinted.CleanUp();
    m_ctrlRibbonBsBtnViewTinted.CleanUp();
}

BOOL CRuzaVisualManager2010::ParseStyleVersion(const CString& text) {
    if (text.IsEmpty()) return FALSE;
    StyleReader tags(text);
    int number = 0;
    // A missing NUMBER leaves the 0 set above, so such a style is refused just like one with
    // another number, for example 2007.
    tags.Tags().ReadInt(_T("NUMBER"), number);
    if (number != 2010) return FALSE;
    int type = 0;
    // TYPE and ID_PREFIX are optional: without them m_nType and m_strStylePrefix keep the values
    // they had.
    if (tags.Tags().ReadInt(_T("TYPE"), type)) m_nType = StyleTypeOf(type);
    CString prefix;
    if (tags.Element(_T("ID_PREFIX"), prefix)) {
        prefix.Trim();
        m_strStylePrefix = prefix;
    }
    return TRUE;
}

// ==================================================================== the RIBBON section

BOOL CRuzaVisualManager2010::ParseStyleRibbon(const CString& text) {
    if (text.IsEmpty()) return FALSE;
    // The parameter sets are filled by the context parse methods below and used by
    // CreateRibbonContextSetExtra. Starting from blank ones keeps values of an earlier style out
    // of entries the new style does not give.
    m_paramsContextGlow = CRuzaControlRendererParams();
    m_paramsContextSeparator = CRuzaControlRendererParams();
    m_paramsContextPanel = CRuzaControlRendererParams();
    return CRuzaVisualManager2007::ParseStyleRibbon(text);
}

void CRuzaVisualManager2010::ParseRibbonCategoryAfterSeparator(StyleReader& tags) {
    tags.Renderer(_T("TAB_FRAME"), m_ctrlRibbonCategoryTabFrame, _T("RB_CAT_TAB_FRAME"));
}

void CRuzaVisualManager2010::ParseRibbonPanelBack(StyleReader& back) {
    // TOP and BOTTOM are not read: the Office 2007 panel renderers stay empty.
    back.Renderer(_T("FULL"), m_ctrlRibbonPanelBack, _T("RB_PNL_BACK"));
}

void CRuzaVisualManager2010::ParseRibbonButtonsEnd(StyleReader& buttons) {
    // The button text colours keep the BARS/TOOLBAR defaults.
    buttons.Images(_T("BUTTON_MINIMIZE_ICON"), m_RibbonBtnMinimizeIcon, _T("RB_BTN_MINIMIZE_ICON"));
    buttons.Renderer(_T("BUTTON_GROUP_SEPARATOR"), m_ctrlRibbonBtnGroupSeparator, _T("RB_BTN_GRP_SEPARATOR"));
}

void CRuzaVisualManager2010::ParseRibbonContextTabAfterButton(StyleReader& tab) {
    tab.Params(_T("GLOW"), m_paramsContextGlow);
}

void CRuzaVisualManager2010::ParseRibbonContextAfterDefault(StyleReader& tags) {
    tags.Params(_T("SEPARATOR"), m_paramsContextSeparator);
    tags.Params(_T("PANEL"), m_paramsContextPanel);
}

void CRuzaVisualManager2010::CreateRibbonContextSetExtra(int color, const CString& prefix) {
    // The colour counts from 0 here, while ContextColorSet2010 takes it from 1.
    if (color < 0 || color >= kContextColors) return;
    // The same three parameter sets serve each colour in turn; just the resource name changes. A
    // prefix of X_ gives X_CAT_TAB_GLOW, X_CAT_SEPARATOR and X_CAT_PANEL.
    m_paramsContextGlow.SetResourceID(prefix + _T("CAT_TAB_GLOW"));
    m_paramsContextSeparator.SetResourceID(prefix + _T("CAT_SEPARATOR"));
    m_paramsContextPanel.SetResourceID(prefix + _T("CAT_PANEL"));
    CRuzaRibbonContextColorSet2010& set = m_ctrlRibbonContextCategory2010[color];
    set.m_ctrlSeparator.Create(m_paramsContextSeparator, FALSE);
    set.m_ctrlPanel.Create(m_paramsContextPanel, FALSE);
    set.m_ctrlTabGlow.Create(m_paramsContextGlow, FALSE);
}

void CRuzaVisualManager2010::ParseRibbonAfterMain(StyleReader& tags) {
    // The toolbar text colours are the defaults, set before BACKSTAGE is looked for, so a style
    // without that element still has usable backstage text colours. They must have been read by
    // the time this runs.
    m_clrRibbonBsTextNormal = m_text.m_clrToolBarBtnText;
    m_clrRibbonBsTextHighlighted = m_text.m_clrToolBarBtnTextHighlighted;
    m_clrRibbonBsTextActive = m_clrRibbonBsTextHighlighted;
    m_clrRibbonBsTextDisabled = m_text.m_clrToolBarBtnTextDisabled;
    CString inner;
    if (!tags.Element(_T("BACKSTAGE"), inner)) return;
    StyleReader backstage(inner);
    backstage.Renderer(_T("PANEL_BACK"), m_ctrlRibbonBsPanelBack, _T("RB_BS_PNL_BACK"));
    backstage.Renderer(_T("BUTTON_NORMAL"), m_ctrlRibbonBsBtnNormal, _T("RB_BS_BTN_NORMAL"));
    backstage.Renderer(_T("BUTTON_VIEW"), m_ctrlRibbonBsBtnView, _T("RB_BS_BTN_VIEW"));
    backstage.Images(_T("BUTTON_VIEW_ICON"), m_RibbonBsBtnViewIcon, _T("RB_BS_BTN_VIEW_ICON"));
    backstage.Images(_T("BUTTON_LIST_ICON"), m_RibbonBsBtnListIcon, _T("RB_BS_BTN_LIST_ICON"));
    backstage.Images(_T("SEPARATOR_HORZ"), m_RibbonBsSeparatorHorz, _T("RB_BS_SEP_H"));
    backstage.Images(_T("SEPARATOR_VERT"), m_RibbonBsSeparatorVert, _T("RB_BS_SEP_V"));
    backstage.Renderer(_T("BUTTON_PUSH"), m_ctrlRibbonBsBtnPush, _T("RB_BS_BTN_PUSH"));
    // A style giving only the normal colour has the same highlighted one.
    if (backstage.Color(_T("TextNormal"), m_clrRibbonBsTextNormal))
        m_clrRibbonBsTextHighlighted = m_clrRibbonBsTextNormal;
    // Read after the copy above, so a highlighted colour given by the style wins over the normal
    // one.
    backstage.Color(_T("TextHighlighted"), m_clrRibbonBsTextHighlighted);
    // The active colour does not follow TextNormal: without an entry of its own it stays the
    // toolbar's highlighted text colour.
    backstage.Color(_T("TextActive"), m_clrRibbonBsTextActive);
    backstage.Color(_T("TextDisabled"), m_clrRibbonBsTextDisabled);
}

// ==================================================================== queries

CFont* CRuzaVisualManager2010::GetRibbonButtonTextFont() {
    // The menu font at five quarters of its height, the sign kept; made
    // again when the menu font changed.
    LOGFONT menu{};
    // Without a menu font to measure there is nothing to scale, and the caller gets NULL.
    if (GetGlobalData().fontRegular.GetSafeHandle() == NULL || !GetGlobalData().fontRegular.GetLogFont(&menu))
        return NULL;
    // Multiplying first keeps the precision of the integer division: -12 becomes -60 / 4 = -15,
    // and -11 becomes -55 / 4 = -13, cut toward zero.
    menu.lfHeight = menu.lfHeight * 5 / 4;
    LOGFONT made{};
    // The font made earlier is read back and compared by height and face name, so repeated calls
    // return the same GDI font.
    if (m_fontRibbonButton.GetSafeHandle() == NULL || !m_fontRibbonButton.GetLogFont(&made) ||
        made.lfHeight != menu.lfHeight || CString(made.lfFaceName) != CString(menu.lfFaceName)) {
        // The old font has to go first, since a CFont that still holds a handle cannot take a new
        // one. The result stays owned by this object and must not be deleted by the caller.
        m_fontRibbonButton.DeleteObject();
        m_fontRibbonButton.CreateFontIndirect(&menu);
    }
    return &m_fontRibbonButton;
}

int CRuzaVisualManager2010::GetRibbonPanelMargin(CRuzaRibbonCategory* category) {
    if (!IsDrawable()) return CRuzaVisualManager2007::GetRibbonPanelMargin(category);
    CRuzaRibbonPanel* main = category != NULL ? category->GetMainPanel() : NULL;
    // A NULL category ends here too, as it has no main panel.
    if (main == NULL || main->IsBackstageView()) return 0;
    return main->IsScenicLook() ? 2 : 4;
}

COLORREF CRuzaVisualManager2010::GetRibbonEditBackgroundColor(CRuzaRibbonEdit* edit, BOOL highlighted, BOOL pressed,
                                                              BOOL disabled) {
    if (IsDrawable() && edit != NULL && edit->IsFloatyMode()) {
        const CRuzaSystemData& sys = GetGlobalData();
        return disabled ? sys.colorButtonFace : sys.colorWindow;
    }
    return CRuzaVisualManager2007::GetRibbonEditBackgroundColor(edit, highlighted, pressed, disabled);
}

void CRuzaVisualManager2010::SetRibbonStyleOption(COLORREF clrOption) {
    CRuzaVisualManager2007::SetRibbonStyleOption(clrOption);
    // Tinted would otherwise go on returning copies in the old colour, because it makes a copy
    // only when there is none.
    EmptyTinted();
}

CRuzaRibbonContextColorSet2010* CRuzaVisualManager2010::ContextColorSet2010(int color) {
    // A colour outside 1 to 7 is no context colour.
    if (color < 1 || color > kContextColors) return NULL;
    // Colour 1 is slot 0 and colour 7 is slot 6, the slots CreateRibbonContextSetExtra fills.
    return &m_ctrlRibbonContextCategory2010[color - 1];
}

// Gives the renderer itself when no style colour is set, else a re-tinted copy made on first use
// and kept in copy. If the copy cannot be made the untinted renderer is returned, so the caller
// has something to draw with either way.
CRuzaControlRenderer& CRuzaVisualManager2010::Tinted(CRuzaControlRenderer& renderer, CRuzaControlRenderer& copy) {
    if (m_clrRibbonStyleOption == (COLORREF)-1) return renderer;
    if (!copy.IsValid() && renderer.IsValid() && renderer.CopyTo(copy))
        copy.GetImages().Retint(RGB(0, 0, 0xC0), m_clrRibbonStyleOption, TRUE);
    return copy.IsValid() ? copy : renderer;
}
