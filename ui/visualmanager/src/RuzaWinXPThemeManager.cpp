/*
 * Binds the system theme library at run time and keeps one open handle per theme class, through
 * which controls are painted in the current visual style. The constructor loads the library, binds
 * the entry points and opens the handles; OpenThemes can run again to replace them all. The
 * drawing methods rest on those shared handles: each BOOL one returns FALSE when what it needs is
 * absent, so its caller can draw another way, while the rebar background falls back to a plain
 * brush. The caption button renderer is a cache built from the window theme, and it is dropped
 * whenever the handles are reopened. GetWinXPColorScheme draws nothing and sorts the current theme
 * into a colour scheme by its file and colour names.
 */
#include "ui/foundation/RuzaWinXPThemeManager.h"

#include "afx/afx.h"
#include "core/module.h"
#include "ui/controls/RuzaButton.h"
#include "ui/docking/RuzaDockBar.h"
#include "ui/foundation/RuzaLateBinding.h"
#include "ui/foundation/RuzaSystemData.h"
#include "ui/toolbars/RuzaBaseControlBar.h"
#include "ui/toolbars/RuzaPopupMenu.h"
#include "ui/foundation/RuzaControlRenderer.h"
#include "ui/foundation/RuzaDCStateScope.h"

#include <algorithm>
#include <climits>
#include <cwctype>

IMPLEMENT_DYNAMIC(CRuzaWinXPThemeManager, CObject)

namespace {

// Parts and states of the theme classes.
constexpr int kButtonPartPush = 1;
constexpr int kButtonPartRadio = 2;
constexpr int kButtonPartCheck = 3;
constexpr int kComboPartDropButton = 1;
constexpr int kProgressPartBar = 1;
constexpr int kProgressPartChunk = 3;
constexpr int kProgressPartChunkVert = 4;
// The fill and transparent bar parts are used on Vista and later, the chunk parts and plain bar
// before it; DrawProgressBar makes the choice.
constexpr int kProgressPartFill = 5;
constexpr int kProgressPartFillVert = 6;
constexpr int kProgressPartTransparentBar = 11;
constexpr int kProgressPartTransparentBarVert = 12;
constexpr int kWindowPartMaxButton = 17;
constexpr int kThemePropImageData = 2;
constexpr int kThemePropAccentColorHint = 3823;

// Counts characters without the closing zero, so buffers are declared one longer.
constexpr int kThemeNameLength = 255;

// The theme state for a check box or radio button state: the first state
// of its row, moved by the input state.
int ButtonThemeState(int first, BOOL enabled, BOOL pressed, BOOL highlighted) {
    // Each row holds four states in the order normal, hot, pressed, disabled. Disabled is tested
    // first and so wins over pressed, which wins over hot: a row starting at 5 gives 7 when
    // pressed and 8 when disabled, whatever else is set.
    if (!enabled) {
        return first + 3;
    }
    if (pressed) {
        return first + 2;
    }
    return highlighted ? first + 1 : first;
}

}  // namespace

// Every handle and pointer must start as NULL, because OpenThemes begins by closing whatever
// handles it finds, and the drawing methods take NULL to mean that theming is unavailable.
CRuzaWinXPThemeManager::CRuzaWinXPThemeManager()
    : m_hThemeWindow(NULL),
      m_hThemeToolBar(NULL),
      m_hThemeRebar(NULL),
      m_hThemeButton(NULL),
      m_hThemeStatusBar(NULL),
      m_hThemeComboBox(NULL),
      m_hThemeProgress(NULL),
      m_hThemeHeader(NULL),
      m_hThemeScrollBar(NULL),
      m_hThemeExplorerBar(NULL),
      m_hThemeTree(NULL),
      m_hThemeStartPanel(NULL),
      m_hThemeTaskBand(NULL),
      m_hThemeTaskBar(NULL),
      m_hThemeSpin(NULL),
      m_hThemeTab(NULL),
      m_hThemeToolTip(NULL),
      m_hThemeTrack(NULL),
      m_hThemeMenu(NULL),
      m_hThemeNavigation(NULL),
      m_hThemeDLL(NULL),
      m_pfOpenThemeData(NULL),
      m_pfCloseThemeData(NULL),
      m_pfDrawThemeBackground(NULL),
      m_pfGetThemeColor(NULL),
      m_pfGetThemeSysColor(NULL),
      m_pfGetCurrentThemeName(NULL),
      m_pfGetWindowTheme(NULL),
      m_pfGetThemePartSize(NULL),
      m_pCaptionButtonRenderer(NULL) {
    m_hThemeDLL = ::LoadLibraryW(TAV_THEME_MODULE);
    // Without the library all members stay NULL, and the object remains usable with its drawing
    // methods declining.
    if (m_hThemeDLL == NULL) {
        return;
    }
    RuzaBindEntryPoint(m_hThemeDLL, "OpenThemeData", m_pfOpenThemeData);
    RuzaBindEntryPoint(m_hThemeDLL, "CloseThemeData", m_pfCloseThemeData);
    RuzaBindEntryPoint(m_hThemeDLL, "DrawThemeBackground", m_pfDrawThemeBackground);
    RuzaBindEntryPoint(m_hThemeDLL, "GetThemeColor", m_pfGetThemeColor);
    RuzaBindEntryPoint(m_hThemeDLL, "GetThemeSysColor", m_pfGetThemeSysColor);
    RuzaBindEntryPoint(m_hThemeDLL, "GetCurrentThemeName", m_pfGetCurrentThemeName);
    RuzaBindEntryPoint(m_hThemeDLL, "GetWindowTheme", m_pfGetWindowTheme);
    RuzaBindEntryPoint(m_hThemeDLL, "GetThemePartSize", m_pfGetThemePartSize);
    OpenThemes();
}

CRuzaWinXPThemeManager::~CRuzaWinXPThemeManager() {
    if (m_hThemeDLL != NULL) {
        // The handles must be closed before the library is freed, since the closing function lives
        // in it.
        CleanUpThemes();
        ::FreeLibrary(m_hThemeDLL);
    }
    delete m_pCaptionButtonRenderer;
}

// Calls the entry point without testing it, so it may be used only after the check in OpenThemes.
HTHEME CRuzaWinXPThemeManager::OpenTheme(HWND owner, LPCWSTR className) const {
    return m_pfOpenThemeData(owner, className);
}

void CRuzaWinXPThemeManager::OpenThemes() {
    // Closing first lets this method run repeatedly; otherwise the old handles would be
    // overwritten and lost.
    CleanUpThemes();
    // The closing function is required as well as the opening one, so that no handle is opened
    // that could not be given back. If one of these is missing, the handles stay NULL.
    if (m_hThemeDLL != NULL && m_pfOpenThemeData != NULL && m_pfCloseThemeData != NULL &&
        m_pfDrawThemeBackground != NULL) {
        CWnd* mainWnd = AfxGetMainWnd();
        // A NULL owner is allowed, which matters when the manager is created before the main
        // window exists.
        HWND owner = mainWnd != NULL ? mainWnd->GetSafeHwnd() : NULL;
        m_hThemeWindow = OpenTheme(owner, L"WINDOW");
        m_hThemeToolBar = OpenTheme(owner, L"TOOLBAR");
        m_hThemeButton = OpenTheme(owner, L"BUTTON");
        m_hThemeStatusBar = OpenTheme(owner, L"STATUS");
        m_hThemeRebar = OpenTheme(owner, L"REBAR");
        m_hThemeComboBox = OpenTheme(owner, L"COMBOBOX");
        m_hThemeProgress = OpenTheme(owner, L"PROGRESS");
        m_hThemeHeader = OpenTheme(owner, L"HEADER");
        m_hThemeScrollBar = OpenTheme(owner, L"SCROLLBAR");
        m_hThemeExplorerBar = OpenTheme(owner, L"EXPLORERBAR");
        m_hThemeTree = OpenTheme(owner, L"TREEVIEW");
        m_hThemeStartPanel = OpenTheme(owner, L"STARTPANEL");
        m_hThemeTaskBand = OpenTheme(owner, L"TASKBAND");
        m_hThemeTaskBar = OpenTheme(owner, L"TASKBAR");
        m_hThemeSpin = OpenTheme(owner, L"SPIN");
        m_hThemeTab = OpenTheme(owner, L"TAB");
        m_hThemeToolTip = OpenTheme(owner, L"TOOLTIP");
        m_hThemeTrack = OpenTheme(owner, L"TRACKBAR");
        m_hThemeMenu = OpenTheme(owner, L"MENU");
        m_hThemeNavigation = OpenTheme(owner, L"NAVIGATION");
    }
    // Rebuilt from the new theme on first use.
    delete m_pCaptionButtonRenderer;
    // NULL is what makes DrawCaptionButtonGlass build a new renderer, so the pointer must be
    // cleared along with the delete.
    m_pCaptionButtonRenderer = NULL;
}

// Takes the address of the member so that it can clear it; a second call on the same handle then
// does nothing.
void CRuzaWinXPThemeManager::CloseThemeHandle(HTHEME* theme) {
    if (*theme != NULL && m_pfCloseThemeData != NULL) {
        m_pfCloseThemeData(*theme);
    }
    *theme = NULL;
}

void CRuzaWinXPThemeManager::CleanUpThemes() {
    // Nothing can be open in this case, as OpenThemes opens no handle without the closing
    // function.
    if (m_pfCloseThemeData == NULL) {
        return;
    }
    for (HTHEME* theme : {&m_hThemeWindow, &m_hThemeToolBar, &m_hThemeRebar, &m_hThemeStatusBar, &m_hThemeButton,
                          &m_hThemeComboBox, &m_hThemeProgress, &m_hThemeHeader, &m_hThemeScrollBar,
                          &m_hThemeExplorerBar, &m_hThemeTree, &m_hThemeStartPanel, &m_hThemeTaskBand,
                          &m_hThemeTaskBar, &m_hThemeSpin, &m_hThemeTab, &m_hThemeToolTip, &m_hThemeTrack,
                          &m_hThemeMenu, &m_hThemeNavigation}) {
        CloseThemeHandle(theme);
    }
}

// TRUE means that the theme call was made; its result code is not passed on.
BOOL CRuzaWinXPThemeManager::DrawThemeBackgroundSafe(HTHEME theme, CDC* pDC, int part, int state, const RECT* rect,
                                                     const RECT* clip) const {
    if (theme == NULL || m_pfDrawThemeBackground == NULL) {
        return FALSE;
    }
    m_pfDrawThemeBackground(theme, pDC->GetSafeHdc(), part, state, rect, clip);
    return TRUE;
}

// When the handle or entry point is missing, clr keeps the caller's value.
BOOL CRuzaWinXPThemeManager::GetThemeColorSafe(HTHEME theme, int part, int state, int property,
                                               COLORREF& clr) const {
    if (theme == NULL || m_pfGetThemeColor == NULL) {
        return FALSE;
    }
    return m_pfGetThemeColor(theme, part, state, property, &clr) == S_OK;
}

HTHEME CRuzaWinXPThemeManager::GetWindowThemeSafe(HWND hwnd) const {
    return m_pfGetWindowTheme != NULL ? m_pfGetWindowTheme(hwnd) : NULL;
}

BOOL CRuzaWinXPThemeManager::DrawCaptionButtonGlass(CDC* pDC, CRect rect, BOOL disabled, BOOL pressed, BOOL hot,
                                                    BOOL active) {
    // The image strip is fetched and cut up only on the first call after the themes were opened;
    // later calls go straight to the drawing.
    if (m_pCaptionButtonRenderer == NULL) {
        // The renderer stays once made, even when it could not be filled.
        m_pCaptionButtonRenderer = new CRuzaControlRenderer;
        if (m_hThemeWindow == NULL) {
            return FALSE;
        }
        // GBF_DIRECT asks for the theme's own bitmap rather than a copy, so the handle is not this
        // method's to delete.
        HBITMAP bitmap =
            GetGlobalData().GetThemeBitmap(m_hThemeWindow, kWindowPartMaxButton, 0, kThemePropImageData, GBF_DIRECT);
        if (bitmap == NULL) {
            return FALSE;
        }
        BITMAP info = {};
        ::GetObjectW(bitmap, sizeof(info), &info);
        constexpr int kStates = 8;  // a vertical strip of eight images
        // Rejects a strip too small to divide: a height of 240 gives images 30 high, but a height
        // of 7 gives 0.
        if (info.bmWidth < 1 || info.bmHeight / kStates < 1) {
            return FALSE;
        }
        CRuzaControlRendererParams params(bitmap, (COLORREF)-1, CRect(0, 0, info.bmWidth, info.bmHeight / kStates),
                                          CRect(2, 2, 2, 2), CRect(0, 0, 0, 0), CRect(0, 0, 0, 0), TRUE);
        if (!m_pCaptionButtonRenderer->Create(params)) {
            return FALSE;
        }
    }
    // Later calls skip the block above, so a renderer that an earlier call left unfilled has to be
    // caught here.
    if (!m_pCaptionButtonRenderer->HasImage()) {
        return FALSE;
    }
    // Picks the image from the strip, 0 being the normal one. An inactive window comes before all
    // else, so a disabled button there still gets image 7, drawn fainter. Pressed counts only
    // while the mouse is also over the button; otherwise image 0 is used.
    int index = 0;
    BYTE alpha = 198;
    if (!active) {
        index = 7;
        alpha = 120;
    } else if (disabled) {
        index = 3;
    } else if (pressed && hot) {
        index = 2;
    } else if (hot) {
        index = 1;
    }
    m_pCaptionButtonRenderer->Draw(pDC, rect, index, alpha);
    return TRUE;
}

BOOL CRuzaWinXPThemeManager::DrawPushButton(CDC* pDC, CRect rect, CRuzaButton* button, UINT /*state*/) {
    if (m_hThemeButton == NULL) {
        return FALSE;
    }
    int themeState = 1;  // normal
    // Without a button window there is no state to ask for, and the normal look is drawn.
    if (button != NULL && button->GetSafeHwnd() != NULL) {
        if (!button->IsWindowEnabled()) {
            themeState = 4;
        } else if ((button->IsPushed() && button->IsHighlighted()) || button->SendMessage(BM_GETCHECK) != 0) {
            // A checked button looks pressed even when the mouse is elsewhere, whereas a pushed
            // one does so only while highlighted.
            themeState = 3;
        } else if (button->IsHighlighted()) {
            themeState = 2;
        } else if (button->IsDefaultButton()) {
            // The default look comes last, so it shows only on an enabled button that is neither
            // pressed, checked nor highlighted.
            themeState = 5;
        }
        // Must come before the theme call, which may leave corners transparent; painted
        // afterwards, it would cover the button.
        button->OnDrawParentBackground(pDC, rect);
    }
    DrawThemeBackgroundSafe(m_hThemeButton, pDC, kButtonPartPush, themeState, &rect);
    return TRUE;
}

BOOL CRuzaWinXPThemeManager::DrawStatusBarProgress(CDC* pDC, CRuzaStatusBar* /*bar*/, CRect rect, int range,
                                                   int position, COLORREF, COLORREF, COLORREF, BOOL showPercent) {
    // The fill runs as far as the position says (the bar clips it); a range
    // of 0 or less fills nothing and has no percentage to show.
    CRect rectFill = rect;
    if (range > 0) {
        // Multiplies in 64 bits, since width times position can exceed an int. With left 10, width
        // 200, position 50 and range 200, the fill ends at 10 + 10000 / 200 = 60.
        const long long right = rect.left + (long long)rect.Width() * position / range;
        rectFill.right = (int)std::clamp<long long>(right, INT_MIN, INT_MAX);
    } else {
        // Gives an empty rectangle, for which DrawProgressBar paints the bar alone.
        rectFill.right = rect.left;
    }
    if (!DrawProgressBar(pDC, rect, rectFill, FALSE, FALSE, position, 0, range)) {
        return FALSE;
    }
    if (showPercent && range > 0) {
        CString text;
        // The division drops the fraction, so 2 of 3 shows 66%. The figure is not capped: a
        // position of 150 in a range of 100 shows 150%.
        text.Format(L"%d%%", (int)((long long)position * 100 / range));
        const COLORREF clrPrevious = pDC->SetTextColor(GetGlobalData().colorButtonText);
        pDC->DrawText(text, rect, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        pDC->SetTextColor(clrPrevious);
    }
    return TRUE;
}

BOOL CRuzaWinXPThemeManager::DrawComboDropButton(CDC* pDC, CRect rect, BOOL disabled, BOOL pressed,
                                                 BOOL highlighted) {
    if (m_hThemeComboBox == NULL) {
        return FALSE;
    }
    // Disabled wins over pressed, and pressed over highlighted.
    const int themeState = disabled ? 4 : pressed ? 3 : highlighted ? 2 : 1;
    DrawThemeBackgroundSafe(m_hThemeComboBox, pDC, kComboPartDropButton, themeState, &rect);
    return TRUE;
}

BOOL CRuzaWinXPThemeManager::DrawComboBorder(CDC* pDC, CRect rect, BOOL /*disabled*/, BOOL highlighted,
                                             BOOL droppedDown) {
    // The handle serves only as a sign that theming is on; the frame itself uses a system colour.
    if (m_hThemeWindow == NULL) {
        return FALSE;
    }
    // In the resting state nothing is drawn, yet the result is still TRUE.
    if (highlighted || droppedDown) {
        CRuzaDCStateScope scope(pDC);
        rect.DeflateRect(1, 1);
        pDC->Draw3dRect(rect, GetGlobalData().colorHighlight, GetGlobalData().colorHighlight);
    }
    return TRUE;
}

// Widens the rectangle to the surrounding frame before painting, so that a docked bar shows its
// own section of one background shared with its neighbours instead of starting the pattern afresh.
void CRuzaWinXPThemeManager::DrawRebarBackground(CDC* pDC, CWnd* bar, CRect rect) {
    CRuzaSystemData& sys = GetGlobalData();
    if (m_pfDrawThemeBackground == NULL || m_hThemeRebar == NULL || bar == NULL) {
        pDC->FillRect(rect, &sys.brushBarFace);
        return;
    }
    CWnd* parent = GetOwnerFrameWnd(bar);
    if (parent == NULL) {
        parent = CWnd::FromHandle(::GetParent(bar->GetSafeHwnd()));
    }
    if (parent != NULL) {
        CRect rectParent;
        parent->GetWindowRect(rectParent);
        // From here on the parent's rectangle is in the bar's client coordinates. If the bar lies
        // 100 pixels right of and 50 below the parent's corner, its left becomes -100 and its top
        // -50.
        bar->ScreenToClient(rectParent);
        rect.right = std::max(rect.right, rectParent.right);
        rect.bottom = std::max(rect.bottom, rectParent.bottom);

        auto* controlBar = bar->IsKindOf(RUNTIME_CLASS(CRuzaBaseControlBar)) ? static_cast<CRuzaBaseControlBar*>(bar)
                                                                              : NULL;
        // A window that is not a control bar counts as docked. A floating bar, or one inside a
        // mini frame, keeps its own left and top, so its background starts at the bar itself.
        const BOOL docked =
            controlBar == NULL || (!controlBar->IsFloating() && controlBar->GetParentMiniFrame() == NULL);
        if (docked) {
            rect.left = rectParent.left;
            rect.top = rectParent.top;
            // A dock bar keeps the parent's window top as its origin; other docked bars start from
            // the top of the frame's client area, below its caption.
            if (!bar->IsKindOf(RUNTIME_CLASS(CRuzaDockBar))) {
                CWnd* frame = CRuzaPopupMenu::m_pGlobalTopLevelFrame;
                if (frame == NULL) {
                    frame = parent->GetTopLevelFrame();
                }
                if (frame != NULL) {
                    CRect rectClient;
                    frame->GetClientRect(rectClient);
                    frame->MapWindowPoints(bar, rectClient);
                    rect.top = rectClient.top;
                }
            }
        }
    }
    DrawThemeBackgroundSafe(m_hThemeRebar, pDC, 0, 0, &rect);
}

BOOL CRuzaWinXPThemeManager::DrawCheckBox(CDC* pDC, CRect rect, BOOL highlighted, int check, BOOL enabled,
                                          BOOL pressed) {
    if (m_hThemeButton == NULL) {
        return FALSE;
    }
    // Out-of-range values are pulled in, so -1 draws as unchecked and 5 as the third state.
    check = std::clamp(check, 0, 2);
    // The rows start at 1, 5 and 9: a checked, highlighted box gives 5 + 1 = 6, and a disabled box
    // in the third state 9 + 3 = 12.
    const int themeState = ButtonThemeState(check == 0 ? 1 : check == 1 ? 5 : 9, enabled, pressed, highlighted);
    DrawThemeBackgroundSafe(m_hThemeButton, pDC, kButtonPartCheck, themeState, &rect);
    return TRUE;
}

BOOL CRuzaWinXPThemeManager::DrawRadioButton(CDC* pDC, CRect rect, BOOL highlighted, BOOL checked, BOOL enabled,
                                             BOOL pressed) {
    if (m_hThemeButton == NULL) {
        return FALSE;
    }
    // Radio buttons have only the rows starting at 1 and 5.
    const int themeState = ButtonThemeState(checked ? 5 : 1, enabled, pressed, highlighted);
    DrawThemeBackgroundSafe(m_hThemeButton, pDC, kButtonPartRadio, themeState, &rect);
    return TRUE;
}

BOOL CRuzaWinXPThemeManager::DrawProgressBar(CDC* pDC, CRect rectBar, CRect rectFill, BOOL marquee, BOOL vertical,
                                             int position, int minimum, int maximum) {
    if (m_hThemeProgress == NULL) {
        return FALSE;
    }
    const BOOL vista = GetGlobalData().isWindowsVistaOrLater;
    if (vista) {
        DrawThemeBackgroundSafe(m_hThemeProgress, pDC,
                                vertical ? kProgressPartTransparentBarVert : kProgressPartTransparentBar, 1, &rectBar);
    } else {
        // The older bar part is used for both directions; only its chunks differ when vertical.
        DrawThemeBackgroundSafe(m_hThemeProgress, pDC, kProgressPartBar, 0, &rectBar);
    }
    if (rectFill.IsRectEmpty()) {
        return TRUE;
    }
    BOOL drawFill;
    if (marquee) {
        // A marquee has no meaningful position, so only an empty range suppresses its fill.
        drawFill = minimum != maximum;
    } else {
        drawFill = position != minimum;
        if (drawFill) {
            // The fill starts one pixel inside the bar's edge.
            if (vertical) {
                // A vertical bar fills upwards, so its starting edge is the bottom one.
                rectFill.bottom--;
            } else {
                rectFill.left++;
            }
        }
    }
    if (drawFill) {
        const int part = vista ? (vertical ? kProgressPartFillVert : kProgressPartFill)
                               : (vertical ? kProgressPartChunkVert : kProgressPartChunk);
        // The bar is passed as the clip rectangle, which cuts off a fill reaching past it, as
        // happens when DrawStatusBarProgress gets a position above its range.
        DrawThemeBackgroundSafe(m_hThemeProgress, pDC, part, vista ? 1 : 0, &rectFill, &rectBar);
    }
    return TRUE;
}

CRuzaWinXPThemeManager::WinXpTheme CRuzaWinXPThemeManager::GetWinXPColorScheme() {
    if (m_pfGetCurrentThemeName == NULL) {
        return WinXpTheme_None;
    }
    // Zeroed and one character longer than the length passed on, so the text always ends in a
    // zero.
    WCHAR fileName[kThemeNameLength + 1] = {};
    WCHAR colorName[kThemeNameLength + 1] = {};
    if (m_pfGetCurrentThemeName(fileName, kThemeNameLength, colorName, kThemeNameLength, NULL, 0) != S_OK) {
        return WinXpTheme_None;
    }
    // The theme file's name without folder and extension.
    CString path(fileName);
    CString name = path;
    // Takes whichever separator comes last; both searches give -1 when there is none, and the name
    // is then left whole. A path ending in Luna\Luna.msstyles comes down to Luna.
    const int slash = std::max(name.ReverseFind(L'\\'), name.ReverseFind(L'/'));
    if (slash >= 0) {
        name = name.Mid(slash + 1);
    }
    const int dot = name.ReverseFind(L'.');
    if (dot >= 0) {
        name = name.Left(dot);
    }
    if (name.CompareNoCase(L"Luna") != 0 && name.CompareNoCase(L"Aero") != 0) {
        return WinXpTheme_NonStandard;
    }
    // This further test is skipped when the colour function or button theme is unavailable,
    // leaving the names alone to decide.
    if (m_pfGetThemeColor != NULL && m_hThemeButton != NULL) {
        COLORREF clrAccent = 0;
        if (m_pfGetThemeColor(m_hThemeButton, kButtonPartPush, 0, kThemePropAccentColorHint, &clrAccent) != S_OK ||
            clrAccent == 1) {
            return WinXpTheme_NonStandard;
        }
    }
    const CString color(colorName);
    if (color.CompareNoCase(L"normalcolor") == 0) {
        return WinXpTheme_Blue;
    }
    if (color.CompareNoCase(L"homestead") == 0) {
        return WinXpTheme_Olive;
    }
    if (color.CompareNoCase(L"metallic") == 0) {
        // Searches the whole path, folders included, because the bare name is already known to be
        // Luna or Aero. The copy is lowered so that the search ignores case.
        CString lowerPath = path;
        lowerPath.MakeLower();
        return lowerPath.Find(L"royale") >= 0 ? WinXpTheme_NonStandard : WinXpTheme_Silver;
    }
    return WinXpTheme_NonStandard;
}
