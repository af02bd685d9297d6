#include "ui/toolbars/RuzaControlBar.h"

#include "ui/docking/RuzaDockBar.h"
#include "ui/docking/RuzaDockManager.h"
#include "ui/docking/RuzaMiniFrameWnd.h"
#include "ui/foundation/RuzaRegistryHolder.h"
#include "ui/foundation/RuzaSystemData.h"

#include <algorithm>
#include <cmath>

IMPLEMENT_DYNCREATE(CRuzaControlBar, CRuzaBaseControlBar)

namespace {

// The gripper's width beside (or height above) the client area.
constexpr int kControlBarGripper = 7;
const TCHAR kControlBarStateKeyName[] = _T("RuzaControlBar");
const TCHAR kControlBarValueId[] = _T("ID");
const TCHAR kControlBarValueRecentFloat[] = _T("RectRecentFloat");
const TCHAR kControlBarValueRecentDocked[] = _T("RectRecentDocked");
const TCHAR kControlBarValueAlignment[] = _T("RecentFrameAlignment");
const TCHAR kControlBarValueRowIndex[] = _T("RecentRowIndex");
const TCHAR kControlBarValueFloating[] = _T("IsFloating");
const TCHAR kControlBarValueMRUWidth[] = _T("MRUWidth");
const TCHAR kControlBarValuePinState[] = _T("PinState");

BOOL ControlBarHasGripper(DWORD barStyle) {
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
      m_pMiniFrameRTC(RUNTIME_CLASS(CRuzaMiniFrameWnd)),
      m_hwndMiniFrameToBeClosed(NULL),
      m_bExclusiveRow(FALSE),
      m_nPinState(0),
      m_sizeMin(1, 1),
      m_recentDockInfo(this),
      m_bRecentFloatingState(FALSE),
      m_bForwardedMouseDown(FALSE),
      m_bOnGlass(FALSE) {
}

CRuzaControlBar::~CRuzaControlBar() = default;

BOOL CRuzaControlBar::CanBeDocked(CRuzaDockBar* dockBar) const {
    return dockBar != NULL && (GetEnabledAlignment() & dockBar->GetCurrentAlignment()) != 0;
}

BOOL CRuzaControlBar::Create(LPCTSTR className, DWORD style, const RECT& rect, CWnd* parent, UINT id,
                             DWORD controlBarStyle, CCreateContext* context) {
    CString cls = className != NULL ? CString(className) : GetGlobalData().RegisterWindowClass(_T("RuzaControlBar"));
    m_nID = id;
    if (!CRuzaBaseControlBar::CreateEx(0, cls, NULL, style | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, rect, parent, id,
                                       controlBarStyle, context))
        return FALSE;
    CRect screen = rect;
    if (parent != NULL)
        parent->ClientToScreen(&screen);
    if (m_recentDockInfo.m_recentFloatingInfo.m_rectDockedRect.IsRectEmpty())
        m_recentDockInfo.m_recentFloatingInfo.m_rectDockedRect = screen;
    if (m_recentDockInfo.m_recentDockedInfo.m_rectDockedRect.IsRectEmpty())
        m_recentDockInfo.m_recentDockedInfo.m_rectDockedRect = screen;
    if (!screen.IsRectEmpty())
        m_recentDockInfo.m_rectRecentFloatingRect = screen;
    SetOwner(parent);
    UpdateVirtualRect();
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

void CRuzaControlBar::SetBordersRect(const RECT& borders, BOOL transparent) {
    SetBorders(borders.left, borders.top, borders.right, borders.bottom, transparent);
}

void CRuzaControlBar::CalcInsideRect(CRect& rect, BOOL horizontal) const {
    const DWORD style = GetBarStyle();
    if (!IsFloating() && !IsTabbed()) {
        if (style & CBRS_BORDER_LEFT) rect.left++;
        if (style & CBRS_BORDER_TOP) rect.top++;
        if (style & CBRS_BORDER_RIGHT) rect.right--;
        if (style & CBRS_BORDER_BOTTOM) rect.bottom--;
    }
    const BOOL gripper = ControlBarHasGripper(style);
    if (horizontal) {
        rect.left += m_cxLeftBorder;
        rect.top += m_cyTopBorder;
        rect.right -= m_cxRightBorder;
        rect.bottom -= m_cyBottomBorder;
        if (gripper) {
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
    GetWindowRect(m_rectVirtual);
    if (CWnd* parent = GetParent())
        parent->ScreenToClient(m_rectVirtual);
    const CSize size = CalcFixedLayout(FALSE, IsHorizontal());
    m_rectVirtual.right = m_rectVirtual.left + size.cx;
    m_rectVirtual.bottom = m_rectVirtual.top + size.cy;
}

void CRuzaControlBar::OffsetVirtualRect(int dx, int dy) {
    CWnd* parent = GetParent();
    if (IsHorizontal() && parent != NULL && (parent->GetExStyle() & WS_EX_LAYOUTRTL) != 0)
        dx = -dx;
    m_rectVirtual.OffsetRect(dx, dy);
}

void CRuzaControlBar::SetVirtualRectSize(int cx, int cy) {
    m_rectVirtual.right = m_rectVirtual.left + cx;
    m_rectVirtual.bottom = m_rectVirtual.top + cy;
}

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
    if (CWnd* parent = GetParent())
        parent->ScreenToClient(window);
    if (!ignoreMinSize) {
        CSize minimum;
        GetMinSize(minimum);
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
    if (delta > 0)
        delta = std::min(delta, GetAvailableExpandSize());
    else
        delta = -std::min(-delta, GetAvailableShrinkSize());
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

void CRuzaControlBar::CopyControlBarState(CRuzaControlBar* source) {
    CopyState(source);
    m_bBarFlag1 = source->m_bBarFlag1;
    m_bBarFlag2 = source->m_bBarFlag2;
    m_bBarFlag3 = source->m_bBarFlag3;
    source->GetMinSize(m_sizeMin);
    m_recentDockInfo = source->m_recentDockInfo;
    SetBorders(source->m_cxLeftBorder, source->m_cyTopBorder, source->m_cxRightBorder, source->m_cyBottomBorder,
               source->m_bTransparentBorders);
}

void CRuzaControlBar::GetBarName(CString& name) const {
    if (m_hWnd != NULL)
        GetWindowText(name);
}

BOOL CRuzaControlBar::GetTooltipText(int id, CString& text) {
    text.Empty();
    return text.LoadString((UINT)id);
}

// ---------------------------------------------------------------- docking decisions

BOOL CRuzaControlBar::IsNearDockBar(CPoint point, const CRect& rectDock, const CRect& rectWindow, int sensitivity) {
    if (rectDock.PtInRect(point))
        return TRUE;
    // Our choice: the part of the bar beyond the grab point scales the gap
    // in floating point; a bar without width or height docks only with the
    // cursor inside (there is no part to scale by).
    const double width = rectWindow.Width();
    const double height = rectWindow.Height();
    double limit = 0;
    double distance = 0;
    if (point.x < rectDock.left) {
        if (width <= 0) return FALSE;
        limit = (rectWindow.right - point.x) / width * sensitivity;
        distance = rectDock.left - point.x;
    } else if (point.x >= rectDock.right) {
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

// ---------------------------------------------------------------- state

BOOL CRuzaControlBar::SaveState(LPCTSTR profile, int index, UINT id) {
    const CString path = GetRegistryPath(CRuzaDockManager::m_strControlBarsSection, profile);
    BOOL written = FALSE;
    if (!path.IsEmpty()) {
        const CString key = BuildStateKey(path, kControlBarStateKeyName, index, id, (int)GetDlgCtrlID());
        CRuzaRegistryHolder holder;
        CRuzaRegistry& registry = holder.Create(FALSE, FALSE);
        if (registry.CreateKey(key)) {
            if (IsFloating()) {
                if (CRuzaMiniFrameWnd* miniFrame = GetParentMiniFrame())
                    miniFrame->GetWindowRect(m_recentDockInfo.m_rectRecentFloatingRect);
            } else if (m_hWnd != NULL) {
                CRect docked;
                GetWindowRect(docked);
                CWnd* relative = m_pParentDockBar != NULL ? static_cast<CWnd*>(m_pParentDockBar)
                                                          : static_cast<CWnd*>(m_pDockSite);
                if (relative != NULL && relative->GetSafeHwnd() != NULL)
                    relative->ScreenToClient(docked);
                m_recentDockInfo.m_recentDockedInfo.m_rectDockedRect = docked;
                if (m_pParentDockBar != NULL)
                    m_recentDockInfo.m_dwRecentAlignmentToFrame = m_pParentDockBar->GetCurrentAlignment();
            }
            written = registry.WriteInt(kControlBarValueId, (int)m_nID) &&
                      registry.WriteRect(kControlBarValueRecentFloat, m_recentDockInfo.m_rectRecentFloatingRect) &&
                      registry.WriteRect(kControlBarValueRecentDocked,
                                         m_recentDockInfo.m_recentDockedInfo.m_rectDockedRect) &&
                      registry.WriteInt(kControlBarValueAlignment,
                                        (int)m_recentDockInfo.m_dwRecentAlignmentToFrame) &&
                      registry.WriteInt(kControlBarValueRowIndex, m_recentDockInfo.m_nRecentRowIndex) &&
                      registry.WriteInt(kControlBarValueFloating, IsFloating()) &&
                      registry.WriteInt(kControlBarValueMRUWidth, m_nMRUWidth) &&
                      registry.WriteInt(kControlBarValuePinState, m_nPinState);
        }
    }
    // The base part is written in any case; either failing is reported.
    const BOOL baseWritten = CRuzaBaseControlBar::SaveState(profile, index, id);
    return written && baseWritten;
}

BOOL CRuzaControlBar::LoadState(LPCTSTR profile, int index, UINT id) {
    const CString path = GetRegistryPath(CRuzaDockManager::m_strControlBarsSection, profile);
    const CString key = BuildStateKey(path, kControlBarStateKeyName, index, id, (int)GetDlgCtrlID());
    CRuzaRegistryHolder holder;
    CRuzaRegistry& registry = holder.Create(FALSE, TRUE);
    if (!registry.Open(key))
        return FALSE;
    // Each value is taken only when it reads as its type; a value of the
    // wrong type or size leaves the field as it was.
    int number = 0;
    if (registry.ReadInt(kControlBarValueId, number)) m_nID = (UINT)number;
    CRect rect;
    if (registry.ReadRect(kControlBarValueRecentFloat, rect)) m_recentDockInfo.m_rectRecentFloatingRect = rect;
    if (registry.ReadRect(kControlBarValueRecentDocked, rect)) {
        m_rectSavedDockedRect = rect;
        m_recentDockInfo.m_recentDockedInfo.m_rectDockedRect = rect;
    }
    if (registry.ReadInt(kControlBarValueAlignment, number))
        m_recentDockInfo.m_dwRecentAlignmentToFrame = (DWORD)number & CBRS_ALIGN_ANY;
    if (registry.ReadInt(kControlBarValueRowIndex, number)) m_recentDockInfo.m_nRecentRowIndex = number;
    if (registry.ReadInt(kControlBarValueFloating, number)) m_bRecentFloatingState = number != 0;
    if (registry.ReadInt(kControlBarValueMRUWidth, number)) m_nMRUWidth = number;
    if (registry.ReadInt(kControlBarValuePinState, number)) m_nPinState = number;
    return CRuzaBaseControlBar::LoadState(profile, index, id);
}
