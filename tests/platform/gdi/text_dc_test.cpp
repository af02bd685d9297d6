// Text on device contexts, checked by metrics and by where the ink lands
// (never by glyph shapes): alignment, the current position, rotated text,
// DrawText's flags, backgrounds, clipping, font objects and enumeration.
#include "gdi/gdi.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

// A white 32-bit top-down DIB section in a memory DC.
class TextCanvas {
public:
    TextCanvas(int w, int h) : w_(w), h_(h) {
        BITMAPINFO bi{};
        bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        bi.bmiHeader.biWidth = w;
        bi.bmiHeader.biHeight = -h;
        bi.bmiHeader.biPlanes = 1;
        bi.bmiHeader.biBitCount = 32;
        bmp_ = CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, (void**)&bits_, nullptr, 0);
        dc = CreateCompatibleDC(nullptr);
        old_ = SelectObject(dc, bmp_);
        Clear();
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, RGB(0, 0, 0));
    }
    ~TextCanvas() {
        HGDIOBJ f = SelectObject(dc, GetStockObject(SYSTEM_FONT));
        if (font_ && f == font_) DeleteObject(font_);
        SelectObject(dc, old_);
        DeleteDC(dc);
        DeleteObject(bmp_);
    }
    void Clear() { std::memset(bits_, 0xFF, (size_t)w_ * h_ * 4); }
    uint32_t At(int x, int y) const { return bits_[(size_t)y * w_ + x] & 0xFFFFFF; }
    // Bounding box of the pixels that are not white (empty: left > right).
    RECT Ink() const {
        RECT r{w_, h_, 0, 0};
        for (int y = 0; y < h_; ++y)
            for (int x = 0; x < w_; ++x)
                if (At(x, y) != 0xFFFFFF) {
                    r.left = std::min<LONG>(r.left, x);
                    r.top = std::min<LONG>(r.top, y);
                    r.right = std::max<LONG>(r.right, x + 1);
                    r.bottom = std::max<LONG>(r.bottom, y + 1);
                }
        return r;
    }
    bool Blank() const { RECT r = Ink(); return r.left >= r.right; }
    void Font(const wchar_t* face, int height, int esc = 0, int weight = 0, bool underline = false,
              BYTE charset = DEFAULT_CHARSET) {
        LOGFONTW lf{};
        lf.lfHeight = height;
        lf.lfEscapement = lf.lfOrientation = esc;
        lf.lfWeight = weight;
        lf.lfUnderline = underline;
        lf.lfCharSet = charset;
        wcsncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
        HFONT f = CreateFontIndirectW(&lf);
        HGDIOBJ old = SelectObject(dc, f);
        if (font_ && old == font_) DeleteObject(font_);
        font_ = f;
    }
    TEXTMETRICW Metrics() const {
        TEXTMETRICW tm{};
        GetTextMetricsW(dc, &tm);
        return tm;
    }
    SIZE Extent(const wchar_t* s) const {
        SIZE sz{};
        GetTextExtentPoint32W(dc, s, (int)wcslen(s), &sz);
        return sz;
    }
    HDC dc;

private:
    int w_, h_;
    uint32_t* bits_ = nullptr;
    HBITMAP bmp_;
    HGDIOBJ old_;
    HFONT font_ = nullptr;
};

int Width(const RECT& r) { return r.right - r.left; }
int Height(const RECT& r) { return r.bottom - r.top; }

}  // namespace

TEST(TextDC, TextOutAlignment) {
    TextCanvas c(300, 200);
    c.Font(L"Arial", -20);
    TEXTMETRICW tm = c.Metrics();
    SIZE ext = c.Extent(L"Hxg");
    EXPECT_EQ(ext.cy, tm.tmHeight);

    // TA_TOP | TA_LEFT: the cell's top-left at the point.
    TextOutW(c.dc, 50, 40, L"Hxg", 3);
    RECT ink = c.Ink();
    EXPECT_GE(ink.left, 50);
    EXPECT_LE(ink.right, 50 + ext.cx + 1);
    EXPECT_GT(ink.top, 40);                  // the capital is below the cell top
    EXPECT_GT(ink.bottom, 40 + tm.tmAscent);  // the descender goes below the baseline
    EXPECT_LE(ink.bottom, 40 + tm.tmHeight);

    // TA_BASELINE: "H" stands on the line.
    struct Case {
        UINT align;
        int x, y;
    } cases[] = {{TA_BASELINE | TA_LEFT, 100, 100}, {TA_BASELINE | TA_RIGHT, 100, 100}, {TA_BASELINE | TA_CENTER, 100, 100}};
    SIZE hx = c.Extent(L"HH");
    for (const Case& k : cases) {
        c.Clear();
        SetTextAlign(c.dc, k.align);
        TextOutW(c.dc, k.x, k.y, L"HH", 2);
        ink = c.Ink();
        EXPECT_NEAR(ink.bottom, k.y, 1) << k.align;
        int left = (k.align & TA_CENTER) == TA_CENTER ? k.x - hx.cx / 2 : (k.align & TA_RIGHT) ? k.x - hx.cx : k.x;
        EXPECT_GE(ink.left, left) << k.align;
        EXPECT_LE(ink.left, left + 4) << k.align;
        EXPECT_LE(ink.right, left + hx.cx) << k.align;
    }
    // TA_BOTTOM: the cell's bottom at the point.
    c.Clear();
    SetTextAlign(c.dc, TA_BOTTOM | TA_LEFT);
    TextOutW(c.dc, 10, 150, L"g", 1);
    ink = c.Ink();
    EXPECT_LE(ink.bottom, 150);
    EXPECT_GE(ink.bottom, 150 - tm.tmDescent);
}

TEST(TextDC, UpdateCurrentPosition) {
    TextCanvas c(300, 100);
    c.Font(L"Arial", -14);
    SetTextAlign(c.dc, TA_UPDATECP);
    MoveToEx(c.dc, 10, 20, nullptr);
    TextOutW(c.dc, 0, 0, L"abc", 3);
    TextOutW(c.dc, 0, 0, L"de", 2);
    POINT p{};
    GetCurrentPositionEx(c.dc, &p);
    EXPECT_EQ(p.x, 10 + c.Extent(L"abc").cx + c.Extent(L"de").cx);
    EXPECT_EQ(p.y, 20);
    RECT ink = c.Ink();
    EXPECT_GE(ink.left, 10);  // drawn at the position, not at (0, 0)
    // Right-aligned text leaves the position at its left end.
    SetTextAlign(c.dc, TA_UPDATECP | TA_RIGHT);
    TextOutW(c.dc, 0, 0, L"xy", 2);
    POINT q{};
    GetCurrentPositionEx(c.dc, &q);
    EXPECT_EQ(q.x, p.x - c.Extent(L"xy").cx);
}

TEST(TextDC, Measuring) {
    TextCanvas c(10, 10);
    c.Font(L"Tahoma", -13);
    const wchar_t* s = L"Measure me";
    int n = (int)wcslen(s);
    std::vector<int> widths(n), dx(n);
    int sum = 0;
    for (int i = 0; i < n; ++i) {
        GetCharWidth32W(c.dc, s[i], s[i], &widths[i]);
        sum += widths[i];
    }
    EXPECT_EQ(c.Extent(s).cx, sum);
    int fit = -1;
    SIZE sz{};
    ASSERT_TRUE(GetTextExtentExPointW(c.dc, s, n, sum / 2, &fit, dx.data(), &sz));
    EXPECT_EQ(sz.cx, sum);
    EXPECT_EQ(dx[n - 1], sum);
    EXPECT_LE(dx[fit - 1], sum / 2);
    EXPECT_GT(dx[fit], sum / 2);
    // Character extra spacing counts once per character.
    SetTextCharacterExtra(c.dc, 2);
    EXPECT_EQ(c.Extent(s).cx, sum + 2 * n);
    SetTextCharacterExtra(c.dc, 0);
    // A tab in tabbed text reaches the next stop.
    INT stop = 100;
    DWORD t = GetTabbedTextExtentW(c.dc, L"a\tb", 3, 1, &stop);
    EXPECT_EQ(LOWORD(t), 100 + c.Extent(L"b").cx);
    EXPECT_EQ(HIWORD(t), c.Metrics().tmHeight);
    // ABC widths add up to the advance.
    ABC abc{};
    GetCharABCWidthsW(c.dc, L'W', L'W', &abc);
    EXPECT_EQ(abc.abcA + (int)abc.abcB + abc.abcC, widths[0] == 0 ? 0 : c.Extent(L"W").cx);
}

TEST(TextDC, RotatedText) {
    TextCanvas c(300, 300);
    c.Font(L"Arial", -16);
    SIZE flat = c.Extent(L"Hello");
    TEXTMETRICW tm = c.Metrics();
    struct Case {
        int esc;
        // Expected ink box relative to the point (150, 150), within slack.
        int left, top, right, bottom;
    } cases[] = {
        // Upwards: the cell lies right of the point, the text rises.
        {900, 0, -flat.cx, tm.tmHeight, 0},
        // Downwards: the cell lies left of the point, the text descends.
        {2700, -tm.tmHeight, 0, 0, flat.cx},
        // Upside down: left of and above the point.
        {1800, -flat.cx, -tm.tmHeight, 0, 0},
    };
    for (const Case& k : cases) {
        c.Clear();
        c.Font(L"Arial", -16, k.esc);
        // Extents stay those of the upright text.
        EXPECT_EQ(c.Extent(L"Hello").cx, flat.cx);
        EXPECT_EQ(c.Extent(L"Hello").cy, flat.cy);
        TextOutW(c.dc, 150, 150, L"Hello", 5);
        RECT ink = c.Ink();
        EXPECT_GE(ink.left, 150 + k.left - 1) << k.esc;
        EXPECT_GE(ink.top, 150 + k.top - 1) << k.esc;
        EXPECT_LE(ink.right, 150 + k.right + 1) << k.esc;
        EXPECT_LE(ink.bottom, 150 + k.bottom + 1) << k.esc;
        // The ink runs along the turned baseline.
        int along = k.esc == 1800 ? Width(ink) : Height(ink);
        EXPECT_GE(along, flat.cx - 4) << k.esc;
    }
    // A vertical toolbar's text: the rectangle's left and right swapped,
    // so the downward font draws leftwards from the right edge.
    c.Clear();
    c.Font(L"Arial", -16, 2700);
    RECT rc{130, 20, 130 - tm.tmHeight, 200};
    DrawTextW(c.dc, L"Hello", -1, &rc, DT_SINGLELINE | DT_NOCLIP);
    RECT ink = c.Ink();
    EXPECT_LE(ink.right, 130);
    EXPECT_GE(ink.left, 130 - tm.tmHeight);
    EXPECT_GE(ink.top, 20);
    EXPECT_LE(ink.bottom, 20 + flat.cx + 1);
    // An upward font in a rectangle whose top lies below its bottom: the
    // text starts at (left, top) and rises; the clip is the normalised
    // rectangle, so it shows.
    c.Clear();
    c.Font(L"Arial", -16, 900);
    RECT up{40, 250, 40 + tm.tmHeight, 250 - flat.cx - 10};
    DrawTextW(c.dc, L"Hello", -1, &up, DT_SINGLELINE);
    ink = c.Ink();
    EXPECT_GE(ink.left, 40);
    EXPECT_LE(ink.right, 40 + tm.tmHeight);
    EXPECT_LE(ink.bottom, 250);
    EXPECT_GE(ink.bottom, 245);
    EXPECT_GE(Height(ink), flat.cx - 4);
}

TEST(TextDC, DrawTextGeometry) {
    TextCanvas c(300, 200);
    c.Font(L"Arial", -16);
    TEXTMETRICW tm = c.Metrics();
    SIZE ext = c.Extent(L"Hello");
    const RECT box{20, 20, 220, 80};

    struct Case {
        UINT fmt;
        int cellLeft, cellTop, ret;
    } cases[] = {
        {DT_SINGLELINE, 20, 20, tm.tmHeight},
        {DT_SINGLELINE | DT_CENTER, 20 + (200 - ext.cx) / 2, 20, tm.tmHeight},
        {DT_SINGLELINE | DT_RIGHT, 220 - ext.cx, 20, tm.tmHeight},
        {DT_SINGLELINE | DT_VCENTER, 20, 20 + (60 - tm.tmHeight) / 2, (60 - tm.tmHeight) / 2 + tm.tmHeight},
        {DT_SINGLELINE | DT_BOTTOM, 20, 80 - tm.tmHeight, 60},
    };
    for (const Case& k : cases) {
        c.Clear();
        RECT rc = box;
        int ret = DrawTextW(c.dc, L"Hello", -1, &rc, k.fmt);
        EXPECT_EQ(ret, k.ret) << k.fmt;
        EXPECT_TRUE(EqualRect(&rc, &box)) << k.fmt;  // not changed without DT_CALCRECT
        RECT ink = c.Ink();
        EXPECT_GE(ink.left, k.cellLeft) << k.fmt;
        EXPECT_LE(ink.right, k.cellLeft + ext.cx + 1) << k.fmt;
        EXPECT_GT(ink.top, k.cellTop) << k.fmt;
        EXPECT_LE(ink.bottom, k.cellTop + tm.tmAscent + 1) << k.fmt;
    }

    // DT_CALCRECT measures and draws nothing.
    c.Clear();
    RECT rc{5, 6, 7, 8};
    EXPECT_EQ(DrawTextW(c.dc, L"Hello", -1, &rc, DT_CALCRECT | DT_SINGLELINE), tm.tmHeight);
    EXPECT_EQ(rc.left, 5);
    EXPECT_EQ(rc.top, 6);
    EXPECT_EQ(rc.right, 5 + ext.cx);
    EXPECT_EQ(rc.bottom, 6 + tm.tmHeight);
    EXPECT_TRUE(c.Blank());
    // Word-wrapped measure: several lines within the width.
    rc = RECT{0, 0, ext.cx + 5, 0};
    int h = DrawTextW(c.dc, L"Hello Hello Hello", -1, &rc, DT_CALCRECT | DT_WORDBREAK);
    EXPECT_EQ(h, 3 * tm.tmHeight);
    EXPECT_EQ(rc.bottom, 3 * tm.tmHeight);
    EXPECT_LE(rc.right, ext.cx + 5);
}

// A short single line is drawn as the general layout draws it (drawing
// parameters with no margins take that layout): every pixel and the answer,
// across alignments, clipping, an opaque background, a mirrored DC, marks,
// tabs and an ellipsis that is needed or not.
TEST(TextDC, ShortSingleLinesMatchTheGeneralLayout) {
    TextCanvas a(240, 60), b(240, 60);
    for (TextCanvas* t : {&a, &b}) t->Font(L"Arial", -15);
    const RECT box{12, 8, 150, 40};
    const struct {
        const wchar_t* text;
        UINT fmt;
        bool opaque = false, mirrored = false;
    } cases[] = {
        {L"P12", DT_SINGLELINE | DT_VCENTER | DT_CENTER},
        {L"Label", DT_SINGLELINE},
        {L"Label", DT_SINGLELINE | DT_RIGHT | DT_BOTTOM},
        {L"Label", DT_SINGLELINE | DT_VCENTER | DT_EXTERNALLEADING},
        {L"Wider than the box it is given", DT_SINGLELINE | DT_CENTER},
        {L"Wider than the box it is given", DT_SINGLELINE | DT_NOCLIP | DT_RIGHT},
        {L"Wider than the box it is given", DT_SINGLELINE | DT_END_ELLIPSIS},
        {L"Fits", DT_SINGLELINE | DT_END_ELLIPSIS | DT_VCENTER},
        {L"&File", DT_SINGLELINE},
        {L"&File", DT_SINGLELINE | DT_NOPREFIX},
        {L"a\tb", DT_SINGLELINE | DT_EXPANDTABS},
        {L"a\tb\r\nc", DT_SINGLELINE},
        {L"Back", DT_SINGLELINE | DT_CENTER, true},
        {L"Mirror", DT_SINGLELINE | DT_RIGHT, false, true},
    };
    for (const auto& k : cases) {
        int answers[2];
        TextCanvas* canvases[2] = {&a, &b};
        for (int i = 0; i < 2; ++i) {
            TextCanvas& t = *canvases[i];
            t.Clear();
            SetBkMode(t.dc, k.opaque ? OPAQUE : TRANSPARENT);
            SetBkColor(t.dc, RGB(200, 220, 240));
            SetLayout(t.dc, k.mirrored ? LAYOUT_RTL : 0);
            RECT rc = box;
            DRAWTEXTPARAMS none{sizeof(DRAWTEXTPARAMS), 0, 0, 0, 0};
            answers[i] = i == 0 ? DrawTextW(t.dc, k.text, -1, &rc, k.fmt)
                                : DrawTextExW(t.dc, const_cast<LPWSTR>(k.text), -1, &rc, k.fmt, &none);
            SetLayout(t.dc, 0);
        }
        EXPECT_EQ(answers[0], answers[1]) << k.fmt;
        int differ = 0;
        for (int y = 0; y < 60; ++y)
            for (int x = 0; x < 240; ++x) differ += a.At(x, y) != b.At(x, y);
        EXPECT_EQ(differ, 0) << k.fmt;
        EXPECT_FALSE(a.Blank()) << k.fmt;
    }
}

TEST(TextDC, DrawTextClippingAndEllipsis) {
    TextCanvas c(300, 100);
    c.Font(L"Arial", -16);
    const wchar_t* longText = L"A rather long line of text that does not fit";
    RECT rc{10, 10, 80, 40};
    DrawTextW(c.dc, longText, -1, &rc, DT_SINGLELINE);
    RECT ink = c.Ink();
    EXPECT_GE(ink.left, 10);
    EXPECT_LE(ink.right, 80);  // clipped to the rectangle
    c.Clear();
    DrawTextW(c.dc, longText, -1, &rc, DT_SINGLELINE | DT_NOCLIP);
    EXPECT_GT(c.Ink().right, 80);
    // End ellipsis: the shortened text fits, ending in dots; the modified
    // string says so.
    c.Clear();
    std::vector<wchar_t> buf(longText, longText + wcslen(longText));
    buf.resize(buf.size() + 5, 0);  // room for the ellipsis
    RECT rc2{10, 10, 120, 40};
    DrawTextExW(c.dc, buf.data(), (int)wcslen(longText), &rc2, DT_SINGLELINE | DT_END_ELLIPSIS | DT_MODIFYSTRING | DT_NOCLIP,
                nullptr);
    ink = c.Ink();
    EXPECT_LE(ink.right, 120);
    std::wstring shown(buf.data());
    ASSERT_GE(shown.size(), 4u);
    EXPECT_EQ(shown.substr(shown.size() - 3), L"...");
    EXPECT_LE(c.Extent(shown.c_str()).cx, 110);
    EXPECT_EQ(longText[0], shown[0]);
    // DrawTextEx margins and the length drawn.
    DRAWTEXTPARAMS p{sizeof(DRAWTEXTPARAMS), 0, 7, 3, 0};
    RECT rc3{0, 0, 0, 0};
    DrawTextExW(c.dc, const_cast<LPWSTR>(L"abc"), -1, &rc3, DT_CALCRECT | DT_SINGLELINE, &p);
    EXPECT_EQ(rc3.right, 7 + c.Extent(L"abc").cx + 3);
    EXPECT_EQ(p.uiLengthDrawn, 3u);
}

// A word wider than the line under word breaking: an ellipsis cuts it on
// its one line; without one it stays whole (clipped), and the edit-control
// rule breaks it between characters.
TEST(TextDC, WordWiderThanTheLine) {
    TextCanvas c(300, 200);
    c.Font(L"Arial", -16);
    const int lineH = c.Metrics().tmHeight;
    const int width = c.Extent(L"Re...").cx + 2;  // narrower than "Review"
    ASSERT_LT(width, c.Extent(L"Review").cx);
    const struct {
        const wchar_t* text;
        UINT fmt;
        int lines;             // 0: more than one
        const wchar_t* shown;  // the modified string, when one line is cut
    } cases[] = {
        {L"Review", DT_WORDBREAK | DT_WORD_ELLIPSIS, 1, L"Re..."},
        {L"Review", DT_WORDBREAK | DT_END_ELLIPSIS, 1, L"Re..."},
        {L"Review", DT_WORDBREAK | DT_END_ELLIPSIS | DT_NOPREFIX, 1, L"Re..."},
        {L"Review", DT_WORDBREAK, 1, nullptr},
        // Words after it keep their own lines.
        {L"Review it", DT_WORDBREAK | DT_WORD_ELLIPSIS, 2, nullptr},
        {L"Review", DT_WORDBREAK | DT_EDITCONTROL, 0, nullptr},
    };
    for (const auto& k : cases) {
        c.Clear();
        std::vector<wchar_t> buf(k.text, k.text + wcslen(k.text));
        buf.resize(buf.size() + 5, L'\0');
        RECT rc{10, 10, 10 + width, 190};
        const int h = DrawTextExW(c.dc, buf.data(), (int)wcslen(k.text), &rc, k.fmt | DT_MODIFYSTRING, nullptr);
        const int lines = k.lines ? k.lines : h / lineH;
        if (k.lines) EXPECT_EQ(h, k.lines * lineH) << k.text << " " << k.fmt;
        else EXPECT_GT(h, lineH) << k.text << " " << k.fmt;
        const RECT ink = c.Ink();
        EXPECT_GT(ink.bottom, 10 + (lines - 1) * lineH) << k.text << " " << k.fmt;
        EXPECT_LE(ink.bottom, 10 + lines * lineH) << k.text << " " << k.fmt;
        EXPECT_LE(ink.right, 10 + width) << k.text << " " << k.fmt;
        if (k.shown) EXPECT_EQ(std::wstring(buf.data()), k.shown) << k.text << " " << k.fmt;
        // Measuring gives the same lines, no wider than the rectangle when cut.
        RECT calc{10, 10, 10 + width, 190};
        EXPECT_EQ(DrawTextW(c.dc, k.text, -1, &calc, k.fmt | DT_CALCRECT), h) << k.text << " " << k.fmt;
        if (k.fmt & (DT_END_ELLIPSIS | DT_WORD_ELLIPSIS)) EXPECT_LE(calc.right, 10 + width) << k.text << " " << k.fmt;
    }
}

// Under a clip that leaves nothing the text calls give the answers they give
// when drawing: heights, the shortened string, the length drawn and the
// moving current position; gathered bounds still see the text.
TEST(TextDC, TextUnderAnEmptyClipAnswersAsWhenDrawn) {
    TextCanvas open(300, 100), shut(300, 100);
    open.Font(L"Arial", -16);
    shut.Font(L"Arial", -16);
    HRGN none = CreateRectRgn(0, 0, 0, 0);
    SelectClipRgn(shut.dc, none);
    DeleteObject(none);
    const wchar_t* text = L"A line of words that wraps and does not fit";
    for (UINT format : {0u, (UINT)DT_WORDBREAK, (UINT)(DT_SINGLELINE | DT_VCENTER | DT_CENTER),
                        (UINT)(DT_WORDBREAK | DT_END_ELLIPSIS | DT_MODIFYSTRING)}) {
        // Room past the text for the ellipsis the last format writes.
        std::vector<wchar_t> a(text, text + wcslen(text));
        a.resize(a.size() + 5, L'\0');
        std::vector<wchar_t> b = a;
        RECT ra{10, 10, 120, 90}, rb = ra;
        DRAWTEXTPARAMS pa{sizeof(DRAWTEXTPARAMS), 0, 2, 3, 0}, pb = pa;
        const int n = (int)wcslen(text);
        EXPECT_EQ(DrawTextExW(open.dc, a.data(), n, &ra, format, &pa), DrawTextExW(shut.dc, b.data(), n, &rb, format, &pb))
            << format;
        EXPECT_EQ(std::wstring(a.data()), std::wstring(b.data())) << format;
        EXPECT_EQ(pa.uiLengthDrawn, pb.uiLengthDrawn) << format;
        EXPECT_TRUE(EqualRect(&ra, &rb)) << format;
    }
    EXPECT_FALSE(open.Blank());
    SetTextAlign(open.dc, TA_UPDATECP);
    SetTextAlign(shut.dc, TA_UPDATECP);
    MoveToEx(open.dc, 5, 7, nullptr);
    MoveToEx(shut.dc, 5, 7, nullptr);
    EXPECT_EQ(TextOutW(open.dc, 0, 0, L"abc", 3), TextOutW(shut.dc, 0, 0, L"abc", 3));
    EXPECT_EQ(ExtTextOutW(open.dc, 0, 0, ETO_OPAQUE, nullptr, L"de", 2, nullptr),
              ExtTextOutW(shut.dc, 0, 0, ETO_OPAQUE, nullptr, L"de", 2, nullptr));
    POINT po{}, ps{};
    GetCurrentPositionEx(open.dc, &po);
    GetCurrentPositionEx(shut.dc, &ps);
    EXPECT_EQ(po.x, ps.x);
    EXPECT_GT(ps.x, 5);
    SetTextAlign(shut.dc, TA_TOP | TA_LEFT);
    EXPECT_TRUE(TextOutW(shut.dc, 20, 30, L"xyz", 3));
    EXPECT_TRUE(shut.Blank());
    SetBoundsRect(shut.dc, nullptr, DCB_ENABLE | DCB_RESET);
    TextOutW(shut.dc, 20, 30, L"xyz", 3);
    RECT bounds{};
    EXPECT_EQ(GetBoundsRect(shut.dc, &bounds, 0), (UINT)DCB_SET);
    EXPECT_GE(bounds.left, 20);
    EXPECT_GT(bounds.bottom, 30);
    EXPECT_TRUE(shut.Blank());
}

TEST(TextDC, PrefixUnderline) {
    TextCanvas c(200, 60);
    c.Font(L"Arial", -16);
    TEXTMETRICW tm = c.Metrics();
    RECT rc{10, 10, 190, 50};
    // "Fi": without the mark, nothing is below the baseline.
    DrawTextW(c.dc, L"Fi", -1, &rc, DT_SINGLELINE | DT_NOPREFIX);
    RECT plain = c.Ink();
    EXPECT_LE(plain.bottom, 10 + tm.tmAscent);
    // With it, a line under the F, below the baseline, as wide as the F.
    c.Clear();
    DrawTextW(c.dc, L"&Fi", -1, &rc, DT_SINGLELINE);
    RECT marked = c.Ink();
    EXPECT_GT(marked.bottom, 10 + tm.tmAscent);
    EXPECT_LE(marked.bottom, 10 + tm.tmHeight);
    int fw = c.Extent(L"F").cx, under = 0;
    for (int x = 0; x < 200; ++x) under += c.At(x, marked.bottom - 1) != 0xFFFFFF;
    EXPECT_NEAR(under, fw, 1);
    // Hidden marks draw no line but take no room either.
    c.Clear();
    DrawTextW(c.dc, L"&Fi", -1, &rc, DT_SINGLELINE | DT_HIDEPREFIX);
    RECT hidden = c.Ink();
    EXPECT_TRUE(EqualRect(&hidden, &plain));
    // Only the line.
    c.Clear();
    DrawTextW(c.dc, L"&Fi", -1, &rc, DT_SINGLELINE | DT_PREFIXONLY);
    RECT only = c.Ink();
    EXPECT_LE(Height(only), 2);
    EXPECT_EQ(only.bottom, marked.bottom);
}

TEST(TextDC, BackgroundsAndClipping) {
    TextCanvas c(200, 80);
    c.Font(L"Arial", -16);
    TEXTMETRICW tm = c.Metrics();
    SIZE ext = c.Extent(L"ab");
    // Opaque mode fills exactly the text cell.
    SetBkMode(c.dc, OPAQUE);
    SetBkColor(c.dc, RGB(255, 0, 0));
    TextOutW(c.dc, 20, 10, L"ab", 2);
    RECT ink = c.Ink();
    EXPECT_EQ(ink.left, 20);
    EXPECT_EQ(ink.top, 10);
    EXPECT_EQ(ink.right, 20 + ext.cx);
    EXPECT_EQ(ink.bottom, 10 + tm.tmHeight);
    EXPECT_EQ(c.At(20, 10), 0xFF0000u);  // red in 0xRRGGBB
    // ETO_OPAQUE fills its rectangle; ETO_CLIPPED keeps the text inside.
    c.Clear();
    SetBkMode(c.dc, TRANSPARENT);
    RECT rc{30, 20, 50, 30};
    ExtTextOutW(c.dc, 25, 15, ETO_OPAQUE | ETO_CLIPPED, &rc, L"WWWW", 4, nullptr);
    ink = c.Ink();
    EXPECT_TRUE(EqualRect(&ink, &rc));
    // Explicit advances place each character.
    c.Clear();
    INT dx[3] = {40, 40, 40};
    ExtTextOutW(c.dc, 10, 10, 0, nullptr, L"III", 3, dx);
    int columns = 0;
    for (int x = 0; x < 200; ++x) {
        bool any = false;
        for (int y = 0; y < 80; ++y) any |= c.At(x, y) != 0xFFFFFF;
        if (any && (x == 0 || [&] {
                for (int y = 0; y < 80; ++y)
                    if (c.At(x - 1, y) != 0xFFFFFF) return false;
                return true;
            }()))
            ++columns;
    }
    EXPECT_EQ(columns, 3);
    EXPECT_GE(c.Ink().right, 90);
    // An underlined font underlines the whole run.
    c.Clear();
    c.Font(L"Arial", -16, 0, 0, true);
    TextOutW(c.dc, 10, 10, L"ab", 2);
    ink = c.Ink();
    EXPECT_GT(ink.bottom, 10 + tm.tmAscent);
    EXPECT_LE(ink.left, 11);
    EXPECT_GE(ink.right, 10 + ext.cx - 1);
}

TEST(TextDC, FontObjects) {
    TextCanvas c(10, 10);
    LOGFONTW lf{};
    lf.lfHeight = -11;
    lf.lfWeight = FW_BOLD;
    wcscpy(lf.lfFaceName, L"MS Shell Dlg");
    HFONT f = CreateFontIndirectW(&lf);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(GetObjectType(f), (DWORD)OBJ_FONT);
    LOGFONTW back{};
    EXPECT_EQ(GetObjectW(f, sizeof back, &back), (int)sizeof back);
    EXPECT_EQ(back.lfHeight, -11);
    EXPECT_EQ(back.lfWeight, FW_BOLD);
    EXPECT_STREQ(back.lfFaceName, L"MS Shell Dlg");
    HGDIOBJ old = SelectObject(c.dc, f);
    wchar_t face[LF_FACESIZE];
    EXPECT_EQ(GetTextFaceW(c.dc, LF_FACESIZE, face), (int)wcslen(L"MS Shell Dlg") + 1);
    EXPECT_STREQ(face, L"MS Shell Dlg");
    TEXTMETRICW tm{};
    GetTextMetricsW(c.dc, &tm);
    EXPECT_EQ(tm.tmWeight, FW_BOLD);
    EXPECT_EQ(tm.tmHeight - tm.tmInternalLeading, 11);
    FONTSIGNATURE sig{};
    EXPECT_EQ(GetTextCharsetInfo(c.dc, &sig, 0), ANSI_CHARSET);
    EXPECT_TRUE(sig.fsCsb[0] & 1);  // Latin 1
    SelectObject(c.dc, old);
    DeleteObject(f);

    // The symbol font.
    c.Font(L"Marlett", -12, 0, 0, false, SYMBOL_CHARSET);
    EXPECT_EQ(GetTextCharset(c.dc), SYMBOL_CHARSET);
    EXPECT_EQ(c.Extent(L"6").cx, 12);

    // The class wrapper.
    CFont font;
    ASSERT_TRUE(font.CreatePointFont(80, L"Tahoma"));
    LOGFONTW pf{};
    font.GetLogFont(&pf);
    EXPECT_EQ(pf.lfHeight, -11);  // 8 points at 96 dots per inch
    CHARSETINFO csi{};
    ASSERT_TRUE(TranslateCharsetInfo((DWORD*)(UINT_PTR)RUSSIAN_CHARSET, &csi, TCI_SRCCHARSET));
    EXPECT_EQ(csi.ciACP, 1251u);
}

TEST(TextDC, SizeGripGlyph) {
    // The status bar's grip: "o" in the symbol font, right-bottom aligned at
    // the corner of a rectangle and clipped to it.
    TextCanvas c(100, 100);
    c.Font(L"Marlett", -14, 0, 0, false, SYMBOL_CHARSET);
    SetTextAlign(c.dc, TA_RIGHT | TA_BOTTOM);
    RECT rc{40, 40, 70, 80};
    ExtTextOutW(c.dc, rc.right, rc.bottom, ETO_CLIPPED, &rc, L"o", 1, nullptr);
    RECT ink = c.Ink();
    EXPECT_EQ(ink.right, 70);
    EXPECT_EQ(ink.bottom, 80);
    EXPECT_GE(ink.left, 70 - 14);
    EXPECT_GE(ink.top, 80 - 14);
}

namespace {
int CALLBACK Collect(const LOGFONTW* lf, const TEXTMETRICW* tm, DWORD type, LPARAM lp) {
    auto* v = (std::vector<std::pair<std::wstring, BYTE>>*)lp;
    v->emplace_back(lf->lfFaceName, lf->lfCharSet);
    return 1;
}
int CALLBACK StopAtSegoe(const LOGFONTW* lf, const TEXTMETRICW*, DWORD type, LPARAM lp) {
    ++*(int*)lp;
    return wcscmp(lf->lfFaceName, L"Segoe UI") != 0;
}
}  // namespace

TEST(TextDC, EnumFontFamilies) {
    TextCanvas c(4, 4);
    std::vector<std::pair<std::wstring, BYTE>> all;
    LOGFONTW lf{};
    lf.lfCharSet = DEFAULT_CHARSET;
    EXPECT_EQ(EnumFontFamiliesExW(c.dc, &lf, Collect, (LPARAM)&all, 0), 1);
    auto has = [&](const wchar_t* n, BYTE cs) {
        return std::find(all.begin(), all.end(), std::make_pair(std::wstring(n), cs)) != all.end();
    };
    EXPECT_TRUE(has(L"Segoe UI", ANSI_CHARSET));
    EXPECT_TRUE(has(L"Tahoma", ANSI_CHARSET));
    EXPECT_TRUE(has(L"Marlett", SYMBOL_CHARSET));
    // One face, one charset.
    std::vector<std::pair<std::wstring, BYTE>> one;
    wcscpy(lf.lfFaceName, L"arial");
    lf.lfCharSet = ANSI_CHARSET;
    EnumFontFamiliesExW(c.dc, &lf, Collect, (LPARAM)&one, 0);
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(one[0].first, L"Arial");
    // A callback answering 0 stops the enumeration, which answers 0.
    int calls = 0;
    EXPECT_EQ(EnumFontFamiliesW(c.dc, nullptr, StopAtSegoe, (LPARAM)&calls), 0);
    std::vector<std::pair<std::wstring, BYTE>> families;
    EnumFontFamiliesW(c.dc, nullptr, Collect, (LPARAM)&families);
    EXPECT_LT(calls, (int)families.size());
    EXPECT_LE(families.size(), all.size());
    // A hidden family is not enumerated (and the stop never comes).
    TavSetFontFamilyHidden(L"segoe ui", TRUE);
    calls = 0;
    EXPECT_EQ(EnumFontFamiliesW(c.dc, nullptr, StopAtSegoe, (LPARAM)&calls), 1);
    EXPECT_EQ(calls, (int)families.size() - 1);
    TavSetFontFamilyHidden(L"Segoe UI", FALSE);
    calls = 0;
    EXPECT_EQ(EnumFontFamiliesW(c.dc, L"Segoe UI", StopAtSegoe, (LPARAM)&calls), 0);
}
