// The dock manager's side of auto-hidden panes: their buttons' toolbars in
// the auto-hide dock bars, their place along the docking area's edges and
// sliding every other one back in.
#include "ui/docking/RuzaDockManager.h"

#include "afx/afx.h"
#include "afx/controlbar.h"
#include "afx/afx.h"
#include "ui/docking/RuzaAutoHideDockBar.h"
#include "ui/docking/RuzaAutoHideToolBar.h"
#include "ui/docking/RuzaDockingControlBar.h"
#include "ui/docking/RuzaSlider.h"

// The class AddAutoHideBar creates when its caller passes no toolbar. It has to be
// CRuzaAutoHideToolBar or derive from it, and support dynamic creation; otherwise, or when this is
// NULL, AddAutoHideBar returns NULL.
CRuntimeClass* CRuzaDockManager::m_pAutoHideToolbarRTC = RUNTIME_CLASS(CRuzaAutoHideToolBar);

// Gives the bar a button in the passed toolbar, or in a new one when that is NULL, and returns the
// toolbar used. The dock bar for the bar's current alignment must already exist, since it is
// looked up with the alignment as its ID and not created here.
CRuzaAutoHideToolBar* CRuzaDockManager::AddAutoHideBar(CRuzaDockingControlBar* bar, CRuzaAutoHideToolBar* toolbar) {
    if (bar == NULL || m_pParentWnd == NULL || m_pParentWnd->GetSafeHwnd() == NULL)
        return NULL;
    const DWORD alignment = bar->GetCurrentAlignment();
    auto* dockBar = DYNAMIC_DOWNCAST(CRuzaAutoHideDockBar, FindControlBarByID(alignment, FALSE));
    if (dockBar == NULL)
        return NULL;
    // Records who owns the toolbar: a failure below destroys only one made here, while a caller's
    // toolbar is left alone and is not docked again.
    const BOOL made = toolbar == NULL;
    if (made) {
        CObject* object = m_pAutoHideToolbarRTC != NULL ? m_pAutoHideToolbarRTC->CreateObject() : NULL;
        toolbar = DYNAMIC_DOWNCAST(CRuzaAutoHideToolBar, object);
        // The cast gives NULL for a missing object and for one of the wrong class, so the original
        // pointer is what gets deleted; deleting NULL does nothing.
        if (toolbar == NULL) {
            delete object;
            return NULL;
        }
        if (!toolbar->Create(NULL, WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), m_pParentWnd, 1, 0, NULL)) {
            delete toolbar;
            return NULL;
        }
    }
    toolbar->EnableDocking(CBRS_ALIGN_ANY);
    // The button is added before docking, so a toolbar that fails to get one never reaches the
    // dock bar.
    if (toolbar->AddAutoHideWindow(bar, alignment) == NULL) {
        // Our own: a toolbar made here without its button goes again.
        if (made)
            toolbar->DestroyWindow();
        return NULL;
    }
    if (made) {
        if (!dockBar->IsWindowVisible())
            dockBar->ShowWindow(SW_SHOW);
        toolbar->DockControlBar(dockBar, NULL, RUZA_DM_RECT);
    }
    AdjustDockingLayout(NULL);
    // Only a window that already has a permanent CWnd is found. Without a slider the bar still
    // keeps its button, and the steps for the slider are skipped.
    auto* slider = DYNAMIC_DOWNCAST(CRuzaSlider, CWnd::FromHandlePermanent(bar->GetDefaultSlider()));
    if (slider != NULL) {
        AddControlBar(slider, TRUE, TRUE, FALSE);
        AlignAutoHideBar(slider, TRUE);
    }
    bar->BringWindowToTop();
    if (slider != NULL)
        slider->BringWindowToTop();
    return toolbar;
}

// With initial set, the slider alone is sized to its fixed thickness and placed. Otherwise the
// slider and its first bar are stretched along the edge and moved across it together.
void CRuzaDockManager::AlignAutoHideBar(CRuzaSlider* slider, BOOL initial) {
    if (slider == NULL || slider->GetSafeHwnd() == NULL || m_pParentWnd == NULL)
        return;
    const DWORD alignment = slider->GetCurrentAlignment();
    const BOOL horizontal = slider->IsHorizontal();
    CRect outer = m_rectOuterEdgeBounds;
    // GetWindowRect reports screen coordinates, so the local copy of the bounds is converted to
    // match; the member itself stays unchanged.
    m_pParentWnd->ClientToScreen(outer);
    if (initial) {
        CRect rect;
        slider->GetWindowRect(rect);
        const CSize size = slider->CalcFixedLayout(FALSE, horizontal);
        // The outer side stays put and the opposite one is set from the thickness: right-aligned,
        // with rect.right 900 and size.cx 6, rect.left becomes 894. The mask drops other style
        // bits, and the default covers the right side.
        switch (alignment & CBRS_ALIGN_ANY) {
        case CBRS_ALIGN_TOP: rect.bottom = rect.top + size.cy; break;
        case CBRS_ALIGN_BOTTOM: rect.top = rect.bottom - size.cy; break;
        case CBRS_ALIGN_LEFT: rect.right = rect.left + size.cx; break;
        default: rect.left = rect.right - size.cx; break;
        }
        FitBarRect(rect, alignment, outer, TRUE);
        HDWP none = NULL;
        slider->RepositionBars(rect, none);
        return;
    }
    auto* bar = DYNAMIC_DOWNCAST(CRuzaBaseControlBar, slider->GetFirstBar());
    CWnd* parent = slider->GetParent();
    if (bar == NULL || parent == NULL)
        return;
    // From here on everything is in the client coordinates of the slider's parent, which
    // SetWindowPos expects for child windows.
    parent->ScreenToClient(outer);
    CRect rectSlider;
    CRect rectBar;
    slider->GetWindowRect(rectSlider);
    bar->GetWindowRect(rectBar);
    parent->ScreenToClient(rectSlider);
    parent->ScreenToClient(rectBar);
    // Along the edge: the docking area's extent.
    if (horizontal) {
        rectSlider.left = rectBar.left = outer.left;
        rectSlider.right = rectBar.right = outer.right;
    } else {
        rectSlider.top = rectBar.top = outer.top;
        rectSlider.bottom = rectBar.bottom = outer.bottom;
    }
    // Across: the slider's outer side on the docking area's side.
    const BOOL rtl = (m_pParentWnd->GetExStyle() & WS_EX_LAYOUTRTL) != 0;
    int shift = 0;
    // A mirrored parent counts x from its right edge, so the left and right cases then compare the
    // opposite sides of the rectangles.
    switch (alignment & CBRS_ALIGN_ANY) {
    case CBRS_ALIGN_LEFT: shift = rtl ? outer.right - rectSlider.right : outer.left - rectSlider.left; break;
    case CBRS_ALIGN_RIGHT: shift = rtl ? outer.left - rectSlider.left : outer.right - rectSlider.right; break;
    case CBRS_ALIGN_TOP: shift = outer.top - rectSlider.top; break;
    case CBRS_ALIGN_BOTTOM: shift = outer.bottom - rectSlider.bottom; break;
    default: break;
    }
    // Both rectangles take the same shift, which keeps their thickness and the distance between
    // them. With outer.bottom 600 and rectSlider.bottom 580, a bottom-aligned pair moves down by
    // 20.
    if (horizontal) {
        rectSlider.OffsetRect(0, shift);
        rectBar.OffsetRect(0, shift);
    } else {
        rectSlider.OffsetRect(shift, 0);
        rectBar.OffsetRect(shift, 0);
    }
    slider->SetWindowPos(NULL, rectSlider.left, rectSlider.top, rectSlider.Width(), rectSlider.Height(),
                         SWP_NOZORDER | SWP_NOACTIVATE);
    bar->SetWindowPos(NULL, rectBar.left, rectBar.top, rectBar.Width(), rectBar.Height(),
                      SWP_NOZORDER | SWP_NOACTIVATE);
    bar->RecalcLayout();
}

// Passing NULL as exclude spares no bar. Bars that are not visible are skipped.
void CRuzaDockManager::HideAutoHideBars(CRuzaDockingControlBar* exclude, BOOL immediately) {
    // A slide may take a bar out of the list: the sliders are held by window.
    CList<HWND, HWND> sliders;
    for (POSITION pos = m_lstAutoHideBars.GetHeadPosition(); pos != NULL;)
        if (auto* slider = DYNAMIC_DOWNCAST(CRuzaSlider, m_lstAutoHideBars.GetNext(pos)))
            sliders.AddTail(slider->GetSafeHwnd());
    for (POSITION pos = sliders.GetHeadPosition(); pos != NULL;) {
        // Each handle is looked up again just before use, so a slider destroyed by an earlier
        // slide gives NULL and is passed over.
        auto* slider = DYNAMIC_DOWNCAST(CRuzaSlider, CWnd::FromHandlePermanent(sliders.GetNext(pos)));
        if (slider == NULL)
            continue;
        auto* bar = DYNAMIC_DOWNCAST(CRuzaDockingControlBar, slider->GetFirstBar());
        if (bar != NULL && bar != exclude && bar->IsWindowVisible())
            bar->Slide(FALSE, !immediately);
    }
}
