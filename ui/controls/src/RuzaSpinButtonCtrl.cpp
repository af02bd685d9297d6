/*
 * Paints a spin button through the visual manager while the native up-down control keeps doing the
 * counting. The mouse handlers note in four flags which half is pressed or hot and pass the
 * message on with Default(), so value changes and notifications stay the control's own. Both
 * OnPaint, by way of a memory DC, and OnPrintClient, straight to the given DC, end in OnDraw,
 * which has GetDrawState turn the flags into state bits. Two registered messages set the glass and
 * style flags that OnDraw reads.
 */
#include "ui/controls/RuzaSpinButtonCtrl.h"

#include "ui/foundation/RuzaWindowGuard.h"
#include "ui/foundation/RuzaDrawManager.h"
#include "ui/foundation/RuzaMemDC.h"
#include "ui/foundation/RuzaSystemData.h"
#include "ui/foundation/RuzaToolBarImages.h"
#include "ui/foundation/RuzaTrackMouseLeave.h"
#include "ui/foundation/RuzaAppWorkspace.h"
#include "ui/foundation/RuzaDrawOnGlass.h"
#include "ui/foundation/RuzaVisualManager.h"

IMPLEMENT_DYNAMIC(CRuzaSpinButtonCtrl, CSpinButtonCtrl)

BEGIN_MESSAGE_MAP(CRuzaSpinButtonCtrl, CSpinButtonCtrl)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_CANCELMODE()
    ON_WM_MOUSEMOVE()
    ON_MESSAGE(WM_MOUSELEAVE, &CRuzaSpinButtonCtrl::OnMouseLeave)
    ON_WM_PRINTCLIENT()
    ON_REGISTERED_MESSAGE(RUZA_ONSETCONTROLAERO, &CRuzaSpinButtonCtrl::OnSetControlAero)
    ON_REGISTERED_MESSAGE(RUZA_ONSETCONTROLVMMODE, &CRuzaSpinButtonCtrl::OnSetControlVMMode)
END_MESSAGE_MAP()

// The client area splits at its integer middle; the middle row (column)
// belongs to the second half, as the point-in-rectangle rule gives.
CRuzaSpinButtonCtrl::Half CRuzaSpinButtonCtrl::HitTest(CPoint point) const {
    CRect client;
    GetClientRect(client);
    CRect first = client, second = client;
    if ((GetStyle() & UDS_HORZ) != 0) {
        // In a horizontal control 40 pixels wide, mid is 20: x = 19 gives Second and x = 20 gives
        // First.
        const int mid = (client.left + client.right) / 2;
        first.left = mid;  // the right button counts up
        second.right = mid;
    } else {
        const int mid = (client.top + client.bottom) / 2;
        first.bottom = mid;
        second.top = mid;
    }
    if (first.PtInRect(point)) return Half::First;
    if (second.PtInRect(point)) return Half::Second;
    // Reached for points outside the client area, as when a drag with the mouse captured goes past
    // the edge. The callers then clear the flags of both halves.
    return Half::None;
}

// The bits combine: with the button held down over the first half, a mouse move leaves
// kSpinFirstPressed and kSpinFirstHot both set. The handle is tested first because IsWindowEnabled
// needs a window.
int CRuzaSpinButtonCtrl::GetDrawState() const {
    int state = 0;
    if (m_bIsButtonPressedUp) state |= kSpinFirstPressed;
    if (m_bIsButtonPressedDown) state |= kSpinSecondPressed;
    if (m_bIsButtonHighlightedUp) state |= kSpinFirstHot;
    if (m_bIsButtonHighlightedDown) state |= kSpinSecondHot;
    if (GetSafeHwnd() != NULL && !IsWindowEnabled()) state |= kSpinDisabled;
    return state;
}

void CRuzaSpinButtonCtrl::OnDraw(CDC* pDC) {
    CRect rect;
    GetClientRect(rect);
    const DWORD style = GetStyle();
    const BOOL onGlass = m_bOnGlass || CRuzaToolBarImages::IsDrawOnGlass();
    CRuzaVisualManager* vm = CRuzaVisualManager::GetInstance();

    // Border: an attached spin shares the frame of its buddy.
    if (GetBuddy() != NULL && (onGlass || m_bVisualManagerStyle) && (style & (UDS_ALIGNRIGHT | UDS_ALIGNLEFT)) != 0) {
        // The border gets the full client rectangle, and the background and buttons keep to the
        // area one pixel inside it, so the fill below does not paint over the frame.
        const CRect border = rect;
        rect.DeflateRect(1, 1);
        if (!border.IsRectEmpty()) vm->OnDrawControlBorder(pDC, border, this, onGlass);
    }

    // Background.
    if (onGlass) {
        // On glass the fill goes through the draw manager instead of plain FillRect, because GDI
        // leaves the alpha channel of a glass surface unset. kNoColor leaves out the outline.
        CRuzaDrawManager dm(*pDC);
        dm.DrawRect(rect, GetGlobalData().colorWindow, kNoColor);
    } else {
        ::FillRect(pDC->GetSafeHdc(), rect, GetGlobalData().hbrWindow);
    }

    // Buttons.
    CRuzaDrawOnGlass glass(m_bOnGlass || CRuzaToolBarImages::IsDrawOnGlass());
    // Must stay in the scope of the glass object declared above, which lasts until the function
    // returns.
    vm->OnDrawSpinButtons(pDC, rect, GetDrawState(), (style & UDS_HORZ) != 0, this);
}

void CRuzaSpinButtonCtrl::OnPaint() {
    CPaintDC dc(this);
    // OnDraw fills the background and then draws over it; doing this in memory and copying once
    // keeps the steps from showing as flicker.
    CRuzaMemDC memDC(dc, this);
    OnDraw(&memDC.GetDC());
}

BOOL CRuzaSpinButtonCtrl::OnEraseBkgnd(CDC*) {
    return TRUE;  // the painting covers every pixel
}

void CRuzaSpinButtonCtrl::Redraw() {
    // RDW_UPDATENOW paints before the call returns, so a hot or pressed change shows at once
    // instead of waiting for the queue to run empty.
    RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

void CRuzaSpinButtonCtrl::ClearButtonStates() {
    m_bIsButtonPressedUp = m_bIsButtonPressedDown = FALSE;
    m_bIsButtonHighlightedUp = m_bIsButtonHighlightedDown = FALSE;
}

void CRuzaSpinButtonCtrl::OnLButtonDown(UINT, CPoint point) {
    const Half half = HitTest(point);
    // Both flags are assigned, so a press on one half also clears a stale press on the other. They
    // are set before Default() so that painting during the control's own handling already shows
    // the press.
    m_bIsButtonPressedUp = half == Half::First;
    m_bIsButtonPressedDown = half == Half::Second;
    Default();
}

void CRuzaSpinButtonCtrl::OnLButtonUp(UINT, CPoint) {
    // Clears the hot flags as well as the pressed ones; the next mouse move sets the hot half
    // again if the mouse is still over the control.
    ClearButtonStates();
    Default();
}

void CRuzaSpinButtonCtrl::OnCancelMode() {
    Default();
    ClearButtonStates();
}

// Dragging with the button down presses whichever half is under the mouse,
// so a drag off a button releases it and a drag back presses it again.
void CRuzaSpinButtonCtrl::OnMouseMove(UINT nFlags, CPoint point) {
    // The old hot flags are kept so that the control repaints only when the mouse crosses into
    // another half, not on every move.
    const BOOL wasHotUp = m_bIsButtonHighlightedUp;
    const BOOL wasHotDown = m_bIsButtonHighlightedDown;
    const Half half = HitTest(point);
    m_bIsButtonHighlightedUp = half == Half::First;
    m_bIsButtonHighlightedDown = half == Half::Second;
    if ((nFlags & MK_LBUTTON) != 0) {
        m_bIsButtonPressedUp = m_bIsButtonHighlightedUp;
        m_bIsButtonPressedDown = m_bIsButtonHighlightedDown;
    }
    // A handler in the parent may destroy this control during Default(). The guard tells whether
    // it is still there, and no member may be touched before that is known.
    CRuzaWindowGuard guard(this);  // the parent hears of the move
    Default();
    if (!guard.IsAlive()) return;
    if (wasHotUp != m_bIsButtonHighlightedUp || wasHotDown != m_bIsButtonHighlightedDown) Redraw();
    TrackMouseLeaveOnce(m_hWnd, m_bTracked);
}

// Leaving clears only the hot halves; a press lasts until the button is
// released or the mode cancelled.
LRESULT CRuzaSpinButtonCtrl::OnMouseLeave(WPARAM, LPARAM) {
    // Windows ends leave tracking once it has sent WM_MOUSELEAVE. Dropping the flag lets the next
    // mouse move ask for it again.
    m_bTracked = FALSE;
    if (m_bIsButtonPressedUp || m_bIsButtonPressedDown || m_bIsButtonHighlightedUp || m_bIsButtonHighlightedDown) {
        m_bIsButtonHighlightedUp = m_bIsButtonHighlightedDown = FALSE;
        Redraw();
    }
    return 0;
}

LRESULT CRuzaSpinButtonCtrl::OnPrintClient(CDC* pDC, UINT nFlags) {
    // Draws only when the caller asks for the client area, and without a memory DC, since the
    // target is the caller's own.
    if ((nFlags & PRF_CLIENT) != 0) OnDraw(pDC);
    return 0;
}

LRESULT CRuzaSpinButtonCtrl::OnSetControlAero(WPARAM wParam, LPARAM) {
    // Only stores the flag; OnDraw picks it up at the next paint.
    m_bOnGlass = (BOOL)wParam;
    return 0;
}

LRESULT CRuzaSpinButtonCtrl::OnSetControlVMMode(WPARAM wParam, LPARAM) {
    m_bVisualManagerStyle = (BOOL)wParam;
    return 0;
}
