/*
 * Works out, for a resize along one axis, which source pixels feed each destination pixel and with
 * what weight. CalcContributions takes a filter curve and its support from the table, widens the
 * curve when shrinking, samples it around each destination position and scales the weights to a
 * total of 1. The result stays in entries until Clear or the next accepted calculation replaces
 * it.
 */
#include "ui/foundation/RuzaZoomKernel.h"

#include <cmath>
#include <numbers>

namespace {

// B of the Mitchell-Netravali filter; C is a copy taken on first use.
const double kMitchellB = 1.0 / 3.0;

struct FilterInfo {
    double (*filter)(double);
    double support;
};
// The position here is the filter number callers pass; each support is the distance beyond which
// its curve is 0.
const FilterInfo kFilters[CRuzaZoomKernel::filterCount] = {
    {ZoomFilterBox, 0.5},     {ZoomFilterTriangle, 1.0},  {ZoomFilterHermite, 1.0}, {ZoomFilterBell, 1.5},
    {ZoomFilterBSpline, 2.0}, {ZoomFilterLanczos3, 3.0}, {ZoomFilterMitchell, 2.0},
};

}  // namespace

double Sinc(double x) {
    // The limit at 0, where the division below would be 0 / 0.
    if (x == 0) return 1;
    x *= std::numbers::pi;
    return std::sin(x) / x;
}

// Open below and closed above, so that neighbouring boxes do not overlap.
double ZoomFilterBox(double x) { return (x > -0.5 && x <= 0.5) ? 1 : 0; }

double ZoomFilterTriangle(double x) {
    x = std::fabs(x);
    return x < 1 ? 1 - x : 0;
}

double ZoomFilterHermite(double x) {
    x = std::fabs(x);
    return x < 1 ? (2 * x - 3) * x * x + 1 : 0;
}

double ZoomFilterBell(double x) {
    x = std::fabs(x);
    if (x < 0.5) return 0.75 - x * x;
    if (x < 1.5) return 0.5 * (x - 1.5) * (x - 1.5);
    return 0;
}

double ZoomFilterBSpline(double x) {
    x = std::fabs(x);
    if (x < 1) return 0.5 * x * x * x - x * x + 2.0 / 3.0;
    if (x < 2) return (2 - x) * (2 - x) * (2 - x) / 6;
    return 0;
}

double ZoomFilterLanczos3(double x) { return std::fabs(x) < 3 ? Sinc(x) * Sinc(x / 3) : 0; }

double ZoomFilterMitchell(double x) {
    static const double C = kMitchellB;
    const double B = kMitchellB;
    x = std::fabs(x);
    if (x < 1) return ((12 - 9 * B - 6 * C) * x * x * x + (-18 + 12 * B + 6 * C) * x * x + (6 - 2 * B)) / 6;
    if (x < 2)
        return ((-B - 6 * C) * x * x * x + (6 * B + 30 * C) * x * x + (-12 * B - 48 * C) * x + (8 * B + 24 * C)) / 6;
    return 0;
}

double (*CRuzaZoomKernel::GetFilter(int filter))(double) {
    return filter >= 0 && filter < filterCount ? kFilters[filter].filter : nullptr;
}

double CRuzaZoomKernel::GetSupport(int filter) {
    return filter >= 0 && filter < filterCount ? kFilters[filter].support : 0;
}

void CRuzaZoomKernel::Clear() {
    for (int i = 0; i < count; ++i) delete[] entries[i].contributions;
    delete[] entries;
    entries = nullptr;
    count = 0;
}

void CRuzaZoomKernel::CalcContributions(int sourceSize, int destSize, int sourceOffset, int sourceLimit,
                                        int filter) {
    // Rejected arguments return before Clear, so the previous table survives them.
    if (sourceSize <= 0 || destSize <= 0 || filter < 0 || filter >= filterCount) return;
    Clear();
    double (*f)(double) = kFilters[filter].filter;
    const double support = kFilters[filter].support;
    entries = new Entry[destSize];
    count = destSize;

    const double scale = (double)destSize / sourceSize;
    double radius, widthFactor, shift;
    // Shrinking widens the curve to cover all the source pixels that merge. For 100 to 50 with the
    // triangle, scale is 0.5 and radius 2; destination 10 has center 20 and tries sources 18 to
    // 22. Source 18 weighs 0, and 19 to 22 get 0.1875, 0.4375, 0.3125 and 0.0625.
    if (scale < 1) {
        radius = support / scale;
        widthFactor = scale;
        shift = 0.25;
    } else {
        radius = support;
        widthFactor = 1;
        shift = -0.25;
    }
    // Indexes are reflected inside [0, limit); without a limit the source's
    // own end is the limit.
    const int limit = sourceLimit > 0 ? sourceLimit : sourceOffset + sourceSize;
    for (int i = 0; i < destSize; ++i) {
        Entry& entry = entries[i];
        const double center = i / scale;
        const int first = (int)std::floor(center - radius), last = (int)std::ceil(center + radius);
        // Room for the whole range; each j adds at most one contribution.
        entry.contributions = new Contribution[last - first + 1];
        double sum = 0;
        bool reflected = false;
        for (int j = first; j <= last; ++j) {
            const double weight = widthFactor * f((center - j + shift) * widthFactor);
            // Leading zeros are skipped; the first zero after a stored weight ends the entry.
            if (weight == 0) {
                if (entry.count == 0) continue;
                break;
            }
            int k = sourceOffset + j;
            // With limit 10, -3 becomes 3 and 12 becomes 10 - 2 - 1 = 7.
            if (k < 0) {
                k = -(k % limit);
                reflected = true;
            } else if (k >= limit) {
                k = limit - (k % limit) - 1;
                reflected = true;
            }
            Contribution* existing = nullptr;
            // A reflected index can meet a pixel already listed, so weights are merged to keep
            // each source once. The flag stays set for the rest of the entry: after -1 was stored
            // as 1, the real 1 must find it too.
            if (reflected)
                for (int n = 0; n < entry.count && existing == nullptr; ++n)
                    if (entry.contributions[n].source == k) existing = &entry.contributions[n];
            if (existing != nullptr)
                existing->weight += weight;
            else
                entry.contributions[entry.count++] = Contribution{k, weight};
            sum += weight;
        }
        // Dividing by the sum keeps flat areas at their brightness; a zero sum is left undivided.
        if (sum != 0)
            for (int n = 0; n < entry.count; ++n) entry.contributions[n].weight /= sum;
    }
}
