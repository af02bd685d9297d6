// The font engine: the face map, the height rules of logical fonts, styles,
// the built-in symbol font and turned glyph masks.
#include "platform/gdi/src/font_engine.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace tav::text;

namespace {

std::shared_ptr<RealFont> Font(const wchar_t* face, int height, int weight = 0, bool italic = false, int esc = 0) {
    FontSpec s;
    s.face = face;
    s.height = height;
    s.weight = weight;
    s.italic = italic;
    s.escapement = esc;
    return Realize(s);
}

int Width(RealFont& f, const wchar_t* s) {
    auto lock = TextLock();
    int w = 0;
    for (; *s; ++s) w += f.Advance(*s);
    return w;
}

// Ink bounding box of a glyph relative to the pen origin.
RECT Ink(const Glyph& g) {
    RECT r{1 << 20, 1 << 20, -(1 << 20), -(1 << 20)};
    for (int y = 0; y < g.height; ++y)
        for (int x = 0; x < g.width; ++x)
            if (g.mask[(size_t)y * g.width + x] > 64) {
                r.left = std::min<LONG>(r.left, g.left + x);
                r.top = std::min<LONG>(r.top, g.top + y);
                r.right = std::max<LONG>(r.right, g.left + x + 1);
                r.bottom = std::max<LONG>(r.bottom, g.top + y + 1);
            }
    return r;
}

}  // namespace

TEST(FontEngine, FaceMap) {
    struct Case {
        const wchar_t* face;
        const wchar_t* family;
    } cases[] = {
        {L"Arial", L"Liberation Sans"},           {L"MS Shell Dlg", L"Liberation Sans"},
        {L"ms sans serif", L"Liberation Sans"},   {L"Tahoma", L"Liberation Sans"},
        {L"Segoe UI", L"Liberation Sans"},        {L"Times New Roman", L"Liberation Serif"},
        {L"Courier New", L"Liberation Mono"},     {L"Verdana", L"DejaVu Sans"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MappedFamily(c.face), c.family) << c.face;
        auto f = Font(c.face, -12);
        // The installed stand-in draws it; the face keeps its system name.
        EXPECT_EQ(f->FamilyName(), c.family) << c.face;
        EXPECT_EQ(MappedFamily(f->FaceName()), c.family) << c.face;
    }
    EXPECT_EQ(Font(L"", -12)->FaceName(), L"Arial");
    EXPECT_EQ(MappedFamily(L"No Such Face"), L"");
    // An unknown face falls back to an installed family, reported by name.
    auto f = Font(L"No Such Face", -12);
    EXPECT_FALSE(f->FamilyName().empty());
    EXPECT_EQ(f->FaceName(), f->FamilyName());
}

TEST(FontEngine, HeightRules) {
    for (int h : {8, 11, 12, 16, 24, 40}) {
        // Negative: the character height; the cell adds internal leading.
        auto neg = Font(L"Arial", -h);
        const FontMetrics& m = neg->Metrics();
        EXPECT_EQ(m.emHeight, h);
        EXPECT_EQ(m.height, m.ascent + m.descent);
        EXPECT_EQ(m.internalLeading, m.height - h);
        EXPECT_GE(m.height, h);
        EXPECT_LE(m.height, h * 5 / 4 + 2);
        // Positive: the cell height itself.
        auto pos = Font(L"Arial", h);
        EXPECT_EQ(pos->Metrics().height, h);
        EXPECT_LE(pos->Metrics().emHeight, h);
    }
    // Absurd sizes are cut down rather than overflowing.
    EXPECT_EQ(Font(L"Arial", INT32_MIN)->Metrics().emHeight, 16384);
    EXPECT_LE(Font(L"Arial", INT32_MAX)->Metrics().height, 16384);
    // Zero asks for a default size.
    EXPECT_GT(Font(L"Arial", 0)->Metrics().height, 8);
    // Liberation Sans keeps Arial's widths: "Hello" is 4667 of 2048 units.
    auto f = Font(L"Arial", -100);
    EXPECT_NEAR(Width(*f, L"Hello"), 228, 3);
}

TEST(FontEngine, StylesAndMetrics) {
    auto regular = Font(L"Arial", -16);
    auto bold = Font(L"Arial", -16, 700);
    auto italic = Font(L"Arial", -16, 0, true);
    EXPECT_EQ(regular->Metrics().weight, 400);
    EXPECT_EQ(bold->Metrics().weight, 700);
    EXPECT_GT(Width(*bold, L"Hello World"), Width(*regular, L"Hello World"));
    EXPECT_EQ(italic->Metrics().italic, 1);
    // Pitch and family: TrueType (4), outline (2), variable pitch (1),
    // FF_SWISS; a fixed-pitch font has the low bit clear.
    EXPECT_EQ(regular->Metrics().pitchAndFamily, 0x27);
    EXPECT_EQ(Font(L"Courier New", -16)->Metrics().pitchAndFamily & 0x01, 0);
    auto mono = Font(L"Courier New", -16);
    EXPECT_EQ(Width(*mono, L"iiii"), Width(*mono, L"WWWW"));
    // Underline below the baseline inside the cell; strike-out above it.
    const FontMetrics& m = regular->Metrics();
    EXPECT_GE(m.underlinePos, 1);
    EXPECT_LE(m.underlinePos, m.descent);
    EXPECT_GT(m.strikeoutPos, 0);
    EXPECT_LT(m.strikeoutPos, m.ascent);
    EXPECT_GT(m.aveCharWidth, 0);
    EXPECT_GE(m.maxCharWidth, m.aveCharWidth);
    // Control characters draw nothing and take no room.
    auto lock = TextLock();
    EXPECT_EQ(regular->Advance(L'\n'), 0);
    EXPECT_TRUE(regular->Get(L'\t').mask.empty());
}

TEST(FontEngine, BuiltInSymbolFont) {
    auto f = Font(L"Marlett", -13);
    EXPECT_TRUE(f->IsBuiltIn());
    EXPECT_TRUE(f->IsSymbol());
    EXPECT_EQ(f->FaceName(), L"Marlett");
    const FontMetrics& m = f->Metrics();
    EXPECT_EQ(m.height, 13);
    EXPECT_EQ(m.ascent, 13);
    EXPECT_EQ(m.descent, 0);
    EXPECT_EQ(m.charSet, 2);
    auto lock = TextLock();
    // Every glyph is one em wide and lies in the em square.
    for (wchar_t c : std::wstring(L"0123456aohrxp")) {
        const Glyph& g = f->Get(c);
        EXPECT_EQ(g.advance, 13) << (char)c;
        RECT ink = Ink(g);
        EXPECT_LT(ink.left, ink.right) << (char)c;
        EXPECT_GE(ink.left, 0);
        EXPECT_LE(ink.right, 13);
        EXPECT_GE(ink.top, -13);
        EXPECT_LE(ink.bottom, 0);
    }
    // Arrows point their way: the down arrow is widest at the top.
    const Glyph& down = f->Get(L'6');
    RECT ink = Ink(down);
    auto rowInk = [&](int y) {
        int n = 0;
        for (int x = 0; x < down.width; ++x) n += down.mask[(size_t)(y - down.top) * down.width + x] > 0;
        return n;
    };
    EXPECT_GT(rowInk(ink.top), rowInk(ink.bottom - 1));
    // The size grip sits in the bottom-right corner; 'x' is its mirror.
    RECT grip = Ink(f->Get(L'o')), mirrored = Ink(f->Get(L'x'));
    EXPECT_EQ(grip.right, 13);
    EXPECT_EQ(grip.bottom, 0);
    EXPECT_EQ(mirrored.left, 0);
    EXPECT_EQ(mirrored.bottom, 0);
    // A character without a glyph still advances.
    EXPECT_TRUE(f->Get(L'Z').mask.empty());
    EXPECT_EQ(f->Get(L'Z').advance, 13);
}

TEST(FontEngine, RotatedGlyphs) {
    auto upright = Font(L"Arial", -20);
    auto lock = TextLock();
    RECT u = Ink(upright->Get(L'L'));
    int w = u.right - u.left, h = u.bottom - u.top;
    // 90 degrees counter-clockwise: the glyph rises from the pen, its ink
    // to the left of the baseline's... upright top goes to the left.
    RECT r90 = Ink(Font(L"Arial", -20, 0, false, 900)->Get(L'L'));
    EXPECT_EQ(r90.right - r90.left, h);
    EXPECT_EQ(r90.bottom - r90.top, w);
    EXPECT_EQ(r90.left, u.top);
    EXPECT_EQ(r90.bottom, -u.left);
    // 270 degrees: running downwards, the upright top to the right.
    RECT r270 = Ink(Font(L"Arial", -20, 0, false, 2700)->Get(L'L'));
    EXPECT_EQ(r270.right - r270.left, h);
    EXPECT_EQ(r270.bottom - r270.top, w);
    EXPECT_EQ(r270.right, -u.top);
    EXPECT_EQ(r270.top, u.left);
    // The advance stays the upright one.
    EXPECT_EQ(Font(L"Arial", -20, 0, false, 900)->Advance(L'L'), upright->Advance(L'L'));
    // Other angles are sampled into a box that holds the turned glyph.
    RECT r45 = Ink(Font(L"Arial", -20, 0, false, 450)->Get(L'L'));
    EXPECT_GT(r45.right - r45.left, w);
    EXPECT_LT(r45.bottom, 0);
}

TEST(FontEngine, Families) {
    const auto& fams = Families();
    auto find = [&](const wchar_t* n) {
        return std::find_if(fams.begin(), fams.end(), [&](const FamilyInfo& f) { return f.name == n; });
    };
    for (const wchar_t* n : {L"Arial", L"Segoe UI", L"Tahoma", L"MS Sans Serif", L"Courier New", L"Marlett",
                             L"Liberation Sans"})
        EXPECT_NE(find(n), fams.end()) << n;
    auto marlett = find(L"Marlett");
    ASSERT_NE(marlett, fams.end());
    EXPECT_TRUE(marlett->symbol);
    EXPECT_EQ(marlett->charSets, std::vector<BYTE>{2});
    auto courier = find(L"Courier New");
    EXPECT_TRUE(courier->fixedPitch);
    EXPECT_EQ(courier->charSets.front(), 0);  // Western first
    EXPECT_TRUE(std::is_sorted(fams.begin(), fams.end(),
                               [](const FamilyInfo& a, const FamilyInfo& b) { return a.name < b.name; }));
    EXPECT_STREQ(ScriptName(204), L"Cyrillic");
}

// Chinese, Japanese and Korean characters that the chosen face and its first
// fallback lack come from an installed font that has them: each draws its
// own glyph, not the same empty box (tools/deps.sh installs such a font).
TEST(FontEngine, CjkCharactersFindAFontThatHasThem) {
    auto font = Font(L"Tahoma", -13);
    auto lock = TextLock();
    const Glyph box = font->Get(L'\u0378');  // assigned to nothing: no font has it
    const wchar_t pairs[][2] = {{L'\u6587', L'\u4EF6'}, {L'\u30D5', L'\u30A1'}, {L'\uD55C', L'\uAE00'}};
    for (const auto& pair : pairs) {
        SCOPED_TRACE(testing::Message() << std::hex << (int)pair[0]);
        const Glyph a = font->Get(pair[0]);
        const Glyph b = font->Get(pair[1]);
        EXPECT_FALSE(a.mask.empty());
        EXPECT_NE(a.mask, b.mask) << "both drawn as the missing-glyph box: is a CJK font installed?";
        EXPECT_NE(a.mask, box.mask);
        EXPECT_GT(font->Advance(pair[0]), 0);
    }
}
