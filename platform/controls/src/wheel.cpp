/*
 * Turns wheel deltas into signed line counts, carrying the unused fraction of a line over to the
 * next call.
 */
#include "controls/wheel.h"

#include <algorithm>
#include <climits>

namespace tavctl {

UINT WheelScroll::Setting(UINT fallback) {
    UINT setting = 0;
    return SystemParametersInfoW(SPI_GETWHEELSCROLLLINES, 0, &setting, 0) ? setting : fallback;
}

int WheelScroll::Take(int delta, UINT perNotch, int& rest) {
    if ((rest > 0 && delta < 0) || (rest < 0 && delta > 0)) rest = 0;  // turned the other way
    // At 3 lines a notch, a delta of 50 makes 150: one line now, 30 kept.
    const long long total = (long long)rest + (long long)delta * perNotch;
    rest = (int)(total % WHEEL_DELTA);
    // A positive delta gives a negative count.
    return (int)std::clamp<long long>(-(total / WHEEL_DELTA), -INT_MAX, INT_MAX);
}

int WheelScroll::Lines(int delta, int page) {
    const UINT setting = Setting(3);
    if (setting == 0) {
        // A fraction kept from before must not count once scrolling is back on.
        rest_ = 0;
        return 0;
    }
    const UINT perNotch = setting == WHEEL_PAGESCROLL ? (UINT)std::max(1, page) : std::min<UINT>(setting, 1000);
    return Take(delta, perNotch, rest_);
}

}  // namespace tavctl
