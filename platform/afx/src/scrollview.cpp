// Scrolling views: the bars hold the position, the DC's origin follows it.
#include "afx_internal.h"
#include "afx/barctrls.h"
#include "controls/wheel.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

// Scrolls a view whose content is larger than its window. Sizes given in logical units are turned
// into device units once, and scrolling is computed in those. UpdateBars sets range, page and
// position from them and must run after a change of content or window size. Scroll messages, wheel
// turns and direct calls end in OnScrollBy or ScrollToDevicePosition, which clamp to the bars'
// limits, move the bars and shift the pixels. Painting reads the position back in OnPrepareDC, so
// the two stay in step.
IMPLEMENT_DYNAMIC(CScrollView, CView)

const SIZE CScrollView::sizeDefault = {0, 0};

BEGIN_MESSAGE_MAP(CScrollView, CView)
    ON_WM_SIZE()
    ON_WM_HSCROLL()
    ON_WM_VSCROLL()
    ON_WM_MOUSEWHEEL()
END_MESSAGE_MAP()

CScrollView::CScrollView() = default;

namespace {

// Logical to device units of a mapping mode (sizes, made positive).
CSize ToDevice(int nMapMode, SIZE size) {
    // In MM_TEXT one logical unit is one pixel, so no DC is needed. If the DC below can't be made,
    // the size also comes back unconverted.
    if (nMapMode == MM_TEXT) return CSize(size);
    CDC dc;
    if (!dc.CreateCompatibleDC(nullptr)) return CSize(size);
    dc.SetMapMode(nMapMode);
    CSize s(size);
    dc.LPtoDP(&s);
    // The metric and English modes count y upwards, so a positive height converts to a negative
    // one; abs makes it usable as an extent.
    return CSize(std::abs(s.cx), std::abs(s.cy));
}

}  // namespace

void CScrollView::SetScrollSizes(int nMapMode, SIZE sizeTotal, const SIZE& sizePage, const SIZE& sizeLine) {
    m_nMapMode = nMapMode;
    m_totalLog = sizeTotal;
    m_totalDev = ToDevice(nMapMode, sizeTotal);
    m_pageDev = ToDevice(nMapMode, sizePage);
    m_lineDev = ToDevice(nMapMode, sizeLine);
    // A zero page becomes a tenth of the total, and a zero line a tenth of the page, so the page
    // has to be settled first: a total of 2000 gives a page of 200 and a line of 20.
    if (m_pageDev.cx == 0) m_pageDev.cx = m_totalDev.cx / 10;
    if (m_pageDev.cy == 0) m_pageDev.cy = m_totalDev.cy / 10;
    if (m_lineDev.cx == 0) m_lineDev.cx = m_pageDev.cx / 10;
    if (m_lineDev.cy == 0) m_lineDev.cy = m_pageDev.cy / 10;
    if (m_hWnd != nullptr) {
        UpdateBars();
        Invalidate(TRUE);
    }
}

void CScrollView::GetDeviceScrollSizes(int& nMapMode, SIZE& sizeTotal, SIZE& sizePage, SIZE& sizeLine) const {
    nMapMode = m_nMapMode;
    sizeTotal = m_totalDev;
    sizePage = m_pageDev;
    sizeLine = m_lineDev;
}

CPoint CScrollView::GetDeviceScrollPosition() const {
    // Without a window there are no bars to ask, so the view counts as unscrolled.
    if (m_hWnd == nullptr) return CPoint(0, 0);
    return CPoint(GetScrollPos(SB_HORZ), GetScrollPos(SB_VERT));
}

CPoint CScrollView::GetScrollPosition() const {
    CPoint pt = GetDeviceScrollPosition();
    // Mode 0 is treated like MM_TEXT: device and logical units are the same. In modes where y runs
    // upwards, a view scrolled down reports a negative y.
    if (m_nMapMode != MM_TEXT && m_nMapMode != 0) {
        CDC dc;
        if (dc.CreateCompatibleDC(nullptr)) {
            dc.SetMapMode(m_nMapMode);
            dc.DPtoLP(&pt);
        }
    }
    return pt;
}

// Gives the client size as if the window had no bars, by adding the visible ones back, and in
// sizeSb the room each bar would take. UpdateBars needs both to decide afresh which bars to show.
void CScrollView::GetTrueClientSize(CSize& size, CSize& sizeSb) const {
    CRect rc;
    GetClientRect(&rc);
    size = CSize(rc.Width(), rc.Height());
    sizeSb = CSize(0, 0);
    // Only the window's own bars take room from the client area.
    DWORD style = GetStyle();
    if (GetScrollBarCtrl(SB_VERT) == nullptr) {
        sizeSb.cx = GetSystemMetrics(SM_CXVSCROLL);
        if (style & WS_VSCROLL) size.cx += sizeSb.cx;
    }
    if (GetScrollBarCtrl(SB_HORZ) == nullptr) {
        sizeSb.cy = GetSystemMetrics(SM_CYHSCROLL);
        if (style & WS_HSCROLL) size.cy += sizeSb.cy;
    }
}

void CScrollView::UpdateBars() {
    // Showing or hiding a bar resizes the client area, and the WM_SIZE from that comes back here
    // through OnSize while SetScrollInfo is still running. The flag makes the nested call return
    // at once.
    if (m_bInsideUpdate || m_hWnd == nullptr) return;
    m_bInsideUpdate = TRUE;
    CSize client, sb;
    GetTrueClientSize(client, sb);
    bool needH = m_totalDev.cx > client.cx;
    bool needV = m_totalDev.cy > client.cy;
    // One bar takes room that may make the other needed.
    if (needH && !needV) needV = m_totalDev.cy > client.cy - sb.cy;
    // With a client of 300x200, bars of 17 and content of 290x250, the vertical bar is needed at
    // first; it leaves a width of 283, and 290 no longer fits, so both bars appear.
    if (needV && !needH) needH = m_totalDev.cx > client.cx - sb.cx;
    CSize avail(std::max(0L, (long)(client.cx - (needV ? sb.cx : 0))), std::max(0L, (long)(client.cy - (needH ? sb.cy : 0))));

    CPoint old = GetDeviceScrollPosition();
    // Content that shrank or a window that grew can leave the old position past the end, so it is
    // clamped again. An axis without a bar goes back to 0.
    CPoint pos(needH ? std::clamp<LONG>(old.x, 0, m_totalDev.cx - avail.cx) : 0,
               needV ? std::clamp<LONG>(old.y, 0, m_totalDev.cy - avail.cy) : 0);
    // A bar that is not needed gets an empty range, which hides it.
    SCROLLINFO si{sizeof(SCROLLINFO), SIF_RANGE | SIF_PAGE | SIF_POS, 0, 0, 0, 0, 0};
    // The range is inclusive and the page counts against it: content of 290 with 283 visible gives
    // nMax 289, nPage 283 and a last position of 289 - 283 + 1 = 7.
    si.nMax = needH ? m_totalDev.cx - 1 : 0;
    si.nPage = needH ? (UINT)avail.cx : 0;
    si.nPos = pos.x;
    SetScrollInfo(SB_HORZ, &si, TRUE);
    si.nMax = needV ? m_totalDev.cy - 1 : 0;
    si.nPage = needV ? (UINT)avail.cy : 0;
    si.nPos = pos.y;
    SetScrollInfo(SB_VERT, &si, TRUE);
    // The pixels move opposite to the position: going from 50 back to 7 shifts them right by 43.
    if (pos != old) ScrollWindow(old.x - pos.x, old.y - pos.y);
    m_bInsideUpdate = FALSE;
}

CSize CScrollView::DeviceLimit() {
    // The limits serve as upper bounds for std::clamp, which must not lie below the lower bound 0.
    return CSize(std::max(0, GetScrollLimit(SB_HORZ)), std::max(0, GetScrollLimit(SB_VERT)));
}

void CScrollView::ScrollToDevicePosition(POINT ptDev) {
    CPoint old = GetDeviceScrollPosition();
    CSize limit = DeviceLimit();
    CPoint target(std::clamp<LONG>(ptDev.x, 0, limit.cx), std::clamp<LONG>(ptDev.y, 0, limit.cy));
    if (target == old) return;
    SetScrollPos(SB_HORZ, target.x);
    SetScrollPos(SB_VERT, target.y);
    ScrollWindow(old.x - target.x, old.y - target.y);
}

void CScrollView::ScrollToPosition(POINT pt) {
    CPoint dev(pt);
    if (m_nMapMode != MM_TEXT && m_nMapMode != 0) {
        CDC dc;
        if (dc.CreateCompatibleDC(nullptr)) {
            dc.SetMapMode(m_nMapMode);
            dc.LPtoDP(&dev);
        }
    }
    ScrollToDevicePosition(dev);
}

void CScrollView::CenterOnPoint(CPoint ptCenter) {
    CRect rc;
    GetClientRect(&rc);
    CPoint pos = GetDeviceScrollPosition();
    // The point is taken relative to the client area's corner: at position 100 in a width of 300,
    // the point 250 gives 100 + 250 - 150 = 200. Near an edge the clamping wins over centring.
    ScrollToDevicePosition(CPoint(pos.x + ptCenter.x - rc.Width() / 2, pos.y + ptCenter.y - rc.Height() / 2));
}

// Returns whether the position would change; with bDoScroll FALSE it just answers that and moves
// nothing.
BOOL CScrollView::OnScrollBy(CSize sizeScroll, BOOL bDoScroll) {
    CPoint old = GetDeviceScrollPosition();
    CSize limit = DeviceLimit();
    auto move = [](LONG cur, LONG delta, LONG lim) {
        // The sum is made in 64 bits, so a huge delta is clamped and doesn't wrap.
        long long v = (long long)cur + delta;
        return (LONG)std::clamp<long long>(v, 0, lim);
    };
    CPoint target(move(old.x, sizeScroll.cx, limit.cx), move(old.y, sizeScroll.cy, limit.cy));
    if (target == old) return FALSE;
    if (bDoScroll) {
        if (target.x != old.x) SetScrollPos(SB_HORZ, target.x);
        if (target.y != old.y) SetScrollPos(SB_VERT, target.y);
        ScrollWindow(old.x - target.x, old.y - target.y);
    }
    return TRUE;
}

BOOL CScrollView::OnScroll(UINT nScrollCode, UINT nPos, BOOL bDoScroll) {
    // The low byte is the horizontal code, the high byte the vertical one.
    CPoint cur = GetDeviceScrollPosition();
    CSize limit = DeviceLimit();
    auto step = [&](BYTE code, int nBar, LONG pos, LONG page, LONG line, LONG lim) -> LONG {
        switch (code) {
        case SB_TOP: return 0;
        case SB_BOTTOM: return lim;
        case SB_LINEUP: return pos - line;
        case SB_LINEDOWN: return pos + line;
        case SB_PAGEUP: return pos - page;
        case SB_PAGEDOWN: return pos + page;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION: {
            // The message carries 16 bits; the bar's track position has them all.
            SCROLLINFO si{sizeof(SCROLLINFO), SIF_TRACKPOS, 0, 0, 0, 0, 0};
            // The full position is used if its low 16 bits match the message: a track position of
            // 70000 arrives as 4464, and 70000 & 0xFFFF is 4464 too. Otherwise nPos is taken as it
            // came.
            if (GetScrollInfo(nBar, &si, SIF_TRACKPOS) && (UINT)(si.nTrackPos & 0xFFFF) == (nPos & 0xFFFF))
                return si.nTrackPos;
            return (LONG)nPos;
        }
        // Codes not listed, such as the 0xFF that OnHScroll and OnVScroll put in the other axis's
        // byte, leave that axis where it is.
        default: return pos;
        }
    };
    LONG x = step(LOBYTE(nScrollCode), SB_HORZ, cur.x, m_pageDev.cx, m_lineDev.cx, limit.cx);
    LONG y = step(HIBYTE(nScrollCode), SB_VERT, cur.y, m_pageDev.cy, m_lineDev.cy, limit.cy);
    // The steps above may overshoot either end; OnScrollBy clamps them.
    BOOL done = OnScrollBy(CSize(x - cur.x, y - cur.y), bDoScroll);
    if (done && bDoScroll) UpdateWindow();
    return done;
}

void CScrollView::OnPrepareDC(CDC* pDC, CPrintInfo* pInfo) {
    if (m_nMapMode != MM_TEXT && m_nMapMode != 0) pDC->SetMapMode(m_nMapMode);
    if (!pDC->IsPrinting() && (pInfo == nullptr || !pInfo->m_bDirect)) {
        CPoint pos = GetDeviceScrollPosition();
        // The viewport origin is in device units, so the bar position fits in any mapping mode. At
        // position 120 the origin is -120, and the device row 120 of the content lands at the top
        // of the window.
        pDC->SetViewportOrg(-pos.x, -pos.y);
    }
    CView::OnPrepareDC(pDC, pInfo);
}

void CScrollView::OnSize(UINT nType, int cx, int cy) {
    CView::OnSize(nType, cx, cy);
    UpdateBars();  // a larger window may need less scrolling
}

void CScrollView::OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) {
    // Only the view's own bar (or the control that stands for it) scrolls it.
    if (pScrollBar != nullptr && pScrollBar != GetScrollBarCtrl(SB_HORZ)) return;
    OnScroll(MAKEWORD(nSBCode, 0xFF), nPos);
}

void CScrollView::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) {
    if (pScrollBar != nullptr && pScrollBar != GetScrollBarCtrl(SB_VERT)) return;
    OnScroll(MAKEWORD(0xFF, nSBCode), nPos);
}

BOOL CScrollView::OnMouseWheel(UINT nFlags, short zDelta, CPoint pt) {
    const UINT lines = tavctl::WheelScroll::Setting(3);
    // The wheel scrolls sideways when nothing vertical exists to scroll: no bar style, no bar
    // control and no vertical limit.
    bool vert = (GetStyle() & WS_VSCROLL) || GetScrollBarCtrl(SB_VERT) != nullptr || DeviceLimit().cy > 0;
    LONG line = vert ? m_lineDev.cy : m_lineDev.cx;
    LONG page = vert ? m_pageDev.cy : m_pageDev.cx;
    LONG amount = 0;
    if (lines == WHEEL_PAGESCROLL) {
        tavctl::WheelScroll::Take(zDelta, 0, m_nWheelRest);  // a turn back drops the kept part
        // A positive delta must lower the position, hence the minus: a delta of 120 with a page of
        // 200 gives -200.
        amount = MulDiv(-zDelta, page, WHEEL_DELTA);
    } else {
        // What a fine wheel leaves short of a line is kept for the next turn.
        amount = tavctl::WheelScroll::Take(zDelta, std::min<UINT>(lines, 1000), m_nWheelRest) * line;
    }
    BOOL done = OnScrollBy(vert ? CSize(0, amount) : CSize(amount, 0), TRUE);
    if (done) UpdateWindow();
    return done;
}
