// Monochrome 32 x 32 cursor pictures drawn from rows of characters, for the
// platform's own cursors (drag feedback, the class library's cursors).
#pragma once

#include "core/types.h"

class TavCursorArt {
public:
    static constexpr int kSize = 32;
    static constexpr int kMaskBytes = kSize * kSize / 8;

    TavCursorArt();
    // Paints rows of characters with their top-left at (x, y): 'X' black,
    // '.' white, anything else leaves the pixel transparent. Pixels outside
    // the 32 x 32 square are dropped.
    void Paint(const char* const* rows, int count, int x, int y);
    void SetHotSpot(int x, int y) { m_hot = POINT{x, y}; }

    POINT HotSpot() const { return m_hot; }
    // Rows of 4 bytes, top row first, most significant bit leftmost: the AND
    // mask (1 = transparent) and the XOR mask (1 = white where opaque).
    const BYTE* AndMask() const { return m_and; }
    const BYTE* XorMask() const { return m_xor; }
    // A new cursor of the picture (destroy it with DestroyCursor).
    HCURSOR CreateCursor() const;

private:
    BYTE m_and[kMaskBytes];
    BYTE m_xor[kMaskBytes];
    POINT m_hot{0, 0};
};
