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

private:
    int rest_ = 0;  // delta times lines a notch, not yet scrolled
};

}  // namespace tavctl
