// Draws a sample sheet of the layer's foundation drawing to a PNG file:
//   foundationsheet [output.png]
// Each cell is one element in one state; a cell lists its name and draws
// into the rectangle it is given (its background is a light checker, so
// that what an element leaves transparent shows).
#include "ui/foundation/RuzaDrawManager.h"
#include "ui/foundation/RuzaImageResampling.h"
#include "ui/foundation/RuzaMenuGlyphImages.h"
#include "ui/foundation/RuzaSystemData.h"
#include "ui/foundation/RuzaToolBarImages.h"
#include "ui/foundation/RuzaZoomKernel.h"

#include "user/user.h"

#include <cmath>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

// Each cell is 160 pixels square, eight to a row. Taking off the label strip and the margins
// leaves a drawing area of 144 x 134 pixels, and the fixed offsets in the cells below are chosen
// to fit that area, so a smaller kCell or a larger kLabel or kMargin would push some of them over
// the edge.
const int kCell = 160, kCols = 8, kLabel = 16, kMargin = 8;

// The name is a bare pointer that is not owned; the builders below pass string literals, which
// outlive the sheet. The draw functions they store capture nothing, so a Cell can be copied freely
// and run long after its builder has returned.
struct Cell {
    const wchar_t* name;
    std::function<void(CDC&, CRect)> draw;
};

// The squares are counted from the corner of r, so the pattern starts the same way in each cell.
// Squares at the right and bottom edges are cut to fit: an area 134 high gets 16 full rows and a
// last one of 6 pixels.
void Checker(CDC& dc, const CRect& r) {
    for (int y = r.top; y < r.bottom; y += 8)
        for (int x = r.left; x < r.right; x += 8)
            dc.FillSolidRect(x, y, std::min(8, (int)r.right - x), std::min(8, (int)r.bottom - y),
                             ((x - r.left) / 8 + (y - r.top) / 8) % 2 ? RGB(236, 236, 236) : RGB(250, 250, 250));
}

// A picture with colour, edges and a transparent-looking key colour.
void FoundationPicture(CDC& dc, const CRect& r) {
    CRuzaDrawManager dm(dc);
    dm.FillGradient(r, RGB(30, 90, 200), RGB(250, 210, 60), FALSE);
    // The inner block is the middle half of the picture: in a 144 x 134 area it is inset by 36 and
    // 33 pixels, which gives 72 x 68. Its top left quarter is filled with magenta, the colour that
    // the cell with a key colour passes to HighlightRect.
    CRect inner = r;
    inner.DeflateRect(r.Width() / 4, r.Height() / 4);
    dc.FillSolidRect(inner, RGB(200, 30, 30));
    dc.FillSolidRect(inner.left, inner.top, inner.Width() / 2, inner.Height() / 2, RGB(255, 0, 255));
}

std::vector<Cell> DrawManagerCells() {
    std::vector<Cell> cells;
    // The helper holds a reference to the local vector, so it may only be used inside this
    // function. The order of the calls is the order of the cells on the sheet.
    auto add = [&](const wchar_t* name, std::function<void(CDC&, CRect)> draw) { cells.push_back({name, draw}); };

    add(L"HighlightRect -1 (lighten)", [](CDC& dc, CRect r) {
        FoundationPicture(dc, r);
        // Only the left half is changed, so the right half keeps the plain picture to compare
        // with.
        CRuzaDrawManager(dc).HighlightRect(CRect(r.left, r.top, r.CenterPoint().x, r.bottom));
    });
    add(L"HighlightRect 60% / 140%", [](CDC& dc, CRect r) {
        FoundationPicture(dc, r);
        CRuzaDrawManager dm(dc);
        dm.HighlightRect(CRect(r.left, r.top, r.right, r.CenterPoint().y), 60);
        dm.HighlightRect(CRect(r.left, r.CenterPoint().y, r.right, r.bottom), 140);
    });
    add(L"HighlightRect tint, key kept", [](CDC& dc, CRect r) {
        FoundationPicture(dc, r);
        // The third argument is the same magenta that FoundationPicture puts into its inner block;
        // if the two differed, the cell would no longer show the key colour being left out of the
        // tint.
        CRuzaDrawManager(dc).HighlightRect(r, 50, RGB(255, 0, 255), 0, RGB(0, 160, 0));
    });
    add(L"GrayRect -1 / 100%", [](CDC& dc, CRect r) {
        FoundationPicture(dc, r);
        CRuzaDrawManager dm(dc);
        dm.GrayRect(CRect(r.left, r.top, r.CenterPoint().x, r.bottom));
        dm.GrayRect(CRect(r.CenterPoint().x, r.top, r.right, r.bottom), 100);
    });
    add(L"MirrorRect horizontal", [](CDC& dc, CRect r) {
        FoundationPicture(dc, r);
        CRuzaDrawManager(dc).MirrorRect(r, TRUE);
    });
    add(L"MirrorRect vertical", [](CDC& dc, CRect r) {
        FoundationPicture(dc, r);
        CRuzaDrawManager(dc).MirrorRect(r, FALSE);
    });
    add(L"FillGradient vertical/horizontal", [](CDC& dc, CRect r) {
        CRuzaDrawManager dm(dc);
        // The two halves stop 2 pixels short of the centre line on either side, so a 4 pixel strip
        // of checker keeps the two gradients apart.
        dm.FillGradient(CRect(r.left, r.top, r.right, r.CenterPoint().y - 2), RGB(0, 60, 160), RGB(220, 240, 255), FALSE);
        dm.FillGradient(CRect(r.left, r.CenterPoint().y + 2, r.right, r.bottom), RGB(0, 60, 160), RGB(220, 240, 255), TRUE);
    });
    add(L"FillGradient flat 20/20, 60/50", [](CDC& dc, CRect r) {
        CRuzaDrawManager dm(dc);
        dm.FillGradient(CRect(r.left, r.top, r.CenterPoint().x - 2, r.bottom), RGB(160, 0, 0), RGB(255, 230, 0), TRUE, 20, 20);
        dm.FillGradient(CRect(r.CenterPoint().x + 2, r.top, r.right, r.bottom), RGB(160, 0, 0), RGB(255, 230, 0), TRUE, 60, 50);
    });
    add(L"FillGradientAngle 45 / 135", [](CDC& dc, CRect r) {
        CRuzaDrawManager dm(dc);
        dm.FillGradientAngle(CRect(r.left, r.top, r.right, r.CenterPoint().y - 2), RGB(0, 120, 0), RGB(230, 255, 200), 45);
        dm.FillGradientAngle(CRect(r.left, r.CenterPoint().y + 2, r.right, r.bottom), RGB(0, 120, 0), RGB(230, 255, 200), 135);
    });
    add(L"FillTwoPartGradient 40%", [](CDC& dc, CRect r) {
        CRuzaDrawManager(dc).FillTwoPartGradient(r, RGB(255, 255, 255), RGB(200, 215, 240), RGB(170, 190, 230),
                                                 RGB(220, 230, 250), TRUE, 40);
    });
    add(L"FourColor gradient / border", [](CDC& dc, CRect r) {
        CRuzaDrawManager::FillFourColorGradient(&dc, CRect(r.left, r.top, r.CenterPoint().x - 2, r.bottom),
                                                RGB(255, 255, 255), RGB(200, 215, 240), RGB(170, 190, 230), RGB(60, 90, 160));
        CRuzaDrawManager::DrawFourColorBorder(&dc, CRect(r.CenterPoint().x + 2, r.top, r.right, r.bottom),
                                              RGB(255, 0, 0), RGB(0, 160, 0), RGB(0, 0, 255), RGB(0, 0, 0));
    });
    add(L"DrawShadow right, depth 6", [](CDC& dc, CRect r) {
        // The object leaves 30 pixels free at the right and bottom, the sides where this shadow
        // falls; the next cell leaves the wide gap at the left instead.
        CRect object(r.left + 10, r.top + 10, r.right - 30, r.bottom - 30);
        dc.FillSolidRect(object, RGB(255, 255, 240));
        CRuzaDrawManager(dc).DrawShadow(object, 6, 100, 50);
    });
    add(L"DrawShadow left, per pixel", [](CDC& dc, CRect r) {
        CRect object(r.left + 30, r.top + 10, r.right - 10, r.bottom - 30);
        dc.FillSolidRect(object, RGB(255, 255, 240));
        CRuzaSystemData& data = GetGlobalData();
        // The flag lives in the data shared by the whole layer, so it is switched off for this one
        // call and then put back. Without the restore, each cell drawn later would also run with
        // alpha blending marked as unsupported.
        const BOOL saved = data.alphaBlendSupported;
        data.alphaBlendSupported = FALSE;
        CRuzaDrawManager(dc).DrawShadow(object, 6, 100, 50, NULL, NULL, (COLORREF)-1, FALSE);
        data.alphaBlendSupported = saved;
    });
    add(L"CreateShadowBitmap 20", [](CDC& dc, CRect r) {
        HBITMAP shadow = CRuzaDrawManager::CreateShadowBitmap(20, RGB(0, 0, 0), 0, 100, 1.0, 1.0);
        CDC mem;
        mem.CreateCompatibleDC(&dc);
        // The old bitmap is kept so that it can be selected again before the shadow is deleted,
        // because GDI does not delete a bitmap properly while it is selected into a DC. The shadow
        // handle belongs to this cell, which has to delete it.
        HGDIOBJ old = ::SelectObject(mem.GetSafeHdc(), shadow);
        // The constant alpha of 255 leaves the blend to the alpha of each pixel. The blend reads a
        // 41 x 41 source and doubles it to 82 x 82, so that the soft edge is easier to see.
        BLENDFUNCTION bf{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
        ::AlphaBlend(dc.GetSafeHdc(), r.left + 20, r.top + 10, 82, 82, mem.GetSafeHdc(), 0, 0, 41, 41, bf);
        ::SelectObject(mem.GetSafeHdc(), old);
        ::DeleteObject(shadow);
    });
    add(L"DrawLine patterns 0-4", [](CDC& dc, CRect r) {
        CRuzaDrawManager dm(dc);
        // The patterned lines lie 12 pixels apart, from 8 to 56 pixels below the top. The two
        // slanted lines after them pass no pattern.
        for (int p = 0; p <= 4; ++p) dm.DrawLine(r.left + 4, r.top + 8 + p * 12, r.right - 4, r.top + 8 + p * 12, RGB(0, 0, 160), p);
        dm.DrawLine(r.left + 4, r.bottom - 40, r.right - 4, r.bottom - 4, RGB(160, 0, 0));
        dm.DrawLine(r.left + 20, r.bottom - 4, r.left + 40, r.bottom - 60, RGB(0, 120, 0));
    });
    add(L"DrawLineSmooth fan", [](CDC& dc, CRect r) {
        CRuzaDrawManager dm(dc);
        // The centre is kept in floating point, so an area of odd size still gets its true middle.
        const double cx = r.left + r.Width() / 2.0, cy = r.top + r.Height() / 2.0;
        // Steps of 20 degrees give 18 spokes. Their reach of 60 across and 55 down stays inside
        // the half sizes of the area, 72 and 67.
        for (int a = 0; a < 360; a += 20) {
            const double t = a * 3.14159265358979 / 180;
            dm.DrawLineSmooth(cx, cy, cx + 60 * std::cos(t), cy + 55 * std::sin(t), RGB(0, 0, 0));
        }
    });
    add(L"DrawEllipse fill+border / pattern", [](CDC& dc, CRect r) {
        CRuzaDrawManager dm(dc);
        dm.DrawEllipse(CRect(r.left + 4, r.top + 4, r.left + 70, r.top + 60), RGB(250, 220, 120), RGB(120, 60, 0));
        dm.DrawEllipse(CRect(r.left + 76, r.top + 4, r.right - 4, r.top + 60), (COLORREF)-1, RGB(0, 0, 160));
        dm.DrawEllipse(CRect(r.left + 4, r.top + 70, r.right - 4, r.bottom - 4), (COLORREF)-1, RGB(160, 0, 0), 2);
    });
    add(L"DrawRect / DrawFocusRect", [](CDC& dc, CRect r) {
        CRuzaDrawManager dm(dc);
        dm.DrawRect(CRect(r.left + 4, r.top + 4, r.left + 70, r.top + 50), RGB(200, 230, 255), RGB(0, 60, 160));
        dm.DrawRect(CRect(r.left + 80, r.top + 4, r.right - 4, r.top + 50), (COLORREF)-1, RGB(0, 60, 160));
        dm.DrawRect(CRect(r.left + 4, r.top + 60, r.left + 70, r.bottom - 4), RGB(255, 220, 220), (COLORREF)-1);
        dm.DrawFocusRect(CRect(r.left + 80, r.top + 60, r.right - 4, r.bottom - 4), RGB(0, 0, 0));
    });
    add(L"MakeLighter / MakeDarker", [](CDC& dc, CRect r) {
        const COLORREF base[3] = {RGB(0, 84, 166), RGB(200, 60, 20), RGB(128, 128, 128)};
        // Whole-number division gives swatches of 28 x 44 in a 144 x 134 area, so 4 pixels at the
        // right and 2 at the bottom stay checker.
        const int w = r.Width() / 5, h = r.Height() / 3;
        for (int row = 0; row < 3; ++row) {
            // From left to right the row runs from darkest to lightest with the unchanged colour
            // in the middle. The steps are not symmetric: 0.4 and 0.2 darker, then 0.2 and 0.5
            // lighter.
            const COLORREF c[5] = {CRuzaDrawManager::MakeDarker(base[row], 0.4), CRuzaDrawManager::MakeDarker(base[row], 0.2),
                                   base[row], CRuzaDrawManager::MakeLighter(base[row], 0.2),
                                   CRuzaDrawManager::MakeLighter(base[row], 0.5)};
            for (int i = 0; i < 5; ++i) dc.FillSolidRect(r.left + i * w, r.top + row * h, w, h, c[i]);
        }
    });
    add(L"Resampling 0-6, icon 32 to 48", [](CDC& dc, CRect r) {
        // The system icon is shared and must not be destroyed, but the bitmap made from it belongs
        // to this cell and is deleted after the loop.
        HBITMAP icon = IconToBitmap32(::LoadIcon(NULL, IDI_INFORMATION));
        BITMAP bm{};
        ::GetObject(icon, sizeof bm, &bm);
        // Each filter gets its own 40 x 40 result, three to a row in steps of 48 and 44 pixels.
        // Three columns fill the width of 144 exactly, and three rows take 132 of the 134 pixels
        // of height.
        for (int f = 0; f < CRuzaZoomKernel::filterCount; ++f) {
            CRuzaZoomKernel columns, rows;
            // One kernel is worked out for each direction, since the width and the height of the
            // source are scaled separately, both to 40 pixels.
            columns.CalcContributions(bm.bmWidth, 40, 0, bm.bmWidth, f);
            rows.CalcContributions(bm.bmHeight, 40, 0, bm.bmHeight, f);
            void* out = nullptr;
            HBITMAP big = CRuzaDrawManager::CreateBitmap32(CSize(40, -40), &out);
            // The icon is bottom-up: its first image row is its last stored row.
            const BYTE* first = (const BYTE*)bm.bmBits + (size_t)(bm.bmHeight - 1) * bm.bmWidth * 4;
            // The negative source stride walks up through the stored rows while the output is
            // written downwards. For a 32 x 32 icon, first lies 31 * 128 = 3968 bytes into the
            // bits and each step goes back 128 bytes. The output stride is 40 * 4 = 160. With a
            // positive source stride the read would run past the end of the icon.
            ResamplePixels(first, -bm.bmWidth * 4, (BYTE*)out, 40 * 4, 4, columns, rows);
            CDC mem;
            mem.CreateCompatibleDC(&dc);
            HGDIOBJ old = ::SelectObject(mem.GetSafeHdc(), big);
            BLENDFUNCTION bf{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
            ::AlphaBlend(dc.GetSafeHdc(), r.left + (f % 3) * 48, r.top + (f / 3) * 44, 40, 40, mem.GetSafeHdc(), 0, 0,
                         40, 40, bf);
            ::SelectObject(mem.GetSafeHdc(), old);
            ::DeleteObject(big);
        }
        ::DeleteObject(icon);
    });
    return cells;
}

// A strip of four 16 x 16 images: an alpha strip (soft edges on a
// transparent ground) or a colour-key strip (magenta ground).
void MakeSampleStrip(CRuzaToolBarImages& strip, BOOL alpha) {
    const int side = 16, images = 4;
    void* bits = nullptr;
    // The negative height asks for rows stored from the top down, so that p[y * 64 + x] below is
    // the pixel at row y counted from the top.
    HBITMAP bitmap = CRuzaDrawManager::CreateBitmap32(CSize(side * images, -side), &bits);
    DWORD* p = (DWORD*)bits;
    // These are pixel values as a 32-bit bitmap stores them, 0x00RRGGBB, with red and blue the
    // other way round from a COLORREF. The magenta key reads the same in both orders.
    const DWORD colors[images] = {0x00C02020, 0x002060C0, 0x0020A040, 0x00E0A000};
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side * images; ++x) {
            const int cx = x % side, image = x / side;
            // Doubling the coordinates puts the centre between pixels 7 and 8 without fractions:
            // dx and dy are odd numbers from -15 to 15. Distances are therefore in half pixels,
            // and the limit of 150 below means a radius of about 6.1 pixels. Pixel (7, 1) gives 1
            // + 169 = 170, which is in the soft rim of the alpha strip but already ground in the
            // colour-key strip.
            const int dx = cx * 2 - 15, dy = y * 2 - 15;
            const int d2 = dx * dx + dy * dy;  // a disc with a highlight
            DWORD c = colors[image];
            // The white spot sits up and left of the centre, so a mirrored image can be told from
            // a plain one.
            if (cx >= 5 && cx <= 7 && y >= 4 && y <= 6) c = 0x00FFFFFF;
            // The soft rim has half alpha, and AlphaBlend expects colours already multiplied by
            // their alpha, so each channel is halved too. The mask removes the bit that the shift
            // moves in from the neighbouring channel: 0xC02020 becomes 0x601010, and the pixel is
            // 0x80601010.
            if (alpha)
                p[y * side * images + x] = d2 < 150 ? 0xFF000000u | c : d2 < 200 ? 0x80000000u | ((c >> 1) & 0x7F7F7F) : 0;
            else
                p[y * side * images + x] = d2 < 170 ? c : 0x00FF00FFu;
        }
    // The size of one image is set before either AddImage call, because both hand over the whole
    // strip of 64 x 16 pixels.
    strip.SetImageSize(CSize(side, side));
    if (!alpha) {
        // Through a 24-bit copy, as a colour-key bitmap would be loaded.
        HBITMAP shallow = CRuzaDrawManager::CreateBitmap24(CSize(side * images, side), nullptr);
        CDC from, to;
        from.CreateCompatibleDC(NULL);
        to.CreateCompatibleDC(NULL);
        // Both old bitmaps are kept and selected back after the copy, so that neither of the new
        // ones is still in a DC when it is deleted.
        HGDIOBJ f = ::SelectObject(from.GetSafeHdc(), bitmap), t = ::SelectObject(to.GetSafeHdc(), shallow);
        to.BitBlt(0, 0, side * images, side, &from, 0, 0, SRCCOPY);
        ::SelectObject(from.GetSafeHdc(), f);
        ::SelectObject(to.GetSafeHdc(), t);
        strip.AddImage(shallow, TRUE);
        // This has to be the very magenta written around the discs above, or the ground would show
        // as solid squares.
        strip.SetTransparentColor(RGB(255, 0, 255));
        ::DeleteObject(shallow);
    } else {
        strip.AddImage(bitmap, TRUE);
    }
    ::DeleteObject(bitmap);
}

// One row per state: each image of the strip, then the first image
// stretched to twice its size.
void DrawStripStates(CRuzaToolBarImages& strip, CDC& dc, CRect r) {
    struct State {
        // The fade flag goes to BeginDraw and the other four go to Draw. The rows follow the order
        // in the cell titles: normal, disabled, highlighted, shadow, and last faded together with
        // inactive.
        BOOL hilite, disabled, shadow, fade, inactive;
    } const states[] = {{FALSE, FALSE, FALSE, FALSE, FALSE}, {FALSE, TRUE, FALSE, FALSE, FALSE},
                        {TRUE, FALSE, FALSE, FALSE, FALSE},  {FALSE, FALSE, TRUE, FALSE, FALSE},
                        {FALSE, FALSE, FALSE, TRUE, TRUE}};
    strip.SetLighterForDeepImages(TRUE);
    int y = r.top;
    for (const State& s : states) {
        CRuzaImageDrawScope scope;
        // EndDraw is called only after a BeginDraw that succeeded. The first pass has to be ended
        // before the second begins, since both use the same scope with a different size.
        if (strip.BeginDraw(scope, 0, 0, s.fade)) {
            for (int i = 0; i < strip.GetCount(); ++i)
                strip.Draw(&dc, r.left + i * 20, y + 4, i, s.hilite, s.disabled, FALSE, s.shadow, s.inactive);
            strip.EndDraw(scope);
        }
        if (strip.BeginDraw(scope, 24, 24, s.fade)) {
            // The four small images end 76 pixels from the left, so 84 leaves a gap before the
            // larger one. The small ones are drawn 4 pixels lower, which centres 16 pixels on the
            // 24 of this image.
            strip.Draw(&dc, r.left + 84, y, 0, s.hilite, s.disabled, FALSE, s.shadow, s.inactive);
            strip.EndDraw(scope);
        }
        // The step is taken even when BeginDraw fails, so a state that cannot be drawn leaves an
        // empty row and the later ones keep their places. Five rows take 130 of the 134 pixels.
        y += 26;
    }
}

std::vector<Cell> StripAndGlyphCells() {
    std::vector<Cell> cells;
    auto add = [&](const wchar_t* name, std::function<void(CDC&, CRect)> draw) { cells.push_back({name, draw}); };
    add(L"Glyphs 0-35, state 0", [](CDC& dc, CRect r) {
        // The glyph number gives the place in a 6 x 6 grid: glyph 14 goes to column 2 and row 2,
        // 48 pixels from the left and 44 from the top.
        for (int g = 0; g < 36; ++g)
            CRuzaMenuGlyphImages::Draw(&dc, g, CPoint(r.left + 4 + (g % 6) * 22, r.top + 4 + (g / 6) * 20), 0);
    });
    add(L"Glyph states 0 1 2 3 4 7", [](CDC& dc, CRect r) {
        const int states[] = {0, 1, 2, 3, 4, 7};
        for (int row = 0; row < 6; ++row) {
            const CRect band(r.left, r.top + row * 22, r.right, r.top + row * 22 + 20);
            // The rows for states 2 and 3 get a dark ground and the others stay on the checker.
            // Each band is 20 pixels high in a step of 22, so neighbouring rows do not touch.
            if (states[row] == 2 || states[row] == 3) dc.FillSolidRect(band, RGB(40, 60, 110));
            for (int g = 0; g < 12; ++g)
                CRuzaMenuGlyphImages::Draw(&dc, g, CPoint(band.left + 2 + g * 12, band.top + 5), states[row]);
        }
    });
    add(L"Glyphs centred and at 18 x 18", [](CDC& dc, CRect r) {
        for (int g = 0; g < 6; ++g) {
            const CRect box(r.left + g * 23, r.top + 4, r.left + g * 23 + 20, r.top + 24);
            dc.FillSolidRect(box, RGB(220, 228, 240));
            // The state is chosen from the same colour that fills the box; if one is changed, the
            // other must follow.
            CRuzaMenuGlyphImages::DrawCentered(&dc, g + 3, box, CRuzaMenuGlyphImages::StateFromColor(RGB(220, 228, 240)));
        }
        for (int g = 0; g < 12; ++g)
            CRuzaMenuGlyphImages::Draw(&dc, g + 12, CPoint(r.left + (g % 6) * 23, r.top + 34 + (g / 6) * 24), 0,
                                       CSize(18, 18));
    });
    add(L"Alpha strip: nrm dis hil shd fad", [](CDC& dc, CRect r) {
        CRuzaToolBarImages strip;
        MakeSampleStrip(strip, TRUE);
        DrawStripStates(strip, dc, r);
    });
    add(L"Colour key strip: same states", [](CDC& dc, CRect r) {
        CRuzaToolBarImages strip;
        MakeSampleStrip(strip, FALSE);
        DrawStripStates(strip, dc, r);
    });
    add(L"Strip x1.5, x2, grey, mirrored", [](CDC& dc, CRect r) {
        const double scales[] = {1.5, 2.0};
        int y = r.top;
        for (double scale : scales) {
            // A new strip is made for each scale, so that the second resize starts from 16 pixel
            // images again and does not add to the first.
            CRuzaToolBarImages strip;
            MakeSampleStrip(strip, TRUE);
            strip.SmoothResize(scale);
            CRuzaImageDrawScope scope;
            if (strip.BeginDraw(scope)) {
                // The step is taken from the strip after the resize. With images 32 pixels wide it
                // is 34, and four of them take 3 * 34 + 32 = 134 of the 144 pixels.
                for (int i = 0; i < strip.GetCount(); ++i) strip.Draw(&dc, r.left + i * (strip.GetImageSize().cx + 2), y, i);
                strip.EndDraw(scope);
            }
            y += strip.GetImageSize().cy + 4;
        }
        CRuzaToolBarImages grey, mirrored;
        MakeSampleStrip(grey, FALSE);
        grey.GrayOut(100);
        MakeSampleStrip(mirrored, TRUE);
        mirrored.Mirror();
        mirrored.MirrorVertical();
        CRuzaImageDrawScope scope;
        for (CRuzaToolBarImages* strip : {&grey, &mirrored}) {
            if (strip->BeginDraw(scope)) {
                for (int i = 0; i < strip->GetCount(); ++i) strip->Draw(&dc, r.left + i * 20, y, i);
                strip->EndDraw(scope);
            }
            y += 20;
        }
    });
    add(L"DrawAligned: centre/cut/stretch", [](CDC& dc, CRect r) {
        CRuzaToolBarImages strip;
        MakeSampleStrip(strip, TRUE);
        // The boxes are relative to the corner of the cell and are moved into place in the loop.
        // The second and third are only 10 pixels wide, narrower than the 16 pixel images, so they
        // show which part is kept when an image does not fit.
        const CRect boxes[] = {CRect(0, 0, 30, 30), CRect(34, 0, 44, 30), CRect(48, 0, 58, 30), CRect(62, 0, 130, 40)};
        const int horizontal[] = {1, 0, 2, 3}, vertical[] = {1, 1, 1, 3};
        for (int i = 0; i < 4; ++i) {
            CRect box = boxes[i];
            box.OffsetRect(r.left, r.top + 4);
            dc.FillSolidRect(box, RGB(230, 230, 200));
            strip.DrawAligned(&dc, box, i, horizontal[i], vertical[i]);
        }
    });
    return cells;
}

}  // namespace

// Cells are collected first, because their number decides the height of the page; then each is
// framed, labelled and drawn in turn into one memory bitmap, which is saved at the end. No window
// is needed.
int main(int argc, char** argv) {
    const char* out = argc > 1 ? argv[1] : "foundationsheet.png";
    std::vector<Cell> cells = DrawManagerCells();
    for (Cell& cell : StripAndGlyphCells()) cells.push_back(cell);
    // Rounds up, so that a last row that is only partly filled still gets its space: 27 cells give
    // (27 + 7) / 8 = 4 rows and a page of 1280 x 640.
    const int rows = ((int)cells.size() + kCols - 1) / kCols;
    const int W = kCell * kCols, H = kCell * rows;
    CDC dc;
    dc.CreateCompatibleDC(NULL);
    CBitmap page;
    page.Attach(CRuzaDrawManager::CreateBitmap32(CSize(W, -H), NULL));
    CBitmap* oldPage = dc.SelectObject(&page);
    dc.FillSolidRect(0, 0, W, H, RGB(255, 255, 255));
    // The size is in tenths of a point, so 80 is an 8 point font.
    CFont label;
    label.CreatePointFont(80, L"Tahoma");
    for (size_t i = 0; i < cells.size(); ++i) {
        const int col = (int)i % kCols, row = (int)i / kCols;
        const CRect frame(col * kCell, row * kCell, (col + 1) * kCell, (row + 1) * kCell);
        CBrush grey(RGB(200, 200, 200));
        dc.FrameRect(frame, &grey);
        CFont* oldFont = dc.SelectObject(&label);
        dc.SetBkMode(TRANSPARENT);
        CRect text(frame.left + 3, frame.top + 1, frame.right - 3, frame.top + kLabel);
        // A name too long for its cell ends in dots instead of running into the next one, and an
        // ampersand would be shown as it is.
        dc.DrawText(cells[i].name, -1, &text, DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX);
        // The label font is taken out before the cell draws, so a cell starts with the font the DC
        // had at first.
        dc.SelectObject(oldFont);
        const CRect area(frame.left + kMargin, frame.top + kLabel + 2, frame.right - kMargin, frame.bottom - kMargin);
        Checker(dc, area);
        // No clipping is set, so a draw function has to keep within the area itself; anything
        // outside it would land on the label or on a neighbouring cell.
        cells[i].draw(dc, area);
    }
    ::GdiFlush();
    const CString path(out);
    // The result is only stored here, because the page must leave the DC on both ways out: page is
    // declared after dc and is therefore destroyed before it.
    const BOOL saved = TavSaveDCToPng(dc.GetSafeHdc(), path);
    dc.SelectObject(oldPage);
    if (!saved) {
        std::fprintf(stderr, "foundationsheet: cannot write %s\n", out);
        return 1;
    }
    // On success the path goes to standard output; a failed save reports to standard error and
    // returns 1, so a script can tell the two apart.
    std::printf("%s\n", out);
    return 0;
}
