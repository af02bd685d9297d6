// Scrolling views: the scroll position moves the origin of the view's DC.
#include "afx_internal.h"

IMPLEMENT_DYNAMIC(CScrollView, CView)

const SIZE CScrollView::sizeDefault = {0, 0};

BEGIN_MESSAGE_MAP(CScrollView, CView)
    ON_WM_SIZE()
    ON_WM_HSCROLL()
    ON_WM_VSCROLL()
    ON_WM_MOUSEWHEEL()
END_MESSAGE_MAP()

CScrollView::CScrollView() = default;

void CScrollView::SetScrollSizes(int nMapMode, SIZE sizeTotal, const SIZE& sizePage, const SIZE& sizeLine) {
    m_nMapMode = nMapMode;
    m_totalLog = sizeTotal;
    // Default page: a tenth of the total; default line: a tenth of the page.
    m_pageDev = sizePage;
    if (m_pageDev.cx == 0) m_pageDev.cx = m_totalLog.cx / 10;
    if (m_pageDev.cy == 0) m_pageDev.cy = m_totalLog.cy / 10;
    m_lineDev = sizeLine;
    if (m_lineDev.cx == 0) m_lineDev.cx = m_pageDev.cx / 10;
    if (m_lineDev.cy == 0) m_lineDev.cy = m_pageDev.cy / 10;
    if (m_hWnd != nullptr) ScrollToPosition(m_ptScroll);  // clamps to the new limits
}

void CScrollView::GetDeviceScrollSizes(int& nMapMode, SIZE& sizeTotal, SIZE& sizePage, SIZE& sizeLine) const {
    nMapMode = m_nMapMode;
    sizeTotal = m_totalLog;
    sizePage = m_pageDev;
    sizeLine = m_lineDev;
}

CSize CScrollView::ScrollLimit() const {
    CRect rc;
    GetClientRect(&rc);
    CSize limit(m_totalLog.cx - rc.Width(), m_totalLog.cy - rc.Height());
    if (limit.cx < 0) limit.cx = 0;
    if (limit.cy < 0) limit.cy = 0;
    return limit;
}

void CScrollView::ScrollToPosition(POINT pt) {
    CSize limit = ScrollLimit();
    CPoint target(pt);
    if (target.x > limit.cx) target.x = limit.cx;
    if (target.y > limit.cy) target.y = limit.cy;
    if (target.x < 0) target.x = 0;
    if (target.y < 0) target.y = 0;
    CSize delta(target.x - m_ptScroll.x, target.y - m_ptScroll.y);
    if (delta.cx == 0 && delta.cy == 0) return;
    m_ptScroll = target;
    if (m_hWnd != nullptr) ScrollWindow(-delta.cx, -delta.cy);
}

BOOL CScrollView::OnScrollBy(CSize sizeScroll, BOOL bDoScroll) {
    CPoint before = m_ptScroll;
    CPoint target(m_ptScroll.x + sizeScroll.cx, m_ptScroll.y + sizeScroll.cy);
    if (!bDoScroll) {
        CSize limit = ScrollLimit();
        return (target.x != before.x && target.x >= 0 && before.x < limit.cx) ||
               (target.y != before.y && target.y >= 0 && before.y < limit.cy);
    }
    ScrollToPosition(target);
    return m_ptScroll != before;
}

BOOL CScrollView::OnScroll(UINT nScrollCode, UINT nPos, BOOL bDoScroll) {
    // The low byte is the horizontal code, the high byte the vertical one.
    auto step = [&](BYTE code, LONG cur, LONG page, LONG line, LONG limit) -> LONG {
        switch (code) {
        case SB_TOP: return 0;
        case SB_BOTTOM: return limit;
        case SB_LINEUP: return cur - line;
        case SB_LINEDOWN: return cur + line;
        case SB_PAGEUP: return cur - page;
        case SB_PAGEDOWN: return cur + page;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION: return (LONG)nPos;
        default: return cur;
        }
    };
    CSize limit = ScrollLimit();
    LONG x = step(LOBYTE(nScrollCode), m_ptScroll.x, m_pageDev.cx, m_lineDev.cx, limit.cx);
    LONG y = step(HIBYTE(nScrollCode), m_ptScroll.y, m_pageDev.cy, m_lineDev.cy, limit.cy);
    return OnScrollBy(CSize(x - m_ptScroll.x, y - m_ptScroll.y), bDoScroll);
}

void CScrollView::OnPrepareDC(CDC* pDC, CPrintInfo* pInfo) {
    if (pInfo == nullptr || !pInfo->m_bDirect) pDC->SetViewportOrg(-m_ptScroll.x, -m_ptScroll.y);
    CView::OnPrepareDC(pDC, pInfo);
}

void CScrollView::OnSize(UINT nType, int cx, int cy) {
    CView::OnSize(nType, cx, cy);
    ScrollToPosition(m_ptScroll);  // a larger window may need less scrolling
}

void CScrollView::OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) {
    OnScroll(MAKEWORD(nSBCode, 0xFF), nPos);
}

void CScrollView::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) {
    OnScroll(MAKEWORD(0xFF, nSBCode), nPos);
}

BOOL CScrollView::OnMouseWheel(UINT nFlags, short zDelta, CPoint pt) {
    // One notch (120) scrolls three lines.
    LONG lines = -(LONG)zDelta * 3 / 120;
    return OnScrollBy(CSize(0, lines * m_lineDev.cy), TRUE);
}
