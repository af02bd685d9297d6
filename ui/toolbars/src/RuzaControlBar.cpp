/*
 * Implements a control bar that can be docked, floated, tabbed or auto-hidden: its borders,
 * sizing, drag state and position menu. Sizing works with two rectangles, the real window and
 * m_rectVirtual, which holds the bar's layout size in parent client coordinates. EnterDragMode
 * begins a drag and takes the mouse capture, and Escape, WM_CANCELMODE and StopDragging all finish
 * it through EndDrag. A context-menu request goes through OnContextMenu to OnShowPositionMenu,
 * which builds the menu, waits for a choice and carries it out. Window guards are used around
 * floating and menus, since either can end with the bar destroyed.
 */
#include "ui/toolbars/RuzaControlBar.h"

#include "afx/menu.h"
#include "core/overrides.h"
#include "res/ruza_bars.h"
#include "ui/foundation/RuzaGlobalUtils.h"
#include "ui/foundation/RuzaSystemData.h"
#include "ui/foundation/RuzaWindowGuard.h"
#include "ui/toolbars/RuzaBaseTabWnd.h"
#include "ui/toolbars/RuzaContextMenuManager.h"
#include "ui/toolbars/RuzaDockPlaces.h"
#include "ui/toolbars/RuzaPopupMenu.h"
#include "ui/toolbars/RuzaToolBar.h"
#include "ui/toolbars/RuzaFrameSite.h"

#include <algorithm>
#include <cmath>

IMPLEMENT_DYNCREATE(CRuzaControlBar, CRuzaBaseControlBar)

BEGIN_MESSAGE_MAP(CRuzaControlBar, CRuzaBaseControlBar)
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_NCDESTROY()
    ON_WM_CONTEXTMENU()
    ON_WM_CANCELMODE()
    ON_WM_CHAR()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

BOOL CRuzaControlBar::m_bRemoveUnavailableMenuItems = FALSE;

namespace {

// The gripper's width beside (or height above) the client area.
constexpr int kControlBarGripper = 7;

// The commands of the position menu.
enum : UINT {
    // Negative values cast to UINT, so -102 becomes 4294967194. TrackPopupMenu returns a UINT, so
    // the switch in OnShowPositionMenu compares like with like.
    kPositionFloating = (UINT)-102,
    kPositionDocking = (UINT)-103,
    kPositionAutoHide = (UINT)-104,
    kPositionHide = (UINT)-105,
    kPositionTabbed = (UINT)-106,
};

BOOL ControlBarHasGripper(DWORD barStyle) {
    // Both bits are masked and compared with the gripper bit alone, so a bar that has the gripper
    // style but is floating gives FALSE.
    return (barStyle & (CBRS_GRIPPER | CBRS_FLOATING)) == CBRS_GRIPPER;
}

}  // namespace

CRuzaControlBar::CRuzaControlBar()
    : m_bBarFlag1(TRUE),
      m_bBarFlag2(TRUE),
      m_bBarFlag3(TRUE),
      m_cxLeftBorder(6),
      m_cxRightBorder(6),
      m_cyTopBorder(2),
      m_cyBottomBorder(2),
      m_bTransparentBorders(FALSE),
      m_nMRUWidth(32767),
      m_bDragging(0),
      m_nID(0),
      m_ptClientHotSpot(0, 0),
      m_bCancelNextButtonUp(0),
      m_bDragMode(FALSE),
      m_pMiniFrameRTC(NULL),
      m_hwndMiniFrameToBeClosed(NULL),
      m_bExclusiveRow(FALSE),
      m_nPinState(0),
      m_sizeMin(1, 1),
      m_recentDockInfo(this),
      m_bRecentFloatingState(FALSE),
      m_bForwardedMouseDown(FALSE),
      m_bDragStarted(FALSE),
      m_bOnGlass(FALSE) {
}

CRuzaControlBar::~CRuzaControlBar() = default;

BOOL CRuzaControlBar::CanBeTabbedDocument() const {
    // An auto-hidden bar is refused at once. Otherwise the frame it docks in decides, and a bar
    // without such a frame gets FALSE.
    if (IsAutoHideMode())
        return FALSE;
    CRuzaFrameSite* site = CRuzaFrameSite::Of(GetDockSiteFrameWnd());
    return site != NULL && site->SiteAllowsTabbedDocuments();
}

BOOL CRuzaControlBar::Create(LPCTSTR className, DWORD style, const RECT& rect, CWnd* parent, UINT id,
                             DWORD controlBarStyle, CCreateContext* context) {
    return CreateEx(0, className, style, rect, parent, id, controlBarStyle, context);
}

BOOL CRuzaControlBar::CreateEx(DWORD exStyle, LPCTSTR className, DWORD style, const RECT& rect, CWnd* parent,
                               UINT id, DWORD controlBarStyle, CCreateContext* context) {
    // A NULL class name selects a default class, registered here under the control bar's own name.
    CString cls = className != NULL ? CString(className) : GetGlobalData().RegisterWindowClass(_T("RuzaControlBar"));
    // Stored before the window exists, because messages sent during creation can already reach
    // handlers that read it.
    m_nID = id;
    if (!CRuzaBaseControlBar::CreateEx(exStyle, cls, NULL, style | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, rect, parent, id,
                                       controlBarStyle, context))
        return FALSE;
    // The rectangle comes in parent client coordinates, and the recent positions are kept in
    // screen coordinates, so it is converted first.
    CRect screen = rect;
    if (parent != NULL)
        parent->ClientToScreen(&screen);
    // Only an empty entry is filled, so a docked rectangle that was set before creation survives.
    if (m_recentDockInfo.GetInfo(FALSE).m_rectDockedRect.IsRectEmpty())
        m_recentDockInfo.GetInfo(FALSE).m_rectDockedRect = screen;
    if (m_recentDockInfo.GetInfo(TRUE).m_rectDockedRect.IsRectEmpty())
        m_recentDockInfo.GetInfo(TRUE).m_rectDockedRect = screen;
    // An empty rectangle is no use as a place to float to, so the earlier floating rectangle is
    // kept in that case.
    if (!screen.IsRectEmpty())
        m_recentDockInfo.SetRecentFloatingRect(screen);
    SetOwner(parent);
    // Has to follow the base CreateEx, since without a window handle UpdateVirtualRect returns and
    // leaves the rectangle as it was.
    UpdateVirtualRect();
    // Both the bar's own answer and the creation style must allow floating before the drag outline
    // is set up.
    if (CanFloat() && (controlBarStyle & RUZA_BAR_CAN_FLOAT) != 0)
        m_dragFrameImpl.Init(this);
    return TRUE;
}

// ---------------------------------------------------------------- sizes and borders

void CRuzaControlBar::SetBorders(int left, int top, int right, int bottom, BOOL transparent) {
    m_cxLeftBorder = left;
    m_cyTopBorder = top;
    m_cxRightBorder = right;
    m_cyBottomBorder = bottom;
    m_bTransparentBorders = transparent;
}

// The RECT carries four border thicknesses, not an area, so its right and bottom are widths rather
// than coordinates.
void CRuzaControlBar::SetBordersRect(const RECT& borders, BOOL transparent) {
    SetBorders(borders.left, borders.top, borders.right, borders.bottom, transparent);
}

void CRuzaControlBar::CalcInsideRect(CRect& rect, BOOL horizontal) const {
    const DWORD style = GetBarStyle();
    // The one-pixel edges count only while the bar is neither floating nor tabbed.
    if (!IsFloating() && !IsTabbed()) {
        if (style & CBRS_BORDER_LEFT) rect.left++;
        if (style & CBRS_BORDER_TOP) rect.top++;
        if (style & CBRS_BORDER_RIGHT) rect.right--;
        if (style & CBRS_BORDER_BOTTOM) rect.bottom--;
    }
    const BOOL gripper = ControlBarHasGripper(style);
    // With the constructor's borders, a gripper and no edge styles, a horizontal bar of 100 by 30
    // keeps 81 by 26 inside: 100 - 6 - 6 - 7 and 30 - 2 - 2. A vertical bar of 30 by 100 keeps 26
    // by 81.
    if (horizontal) {
        rect.left += m_cxLeftBorder;
        rect.top += m_cyTopBorder;
        rect.right -= m_cxRightBorder;
        rect.bottom -= m_cyBottomBorder;
        if (gripper) {
            // In a right-to-left layout the gripper's room is taken from the right edge. The
            // handle is tested first because the extended style can be read only from an existing
            // window.
            const BOOL rtl = m_hWnd != NULL && (GetExStyle() & WS_EX_LAYOUTRTL) != 0;
            (rtl ? rect.right : rect.left) += rtl ? -kControlBarGripper : kControlBarGripper;
        }
        return;
    }
    // The borders turn with the bar.
    rect.left += m_cyTopBorder;
    rect.top += m_cxLeftBorder;
    rect.right -= m_cyBottomBorder;
    rect.bottom -= m_cxRightBorder;
    if (gripper)
        rect.top += kControlBarGripper;
}

int CRuzaControlBar::GetAvailableExpandSize() const {
    if (m_hWnd == NULL)
        return 0;
    CRect window;
    GetWindowRect(window);
    const int available = IsHorizontal() ? m_rectVirtual.Width() - window.Width()
                                         : m_rectVirtual.Height() - window.Height();
    // A window already larger than its virtual rectangle has no room to grow, so the result is
    // held at 0 instead of going negative.
    return std::max(0, available);
}

int CRuzaControlBar::GetAvailableShrinkSize() const {
    if (m_hWnd == NULL)
        return 0;
    CRect window;
    GetWindowRect(window);
    CSize minimum;
    GetMinSize(minimum);
    return IsHorizontal() ? window.Width() - minimum.cx : window.Height() - minimum.cy;
}

void CRuzaControlBar::UpdateVirtualRect() {
    if (m_hWnd == NULL)
        return;
    // The position comes from the real window, but the size is replaced below by what
    // CalcFixedLayout asks for. A bar squeezed to 120 with a layout width of 200 thus keeps 200
    // here, and GetAvailableExpandSize reports 80.
    GetWindowRect(m_rectVirtual);
    if (CWnd* parent = GetParent())
        parent->ScreenToClient(m_rectVirtual);
    const CSize size = CalcFixedLayout(FALSE, IsHorizontal());
    m_rectVirtual.right = m_rectVirtual.left + size.cx;
    m_rectVirtual.bottom = m_rectVirtual.top + size.cy;
}

void CRuzaControlBar::OffsetVirtualRect(int dx, int dy) {
    CWnd* parent = GetParent();
    // Under a mirrored parent, x grows the other way, so the horizontal step changes sign. Only
    // horizontal bars are treated so.
    if (IsHorizontal() && parent != NULL && (parent->GetExStyle() & WS_EX_LAYOUTRTL) != 0)
        dx = -dx;
    m_rectVirtual.OffsetRect(dx, dy);
}

void CRuzaControlBar::SetVirtualRectSize(int cx, int cy) {
    m_rectVirtual.right = m_rectVirtual.left + cx;
    m_rectVirtual.bottom = m_rectVirtual.top + cy;
}

// Tells how much the window would grow or shrink if given this rectangle, after raising it to the
// minimum size. With a minimum width of 50, a request of 30 and a window of 80, the width delta is
// 50 - 80 = -30. Only sizes are compared, so the position of the rectangle has no effect.
CSize CRuzaControlBar::CalcRectDelta(int left, int top, int right, int bottom) const {
    CSize minimum;
    GetMinSize(minimum);
    CRect rect(left, top, right, bottom);
    if (rect.Width() < minimum.cx) rect.right = rect.left + minimum.cx;
    if (rect.Height() < minimum.cy) rect.bottom = rect.top + minimum.cy;
    CRect window;
    if (m_hWnd != NULL)
        GetWindowRect(window);
    return CSize(rect.Width() - window.Width(), rect.Height() - window.Height());
}

CSize CRuzaControlBar::MoveByAlignment(CRect requested, BOOL ignoreMinSize) {
    CRect window;
    GetWindowRect(window);
    // The requested rectangle is in parent client coordinates, so the window's must be too before
    // their edges can be compared.
    if (CWnd* parent = GetParent())
        parent->ScreenToClient(window);
    if (!ignoreMinSize) {
        CSize minimum;
        GetMinSize(minimum);
        // Suppose the window spans 100 to 200, the minimum is 50 and 170 to 200 is requested. Only
        // the left edge moved, so the right one stays at 200, the left becomes 150 and the
        // returned width change is -50.
        if (requested.Width() < minimum.cx) {
            // The edge that did not move stays.
            if (requested.left != window.left && requested.right == window.right)
                requested.left = requested.right - minimum.cx;
            else
                requested.right = requested.left + minimum.cx;
        }
        if (requested.Height() < minimum.cy) {
            if (requested.top != window.top && requested.bottom == window.bottom)
                requested.top = requested.bottom - minimum.cy;
            else
                requested.bottom = requested.top + minimum.cy;
        }
    }
    CRuzaBaseControlBar::MoveWindow(requested, TRUE);
    // Our choice: new minus old size in every case, clamped or not.
    return CSize(requested.Width() - window.Width(), requested.Height() - window.Height());
}

int CRuzaControlBar::StretchControlBar(int delta, BOOL /*vertical*/) {
    // Growth stops at the virtual rectangle: with a virtual width of 200 and a window of 150, a
    // delta of 80 is cut to 50. The caller gets back the amount really applied and should go on
    // with that, not with what it asked for.
    if (delta > 0)
        delta = std::min(delta, GetAvailableExpandSize());
    else
        delta = -std::min(-delta, GetAvailableShrinkSize());
    // Called even when the limited delta is 0, whereas OnAfterStretch follows only an actual move.
    OnBeforeStretch(delta);
    if (delta == 0)
        return 0;
    CRect window;
    GetWindowRect(window);
    if (CWnd* parent = GetParent())
        parent->ScreenToClient(window);
    (IsHorizontal() ? window.right : window.bottom) += delta;
    CRuzaBaseControlBar::MoveWindow(window, TRUE);
    OnAfterStretch(delta);
    return delta;
}

BOOL CRuzaControlBar::MoveAlongRow(DWORD alignment, int offset) {
    CRect window;
    GetWindowRect(window);
    if (CWnd* parent = GetParent())
        parent->ScreenToClient(window);
    const BOOL alongX = (alignment & (CBRS_ALIGN_LEFT | CBRS_ALIGN_RIGHT)) != 0;
    const CPoint by = alongX ? CPoint(offset, 0) : CPoint(0, offset);
    window.OffsetRect(by);
    m_rectVirtual.OffsetRect(by);
    SetWindowPos(NULL, window.left, window.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    return TRUE;
}

// The source must not be NULL, as it is dereferenced without a check. The window itself is not
// moved or resized here.
void CRuzaControlBar::CopyControlBarState(CRuzaControlBar* source) {
    CopyState(source);
    m_bBarFlag1 = source->m_bBarFlag1;
    m_bBarFlag2 = source->m_bBarFlag2;
    m_bBarFlag3 = source->m_bBarFlag3;
    // Takes the minimum that the source reports through GetMinSize, which becomes the stored
    // minimum of this bar.
    source->GetMinSize(m_sizeMin);
    m_recentDockInfo = source->m_recentDockInfo;
    m_bFirstInGroup = source->m_bFirstInGroup;
    m_bLastInGroup = source->m_bLastInGroup;
    m_bActiveInGroup = source->m_bActiveInGroup;
    SetBorders(source->m_cxLeftBorder, source->m_cyTopBorder, source->m_cxRightBorder, source->m_cyBottomBorder,
               source->m_bTransparentBorders);
}

void CRuzaControlBar::GetBarName(CString& name) const {
    // Without a window the caller's string is left as it was, not emptied.
    if (m_hWnd != NULL)
        GetWindowText(name);
}

BOOL CRuzaControlBar::GetTooltipText(int id, CString& text) {
    // Emptied first so that a string missing from the resources leaves no old text behind.
    text.Empty();
    return text.LoadString((UINT)id);
}

// ---------------------------------------------------------------- docking decisions

BOOL CRuzaControlBar::IsNearDockBar(CPoint point, const CRect& rectDock, const CRect& rectWindow, int sensitivity) {
    if (rectDock.PtInRect(point))
        return TRUE;
    // The part of the bar beyond the grab point scales the gap, in floating
    // point; a bar without width or height has no part to scale by (the
    // division would be by zero): it docks only with the cursor inside.
    const double width = rectWindow.Width();
    const double height = rectWindow.Height();
    double limit = 0;
    double distance = 0;
    if (point.x < rectDock.left) {
        if (width <= 0) return FALSE;
        // Take a bar from 100 to 300 and a sensitivity of 20. Grabbed at x 150, with the dock at
        // 160, the limit is 150 / 200 * 20 = 15 and the gap of 10 docks. Grabbed at 280, with the
        // dock at 290, the limit is only 2 and the same gap does not.
        limit = (rectWindow.right - point.x) / width * sensitivity;
        distance = rectDock.left - point.x;
    } else if (point.x >= rectDock.right) {
        // PtInRect leaves out the right and bottom edges, so a cursor exactly on rectDock.right
        // comes here with a distance of 0.
        if (width <= 0) return FALSE;
        limit = (point.x - rectWindow.left) / width * sensitivity;
        distance = point.x - rectDock.right;
    } else if (point.y < rectDock.top) {
        if (height <= 0) return FALSE;
        limit = (rectWindow.bottom - point.y) / height * sensitivity;
        distance = rectDock.top - point.y;
    } else if (point.y >= rectDock.bottom) {
        if (height <= 0) return FALSE;
        limit = (point.y - rectWindow.top) / height * sensitivity;
        distance = point.y - rectDock.bottom;
    } else {
        return FALSE;
    }
    return distance <= limit;
}

// ---------------------------------------------------------------- geometry helpers

void CRuzaControlBar::GetVirtualRect(CRect& rect) const {
    // The member is in parent client coordinates, but callers get screen coordinates, provided the
    // bar has a parent.
    rect = m_rectVirtual;
    if (CWnd* parent = GetParent())
        parent->ClientToScreen(rect);
}

void CRuzaControlBar::OffsetByAlignment(DWORD alignment, int delta) {
    CRect window;
    GetWindowRect(window);
    if (CWnd* parent = GetParent())
        parent->ScreenToClient(window);
    const BOOL acrossX = (alignment & (CBRS_ALIGN_LEFT | CBRS_ALIGN_RIGHT)) != 0;
    window.OffsetRect(acrossX ? delta : 0, acrossX ? 0 : delta);
    // The virtual rectangle takes the same step as the window. If only one moved, later layout
    // would start from a position the bar no longer has.
    m_rectVirtual.OffsetRect(acrossX ? delta : 0, acrossX ? 0 : delta);
    SetWindowPos(NULL, window.left, window.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// ---------------------------------------------------------------- docking

void CRuzaControlBar::OnRTLChanged(BOOL isRTL) {
    // The direction goes into the shared global data, so it reaches further than this one bar.
    GetGlobalData().isRTL = isRTL ? WS_EX_LAYOUTRTL : 0;
    // Only a horizontal bar inside a dock bar is put back, at its virtual position and size.
    if (m_pParentDockBar != NULL && IsHorizontal())
        SetWindowPos(NULL, m_rectVirtual.left, m_rectVirtual.top, m_rectVirtual.Width(), m_rectVirtual.Height(),
                     SWP_NOZORDER);
}

// ---------------------------------------------------------------- dragging

void CRuzaControlBar::EnterDragMode(BOOL changeHotPoint) {
    // This and the hot spot are refreshed even when the test below finds that no drag can start.
    UpdateVirtualRect();
    CPoint cursor;
    ::GetCursorPos(&cursor);
    if (changeHotPoint) {
        // The hot spot is turned into client coordinates, while cursor stays in screen coordinates
        // for the drag outline further down.
        m_ptClientHotSpot = cursor;
        ScreenToClient(&m_ptClientHotSpot);
    }
    // A second call during a drag must not restart it, and a bar that is not docked does not start
    // one here.
    if (m_bDragging || !IsDocked())
        return;
    // With the capture, mouse messages keep coming to the bar after the cursor has left it.
    // EndDrag gives it back.
    SetCapture();
    m_bDragging = TRUE;
    // The outline starts over the bar, at the cursor of the button-down.
    if ((GetDockingMode() & 2) != 0)
        m_dragFrameImpl.StartDrawDragFrame();
    m_dragFrameImpl.SetHotPoint(cursor);
    SetDragMode(TRUE);
    GetWindowRect(m_rectDrag);
}

void CRuzaControlBar::EndDrag(BOOL destroyLeftBehind) {
    // Another window may have taken the capture in the meantime, and that one must not lose it
    // here.
    if (::GetCapture() == m_hWnd)
        ::ReleaseCapture();
    m_bDragging = FALSE;
    SetDragMode(FALSE);
    if (destroyLeftBehind && m_hwndMiniFrameToBeClosed != NULL) {
        HWND leftBehind = m_hwndMiniFrameToBeClosed;
        // Cleared before the window is destroyed, so a nested call to EndDrag during destruction
        // finds nothing left to destroy.
        m_hwndMiniFrameToBeClosed = NULL;
        // The handle may have outlived its window, so it is tested before use.
        if (::IsWindow(leftBehind))
            ::DestroyWindow(leftBehind);
    }
}

void CRuzaControlBar::StopDragging() {
    // Set whether or not a drag is running. The dock position is then stored before EndDrag can
    // destroy the mini frame left behind.
    m_bCancelNextButtonUp = TRUE;
    StoreRecentDockInfo();
    if (m_bDragging)
        EndDrag(TRUE);
}

void CRuzaControlBar::OnLButtonDblClk(UINT flags, CPoint point) {
    // A drag begun by the first click of the pair has to be over before the bar floats.
    StopDragging();
    if (!CanFloat())
        return;
    // Floating changes the bar's parent and can destroy the bar, so the base handler runs only if
    // the window is still there.
    const CRuzaWindowGuard guard(this);
    FloatControlBar(m_recentDockInfo.GetRecentFloatingRect(), RUZA_DM_DBLCLICK, TRUE);
    if (guard.IsAlive())
        CRuzaBaseControlBar::OnLButtonDblClk(flags, point);
}

void CRuzaControlBar::OnCancelMode() {
    CRuzaBaseControlBar::OnCancelMode();
    // Cancelling is harmless when no drag runs. Otherwise the outline goes first, then the capture
    // and the drag flags.
    if (!m_bDragging)
        return;
    if ((GetDockingMode() & 2) != 0)
        m_dragFrameImpl.EndDrawDragFrame(TRUE);
    EndDrag(TRUE);
}

void CRuzaControlBar::OnChar(UINT ch, UINT repeat, UINT flags) {
    constexpr UINT kEscape = 27;
    // Escape abandons a running drag in the same way as OnCancelMode. The character goes on to the
    // base class in either case.
    if (ch == kEscape && m_bDragging) {
        if ((GetDockingMode() & 2) != 0)
            m_dragFrameImpl.EndDrawDragFrame(TRUE);
        EndDrag(TRUE);
    }
    CRuzaBaseControlBar::OnChar(ch, repeat, flags);
}

// ---------------------------------------------------------------- the position menu

void CRuzaControlBar::RemoveOrDisableMenuItem(CMenu* menu, UINT id) {
    // One static flag chooses between deleting and greying for all bars. After a delete, further
    // calls for the same id find no item and change nothing, so PreparePositionMenu may rule out
    // an item more than once.
    if (m_bRemoveUnavailableMenuItems)
        menu->DeleteMenu(id, MF_BYCOMMAND);
    else
        menu->EnableMenuItem(id, MF_BYCOMMAND | MF_GRAYED);
}

void CRuzaControlBar::PreparePositionMenu(CMenu& menu, BOOL floatingFrame) {
    const struct {
        UINT id;
        UINT text;
    } items[] = {{kPositionFloating, IDS_RUZA_FLOATING},
                 {kPositionDocking, IDS_RUZA_DOCKING},
                 {kPositionTabbed, IDS_RUZA_TABBED_DOCUMENT},
                 {kPositionAutoHide, IDS_RUZA_AUTOHIDE},
                 {kPositionHide, IDS_RUZA_HIDE}};
    // All five items are added before any is ruled out, because the calls below find them by
    // command id.
    for (const auto& item : items) {
        CString text;
        text.LoadString(item.text);
        menu.AppendMenu(MF_STRING, item.id, text);
    }
    const BOOL mdiTabbed = IsMDITabbed();
    if (!CanFloat())
        RemoveOrDisableMenuItem(&menu, kPositionFloating);
    // A bar in a floating frame cannot go straight to auto-hide, so the item is ruled out there
    // even when CanAutoHide agrees.
    if (!CanAutoHide() || floatingFrame)
        RemoveOrDisableMenuItem(&menu, kPositionAutoHide);
    // Floating, docking and hiding are closed to an auto-hidden bar. CanBeTabbedDocument refuses
    // in this state too, so at most the checked auto-hide item, which switches the state off,
    // stays usable.
    if (IsAutoHideMode()) {
        RemoveOrDisableMenuItem(&menu, kPositionFloating);
        RemoveOrDisableMenuItem(&menu, kPositionDocking);
        RemoveOrDisableMenuItem(&menu, kPositionHide);
        menu.CheckMenuItem(kPositionAutoHide, MF_BYCOMMAND | MF_CHECKED);
    }
    if (!CanBeTabbedDocument())
        RemoveOrDisableMenuItem(&menu, kPositionTabbed);
    if (mdiTabbed) {
        RemoveOrDisableMenuItem(&menu, kPositionFloating);
        RemoveOrDisableMenuItem(&menu, kPositionDocking);
        menu.CheckMenuItem(kPositionTabbed, MF_BYCOMMAND | MF_CHECKED);
    }
    // The check mark shows the present state. Docking is the fallback, checked only when the bar
    // is not floating, auto-hidden or shown as a document.
    if (floatingFrame)
        menu.CheckMenuItem(kPositionFloating, MF_BYCOMMAND | MF_CHECKED);
    else if (!IsAutoHideMode() && !mdiTabbed)
        menu.CheckMenuItem(kPositionDocking, MF_BYCOMMAND | MF_CHECKED);
    // A bar with no enabled side has nowhere to dock, whatever its present state.
    if ((GetEnabledAlignment() & CBRS_ALIGN_ANY) == 0)
        RemoveOrDisableMenuItem(&menu, kPositionDocking);
    if (!CanBeClosed())
        RemoveOrDisableMenuItem(&menu, kPositionHide);
}

// The tab window holding this bar lets its active tab go, when that tab can
// go; a tabbed bar left without a visible tab hides. FALSE when nothing was
// detached.
BOOL CRuzaControlBar::DetachActiveTab() {
    HWND tabHwnd = NULL;
    CRuzaBaseTabWnd* tabs = IsTabbed() ? GetParentTabWnd(tabHwnd) : NULL;
    if (tabs == NULL)
        return FALSE;
    const int active = tabs->GetActiveTab();
    // No active tab gives a negative index, which must not reach IsTabDetachable.
    if (active < 0 || !tabs->IsTabDetachable(active))
        return FALSE;
    // The parent is looked up before DetachTab, which can destroy the tab window, and both are
    // guarded for the check afterwards. It is NULL when the parent is not a control bar.
    auto* host = DYNAMIC_DOWNCAST(CRuzaBaseControlBar, tabs->GetParent());
    const CRuzaWindowGuard tabsGuard(tabs);
    const CRuzaWindowGuard hostGuard(host);
    if (!tabs->DetachTab(RUZA_DM_PLAIN, active, FALSE))
        return FALSE;
    // The guards have to come before GetVisibleTabsNum, which would otherwise be called on a
    // destroyed tab window.
    if (host != NULL && hostGuard.IsAlive() && tabsGuard.IsAlive() && tabs->GetVisibleTabsNum() == 0)
        host->ShowControlBar(FALSE, FALSE, FALSE);
    return TRUE;
}

BOOL CRuzaControlBar::OnShowPositionMenu(CPoint point) {
    CRuzaContextMenuManager* manager = GetContextMenuManager();
    CRuzaFloatFrame* miniFrame = GetParentMiniFrame();
    if (manager == NULL)
        return FALSE;  // kept: no position menu without a context-menu manager
    // With no side to dock on, no floating and no auto-hide there is nothing to offer. As in
    // PreparePositionMenu, a floating frame counts as having no auto-hide. FALSE lets
    // OnContextMenu show the control bar menu instead.
    if ((GetEnabledAlignment() & CBRS_ALIGN_ANY) == 0 && !CanFloat() && (!CanAutoHide() || miniFrame != NULL))
        return FALSE;
    CMenu menu;
    if (!menu.CreatePopupMenu())
        return FALSE;
    PreparePositionMenu(menu, miniFrame != NULL);
    // The hook gets the finished menu and can change it, or refuse it by returning FALSE.
    if (!OnBeforeShowPositionMenu(&menu))
        return FALSE;
    const CRuzaWindowGuard guard(this);
    const UINT command = manager->TrackPopupMenu(menu.GetSafeHmenu(), point.x, point.y, this, FALSE);
    // The guard is asked first, since OnAfterShowPositionMenu would otherwise run on a destroyed
    // bar. TRUE tells OnContextMenu that the request has been handled. A menu closed without a
    // choice gives command 0, which still reaches the hook and then matches no case.
    if (!guard.IsAlive() || !OnAfterShowPositionMenu((int)command))
        return TRUE;
    // The menu ran a message loop: the frame is looked up again.
    miniFrame = GetParentMiniFrame();
    switch (command) {
    case kPositionTabbed:
        if (IsMDITabbed()) {
            // Shown as a document: its MDI frame takes it back to docking.
            CWnd* child = GetParent();
            CRuzaFrameSite* site =
                CRuzaFrameSite::IsMDIChildSite(child) ? CRuzaFrameSite::Of(GetDockSiteFrameWnd()) : NULL;
            if (site == NULL || !CRuzaFrameSite::IsMDIFrameSite(GetDockSiteFrameWnd()))
                return FALSE;
            site->SiteTabbedDocumentToBar(child);
        } else {
            ConvertToTabbedDocument(TRUE);
        }
        break;
    case kPositionHide:
        OnPressCloseButton();
        break;
    case kPositionAutoHide:
        ToggleAutoHide();
        break;
    case kPositionDocking:
        // Acts only on a bar in a floating frame, so choosing docking for one that is already
        // docked changes nothing.
        if (miniFrame != NULL)
            miniFrame->DockFrameToRecentPos();
        break;
    case kPositionFloating:
        // A tab leaves through the tab window that holds it; a bar that no
        // tab window let go floats itself.
        if (!DetachActiveTab() && guard.IsAlive())
            FloatControlBar(m_recentDockInfo.GetRecentFloatingRect(), RUZA_DM_PLAIN, TRUE);
        break;
    default:
        break;
    }
    return TRUE;
}

void CRuzaControlBar::OnContextMenu(CWnd*, CPoint point) {
    // No menu is opened over another one that is still active, nor while toolbars are being
    // customized.
    if (CRuzaPopupMenu::GetActiveMenu() != NULL || CRuzaToolBar::IsCustomizeMode())
        return;
    const CRuzaWindowGuard guard(this);
    // Reached with FALSE when no position menu was shown or it could not act. The guard keeps the
    // lines below from reading members of a destroyed bar.
    if (OnShowPositionMenu(point) || !guard.IsAlive())
        return;
    // The frame is the dock site if there is one, then the global top-level frame, and last the
    // top-level frame above this bar.
    CWnd* frame = m_pDockSite;
    if (frame == NULL)
        frame = CRuzaPopupMenu::m_pGlobalTopLevelFrame != NULL ? CRuzaPopupMenu::m_pGlobalTopLevelFrame
                                                               : GetTopLevelFrame();
    OnShowControlBarMenu(frame, point);
}
