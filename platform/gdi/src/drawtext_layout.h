// The line layout of DrawText: prefix marks, tabs, word breaks, ellipses,
// alignment and the measured rectangle, as a pure function over character
// advances. The caller draws the lines it returns.
#pragma once

#include "core/geometry.h"

#include <string>
#include <vector>

namespace tav::text {

// Format bits (the values of the DT_ flags).
enum : UINT {
    kDtCenter = 0x1,
    kDtRight = 0x2,
    kDtVCenter = 0x4,
    kDtBottom = 0x8,
    kDtWordBreak = 0x10,
    kDtSingleLine = 0x20,
    kDtExpandTabs = 0x40,
    kDtTabStop = 0x80,
    kDtNoClip = 0x100,
    kDtExternalLeading = 0x200,
    kDtCalcRect = 0x400,
    kDtNoPrefix = 0x800,
    kDtInternal = 0x1000,
    kDtEditControl = 0x2000,
    kDtPathEllipsis = 0x4000,
    kDtEndEllipsis = 0x8000,
    kDtModifyString = 0x10000,
    kDtRtlReading = 0x20000,
    kDtWordEllipsis = 0x40000,
    kDtHidePrefix = 0x100000,
    kDtPrefixOnly = 0x200000,
};

// What the layout needs to know of the font.
class TextMeasure {
public:
    virtual ~TextMeasure() = default;
    virtual int Advance(wchar_t ch) = 0;
    // The advance of the input's character at `src`, which shaping may make
    // other than the character's own; `ch` is what stands there.
    virtual int AdvanceAt(int src, wchar_t ch) {
        (void)src;
        return Advance(ch);
    }
    int height = 0;           // tmHeight
    int externalLeading = 0;  // tmExternalLeading
    int aveCharWidth = 0;     // tmAveCharWidth
};

struct LaidLine {
    int x = 0, y = 0;            // top-left of the line's cell
    int width = 0;
    std::wstring chars;          // what is drawn
    std::vector<int> pos;        // x of each character from the line's left
    std::vector<std::pair<int, int>> underlines;  // (x from line left, width)
    std::vector<int> marked;     // the underlined characters' indices in chars
};

struct TextLayout {
    std::vector<LaidLine> lines;
    int height = 0;         // DrawText's answer
    RECT calcRect{};        // the measured rectangle (DT_CALCRECT)
    std::wstring modified;  // the displayed text when an ellipsis was put in
    bool ellipsized = false;
    int lengthDrawn = 0;    // characters of the input that were processed
    int tabWidth = 0;       // the distance of tab stops when tabs expand, else 0
};

struct TextLayoutParams {
    int tabLength = 0;  // in average character widths; 0 = 8
    int leftMargin = 0;
    int rightMargin = 0;
};

TextLayout LayoutText(const wchar_t* text, int count, const RECT& rect, UINT format,
                      const TextLayoutParams& params, TextMeasure& measure);

// The text with the mnemonic marks taken out ("&&" gives "&").
std::wstring StripPrefixes(const std::wstring& text);

}  // namespace tav::text
