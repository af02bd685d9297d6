#include "ui/foundation/RuzaMenuGlyphImages.h"

#include "res/ruza_menu_glyphs.h"
#include "ui/foundation/RuzaDrawManager.h"
#include "ui/foundation/RuzaLocalResource.h"
#include "ui/foundation/RuzaSystemData.h"
#include "ui/foundation/RuzaToolBarImages.h"
#include "ui/foundation/RuzaVisualManager.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace {

constexpr int kGlyphSide = 9;
constexpr COLORREF kGlyphTransparent = RGB(255, 0, 255);

// The six strips, made on first use so that they come after the strips'
// own shared state and are destroyed before it.
struct GlyphStrips {
    CRuzaToolBarImages main;      // state 0: black, as loaded
    CRuzaToolBarImages grey;      // 1
    CRuzaToolBarImages silver;    // 2
    CRuzaToolBarImages white;     // 3
    CRuzaToolBarImages darkGrey;  // 4
    CRuzaToolBarImages black;     // any other state
    // Black ink on glass. A platform limit: where no alpha is kept (a double
    // buffer), black on glass is the glass itself, so black glyphs are
    // drawn in the nearest colour that is not black.
    CRuzaToolBarImages glassInk;
    // The colour each of states 0 to 4 is drawn in.
    COLORREF colours[5] = {};
};

constexpr COLORREF kGlassInk = RGB(1, 1, 1);

constexpr COLORREF kDefaultGlyphColours[5] = {RGB(0, 0, 0), RGB(128, 128, 128), RGB(192, 192, 192),
                                              RGB(255, 255, 255), RGB(72, 72, 72)};

GlyphStrips& Strips() {
    static GlyphStrips strips;
    return strips;
}

// Set while the strips are being made; blocks re-entry.
BOOL g_bBuilding = FALSE;

double GlyphScale() { return GetGlobalData().GetImageScale(); }

// Gives a freshly loaded glyph strip its transparent colour.
void UseGlyphTransparency(CRuzaToolBarImages& strip) {
    if (strip.GetTransparentColor() == kGlyphTransparent) return;
    strip.SetTransparentColor(kGlyphTransparent);
    strip.CreateDerivedImages(CRuzaToolBarImages::derivedLighter);
    strip.CreateDerivedImages(CRuzaToolBarImages::derivedShadow);
}

}  // namespace

UINT CRuzaMenuGlyphImages::GlyphResource() {
    const CRuzaSystemData& data = GetGlobalData();
    const BOOL highColour = data.highColorImagesAllowed && data.bitsPerPixel >= 16 && !data.IsHighContrast();
    return highColour ? IDB_RUZA_MENU_GLYPHS : IDB_RUZA_MENU_GLYPHS_4BPP;
}

CRuzaToolBarImages& CRuzaMenuGlyphImages::StripOfState(int state) {
    GlyphStrips& s = Strips();
    switch (state) {
    case stateBlack: return s.main;
    case stateGrey: return s.grey;
    case stateSilver: return s.silver;
    case stateWhite: return s.white;
    case stateDarkGrey: return s.darkGrey;
    default: return s.black;
    }
}

BOOL CRuzaMenuGlyphImages::Initialize() {
    if (g_bBuilding) return FALSE;
    GlyphStrips& s = Strips();
    if (s.main.GetStripBitmap() != NULL) return TRUE;
    g_bBuilding = TRUE;
    CRuzaLocalResource local;
    s.main.SetImageSize(CSize(kGlyphSide, kGlyphSide));
    if (!s.main.Load(GlyphResource())) {
        g_bBuilding = FALSE;
        return FALSE;
    }
    if (CRuzaToolBarImages::IsRightToLeft()) s.main.Mirror();
    UseGlyphTransparency(s.main);
    std::copy(std::begin(kDefaultGlyphColours), std::end(kDefaultGlyphColours), std::begin(s.colours));
    MakeColoredCopy(s.grey, s.colours[stateGrey]);
    MakeColoredCopy(s.darkGrey, s.colours[stateDarkGrey]);
    MakeColoredCopy(s.silver, s.colours[stateSilver]);
    MakeColoredCopy(s.white, s.colours[stateWhite]);
    MakeColoredCopy(s.black, RGB(0, 0, 0));
    MakeColoredCopy(s.glassInk, kGlassInk);
    const double scale = GlyphScale();
    if (s.main.GetStripBitmap() != NULL && scale != 1.0) {
        // Only the 24-bit strip can be resized; the 4-bit one stays 9 x 9.
        for (CRuzaToolBarImages* strip : {&s.main, &s.grey, &s.silver, &s.white, &s.darkGrey, &s.black, &s.glassInk})
            strip->SmoothResize(scale);
    }
    g_bBuilding = FALSE;
    return TRUE;
}

CSize CRuzaMenuGlyphImages::GetSize() {
    if (g_bBuilding) {
        // While building the strips are not resized yet: the size they will
        // have, rounded down (the resized strips round to the nearest).
        const double scale = GlyphScale();
        if (scale == 1.0) return CSize(kGlyphSide, kGlyphSide);
        const int side = (int)(kGlyphSide * scale);
        return CSize(side, side);
    }
    Initialize();
    return Strips().main.GetImageSize();
}

BOOL CRuzaMenuGlyphImages::Draw(CDC* dc, int glyph, CPoint topLeft, int state, CSize size) {
    // Drawing asks the look for its image colours. A look made now updates
    // the system colours, which drops the strips: make it before they are
    // taken.
    CRuzaVisualManager::GetInstance();
    if (!Initialize()) return FALSE;
    const BOOL blackInk = state < stateBlack || state > stateDarkGrey || Strips().colours[state] == RGB(0, 0, 0);
    CRuzaToolBarImages& strip =
        blackInk && CRuzaToolBarImages::IsDrawOnGlass() ? Strips().glassInk : StripOfState(state);
    CRuzaImageDrawScope scope;
    if (!strip.BeginDraw(scope, size.cx, size.cy)) return FALSE;
    strip.Draw(dc, topLeft.x, topLeft.y, glyph);
    strip.EndDraw(scope);
    return TRUE;
}

BOOL CRuzaMenuGlyphImages::DrawCentered(CDC* dc, int glyph, const CRect& rect, int state, CSize size) {
    if (size == CSize(0, 0)) size = GetSize();
    // An odd pixel left over goes before the glyph.
    const int dx = rect.Width() - size.cx;
    const int dy = rect.Height() - size.cy;
    return Draw(dc, glyph, CPoint(rect.left + dx / 2 + dx % 2, rect.top + dy / 2 + dy % 2), state, size);
}

int CRuzaMenuGlyphImages::StateFromColor(COLORREF clr, BOOL isBackground) {
    if (clr == kNoColor || CRuzaToolBarImages::IsDrawOnGlass()) return stateBlack;
    double hue, saturation, lightness;
    CRuzaDrawManager::RGBToHLS(clr, &hue, &saturation, &lightness);
    if (isBackground) return lightness < 0.5 ? stateWhite : stateBlack;
    return lightness > 0.5 ? stateWhite : stateBlack;
}

void CRuzaMenuGlyphImages::SetStateColor(int state, COLORREF clr) {
    Initialize();
    const BOOL wasBuilding = g_bBuilding;
    g_bBuilding = TRUE;
    {
        CRuzaLocalResource local;
        CRuzaToolBarImages temp;
        temp.SetImageSize(CSize(kGlyphSide, kGlyphSide));
        if (temp.Load(GlyphResource())) {
            UseGlyphTransparency(temp);
            if (CRuzaToolBarImages::IsRightToLeft()) temp.Mirror();
            if (clr != kNoColor) temp.MapColors(TRUE, RGB(0, 0, 0), clr);
            if (!wasBuilding) temp.SmoothResize(GlyphScale());
            CRuzaToolBarImages& target = StripOfState(state);
            target.Clear();
            temp.CopyTo(target);
            if (state >= 0 && state < (int)std::size(Strips().colours))
                Strips().colours[state] = clr != kNoColor ? clr : RGB(0, 0, 0);
        }
    }
    g_bBuilding = wasBuilding;
}

COLORREF CRuzaMenuGlyphImages::GetStateColor(int state) {
    Initialize();
    const GlyphStrips& s = Strips();
    return state >= 0 && state < (int)std::size(s.colours) ? s.colours[state] : RGB(0, 0, 0);
}

void CRuzaMenuGlyphImages::MakeColoredCopy(CRuzaToolBarImages& dest, COLORREF clr) {
    Strips().main.CopyTo(dest);
    dest.MapColors(TRUE, RGB(0, 0, 0), clr);
}

void CRuzaMenuGlyphImages::CleanUp() {
    GlyphStrips& s = Strips();
    if (g_bBuilding || s.main.GetCount() == 0) return;
    for (CRuzaToolBarImages* strip : {&s.main, &s.grey, &s.silver, &s.white, &s.darkGrey, &s.black, &s.glassInk})
        strip->Clear();
}
