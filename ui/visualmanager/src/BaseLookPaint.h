// Small painting steps shared by the base look's bodies: frames and solid
// fills that leave the DC's background colour as they found it, glyphs,
// one-pixel lines, and the 50 per cent checker brush.
#pragma once

#include "gdi/afxgdi.h"
#include "ui/foundation/RuzaMenuGlyphImages.h"
#include "ui/foundation/RuzaDrawManager.h"
#include "ui/foundation/RuzaSystemData.h"
#include "ui/foundation/RuzaToolBarImages.h"
#include "ui/panes/RuzaTabWnd.h"
#include "ui/toolbars/RuzaBaseControlBar.h"
#include "ui/foundation/RuzaVisualManager.h"

#include <vector>

namespace baselook {


// Menu glyphs the looks draw.
enum Glyph {
    kGlyphArrowDown = 0,
    kGlyphArrowRightSmall = 1,
    kGlyphCheck = 2,
    kGlyphMinimize = 3,
    kGlyphRestore = 4,
    kGlyphClose = 5,
    kGlyphMaximize = 6,
    kGlyphArrowUp = 7,
    kGlyphShowAll = 8,
    kGlyphArrowLeftSmall = 9,
    kGlyphRadio = 12,
    kGlyphSortDescending = 13,
    kGlyphArrowRight = 14,
    kGlyphPinUnpinned = 15,
    kGlyphPinPinned = 16,
    kGlyphArrowLeft = 17,
    kGlyphSortAscending = 24,
    kGlyphLauncher = 35,
    // The minimize button's own glyph numbers (36, 37) lie past the 36
    // glyphs of the strip: a contradiction between the two descriptions.
    // It takes the menu glyphs for minimize and restore instead.
    kGlyphRibbonMinimize = 3,
    kGlyphRibbonRestore = 4,
};

// Glyph colours.
enum GlyphState { kGlyphBlack = 0, kGlyphGrey = 1, kGlyphSilver = 2, kGlyphWhite = 3, kGlyphDarkGrey = 4 };

constexpr COLORREF kBlack = RGB(0, 0, 0);

// The colour, or the fallback when it is not set.
inline COLORREF OrDefault(COLORREF clr, COLORREF clrFallback) {
    return clr != kNoColor ? clr : clrFallback;
}

// Text keeps the look's own colour; only where that colour reads below this
// on its back is it moved, and then no further than this.
constexpr double kLeastTextContrast = 3.0;

// The glyph state of a caption button on the active caption: white, unless
// white reads below the least contrast on that caption (a light one): then
// the state that stands out from it.
inline int ActiveCaptionGlyphState() {
    const COLORREF clrCaption = GetGlobalData().colorActiveCaption;
    const COLORREF clrWhite = CRuzaMenuGlyphImages::GetStateColor(CRuzaMenuGlyphImages::stateWhite);
    return CRuzaVisualManager::ContrastRatio(clrWhite, clrCaption) >= kLeastTextContrast
               ? CRuzaMenuGlyphImages::stateWhite
               : CRuzaMenuGlyphImages::StateFromColor(clrCaption, TRUE);
}

// The window colour written on the bar shadow (a caption bar, a toolbox's
// group caption), moved only where it reads below the least contrast.
inline COLORREF WindowTextOnShadow(COLORREF clrShadow) {
    return CRuzaVisualManager::ReadableOn(GetGlobalData().colorWindow, clrShadow, kLeastTextContrast);
}

// The tab window as a concrete tab window, or NULL for another kind.
// A tab must show this much of itself beside the page area to be drawn.
constexpr int kTabVisibleMin = 10;

// Whether a tab shows beside the page area; inset: the part of its left that
// runs under the previous tab.
inline BOOL IsTabShownBesidePages(const CRect& rectTab, const CRect& rectPages, int inset) {
    return rectPages.right >= rectTab.left + kTabVisibleMin + inset && rectTab.right - kTabVisibleMin > rectPages.left;
}

inline const CRuzaTabWnd* AsTabWnd(const CRuzaBaseTabWnd* tabs) {
    return tabs != NULL && tabs->IsKindOf(RUNTIME_CLASS(CRuzaTabWnd)) ? static_cast<const CRuzaTabWnd*>(tabs) : NULL;
}

inline CRuzaSystemData& Sys() {
    return GetGlobalData();
}

inline BOOL IsHighContrast() {
    return Sys().IsHighContrast();
}

// A toolbar paints on the composited frame: shapes go through the draw
// manager so that they carry alpha.
inline BOOL IsDrawOnGlass() {
    return CRuzaToolBarImages::IsDrawOnGlass();
}

// Top and left in one colour, bottom and right in the other.
inline void Frame3d(CDC* pDC, const CRect& rect, COLORREF clrTopLeft, COLORREF clrBottomRight) {
    const COLORREF clrBack = pDC->GetBkColor();
    pDC->Draw3dRect(rect, clrTopLeft, clrBottomRight);
    pDC->SetBkColor(clrBack);
}

inline void Frame(CDC* pDC, const CRect& rect, COLORREF clr) {
    Frame3d(pDC, rect, clr, clr);
}

// A one-pixel frame in one colour that carries alpha while drawing on glass.
inline void FrameGlassAware(CDC* pDC, const CRect& rect, COLORREF clr) {
    if (IsDrawOnGlass()) {
        CRuzaDrawManager dm(*pDC);
        dm.DrawRect(rect, kNoColor, clr);
    } else {
        Frame(pDC, rect, clr);
    }
}

inline void FillSolid(CDC* pDC, const CRect& rect, COLORREF clr) {
    const COLORREF clrBack = pDC->GetBkColor();
    pDC->FillSolidRect(rect, clr);
    pDC->SetBkColor(clrBack);
}

inline void DrawGlyph(CDC* pDC, int glyph, const CRect& rect, int state) {
    CRuzaMenuGlyphImages::DrawCentered(pDC, glyph, rect, state);
}

// A pen line from (x1, y1) up to, not including, (x2, y2); the caller's
// pen and position come back.
inline void PenLine(CDC* pDC, int x1, int y1, int x2, int y2, CPen* pen) {
    CPen* oldPen = pDC->SelectObject(pen);
    const CPoint oldPos = pDC->MoveTo(x1, y1);
    pDC->LineTo(x2, y2);
    pDC->MoveTo(oldPos);
    pDC->SelectObject(oldPen);
}

inline void ColorLine(CDC* pDC, int x1, int y1, int x2, int y2, COLORREF clr) {
    CPen pen(PS_SOLID, 1, clr);
    PenLine(pDC, x1, y1, x2, y2, &pen);
}

// An 8 x 8 one-bit pattern whose rows alternate 0xAA and 0x55: a one-pixel
// checker in the DC's text and background colours.
inline BOOL CreateCheckerBrush(CBrush& brush) {
    WORD rows[8];
    for (int i = 0; i < 8; ++i) {
        rows[i] = (i % 2 == 0) ? 0xAA : 0x55;
    }
    CBitmap bitmap;
    if (!bitmap.CreateBitmap(8, 8, 1, 1, rows)) {
        return FALSE;
    }
    return brush.CreatePatternBrush(&bitmap);
}

// The polygon as a clip region in device coordinates, intersected with the
// DC's clip (the caller restores it).
inline void ClipToPolygon(CDC* pDC, const POINT* points, int count) {
    std::vector<POINT> devicePoints(points, points + count);
    // A right-to-left DC mirrors the clip region itself: the points take
    // the origins and scales only.
    const DWORD layout = pDC->GetLayout();
    if ((layout & LAYOUT_RTL) != 0) pDC->SetLayout(layout & ~LAYOUT_RTL);
    pDC->LPtoDP(devicePoints.data(), count);
    if ((layout & LAYOUT_RTL) != 0) pDC->SetLayout(layout);
    CRgn region;
    region.CreatePolygonRgn(devicePoints.data(), count, WINDING);
    pDC->SelectClipRgn(&region, RGN_AND);
}

// A bar made inside a dialog that does not draw through the look keeps the
// dialog's colours and the base look.
inline BOOL IsDialogHosted(const CRuzaBaseControlBar* bar) {
    return bar != NULL && bar->IsDialogControl() && !bar->IsVisualManagerMode();
}

// A bar rectangle shrinks by one pixel on each side whose border bit
// (CBRS_BORDER_LEFT, _TOP, _RIGHT, _BOTTOM) is set.
inline void ShrinkByBorderBits(CRect& rect, DWORD style) {
    if (style & 0x0100L) {
        rect.left++;
    }
    if (style & 0x0200L) {
        rect.top++;
    }
    if (style & 0x0400L) {
        rect.right--;
    }
    if (style & 0x0800L) {
        rect.bottom--;
    }
}

// One-pixel strips along the sides whose border bit is set: left and top in
// the light colour, right and bottom in the dark one. The right and bottom
// strips lie just inside the rectangle's right and bottom edges.
inline void DrawBorderStrips(CDC* pDC, const CRect& rect, DWORD style, COLORREF clrLight, COLORREF clrDark) {
    const int width = rect.Width();
    const int height = rect.Height();
    if (style & 0x0100L) {
        pDC->FillSolidRect(rect.left, rect.top, 1, height - 1, clrLight);
    }
    if (style & 0x0200L) {
        pDC->FillSolidRect(rect.left, rect.top, width - 1, 1, clrLight);
    }
    if (style & 0x0400L) {
        pDC->FillSolidRect(rect.right - 1, rect.top, 1, height, clrDark);
    }
    if (style & 0x0800L) {
        pDC->FillSolidRect(rect.left, rect.bottom - 1, width - 1, 1, clrDark);
    }
}

// The edges of a colour box of a palette: a frame with both edges, else the
// left and right columns and the top or bottom row that is asked for.
inline void DrawPaletteBoxEdges(CDC* pDC, const CRect& rect, BOOL topEdge, BOOL bottomEdge, COLORREF clr) {
    if (topEdge && bottomEdge) {
        Frame(pDC, rect, clr);
        return;
    }
    CPen pen(PS_SOLID, 1, clr);
    PenLine(pDC, rect.left, rect.top, rect.left, rect.bottom, &pen);
    PenLine(pDC, rect.right - 1, rect.top, rect.right - 1, rect.bottom, &pen);
    if (topEdge) {
        PenLine(pDC, rect.left, rect.top, rect.right, rect.top, &pen);
    }
    if (bottomEdge) {
        PenLine(pDC, rect.left, rect.bottom - 1, rect.right, rect.bottom - 1, &pen);
    }
}

}  // namespace baselook
