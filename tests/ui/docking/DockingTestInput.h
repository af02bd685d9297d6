// Message pumping, mouse input and screen readings shared by the docking
// tests.
#pragma once

#include "core/geometry.h"
#include "user/input.h"
#include "user/screenpeek.h"
#include "user/winuser.h"

#include <gtest/gtest.h>

#include <vector>

namespace dockingtest {

// Runs every message waiting in the queue.
inline void Pump() {
    MSG msg;
    while (::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
        ::TranslateMessage(&msg);
        ::DispatchMessage(&msg);
    }
}

// A mouse event at a screen point (always with a move), then the messages
// it caused.
inline void Mouse(DWORD flags, CPoint point) {
    TavMouseInput(flags | MOUSEEVENTF_MOVE, point.x, point.y);
    Pump();
}

// The screen's pixels in a rectangle as the screen DC left them over the
// last composition (nothing is composed to read them).
struct ScreenShot {
    CRect rect;
    std::vector<COLORREF> pixels;
    COLORREF At(int x, int y) const { return pixels[(size_t)(y - rect.top) * rect.Width() + (x - rect.left)]; }
};
inline ScreenShot PeekScreen(const CRect& rect) {
    ScreenShot shot{rect, {}};
    for (int y = rect.top; y < rect.bottom; ++y)
        for (int x = rect.left; x < rect.right; ++x) shot.pixels.push_back(TavPeekScreenPixel(x, y));
    return shot;
}

// What was inverted on the screen between two readings of one rectangle is
// the frame `thickness` wide inside `frame` (none for an empty frame), with
// the drag rectangle's halftone: only pixels of the frame changed, each to
// its inverse, and of two neighbours in the frame at least one did.
inline ::testing::AssertionResult InvertedFrame(const ScreenShot& before, const ScreenShot& after, const CRect& frame,
                                                int thickness) {
    CRect inner = frame;
    inner.DeflateRect(thickness, thickness);
    const CRect& r = before.rect;
    auto inFrame = [&](int x, int y) { return frame.PtInRect(CPoint(x, y)) && !inner.PtInRect(CPoint(x, y)); };
    auto changed = [&](int x, int y) { return before.At(x, y) != after.At(x, y); };
    for (int y = r.top; y < r.bottom; ++y) {
        for (int x = r.left; x < r.right; ++x) {
            if (changed(x, y) && !inFrame(x, y))
                return ::testing::AssertionFailure() << "(" << x << ", " << y << ") changed off the frame";
            if (changed(x, y) && after.At(x, y) != (before.At(x, y) ^ 0xFFFFFFu))
                return ::testing::AssertionFailure() << "(" << x << ", " << y << ") not inverted";
            if (!inFrame(x, y) || changed(x, y)) continue;
            const bool right = x + 1 < r.right && inFrame(x + 1, y), below = y + 1 < r.bottom && inFrame(x, y + 1);
            if ((right && !changed(x + 1, y)) || (below && !changed(x, y + 1)))
                return ::testing::AssertionFailure() << "the frame has a gap at (" << x << ", " << y << ")";
        }
    }
    return ::testing::AssertionSuccess();
}

}  // namespace dockingtest
