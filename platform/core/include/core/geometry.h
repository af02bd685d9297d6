// Points, sizes and rectangles: the plain records, the rectangle functions
// and the class wrappers with their arithmetic.
#pragma once

#include "core/types.h"

// Integer 2D geometry in which free functions work on plain records, and CSize, CPoint and CRect
// derive from those records to add constructors, operators and methods. The classes hold no data
// of their own, so an object can be used wherever its record is expected, and a CRect also
// converts to a rectangle pointer. Many CRect methods forward to the free function of the same
// name. A rectangle includes its left and top edges but not its right and bottom ones, so width is
// right minus left. Nothing forces the edges to be in order; inverted rectangles count as empty
// until NormalizeRect swaps them.
typedef struct tagPOINT {
    LONG x;
    LONG y;
} POINT, *PPOINT, *LPPOINT;
typedef const POINT* LPCPOINT;

typedef struct tagSIZE {
    LONG cx;
    LONG cy;
} SIZE, *PSIZE, *LPSIZE;
typedef SIZE SIZEL;
typedef const SIZE* LPCSIZE;

typedef struct tagRECT {
    LONG left;
    LONG top;
    LONG right;
    LONG bottom;
} RECT, *PRECT, *LPRECT;
typedef const RECT* LPCRECT;
typedef RECT RECTL;

// Two signed 16-bit coordinates, four bytes together, which is the shape of a point packed into a
// 32-bit value.
typedef struct tagPOINTS {
    SHORT x;
    SHORT y;
} POINTS, *PPOINTS, *LPPOINTS;

// Reinterprets the argument's own storage, so it must be a variable with an address, not an
// expression result. On a little-endian machine x is the low word and y the high word.
#define MAKEPOINTS(l) (*((POINTS*)&(l)))
// Packs x into the low word and y into the high word. Each coordinate is cut to 16 bits, so 70000
// comes out as 4464.
#define POINTTOPOINTS(pt) (MAKELONG((short)((pt).x), (short)((pt).y)))

// ---------------------------------------------------------------- rectangle functions
inline BOOL SetRect(LPRECT r, int l, int t, int rt, int b) {
    if (!r) return FALSE;
    r->left = l; r->top = t; r->right = rt; r->bottom = b;
    return TRUE;
}
inline BOOL SetRectEmpty(LPRECT r) { return SetRect(r, 0, 0, 0, 0); }
inline BOOL CopyRect(LPRECT d, const RECT* s) {
    if (!d || !s) return FALSE;
    *d = *s;
    return TRUE;
}
// A null pointer counts as empty, and so does a rectangle with zero or negative width or height.
inline BOOL IsRectEmpty(const RECT* r) { return !r || r->right <= r->left || r->bottom <= r->top; }
// Compares edges, not areas: two empty rectangles with different edges are unequal. A null on
// either side gives FALSE, even when both are null.
inline BOOL EqualRect(const RECT* a, const RECT* b) {
    return a && b && a->left == b->left && a->top == b->top && a->right == b->right && a->bottom == b->bottom;
}
// The right and bottom edges are outside: for (0,0,10,10) the point (9,9) is in and (10,9) is not.
// An empty or inverted rectangle therefore contains no point.
inline BOOL PtInRect(const RECT* r, POINT p) {
    return r && p.x >= r->left && p.x < r->right && p.y >= r->top && p.y < r->bottom;
}
inline BOOL OffsetRect(LPRECT r, int dx, int dy) {
    if (!r) return FALSE;
    r->left += dx; r->right += dx; r->top += dy; r->bottom += dy;
    return TRUE;
}
// Moves every edge outward, so the width grows by twice dx: (10,10,20,20) by 2 and 3 becomes
// (8,7,22,23). Negative amounts shrink, and shrinking by more than half the size leaves the edges
// inverted.
inline BOOL InflateRect(LPRECT r, int dx, int dy) {
    if (!r) return FALSE;
    r->left -= dx; r->right += dx; r->top -= dy; r->bottom += dy;
    return TRUE;
}
// Takes the larger of the left and top edges and the smaller of the right and bottom ones:
// (0,0,10,10) with (5,5,20,20) gives (5,5,10,10). The result is built in a local, so d may be the
// same rectangle as a or b.
inline BOOL IntersectRect(LPRECT d, const RECT* a, const RECT* b) {
    if (!d || !a || !b) return FALSE;
    RECT r;
    r.left = a->left > b->left ? a->left : b->left;
    r.top = a->top > b->top ? a->top : b->top;
    r.right = a->right < b->right ? a->right : b->right;
    r.bottom = a->bottom < b->bottom ? a->bottom : b->bottom;
    // Rectangles that merely touch share no area: a right edge of 10 against a left edge of 10
    // ends here. The target is zeroed, whereas a null argument leaves it untouched.
    if (r.left >= r.right || r.top >= r.bottom) {
        SetRectEmpty(d);
        return FALSE;
    }
    *d = r;
    return TRUE;
}
inline BOOL UnionRect(LPRECT d, const RECT* a, const RECT* b) {
    if (!d || !a || !b) return FALSE;
    // Empty inputs are set aside first, because their edges would otherwise stretch the result.
    // Joining (0,0,0,0) with (10,10,20,20) must give the second rectangle, not (0,0,20,20).
    bool ea = IsRectEmpty(a), eb = IsRectEmpty(b);
    if (ea && eb) { SetRectEmpty(d); return FALSE; }
    if (ea) { *d = *b; return TRUE; }
    if (eb) { *d = *a; return TRUE; }
    // The smallest rectangle enclosing both, including any gap between them that belongs to
    // neither.
    RECT r;
    r.left = a->left < b->left ? a->left : b->left;
    r.top = a->top < b->top ? a->top : b->top;
    r.right = a->right > b->right ? a->right : b->right;
    r.bottom = a->bottom > b->bottom ? a->bottom : b->bottom;
    *d = r;
    return TRUE;
}
// Subtracts b from a when b covers a whole side of a; otherwise d = a.
inline BOOL SubtractRect(LPRECT d, const RECT* a, const RECT* b) {
    if (!d || !a || !b) return FALSE;
    // Working on a copy lets d alias a or b, since d is written only after both have been read.
    RECT r = *a;
    if (IsRectEmpty(a)) { SetRectEmpty(d); return FALSE; }
    RECT i;
    // Only the overlap matters, so b may extend beyond a. With a = (0,0,100,50) and b =
    // (-5,-5,200,20) the overlap is (0,0,100,20), and the remainder is (0,20,100,50).
    if (IntersectRect(&i, a, b)) {
        // The overlap spans the full width, so a strip can be cut from the top or bottom. A band
        // across the middle touches neither edge and leaves r unchanged, as the remainder would be
        // two rectangles.
        if (i.left == r.left && i.right == r.right) {
            if (i.top == r.top) r.top = i.bottom;
            else if (i.bottom == r.bottom) r.bottom = i.top;
        } else if (i.top == r.top && i.bottom == r.bottom) {
            if (i.left == r.left) r.left = i.right;
            else if (i.right == r.right) r.right = i.left;
        }
    }
    *d = r;
    // When b covers all of a, the cut moves top down to bottom and leaves zero height. Such a
    // result is normalised to all zeros and reported as FALSE.
    if (IsRectEmpty(d)) { SetRectEmpty(d); return FALSE; }
    return TRUE;
}

// ---------------------------------------------------------------- classes
class CPoint;
// CSize and CPoint have operators returning classes that are still incomplete at that point, so
// these are only declared there and defined after CRect.
class CRect;

class CSize : public tagSIZE {
public:
    CSize() noexcept { cx = cy = 0; }
    CSize(int x, int y) noexcept { cx = x; cy = y; }
    CSize(SIZE s) noexcept { cx = s.cx; cy = s.cy; }
    CSize(POINT p) noexcept { cx = p.x; cy = p.y; }
    // The casts to short keep the sign of each half: 0xFFFE0003 gives cx = 3 and cy = -2.
    explicit CSize(DWORD dw) noexcept { cx = (short)LOWORD(dw); cy = (short)HIWORD(dw); }
    BOOL operator==(SIZE s) const noexcept { return cx == s.cx && cy == s.cy; }
    BOOL operator!=(SIZE s) const noexcept { return !(*this == s); }
    // Exact matches, so that C++20 does not weigh the reversed forms.
    BOOL operator==(const CSize& s) const noexcept { return *this == (SIZE)s; }
    BOOL operator!=(const CSize& s) const noexcept { return !(*this == (SIZE)s); }
    void operator+=(SIZE s) noexcept { cx += s.cx; cy += s.cy; }
    void operator-=(SIZE s) noexcept { cx -= s.cx; cy -= s.cy; }
    void SetSize(int x, int y) noexcept { cx = x; cy = y; }
    CSize operator+(SIZE s) const noexcept { return CSize(cx + s.cx, cy + s.cy); }
    CSize operator-(SIZE s) const noexcept { return CSize(cx - s.cx, cy - s.cy); }
    CSize operator-() const noexcept { return CSize(-cx, -cy); }
    inline CPoint operator+(POINT p) const noexcept;
    inline CPoint operator-(POINT p) const noexcept;
    inline CRect operator+(const RECT* r) const noexcept;
    inline CRect operator-(const RECT* r) const noexcept;
};

class CPoint : public tagPOINT {
public:
    CPoint() noexcept { x = y = 0; }
    CPoint(int ix, int iy) noexcept { x = ix; y = iy; }
    CPoint(POINT p) noexcept { x = p.x; y = p.y; }
    CPoint(SIZE s) noexcept { x = s.cx; y = s.cy; }
    // Sign-extends both words, so negative coordinates packed by POINTTOPOINTS come back negative.
    explicit CPoint(LPARAM dw) noexcept { x = (short)LOWORD(dw); y = (short)HIWORD(dw); }
    void Offset(int dx, int dy) noexcept { x += dx; y += dy; }
    void Offset(POINT p) noexcept { x += p.x; y += p.y; }
    void Offset(SIZE s) noexcept { x += s.cx; y += s.cy; }
    void SetPoint(int ix, int iy) noexcept { x = ix; y = iy; }
    BOOL operator==(POINT p) const noexcept { return x == p.x && y == p.y; }
    BOOL operator!=(POINT p) const noexcept { return !(*this == p); }
    // The cast picks the POINT overload; without it this operator would call itself without end.
    BOOL operator==(const CPoint& p) const noexcept { return *this == (POINT)p; }
    BOOL operator!=(const CPoint& p) const noexcept { return !(*this == (POINT)p); }
    void operator+=(SIZE s) noexcept { x += s.cx; y += s.cy; }
    void operator-=(SIZE s) noexcept { x -= s.cx; y -= s.cy; }
    void operator+=(POINT p) noexcept { x += p.x; y += p.y; }
    void operator-=(POINT p) noexcept { x -= p.x; y -= p.y; }
    CPoint operator+(SIZE s) const noexcept { return CPoint(x + s.cx, y + s.cy); }
    CPoint operator-(SIZE s) const noexcept { return CPoint(x - s.cx, y - s.cy); }
    CPoint operator-() const noexcept { return CPoint(-x, -y); }
    CPoint operator+(POINT p) const noexcept { return CPoint(x + p.x, y + p.y); }
    // The difference of two points is a distance, hence a CSize, while subtracting a SIZE gives
    // another point.
    CSize operator-(POINT p) const noexcept { return CSize(x - p.x, y - p.y); }
    inline CRect operator+(const RECT* r) const noexcept;
    inline CRect operator-(const RECT* r) const noexcept;
};

class CRect : public tagRECT {
public:
    CRect() noexcept { left = top = right = bottom = 0; }
    CRect(int l, int t, int r, int b) noexcept { left = l; top = t; right = r; bottom = b; }
    CRect(const RECT& r) noexcept { left = r.left; top = r.top; right = r.right; bottom = r.bottom; }
    // Null is accepted here and yields the zero rectangle; the pointer overloads of CopyRect,
    // InflateRect and DeflateRect need a valid pointer.
    CRect(LPCRECT r) noexcept { if (r) { *this = *r; } else { left = top = right = bottom = 0; } }
    CRect(POINT p, SIZE s) noexcept { left = p.x; top = p.y; right = p.x + s.cx; bottom = p.y + s.cy; }
    CRect(POINT tl, POINT br) noexcept { left = tl.x; top = tl.y; right = br.x; bottom = br.y; }
    CRect& operator=(const RECT& r) noexcept { left = r.left; top = r.top; right = r.right; bottom = r.bottom; return *this; }

    int Width() const noexcept { return right - left; }
    int Height() const noexcept { return bottom - top; }
    CSize Size() const noexcept { return CSize(right - left, bottom - top); }
    // Returns a view of the rectangle's own fields, so writing through it moves the corner. This
    // relies on left and top lying next to each other in x, y order, and on CPoint adding no data
    // or virtual functions.
    CPoint& TopLeft() noexcept { return *reinterpret_cast<CPoint*>(&left); }
    CPoint& BottomRight() noexcept { return *reinterpret_cast<CPoint*>(&right); }
    const CPoint& TopLeft() const noexcept { return *reinterpret_cast<const CPoint*>(&left); }
    const CPoint& BottomRight() const noexcept { return *reinterpret_cast<const CPoint*>(&right); }
    // Integer division truncates toward zero, so edges 0 and 5 give 2, and -5 and 0 give -2.
    CPoint CenterPoint() const noexcept { return CPoint((left + right) / 2, (top + bottom) / 2); }
    void SwapLeftRight() noexcept { LONG t = left; left = right; right = t; }
    static void SwapLeftRight(LPRECT r) noexcept { LONG t = r->left; r->left = r->right; r->right = t; }

    operator LPRECT() noexcept { return this; }
    operator LPCRECT() const noexcept { return this; }

    // The :: is required in these wrappers, because inside the class the plain name finds the
    // member and hides the free function.
    BOOL IsRectEmpty() const noexcept { return ::IsRectEmpty(this); }
    // Stricter than IsRectEmpty: (5,5,5,9) is empty but not null.
    BOOL IsRectNull() const noexcept { return left == 0 && right == 0 && top == 0 && bottom == 0; }
    BOOL PtInRect(POINT p) const noexcept { return ::PtInRect(this, p); }

    void SetRect(int l, int t, int r, int b) noexcept { left = l; top = t; right = r; bottom = b; }
    void SetRect(POINT tl, POINT br) noexcept { SetRect(tl.x, tl.y, br.x, br.y); }
    void SetRectEmpty() noexcept { left = top = right = bottom = 0; }
    void CopyRect(LPCRECT r) noexcept { *this = *r; }
    BOOL EqualRect(LPCRECT r) const noexcept { return ::EqualRect(this, r); }

    void InflateRect(int x, int y) noexcept { ::InflateRect(this, x, y); }
    void InflateRect(SIZE s) noexcept { ::InflateRect(this, s.cx, s.cy); }
    // The argument is not an area here: its four fields are separate amounts for the four sides.
    void InflateRect(LPCRECT r) noexcept { left -= r->left; top -= r->top; right += r->right; bottom += r->bottom; }
    void InflateRect(int l, int t, int r, int b) noexcept { left -= l; top -= t; right += r; bottom += b; }
    void DeflateRect(int x, int y) noexcept { ::InflateRect(this, -x, -y); }
    void DeflateRect(SIZE s) noexcept { ::InflateRect(this, -s.cx, -s.cy); }
    void DeflateRect(LPCRECT r) noexcept { left += r->left; top += r->top; right -= r->right; bottom -= r->bottom; }
    void DeflateRect(int l, int t, int r, int b) noexcept { left += l; top += t; right -= r; bottom -= b; }

    void OffsetRect(int x, int y) noexcept { ::OffsetRect(this, x, y); }
    void OffsetRect(SIZE s) noexcept { ::OffsetRect(this, s.cx, s.cy); }
    void OffsetRect(POINT p) noexcept { ::OffsetRect(this, p.x, p.y); }
    // The bottom must be set first, while Height() still sees the old top. Moving top 10, bottom
    // 30 to y = 5 gives bottom 25, then top 5.
    void MoveToY(int y) noexcept { bottom = Height() + y; top = y; }
    void MoveToX(int x) noexcept { right = Width() + x; left = x; }
    void MoveToXY(int x, int y) noexcept { MoveToX(x); MoveToY(y); }
    void MoveToXY(POINT p) noexcept { MoveToXY(p.x, p.y); }
    // Swaps each inverted pair, so (30,5,10,20) becomes (10,5,30,20) and neither width nor height
    // is negative.
    void NormalizeRect() noexcept {
        LONG t;
        if (left > right) { t = left; left = right; right = t; }
        if (top > bottom) { t = top; top = bottom; bottom = t; }
    }

    BOOL IntersectRect(LPCRECT a, LPCRECT b) noexcept { return ::IntersectRect(this, a, b); }
    BOOL UnionRect(LPCRECT a, LPCRECT b) noexcept { return ::UnionRect(this, a, b); }
    BOOL SubtractRect(LPCRECT a, LPCRECT b) noexcept { return ::SubtractRect(this, a, b); }

    BOOL operator==(const RECT& r) const noexcept { return ::EqualRect(this, &r); }
    BOOL operator!=(const RECT& r) const noexcept { return !::EqualRect(this, &r); }
    BOOL operator==(const CRect& r) const noexcept { return ::EqualRect(this, &r); }
    BOOL operator!=(const CRect& r) const noexcept { return !::EqualRect(this, &r); }
    void operator+=(POINT p) noexcept { OffsetRect(p.x, p.y); }
    void operator+=(SIZE s) noexcept { OffsetRect(s.cx, s.cy); }
    // A rectangle pointer grows the sides, whereas a POINT or SIZE operand shifts the whole
    // rectangle.
    void operator+=(LPCRECT r) noexcept { InflateRect(r); }
    void operator-=(POINT p) noexcept { OffsetRect(-p.x, -p.y); }
    void operator-=(SIZE s) noexcept { OffsetRect(-s.cx, -s.cy); }
    void operator-=(LPCRECT r) noexcept { DeflateRect(r); }
    // Passing this as both target and source works because the free function finishes reading
    // before it writes.
    void operator&=(const RECT& r) noexcept { ::IntersectRect(this, this, &r); }
    void operator|=(const RECT& r) noexcept { ::UnionRect(this, this, &r); }
    CRect operator+(POINT p) const noexcept { CRect c(*this); c.OffsetRect(p.x, p.y); return c; }
    CRect operator-(POINT p) const noexcept { CRect c(*this); c.OffsetRect(-p.x, -p.y); return c; }
    CRect operator+(LPCRECT r) const noexcept { CRect c(*this); c.InflateRect(r); return c; }
    CRect operator+(SIZE s) const noexcept { CRect c(*this); c.OffsetRect(s.cx, s.cy); return c; }
    CRect operator-(SIZE s) const noexcept { CRect c(*this); c.OffsetRect(-s.cx, -s.cy); return c; }
    CRect operator-(LPCRECT r) const noexcept { CRect c(*this); c.DeflateRect(r); return c; }
    // The BOOL result is dropped; without overlap the caller gets the zero rectangle and can test
    // it with IsRectEmpty.
    CRect operator&(const RECT& r) const noexcept { CRect c; ::IntersectRect(&c, this, &r); return c; }
    CRect operator|(const RECT& r) const noexcept { CRect c; ::UnionRect(&c, this, &r); return c; }
    // Scales each edge separately, so with rounding the new width can differ from the old width
    // scaled directly.
    CRect MulDiv(int num, int den) const noexcept {
        return CRect(::MulDiv(left, num, den), ::MulDiv(top, num, den), ::MulDiv(right, num, den), ::MulDiv(bottom, num, den));
    }
};

inline CPoint CSize::operator+(POINT p) const noexcept { return CPoint(cx + p.x, cy + p.y); }
inline CPoint CSize::operator-(POINT p) const noexcept { return CPoint(cx - p.x, cy - p.y); }
inline CRect CSize::operator+(const RECT* r) const noexcept { return CRect(r) + *this; }
// Despite the operand order, this is the rectangle shifted back by the size. A null r is treated
// as the zero rectangle.
inline CRect CSize::operator-(const RECT* r) const noexcept { return CRect(r) - *this; }
inline CRect CPoint::operator+(const RECT* r) const noexcept { return CRect(r) + *this; }
inline CRect CPoint::operator-(const RECT* r) const noexcept { return CRect(r) - *this; }
