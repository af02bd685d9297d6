// Mouse-wheel scrolling shared by the scrolling controls.
#pragma once

#include "user/user.h"

namespace tavctl {

// Turns WM_MOUSEWHEEL deltas into lines to scroll, with the user's setting
// (SPI_GETWHEELSCROLLLINES; WHEEL_PAGESCROLL: a page a notch). What a fine
// wheel's part of a notch leaves over is kept for the next message.
class WheelScroll {
public:
    // Lines to scroll down (negative: up) for a wheel delta (positive: the
    // wheel turned away from the user); `page` is a page in lines.
    int Lines(int delta, int page);
    void Reset() { rest_ = 0; }

    // The two steps of Lines, for a control that keeps the remainder in a
    // field of its own and pages in its own way.
    // The user's setting: lines a notch, WHEEL_PAGESCROLL for a page a
    // notch, 0 for none; `fallback` when the setting cannot be read.
    static UINT Setting(UINT fallback);
    // Lines to scroll down (negative: up) for `delta` at `perNotch` lines a
    // notch, on the caller's remainder `rest` (delta times lines not yet
    // scrolled, less than a notch). A remainder left by a turn the other way
    // is dropped first, also when `perNotch` is 0 and nothing scrolls.
    static int Take(int delta, UINT perNotch, int& rest);

private:
    int rest_ = 0;  // delta times lines a notch, not yet scrolled
};

}  // namespace tavctl
