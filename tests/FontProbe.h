// A font read back through the pixels it draws: "Repair", black on white,
// in a small bitmap. Two fonts draw alike when their pixels are equal; a
// deleted handle draws in the DC's default font instead.
#pragma once

#include "afx/afx.h"

#include <vector>

namespace fontprobe {

inline std::vector<COLORREF> TextPixels(HGDIOBJ font) {
    constexpr int kWidth = 64, kHeight = 24;
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CBitmap bitmap;
    bitmap.CreateBitmap(kWidth, kHeight, 1, 32, nullptr);
    CBitmap* old = dc.SelectObject(&bitmap);
    dc.FillSolidRect(0, 0, kWidth, kHeight, RGB(255, 255, 255));
    HGDIOBJ oldFont = ::SelectObject(dc.GetSafeHdc(), font);
    dc.SetTextColor(RGB(0, 0, 0));
    dc.SetBkMode(TRANSPARENT);
    dc.TextOut(1, 1, _T("Repair"));
    std::vector<COLORREF> pixels;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) pixels.push_back(dc.GetPixel(x, y));
    ::SelectObject(dc.GetSafeHdc(), oldFont);
    dc.SelectObject(old);
    return pixels;
}

}  // namespace fontprobe
