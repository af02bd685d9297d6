/*
 * Supplies the plain look on which derived looks build. A permanent object enters itself in the
 * active slot if that is empty and takes itself out when destroyed; SetDefaultManager records a
 * class, destroys the current object and broadcasts the change. UpdateBaseColors copies the
 * palette from the global system data, at construction and again on OnUpdateSystemColors, so that
 * many queries can answer from members. The other queries return constants or read the system data
 * directly, and the drawing hooks with an empty body or a bare FALSE paint nothing themselves.
 */
#include "ui/foundation/RuzaVisualManager.h"

#include "afx/afx.h"
#include "ui/foundation/RuzaDrawManager.h"
#include "ui/foundation/RuzaSystemData.h"
#include "ui/visualmanager/RuzaVisualManager2003.h"
#include "ui/visualmanager/RuzaVisualManagerXP.h"

#include <algorithm>
#include <typeinfo>

IMPLEMENT_DYNCREATE(CRuzaVisualManager, CRuzaWinXPThemeManager)

namespace {
// The hash block size of the activation map.
constexpr int kActivationMapBlock = 10;
}  // namespace

// A temporary object gets the same defaults but never enters the active slot, resets no docking
// settings and does not refresh the system colours. A second permanent object does not displace
// the first: the slot is taken only while it is NULL.
CRuzaVisualManager::CRuzaVisualManager(BOOL temporary) : m_ActivateFlag(kActivationMapBlock), m_bAutoDestroy(FALSE) {
    m_bIsTemporary = temporary;
    if (!temporary && ActiveSlot() == NULL) {
        ActiveSlot() = this;
    }

    m_bLook2000 = FALSE;
    m_nMenuShadowDepth = 6;
    m_bMenuFlatLook = FALSE;
    m_bShadowHighlightedImage = FALSE;
    m_bEmbossDisabledImage = TRUE;
    m_bFadeInactiveImage = FALSE;
    m_bEnableToolbarButtonFill = TRUE;
    m_bMarkCheckedMenuImages = FALSE;
    m_nVertMargin = 12;
    m_nHorzMargin = 12;
    m_nGroupVertOffset = 15;
    m_nGroupCaptionHeight = 25;
    m_nGroupCaptionHorzOffset = 13;
    m_nGroupCaptionVertOffset = 7;
    m_nTasksHorzOffset = 0;
    m_nTasksIconHorzOffset = 0;
    m_nTasksIconVertOffset = 12;
    m_nTaskIconOffset = 5;
    m_nTaskSpacing = 4;
    m_bActiveCaptions = TRUE;
    m_clrGroupText = GetGlobalData().colorHighlight;
    m_bRedrawMenuParentButton = FALSE;
    m_nMenuBorderSize = 2;
    m_bAlwaysFillTab = FALSE;
    m_b3DTabWideBorder = TRUE;
    m_nAuxiliaryMetric = 0;
    // RGB() leaves the high byte zero, so -1 (0xFFFFFFFF) can never equal a real colour and serves
    // as "not set". Black would be 0 and could not be told apart from a chosen colour.
    m_clrPopupShadow = (COLORREF)-1;
    m_clrFrameShadowActive = (COLORREF)-1;
    m_clrFrameShadowInactive = (COLORREF)-1;
    m_clrPlannerDefaultItem = RGB(255, 255, 0);
    m_clrPlannerHourLine = RGB(128, 128, 128);
    m_clrSelectedFocused = GetGlobalData().colorHighlight;
    m_clrSelectedTextFocused = GetGlobalData().colorHighlightText;
    m_clrSelectedUnfocused = m_clrSelectedFocused;
    m_clrSelectedTextUnfocused = m_clrSelectedTextFocused;
    m_nCurrDrawedTab = -1;
    m_clrSliderTic = GetGlobalData().colorBarShadow;
    m_clrSliderMarker = GetGlobalData().colorBarText;

    if (!temporary) {
        ResetDockingSettings();
        // This refresh comes after several members above were already read from the system data.
        // The UpdateBaseColors call that ends the constructor reads the highlight, bar shadow and
        // bar text colours again, so those members match the refreshed values.
        GetGlobalData().UpdateSysColors();
    }

    m_nPlannerDrawState[0] = 0;
    m_nPlannerDrawState[1] = 0;
    m_nPlannerDrawOption = 0;
    m_ptRibbonImageOffset = CPoint(0, 0);
    m_clrRibbonStyleOption = (COLORREF)-1;
    m_bRibbonTabOption = FALSE;
    m_dblGrayScaleLumRatio = 1.0;

    // The base colours, not a derived look's: this object is not finished.
    UpdateBaseColors();
}

CRuzaVisualManager::~CRuzaVisualManager() {
    // Only the active manager clears the pointer: destroying another one
    // must not orphan the manager in use.
    if (!m_bIsTemporary && m_pVisManager == this) {
        // Both pointers are compared with this object by name, without going through ActiveSlot(),
        // so each is cleared on its own terms. A temporary object skips the tests because it never
        // registered itself.
        m_pVisManager = NULL;
    }
    if (!m_bIsTemporary && m_pLibraryVisManager == this) {
        m_pLibraryVisManager = NULL;
    }
}

// NULL is accepted and stored as the default; a class not derived from CRuzaVisualManager is
// ignored and changes nothing. No new manager is created in this function: it leaves the active
// slot empty and the class recorded. Pointers to the old manager that callers have kept are
// invalid once it returns.
void CRuzaVisualManager::SetDefaultManager(CRuntimeClass* managerClass) {
    if (managerClass != NULL && !managerClass->IsDerivedFrom(RUNTIME_CLASS(CRuzaVisualManager))) {
        return;
    }
    DefaultSlot() = managerClass;
    if (CRuzaVisualManager*& active = ActiveSlot(); active != NULL) {
        CRuzaVisualManager* old = active;
        // active is a reference to the slot, so this line empties the slot itself, and old keeps
        // the address for the delete. Emptying it first means that code running during the
        // destruction cannot pick up a half-destroyed manager from the slot.
        active = NULL;
        delete old;
    }
    // The colours are refreshed before the broadcast, so whoever reacts to the change reads the
    // new values.
    GetGlobalData().UpdateSysColors();
    BroadcastLookChange();
}

// The class test is repeated here although SetDefaultManager has its own: without it a rejected
// class would still have passed through BeginClassLibraryLook before being turned away.
void CRuzaVisualManager::SetClassLibraryManager(CRuntimeClass* managerClass) {
    if (managerClass != NULL && !managerClass->IsDerivedFrom(RUNTIME_CLASS(CRuzaVisualManager))) {
        return;
    }
    BeginClassLibraryLook();
    // The scope is a named local so that it lasts until the function returns and covers the whole
    // SetDefaultManager call. An unnamed temporary would end at its own semicolon, before that
    // call.
    CLookOwnerScope library(LookOwner::ClassLibrary);
    SetDefaultManager(managerClass);
}

void CRuzaVisualManager::SetFlatLook(BOOL flat) {
    // The flag is stored first because RDW_UPDATENOW makes the main window and its children
    // repaint before RedrawWindow returns, and that painting must already see the new value.
    m_bLook2000 = flat;
    if (CWnd* mainWnd = AfxGetMainWnd(); mainWnd != NULL && mainWnd->GetSafeHwnd() != NULL) {
        mainWnd->RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_ERASENOW | RDW_FRAME);
    }
    RedrawAll();
}

// A window without a handle is reported as inactive, while a window with a handle that has no
// entry in m_ActivateFlag counts as active. Among windows with handles, only a stored FALSE gives
// FALSE.
BOOL CRuzaVisualManager::IsWindowActive(CWnd* wnd) const {
    if (wnd == NULL || wnd->GetSafeHwnd() == NULL) {
        return FALSE;
    }
    BOOL active = TRUE;
    if (!m_ActivateFlag.Lookup(wnd->GetSafeHwnd(), active)) {
        return TRUE;
    }
    return active;
}

// typeid names the exact dynamic type, so an object of a class derived from one of the three looks
// gives FALSE, where an IsKindOf test would give TRUE.
BOOL CRuzaVisualManager::IsFirstThreeLooks() const {
    const std::type_info& look = typeid(*this);
    return look == typeid(CRuzaVisualManager) || look == typeid(CRuzaVisualManagerXP) ||
           look == typeid(CRuzaVisualManager2003);
}

// Compares the runtime class instead of the C++ type. The two tests can differ: a class derived
// from one of the three that does not declare a runtime class of its own inherits its parent's
// GetRuntimeClass, and so passes here but fails in IsFirstThreeLooks.
BOOL CRuzaVisualManager::IsFirstThreeLooksClass() const {
    const CRuntimeClass* look = GetRuntimeClass();
    return look == RUNTIME_CLASS(CRuzaVisualManager) || look == RUNTIME_CLASS(CRuzaVisualManagerXP) ||
           look == RUNTIME_CLASS(CRuzaVisualManager2003);
}

// Starts again from the system colours on each call, so repeated calls do not lighten the
// unfocused selection further and further.
void CRuzaVisualManager::UpdateBaseColors() {
    CRuzaSystemData& sys = GetGlobalData();
    m_clrPlannerDefaultItem = RGB(255, 255, 0);
    m_clrPlannerHourLine = RGB(128, 128, 128);
    m_clrGroupText = sys.colorHighlight;
    m_clrSelectedFocused = sys.colorHighlight;
    m_clrSelectedUnfocused = sys.colorHighlight;
    m_clrSelectedTextFocused = sys.colorHighlightText;
    m_clrSelectedTextUnfocused = sys.colorHighlightText;

    const BOOL highContrast = sys.isBlackHighContrast || sys.isWhiteHighContrast;
    // With 8 bits per pixel or fewer, or in high contrast, the unfocused selection stays identical
    // to the focused one. Otherwise its back and text colours are both adjusted by the same
    // factor.
    if (sys.bitsPerPixel > 8 && !highContrast) {
        constexpr double kLighter = 1.1;
        double hue = 0, saturation = 0, lightness = 0;
        // The two conversions order their values differently: RGBToHLS hands back hue, saturation,
        // lightness, but HLSToRGB takes hue, lightness, saturation. Swapping them would compile
        // without complaint, as all are doubles.
        CRuzaDrawManager::RGBToHLS(m_clrSelectedUnfocused, &hue, &saturation, &lightness);
        // The cap at 1.0 keeps bright or strong colours in range. For a highlight of RGB(0, 120,
        // 215) the lightness goes from about 0.42 to 0.46, while the saturation is already 1.0 and
        // would become 1.1 without the cap.
        m_clrSelectedUnfocused =
            CRuzaDrawManager::HLSToRGB(hue, std::min(1.0, lightness * kLighter), std::min(1.0, saturation * kLighter));
        m_clrSelectedTextUnfocused = CRuzaDrawManager::ScaleColorChannels(m_clrSelectedTextUnfocused, kLighter, kLighter,
                                                                        kLighter);
    }

    // The brush is made anew on each colour change. The old handle has to go first, since a
    // wrapper that still owns one must not be given another.
    m_brAuxArea.DeleteObject();
    m_brAuxArea.CreateSolidBrush(sys.colorBarShadow);
    m_clrSliderTic = sys.colorBarShadow;
    m_clrSliderMarker = sys.colorBarText;
}

// ---------------------------------------------------------------- fixed answers

void CRuzaVisualManager::OnUpdateSystemColors() {
    UpdateBaseColors();
}

BOOL CRuzaVisualManager::IsWinXPThemeActive() const {
    return FALSE;
}

BOOL CRuzaVisualManager::IsDarkTheme() const {
    return FALSE;
}

BOOL CRuzaVisualManager::IsFlatGradientLook() const {
    return TRUE;
}

// The answer is asked for on each call and not kept in a member, so it can change while the
// manager lives.
BOOL CRuzaVisualManager::IsDwmCompositionEnabled() {
    return GetGlobalData().DwmIsCompositionEnabled();
}

BOOL CRuzaVisualManager::IsThinFrameBorders() const {
    return FALSE;
}

COLORREF CRuzaVisualManager::GetSeparatorColor() {
    return GetGlobalData().colorBarShadow;
}

BOOL CRuzaVisualManager::IsMiniFrameCaptionBold() {
    return TRUE;
}

BOOL CRuzaVisualManager::IsFrameBottomBorderDrawn() {
    return FALSE;
}

BOOL CRuzaVisualManager::IsToolbarCtlColorThemed() {
    return FALSE;
}

BOOL CRuzaVisualManager::IsHighlightWholeMenuItem() {
    return FALSE;
}

BOOL CRuzaVisualManager::IsCheckedMenuImageUnframed() {
    return FALSE;
}

COLORREF CRuzaVisualManager::GetImageHighlightColor() {
    return (COLORREF)-1;
}

BOOL CRuzaVisualManager::IsToolbarRoundShape(CRuzaToolBar*) {
    return FALSE;
}

BOOL CRuzaVisualManager::IsGrayscaleImages() {
    return FALSE;
}

double CRuzaVisualManager::GetGrayImagesLumRatio() {
    return m_dblGrayScaleLumRatio;
}

COLORREF CRuzaVisualManager::GetShadowImageBaseColor() {
    return GetGlobalData().colorBarFace;
}

COLORREF CRuzaVisualManager::GetDisabledTextColor() {
    return GetGlobalData().colorGrayText;
}

COLORREF CRuzaVisualManager::GetEditPromptColor(CWnd*) {
    return GetGlobalData().colorPromptText;
}

int CRuzaVisualManager::GetDockingBarCaptionExtraHeight() const {
    return 0;
}

// The flag is ignored here and both states share one colour; the gradient look gives a different
// one for each state.
COLORREF CRuzaVisualManager::GetHighlightedColor(BOOL) {
    return GetGlobalData().colorActiveCaptionGradient;
}

BOOL CRuzaVisualManager::IsLargeCaptionFont() {
    return FALSE;
}

int CRuzaVisualManager::GetCaptionBarMargin() {
    return 4;
}

BOOL CRuzaVisualManager::SpareQueryA() {
    return TRUE;
}

int CRuzaVisualManager::GetOutlookSplitterHeight() {
    return 8;
}

BOOL CRuzaVisualManager::IsOutlookCaptionVisible() {
    return TRUE;
}

COLORREF CRuzaVisualManager::GetTabsPointerColor() {
    return GetGlobalData().colorBarShadow;
}

BOOL CRuzaVisualManager::IsTabHighlightSupported() {
    return FALSE;
}

BOOL CRuzaVisualManager::IsHighlightTabsAlways() {
    return FALSE;
}

// -1 says that the look has no colour for this tab, whichever tab is asked about.
COLORREF CRuzaVisualManager::GetTabBackColor(const CRuzaBaseTabWnd*, int, BOOL) {
    return (COLORREF)-1;
}

int CRuzaVisualManager::GetTabHorzOffset(const CRuzaBaseTabWnd*) {
    return 0;
}

int CRuzaVisualManager::GetTabsAreaHorzMargin(const CRuzaBaseTabWnd*) {
    return 2;
}

COLORREF CRuzaVisualManager::GetActiveTabFillColor(const CRuzaBaseTabWnd*) {
    return (COLORREF)-1;
}

int CRuzaVisualManager::GetMDITabsDefaultParam() {
    return -1;
}

BOOL CRuzaVisualManager::IsTabsAreaLineDrawn() {
    return TRUE;
}

// A negative value cannot be a border width, so it can be told from a real width of 0.
int CRuzaVisualManager::GetDockingTabsBorderSize() {
    return -1;
}

int CRuzaVisualManager::GetDockingTabsFrameOption() {
    return 1;
}

BOOL CRuzaVisualManager::IsDockingCaptionUpperCase() {
    return FALSE;
}

BOOL CRuzaVisualManager::IsDockingTabsActiveStateShown() {
    return FALSE;
}

BOOL CRuzaVisualManager::IsTopLevelCaptionUpperCase() {
    return FALSE;
}

int CRuzaVisualManager::GetTabExtraHeight(const CRuzaBaseTabWnd*) {
    return 0;
}

int CRuzaVisualManager::GetTabAreaMargin(const CRuzaBaseTabWnd*) {
    return -1;
}

CSize CRuzaVisualManager::GetButtonExtraBorder() const {
    return CSize(0, 0);
}

CSize CRuzaVisualManager::GetCaptionButtonExtraSize() const {
    return CSize(0, 0);
}

COLORREF CRuzaVisualManager::GetHeaderTextColor(CRuzaHeaderCtrl*, BOOL, BOOL) {
    return (COLORREF)-1;
}

BOOL CRuzaVisualManager::OnDrawComboBoxText(CDC*, CWnd*) {
    return FALSE;
}

BOOL CRuzaVisualManager::SpareQueryB() {
    return FALSE;
}

void CRuzaVisualManager::OnDrawTasksPaneSeparator(CDC*, CRuzaTasksPaneTask*, CRect) {}

int CRuzaVisualManager::GetAuxiliaryMetric() {
    return m_nAuxiliaryMetric;
}

COLORREF CRuzaVisualManager::GetItemListAccentColor(CRuzaItemListCtrl*) {
    return (COLORREF)-1;
}

BOOL CRuzaVisualManager::IsAutoHideButtonIconReserved() {
    return FALSE;
}

COLORREF CRuzaVisualManager::GetAutoHideButtonTextColor(CRuzaAutoHideButton*) {
    return GetGlobalData().colorBarText;
}

COLORREF CRuzaVisualManager::GetAutoHideButtonBorderColor(CRuzaAutoHideButton*) {
    return GetGlobalData().colorBarShadow;
}

int CRuzaVisualManager::GetAutoHideButtonExtraSize() {
    return 0;
}

COLORREF CRuzaVisualManager::GetCalculatorDisplayTextColor() {
    return (COLORREF)-1;
}

BOOL CRuzaVisualManager::OnDrawPushButtonWinXP(CDC*, CRect, CRuzaButton*, UINT) {
    return FALSE;
}

BOOL CRuzaVisualManager::OnDrawComboDropButtonWinXP(CDC*, CRect, BOOL, BOOL, BOOL) {
    return FALSE;
}

BOOL CRuzaVisualManager::OnDrawComboBorderWinXP(CDC*, CRect, BOOL, BOOL, BOOL) {
    return FALSE;
}

int CRuzaVisualManager::GetSmartDockingTheme() {
    return 1;
}

BOOL CRuzaVisualManager::SpareQueryC() {
    return FALSE;
}

COLORREF CRuzaVisualManager::SpareQueryD() {
    return (COLORREF)-1;
}

// The brush belongs to the system and must not be deleted by the caller. It is read straight from
// Windows, like the text colour in GetAuxWindowTextColor, and not from the global system data, so
// the pair stays matched.
HBRUSH CRuzaVisualManager::GetAuxWindowBrush(CWnd*) {
    return ::GetSysColorBrush(COLOR_WINDOW);
}

COLORREF CRuzaVisualManager::GetAuxWindowTextColor(CWnd*) {
    return ::GetSysColor(COLOR_WINDOWTEXT);
}

COLORREF CRuzaVisualManager::SpareQueryE() {
    return (COLORREF)-1;
}

COLORREF CRuzaVisualManager::SpareQueryF() {
    return (COLORREF)-1;
}

COLORREF CRuzaVisualManager::GetAuxGrayColor() {
    return RGB(128, 128, 128);
}

BOOL CRuzaVisualManager::SpareQueryG() {
    return TRUE;
}

DWORD CRuzaVisualManager::GetPlannerDrawFlags() const {
    return 0;
}

int CRuzaVisualManager::GetPlannerCaptionExtraHeight() const {
    return 0;
}

COLORREF CRuzaVisualManager::GetPlannerDefaultItemColor() const {
    return m_clrPlannerDefaultItem;
}

BOOL CRuzaVisualManager::IsGridGroupUnderlined() const {
    return TRUE;
}

// Answers TRUE without writing to the colour structure, so its fields stay as the caller left
// them.
BOOL CRuzaVisualManager::OnSetGridColorTheme(CRuzaGridCtrl*, RUZA_GRID_COLOR_DATA&) {
    return TRUE;
}

BOOL CRuzaVisualManager::SpareQueryH() {
    return FALSE;
}

BOOL CRuzaVisualManager::IsOwnerDrawCaption() {
    return FALSE;
}

void CRuzaVisualManager::OnActivateApp(CWnd*, BOOL) {}

BOOL CRuzaVisualManager::OnNcPaint(CWnd*, const CObList&, CRect) {
    return FALSE;
}

BOOL CRuzaVisualManager::OnNcActivate(CWnd*, BOOL) {
    return FALSE;
}

BOOL CRuzaVisualManager::OnLayoutCaptionButtons(CWnd*, CObList&, CRect) {
    return FALSE;
}

BOOL CRuzaVisualManager::IsRibbonScenicLook() {
    return FALSE;
}

BOOL CRuzaVisualManager::SpareQueryI() {
    return FALSE;
}

void CRuzaVisualManager::SpareDrawA() {}

int CRuzaVisualManager::GetRibbonQuickAccessToolbarMargin() {
    return 0;
}

int CRuzaVisualManager::GetRibbonQuickAccessToolbarImage() {
    return 0;
}

// A disabled text takes the colour of GetDisabledTextColor; an enabled one gets -1, meaning no
// colour of its own. GetRibbonNormalTextColor answers in the same way, so highlighting changes
// nothing in this look.
COLORREF CRuzaVisualManager::GetRibbonHighlightedTextColor(BOOL disabled) {
    return disabled ? GetDisabledTextColor() : (COLORREF)-1;
}

COLORREF CRuzaVisualManager::GetRibbonNormalTextColor(BOOL disabled) {
    return disabled ? GetDisabledTextColor() : (COLORREF)-1;
}

void CRuzaVisualManager::OnDrawRibbonLabel(CDC*, CRuzaBaseRibbonElement*, CRect) {}

int CRuzaVisualManager::GetRibbonPanelMenuShadowDepth(CRuzaPopupMenu*) {
    return m_nMenuBorderSize;
}

BOOL CRuzaVisualManager::IsLayeredRibbonKeyTip() const {
    return FALSE;
}

COLORREF CRuzaVisualManager::GetRibbonAuxTextColor() {
    return GetGlobalData().colorBarText;
}

int CRuzaVisualManager::GetRibbonTabsExtraHeight() {
    return 3;
}

BOOL CRuzaVisualManager::IsRibbonMainButtonExtended() {
    return FALSE;
}

BOOL CRuzaVisualManager::IsRibbonMinimizeButtonAlt() {
    return FALSE;
}

int CRuzaVisualManager::GetRibbonElementExtraMargin() {
    return 0;
}

int CRuzaVisualManager::GetRibbonPanelLayoutOption() {
    return 0;
}

void CRuzaVisualManager::OnDrawRibbonPanelSeparatorEx(CDC*, CRect) {}

int CRuzaVisualManager::GetRibbonAuxMetric() {
    return 1;
}

BOOL CRuzaVisualManager::IsRibbonMainButtonExtendedInCaption() {
    return FALSE;
}

BOOL CRuzaVisualManager::IsContentBackgroundWhite() {
    return TRUE;
}

CFont* CRuzaVisualManager::GetRibbonButtonTextFont() {
    return NULL;
}

void CRuzaVisualManager::OnDrawRibbonBarBackground(CDC*, CRuzaRibbonBar*, CRect) {}

void CRuzaVisualManager::SpareDrawB() {}

BOOL CRuzaVisualManager::OnEraseWorkspaceArea(CDC*, CRect, CWnd*) {
    return FALSE;
}

BOOL CRuzaVisualManager::IsOwnerDrawScrollBar() const {
    return FALSE;
}

void CRuzaVisualManager::OnDrawScrollBarThumb(CDC*, CWnd*, CRect, BOOL, BOOL, BOOL, BOOL) {}

void CRuzaVisualManager::OnDrawScrollBarButton(CDC*, CWnd*, CRect, BOOL, BOOL, BOOL, BOOL, BOOL) {}

void CRuzaVisualManager::OnFillScrollBarBackground(CDC*, CWnd*, CRect, BOOL, BOOL, BOOL, BOOL, BOOL) {}

// The colour reference is left unwritten along with the FALSE answer, so a caller has to give it a
// value before the call.
BOOL CRuzaVisualManager::OnDrawPushButton(CDC*, CRect, CRuzaButton*, COLORREF&) {
    return FALSE;
}

BOOL CRuzaVisualManager::IsButtonFocusRectVisible(CRuzaButton*) {
    return TRUE;
}

BOOL CRuzaVisualManager::IsStaticFrameThemed() {
    return FALSE;
}

void CRuzaVisualManager::OnDrawStaticFrame(CDC*, CRuzaStatic*, CRect, BOOL) {}

int CRuzaVisualManager::GetMenuImageMargin() const {
    return 2;
}

// Stays at -1 until a look sets the member. The gradient look sets it to the bar face colour
// whenever it computes its full scheme.
COLORREF CRuzaVisualManager::GetPopupShadowColor() const {
    return m_clrPopupShadow;
}

COLORREF CRuzaVisualManager::GetFrameShadowColor(BOOL active) const {
    return active ? m_clrFrameShadowActive : m_clrFrameShadowInactive;
}

// The rectangle carries four separate margins, not a position and size: left 2, top 1, right 0,
// bottom 2. Width() or Height() of it has no meaning.
CRect CRuzaVisualManager::GetMenuItemHighlightMargins() const {
    return CRect(2, 1, 0, 2);
}

BOOL CRuzaVisualManager::GetSubMenuOffset() const {
    return TRUE;
}

BOOL CRuzaVisualManager::IsCustomizeFlag4Allowed() const {
    return TRUE;
}

int CRuzaVisualManager::GetToolbarCustomizeButtonMargin() const {
    return 2;
}

BOOL CRuzaVisualManager::IsOffsetPressedButton() const {
    return TRUE;
}

BOOL CRuzaVisualManager::IsRedrawMenuParentButton() const {
    return m_bRedrawMenuParentButton;
}

int CRuzaVisualManager::GetMenuShadowDepth() const {
    return m_nMenuBorderSize;
}

BOOL CRuzaVisualManager::IsEmbossDisabledButtonText() const {
    return TRUE;
}
