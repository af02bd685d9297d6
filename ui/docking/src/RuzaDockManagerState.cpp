// The dock manager's group operations: the bars and floating frames hidden
// and shown again as one group (bars that hide in place, a deactivated
// frame, the backstage view, print preview), messages passed on to all of
// them, and the bars menu with its command routing.
#include "ui/docking/RuzaDockManager.h"

#include "afx/docview.h"
#include "core/archive.h"
#include "afx/menu.h"
#include "afx/msgmap.h"
#include "ui/docking/RuzaAutoHideToolBar.h"
#include "ui/docking/RuzaBaseTabbedBar.h"
#include "ui/docking/RuzaDockingControlBar.h"
#include "ui/docking/RuzaMiniFrameWnd.h"
#include "ui/docking/RuzaReBar.h"
#include "ui/docking/RuzaSlider.h"
#include "ui/frames/RuzaMDIChildWnd.h"
#include "ui/frames/RuzaMDIFrameWnd.h"
#include "ui/panes/RuzaBaseTabWnd.h"
#include "ui/panes/RuzaOutlookBar.h"
#include "ui/toolbars/RuzaBaseToolBar.h"
#include "ui/toolbars/RuzaControlBar.h"
#include "ui/toolbars/RuzaPopupMenu.h"
#include "ui/toolbars/RuzaToolBar.h"

namespace {

// The live object behind a remembered handle, of that class; NULL when the
// window is gone or is something else now.
CWnd* RuzaDockStateLiveWnd(HWND hwnd, const CRuntimeClass* kind) {
    if (hwnd == NULL || !::IsWindow(hwnd))
        return NULL;
    CWnd* wnd = CWnd::FromHandlePermanent(hwnd);
    return wnd != NULL && (kind == NULL || wnd->IsKindOf(kind)) ? wnd : NULL;
}
#define RuzaDockStateLive(T, hwnd) static_cast<T*>(RuzaDockStateLiveWnd((hwnd), RUNTIME_CLASS(T)))

// A floating frame remembered as hidden is shown again only while it still
// holds a bar.
void RuzaDockStateShowFrames(CList<HWND, HWND>& hidden) {
    for (POSITION pos = hidden.GetHeadPosition(); pos != NULL;) {
        auto* frame = RuzaDockStateLive(CRuzaMiniFrameWnd, hidden.GetNext(pos));
        if (frame != NULL && frame->GetControlBarCount() > 0)
            frame->ShowWindow(SW_SHOWNOACTIVATE);
    }
    hidden.RemoveAll();
}

void RuzaDockStateRemember(CList<HWND, HWND>& list, HWND hwnd) {
    if (list.Find(hwnd) == NULL)
        list.AddTail(hwnd);
}

}  // namespace

// ---------------------------------------------------------------- hidden states

BOOL CRuzaDockManager::ShowDelayedControlBars(BOOL show) {
    if (show == !m_bHiddenForDelay)
        return FALSE;
    // Auto-hidden bars answer by their button while they are hidden or
    // shown here, so that those slid in count too.
    const BOOL optionWas = m_bAutoHideVisibleOption;
    const BOOL layoutWas = m_bLayoutSuspended;
    m_bAutoHideVisibleOption = TRUE;
    m_bLayoutSuspended = TRUE;
    if (show) {
        // The list stays until the next hiding; a bar gone meanwhile is
        // passed over.
        for (POSITION pos = m_lstDelayedHidden.GetHeadPosition(); pos != NULL;)
            if (auto* bar = RuzaDockStateLive(CRuzaBaseControlBar, m_lstDelayedHidden.GetNext(pos)))
                bar->ShowControlBar(TRUE, TRUE, FALSE);
        m_bHiddenForDelay = FALSE;
    } else {
        m_lstDelayedHidden.RemoveAll();
        CObList bars;
        GetControlBarList(bars, TRUE, NULL, TRUE);
        for (POSITION pos = bars.GetHeadPosition(); pos != NULL;) {
            auto* bar = static_cast<CRuzaBaseControlBar*>(bars.GetNext(pos));
            if (bar->GetSafeHwnd() == NULL || (bar->GetBarStyle() & CBRS_HIDE_INPLACE) == 0)
                continue;
            if (!bar->IsVisible() && !bar->IsAutoHideMode())
                continue;
            const HWND hwnd = bar->GetSafeHwnd();
            bar->ShowControlBar(FALSE, TRUE, FALSE);
            m_lstDelayedHidden.AddTail(hwnd);
        }
        m_bHiddenForDelay = TRUE;
    }
    m_bAutoHideVisibleOption = optionWas;
    m_bLayoutSuspended = layoutWas;
    AdjustDockingLayout(NULL);
    return FALSE;
}

void CRuzaDockManager::OnActivateFrame(BOOL activate) {
    if (m_pParentWnd == NULL)
        return;
    if (activate) {
        RuzaDockStateShowFrames(m_lstHiddenOnDeactivate);
        return;
    }
    // A frame that is not an MDI child keeps its floating panes: only its
    // floating toolbars hide.
    const BOOL mdiChild = m_pParentWnd->IsKindOf(RUNTIME_CLASS(CRuzaMDIChildWnd));
    for (POSITION pos = m_lstMiniFrames.GetHeadPosition(); pos != NULL;) {
        auto* frame = static_cast<CRuzaMiniFrameWnd*>(m_lstMiniFrames.GetNext(pos));
        if (frame->GetSafeHwnd() == NULL || !frame->IsWindowVisible())
            continue;
        if (!mdiChild && DYNAMIC_DOWNCAST(CRuzaBaseToolBar, frame->GetControlBar()) == NULL)
            continue;
        frame->ShowWindow(SW_HIDE);
        RuzaDockStateRemember(m_lstHiddenOnDeactivate, frame->GetSafeHwnd());
    }
}

void CRuzaDockManager::ShowAllMiniFrames(BOOL show) {
    if (m_pParentWnd == NULL)
        return;
    if (show) {
        RuzaDockStateShowFrames(m_lstHiddenForBackstage);
        return;
    }
    for (POSITION pos = m_lstMiniFrames.GetHeadPosition(); pos != NULL;) {
        auto* frame = static_cast<CRuzaMiniFrameWnd*>(m_lstMiniFrames.GetNext(pos));
        if (frame->GetSafeHwnd() == NULL || !frame->IsWindowVisible())
            continue;
        frame->ShowWindow(SW_HIDE);
        RuzaDockStateRemember(m_lstHiddenForBackstage, frame->GetSafeHwnd());
    }
}

void CRuzaDockManager::SetPrintPreviewMode(BOOL preview, CPrintPreviewState*) {
    if (preview && !m_bIsPrintPreviewMode) {
        m_lstBarsHiddenInPreview.RemoveAll();
        // Auto-hidden panes' sliders first, then the floating frames, then
        // the bars; leaving shows them again in that order.
        auto hideBars = [this](const CObList& list) {
            for (POSITION pos = list.GetHeadPosition(); pos != NULL;) {
                auto* bar = static_cast<CRuzaBaseControlBar*>(list.GetNext(pos));
                if (bar->GetSafeHwnd() == NULL || !bar->IsVisible())
                    continue;
                const HWND hwnd = bar->GetSafeHwnd();
                bar->ShowControlBar(FALSE, TRUE, FALSE);
                m_lstBarsHiddenInPreview.AddTail(hwnd);
            }
        };
        hideBars(m_lstAutoHideBars);
        for (POSITION pos = m_lstMiniFrames.GetHeadPosition(); pos != NULL;) {
            auto* frame = static_cast<CRuzaMiniFrameWnd*>(m_lstMiniFrames.GetNext(pos));
            if (frame->GetSafeHwnd() == NULL || !frame->IsWindowVisible())
                continue;
            frame->ShowWindow(SW_HIDE);
            m_lstBarsHiddenInPreview.AddTail(frame->GetSafeHwnd());
        }
        hideBars(m_lstControlBars);
    } else if (!preview && m_bIsPrintPreviewMode) {
        // Kept as handles: a bar or frame destroyed during the preview is
        // passed over.
        for (POSITION pos = m_lstBarsHiddenInPreview.GetHeadPosition(); pos != NULL;) {
            const HWND hwnd = m_lstBarsHiddenInPreview.GetNext(pos);
            if (auto* bar = RuzaDockStateLive(CRuzaBaseControlBar, hwnd))
                bar->ShowControlBar(TRUE, TRUE, FALSE);
            else if (auto* wnd = RuzaDockStateLiveWnd(hwnd, NULL))
                wnd->ShowWindow(SW_SHOWNOACTIVATE);
        }
    }
    m_bIsPrintPreviewMode = preview;
}

// ---------------------------------------------------------------- broadcasts

BOOL CRuzaDockManager::SendMessageToMiniFrames(UINT msg, WPARAM wParam, LPARAM lParam) {
    // A copy: a frame may leave the list while it answers.
    CObList frames;
    frames.AddTail(&m_lstMiniFrames);
    for (POSITION pos = frames.GetHeadPosition(); pos != NULL;) {
        const HWND hwnd = static_cast<CWnd*>(frames.GetNext(pos))->GetSafeHwnd();
        if (hwnd != NULL && ::IsWindow(hwnd))
            ::SendMessage(hwnd, msg, wParam, lParam);
    }
    return TRUE;
}

BOOL CRuzaDockManager::SendMessageToControlBars(UINT msg, WPARAM wParam, LPARAM lParam) {
    // Handles first: a bar may be destroyed by what an earlier one does.
    CList<HWND, HWND> targets;
    for (POSITION pos = m_lstControlBars.GetHeadPosition(); pos != NULL;)
        targets.AddTail(static_cast<CWnd*>(m_lstControlBars.GetNext(pos))->GetSafeHwnd());
    for (POSITION pos = m_lstAutoHideBars.GetHeadPosition(); pos != NULL;) {
        auto* slider = DYNAMIC_DOWNCAST(CRuzaSlider, m_lstAutoHideBars.GetNext(pos));
        CRuzaBaseControlBar* bar = slider != NULL && slider->GetSafeHwnd() != NULL ? slider->GetFirstBar() : NULL;
        if (bar != NULL)
            targets.AddTail(bar->GetSafeHwnd());
    }
    for (POSITION pos = targets.GetHeadPosition(); pos != NULL;) {
        const HWND hwnd = targets.GetNext(pos);
        if (hwnd == NULL || !::IsWindow(hwnd))
            continue;
        ::SendMessage(hwnd, msg, wParam, lParam);
        if (::IsWindow(hwnd))
            CWnd::SendMessageToDescendants(hwnd, msg, wParam, lParam, TRUE, FALSE);
    }
    return TRUE;
}

void CRuzaDockManager::RedrawAllMiniFrames() {
    for (POSITION pos = m_lstMiniFrames.GetHeadPosition(); pos != NULL;) {
        auto* frame = static_cast<CRuzaMiniFrameWnd*>(m_lstMiniFrames.GetNext(pos));
        if (frame->GetSafeHwnd() != NULL && frame->IsWindowVisible())
            frame->RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN | RDW_FRAME);
    }
}

void CRuzaDockManager::ResortMiniFramesForZOrder() {
    if (m_lstMiniFrames.IsEmpty())
        return;
    auto* first = static_cast<CRuzaMiniFrameWnd*>(m_lstMiniFrames.GetHead());
    if (first->GetSafeHwnd() == NULL)
        return;
    CObList sorted;
    for (HWND hwnd = ::GetWindow(first->GetSafeHwnd(), GW_HWNDFIRST); hwnd != NULL;
         hwnd = ::GetWindow(hwnd, GW_HWNDNEXT)) {
        CWnd* wnd = CWnd::FromHandlePermanent(hwnd);
        if (wnd != NULL && m_lstMiniFrames.Find(wnd) != NULL)
            sorted.AddTail(wnd);
    }
    m_lstMiniFrames.RemoveAll();
    m_lstMiniFrames.AddTail(&sorted);
}

// ---------------------------------------------------------------- the bars menu

void CRuzaDockManager::BuildControlBarsMenu(CMenu& menu, BOOL toolbarsOnly) {
    m_mapControlBarsInMenu.RemoveAll();
    CObList bars;
    GetControlBarList(bars, TRUE, NULL, FALSE);
    HWND known = NULL;
    auto listed = [](CWnd* wnd) {
        auto* bar = DYNAMIC_DOWNCAST(CRuzaControlBar, wnd);
        return bar != NULL && bar->GetSafeHwnd() != NULL && bar->IsListedInBarsMenu() ? bar : NULL;
    };
    for (int pass = 0; pass < 2; ++pass) {
        if (pass == 1 && toolbarsOnly)
            break;
        BOOL separated = FALSE;
        auto append = [&](CRuzaControlBar* bar) {
            if (pass == 1 && !separated) {
                separated = TRUE;
                if (menu.GetMenuItemCount() > 0)
                    menu.AppendMenu(MF_SEPARATOR);
            }
            CString name;
            bar->GetBarName(name);
            const UINT id = (UINT)bar->GetDlgCtrlID();
            menu.AppendMenu(MF_STRING, id, name);
            m_mapControlBarsInMenu.SetAt(id, bar->GetSafeHwnd());
        };
        auto unseen = [&](CRuzaControlBar* bar) {
            return !m_mapControlBarsInMenu.Lookup((UINT)bar->GetDlgCtrlID(), known);
        };
        for (POSITION pos = bars.GetHeadPosition(); pos != NULL;) {
            CRuzaControlBar* bar = listed(DYNAMIC_DOWNCAST(CWnd, bars.GetNext(pos)));
            if (bar == NULL || !bar->CanBeClosed())
                continue;
            if (bar->IsKindOf(RUNTIME_CLASS(CRuzaToolBar)) != (pass == 0))
                continue;
            auto* tabbed = DYNAMIC_DOWNCAST(CRuzaBaseTabbedBar, bar);
            if (tabbed != NULL && !tabbed->IsKindOf(RUNTIME_CLASS(CRuzaOutlookBar))) {
                // A tabbed pane lists its tabs, not itself.
                CRuzaBaseTabWnd* tabs = tabbed->GetUnderlinedWindow();
                const int count = tabs != NULL ? tabs->GetTabsNum() : 0;
                for (int i = 0; i < count; ++i)
                    if (CRuzaControlBar* tab = listed(tabs->GetTabWnd(i)); tab != NULL && unseen(tab))
                        append(tab);
            } else if (auto* rebar = DYNAMIC_DOWNCAST(CRuzaReBar, bar)) {
                CObList bands;
                rebar->GetControlBarList(bands, NULL);
                for (POSITION each = bands.GetHeadPosition(); each != NULL;)
                    if (CRuzaControlBar* band = listed(DYNAMIC_DOWNCAST(CWnd, bands.GetNext(each))))
                        append(band);
            } else if (unseen(bar)) {
                append(bar);
            }
        }
    }
    if (!toolbarsOnly && m_pParentWnd != NULL && m_pParentWnd->IsKindOf(RUNTIME_CLASS(CRuzaMDIFrameWnd))) {
        // Panes hidden while shown as MDI tabbed documents come back from
        // the menu too.
        for (POSITION pos = m_lstHiddenMDITabbedBars.GetHeadPosition(); pos != NULL;) {
            auto* pane = RuzaDockStateLive(CRuzaDockingControlBar, m_lstHiddenMDITabbedBars.GetNext(pos));
            if (pane == NULL)
                continue;
            CString name;
            pane->GetBarName(name);
            menu.AppendMenu(MF_STRING, (UINT)pane->GetDlgCtrlID(), name);
            m_mapControlBarsInMenu.SetAt((UINT)pane->GetDlgCtrlID(), pane->GetSafeHwnd());
        }
    }
    if (m_uiCustomizeCmd != 0) {
        if (menu.GetMenuItemCount() > 0)
            menu.AppendMenu(MF_SEPARATOR);
        menu.AppendMenu(MF_STRING, m_uiCustomizeCmd, m_strCustomizeText);
    }
}

BOOL CRuzaDockManager::OnControlBarContextMenu(CPoint point) {
    // Not offered, or no frame to own it: FALSE, so that the caller passes
    // the click on.
    CFrameWnd* top = m_pParentWnd != NULL && m_pParentWnd->GetSafeHwnd() != NULL ? m_pParentWnd->GetTopLevelFrame()
                                                                                  : NULL;
    if (!m_bControlBarsContextMenu || top == NULL)
        return FALSE;
    CMenu menu;
    if (!menu.CreatePopupMenu())
        return FALSE;
    BuildControlBarsMenu(menu, m_bControlBarsContextMenuToolbarsOnly);
    auto* popup = new CRuzaPopupMenu;
    popup->m_bAutoDestroy = FALSE;  // the menu handle is destroyed here
    if (!popup->Create(top, point.x, point.y, menu.GetSafeHmenu(), FALSE, FALSE))
        delete popup;
    else
        m_bControlBarsMenuIsShown = TRUE;
    return menu.DestroyMenu();
}

BOOL CRuzaDockManager::ProcessControlBarsMenuCommand(UINT id, int code, void* extra, AFX_CMDHANDLERINFO*) {
    if (!m_bControlBarsContextMenu || m_mapControlBarsInMenu.IsEmpty())
        return FALSE;
    if (code == (int)CN_UPDATE_COMMAND_UI && !m_bControlBarsMenuIsShown)
        return FALSE;
    HWND hwnd = NULL;
    if (!m_mapControlBarsInMenu.Lookup(id, hwnd) || hwnd == NULL)
        return FALSE;
    // The menu may outlive its bars: a bar gone since is not handled.
    auto* bar = RuzaDockStateLive(CRuzaBaseControlBar, hwnd);
    if (bar == NULL)
        return FALSE;
    if (code == (int)CN_UPDATE_COMMAND_UI) {
        auto* cmdUI = static_cast<CCmdUI*>(extra);
        if (cmdUI == NULL)
            return FALSE;
        cmdUI->SetCheck(bar->IsVisible());
        return TRUE;
    }
    const UINT message = HIWORD((UINT)code);
    if ((message != 0 && message != WM_COMMAND) || extra != NULL)
        return TRUE;
    CFrameWnd* top = bar->GetTopLevelFrame();
    const HWND hwndTop = top != NULL ? top->GetSafeHwnd() : NULL;
    bar->ShowControlBar(!bar->IsVisible(), FALSE, TRUE);
    if (hwndTop != NULL && ::IsWindow(hwndTop))
        top->RecalcLayout(TRUE);
    else
        RecalcFrameLayout(TRUE);
    m_mapControlBarsInMenu.RemoveAll();
    return TRUE;
}

// ---------------------------------------------------------------- an auto-hidden pane's record

RUZA_AUTOHIDEBAR_SAVE_INFO& RUZA_AUTOHIDEBAR_SAVE_INFO::operator=(const RUZA_AUTOHIDEBAR_SAVE_INFO& src) {
    if (this == &src)
        return *this;
    m_nBarID = src.m_nBarID;
    m_dwBarAlignment = src.m_dwBarAlignment;
    m_bIsVisible = src.m_bIsVisible;
    m_rectBar = src.m_rectBar;
    m_lstSiblingBars.RemoveAll();
    m_lstSiblingBars.AddTail(const_cast<CList<UINT, UINT>*>(&src.m_lstSiblingBars));
    m_bFirstInGroup = src.m_bFirstInGroup;
    m_bLastInGroup = src.m_bLastInGroup;
    m_bActiveInGroup = src.m_bActiveInGroup;
    return *this;
}

BOOL RUZA_AUTOHIDEBAR_SAVE_INFO::HasOneEdge() const {
    switch (m_dwBarAlignment) {
    case CBRS_ALIGN_LEFT:
    case CBRS_ALIGN_TOP:
    case CBRS_ALIGN_RIGHT:
    case CBRS_ALIGN_BOTTOM:
        return TRUE;
    default:
        return FALSE;
    }
}

void RUZA_AUTOHIDEBAR_SAVE_INFO::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        if (CRuzaDockingControlBar* bar = m_pSavedBar) {
            m_nBarID = bar->GetDlgCtrlID();
            m_dwBarAlignment = bar->GetCurrentAlignment();
            m_bIsVisible = bar->GetAutoHideVisibleOption() ? bar->IsVisible() : TRUE;
            bar->GetWindowRect(m_rectBar);
            if (m_rectBar.IsRectEmpty())
                m_rectBar = bar->GetRestoredRect();
            if (CRuzaAutoHideToolBar* toolbar = bar->GetAutoHideToolBar()) {
                m_bFirstInGroup = toolbar->IsFirstInGroup();
                m_bLastInGroup = toolbar->IsLastInGroup();
                m_bActiveInGroup = toolbar->IsActiveInGroup();
            }
        }
        // The pane has no siblings of its own: the count is always 0.
        ar << (LONG)m_nBarID << (LONG)m_dwBarAlignment << (LONG)m_bIsVisible << (LONG)0;
        RECT rect = m_rectBar;
        ar.Write(&rect, sizeof(rect));
        ar << (LONG)m_bFirstInGroup << (LONG)m_bLastInGroup << (LONG)m_bActiveInGroup;
        return;
    }
    LONG id = 0, alignment = 0, visible = 0, count = 0;
    ar >> id >> alignment >> visible >> count;
    m_nBarID = (int)id;
    m_dwBarAlignment = (DWORD)alignment;
    m_bIsVisible = (BOOL)visible;
    m_lstSiblingBars.RemoveAll();
    // A damaged count runs into the end of the record, which throws.
    for (LONG i = 0; i < count; ++i) {
        LONG sibling = 0;
        ar >> sibling;
        if (sibling != -1)
            m_lstSiblingBars.AddHead((UINT)sibling);
    }
    RECT rect{};
    ar.EnsureRead(&rect, sizeof(rect));
    m_rectBar = rect;
    LONG first = 0, last = 0, active = 0;
    ar >> first >> last >> active;
    m_bFirstInGroup = (BOOL)first;
    m_bLastInGroup = (BOOL)last;
    m_bActiveInGroup = (BOOL)active;
}

#undef RuzaDockStateLive
