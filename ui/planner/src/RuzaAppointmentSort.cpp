/*
 * Defines the planner's order of appointments and sorts arrays of appointments or resource ids in
 * place. Both sorts share one quicksort and differ in the comparison passed in. The sort is not
 * stable, so appointments that compare equal may change places.
 */
#include "ui/planner/RuzaAppointmentSort.h"

#include "ui/planner/RuzaAppointment.h"
#include "ui/planner/RuzaPlannerTime.h"

#include <cwctype>

namespace {
BOOL RuzaSortIsLong(const CRuzaAppointment* app) { return app->IsMultiDay() || app->IsAllDay(); }

// The in-place quicksort of a range of pointers or ids, without recursion;
// the larger part waits on the stack, so it stays about log2(n) deep.
template <class T, class Less>
void RuzaSortRange(T* data, int nCount, Less less) {
    if (data == NULL || nCount < 2) return;
    struct Range {
        int lo, hi;
    };
    Range stack[2048];
    int top = 0;
    stack[top++] = {0, nCount - 1};
    while (top > 0) {
        Range r = stack[--top];
        int lo = r.lo, hi = r.hi;
        while (lo < hi) {
            const int mid = lo + (hi - lo) / 2;
            // The pivot is copied because the swaps may move the element it came from.
            const T pivot = data[mid];
            int i = lo, j = hi;
            // The scans have no index check: they stop at elements not less than the pivot, or not
            // greater, which needs less to be a strict order.
            do {
                while (less(data[i], pivot)) ++i;
                while (less(pivot, data[j])) --j;
                if (i <= j) {
                    if (i < j) {
                        T t = data[i];
                        data[i] = data[j];
                        data[j] = t;
                    }
                    ++i;
                    --j;
                }
            } while (i <= j);
            // The loop goes on with about half the range at most. For a sorted 0..7, mid is 3, i
            // ends at 4 and j at 2: 0..2 is stacked and 4..7 goes on.
            if (i < mid) {
                if (i < hi && top < 2048) stack[top++] = {i, hi};
                hi = j;
            } else {
                if (lo < j && top < 2048) stack[top++] = {lo, j};
                lo = i;
            }
        }
    }
}
}  // namespace

int CompareAppointments(const CRuzaAppointment* a, const CRuzaAppointment* b) {
    if (a == b) return 0;
    if (a->GetResourceID() < b->GetResourceID()) return -1;
    if (b->GetResourceID() < a->GetResourceID()) return 1;
    const BOOL longA = RuzaSortIsLong(a), longB = RuzaSortIsLong(b);
    // On one day a long appointment precedes a short one whatever their hours, so an all-day one
    // from 10:00 comes before a short one from 9:00.
    if (IsOneDay(a->GetStart(), b->GetStart())) {
        if (longA && !longB) return -1;
        if (longB && !longA) return 1;
    }
    if (a->GetStart() < b->GetStart()) return -1;
    if (b->GetStart() < a->GetStart()) return 1;
    const COleDateTimeSpan da = a->GetDuration(), db = b->GetDuration();
    if (da.GetStatus() == COleDateTimeSpan::valid && db.GetStatus() == COleDateTimeSpan::valid) {
        // The longer one comes first: with equal starts, 60 minutes precede 30.
        if (da < db) return 1;
        if (db < da) return -1;
    }
    const CString& sa = a->GetDescriptionRef();
    const CString& sb = b->GetDescriptionRef();
    // Case counts only when the first letters match: "Bob" precedes "bob", while "apple" still
    // precedes "Bob".
    if (!sa.IsEmpty() && !sb.IsEmpty() && std::towupper(sa[0]) == std::towupper(sb[0])) return wcscmp(sa, sb);
    return _wcsicmp(sa, sb);
}

void SortAppointments(CArray<CRuzaAppointment*, CRuzaAppointment*>& ar, int nCount) {
    // The first nCount elements are sorted and the rest stay put; a larger count is cut to the
    // array's size.
    if (nCount > (int)ar.GetSize()) nCount = (int)ar.GetSize();
    RuzaSortRange(ar.GetData(), nCount,
                  [](const CRuzaAppointment* x, const CRuzaAppointment* y) { return CompareAppointments(x, y) < 0; });
}

void SortResourceIDs(CArray<UINT, UINT>& ids, int nCount) {
    if (nCount > (int)ids.GetSize()) nCount = (int)ids.GetSize();
    RuzaSortRange(ids.GetData(), nCount, [](UINT x, UINT y) { return x < y; });
}
