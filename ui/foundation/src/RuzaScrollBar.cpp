/*
 * Draws a scroll bar and handles its mouse input, while the native control below keeps the range,
 * page and position. Painting and hit-testing share one geometry, so a click lands on the part
 * that is shown. A press takes the capture and sets m_nPressedPart; then timers repeat arrow and
 * page scrolls, or mouse moves drag the thumb, until StopTracking ends it. Scrolling reaches the
 * parent as WM_HSCROLL or WM_VSCROLL, and except for a dropped thumb the parent has to set the new
 * position. Its handler may destroy the bar, so code that goes on after such a send checks a
 * window guard first.
 */
#include "ui/foundation/RuzaScrollBar.h"

#include "ui/foundation/RuzaDrawManager.h"
#include "ui/foundation/RuzaIntMath.h"
#include "ui/foundation/RuzaMemDC.h"
#include "ui/foundation/RuzaMenuGlyphImages.h"
#include "ui/foundation/RuzaTrackMouseLeave.h"
#include "ui/foundation/RuzaWindowGuard.h"
#include "ui/foundation/RuzaAppWorkspace.h"
#include "ui/foundation/RuzaDrawOnGlass.h"
#include "ui/foundation/RuzaVisualManager.h"

#include <algorithm>
#include <cstdint>

const UINT RUZA_ON_DRAW_SCROLLBAR = ::RegisterWindowMessageW(L"RUZA_ON_DRAW_SCROLLBAR");

IMPLEMENT_DYNAMIC(CRuzaScrollBar, CScrollBar)

BEGIN_MESSAGE_MAP(CRuzaScrollBar, CScrollBar)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_PRINTCLIENT()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_RBUTTONUP()
    ON_WM_MOUSEMOVE()
    ON_WM_MOUSELEAVE()
    ON_WM_TIMER()
    ON_WM_CANCELMODE()
    ON_WM_NCDESTROY()
    ON_REGISTERED_MESSAGE(RUZA_ONSETCONTROLAERO, &CRuzaScrollBar::OnSetControlAero)
END_MESSAGE_MAP()

namespace {

// The delay timer fires once and starts the repeat timer, which does the scrolling. A held arrow
// therefore scrolls at the press, again after about 550 ms, and then every 50 ms.
constexpr UINT_PTR kDelayTimerId = 1111;
constexpr UINT_PTR kRepeatTimerId = 2222;
constexpr UINT kDelayMilliseconds = 500;
constexpr UINT kRepeatMilliseconds = 50;
// A thumb dragged this far across the bar goes back to where it started.
constexpr int kThumbSnapBackDistance = 150;
// A track this short gets no thumb; a thumb is at least this long.
constexpr int kMinTrackForThumb = 4;
constexpr int kMinThumbLength = 8;
// Menu glyphs of the arrow buttons.
constexpr int kScrollGlyphArrowDown = 13;
constexpr int kScrollGlyphArrowRight = 20;
constexpr int kScrollGlyphArrowLeft = 21;
constexpr int kScrollGlyphArrowUp = 24;

// a * b / c rounded half away from zero, in 64 bits; 0 for c == 0.
int64_t MulDiv64(int64_t a, int64_t b, int64_t c) {
    if (c == 0) return 0;
    const int64_t product = a * b;
    // The division works on magnitudes and the sign comes back last, so halves round alike on both
    // sides: 7 * 1 / 2 gives (7 + 1) / 2 = 4, and -7 * 1 / 2 gives -4.
    const bool negative = (product < 0) != (c < 0);
    const int64_t divisor = c < 0 ? -c : c;
    const int64_t quotient = ((product < 0 ? -product : product) + divisor / 2) / divisor;
    return negative ? -quotient : quotient;
}

// A color of -1 counts as not set and gives way to the fallback.
COLORREF Either(COLORREF clr, COLORREF clrFallback) { return clr != (COLORREF)-1 ? clr : clrFallback; }

}  // namespace

CRuzaScrollBar::CRuzaScrollBar()
    : m_bAutoDestroy(FALSE),
      m_bOnGlass(FALSE),
      m_nVisualStyle(kStyleVisualManager),
      m_bTracked(FALSE),
      m_nHotPart(kPartNone),
      m_nPressedPart(kPartNone),
      m_hwndPrevCapture(NULL),
      m_nArrowsState(0),
      m_nDelayTimer(0),
      m_nRepeatTimer(0),
      m_nTrackPos(0) {}

CRuzaScrollBar::~CRuzaScrollBar() = default;

void CRuzaScrollBar::SetVisualStyle(int nStyle, BOOL bRedraw) {
    m_nVisualStyle = nStyle;
    if (bRedraw && GetSafeHwnd() != NULL) Redraw();
}

// Decides whether this class or the native control paints and takes the mouse and SBM_ messages.
// The plain style is native and the colors style self-drawn whatever the visual manager says;
// other styles, owner drawing included, need the manager's consent.
BOOL CRuzaScrollBar::IsSelfDrawn() const {
    if (m_nVisualStyle == kStylePlain) return FALSE;
    return m_nVisualStyle == kStyleColors || CRuzaVisualManager::GetInstance()->IsOwnerDrawScrollBar();
}

void CRuzaScrollBar::Redraw(UINT nFlags) {
    if (GetSafeHwnd() != NULL) RedrawWindow(NULL, NULL, nFlags);
}

// The length of an arrow along the bar: its width on a horizontal bar, its height on a vertical
// one. It also serves as the thumb length when the page is 0.
int CRuzaScrollBar::ArrowMetric(BOOL bHorz) const {
    return ::GetSystemMetrics(bHorz ? SM_CXHSCROLL : SM_CYVSCROLL);
}

// ---------------------------------------------------------------- geometry

CRuzaScrollBar::Layout CRuzaScrollBar::GetLayout(const CRect& rectClient, BOOL bHorz) const {
    // With arrows of 17, a bar of 100 splits into 0-17, 17-83 and 83-100. A bar of 20 gets two
    // arrows of 10 and an empty track.
    Layout layout;
    const int length = bHorz ? rectClient.Width() : rectClient.Height();
    int arrow = ArrowMetric(bHorz);
    // A short bar shares its length between the two arrows.
    if (length < 2 * arrow) arrow = length / 2;
    layout.first = layout.second = layout.track = rectClient;
    if (bHorz) {
        layout.first.right = rectClient.left + arrow;
        layout.second.left = rectClient.right - arrow;
        layout.track.left = layout.first.right;
        layout.track.right = layout.second.left;
    } else {
        layout.first.bottom = rectClient.top + arrow;
        layout.second.top = rectClient.bottom - arrow;
        layout.track.top = layout.first.bottom;
        layout.track.bottom = layout.second.top;
    }
    return layout;
}

// GetThumbRect reckons with full-size arrows, while GetLayout shrinks them on a short bar. A thumb
// that would touch an arrow is dropped altogether. DoPaint and HitTest both ask here, so a thumb
// that is not drawn cannot be grabbed either.
CRect CRuzaScrollBar::GetVisibleThumb(const Layout& layout, const CRect& rectClient, BOOL bHorz) {
    CRect thumb = GetThumbRect(rectClient, bHorz);
    const BOOL overlaps = bHorz ? (thumb.left < layout.first.right || layout.second.left < thumb.right)
                                : (thumb.top < layout.first.bottom || layout.second.top < thumb.bottom);
    if (thumb.IsRectEmpty() || overlaps) thumb.SetRectEmpty();
    return thumb;
}

BOOL CRuzaScrollBar::IsDisabledLook() {
    // Both arrow bits must be set to disable the whole bar. With one bit set DoPaint greys that
    // arrow alone and the thumb stays usable.
    if (!IsWindowEnabled() || (m_nArrowsState & ESB_DISABLE_BOTH) == ESB_DISABLE_BOTH) return TRUE;
    // An empty range has nothing to scroll. A page of 0 is an ordinary bar
    // with a thumb of arrow size (painting and hit-testing agree on it).
    SCROLLINFO si{};
    si.cbSize = sizeof si;
    GetScrollInfo(&si, SIF_RANGE);
    return si.nMax <= si.nMin;
}

CRect CRuzaScrollBar::GetThumbRect(const CRect& rectClient, BOOL bHorz) {
    // During a drag the thumb stands where the mouse put it, not where the control's position
    // would. Code that needs the computed rectangle must clear m_nPressedPart first, as
    // OnLButtonDown does.
    if (m_nPressedPart == kPartThumb) return m_rectDragThumb;
    CRect thumb;
    if (IsDisabledLook()) return thumb;

    const int arrow = ArrowMetric(bHorz);
    const int track = (bHorz ? rectClient.Width() : rectClient.Height()) - 2 * arrow;
    if (track <= kMinTrackForThumb) return thumb;

    SCROLLINFO si{};
    si.cbSize = sizeof si;
    GetScrollInfo(&si, SIF_RANGE | SIF_PAGE | SIF_POS);
    // The range and the page in 64 bits: the page is unsigned and the range
    // may span every int.
    const int64_t range = (int64_t)si.nMax - si.nMin + 1;
    if (range <= 0) return thumb;
    int64_t thumbLength = arrow;
    // The thumb takes the page's share of the track. For a bar of 100 with arrows of 17, range 0
    // to 99 and page 20, the track is 66 and the thumb 66 * 20 / 100 = 13. A page of 5 would give
    // 3, which is raised to 8.
    if (si.nPage != 0) thumbLength = std::max<int64_t>(MulDiv64(track, si.nPage, range), kMinThumbLength);
    // A page longer than the range makes the thumb longer than the track, and then none is shown.
    // The minimum length has the same effect on a track of 5 to 7.
    if (track < thumbLength || thumbLength == 0) return thumb;

    int64_t offset = arrow;
    // The last position that still shows a full page: 99 - 20 + 1 = 80 in the example above.
    // Position 40 then puts the thumb 53 * 40 / 80 = 27 past the arrow, at 44. When the page
    // covers the range there is nothing to divide by, and the thumb stays at the start.
    const int64_t upper = (int64_t)si.nMax - (int64_t)si.nPage + 1;
    if (si.nMin < upper) {
        const int64_t pos = std::clamp<int64_t>(si.nPos, si.nMin, upper);
        offset += MulDiv64(track - thumbLength, pos - si.nMin, upper - si.nMin);
    }
    thumb = rectClient;
    if (bHorz) {
        thumb.left = ClampToInt(rectClient.left + offset);
        thumb.right = ClampToInt(thumb.left + thumbLength);
    } else {
        thumb.top = ClampToInt(rectClient.top + offset);
        thumb.bottom = ClampToInt(thumb.top + thumbLength);
    }
    return thumb;
}

// Takes screen coordinates, so handlers convert their client point first, while StopTracking can
// pass the cursor position as it is. Without a visible thumb the space between the arrows is
// kPartTrack, a part that DoScroll answers with nothing.
int CRuzaScrollBar::HitTest(const CPoint& ptScreen) {
    CPoint point = ptScreen;
    ScreenToClient(&point);
    CRect client;
    GetClientRect(client);
    if (!client.PtInRect(point)) return kPartNone;

    const BOOL horz = IsHorizontal();
    const Layout layout = GetLayout(client, horz);
    if (layout.first.PtInRect(point)) return kPartFirstArrow;
    if (layout.second.PtInRect(point)) return kPartSecondArrow;
    const CRect thumb = GetVisibleThumb(layout, client, horz);
    if (thumb.IsRectEmpty()) return kPartTrack;
    if (thumb.PtInRect(point)) return kPartThumb;
    return (horz ? point.x < thumb.left : point.y < thumb.top) ? kPartPageBefore : kPartPageAfter;
}

// Turns a thumb offset back into a position, the reverse of GetThumbRect. nLowest and nHighest
// bound the thumb's leading edge: with 17 and 70 and a last position of 80, an offset of 10 gives
// 10 * 80 / 53 = 15 and an offset of 53 gives 80. A page that exceeds the range by more than one
// unit of slack gives 0.
int CRuzaScrollBar::PosFromThumb(int nOffset, int nLowest, int nHighest) {
    SCROLLINFO si{};
    si.cbSize = sizeof si;
    GetScrollInfo(&si, SIF_RANGE | SIF_PAGE);
    const int64_t length = (int64_t)nHighest - nLowest;
    const int64_t upper = (int64_t)si.nMax - (int64_t)si.nPage + 1;
    const int64_t span = upper - si.nMin;
    if (span < 0) return 0;
    // A thumb that fills the whole track cannot move.
    if (length <= 0) return si.nMin;
    const int64_t pos = (int64_t)((double)nOffset * (double)span / (double)length + 0.5) + si.nMin;
    return ClampToInt(std::clamp<int64_t>(pos, si.nMin, upper));
}

// ---------------------------------------------------------------- painting

void CRuzaScrollBar::DoPaint(CDC* pDC) {
    CRuzaDrawOnGlass glass(m_bOnGlass);
    const BOOL disabled = IsDisabledLook();
    CRect client;
    GetClientRect(client);
    if (client.IsRectEmpty()) return;

    const BOOL horz = IsHorizontal();
    const Layout layout = GetLayout(client, horz);
    const CRect thumb = disabled ? CRect() : GetVisibleThumb(layout, client, horz);

    OnDrawButton(pDC, layout.first, horz, m_nHotPart == kPartFirstArrow, m_nPressedPart == kPartFirstArrow, TRUE,
                 disabled || (m_nArrowsState & ESB_DISABLE_LTUP) != 0);
    OnDrawButton(pDC, layout.second, horz, m_nHotPart == kPartSecondArrow, m_nPressedPart == kPartSecondArrow,
                 FALSE, disabled || (m_nArrowsState & ESB_DISABLE_RTDN) != 0);

    // Without a thumb there is no before and after, so the track is filled in one piece and shows
    // neither hot nor pressed.
    if (disabled || thumb.IsRectEmpty()) {
        if (!layout.track.IsRectEmpty()) OnFillBackground(pDC, layout.track, horz, FALSE, FALSE, TRUE, disabled);
        return;
    }

    const BOOL thumbPressed = m_nPressedPart == kPartThumb;
    OnDrawThumb(pDC, thumb, horz, m_nHotPart == kPartThumb || thumbPressed, thumbPressed, FALSE);

    // The track is painted as two pieces beside the thumb, because each has its own hot and
    // pressed state. A thumb at either end leaves one piece empty, and that piece is skipped.
    CRect before = layout.track;
    CRect after = layout.track;
    if (horz) {
        before.right = thumb.left;
        after.left = thumb.right;
    } else {
        before.bottom = thumb.top;
        after.top = thumb.bottom;
    }
    if ((horz ? before.Width() : before.Height()) > 0)
        OnFillBackground(pDC, before, horz, m_nHotPart == kPartPageBefore, m_nPressedPart == kPartPageBefore, TRUE,
                         FALSE);
    if ((horz ? after.Width() : after.Height()) > 0)
        OnFillBackground(pDC, after, horz, m_nHotPart == kPartPageAfter, m_nPressedPart == kPartPageAfter, FALSE,
                         FALSE);
}

void CRuzaScrollBar::SendDrawData(CDC* pDC, int nElement, const CRect& rect, BOOL bFirst, BOOL bHorz,
                                  BOOL bHighlighted, BOOL bPressed, BOOL bDisabled) {
    // The data lives on the stack and travels with SendMessage, which returns after the owner has
    // drawn. The owner must not keep the pointer, and posting the message instead would leave it
    // dangling.
    RUZA_SCROLLBAR_DRAW_DATA data;
    data.m_pDC = pDC;
    data.m_pScrollBar = this;
    data.m_nElement = nElement;
    data.m_rect = rect;
    data.m_bFirst = bFirst;
    data.m_bHorz = bHorz;
    data.m_bHighlighted = bHighlighted;
    data.m_bPressed = bPressed;
    data.m_bDisabled = bDisabled;
    CWnd* owner = GetOwner();
    if (owner == NULL) owner = GetParent();
    if (owner != NULL) owner->SendMessage(RUZA_ON_DRAW_SCROLLBAR, (WPARAM)GetDlgCtrlID(), (LPARAM)&data);
}

void CRuzaScrollBar::OnDrawThumb(CDC* pDC, CRect rect, BOOL bHorz, BOOL bHighlighted, BOOL bPressed,
                                 BOOL bDisabled) {
    switch (m_nVisualStyle) {
    case kStyleOwner:
        SendDrawData(pDC, RUZA_SCROLLBAR_DRAW_DATA::kThumb, rect, FALSE, bHorz, bHighlighted, bPressed, bDisabled);
        break;
    case kStyleColors:
        DrawColoredFace(pDC, rect, bHorz, bHighlighted, bPressed, bDisabled);
        break;
    default:
        CRuzaVisualManager::GetInstance()->OnDrawScrollBarThumb(pDC, this, rect, bHorz, bHighlighted, bPressed,
                                                                bDisabled);
        break;
    }
}

void CRuzaScrollBar::OnDrawButton(CDC* pDC, CRect rect, BOOL bHorz, BOOL bHighlighted, BOOL bPressed, BOOL bFirst,
                                  BOOL bDisabled) {
    if (m_nVisualStyle == kStyleOwner) {
        // The owner gets the arrow as laid out, also in a mirrored window.
        SendDrawData(pDC, RUZA_SCROLLBAR_DRAW_DATA::kButton, rect, bFirst, bHorz, bHighlighted, bPressed, bDisabled);
        return;
    }
    // A mirrored horizontal bar shows its first arrow on the right.
    if (bHorz && (GetExStyle() & WS_EX_LAYOUTRTL) != 0) bFirst = !bFirst;

    if (m_nVisualStyle == kStyleColors) {
        // The face goes first because the glyph is drawn on top of it, and the returned face color
        // decides the glyph's state.
        const COLORREF clrFace = DrawColoredFace(pDC, rect, bHorz, bHighlighted, bPressed, bDisabled);
        const int glyph = bHorz ? (bFirst ? kScrollGlyphArrowLeft : kScrollGlyphArrowRight)
                                : (bFirst ? kScrollGlyphArrowUp : kScrollGlyphArrowDown);
        int state;
        if (bDisabled)
            state = CRuzaDrawManager::IsDarkColor(clrFace) ? CRuzaMenuGlyphImages::stateDarkGrey
                                                           : CRuzaMenuGlyphImages::stateSilver;
        else
            state = CRuzaMenuGlyphImages::StateFromColor(clrFace, TRUE);
        CRuzaMenuGlyphImages::DrawCentered(pDC, glyph, rect, state);
        return;
    }
    CRuzaVisualManager::GetInstance()->OnDrawScrollBarButton(pDC, this, rect, bHorz, bHighlighted, bPressed, bFirst,
                                                             bDisabled);
}

void CRuzaScrollBar::OnFillBackground(CDC* pDC, CRect rect, BOOL bHorz, BOOL bHighlighted, BOOL bPressed,
                                      BOOL bFirst, BOOL bDisabled) {
    switch (m_nVisualStyle) {
    case kStyleOwner:
        SendDrawData(pDC, RUZA_SCROLLBAR_DRAW_DATA::kBackground, rect, bFirst, bHorz, bHighlighted, bPressed,
                     bDisabled);
        break;
    case kStyleColors: {
        // A pressed color that is not set falls back to the normal track color. Highlighting makes
        // no difference to the track in this style.
        const COLORREF clrFill = bPressed && m_ColorData.m_clrTrackPressed != (COLORREF)-1
                                  ? m_ColorData.m_clrTrackPressed
                                  : m_ColorData.m_clrTrack;
        const COLORREF clrBorder = bDisabled ? (COLORREF)-1 : m_ColorData.m_clrTrackBorder;
        CRuzaDrawManager(*pDC).DrawRect(rect, clrFill, clrBorder);
        break;
    }
    default:
        CRuzaVisualManager::GetInstance()->OnFillScrollBarBackground(pDC, this, rect, bHorz, bHighlighted, bPressed,
                                                                     bFirst, bDisabled);
        break;
    }
}

// Picks the colors by state, disabled before pressed before hot, paints the face and returns its
// color for the glyph. An unset hot gradient falls back to the normal one, but an unset pressed
// gradient does not: the pressed face is then flat even if the normal face has a gradient.
COLORREF CRuzaScrollBar::DrawColoredFace(CDC* pDC, CRect rect, BOOL bHorz, BOOL bHighlighted, BOOL bPressed,
                                         BOOL bDisabled) {
    const RUZA_SCROLLBAR_COLOR_DATA& c = m_ColorData;
    COLORREF clrFace;
    COLORREF clrGradient;
    COLORREF clrBorder;
    if (bDisabled) {
        clrFace = c.m_clrTrack;
        clrGradient = (COLORREF)-1;
        clrBorder = (COLORREF)-1;
    } else if (bPressed) {
        clrFace = Either(c.m_clrFacePressed, c.m_clrFace);
        clrGradient = c.m_clrFacePressedGradient;
        clrBorder = Either(c.m_clrFaceBorderPressed, c.m_clrFaceBorder);
    } else if (bHighlighted) {
        clrFace = Either(c.m_clrFaceHot, c.m_clrFace);
        clrGradient = Either(c.m_clrFaceHotGradient, c.m_clrFaceGradient);
        clrBorder = c.m_clrFaceBorder;
    } else {
        clrFace = c.m_clrFace;
        clrGradient = c.m_clrFaceGradient;
        clrBorder = c.m_clrFaceBorder;
    }

    CRuzaDrawManager dm(*pDC);
    if (clrGradient == (COLORREF)-1) {
        dm.DrawRect(rect, clrFace, clrBorder);
    } else {
        if (bHorz)
            dm.FillGradient(rect, clrFace, clrGradient, TRUE, 0, 0);
        else
            dm.FillGradient(rect, clrGradient, clrFace, FALSE, 0, 0);
        dm.DrawRect(rect, (COLORREF)-1, clrBorder);
    }
    return clrFace;
}

void CRuzaScrollBar::OnPaint() {
    // The native control must get WM_PAINT before a CPaintDC exists here: BeginPaint validates the
    // update region, and the control would find nothing left to paint.
    if (!IsSelfDrawn()) {
        Default();
        return;
    }
    CPaintDC dc(this);
    // Declared after dc and so destroyed before it, while the paint DC is still valid.
    CRuzaMemDC memDC(dc, this);
    DoPaint(&memDC.GetDC());
}

BOOL CRuzaScrollBar::OnEraseBkgnd(CDC* pDC) {
    if (!IsSelfDrawn()) return (BOOL)Default();
    // DoPaint covers the client with arrows, thumb and track, so erasing first would only add
    // flicker.
    return TRUE;
}

LRESULT CRuzaScrollBar::OnPrintClient(CDC* pDC, UINT nFlags) {
    if ((nFlags & PRF_CLIENT) == 0) return 0;
    if (!IsSelfDrawn()) return Default();
    DoPaint(pDC);
    return 0;
}

// ---------------------------------------------------------------- tracking

void CRuzaScrollBar::SendScroll(UINT nCode, int nPos, BOOL bPost) {
    // The parent gets the bar's handle in lParam, which tells it apart from the parent's own
    // scroll bars. Only the low 16 bits of nPos fit the message: 70000 arrives as 4464. Unless
    // bPost is set the call returns after the parent's handler has run, and the bar may be gone by
    // then.
    CWnd* parent = GetParent();
    if (parent == NULL) return;
    const UINT message = IsHorizontal() ? WM_HSCROLL : WM_VSCROLL;
    // The position travels in 16 bits; SBM_GETSCROLLINFO gives all of it.
    const WPARAM wParam = MAKEWPARAM(nCode, (WORD)nPos);
    if (bPost)
        parent->PostMessage(message, wParam, (LPARAM)m_hWnd);
    else
        parent->SendMessage(message, wParam, (LPARAM)m_hWnd);
}

void CRuzaScrollBar::DoScroll() {
    // Repeating pauses while the pointer is off the pressed part and resumes when it returns,
    // because the timer keeps running and just this test fails. SB_LINEUP and SB_PAGEUP have the
    // same values as SB_LINELEFT and SB_PAGELEFT, so one set of codes serves both directions.
    if (m_nPressedPart != m_nHotPart) return;
    switch (m_nPressedPart) {
    case kPartFirstArrow:
        SendScroll(SB_LINEUP);
        break;
    case kPartSecondArrow:
        SendScroll(SB_LINEDOWN);
        break;
    case kPartPageBefore:
        SendScroll(SB_PAGEUP);
        break;
    case kPartPageAfter:
        SendScroll(SB_PAGEDOWN);
        break;
    default:
        break;
    }
}

void CRuzaScrollBar::OnLButtonDown(UINT nFlags, CPoint point) {
    if (!IsSelfDrawn()) {
        Default();
        return;
    }
    const HWND previous = ::SetCapture(m_hWnd);
    // The bar's own handle is not remembered; otherwise StopTracking would release the capture and
    // then hand it straight back to the bar.
    if (previous != m_hWnd) m_hwndPrevCapture = previous;

    CPoint screen = point;
    ClientToScreen(&screen);
    m_nPressedPart = HitTest(screen);
    // The press is over the part it hit, also when no mouse move came
    // first: the first scroll must not wait for one.
    if (m_nPressedPart != kPartNone) m_nHotPart = m_nPressedPart;
    Redraw();
    if (m_nPressedPart == kPartNone) return;

    if (m_nPressedPart != kPartThumb) {
        // The parent may destroy the bar while it scrolls, and the members must not be touched
        // after that. The first scroll goes out before the delay starts.
        CRuzaWindowGuard guard(this);
        DoScroll();
        if (!guard.IsAlive()) return;
        m_nDelayTimer = SetTimer(kDelayTimerId, kDelayMilliseconds, NULL);
        return;
    }

    CRect client;
    GetClientRect(client);
    m_ptDragStart = point;
    m_nPressedPart = kPartNone;  // the thumb as it stands, not as dragged
    m_rectStartThumb = m_rectDragThumb = GetThumbRect(client, IsHorizontal());
    m_nPressedPart = kPartThumb;
    // The tracked position starts at the current one, so the parent hears of a new one only when
    // the drag really reaches it.
    m_nTrackPos = GetScrollPos();
    CRuzaWindowGuard guard(this);
    SendScroll(SB_THUMBTRACK, m_nTrackPos);
    if (!guard.IsAlive()) return;
    Redraw();
}

void CRuzaScrollBar::OnThumbDrag(CPoint point) {
    const BOOL horz = IsHorizontal();
    CRect client;
    GetClientRect(client);
    // The client rectangle starts at 0, so lowest is one arrow length, and subtracting it from the
    // far end leaves room for the second arrow. A bar of 100 with arrows of 17 and a thumb of 13
    // lets the leading edge run from 17 to 100 - 17 - 13 = 70.
    const int lowest = (horz ? client.left : client.top) + ArrowMetric(horz);
    const int thumbLength = horz ? m_rectStartThumb.Width() : m_rectStartThumb.Height();
    const int highest = (horz ? client.right : client.bottom) - lowest - thumbLength;

    const CPoint delta = point - m_ptDragStart;
    CRect candidate = m_rectStartThumb;
    // The distance is measured across the bar, vertically for a horizontal one. Beyond it the
    // candidate stays at the start rectangle, and coming back within reach picks the drag up
    // again, since each move is reckoned from m_ptDragStart.
    if ((horz ? std::abs(delta.y) : std::abs(delta.x)) < kThumbSnapBackDistance) {
        if (horz) {
            // On a bar too short for the thumb highest falls below lowest, and std::clamp requires
            // ordered bounds. The max pins the thumb to lowest instead.
            const int left = std::clamp(m_rectStartThumb.left + delta.x, lowest, std::max(lowest, highest));
            candidate.OffsetRect(left - candidate.left, 0);
        } else {
            const int top = std::clamp(m_rectStartThumb.top + delta.y, lowest, std::max(lowest, highest));
            candidate.OffsetRect(0, top - candidate.top);
        }
    }
    if (candidate == m_rectDragThumb) return;
    m_rectDragThumb = candidate;

    const int pos = PosFromThumb((horz ? candidate.left : candidate.top) - lowest, lowest, highest);
    // Several thumb places can map to one position when the range is small. The thumb then moves
    // on screen, but the parent is not told the same position twice in a row.
    if (pos != m_nTrackPos) {
        m_nTrackPos = pos;
        CRuzaWindowGuard guard(this);
        SendScroll(SB_THUMBTRACK, pos);
        if (!guard.IsAlive()) return;
    }
    Redraw();
}

void CRuzaScrollBar::OnMouseMove(UINT nFlags, CPoint point) {
    if (!IsSelfDrawn()) {
        Default();
        return;
    }
    if ((nFlags & MK_LBUTTON) && m_nPressedPart == kPartThumb) {
        OnThumbDrag(point);
        return;
    }
    // While the button is down the capture keeps the moves coming, so the leave notice is
    // requested only when it is up.
    if ((nFlags & MK_LBUTTON) == 0) TrackMouseLeaveOnce(m_hWnd, m_bTracked);
    CPoint screen = point;
    ClientToScreen(&screen);
    const int hot = HitTest(screen);
    // This runs during an arrow or page press too, and it is what lets DoScroll notice that the
    // pointer has left the pressed part.
    if (hot != m_nHotPart) {
        m_nHotPart = hot;
        Redraw();
    }
}

void CRuzaScrollBar::OnMouseLeave() {
    if (!m_bTracked) {
        Default();
        return;
    }
    // Windows drops the request once the leave notice is sent, so the flag is cleared and the next
    // mouse move asks again.
    m_bTracked = FALSE;
    m_nHotPart = kPartNone;
    Redraw();
}

void CRuzaScrollBar::OnTimer(UINT_PTR nIDEvent) {
    if (!IsSelfDrawn() || (nIDEvent != kDelayTimerId && nIDEvent != kRepeatTimerId)) {
        Default();
        return;
    }
    if (nIDEvent == kDelayTimerId) {
        KillTimer(kDelayTimerId);
        m_nDelayTimer = 0;
        m_nRepeatTimer = SetTimer(kRepeatTimerId, kRepeatMilliseconds, NULL);
        return;
    }
    // Needs no guard, because nothing touches the object after the parent's handler returns.
    DoScroll();
}

void CRuzaScrollBar::KillRepeatTimers() {
    if (m_nDelayTimer != 0) {
        KillTimer(kDelayTimerId);
        m_nDelayTimer = 0;
    }
    if (m_nRepeatTimer != 0) {
        KillTimer(kRepeatTimerId);
        m_nRepeatTimer = 0;
    }
}

// Ends a press of any kind for OnLButtonUp and OnCancelMode. Default passes the message being
// handled on to the native control, so this must be called from within a message handler. It
// clears m_nPressedPart, so a caller that needs the pressed part has to copy it beforehand.
void CRuzaScrollBar::StopTracking() {
    KillRepeatTimers();
    Default();
    if (::GetCapture() == m_hWnd) ::ReleaseCapture();
    m_ptDragStart = CPoint(0, 0);
    // The window that had the capture gets it back only while it exists.
    const HWND previous = m_hwndPrevCapture;
    m_hwndPrevCapture = NULL;
    if (previous != NULL && ::IsWindow(previous)) ::SetCapture(previous);

    CPoint cursor;
    ::GetCursorPos(&cursor);
    // m_nPressedPart is still set here, so after a drag the hit test sees the thumb where it was
    // dropped and not where the control's position would put it.
    const int hot = HitTest(cursor);
    if (m_nPressedPart != kPartNone || hot != m_nHotPart) {
        m_nHotPart = hot;
        m_nPressedPart = kPartNone;
        Redraw();
    }
}

void CRuzaScrollBar::OnCancelMode() {
    // A cancelled drag sends neither SB_THUMBPOSITION nor SB_ENDSCROLL, and the dragged position
    // is not stored in the control.
    StopTracking();
}

void CRuzaScrollBar::OnLButtonUp(UINT nFlags, CPoint point) {
    if (!IsSelfDrawn()) {
        Default();
        return;
    }
    // Copied first, because StopTracking clears the pressed part and can let other messages in.
    const BOOL pressed = m_nPressedPart != kPartNone;
    const BOOL dragged = m_nPressedPart == kPartThumb;
    const int trackPos = m_nTrackPos;
    StopTracking();
    if (!pressed || GetParent() == NULL) return;

    CRuzaWindowGuard guard(this);
    if (dragged) {
        // The drag itself only reported positions; the control learns the final one here.
        // SB_THUMBPOSITION then carries what the control made of it, which can differ if it
        // limited the value.
        if (trackPos != GetScrollPos()) {
            SetScrollPos(trackPos, FALSE);
            Redraw();
        }
        SendScroll(SB_THUMBPOSITION, GetScrollPos());
        if (!guard.IsAlive()) return;
    }
    SendScroll(SB_ENDSCROLL);
}

// Windows sends this message in place of the second WM_LBUTTONDOWN of a quick pair, so without it
// every other fast click on an arrow would be lost. It takes no capture and starts no timer, so
// holding the second click does not repeat.
void CRuzaScrollBar::OnLButtonDblClk(UINT nFlags, CPoint point) {
    if (!IsSelfDrawn()) {
        Default();
        return;
    }
    CPoint screen = point;
    ClientToScreen(&screen);
    const int part = HitTest(screen);
    if (part == kPartFirstArrow)
        SendScroll(SB_LINEUP, 0, TRUE);
    else if (part == kPartSecondArrow)
        SendScroll(SB_LINEDOWN, 0, TRUE);
}

void CRuzaScrollBar::OnRButtonUp(UINT nFlags, CPoint point) {
    // Swallowed for a self-drawn bar: default handling would turn it into WM_CONTEXTMENU.
    if (!IsSelfDrawn()) Default();
}

void CRuzaScrollBar::OnNcDestroy() {
    // Read before the base call, since MFC ends OnNcDestroy with PostNcDestroy, where a derived
    // class may delete the object. A bar with this flag set must have been created with new.
    const BOOL autoDestroy = m_bAutoDestroy;
    CScrollBar::OnNcDestroy();
    if (autoDestroy) delete this;
}

LRESULT CRuzaScrollBar::OnSetControlAero(WPARAM wParam, LPARAM) {
    m_bOnGlass = (BOOL)wParam;
    return 0;
}

BOOL CRuzaScrollBar::PreTranslateMessage(MSG* pMsg) {
    // While a part is pressed, moves go straight to the handler and are not dispatched. The
    // capture brings points outside the client area, so the coordinates are read as signed: a low
    // word of 0xFFFB means -5.
    if (pMsg->message == WM_MOUSEMOVE && pMsg->hwnd == m_hWnd && m_nPressedPart != kPartNone && IsSelfDrawn()) {
        OnMouseMove((UINT)pMsg->wParam, CPoint((short)LOWORD(pMsg->lParam), (short)HIWORD(pMsg->lParam)));
        return TRUE;
    }
    return CScrollBar::PreTranslateMessage(pMsg);
}

// ---------------------------------------------------------------- range, page and position

LRESULT CRuzaScrollBar::OnSetScrollValue(UINT message, WPARAM wParam, LPARAM lParam) {
    BOOL repaint = FALSE;
    // The old values have to be read before the base class stores the new ones, or no change could
    // be seen. During a thumb drag no repaint is asked for, as the thumb follows the mouse and not
    // the stored position.
    if (m_nPressedPart != kPartThumb) {
        SCROLLINFO si{};
        si.cbSize = sizeof si;
        GetScrollInfo(&si, SIF_ALL);
        switch (message) {
        case SBM_SETPOS:
            repaint = lParam == 1 && (int)wParam != si.nPos;
            break;
        case SBM_SETRANGEREDRAW:
            repaint = (int)wParam != si.nMin || (int)lParam != si.nMax;
            break;
        case SBM_SETSCROLLINFO: {
            const SCROLLINFO* info = (const SCROLLINFO*)lParam;
            repaint = wParam == 1 && info != nullptr &&
                      (((info->fMask & SIF_PAGE) && info->nPage != si.nPage) ||
                       ((info->fMask & SIF_POS) && info->nPos != si.nPos) ||
                       ((info->fMask & SIF_RANGE) && (info->nMin != si.nMin || info->nMax != si.nMax)) ||
                       ((info->fMask & SIF_TRACKPOS) && info->nTrackPos != si.nTrackPos));
            break;
        }
        default:  // SBM_SETRANGE never repaints
            break;
        }
    }
    // Switching redrawing off and on again would show a hidden bar.
    const BOOL visible = IsWindowVisible();
    // With redrawing off the native control stores the value without painting its own look over
    // the self-drawn bar.
    if (visible) CScrollBar::WindowProc(WM_SETREDRAW, FALSE, 0);
    const LRESULT result = CScrollBar::WindowProc(message, wParam, lParam);
    if (visible && ::IsWindow(m_hWnd)) CScrollBar::WindowProc(WM_SETREDRAW, TRUE, 0);
    if (repaint) Redraw(RDW_INVALIDATE | RDW_UPDATENOW);
    return result;
}

LRESULT CRuzaScrollBar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (!IsSelfDrawn()) return CScrollBar::WindowProc(message, wParam, lParam);
    if (m_hWnd == NULL) return 0;
    switch (message) {
    case SBM_SETPOS:
    case SBM_SETRANGE:
    case SBM_SETRANGEREDRAW:
    case SBM_SETSCROLLINFO:
        return OnSetScrollValue(message, wParam, lParam);
    case SBM_ENABLE_ARROWS: {
        const LRESULT result = CScrollBar::WindowProc(message, wParam, lParam);
        // The state is kept for painting and updated only when the control accepted the change.
        if (result && (UINT)wParam != m_nArrowsState) {
            m_nArrowsState = (UINT)wParam;
            Redraw(RDW_INVALIDATE | RDW_UPDATENOW);
        }
        return result;
    }
    case SBM_GETSCROLLINFO: {
        const LRESULT result = CScrollBar::WindowProc(message, wParam, lParam);
        SCROLLINFO* info = (SCROLLINFO*)lParam;
        // The native control knows nothing of this drag, so the tracked position is filled in
        // here. A parent handling SB_THUMBTRACK thus gets all 32 bits of it, where the message
        // itself carries 16.
        if (result && m_nPressedPart == kPartThumb && info != nullptr && (info->fMask & SIF_TRACKPOS))
            info->nTrackPos = m_nTrackPos;
        return result;
    }
    default:
        return CScrollBar::WindowProc(message, wParam, lParam);
    }
}
