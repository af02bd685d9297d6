/*
 * Handles the non-client area of a CRuzaControlBar: it reserves room around the client area and
 * paints border, background and gripper there. CalcNcSize makes the room; DrawNcArea later clips
 * to the region to be updated, cuts out the client area, and draws the background before the
 * gripper that lies on it. The drawing uses window coordinates, with the window's top left at 0,0.
 * Styles and rectangles are read from the bar at each call, so the bar must outlive this object's
 * use.
 */
#include "ui/toolbars/RuzaControlBarImpl.h"

#include "ui/foundation/RuzaSystemData.h"
#include "ui/toolbars/RuzaControlBar.h"
#include "ui/foundation/RuzaVisualManager.h"

#include <algorithm>

namespace {
constexpr int kNcGripper = 7;
// The update region of WM_NCPAINT that stands for the whole window.
const HRGN kNcWholeWindow = (HRGN)1;

BOOL NcHasGripper(DWORD style) {
    return (style & (CBRS_GRIPPER | CBRS_FLOATING)) == CBRS_GRIPPER;
}
}  // namespace

CRuzaControlBarImpl::CRuzaControlBarImpl(CRuzaControlBar* bar) : m_pBar(bar) {
}

CRuzaControlBarImpl::~CRuzaControlBarImpl() = default;

void CRuzaControlBarImpl::CalcNcSize(NCCALCSIZE_PARAMS* params) {
    CRect deltas(0, 0, 0, 0);
    const BOOL horizontal = m_pBar->IsHorizontal();
    m_pBar->CalcInsideRect(deltas, horizontal);
    const DWORD windowStyle = m_pBar->GetStyle();
    // The offsets have the gripper's room on the left. Taking kNcGripper from both sides moves
    // that room to the right: left 8 and right -1 become 1 and -8, and the client width stays the
    // same.
    if (horizontal && (m_pBar->GetExStyle() & WS_EX_LAYOUTRTL) != 0 && NcHasGripper(windowStyle)) {
        deltas.left -= kNcGripper;
        deltas.right -= kNcGripper;
    }
    RECT& proposed = params->rgrc[0];
    proposed.left += deltas.left;
    proposed.top += deltas.top;
    proposed.right += deltas.right;
    proposed.bottom += deltas.bottom;
}

void CRuzaControlBarImpl::FillBackground(CDC* pDC) {
    if (m_pBar->IsTransparentBorders())
        GetGlobalData().DrawParentBackground(m_pBar, pDC, NULL);
}

// The gripper fills the space between the window's edge and the client area: above it on a
// vertical bar, left of it on a horizontal one, right of it when the layout runs right to left.
// With the window at x 100 and the client at x 109, it spans 0 to 8 in window coordinates. A bar
// in no dock bar gets an empty rectangle, which DrawGripper skips.
void CRuzaControlBarImpl::GetGripperRect(CRect& rect, BOOL clientCoords) {
    if (m_pBar->GetParentDockBar() == NULL) {
        rect.SetRectEmpty();
        return;
    }
    m_pBar->GetWindowRect(rect);
    const CPoint origin = rect.TopLeft();
    CRect client;
    m_pBar->GetClientRect(client);
    m_pBar->ClientToScreen(&client);
    const BOOL horizontal = (m_pBar->GetBarStyle() & CBRS_ORIENT_HORZ) != 0;
    if (!horizontal)
        rect.bottom = std::min(rect.bottom, client.top - 1);
    else if ((m_pBar->GetExStyle() & WS_EX_LAYOUTRTL) != 0)
        rect.left = client.right - 1;
    else
        rect.right = std::min(rect.right, client.left - 1);
    if (clientCoords)
        m_pBar->ScreenToClient(&rect);
    else
        rect.OffsetRect(-origin.x, -origin.y);  // window coordinates, left to right
}

void CRuzaControlBarImpl::SelectUpdateRegion(CDC& dc, HRGN update, const CRect& window) {
    if (update == NULL || update == kNcWholeWindow)
        return;
    // The region belongs to the sender: a copy is moved into window
    // coordinates, leaving the sender's as it was.
    CRgn copy;
    copy.CreateRectRgn(0, 0, 0, 0);
    ::CombineRgn((HRGN)copy.GetSafeHandle(), update, NULL, RGN_COPY);
    copy.OffsetRgn(-window.left, -window.top);
    dc.SelectClipRgn(&copy);
}

void CRuzaControlBarImpl::DrawBorderAndBackground(CDC& dc, CRect window) {
    if (m_pBar->IsTransparentBorders()) {
        FillBackground(&dc);
        return;
    }
    window.OffsetRect(-window.left, -window.top);
    CRuzaVisualManager* look = CRuzaVisualManager::GetInstance();
    look->OnDrawBarBorder(&dc, m_pBar, window);
    dc.IntersectClipRect(window);
    look->OnFillBarBackground(&dc, m_pBar, window, CRect(0, 0, 0, 0), TRUE);
}

void CRuzaControlBarImpl::DrawGripper(CDC& dc) {
    if (!NcHasGripper(m_pBar->GetBarStyle()))
        return;
    CRect gripper;
    GetGripperRect(gripper, FALSE);
    if (gripper.Width() < 1 || gripper.Height() < 1)
        return;
    CRuzaVisualManager::GetInstance()->OnDrawBarGripper(&dc, gripper, (m_pBar->GetBarStyle() & CBRS_ORIENT_HORZ) != 0,
                                                        m_pBar);
}

void CRuzaControlBarImpl::DrawNcArea() {
    CWindowDC dc(m_pBar);
    // The rectangles below run left to right as on the screen, the
    // gripper of a right-to-left bar already on its right: a mirrored DC
    // would turn them over again.
    dc.SetLayout(0);
    CRect window;
    m_pBar->GetWindowRect(window);
    CRect client;
    m_pBar->GetClientRect(client);
    m_pBar->ClientToScreen(&client);
    client.OffsetRect(-window.left, -window.top);

    const MSG* message = CWnd::GetCurrentMessage();
    // Only WM_NCPAINT carries a region in wParam; during any other message the whole window is
    // taken.
    const HRGN update = message != NULL && message->message == WM_NCPAINT ? (HRGN)message->wParam : kNcWholeWindow;
    SelectUpdateRegion(dc, update, window);
    // Without this the background fill would paint over the client area.
    dc.ExcludeClipRect(client);

    DrawBorderAndBackground(dc, window);
    DrawGripper(dc);
    dc.SelectClipRgn(NULL);
}
