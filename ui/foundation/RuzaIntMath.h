// Integer arithmetic of layouts and ranges: sums and products are computed
// in 64 bits and brought back into int range.
#pragma once

#include <algorithm>
#include <climits>

// The value, saturated at INT_MIN and INT_MAX.
inline int ClampToInt(long long value) {
    return (int)std::max<long long>(INT_MIN, std::min<long long>(INT_MAX, value));
}
