// The bar controls' wrappers and CWnd's scroll bar functions, which hand
// SB_HORZ/SB_VERT to a bar control when GetScrollBarCtrl names one.
#include "afx/barctrls.h"

// Gives a window one set of scroll functions, whether its bars are its own or separate controls.
// The functions that read or set a bar's values first ask GetScrollBarCtrl: a control it returns
// does the work, and on null the call goes to the Windows function for m_hWnd. Showing a bar skips
// that question and acts on the window itself.
IMPLEMENT_DYNAMIC(CScrollBar, CWnd)
IMPLEMENT_DYNAMIC(CSpinButtonCtrl, CWnd)
IMPLEMENT_DYNAMIC(CSliderCtrl, CWnd)
IMPLEMENT_DYNAMIC(CProgressCtrl, CWnd)

namespace {

// The highest position the thumb can reach: a range up to 99 with a page of 10 gives 99 - 9 = 90.
// Without a page it is nMax itself, and 0 if the query fails.
int Limit(HWND hwnd, int nBar) {
    SCROLLINFO si{sizeof si, SIF_RANGE | SIF_PAGE, 0, 0, 0, 0, 0};
    if (!::GetScrollInfo(hwnd, nBar, &si)) return 0;
    return si.nMax - (si.nPage ? (int)si.nPage - 1 : 0);
}

}  // namespace

int CScrollBar::GetScrollLimit() { return Limit(m_hWnd, SB_CTL); }

// Null means the window's own bar; an override that returns a control redirects the functions
// below to it.
CScrollBar* CWnd::GetScrollBarCtrl(int nBar) const { return nullptr; }

BOOL CWnd::SetScrollInfo(int nBar, LPSCROLLINFO lpScrollInfo, BOOL bRedraw) {
    lpScrollInfo->cbSize = sizeof(SCROLLINFO);
    if (CScrollBar* bar = GetScrollBarCtrl(nBar)) return bar->SetScrollInfo(lpScrollInfo, bRedraw);
    ::SetScrollInfo(m_hWnd, nBar, lpScrollInfo, bRedraw);
    // The Windows call returns the thumb position, which can be 0, so it is not passed on as
    // success.
    return TRUE;
}

BOOL CWnd::GetScrollInfo(int nBar, LPSCROLLINFO lpScrollInfo, UINT nMask) {
    if (CScrollBar* bar = GetScrollBarCtrl(nBar)) return bar->GetScrollInfo(lpScrollInfo, nMask);
    lpScrollInfo->cbSize = sizeof(SCROLLINFO);
    lpScrollInfo->fMask = nMask;
    return ::GetScrollInfo(m_hWnd, nBar, lpScrollInfo);
}

int CWnd::GetScrollPos(int nBar) const {
    if (CScrollBar* bar = GetScrollBarCtrl(nBar)) return bar->GetScrollPos();
    return ::GetScrollPos(m_hWnd, nBar);
}

int CWnd::SetScrollPos(int nBar, int nPos, BOOL bRedraw) {
    if (CScrollBar* bar = GetScrollBarCtrl(nBar)) return bar->SetScrollPos(nPos, bRedraw);
    return ::SetScrollPos(m_hWnd, nBar, nPos, bRedraw);
}

void CWnd::SetScrollRange(int nBar, int nMinPos, int nMaxPos, BOOL bRedraw) {
    if (CScrollBar* bar = GetScrollBarCtrl(nBar)) return bar->SetScrollRange(nMinPos, nMaxPos, bRedraw);
    ::SetScrollRange(m_hWnd, nBar, nMinPos, nMaxPos, bRedraw);
}

void CWnd::GetScrollRange(int nBar, LPINT lpMinPos, LPINT lpMaxPos) const {
    if (CScrollBar* bar = GetScrollBarCtrl(nBar)) return bar->GetScrollRange(lpMinPos, lpMaxPos);
    ::GetScrollRange(m_hWnd, nBar, lpMinPos, lpMaxPos);
}

int CWnd::GetScrollLimit(int nBar) {
    if (CScrollBar* bar = GetScrollBarCtrl(nBar)) return bar->GetScrollLimit();
    return Limit(m_hWnd, nBar);
}

void CWnd::ShowScrollBar(UINT nBar, BOOL bShow) { ::ShowScrollBar(m_hWnd, (int)nBar, bShow); }

BOOL CWnd::EnableScrollBar(int nSBFlags, UINT nArrowFlags) {
    // SB_BOTH and SB_CTL name no single direction and go straight to the window.
    if (nSBFlags == SB_HORZ || nSBFlags == SB_VERT)
        if (CScrollBar* bar = GetScrollBarCtrl(nSBFlags)) return bar->EnableScrollBar(nArrowFlags);
    return ::EnableScrollBar(m_hWnd, (UINT)nSBFlags, nArrowFlags);
}

void CWnd::EnableScrollBarCtrl(int nBar, BOOL bEnable) {
    // Split in two because one direction may have a control while the other uses the window's bar.
    if (nBar == SB_BOTH) {
        EnableScrollBarCtrl(SB_HORZ, bEnable);
        EnableScrollBarCtrl(SB_VERT, bEnable);
        return;
    }
    // A bar control is enabled or disabled; the window's own bar shown or hidden.
    if (CScrollBar* bar = GetScrollBarCtrl(nBar)) bar->EnableWindow(bEnable);
    else ShowScrollBar((UINT)nBar, bEnable);
}
