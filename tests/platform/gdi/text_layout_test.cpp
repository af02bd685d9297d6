// DrawText's line layout over a font of fixed advances: every character is
// 10 pixels wide ('i' 4, tab 0), lines are 16 high, the average width is 8.
#include "platform/gdi/src/drawtext_layout.h"

#include <gtest/gtest.h>

using namespace tav::text;

namespace {

struct FixedFont : TextMeasure {
    FixedFont() {
        height = 16;
        externalLeading = 3;
        aveCharWidth = 8;
    }
    int Advance(wchar_t c) override { return c == L'i' ? 4 : c < 0x20 ? 0 : 10; }
};

TextLayout Lay(const wchar_t* text, RECT rc, UINT fmt, TextLayoutParams p = {}) {
    FixedFont f;
    return LayoutText(text, -1, rc, fmt, p, f);
}

std::vector<std::wstring> Lines(const TextLayout& l) {
    std::vector<std::wstring> v;
    for (auto& line : l.lines) v.push_back(line.chars);
    return v;
}

}  // namespace

TEST(TextLayout, SingleLinePlacement) {
    const RECT rc{10, 20, 110, 60};  // 100 x 40; "abcd" is 40 wide
    struct Case {
        UINT fmt;
        int x, y, ret;
    } cases[] = {
        {kDtSingleLine, 10, 20, 16},
        {kDtSingleLine | kDtCenter, 40, 20, 16},
        {kDtSingleLine | kDtRight, 70, 20, 16},
        // Vertically centred: (40 - 16) / 2 = 12 down; the answer is the
        // distance from the top to the bottom of the text.
        {kDtSingleLine | kDtVCenter, 10, 32, 28},
        {kDtSingleLine | kDtBottom | kDtRight, 70, 44, 40},
        // Without DT_SINGLELINE the vertical flags do nothing.
        {kDtVCenter | kDtBottom, 10, 20, 16},
    };
    for (const Case& c : cases) {
        TextLayout l = Lay(L"abcd", rc, c.fmt);
        ASSERT_EQ(l.lines.size(), 1u) << c.fmt;
        EXPECT_EQ(l.lines[0].x, c.x) << c.fmt;
        EXPECT_EQ(l.lines[0].y, c.y) << c.fmt;
        EXPECT_EQ(l.height, c.ret) << c.fmt;
    }
    // A rectangle lower than the line centres it upwards (integer division
    // towards zero).
    TextLayout l = Lay(L"abcd", RECT{0, 0, 100, 5}, kDtSingleLine | kDtVCenter);
    EXPECT_EQ(l.lines[0].y, (5 - 16) / 2);
}

TEST(TextLayout, CalcRect) {
    TextLayout l = Lay(L"abcdef", RECT{5, 7, 50, 9}, kDtCalcRect | kDtSingleLine);
    EXPECT_EQ(l.calcRect.left, 5);
    EXPECT_EQ(l.calcRect.top, 7);
    EXPECT_EQ(l.calcRect.right, 65);
    EXPECT_EQ(l.calcRect.bottom, 23);
    EXPECT_EQ(l.height, 16);

    // Word-wrapped: the width of the widest line, the height of all lines.
    l = Lay(L"aaa bb cccc", RECT{0, 0, 65, 0}, kDtCalcRect | kDtWordBreak);
    EXPECT_EQ(Lines(l), (std::vector<std::wstring>{L"aaa bb", L"cccc"}));
    EXPECT_EQ(l.calcRect.right, 60);
    EXPECT_EQ(l.calcRect.bottom, 32);
    EXPECT_EQ(l.height, 32);

    // External leading is added per line only when asked for.
    l = Lay(L"a\nb", RECT{0, 0, 100, 0}, kDtCalcRect | kDtExternalLeading);
    EXPECT_EQ(l.calcRect.bottom, 38);

    // Empty text measures nothing.
    l = Lay(L"", RECT{3, 4, 100, 100}, kDtCalcRect);
    EXPECT_EQ(l.height, 0);
    EXPECT_EQ(l.calcRect.right, 3);
    EXPECT_EQ(l.calcRect.bottom, 4);
}

TEST(TextLayout, LineBreaks) {
    // CR, LF and CR LF each end a line; DT_SINGLELINE keeps one line.
    EXPECT_EQ(Lines(Lay(L"ab\r\ncd\ref\ngh", RECT{0, 0, 100, 100}, 0)),
              (std::vector<std::wstring>{L"ab", L"cd", L"ef", L"gh"}));
    EXPECT_EQ(Lay(L"ab\r\ncd", RECT{0, 0, 100, 100}, kDtSingleLine).lines.size(), 1u);
    // An empty line counts.
    EXPECT_EQ(Lay(L"a\n\nb", RECT{0, 0, 100, 100}, kDtCalcRect).height, 48);
}

TEST(TextLayout, WordBreak) {
    struct Case {
        const wchar_t* text;
        int width;
        UINT extra;
        std::vector<std::wstring> lines;
    } cases[] = {
        // Breaks at the last blank that lets the line fit; blanks at the
        // break vanish.
        {L"one two three", 75, 0, {L"one two", L"three"}},
        {L"one   two", 45, 0, {L"one", L"two"}},
        // A line exactly as wide as the rectangle fits.
        {L"abc def", 70, 0, {L"abc def"}},
        // A word longer than the line stays whole...
        {L"abcdefgh ij", 50, 0, {L"abcdefgh", L"ij"}},
        // ...unless the edit-control rule breaks it between characters.
        {L"abcdefgh ij", 50, kDtEditControl, {L"abcde", L"fgh", L"ij"}},
        // Explicit breaks still count.
        {L"ab\ncd ef", 200, 0, {L"ab", L"cd ef"}},
    };
    for (const Case& c : cases) {
        TextLayout l = Lay(c.text, RECT{0, 0, c.width, 200}, kDtWordBreak | c.extra);
        EXPECT_EQ(Lines(l), c.lines) << (const wchar_t*)c.text;
        for (size_t i = 0; i < l.lines.size(); ++i) EXPECT_EQ(l.lines[i].y, (int)i * 16);
    }
    // Centred lines are centred one by one.
    TextLayout l = Lay(L"aaaa bb", RECT{0, 0, 60, 100}, kDtWordBreak | kDtCenter);
    ASSERT_EQ(l.lines.size(), 2u);
    EXPECT_EQ(l.lines[0].x, 10);
    EXPECT_EQ(l.lines[1].x, 20);
}

TEST(TextLayout, Ellipses) {
    struct Case {
        const wchar_t* text;
        int width;
        UINT fmt;
        const wchar_t* shown;
    } cases[] = {
        // Text that fits is left alone.
        {L"abcd", 40, kDtSingleLine | kDtEndEllipsis, L"abcd"},
        // 100 pixels: seven characters and the dots (3 x 10).
        {L"abcdefghijkl", 100, kDtSingleLine | kDtEndEllipsis, L"abcdefg..."},
        {L"abcdefghijkl", 100, kDtSingleLine | kDtWordEllipsis, L"abcdefg..."},
        // The path keeps its last part.
        {L"c:\\dir\\sub\\file.txt", 150, kDtSingleLine | kDtPathEllipsis, L"c:\\...\\file.txt"},
        // Not even the dots fit: they are all that is left.
        {L"abcdef", 20, kDtSingleLine | kDtEndEllipsis, L"..."},
    };
    for (const Case& c : cases) {
        TextLayout l = Lay(c.text, RECT{0, 0, c.width, 16}, c.fmt);
        ASSERT_EQ(l.lines.size(), 1u);
        EXPECT_EQ(l.lines[0].chars, c.shown) << (const wchar_t*)c.text;
        if (l.lines[0].chars != c.text) {
            EXPECT_TRUE(l.ellipsized);
            EXPECT_LE(l.lines[0].width, std::max(c.width, 30));
        }
    }
    // The measured rectangle is that of the shortened text.
    TextLayout l = Lay(L"abcdefghijkl", RECT{0, 0, 100, 16}, kDtSingleLine | kDtEndEllipsis | kDtCalcRect);
    EXPECT_EQ(l.calcRect.right, 100);
    // The displayed text, for DT_MODIFYSTRING, keeps the mnemonic marks.
    l = Lay(L"&Open the file", RECT{0, 0, 70, 16}, kDtSingleLine | kDtEndEllipsis);
    EXPECT_EQ(l.modified, L"&Open...");
}

TEST(TextLayout, EditControlShowsWholeLinesOnly) {
    // Three lines, room for two and a half: two are shown, and with an end
    // ellipsis the second says that more follows.
    TextLayout l = Lay(L"aa bb cc", RECT{0, 0, 25, 40}, kDtWordBreak | kDtEditControl);
    EXPECT_EQ(Lines(l), (std::vector<std::wstring>{L"aa", L"bb"}));
    l = Lay(L"aaa bbb ccc", RECT{0, 0, 65, 40}, kDtWordBreak | kDtEditControl | kDtEndEllipsis);
    EXPECT_EQ(Lines(l), (std::vector<std::wstring>{L"aaa", L"bbb..."}));
    EXPECT_EQ(l.lengthDrawn, 8);  // up to "ccc"
    // Without the rule every line is laid out.
    EXPECT_EQ(Lay(L"aa bb cc", RECT{0, 0, 25, 40}, kDtWordBreak).lines.size(), 3u);
}

TEST(TextLayout, Prefixes) {
    // "&&" is one ampersand; "&x" underlines x at its position.
    TextLayout l = Lay(L"a&&b &File", RECT{0, 0, 200, 16}, kDtSingleLine);
    ASSERT_EQ(l.lines.size(), 1u);
    EXPECT_EQ(l.lines[0].chars, L"a&b File");
    ASSERT_EQ(l.lines[0].underlines.size(), 1u);
    EXPECT_EQ(l.lines[0].underlines[0], std::make_pair(40, 10));
    // The underline follows narrow characters exactly.
    l = Lay(L"ii&i", RECT{0, 0, 200, 16}, kDtSingleLine);
    EXPECT_EQ(l.lines[0].underlines[0], std::make_pair(8, 4));
    // DT_NOPREFIX shows the marks as they are.
    l = Lay(L"a&&b &File", RECT{0, 0, 200, 16}, kDtSingleLine | kDtNoPrefix);
    EXPECT_EQ(l.lines[0].chars, L"a&&b &File");
    EXPECT_TRUE(l.lines[0].underlines.empty());
    // A mark at the very end has nothing to underline.
    l = Lay(L"ab&", RECT{0, 0, 200, 16}, kDtSingleLine);
    EXPECT_EQ(l.lines[0].chars, L"ab");
    // Marks take no room in the measure.
    l = Lay(L"&Save", RECT{0, 0, 0, 0}, kDtSingleLine | kDtCalcRect);
    EXPECT_EQ(l.calcRect.right, 40);
    EXPECT_EQ(StripPrefixes(L"&a&&b&"), L"a&b");
}

TEST(TextLayout, TabsAndMargins) {
    // Tab stops every 8 average widths (64 px) with DT_EXPANDTABS.
    TextLayout l = Lay(L"ab\tc", RECT{0, 0, 300, 16}, kDtSingleLine | kDtExpandTabs);
    EXPECT_EQ(l.lines[0].pos[3], 64);
    EXPECT_EQ(l.lines[0].width, 74);
    // DT_TABSTOP puts the stop width (in characters) in the high byte.
    l = Lay(L"ab\tc", RECT{0, 0, 300, 16}, kDtSingleLine | kDtExpandTabs | kDtTabStop | (4u << 8));
    EXPECT_EQ(l.lines[0].pos[3], 32);
    // Without DT_EXPANDTABS the tab takes no room.
    l = Lay(L"ab\tc", RECT{0, 0, 300, 16}, kDtSingleLine);
    EXPECT_EQ(l.lines[0].width, 30);
    // DrawTextEx: tab length and margins.
    TextLayoutParams p;
    p.tabLength = 2;
    p.leftMargin = 5;
    p.rightMargin = 7;
    l = Lay(L"ab\tc", RECT{0, 0, 300, 16}, kDtSingleLine | kDtExpandTabs | kDtRight, p);
    EXPECT_EQ(l.lines[0].pos[3], 32);
    EXPECT_EQ(l.lines[0].x, 300 - 7 - 42);
    l = Lay(L"abc", RECT{0, 0, 300, 16}, kDtSingleLine | kDtCalcRect, p);
    EXPECT_EQ(l.calcRect.right, 5 + 30 + 7);
}
