// The control bar base: creation, its place in the frame's layout, idle
// updates and the edge lines.
#include "afx/controlbar.h"

#include <algorithm>

// Gives a bar its place along a frame's edge and draws its border lines. During a layout the bar
// answers WM_SIZEPARENT by asking CalcDynamicLayout for its size, cutting a strip of that size off
// the rectangle still free and passing on the rest, so the order in which bars are asked decides
// who lies outermost. Idle messages lead to OnUpdateCmdUI with the owning frame as target. The
// CBRS bits in m_dwStyle steer layout, borders and painting alike.
IMPLEMENT_DYNAMIC(CControlBar, CWnd)

BEGIN_MESSAGE_MAP(CControlBar, CWnd)
    ON_WM_CREATE()
    ON_MESSAGE(WM_SIZEPARENT, &CControlBar::OnSizeParent)
    ON_MESSAGE(WM_IDLEUPDATECMDUI, &CControlBar::OnIdleUpdateCmdUI)
    ON_WM_ERASEBKGND()
    ON_WM_PAINT()
    ON_WM_SIZE()
END_MESSAGE_MAP()

CControlBar::CControlBar() = default;
CControlBar::~CControlBar() = default;

BOOL CControlBar::PreCreateWindow(CREATESTRUCT& cs) {
    // A caller that names no class, as CreateBar does, gets the bar class, registered at its first
    // use.
    if (cs.lpszClass == nullptr) {
        AfxDeferRegisterClass(AFX_WNDCONTROLBAR_REG);
        cs.lpszClass = _afxWndControlBar;
    }
    return CWnd::PreCreateWindow(cs);
}

BOOL CControlBar::CreateBar(CWnd* pParentWnd, DWORD dwStyle, UINT nID) {
    if (pParentWnd == nullptr || pParentWnd->m_hWnd == nullptr) return FALSE;
    // CBRS bits and window style bits arrive in one DWORD. They are split here, since a CBRS bit
    // passed to the window would be taken for a window style. The member is set before creation so
    // that handlers running during it see the right value.
    m_dwStyle = dwStyle & CBRS_ALL;
    DWORD wndStyle = (dwStyle & ~(DWORD)CBRS_ALL) | WS_CHILD | WS_CLIPSIBLINGS;
    // The bar starts with an empty rectangle; OnSizeParent gives it its real size.
    return CWnd::Create(nullptr, nullptr, wndStyle, CRect(0, 0, 0, 0), pParentWnd, nID);
}

void CControlBar::PostNcDestroy() {
    // With m_bAutoDelete set, the object must come from new and must not be used after its window
    // is destroyed.
    if (m_bAutoDelete) delete this;
}

int CControlBar::OnCreate(LPCREATESTRUCT lpcs) {
    if (CWnd::OnCreate(lpcs) == -1) return -1;
    // The frame makes room for the new bar at its next idle time.
    if (CFrameWnd* pFrame = GetParentFrame()) pFrame->DelayRecalcLayout();
    return 0;
}

void CControlBar::SetBarStyle(DWORD dwStyle) {
    m_dwStyle = dwStyle & CBRS_ALL;
    if (m_hWnd != nullptr) Invalidate();
}

// Negative widths become 0. This repaints the bar but does not ask the frame for a new layout.
void CControlBar::SetBorders(int cxLeft, int cyTop, int cxRight, int cyBottom) {
    m_cxLeftBorder = std::max(0, cxLeft);
    m_cyTopBorder = std::max(0, cyTop);
    m_cxRightBorder = std::max(0, cxRight);
    m_cyBottomBorder = std::max(0, cyBottom);
    if (m_hWnd != nullptr) Invalidate();
}

int CControlBar::GetCount() const { return m_nCount; }

// The base bar has no thickness of its own. 32767 stands for "as long as possible" along the
// stretched direction, and OnSizeParent cuts it to the room there is.
CSize CControlBar::CalcFixedLayout(BOOL bStretch, BOOL bHorz) {
    return CSize(bStretch && bHorz ? 32767 : 0, bStretch && !bHorz ? 32767 : 0);
}

CSize CControlBar::CalcDynamicLayout(int, DWORD dwMode) {
    return CalcFixedLayout((dwMode & LM_STRETCH) != 0, (dwMode & LM_HORZ) != 0);
}

namespace {
// Edge lines: one per border bit, two with CBRS_BORDER_3D.
int EdgeLines(DWORD dwStyle) { return (dwStyle & CBRS_BORDER_3D) ? 2 : 1; }
}  // namespace

// Shrinks rect to the area for content: first the edge lines, then the spacing. With
// CBRS_BORDER_TOP, the 3D style and a top border of 3, the top moves down by 2 + 3 = 5.
void CControlBar::CalcInsideRect(CRect& rect, BOOL) const {
    int lines = EdgeLines(m_dwStyle);
    if (m_dwStyle & CBRS_BORDER_LEFT) rect.left += lines;
    if (m_dwStyle & CBRS_BORDER_TOP) rect.top += lines;
    if (m_dwStyle & CBRS_BORDER_RIGHT) rect.right -= lines;
    if (m_dwStyle & CBRS_BORDER_BOTTOM) rect.bottom -= lines;
    rect.left += m_cxLeftBorder;
    rect.top += m_cyTopBorder;
    rect.right -= m_cxRightBorder;
    rect.bottom -= m_cyBottomBorder;
}

void CControlBar::DrawBorders(CDC* pDC, CRect& rect) {
    const COLORREF clrShadow = ::GetSysColor(COLOR_BTNSHADOW);
    const COLORREF clrHighlight = ::GetSysColor(COLOR_BTNHIGHLIGHT);
    const bool b3d = (m_dwStyle & CBRS_BORDER_3D) != 0;
    // Outside a shadow line, inside it a highlight line with the 3D style.
    for (int line = 0; line < (b3d ? 2 : 1); ++line) {
        COLORREF clr = line == 0 ? clrShadow : clrHighlight;
        if (m_dwStyle & CBRS_BORDER_TOP) pDC->FillSolidRect(rect.left, rect.top + line, rect.Width(), 1, clr);
        if (m_dwStyle & CBRS_BORDER_BOTTOM) pDC->FillSolidRect(rect.left, rect.bottom - 1 - line, rect.Width(), 1, clr);
        if (m_dwStyle & CBRS_BORDER_LEFT) pDC->FillSolidRect(rect.left + line, rect.top, 1, rect.Height(), clr);
        if (m_dwStyle & CBRS_BORDER_RIGHT) pDC->FillSolidRect(rect.right - 1 - line, rect.top, 1, rect.Height(), clr);
    }
    int lines = EdgeLines(m_dwStyle);
    if (m_dwStyle & CBRS_BORDER_TOP) rect.top += lines;
    if (m_dwStyle & CBRS_BORDER_BOTTOM) rect.bottom -= lines;
    if (m_dwStyle & CBRS_BORDER_LEFT) rect.left += lines;
    if (m_dwStyle & CBRS_BORDER_RIGHT) rect.right -= lines;
}

void CControlBar::DoPaint(CDC* pDC) {
    CRect rect;
    GetClientRect(&rect);
    DrawBorders(pDC, rect);
}

BOOL CControlBar::OnEraseBkgnd(CDC* pDC) {
    CRect rect;
    GetClientRect(&rect);
    pDC->FillSolidRect(&rect, ::GetSysColor(COLOR_BTNFACE));
    // TRUE tells the system that the background is done.
    return TRUE;
}

void CControlBar::OnPaint() {
    CPaintDC dc(this);
    DoPaint(&dc);
}

void CControlBar::OnSize(UINT nType, int cx, int cy) {
    CWnd::OnSize(nType, cx, cy);
    Invalidate();  // what the bar shows depends on its length
}

LRESULT CControlBar::OnSizeParent(WPARAM, LPARAM lParam) {
    AFX_SIZEPARENTPARAMS* pLayout = (AFX_SIZEPARENTPARAMS*)lParam;
    // A hidden or unaligned bar takes no room.
    if (pLayout == nullptr || !(GetStyle() & WS_VISIBLE) || !(m_dwStyle & CBRS_ALIGN_ANY)) return 0;
    BOOL bHorz = (m_dwStyle & CBRS_ORIENT_HORZ) != 0;
    DWORD dwMode = (pLayout->bStretch ? LM_STRETCH : 0) | (bHorz ? (LM_HORZ | LM_HORZDOCK) : LM_VERTDOCK);
    // A length of -1 means that no particular length is asked for.
    CSize size = CalcDynamicLayout(-1, dwMode);
    CRect avail(pLayout->rect);
    // The inner max keeps the upper limit from going below 0 when the free area is used up;
    // std::clamp needs its limits in order.
    size.cx = std::clamp<LONG>(size.cx, 0, std::max<LONG>(0, avail.Width()));
    size.cy = std::clamp<LONG>(size.cy, 0, std::max<LONG>(0, avail.Height()));
    // For a free area of 800 by 600 and a stretched top bar 28 high, the width 32767 is cut to
    // 800, the bar gets (0, 0, 800, 28) and the free area starts at y = 28. A bottom bar of that
    // height is moved down by 600 - 28 = 572.
    CRect rect(avail.left, avail.top, avail.left + size.cx, avail.top + size.cy);
    if (m_dwStyle & CBRS_ALIGN_TOP) {
        pLayout->rect.top += size.cy;
    } else if (m_dwStyle & CBRS_ALIGN_BOTTOM) {
        rect.OffsetRect(0, avail.Height() - size.cy);
        pLayout->rect.bottom -= size.cy;
    } else if (m_dwStyle & CBRS_ALIGN_LEFT) {
        pLayout->rect.left += size.cx;
    } else {
        rect.OffsetRect(avail.Width() - size.cx, 0);
        pLayout->rect.right -= size.cx;
    }
    if (bHorz) {
        // Thickness adds up over the bars, while for the length the longest one counts.
        pLayout->sizeTotal.cy += size.cy;
        pLayout->sizeTotal.cx = std::max(pLayout->sizeTotal.cx, size.cx);
    } else {
        pLayout->sizeTotal.cx += size.cx;
        pLayout->sizeTotal.cy = std::max(pLayout->sizeTotal.cy, size.cy);
    }
    // A null hDWP means that the sizes are only measured and no window moves. DeferWindowPos may
    // return a different handle, or null on failure, so its result must replace the old one for
    // the next bar.
    if (pLayout->hDWP != nullptr)
        pLayout->hDWP = ::DeferWindowPos(pLayout->hDWP, m_hWnd, nullptr, rect.left, rect.top, rect.Width(),
                                         rect.Height(), SWP_NOACTIVATE | SWP_NOZORDER);
    return 0;
}

LRESULT CControlBar::OnIdleUpdateCmdUI(WPARAM wParam, LPARAM) {
    // Hidden bars skip the update.
    if (!(GetStyle() & WS_VISIBLE)) return 0;
    CWnd* pOwner = GetOwner();
    // A bar owned by a frame sends its commands there; otherwise the frame around it is the
    // target.
    CFrameWnd* pTarget = pOwner != nullptr && pOwner->IsFrameWnd() ? (CFrameWnd*)pOwner : GetParentFrame();
    if (pTarget != nullptr) OnUpdateCmdUI(pTarget, (BOOL)wParam);
    return 0;
}
