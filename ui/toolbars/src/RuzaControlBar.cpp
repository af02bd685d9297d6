#include "ui/toolbars/RuzaControlBar.h"

#include "afx/menu.h"
#include "core/overrides.h"
#include "res/ruza_bars.h"
#include "ui/docking/RuzaBaseTabbedBar.h"
#include "ui/docking/RuzaDockBar.h"
#include "ui/docking/RuzaDockBarRow.h"
#include "ui/docking/RuzaDockManager.h"
#include "ui/docking/RuzaDockingCBWrapper.h"
#include "ui/docking/RuzaMiniFrameWnd.h"
#include "ui/docking/RuzaReBar.h"
#include "ui/foundation/RuzaGlobalUtils.h"
#include "ui/foundation/RuzaRegistryHolder.h"
#include "ui/foundation/RuzaSystemData.h"
#include "ui/foundation/RuzaWindowGuard.h"
#include "ui/toolbars/RuzaBaseTabWnd.h"
#include "ui/toolbars/RuzaContextMenuManager.h"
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
const TCHAR kControlBarStateKeyName[] = _T("RuzaControlBar");
const TCHAR kControlBarValueId[] = _T("ID");
const TCHAR kControlBarValueRecentFloat[] = _T("RectRecentFloat");
const TCHAR kControlBarValueRecentDocked[] = _T("RectRecentDocked");
const TCHAR kControlBarValueAlignment[] = _T("RecentFrameAlignment");
const TCHAR kControlBarValueRowIndex[] = _T("RecentRowIndex");
const TCHAR kControlBarValueFloating[] = _T("IsFloating");
const TCHAR kControlBarValueMRUWidth[] = _T("MRUWidth");
const TCHAR kControlBarValuePinState[] = _T("PinState");

// The commands of the position menu.
enum : UINT {
    kPositionFloating = (UINT)-102,
    kPositionDocking = (UINT)-103,
    kPositionAutoHide = (UINT)-104,
    kPositionHide = (UINT)-105,
    kPositionTabbed = (UINT)-106,
};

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
      m_bDragStarted(FALSE),
      m_bOnGlass(FALSE) {
}

CRuzaControlBar::~CRuzaControlBar() = default;

BOOL CRuzaControlBar::IsTabbed() const {
    CWnd* parent = GetParent();
    // A bar on a dock bar, the common case, is not tabbed.
    if (parent == NULL || parent->GetRuntimeClass() == RUNTIME_CLASS(CRuzaDockBar))
        return FALSE;
    if (parent->IsKindOf(RUNTIME_CLASS(CRuzaBaseTabWnd))) {
        CWnd* host = parent->GetParent();
        // (The tabbed toolbar joins this test when it is built.)
        return host != NULL && host->IsKindOf(RUNTIME_CLASS(CRuzaBaseTabbedBar));
    }
    if (parent->IsKindOf(RUNTIME_CLASS(CRuzaDockingCBWrapper))) {
        CWnd* tabs = parent->GetParent();
        return tabs != NULL && tabs->IsKindOf(RUNTIME_CLASS(CRuzaBaseTabWnd));
    }
    return FALSE;
}

BOOL CRuzaControlBar::CanBeTabbedDocument() const {
    if (IsAutoHideMode())
        return FALSE;
    CRuzaFrameSite* site = CRuzaFrameSite::Of(GetDockSiteFrameWnd());
    return site != NULL && site->SiteAllowsTabbedDocuments();
}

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
    if (m_recentDockInfo.GetInfo(FALSE).m_rectDockedRect.IsRectEmpty())
        m_recentDockInfo.GetInfo(FALSE).m_rectDockedRect = screen;
    if (m_recentDockInfo.GetInfo(TRUE).m_rectDockedRect.IsRectEmpty())
        m_recentDockInfo.GetInfo(TRUE).m_rectDockedRect = screen;
    if (!screen.IsRectEmpty())
        m_recentDockInfo.SetRecentFloatingRect(screen);
    SetOwner(parent);
    UpdateVirtualRect();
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
    m_bFirstInGroup = source->m_bFirstInGroup;
    m_bLastInGroup = source->m_bLastInGroup;
    m_bActiveInGroup = source->m_bActiveInGroup;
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
                if (CRuzaMiniFrameWnd* miniFrame = GetParentMiniFrame()) {
                    CRect window;
                    miniFrame->GetWindowRect(window);
                    m_recentDockInfo.SetRecentFloatingRect(window);
                }
            } else if (m_hWnd != NULL) {
                StoreRecentDockedRect();
                // The row it is docked in now, so that it comes back there.
                if (m_pParentDockBar != NULL) {
                    m_recentDockInfo.SetRecentAlignment(m_pParentDockBar->GetCurrentAlignment());
                    m_recentDockInfo.SetRecentRowIndex(m_pParentDockBar->FindRowIndex(m_pDockBarRow));
                }
            }
            written = registry.WriteInt(kControlBarValueId, (int)m_nID) &&
                      registry.WriteRect(kControlBarValueRecentFloat, m_recentDockInfo.GetRecentFloatingRect()) &&
                      registry.WriteRect(kControlBarValueRecentDocked,
                                         m_recentDockInfo.GetInfo(TRUE).m_rectDockedRect) &&
                      registry.WriteInt(kControlBarValueAlignment,
                                        (int)m_recentDockInfo.GetRecentAlignment()) &&
                      registry.WriteInt(kControlBarValueRowIndex, m_recentDockInfo.GetRecentRowIndex()) &&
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
    if (registry.ReadRect(kControlBarValueRecentFloat, rect)) m_recentDockInfo.SetRecentFloatingRect(rect);
    if (registry.ReadRect(kControlBarValueRecentDocked, rect)) {
        m_rectSavedDockedRect = rect;
        m_recentDockInfo.GetInfo(TRUE).m_rectDockedRect = rect;
    }
    if (registry.ReadInt(kControlBarValueAlignment, number))
        m_recentDockInfo.SetRecentAlignment((DWORD)number & CBRS_ALIGN_ANY);
    if (registry.ReadInt(kControlBarValueRowIndex, number)) m_recentDockInfo.SetRecentRowIndex(number);
    if (registry.ReadInt(kControlBarValueFloating, number)) m_bRecentFloatingState = number != 0;
    if (registry.ReadInt(kControlBarValueMRUWidth, number)) m_nMRUWidth = number;
    if (registry.ReadInt(kControlBarValuePinState, number)) m_nPinState = number;
    return CRuzaBaseControlBar::LoadState(profile, index, id);
}

// ---------------------------------------------------------------- geometry helpers

void CRuzaControlBar::GetVirtualRect(CRect& rect) const {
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
    m_rectVirtual.OffsetRect(acrossX ? delta : 0, acrossX ? 0 : delta);
    SetWindowPos(NULL, window.left, window.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

BOOL CRuzaControlBar::IsPointBeforeBar(CRect rect, BOOL screen) const {
    if (m_pParentDockBar == NULL)
        return TRUE;
    CRect window;
    GetWindowRect(window);
    if (!screen)
        m_pParentDockBar->ScreenToClient(window);
    return m_pParentDockBar->IsHorizontal() ? rect.left < window.left : rect.top < window.top;
}

// ---------------------------------------------------------------- recent positions

void CRuzaControlBar::StoreRecentDockedRect() {
    if (m_hWnd == NULL)
        return;
    CRect rect;
    GetWindowRect(rect);
    CWnd* relative = m_pParentDockBar != NULL ? static_cast<CWnd*>(m_pParentDockBar) : static_cast<CWnd*>(m_pDockSite);
    if (relative != NULL && relative->GetSafeHwnd() != NULL)
        relative->ScreenToClient(rect);
    m_recentDockInfo.GetInfo(TRUE).m_rectDockedRect = rect;
}

void CRuzaControlBar::StoreRecentDockInfo() {
    m_recentDockInfo.SetRecentDock(m_pParentDockBar, m_pDockBarRow);
    if (m_pParentDockBar != NULL) {
        m_recentDockInfo.SetRecentRowIndex(m_pParentDockBar->FindRowIndex(m_pDockBarRow));
        m_recentDockInfo.SetRecentAlignment(m_pParentDockBar->GetCurrentAlignment());
    }
    StoreRecentDockedRect();
}

void CRuzaControlBar::DockToRecentPos(CRuzaDockManager* manager) {
    if (m_bRecentFloatingState) {
        ShowControlBar(m_bRecentVisibleState, TRUE, FALSE);
        return;
    }
    if (manager == NULL)
        return;
    CRuzaDockBar* dockBar = manager->FindControlBarByID(m_recentDockInfo.GetRecentAlignment(), TRUE);
    if (dockBar == NULL)
        return;
    CRect rect = m_recentDockInfo.GetInfo(TRUE).m_rectDockedRect;
    dockBar->ClientToScreen(rect);
    if (DockControlBar(dockBar, rect, RUZA_DM_RECT) && m_pParentDockBar != NULL)
        m_pParentDockBar->ShowControlBar(this, m_bRecentVisibleState, TRUE, FALSE);
}

void CRuzaControlBar::SetDockState(CRuzaDockManager* manager) {
    if (m_bRecentFloatingState) {
        const BOOL visible = m_bRecentVisibleState;
        if (!IsFloating())
            FloatControlBar(m_recentDockInfo.GetRecentFloatingRect(), RUZA_DM_DBLCLICK, visible);
        ShowControlBar(visible, TRUE, FALSE);
        return;
    }
    if (IsFloating() && GetParentMiniFrame() != NULL) {
        CRuzaDockBar* dockBar = manager->FindControlBarByID(m_recentDockInfo.GetRecentAlignment(), TRUE);
        if (dockBar != NULL) {
            CRect rect = m_recentDockInfo.GetInfo(TRUE).m_rectDockedRect;
            dockBar->ClientToScreen(rect);
            DockControlBar(dockBar, rect, RUZA_DM_RECT);
        }
    } else {
        DockToRecentPos(manager);
    }
    ShowControlBar(m_bRecentVisibleState, TRUE, FALSE);
}

// ---------------------------------------------------------------- docking

void CRuzaControlBar::AttachToDockBar(CRuzaDockBar* dockBar, int method) {
    // The bar leaves the dock bar it was docked in (through its old parent
    // pointer) before it names the new one.
    ChangeParent(dockBar, method);
    m_pParentDockBar = dockBar;
    SetBarStyle((GetBarStyle() | CBRS_BORDER_ANY) & ~CBRS_FLOATING);
    SetBarAlignment(dockBar->GetCurrentAlignment());
}

BOOL CRuzaControlBar::OnBeforeDock(CRuzaBaseControlBar**, LPCRECT, int) {
    if (CRuzaMiniFrameWnd* miniFrame = IsFloating() ? GetParentMiniFrame() : NULL)
        m_nPinState = miniFrame->m_bPinned;
    return TRUE;
}

BOOL CRuzaControlBar::DockControlBar(CRuzaDockBar* dockBar, LPCRECT rect, int method) {
    CRuzaBaseControlBar* target = dockBar;
    if (!OnBeforeDock(&target, rect, method))
        return FALSE;
    if (!DockControlBarToDockBar(dockBar, rect, method))
        return FALSE;
    OnAfterDock(dockBar, rect, method);
    return TRUE;
}

BOOL CRuzaControlBar::DockByMouse(CRuzaDockBar* dockBar) {
    CRuzaBaseControlBar* target = dockBar;
    if (!OnBeforeDock(&target, NULL, RUZA_DM_MOUSE) || !DockControlBarToDockBar(dockBar, NULL, RUZA_DM_MOUSE))
        return FALSE;
    OnAfterDock(dockBar, NULL, RUZA_DM_MOUSE);
    return TRUE;
}

BOOL CRuzaControlBar::DockControlBarToDockBar(CRuzaDockBar* dockBar, LPCRECT rect, int method) {
    if (method == RUZA_DM_DBLCLICK) {
        dockBar = m_recentDockInfo.GetRecentDockBar();
        if (dockBar == NULL) {
            if (CRuzaDockManager* manager = GetGlobalUtils().GetDockManager(m_pDockSite))
                manager->DockControlBar(this, 0, NULL);
            return TRUE;
        }
    }
    if (dockBar == NULL || !CanBeDocked(dockBar) || !dockBar->CanAcceptBar(this))
        return FALSE;
    CRect window;
    GetWindowRect(window);
    BOOL continueDragging = TRUE;
    if (IsFloating())
        if (CRuzaMiniFrameWnd* miniFrame = GetParentMiniFrame())
            continueDragging = miniFrame->IsInDragMode();
    dockBar->SetRedraw(FALSE);
    AttachToDockBar(dockBar, method);
    if (method == RUZA_DM_MOUSE) {
        dockBar->DockControlBar(this, method, &window);
        if (continueDragging)
            EnterDragModeKeepPoint();
    } else {
        dockBar->DockControlBar(this, method, rect);
    }
    dockBar->SetRedraw(TRUE);
    dockBar->RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
    return TRUE;
}

void CRuzaControlBar::ChangeParent(CWnd* newParent, int method) {
    CWnd* oldParent = GetParent();
    // The frame is found first: a bar may stop calling itself floating as
    // soon as it hears of its new parent.
    CRuzaMiniFrameWnd* miniFrame = IsFloating() ? GetParentMiniFrame() : NULL;
    OnBeforeChangeParent(newParent, FALSE);
    if (miniFrame != NULL) {
        const BOOL keep = method == RUZA_DM_MOUSE && m_hwndMiniFrameToBeClosed == NULL;
        miniFrame->RemoveControlBar(this, FALSE, keep);
        if (keep) {
            m_hwndMiniFrameToBeClosed = miniFrame->GetSafeHwnd();
            miniFrame->SendMessage(WM_LBUTTONUP, 0, 0);
        }
    }
    SetParent(newParent);
    OnAfterChangeParent(oldParent);
}

void CRuzaControlBar::OnBeforeChangeParent(CWnd*, BOOL delay) {
    if (m_pParentDockBar != NULL)
        m_pParentDockBar->RemoveControlBar(this, delay);
}

void CRuzaControlBar::OnAfterChangeParent(CWnd*) {
    UpdateVirtualRect();
    CWnd* parent = GetParent();
    if (parent == NULL || !parent->IsKindOf(RUNTIME_CLASS(CRuzaDockBar))) {
        m_pParentDockBar = NULL;
        m_pDockBarRow = NULL;
    }
}

void CRuzaControlBar::UndockControlBar(BOOL delay) {
    if (m_pParentDockBar != NULL)
        m_pParentDockBar->RemoveControlBar(this, delay);
    if (!delay)
        AdjustDockingLayout(NULL);
}

void CRuzaControlBar::OnRTLChanged(BOOL isRTL) {
    GetGlobalData().isRTL = isRTL ? WS_EX_LAYOUTRTL : 0;
    if (m_pParentDockBar != NULL && IsHorizontal())
        SetWindowPos(NULL, m_rectVirtual.left, m_rectVirtual.top, m_rectVirtual.Width(), m_rectVirtual.Height(),
                     SWP_NOZORDER);
}

void CRuzaControlBar::RecalcLayout() {
    if (m_pDockBarRow != NULL) {
        UpdateVirtualRect();
        return;
    }
    CRuzaMiniFrameWnd* miniFrame = IsFloating() ? GetParentMiniFrame() : NULL;
    CWnd* parent = GetParent();
    if (miniFrame != NULL && (parent == NULL || !parent->IsKindOf(RUNTIME_CLASS(CRuzaBaseTabWnd))))
        miniFrame->AdjustLayout();
}

void CRuzaControlBar::AdjustSizeImmediate(BOOL recalcLayout) {
    CWnd* parent = GetParent();
    if (parent != NULL && parent->IsKindOf(RUNTIME_CLASS(CRuzaReBar)))
        return;
    const CSize size = CalcFixedLayout(FALSE, IsHorizontal());
    CRect window;
    GetWindowRect(window);
    if (window.Size() != size)
        SetWindowPos(NULL, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    if (m_pParentDockBar == NULL)
        return;
    UpdateVirtualRect();
    if (recalcLayout) {
        if (m_pDockBarRow != NULL)
            m_pDockBarRow->FixBarPositions(this);
        if (m_pDockSite != NULL)
            m_pDockSite->RecalcLayout(TRUE);
    }
}

// ---------------------------------------------------------------- floating

CRuzaMiniFrameWnd* CRuzaControlBar::CreateDefaultMiniframe(CRect rect) {
    CRuntimeClass* frameClass = m_pMiniFrameRTC != NULL ? m_pMiniFrameRTC : RUNTIME_CLASS(CRuzaMiniFrameWnd);
    auto* miniFrame = DYNAMIC_DOWNCAST(CRuzaMiniFrameWnd, frameClass->CreateObject());
    if (miniFrame == NULL)
        return NULL;
    miniFrame->m_bAutoDelete = TRUE;
    miniFrame->m_pDockManager = GetGlobalUtils().GetDockManager(m_pDockSite);
    CWnd* owner = m_pDockSite != NULL ? static_cast<CWnd*>(m_pDockSite) : GetTopLevelParent();
    CString title;
    GetWindowText(title);
    if (!miniFrame->Create(title, WS_POPUP, rect, owner)) {
        delete miniFrame;
        return NULL;
    }
    return miniFrame;
}

void CRuzaControlBar::PlaceFrameUnderCursor(CRuzaMiniFrameWnd* miniFrame) {
    // The grab point (taken through the mini frame) stays under the cursor.
    CPoint hot = m_ptClientHotSpot;
    ClientToScreen(&hot);
    CRect frameRect;
    miniFrame->GetWindowRect(frameRect);
    if (!frameRect.PtInRect(hot)) {
        hot.x = frameRect.CenterPoint().x;
        hot.y = frameRect.top + miniFrame->GetCaptionHeight() / 2;
    }
    CPoint cursor;
    ::GetCursorPos(&cursor);
    frameRect.OffsetRect(cursor - hot);
    miniFrame->SetWindowPos(NULL, frameRect.left, frameRect.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    miniFrame->m_dragFrameImplPoint = cursor;
}

BOOL CRuzaControlBar::FloatControlBar(CRect rect, int method, BOOL show) {
    if ((!IsDocked() && !IsTabbed()) || !CanFloat() || (GetStyle() & WS_CHILD) == 0)
        return TRUE;
    if (IsFloating() && GetParentMiniFrame() != NULL)
        return TRUE;  // already floating
    CRect oldArea;
    GetWindowRect(oldArea);
    if (m_pDockSite != NULL)
        m_pDockSite->ScreenToClient(oldArea);
    if (!OnBeforeFloat(rect, method))
        return TRUE;
    constexpr int kWorkAreaMargin = 16;
    const CRect margins(kWorkAreaMargin, kWorkAreaMargin, kWorkAreaMargin, kWorkAreaMargin);
    GetGlobalUtils().AdjustRectToWorkArea(rect, &margins);
    CRuzaMiniFrameWnd* miniFrame = CreateDefaultMiniframe(rect);
    if (miniFrame == NULL)
        return FALSE;
    CRuzaDockManager* manager = GetGlobalUtils().GetDockManager(m_pDockSite);
    if (method != RUZA_DM_MOUSE && manager != NULL && !CRuzaDockManager::m_bRestoringDockState)
        StoreRecentDockInfo();
    miniFrame->m_rectRecentFloatingRect = m_recentDockInfo.GetRecentFloatingRect();
    OnBeforeChangeParent(miniFrame, FALSE);
    // The bar's own drag ends here; the mini frame takes it over.
    if (method == RUZA_DM_MOUSE)
        SendMessage(WM_LBUTTONUP, RUZA_KEEP_LEFT_BEHIND, 0);
    CWnd* oldParent = m_pParentDockBar != NULL ? static_cast<CWnd*>(m_pParentDockBar) : GetParent();
    SetParent(miniFrame);
    OnAfterChangeParent(oldParent);
    m_pParentDockBar = NULL;
    m_pDockBarRow = NULL;
    miniFrame->AddControlBar(this);
    SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE);
    if (method == RUZA_DM_MOUSE && (GetDockingMode() & 1) != 0) {
        miniFrame->EnterDragMode(NULL);
        miniFrame->m_bDragStartedFromBar = TRUE;
    }
    OnAfterFloat();
    SetBarStyle(GetBarStyle() | CBRS_FLOATING);
    RecalcLayout();
    if (show)
        miniFrame->SizeToContent();
    if (method == RUZA_DM_MOUSE)
        PlaceFrameUnderCursor(miniFrame);
    if (show) {
        miniFrame->ShowWindow(SW_SHOWNA);
        if (m_pDockSite != NULL && m_pDockSite->GetSafeHwnd() != NULL) {
            if (manager != NULL)
                manager->AdjustDockingLayout(NULL);
            m_pDockSite->RedrawWindow(oldArea, NULL,
                                      RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_FRAME);
            if (CRuzaFrameSite* site = CRuzaFrameSite::Of(m_pDockSite))
                site->OnSiteBarFloated();
        }
        if (CanFocus())
            miniFrame->SetFocus();
    }
    return TRUE;
}

void CRuzaControlBar::OnAfterFloat() {
    SetBarAlignment(CBRS_ALIGN_TOP);
    if (CRuzaMiniFrameWnd* miniFrame = GetParentMiniFrame()) {
        miniFrame->m_bPinned = m_nPinState;
        miniFrame->SetWindowPos(NULL, 0, 0, 0, 0,
                                SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    }
    if (CRuzaDockManager::m_bMinSizeHandling)
        SetWindowRgn(NULL, TRUE);
}

void CRuzaControlBar::OnPressCloseButton() {
    CRuzaMiniFrameWnd* miniFrame = IsFloating() ? GetParentMiniFrame() : NULL;
    if (miniFrame != NULL && miniFrame->CanClose())
        miniFrame->CloseMiniFrame();
}

// ---------------------------------------------------------------- the docking decision

BOOL CRuzaControlBar::AnswersNoDockChangeAt(CPoint point, int sensitivity, const CRuzaDockManager& manager) {
    // A derived class's check may answer otherwise; a bar in no dock bar
    // answers 0 whenever no dock bar is found.
    return TAV_RUNS_OWN(CRuzaControlBar, CheckDockStateChange, this) && m_pParentDockBar == NULL &&
           GetSiteDockManager() == &manager && manager.InFreshPlacesHole(point, FALSE, sensitivity);
}

int CRuzaControlBar::CheckDockStateChange(int sensitivity, CRuzaBaseControlBar** target) {
    CPoint cursor;
    ::GetCursorPos(&cursor);
    CRuzaBaseControlBar* found = FrameControlBarFromPoint(cursor, sensitivity, FALSE, RUNTIME_CLASS(CRuzaDockBar));
    if (target != NULL)
        *target = found;
    if (!IsFloating() || m_pParentDockBar != NULL) {
        if (m_pParentDockBar == NULL)
            return 0;
        CRect dock;
        m_pParentDockBar->GetWindowRect(dock);
        CRect moved;
        GetVirtualRect(moved);
        CRect overlap;
        if (!overlap.IntersectRect(dock, moved))
            return 1;
        const int slack = 2 * sensitivity;
        const BOOL out = m_pParentDockBar->IsHorizontal()
                             ? (dock.left - moved.left > slack || moved.right - dock.right > slack)
                             : (dock.top - moved.top > slack || moved.bottom - dock.bottom > slack);
        return out && !dock.PtInRect(cursor) ? 1 : 0;
    }
    // Mostly no dock bar is near a floating bar's drag.
    if (found == NULL)
        return 0;
    auto* dockBar = DYNAMIC_DOWNCAST(CRuzaDockBar, found);
    if (dockBar == NULL || !CanBeDocked(dockBar))
        return 0;
    CRect dock;
    dockBar->GetWindowRect(dock);
    CRect window;
    GetWindowRect(window);
    return IsNearDockBar(cursor, dock, window, sensitivity) ? 1 : 0;
}

// ---------------------------------------------------------------- dragging

void CRuzaControlBar::EnterDragMode(BOOL changeHotPoint) {
    UpdateVirtualRect();
    CPoint cursor;
    ::GetCursorPos(&cursor);
    if (changeHotPoint) {
        m_ptClientHotSpot = cursor;
        ScreenToClient(&m_ptClientHotSpot);
    }
    if (m_bDragging || !IsDocked())
        return;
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
    if (::GetCapture() == m_hWnd)
        ::ReleaseCapture();
    m_bDragging = FALSE;
    SetDragMode(FALSE);
    if (destroyLeftBehind && m_hwndMiniFrameToBeClosed != NULL) {
        HWND leftBehind = m_hwndMiniFrameToBeClosed;
        m_hwndMiniFrameToBeClosed = NULL;
        if (::IsWindow(leftBehind))
            ::DestroyWindow(leftBehind);
    }
}

void CRuzaControlBar::StopDragging() {
    m_bCancelNextButtonUp = TRUE;
    StoreRecentDockInfo();
    if (m_bDragging)
        EndDrag(TRUE);
}

void CRuzaControlBar::OnLButtonDown(UINT flags, CPoint point) {
    m_bForwardedMouseDown = FALSE;
    if (m_bDragging || !CanFloat()) {
        CRuzaBaseControlBar::OnLButtonDown(flags, point);
        return;
    }
    const int mode = GetDockingMode();
    CRuzaMiniFrameWnd* miniFrame = IsFloating() ? GetParentMiniFrame() : NULL;
    if ((mode & 1) != 0 || miniFrame != NULL) {
        StoreRecentDockInfo();
        if (miniFrame == NULL) {
            EnterDragMode(TRUE);
            CRuzaBaseControlBar::OnLButtonDown(flags, point);
            return;
        }
        if (miniFrame->GetControlBarCount() == 1) {
            // A bar alone in its frame: the frame drags itself.
            CPoint inFrame = point;
            MapWindowPoints(miniFrame, &inFrame, 1);
            miniFrame->SendMessage(WM_LBUTTONDOWN, flags, MAKELPARAM(inFrame.x, inFrame.y));
            m_bForwardedMouseDown = TRUE;
            return;
        }
        EnterDragMode(TRUE);
        return;
    }
    if ((mode & 2) != 0)
        EnterDragMode(TRUE);
    CRuzaBaseControlBar::OnLButtonDown(flags, point);
}

void CRuzaControlBar::OnMouseMove(UINT flags, CPoint point) {
    if (!m_bDragging) {
        CRuzaBaseControlBar::OnMouseMove(flags, point);
        return;
    }
    CPoint cursor;
    ::GetCursorPos(&cursor);
    if ((GetDockingMode() & 1) != 0) {
        const CPoint delta = cursor - m_dragFrameImpl.GetHotPoint();
        if (delta == CPoint(0, 0))
            return;
        m_rectDrag.OffsetRect(delta);
        OffsetVirtualRect(delta.x, delta.y);
        m_dragFrameImpl.SetHotPoint(cursor);
        if (m_pParentDockBar != NULL && !IsFloating()) {
            const CRuzaWindowGuard guard(this);
            // The bar may float out of the dock bar (and change parent).
            if (m_pParentDockBar->MoveControlBar(this, flags, delta) || !guard.IsAlive())
                return;
            RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
        }
        return;
    }
    m_dragFrameImpl.MoveDragFrame(FALSE);
}

void CRuzaControlBar::OnLButtonUp(UINT flags, CPoint point) {
    if (m_bDragging) {
        EndDrag(flags != RUZA_KEEP_LEFT_BEHIND);
        if ((GetDockingMode() & 2) != 0 && m_dragFrameImpl.IsDragStarted()) {
            const CRect outline = m_dragFrameImpl.GetDragRect();
            m_dragFrameImpl.EndDrawDragFrame(TRUE);
            StoreRecentDockInfo();
            int status = 0;
            CRuzaBaseControlBar* target = ProcessDragMove(&status);
            if (status == 0 && !outline.IsRectEmpty() && target != this) {
                FloatControlBar(outline, RUZA_DM_OUTLINE, TRUE);
                return;
            }
        }
        if (m_pDockBarRow != NULL) {
            m_pDockBarRow->RepositionBars(FALSE, NULL);
            // Our choice: the cursor's moves across the row during the drag
            // do not stay in the bar's preferred place.
            UpdateVirtualRect();
        }
        return;
    }
    CRuzaMiniFrameWnd* miniFrame = IsFloating() ? GetParentMiniFrame() : NULL;
    if (miniFrame != NULL && miniFrame->IsWindowVisible() && !m_bCancelNextButtonUp) {
        CPoint inFrame = point;
        MapWindowPoints(miniFrame, &inFrame, 1);
        miniFrame->SendMessage(WM_LBUTTONUP, flags, MAKELPARAM(inFrame.x, inFrame.y));
        return;
    }
    m_bCancelNextButtonUp = FALSE;
    if (m_pDockBarRow != NULL)
        m_pDockBarRow->RepositionBars(FALSE, NULL);
    CRuzaBaseControlBar::OnLButtonUp(flags, point);
}

void CRuzaControlBar::OnLButtonDblClk(UINT flags, CPoint point) {
    StopDragging();
    if (!CanFloat())
        return;
    const CRuzaWindowGuard guard(this);
    FloatControlBar(m_recentDockInfo.GetRecentFloatingRect(), RUZA_DM_DBLCLICK, TRUE);
    if (guard.IsAlive())
        CRuzaBaseControlBar::OnLButtonDblClk(flags, point);
}

void CRuzaControlBar::OnCancelMode() {
    CRuzaBaseControlBar::OnCancelMode();
    if (!m_bDragging)
        return;
    if ((GetDockingMode() & 2) != 0)
        m_dragFrameImpl.EndDrawDragFrame(TRUE);
    EndDrag(TRUE);
}

void CRuzaControlBar::OnChar(UINT ch, UINT repeat, UINT flags) {
    constexpr UINT kEscape = 27;
    if (ch == kEscape && m_bDragging) {
        if ((GetDockingMode() & 2) != 0)
            m_dragFrameImpl.EndDrawDragFrame(TRUE);
        EndDrag(TRUE);
    }
    CRuzaBaseControlBar::OnChar(ch, repeat, flags);
}

void CRuzaControlBar::OnDestroy() {
    // A bar destroyed in the middle of a drag gives the mouse back.
    if (m_bDragging)
        EndDrag(TRUE);
    // Our choice: a bar leaves its dock bar and row as it dies, so that
    // neither keeps a pointer to it.
    if (m_pParentDockBar != NULL && m_pParentDockBar->GetSafeHwnd() != NULL)
        m_pParentDockBar->RemoveControlBar(this, TRUE);
    m_pParentDockBar = NULL;
    m_pDockBarRow = NULL;
    RemoveControlBarFromFrame(this, FALSE, FALSE, FALSE, NULL);
    CRuzaBaseControlBar::OnDestroy();
}

void CRuzaControlBar::OnNcDestroy() {
    CRuzaMiniFrameWnd::UpdateBarMap(this, FALSE);
    if (CRuzaMiniFrameWnd* miniFrame = GetParentMiniFrame())
        miniFrame->RemoveControlBar(this, FALSE, FALSE);
    CRuzaBaseControlBar::OnNcDestroy();
}

// ---------------------------------------------------------------- the position menu

void CRuzaControlBar::RemoveOrDisableMenuItem(CMenu* menu, UINT id) {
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
    for (const auto& item : items) {
        CString text;
        text.LoadString(item.text);
        menu.AppendMenu(MF_STRING, item.id, text);
    }
    const BOOL mdiTabbed = IsMDITabbed();
    if (!CanFloat())
        RemoveOrDisableMenuItem(&menu, kPositionFloating);
    if (!CanAutoHide() || floatingFrame)
        RemoveOrDisableMenuItem(&menu, kPositionAutoHide);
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
    if (floatingFrame)
        menu.CheckMenuItem(kPositionFloating, MF_BYCOMMAND | MF_CHECKED);
    else if (!IsAutoHideMode() && !mdiTabbed)
        menu.CheckMenuItem(kPositionDocking, MF_BYCOMMAND | MF_CHECKED);
    if ((GetEnabledAlignment() & CBRS_ALIGN_ANY) == 0)
        RemoveOrDisableMenuItem(&menu, kPositionDocking);
    if (!CanBeClosed())
        RemoveOrDisableMenuItem(&menu, kPositionHide);
}

BOOL CRuzaControlBar::OnShowPositionMenu(CPoint point) {
    CRuzaContextMenuManager* manager = GetContextMenuManager();
    CRuzaMiniFrameWnd* miniFrame = IsFloating() ? GetParentMiniFrame() : NULL;
    if (manager == NULL)
        return FALSE;  // kept: no position menu without a context-menu manager
    if ((GetEnabledAlignment() & CBRS_ALIGN_ANY) == 0 && !CanFloat() && (!CanAutoHide() || miniFrame != NULL))
        return FALSE;
    CMenu menu;
    if (!menu.CreatePopupMenu())
        return FALSE;
    PreparePositionMenu(menu, miniFrame != NULL);
    if (!OnBeforeShowPositionMenu(&menu))
        return FALSE;
    const CRuzaWindowGuard guard(this);
    const UINT command = manager->TrackPopupMenu(menu.GetSafeHmenu(), point.x, point.y, this, FALSE);
    if (!guard.IsAlive() || !OnAfterShowPositionMenu((int)command))
        return TRUE;
    // The menu ran a message loop: the frame is looked up again.
    miniFrame = IsFloating() ? GetParentMiniFrame() : NULL;
    switch (command) {
    case kPositionTabbed:
        if (!IsMDITabbed())
            ConvertToTabbedDocument(TRUE);
        break;
    case kPositionHide:
        OnPressCloseButton();
        break;
    case kPositionAutoHide:
        ToggleAutoHide();
        break;
    case kPositionDocking:
        if (miniFrame != NULL)
            miniFrame->DockToRecentPos();
        break;
    case kPositionFloating:
        FloatControlBar(m_recentDockInfo.GetRecentFloatingRect(), RUZA_DM_PLAIN, TRUE);
        break;
    default:
        break;
    }
    return TRUE;
}

void CRuzaControlBar::OnContextMenu(CWnd*, CPoint point) {
    if (CRuzaPopupMenu::GetActiveMenu() != NULL || CRuzaToolBar::IsCustomizeMode())
        return;
    const CRuzaWindowGuard guard(this);
    if (OnShowPositionMenu(point) || !guard.IsAlive())
        return;
    CWnd* frame = m_pDockSite;
    if (frame == NULL)
        frame = CRuzaPopupMenu::m_pGlobalTopLevelFrame != NULL ? CRuzaPopupMenu::m_pGlobalTopLevelFrame
                                                               : GetTopLevelFrame();
    OnShowControlBarMenu(frame, point);
}
