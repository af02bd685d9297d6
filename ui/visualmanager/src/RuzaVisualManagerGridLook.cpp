// Base look: the grid's headers, select-all box, sort arrow, group-by box,
// rows, selection, caption rows, data bars and column chooser.
#include "ui/foundation/RuzaVisualManager.h"

#include "ui/foundation/RuzaDrawManager.h"
#include "ui/grid/RuzaGridCtrl.h"
#include "ui/foundation/RuzaDCStateScope.h"
#include "ui/visualmanager/src/BaseLookPaint.h"

using namespace baselook;

namespace {

// Header theme part of the sort arrow, and its states.
constexpr int kHeaderPartSortArrow = 4;
// Passed as the theme state when the sort is ascending; the descending sort passes the next one.
constexpr int kSortArrowUp = 1;
constexpr int kSortArrowDown = 2;

// Per-channel factors of the derived grid colours.
constexpr int kLeftOffsetPercent = 94;
// Applied alike to red, green and blue, so the hue is kept while the row gets slightly darker: a
// channel of 200 becomes 194.
constexpr double kAlternateRowFactor = 0.97;

// Data bar colours, on light and on dark windows.
constexpr COLORREF kDataBarFill = RGB(205, 221, 249);
constexpr COLORREF kDataBarFrame = RGB(156, 187, 243);
constexpr COLORREF kDataBarFillDark = RGB(20, 75, 175);
constexpr COLORREF kDataBarFrameDark = RGB(76, 131, 233);

// A NULL grid counts as not using bar colours, so the helpers and hooks that ask here fall back to
// the button colours without a test of their own.
BOOL UsesBarColors(const CRuzaGridCtrl* grid) {
    return grid != NULL && grid->IsControlBarColors();
}

// A NULL grid counts as unfocused, which sends the selection hooks to the face colours instead of
// the highlight.
BOOL HasFocus(const CRuzaGridCtrl* grid) {
    return grid != NULL && grid->IsFocused();
}

// The header, the row header and the select-all corner share it.
void FillHeaderArea(CDC* pDC, const CRect& rect) {
    pDC->FillRect(rect, &Sys().brushButtonFace);
}

// A raised frame, whatever the pressed flag.
BOOL DrawRaisedHeaderFrame(CDC* pDC, const CRect& rect) {
    Frame3d(pDC, rect, Sys().colorButtonHighlight, Sys().colorButtonDarkShadow);
    return TRUE;
}

// Bar face with bar colours, else button face.
CBrush& FaceBrush(const CRuzaGridCtrl* grid) {
    return UsesBarColors(grid) ? Sys().brushBarFace : Sys().brushButtonFace;
}

}  // namespace

void CRuzaVisualManager::DrawSortArrow(CDC* pDC, CRect rect, BOOL ascending, BOOL /*dark: not read*/) {
    // The theme is asked only when every call it needs is bound.
    if (m_hThemeHeader != NULL && m_pfDrawThemeBackground != NULL && Sys().isWindows7OrLater) {
        // The themed arrow gets a box at least one and a half times as wide as it is high. With a
        // height of 12 the wanted width is 18; a box only 10 wide grows by 9 on both sides and
        // ends up 28 wide. The rectangle is a copy, so the caller's one keeps its size.
        const int width = rect.Height() * 3 / 2;
        if (rect.Width() < width) {
            rect.InflateRect(width / 2, 0);
        }
        DrawThemeBackgroundSafe(m_hThemeHeader, pDC, kHeaderPartSortArrow, ascending ? kSortArrowUp : kSortArrowDown,
                                &rect);
        return;
    }
    // Reached when the header theme, its draw entry or the system version is lacking. The
    // direction then picks a glyph instead of a theme state.
    DrawGlyph(pDC, ascending ? kGlyphSortAscending : kGlyphSortDescending, rect, kGlyphBlack);
}

void CRuzaVisualManager::OnDrawGridExpandingBox(CDC* pDC, CRect rect, BOOL opened, COLORREF clr) {
    OnDrawExpandingBox(pDC, rect, opened, clr);
}

void CRuzaVisualManager::OnFillGridHeaderBackground(CRuzaGridCtrl*, CDC* pDC, CRect rect) {
    FillHeaderArea(pDC, rect);
}

void CRuzaVisualManager::OnFillGridRowHeaderBackground(CRuzaGridCtrl*, CDC* pDC, CRect rect) {
    FillHeaderArea(pDC, rect);
}

void CRuzaVisualManager::OnFillGridSelectAllAreaBackground(CRuzaGridCtrl*, CDC* pDC, CRect rect, BOOL) {
    FillHeaderArea(pDC, rect);
}

BOOL CRuzaVisualManager::OnDrawGridHeaderItemBorder(CRuzaGridCtrl*, CDC* pDC, CRect rect, BOOL) {
    return DrawRaisedHeaderFrame(pDC, rect);
}

BOOL CRuzaVisualManager::OnDrawGridRowHeaderItemBorder(CRuzaGridCtrl*, CDC* pDC, CRect rect, BOOL) {
    return DrawRaisedHeaderFrame(pDC, rect);
}

BOOL CRuzaVisualManager::OnDrawGridSelectAllAreaBorder(CRuzaGridCtrl*, CDC* pDC, CRect rect, BOOL) {
    return DrawRaisedHeaderFrame(pDC, rect);
}

// Paints the face first and then two frames over it. Only the right and bottom edges move in by
// one pixel between the frames, so both share the left and top edges, while at the right and
// bottom the shadow line lies inside the text-coloured one.
void CRuzaVisualManager::OnFillGridHeaderItem(CRuzaGridCtrl*, CDC* pDC, CRect rect) {
    CRuzaSystemData& sys = Sys();
    pDC->FillRect(rect, &sys.brushButtonFace);
    Frame3d(pDC, rect, sys.colorBarWindow, sys.colorButtonText);
    rect.right--;
    rect.bottom--;
    Frame3d(pDC, rect, sys.colorBarWindow, sys.colorButtonShadow);
}

void CRuzaVisualManager::OnDrawGridSelectAllAreaMarker(CRuzaGridCtrl*, CDC* pDC, CRect rect, BOOL, BOOL) {
    // The lower-right half of the corner cell.
    CRuzaDCStateScope scope(pDC);
    // For a cell from (0,0) to (10,10) the corners are (10,0), (10,10) and (0,10), which puts the
    // right angle at the lower right.
    const POINT triangle[3] = {{rect.right, rect.top}, {rect.right, rect.bottom}, {rect.left, rect.bottom}};
    // The clip has to be set before the fill, because the fill is given the whole cell and only
    // the clip turns it into a triangle. The scope above puts the caller's clip back.
    ClipToPolygon(pDC, triangle, 3);
    FillSolid(pDC, rect, Sys().colorButtonShadow);
}

void CRuzaVisualManager::OnDrawGridHeaderSortArrow(CRuzaGridCtrl*, CDC* pDC, CRect rect, BOOL ascending) {
    DrawSortArrow(pDC, rect, ascending, FALSE);
}

COLORREF CRuzaVisualManager::OnFillGridGroupByBoxBackground(CDC* pDC, CRect rect) {
    FillSolid(pDC, rect, Sys().colorButtonShadow);
    return Sys().colorBarText;
}

COLORREF CRuzaVisualManager::OnFillGridGroupByBoxTitleBackground(CDC* pDC, CRect rect) {
    pDC->FillRect(rect, &Sys().brushButtonFace);
    // The prompt is the button shadow, darkened only where it reads below
    // the least contrast on the face.
    return ReadableOn(Sys().colorButtonShadow, Sys().colorButtonFace, kLeastTextContrast);
}

COLORREF CRuzaVisualManager::GetGridGroupByBoxLineColor() const {
    return Sys().colorBarText;
}

COLORREF CRuzaVisualManager::GetGridLeftOffsetColor(CRuzaGridCtrl* grid) {
    CRuzaSystemData& sys = Sys();
    const BOOL bar = UsesBarColors(grid);
    // Scaled shades are used only above 8 bits per pixel; at lower depths a ready system shadow
    // colour is taken instead. As an example of the scaling, a face channel of 200 gives 188.
    if (sys.bitsPerPixel > 8) {
        return CRuzaDrawManager::ScaleColor(bar ? sys.colorBarFace : sys.colorButtonFace, kLeftOffsetPercent);
    }
    return bar ? sys.colorBarShadow : sys.colorButtonShadow;
}

// Starts from the grid's own background colour and takes the window colour when there is no grid
// or its theme has no colour set. The result is a darker shade of whatever background was found.
COLORREF CRuzaVisualManager::GetGridAlternateRowColor(CRuzaGridCtrl* grid) {
    COLORREF clr = grid != NULL ? grid->GetColorTheme().m_clrBackground : kNoColor;
    if (clr == kNoColor) {
        clr = Sys().colorWindow;
    }
    // At 8 bits per pixel or less the background comes back unchanged, so alternate rows look the
    // same as the others.
    if (Sys().bitsPerPixel <= 8) {
        return clr;
    }
    return CRuzaDrawManager::ScaleColorChannels(clr, kAlternateRowFactor, kAlternateRowFactor, kAlternateRowFactor);
}

void CRuzaVisualManager::OnFillGridEmptyArea(CRuzaGridCtrl*, CDC* pDC, CRect rect) {
    pDC->FillRect(rect, &Sys().brushWindow);
}

void CRuzaVisualManager::OnFillGridLine(CRuzaGridCtrl* grid, CDC* pDC, CRect rect) {
    FillSolid(pDC, rect, UsesBarColors(grid) ? Sys().colorBarShadow : Sys().colorButtonShadow);
}

COLORREF CRuzaVisualManager::OnFillGridGroupRow(CRuzaGridCtrl* grid, CDC* pDC, CRect rect, BOOL selected) {
    CRuzaSystemData& sys = Sys();
    const BOOL focused = HasFocus(grid);
    pDC->FillRect(rect, focused ? &sys.brushHighlight : &FaceBrush(grid));
    // Group style is tested before the selection, so in that style the text colour is the shadow
    // colour whether or not the row is selected.
    if (grid != NULL && grid->IsGroupStyle()) {
        return UsesBarColors(grid) ? sys.colorBarShadow : sys.colorButtonShadow;
    }
    if (!selected) {
        return sys.colorWindowText;
    }
    return focused ? sys.colorHighlightText : sys.colorHotLight;
}

COLORREF CRuzaVisualManager::OnFillAuxGroupRow(CRuzaGridCtrl* grid, CDC* pDC, CRect rect, BOOL selected,
                                               BOOL groupColor) {
    // An unselected row is not painted at all; only the text colour is decided here. A selected
    // row is filled below, and its text colour is chosen to go with that fill.
    if (!selected) {
        return groupColor ? m_clrGroupText : kNoColor;
    }
    if (HasFocus(grid)) {
        pDC->FillRect(rect, &Sys().brushHighlight);
        return Sys().colorHighlightText;
    }
    pDC->FillRect(rect, &FaceBrush(grid));
    return m_clrGroupText;
}

COLORREF CRuzaVisualManager::OnFillGridItemSelection(CRuzaGridCtrl* grid, CDC* pDC, CRect rect, BOOL selected,
                                                     BOOL currentCell, BOOL alternateRow) {
    CRuzaSystemData& sys = Sys();
    // The current cell wins over the selection: it gets the window background even inside a
    // selected range. The alternate row colour is used only for a cell that is neither selected
    // nor current, and other unselected cells are left unpainted.
    if (!selected || currentCell) {
        if (currentCell) {
            pDC->FillRect(rect, &sys.brushWindow);
        } else if (alternateRow && grid != NULL) {
            FillSolid(pDC, rect, grid->GetAlternateRowColor());
        }
        return kNoColor;  // the item keeps its own text colour
    }
    if (HasFocus(grid)) {
        pDC->FillRect(rect, &sys.brushHighlight);
        return sys.colorHighlightText;
    }
    // Selected without focus: the face fill replaces the highlight, and the text colour comes from
    // the same bar or button family as that fill.
    pDC->FillRect(rect, &FaceBrush(grid));
    return UsesBarColors(grid) ? sys.colorBarText : sys.colorButtonText;
}

void CRuzaVisualManager::OnDrawGridHeaderMenuButton(CRuzaGridCtrl*, CDC* pDC, CRect rect, BOOL highlighted, BOOL,
                                                    BOOL) {
    rect.DeflateRect(1, 1);
    // Without the highlight nothing is drawn. The pressed and disabled flags have no influence on
    // the look.
    if (highlighted) {
        Frame3d(pDC, rect, Sys().colorButtonHighlight, Sys().colorButtonDarkShadow);
    }
}

void CRuzaVisualManager::OnDrawGridSelectionBorder(CRuzaGridCtrl*, CDC* pDC, CRect rect) {
    Frame(pDC, rect, Sys().colorButtonDarkShadow);
    // The second frame sits one pixel inside the first in the same colour, so the two read as a
    // single thicker border.
    rect.DeflateRect(1, 1);
    Frame(pDC, rect, Sys().colorButtonDarkShadow);
}

COLORREF CRuzaVisualManager::OnFillGridCaptionRow(CRuzaGridCtrl* grid, CDC* pDC, CRect rect) {
    CRuzaSystemData& sys = Sys();
    // The fill comes before the lines, which lie inside the same rectangle and would otherwise be
    // painted over. The brush is used without a test, so GetGridCaptionBrush must return a real
    // one.
    pDC->FillRect(rect, GetGridCaptionBrush(grid));
    COLORREF clrVert = grid != NULL ? grid->GetColorTheme().m_clrVLine : kNoColor;
    COLORREF clrHorz = grid != NULL ? grid->GetColorTheme().m_clrHLine : kNoColor;
    // A line colour that is not set in the theme, or a missing grid, falls back to the button
    // face. Both line colours are handled separately, so one may be set without the other.
    if (clrVert == kNoColor) {
        clrVert = sys.colorButtonFace;
    }
    if (clrHorz == kNoColor) {
        clrHorz = sys.colorButtonFace;
    }
    // The right edge of a CRect lies outside it, hence the minus one: for a row from 0 to 100 the
    // vertical line is at x = 99. The horizontal lines are given that same x as their end.
    ColorLine(pDC, rect.right - 1, rect.top, rect.right - 1, rect.bottom, clrVert);
    CPen penHorz(PS_SOLID, 1, clrHorz);
    PenLine(pDC, rect.left, rect.top, rect.right - 1, rect.top, &penHorz);
    PenLine(pDC, rect.left, rect.bottom - 1, rect.right - 1, rect.bottom - 1, &penHorz);
    return sys.colorBarText;
}

// The brush belongs to the shared system data. Callers may paint with it but must not delete it.
CBrush* CRuzaVisualManager::GetGridCaptionBrush(CRuzaGridCtrl*) {
    return &Sys().brushBarFace;
}

void CRuzaVisualManager::OnDrawGridDataBar(CRuzaGridItem*, CDC* pDC, CRect rect) {
    // Either a dark window colour or a dark theme is enough to pick the dark pair. The item is not
    // read, so the rectangle must already have the length of the bar.
    const BOOL dark = CRuzaDrawManager::IsDarkColor(Sys().colorWindow) || IsDarkTheme();
    FillSolid(pDC, rect, dark ? kDataBarFillDark : kDataBarFill);
    Frame(pDC, rect, dark ? kDataBarFrameDark : kDataBarFrame);
}

void CRuzaVisualManager::GetGridColorScaleColors(CRuzaGridItem*, COLORREF& clrLow, COLORREF& clrMid,
                                                 COLORREF& clrHigh) {
    // The scale is fixed, from red through yellow to green, and does not depend on the item or on
    // the theme.
    clrLow = RGB(250, 149, 150);
    clrMid = RGB(255, 235, 132);
    clrHigh = RGB(99, 190, 123);
}

COLORREF CRuzaVisualManager::OnDrawGridColumnChooserItem(CRuzaGridCtrl* grid, CDC* pDC, CRect rect,
                                                         BOOL selected) {
    OnFillGridHeaderItem(grid, pDC, rect);
    if (!selected) {
        return kNoColor;
    }
    // The highlight is laid over the finished header look, one pixel in from its edge, so the
    // outer frame stays visible around a selected entry.
    rect.DeflateRect(1, 1);
    pDC->FillRect(rect, &Sys().brushHighlight);
    return Sys().colorHighlightText;
}
