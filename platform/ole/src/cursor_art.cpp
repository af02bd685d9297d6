// Cursor pictures from character rows.
#include "ole/cursorart.h"

#include "gdi/gdi.h"
#include "user/user.h"

#include <cstring>

// AND bits of 1 with XOR bits of 0 leave the screen unchanged, so a new picture is fully
// transparent.
TavCursorArt::TavCursorArt() {
    std::memset(m_and, 0xFF, sizeof(m_and));
    std::memset(m_xor, 0, sizeof(m_xor));
}

// Draws rows at (x, y): 'X' is black, '.' is white, and other characters keep what was painted
// before, so pictures can be layered. Pixels outside the square are skipped.
void TavCursorArt::Paint(const char* const* rows, int count, int x, int y) {
    for (int r = 0; r < count; ++r) {
        for (int c = 0; rows[r][c] != 0; ++c) {
            char ch = rows[r][c];
            int px = x + c, py = y + r;
            if ((ch != 'X' && ch != '.') || px < 0 || py < 0 || px >= kSize || py >= kSize) continue;
            // The leftmost pixel is the high bit: px 10 gives 0x80 >> 2 = 0x20 in the row's byte
            // 1.
            BYTE bit = (BYTE)(0x80 >> (px & 7));
            int at = py * (kSize / 8) + px / 8;
            m_and[at] &= (BYTE)~bit;
            if (ch == '.') m_xor[at] |= bit;
            else m_xor[at] &= (BYTE)~bit;
        }
    }
}

HCURSOR TavCursorArt::CreateCursor() const {
    // One monochrome bitmap twice the height: the AND mask above the XOR mask.
    BYTE both[kMaskBytes * 2];
    std::memcpy(both, m_and, kMaskBytes);
    std::memcpy(both + kMaskBytes, m_xor, kMaskBytes);
    ICONINFO info{};
    info.fIcon = FALSE;
    info.xHotspot = (DWORD)m_hot.x;
    info.yHotspot = (DWORD)m_hot.y;
    info.hbmMask = ::CreateBitmap(kSize, kSize * 2, 1, 1, both);
    if (info.hbmMask == nullptr) return nullptr;
    // The cursor gets its own copy of the mask, so the bitmap is deleted whether or not this
    // succeeds.
    HICON cursor = ::CreateIconIndirect(&info);
    ::DeleteObject(info.hbmMask);
    return (HCURSOR)cursor;
}
