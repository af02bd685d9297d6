// Right-to-left and mixed text: the visual order and the joined Arabic
// forms, checked by drawing the whole string and comparing it, pixel for
// pixel, with its pieces drawn one by one where the order puts them.
#include "gdi_fixture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

namespace {

// Hebrew letters (no joining, no kerning), Arabic beh, and the Arabic
// presentation forms of beh.
#define ALEF L"\u05D0"
#define BET L"\u05D1"
#define GIMEL L"\u05D2"
#define BEH L"\u0628"
#define BEH_FINAL L"\uFE90"
#define BEH_INITIAL L"\uFE91"
#define BEH_MEDIAL L"\uFE92"

class BidiCanvas : public Canvas {
public:
    BidiCanvas() : Canvas(400, 40) {
        font_ = CreateFontW(-20, 0, 0, 0, 0, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, L"Arial");
        oldFont_ = SelectObject(dc, font_);
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, RGB(0, 0, 0));
    }
    ~BidiCanvas() {
        SelectObject(dc, oldFont_);
        DeleteObject(font_);
    }
    int Extent(const std::wstring& s) {
        SIZE sz{};
        GetTextExtentPoint32W(dc, s.c_str(), (int)s.size(), &sz);
        return sz.cx;
    }
    // The pieces drawn left to right from x, each on its own.
    void DrawPieces(int x, const std::vector<std::wstring>& pieces) {
        for (const std::wstring& p : pieces) {
            TextOutW(dc, x, 5, p.c_str(), (int)p.size());
            x += Extent(p);
        }
    }
    std::vector<uint32_t> Pixels() const { return std::vector<uint32_t>(bits, bits + w * h); }

private:
    HFONT font_ = nullptr;
    HGDIOBJ oldFont_ = nullptr;
};

struct MixedCase {
    const wchar_t* name;
    std::wstring text;
    bool rtlReading;
    std::vector<std::wstring> visual;  // the pieces, left to right
};

const MixedCase kMixed[] = {
    {L"hebrew", ALEF BET GIMEL, false, {GIMEL, BET, ALEF}},
    {L"latin then hebrew", L"ab " ALEF BET, false, {L"ab ", BET, ALEF}},
    {L"hebrew then digits", ALEF BET L" 12", false, {L"12", L" ", BET, ALEF}},
    {L"latin in a right-to-left paragraph", L"ab " ALEF BET, true, {BET, ALEF, L" ", L"ab"}},
    {L"brackets mirrored", ALEF L"(" BET L")", true, {L"(", BET, L")", ALEF}},
    {L"arabic joined", BEH BEH BEH, false, {BEH_FINAL, BEH_MEDIAL, BEH_INITIAL}},
    {L"arabic and latin", L"x " BEH BEH, false, {L"x ", BEH_FINAL, BEH_INITIAL}},
    {L"latin only in a right-to-left paragraph", L"ab, cd!", true, {L"!", L"ab, cd"}},
    {L"latin only in a left-to-right paragraph", L"ab, cd!", false, {L"ab, cd!"}},
    // A leading number takes the paragraph's direction: the latin after it
    // comes first; a left-to-right mark before it keeps the line as written.
    {L"number and latin in a right-to-left paragraph", L"12 objects, 2 damaged", true,
     {L"objects, 2 damaged", L" ", L"12"}},
    {L"number and latin marked left to right", L"\u200E12 objects, 2 damaged", true, {L"12 objects, 2 damaged"}},
};

}  // namespace

// Each string drawn whole through ExtTextOut and through DrawText comes out
// as its pieces drawn in visual order; the widths agree.
TEST(BidiText, MixedStringsDrawInVisualOrder) {
    for (const MixedCase& k : kMixed) {
        SCOPED_TRACE(k.name);
        BidiCanvas expected;
        expected.DrawPieces(10, k.visual);
        ASSERT_NE(expected.Bounds(RGB(255, 255, 255)).right, 0);

        BidiCanvas ext;
        ExtTextOutW(ext.dc, 10, 5, k.rtlReading ? ETO_RTLREADING : 0, nullptr, k.text.c_str(), (UINT)k.text.size(),
                    nullptr);
        EXPECT_TRUE(ext.Pixels() == expected.Pixels()) << "ExtTextOut";

        BidiCanvas draw;
        RECT rc{10, 5, 390, 35};
        DrawTextW(draw.dc, k.text.c_str(), (int)k.text.size(), &rc,
                  DT_SINGLELINE | DT_NOPREFIX | (k.rtlReading ? DT_RTLREADING : 0));
        EXPECT_TRUE(draw.Pixels() == expected.Pixels()) << "DrawText";

        int sum = 0;
        for (const std::wstring& p : k.visual) sum += expected.Extent(p);
        EXPECT_EQ(ext.Extent(k.text), sum);
        RECT calc{0, 0, 0, 0};
        DrawTextW(draw.dc, k.text.c_str(), (int)k.text.size(), &calc, DT_SINGLELINE | DT_NOPREFIX | DT_CALCRECT);
        EXPECT_EQ(calc.right, sum);
    }
}

// The joined forms are not the isolated ones: three behs drawn apart differ
// from the word.
TEST(BidiText, ArabicLettersJoin) {
    BidiCanvas word, apart;
    const std::wstring w = BEH BEH BEH;
    TextOutW(word.dc, 10, 5, w.c_str(), 3);
    apart.DrawPieces(10, {BEH, BEH, BEH});
    EXPECT_FALSE(word.Pixels() == apart.Pixels());
}

// A mirrored DC reads right to left; DT_RIGHT puts the shaped width against
// the right edge; the mark of a prefix underlines its letter where it is
// drawn.
TEST(BidiText, ParagraphFromLayoutAlignmentAndMarks) {
    // Drawn into the mirrored box, ending at column w - 10: a text whose
    // first letter reads right to left is a right-to-left paragraph; one
    // that starts with a latin letter keeps its order, and so does a latin
    // sentence's closing stop.
    const struct {
        const char* name;
        std::wstring text;
        std::vector<std::wstring> pieces;
    } mirroredCases[] = {
        {"hebrew first", ALEF BET L" ab", {L"ab", L" ", BET, ALEF}},
        {"latin first", L"ab " ALEF BET, {L"ab ", BET, ALEF}},
        {"a latin sentence", L"Click Repair.", {L"Click Repair."}},
        {"no letter", L"12!", {L"!", L"12"}},
    };
    for (const auto& c : mirroredCases) {
        BidiCanvas mirrored, expected;
        SetLayout(mirrored.dc, LAYOUT_RTL);
        ExtTextOutW(mirrored.dc, 10, 5, 0, nullptr, c.text.c_str(), (UINT)c.text.size(), nullptr);
        expected.DrawPieces(expected.w - 10 - expected.Extent(c.text), c.pieces);
        EXPECT_TRUE(mirrored.Pixels() == expected.Pixels()) << c.name;
    }
    const std::wstring text = L"ab " ALEF BET;
    const int width = BidiCanvas().Extent(text);

    BidiCanvas right, rightExpected;
    RECT rc{0, 5, 300, 35};
    DrawTextW(right.dc, text.c_str(), (int)text.size(), &rc, DT_SINGLELINE | DT_NOPREFIX | DT_RIGHT);
    rightExpected.DrawPieces(300 - width, {L"ab ", BET, ALEF});
    EXPECT_TRUE(right.Pixels() == rightExpected.Pixels());

    // "&" before the first Hebrew letter: its underline lies under that
    // letter, which is drawn rightmost.
    BidiCanvas marked;
    const std::wstring withMark = L"&" ALEF BET GIMEL;
    RECT mr{10, 5, 390, 35};
    DrawTextW(marked.dc, withMark.c_str(), (int)withMark.size(), &mr, DT_SINGLELINE);
    const int letters = marked.Extent(ALEF BET GIMEL), alef = marked.Extent(ALEF);
    TEXTMETRICW tm{};
    GetTextMetricsW(marked.dc, &tm);
    int row = -1;
    for (int y = 5 + tm.tmAscent; y < 5 + tm.tmHeight && row < 0; ++y)
        if (marked.At(10 + letters - alef / 2, y) == RGB(0, 0, 0)) row = y;
    ASSERT_GE(row, 0);
    EXPECT_EQ(marked.At(10 + 1, row), RGB(255, 255, 255));
    EXPECT_EQ(marked.At(10 + letters - 2, row), RGB(0, 0, 0));
}

// Cells, order and carets of mixed text: the caret before a right-to-left
// letter is at its right edge, a run's characters take cells right to left.
TEST(BidiText, CharacterPlacementCarets) {
    BidiCanvas c;
    const std::wstring text = L"ab" ALEF BET;
    const int n = (int)text.size();
    std::vector<UINT> order(n);
    std::vector<int> dx(n), caret(n);
    std::vector<wchar_t> out(n + 1);
    GCP_RESULTSW r{};
    r.lStructSize = sizeof r;
    r.lpOrder = order.data();
    r.lpDx = dx.data();
    r.lpCaretPos = caret.data();
    r.lpOutString = out.data();
    DWORD size = GetCharacterPlacementW(c.dc, text.c_str(), n, 0, &r, GCP_REORDER);
    const int a = c.Extent(L"a"), b = c.Extent(L"b"), alef = c.Extent(ALEF), bet = c.Extent(BET);
    EXPECT_EQ((int)LOWORD(size), a + b + alef + bet);
    EXPECT_EQ(order, (std::vector<UINT>{0, 1, 3, 2}));
    EXPECT_EQ(std::wstring(out.data(), n), L"ab" BET ALEF);
    EXPECT_EQ(dx, (std::vector<int>{a, b, alef, bet}));
    EXPECT_EQ(caret, (std::vector<int>{0, a, a + b + bet + alef, a + b + bet}));
    EXPECT_EQ(r.nMaxFit, n);
    // Extents in logical order with the shaped widths.
    std::vector<int> ends(n);
    int fit = 0;
    GetTextExtentExPointW(c.dc, text.c_str(), n, a + b + alef, &fit, ends.data(), nullptr);
    EXPECT_EQ(ends, (std::vector<int>{a, a + b, a + b + alef, a + b + alef + bet}));
    EXPECT_EQ(fit, 3);
}

// Text from outside: lone surrogates, marks with nothing to sit on, a line
// of 100,000 characters, embeddings nested past the algorithm's depth. Each
// draws and measures without harm, and the measure is the drawn width.
TEST(BidiText, BadInputDrawsAndMeasures) {
    std::wstring surrogates = L"\xD800" L"ab" ALEF L"\xDC00" BET L"\xDBFF";
    std::wstring marks = L"\u0301\u05B0\u064B" ALEF L"\u0301" BEH L"\u064B";
    std::wstring huge;
    while (huge.size() < 100000) huge += L"word " ALEF BET GIMEL L" " BEH BEH L" 123 ";
    huge.resize(100000);
    std::wstring deep;
    for (int i = 0; i < 200; ++i) deep += (i % 2) ? L"\u202B" : L"\u202A";
    for (int i = 0; i < 150; ++i) deep += L"\u2067";
    deep += L"x" ALEF;
    for (int i = 0; i < 150; ++i) deep += L"\u2069";
    for (int i = 0; i < 200; ++i) deep += L"\u202C";
    deep += BEH L"(" ALEF;
    // Unassigned code points of the Hebrew block: right to left, in no font.
    std::wstring unassigned(100000, L'\u05FF');
    const std::wstring cases[] = {surrogates, marks, huge, deep, unassigned, L"\u202E", L"\u200F"};
    for (const std::wstring& s : cases) {
        SCOPED_TRACE(s.size());
        BidiCanvas c;
        SIZE sz{};
        ASSERT_TRUE(GetTextExtentPoint32W(c.dc, s.c_str(), (int)s.size(), &sz));
        EXPECT_TRUE(ExtTextOutW(c.dc, 0, 5, ETO_RTLREADING, nullptr, s.c_str(), (UINT)s.size(), nullptr));
        RECT calc{0, 0, 300, 0};
        DrawTextW(c.dc, s.c_str(), (int)s.size(), &calc, DT_WORDBREAK | DT_CALCRECT | DT_RTLREADING);
        RECT rc{0, 0, 400, 40};
        EXPECT_GT(DrawTextW(c.dc, s.c_str(), (int)s.size(), &rc, DT_WORDBREAK | DT_RTLREADING), 0);
        GCP_RESULTSW r{};
        r.lStructSize = sizeof r;
        std::vector<int> caret(s.size());
        r.lpCaretPos = caret.data();
        DWORD size = GetCharacterPlacementW(c.dc, s.c_str(), (int)s.size(), 0, &r, GCP_REORDER);
        if (sz.cx < 0xFFFF) EXPECT_EQ((int)LOWORD(size), sz.cx);
        for (int x : caret) {
            EXPECT_GE(x, 0);
            EXPECT_LE(x, sz.cx);
        }
        // What is drawn of a short line lies within its measure.
        if (s.size() < 1000) {
            BidiCanvas one;
            ExtTextOutW(one.dc, 0, 5, 0, nullptr, s.c_str(), (UINT)s.size(), nullptr);
            RECT ink = one.Bounds(RGB(255, 255, 255));
            if (ink.right > 0) EXPECT_LE(ink.right, sz.cx + 3);
        }
    }
}

// Left-to-right text keeps its way: characters one after the other at
// their advances, as before (marks included).
TEST(BidiText, LatinTextUnchanged) {
    BidiCanvas whole, pieces;
    const std::wstring text = L"AVAT e\u0301";
    TextOutW(whole.dc, 10, 5, text.c_str(), (int)text.size());
    std::vector<std::wstring> chars;
    for (wchar_t ch : text) chars.emplace_back(1, ch);
    pieces.DrawPieces(10, chars);
    EXPECT_TRUE(whole.Pixels() == pieces.Pixels());
}

// Word wrapping measures shaped text as it is drawn: two joined Arabic
// words fit a line exactly as wide as they are drawn together (their
// letters alone, unjoined, are wider).
TEST(BidiText, WrappingMeasuresShapedWidths) {
    BidiCanvas canvas;
    const std::wstring word = BEH BEH BEH BEH;
    const std::wstring two = word + L" " + word;
    const int width = canvas.Extent(two);
    ASSERT_LT(width, canvas.Extent(BEH) * 8 + canvas.Extent(L" ")) << "joined letters are narrower";
    TEXTMETRICW tm{};
    GetTextMetricsW(canvas.dc, &tm);
    const std::wstring three = two + L" " + word;
    for (bool rtl : {false, true}) {
        SCOPED_TRACE(rtl ? "right-to-left paragraph" : "left-to-right paragraph");
        RECT rc{0, 0, width, 0};
        DrawTextW(canvas.dc, three.c_str(), (int)three.size(), &rc,
                  DT_WORDBREAK | DT_CALCRECT | DT_NOPREFIX | (rtl ? DT_RTLREADING : 0));
        EXPECT_EQ(rc.bottom, 2 * tm.tmHeight);
        EXPECT_EQ(rc.right, width);
    }
}

// A tab in a line put in visual order reaches the next tab stop from the
// line's left, as in left-to-right lines.
TEST(BidiText, TabsExpandInShapedLines) {
    struct TabCase {
        const wchar_t* name;
        std::wstring text;
        bool rtlReading;
        std::wstring left, right;  // the pieces before and after the stop
    } cases[] = {
        {L"hebrew around a tab", ALEF L"\t" BET, false, ALEF, BET},
        {L"latin in a right-to-left paragraph", L"ab\tcd", true, L"cd", L"ab"},
    };
    for (const TabCase& k : cases) {
        SCOPED_TRACE(k.name);
        BidiCanvas drawn, expected;
        TEXTMETRICW tm{};
        GetTextMetricsW(drawn.dc, &tm);
        const int stop = 8 * tm.tmAveCharWidth;
        RECT rc{10, 5, 390, 35};
        DrawTextW(drawn.dc, k.text.c_str(), (int)k.text.size(), &rc,
                  DT_SINGLELINE | DT_EXPANDTABS | DT_NOPREFIX | (k.rtlReading ? DT_RTLREADING : 0));
        TextOutW(expected.dc, 10, 5, k.left.c_str(), (int)k.left.size());
        TextOutW(expected.dc, 10 + stop, 5, k.right.c_str(), (int)k.right.size());
        EXPECT_TRUE(drawn.Pixels() == expected.Pixels());
    }
}
