/*
 * Paints effects, gradients, shadows and antialiased shapes on a device context, and supplies the
 * colour arithmetic they use. Effects that change existing pixels open a CWorkPass, which gives
 * either the DC's own bitmap memory or a 32-bit copy of the area, edit it row by row and finish
 * with CopyOut. Shapes draw premultiplied pixels into an empty bitmap and blend it over the DC
 * with ComposeOut. A pass has to be tested with IsReady before its pixels are touched, and a
 * copied pass changes nothing on the DC until one of the two output calls. Pixels are DWORDs with
 * blue in the low byte while a COLORREF has red there, so colours go through ToElement and
 * ToColorRef. Two things outlive a call: the static shadow renderer and the last ellipse of each
 * thread.
 */
#include "ui/foundation/RuzaDrawManager.h"

#include "ui/foundation/RuzaSystemData.h"
#include "ui/foundation/RuzaToolBarImages.h"
#include "ui/foundation/RuzaShadowRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>
#include <numbers>

IMPLEMENT_DYNAMIC(CRuzaDrawManager, CObject)

namespace {

const COLORREF kDefaultShadowBase = RGB(192, 192, 192);
// The band code divides by this with a shift of 6, so the constant and those shifts have to change
// together.
const int kGradientBands = 64;

// A COLORREF as a work-bitmap element (blue low) and back.
inline DWORD ToElement(COLORREF clr) {
    // Swaps red and blue and leaves green and the top byte alone: RGB(1, 2, 3) is 0x00030201 and
    // becomes 0x00010203.
    return (clr & 0xFF00FF00) | ((clr & 0xFF) << 16) | ((clr >> 16) & 0xFF);
}
inline COLORREF ToColorRef(DWORD element) { return RGB((element >> 16) & 0xFF, (element >> 8) & 0xFF, element & 0xFF); }
// The channels are not masked, so each must already be in 0..255 or it would spill into its
// neighbour.
inline DWORD MakeElement(int r, int g, int b, int a) { return (DWORD)b | ((DWORD)g << 8) | ((DWORD)r << 16) | ((DWORD)a << 24); }
// Alpha 255 makes the compose step replace the destination instead of mixing with it.
inline DWORD Opaque(COLORREF clr) { return ToElement(clr & 0xFFFFFF) | 0xFF000000; }
inline int ClampByte(int v) { return v < 0 ? 0 : (v > 255 ? 255 : v); }

// AlphaBlend as the image strips bound it, when usable.
CRuzaToolBarImages::ALPHABLENDPROC UsableAlphaBlend() {
    if (GetGlobalData().isWindows9x) return NULL;
    return CRuzaToolBarImages::GetAlphaBlend();
}

// A premultiplied colour at weight v (0..1).
inline DWORD Premultiplied(COLORREF clr, double v) {
    // AlphaBlend with per-pixel alpha expects colour channels already multiplied by alpha. White
    // at 0.5 gives 127 in all four bytes.
    return MakeElement((int)(GetRValue(clr) * v), (int)(GetGValue(clr) * v), (int)(GetBValue(clr) * v),
                       (int)(255 * v));
}

// The colour less its share f (0..1), premultiplied: the outer edge of a curve.
inline DWORD PremultipliedRemainder(COLORREF clr, double f) {
    // Subtracting the truncated share makes this the exact complement of Premultiplied: for
    // channel 255 and f = 0.5 the two give 128 and 127, which add up to 255 again.
    auto part = [f](int c) { return c - (int)(c * f); };
    return MakeElement(part(GetRValue(clr)), part(GetGValue(clr)), part(GetBValue(clr)), 255 - (int)(255 * f));
}

// A shadow pixel: each channel scaled by the percentage (alpha 0), then a
// quarter of the way to the base colour's channel.
void ShadeShadowPixel(DWORD& e, int percent, COLORREF clrBase) {
    DWORD v = ToElement(CRuzaDrawManager::ScaleColor(ToColorRef(e), percent));
    if (clrBase != kNoColor) {
        const DWORD b = ToElement(clrBase);
        // A channel of 200 at 50 percent is 100 after scaling; with a base channel of 192 it
        // becomes (300 + 192) >> 2 = 123.
        auto quarter = [](DWORD c, DWORD k) { return (3 * c + k) >> 2; };
        v = quarter(v & 0xFF, b & 0xFF) | (quarter((v >> 8) & 0xFF, (b >> 8) & 0xFF) << 8) |
            (quarter((v >> 16) & 0xFF, (b >> 16) & 0xFF) << 16);
    }
    e = v;
}

// The hue sector of HLS and HSV (0 to 6, before scaling) of channels in
// 0..1 whose maximum mx exceeds their minimum by d > 0.
double HueSector(double r, double g, double b, double mx, double d) {
    // With red largest the result lies between -1 and 1, so the callers add a full turn when it is
    // negative. The exact comparison of doubles works because mx is a copy of one of the three
    // values. On a tie of red and green both formulas give 1.
    if (r == mx) return (g - b) / d;
    if (g == mx) return (b - r) / d + 2;
    return (r - g) / d + 4;
}

// Band i of 64 between two colours (band 63 is not quite the second).
COLORREF BandColor(COLORREF clrFrom, COLORREF clrTo, int i) {
    // The last band still holds 1/64 of the first colour: from 0 to 255, band 63 gives (255 * 63)
    // >> 6 = 251.
    auto channel = [i](int s, int f) { return (s * (kGradientBands - i) + f * i) >> 6; };
    return RGB(channel(GetRValue(clrFrom), GetRValue(clrTo)), channel(GetGValue(clrFrom), GetGValue(clrTo)),
               channel(GetBValue(clrFrom), GetBValue(clrTo)));
}

}  // namespace

// ---------------------------------------------------------------- direct access
namespace drawsurface {

// The 32-bit pixels of a memory DC's DIB section under a rectangle, when
// drawing there directly gives what a copy in, change and copy out gives:
// no clip region, no scaling, the rectangle inside the bitmap.
struct DirectSurface {
    DWORD* top = nullptr;  // the rectangle's top-left pixel
    // Negative for a bottom-up bitmap, where the next row down lies earlier in memory.
    ptrdiff_t step = 0;    // elements from one row to the next one down
    int width = 0;
    int height = 0;
    DWORD* Row(int y) const { return top + step * y; }
};

// Returning false is not an error: callers then take their slower way through GDI or a copied
// bitmap. The out structure is written only on success, so its top pointer stays null otherwise.
bool GetDirectSurface(CDC& dc, const CRect& rect, DirectSurface& out) {
    HDC hdc = dc.GetSafeHdc();
    if (hdc == NULL || ::GetObjectType(hdc) != OBJ_MEMDC || ::GetMapMode(hdc) != MM_TEXT) return false;
    // GetClipRgn needs an existing region to write to. It returns 0 only when the DC has no clip
    // region, so both a region and an error end in false here.
    HRGN probe = ::CreateRectRgn(0, 0, 0, 0);
    const int clipped = ::GetClipRgn(hdc, probe);
    ::DeleteObject(probe);
    if (clipped != 0) return false;
    DIBSECTION ds{};
    HGDIOBJ bitmap = ::GetCurrentObject(hdc, OBJ_BITMAP);
    // GetObject fills a whole DIBSECTION only for a DIB section; for a device-dependent bitmap it
    // returns a smaller size, and there would be no bits to address.
    if (bitmap == NULL || ::GetObject(bitmap, sizeof(ds), &ds) != (int)sizeof(ds) || ds.dsBm.bmBits == NULL ||
        ds.dsBm.bmBitsPixel != 32)
        return false;
    // The rectangle is in logical units and the bits are addressed in device pixels, so a shifted
    // origin has to be applied before the bounds are tested.
    POINT corners[2] = {{rect.left, rect.top}, {rect.right, rect.bottom}};
    ::LPtoDP(hdc, corners, 2);
    const int width = ds.dsBm.bmWidth, height = std::abs(ds.dsBm.bmHeight);
    const CRect device(corners[0], corners[1]);
    if (device.left < 0 || device.top < 0 || device.right > width || device.bottom > height || device.IsRectEmpty())
        return false;
    ::GdiFlush();
    // GDI may batch its calls. The flush above finishes earlier drawing before the memory is read
    // or written directly.
    DWORD* bits = (DWORD*)ds.dsBm.bmBits;
    const bool bottomUp = ds.dsBmih.biHeight > 0;
    out.step = bottomUp ? -(ptrdiff_t)width : (ptrdiff_t)width;
    // Rows of 32-bit pixels need no padding, so the width is also the row stride. In a bottom-up
    // bitmap 10 rows high, device row 2 is memory row 7, and moving down subtracts one width.
    out.top = bits + (size_t)(bottomUp ? height - 1 - device.top : device.top) * width + device.left;
    out.width = device.Width();
    out.height = device.Height();
    return true;
}

}  // namespace drawsurface
using namespace drawsurface;

// ---------------------------------------------------------------- the work pass
// A 32-bit work bitmap over a rectangle of the manager's DC. Area effects
// copy the DC's pixels in; shapes start transparent and are composed over
// the DC on the way out.
class CRuzaDrawManager::CWorkPass {
public:
    enum class Start { CopyIn, Transparent };

    // DirectWhenPossible lets the pass work in the DC's own bitmap. Writes then show at once, and
    // CopyOut has nothing left to do.
    enum class Access { Copy, DirectWhenPossible };

    // A failed step or an empty area leaves both m_bits and m_direct.top null, which is what
    // IsReady reports; the destructor copes with any stage reached.
    CWorkPass(CDC& dc, const CRect& area, Start start, Access access = Access::Copy) : m_dc(dc), m_area(area) {
        m_width = area.Width();
        m_height = area.Height();
        if (m_width <= 0 || m_height <= 0) return;
        // In direct mode no work bitmap exists, so Bits, At, Put and MemDC are of use only on a
        // copied pass. Code that asks for DirectWhenPossible has to go through RowFromTop.
        if (start == Start::CopyIn && access == Access::DirectWhenPossible && GetDirectSurface(dc, area, m_direct))
            return;
        if (!m_mem.CreateCompatibleDC(&dc)) return;
        void* bits = NULL;
        // The positive height makes the bitmap bottom-up, and a new DIB section starts zeroed,
        // which is the transparent start that shapes rely on.
        m_bitmap = CRuzaDrawManager::CreateBitmap32(CSize(m_width, m_height), &bits);
        if (m_bitmap == NULL) return;
        m_old = ::SelectObject(m_mem.GetSafeHdc(), m_bitmap);
        m_bits = (DWORD*)bits;
        if (start == Start::CopyIn)
            m_mem.BitBlt(0, 0, m_width, m_height, &dc, area.left, area.top, SRCCOPY);
    }
    ~CWorkPass() {
        // GDI does not delete a bitmap that is still selected into a DC, so the old one goes back
        // first. The memory DC itself is released afterwards by its own destructor.
        if (m_old != NULL) ::SelectObject(m_mem.GetSafeHdc(), m_old);
        if (m_bitmap != NULL) ::DeleteObject(m_bitmap);
    }
    CWorkPass(const CWorkPass&) = delete;
    CWorkPass& operator=(const CWorkPass&) = delete;

    BOOL IsReady() const { return m_bits != NULL || m_direct.top != nullptr; }
    // Row y of the area counted from its top; rows are width elements long.
    DWORD* RowFromTop(int y) const {
        // Hides the row order from callers: in a work bitmap 10 rows high, row 0 from the top is
        // memory row 9.
        return m_direct.top != nullptr ? m_direct.Row(y) : m_bits + (size_t)(m_height - 1 - y) * m_width;
    }
    DWORD* Bits() const { return m_bits; }
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    CDC& MemDC() { return m_mem; }

    // The element of DC point (x, y), or NULL outside the area.
    DWORD* At(int x, int y) const {
        // DC rows count downwards and memory rows upwards, so the last DC row of the area, bottom
        // - 1, is memory row 0. Points outside give NULL, and Put drops them silently; the line
        // code depends on that for pixels beside its area.
        const int col = x - m_area.left, row = m_area.bottom - y - 1;
        if (col < 0 || col >= m_width || row < 0 || row >= m_height) return NULL;
        return m_bits + (size_t)row * m_width + col;
    }
    // The element of column x and row y counted from the area's bottom.
    DWORD* FromBottom(int x, int y) const {
        if (x < 0 || x >= m_width || y < 0 || y >= m_height) return NULL;
        return m_bits + (size_t)y * m_width + x;
    }
    void Put(int x, int y, DWORD element) const {
        if (DWORD* p = At(x, y)) *p = element;
    }
    void PutFromBottom(int x, int y, DWORD element) const {
        if (DWORD* p = FromBottom(x, y)) *p = element;
    }

    void CopyOut() {
        if (m_direct.top == nullptr) m_dc.BitBlt(m_area.left, m_area.top, m_width, m_height, &m_mem, 0, 0, SRCCOPY);
    }

    // Composes the premultiplied work bitmap over the DC: AlphaBlend when
    // the strips bound it, else the same sum done here (so that pixels left
    // transparent keep the destination).
    void ComposeOut() { ComposeOver(m_dc, m_area, m_mem, m_bits); }

    // Composes a premultiplied bitmap of the area's size (bits bottom-up,
    // selected into source) over the DC.
    static void ComposeOver(CDC& dc, const CRect& area, CDC& source, const DWORD* bits) {
        // The constant alpha of 255 leaves the per-pixel alpha as the only weight.
        if (UsableAlphaBlend() != NULL) {
            CRect whole(0, 0, area.Width(), area.Height());
            CRuzaDrawManager::BlitWithAlpha(&dc, area, &source, whole, 255);
            return;
        }
        // Without AlphaBlend the destination is read into a second pass. Both bitmaps are
        // bottom-up and of the same size, so one index addresses the same pixel in each.
        CWorkPass below(dc, area, Start::CopyIn);
        if (!below.IsReady()) return;
        const size_t count = (size_t)area.Width() * area.Height();
        DWORD* dst = below.Bits();
        for (size_t i = 0; i < count; ++i) {
            const DWORD src = bits[i];
            const DWORD a = src >> 24;
            if (a == 0 && src == 0) continue;
            if (a == 255) {
                dst[i] = src;
                continue;
            }
            const DWORD d = dst[i];
            // The source is premultiplied, so only the destination is weighted: source 127 with
            // alpha 127 over 100 gives 127 + 100 * 128 / 255 = 177. The cap keeps a sum above 255
            // from carrying into the next channel.
            auto mix = [a](DWORD s, DWORD t) { return std::min<DWORD>(255, s + t * (255 - a) / 255); };
            dst[i] = mix(src & 0xFF, d & 0xFF) | (mix((src >> 8) & 0xFF, (d >> 8) & 0xFF) << 8) |
                     (mix((src >> 16) & 0xFF, (d >> 16) & 0xFF) << 16) | 0xFF000000;
        }
        below.CopyOut();
    }

private:
    // Held by reference, so the DC has to outlive the pass.
    CDC& m_dc;
    CRect m_area;
    CDC m_mem;
    HBITMAP m_bitmap = NULL;
    HGDIOBJ m_old = NULL;
    DWORD* m_bits = NULL;
    int m_width = 0;
    int m_height = 0;
    // A non-null top marks direct mode, in which the bitmap members above stay unused.
    DirectSurface m_direct;
};

// ---------------------------------------------------------------- area effects
BOOL CRuzaDrawManager::HighlightRect(CRect rect, int percent, COLORREF clrTransparent, int tolerance,
                                     COLORREF clrBlend) {
    // A percent of 100 means no change. The value -1 selects a fixed mix with the system highlight
    // colour; other values scale the channels or, with a blend colour, move them towards it.
    if (percent == 100 || rect.Height() <= 0 || rect.Width() <= 0) return TRUE;
    CRuzaSystemData& data = GetGlobalData();
    // At 8 bits per pixel or fewer a dither pattern replaces the colour arithmetic, whatever the
    // percent and the transparent colour are.
    if (data.bitsPerPixel <= 8) {
        CRuzaToolBarImages::FillDitheredRect(&m_dc, rect);
        return TRUE;
    }
    // A blend beyond 100 percent would run past the blend colour, so it is refused before anything
    // is drawn.
    if (clrBlend != kNoColor && percent > 100) return FALSE;

    CWorkPass pass(m_dc, rect, CWorkPass::Start::CopyIn, CWorkPass::Access::DirectWhenPossible);
    if (!pass.IsReady()) return FALSE;

    // One table per channel (blue, green, red) maps the old value to the
    // new one, already in its place in the element.
    DWORD table[3][256];
    const COLORREF clrHighlight = data.colorButtonHighlight;
    const int highlightChannel[3] = {GetBValue(clrHighlight), GetGValue(clrHighlight), GetRValue(clrHighlight)};
    const int blendChannel[3] = {GetBValue(clrBlend), GetGValue(clrBlend), GetRValue(clrBlend)};
    for (int ch = 0; ch < 3; ++ch) {
        for (int c = 0; c < 256; ++c) {
            // Worked for an old value of 100: -1 with a highlight of 255 gives (200 + 255) / 3 =
            // 151; 150 percent without a blend colour gives 150; 25 percent towards a blend value
            // of 200 gives 125.
            int v;
            if (percent == -1)
                v = (2 * c + highlightChannel[ch]) / 3;
            else if (clrBlend == kNoColor)
                v = ScaleChannel(c, percent * 0.01);
            else
                v = c + ::MulDiv(blendChannel[ch] - c, percent, 100);
            table[ch][c] = (DWORD)ClampByte(v) << (8 * ch);
        }
    }
    // Putting the opaque alpha into the blue table lets three lookups and two ORs build the
    // complete element.
    for (int c = 0; c < 256; ++c) table[0][c] |= 0xFF000000;
    auto change = [&table](DWORD e) {
        return table[0][e & 0xFF] | table[1][(e >> 8) & 0xFF] | table[2][(e >> 16) & 0xFF];
    };
    // -1 matches nothing exactly; with a tolerance it stands for white.
    const BOOL hasTransparent = clrTransparent != kNoColor || tolerance >= 1;
    // The exact test below compares the whole element, top byte included. The tolerance test looks
    // at the three colour channels only.
    const DWORD key = ToElement(clrTransparent);
    const int keyB = key & 0xFF, keyG = (key >> 8) & 0xFF, keyR = (key >> 16) & 0xFF;
    for (int y = 0; y < pass.Height(); ++y) {
        DWORD* p = pass.RowFromTop(y);
        const int w = pass.Width();
        if (!hasTransparent) {
            for (int x = 0; x < w; ++x) p[x] = change(p[x]);
        } else if (tolerance < 1) {
            for (int x = 0; x < w; ++x) {
                const DWORD e = p[x];
                const DWORD changed = change(e);
                p[x] = e == key ? e : changed;
            }
        } else {
            for (int x = 0; x < w; ++x) {
                const DWORD e = p[x];
                const int b = e & 0xFF, g = (e >> 8) & 0xFF, r = (e >> 16) & 0xFF;
                // The comparison is strict: tolerance 1 accepts only the key colour itself, and
                // tolerance 10 around a channel of 200 spares 191 to 209. All three channels have
                // to be close for a pixel to be left alone.
                if (std::abs(b - keyB) < tolerance && std::abs(g - keyG) < tolerance && std::abs(r - keyR) < tolerance)
                    continue;
                p[x] = change(e);
            }
        }
    }
    pass.CopyOut();
    return TRUE;
}

BOOL CRuzaDrawManager::GrayRect(CRect rect, int percent, COLORREF clrTransparent, COLORREF clrBlend) {
    if (rect.Height() <= 0 || rect.Width() <= 0) return TRUE;
    CRuzaSystemData& data = GetGlobalData();
    if (data.bitsPerPixel <= 8) {
        CRuzaToolBarImages::FillDitheredRect(&m_dc, rect);
        return TRUE;
    }
    CWorkPass pass(m_dc, rect, CWorkPass::Start::CopyIn, CWorkPass::Access::DirectWhenPossible);
    if (!pass.IsReady()) return FALSE;
    // The blend colour has an effect only with percent -1; for other values the table below scales
    // the grey and ignores it.
    if (clrBlend == kNoColor) clrBlend = data.colorButtonHighlight;

    // The grey of a pixel depends on max + min of its channels only (its
    // HLS lightness); each grey then goes through one table per channel.
    int grey[511];
    // Any two channel extremes with the same sum have the same lightness, so one pair per sum is
    // enough: 300 is computed as 255 and 45. Sums run from 0 to 510, hence 511 entries.
    for (int s = 0; s <= 510; ++s) {
        const int mx = std::min(s, 255), mn = s - mx;
        const double lightness = (mx / 255.0 + mn / 255.0) / 2;
        // Saturation 0 makes the three channels equal, so reading red gives the grey. Going
        // through HLSToRGB keeps its truncation.
        grey[s] = GetRValue(HLSToRGB(0, lightness, 0));
    }
    BYTE table[3][256];
    const int blendChannel[3] = {GetBValue(clrBlend), GetGValue(clrBlend), GetRValue(clrBlend)};
    // With -1 the grey goes halfway to the blend channel: 100 towards 255 gives 100 + 155 / 2 =
    // 177. Otherwise percent scales it, and 50 turns 100 into 50.
    for (int ch = 0; ch < 3; ++ch)
        for (int g = 0; g < 256; ++g)
            table[ch][g] = (BYTE)ClampByte(percent == -1 ? g + (blendChannel[ch] - g) / 2
                                                         : ScaleChannel(g, percent * 0.01));
    const BOOL hasTransparent = clrTransparent != kNoColor;
    const DWORD key = ToElement(clrTransparent);
    for (int y = 0; y < pass.Height(); ++y) {
        DWORD* p = pass.RowFromTop(y);
        for (int x = 0; x < pass.Width(); ++x) {
            const DWORD e = p[x];
            // Key pixels are left as they are, alpha included, while each converted pixel becomes
            // opaque.
            if (hasTransparent && e == key) continue;
            const int b = e & 0xFF, g = (e >> 8) & 0xFF, r = (e >> 16) & 0xFF;
            const int level = grey[std::max({r, g, b}) + std::min({r, g, b})];
            p[x] = (DWORD)table[0][level] | ((DWORD)table[1][level] << 8) | ((DWORD)table[2][level] << 16) |
                   0xFF000000;
        }
    }
    pass.CopyOut();
    return TRUE;
}

void CRuzaDrawManager::MirrorRect(CRect rect, BOOL horizontal) {
    if (rect.Height() <= 0 || rect.Width() <= 0) return;
    CRect clip;
    m_dc.GetClipBox(&clip);
    CRect both;
    both.UnionRect(&clip, &rect);
    // The union equals the clip box only when the rectangle lies wholly inside it. A partly
    // clipped area is left untouched, since a mirror image needs both halves.
    if (both != clip) return;
    CWorkPass pass(m_dc, rect, CWorkPass::Start::CopyIn, CWorkPass::Access::DirectWhenPossible);
    if (!pass.IsReady()) return;
    const int w = pass.Width(), h = pass.Height();
    if (horizontal) {
        for (int y = 0; y < h; ++y) std::reverse(pass.RowFromTop(y), pass.RowFromTop(y) + w);
    } else {
        // Half the height is enough because each swap settles two rows; with an odd height the
        // middle row stays in place.
        for (int y = 0; y < h / 2; ++y) std::swap_ranges(pass.RowFromTop(y), pass.RowFromTop(y) + w, pass.RowFromTop(h - 1 - y));
    }
    pass.CopyOut();
}

void CRuzaDrawManager::FillAlphaChannel(const CRect& rect, BYTE alpha) {
    CWorkPass pass(m_dc, rect, CWorkPass::Start::CopyIn, CWorkPass::Access::DirectWhenPossible);
    if (!pass.IsReady()) return;
    const DWORD bits = (DWORD)alpha << 24;
    for (int y = 0; y < pass.Height(); ++y) {
        DWORD* p = pass.RowFromTop(y);
        // The value is ORed in, so alpha bits are only ever added: 255 makes the pixels opaque, 0
        // changes nothing, and 0x40 on an existing 0x80 gives 0xC0.
        for (int x = 0; x < pass.Width(); ++x) p[x] |= bits;
    }
    pass.CopyOut();
}

// ---------------------------------------------------------------- gradients
void CRuzaDrawManager::FillSolid(const CRect& rect, COLORREF clr) {
    CBrush brush(clr);
    m_dc.FillRect(rect, &brush);
}

void CRuzaDrawManager::FillGradient(CRect rect, COLORREF clrStart, COLORREF clrFinish, BOOL horizontal,
                                    int startFlatPercent, int endFlatPercent) {
    // Away from glass the bands go straight to the DC. On glass they are first drawn into a work
    // bitmap, where the alpha can be repaired before the copy.
    if (!CRuzaToolBarImages::IsDrawOnGlass()) {
        FillGradientBands(rect, clrStart, clrFinish, horizontal, startFlatPercent, endFlatPercent);
        return;
    }
    // On glass every pixel must be opaque: GDI leaves alpha 0.
    rect.NormalizeRect();
    if (rect.Width() == 0 || rect.Height() == 0) return;
    CWorkPass pass(m_dc, rect, CWorkPass::Start::Transparent);
    if (!pass.IsReady()) return;
    // A second manager on the pass's memory DC reuses the band code, with the rectangle moved to
    // the origin of that bitmap.
    CRuzaDrawManager inner(pass.MemDC());
    inner.FillGradientBands(CRect(0, 0, rect.Width(), rect.Height()), clrStart, clrFinish, horizontal, startFlatPercent,
                            endFlatPercent);
    ::GdiFlush();
    // The flush above is needed because the bands were drawn by GDI and are now changed through
    // memory.
    DWORD* p = pass.Bits();
    const size_t count = (size_t)pass.Width() * pass.Height();
    for (size_t i = 0; i < count; ++i) p[i] |= 0xFF000000;
    pass.CopyOut();
}

void CRuzaDrawManager::FillGradientBands(CRect rect, COLORREF clrStart, COLORREF clrFinish, BOOL horizontal,
                                         int startFlatPercent, int endFlatPercent) {
    // Despite its name, horizontal = TRUE stacks the bands vertically, with clrStart at the bottom
    // and clrFinish at the top. With FALSE they run from clrStart on the left to clrFinish on the
    // right.
    if (clrStart == clrFinish) {
        FillSolid(rect, clrStart);
        return;
    }
    int startFlat = 0, endFlat = 0;
    if (startFlatPercent > 0) {
        startFlat = std::min(startFlatPercent, 100);
        if (horizontal) {
            // The flat part at the top takes the finish colour, as that is the end of the gradient
            // lying there. A height of 200 at 25 percent gives 50 flat rows, and the rectangle
            // shrinks to the remaining 150.
            const int edge = rect.top + rect.Height() * startFlat / 100;
            FillSolid(CRect(rect.left, rect.top, rect.right, edge), clrFinish);
            rect.top = edge;
        } else {
            const int edge = rect.left + rect.Width() * startFlat / 100;
            FillSolid(CRect(rect.left, rect.top, edge, rect.bottom), clrStart);
            rect.left = edge;
        }
    }
    if (endFlatPercent > 0) {
        endFlat = std::min(endFlatPercent, 100);
        if (horizontal) {
            // The percentage is taken of what the start part left over: 50 percent of the
            // remaining 150 rows is 75, not 100.
            const int edge = rect.bottom - rect.Height() * endFlat / 100;
            FillSolid(CRect(rect.left, edge, rect.right, rect.bottom), clrStart);
            rect.bottom = edge;
        } else {
            const int edge = rect.right - rect.Width() * endFlat / 100;
            FillSolid(CRect(edge, rect.top, rect.right, rect.bottom), clrFinish);
            rect.right = edge;
        }
    }
    // Both flat parts are painted by now; when their percentages add up to more than 100 no
    // gradient is drawn between them.
    if (startFlat + endFlat > 100) return;

    const int w = rect.Width(), h = rect.Height();
    DirectSurface direct;
    // A direct surface is refused for an empty rectangle, so w and h are positive inside this
    // branch.
    if (GetDirectSurface(m_dc, rect, direct)) {
        // The same bands written straight into the bitmap (as FillRect
        // writes them: alpha 0), one row built and copied down.
        std::vector<DWORD> row(w);
        for (int i = 0; i < kGradientBands; ++i) {
            const DWORD element = ToElement(BandColor(clrStart, clrFinish, i));
            if (horizontal) {
                // Band edges are computed from the running total, so neighbours share an edge and
                // leave no gap. With h = 10, band 0 is empty and band 6 covers row 9, because (7 *
                // 10) >> 6 is 1.
                const int y1 = h - (((i + 1) * h) >> 6), y2 = h - ((i * h) >> 6);
                for (int y = y1; y < y2; ++y) std::fill(direct.Row(y), direct.Row(y) + w, element);
            } else {
                std::fill(row.begin() + ((i * w) >> 6), row.begin() + (((i + 1) * w) >> 6), element);
            }
        }
        if (!horizontal)
            for (int y = 0; y < h; ++y) std::memcpy(direct.Row(y), row.data(), (size_t)w * sizeof(DWORD));
        return;
    }
    // The GDI way uses the same edge arithmetic as the direct branch above, and the two have to
    // stay equal or the picture would depend on the kind of DC.
    for (int i = 0; i < kGradientBands; ++i) {
        CRect band;
        if (horizontal)
            band.SetRect(rect.left, rect.bottom - (((i + 1) * h) >> 6), rect.right, rect.bottom - ((i * h) >> 6));
        else
            band.SetRect(rect.left + ((i * w) >> 6), rect.top, rect.left + (((i + 1) * w) >> 6), rect.bottom);
        // A side shorter than 64 pixels leaves some bands without any pixels.
        if (band.Width() == 0 || band.Height() == 0) continue;
        FillSolid(band, BandColor(clrStart, clrFinish, i));
    }
}

void CRuzaDrawManager::FillGradientAngle(CRect rect, COLORREF clr1, COLORREF clr2, int angle) {
    const int w = rect.Width(), h = rect.Height();
    if (w <= 0 || h <= 0) return;
    if (clr1 == clr2) {
        FillSolid(rect, clr1);
        return;
    }
    // Multiples of 90 degrees are plain gradients. For 180 and 270 the colours are swapped, which
    // reverses the direction.
    switch (angle) {
    case 0:
    case 360: FillGradient(rect, clr1, clr2, FALSE); return;
    case 90: FillGradient(rect, clr1, clr2, TRUE); return;
    case 180: FillGradient(rect, clr2, clr1, FALSE); return;
    case 270: FillGradient(rect, clr2, clr1, TRUE); return;
    default: break;
    }
    // 64 slanted bands: band i runs from x1 to x2 on the top edge and from
    // x1 + o to x2 + o on the bottom edge; each row is filled with the spans
    // whose pixel centres lie inside, in a bitmap then copied to the DC.
    const int o = (int)(std::cos((angle + 180) * std::numbers::pi / 180) * h);
    // The bands span the width plus the slant, so that every row is covered from end to end. When
    // the offset is positive they start that far left of the rectangle, because the lower rows
    // move right.
    const int W = std::abs(o) + w;
    const int shift = o > 0 ? -o : 0;
    DWORD bandElement[kGradientBands];
    for (int i = 0; i < kGradientBands; ++i) bandElement[i] = ToElement(BandColor(clr1, clr2, i));
    DirectSurface direct;
    const bool inPlace = GetDirectSurface(m_dc, rect, direct);
    // With direct access the pass gets an empty rectangle, so it allocates nothing and its
    // readiness is not asked for.
    CWorkPass pass(m_dc, inPlace ? CRect() : rect, CWorkPass::Start::Transparent);
    if (!inPlace && !pass.IsReady()) return;
    for (int y = 0; y < h; ++y) {
        DWORD* row = inPlace ? direct.Row(y) : pass.RowFromTop(y);
        // The slant is taken at the middle of the row, half a pixel below its top.
        const double offset = (double)o * (y + 0.5) / h;
        for (int i = 0; i < kGradientBands; ++i) {
            const int x1 = ((i * W) >> 6) + shift, x2 = (((i + 1) * W) >> 6) + shift;
            if (x1 == x2) continue;
            // Taking the ceiling after subtracting one half finds the first pixel whose centre is
            // on or past the edge: 10.3 gives pixel 10 and 10.6 gives pixel 11. Neighbouring bands
            // share the edge, so a pixel falls to just one of them.
            const int from = std::max(0, (int)std::ceil(x1 + offset - 0.5));
            const int to = std::min(w, (int)std::ceil(x2 + offset - 0.5));
            if (from < to) std::fill(row + from, row + to, bandElement[i]);
        }
    }
    if (!inPlace) pass.CopyOut();
}

void CRuzaDrawManager::FillTwoPartGradient(CRect rect, COLORREF clr1, COLORREF clr2, COLORREF clr3, COLORREF clr4,
                                           BOOL horizontal, int percent) {
    // The clamp keeps the split inside the rectangle. At 0 or 100 one of the two parts is empty.
    percent = std::clamp(percent, 0, 100);
    if (horizontal) {
        const int split = rect.top + rect.Height() * percent / 100;
        // FillGradient puts its first colour at the bottom, so from top to bottom the colours
        // appear as clr2, clr1, clr4, clr3. In the other direction they run clr1 to clr4 from left
        // to right.
        FillGradient(CRect(rect.left, rect.top, rect.right, split), clr1, clr2, TRUE);
        FillGradient(CRect(rect.left, split, rect.right, rect.bottom), clr3, clr4, TRUE);
    } else {
        const int split = rect.left + rect.Width() * percent / 100;
        FillGradient(CRect(rect.left, rect.top, split, rect.bottom), clr1, clr2, FALSE);
        FillGradient(CRect(split, rect.top, rect.right, rect.bottom), clr3, clr4, FALSE);
    }
}

namespace {
// The colour of row y of a four-colour gradient.
COLORREF FourColorRow(const CRect& rect, int y, COLORREF clr1, COLORREF clr2, COLORREF clr3, COLORREF clr4) {
    // Each half restarts its own blend: at top 0 and height 100, row 25 lies midway between clr1
    // and clr2, and row 50 is exactly clr3. The second colour of a half is approached but not
    // reached.
    const int mid = (rect.top + rect.bottom) / 2, H = rect.Height();
    if (y < mid) return CRuzaDrawManager::InterpolateColor(clr1, clr2, (double)(y - rect.top) * 2 / H);
    return CRuzaDrawManager::InterpolateColor(clr3, clr4, (double)(y - mid) * 2 / H);
}
}  // namespace

void CRuzaDrawManager::FillFourColorGradient(CDC* dc, CRect rect, COLORREF clr1, COLORREF clr2, COLORREF clr3,
                                             COLORREF clr4) {
    if (rect.Height() <= 0) return;
    for (int y = rect.top; y < rect.bottom; ++y)
        dc->FillSolidRect(rect.left, y, rect.Width(), 1, FourColorRow(rect, y, clr1, clr2, clr3, clr4));
}

void CRuzaDrawManager::DrawFourColorBorder(CDC* dc, CRect rect, COLORREF clr1, COLORREF clr2, COLORREF clr3,
                                           COLORREF clr4) {
    if (rect.Height() <= 0) return;
    dc->FillSolidRect(rect.left, rect.top, rect.Width(), 1, clr1);
    dc->FillSolidRect(rect.left, rect.bottom - 1, rect.Width(), 1, clr4);
    // The sides use the same row colours as FillFourColorGradient, so a border around such a fill
    // matches it. The first and last rows are left out because the lines above already cover them.
    for (int y = rect.top + 1; y <= rect.bottom - 2; ++y) {
        const COLORREF clr = FourColorRow(rect, y, clr1, clr2, clr3, clr4);
        dc->SetPixel(rect.left, y, clr);
        dc->SetPixel(rect.right - 1, y, clr);
    }
}

// ---------------------------------------------------------------- shadows
BOOL CRuzaDrawManager::DrawShadow(CRect rect, int depth, int minBrightness, int maxBrightness, CBitmap* saveBottom,
                                  CBitmap* saveSide, COLORREF clrBase, BOOL rightShadow) {
    // Three ways are tried in turn: drawing back the saved bitmaps, the shadow renderer, and
    // shading pixel by pixel. The last two end by saving their result for the first.
    const int d = depth;
    if (d <= 0 || rect.IsRectEmpty()) return TRUE;
    if (clrBase == kNoColor) clrBase = kDefaultShadowBase;
    const int W = rect.Width(), H = rect.Height();
    // The bottom strip starts at x0 and the side strip at sideX. A left shadow moves both to the
    // left of the rectangle by the depth.
    const int x0 = rightShadow ? rect.left : rect.left - d;
    const int sideX = rightShadow ? rect.right : rect.left - d;

    // Both bitmaps are needed to skip the drawing; with only one of them the shadow is made again.
    if (saveBottom != NULL && saveSide != NULL && saveBottom->GetSafeHandle() != NULL &&
        saveSide->GetSafeHandle() != NULL) {
        m_dc.DrawState(CPoint(sideX, rect.top), CSize(d, H + d), (HBITMAP)saveSide->GetSafeHandle(), DST_BITMAP,
                       (HBRUSH)NULL);
        m_dc.DrawState(CPoint(x0, rect.bottom), CSize(W + d, d), (HBITMAP)saveBottom->GetSafeHandle(), DST_BITMAP,
                       (HBRUSH)NULL);
        return TRUE;
    }

    const CRect area(x0, rect.top, x0 + W + d, rect.top + H + d);
    CRuzaSystemData& data = GetGlobalData();
    if (data.alphaBlendSupported && !data.isWindows9x) {
        // The soft shadow of the shadow renderer, drawn over the area (on
        // the DC itself, clipped to the area, where nothing else clips it).
        // Kept between calls: the renderer makes its shadow image again
        // only when the depth, colour or brightness change (menus draw
        // their shadow on every first paint). User-interface thread only.
        static CRuzaShadowRenderer renderer;
        // The side comes from rightShadow alone: the renderer makes and
        // draws its shadow as in a left-to-right layout (a right-to-left
        // toolbar anywhere in the process turns the images' flag on).
        struct LeftToRightImages {
            // The member initializer reads the flag before the constructor body changes it, and
            // the destructor puts it back on every way out of the enclosing block.
            const BOOL saved = CRuzaToolBarImages::IsRightToLeft();
            LeftToRightImages() { CRuzaToolBarImages::SetRightToLeft(FALSE); }
            ~LeftToRightImages() { CRuzaToolBarImages::SetRightToLeft(saved); }
        } leftToRight;
        // The brightness limits are handed over as their complements to 100, so 60 becomes 40. If
        // the renderer cannot make its shadow, control drops to the pixel method below.
        if (renderer.CreateShadow(d, clrBase, 100 - minBrightness, 100 - maxBrightness, FALSE, 1.0, 0.25)) {
            if (!DrawRendererShadow(renderer, area, W, H, d, rightShadow)) return FALSE;
            CacheShadow(rect, d, saveBottom, saveSide, rightShadow);
            return TRUE;
        }
    }

    CWorkPass pass(m_dc, area, CWorkPass::Start::CopyIn, CWorkPass::Access::DirectWhenPossible);
    if (!pass.IsReady()) return FALSE;

    // Run coordinates as the shadow rule gives them (SetShadowPixel): run y
    // lands on image row y - 1 and a left shadow's column x on W + d - x,
    // which is where the shadow has always been drawn.
    const int step = (maxBrightness - minBrightness) / d;
    auto shade = [&](int x, int y, int percent) {
        DWORD* row = pass.RowFromTop(y - 1);
        ShadeShadowPixel(row[rightShadow ? x : W + d - x], percent, clrBase);
    };
    // Each turn shades one line of four regions: the slanted start of the bottom strip, the strip
    // itself, the side strip and its slanted top. They meet along diagonals so that no pixel is
    // darkened twice. With depth 4, row H + 1 has columns 4 to 6 from the first loop, and the
    // second starts at 7.
    for (int i = 0; i < d; ++i) {
        for (int y = H; y <= H + d - i - 1; ++y) shade(d + i, y, maxBrightness - (d - i) * step);
        for (int x = 2 * d - i; x <= W + i - 1; ++x) shade(x, H + i, maxBrightness - i * step);
        for (int y = 2 * d - i; y <= H + i; ++y) shade(W + i, y, maxBrightness - i * step);
        for (int x = W; x <= W + d - i - 1; ++x) shade(x, d + i, maxBrightness - (d - i) * step);
    }
    // This has to come before CacheShadow, which reads the finished shadow back from the DC.
    pass.CopyOut();

    CacheShadow(rect, d, saveBottom, saveSide, rightShadow);
    return TRUE;
}

BOOL CRuzaDrawManager::DrawRendererShadow(CRuzaShadowRenderer& renderer, const CRect& area, int W, int H, int d,
                                          BOOL rightShadow) {
    // The renderer puts its shadow on the right of the frame; a left shadow
    // is that one mirrored.
    const CRect frame(d, d, W + d, H + d);
    // Drawing straight on the DC needs pixel units and a left-to-right layout; other cases, and
    // all left shadows, use the copied strips below.
    if (rightShadow && m_dc.GetMapMode() == MM_TEXT && (m_dc.GetLayout() & LAYOUT_RTL) == 0) {
        // Blended on the DC itself, clipped to the area: the pieces touch
        // only the strips.
        const int saved = m_dc.SaveDC();
        // SaveDC and RestoreDC bracket this so that the caller's clipping comes back unchanged.
        m_dc.IntersectClipRect(area);
        renderer.DrawFrame(&m_dc, frame + area.TopLeft(), 0, 255);
        m_dc.RestoreDC(saved);
        return TRUE;
    }
    // Only the two strips the shadow covers are copied in and out: the side
    // strip at full height, the bottom strip beside it (disjoint, so that no
    // pixel is shaded twice). In the right-shadow frame of the area:
    const CRect strips[] = {CRect(W, 0, W + d, H + d), CRect(0, H, W, H + d)};
    for (const CRect& strip : strips) {
        CRect onDC = strip;
        if (!rightShadow) {
            // Mirrors the strip within the area: with the same numbers the side strip's columns
            // 100 to 104 become 0 to 4.
            onDC.left = W + d - strip.right;
            onDC.right = W + d - strip.left;
        }
        onDC.OffsetRect(area.TopLeft());
        CWorkPass pass(m_dc, onDC, CWorkPass::Start::CopyIn);
        if (!pass.IsReady()) return FALSE;
        auto mirrorRows = [&pass] {
            for (int y = 0; y < pass.Height(); ++y) {
                DWORD* row = pass.RowFromTop(y);
                std::reverse(row, row + pass.Width());
            }
        };
        // The background is flipped before the renderer blends over it and flipped back
        // afterwards. The background thus returns to its place, and only the shadow ends up
        // mirrored.
        if (!rightShadow) mirrorRows();
        // Subtracting the strip's origin places the frame so that just this strip's part of the
        // shadow falls inside the work bitmap.
        renderer.DrawFrame(&pass.MemDC(), frame - strip.TopLeft(), 0, 255);
        if (!rightShadow) mirrorRows();
        pass.CopyOut();
    }
    return TRUE;
}

void CRuzaDrawManager::CacheShadow(const CRect& rect, int d, CBitmap* saveBottom, CBitmap* saveSide,
                                   BOOL rightShadow) {
    // The drawn shadow, kept by the caller so that the next call only
    // draws it back.
    const int W = rect.Width(), H = rect.Height();
    const int x0 = rightShadow ? rect.left : rect.left - d;
    const int sideX = rightShadow ? rect.right : rect.left - d;
    // The CBitmap objects belong to the caller and must not have a bitmap attached yet. What is
    // saved is the shadow already mixed with the background beneath it, so it can be drawn back
    // only where that background is the same.
    if (saveSide != NULL && saveSide->CreateCompatibleBitmap(&m_dc, d + 1, H + d)) {
        CDC mem;
        mem.CreateCompatibleDC(&m_dc);
        CBitmap* old = mem.SelectObject(saveSide);
        mem.BitBlt(0, 0, d, H + d, &m_dc, sideX, rect.top, SRCCOPY);
        // The bitmap has to leave this DC before it can be selected into another one.
        mem.SelectObject(old);
    }
    if (saveBottom != NULL && saveBottom->CreateCompatibleBitmap(&m_dc, W + d, d + 1)) {
        CDC mem;
        mem.CreateCompatibleDC(&m_dc);
        CBitmap* old = mem.SelectObject(saveBottom);
        mem.BitBlt(0, 0, W + d, d, &m_dc, x0, rect.bottom, SRCCOPY);
        mem.SelectObject(old);
    }
}

void CRuzaDrawManager::SetShadowPixel(DWORD* bits, int left, int top, int right, int bottom, int x, int y,
                                      int percent, int depth, COLORREF clrBase, BOOL leftShadow) {
    const int W = right - left, H = bottom - top, d = depth;
    // Expects a bottom-up bitmap of W + d by H + d pixels, with y counted from 1 at the top. For W
    // = 100, H = 50, d = 4 and the point (10, 50), a right shadow gives 4 * 104 + 10 = 426, and a
    // left one 5 * 104 - 10 = 510, which is column 94 of the same row.
    const size_t index = leftShadow ? (size_t)(H + d - y + 1) * (W + d) - x : (size_t)(H + d - y) * (W + d) + x;
    ShadeShadowPixel(bits[index], percent, clrBase);
}

HBITMAP CRuzaDrawManager::CreateShadowBitmap(int depth, COLORREF clrBase, int minPercent, int maxPercent,
                                             double sharpness, double colorFactor) {
    // NULL is returned for a zero depth as well as for a failed allocation. Otherwise the caller
    // owns the bitmap and has to delete it.
    if (depth == 0) return NULL;
    if (sharpness <= 0) sharpness = 1.0;
    if (clrBase == kNoColor) clrBase = kDefaultShadowBase;
    // Depths below 3 are raised to 3. The odd side gives the spot a centre pixel: depth 5 makes 11
    // by 11.
    const int n = std::max(depth, 3);
    const int size = 2 * n + 1;
    void* raw = NULL;
    HBITMAP bitmap = CreateBitmap32(CSize(size, size), &raw);
    if (bitmap == NULL) return NULL;
    DWORD* bits = (DWORD*)raw;
    const double lo = minPercent / 100.0, hi = maxPercent / 100.0;
    // The square of half the side; for a side of 11 it is 30.25, so squared distances up to 30 lie
    // inside the circle.
    const double r2 = size * size / 4.0;
    const int limit = (int)std::floor(r2);
    // At sharpness 1 the exponent falls from 0 at the centre to about -2 at the rim, so some 13
    // percent of the range is left there. A larger sharpness fades sooner.
    const double k = sharpness * (-2 / r2);
    const double R = GetRValue(clrBase) * colorFactor, G = GetGValue(clrBase) * colorFactor,
                               B = GetBValue(clrBase) * colorFactor;
    auto byte = [](double v) { return (int)std::clamp(v, 0.0, 255.0); };
    for (int y = -n; y <= n; ++y)
        for (int x = -n; x <= n; ++x, ++bits) {
            const int q = x * x + y * y;
            // Pixels outside the circle stay zero, hence transparent. The pointer advances in the
            // loop header, so this skip keeps it in step with x.
            if (q > limit) continue;
            // The curve is spread between the two limits, with hi at the centre. The colour is
            // then multiplied by the same weight, because the bitmap holds premultiplied pixels.
            double a = std::exp(q * k) * (hi - lo) + lo;
            if (a < lo)
                a = lo;
            else if (a > hi)
                a = hi;
            *bits = MakeElement(byte(a * R), byte(a * G), byte(a * B), byte(a * 255));
        }
    return bitmap;
}

// ---------------------------------------------------------------- shapes
BOOL CRuzaDrawManager::IsPatternPixel(int pattern, int position) {
    // TRUE marks a gap: the callers draw a pixel only when this is FALSE. Pattern 1 draws 18
    // pixels and skips 6, pattern 2 draws 2 and skips 3, and 3 and 4 put shorter pieces between
    // their gaps. Pattern 0 and unknown values are solid.
    const int q = position % 24;
    switch (pattern) {
    case 1: return q > 17;
    case 2: return position % 5 > 1;
    case 3: return (q >= 10 && q <= 14) || q > 17;
    case 4: return (q >= 10 && q <= 12) || (q >= 16 && q <= 18) || q > 20;
    default: return FALSE;
    }
}

void CRuzaDrawManager::DrawLine(int x1, int y1, int x2, int y2, COLORREF clr, int pattern) {
    if (clr == kNoColor) return;
    int dx = std::abs(x2 - x1), dy = std::abs(y2 - y1);
    // A line whose ends coincide draws nothing, not even one pixel.
    if (dx == 0 && dy == 0) return;
    // Both end points are drawn, so the exclusive right and bottom edges lie one further out.
    CRect area(std::min(x1, x2), std::min(y1, y2), std::max(x1, x2) + 1, std::max(y1, y2) + 1);
    CWorkPass pass(m_dc, area, CWorkPass::Start::Transparent);
    if (!pass.IsReady()) return;
    const DWORD element = Opaque(clr);
    const int sx = (x2 > x1) - (x2 < x1), sy = (y2 > y1) - (y2 < y1);
    // For steep lines the two lengths are swapped, so the loop steps along the longer axis and
    // leaves no holes.
    const BOOL steep = dx < dy;
    if (steep) std::swap(dx, dy);
    int x = x1, y = y1;
    int err = 2 * dy - dx;
    // Integer error stepping: err reaches 0 when the shorter axis is due for a step. From (0,0) to
    // (4,2) it starts at 0 and draws (0,0), (1,1), (2,1), (3,2) and, after the loop, (4,2).
    for (int i = 1; i <= dx; ++i) {
        if (!IsPatternPixel(pattern, i - 1)) pass.Put(x, y, element);
        while (err >= 0) {
            if (steep)
                x += sx;
            else
                y += sy;
            err -= 2 * dx;
        }
        if (steep)
            y += sy;
        else
            x += sx;
        err += 2 * dy;
    }
    // The loop draws one pixel per step, which leaves out the end point; it takes the next
    // position of the pattern.
    if (!IsPatternPixel(pattern, dx)) pass.Put(x, y, element);
    pass.ComposeOut();
}

void CRuzaDrawManager::DrawLineSmooth(double x1, double y1, double x2, double y2, COLORREF clr, int pattern) {
    if (clr == kNoColor || (x1 == x2 && y1 == y2)) return;
    // Exchanging the coordinates of steep lines makes x the longer axis for the rest of the
    // method; plot exchanges them back. Since the two points differ, x2 - x1 cannot be zero in the
    // division below.
    const BOOL steep = std::fabs(y2 - y1) >= std::fabs(x2 - x1);
    if (steep) {
        std::swap(x1, y1);
        std::swap(x2, y2);
    }
    if (x2 < x1) {
        std::swap(x1, x2);
        std::swap(y1, y2);
    }
    const double gradient = (y2 - y1) / (x2 - x1);
    auto nearest = [](double v) { return (int)std::floor(v + 0.5); };
    auto fpart = [](double v) { return v - std::trunc(v); };

    // The end is moved to the nearest whole pixel, and y is recomputed there along the line.
    const int xe1 = nearest(x1);
    double ye = y1 + gradient * (xe1 - x1);
    // The share of the end pixel that the line covers: a start at 2.25 reaches a quarter into
    // pixel 2, which spans 1.5 to 2.5, and an end at 7.25 covers three quarters of pixel 7.
    const double g1 = 1 - fpart(x1 + 0.5);
    const int ye1 = (int)ye;
    const double f1 = fpart(ye);
    double intery = ye + gradient;

    const int xe2 = nearest(x2);
    ye = y2 + gradient * (xe2 - x2);
    const double g2 = fpart(x2 + 0.5);
    const int ye2 = (int)ye;
    const double f2 = fpart(ye);

    // Work area in DC coordinates, widened for the second pixel of each pair.
    const int majorMin = std::min(xe1, xe2), majorEnd = std::max(xe1, xe2) + 1;
    const int minorMin = std::min(ye1, ye2), minorEnd = std::max(ye1, ye2) + 2;
    const CRect area = steep ? CRect(minorMin, majorMin, minorEnd, majorEnd) : CRect(majorMin, minorMin, majorEnd, minorEnd);
    CWorkPass pass(m_dc, area, CWorkPass::Start::Transparent);
    if (!pass.IsReady()) return;
    auto plot = [&](int major, int minor, DWORD element) {
        if (steep)
            pass.Put(minor, major, element);
        else
            pass.Put(major, minor, element);
    };
    // The partly covered end pixels are drawn for solid lines only. A pattern counts its positions
    // from the first pixel after the start.
    if (pattern == 0) {
        plot(xe1, ye1, Premultiplied(clr, g1 * (1 - f1)));
        plot(xe1, ye1 + 1, Premultiplied(clr, g1 * f1));
        plot(xe2, ye2, Premultiplied(clr, g2 * (1 - f2)));
        plot(xe2, ye2 + 1, Premultiplied(clr, g2 * f2));
    }
    int position = 0;
    for (int x = xe1 + 1; x <= xe2 - 1; ++x, ++position, intery += gradient) {
        if (IsPatternPixel(pattern, position)) continue;
        const int ip = (int)intery;
        const double f = intery - ip;
        // The two pixels across the line share its full weight: with f = 0.25 their alphas are 192
        // and 63, together 255, so the line keeps an even strength along its length.
        plot(x, ip, PremultipliedRemainder(clr, f));
        plot(x, ip + 1, Premultiplied(clr, f));
    }
    pass.ComposeOut();
}

namespace {

// The ellipse's premultiplied pixels into a transparent w x h bitmap
// (rows from the bottom).
void RenderEllipse(DWORD* bits, int w, int h, COLORREF clrFill, COLORREF clrBorder, int pattern) {
    auto put = [bits, w, h](int x, int y, DWORD element) {
        if (x >= 0 && x < w && y >= 0 && y < h) bits[(size_t)y * w + x] = element;
    };
    // The centre in pixel indices: a width of 11 gives 5, midway between columns 0 and 10. Both
    // sizes have to be above 1, since the radii are divisors below; DrawEllipse lets only sizes
    // above 2 through.
    const double rx = (w - 1) / 2.0, ry = (h - 1) / 2.0;
    const double R = std::sqrt(rx * rx + ry * ry);

    // The fill comes first and covers whole pixels inside the curve. The border loops then
    // overwrite the edge pixels with their smoothed values.
    if (clrFill != kNoColor) {
        const DWORD element = Opaque(clrFill);
        for (int j = 0; j <= (int)std::floor(2 * ry); ++j) {
            const double t = 1 - ((j - ry) / ry) * ((j - ry) / ry);
            const double half = rx * std::sqrt(std::max(t, 0.0));
            for (int x = (int)std::ceil(rx - half); x <= (int)std::floor(rx + half); ++x)
                put(x, j, element);
        }
    }
    auto outer = [&](double f) { return PremultipliedRemainder(clrBorder, f); };
    auto inner = [&](double f) {
        // Without a fill the inner pixel stays partly transparent. With one it is an opaque mix of
        // both colours: fill 0 and border 200 at f = 0.25 give 50.
        if (clrFill == kNoColor) return Premultiplied(clrBorder, f);
        auto mix = [f](int fc, int bc) { return (int)(fc * (1 - f) + (int)(bc * f)); };
        return MakeElement(mix(GetRValue(clrFill), GetRValue(clrBorder)), mix(GetGValue(clrFill), GetGValue(clrBorder)),
                           mix(GetBValue(clrFill), GetBValue(clrBorder)), 255);
    };
    int position = 0;
    // This loop takes the arcs where the curve is flatter than 45 degrees, one column at a time,
    // and the next takes the steep sides by rows; either one alone would leave gaps. For both
    // radii 5 it runs from column 1 to 9.
    for (int x = (int)std::floor(rx - rx * rx / R); x <= (int)std::ceil(rx + rx * rx / R); ++x) {
        const double t = 1 - ((x - rx) / rx) * ((x - rx) / rx);
        if (t < 0) continue;
        // The upper and lower arcs share one pattern position, and the counter runs on into the
        // row loop.
        if (!CRuzaDrawManager::IsPatternPixel(pattern, position++)) {
            const double e = ry * std::sqrt(t);
            int y = (int)std::ceil(ry + e);
            // f is how far the outer pixel lies beyond the curve: a curve at 8.2 gives pixel 9 and
            // f = 0.8, so pixel 9 gets a fifth of the border colour and pixel 8 four fifths.
            double f = y - (ry + e);
            put(x, y, outer(f));
            put(x, y - 1, inner(f));
            y = (int)std::floor(ry - e);
            f = (ry - e) - y;
            put(x, y, outer(f));
            put(x, y + 1, inner(f));
        }
    }
    for (int y = (int)std::ceil(ry - ry * ry / R); y <= (int)std::floor(ry + ry * ry / R); ++y) {
        const double t = 1 - ((y - ry) / ry) * ((y - ry) / ry);
        if (t < 0) continue;
        if (!CRuzaDrawManager::IsPatternPixel(pattern, position++)) {
            const double e = rx * std::sqrt(t);
            int x = (int)std::floor(rx - e);
            double f = (rx - e) - x;
            put(x, y, outer(f));
            put(x + 1, y, inner(f));
            x = (int)std::ceil(rx + e);
            f = x - (rx + e);
            put(x, y, outer(f));
            put(x - 1, y, inner(f));
        }
    }
}

// The last ellipse drawn, kept with what it was drawn from: the same
// picture is asked for paint after paint (the default image of every item
// without an icon).
struct KeptEllipse {
    CDC mem;
    HBITMAP bitmap = NULL;
    HGDIOBJ old = NULL;
    DWORD* bits = NULL;
    int width = 0, height = 0;
    COLORREF fill = 0, border = 0;
    int pattern = 0;
    BOOL drawn = FALSE;

    KeptEllipse() = default;
    KeptEllipse(const KeptEllipse&) = delete;
    KeptEllipse& operator=(const KeptEllipse&) = delete;
    ~KeptEllipse() { Release(); }

    void Release() {
        // The bitmap is taken out of the DC before it is deleted. The DC is kept for the next
        // bitmap.
        if (old != NULL) ::SelectObject(mem.GetSafeHdc(), old);
        if (bitmap != NULL) ::DeleteObject(bitmap);
        old = NULL;
        bitmap = NULL;
        bits = NULL;
        width = height = 0;
        drawn = FALSE;
    }
    // The picture for these arguments, drawn again unless it is the kept one.
    BOOL Take(int w, int h, COLORREF clrFill, COLORREF clrBorder, int pat) {
        if (drawn && w == width && h == height && clrFill == fill && clrBorder == border && pat == pattern)
            return TRUE;
        // Cleared before any work, so that a failure below cannot leave the old picture marked as
        // valid for the next call.
        drawn = FALSE;
        if (w != width || h != height || bitmap == NULL) {
            Release();
            if (mem.GetSafeHdc() == NULL && !mem.CreateCompatibleDC(NULL)) return FALSE;
            void* raw = NULL;
            bitmap = CRuzaDrawManager::CreateBitmap32(CSize(w, h), &raw);
            if (bitmap == NULL) return FALSE;
            old = ::SelectObject(mem.GetSafeHdc(), bitmap);
            bits = (DWORD*)raw;
            width = w;
            height = h;
        } else {
            // RenderEllipse writes only the pixels of the ellipse, so a reused bitmap has to be
            // emptied first.
            std::fill(bits, bits + (size_t)w * h, 0);
        }
        RenderEllipse(bits, w, h, clrFill, clrBorder, pat);
        fill = clrFill;
        border = clrBorder;
        pattern = pat;
        drawn = TRUE;
        return TRUE;
    }
};

KeptEllipse& LastEllipse() {
    // One instance per thread, so no lock is needed; it is released when the thread ends.
    thread_local KeptEllipse kept;
    return kept;
}

}  // namespace

void CRuzaDrawManager::DrawEllipse(const CRect& rectIn, COLORREF clrFill, COLORREF clrBorder, int pattern) {
    if (clrFill == kNoColor && clrBorder == kNoColor) return;
    // Without a border the edge is still smoothed, in the fill colour.
    if (clrBorder == kNoColor) clrBorder = clrFill;
    CRect rect = rectIn;
    rect.NormalizeRect();
    const int w = rect.Width(), h = rect.Height();
    if (w <= 2 || h <= 2) return;
    KeptEllipse& kept = LastEllipse();
    if (!kept.Take(w, h, clrFill, clrBorder, pattern)) return;
    // The kept bitmap is only read here, so the next call can use it again.
    CWorkPass::ComposeOver(m_dc, rect, kept.mem, kept.bits);
}

template <class Paint>
void CRuzaDrawManager::PaintTransparentPass(const CRect& rectIn, Paint paint) {
    CRect rect = rectIn;
    rect.NormalizeRect();
    const int w = rect.Width(), h = rect.Height();
    if (w == 0 || h == 0) return;
    CWorkPass pass(m_dc, rect, CWorkPass::Start::Transparent);
    if (!pass.IsReady()) return;
    // The callback runs only with a ready pass and must itself call CopyOut or ComposeOut; nothing
    // is drawn on the DC otherwise.
    paint(pass, w, h);
}

void CRuzaDrawManager::DrawRect(const CRect& rectIn, COLORREF clrFill, COLORREF clrBorder) {
    if (clrFill == kNoColor && clrBorder == kNoColor) return;
    PaintTransparentPass(rectIn, [&](CWorkPass& pass, int w, int h) {
        const DWORD interior = clrFill != kNoColor ? Opaque(clrFill) : 0;
        DWORD* bits = pass.Bits();
        if (clrBorder != kNoColor) {
            const DWORD frame = Opaque(clrBorder);
            std::fill(bits, bits + w, frame);
            if (h > 1) std::fill(bits + (size_t)(h - 1) * w, bits + (size_t)h * w, frame);
            // The first and last memory rows are complete by now. The width tests keep a rectangle
            // one or two pixels wide from writing beyond its row; without a fill the interior
            // value is 0 and stays transparent.
            for (int y = 1; y < h - 1; ++y) {
                DWORD* row = bits + (size_t)y * w;
                row[0] = frame;
                if (w > 1) row[w - 1] = frame;
                if (w > 2) std::fill(row + 1, row + w - 1, interior);
            }
        } else {
            std::fill(bits, bits + (size_t)w * h, interior);
        }
        // With a fill every pixel is opaque and a plain copy is enough. A bare frame has to be
        // composed, or its empty interior would overwrite the DC with black.
        if (clrFill != kNoColor)
            pass.CopyOut();
        else
            pass.ComposeOut();
    });
}

void CRuzaDrawManager::DrawFocusRect(const CRect& rectIn, COLORREF clr) {
    PaintTransparentPass(rectIn, [&](CWorkPass& pass, int w, int h) {
        const DWORD dot = Opaque(clr);
        DWORD* bits = pass.Bits();
        // Dots go on the odd columns of the bottom row, which is then copied to the top one: a
        // width of 7 has them at 1, 3 and 5.
        for (int x = 1; x < w; x += 2) bits[x] = dot;
        // With a height of 1 source and target would be the same row, which std::copy does not
        // allow.
        if (h > 1) std::copy(bits, bits + w, bits + (size_t)(h - 1) * w);
        // The odd rows between carry the two side dots; the even ones stay empty.
        for (int y = 1; y < h - 1; y += 2) {
            DWORD* row = bits + (size_t)y * w;
            row[0] = dot;
            if (w > 1) row[w - 1] = dot;
        }
        pass.ComposeOut();
    });
}

// ---------------------------------------------------------------- bitmaps
namespace {
HBITMAP CreateDib(const CSize& size, void** bits, WORD bitCount) {
    // Cleared first, so that the caller never sees a stale pointer after a failure.
    if (bits != NULL) *bits = NULL;
    // A negative height is accepted and gives a top-down bitmap; a positive one is stored
    // bottom-up.
    if (size.cx <= 0 || size.cy == 0) return NULL;
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bi.bmiHeader.biWidth = size.cx;
    bi.bmiHeader.biHeight = size.cy;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = bitCount;
    bi.bmiHeader.biCompression = BI_RGB;
    bi.bmiHeader.biSizeImage = bitCount == 32 ? size.cx * std::abs(size.cy) : 0;
    void* pixels = NULL;
    HBITMAP bitmap = ::CreateDIBSection(NULL, &bi, DIB_RGB_COLORS, &pixels, NULL, 0);
    if (bitmap != NULL && bits != NULL) *bits = pixels;
    return bitmap;
}

// The 32-bit pixels of a DIB section and the part of the rectangle (rows
// from the top) inside it; NULL when there is nothing to change.
DWORD* DibRows(HBITMAP bitmap, CRect rect, CRect& inside, int& width, int& height, BOOL& bottomUp) {
    // The outputs are meaningful only when the result is not NULL. A bitmap that is not a 32-bit
    // DIB section is passed over without an error.
    if (bitmap == NULL || rect.IsRectEmpty()) return NULL;
    DIBSECTION ds{};
    if (::GetObject(bitmap, sizeof(ds), &ds) != (int)sizeof(ds) || ds.dsBm.bmBits == NULL ||
        ds.dsBm.bmBitsPixel != 32)
        return NULL;
    width = ds.dsBm.bmWidth;
    height = std::abs(ds.dsBm.bmHeight);
    bottomUp = ds.dsBmih.biHeight > 0;
    if (!inside.IntersectRect(&rect, CRect(0, 0, width, height))) return NULL;
    return (DWORD*)ds.dsBm.bmBits;
}

template <class Fn>
void ForEachPixelOf(HBITMAP bitmap, const CRect& rect, Fn fn) {
    CRect inside;
    int width = 0, height = 0;
    BOOL bottomUp = FALSE;
    DWORD* bits = DibRows(bitmap, rect, inside, width, height, bottomUp);
    if (bits == NULL) return;
    for (int y = inside.top; y < inside.bottom; ++y) {
        // y counts from the top in either case, and this picks the matching memory row. The
        // callback gets a reference and edits the pixel in place.
        DWORD* row = bits + (size_t)(bottomUp ? height - 1 - y : y) * width;
        for (int x = inside.left; x < inside.right; ++x) fn(row[x]);
    }
}
}  // namespace

HBITMAP CRuzaDrawManager::CreateBitmap32(const CSize& size, void** bits) { return CreateDib(size, bits, 32); }

// Rows of 24-bit pixels are padded to a multiple of 4 bytes: a width of 10 takes 32 bytes rather
// than 30, which code walking the bits has to allow for.
HBITMAP CRuzaDrawManager::CreateBitmap24(const CSize& size, void** bits) { return CreateDib(size, bits, 24); }

HBITMAP CRuzaDrawManager::ConvertBitmapTo32(HBITMAP source, COLORREF clrTransparent) {
    if (source == NULL) return NULL;
    BITMAP bm{};
    // Only a DIB section reports its bits, so other bitmaps are refused. The source stays with the
    // caller, who also has to delete the returned copy.
    if (::GetObject(source, sizeof(bm), &bm) == 0 || bm.bmBits == NULL) return NULL;
    void* raw = NULL;
    HBITMAP copy = CreateBitmap32(CSize(bm.bmWidth, bm.bmHeight), &raw);
    if (copy == NULL) return NULL;
    DWORD* bits = (DWORD*)raw;
    const size_t count = (size_t)bm.bmWidth * std::abs(bm.bmHeight);
    // Pixels that already have 32 bits are taken over as they are, alpha included, and the
    // transparent colour is not applied.
    if (bm.bmBitsPixel == 32) {
        std::memcpy(bits, bm.bmBits, count * 4);
        return copy;
    }
    {
        // The inner block ends the memory DCs before the pixels are edited, with both bitmaps
        // selected out and the batched blit flushed.
        CDC src, dst;
        src.CreateCompatibleDC(NULL);
        dst.CreateCompatibleDC(NULL);
        HGDIOBJ oldSrc = ::SelectObject(src.GetSafeHdc(), source);
        HGDIOBJ oldDst = ::SelectObject(dst.GetSafeHdc(), copy);
        dst.BitBlt(0, 0, bm.bmWidth, std::abs(bm.bmHeight), &src, 0, 0, SRCCOPY);
        ::SelectObject(src.GetSafeHdc(), oldSrc);
        ::SelectObject(dst.GetSafeHdc(), oldDst);
        ::GdiFlush();
    }
    // The blit leaves no usable alpha, so it is set here: pixels of the transparent colour become
    // 0 and the rest opaque.
    const DWORD key = ToElement(clrTransparent) & 0xFFFFFF;
    for (size_t i = 0; i < count; ++i) {
        if (clrTransparent != kNoColor && (bits[i] & 0xFFFFFF) == key)
            bits[i] = 0;
        else
            bits[i] |= 0xFF000000;
    }
    return copy;
}

void CRuzaDrawManager::BlitWithAlpha(CDC* dest, const CRect& destRect, CDC* source, const CRect& sourceRect,
                                     BYTE alpha) {
    // The source has to be premultiplied, because AC_SRC_ALPHA uses its colours as they stand. The
    // fallbacks below are plain copies in which alpha plays no part.
    if (CRuzaToolBarImages::ALPHABLENDPROC alphaBlend = UsableAlphaBlend()) {
        BLENDFUNCTION bf{AC_SRC_OVER, 0, alpha, AC_SRC_ALPHA};
        alphaBlend(dest->GetSafeHdc(), destRect.left, destRect.top, destRect.Width(), destRect.Height(),
                   source->GetSafeHdc(), sourceRect.left, sourceRect.top, sourceRect.Width(), sourceRect.Height(), bf);
    } else if (destRect.Width() == sourceRect.Width() && destRect.Height() == sourceRect.Height()) {
        dest->BitBlt(destRect.left, destRect.top, destRect.Width(), destRect.Height(), source, sourceRect.left,
                     sourceRect.top, SRCCOPY);
    } else {
        dest->StretchBlt(destRect.left, destRect.top, destRect.Width(), destRect.Height(), source, sourceRect.left,
                         sourceRect.top, sourceRect.Width(), sourceRect.Height(), SRCCOPY);
    }
}

void CRuzaDrawManager::SetBitmapAlpha(const CRect& rect, HBITMAP bitmap, BYTE alpha) {
    const DWORD bits = (DWORD)alpha << 24;
    // Replaces the alpha and leaves the colours as they are; they are not multiplied by it.
    ForEachPixelOf(bitmap, rect, [bits](DWORD& e) { e = (e & 0x00FFFFFF) | bits; });
}

void CRuzaDrawManager::ClearBitmapColor(const CRect& rect, HBITMAP bitmap, COLORREF clr) {
    const DWORD key = ToElement(clr) & 0xFFFFFF;
    ForEachPixelOf(bitmap, rect, [key](DWORD& e) {
        // Alpha is left out of the comparison, and a match clears the whole pixel to transparent.
        if ((e & 0xFFFFFF) == key) e = 0;
    });
}

// ---------------------------------------------------------------- colour arithmetic
COLORREF CRuzaDrawManager::ScaleColor(COLORREF clr, int percent) {
    // The division truncates and the result is capped: 150 percent of 200 gives 255.
    auto scale = [percent](int c) { return ClampByte(percent * c / 100); };
    return RGB(scale(GetRValue(clr)), scale(GetGValue(clr)), scale(GetBValue(clr)));
}

COLORREF CRuzaDrawManager::ScaleColorChannels(COLORREF clr, double fr, double fg, double fb) {
    return RGB(ScaleChannel(GetRValue(clr), fr), ScaleChannel(GetGValue(clr), fg),
               ScaleChannel(GetBValue(clr), fb));
}

int CRuzaDrawManager::ScaleChannel(int channel, double factor) {
    // A zero channel cannot grow by multiplication, so for factors above 1 it gets the excess as a
    // share of 255: 1.2 turns 0 into 51. Other values are scaled and rounded.
    int v = channel == 0 && factor > 1 ? (int)((factor - 1) * 255 + 0.5) : (int)(channel * factor + 0.5);
    return ClampByte(v);
}

COLORREF CRuzaDrawManager::MixColors(COLORREF clrA, COLORREF clrB, int percentOfA) {
    // 25 percent of 200 with 75 percent of 100 gives 125. Percentages outside 0..100 run past one
    // of the colours and are clamped per channel.
    auto mix = [percentOfA](int x, int y) { return ClampByte((x * percentOfA + y * (100 - percentOfA)) / 100); };
    return RGB(mix(GetRValue(clrA), GetRValue(clrB)), mix(GetGValue(clrA), GetGValue(clrB)), mix(GetBValue(clrA),
               GetBValue(clrB)));
}

COLORREF CRuzaDrawManager::InterpolateColor(COLORREF clrFrom, COLORREF clrTo, double t) {
    auto lerp = [t](int f, int k) {
        // A t outside 0..1 is extrapolated and then clamped; within the range the fraction is cut
        // off, so halfway from 0 to 255 is 127.
        const double v = f + t * (k - f);
        return v > 255 ? 255 : (v < 0 ? 0 : (int)v);
    };
    return RGB(lerp(GetRValue(clrFrom), GetRValue(clrTo)), lerp(GetGValue(clrFrom), GetGValue(clrTo)),
               lerp(GetBValue(clrFrom), GetBValue(clrTo)));
}

void CRuzaDrawManager::RGBToHLS(COLORREF clr, double* hue, double* saturation, double* lightness) {
    const double r = GetRValue(clr) / 255.0, g = GetGValue(clr) / 255.0, b = GetBValue(clr) / 255.0;
    const double mx = std::max({r, g, b}), mn = std::min({r, g, b});
    const double L = (mx + mn) / 2;
    double S = 0, Hue = 0;
    if (mx != mn) {
        const double d = mx - mn;
        // The divisor is the widest spread possible at this lightness, so a fully saturated colour
        // gives 1 on both sides of 0.5. Greys skip this block and keep hue and saturation at 0.
        S = L < 0.5 ? d / (mx + mn) : d / (2 - mx - mn);
        Hue = HueSector(r, g, b, mx, d) / 6;
        // Reds that lean towards blue come out negative and are moved up by one turn, which keeps
        // the hue in 0..1.
        if (Hue < 0) Hue += 1;
    }
    if (hue != NULL) *hue = Hue;
    if (saturation != NULL) *saturation = S;
    if (lightness != NULL) *lightness = L;
}

double CRuzaDrawManager::HueToRGB(double m1, double m2, double hue) {
    // The caller passes a hue shifted by a third either way, so a single wrap is enough.
    if (hue < 0) hue += 1;
    if (hue > 1) hue -= 1;
    // One channel around the hue circle: it rises from m1 to m2 in the first sixth, holds until
    // one half, falls back by two thirds and stays at m1.
    if (6 * hue < 1) return m1 + (m2 - m1) * hue * 6;
    if (2 * hue < 1) return m2;
    if (3 * hue < 2) return m1 + (m2 - m1) * (2.0 / 3 - hue) * 6;
    return m1;
}

COLORREF CRuzaDrawManager::HLSToRGB(double hue, double lightness, double saturation) {
    auto byte = [](double v) { return ClampByte((int)(v * 255)); };
    if (saturation == 0) return RGB(byte(lightness), byte(lightness), byte(lightness));
    // m2 and m1 are the largest and smallest channel; their mean is the lightness. Lightness 0.5
    // with saturation 1 gives 1 and 0. The channels are read from one curve, a third of a turn
    // apart.
    const double m2 = lightness <= 0.5 ? lightness * (1 + saturation) : lightness + saturation - lightness * saturation;
    const double m1 = 2 * lightness - m2;
    return RGB(byte(HueToRGB(m1, m2, hue + 1.0 / 3)), byte(HueToRGB(m1, m2, hue)), byte(HueToRGB(m1, m2, hue - 1.0 / 3)));
}

BYTE CRuzaDrawManager::HueToRGBDegrees(float m1, float m2, float hue) {
    if (hue > 360)
        hue -= 360;
    else if (hue < 0)
        hue += 360;
    float v;
    // The same curve as HueToRGB with the hue in degrees and single precision: its corners lie at
    // 60, 180 and 240.
    if (hue < 60)
        v = m1 + (m2 - m1) * hue / 60;
    else if (hue < 180)
        v = m2;
    else if (hue < 240)
        v = m1 + (m2 - m1) * (240 - hue) / 60;
    else
        v = m1;
    return (BYTE)ClampByte((int)(v * 255));
}

COLORREF CRuzaDrawManager::HLSToRGBDegrees(double hue, double lightness, double saturation) {
    const float L = (float)lightness, S = (float)saturation, H = (float)hue;
    if (S == 0) {
        const int grey = ClampByte((int)(L * 255));
        return RGB(grey, grey, grey);
    }
    const float m2 = L <= 0.5f ? L * (1 + S) : L + S - L * S;
    const float m1 = 2 * L - m2;
    return RGB(HueToRGBDegrees(m1, m2, H + 120), HueToRGBDegrees(m1, m2, H), HueToRGBDegrees(m1, m2, H - 120));
}

void CRuzaDrawManager::RGBToHSV(COLORREF clr, double* hue, double* saturation, double* value) {
    const double r = GetRValue(clr) / 255.0, g = GetGValue(clr) / 255.0, b = GetBValue(clr) / 255.0;
    const double mx = std::max({r, g, b}), mn = std::min({r, g, b});
    // Black keeps hue -1 and other greys get 60. Both have saturation 0, for which HSVToRGB does
    // not look at the hue.
    double H = -1, S = 0;
    if (mx != 0) {
        const double d = mx - mn;
        S = d / mx;
        if (d == 0) {
            H = 60;
        } else {
            H = 60 * HueSector(r, g, b, mx, d);
            if (H < 0) H += 360;
        }
    }
    if (hue != NULL) *hue = H;
    if (saturation != NULL) *saturation = S;
    if (value != NULL) *value = mx;
}

COLORREF CRuzaDrawManager::HSVToRGB(double hue, double saturation, double value) {
    // Rounds to the nearest value, where the HLS conversions truncate.
    auto byte = [](double v) { return ClampByte((int)(v * 255 + 0.5)); };
    if (saturation == 0) return RGB(byte(value), byte(value), byte(value));
    const double h = hue / 60;
    // The whole part picks one of six sectors and f is the position inside it. Hue 90 gives sector
    // 1 and f = 0.5: green is at full value, blue at its lowest and red halfway between.
    const int i = (int)std::floor(h);
    const double f = h - i;
    const double p = value * (1 - saturation), q = value * (1 - saturation * f),
                 t = value * (1 - saturation * (1 - f));
    double r, g, b;
    switch (i) {
    case 0: r = value, g = t, b = p; break;
    case 1: r = q, g = value, b = p; break;
    case 2: r = p, g = value, b = t; break;
    case 3: r = p, g = q, b = value; break;
    case 4: r = t, g = p, b = value; break;
    // Covers sector 5, from 300 degrees up to 360.
    default: r = value, g = p, b = q; break;
    }
    return RGB(byte(r), byte(g), byte(b));
}

COLORREF CRuzaDrawManager::MixColorsWeighted(COLORREF clrA, COLORREF clrB, double lightnessFactor, int weightA,
                                             int weightB) {
    const int total = weightA + weightB;
    // Guards the divisions by the total below.
    if (total == 0) return RGB(0, 0, 0);
    auto mean = [&](int x, int y) { return ClampByte((weightA * x + weightB * y) / total); };
    const COLORREF clrMean = RGB(mean(GetRValue(clrA), GetRValue(clrB)), mean(GetGValue(clrA), GetGValue(clrB)),
                           mean(GetBValue(clrA), GetBValue(clrB)));
    double hm, sm, vm, hb, sb, vb;
    RGBToHSV(clrMean, &hm, &sm, &vm);
    RGBToHSV(clrB, &hb, &sb, &vb);
    // The hue comes from the weighted mean colour and the brightness from clrB alone. The
    // saturation is weighted once more between the two, which draws the result further towards
    // clrB.
    COLORREF clrResult = HSVToRGB(hm, (weightA * sm + weightB * sb) / total, vb);
    // A factor of 1 skips the trip through HLS, which would cost some precision by truncating.
    if (lightnessFactor != 1.0) {
        double h, s, l;
        RGBToHLS(clrResult, &h, &s, &l);
        clrResult = HLSToRGB(h, std::min(l * lightnessFactor, 1.0), s);
    }
    return clrResult;
}

double CRuzaDrawManager::FractionalPart(double x) {
    // The truncated part of a negative number is negative, so it is lifted by one: -0.25 gives
    // 0.75.
    double f = x - std::trunc(x);
    return f < 0 ? f + 1 : f;
}

BOOL CRuzaDrawManager::IsDarkColor(COLORREF clr) {
    if (clr == 0) return TRUE;
    double h, s, l;
    RGBToHLS(clr, &h, &s, &l);
    // Uses HLS lightness, the mean of the largest and smallest channel, so pure blue counts as 0.5
    // and is neither dark here nor light in IsLightColor.
    return l < 0.3;
}

BOOL CRuzaDrawManager::IsLightColor(COLORREF clr) {
    if (clr == 0) return FALSE;
    double h, s, l;
    RGBToHLS(clr, &h, &s, &l);
    return l >= 0.7;
}

double CRuzaDrawManager::Lightness(COLORREF clr) {
    // A weighted brightness in 0..255, unlike the 0..1 lightness of HLS. The weights add up to
    // 1000, so white gives 255 while pure blue gives only about 29.
    return (GetRValue(clr) * 299 + GetGValue(clr) * 587 + GetBValue(clr) * 114) / 1000.0;
}

COLORREF CRuzaDrawManager::TextOnFill(COLORREF fill, double darkBelow) {
    // The threshold is on the 0..255 scale of Lightness.
    return Lightness(fill) < darkBelow ? RGB(255, 255, 255) : RGB(0, 0, 0);
}

COLORREF CRuzaDrawManager::TextOnFillChannels(COLORREF fill, int darkChannel) {
    // Black text needs all three channels above the limit; a single one at or below it is enough
    // for white.
    return AllChannelsAbove(fill, darkChannel) ? RGB(0, 0, 0) : RGB(255, 255, 255);
}

BOOL CRuzaDrawManager::AllChannelsAbove(COLORREF clr, int channel) {
    return GetRValue(clr) > channel && GetGValue(clr) > channel && GetBValue(clr) > channel;
}

COLORREF CRuzaDrawManager::MakeLighter(COLORREF clr, double factor) {
    if (clr == 0 && factor == 0.1) return RGB(50, 50, 50);
    double h, s, l;
    RGBToHLS(clr, &h, &s, &l);
    // Scaling cannot lighten black, whose lightness is 0, so near-black becomes a grey taken from
    // the factor itself: 0.2 gives 51.
    if (h < 0.01 && s < 0.01 && l < 0.01) {
        const int v = ClampByte((int)std::floor(factor * 255 + 0.5));
        return RGB(v, v, v);
    }
    const double f = factor + 1;
    // Saturation rises along with lightness, and both are capped at 1: a factor of 0.2 multiplies
    // each by 1.2.
    return HLSToRGB(h, std::min(l * f, 1.0), std::min(s * f, 1.0));
}

COLORREF CRuzaDrawManager::MakeDarker(COLORREF clr, double factor) {
    // Factors above 1 stop at 0, which gives black. Saturation is lowered along with lightness.
    const double f = std::max(1 - factor, 0.0);
    double h, s, l;
    RGBToHLS(clr, &h, &s, &l);
    return HLSToRGB(h, std::min(l * f, 1.0), std::min(s * f, 1.0));
}
