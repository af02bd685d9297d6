// Regions: banded rectangle lists, their set operations, scan conversion of
// polygons and ellipses, and the region calls.
#include "gdi_internal.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace tgdi::rgn {

namespace {
using Spans = std::vector<std::pair<int, int>>;

// One run of pixel rows with equal spans, rows top to bottom - 1. It serves the scan-converted
// shapes, while the set operations further down work on rectangle lists directly.
struct Band {
    int top, bottom;
    Spans xs;
};

// Pixel membership of the elementary x segments, by operation.
bool Apply(int mode, bool a, bool b) {
    // The answer is per segment, so callers must first cut the operands at every edge; then a
    // segment lies wholly in or out of each. A mode not listed keeps the first operand.
    switch (mode) {
    case RGN_AND: return a && b;
    case RGN_OR: return a || b;
    case RGN_XOR: return a != b;
    case RGN_DIFF: return a && !b;
    default: return a;
    }
}

// Rows must arrive from top to bottom, since a new band is compared with the last one alone. Rows
// 5..6 and 6..7 with the same span (2, 8) become one band 5..7; an empty row between them is
// dropped, but its gap still stops the join because bottom and top no longer match.
void Emit(std::vector<Band>& out, int top, int bottom, Spans&& xs) {
    if (xs.empty() || top >= bottom) return;
    if (!out.empty() && out.back().bottom == top && out.back().xs == xs) {
        out.back().bottom = bottom;
        return;
    }
    out.push_back(Band{top, bottom, std::move(xs)});
}

// Going band by band and then span by span gives the order that Contains and Intersects rely on to
// stop early: tops that do not decrease, and spans left to right within a band.
std::vector<RECT> Flatten(const std::vector<Band>& bands) {
    std::vector<RECT> r;
    for (auto& b : bands)
        for (auto& s : b.xs) r.push_back(RECT{s.first, b.top, s.second, b.bottom});
    return r;
}

// Sorting first means a span can overlap or touch just the last one kept. Touching spans are
// joined too, so (0, 3) and (3, 5) give (0, 5); Banded rejects a list where neighbours in a band
// touch.
Spans Normalize(Spans s) {
    std::sort(s.begin(), s.end());
    Spans out;
    for (auto& p : s) {
        if (p.first >= p.second) continue;
        if (!out.empty() && p.first <= out.back().second)
            out.back().second = std::max(out.back().second, p.second);
        else
            out.push_back(p);
    }
    return out;
}
}  // namespace

std::vector<RECT> FromRect(const RECT& r) {
    // An empty or inverted rectangle becomes the empty list, which is how an empty region is held.
    // Callers that accept corners in any order must sort them first.
    if (r.left >= r.right || r.top >= r.bottom) return {};
    return {r};
}

namespace {
// A lone rectangle without area does not count, so the shortcuts below may take one rectangle to
// mean at least one pixel.
bool SingleRect(const std::vector<RECT>& r) {
    return r.size() == 1 && r[0].left < r[0].right && r[0].top < r[0].bottom;
}
bool RectInside(const RECT& inner, const RECT& outer) {
    return inner.left >= outer.left && inner.right <= outer.right && inner.top >= outer.top &&
           inner.bottom <= outer.bottom;
}
// The comparisons are strict because right and bottom edges are exclusive: rectangles ending and
// starting at x = 10 share no pixel and do not meet.
bool RectsMeet(const RECT& a, const RECT& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// The answers of Combine for operands that are empty or one rectangle and
// need no banding (a window's update area mostly); false to band them.
bool CombineSimple(const std::vector<RECT>& a, const std::vector<RECT>& b, int mode, std::vector<RECT>& out) {
    const bool emptyA = a.empty(), emptyB = b.empty();
    const bool oneA = SingleRect(a), oneB = SingleRect(b);
    // Past this test each operand is either empty or a single real rectangle, so index 0 may be
    // read once emptiness has been ruled out.
    if (!(emptyA || oneA) || !(emptyB || oneB)) return false;
    switch (mode) {
    case RGN_AND:
        if (emptyA || emptyB || !RectsMeet(a[0], b[0])) {
            out.clear();
        } else {
            out = {RECT{std::max(a[0].left, b[0].left), std::max(a[0].top, b[0].top), std::min(a[0].right, b[0].right),
                        std::min(a[0].bottom, b[0].bottom)}};
        }
        return true;
    case RGN_OR:
    case RGN_XOR:
        // XOR is answered here just when one side is empty, since the other side is then the
        // result. Two real rectangles under XOR go on to banding, even when one contains the
        // other, because the result may have a hole.
        if (emptyA) out = b;
        else if (emptyB) out = a;
        else if (mode == RGN_OR && RectInside(a[0], b[0])) out = b;
        else if (mode == RGN_OR && RectInside(b[0], a[0])) out = a;
        else return false;
        return true;
    case RGN_DIFF:
        // The emptiness tests stand before the geometric ones so that a[0] and b[0] are not read
        // from an empty list. A rectangle cut partly by the other is left to the caller.
        if (emptyA || (!emptyB && RectInside(a[0], b[0]))) out.clear();
        else if (emptyB || !RectsMeet(a[0], b[0])) out = a;
        else return false;
        return true;
    default:
        return false;
    }
}

// The band just put at the end of out, from `start` on, joins the last band
// (from `last` on) when it lies right under it with the same spans; else
// it becomes the last band.
void JoinBand(std::vector<RECT>& out, size_t& last, size_t start) {
    const size_t count = out.size() - start;
    // An empty band leaves `last` where it was. The rows it covered are a gap, so the next band's
    // top cannot equal the old bottom and no join happens across it.
    if (count == 0) return;
    // For the first band last equals start, so the test fails and the band is simply recorded. The
    // span counts are compared before the loop so that it stays inside both bands.
    bool same = last < start && start - last == count && out[last].bottom == out[start].top;
    for (size_t k = 0; same && k < count; ++k)
        same = out[last + k].left == out[start + k].left && out[last + k].right == out[start + k].right;
    if (!same) {
        last = start;
        return;
    }
    const LONG bottom = out[start].bottom;
    // The whole upper band is stretched before the new rectangles are dropped, because rectangles
    // of one band must share their bottom. Bands 0..4 and 4..9 with equal spans end as one band
    // 0..9.
    for (size_t k = last; k < start; ++k) out[k].bottom = bottom;
    out.resize(start);
}

// A banded region moved by (dx, dy) and cut to one rectangle into out:
// each band keeps its spans inside the rectangle; bands whose spans became
// equal to the band above join it.
void ClipMovedInto(const std::vector<RECT>& region, LONG dx, LONG dy, const RECT& clip, std::vector<RECT>& out) {
    // The output is cleared before the region is read, so the two must be different vectors.
    out.clear();
    if (region.size() == 1) {
        RECT one = region[0];
        OffsetRect(&one, dx, dy);
        const RECT meet{std::max(one.left, clip.left), std::max(one.top, clip.top), std::min(one.right, clip.right),
                        std::min(one.bottom, clip.bottom)};
        if (meet.left < meet.right && meet.top < meet.bottom) out.push_back(meet);
        return;
    }
    size_t bandStart = 0;  // the first rectangle of the last band in out
    for (size_t i = 0; i < region.size();) {
        const LONG bandTop = region[i].top;
        size_t end = i;
        while (end < region.size() && region[end].top == bandTop) ++end;
        // Bands run from top to bottom, so once one starts at or below the clip the rest do as
        // well.
        if (bandTop + dy >= clip.bottom) break;
        const LONG top = std::max(bandTop + dy, clip.top), bottom = std::min(region[i].bottom + dy, clip.bottom);
        // A band wholly above the clip ends up with top >= bottom and is passed over here.
        if (top < bottom) {
            const size_t start = out.size();
            for (size_t k = i; k < end; ++k) {
                const LONG left = std::max(region[k].left + dx, clip.left);
                const LONG right = std::min(region[k].right + dx, clip.right);
                if (left < right) out.push_back(RECT{left, top, right, bottom});
            }
            // Clipping can remove the difference between two bands: spans (0, 10) and (0, 20) in
            // adjoining bands both become (0, 10) under a clip ending at x = 10, and must then be
            // one band.
            JoinBand(out, bandStart, start);
        }
        i = end;
    }
}

std::vector<RECT> ClipToRect(const std::vector<RECT>& region, const RECT& clip) {
    std::vector<RECT> out;
    // Clipping yields at most one rectangle for each one given, so this storage is enough.
    out.reserve(region.size());
    ClipMovedInto(region, 0, 0, clip, out);
    return out;
}

// One band of a banded rectangle list: its rows and its rectangles
// [begin, end), which share their top.
struct BandRef {
    // The rectangles are named by index into the list the band came from, so a BandRef is useful
    // only together with that list and while it is unchanged.
    LONG top, bottom;
    size_t begin, end;
};

void BandsOf(const std::vector<RECT>& r, std::vector<BandRef>& out) {
    out.clear();
    // A band is found as a run of neighbours with equal top, and its bottom is taken from the
    // first of them. The list must therefore already be banded.
    for (size_t i = 0; i < r.size();) {
        size_t end = i + 1;
        while (end < r.size() && r[end].top == r[i].top) ++end;
        out.push_back(BandRef{r[i].top, r[i].bottom, i, end});
        i = end;
    }
}

// The working lists of Combine, kept per thread between calls.
struct CombineScratch {
    // The lists are cleared rather than freed, so their storage carries over to the next call on
    // the same thread. Nothing in them may be relied on after Combine returns.
    std::vector<BandRef> ba, bb;
    std::vector<LONG> ys, xs;
    std::vector<std::pair<LONG, LONG>> spans;
};

// The spans of one row of the result: the elementary x segments of both
// operands' spans, kept by the operation and joined where they touch.
void CombineRow(const RECT* a, size_t na, const RECT* b, size_t nb, int mode, CombineScratch& s) {
    s.xs.clear();
    for (size_t i = 0; i < na; ++i) {
        s.xs.push_back(a[i].left);
        s.xs.push_back(a[i].right);
    }
    for (size_t i = 0; i < nb; ++i) {
        s.xs.push_back(b[i].left);
        s.xs.push_back(b[i].right);
    }
    // Every span edge becomes a cut, so no segment between two neighbouring cuts is half inside an
    // operand. For A = (0, 10) and B = (5, 15) the cuts are 0, 5, 10, 15; XOR keeps 0..5 and
    // 10..15, while OR keeps all three segments and joins them to 0..15.
    std::sort(s.xs.begin(), s.xs.end());
    s.xs.erase(std::unique(s.xs.begin(), s.xs.end()), s.xs.end());
    s.spans.clear();
    // The segments go from left to right, as do the spans, so both cursors move forward only and
    // the row needs a single pass.
    size_t ia = 0, ib = 0;
    for (size_t i = 0; i + 1 < s.xs.size(); ++i) {
        const LONG x0 = s.xs[i], x1 = s.xs[i + 1];
        while (ia < na && a[ia].right <= x0) ++ia;
        while (ib < nb && b[ib].right <= x0) ++ib;
        // The cursor has already skipped spans ending at or before x0, so a left edge at or before
        // x0 is enough to show that the segment is inside.
        const bool inA = ia < na && a[ia].left <= x0;
        const bool inB = ib < nb && b[ib].left <= x0;
        if (!Apply(mode, inA, inB)) continue;
        if (!s.spans.empty() && s.spans.back().second == x0) s.spans.back().second = x1;
        else s.spans.emplace_back(x0, x1);
    }
}

// Whether the rectangles are banded as Combine makes them: bands one under
// another, each of spans left to right that neither overlap nor touch.
bool Banded(const std::vector<RECT>& r) {
    // Rectangles without area are refused first; the order test below counts on top < bottom. An
    // empty list passes.
    for (const RECT& x : r)
        if (x.left >= x.right || x.top >= x.bottom) return false;
    for (size_t i = 1; i < r.size(); ++i) {
        const RECT& p = r[i - 1];
        const RECT& q = r[i];
        // With equal tops the bottoms must match and a real gap must separate the spans; otherwise
        // the next rectangle has to start at or below the previous bottom. Equal bands lying
        // against each other still pass, which is what Joined checks in addition.
        if (q.top == p.top ? (q.bottom != p.bottom || q.left <= p.right) : q.top < p.bottom) return false;
    }
    return true;
}

// A banded region moved by (dx, dy) less one rectangle, into out (its
// storage reused): each band whole, or its rows above, beside and below the
// rectangle; a band equal to the one right above it joins it.
void CutOneInto(const std::vector<RECT>& a, LONG dx, LONG dy, const RECT& r, std::vector<RECT>& out) {
    // Clearing comes before reading, so `out` must not be the same vector as `a`. The list must be
    // banded, because bands are read as runs of equal top.
    out.clear();
    if (a.size() == 1) {
        // One rectangle: the rows above the cut, the two sides beside it
        // and the rows below; the band beside never equals its neighbours.
        RECT one = a[0];
        OffsetRect(&one, dx, dy);
        if (!RectsMeet(one, r)) {
            out.push_back(one);
            return;
        }
        if (one.top < r.top) out.push_back(RECT{one.left, one.top, one.right, r.top});
        const LONG top = std::max(one.top, r.top), bottom = std::min(one.bottom, r.bottom);
        if (one.left < r.left) out.push_back(RECT{one.left, top, r.left, bottom});
        if (r.right < one.right) out.push_back(RECT{r.right, top, one.right, bottom});
        if (r.bottom < one.bottom) out.push_back(RECT{one.left, r.bottom, one.right, one.bottom});
        return;
    }
    size_t last = 0;  // the first rectangle of the last band in out
    auto emit = [&](LONG top, LONG bottom, size_t from, size_t to, bool cut) {
        // A cut that starts above the band or ends below it makes one of the three row ranges
        // empty; such a range is dropped here.
        if (top >= bottom) return;
        const size_t start = out.size();
        auto put = [&](LONG left, LONG right) {
            // When the cut reaches past a side of the span, the piece on that side has no width
            // and is left out.
            if (left >= right) return;
            if (out.size() > start && out.back().right == left) out.back().right = right;
            else out.push_back(RECT{left, top, right, bottom});
        };
        for (size_t k = from; k < to; ++k) {
            const LONG left = a[k].left + dx, right = a[k].right + dx;
            // The rows already match the cut, so just the columns are compared; a span beside the
            // cut stays whole.
            if (cut && left < r.right && r.left < right) {
                put(left, r.left);
                put(r.right, right);
            } else {
                put(left, right);
            }
        }
        // The join is needed when the cut falls into a gap. Spans (0, 5) and (20, 25) on rows
        // 0..30, cut by columns 8..12 on rows 10..20, are put out as three equal bands and come
        // back together as one.
        JoinBand(out, last, start);
    };
    for (size_t i = 0; i < a.size();) {
        size_t end = i + 1;
        while (end < a.size() && a[end].top == a[i].top) ++end;
        const LONG top = a[i].top + dy, bottom = a[i].bottom + dy;
        if (bottom <= r.top || top >= r.bottom) {
            emit(top, bottom, i, end, false);
        } else {
            // The band is split at the cut's top and bottom, clamped to the band. Rows 0..30 with
            // a cut on 10..50 give 0..10 whole, 10..30 cut and an empty last range.
            const LONG cutTop = std::max(top, r.top), cutBottom = std::min(bottom, r.bottom);
            emit(top, cutTop, i, end, false);
            emit(cutTop, cutBottom, i, end, true);
            emit(cutBottom, bottom, i, end, false);
        }
        i = end;
    }
}

// The n (at most four) values in order, each once; how many are left.
int SortedOnce(LONG* v, int n) {
    // An insertion sort suits so few values. Afterwards the distinct ones sit at the front: 0, 10,
    // 5, 10 becomes 0, 5, 10 with 3 returned, and the slot behind them is stale.
    for (int i = 1; i < n; ++i)
        for (int k = i; k > 0 && v[k] < v[k - 1]; --k) std::swap(v[k], v[k - 1]);
    int kept = n > 0 ? 1 : 0;
    for (int i = 1; i < n; ++i)
        if (v[i] != v[kept - 1]) v[kept++] = v[i];
    return kept;
}

// Two rectangles in any mode: at most three bands of at most three spans,
// each worked out as the banding below works them out, without its lists.
std::vector<RECT> CombineTwoRects(const RECT& a, const RECT& b, int mode) {
    LONG ys[4] = {a.top, a.bottom, b.top, b.bottom};
    const int ny = SortedOnce(ys, 4);
    std::vector<RECT> out;
    // Four y values give at most three bands. Of three neighbouring segments at most two remain
    // apart after touching ones are joined, so six rectangles are enough.
    out.reserve(6);
    size_t last = 0;  // the first rectangle of the last band in out
    for (int i = 0; i + 1 < ny; ++i) {
        const LONG y0 = ys[i], y1 = ys[i + 1];
        const bool hasA = a.top <= y0 && y0 < a.bottom, hasB = b.top <= y0 && y0 < b.bottom;
        // Rows between two rectangles that lie apart belong to neither: with rows 0..10 and
        // 20..30, the range 10..20 is skipped.
        if (!hasA && !hasB) continue;
        LONG xs[4];
        int nx = 0;
        if (hasA) {
            xs[nx++] = a.left;
            xs[nx++] = a.right;
        }
        if (hasB) {
            xs[nx++] = b.left;
            xs[nx++] = b.right;
        }
        nx = SortedOnce(xs, nx);
        const size_t start = out.size();
        for (int k = 0; k + 1 < nx; ++k) {
            const LONG x0 = xs[k], x1 = xs[k + 1];
            // The left edge of a segment stands for the whole segment, since edges of the
            // rectangles present on these rows are cuts. XOR of (0, 0, 10, 10) and (5, 5, 15, 15)
            // gives (0, 10) on rows 0..5, (0, 5) and (10, 15) on rows 5..10, and (5, 15) on rows
            // 10..15.
            if (!Apply(mode, hasA && a.left <= x0 && x0 < a.right, hasB && b.left <= x0 && x0 < b.right)) continue;
            // The size test keeps a span from being joined to the last rectangle of the band
            // above, which may happen to end at the same x.
            if (out.size() > start && out.back().right == x0) out.back().right = x1;
            else out.push_back(RECT{x0, y0, x1, y1});
        }
        JoinBand(out, last, start);
    }
    return out;
}

std::vector<RECT> CutOne(const std::vector<RECT>& a, const RECT& r) {
    std::vector<RECT> out;
    // This is a starting size, not a bound: cutting the middle out of one rectangle already leaves
    // four.
    out.reserve(a.size() + 2);
    CutOneInto(a, 0, 0, r, out);
    return out;
}
}  // namespace

std::vector<RECT> Combine(const std::vector<RECT>& a, const std::vector<RECT>& b, int mode) {
    if (mode == RGN_COPY) return a;
    if (std::vector<RECT> simple; CombineSimple(a, b, mode, simple)) return simple;
    // Both-simple operands were answered above, so the other side has several rectangles here. AND
    // gives the same result with its operands swapped, so either one may serve as the clip.
    if (mode == RGN_AND && (SingleRect(a) || SingleRect(b)))
        return SingleRect(b) ? ClipToRect(a, b[0]) : ClipToRect(b, a[0]);
    // Subtraction cannot swap its operands, so just a single rectangle in b qualifies. A list that
    // is not banded takes the general way below, as CutOneInto depends on the order.
    if (mode == RGN_DIFF && SingleRect(b) && Banded(a)) return CutOne(a, b[0]);
    // AND and DIFF of two rectangles have been answered by now, which leaves OR and XOR for this
    // path.
    if (SingleRect(a) && SingleRect(b)) return CombineTwoRects(a[0], b[0], mode);
    thread_local CombineScratch s;
    BandsOf(a, s.ba);
    BandsOf(b, s.bb);
    s.ys.clear();
    for (const BandRef& x : s.ba) {
        s.ys.push_back(x.top);
        s.ys.push_back(x.bottom);
    }
    for (const BandRef& x : s.bb) {
        s.ys.push_back(x.top);
        s.ys.push_back(x.bottom);
    }
    // Between two neighbouring y values neither operand changes its spans, so one call of
    // CombineRow settles the whole range of rows.
    std::sort(s.ys.begin(), s.ys.end());
    s.ys.erase(std::unique(s.ys.begin(), s.ys.end()), s.ys.end());
    std::vector<RECT> out;
    out.reserve(a.size() + b.size());
    size_t last = 0;  // the first rectangle of the last band in out
    size_t ia = 0, ib = 0;
    for (size_t i = 0; i + 1 < s.ys.size(); ++i) {
        const LONG y0 = s.ys[i], y1 = s.ys[i + 1];
        while (ia < s.ba.size() && s.ba[ia].bottom <= y0) ++ia;
        while (ib < s.bb.size() && s.bb[ib].bottom <= y0) ++ib;
        const bool hasA = ia < s.ba.size() && s.ba[ia].top <= y0;
        const bool hasB = ib < s.bb.size() && s.bb[ib].top <= y0;
        // Rows that neither operand covers can be skipped in any mode, because Apply gives false
        // for two false inputs.
        if (!hasA && !hasB) continue;
        const RECT* ra = hasA ? a.data() + s.ba[ia].begin : nullptr;
        const RECT* rb = hasB ? b.data() + s.bb[ib].begin : nullptr;
        CombineRow(ra, hasA ? s.ba[ia].end - s.ba[ia].begin : 0, rb, hasB ? s.bb[ib].end - s.bb[ib].begin : 0, mode,
                   s);
        const size_t start = out.size();
        for (const auto& span : s.spans) out.push_back(RECT{span.first, y0, span.second, y1});
        // The y cuts can split rows whose result is the same. A = 0..10 on rows 0..30, joined by
        // OR with smaller pieces inside it on rows 10..20, is worked out in three ranges and must
        // end as one rectangle.
        JoinBand(out, last, start);
    }
    return out;
}

// The same shift for each rectangle keeps order, gaps and banding, so no new joining is needed.
void Offset(std::vector<RECT>& r, int dx, int dy) {
    for (auto& rc : r) OffsetRect(&rc, dx, dy);
}

void MovedAndClipped(const std::vector<RECT>& r, int dx, int dy, const RECT& clip, std::vector<RECT>& out) {
    if (IsRectEmpty(&clip)) {
        out.clear();
        return;
    }
    ClipMovedInto(r, dx, dy, clip, out);
}

// Writes up to four rectangles and returns how many; entries beyond that count are not touched.
// (0, 0, 10, 10) less (3, 4, 6, 7) gives (0, 0, 10, 4), (0, 4, 3, 7), (6, 4, 10, 7) and (0, 7, 10,
// 10).
int RectLessRect(const RECT& a, const RECT& b, RECT out[4]) {
    if (a.left >= a.right || a.top >= a.bottom) return 0;
    if (b.left >= b.right || b.top >= b.bottom || !RectsMeet(a, b)) {
        out[0] = a;
        return 1;
    }
    // Bands above, beside and below the cut; the band beside holds the part
    // left of it and the part right of it. No two bands ever join: the band
    // beside has other spans, and those above and below do not touch.
    int n = 0;
    if (a.top < b.top) out[n++] = RECT{a.left, a.top, a.right, b.top};
    const int top = std::max(a.top, b.top), bottom = std::min(a.bottom, b.bottom);
    if (a.left < b.left) out[n++] = RECT{a.left, top, b.left, bottom};
    if (b.right < a.right) out[n++] = RECT{b.right, top, a.right, bottom};
    if (b.bottom < a.bottom) out[n++] = RECT{a.left, b.bottom, a.right, a.bottom};
    return n;
}

bool MovedLessRect(const std::vector<RECT>& r, int dx, int dy, const RECT& cut, std::vector<RECT>& out) {
    // On false nothing has been written to `out`, so the caller has to work out the result some
    // other way. On success `out` is rebuilt from the start and must be a different vector from
    // `r`.
    if (!Banded(r)) return false;
    CutOneInto(r, dx, dy, IsRectEmpty(&cut) ? RECT{} : cut, out);
    return true;
}

bool Contains(const std::vector<RECT>& r, int x, int y) {
    for (const RECT& rc : r) {
        // Tops do not decrease along a banded list, so no later rectangle can hold the point.
        if (rc.top > y) break;
        if (y < rc.bottom && x >= rc.left && x < rc.right) return true;
    }
    return false;
}

bool Intersects(const std::vector<RECT>& r, const RECT& q) {
    RECT t;
    for (const RECT& rc : r) {
        if (rc.top >= q.bottom) break;
        if (IntersectRect(&t, &rc, &q)) return true;
    }
    return false;
}

RECT Box(const std::vector<RECT>& r) {
    if (r.empty()) return RECT{0, 0, 0, 0};
    // The first rectangle has the smallest top, so the loop leaves top alone. Left and right can
    // be set by a rectangle in any band and need the full pass.
    RECT b = r.front();
    for (const RECT& rc : r) {
        b.left = std::min(b.left, rc.left);
        b.right = std::max(b.right, rc.right);
        b.bottom = std::max(b.bottom, rc.bottom);
    }
    return b;
}

std::vector<RECT> FromRows(int top, const std::vector<Spans>& rows) {
    std::vector<Band> out;
    // Entry i describes the pixel row top + i. Its spans may be unsorted or overlapping, as
    // Normalize puts them in order and Emit then joins equal rows.
    for (size_t i = 0; i < rows.size(); ++i) Emit(out, top + (int)i, top + (int)i + 1, Normalize(rows[i]));
    return Flatten(out);
}

// Scan-converts closed polygons: for each pixel row it collects where the edges cross the sample
// line, sorts the crossings by x and fills between them by the given rule. The points of the
// polygons lie one after another in pts, counts[k] of them for polygon k.
std::vector<RECT> FromPolygons(const POINT* pts, const INT* counts, int polys, int mode, Sample sample) {
    const double at = sample == Sample::Centres ? 0.5 : 0.0;
    struct Edge {
        double x0, y0, x1, y1;
        int dir;
    };
    std::vector<Edge> edges;
    int ymin = INT32_MAX, ymax = INT32_MIN;
    const POINT* p = pts;
    for (int k = 0; k < polys; ++k) {
        int n = counts[k];
        for (int i = 0; i < n; ++i) {
            // The index wraps, so the last point is joined to the first and callers need not
            // repeat it.
            POINT a = p[i], b = p[(i + 1) % n];
            ymin = std::min(ymin, (int)a.y);
            ymax = std::max(ymax, (int)a.y);
            // A horizontal edge crosses no sample line and would divide by zero in the
            // interpolation below. Its y has already been counted in the range.
            if (a.y == b.y) continue;
            if (a.y < b.y)
                edges.push_back(Edge{(double)a.x, (double)a.y, (double)b.x, (double)b.y, 1});
            else
                edges.push_back(Edge{(double)b.x, (double)b.y, (double)a.x, (double)a.y, -1});
        }
        p += n;
    }
    if (edges.empty() || ymin >= ymax) return {};
    std::vector<Spans> rows((size_t)(ymax - ymin));
    std::vector<std::pair<double, int>> xs;
    for (int y = ymin; y < ymax; ++y) {
        const double yc = y + at;
        xs.clear();
        for (auto& e : edges) {
            // The upper end is included and the lower end excluded, so a corner lying on a sample
            // line between two descending edges is counted once and not twice.
            if (yc < e.y0 || yc >= e.y1) continue;
            double x = e.x0 + (yc - e.y0) * (e.x1 - e.x0) / (e.y1 - e.y0);
            xs.emplace_back(x, e.dir);
        }
        std::sort(xs.begin(), xs.end());
        Spans& row = rows[(size_t)(y - ymin)];
        int wind = 0;
        for (size_t i = 0; i < xs.size(); ++i) {
            bool inside;
            if (mode == WINDING) {
                // Edges are stored top down, with dir keeping the original direction. Two outlines
                // run the same way give 1, 2, 1, 0 across a row, so the overlap stays filled; run
                // in opposite ways, the inner one gives 0 and becomes a hole.
                wind += xs[i].second;
                inside = wind != 0;
            } else {
                // Crossings pair up as 0 with 1, 2 with 3 and so on, so overlapping parts
                // alternate between filled and empty.
                inside = (i % 2) == 0;
            }
            if (inside && i + 1 < xs.size()) {
                // A pixel belongs to the span when its sample point lies at or right of the first
                // crossing and left of the second. With centres, crossings 2.5 and 6 give
                // ceil(2.0) = 2 and ceil(5.5) = 6, that is pixels 2 to 5.
                int a = (int)std::ceil(xs[i].first - at), b = (int)std::ceil(xs[i + 1].first - at);
                if (a < b) row.emplace_back(a, b);
            }
        }
    }
    return FromRows(ymin, rows);
}

std::vector<RECT> FromEllipse(const RECT& r) {
    // An ellipse is a rounded rectangle whose corner ellipses are as wide and high as the box,
    // leaving no straight edges.
    return FromRoundRect(r, r.right - r.left, r.bottom - r.top);
}

std::vector<RECT> FromRoundRect(const RECT& rin, int w, int h) {
    RECT r = rin;
    if (r.left > r.right) std::swap(r.left, r.right);
    if (r.top > r.bottom) std::swap(r.top, r.bottom);
    int W = r.right - r.left, H = r.bottom - r.top;
    if (W <= 0 || H <= 0) return {};
    w = std::abs(w);
    h = std::abs(h);
    // Corner sizes are full widths and heights, halved below. Limiting them to the box keeps
    // opposite corners from overlapping.
    if (w > W) w = W;
    if (h > H) h = H;
    double rx = w / 2.0, ry = h / 2.0;
    std::vector<Spans> rows((size_t)H);
    for (int y = r.top; y < r.bottom; ++y) {
        double yc = y + 0.5;
        double inset = 0;
        // With either size zero the inset stays 0 and the corners are square; this also avoids
        // dividing by a zero ry.
        if (ry > 0 && rx > 0) {
            double dy = 0;
            if (yc < r.top + ry)
                dy = (r.top + ry - yc) / ry;
            else if (yc > r.bottom - ry)
                dy = (yc - (r.bottom - ry)) / ry;
            // dy is the distance from the corner's centre line as a share of ry. For a 10 x 10
            // circle at 0, row 0 has dy = 4.5 / 5 = 0.9 and an inset of about 2.82, so the span is
            // 3..7. The max keeps rounding from handing sqrt a negative value.
            if (dy > 0) inset = rx - rx * std::sqrt(std::max(0.0, 1 - dy * dy));
        }
        int a = (int)std::ceil(r.left + inset - 0.5), b = (int)std::ceil(r.right - inset - 0.5);
        if (a < b) rows[(size_t)(y - r.top)].emplace_back(a, b);
    }
    return FromRows(r.top, rows);
}

}  // namespace tgdi::rgn

using namespace tgdi;

namespace {
// Takes over the list and registers the new object. An empty list still gives a region with a
// handle, so an empty shape is not reported as a failure.
HRGN NewRegion(std::vector<RECT>&& rects) {
    auto* r = new Region;
    r->type = OBJ_REGION;
    r->rects = std::move(rects);
    Register(r);
    return (HRGN)r;
}
Region* R(HRGN h) { return As<Region>(h, OBJ_REGION); }

// Whether the rectangles are already the region the set operations make of
// them: banded, and no band lying right under one with the same spans.
bool Joined(const std::vector<RECT>& r) {
    if (!rgn::Banded(r)) return false;
    size_t last = 0, lastEnd = 0;  // the band before [i, end)
    for (size_t i = 0; i < r.size();) {
        size_t end = i + 1;
        while (end < r.size() && r[end].top == r[i].top) ++end;
        // lastEnd > last holds once a first band has been seen. Bands with a gap between them or
        // with different span counts cannot be joined and need no closer look.
        if (lastEnd > last && r[last].bottom == r[i].top && lastEnd - last == end - i) {
            bool same = true;
            for (size_t k = 0; same && k < end - i; ++k)
                same = r[last + k].left == r[i + k].left && r[last + k].right == r[i + k].right;
            if (same) return false;
        }
        last = i;
        lastEnd = end;
        i = end;
    }
    return true;
}

// Round regions leave out the right and bottom edges: the shape fills the
// box that ends one pixel before them.
bool RoundBox(int l, int t, int r, int b, RECT& box) {
    box = RECT{std::min(l, r), std::min(t, b), std::max(l, r), std::max(t, b)};
    // The widths are taken in 64 bits because the difference of two ints can overflow. A box one
    // pixel wide or high has nothing left once its edge is removed; 0..10 becomes 0..9.
    if (box.right - (long long)box.left < 2 || box.bottom - (long long)box.top < 2) return false;
    --box.right;
    --box.bottom;
    return true;
}
}  // namespace

HRGN CreateRectRgn(int l, int t, int r, int b) {
    RECT rc{std::min(l, r), std::min(t, b), std::max(l, r), std::max(t, b)};
    return NewRegion(rgn::FromRect(rc));
}
HRGN CreateRectRgnIndirect(const RECT* rc) {
    if (!rc) return nullptr;
    return CreateRectRgn(rc->left, rc->top, rc->right, rc->bottom);
}
HRGN CreateRoundRectRgn(int l, int t, int r, int b, int w, int h) {
    RECT box;
    // A box too small to hold a shape gives an empty region rather than a null handle.
    return NewRegion(RoundBox(l, t, r, b, box) ? rgn::FromRoundRect(box, w, h) : std::vector<RECT>{});
}
HRGN CreateEllipticRgn(int l, int t, int r, int b) {
    RECT box;
    return NewRegion(RoundBox(l, t, r, b, box) ? rgn::FromEllipse(box) : std::vector<RECT>{});
}
HRGN CreateEllipticRgnIndirect(const RECT* rc) {
    if (!rc) return nullptr;
    return CreateEllipticRgn(rc->left, rc->top, rc->right, rc->bottom);
}
HRGN CreatePolygonRgn(const POINT* pts, int count, int mode) {
    // Two points are accepted although they enclose nothing: both edges cross a row at the same x,
    // so the result is an empty region.
    if (!pts || count < 2) return nullptr;
    INT c = count;
    return NewRegion(rgn::FromPolygons(pts, &c, 1, mode));
}
HRGN CreatePolyPolygonRgn(const POINT* pts, const INT* counts, int polys, int mode) {
    if (!pts || !counts || polys <= 0) return nullptr;
    for (int i = 0; i < polys; ++i)
        if (counts[i] < 2) return nullptr;
    return NewRegion(rgn::FromPolygons(pts, counts, polys, mode));
}

HRGN ExtCreateRegion(const void* xform, DWORD size, const RGNDATA* data) {
    if (!data || data->rdh.iType != RDH_RECTANGLES || size < sizeof(RGNDATAHEADER)) return nullptr;
    if (size < data->rdh.dwSize + data->rdh.nCount * sizeof(RECT)) return nullptr;
    // The rectangles start where the header says it ends. They are copied as bytes, so their place
    // in the caller's buffer need not be aligned for RECT.
    const auto* rects = reinterpret_cast<const char*>(data) + data->rdh.dwSize;
    std::vector<RECT> given(data->rdh.nCount);
    if (!given.empty()) memcpy(given.data(), rects, given.size() * sizeof(RECT));
    // A list already in final form, such as one written by GetRegionData, is taken as it is.
    // Others are added one at a time with OR, which sorts them, drops empty ones and merges: (0,
    // 0, 5, 10) and (5, 0, 9, 10) become (0, 0, 9, 10).
    if (Joined(given)) return NewRegion(std::move(given));
    std::vector<RECT> acc;
    for (const RECT& rc : given) acc = rgn::Combine(acc, rgn::FromRect(rc), RGN_OR);
    return NewRegion(std::move(acc));
}

int CombineRgn(HRGN dst, HRGN a, HRGN b, int mode) {
    Region* d = R(dst);
    Region* ra = R(a);
    // The destination must be an existing region, as its contents are replaced and no new handle
    // is made. b is not looked up for RGN_COPY, so it may be anything there.
    if (!d || !ra || mode < RGN_AND || mode > RGN_COPY) return ERROR;
    if (mode == RGN_COPY) {
        d->rects = ra->rects;
        return d->Complexity();
    }
    Region* rb = R(b);
    if (!rb) return ERROR;
    // Combine returns a new list before the assignment, so the destination may also be one of the
    // operands.
    d->rects = rgn::Combine(ra->rects, rb->rects, mode);
    return d->Complexity();
}

int OffsetRgn(HRGN h, int dx, int dy) {
    Region* r = R(h);
    if (!r) return ERROR;
    rgn::Offset(r->rects, dx, dy);
    return r->Complexity();
}

BOOL SetRectRgn(HRGN h, int l, int t, int r, int b) {
    Region* g = R(h);
    if (!g) return FALSE;
    g->rects = rgn::FromRect(RECT{std::min(l, r), std::min(t, b), std::max(l, r), std::max(t, b)});
    return TRUE;
}

BOOL PtInRegion(HRGN h, int x, int y) {
    Region* r = R(h);
    return r && rgn::Contains(r->rects, x, y);
}

BOOL RectInRegion(HRGN h, const RECT* rc) {
    Region* r = R(h);
    if (!r || !rc) return FALSE;
    // The corners are put in order first. A rectangle without width or height then meets nothing,
    // as its intersection is empty.
    RECT q{std::min(rc->left, rc->right), std::min(rc->top, rc->bottom), std::max(rc->left, rc->right),
           std::max(rc->top, rc->bottom)};
    return rgn::Intersects(r->rects, q);
}

int GetRgnBox(HRGN h, LPRECT rc) {
    Region* r = R(h);
    if (!r || !rc) return ERROR;
    *rc = r->Box();
    return r->Complexity();
}

BOOL EqualRgn(HRGN a, HRGN b) {
    Region* ra = R(a);
    Region* rb = R(b);
    if (!ra || !rb) return ERROR;
    // Comparing lists compares areas because one area has one banded form, with touching spans and
    // equal adjoining bands joined. Code that stores rects in a region must keep that form.
    if (ra->rects.size() != rb->rects.size()) return FALSE;
    for (size_t i = 0; i < ra->rects.size(); ++i)
        if (!EqualRect(&ra->rects[i], &rb->rects[i])) return FALSE;
    return TRUE;
}

DWORD GetRegionData(HRGN h, DWORD size, LPRGNDATA data) {
    Region* r = R(h);
    if (!r) return 0;
    DWORD need = (DWORD)(sizeof(RGNDATAHEADER) + r->rects.size() * sizeof(RECT));
    // Without a buffer the call answers the size needed; three rectangles take 32 + 3 * 16 = 80
    // bytes. A buffer that is too small gives 0 and is not written to.
    if (!data) return need;
    if (size < need) return 0;
    data->rdh.dwSize = sizeof(RGNDATAHEADER);
    data->rdh.iType = RDH_RECTANGLES;
    data->rdh.nCount = (DWORD)r->rects.size();
    data->rdh.nRgnSize = (DWORD)(r->rects.size() * sizeof(RECT));
    data->rdh.rcBound = r->Box();
    if (!r->rects.empty())
        memcpy(reinterpret_cast<char*>(data) + sizeof(RGNDATAHEADER), r->rects.data(), r->rects.size() * sizeof(RECT));
    return need;
}
