/*
 * Draws a slider through the visual manager when that style is on and leaves painting to the
 * platform otherwise. Range, selection, tics, channel and thumb stay with the platform control and
 * are asked for by message at each paint. OnDraw gathers the geometry in a TicLayout and hands it
 * to one helper per layer. The mouse handlers keep the thumb's hot and pressed flags, repaint when
 * these change, and pass moves and clicks on, so the platform still does the dragging.
 */
#include "ui/controls/RuzaSliderCtrl.h"

#include "ui/foundation/RuzaWindowGuard.h"
#include "ui/foundation/RuzaDrawManager.h"
#include "ui/foundation/RuzaMemDC.h"
#include "ui/foundation/RuzaSystemData.h"
#include "ui/foundation/RuzaTrackMouseLeave.h"
#include "ui/foundation/RuzaAppWorkspace.h"
#include "ui/foundation/RuzaDrawOnGlass.h"
#include "ui/foundation/RuzaVisualManager.h"

#include <algorithm>
#include <utility>

IMPLEMENT_DYNAMIC(CRuzaSliderCtrl, CSliderCtrl)

namespace {

constexpr int kMinTicLength = 3;                          // tics are never shorter
constexpr COLORREF kSliderGlassFocusColor = RGB(127, 127, 127);  // focus rectangle on glass

}  // namespace

BEGIN_MESSAGE_MAP(CRuzaSliderCtrl, CSliderCtrl)
    ON_WM_ERASEBKGND()
    ON_WM_PAINT()
    ON_WM_PRINTCLIENT()
    ON_WM_MOUSEMOVE()
    ON_MESSAGE(WM_MOUSELEAVE, &CRuzaSliderCtrl::OnMouseLeave)
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_CANCELMODE()
    ON_MESSAGE(TBM_SETTICFREQ, &CRuzaSliderCtrl::OnSetTicFreq)
    ON_REGISTERED_MESSAGE(RUZA_ONSETCONTROLVMMODE, &CRuzaSliderCtrl::OnSetControlVMMode)
    ON_REGISTERED_MESSAGE(RUZA_ONSETCONTROLAERO, &CRuzaSliderCtrl::OnSetControlAero)
END_MESSAGE_MAP()

// ---- geometry ---------------------------------------------------------------

// The channel as the platform gives it is laid along x; a vertical slider's
// is turned to lie along y.
CRect CRuzaSliderCtrl::GetAxisChannelRect() const {
    // For a vertical slider the platform's (8, 10, 100, 14) becomes (10, 8, 14, 100), so callers
    // can use top and bottom as the ends of the axis.
    CRect channel;
    SendMessage(TBM_GETCHANNELRECT, 0, (LPARAM)(LPRECT)&channel);
    if ((GetStyle() & TBS_VERT) != 0) {
        std::swap(channel.left, channel.top);
        std::swap(channel.right, channel.bottom);
    }
    return channel;
}

CRect CRuzaSliderCtrl::GetThumbRectNow() const {
    CRect thumb;
    SendMessage(TBM_GETTHUMBRECT, 0, (LPARAM)(LPRECT)&thumb);
    return thumb;
}

CRuzaSliderCtrl::TicLayout CRuzaSliderCtrl::GetTicLayout() const {
    const DWORD style = GetStyle();
    TicLayout layout;
    layout.vertical = (style & TBS_VERT) != 0;
    layout.ticsLeftTop = (style & (TBS_BOTH | TBS_LEFT)) != 0;
    // The right or bottom side has no style bit of its own: it gets tics when TBS_BOTH is set or
    // TBS_LEFT is absent.
    layout.ticsRightBottom = (style & TBS_BOTH) != 0 || (style & TBS_LEFT) == 0;
    layout.channel = GetAxisChannelRect();
    layout.thumb = GetThumbRectNow();
    const int extent = layout.vertical ? layout.thumb.Height() : layout.thumb.Width();
    // A third of the thumb's size along the axis: 18 gives 6, while 6 would give 2 and is raised
    // to 3.
    layout.length = std::max(extent / 3, kMinTicLength);
    return layout;
}

// Computes the selected stretch in client pixels, then widens it to the neighbouring tics. The
// result is empty without a window, without TBS_ENABLESELRANGE, or when the range or the clamped
// selection has no length.
CRect CRuzaSliderCtrl::GetSelectionRect() const {
    CRect rect(0, 0, 0, 0);
    if (GetSafeHwnd() == NULL) return rect;
    const DWORD style = GetStyle();
    if ((style & TBS_ENABLESELRANGE) == 0) return rect;
    const int low = (int)SendMessage(TBM_GETRANGEMIN);
    const int high = (int)SendMessage(TBM_GETRANGEMAX);
    // An empty range would make the scale below divide by zero.
    if (low >= high) return rect;
    // Ends outside the range are pulled in; a selection wholly outside collapses to one point and
    // is dropped by the next test.
    const int start = std::clamp((int)SendMessage(TBM_GETSELSTART), low, high);
    const int end = std::clamp((int)SendMessage(TBM_GETSELEND), low, high);
    if (start >= end) return rect;

    const BOOL vertical = (style & TBS_VERT) != 0;
    const CRect channel = GetAxisChannelRect();
    const CRect thumb = (style & TBS_NOTHUMB) != 0 ? CRect(0, 0, 0, 0) : GetThumbRectNow();
    const int halfThumb = (vertical ? thumb.Height() : thumb.Width()) / 2;
    const int length = vertical ? channel.Height() : channel.Width();
    // With a channel from 8 to 208, a thumb 10 wide and a range of 0 to 100, the scale is (200 -
    // 5) / 100 = 1.95. A selection from 20 to 60 then gives offsets of 44 and 117, hence edges at
    // 52 and 125. The added 0.5 rounds to the nearest pixel.
    const double scale = (double)(length - halfThumb) / (high - low);
    // The start gets the extra half thumb, the end does not (as asked for).
    const int startOffset = (int)((start - low) * scale + 0.5 + halfThumb);
    const int endOffset = (int)((end - low) * scale + 0.5);
    // The rectangle keeps the channel's thickness: the look shrinks it by a
    // pixel across the channel itself, and shrinking here too would leave
    // nothing of a 4-pixel channel to fill.
    rect = channel;
    int* startEdge;
    int* endEdge;
    if (vertical) {
        rect.top += startOffset;
        rect.bottom = channel.top + endOffset;
        startEdge = &rect.top;
        endEdge = &rect.bottom;
    } else {
        rect.left += startOffset;
        rect.right = channel.left + endOffset;
        startEdge = &rect.left;
        endEdge = &rect.right;
    }

    // Snap both edges to the tics around them.
    // The platform numbers the tics between the ends 0, 1, 2 ... whatever
    // their values, so the i-th tic is asked for by i, also with
    // automatic tics (their values i * frequency would skip most of them).
    const int count = (int)SendMessage(TBM_GETNUMTICS);
    // Kept apart because the edges are rewritten in the loop while the tics must still be compared
    // with the computed positions.
    const int s = *startEdge, e = *endEdge;
    // Edges at 52 and 125 with tics at 48, 68, 88, 108 and 128 become 49 and 128: the start goes
    // one pixel past the tic before it, the end onto the first tic beyond it. A start exactly on a
    // tic, or with none before it, stays, as does an end with no tic beyond.
    int previous = -1;
    BOOL startFixed = FALSE;
    for (int i = 0; i < count; ++i) {
        const int p = (int)SendMessage(TBM_GETTICPOS, (WPARAM)i);
        // A tic without a position, such as one of the two ends, takes no part in the snapping.
        if (p < 0) continue;
        if (!startFixed && p >= s) {
            startFixed = TRUE;
            if (p > s && previous >= 0) *startEdge = previous + 1;
        }
        if (p > e) {
            *endEdge = p;
            break;
        }
        previous = p;
    }
    return rect;
}

// ---- painting -------------------------------------------------------------------

void CRuzaSliderCtrl::OnDraw(CDC* pDC) {
    CRuzaMemDC memDC(*pDC, this);
    CDC* pDrawDC = &memDC.GetDC();
    // The order matters, as later layers cover earlier ones: the thumb lies over the channel, and
    // the focus rectangle comes last.
    DrawBackground(pDrawDC);

    const TicLayout layout = GetTicLayout();
    const CRect selection = GetSelectionRect();
    // Stays in force to the end of the method, so tics, markers and thumb are drawn under the
    // glass setting too.
    CRuzaDrawOnGlass glass(m_bOnGlass);
    CRuzaVisualManager::GetInstance()->OnDrawSliderChannel(pDrawDC, this, layout.vertical, layout.channel,
                                                           m_bOnGlass);
    DrawTics(pDrawDC, layout);
    DrawSelectionMarkers(pDrawDC, layout, selection);
    DrawThumb(pDrawDC, layout);
    DrawFocus(pDrawDC);
}

void CRuzaSliderCtrl::DrawBackground(CDC* pDC) {
    // When the visual manager declines, the parent's background is drawn instead.
    if (!CRuzaVisualManager::GetInstance()->OnFillParentBarBackground(this, pDC, NULL))
        GetGlobalData().DrawParentBackground(this, pDC, NULL);
}

void CRuzaSliderCtrl::DrawTics(CDC* pDC, const TicLayout& layout) {
    // The i-th tic by i, as in GetSelectionRect.
    const int count = (int)SendMessage(TBM_GETNUMTICS);
    const CRect& thumb = layout.thumb;
    const int extent = layout.vertical ? thumb.Height() : thumb.Width();
    const int length = layout.length;
    CRuzaVisualManager* vm = CRuzaVisualManager::GetInstance();
    for (int i = 0; i < count; ++i) {
        int p = (int)SendMessage(TBM_GETTICPOS, (WPARAM)i);
        // With five tics, indexes 0 to 2 are the inner ones, while 3 and 4 have no position and
        // stand for the first and last tic. A channel from 8 to 208 and a thumb 11 wide put them
        // at 8 + 5 = 13 and 208 - 5 - 1 = 202, half a thumb in from each end.
        if (p < 0) {
            // The two ends have no position of their own.
            if (i == count - 2)
                p = (layout.vertical ? layout.channel.top : layout.channel.left) + extent / 2;
            else if (i == count - 1)
                p = (layout.vertical ? layout.channel.bottom : layout.channel.right) - extent / 2 - 1;
            else
                continue;
        }
        // A side without tics keeps its rectangle empty, which skips its draw call below. One
        // pixel stays free between the thumb and the tic.
        CRect first, second;  // left/top, right/bottom
        if (layout.vertical) {
            if (layout.ticsLeftTop) first.SetRect(thumb.left - 1 - length, p, thumb.left - 1, p + 1);
            if (layout.ticsRightBottom) second.SetRect(thumb.right + 1, p, thumb.right + 1 + length, p + 1);
        } else {
            if (layout.ticsLeftTop) first.SetRect(p, thumb.top - 1 - length, p + 1, thumb.top - 1);
            if (layout.ticsRightBottom) second.SetRect(p, thumb.bottom + 1, p + 1, thumb.bottom + 1 + length);
        }
        if (!first.IsRectEmpty()) vm->OnDrawSliderTic(pDC, this, first, layout.vertical, TRUE, m_bOnGlass);
        if (!second.IsRectEmpty()) vm->OnDrawSliderTic(pDC, this, second, layout.vertical, FALSE, m_bOnGlass);
    }
}

void CRuzaSliderCtrl::DrawSelectionMarkers(CDC* pDC, const TicLayout& layout, const CRect& selection) {
    // Markers share the strip beside the thumb with the tics and are left out when the slider has
    // fewer than two.
    if (selection.IsRectEmpty() || (int)SendMessage(TBM_GETNUMTICS) < 2) return;
    const CRect& thumb = layout.thumb;
    const int length = layout.length;
    CRuzaVisualManager* vm = CRuzaVisualManager::GetInstance();
    for (const BOOL isStart : {TRUE, FALSE}) {
        const int p = layout.vertical ? (isStart ? selection.top : selection.bottom)
                                      : (isStart ? selection.left : selection.right);
        CRect first, second;
        if (layout.vertical) {
            if (layout.ticsLeftTop) first.SetRect(thumb.left - 1 - length, p, thumb.left - 1, p + 1);
            if (layout.ticsRightBottom) second.SetRect(thumb.right + 1, p, thumb.right + 1 + length, p + 1);
        } else {
            // With a length of 6 and p at 49 the box runs from 44 to 51, so it is 2 * (6 / 2) + 1
            // = 7 pixels wide.
            if (layout.ticsLeftTop)
                first.SetRect(p - length / 2 - 2, thumb.top - 1 - length, p + length / 2 - 1, thumb.top - 1);
            if (layout.ticsRightBottom)
                second.SetRect(p - length / 2 - 2, thumb.bottom + 1, p + length / 2 - 1, thumb.bottom + 1 + length);
        }
        // The end marker is moved on along the axis by the tic length: with 6, a box from 123 to
        // 130 lands at 129 to 136.
        if (!isStart) {
            const CSize shift = layout.vertical ? CSize(0, length) : CSize(length, 0);
            first.OffsetRect(shift);
            second.OffsetRect(shift);
        }
        // The look takes the side before the direction.
        if (!first.IsRectEmpty())
            vm->OnDrawSliderSelectionMarker(pDC, this, first, isStart, TRUE, layout.vertical, m_bOnGlass);
        if (!second.IsRectEmpty())
            vm->OnDrawSliderSelectionMarker(pDC, this, second, isStart, FALSE, layout.vertical, m_bOnGlass);
    }
}

void CRuzaSliderCtrl::DrawThumb(CDC* pDC, const TicLayout& layout) {
    if ((GetStyle() & TBS_NOTHUMB) != 0) return;
    // Keyboard focus shows the thumb as highlighted even with the pointer elsewhere.
    const BOOL focused = ::GetFocus() == m_hWnd;
    CRuzaVisualManager::GetInstance()->OnDrawSliderThumb(
        pDC, this, layout.thumb, m_bIsThumbHighlighted || focused, m_bIsThumbPressed, !IsWindowEnabled(),
        layout.vertical, layout.ticsLeftTop, layout.ticsRightBottom, m_bOnGlass);
}

void CRuzaSliderCtrl::DrawFocus(CDC* pDC) {
    if (!m_bDrawFocus || ::GetFocus() != m_hWnd) return;
    CRect client;
    GetClientRect(client);
    if (m_bOnGlass)
        CRuzaDrawManager(*pDC).DrawFocusRect(client, kSliderGlassFocusColor);
    else
        pDC->DrawFocusRect(client);
}

BOOL CRuzaSliderCtrl::OnEraseBkgnd(CDC*) {
    // OnDraw paints the background itself, so erasing first would flicker.
    if (m_bVisualManagerStyle) return TRUE;
    return (BOOL)Default();
}

void CRuzaSliderCtrl::OnPaint() {
    if (!m_bVisualManagerStyle) {
        // Has to run before a CPaintDC exists: that would validate the window and leave the
        // platform's own painting nothing to draw.
        Default();
        return;
    }
    CPaintDC dc(this);
    OnDraw(&dc);
}

LRESULT CRuzaSliderCtrl::OnPrintClient(CDC* pDC, UINT nFlags) {
    if ((nFlags & PRF_CLIENT) == 0) return 0;
    if (!m_bVisualManagerStyle) return Default();
    OnDraw(pDC);
    return 0;
}

void CRuzaSliderCtrl::Redraw() {
    // RDW_UPDATENOW paints before the call returns, so a changed flag shows without waiting for
    // the message queue.
    RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

// ---- the thumb's hot and pressed states -----------------------------------------

void CRuzaSliderCtrl::OnMouseMove(UINT, CPoint point) {
    if ((GetStyle() & TBS_NOTHUMB) != 0) {
        m_bIsThumbHighlighted = FALSE;
        Default();
        return;
    }
    const BOOL wasHot = m_bIsThumbHighlighted;
    m_bIsThumbHighlighted = GetThumbRectNow().PtInRect(point);
    CRuzaWindowGuard guard(this);  // the parent hears of the move
    Default();
    // The parent may destroy this window while it is being notified, so members must not be
    // touched before this check.
    if (!guard.IsAlive()) return;
    if (wasHot != m_bIsThumbHighlighted) Redraw();
    // Asks for WM_MOUSELEAVE; OnMouseLeave clears m_bTracked, so the next move can ask again.
    TrackMouseLeaveOnce(m_hWnd, m_bTracked);
}

LRESULT CRuzaSliderCtrl::OnMouseLeave(WPARAM, LPARAM) {
    m_bTracked = FALSE;
    if (m_bIsThumbHighlighted) {
        m_bIsThumbHighlighted = FALSE;
        Redraw();
    }
    return 0;
}

void CRuzaSliderCtrl::OnLButtonDown(UINT, CPoint point) {
    if ((GetStyle() & TBS_NOTHUMB) == 0) {
        // A press on the channel leaves the flag clear, and Default() alone deals with it.
        m_bIsThumbPressed = GetThumbRectNow().PtInRect(point);
        if (m_bIsThumbPressed) Redraw();
    }
    Default();
}

void CRuzaSliderCtrl::OnLButtonUp(UINT, CPoint) {
    // The flag is tested and not the position, so the pressed look also ends when the release
    // comes away from the thumb.
    if (m_bIsThumbPressed) {
        m_bIsThumbPressed = FALSE;
        Redraw();
    }
    Default();
}

void CRuzaSliderCtrl::OnCancelMode() {
    CRuzaWindowGuard guard(this);  // the parent hears of the move
    Default();
    if (!guard.IsAlive()) return;
    // An interrupted drag may bring no button release, so both states are dropped here.
    m_bIsThumbHighlighted = FALSE;
    m_bIsThumbPressed = FALSE;
    Redraw();
}

LRESULT CRuzaSliderCtrl::OnSetTicFreq(WPARAM wParam, LPARAM) {
    m_nTicFreq = (int)wParam;
    // The platform needs the frequency as well, since the tics drawn here are the ones it reports.
    return Default();
}

LRESULT CRuzaSliderCtrl::OnSetControlVMMode(WPARAM wParam, LPARAM) {
    m_bVisualManagerStyle = (BOOL)wParam;
    // The two modes paint differently, so an existing window is repainted at once.
    if (GetSafeHwnd() != NULL) Redraw();
    return 0;
}

LRESULT CRuzaSliderCtrl::OnSetControlAero(WPARAM wParam, LPARAM) {
    m_bOnGlass = (BOOL)wParam;
    return 0;
}
