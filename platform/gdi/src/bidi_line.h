// One line of text in visual order: the bidirectional algorithm over the
// characters, then each directional run shaped in the font. Text that keeps
// its order (see NeedsBidi) never comes here: the callers keep their
// one-glyph-per-character way for it.
#pragma once

#include "font_engine.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace tav::text {

// Whether the text holds right-to-left letters or directional controls.
bool NeedsBidi(const wchar_t* text, int n);
// Whether the text's first strong character reads left to right (false when
// it reads right to left, or the text has none).
bool StartsLeftToRight(const wchar_t* text, int n);

struct BidiLine {
    std::vector<ShapedGlyph> glyphs;  // left to right; x from the line's left
    int width = 0;
    // Per character, in logical order: its cell [left, right) on the line
    // (a ligature's width shared among its characters), and whether it runs
    // right to left.
    std::vector<int> left, right;
    std::vector<uint8_t> rtl;
    // n + 1 caret positions: before each character, and at the end.
    std::vector<int> caret;
};

// Lays out the line with a right-to-left or left-to-right paragraph;
// `extra` is added to each character's cell (the DC's character extra).
BidiLine LayOutBidi(RealFont& font, const wchar_t* text, int n, bool rtlParagraph, int extra);
// The line laid out as LayOutBidi does when the text must be put in visual
// order in a paragraph of the given direction: right-to-left letters, or
// neutrals that a right-to-left paragraph moves (a left-to-right paragraph
// keeps the fast path for them). Empty when the text keeps its order.
std::optional<BidiLine> LayOutBidiIfNeeded(RealFont& font, const wchar_t* text, int n, bool rtlParagraph, int extra);

// The line placed again with the cell widths a caller gives per character
// (logical order): characters keep their visual order.
void RespaceBidi(BidiLine& line, const int* widths);

// Tabs of the line widened to the next stop (a multiple of `tabWidth` from
// the line's left), counted in visual order.
void ExpandTabs(BidiLine& line, const wchar_t* text, int tabWidth);

}  // namespace tav::text
