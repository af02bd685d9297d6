// Fonts and text on device contexts: CreateFont, TextOut/ExtTextOut,
// DrawText, the measuring functions, text metrics and font enumeration.
#include "bidi_line.h"
#include "drawtext_layout.h"
#include "font_engine.h"
#include "gdi_internal.h"
#include "raster.h"
#include "gdi/text.h"
#include "gdi/printers.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <cwchar>
#include <map>
#include <optional>
#include <utility>

namespace tgdi {
// What the text engine keeps for a font object: its realization at the
// scale of the DC it was last used on.
struct FontRealization {
    // Shared ownership matters here: FontOf hands out copies of this pointer, so a caller still
    // drawing keeps its font alive when the slot is replaced for a DC of another scale.
    std::shared_ptr<tav::text::RealFont> font;
    // 0 stands for an unscaled DC; otherwise it is the device height plus one, so a font scaled to
    // height 0 still differs from an unscaled one.
    int scaleKey = 0;
};
}  // namespace tgdi

namespace {

using tav::text::RealFont;

// Carries over the fields the engine's spec takes from the LOGFONTW. lfOrientation is not among
// them: rotation comes from lfEscapement alone.
tav::text::FontSpec SpecOf(const LOGFONTW& lf) {
    tav::text::FontSpec s;
    s.height = lf.lfHeight;
    s.width = lf.lfWidth;
    s.escapement = lf.lfEscapement;
    s.weight = lf.lfWeight;
    s.italic = lf.lfItalic != 0;
    s.underline = lf.lfUnderline != 0;
    s.strikeOut = lf.lfStrikeOut != 0;
    s.charSet = lf.lfCharSet;
    s.quality = lf.lfQuality;
    s.pitchAndFamily = lf.lfPitchAndFamily;
    // The scan stops at LF_FACESIZE, so a face name that fills the array without a terminator is
    // still read within bounds.
    size_t n = 0;
    while (n < LF_FACESIZE && lf.lfFaceName[n]) ++n;
    s.face.assign(lf.lfFaceName, n);
    return s;
}

// The realized font of the DC's selected font (the system font when none).
std::shared_ptr<RealFont> FontOf(tgdi::DC* dc) {
    // With no DC, or no font object behind the DC's handle, f is null and the system font's
    // description is used instead.
    tgdi::Font* f = dc ? tgdi::As<tgdi::Font>(dc->st.font, OBJ_FONT) : nullptr;
    LOGFONTW lf = f ? f->lf : tgdi::StockFontLogFont(SYSTEM_FONT);
    // Heights are logical units: scaled to the device when the mapping
    // mode scales.
    int key = 0;
    // The limits are applied before scaling. They also keep the negations below from meeting the
    // most negative LONG, which has no positive counterpart.
    lf.lfHeight = std::clamp<LONG>(lf.lfHeight, -16384, 16384);
    lf.lfWidth = std::clamp<LONG>(lf.lfWidth, -16384, 16384);
    if (dc && !dc->IsIdentityScale()) {
        // Only the magnitude is scaled and the sign is put back afterwards, because a flipped axis
        // can make ScaleY negative while the sign of lfHeight has its own meaning (negative:
        // character height, positive: cell height). For lfHeight -12, if ScaleY(12) gives -24,
        // then h is 24, the key 25 and the new height -24.
        int h = dc->ScaleY(lf.lfHeight < 0 ? -lf.lfHeight : lf.lfHeight);
        h = h < 0 ? -h : h;
        key = h + 1;
        lf.lfHeight = lf.lfHeight < 0 ? -h : h;
        int w = dc->ScaleX(lf.lfWidth);
        lf.lfWidth = w < 0 ? -w : w;
    }
    if (f) {
        // One realization is kept per font object. A font used in turn on DCs with different keys
        // is realized again at each switch, while repeated use at one scale costs only this
        // comparison.
        if (!f->realized || f->realized->scaleKey != key) {
            auto r = std::make_shared<tgdi::FontRealization>();
            r->font = tav::text::Realize(SpecOf(lf));
            r->scaleKey = key;
            f->realized = r;
        }
        return f->realized->font;
    }
    // Without a font object there is nowhere to keep the result, so the spec goes to Realize on
    // each call.
    return tav::text::Realize(SpecOf(lf));
}

// Feeds character widths to the line layout. It keeps a plain pointer to the font, so the shared
// pointer from FontOf must outlive it, as the local in DrawTextExW does.
struct DcMeasure : tav::text::TextMeasure {
    RealFont* font;
    int extra;
    DcMeasure(RealFont* f, int charExtra) : font(f), extra(charExtra) {
        const auto& m = f->Metrics();
        height = m.height;
        externalLeading = m.externalLeading;
        aveCharWidth = m.aveCharWidth;
    }
    // The DC's extra character spacing is part of each advance, so measured line widths agree with
    // the positions used for drawing.
    int Advance(wchar_t ch) override { return font->Advance(ch) + extra; }
    // Characters of shaped text are measured by their cells in the shaped
    // line, so that lines break where the drawn widths end.
    int AdvanceAt(int src, wchar_t ch) override {
        // The shaped width is used only if the index lies in the shaped text, the character there
        // is the one asked about, and it was given a cell. A character the layout put in itself,
        // or one marked -1, falls back to its plain advance.
        if (src >= 0 && src < (int)shaped.size() && shapedText[src] == ch && shaped[src] >= 0) return shaped[src];
        return Advance(ch);
    }
    // The text's characters measured by their cells in its laid-out line.
    void Shape(const wchar_t* text, int n, tav::text::BidiLine laid) {
        // The text is borrowed, not copied. It must stay unchanged as long as AdvanceAt and
        // IsShapedText are used, which is why DrawTextExW rewrites the caller's buffer only after
        // the lines are shaped.
        shapedText = text;
        line = std::move(laid);
        // Control characters below 0x20, tabs among them, keep the -1 and are measured by their
        // plain advance; the others get the width of their cell.
        shaped.assign((size_t)n, -1);
        for (int i = 0; i < n; ++i)
            if (text[i] >= 0x20) shaped[i] = line.right[i] - line.left[i];
    }
    // Whether the characters are the whole shaped text, laid out in `line`.
    bool IsShapedText(const std::wstring& chars) const {
        // Compares contents, not pointers, because the layout holds its lines as strings of its
        // own. It is false until Shape has been called, and also when the layout dropped or
        // replaced a character.
        return shapedText && chars.size() == shaped.size() && std::equal(chars.begin(), chars.end(), shapedText);
    }
    const wchar_t* shapedText = nullptr;
    std::vector<int> shaped;  // per input character; -1 where not shaped
    tav::text::BidiLine line;
};

// Whether text on the DC reads right to left: the caller's flag, the DC's
// text alignment, or a mirrored layout unless the text starts with a
// left-to-right letter (a mirrored window's English text keeps its order).
bool RightToLeftParagraph(tgdi::DC* dc, bool asked, const wchar_t* text, int n) {
    return asked || (dc->st.textAlign & TA_RTLREADING) || (dc->Mirrored() && !tav::text::StartsLeftToRight(text, n));
}

// A negative count means the text ends at its terminator. Null text has length 0 whatever the
// count, so callers need no separate check before looping.
int TextLength(LPCWSTR text, int count) {
    if (!text) return 0;
    return count < 0 ? (int)wcslen(text) : count;
}

// Offsets in the font's own frame turned into device offsets.
struct Rotation {
    // The angle in tenths of a degree, counterclockwise: 900 is a quarter turn that makes text run
    // upwards.
    int esc = 0;
    double c = 1, s = 0;
    explicit Rotation(int escapement) : esc(escapement) {
        double a = esc * M_PI / 1800.0;
        // Quarter turns get exact values, because cos and sin of a rounded multiple of pi leave
        // tiny remainders.
        c = esc == 0 ? 1 : esc == 900 ? 0 : esc == 1800 ? -1 : esc == 2700 ? 0 : std::cos(a);
        s = esc == 0 ? 0 : esc == 900 ? 1 : esc == 1800 ? 0 : esc == 2700 ? -1 : std::sin(a);
    }
    POINT Apply(int dx, int dy) const {
        if (esc == 0) return POINT{dx, dy};
        // Device y grows downwards, hence the minus on the sine term. At 900, c is 0 and s is 1,
        // so (10, 0) along the baseline becomes (0, -10), straight up, and (0, 5) becomes (5, 0).
        return POINT{(LONG)std::lround(dx * c + dy * s), (LONG)std::lround(-dx * s + dy * c)};
    }
};

RECT LogicalToDeviceRect(tgdi::DC* dc, const RECT& r) {
    POINT a = dc->ToDevice(r.left, r.top), b = dc->ToDevice(r.right, r.bottom);
    // A mapping may flip either axis, so the corners are sorted again; clipping and filling need
    // left <= right and top <= bottom.
    RECT d{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
    return d;
}

// Where an underline starts below the baseline: the font's position kept
// inside the descent.
int UnderlineOffset(const tav::text::FontMetrics& m) {
    // With underlinePos 3, size 2 and descent 3, the bar would start at 2 and end at 4, below the
    // descent, so it moves up to 1. The final max keeps at least one pixel between baseline and
    // bar, even where the bar is then too thick for the descent.
    int off = m.underlinePos - m.underlineSize / 2;
    if (off + m.underlineSize > m.descent) off = m.descent - m.underlineSize;
    return std::max(1, off);
}

// A bar of the given size in the font's frame (pen origin on the baseline)
// blended in the colour: underlines, strike-outs, the opaque background.
void DrawBar(tgdi::DC* dc, POINT originDev, const Rotation& rot, int x, int y, int w, int h, COLORREF color,
             const RECT* clipDev) {
    // Empty text has no width, so it gets neither background nor underline.
    if (w <= 0 || h <= 0) return;
    // At multiples of 90 degrees the bar is still an upright rectangle and can be filled directly.
    // The turn may swap its corners, so the edges are sorted again from two opposite ones.
    if (rot.esc % 900 == 0) {
        POINT a = rot.Apply(x, y), b = rot.Apply(x + w, y + h);
        RECT r{originDev.x + std::min(a.x, b.x), originDev.y + std::min(a.y, b.y), originDev.x + std::max(a.x, b.x),
               originDev.y + std::max(a.y, b.y)};
        // IntersectRect returns false for an empty overlap, and then there is nothing to fill.
        if (clipDev && !IntersectRect(&r, &r, clipDev)) return;
        tgdi::FillDeviceRect(dc, r, color);
        return;
    }
    // At other angles the bar is treated as a solid glyph: a fully covered mask is rotated and
    // blended, which takes it through the same path as rotated letters.
    tav::text::Glyph g;
    g.left = x;
    g.top = y;
    g.width = w;
    g.height = h;
    g.mask.assign((size_t)w * h, 255);
    tav::text::Glyph r = tav::text::RotateGlyph(g, rot.esc);
    tgdi::BlendCoverageDevice(dc, originDev.x + r.left, originDev.y + r.top, r.mask.data(), r.width, r.height, r.width,
                              color, clipDev);
}

// Draws a run of characters whose pen positions (from the start of the run,
// along the baseline) are given, or the glyphs of a line in visual order
// when `bidi` is given. `ref` is the logical reference point of the run's
// cell top-left in the font's frame; `clipDev` an extra clip.
void DrawRun(tgdi::DC* dc, RealFont& font, POINT refDev, const wchar_t* s, int n, const int* pos, int width,
             bool glyphs, const std::vector<std::pair<int, int>>* underlines, const RECT* clipDev, bool opaque,
             const tav::text::BidiLine* bidi = nullptr) {
    const auto& m = font.Metrics();
    Rotation rot(font.Escapement());
    COLORREF text = dc->st.textColor;
    // The background covers the whole cell and has to go down first, or it would hide the glyphs.
    if (opaque) DrawBar(dc, refDev, rot, 0, 0, width, m.height, dc->st.bkColor, clipDev);
    if (glyphs) {
        {
            // The blender lives only in this inner scope, so it is gone before the bars below draw
            // on the same DC.
            tgdi::CoverageBlender blender(dc, text, clipDev);
            auto blend = [&](const tav::text::Glyph& g, int x, int y) {
                // Characters without ink, such as a space, have an empty mask; they only take up
                // room.
                if (g.mask.empty()) return;
                // Only the pen point is rotated here. The glyph's own left and top are added
                // unrotated, since the glyph comes from a font already realized with the
                // escapement.
                POINT o = rot.Apply(x, m.ascent + y);
                blender.Blend(refDev.x + o.x + g.left, refDev.y + o.y + g.top, g.mask.data(), g.width, g.height,
                              g.width);
            };
            if (bidi) {
                // A shaped line carries its own glyphs and places, so s, n and pos are not read in
                // this case.
                for (const tav::text::ShapedGlyph& g : bidi->glyphs) blend(*g.glyph, g.x, g.y);
            } else {
                for (int i = 0; i < n; ++i) blend(font.Get(s[i]), pos[i], 0);
            }
        }
        // These bars come from the font's own attributes and run the full width; the list further
        // down holds the underlines of single marked characters.
        if (m.underlined) DrawBar(dc, refDev, rot, 0, m.ascent + UnderlineOffset(m), width, m.underlineSize, text, clipDev);
        if (m.struckOut)
            DrawBar(dc, refDev, rot, 0, m.ascent - m.strikeoutPos, width, m.strikeoutSize, text, clipDev);
    }
    // This stands outside the glyphs test because DT_PREFIXONLY draws the mark underlines without
    // any letters.
    if (underlines)
        for (auto& u : *underlines)
            DrawBar(dc, refDev, rot, u.first, m.ascent + UnderlineOffset(m), u.second, m.underlineSize, text, clipDev);
}

}  // namespace

// ---------------------------------------------------------------- creation

HFONT CreateFontIndirectW(const LOGFONTW* lf) {
    if (!lf) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    // Only the description is stored. The font is realized by FontOf on first use, because its
    // size depends on the scale of the DC.
    auto* f = new tgdi::Font();
    f->type = OBJ_FONT;
    f->lf = *lf;
    // The caller's array may lack a terminator, so the last slot is forced to zero in the copy.
    f->lf.lfFaceName[LF_FACESIZE - 1] = 0;
    tgdi::Register(f);
    return (HFONT)f;
}

HFONT CreateFontW(int height, int width, int escapement, int orientation, int weight, DWORD italic, DWORD underline,
                  DWORD strikeOut, DWORD charSet, DWORD outPrecision, DWORD clipPrecision, DWORD quality,
                  DWORD pitchAndFamily, LPCWSTR face) {
    LOGFONTW lf{};
    lf.lfHeight = height;
    lf.lfWidth = width;
    lf.lfEscapement = escapement;
    lf.lfOrientation = orientation;
    lf.lfWeight = weight;
    lf.lfItalic = (BYTE)italic;
    lf.lfUnderline = (BYTE)underline;
    lf.lfStrikeOut = (BYTE)strikeOut;
    lf.lfCharSet = (BYTE)charSet;
    lf.lfOutPrecision = (BYTE)outPrecision;
    lf.lfClipPrecision = (BYTE)clipPrecision;
    lf.lfQuality = (BYTE)quality;
    lf.lfPitchAndFamily = (BYTE)pitchAndFamily;
    // The structure starts zeroed and at most LF_FACESIZE - 1 characters are copied, so the name
    // ends in a zero even when cut.
    if (face) wcsncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
    return CreateFontIndirectW(&lf);
}

// ---------------------------------------------------------------- output

BOOL ExtTextOutW(HDC hdc, int x, int y, UINT options, const RECT* rc, LPCWSTR text, UINT count, const INT* dx) {
    tgdi::DC* dc = tgdi::GetDC(hdc);
    if (!dc) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    // Null text is not an error: the call goes on with no characters, so an opaque rectangle is
    // still painted.
    if (!text) count = 0;
    // Nothing can show and no bounds are gathered: only a moving current
    // position needs the text measured.
    if (tgdi::NothingShows(dc) && !(dc->st.textAlign & TA_UPDATECP)) return TRUE;
    // Taken before the font is fetched and held to the end. TabbedTextOutW calls this function
    // while holding the same lock, so it must remain one that a thread can take again.
    auto lock = tav::text::TextLock();
    auto font = FontOf(dc);
    const auto& m = font->Metrics();
    const int n = (int)count;

    // Pen positions along the baseline.
    std::vector<int> pos((size_t)n + 1);
    int x0 = 0;
    for (int i = 0; i < n; ++i) {
        pos[i] = x0;
        // With ETO_PDY the array holds x and y in pairs, so the horizontal advance of character i
        // is at 2 * i.
        if (dx) x0 += (options & ETO_PDY) ? dx[2 * i] : dx[i];
        else x0 += font->Advance(text[i]) + dc->st.charExtra;
    }
    // The extra last entry is the end of the run, so the width of each character, the last
    // included, is the difference of two neighbours.
    pos[n] = x0;
    int width = x0;
    // Right-to-left text: the line in visual order, shaped.
    const bool rtl = RightToLeftParagraph(dc, options & ETO_RTLREADING, text, n);
    std::optional<tav::text::BidiLine> bidi =
        tav::text::LayOutBidiIfNeeded(*font, text, n, rtl, dx ? 0 : dc->st.charExtra);
    if (bidi) {
        // The caller's advances win over the shaped widths. They are recovered from the pen
        // positions: advances 10, 12, 9 give pos 0, 10, 22, 31 and thus the same three widths
        // again. The extra spacing was left out of the layout for the same reason.
        if (dx) {
            std::vector<int> widths((size_t)n);
            for (int i = 0; i < n; ++i) widths[i] = pos[i + 1] - pos[i];
            tav::text::RespaceBidi(*bidi, widths.data());
        }
        // Shaping can change the width, and the alignment below must use the one that is drawn.
        width = bidi->width;
    }

    UINT align = dc->st.textAlign;
    POINT start{x, y};
    // With TA_UPDATECP the x and y arguments are ignored in favour of the DC's current position.
    if (align & TA_UPDATECP) start = dc->st.curPos;
    int hoff = 0;
    // TA_CENTER contains the bit of TA_RIGHT, so the full pattern has to be tested first; a plain
    // bit test would take centred text for right-aligned.
    if ((align & TA_CENTER) == TA_CENTER) hoff = -width / 2;
    else if (align & TA_RIGHT) hoff = -width;
    int voff = 0;  // from the reference point to the cell top, in the font's frame
    // TA_BASELINE likewise contains the TA_BOTTOM bit and needs the full comparison before the
    // simpler test.
    if ((align & TA_BASELINE) == TA_BASELINE) voff = -m.ascent;
    else if (align & TA_BOTTOM) voff = -m.height;

    Rotation rot(font->Escapement());
    POINT refDev = dc->ToDevice(start.x, start.y);
    // The alignment offsets are along and across the baseline, so they must be turned with the
    // font before being added to a device point.
    POINT shift = rot.Apply(hoff, voff);
    // Under a right-to-left layout the text keeps its reading order and
    // its box lies mirrored: it ends where it would have started.
    if (dc->Mirrored()) shift.x = -shift.x - width;
    // For unrotated text of width 40 on a mirrored DC, left alignment turns a shift of 0 into -40,
    // and right alignment turns -40 into 0.
    refDev.x += shift.x;
    refDev.y += shift.y;

    RECT clipDev{};
    const RECT* clip = nullptr;
    if (rc) {
        RECT r = LogicalToDeviceRect(dc, *rc);
        // The rectangle is filled even when there is no text, and before the text so that it lies
        // beneath it.
        if (options & ETO_OPAQUE) tgdi::FillDeviceRect(dc, r, dc->st.bkColor);
        if (options & ETO_CLIPPED) {
            clipDev = r;
            clip = &clipDev;
        }
    }
    if (n > 0) {
        // When the rectangle has just been filled with the background colour, the cell background
        // is left out; it would only paint the same colour again, possibly beyond the rectangle.
        bool opaque = dc->st.bkMode == OPAQUE && !(rc && (options & ETO_OPAQUE));
        DrawRun(dc, *font, refDev, text, n, pos.data(), width, true, nullptr, clip, opaque, bidi ? &*bidi : nullptr);
    }
    if (align & TA_UPDATECP) {
        // The position moves past the text (to its left end for right
        // alignment; centred text leaves it).
        int adv = ((align & TA_CENTER) == TA_CENTER) ? 0 : (align & TA_RIGHT) ? -width : width;
        POINT d = rot.Apply(adv, 0);
        dc->st.curPos.x += d.x;
        dc->st.curPos.y += d.y;
        dc->changed = true;
    }
    return TRUE;
}

BOOL TextOutW(HDC hdc, int x, int y, LPCWSTR text, int count) {
    // A negative count must be stopped here: cast to UINT it would become a huge length.
    if (count < 0) return FALSE;
    return ExtTextOutW(hdc, x, y, 0, nullptr, text, (UINT)count, nullptr);
}

namespace {

// Pen position after a tab in tabbed text: the next stop after x (stops
// relative to the origin; one stop repeats; none = eight average widths).
int NextTab(int x, int origin, int nTabs, const INT* tabs, int aveWidth) {
    // Stops are counted from the origin, so the pen is made relative first and the origin added
    // back to the result.
    int rel = x - origin;
    if (nTabs <= 0 || !tabs) {
        int step = 8 * aveWidth;
        // The step is always to a later stop, even from a pen exactly on one. With an average
        // width of 7 the step is 56: from 60 the next stop is (60 / 56 + 1) * 56 = 112, and from
        // 56 it is also 112.
        return step > 0 ? origin + (rel / step + 1) * step : x;
    }
    if (nTabs == 1) {
        int step = std::abs(tabs[0]);
        return step > 0 ? origin + (rel / step + 1) * step : x;
    }
    // The first stop in array order beyond the pen is taken, so the stops are expected in
    // ascending order.
    for (int i = 0; i < nTabs; ++i)
        if (std::abs(tabs[i]) > rel) return origin + std::abs(tabs[i]);
    return x + 0;  // past the last stop: no move
}

}  // namespace

LONG TabbedTextOutW(HDC hdc, int x, int y, LPCWSTR text, int count, int nTabs, const INT* tabs, int tabOrigin) {
    tgdi::DC* dc = tgdi::GetDC(hdc);
    if (!dc || count < 0) return 0;
    auto lock = tav::text::TextLock();
    auto font = FontOf(dc);
    std::vector<INT> dx((size_t)count);
    // The pen starts at x, not 0, because tabOrigin is given in the same coordinates as x.
    int pen = x;
    for (int i = 0; i < count; ++i) {
        // Each step is stored as a distance, so the whole string can go out in one ExtTextOutW
        // call with the tab widths built into the advances.
        int next = text[i] == L'\t' ? NextTab(pen, tabOrigin, nTabs, tabs, font->Metrics().aveCharWidth)
                                    : pen + font->Advance(text[i]) + dc->st.charExtra;
        dx[i] = next - pen;
        pen = next;
    }
    // The caller's text is constant, so tabs are replaced by spaces in a copy of the same length;
    // the indices still match the advances.
    std::wstring shown(text, (size_t)count);
    for (wchar_t& c : shown)
        if (c == L'\t') c = L' ';
    // Tabs draw nothing; their width is their advance.
    ExtTextOutW(hdc, x, y, 0, nullptr, shown.c_str(), (UINT)count, dx.data());
    // The width goes in the low word and the height in the high word.
    return MAKELONG(pen - x, font->Metrics().height);
}

DWORD GetTabbedTextExtentW(HDC hdc, LPCWSTR text, int count, int nTabs, const INT* tabs) {
    tgdi::DC* dc = tgdi::GetDC(hdc);
    if (!dc || count < 0) return 0;
    auto lock = tav::text::TextLock();
    auto font = FontOf(dc);
    // Pen and tab origin both start at 0, which gives the same width as TabbedTextOutW when its
    // tabOrigin equals its x.
    int pen = 0;
    for (int i = 0; i < count; ++i)
        pen = text[i] == L'\t' ? NextTab(pen, 0, nTabs, tabs, font->Metrics().aveCharWidth)
                               : pen + font->Advance(text[i]) + dc->st.charExtra;
    return (DWORD)MAKELONG(pen, font->Metrics().height);
}

namespace {
// A short single line without marks, tabs to expand or an ellipsis to put
// in, as most labels are: laid out and drawn as the general layout would,
// without its lists. False leaves the text to the general layout.
constexpr int kShortLine = 64;

bool DrawShortLine(tgdi::DC* dc, RealFont& font, DcMeasure& measure, const wchar_t* text, int n, const RECT& rc,
                   UINT format, int& height) {
    // DT_CALCRECT needs the rectangle written back, and with DT_TABSTOP the second byte of the
    // format is a tab length instead of flags; both belong to the general layout. The length limit
    // also keeps the fixed pos array within bounds.
    if (!(format & DT_SINGLELINE) || (format & (DT_CALCRECT | DT_TABSTOP)) || n <= 0 || n > kShortLine) return false;
    const bool prefixes = !(format & DT_NOPREFIX);
    const bool tabs = (format & DT_EXPANDTABS) != 0;
    int pos[kShortLine];
    int x = 0;
    for (int i = 0; i < n; ++i) {
        const wchar_t c = text[i];
        // Giving up is still possible here because nothing has been drawn and height has not been
        // set.
        if ((prefixes && c == L'&') || (tabs && c == L'\t')) return false;
        pos[i] = x;
        x += measure.Advance(c);
    }
    const int width = rc.right - rc.left;
    // A line that fits exactly needs no ellipsis and stays on this path.
    if ((format & (DT_END_ELLIPSIS | DT_PATH_ELLIPSIS | DT_WORD_ELLIPSIS)) && x > width) return false;
    const int lineH = measure.height + ((format & DT_EXTERNALLEADING) ? measure.externalLeading : 0);
    int y = rc.top;
    // In a rectangle from 0 to 30 with a line height of 16, centring gives y = (30 - 16) / 2 = 7.
    if (format & DT_VCENTER) y = rc.top + (rc.bottom - rc.top - lineH) / 2;
    else if (format & DT_BOTTOM) y = rc.bottom - lineH;
    int left = rc.left;
    if (format & DT_CENTER) left = rc.left + (width - x) / 2;
    else if (format & DT_RIGHT) left = rc.right - x;
    // For centred or bottom text the result reaches from the rectangle's top to the text's lower
    // edge: 7 + 16 - 0 = 23 in the example above, not 16.
    height = (format & (DT_VCENTER | DT_BOTTOM)) ? y + lineH - rc.top : lineH;
    // The height is set before this exit, so callers get the same result whether or not the DC
    // shows anything.
    if (tgdi::NothingShows(dc)) return true;
    RECT clipDev{};
    const RECT* clip = nullptr;
    if (!(format & DT_NOCLIP)) {
        clipDev = LogicalToDeviceRect(dc, rc);
        clip = &clipDev;
    }
    const bool glyphs = !(format & DT_PREFIXONLY);
    const bool marks = !(format & (DT_HIDEPREFIX | DT_NOPREFIX));
    const bool opaque = dc->st.bkMode == OPAQUE && glyphs;
    // Text with a marked character has already been turned away, so the list of underlines is
    // always empty here.
    static const std::vector<std::pair<int, int>> kNoMarks;
    POINT refDev = dc->ToDevice(left, y);
    // On a mirrored DC the mapped point is the right end of the line, while DrawRun wants the left
    // end.
    if (dc->Mirrored()) refDev.x -= x;
    DrawRun(dc, font, refDev, text, n, pos, x, glyphs, marks ? &kNoMarks : nullptr, clip, opaque);
    return true;
}
}  // namespace

namespace {
// The lines with right-to-left text put in visual order and shaped: their
// widths, places, mark underlines and the measured rectangle follow.
std::vector<std::optional<tav::text::BidiLine>> ShapeLines(tgdi::DC* dc, RealFont& font, const DcMeasure& measure,
                                                           tav::text::TextLayout& lay, const RECT& rc, UINT format,
                                                           const tav::text::TextLayoutParams& lp, bool rtl) {
    // One entry per line, left empty where the line needs no shaping; DrawTextExW looks entries up
    // by the line's index.
    std::vector<std::optional<tav::text::BidiLine>> out(lay.lines.size());
    const int left = rc.left + lp.leftMargin, right = rc.right - lp.rightMargin;
    int widest = 0;
    for (size_t i = 0; i < lay.lines.size(); ++i) {
        tav::text::LaidLine& line = lay.lines[i];
        const int n = (int)line.chars.size();
        // A line of the whole text was laid out when it was measured.
        if (measure.IsShapedText(line.chars)) out[i] = measure.line;
        else out[i] = tav::text::LayOutBidiIfNeeded(font, line.chars.c_str(), n, rtl, dc->st.charExtra);
        if (out[i]) {
            tav::text::BidiLine& b = *out[i];
            // Tabs are expanded before the width is read, so that the alignment and the measured
            // rectangle include them.
            tav::text::ExpandTabs(b, line.chars.c_str(), lay.tabWidth);
            line.width = b.width;
            // The layout placed the line by its earlier width, so centred and right-aligned lines
            // are placed again. Left-aligned lines keep their x.
            if (format & DT_CENTER) line.x = left + (right - left - b.width) / 2;
            else if (format & DT_RIGHT) line.x = right - b.width;
            // After reordering, a marked character may lie elsewhere on the line, so each
            // underline is rebuilt from the character's cell as a start and a width.
            line.underlines.clear();
            for (int k : line.marked) line.underlines.emplace_back(b.left[k], b.right[k] - b.left[k]);
        }
        // Lines without shaping count too, because the rectangle must hold the widest of them all.
        widest = std::max(widest, line.width);
    }
    // With rc.left 10, margins 2 and 3 and a widest line of 50, the right edge is 65. The bottom
    // stays as the layout computed it.
    lay.calcRect.right = rc.left + lp.leftMargin + widest + lp.rightMargin;
    return out;
}
}  // namespace

int DrawTextExW(HDC hdc, LPWSTR text, int count, LPRECT rc, UINT format, LPDRAWTEXTPARAMS params) {
    tgdi::DC* dc = tgdi::GetDC(hdc);
    if (!dc || !rc) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    auto lock = tav::text::TextLock();
    // This shared pointer has to stay in scope for the whole call, as measure refers to the font
    // without owning it.
    auto font = FontOf(dc);
    DcMeasure measure(font.get(), dc->st.charExtra);
    tav::text::TextLayoutParams lp;
    if (params) {
        lp.tabLength = params->iTabLength;
        lp.leftMargin = params->iLeftMargin;
        lp.rightMargin = params->iRightMargin;
    }
    int n = TextLength(text, count);
    const bool rtl = RightToLeftParagraph(dc, format & DT_RTLREADING, text, n);
    // The whole text is laid out once up front. The result tells whether shaping is needed at all,
    // and its cells then serve for breaking the lines.
    std::optional<tav::text::BidiLine> laid = tav::text::LayOutBidiIfNeeded(*font, text, n, rtl, dc->st.charExtra);
    const bool bidiText = laid.has_value();
    // The short path handles neither margins nor uiLengthDrawn, and it draws unshaped characters,
    // so it is open only without params and without right-to-left text.
    if (!params && !bidiText) {
        int height = 0;
        if (DrawShortLine(dc, *font, measure, text, n, *rc, format, height)) return height;
    }
    // This must come before LayoutText, which breaks lines by the widths that measure reports.
    if (bidiText) measure.Shape(text, n, std::move(*laid));
    tav::text::TextLayout lay = tav::text::LayoutText(text, n, *rc, format, lp, measure);
    std::vector<std::optional<tav::text::BidiLine>> bidi;
    if (bidiText) bidi = ShapeLines(dc, *font, measure, lay, *rc, format, lp, rtl);
    if (params) params->uiLengthDrawn = (UINT)lay.lengthDrawn;
    // With DT_TABSTOP the second byte holds the tab length, which must not be read as flags from
    // here on. A tab length of 4 is 0x0400, the very bit of DT_CALCRECT, and would otherwise end
    // the call without drawing.
    if (format & DT_TABSTOP) format &= ~0xFF00u;
    // Only the right and bottom edges are written back, and nothing is drawn.
    if (format & DT_CALCRECT) {
        rc->right = lay.calcRect.right;
        rc->bottom = lay.calcRect.bottom;
        return lay.height;
    }
    // This comes after ShapeLines, which still compares lines with the original text. The drawing
    // below uses the strings held by the lines, so it does not depend on the buffer any more.
    if ((format & DT_MODIFYSTRING) && lay.ellipsized && !lay.modified.empty() && text && count != 0) {
        // The buffer holds the text plus room for the ellipsis.
        size_t room = (size_t)n + 4;
        // One place is kept for the terminator: for n = 10 the room is 14, so at most 13
        // characters are copied and the zero goes to index 13 at the latest.
        size_t len = std::min(lay.modified.size(), room - 1);
        std::wmemcpy(text, lay.modified.c_str(), len);
        if (len < room) text[len] = 0;
    }
    // Results for the caller, the modified string included, are complete before this exit.
    if (tgdi::NothingShows(dc)) return lay.height;
    RECT clipDev{};
    const RECT* clip = nullptr;
    if (!(format & DT_NOCLIP)) {
        clipDev = LogicalToDeviceRect(dc, *rc);
        clip = &clipDev;
    }
    bool glyphs = !(format & DT_PREFIXONLY);
    bool marks = !(format & (DT_HIDEPREFIX | DT_NOPREFIX));
    bool opaque = dc->st.bkMode == OPAQUE && glyphs;
    Rotation rot(font->Escapement());
    for (const auto& line : lay.lines) {
        POINT refDev = dc->ToDevice(line.x, line.y);
        if (dc->Mirrored()) refDev.x -= line.width;
        // Lines are laid out along the font's baseline: a rotated font
        // turns each line about its own start.
        (void)rot;
        // The index is worked out from the element's address in the vector. The bidi list is empty
        // when no text needed shaping, so its size is checked before the lookup.
        const size_t li = (size_t)(&line - lay.lines.data());
        const tav::text::BidiLine* shaped = li < bidi.size() && bidi[li] ? &*bidi[li] : nullptr;
        DrawRun(dc, *font, refDev, line.chars.c_str(), (int)line.chars.size(), line.pos.data(), line.width, glyphs,
                marks ? &line.underlines : nullptr, clip, opaque, shaped);
    }
    return lay.height;
}

int DrawTextW(HDC hdc, LPCWSTR text, int count, LPRECT rc, UINT format) {
    // DT_MODIFYSTRING needs a writable buffer, which DrawText does not take.
    return DrawTextExW(hdc, const_cast<LPWSTR>(text), count, rc, format & ~(UINT)DT_MODIFYSTRING, nullptr);
}

// ---------------------------------------------------------------- measuring

BOOL GetTextExtentExPointW(HDC hdc, LPCWSTR text, int count, int maxExtent, LPINT fit, LPINT dx, LPSIZE size) {
    tgdi::DC* dc = tgdi::GetDC(hdc);
    if (!dc || count < 0 || (count > 0 && !text)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    auto lock = tav::text::TextLock();
    auto font = FontOf(dc);
    // The loop serves all three outputs. With advances 10, 10, 10 and a limit of 25, dx becomes
    // 10, 20, 30, fitted 2 and the total 30.
    int x = 0, fitted = 0;
    bool fitting = true;
    // Right-to-left text is measured shaped, each character by its cell.
    const std::optional<tav::text::BidiLine> bidi =
        tav::text::LayOutBidiIfNeeded(*font, text, count, false, dc->st.charExtra);
    for (int i = 0; i < count; ++i) {
        x += bidi ? bidi->right[i] - bidi->left[i] : font->Advance(text[i]) + dc->st.charExtra;
        // These are running totals from the start of the text, not single widths, and they are
        // filled in past the limit as well.
        if (dx) dx[i] = x;
        // Once a character fails to fit, the count is frozen. Negative extra spacing could bring x
        // back under the limit, and a later character must not count then. A negative maxExtent
        // means no limit.
        if (fitting && (maxExtent < 0 || x <= maxExtent)) fitted = i + 1;
        else fitting = false;
    }
    if (fit) *fit = fitted;
    if (size) {
        size->cx = x;
        size->cy = font->Metrics().height;
    }
    return TRUE;
}

BOOL GetTextExtentPoint32W(HDC hdc, LPCWSTR text, int count, LPSIZE size) {
    // The -1 turns the limit off, so the whole text is measured.
    return GetTextExtentExPointW(hdc, text, count, -1, nullptr, nullptr, size);
}

BOOL GetTextExtentPointW(HDC hdc, LPCWSTR text, int count, LPSIZE size) {
    return GetTextExtentPoint32W(hdc, text, count, size);
}

BOOL TavTextStartsLeftToRight(LPCWSTR text, int count) {
    return tav::text::StartsLeftToRight(text, TextLength(text, count)) ? TRUE : FALSE;
}

DWORD GetCharacterPlacementW(HDC hdc, LPCWSTR text, int count, int maxExtent, LPGCP_RESULTSW results, DWORD flags) {
    tgdi::DC* dc = tgdi::GetDC(hdc);
    if (!dc || count < 0 || (count > 0 && !text)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    auto lock = tav::text::TextLock();
    auto font = FontOf(dc);
    const int n = count;
    // Cells and carets: shaped in visual order for right-to-left text, one
    // advance after the other otherwise.
    const bool rtl = RightToLeftParagraph(dc, false, text, n);
    std::optional<tav::text::BidiLine> laid = tav::text::LayOutBidiIfNeeded(*font, text, n, rtl, dc->st.charExtra);
    const bool bidi = laid.has_value();
    tav::text::BidiLine line;
    // Both branches leave the same left, right and caret arrays, so the code below can read cells
    // without caring how they were made. Only line.rtl and line.glyphs stay empty for plain text,
    // and they are read only when bidi is set.
    if (bidi) {
        line = std::move(*laid);
    } else {
        line.left.resize((size_t)n);
        line.right.resize((size_t)n);
        line.caret.resize((size_t)n + 1);
        int x = 0;
        for (int i = 0; i < n; ++i) {
            line.left[i] = line.caret[i] = x;
            x += font->Advance(text[i]) + dc->st.charExtra;
            line.right[i] = x;
        }
        // The extra caret entry lies after the last character, which is also the width of the
        // line.
        line.caret[n] = line.width = x;
    }
    if (results) {
        int fit = n;
        // Without GCP_MAXEXTENT the whole text counts as fitting. The count runs in reading order:
        // widths 10, 10, 10 and a limit of 25 give 2. It is only reported; the arrays below are
        // filled for the full text.
        if (flags & GCP_MAXEXTENT) {
            int x = 0;
            fit = 0;
            while (fit < n && x + (line.right[fit] - line.left[fit]) <= maxExtent) x += line.right[fit] - line.left[fit], ++fit;
        }
        results->nMaxFit = fit;
        // Maps each place on the line, from left to right, to the index of the character shown
        // there. For plain text the two are equal.
        std::vector<int> visual((size_t)n);
        for (int i = 0; i < n; ++i) visual[i] = i;
        if (bidi)
            std::stable_sort(visual.begin(), visual.end(), [&](int a, int b) {
                // Characters are ordered by their left edges. Cells that start at the same place,
                // as with one of zero width, are ordered by reading direction, where a later
                // character of right-to-left text stands further left.
                if (line.left[a] != line.left[b]) return line.left[a] < line.left[b];
                return line.rtl[a] ? a > b : a < b;
            });
        for (int v = 0; v < n; ++v) {
            const int i = visual[v];
            // lpOrder goes from character to place, the inverse of visual. Three right-to-left
            // characters with left edges 20, 10, 0 give visual 2, 1, 0; the first character gets
            // order 2, and with GCP_REORDER the output string is reversed.
            if (results->lpOrder) results->lpOrder[i] = (UINT)v;
            if (results->lpOutString) results->lpOutString[v] = (flags & GCP_REORDER) ? text[i] : text[v];
        }
        for (int i = 0; i < n; ++i) {
            if (results->lpDx) results->lpDx[i] = line.right[i] - line.left[i];
            if (results->lpCaretPos) results->lpCaretPos[i] = line.caret[i];
        }
        // Glyph indices of shaped text; characters stand for their glyphs
        // otherwise.
        UINT glyphs = bidi ? (UINT)line.glyphs.size() : (UINT)n;
        // nGlyphs is the capacity of lpGlyphs on entry and the number of glyphs on return. Without
        // a glyph array there is no capacity to respect, and the full number is reported.
        if (results->lpGlyphs) {
            glyphs = std::min(glyphs, results->nGlyphs);
            for (UINT k = 0; k < glyphs; ++k)
                results->lpGlyphs[k] = bidi ? (WCHAR)line.glyphs[k].index : text[k];
        }
        results->nGlyphs = glyphs;
    }
    // The width has only the low word, so it is held at 0xFFFF instead of wrapping: 70000 is
    // returned as 65535.
    return (DWORD)MAKELONG(std::min(line.width, 0xFFFF), font->Metrics().height);
}

namespace {
// The fields both text metric records take from the font unchanged.
template <class TM>
void CopyFontMetrics(TM& tm, const tav::text::FontMetrics& m) {
    // Weight, character set and aspect are left to the callers, because GetTextMetricsW takes them
    // from the font and the DC while FillEnumRecord puts in fixed or requested values.
    tm.tmHeight = m.height;
    tm.tmAscent = m.ascent;
    tm.tmDescent = m.descent;
    tm.tmInternalLeading = m.internalLeading;
    tm.tmExternalLeading = m.externalLeading;
    tm.tmAveCharWidth = m.aveCharWidth;
    tm.tmMaxCharWidth = m.maxCharWidth;
    tm.tmFirstChar = m.firstChar;
    tm.tmLastChar = m.lastChar;
    tm.tmDefaultChar = m.defaultChar;
    tm.tmBreakChar = m.breakChar;
    tm.tmPitchAndFamily = m.pitchAndFamily;
}
}  // namespace

BOOL GetTextMetricsW(HDC hdc, LPTEXTMETRICW tm) {
    tgdi::DC* dc = tgdi::GetDC(hdc);
    if (!dc || !tm) return FALSE;
    auto lock = tav::text::TextLock();
    auto font = FontOf(dc);
    const auto& m = font->Metrics();
    CopyFontMetrics(*tm, m);
    tm->tmWeight = m.weight;
    tm->tmOverhang = m.overhang;
    tm->tmDigitizedAspectX = dc->dpiX;
    tm->tmDigitizedAspectY = dc->dpiY;
    tm->tmItalic = m.italic;
    tm->tmUnderlined = m.underlined;
    tm->tmStruckOut = m.struckOut;
    tm->tmCharSet = m.charSet;
    return TRUE;
}

BOOL GetCharWidth32W(HDC hdc, UINT first, UINT last, LPINT widths) {
    tgdi::DC* dc = tgdi::GetDC(hdc);
    // A reversed range is refused because the array is indexed by c - first; the caller must
    // provide last - first + 1 entries.
    if (!dc || !widths || last < first) return FALSE;
    auto lock = tav::text::TextLock();
    auto font = FontOf(dc);
    // The DC's extra character spacing is not included here, unlike in the text extent functions.
    for (UINT c = first; c <= last; ++c) widths[c - first] = font->Advance((wchar_t)c);
    return TRUE;
}

BOOL GetCharWidthW(HDC hdc, UINT first, UINT last, LPINT widths) { return GetCharWidth32W(hdc, first, last, widths); }

BOOL GetCharABCWidthsW(HDC hdc, UINT first, UINT last, LPABC abc) {
    tgdi::DC* dc = tgdi::GetDC(hdc);
    if (!dc || !abc || last < first) return FALSE;
    auto lock = tav::text::TextLock();
    auto font = FontOf(dc);
    // Bearings of the upright glyphs.
    tav::text::FontSpec spec = font->Spec();
    // In a rotated font the glyph box is the box of the turned shape, so its left edge and width
    // say nothing about bearings along the baseline. An upright twin is realized for measuring.
    spec.escapement = 0;
    auto upright = font->Escapement() ? tav::text::Realize(spec) : font;
    for (UINT c = first; c <= last; ++c) {
        const tav::text::Glyph& g = upright->Get((wchar_t)c);
        ABC& a = abc[c - first];
        // The three parts always add up to the advance. With left 1, width 6 and advance 8 they
        // are 1, 6 and 1; a space has no box, so its whole advance goes to abcC.
        a.abcA = g.width ? g.left : 0;
        a.abcB = (UINT)g.width;
        a.abcC = g.advance - a.abcA - g.width;
    }
    return TRUE;
}

int GetTextFaceW(HDC hdc, int count, LPWSTR face) {
    tgdi::DC* dc = tgdi::GetDC(hdc);
    if (!dc) return 0;
    auto lock = tav::text::TextLock();
    auto font = FontOf(dc);
    const std::wstring& name = font->FaceName();
    // A null buffer asks for the size needed, terminator included.
    if (!face) return (int)name.size() + 1;
    if (count <= 0) return 0;
    // A long name is cut to leave room for the terminator: 20 characters with count 10 copy 9 and
    // return 10.
    int n = std::min((int)name.size(), count - 1);
    std::wmemcpy(face, name.c_str(), (size_t)n);
    face[n] = 0;
    return n + 1;
}

int GetTextCharsetInfo(HDC hdc, LPFONTSIGNATURE sig, DWORD flags) {
    tgdi::DC* dc = tgdi::GetDC(hdc);
    if (!dc) return DEFAULT_CHARSET;
    auto lock = tav::text::TextLock();
    auto font = FontOf(dc);
    const auto& m = font->Metrics();
    if (sig) {
        for (int i = 0; i < 4; ++i) sig->fsUsb[i] = m.unicodeRange[i];
        sig->fsCsb[0] = m.codePageRange[0];
        sig->fsCsb[1] = m.codePageRange[1];
    }
    return m.charSet;
}

int GetTextCharset(HDC hdc) { return GetTextCharsetInfo(hdc, nullptr, 0); }

namespace {
// `bit` is the position of the character set's flag in the first code page word of a font
// signature.
struct CharsetRow {
    UINT charset, codePage, bit;
};
// The rows run in ascending order of `bit`, and TranslateCharsetInfo takes the first hit, so the
// order decides the result when a signature has several bits set.
const CharsetRow kCharsets[] = {
    {ANSI_CHARSET, 1252, 0},       {EASTEUROPE_CHARSET, 1250, 1}, {RUSSIAN_CHARSET, 1251, 2},
    {GREEK_CHARSET, 1253, 3},      {TURKISH_CHARSET, 1254, 4},    {HEBREW_CHARSET, 1255, 5},
    {ARABIC_CHARSET, 1256, 6},     {BALTIC_CHARSET, 1257, 7},     {VIETNAMESE_CHARSET, 1258, 8},
    {THAI_CHARSET, 874, 16},       {SHIFTJIS_CHARSET, 932, 17},   {GB2312_CHARSET, 936, 18},
    {HANGEUL_CHARSET, 949, 19},    {CHINESEBIG5_CHARSET, 950, 20}, {JOHAB_CHARSET, 1361, 21},
    {SYMBOL_CHARSET, 42, 31},
};
}  // namespace

BOOL TranslateCharsetInfo(DWORD* src, LPCHARSETINFO cs, DWORD flags) {
    if (!cs) return FALSE;
    for (const CharsetRow& r : kCharsets) {
        bool hit = false;
        switch (flags) {
        // For a character set or a code page, src is the number itself passed as a pointer and
        // must not be dereferenced; only TCI_SRCFONTSIG reads through it.
        case TCI_SRCCHARSET: hit = (UINT)(UINT_PTR)src == r.charset; break;
        case TCI_SRCCODEPAGE: hit = (UINT)(UINT_PTR)src == r.codePage; break;
        // A mask of 0x5 has bits 0 and 2 set; the ANSI row comes first, so the answer is code page
        // 1252.
        case TCI_SRCFONTSIG: hit = src && (src[0] & (1u << r.bit)) != 0; break;
        default: return FALSE;
        }
        if (hit) {
            // The result is written only on a hit, so a failed call leaves the caller's structure
            // as it was.
            std::memset(cs, 0, sizeof *cs);
            cs->ciCharset = r.charset;
            cs->ciACP = r.codePage;
            cs->fs.fsCsb[0] = 1u << r.bit;
            return TRUE;
        }
    }
    return FALSE;
}

BOOL GrayStringW(HDC hdc, HBRUSH brush, GRAYSTRINGPROC proc, LPARAM data, int count, int x, int y, int cx, int cy) {
    tgdi::DC* dc = tgdi::GetDC(hdc);
    if (!dc) return FALSE;
    // The text (or what the callback draws) in the grey of the brush, or of
    // COLOR_GRAYTEXT when none is given.
    COLORREF old = dc->st.textColor;
    // COLOR_GRAYTEXT stays in force when no brush is given or the handle yields no brush object.
    COLORREF grey = GetSysColor(COLOR_GRAYTEXT);
    if (tgdi::Brush* b = brush ? tgdi::As<tgdi::Brush>(brush, OBJ_BRUSH) : nullptr) grey = b->color;
    // ExtTextOutW and the callback take colour and background mode from the DC, so both are
    // changed there and restored below. There must be no return in between.
    dc->st.textColor = grey;
    int oldMode = dc->st.bkMode;
    dc->st.bkMode = TRANSPARENT;
    BOOL ok;
    if (proc) {
        ok = proc(hdc, data, count);
    } else {
        LPCWSTR text = (LPCWSTR)data;
        // A count of 0 means the string runs to its terminator, which TextLength expects as -1.
        // Without a callback, data is the pointer to the string.
        ok = ExtTextOutW(hdc, x, y, 0, nullptr, text, (UINT)TextLength(text, count == 0 ? -1 : count), nullptr);
    }
    dc->st.bkMode = oldMode;
    dc->st.textColor = old;
    return ok;
}

// ---------------------------------------------------------------- enumeration

namespace {

void FillEnumRecord(const tav::text::FamilyInfo& fam, BYTE charset, ENUMLOGFONTEXW& elf, NEWTEXTMETRICEXW& ntm,
                    DWORD& type) {
    // Zeroing also ends the names: each wcsncpy below copies at most one less than the size of its
    // array.
    std::memset(&elf, 0, sizeof elf);
    std::memset(&ntm, 0, sizeof ntm);
    tav::text::FontSpec spec;
    spec.face = fam.name;
    // A scalable family has no size of its own, so the record shows its metrics at this one
    // height.
    spec.height = -16;
    auto lock = tav::text::TextLock();
    auto font = tav::text::Realize(spec);
    const auto& m = font->Metrics();
    LOGFONTW& lf = elf.elfLogFont;
    lf.lfHeight = m.height;
    lf.lfWidth = m.aveCharWidth;
    lf.lfWeight = FW_NORMAL;
    lf.lfCharSet = charset;
    lf.lfOutPrecision = OUT_STROKE_PRECIS;
    lf.lfClipPrecision = CLIP_STROKE_PRECIS;
    lf.lfQuality = DRAFT_QUALITY;
    // The first match wins: a symbol family is decorative even if its pitch is fixed, and a
    // fixed-pitch family with serifs is FF_MODERN, not FF_ROMAN.
    BYTE family = fam.symbol ? FF_DECORATIVE : fam.fixedPitch ? FF_MODERN : fam.serif ? FF_ROMAN : FF_SWISS;
    lf.lfPitchAndFamily = (BYTE)(family | (fam.fixedPitch ? FIXED_PITCH : VARIABLE_PITCH));
    wcsncpy(lf.lfFaceName, fam.name.c_str(), LF_FACESIZE - 1);
    wcsncpy(elf.elfFullName, fam.name.c_str(), LF_FULLFACESIZE - 1);
    wcsncpy(elf.elfStyle, fam.style.c_str(), LF_FACESIZE - 1);
    wcsncpy(elf.elfScript, tav::text::ScriptName(charset), LF_FACESIZE - 1);
    NEWTEXTMETRICW& tm = ntm.ntmTm;
    CopyFontMetrics(tm, m);
    tm.tmWeight = FW_NORMAL;
    tm.tmDigitizedAspectX = tm.tmDigitizedAspectY = 96;
    tm.tmCharSet = charset;
    // Outline kinds as the font formats say; a bitmap family has none.
    tm.ntmFlags = NTM_REGULAR;
    if (fam.scalable)
        tm.ntmFlags |= fam.type1 ? NTM_TYPE1 : fam.postscript ? NTM_PS_OPENTYPE : NTM_TT_OPENTYPE;
    tm.ntmSizeEM = (UINT)m.emHeight;
    tm.ntmCellHeight = (UINT)m.height;
    tm.ntmAvgWidth = (UINT)m.aveCharWidth;
    for (int i = 0; i < 4; ++i) ntm.ntmFontSig.fsUsb[i] = m.unicodeRange[i];
    ntm.ntmFontSig.fsCsb[0] = m.codePageRange[0];
    ntm.ntmFontSig.fsCsb[1] = m.codePageRange[1];
    // Three outcomes: bitmap families are raster, scalable PostScript ones have no type flag, and
    // other scalable ones are reported as TrueType.
    type = !fam.scalable ? RASTER_FONTTYPE : fam.postscript ? 0 : TRUETYPE_FONTTYPE;
}

struct EnumRecord {
    ENUMLOGFONTEXW elf;
    NEWTEXTMETRICEXW ntm;
    DWORD type;
};

// The record of a family and character set, made once: the family list
// never changes once built, and a record needs the family's font realized.
// The map's nodes stay where they are.
const EnumRecord& CachedEnum(const tav::text::FamilyInfo& fam, BYTE charset) {
    // The key holds the address of the family, so entries remain valid only while the elements of
    // the family list do not move.
    static std::map<std::pair<const tav::text::FamilyInfo*, BYTE>, EnumRecord> records;
    auto lock = tav::text::TextLock();
    // The record is made in place and `added` is true only the first time. The lock covers both
    // making and filling it, so no other thread can find a half-filled record; FillEnumRecord
    // takes the same lock again inside.
    auto [it, added] = records.try_emplace(std::make_pair(&fam, charset));
    if (added) FillEnumRecord(fam, charset, it->second.elf, it->second.ntm, it->second.type);
    return it->second;
}

void FillEnum(const tav::text::FamilyInfo& fam, BYTE charset, ENUMLOGFONTEXW& elf, NEWTEXTMETRICEXW& ntm,
              DWORD& type) {
    // Hands out copies, so whatever the receiver changes does not reach the kept record.
    const EnumRecord& record = CachedEnum(fam, charset);
    elf = record.elf;
    ntm = record.ntm;
    type = record.type;
}

bool SameName(const std::wstring& a, const wchar_t* b) {
    size_t n = wcslen(b);
    // The length test comes first, so the loop never reads past either name. Case is ignored
    // character by character.
    if (a.size() != n) return false;
    for (size_t i = 0; i < n; ++i)
        if (towlower(a[i]) != towlower(b[i])) return false;
    return true;
}

}  // namespace

int EnumFontFamiliesExW(HDC hdc, LPLOGFONTW lf, FONTENUMPROCW proc, LPARAM lparam, DWORD flags) {
    if (!proc) return 0;
    // Without a LOGFONTW, all character sets and all names are listed.
    BYTE wanted = lf ? lf->lfCharSet : DEFAULT_CHARSET;
    const wchar_t* face = lf && lf->lfFaceName[0] ? lf->lfFaceName : nullptr;
    // This value is also the result when no family matches; a zero result means the callback
    // stopped the listing.
    int ret = 1;
    for (const auto& fam : tav::text::Families()) {
        if (face && !SameName(fam.name, face)) continue;
        if (tav::text::IsFamilyHidden(fam.name)) continue;
        for (BYTE cs : fam.charSets) {
            // Each character set of a family is a callback of its own, so one family can be
            // reported several times.
            if (wanted != DEFAULT_CHARSET && cs != wanted) continue;
            // The callback reads the kept record itself.
            const EnumRecord& record = CachedEnum(fam, cs);
            // The casts work because the extended records begin with the plain ones. CachedEnum
            // has released the text lock by now, so the callback runs without it being held here.
            ret = proc(&record.elf.elfLogFont, (const TEXTMETRICW*)&record.ntm, record.type, lparam);
            if (!ret) return 0;
        }
    }
    // A printer's own fonts, as its description names them.
    const tgdi::DC* dc = hdc ? tgdi::GetDC(hdc) : nullptr;
    // Printer fonts are reported under ANSI_CHARSET only, so a request for another character set
    // skips them.
    if (dc && dc->target && (wanted == DEFAULT_CHARSET || wanted == ANSI_CHARSET)) {
        for (const std::wstring& name : TavGetPrinterFonts(dc->target->printer.c_str())) {
            if (face && !SameName(name, face)) continue;
            bool installed = false;  // reported above already
            // Hidden families count as installed here, so hiding one also keeps a printer font of
            // the same name off the list.
            for (const auto& fam : tav::text::Families()) installed = installed || SameName(fam.name, name.c_str());
            if (installed) continue;
            ENUMLOGFONTEXW elf{};
            NEWTEXTMETRICEXW ntm{};
            LOGFONTW& l = elf.elfLogFont;
            // Twelve points are a sixth of an inch: at 600 dpi the height is -100, negative for a
            // character height. The max keeps it from becoming 0, which would ask for a default
            // size.
            l.lfHeight = -std::max(1, dc->dpiY / 6);  // 12 points
            l.lfWeight = FW_NORMAL;
            l.lfCharSet = ANSI_CHARSET;
            l.lfOutPrecision = OUT_DEVICE_PRECIS;
            l.lfPitchAndFamily = VARIABLE_PITCH | FF_DONTCARE;
            wcsncpy(l.lfFaceName, name.c_str(), LF_FACESIZE - 1);
            wcsncpy(elf.elfFullName, name.c_str(), LF_FULLFACESIZE - 1);
            wcsncpy(elf.elfScript, tav::text::ScriptName(ANSI_CHARSET), LF_FACESIZE - 1);
            // Apart from these two fields the metrics stay zero, since no font is realized for a
            // name that comes from the printer.
            ntm.ntmTm.tmCharSet = ANSI_CHARSET;
            ntm.ntmTm.tmWeight = FW_NORMAL;
            ret = proc(&l, (const TEXTMETRICW*)&ntm, DEVICE_FONTTYPE, lparam);
            if (!ret) return 0;
        }
    }
    return ret;
}

int EnumFontFamiliesW(HDC hdc, LPCWSTR family, FONTENUMPROCW proc, LPARAM lparam) {
    if (!proc) return 0;
    int ret = 1;
    for (const auto& fam : tav::text::Families()) {
        // A null or empty family name lists every family that is not hidden.
        if (family && family[0] && !SameName(fam.name, family)) continue;
        if (tav::text::IsFamilyHidden(fam.name)) continue;
        ENUMLOGFONTEXW elf;
        NEWTEXTMETRICEXW ntm;
        DWORD type = 0;
        // Unlike EnumFontFamiliesExW, this reports a family once, under its first character set,
        // or ANSI when it names none. The callback gets local copies of the record.
        FillEnum(fam, fam.charSets.empty() ? (BYTE)ANSI_CHARSET : fam.charSets.front(), elf, ntm, type);
        ret = proc(&elf.elfLogFont, (const TEXTMETRICW*)&ntm, type, lparam);
        if (!ret) return 0;
    }
    return ret;
}

int TavGetMappedFontFamily(LPCWSTR face, LPWSTR family, int count) {
    if (!face) return 0;
    std::wstring f = tav::text::MappedFamily(face);
    if (family && count > 0) {
        int n = std::min((int)f.size(), count - 1);
        std::wmemcpy(family, f.c_str(), (size_t)n);
        family[n] = 0;
    }
    // Returns the full length without the terminator, even when the copy was cut: a name of 12
    // with count 8 copies 7 characters and returns 12. A result of count or more therefore means
    // the buffer was too small.
    return (int)f.size();
}

void TavSetFontFamilyHidden(LPCWSTR face, BOOL hidden) {
    // Both enumeration functions check this setting for each family while they run, so a change
    // shows in the next listing without the kept records being rebuilt.
    if (face) tav::text::SetFamilyHidden(face, hidden != FALSE);
}
