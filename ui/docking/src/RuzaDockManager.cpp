#include "ui/docking/RuzaDockManager.h"

#include "afx/docview.h"
#include "afx/menu.h"
#include "ui/docking/RuzaDockBar.h"
#include "ui/docking/RuzaMiniFrameWnd.h"
#include "ui/docking/RuzaReBar.h"
#include "ui/docking/RuzaSmartDockingManager.h"
#include "ui/foundation/RuzaGlobalUtils.h"
#include "ui/toolbars/RuzaContextMenuManager.h"
#include "ui/toolbars/RuzaControlBar.h"
#include "ui/toolbars/RuzaToolBar.h"

BOOL CRuzaDockManager::m_bSDParamsModified = FALSE;
int CRuzaDockManager::m_nDockSensitivity = 15;
UINT CRuzaDockManager::m_nToolbarDockDelay = 200;
BOOL CRuzaDockManager::m_bIgnoreEnabledAlignment = FALSE;
BOOL CRuzaDockManager::m_bForceAdjustLayout = FALSE;
BOOL CRuzaDockManager::m_bRestoringDockState = FALSE;
BOOL CRuzaDockManager::m_bMinSizeHandling = FALSE;
BOOL CRuzaDockManager::m_bLayoutSuspended = FALSE;
const CString CRuzaDockManager::m_strBaseControlBarsSection(_T("RuzaBaseControlBars"));
const CString CRuzaDockManager::m_strControlBarsSection(_T("RuzaControlBars"));
int CRuzaDockManager::m_dockModeGlobal = 1;
int CRuzaDockManager::m_nSmartDockingValue = 0;

namespace {

// The four edges in the order their dock bars are made.
constexpr DWORD kDockEdges[] = {CBRS_ALIGN_TOP, CBRS_ALIGN_BOTTOM, CBRS_ALIGN_LEFT, CBRS_ALIGN_RIGHT};

}  // namespace

CRuzaDockManager::CRuzaDockManager()
    : m_pSDManager(NULL),
      m_pParentWnd(NULL),
      m_pPendingTarget(NULL),
      m_nPendingStatus(0),
      m_dwPendingSince(0),
      m_dwEnabledDockAlignment(0),
      m_bEnableAdjustLayout(TRUE),
      m_bAdjustingBarLayout(FALSE),
      m_bInRecalcLayout(FALSE),
      m_bControlBarsMenuEnabled(FALSE) {
}

CRuzaDockManager::~CRuzaDockManager() {
    delete m_pSDManager;
}

void CRuzaDockManager::SetDockingMode(int mode, int value) {
    constexpr int kSmartMode = 128;
    if (mode == kSmartMode) {
        m_dockModeGlobal = kSmartMode | 1;
        m_nSmartDockingValue = value;
        return;
    }
    m_dockModeGlobal = mode;
}

BOOL CRuzaDockManager::Create(CFrameWnd* frame) {
    m_pParentWnd = frame;
    return TRUE;
}

BOOL CRuzaDockManager::EnableDocking(DWORD alignment) {
    if (m_pParentWnd == NULL || m_pParentWnd->GetSafeHwnd() == NULL)
        return FALSE;
    for (DWORD edge : kDockEdges) {
        if ((alignment & edge) == 0 || FindControlBarByID(edge, TRUE) != NULL)
            continue;
        auto* dockBar = new CRuzaDockBar;
        dockBar->m_bAutoDelete = TRUE;
        if (!dockBar->Create(WS_CHILD | edge, CRect(0, 0, 0, 0), m_pParentWnd, 0)) {
            delete dockBar;
            return FALSE;
        }
        // Dock bars come before every other bar: the outer docking area is
        // what they leave.
        POSITION after = NULL;
        for (POSITION pos = m_lstControlBars.GetHeadPosition(); pos != NULL; m_lstControlBars.GetNext(pos))
            if (m_lstControlBars.GetAt(pos)->IsKindOf(RUNTIME_CLASS(CRuzaDockBar)))
                after = pos;
        if (after != NULL)
            m_lstControlBars.InsertAfter(after, dockBar);
        else
            m_lstControlBars.AddHead(dockBar);
        m_dwEnabledDockAlignment |= edge;
    }
    return TRUE;
}

// ---------------------------------------------------------------- the bar list

BOOL CRuzaDockManager::AddControlBar(CRuzaBaseControlBar* bar, BOOL tail, BOOL autoHide, BOOL insertBeforeFloating) {
    if (bar == NULL || autoHide || m_lstControlBars.Find(bar) != NULL)
        return FALSE;
    if (tail) {
        m_lstControlBars.AddTail(bar);
    } else if (insertBeforeFloating) {
        POSITION before = NULL;
        for (POSITION pos = m_lstControlBars.GetHeadPosition(); pos != NULL && before == NULL;
             m_lstControlBars.GetNext(pos))
            if (static_cast<CRuzaBaseControlBar*>(m_lstControlBars.GetAt(pos))->AllowsDynamicInsertBefore())
                before = pos;
        if (before != NULL)
            m_lstControlBars.InsertBefore(before, bar);
        else
            m_lstControlBars.AddTail(bar);
    } else {
        m_lstControlBars.AddHead(bar);
    }
    return TRUE;
}

BOOL CRuzaDockManager::InsertControlBar(CRuzaBaseControlBar* bar, CRuzaBaseControlBar* target, BOOL after) {
    POSITION pos = m_lstControlBars.Find(target);
    if (bar == NULL || m_lstControlBars.Find(bar) != NULL || pos == NULL)
        return FALSE;
    if (after)
        m_lstControlBars.InsertAfter(pos, bar);
    else
        m_lstControlBars.InsertBefore(pos, bar);
    return TRUE;
}

void CRuzaDockManager::RemoveControlBarFromDockManager(CRuzaBaseControlBar* bar, BOOL destroy, BOOL adjustLayout,
                                                       BOOL autoHide, CRuzaBaseControlBar* replacement) {
    if (autoHide)
        return;
    POSITION pos = m_lstControlBars.Find(bar);
    if (replacement != NULL) {
        if (pos != NULL)
            m_lstControlBars.InsertAfter(pos, replacement);
        else
            m_lstControlBars.AddTail(replacement);
    }
    if (pos == NULL)
        return;
    m_lstControlBars.RemoveAt(pos);
    if (destroy && bar->GetSafeHwnd() != NULL)
        bar->DestroyWindow();
    if (adjustLayout)
        AdjustDockingLayout(NULL);
}

void CRuzaDockManager::AddMiniFrame(CRuzaMiniFrameWnd* frame) {
    if (m_lstMiniFrames.Find(frame) == NULL)
        m_lstMiniFrames.AddTail(frame);
}

void CRuzaDockManager::RemoveMiniFrame(CRuzaMiniFrameWnd* frame) {
    if (POSITION pos = m_lstMiniFrames.Find(frame))
        m_lstMiniFrames.RemoveAt(pos);
}

// ---------------------------------------------------------------- look-ups

CRuzaBaseControlBar* CRuzaDockManager::ControlBarFromPoint(CPoint point, int sensitivity, BOOL exactBar,
                                                           CRuntimeClass* barClass, BOOL checkVisible,
                                                           const CRuzaBaseControlBar* exclude) const {
    for (POSITION pos = m_lstControlBars.GetHeadPosition(); pos != NULL;) {
        auto* bar = static_cast<CRuzaBaseControlBar*>(m_lstControlBars.GetNext(pos));
        if ((barClass != NULL && !bar->IsKindOf(barClass)) || bar == exclude || bar->GetSafeHwnd() == NULL)
            continue;
        if (checkVisible && (bar->GetStyle() & WS_VISIBLE) == 0)
            continue;
        CRect rect;
        bar->GetWindowRect(rect);
        if (!exactBar)
            rect.InflateRect(sensitivity, sensitivity);
        if (rect.PtInRect(point))
            return bar;
    }
    return NULL;
}

BOOL CRuzaDockManager::IsPointNearDockSite(CPoint point, DWORD& alignment, BOOL& outerEdge) const {
    alignment = 0;
    if (m_pParentWnd == NULL || m_pParentWnd->GetSafeHwnd() == NULL)
        return FALSE;
    auto* self = const_cast<CRuzaDockManager*>(this);
    CRect outer = m_rectOuterEdgeBounds;
    m_pParentWnd->ClientToScreen(outer);
    if (GetGlobalUtils().GetDockAlignmentAtPoint(point, NULL, m_nDockSensitivity, self, TRUE, alignment,
                                                 m_dwEnabledDockAlignment, outer)) {
        outerEdge = TRUE;
        return TRUE;
    }
    CRect inner = m_rectDockBarBounds;
    m_pParentWnd->ClientToScreen(inner);
    outerEdge = FALSE;
    return GetGlobalUtils().GetDockAlignmentAtPoint(point, NULL, m_nDockSensitivity, self, TRUE, alignment,
                                                    m_dwEnabledDockAlignment, inner);
}

CRuzaBaseControlBar* CRuzaDockManager::FindListedBarByID(UINT id) const {
    for (POSITION pos = m_lstControlBars.GetHeadPosition(); pos != NULL;) {
        auto* bar = static_cast<CRuzaBaseControlBar*>(m_lstControlBars.GetNext(pos));
        if (bar->GetSafeHwnd() != NULL && (UINT)bar->GetDlgCtrlID() == id)
            return bar;
        CWnd* found = NULL;
        if (auto* dockBar = DYNAMIC_DOWNCAST(CRuzaDockBar, bar))
            found = dockBar->FindBarByID(id);
        else if (bar->IsKindOf(RUNTIME_CLASS(CRuzaReBar)))
            found = bar->GetDlgItem((int)id);
        if (auto* result = DYNAMIC_DOWNCAST(CRuzaBaseControlBar, found))
            return result;
    }
    return NULL;
}

CRuzaBaseControlBar* CRuzaDockManager::FindBarByID(UINT id, BOOL searchMiniFrames) const {
    if (CRuzaBaseControlBar* bar = FindListedBarByID(id))
        return bar;
    if (!searchMiniFrames)
        return NULL;
    for (POSITION pos = m_lstMiniFrames.GetHeadPosition(); pos != NULL;) {
        auto* frame = static_cast<CRuzaMiniFrameWnd*>(m_lstMiniFrames.GetNext(pos));
        CRuzaBaseControlBar* bar = frame->GetControlBar();
        if (bar != NULL && bar->GetSafeHwnd() != NULL && (UINT)bar->GetDlgCtrlID() == id)
            return bar;
    }
    return CRuzaMiniFrameWnd::FindFloatingBarByID(id);
}

CRuzaDockBar* CRuzaDockManager::FindControlBarByID(DWORD alignment, BOOL fromHead) const {
    POSITION pos = fromHead ? m_lstControlBars.GetHeadPosition() : m_lstControlBars.GetTailPosition();
    while (pos != NULL) {
        CObject* object = fromHead ? m_lstControlBars.GetNext(pos) : m_lstControlBars.GetPrev(pos);
        auto* dockBar = DYNAMIC_DOWNCAST(CRuzaDockBar, object);
        if (dockBar != NULL && dockBar->GetCurrentAlignment() == (alignment & CBRS_ALIGN_ANY))
            return dockBar;
    }
    return NULL;
}

// ---------------------------------------------------------------- docking

void CRuzaDockManager::DockControlBar(CRuzaBaseControlBar* bar, UINT dockBarId, LPCRECT rect) {
    if (bar == NULL || m_lstControlBars.IsEmpty())
        return;
    bar->UndockControlBar(TRUE);
    if (!bar->CanBeResized() && !bar->CanFloat()) {
        AddControlBar(bar, TRUE, FALSE, FALSE);
        return;
    }
    auto* controlBar = DYNAMIC_DOWNCAST(CRuzaControlBar, bar);
    if (controlBar == NULL || bar->IsResizable())
        return;  // resizable panes dock to the frame through their own operations
    for (POSITION pos = m_lstControlBars.GetHeadPosition(); pos != NULL;) {
        auto* dockBar = DYNAMIC_DOWNCAST(CRuzaDockBar, m_lstControlBars.GetNext(pos));
        if (dockBar == NULL || (dockBarId != 0 && dockBar->GetDockBarID() != dockBarId))
            continue;
        if (!controlBar->CanBeDocked(dockBar) || !dockBar->CanAcceptBar(controlBar))
            continue;
        if (controlBar->DockControlBar(dockBar, rect, RUZA_DM_RECT)) {
            controlBar->InvalidateRect(NULL, TRUE);
            return;
        }
    }
}

BOOL CRuzaDockManager::OnMoveMiniFrame(CRuzaMiniFrameWnd* frame) {
    if (::GetKeyState(VK_CONTROL) < 0 || frame == NULL)
        return TRUE;
    CRect window;
    frame->GetWindowRect(window);
    const int caption = frame->GetCaptionHeight();
    const CRect margins(caption, caption, caption, caption);
    const CRect before = window;
    GetGlobalUtils().AdjustRectToWorkArea(window, &margins);
    if (window != before)
        frame->SetWindowPos(NULL, window.left, window.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    auto* bar = DYNAMIC_DOWNCAST(CRuzaControlBar, frame->GetControlBar());
    if (bar == NULL || (bar->GetEnabledAlignment() & CBRS_ALIGN_ANY) == 0)
        return TRUE;
    CRuzaBaseControlBar* target = NULL;
    int status = bar->CheckDockStateChange(m_nDockSensitivity, &target);
    if (target == bar)
        status = 0;
    // A dock bar target docks the toolbar only after the cursor rested
    // near it for the delay; the frame's timer asks again meanwhile.
    if (target != NULL && target->IsKindOf(RUNTIME_CLASS(CRuzaDockBar))) {
        if (target != m_pPendingTarget || status != m_nPendingStatus) {
            m_pPendingTarget = target;
            m_nPendingStatus = status;
            m_dwPendingSince = ::GetTickCount();
            frame->SetDockCheckTimer(m_nToolbarDockDelay);
        }
        if (::GetTickCount() - m_dwPendingSince < m_nToolbarDockDelay)
            return TRUE;
    }
    m_pPendingTarget = NULL;
    m_nPendingStatus = 0;
    m_dwPendingSince = ::GetTickCount();
    frame->SetDockCheckTimer(0);
    if (status == 1 && target != NULL) {
        auto* dockBar = DYNAMIC_DOWNCAST(CRuzaDockBar, target);
        if (dockBar != NULL && bar->DockByMouse(dockBar))
            return FALSE;
    }
    return TRUE;
}

// ---------------------------------------------------------------- layout

void CRuzaDockManager::FitBarRect(CRect& rect, DWORD alignment, const CRect& area, BOOL clamp) {
    const int width = rect.Width();
    const int height = rect.Height();
    switch (alignment & CBRS_ALIGN_ANY) {
    case CBRS_ALIGN_LEFT:
        rect.SetRect(area.left, area.top, area.left + width, area.bottom);
        if (clamp && rect.Width() > area.Width()) rect.right = area.right;
        break;
    case CBRS_ALIGN_TOP:
        rect.SetRect(area.left, area.top, area.right, area.top + height);
        if (clamp && rect.Height() > area.Height()) rect.bottom = area.bottom;
        break;
    case CBRS_ALIGN_RIGHT:
        rect.SetRect(area.right - width, area.top, area.right, area.bottom);
        if (clamp && rect.Width() > area.Width()) rect.left = area.left;
        break;
    default:
        rect.SetRect(area.left, area.bottom - height, area.right, area.bottom);
        if (clamp && rect.Height() > area.Height()) rect.top = area.top;
        break;
    }
}

void CRuzaDockManager::AdjustDockingLayout(HDWP hdwp) {
    if (m_bLayoutSuspended || m_bAdjustingBarLayout || m_pParentWnd == NULL || m_pParentWnd->GetSafeHwnd() == NULL)
        return;
    m_pParentWnd->GetClientRect(m_rectDockBarBounds);
    if (!m_bEnableAdjustLayout || m_lstControlBars.IsEmpty())
        return;
    CWnd* topLevel = m_pParentWnd->GetTopLevelFrame();
    if (topLevel != NULL && topLevel->IsIconic())
        return;
    m_bAdjustingBarLayout = TRUE;
    m_rectOuterEdgeBounds.SetRectEmpty();
    const BOOL ownBatch = hdwp == NULL;
    if (ownBatch)
        hdwp = ::BeginDeferWindowPos((int)m_lstControlBars.GetCount());
    CRect area;
    m_pParentWnd->GetClientRect(area);
    m_pParentWnd->ClientToScreen(area);
    // The outer area is what the last dock bar leaves.
    POSITION lastDockBar = NULL;
    for (POSITION pos = m_lstControlBars.GetTailPosition(); pos != NULL; m_lstControlBars.GetPrev(pos)) {
        if (m_lstControlBars.GetAt(pos)->IsKindOf(RUNTIME_CLASS(CRuzaDockBar))) {
            if (pos != m_lstControlBars.GetHeadPosition())
                lastDockBar = pos;
            break;
        }
    }
    POSITION afterLast = lastDockBar;
    if (afterLast != NULL)
        m_lstControlBars.GetNext(afterLast);
    for (POSITION pos = m_lstControlBars.GetHeadPosition(); pos != NULL;) {
        auto* bar = static_cast<CRuzaBaseControlBar*>(m_lstControlBars.GetNext(pos));
        const BOOL isDockBar = bar->IsKindOf(RUNTIME_CLASS(CRuzaDockBar));
        if (bar->GetSafeHwnd() != NULL && ((bar->GetStyle() & WS_VISIBLE) != 0 || isDockBar)) {
            const BOOL horizontal = bar->IsHorizontal();
            CRect rect;
            bar->GetWindowRect(rect);
            const CSize size = bar->CalcFixedLayout(FALSE, horizontal);
            if (horizontal) {
                if (bar->GetCurrentAlignment() & CBRS_ALIGN_TOP)
                    rect.bottom = rect.top + size.cy;
                else
                    rect.top = rect.bottom - size.cy;
            } else {
                if (bar->GetCurrentAlignment() & CBRS_ALIGN_LEFT)
                    rect.right = rect.left + size.cx;
                else
                    rect.left = rect.right - size.cx;
            }
            FitBarRect(rect, bar->GetCurrentAlignment(), area, bar->IsResizable());
            CRect inParent = rect;
            if (CWnd* parent = bar->GetParent())
                parent->ScreenToClient(inParent);
            if (isDockBar) {
                // A dock bar moves at once: its rows fit the new extent.
                bar->SetWindowPos(NULL, inParent.left, inParent.top, inParent.Width(), inParent.Height(),
                                  SWP_NOZORDER | SWP_NOACTIVATE, NULL);
                if ((horizontal ? rect.Width() : rect.Height()) > 0)
                    static_cast<CRuzaDockBar*>(bar)->ResizeToRect(CRect(0, 0, rect.Width(), rect.Height()));
            } else {
                hdwp = bar->SetWindowPos(NULL, inParent.left, inParent.top, inParent.Width(), inParent.Height(),
                                         SWP_NOZORDER | SWP_NOACTIVATE, hdwp);
            }
            switch (bar->GetCurrentAlignment() & CBRS_ALIGN_ANY) {
            case CBRS_ALIGN_TOP: area.top += rect.Height(); break;
            case CBRS_ALIGN_BOTTOM: area.bottom -= rect.Height(); break;
            case CBRS_ALIGN_LEFT: area.left += rect.Width(); break;
            default: area.right -= rect.Width(); break;
            }
        }
        if (pos == afterLast)
            m_rectOuterEdgeBounds = area;
    }
    m_rectDockBarBounds = area;
    if (m_rectOuterEdgeBounds.IsRectEmpty())
        m_rectOuterEdgeBounds = area;
    m_pParentWnd->ScreenToClient(m_rectDockBarBounds);
    m_pParentWnd->ScreenToClient(m_rectOuterEdgeBounds);
    if (ownBatch && hdwp != NULL)
        ::EndDeferWindowPos(hdwp);
    m_bAdjustingBarLayout = FALSE;
}

void CRuzaDockManager::RecalcFrameLayout(BOOL) {
    if (m_bLayoutSuspended || m_bInRecalcLayout || !m_bEnableAdjustLayout)
        return;
    m_bInRecalcLayout = TRUE;
    for (POSITION pos = m_lstControlBars.GetHeadPosition(); pos != NULL;)
        static_cast<CRuzaBaseControlBar*>(m_lstControlBars.GetNext(pos))->AdjustLayout();
    for (POSITION pos = m_lstMiniFrames.GetHeadPosition(); pos != NULL;)
        static_cast<CRuzaMiniFrameWnd*>(m_lstMiniFrames.GetNext(pos))->RecalcLayout();
    AdjustDockingLayout(NULL);
    m_bInRecalcLayout = FALSE;
}

// ---------------------------------------------------------------- the bars menu

void CRuzaDockManager::BuildControlBarsMenu(CMenu& menu, BOOL toolbarsOnly) const {
    CObList bars;
    for (POSITION pos = m_lstControlBars.GetHeadPosition(); pos != NULL;) {
        CObject* object = m_lstControlBars.GetNext(pos);
        if (auto* dockBar = DYNAMIC_DOWNCAST(CRuzaDockBar, object))
            bars.AddTail(const_cast<CObList*>(&dockBar->GetDockedBars()));
        else
            bars.AddTail(object);
    }
    for (POSITION pos = m_lstMiniFrames.GetHeadPosition(); pos != NULL;)
        if (CRuzaBaseControlBar* bar = static_cast<CRuzaMiniFrameWnd*>(m_lstMiniFrames.GetNext(pos))->GetControlBar())
            bars.AddTail(bar);
    for (POSITION pos = bars.GetHeadPosition(); pos != NULL;) {
        auto* bar = DYNAMIC_DOWNCAST(CRuzaControlBar, bars.GetNext(pos));
        if (bar == NULL || bar->GetSafeHwnd() == NULL || !bar->IsListedInBarsMenu() || !bar->CanBeClosed())
            continue;
        if (toolbarsOnly && !bar->IsKindOf(RUNTIME_CLASS(CRuzaToolBar)))
            continue;
        CString name;
        bar->GetBarName(name);
        menu.AppendMenu(MF_STRING | (bar->IsVisible() ? MF_CHECKED : 0), (UINT)bar->GetDlgCtrlID(), name);
    }
}

BOOL CRuzaDockManager::OnControlBarContextMenu(CPoint point) {
    CRuzaContextMenuManager* manager = GetContextMenuManager();
    if (!m_bControlBarsMenuEnabled || manager == NULL || m_pParentWnd == NULL)
        return FALSE;
    CMenu menu;
    if (!menu.CreatePopupMenu())
        return FALSE;
    BuildControlBarsMenu(menu, FALSE);
    const UINT command = manager->TrackPopupMenu(menu.GetSafeHmenu(), point.x, point.y, m_pParentWnd, FALSE);
    if (command == 0)
        return TRUE;
    // The bar is found again by id: the menu may have outlived it.
    if (CRuzaBaseControlBar* bar = FindBarByID(command, TRUE))
        bar->ShowControlBar(!bar->IsVisible(), FALSE, TRUE);
    return TRUE;
}

// ---------------------------------------------------------------- state

void CRuzaDockManager::CollectStateBars(CObList& bars) const {
    for (POSITION pos = m_lstControlBars.GetHeadPosition(); pos != NULL;) {
        CObject* object = m_lstControlBars.GetNext(pos);
        if (auto* dockBar = DYNAMIC_DOWNCAST(CRuzaDockBar, object))
            bars.AddTail(const_cast<CObList*>(&dockBar->GetDockedBars()));
    }
    for (POSITION pos = m_lstMiniFrames.GetHeadPosition(); pos != NULL;)
        if (CRuzaBaseControlBar* bar = static_cast<CRuzaMiniFrameWnd*>(m_lstMiniFrames.GetNext(pos))->GetControlBar())
            bars.AddTail(bar);
}

BOOL CRuzaDockManager::SaveState(LPCTSTR profile, UINT id) {
    BOOL saved = TRUE;
    CObList bars;
    CollectStateBars(bars);
    for (POSITION pos = bars.GetHeadPosition(); pos != NULL;) {
        auto* bar = static_cast<CRuzaBaseControlBar*>(bars.GetNext(pos));
        if (bar->GetSafeHwnd() != NULL && bar->GetDlgCtrlID() != 0)
            saved = bar->SaveState(profile, -1, id) && saved;
    }
    return saved;
}

BOOL CRuzaDockManager::LoadState(LPCTSTR profile, UINT id) {
    BOOL loaded = TRUE;
    CObList bars;
    CollectStateBars(bars);
    for (POSITION pos = bars.GetHeadPosition(); pos != NULL;) {
        auto* bar = static_cast<CRuzaBaseControlBar*>(bars.GetNext(pos));
        if (bar->GetSafeHwnd() != NULL && bar->GetDlgCtrlID() != 0)
            loaded = bar->LoadState(profile, -1, id) && loaded;
    }
    return loaded;
}

void CRuzaDockManager::SetDockState() {
    CObList bars;
    CollectStateBars(bars);
    m_bRestoringDockState = TRUE;
    for (POSITION pos = bars.GetHeadPosition(); pos != NULL;) {
        auto* bar = DYNAMIC_DOWNCAST(CRuzaControlBar, bars.GetNext(pos));
        if (bar != NULL && bar->GetSafeHwnd() != NULL && bar->IsRestoredFromRegistry())
            bar->SetDockState(this);
    }
    m_bRestoringDockState = FALSE;
    AdjustDockingLayout(NULL);
}
