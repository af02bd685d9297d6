/*
 * Lays out one line of text that mixes left-to-right and right-to-left characters. The text
 * becomes code points, FriBidi gives each an embedding level, runs of one level are put in visual
 * order and shaped, and the glyph positions yield a cell and a caret place per character. Cells,
 * carets and directions are indexed in logical order, with x growing to the right. Later changes
 * of width, for extra spacing or tabs, go through RespaceBidi, which keeps glyphs, cells and
 * carets in step.
 */
#include "bidi_line.h"

#include <fribidi.h>

#include <algorithm>
#include <numeric>

namespace tav::text {

// A cheap scan that spares plain text the bidi work. Each wchar_t is taken as one code point.
bool NeedsBidi(const wchar_t* text, int n) {
    if (!text) return false;
    for (int i = 0; i < n; ++i) {
        const uint32_t c = (uint32_t)text[i];
        if (c < 0x590) continue;
        if (c <= 0x8FF) return true;  // Hebrew, Arabic, Syriac, Thaana, NKo and their supplements
        // Direction marks, embeddings, overrides and isolates can change the order without any
        // right-to-left letter.
        if (c == 0x200E || c == 0x200F || (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069)) return true;
        if ((c >= 0xFB1D && c <= 0xFDFF) || (c >= 0xFE70 && c <= 0xFEFE)) return true;  // presentation forms
        // Blocks of right-to-left scripts beyond the 16-bit range.
        if ((c >= 0x10800 && c <= 0x10FFF) || (c >= 0x1E800 && c <= 0x1EFFF)) return true;
    }
    return false;
}

// The first strong character decides; digits, blanks and punctuation are passed over. Text without
// a letter gives false.
bool StartsLeftToRight(const wchar_t* text, int n) {
    if (!text) return false;
    for (int i = 0; i < n; ++i) {
        const FriBidiCharType type = fribidi_get_bidi_type((FriBidiChar)(uint32_t)text[i]);
        if (FRIBIDI_IS_LETTER(type)) return !FRIBIDI_IS_RTL(type);
    }
    return false;
}

namespace {

// from and len count characters in logical order, even after the runs have been reordered.
struct Run {
    int from, len, level;
};

// Runs of one level in visual order (rule L2: from the highest level down
// to the lowest odd one, every sequence at or above it is reversed).
std::vector<Run> VisualRuns(const std::vector<FriBidiLevel>& levels) {
    std::vector<Run> runs;
    for (int i = 0; i < (int)levels.size(); ++i) {
        if (!runs.empty() && runs.back().level == levels[i]) ++runs.back().len;
        else runs.push_back(Run{i, 1, levels[i]});
    }
    // 1000 lies above any embedding level, so without an odd level the loop below does not run and
    // the logical order stands.
    int high = 0, lowOdd = 1000;
    for (const Run& r : runs) {
        high = std::max(high, r.level);
        if (r.level & 1) lowOdd = std::min(lowOdd, r.level);
    }
    // Levels 1, 2, 1 as runs A, B, C: level 2 reverses B alone, level 1 reverses all three, giving
    // C, B, A. Characters inside a run stay put, because the shaper is told the direction.
    for (int lev = high; lev >= lowOdd; --lev) {
        size_t i = 0;
        while (i < runs.size()) {
            if (runs[i].level < lev) {
                ++i;
                continue;
            }
            size_t j = i;
            while (j < runs.size() && runs[j].level >= lev) ++j;
            std::reverse(runs.begin() + (ptrdiff_t)i, runs.begin() + (ptrdiff_t)j);
            i = j;
        }
    }
    return runs;
}

// A caret stands at the edge where reading enters the character, the right one for right-to-left.
// Two such characters 10 wide have cells 10-20 and 0-10, hence carets 20, 10 and 0. Must run again
// whenever the cells change.
void SetCarets(BidiLine& line) {
    const int n = (int)line.left.size();
    line.caret.assign((size_t)n + 1, 0);
    for (int i = 0; i < n; ++i) line.caret[i] = line.rtl[i] ? line.right[i] : line.left[i];
    if (n > 0) line.caret[n] = line.rtl[n - 1] ? line.left[n - 1] : line.right[n - 1];
}

// The embedding level of each character, with rule L1 applied: separators,
// and blanks before them or at the line's end, take the paragraph's level.
std::vector<FriBidiLevel> Levels(const std::vector<FriBidiChar>& chars, bool rtlParagraph) {
    const int n = (int)chars.size();
    std::vector<FriBidiCharType> types((size_t)n);
    std::vector<FriBidiBracketType> brackets((size_t)n);
    fribidi_get_bidi_types(chars.data(), n, types.data());
    fribidi_get_bracket_types(chars.data(), n, types.data(), brackets.data());
    const int base = rtlParagraph ? 1 : 0;
    FriBidiParType dir = rtlParagraph ? FRIBIDI_PAR_RTL : FRIBIDI_PAR_LTR;
    std::vector<FriBidiLevel> levels((size_t)n, (FriBidiLevel)base);
    // Zero means failure; the whole line then falls back to the paragraph's level.
    if (!fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), n, &dir, levels.data()))
        std::fill(levels.begin(), levels.end(), (FriBidiLevel)base);
    // Scanning backwards, this is true while nothing but blanks lies between here and the next
    // separator or the line's end. It starts true for trailing blanks.
    bool blanksReset = true;
    for (int i = n - 1; i >= 0; --i) {
        const FriBidiCharType t = types[i];
        if (t == FRIBIDI_TYPE_SS || t == FRIBIDI_TYPE_BS) {
            levels[i] = (FriBidiLevel)base;
            blanksReset = true;
        } else if (FRIBIDI_IS_EXPLICIT_OR_BN_OR_WS(t) || FRIBIDI_IS_ISOLATE(t)) {
            if (blanksReset) levels[i] = (FriBidiLevel)base;
        } else {
            blanksReset = false;
        }
    }
    return levels;
}

// Code points made valid: lone surrogates and values past Unicode become
// the replacement character.
std::vector<FriBidiChar> CodePoints(const wchar_t* text, int n) {
    // One output per input character, so indices into the text stay valid.
    std::vector<FriBidiChar> chars((size_t)n);
    for (int i = 0; i < n; ++i) {
        uint32_t c = (uint32_t)text[i];
        if ((c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) c = 0xFFFD;
        chars[i] = c;
    }
    return chars;
}

// Left-to-right letters in a right-to-left paragraph keep their order
// unless neutrals or numbers end up at another level than the letters.
bool MixedLevels(const std::vector<FriBidiLevel>& levels) {
    return std::any_of(levels.begin(), levels.end(), [&](FriBidiLevel l) { return l != levels[0]; });
}

// The line of n > 0 characters laid out at the given levels.
BidiLine LayOut(RealFont& font, const std::vector<FriBidiChar>& chars, const std::vector<FriBidiLevel>& levels,
                int extra) {
    BidiLine out;
    const int n = (int)chars.size();
    // Controls are shaped as zero-width spaces.
    std::vector<uint32_t> shown((size_t)n);
    for (int i = 0; i < n; ++i) shown[i] = (chars[i] < 0x20 || chars[i] == 0x7F) ? 0x200B : chars[i];

    // Each run shaped in its direction; cells from the clusters' pens.
    out.left.assign((size_t)n, 0);
    out.right.assign((size_t)n, 0);
    out.rtl.assign((size_t)n, 0);
    for (int i = 0; i < n; ++i) out.rtl[i] = levels[i] & 1;
    int pen = 0;
    std::vector<int> clusterLeft, clusterRight, starts;
    for (const Run& r : VisualRuns(levels)) {
        const bool rtl = r.level & 1;
        const size_t first = out.glyphs.size();
        // Appends the run's glyphs and returns the pen after them; first marks where they begin.
        const int end = font.ShapeRun(shown.data(), n, r.from, r.len, rtl, pen, out.glyphs);
        // The pen span of each cluster of the run.
        clusterLeft.assign((size_t)r.len, end);
        // The spans start inverted, left at the end and right at the beginning, so that the first
        // glyph of a cluster sets both.
        clusterRight.assign((size_t)r.len, pen);
        std::vector<uint8_t> isStart((size_t)r.len, 0);
        int p = pen;
        for (size_t k = first; k < out.glyphs.size(); ++k) {
            const ShapedGlyph& g = out.glyphs[k];
            // Glyph clusters are indices into the line and become indices into the run; the clamp
            // keeps them inside the arrays.
            const int c = std::clamp(g.cluster - r.from, 0, r.len - 1);
            isStart[c] = 1;
            clusterLeft[c] = std::min(clusterLeft[c], p);
            clusterRight[c] = std::max(clusterRight[c], p + g.advance);
            p += g.advance;
        }
        // Ensures that the grouping below covers the run from its first character.
        isStart[0] = 1;
        if (clusterLeft[0] > clusterRight[0]) clusterLeft[0] = clusterRight[0] = rtl ? pen : end;
        // Characters after a cluster's first share its cell.
        int c = 0;
        while (c < r.len) {
            int e = c + 1;
            while (e < r.len && !isStart[e]) ++e;
            const int L = clusterLeft[c], R = std::max(L, clusterRight[c]), m = e - c;
            for (int j = 0; j < m; ++j) {
                // Splits a shared cell evenly without gaps. A width of 10 for 3 characters gives
                // 0-3, 3-6 and 6-10; right-to-left it gives 7-10, 4-7 and 0-4, starting from the
                // right.
                const int a = (R - L) * j / m, b = (R - L) * (j + 1) / m;
                const int i = r.from + c + j;
                out.left[i] = rtl ? R - b : L + a;
                out.right[i] = rtl ? R - a : L + b;
            }
            c = e;
        }
        pen = end;
    }
    out.width = pen;
    SetCarets(out);
    if (extra != 0) {
        std::vector<int> widths((size_t)n);
        for (int i = 0; i < n; ++i) widths[i] = out.right[i] - out.left[i] + extra;
        // Extra spacing is added after shaping, so the glyphs must move along with their cells.
        RespaceBidi(out, widths.data());
    }
    return out;
}

}  // namespace

BidiLine LayOutBidi(RealFont& font, const wchar_t* text, int n, bool rtlParagraph, int extra) {
    if (!text || n <= 0) {
        BidiLine out;
        // Even an empty line has one caret place, at 0.
        out.caret.assign(1, 0);
        return out;
    }
    const std::vector<FriBidiChar> chars = CodePoints(text, n);
    return LayOut(font, chars, Levels(chars, rtlParagraph), extra);
}

// No value tells the caller that ordinary left-to-right layout gives the same order. In a
// right-to-left paragraph this is known only once the levels are computed, which are then reused.
std::optional<BidiLine> LayOutBidiIfNeeded(RealFont& font, const wchar_t* text, int n, bool rtlParagraph, int extra) {
    if (NeedsBidi(text, n)) return LayOutBidi(font, text, n, rtlParagraph, extra);
    if (!rtlParagraph || !text || n <= 0) return std::nullopt;
    const std::vector<FriBidiChar> chars = CodePoints(text, n);
    const std::vector<FriBidiLevel> levels = Levels(chars, true);
    if (!MixedLevels(levels)) return std::nullopt;
    return LayOut(font, chars, levels, extra);
}

namespace {
// The characters in visual order: by their cells, a right-to-left
// ligature's characters from its last.
std::vector<int> VisualOrder(const BidiLine& line) {
    std::vector<int> order(line.left.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        // Equal left edges occur with zero-width cells; these sort before wider ones, and the
        // direction settles full ties.
        if (line.left[a] != line.left[b]) return line.left[a] < line.left[b];
        if (line.right[a] != line.right[b]) return line.right[a] < line.right[b];
        return line.rtl[a] ? a > b : a < b;
    });
    return order;
}
}  // namespace

// widths is indexed by logical character. The cells are set side by side from 0 in visual order;
// glyphs move but are not stretched.
void RespaceBidi(BidiLine& line, const int* widths) {
    const int n = (int)line.left.size();
    if (n == 0 || !widths) return;
    const std::vector<int> order = VisualOrder(line);
    std::vector<int> left((size_t)n), right((size_t)n);
    int x = 0;
    for (int i : order) {
        left[i] = x;
        x += widths[i];
        right[i] = x;
    }
    for (ShapedGlyph& g : line.glyphs) {
        const int c = std::clamp(g.cluster, 0, n - 1);
        // Needs the old cell positions, so the swap has to come after this loop.
        g.x += left[c] - line.left[c];
    }
    line.left.swap(left);
    line.right.swap(right);
    line.width = x;
    SetCarets(line);
}

// Returns without change if there is no tab or the tab width is not positive.
void ExpandTabs(BidiLine& line, const wchar_t* text, int tabWidth) {
    const int n = (int)line.left.size();
    if (n == 0 || !text || tabWidth <= 0 || std::find(text, text + n, L'\t') == text + n) return;
    std::vector<int> widths((size_t)n);
    int x = 0;
    for (int i : VisualOrder(line)) {
        // Stops are measured from the line's left edge. With tabWidth 40, a tab at x = 50 gets 2 *
        // 40 - 50 = 30, and one exactly on a stop gets a full 40.
        widths[i] = text[i] == L'\t' ? (x / tabWidth + 1) * tabWidth - x : line.right[i] - line.left[i];
        x += widths[i];
    }
    RespaceBidi(line, widths.data());
}

}  // namespace tav::text
