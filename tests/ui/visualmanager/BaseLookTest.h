// What the tests of the base look's bodies share: a fixture with tagged
// system colours and a temporary base manager, the tagged colours by
// name, bar colours made distinct from button colours, and glyph probes.
#pragma once

#include "FakeThemeProvider.h"
#include "VisualManagerHarness.h"

#include "ui/foundation/RuzaMenuGlyphImages.h"
#include "ui/foundation/RuzaSystemData.h"
#include "ui/foundation/RuzaToolBarImages.h"
#include "ui/foundation/RuzaVisualManager.h"

#include <gtest/gtest.h>

namespace baselooktest {

using vmtest::kSentinel;
using vmtest::ProbeCanvas;
using vmtest::SysColorTags;

// The tagged colours by the names the look uses.
inline COLORREF Face() { return SysColorTags::Tag(COLOR_BTNFACE); }
inline COLORREF Shadow() { return SysColorTags::Tag(COLOR_BTNSHADOW); }
inline COLORREF Hilite3d() { return SysColorTags::Tag(COLOR_BTNHIGHLIGHT); }
inline COLORREF DarkShadow() { return SysColorTags::Tag(COLOR_3DDKSHADOW); }
inline COLORREF Light() { return SysColorTags::Tag(COLOR_3DLIGHT); }
inline COLORREF ButtonText() { return SysColorTags::Tag(COLOR_BTNTEXT); }
inline COLORREF Window() { return SysColorTags::Tag(COLOR_WINDOW); }
inline COLORREF WindowText() { return SysColorTags::Tag(COLOR_WINDOWTEXT); }
inline COLORREF WindowFrame() { return SysColorTags::Tag(COLOR_WINDOWFRAME); }
inline COLORREF Selection() { return SysColorTags::Tag(COLOR_HIGHLIGHT); }
inline COLORREF SelectionText() { return SysColorTags::Tag(COLOR_HIGHLIGHTTEXT); }
inline COLORREF GrayText() { return SysColorTags::Tag(COLOR_GRAYTEXT); }
inline COLORREF ActiveCaption() { return SysColorTags::Tag(COLOR_ACTIVECAPTION); }
inline COLORREF InactiveCaption() { return SysColorTags::Tag(COLOR_INACTIVECAPTION); }
inline COLORREF CaptionText() { return SysColorTags::Tag(COLOR_CAPTIONTEXT); }
inline COLORREF InactiveCaptionText() { return SysColorTags::Tag(COLOR_INACTIVECAPTIONTEXT); }
inline COLORREF InfoBack() { return SysColorTags::Tag(COLOR_INFOBK); }
inline COLORREF InfoText() { return SysColorTags::Tag(COLOR_INFOTEXT); }
inline COLORREF HotLight() { return SysColorTags::Tag(COLOR_HOTLIGHT); }
inline COLORREF InactiveBorder() { return SysColorTags::Tag(COLOR_INACTIVEBORDER); }

// The bar colours, which equal the button colours until a look changes
// them; DistinctBarColors gives them values of their own.
constexpr COLORREF kBarFace = RGB(201, 11, 101);
constexpr COLORREF kBarShadow = RGB(202, 12, 102);
constexpr COLORREF kBarHighlight = RGB(203, 13, 103);
constexpr COLORREF kBarDarkShadow = RGB(204, 14, 104);
constexpr COLORREF kBarLight = RGB(205, 15, 105);
constexpr COLORREF kBarText = RGB(206, 16, 106);

inline void DistinctBarColors() {
    CRuzaSystemData& sys = GetGlobalData();
    sys.colorBarFace = kBarFace;
    sys.colorBarShadow = kBarShadow;
    sys.colorBarHighlight = kBarHighlight;
    sys.colorBarDarkShadow = kBarDarkShadow;
    sys.colorBarLight = kBarLight;
    sys.colorBarText = kBarText;
    sys.brushBarFace.DeleteObject();
    sys.brushBarFace.CreateSolidBrush(kBarFace);
    sys.penBarFace.DeleteObject();
    sys.penBarFace.CreatePen(PS_SOLID, 1, kBarFace);
    sys.penBarShadow.DeleteObject();
    sys.penBarShadow.CreatePen(PS_SOLID, 1, kBarShadow);
}

// A bar of any kind whose protected look flags a test sets.
template <typename Bar>
class TestBar : public Bar {
public:
    void SetDialog(BOOL dialog, BOOL viaLook = FALSE) {
        this->m_bIsDlgControl = dialog;
        this->visualManagerMode = viaLook;
    }
    void SetGlass(BOOL glass) { this->aeroMode = glass; }
};

// Tagged system colours and a temporary base manager (the active one, if
// any, stays as it is).
class BaseLookTest : public testing::Test {
protected:
    void SetUp() override {
        TavSetScreenSettings(1920, 1080, 32, 96);
        // The active manager exists before the colours are tagged: making
        // it re-reads the system colours.
        CRuzaVisualManager::GetInstance();
        SysColorTags::Apply();
        m_vm = new CRuzaVisualManager(TRUE);
        m_windows7 = GetGlobalData().isWindows7OrLater;
    }
    void TearDown() override {
        delete m_vm;
        GetGlobalData().isWindows7OrLater = m_windows7;
        CRuzaToolBarImages::SetDrawOnGlass(FALSE);
        TavSetScreenSettings(1920, 1080, 32, 96);
        SysColorTags::Restore();
        CRuzaMenuGlyphImages::CleanUp();
    }
    // The screen depth; the system data reads it again.
    static void SetScreenBits(int bits) {
        TavSetScreenSettings(1920, 1080, bits, 96);
        GetGlobalData().UpdateSysColors();
    }
    // High contrast as the look sees it, the tagged colours kept.
    static void SetHighContrast(BOOL on) { GetGlobalData().isBlackHighContrast = on; }

    CRuzaVisualManager* m_vm = nullptr;

private:
    BOOL m_windows7 = FALSE;  // a test may change the version the look asks
};

// The fake theme module for one test: managers made inside the scope open
// its themes; afterwards every theme is refused again, so that later
// managers take the classic look.
class ThemeScope {
public:
    ThemeScope() : m_provider(FakeThemeProvider::Install()) {}
    ~ThemeScope() { m_provider.SetThemesOff(TRUE); }
    ThemeScope(const ThemeScope&) = delete;
    ThemeScope& operator=(const ThemeScope&) = delete;
    FakeThemeProvider& Provider() { return m_provider; }

private:
    FakeThemeProvider& m_provider;
};

// Whether the canvas shows exactly the glyph (in that state) centred in
// the rectangle: every pixel the glyph sets, and no other pixel of the
// glyph's colour inside the rectangle.
inline bool GlyphMatches(const ProbeCanvas& canvas, const CRect& rect, int glyph, int state) {
    ProbeCanvas reference(canvas.Width(), canvas.Height());
    CRuzaMenuGlyphImages::DrawCentered(reference.DC(), glyph, rect, state);
    COLORREF glyphColor = kSentinel;
    for (int y = rect.top; y < rect.bottom; ++y) {
        for (int x = rect.left; x < rect.right; ++x) {
            const COLORREF expected = reference.At(x, y);
            if (expected == kSentinel) {
                continue;
            }
            glyphColor = expected;
            if (canvas.At(x, y) != expected) {
                return false;
            }
        }
    }
    if (glyphColor == kSentinel) {
        return false;  // nothing to compare with
    }
    for (int y = rect.top; y < rect.bottom; ++y) {
        for (int x = rect.left; x < rect.right; ++x) {
            if (reference.At(x, y) == kSentinel && canvas.At(x, y) == glyphColor) {
                return false;
            }
        }
    }
    return true;
}

// The pixels of a one-pixel frame: top and left in one colour, bottom and
// right in the other (corners as a 3D frame draws them).
inline bool IsFrame3d(const ProbeCanvas& canvas, const CRect& r, COLORREF topLeft, COLORREF bottomRight) {
    for (int x = r.left; x < r.right - 1; ++x) {
        if (canvas.At(x, r.top) != topLeft) return false;
    }
    for (int y = r.top; y < r.bottom - 1; ++y) {
        if (canvas.At(r.left, y) != topLeft) return false;
    }
    for (int x = r.left; x < r.right; ++x) {
        if (canvas.At(x, r.bottom - 1) != bottomRight) return false;
    }
    for (int y = r.top; y < r.bottom; ++y) {
        if (canvas.At(r.right - 1, y) != bottomRight) return false;
    }
    return true;
}

}  // namespace baselooktest
