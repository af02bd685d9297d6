#include "controls/wheel.h"

#include <algorithm>

namespace tavctl {

int WheelScroll::Lines(int delta, int page) {
    UINT setting = 3;
    SystemParametersInfoW(SPI_GETWHEELSCROLLLINES, 0, &setting, 0);
    if (setting == 0) {
        rest_ = 0;
        return 0;
    }
    const int perNotch = setting == WHEEL_PAGESCROLL ? std::max(1, page) : (int)std::min<UINT>(setting, 1000);
    if ((rest_ > 0 && delta < 0) || (rest_ < 0 && delta > 0)) rest_ = 0;  // turned the other way
    const long long total = (long long)rest_ + (long long)delta * perNotch;
    rest_ = (int)(total % WHEEL_DELTA);
    return -(int)(total / WHEEL_DELTA);
}

}  // namespace tavctl
