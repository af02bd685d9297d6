/*
 * Lays out a string for drawing from format bits and character advances alone. The input first
 * becomes cells grouped in paragraphs, with prefix marks resolved; paragraphs are then broken into
 * lines, lines that are too wide are shortened, and the result is placed in the rectangle.
 * Layouter holds the pen arithmetic that wrapping, shortening and placement share, so all three
 * agree on where a tab or a character ends. The tab size hidden in the format bits has to be taken
 * out before any flag is read.
 */
#include "drawtext_layout.h"

#include <algorithm>

namespace tav::text {

namespace {

struct Cell {
    wchar_t ch;
    bool underline;
    int src;  // index in the input
};

bool IsBlank(wchar_t c) { return c == L' ' || c == L'\t'; }

class Layouter {
public:
    Layouter(UINT fmt, TextMeasure& m, int tabWidth) : m_fmt(fmt), m_m(m), m_tab(tabWidth) {}

    // Pen position after a character placed at x.
    int Next(int x, const Cell& c) {
        // A tab moves to the next multiple of the tab size strictly beyond x: with 40, both 0 and
        // 39 go to 40, and 40 goes to 80. A size of zero or less leaves the pen where it is, which
        // also avoids the division.
        if (c.ch == L'\t' && (m_fmt & kDtExpandTabs)) return m_tab > 0 ? (x / m_tab + 1) * m_tab : x;
        return x + m_m.AdvanceAt(c.src, c.ch);
    }
    // Measured from 0 cell by cell, because a tab's width depends on where it starts; with tabs,
    // the widths of two pieces need not add up to the width of the whole.
    int Width(const Cell* c, size_t n) {
        int x = 0;
        for (size_t i = 0; i < n; ++i) x = Next(x, c[i]);
        return x;
    }
    int Width(const std::vector<Cell>& v) { return Width(v.data(), v.size()); }

    // The longest head of the cells that, with the ellipsis, fits the width.
    std::vector<Cell> EndEllipsis(const std::vector<Cell>& in, int w) {
        int ell = 3 * m_m.Advance(L'.');
        std::vector<Cell> out;
        int x = 0;
        for (const Cell& c : in) {
            int nx = Next(x, c);
            // Room for the dots is reserved at each step: with w 50, dots 9 and advances of 8,
            // five cells stay (40 + 9) and the sixth is refused. If nothing fits, the result is
            // the dots alone, even when they exceed w.
            if (nx + ell > w) break;
            out.push_back(c);
            x = nx;
        }
        int src = out.empty() ? (in.empty() ? 0 : in.front().src) : out.back().src;
        for (int i = 0; i < 3; ++i) out.push_back(Cell{L'.', false, src});
        return out;
    }

    // Keeps the last path component and as much of the head as fits, with
    // the ellipsis between them.
    std::vector<Cell> PathEllipsis(const std::vector<Cell>& in, int w) {
        int sep = -1;
        for (size_t i = 0; i < in.size(); ++i)
            if (in[i].ch == L'\\' || in[i].ch == L'/') sep = (int)i;
        // Without a separator there is no tail to keep, so the text is cut at its end if a flag
        // allows that, and otherwise comes back whole even when wider than w.
        if (sep < 0) return (m_fmt & (kDtEndEllipsis | kDtWordEllipsis)) ? EndEllipsis(in, w) : in;
        // The separator belongs to the tail, so "C:\dir\file.txt" can become "C:\d...\file.txt".
        std::vector<Cell> tail(in.begin() + sep, in.end());
        std::vector<Cell> head(in.begin(), in.begin() + sep);
        int ell = 3 * m_m.Advance(L'.');
        // The tail's width from the position after the head and the dots
        // only differs with tabs; measured from 0 here.
        int tailW = Width(tail);
        std::vector<Cell> out;
        int x = 0;
        for (const Cell& c : head) {
            int nx = Next(x, c);
            if (nx + ell + tailW > w) break;
            out.push_back(c);
            x = nx;
        }
        int src = sep;
        for (int i = 0; i < 3; ++i) out.push_back(Cell{L'.', false, in[src].src});
        out.insert(out.end(), tail.begin(), tail.end());
        // The dots and the tail are kept whatever their width, so the result may still be too
        // wide; a second cut from the end then treats the first dots as ordinary cells.
        if (Width(out) > w && (m_fmt & (kDtEndEllipsis | kDtWordEllipsis))) return EndEllipsis(out, w);
        return out;
    }

    // Returns the cells unchanged when no ellipsis flag is set or they already fit. The path flag
    // is tested first, so it wins over the other two.
    std::vector<Cell> Ellipsize(const std::vector<Cell>& in, int w, bool& changed) {
        changed = false;
        if (!(m_fmt & (kDtEndEllipsis | kDtPathEllipsis | kDtWordEllipsis))) return in;
        if (Width(in) <= w) return in;
        changed = true;
        if (m_fmt & kDtPathEllipsis) return PathEllipsis(in, w);
        return EndEllipsis(in, w);
    }

private:
    UINT m_fmt;
    TextMeasure& m_m;
    int m_tab;
};

// Undoes the prefix parsing, so that the string gives the same cells when parsed again: an
// underlined S followed by "ave" becomes "&Save", and a literal & is doubled.
std::wstring Reprefix(const std::vector<Cell>& cells, bool prefixes) {
    std::wstring s;
    for (const Cell& c : cells) {
        if (prefixes && (c.underline || c.ch == L'&')) s += L'&';
        s += c.ch;
    }
    return s;
}

}  // namespace

std::wstring StripPrefixes(const std::wstring& t) {
    std::wstring s;
    for (size_t i = 0; i < t.size(); ++i) {
        if (t[i] == L'&') {
            // The character after a mark is copied without being looked at, so "A&&B&" gives
            // "A&B"; a mark at the very end is dropped.
            if (i + 1 < t.size()) s += t[++i];
        } else {
            s += t[i];
        }
    }
    return s;
}

TextLayout LayoutText(const wchar_t* text, int count, const RECT& rectIn, UINT fmt, const TextLayoutParams& params,
                      TextMeasure& measure) {
    TextLayout out;
    int tabChars = 8;
    // With this flag, bits 8 to 15 hold a tab size and not flags: 0x480 means a size of 4, and
    // without the clearing it would also read as kDtCalcRect.
    if (fmt & kDtTabStop) {
        tabChars = (fmt >> 8) & 0xFF;
        fmt &= ~(UINT)(0xFF00);  // the tab size takes the place of those flags
        if (tabChars == 0) tabChars = 8;
    }
    if (params.tabLength > 0) tabChars = params.tabLength;
    const bool prefixes = !(fmt & kDtNoPrefix);
    const bool single = (fmt & kDtSingleLine) != 0;
    const bool wrap = (fmt & kDtWordBreak) && !single;
    const bool calc = (fmt & kDtCalcRect) != 0;

    RECT rect = rectIn;
    rect.left += params.leftMargin;
    rect.right -= params.rightMargin;
    const int width = rect.right - rect.left;
    const int lineH = measure.height + ((fmt & kDtExternalLeading) ? measure.externalLeading : 0);

    int n = count < 0 ? (text ? (int)wcslen(text) : 0) : count;
    if (!text) n = 0;
    out.lengthDrawn = n;
    // Empty input yields no lines, and the measured rectangle collapses to the top-left corner
    // without the margins.
    if (n == 0) {
        out.calcRect = RECT{rectIn.left, rectIn.top, rectIn.left, rectIn.top};
        out.height = 0;
        return out;
    }

    Layouter lay(fmt, measure, measure.aveCharWidth * tabChars);
    if (fmt & kDtExpandTabs) out.tabWidth = measure.aveCharWidth * tabChars;

    // Paragraphs: the text between line breaks, prefix marks resolved.
    std::vector<std::vector<Cell>> paras(1);
    paras[0].reserve((size_t)n);
    std::vector<int> paraEnd;  // input index just past each paragraph
    for (int i = 0; i < n; ++i) {
        wchar_t c = text[i];
        if (!single && (c == L'\r' || c == L'\n')) {
            // CR LF is one break. A break also opens a new paragraph at once, so "a\n" ends with
            // an empty second one.
            if (c == L'\r' && i + 1 < n && text[i + 1] == L'\n') ++i;
            paraEnd.push_back(i + 1);
            paras.emplace_back();
            continue;
        }
        if (prefixes && c == L'&') {
            if (i + 1 >= n) continue;  // a mark with nothing after it
            wchar_t d = text[i + 1];
            if (d == L'&') {
                paras.back().push_back(Cell{L'&', false, i});
                ++i;
                continue;
            }
            // Only the mark is dropped; the break itself is handled on the next pass.
            if (!single && (d == L'\r' || d == L'\n')) continue;
            paras.back().push_back(Cell{d, true, i});
            ++i;
            continue;
        }
        paras.back().push_back(Cell{c, false, i});
    }
    // Closes the last paragraph, so paraEnd has one entry for each element of paras and both can
    // be indexed by p.
    paraEnd.push_back(n);

    // Lines.
    struct Line {
        std::vector<Cell> cells;
        int srcEnd;
    };
    std::vector<Line> lines;
    for (size_t p = 0; p < paras.size(); ++p) {
        std::vector<Cell>& cells = paras[p];
        // An empty paragraph still makes a line, so that blank lines take up height.
        if (!wrap || cells.empty()) {
            lines.push_back(Line{std::move(paras[p]), paraEnd[p]});
            continue;
        }
        size_t start = 0;
        const size_t cn = cells.size();
        while (start < cn) {
            int x = 0;
            size_t i = start;
            long brk = -1;  // end of the content before a blank run
            size_t end = cn, next = cn;
            bool broke = false;
            while (i < cn) {
                wchar_t c = cells[i].ch;
                if (IsBlank(c)) {
                    // Blanks are not checked against the width, so they may hang past the edge
                    // without forcing a break.
                    if (i > start && (brk < 0 || !IsBlank(cells[i - 1].ch))) brk = (long)i;
                    x = lay.Next(x, cells[i]);
                    ++i;
                    continue;
                }
                int nx = lay.Next(x, cells[i]);
                // The test i > start leaves at least one cell on every line; without it a width
                // below one character would loop forever.
                if (nx > width && i > start) {
                    broke = true;
                    // With advances of 10 and a width of 75, "one two three" breaks at the second
                    // t of the input that starts a word: the line is "one two" and the next starts
                    // at "three", the blank between them being skipped.
                    if (brk > (long)start) {
                        end = (size_t)brk;
                        next = end;
                    } else if (fmt & kDtEditControl) {
                        end = next = i;
                    } else {
                        // A word longer than the line stays whole.
                        size_t j = i;
                        while (j < cn && !IsBlank(cells[j].ch)) ++j;
                        end = next = j;
                    }
                    while (next < cn && IsBlank(cells[next].ch)) ++next;
                    break;
                }
                x = nx;
                ++i;
            }
            if (!broke) {
                end = next = cn;
            }
            int srcEnd = next < cn ? cells[next].src : paraEnd[p];
            lines.push_back(Line{std::vector<Cell>(cells.begin() + start, cells.begin() + end), srcEnd});
            start = next;
        }
    }

    // An edit control shows only whole lines; the last one shown gets the
    // ellipsis when text follows it.
    bool lastCut = false;
    if (!single && !calc && (fmt & kDtEditControl) && lineH > 0) {
        // At least one line is kept, however low the rectangle; a height of 50 with lines of 16
        // keeps three.
        size_t visible = (size_t)std::max(1, (rect.bottom - rect.top) / lineH);
        if (lines.size() > visible) {
            lines.resize(visible);
            lastCut = (fmt & kDtEndEllipsis) != 0;
            out.lengthDrawn = lines.back().srcEnd;
        }
    }

    int maxW = 0;
    for (size_t li = 0; li < lines.size(); ++li) {
        Line& L = lines[li];
        bool changed = false;
        std::vector<Cell> cut;
        const std::vector<Cell>* shownp = &L.cells;
        // This line gets dots even if it fits by itself, because lines after it were dropped.
        if (lastCut && li + 1 == lines.size()) {
            int w = lay.Width(L.cells);
            int ell = 3 * measure.Advance(L'.');
            if (w + ell <= width) {
                cut = L.cells;
                for (int k = 0; k < 3; ++k) cut.push_back(Cell{L'.', false, L.srcEnd});
            } else {
                cut = lay.EndEllipsis(L.cells, width);
            }
            shownp = &cut;
            changed = true;
        } else if ((fmt & (kDtEndEllipsis | kDtPathEllipsis | kDtWordEllipsis)) && lay.Width(L.cells) > width) {
            cut = lay.Ellipsize(L.cells, width, changed);
            shownp = &cut;
        }
        const std::vector<Cell>& shown = *shownp;
        if (changed) out.ellipsized = true;
        LaidLine ll;
        int x = 0;
        ll.chars.reserve(shown.size());
        ll.pos.reserve(shown.size());
        for (const Cell& c : shown) {
            int nx = lay.Next(x, c);
            ll.chars += c.ch;
            ll.pos.push_back(x);
            if (c.underline && prefixes) {
                ll.underlines.emplace_back(x, nx - x);
                ll.marked.push_back((int)ll.chars.size() - 1);
            }
            x = nx;
        }
        ll.width = x;
        maxW = std::max(maxW, x);
        if (lines.size() == 1 && changed) out.modified = Reprefix(shown, prefixes);
        out.lines.push_back(std::move(ll));
    }

    int total = lineH * (int)out.lines.size();
    int y0 = rect.top;
    // Vertical alignment applies to single-line text only: a line of 16 in a rectangle from 0 to
    // 30 starts at 7.
    if (single) {
        if (fmt & kDtVCenter) y0 = rect.top + (rect.bottom - rect.top - lineH) / 2;
        else if (fmt & kDtBottom) y0 = rect.bottom - lineH;
    }
    for (size_t li = 0; li < out.lines.size(); ++li) {
        LaidLine& ll = out.lines[li];
        // Centring wins when both bits are set. A line wider than the space gets a negative offset
        // and sticks out on both sides.
        if (fmt & kDtCenter) ll.x = rect.left + (width - ll.width) / 2;
        else if (fmt & kDtRight) ll.x = rect.right - ll.width;
        else ll.x = rect.left;
        ll.y = y0 + (int)li * lineH;
    }
    // Measured from the caller's rectangle, with the margins added back; its right and bottom
    // edges play no part.
    out.calcRect = RECT{rectIn.left, rectIn.top, rectIn.left + params.leftMargin + maxW + params.rightMargin,
                        rectIn.top + total};
    // For an aligned single line the answer is the distance from the rectangle's top to the line's
    // bottom: 7 + 16 = 23 in the case above, not 16.
    if (!calc && single && (fmt & (kDtVCenter | kDtBottom))) out.height = y0 + lineH - rectIn.top;
    else out.height = total;
    return out;
}

}  // namespace tav::text
