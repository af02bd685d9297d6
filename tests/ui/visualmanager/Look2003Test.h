// What the tests of the gradient look share: a fixture with tagged system
// colours that makes the look under one of the theme's colour schemes,
// scripted through the fake theme module, and the colours the theme answers.
#pragma once

#include "XPLookTest.h"

#include "PlannerLookView.h"
#include "ui/docking/RuzaDockBar.h"
#include "ui/foundation/RuzaDrawManager.h"
#include "ui/grid/RuzaGridCtrl.h"
#include "ui/panes/RuzaTabWnd.h"
#include "ui/planner/RuzaPlannerViewDay.h"
#include "ui/toolbars/RuzaToolBar.h"
#include "ui/visualmanager/RuzaVisualManager2003.h"

namespace look2003test {

using namespace xplooktest;

// The theme's colour scheme a test runs under.
enum class Scheme { None, Other, Blue, Olive, Silver };

inline const char* SchemeName(Scheme scheme) {
    switch (scheme) {
    case Scheme::None:
        return "none";
    case Scheme::Other:
        return "other";
    case Scheme::Blue:
        return "blue";
    case Scheme::Olive:
        return "olive";
    case Scheme::Silver:
        return "silver";
    }
    return "?";
}

// Theme colours the fake answers.
constexpr COLORREF kAccentPush = RGB(255, 210, 120);       // button part 1, accent hint
constexpr COLORREF kAccentRadio = RGB(250, 170, 60);       // button part 2, accent hint
constexpr COLORREF kFrameFillHint = RGB(225, 110, 40);     // window part 18, fill hint
constexpr COLORREF kRadioBorderHint = RGB(110, 130, 190);  // button part 2, border hint
constexpr COLORREF kDefaultedAccent = RGB(90, 140, 215);   // button part 1 state 5, accent hint
constexpr COLORREF kExplorerGradient1 = RGB(200, 210, 240);
constexpr COLORREF kExplorerGradient2 = RGB(120, 140, 220);
constexpr COLORREF kExplorerGroupFill = RGB(230, 235, 250);
constexpr COLORREF kExplorerSpecialFill = RGB(40, 80, 200);
constexpr COLORREF kExplorerSpecialHint = RGB(240, 240, 255);
constexpr COLORREF kExplorerGroupBorder = RGB(250, 250, 254);

// The menu-highlight colour of the window theme, the base of the
// standard schemes (the fake answers the tagged system colours).
inline COLORREF ThemeBase() {
    return SysColorTags::Tag(COLOR_MENUHILIGHT);
}

inline COLORREF Mix(COLORREF a, COLORREF b, double lightness, int weightA, int weightB) {
    return CRuzaDrawManager::MixColorsWeighted(a, b, lightness, weightA, weightB);
}

inline COLORREF Scale(COLORREF color, int percent) {
    return CRuzaDrawManager::ScaleColor(color, percent);
}

// The colour a two-colour gradient over the rectangle, as the looks draw
// them, has at the point.
inline COLORREF GradientAt(const CRect& rect, COLORREF start, COLORREF finish, BOOL horizontal, CPoint point,
                           int startFlatPercent = 0) {
    ProbeCanvas reference(rect.right + 1, rect.bottom + 1);
    CRuzaDrawManager dm(*reference.DC());
    dm.FillGradient(rect, start, finish, horizontal, startFlatPercent);
    return reference.At(point.x, point.y);
}

// The colour the menu glyphs have in their black state (the strip maps
// its black to the button text).
inline COLORREF GlyphInk() {
    ProbeCanvas canvas(20, 20);
    CRuzaMenuGlyphImages::DrawCentered(canvas.DC(), 0, CRect(0, 0, 20, 20), CRuzaMenuGlyphImages::stateBlack);
    for (int y = 0; y < 20; ++y) {
        for (int x = 0; x < 20; ++x) {
            if (canvas.At(x, y) != kSentinel) {
                return canvas.At(x, y);
            }
        }
    }
    return kSentinel;
}

// Scripts the fake module for the scheme: the theme file and colour name,
// and every theme colour above. Without a scheme every theme is refused and
// the theme name cannot be read.
inline void ScriptTheme(FakeThemeProvider& provider, Scheme scheme, BOOL colors = TRUE) {
    if (scheme == Scheme::None) {
        provider.SetThemesOff(TRUE);
        provider.SetThemeNameFails();
        return;
    }
    // The theme file and colour name of each scheme.
    static const struct {
        Scheme scheme;
        const wchar_t* file;
        const wchar_t* color;
    } kNames[] = {
        {Scheme::Other, L"C:\\WINDOWS\\Resources\\Themes\\Zune\\Zune.msstyles", L"NormalColor"},
        {Scheme::Blue, L"C:\\WINDOWS\\Resources\\Themes\\Luna\\Luna.msstyles", L"NormalColor"},
        {Scheme::Olive, L"C:\\WINDOWS\\Resources\\Themes\\Luna\\Luna.msstyles", L"HomeStead"},
        {Scheme::Silver, L"C:\\WINDOWS\\Resources\\Themes\\Luna\\Luna.msstyles", L"Metallic"},
    };
    for (const auto& name : kNames) {
        if (name.scheme == scheme) {
            provider.SetThemeName(name.file, name.color);
        }
    }
    // The scheme test itself reads the push button's accent.
    provider.SetColor(L"BUTTON", 1, 0, TMT_ACCENTCOLORHINT, kAccentPush);
    if (!colors) {
        return;
    }
    provider.SetColor(L"BUTTON", 2, 0, TMT_ACCENTCOLORHINT, kAccentRadio);
    provider.SetColor(L"WINDOW", 18, 0, TMT_FILLCOLORHINT, kFrameFillHint);
    provider.SetColor(L"BUTTON", 2, 0, TMT_BORDERCOLORHINT, kRadioBorderHint);
    provider.SetColor(L"BUTTON", 1, 5, TMT_ACCENTCOLORHINT, kDefaultedAccent);
    provider.SetColor(L"EXPLORERBAR", 0, 0, TMT_GRADIENTCOLOR1, kExplorerGradient1);
    provider.SetColor(L"EXPLORERBAR", 0, 0, TMT_GRADIENTCOLOR2, kExplorerGradient2);
    provider.SetColor(L"EXPLORERBAR", 5, 0, TMT_FILLCOLOR, kExplorerGroupFill);
    provider.SetColor(L"EXPLORERBAR", 12, 0, TMT_FILLCOLOR, kExplorerSpecialFill);
    provider.SetColor(L"EXPLORERBAR", 9, 0, TMT_FILLCOLORHINT, kExplorerSpecialHint);
    provider.SetColor(L"EXPLORERBAR", 5, 0, TMT_BORDERCOLOR, kExplorerGroupBorder);
}

// A toolbar that a test docks and fills with buttons (it owns them).
class TestToolBar : public TestBar<CRuzaToolBar> {
public:
    // No borders: the client area is the whole window.
    TestToolBar() { SetBorders(0, 0, 0, 0); }
    void Dock(CRuzaDockBar* dockBar) { m_pParentDockBar = dockBar; }
    void AddButton(CRuzaToolbarButton* button) {
        button->m_pWndParent = this;
        m_Buttons.AddTail(button);
    }
};

// A dock bar window at (100, 100), 400 x 60, holding the toolbar docked
// in it: a horizontal window 200 x 30 at (10, 10). FALSE when a window
// cannot be made.
inline BOOL CreateDockedToolBar(CRuzaDockBar& dockBar, TestToolBar& toolbar) {
    if (!dockBar.CreateEx(0, AfxRegisterWndClass(0), L"dock", WS_POPUP | WS_VISIBLE, 100, 100, 400, 60, NULL, NULL) ||
        !toolbar.CreateEx(0, AfxRegisterWndClass(0), L"tools", WS_CHILD | WS_VISIBLE, 10, 10, 200, 30,
                          dockBar.GetSafeHwnd(), NULL)) {
        return FALSE;
    }
    toolbar.SetBarStyle(CBRS_ALIGN_TOP);
    toolbar.Dock(&dockBar);
    return TRUE;
}

// A tab window whose hot tab a test sets.
class TestTabWnd : public CRuzaTabWnd {
public:
    void SetHot(int tab) { m_iHighlighted = tab; }
};

// A grid drawn in the look's mode.
class LookModeGrid : public CRuzaGridCtrl {
public:
    LookModeGrid() { visualManagerMode = TRUE; }
};

// A planner view of a planner control the test owns.
class TestPlannerView : public PlannerLookView<CRuzaPlannerViewDay> {
public:
    explicit TestPlannerView(CRuzaPlannerManagerCtrl* planner) : PlannerLookView<CRuzaPlannerViewDay>(planner) {}
};

class Look2003Test : public testing::Test {
protected:
    void SetUp() override {
        TavSetScreenSettings(1920, 1080, 32, 96);
        // The active manager exists before the colours are tagged: making
        // it re-reads the system colours.
        CRuzaVisualManager::GetInstance();
        SysColorTags::Apply();
        CRuzaSystemData& sys = GetGlobalData();
        m_vista = sys.isWindowsVistaOrLater;
        m_windows7 = sys.isWindows7OrLater;
        // The theme's own accent colours unless a test asks for Vista.
        sys.isWindowsVistaOrLater = FALSE;
    }
    void TearDown() override {
        delete m_look;
        m_look = nullptr;
        CRuzaSystemData& sys = GetGlobalData();
        sys.isWindowsVistaOrLater = m_vista;
        sys.isWindows7OrLater = m_windows7;
        sys.isBlackHighContrast = FALSE;
        sys.isWhiteHighContrast = FALSE;
        CRuzaToolBarImages::SetDrawOnGlass(FALSE);
        CRuzaToolBar::SetLargeIcons(FALSE);
        // Later looks in this process find no theme and no theme name.
        FakeThemeProvider& provider = FakeThemeProvider::Install();
        provider.SetThemesOff(TRUE);
        provider.SetThemeNameFails();
        TavSetScreenSettings(1920, 1080, 32, 96);
        SysColorTags::Restore();
        CRuzaMenuGlyphImages::CleanUp();
    }

    // A new look under the scheme (the previous one goes).
    CRuzaVisualManager2003* MakeLook(Scheme scheme, BOOL themeColors = TRUE) {
        delete m_look;
        m_look = nullptr;
        ScriptTheme(FakeThemeProvider::Install(), scheme, themeColors);
        m_look = new CRuzaVisualManager2003;
        return m_look;
    }
    // The screen depth; the system data and the look read it again.
    void SetScreenBits(int bits) {
        TavSetScreenSettings(1920, 1080, bits, 96);
        GetGlobalData().UpdateSysColors();
        m_look->OnUpdateSystemColors();
    }
    // High contrast as the look sees it, the tagged colours kept.
    void SetHighContrast(BOOL black, BOOL white) {
        GetGlobalData().isBlackHighContrast = black;
        GetGlobalData().isWhiteHighContrast = white;
        m_look->OnUpdateSystemColors();
    }

    CRuzaVisualManager2003* m_look = nullptr;

private:
    BOOL m_vista = FALSE;
    BOOL m_windows7 = FALSE;
};

}  // namespace look2003test
