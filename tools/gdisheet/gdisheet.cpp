// Draws a sample sheet of the drawing primitives to a PNG file:
//   gdisheet [output.png]
#include "gdi/gdi.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {
// Renders one page that exercises GDI calls cell by cell, then writes it as a PNG. The page is a
// grid of 8 by 6 cells of 150 pixels, 1200 by 900 in all, kept in a 32-bit bitmap selected into a
// memory DC. Before each group of drawing calls, Sheet::Cell moves the origin and clip to the next
// cell, so the group can draw in coordinates local to it. Every cell shares that DC, so pens,
// brushes, raster modes and colours carry over unless a cell puts them back. Pictures used by
// several blit cells are built once, partway through.
const int kCell = 150, kCols = 8, kRows = 6, kLabel = 16;

// Borrows the DC and the label font; main creates both and deletes them after the page is saved.
// The index doubles as the number of cells started so far, which main prints at the end.
struct Sheet {
    HDC dc;
    int index = 0;
    HFONT label;

    // Starts the next cell: frames it, writes its label and moves the
    // viewport origin to its drawing area.
    void Cell(const wchar_t* name) {
        // Cells fill row by row: index 9 gives column 1, row 1, so its frame runs from 150,150 to
        // 300,300.
        int col = index % kCols, row = index / kCols;
        ++index;
        // The frame and label use page coordinates, so the last cell's origin and clip must go
        // first; otherwise they would be shifted and cut away.
        SetViewportOrgEx(dc, 0, 0, nullptr);
        SelectClipRgn(dc, nullptr);
        RECT r{col * kCell, row * kCell, (col + 1) * kCell, (row + 1) * kCell};
        FrameRect(dc, &r, (HBRUSH)GetStockObject(LTGRAY_BRUSH));
        HGDIOBJ old = SelectObject(dc, label);
        // These two settings stay in force after the label, so a cell that wants an opaque
        // background must ask for it after calling Cell.
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, RGB(0, 0, 0));
        RECT t{r.left + 3, r.top + 1, r.right - 3, r.top + kLabel};
        DrawText(dc, name, -1, &t, DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX);
        SelectObject(dc, old);
        // The origin has to move before the clip is set, because IntersectClipRect takes logical
        // coordinates. The drawing area is 140 by 127 pixels, starting 5 right of and 18 below the
        // cell's corner.
        SetViewportOrgEx(dc, r.left + 5, r.top + kLabel + 2, nullptr);
        IntersectClipRect(dc, 0, 0, kCell - 10, kCell - kLabel - 7);
    }
};

// Makes a 32-bit bitmap whose pixel x, y is at bits[y * w + x]. The caller deletes the bitmap, and
// the bits pointer dies with it.
HBITMAP Dib32(int w, int h, uint32_t** bits) {
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bi.bmiHeader.biWidth = w;
    // A negative height puts the top row first in memory, which the y * w + x indexing in main
    // relies on.
    bi.bmiHeader.biHeight = -h;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    void* p = nullptr;
    HBITMAP b = CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &p, nullptr, 0);
    *bits = static_cast<uint32_t*>(p);
    return b;
}

// Runs f with a temporary pen and puts the former one back before deleting it. As f is a plain
// function pointer, a lambda passed here can't capture anything and gets the DC as its argument.
void WithPen(HDC dc, int style, int width, COLORREF c, void (*f)(HDC)) {
    HPEN p = CreatePen(style, width, c);
    HGDIOBJ o = SelectObject(dc, p);
    f(dc);
    SelectObject(dc, o);
    DeleteObject(p);
}
}  // namespace

// Returns 1 if the PNG can't be written, otherwise 0. The order of the Cell calls alone decides
// where each sample lands.
int main(int argc, char** argv) {
    const char* out = argc > 1 ? argv[1] : "gdisheet.png";
    int W = kCell * kCols, H = kCell * kRows;
    // A new memory DC holds only a 1 by 1 monochrome bitmap, so nothing useful can be drawn until
    // the page is selected into it.
    HDC dc = CreateCompatibleDC(nullptr);
    uint32_t* bits;
    HBITMAP page = Dib32(W, H, &bits);
    SelectObject(dc, page);
    RECT all{0, 0, W, H};
    FillRect(dc, &all, (HBRUSH)GetStockObject(WHITE_BRUSH));
    LOGFONT lf{};
    // A negative height asks for the character height, without the internal leading that a
    // positive one would include.
    lf.lfHeight = -11;
    wcscpy(lf.lfFaceName, L"Tahoma");
    Sheet s{dc, 0, CreateFontIndirect(&lf)};

    s.Cell(L"Lines: fan, last pixel out");
    WithPen(dc, PS_SOLID, 1, RGB(0, 0, 160), [](HDC d) {
        for (int a = 0; a < 360; a += 15) {
            MoveToEx(d, 65, 60, nullptr);
            // LineTo leaves out its end point, so the 24 spokes, one per 15 degrees, each stop a
            // pixel short of the radius of 55.
            LineTo(d, 65 + (int)std::lround(55 * std::cos(a * M_PI / 180)), 60 + (int)std::lround(55 * std::sin(a * M_PI / 180)));
        }
    });

    s.Cell(L"Pen styles and widths");
    {
        int styles[] = {PS_SOLID, PS_DASH, PS_DOT, PS_DASHDOT, PS_DASHDOTDOT};
        for (int i = 0; i < 5; ++i) {
            // CreatePen honours the dash and dot styles only at width 1. The gaps show the page,
            // as Cell has set a transparent background.
            HPEN p = CreatePen(styles[i], 1, RGB(0, 0, 0));
            SelectObject(dc, p);
            MoveToEx(dc, 5, 8 + i * 10, nullptr);
            LineTo(dc, 135, 8 + i * 10);
            // A pen can't be deleted while it is selected, so a stock pen takes its place first.
            // Stock objects need no deleting.
            SelectObject(dc, GetStockObject(BLACK_PEN));
            DeleteObject(p);
        }
        // The widths are 2, 5 and 8, which start the strokes at y 72, 90 and 108. Each stroke has
        // a corner in the middle to show how wide lines join.
        for (int w = 2; w <= 8; w += 3) {
            HPEN p = CreatePen(PS_SOLID, w, RGB(200, 0, 0));
            SelectObject(dc, p);
            MoveToEx(dc, 10, 60 + w * 6, nullptr);
            LineTo(dc, 60, 75 + w * 6);
            LineTo(dc, 130, 60 + w * 6);
            SelectObject(dc, GetStockObject(BLACK_PEN));
            DeleteObject(p);
        }
    }

    s.Cell(L"Rectangle, RoundRect, Ellipse");
    {
        HBRUSH br = CreateSolidBrush(RGB(255, 220, 120));
        SelectObject(dc, br);
        Rectangle(dc, 5, 5, 60, 50);
        RoundRect(dc, 70, 5, 135, 50, 20, 20);
        Ellipse(dc, 5, 60, 60, 120);
        // PS_INSIDEFRAME keeps the whole 6-pixel line within the ellipse's box, where a solid pen
        // would straddle its edge.
        HPEN p = CreatePen(PS_INSIDEFRAME, 6, RGB(0, 120, 0));
        SelectObject(dc, p);
        Ellipse(dc, 70, 60, 135, 120);
        SelectObject(dc, GetStockObject(BLACK_PEN));
        SelectObject(dc, GetStockObject(WHITE_BRUSH));
        DeleteObject(p);
        DeleteObject(br);
    }

    s.Cell(L"Polygon ALTERNATE / WINDING");
    {
        POINT star[5];
        for (int i = 0; i < 5; ++i) {
            double a = -M_PI / 2 + i * 4 * M_PI / 5;
            // Each point is 144 degrees on from the last, starting at the top with 33,30. The
            // edges therefore cross, and the centre is wound twice: ALTERNATE leaves it empty and
            // WINDING fills it.
            star[i] = POINT{(LONG)std::lround(33 + 30 * std::cos(a)), (LONG)std::lround(60 + 30 * std::sin(a))};
        }
        SelectObject(dc, GetStockObject(GRAY_BRUSH));
        SetPolyFillMode(dc, ALTERNATE);
        Polygon(dc, star, 5);
        for (auto& p : star) p.x += 70;
        SetPolyFillMode(dc, WINDING);
        Polygon(dc, star, 5);
        SelectObject(dc, GetStockObject(WHITE_BRUSH));
    }

    s.Cell(L"Arc, Pie, Chord");
    {
        HBRUSH br = CreateSolidBrush(RGB(150, 200, 255));
        SelectObject(dc, br);
        // The last four numbers are two points whose directions from the centre mark start and
        // end, drawn counterclockwise. From the right, 65,35, to the top, 35,5, that is the upper
        // right quarter.
        Arc(dc, 5, 5, 65, 65, 65, 35, 35, 5);
        Pie(dc, 75, 5, 135, 65, 135, 35, 105, 5);
        // Starting at the right and ending at the left, the counterclockwise sweep gives the upper
        // half, closed by a straight line.
        Chord(dc, 5, 70, 65, 125, 65, 97, 5, 97);
        SelectObject(dc, GetStockObject(WHITE_BRUSH));
        DeleteObject(br);
    }

    s.Cell(L"Hatch brushes, opaque bk");
    // Set after Cell, which turns the background transparent. In opaque mode the gaps between the
    // hatch lines take this pale yellow.
    SetBkColor(dc, RGB(255, 255, 200));
    SetBkMode(dc, OPAQUE);
    for (int i = 0; i < 6; ++i) {
        // The hatch styles are numbered 0 to 5, so the loop index serves as the style. Index 4
        // goes to column 1, row 1, the rectangle 50,60 to 90,110.
        HBRUSH h = CreateHatchBrush(i, RGB(0, 0, 180));
        RECT r{5 + (i % 3) * 45, 5 + (i / 3) * 55, 45 + (i % 3) * 45, 55 + (i / 3) * 55};
        FillRect(dc, &r, h);
        DeleteObject(h);
    }

    s.Cell(L"Pattern brush (halftone)");
    {
        // CreateBitmap wants each row padded to 16 bits, hence a WORD for 8 pixels. Alternating
        // 0x55 and 0xAA shifts every other row by one pixel, giving a checkerboard.
        WORD pat[8];
        for (int i = 0; i < 8; ++i) pat[i] = (WORD)((i & 1) ? 0xAA : 0x55);
        HBITMAP pb = CreateBitmap(8, 8, 1, 1, pat);
        HBRUSH br = CreatePatternBrush(pb);
        // A monochrome pattern brush has no colours of its own: its 0 bits take the text colour
        // and its 1 bits the background colour, here purple and white.
        SetTextColor(dc, RGB(128, 0, 128));
        SetBkColor(dc, RGB(255, 255, 255));
        RECT r{5, 5, 135, 60};
        FillRect(dc, &r, br);
        SelectObject(dc, br);
        // XORs the brush with the white page: white dots turn black, and purple 128,0,128 turns
        // into 127,255,127.
        PatBlt(dc, 5, 65, 130, 55, PATINVERT);
        SelectObject(dc, GetStockObject(WHITE_BRUSH));
        SetTextColor(dc, RGB(0, 0, 0));
        DeleteObject(br);
        DeleteObject(pb);
    }

    s.Cell(L"ROP2: COPY, XOR, NOT, MASK");
    {
        RECT band{5, 5, 135, 120};
        HBRUSH g = CreateSolidBrush(RGB(0, 160, 160));
        // Only the left half is teal, so each raster operation shows its result over both teal and
        // white.
        RECT half{5, 5, 70, 120};
        FillRect(dc, &half, g);
        DeleteObject(g);
        (void)band;
        int rops[] = {R2_COPYPEN, R2_XORPEN, R2_NOT, R2_MASKPEN};
        HBRUSH b = CreateSolidBrush(RGB(255, 128, 0));
        SelectObject(dc, b);
        // Without an outline, the mode acts on the brush alone. Orange 255,128,0 XORed with white
        // gives 0,127,255, while R2_NOT ignores the brush and inverts what is there.
        SelectObject(dc, GetStockObject(NULL_PEN));
        for (int i = 0; i < 4; ++i) {
            SetROP2(dc, rops[i]);
            Rectangle(dc, 15, 10 + i * 27, 125, 32 + i * 27);
        }
        // The raster mode persists in the DC, so leaving the last one set would spoil the pens and
        // brushes of all later cells.
        SetROP2(dc, R2_COPYPEN);
        SelectObject(dc, GetStockObject(BLACK_PEN));
        SelectObject(dc, GetStockObject(WHITE_BRUSH));
        DeleteObject(b);
    }

    // A source picture for the blit cells.
    uint32_t* srcBits;
    HBITMAP src = Dib32(64, 64, &srcBits);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            bool inCircle = (x - 32) * (x - 32) + (y - 32) * (y - 32) < 28 * 28;
            // Alpha grows from left to right inside the circle, for example 129 at x 32, and is
            // zero outside it.
            uint32_t a = inCircle ? (uint32_t)(255 * x / 63) : 0;
            uint32_t r = inCircle ? 255 : 0, g = inCircle ? (uint32_t)(4 * y) : 0;
            // AlphaBlend expects colours already multiplied by alpha, so red 255 at alpha 129 is
            // stored as 129.
            srcBits[y * 64 + x] = (a << 24) | ((r * a / 255) << 16) | ((g * a / 255) << 8);
        }
    HDC sdc = CreateCompatibleDC(dc);
    SelectObject(sdc, src);
    uint32_t* plainBits;
    HBITMAP plain = Dib32(64, 64, &plainBits);
    // Squares of 8 pixels alternate between a gradient and magenta, the key colour of the mask
    // cells. The gradient's blue is fixed at 0x80, so it can't match the key by chance. The alpha
    // bytes are all zero.
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            plainBits[y * 64 + x] = ((x / 8 + y / 8) & 1) ? 0x00FF00FF : ((uint32_t)(x * 4) << 16) | ((uint32_t)(y * 4) << 8) | 0x80;
    HDC pdc = CreateCompatibleDC(dc);
    SelectObject(pdc, plain);

    s.Cell(L"BitBlt SRCCOPY/AND/PAINT/INVERT");
    {
        // A coloured ground makes the four operations differ. Over green 0,200,0, a magenta square
        // turns black with SRCAND and 255,200,255 with SRCINVERT.
        HBRUSH g = CreateSolidBrush(RGB(0, 200, 0));
        RECT r{0, 0, 140, 130};
        FillRect(dc, &r, g);
        DeleteObject(g);
        DWORD rops[] = {SRCCOPY, SRCAND, SRCPAINT, SRCINVERT};
        for (int i = 0; i < 4; ++i) BitBlt(dc, (i % 2) * 68 + 2, (i / 2) * 64, 64, 62, pdc, 0, 0, rops[i]);
    }

    s.Cell(L"Mono mask, transparent idiom");
    {
        HDC mdc = CreateCompatibleDC(dc);
        HBITMAP mono = CreateBitmap(64, 64, 1, 1, nullptr);
        SelectObject(mdc, mono);
        // In a blit from colour to monochrome, pixels equal to the source DC's background colour
        // become 1 and the rest 0. The mask is thus 1 where the picture is magenta.
        SetBkColor(pdc, RGB(255, 0, 255));
        BitBlt(mdc, 0, 0, 64, 64, pdc, 0, 0, SRCCOPY);
        // Going back from monochrome to colour, 0 bits take the text colour and 1 bits the
        // background colour. The AND step below needs exactly black and white here.
        SetTextColor(dc, RGB(0, 0, 0));
        SetBkColor(dc, RGB(255, 255, 255));
        BitBlt(dc, 0, 0, 64, 64, mdc, 0, 0, SRCCOPY);
        HBRUSH y = CreateSolidBrush(RGB(255, 255, 0));
        RECT r{70, 0, 140, 64};
        FillRect(dc, &r, y);
        DeleteObject(y);
        // XOR, AND with the mask, XOR again. Under magenta the mask is white, so the two XORs
        // cancel and yellow stays: 255,255,0 to 0,255,255 and back. Elsewhere the mask clears the
        // pixel to black, and the last XOR puts the picture's own colour there.
        BitBlt(dc, 72, 0, 64, 64, pdc, 0, 0, SRCINVERT);
        BitBlt(dc, 72, 0, 64, 64, mdc, 0, 0, SRCAND);
        BitBlt(dc, 72, 0, 64, 64, pdc, 0, 0, SRCINVERT);
        TransparentBlt(dc, 36, 66, 64, 64, pdc, 0, 0, 64, 64, RGB(255, 0, 255));
        DeleteDC(mdc);
        DeleteObject(mono);
    }

    s.Cell(L"StretchBlt COLORONCOLOR/HALFTONE");
    // COLORONCOLOR drops the pixels that don't fit when shrinking, while HALFTONE below averages
    // them, so the same picture is shrunk to 30 by 30 under both.
    SetStretchBltMode(dc, COLORONCOLOR);
    StretchBlt(dc, 0, 0, 30, 30, pdc, 0, 0, 64, 64, SRCCOPY);
    StretchBlt(dc, 35, 0, 100, 60, pdc, 0, 0, 16, 16, SRCCOPY);
    SetStretchBltMode(dc, HALFTONE);
    StretchBlt(dc, 0, 65, 30, 30, pdc, 0, 0, 64, 64, SRCCOPY);
    StretchBlt(dc, 134, 65, -99, 60, pdc, 0, 0, 64, 64, SRCCOPY);  // mirrored

    s.Cell(L"AlphaBlend per-pixel, constant");
    {
        // The hatch lies under the pictures so that it is visible how much each blend lets
        // through.
        HBRUSH chk = CreateHatchBrush(HS_DIAGCROSS, RGB(0, 0, 0));
        SetBkColor(dc, RGB(255, 255, 255));
        RECT r{0, 0, 140, 130};
        FillRect(dc, &r, chk);
        DeleteObject(chk);
        BLENDFUNCTION bf{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
        AlphaBlend(dc, 0, 0, 64, 64, sdc, 0, 0, 64, 64, bf);
        // The constant multiplies the per-pixel alpha, so the most opaque pixels drop from 255 to
        // 128.
        bf.SourceConstantAlpha = 128;
        AlphaBlend(dc, 70, 0, 64, 64, sdc, 0, 0, 64, 64, bf);
        // The plain picture's alpha bytes are zero, so it must be blended by the constant alone,
        // which is still 128: about half picture and half hatch.
        bf.AlphaFormat = 0;
        AlphaBlend(dc, 0, 66, 64, 64, pdc, 0, 0, 64, 64, bf);
        bf.AlphaFormat = AC_SRC_ALPHA;
        bf.SourceConstantAlpha = 255;
        AlphaBlend(dc, 70, 66, 32, 32, sdc, 0, 0, 64, 64, bf);  // scaled
    }

    s.Cell(L"GradientFill rect H/V, triangle");
    {
        // Colour channels are 16 bits wide here, so full intensity of an 8-bit channel is written
        // 0xFF00.
        TRIVERTEX v[2] = {{0, 0, 0xFF00, 0, 0, 0}, {140, 30, 0, 0, 0xFF00, 0}};
        // Holds indexes into the vertex array, upper left then lower right, not coordinates. That
        // is why the vertical fill can reuse it with v2.
        GRADIENT_RECT gr{0, 1};
        GradientFill(dc, v, 2, &gr, 1, GRADIENT_FILL_RECT_H);
        TRIVERTEX v2[2] = {{0, 35, 0, 0xFF00, 0, 0}, {60, 125, 0xFF00, 0xFF00, 0xFF00, 0}};
        GradientFill(dc, v2, 2, &gr, 1, GRADIENT_FILL_RECT_V);
        TRIVERTEX t[3] = {{100, 35, 0xFF00, 0, 0, 0}, {70, 125, 0, 0xFF00, 0, 0}, {139, 125, 0, 0, 0xFF00, 0}};
        GRADIENT_TRIANGLE tri{0, 1, 2};
        GradientFill(dc, t, 3, &tri, 1, GRADIENT_FILL_TRIANGLE);
    }

    s.Cell(L"Regions: OR, XOR, DIFF, frame");
    {
        POINT o;
        GetViewportOrgEx(dc, &o);
        // CombineRgn needs an existing region to write its result to, so d starts out empty and is
        // overwritten by each combination.
        HRGN a = CreateEllipticRgn(0, 0, 60, 60), b = CreateRectRgn(30, 20, 90, 60), d = CreateRectRgn(0, 0, 0, 0);
        CombineRgn(d, a, b, RGN_XOR);
        HBRUSH br = CreateSolidBrush(RGB(60, 120, 220));
        FillRgn(dc, d, br);
        FrameRgn(dc, d, (HBRUSH)GetStockObject(BLACK_BRUSH), 1, 1);
        HRGN e = CreateRoundRectRgn(0, 70, 60, 125, 20, 20), f = CreateEllipticRgn(40, 70, 135, 125);
        // The order of the operands matters for RGN_DIFF: this gives the rounded rectangle without
        // the ellipse, and the later call gives the reverse.
        CombineRgn(d, e, f, RGN_DIFF);
        FillRgn(dc, d, br);
        CombineRgn(d, f, e, RGN_DIFF);
        FrameRgn(dc, d, (HBRUSH)GetStockObject(BLACK_BRUSH), 2, 2);
        DeleteObject(br);
        for (HRGN h : {a, b, d, e, f}) DeleteObject(h);
    }

    s.Cell(L"Clip region: ellipse");
    {
        POINT o;
        GetViewportOrgEx(dc, &o);
        // Clip regions are in device coordinates and ignore the viewport origin, so it has to be
        // added by hand. This cell is at column 6, row 1, with its origin at 905,168.
        HRGN clip = CreateEllipticRgn(o.x, o.y, o.x + 140, o.y + 125);
        // RGN_AND keeps the cell's own clip rectangle in force as well. The DC takes a copy of the
        // region, so the handle can be deleted afterwards.
        ExtSelectClipRgn(dc, clip, RGN_AND);
        for (int i = 0; i < 140; i += 6) {
            MoveToEx(dc, i, 0, nullptr);
            LineTo(dc, 140 - i, 130);
        }
        DeleteObject(clip);
    }

    s.Cell(L"DrawEdge raised/sunken/etched/bump");
    {
        UINT edges[] = {EDGE_RAISED, EDGE_SUNKEN, EDGE_ETCHED, EDGE_BUMP};
        for (int i = 0; i < 4; ++i) {
            RECT r{5 + (i % 2) * 68, 5 + (i / 2) * 60, 65 + (i % 2) * 68, 55 + (i / 2) * 60};
            // BF_MIDDLE also fills the inside with the button face colour, which would otherwise
            // stay page white.
            DrawEdge(dc, &r, edges[i], BF_RECT | BF_MIDDLE);
        }
    }

    s.Cell(L"Frame controls");
    {
        struct {
            UINT type, state;
        } fc[] = {{DFC_CAPTION, DFCS_CAPTIONCLOSE}, {DFC_CAPTION, DFCS_CAPTIONMIN}, {DFC_CAPTION, DFCS_CAPTIONMAX},
                  {DFC_CAPTION, DFCS_CAPTIONRESTORE}, {DFC_CAPTION, DFCS_CAPTIONHELP}, {DFC_BUTTON, DFCS_BUTTONCHECK | DFCS_CHECKED},
                  {DFC_BUTTON, DFCS_BUTTONRADIO | DFCS_CHECKED}, {DFC_BUTTON, DFCS_BUTTONPUSH | DFCS_PUSHED},
                  {DFC_SCROLL, DFCS_SCROLLUP}, {DFC_SCROLL, DFCS_SCROLLDOWN}, {DFC_SCROLL, DFCS_SCROLLLEFT},
                  {DFC_SCROLL, DFCS_SCROLLRIGHT | DFCS_INACTIVE}, {DFC_SCROLL, DFCS_SCROLLSIZEGRIP},
                  {DFC_MENU, DFCS_MENUCHECK}, {DFC_MENU, DFCS_MENUBULLET}, {DFC_MENU, DFCS_MENUARROW}};
        // The bound must match the length of the table above. Entry 5 goes to column 1, row 1, the
        // rectangle 38,35 to 64,59.
        for (int i = 0; i < 16; ++i) {
            RECT r{5 + (i % 4) * 33, 5 + (i / 4) * 30, 31 + (i % 4) * 33, 29 + (i / 4) * 30};
            DrawFrameControl(dc, &r, fc[i].type, fc[i].state);
        }
    }

    s.Cell(L"Focus rect, Draw3dRect, InvertRect");
    {
        RECT r{5, 5, 135, 40};
        // The focus rectangle is drawn by XOR, so a second call with the same rectangle would
        // remove it.
        DrawFocusRect(dc, &r);
        // FromHandle wraps the handle without owning it; the wrapper is temporary and must not be
        // deleted here.
        CDC* c = CDC::FromHandle(dc);
        c->Draw3dRect(5, 50, 130, 30, RGB(255, 255, 255), RGB(64, 64, 64));
        // Draw3dRect takes a width and height, not a right and bottom edge. This one is inset by 2
        // pixels on each side of the first.
        c->Draw3dRect(7, 52, 126, 26, RGB(0, 0, 255), RGB(255, 0, 0));
        c->FillSolidRect(5, 90, 130, 30, RGB(0, 128, 0));
        RECT inv{40, 95, 100, 115};
        InvertRect(dc, &inv);
        // Puts white back as the background colour, whatever the solid fills above have left in
        // the DC.
        SetBkColor(dc, RGB(255, 255, 255));
    }

    s.Cell(L"Icons: mask/xor, alpha, DrawState");
    {
        uint32_t* cb;
        HBITMAP color = Dib32(32, 32, &cb);
        HBITMAP mask = CreateBitmap(32, 32, 1, 1, nullptr);
        HDC mdc = CreateCompatibleDC(dc);
        SelectObject(mdc, mask);
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) {
                bool in = (x - 16) * (x - 16) + (y - 16) * (y - 16) < 14 * 14;
                SetPixelV(mdc, x, y, in ? RGB(0, 0, 0) : RGB(255, 255, 255));
                // Black colour where the mask is white leaves the screen as it was, so the icon
                // has no square around it. With every alpha byte zero, the mask decides what is
                // opaque.
                cb[y * 32 + x] = in ? (0x00FF8000 | (uint32_t)(x * 8)) : 0;
            }
        SelectObject(mdc, GetStockObject(BLACK_BRUSH));
        // A bitmap can be selected into only one DC at a time, so the mask is released before the
        // icon is made from it.
        DeleteDC(mdc);
        ICONINFO ii{TRUE, 0, 0, mask, color};
        HICON icon = CreateIconIndirect(&ii);
        HBRUSH g = CreateSolidBrush(RGB(0, 128, 128));
        RECT r{0, 0, 140, 40};
        FillRect(dc, &r, g);
        DeleteObject(g);
        // With zero sizes and no DI_DEFAULTSIZE the icon keeps its own 32 by 32 size; the next
        // call stretches it to 40 by 40.
        DrawIconEx(dc, 4, 4, icon, 0, 0, 0, nullptr, DI_NORMAL);
        DrawIconEx(dc, 40, 0, icon, 40, 40, 0, nullptr, DI_NORMAL);
        DrawState(dc, nullptr, nullptr, (LPARAM)icon, 0, 90, 4, 32, 32, DST_ICON | DSS_DISABLED);
        DestroyIcon(icon);
        // The icon was made from copies of its bitmaps, so the colour bits can be overwritten for
        // the second one. Alpha now runs from 0 in the top row to 255 in the bottom row, over
        // solid blue.
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) {
                uint32_t a = (uint32_t)(255 * y / 31);
                cb[y * 32 + x] = (a << 24) | 0x000000FF;  // straight alpha
            }
        HBITMAP m2 = CreateBitmap(32, 32, 1, 1, nullptr);
        ICONINFO i2{TRUE, 0, 0, m2, color};
        HICON alpha = CreateIconIndirect(&i2);
        DrawIconEx(dc, 4, 50, alpha, 0, 0, 0, nullptr, DI_NORMAL);
        DrawState(dc, nullptr, nullptr, (LPARAM)L"Disabled", 0, 44, 60, 0, 0, DST_TEXT | DSS_DISABLED);
        DrawState(dc, nullptr, nullptr, (LPARAM)L"&Prefix", 0, 44, 80, 0, 0, DST_PREFIXTEXT);
        DestroyIcon(alpha);
        DeleteObject(m2);
        DeleteObject(color);
        DeleteObject(mask);
    }

    s.Cell(L"Image list: normal, blend, mask");
    {
        HIMAGELIST il = ImageList_Create(32, 32, ILC_COLOR24 | ILC_MASK, 2, 2);
        ImageList_AddMasked(il, plain, RGB(255, 0, 255));
        ImageList_Draw(il, 0, dc, 0, 0, ILD_TRANSPARENT);
        // The number of images comes from the bitmap's width, 64 / 32 = 2, so index 1 is the last
        // one.
        ImageList_Draw(il, 1, dc, 36, 0, ILD_TRANSPARENT);
        ImageList_Draw(il, 0, dc, 72, 0, ILD_BLEND50);
        ImageList_Draw(il, 0, dc, 0, 40, ILD_MASK);
        // The list's background colour replaces transparency under ILD_NORMAL, so the masked
        // squares of the next image come out yellow.
        ImageList_SetBkColor(il, RGB(255, 255, 0));
        ImageList_Draw(il, 0, dc, 36, 40, ILD_NORMAL);
        IMAGELISTDRAWPARAMS p{};
        p.cbSize = sizeof(p);
        p.himl = il;
        p.hdcDst = dc;
        p.x = 72;
        p.y = 40;
        p.fStyle = ILD_TRANSPARENT;
        p.fState = ILS_SATURATE;
        p.rgbBk = p.rgbFg = CLR_DEFAULT;
        ImageList_DrawIndirect(&p);
        ImageList_Destroy(il);
    }

    s.Cell(L"DrawText: flags and ellipsis");
    {
        HGDIOBJ old = SelectObject(dc, s.label);
        SetBkMode(dc, TRANSPARENT);
        RECT r{0, 0, 140, 18};
        // The ampersand underlines the m that follows it; Cell's labels turn this off with
        // DT_NOPREFIX.
        DrawText(dc, L"Left &mnemonic", -1, &r, DT_SINGLELINE | DT_VCENTER);
        OffsetRect(&r, 0, 18);
        DrawText(dc, L"Centred", -1, &r, DT_SINGLELINE | DT_CENTER);
        OffsetRect(&r, 0, 18);
        DrawText(dc, L"Right", -1, &r, DT_SINGLELINE | DT_RIGHT);
        OffsetRect(&r, 0, 18);
        DrawText(dc, L"A long cell text that does not fit here", -1, &r, DT_SINGLELINE | DT_END_ELLIPSIS);
        RECT wb{0, 74, 140, 128};
        FrameRect(dc, &wb, (HBRUSH)GetStockObject(LTGRAY_BRUSH));
        DrawText(dc, L"Word break wraps this sentence over several lines.", -1, &wb, DT_WORDBREAK);
        SelectObject(dc, old);
    }

    s.Cell(L"Fonts: bold, italic, rotated");
    {
        const wchar_t* faces[] = {L"Arial", L"Times New Roman", L"Courier New"};
        for (int i = 0; i < 3; ++i) {
            LOGFONT f{};
            f.lfHeight = -14;
            f.lfWeight = i == 0 ? FW_BOLD : FW_NORMAL;
            f.lfItalic = i == 1;
            f.lfUnderline = i == 2;
            wcscpy(f.lfFaceName, faces[i]);
            HFONT h = CreateFontIndirect(&f);
            HGDIOBJ o = SelectObject(dc, h);
            TextOut(dc, 0, i * 20, faces[i], (int)wcslen(faces[i]));
            SelectObject(dc, o);
            DeleteObject(h);
        }
        LOGFONT f{};
        f.lfHeight = -13;
        // Angles are in tenths of a degree, counterclockwise, so 900 runs the text upwards from
        // its start point and 2700 below runs it downwards.
        f.lfEscapement = f.lfOrientation = 900;
        wcscpy(f.lfFaceName, L"Tahoma");
        HFONT up = CreateFontIndirect(&f);
        HGDIOBJ o = SelectObject(dc, up);
        TextOut(dc, 100, 125, L"Rotated 90", 10);
        SelectObject(dc, o);
        DeleteObject(up);
        f.lfEscapement = f.lfOrientation = 2700;
        HFONT down = CreateFontIndirect(&f);
        o = SelectObject(dc, down);
        TextOut(dc, 125, 60, L"270", 3);
        SelectObject(dc, o);
        DeleteObject(down);
    }

    s.Cell(L"DIB 8-bit / 1-bit, FloodFill");
    {
        // BITMAPINFO itself has room for one palette entry only, so this struct puts all 256
        // directly behind the header.
        struct {
            BITMAPINFOHEADER h;
            RGBQUAD c[256];
        } bi{};
        bi.h.biSize = sizeof(BITMAPINFOHEADER);
        bi.h.biWidth = 60;
        bi.h.biHeight = 60;
        bi.h.biPlanes = 1;
        bi.h.biBitCount = 8;
        // RGBQUAD lists blue first, so entry 200 is blue 200, green 55 and red 100.
        for (int i = 0; i < 256; ++i) bi.c[i] = RGBQUAD{(BYTE)i, (BYTE)(255 - i), (BYTE)(i / 2), 0};
        void* b8;
        HBITMAP d8 = CreateDIBSection(nullptr, reinterpret_cast<BITMAPINFO*>(&bi), DIB_RGB_COLORS, &b8, nullptr, 0);
        // Rows must be a multiple of 4 bytes; 60 is one, so no padding enters the index. The
        // height is positive, so row 0 is the bottom one. Values wrap past 255: the last pixel,
        // 236 + 59 = 295, becomes 39.
        for (int y = 0; y < 60; ++y)
            for (int x = 0; x < 60; ++x) static_cast<BYTE*>(b8)[y * 60 + x] = (BYTE)(x * 4 + y);
        HDC m = CreateCompatibleDC(dc);
        SelectObject(m, d8);
        Ellipse(m, 10, 10, 50, 50);  // drawn into the 8-bit bits
        BitBlt(dc, 0, 0, 60, 60, m, 0, 0, SRCCOPY);
        DeleteDC(m);
        DeleteObject(d8);
        // Both shapes are drawn as outlines only, which leaves the space between them for the
        // flood fill.
        SelectObject(dc, GetStockObject(NULL_BRUSH));
        Rectangle(dc, 70, 5, 135, 60);
        Ellipse(dc, 80, 15, 125, 50);
        HBRUSH fill = CreateSolidBrush(RGB(255, 150, 150));
        SelectObject(dc, fill);
        // Fills with the current brush from 73,8 outwards until it meets black. The start lies
        // between the two outlines, so the inside of the ellipse stays white.
        ExtFloodFill(dc, 73, 8, RGB(0, 0, 0), FLOODFILLBORDER);
        SelectObject(dc, GetStockObject(WHITE_BRUSH));
        DeleteObject(fill);
    }

    // The DCs go before their bitmaps, since a bitmap that is still selected can't be deleted. The
    // page at the end follows the same order.
    DeleteDC(sdc);
    DeleteDC(pdc);
    DeleteObject(src);
    DeleteObject(plain);
    std::wstring wout(out, out + strlen(out));
    if (!TavSaveDCToPng(dc, wout.c_str())) {
        fprintf(stderr, "gdisheet: cannot write %s\n", out);
        return 1;
    }
    printf("%s: %d cells, %dx%d\n", out, s.index, W, H);
    DeleteObject(s.label);
    DeleteDC(dc);
    DeleteObject(page);
    return 0;
}
