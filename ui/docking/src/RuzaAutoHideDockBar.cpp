/*
 * Hosts the toolbars that stand for hidden panes along a frame edge and brings their panes back.
 * Docking puts each new toolbar into the first row, which is made on demand, and then lays that
 * row out again; the layout ignores the rectangle it is given, so callers here pass an empty one.
 * Ending auto-hide mode works on one toolbar's group or on every group. Because toolbars are
 * destroyed while their panes return, the loops keep window handles instead of pointers and look
 * each one up again just before use.
 */
#include "ui/docking/RuzaAutoHideDockBar.h"

#include "afx/afx.h"
#include "afx/controlbar.h"
#include "ui/docking/RuzaAutoHideToolBar.h"
#include "ui/docking/RuzaDockBarRow.h"
#include "ui/docking/RuzaDockingControlBar.h"
#include "ui/foundation/RuzaMemDC.h"
#include "ui/foundation/RuzaSystemData.h"
#include "ui/foundation/RuzaWindowGuard.h"
#include "ui/foundation/RuzaVisualManager.h"

IMPLEMENT_DYNCREATE(CRuzaAutoHideDockBar, CRuzaDockBar)

BEGIN_MESSAGE_MAP(CRuzaAutoHideDockBar, CRuzaDockBar)
    ON_WM_PAINT()
END_MESSAGE_MAP()

namespace {

// The toolbar's group brought back: the first toolbar's bars dock at their
// recent place, every further one's join its first bar as tabs.
void AutoHideDockBarBringBack(CRuzaAutoHideToolBar* toolbar) {
    CRuzaDockBarRow* row = CRuzaDockBarRow::Of(toolbar->GetDockBarRow());
    CObList group;
    // Without a row the group stays empty, and the toolbar is then brought back alone below.
    if (row != NULL)
        row->GetBarGroup(toolbar, group);
    if (group.IsEmpty()) {
        toolbar->UnSetAutoHideMode(NULL);
        return;
    }
    // Each toolbar goes away with its last button; they are held by window.
    CList<HWND, HWND> windows;
    for (POSITION pos = group.GetHeadPosition(); pos != NULL;)
        windows.AddTail(static_cast<CWnd*>(group.GetNext(pos))->GetSafeHwnd());
    CRuzaDockingControlBar* first = NULL;
    BOOL leading = TRUE;
    for (POSITION pos = windows.GetHeadPosition(); pos != NULL;) {
        // A handle whose window was destroyed in an earlier pass has no permanent object, so the
        // cast gives NULL and the entry is skipped.
        auto* each = DYNAMIC_DOWNCAST(CRuzaAutoHideToolBar, CWnd::FromHandlePermanent(windows.GetNext(pos)));
        if (each == NULL)
            continue;
        if (leading) {
            first = each->GetFirstDockingBar();
            // The first pane is the tab target for every later toolbar, so it has to outlive its
            // own return. If its window is gone afterwards, the later toolbars get NULL, just as a
            // toolbar without a group does.
            const CRuzaWindowGuard guard(first);
            each->UnSetAutoHideMode(NULL);
            if (!guard.IsAlive())
                first = NULL;
            leading = FALSE;
        } else {
            each->UnSetAutoHideMode(first);
        }
    }
}

}  // namespace

BOOL CRuzaAutoHideDockBar::CanAcceptBar(const CRuzaBaseControlBar* bar) const {
    return bar != NULL && bar->IsKindOf(RUNTIME_CLASS(CRuzaAutoHideToolBar));
}

void CRuzaAutoHideDockBar::DockControlBar(CRuzaControlBar* bar, int, LPCRECT rect) {
    if (bar == NULL)
        return;
    const CSize size = bar->CalcFixedLayout(FALSE, IsHorizontal());
    // An auto-hide toolbar answers CalcFixedLayout with its present window size, so it must have
    // been sized before docking. A 60 by 22 toolbar on a horizontal bar gives 22 + 2 = 24, used
    // only when the first row is made.
    const int thickness = (IsHorizontal() ? size.cy : size.cx) + 2;
    if (GetDockedBars().Find(bar) != NULL)
        return;
    CRuzaDockBarRow* row = NULL;
    if (!GetRows().IsEmpty()) {
        row = static_cast<CRuzaDockBarRow*>(GetRows().GetHead());
    } else {
        row = InsertRow(NULL, thickness);
        if (row == NULL)
            return;
        const DWORD alignment = GetCurrentAlignment();
        row->SetExtraSpace(2, (alignment & (CBRS_ALIGN_LEFT | CBRS_ALIGN_TOP)) != 0 ? 0 : 1);
    }
    row->AddControlBar(bar, RUZA_DM_RECT, rect, TRUE);
    ShowWindow(SW_SHOWNOACTIVATE);
    AddDockedBar(bar);
    AdjustFrameLayout();
    ResizeToRect(CRect(0, 0, 0, 0));
}

void CRuzaAutoHideDockBar::ResizeToRect(const CRect&) {
    if (GetRows().IsEmpty())
        return;
    auto* row = static_cast<CRuzaDockBarRow*>(GetRows().GetHead());
    CRuzaSystemData& sys = GetGlobalData();
    row->ArrangeBars(m_nOffsetLeft + sys.autoHideBarMargin, sys.autoHideBarExtent);
    if (CRuzaVisualManager::GetInstance()->IsAutoHideButtonIconReserved())
        row->RedrawBarFrames();
}

void CRuzaAutoHideDockBar::UnSetAutoHideMode(CRuzaAutoHideToolBar* toolbar) {
    if (toolbar != NULL) {
        AutoHideDockBarBringBack(toolbar);
        return;
    }
    // Every group, by its first toolbar; a copy, since each goes away.
    CList<HWND, HWND> starts;
    for (POSITION pos = GetDockedBars().GetHeadPosition(); pos != NULL;) {
        auto* each = DYNAMIC_DOWNCAST(CRuzaAutoHideToolBar, GetDockedBars().GetNext(pos));
        if (each != NULL && each->IsFirstInGroup())
            starts.AddTail(each->GetSafeHwnd());
    }
    for (POSITION pos = starts.GetHeadPosition(); pos != NULL;)
        if (auto* each = DYNAMIC_DOWNCAST(CRuzaAutoHideToolBar, CWnd::FromHandlePermanent(starts.GetNext(pos))))
            AutoHideDockBarBringBack(each);
}

void CRuzaAutoHideDockBar::OnPaint() {
    CPaintDC dc(this);
    CRuzaMemDC memDC(dc, this);
    CRect client;
    GetClientRect(client);
    CRuzaVisualManager::GetInstance()->OnFillBarBackground(&memDC.GetDC(), this, client, client, FALSE);
}
