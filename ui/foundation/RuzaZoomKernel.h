// Resampling filters and the contribution table of one dimension: for each
// destination position, the source positions it reads and their weights.
#pragma once

#include "core/types.h"

// The filters, by index: 0 box, 1 triangle, 2 Hermite, 3 bell, 4 cubic
// B-spline, 5 Lanczos (three lobes), 6 Mitchell-Netravali.
double ZoomFilterBox(double x);
double ZoomFilterTriangle(double x);
double ZoomFilterHermite(double x);
double ZoomFilterBell(double x);
double ZoomFilterBSpline(double x);
double ZoomFilterLanczos3(double x);
double ZoomFilterMitchell(double x);
double Sinc(double x);

class CRuzaZoomKernel {
public:
    enum { filterCount = 7 };

    struct Contribution {
        int source;     // source index
        double weight;  // normalised: a position's weights sum to 1
    };
    struct Entry {
        int count = 0;
        Contribution* contributions = nullptr;
    };

    CRuzaZoomKernel() {}
    virtual ~CRuzaZoomKernel() { Clear(); }
    CRuzaZoomKernel(const CRuzaZoomKernel&) = delete;
    CRuzaZoomKernel& operator=(const CRuzaZoomKernel&) = delete;

    // Rebuilds the table for a source of sourceSize positions (read from
    // sourceOffset on, reflected at 0 and at sourceLimit) shown over
    // destSize positions. Nothing changes for an empty source or destination
    // or an unknown filter.
    void CalcContributions(int sourceSize, int destSize, int sourceOffset, int sourceLimit, int filter);
    void Clear();

    int GetCount() const { return count; }
    const Entry& operator[](int i) const { return entries[i]; }

    // The filter function and support radius of an index.
    static double (*GetFilter(int filter))(double);
    static double GetSupport(int filter);

private:
    int count = 0;
    Entry* entries = nullptr;
};
