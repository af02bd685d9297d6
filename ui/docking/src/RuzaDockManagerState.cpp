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
#include "core/exceptions.h"
#include "core/file.h"
#include "ui/docking/RuzaBarContainer.h"
#include "ui/docking/RuzaDockBar.h"
#include "ui/docking/RuzaMultiMiniFrameWnd.h"
#include "ui/docking/RuzaBarContainerManager.h"
#include "ui/foundation/RuzaRegistry.h"
#include "ui/foundation/RuzaRegistryHolder.h"
#include "ui/foundation/RuzaAppWorkspace.h"
#include "ui/toolbars/RuzaBaseTabWnd.h"
#include "ui/docking/RuzaOutlookBarQuery.h"
#include "ui/toolbars/RuzaBaseToolBar.h"
#include "ui/toolbars/RuzaControlBar.h"
#include "ui/toolbars/RuzaFrameSite.h"
#include "ui/toolbars/RuzaPopupMenu.h"
#include "ui/toolbars/RuzaToolBar.h"

#include "RuzaDockLoadLookup.h"
#include "RuzaSliderRead.h"

#include <algorithm>
#include <typeinfo>
#include <utility>
#include <vector>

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

// What a listed bar is to a layout's record, written or read, from one walk
// up its classes (the kinds told apart all derive from the control bars:
// the walk ends there).
struct RuzaDockStoreKind {
    BOOL docking = FALSE;
    BOOL tabbed = FALSE;
    BOOL slider = FALSE;
    BOOL dockBar = FALSE;
    BOOL reBar = FALSE;
};
RuzaDockStoreKind RuzaDockStoreKindOf(const CObject* object) {
    RuzaDockStoreKind found;
    const CRuntimeClass* exact = object->GetRuntimeClass();
    // The classes most listed, answered without the walk.
    if (exact == RUNTIME_CLASS(CRuzaDockingControlBar)) {
        found.docking = TRUE;
        return found;
    }
    if (exact == RUNTIME_CLASS(CRuzaSlider)) {
        found.slider = TRUE;
        return found;
    }
    for (const CRuntimeClass* kind = exact;
         kind != NULL && kind != RUNTIME_CLASS(CRuzaControlBar) && kind != RUNTIME_CLASS(CRuzaBaseControlBar);
         kind = kind->m_pBaseClass) {
        found.docking = found.docking || kind == RUNTIME_CLASS(CRuzaDockingControlBar);
        found.tabbed = found.tabbed || kind == RUNTIME_CLASS(CRuzaBaseTabbedBar);
        found.slider = found.slider || kind == RUNTIME_CLASS(CRuzaSlider);
        found.dockBar = found.dockBar || kind == RUNTIME_CLASS(CRuzaDockBar);
        found.reBar = found.reBar || kind == RUNTIME_CLASS(CRuzaReBar);
    }
    return found;
}

void RuzaDockStateRemember(CList<HWND, HWND>& list, HWND hwnd) {
    if (list.Find(hwnd) == NULL)
        list.AddTail(hwnd);
}

// Hides the visible floating frames (only those holding a toolbar, when
// asked) and remembers them in hidden.
void RuzaDockStateHideFrames(const CObList& frames, CList<HWND, HWND>& hidden, BOOL toolbarsOnly) {
    for (POSITION pos = frames.GetHeadPosition(); pos != NULL;) {
        auto* frame = static_cast<CRuzaMiniFrameWnd*>(frames.GetNext(pos));
        if (frame->GetSafeHwnd() == NULL || !frame->IsWindowVisible())
            continue;
        if (toolbarsOnly && DYNAMIC_DOWNCAST(CRuzaBaseToolBar, frame->GetControlBar()) == NULL)
            continue;
        frame->ShowWindow(SW_HIDE);
        RuzaDockStateRemember(hidden, frame->GetSafeHwnd());
    }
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
    RuzaDockStateHideFrames(m_lstMiniFrames, m_lstHiddenOnDeactivate, !CRuzaFrameSite::IsMDIChildSite(m_pParentWnd));
}

void CRuzaDockManager::ShowAllMiniFrames(BOOL show) {
    if (m_pParentWnd == NULL)
        return;
    if (show)
        RuzaDockStateShowFrames(m_lstHiddenForBackstage);
    else
        RuzaDockStateHideFrames(m_lstMiniFrames, m_lstHiddenForBackstage, FALSE);
}

void CRuzaDockManager::SetPrintPreviewMode(BOOL preview, CPrintPreviewState*) {
    // An in-place frame (one with a notify hook) only takes the flag.
    const BOOL inPlace = m_pParentWnd != NULL && m_pParentWnd->m_pNotifyHook != NULL;
    if (preview && !m_bIsPrintPreviewMode && !inPlace) {
        m_lstBarsHiddenInPreview.RemoveAll();
        // Auto-hidden panes' sliders first, then the floating frames, then
        // the bars; leaving shows them again in that order.
        auto hideBars = [this](const CObList& list) {
            for (POSITION pos = list.GetHeadPosition(); pos != NULL;) {
                auto* bar = static_cast<CRuzaBaseControlBar*>(list.GetNext(pos));
                if (bar->GetSafeHwnd() == NULL || !bar->IsVisible() || !bar->HideInPrintPreviewMode())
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
    } else if (!preview && m_bIsPrintPreviewMode && !inPlace) {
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
            if (tabbed != NULL && !RuzaIsOutlookBar(tabbed)) {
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
    if (!toolbarsOnly && CRuzaFrameSite::IsMDIFrameSite(m_pParentWnd)) {
        // Panes shown as MDI tabbed documents, then those hidden while shown
        // so, come back from the menu too.
        const HWND client = static_cast<CMDIFrameWnd*>(m_pParentWnd)->m_hWndMDIClient;
        for (HWND child = client != NULL ? ::GetWindow(client, GW_CHILD) : NULL; child != NULL;
             child = ::GetWindow(child, GW_HWNDNEXT)) {
            CWnd* wnd = CWnd::FromHandlePermanent(child);
            CRuzaControlBar* pane = wnd != NULL && CRuzaFrameSite::IsMDIChildSite(wnd)
                                        ? CRuzaFrameSite::Of(wnd)->SiteTabbedDocumentBar()
                                        : NULL;
            if (pane == NULL || pane->GetSafeHwnd() == NULL)
                continue;
            CString name;
            pane->GetBarName(name);
            menu.AppendMenu(MF_STRING, (UINT)pane->GetDlgCtrlID(), name);
            m_mapControlBarsInMenu.SetAt((UINT)pane->GetDlgCtrlID(), pane->GetSafeHwnd());
        }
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

// The active in-place frame, when one is set and still a window.
static CWnd* RuzaDockStateInPlaceFrame() {
    CWnd* frame = CRuzaPopupMenu::m_pGlobalTopLevelFrame;
    return frame != NULL && ::IsWindow(frame->GetSafeHwnd()) ? frame : NULL;
}

BOOL CRuzaDockManager::OnControlBarContextMenu(CPoint point) {
    // Not offered, or no frame to own it: FALSE, so that the caller passes
    // the click on.
    CWnd* top = RuzaDockStateInPlaceFrame();
    if (top == NULL && m_pParentWnd != NULL && m_pParentWnd->GetSafeHwnd() != NULL)
        top = m_pParentWnd->GetTopLevelFrame();
    if (!m_bControlBarsContextMenu || top == NULL)
        return FALSE;
    CMenu menu;
    if (!menu.CreatePopupMenu())
        return FALSE;
    BuildControlBarsMenu(menu, m_bControlBarsContextMenuToolbarsOnly);
    auto* popup = new CRuzaPopupMenu;
    popup->m_bAutoDestroy = FALSE;  // the menu handle is destroyed here
    // Set before the popup shows: it asks for its items' checks as it opens.
    m_bControlBarsMenuIsShown = TRUE;
    if (!popup->Create(top, point.x, point.y, menu.GetSafeHmenu(), FALSE, FALSE)) {
        delete popup;
        m_bControlBarsMenuIsShown = FALSE;
    }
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
    CFrameWnd* top = DYNAMIC_DOWNCAST(CFrameWnd, RuzaDockStateInPlaceFrame());
    if (top == NULL)
        top = bar->GetTopLevelFrame();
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


// ---------------------------------------------------------------- the saved layout

const CString CRuzaDockManager::m_strDockManagersSection(_T("RuzaDockManagers"));

namespace {

const TCHAR kRuzaDockLayoutValue[] = _T("DockingCBAndSliders");
// Layouts written by data versions up to this one end before the hidden
// MDI-tabbed panes.
constexpr int kRuzaDockLayoutLastShortVersion = 0x901FF;
// Our own bound on every count of the record: no frame holds that many
// bars, and a larger count is refused before anything is read for it.
constexpr LONG kRuzaDockLayoutMaxCount = 0x10000;

LONG RuzaDockLayoutReadCount(CArchive& ar) {
    LONG count = 0;
    ar >> count;
    if (count < 0 || count > kRuzaDockLayoutMaxCount)
        AfxThrowArchiveException(CArchiveException::badIndex);
    return count;
}

// Without the program's registry key the path is empty and the key bare.
CString RuzaDockLayoutKey(LPCTSTR profile, UINT id) {
    const CString path = GetRegistryPath(CRuzaDockManager::m_strDockManagersSection, profile);
    CString key;
    key.Format(_T("%sRuzaDockManager-%d"), (LPCTSTR)path, (int)id);
    return key;
}

// The fields after the auto-hide records are read only under a workspace
// whose data version is newer than the short layouts'.
BOOL RuzaDockLayoutHasHiddenMDITabbed() {
    const CRuzaAppWorkspace* workspace = GetAppWorkspace();
    return workspace != NULL && workspace->GetDataVersion() > kRuzaDockLayoutLastShortVersion;
}

// The tabbed pane a pane is a tab of; NULL when it is none.
CRuzaBaseTabbedBar* RuzaDockLayoutTabHolder(CRuzaBaseControlBar* bar) {
    if (bar == NULL || !bar->IsTabbed())
        return NULL;
    CWnd* tabs = bar->GetParent();
    return DYNAMIC_DOWNCAST(CRuzaBaseTabbedBar, tabs != NULL ? tabs->GetParent() : NULL);
}

// The windows a load may make: the dock site's children and every
// floating frame.
void RuzaDockLayoutWindows(CWnd* site, CList<HWND, HWND>& windows) {
    if (site != NULL && site->GetSafeHwnd() != NULL)
        for (HWND child = ::GetWindow(site->GetSafeHwnd(), GW_CHILD); child != NULL;
             child = ::GetWindow(child, GW_HWNDNEXT))
            windows.AddTail(child);
    windows.AddTail(const_cast<CList<HWND, HWND>*>(&CRuzaMiniFrameWnd::GetFrameList()));
}

}  // namespace

namespace {

// Ids with the bars that answer them.
using RuzaDockBarIds = std::vector<std::pair<UINT, CRuzaBaseControlBar*>>;

// Ids with the first bar given for each: open addressing over a table
// at most half full.
class RuzaDockFirstBars {
public:
    // Keeps the bar unless the id has one already.
    void AddFirst(UINT id, CRuzaBaseControlBar* bar) {
        if ((m_nCount + 1) * 2 > m_slots.size())
            Grow();
        for (size_t at = Slot(id);; at = (at + 1) & m_nMask) {
            auto& slot = m_slots[at];
            if (slot.second == NULL) {
                slot = {id, bar};
                ++m_nCount;
                return;
            }
            if (slot.first == id)
                return;
        }
    }
    CRuzaBaseControlBar* Find(UINT id) const {
        if (m_slots.empty())
            return NULL;
        for (size_t at = Slot(id);; at = (at + 1) & m_nMask) {
            const auto& slot = m_slots[at];
            if (slot.second == NULL || slot.first == id)
                return slot.second;
        }
    }

private:
    size_t Slot(UINT id) const { return (size_t)((id * 0x9E3779B1u) >> 7) & m_nMask; }
    void Grow() {
        std::vector<std::pair<UINT, CRuzaBaseControlBar*>> old;
        old.swap(m_slots);
        m_slots.assign(old.empty() ? 64 : old.size() * 2, {0, NULL});
        m_nMask = m_slots.size() - 1;
        m_nCount = 0;
        for (const auto& slot : old)
            if (slot.second != NULL)
                AddFirst(slot.first, slot.second);
    }
    std::vector<std::pair<UINT, CRuzaBaseControlBar*>> m_slots;
    size_t m_nMask = 0;
    size_t m_nCount = 0;
};

struct RuzaDockLoadAnswers {
    const CRuzaDockManager* manager = NULL;
    // What the search finds among the auto-hidden and listed bars, every id
    // at once (each with the search's first answer); made at the read's
    // first question.
    RuzaDockFirstBars listed;
    BOOL indexed = FALSE;
    // The answers found elsewhere, as they were first given.
    RuzaDockBarIds asked;
};

thread_local RuzaDockLoadAnswers* t_loadAnswers = NULL;

// One part of a listed bar: the ids it answers, in the order it meets them
// (NULL: its answer is no bar). Parts are small: a list searched in order.
using RuzaDockPart = std::vector<std::pair<UINT, CRuzaBaseControlBar*>>;

BOOL RuzaDockPartHas(const RuzaDockPart& part, UINT id) {
    for (const auto& entry : part)
        if (entry.first == id)
            return TRUE;
    return FALSE;
}

// For each id among a window's children, the first child with it (as
// GetDlgItem finds it) when that child is of the class and the part has
// no answer for the id yet.
void RuzaDockIndexChildren(CWnd* wnd, const CRuntimeClass* kind, RuzaDockPart& part) {
    std::vector<UINT> seen;
    for (HWND child = ::GetWindow(wnd->GetSafeHwnd(), GW_CHILD); child != NULL; child = ::GetWindow(child, GW_HWNDNEXT)) {
        const UINT id = (UINT)(int)::GetWindowLongPtrW(child, GWLP_ID);
        if (std::find(seen.begin(), seen.end(), id) != seen.end())
            continue;
        seen.push_back(id);
        CWnd* object = CWnd::FromHandlePermanent(child);
        if (object != NULL && object->IsKindOf(kind) && !RuzaDockPartHas(part, id))
            part.emplace_back(id, static_cast<CRuzaBaseControlBar*>(object));
    }
}

// Every answer the manager's search by id gives from its auto-hidden and
// listed bars: an id keeps the first answer of that search.
void RuzaDockIndexListedBars(const CRuzaDockManager* manager, RuzaDockFirstBars& ids) {
    for (POSITION pos = manager->GetAutoHideSliders().GetHeadPosition(); pos != NULL;) {
        auto* slider = DYNAMIC_DOWNCAST(CRuzaSlider, manager->GetAutoHideSliders().GetNext(pos));
        CRuzaBaseControlBar* bar = slider != NULL ? slider->GetFirstBar() : NULL;
        if (bar != NULL && bar->GetSafeHwnd() != NULL)
            ids.AddFirst((UINT)bar->GetDlgCtrlID(), bar);
    }
    RuzaDockPart part;
    for (POSITION pos = manager->GetControlBars().GetHeadPosition(); pos != NULL;) {
        auto* bar = static_cast<CRuzaBaseControlBar*>(manager->GetControlBars().GetNext(pos));
        if (bar->GetSafeHwnd() != NULL)
            ids.AddFirst((UINT)bar->GetDlgCtrlID(), bar);
        // Each part answers an id with its first match; an answer that is no
        // bar sends the search on to the next listed bar.
        part.clear();
        // The kinds the search tells apart.
        const RuzaDockStoreKind kind = RuzaDockStoreKindOf(bar);
        const BOOL isDockBar = kind.dockBar, isTabbed = kind.tabbed, isReBar = kind.reBar;
        if (isDockBar) {
            auto* dockBar = static_cast<CRuzaDockBar*>(bar);
            for (POSITION at = dockBar->GetDockedBars().GetHeadPosition(); at != NULL;) {
                auto* docked = static_cast<CRuzaBaseControlBar*>(dockBar->GetDockedBars().GetNext(at));
                const UINT id = (UINT)docked->GetDlgCtrlID();
                if (!RuzaDockPartHas(part, id))
                    part.emplace_back(id, DYNAMIC_DOWNCAST(CRuzaBaseControlBar, docked));
                if (docked->IsKindOf(RUNTIME_CLASS(CRuzaReBar)))
                    RuzaDockIndexChildren(docked, RUNTIME_CLASS(CRuzaControlBar), part);
            }
        } else if (isTabbed && bar->GetSafeHwnd() != NULL) {
            auto* tabbed = static_cast<CRuzaBaseTabbedBar*>(bar);
            for (int tab = 0; tab < tabbed->GetTabsNum(); ++tab) {
                CWnd* wnd = tabbed->GetTabBar(tab, FALSE);
                if (wnd == NULL || wnd->GetSafeHwnd() == NULL)
                    continue;
                const UINT id = (UINT)wnd->GetDlgCtrlID();
                if (!RuzaDockPartHas(part, id))
                    part.emplace_back(id, DYNAMIC_DOWNCAST(CRuzaBaseControlBar, tabbed->FindBarByID(id)));
            }
        } else if (isReBar && bar->GetSafeHwnd() != NULL) {
            RuzaDockIndexChildren(bar, RUNTIME_CLASS(CRuzaBaseControlBar), part);
        }
        for (const auto& entry : part)
            if (entry.second != NULL)
                ids.AddFirst(entry.first, entry.second);
    }
}

// The rest of the search: the floating frames' bars.
CRuzaBaseControlBar* RuzaDockFindFloatingBar(const CRuzaDockManager* manager, UINT id) {
    for (POSITION pos = manager->GetMiniFrames().GetHeadPosition(); pos != NULL;) {
        auto* frame = static_cast<CRuzaMiniFrameWnd*>(manager->GetMiniFrames().GetNext(pos));
        CRuzaBaseControlBar* bar = frame->GetControlBar();
        if (bar != NULL && bar->GetSafeHwnd() != NULL && (UINT)bar->GetDlgCtrlID() == id)
            return bar;
    }
    return CRuzaMiniFrameWnd::FindFloatingBarByID(id);
}

}  // namespace

CRuzaDockLoadLookup::CRuzaDockLoadLookup(const CRuzaDockManager* manager) : m_bOwner(t_loadAnswers == NULL) {
    if (m_bOwner) {
        t_loadAnswers = new RuzaDockLoadAnswers;
        t_loadAnswers->manager = manager;
    }
}

CRuzaDockLoadLookup::~CRuzaDockLoadLookup() {
    if (m_bOwner) {
        delete t_loadAnswers;
        t_loadAnswers = NULL;
    }
}

CRuzaBaseControlBar* CRuzaDockLoadLookup::FindBar(const CRuzaDockManager* manager, UINT id) {
    RuzaDockLoadAnswers* answers = t_loadAnswers;
    if (answers == NULL || answers->manager != manager)
        return manager->FindBarByID(id, TRUE);
    // A manager of another class may search its own way.
    const BOOL indexed = typeid(*manager) == typeid(CRuzaDockManager);
    if (indexed) {
        if (!answers->indexed) {
            RuzaDockIndexListedBars(manager, answers->listed);
            answers->indexed = TRUE;
        }
        if (CRuzaBaseControlBar* listed = answers->listed.Find(id))
            return listed;
    }
    for (const auto& entry : answers->asked)
        if (entry.first == id)
            return entry.second;
    CRuzaBaseControlBar* bar = indexed ? RuzaDockFindFloatingBar(manager, id) : manager->FindBarByID(id, TRUE);
    answers->asked.emplace_back(id, bar);
    return bar;
}

BOOL CRuzaDockManager::SaveLoadBarStates(LPCTSTR profile, BOOL save) {
    // The listed panes and control bars that are no toolbars, the panes
    // behind the auto-hide sliders, the bars docked in the dock bars; then
    // the floating frames (each for its bars). Each bar once.
    CObList bars;
    auto add = [&bars](CObject* object) {
        auto* bar = DYNAMIC_DOWNCAST(CRuzaBaseControlBar, object);
        if (bar != NULL && bar->GetSafeHwnd() != NULL && bars.Find(bar) == NULL)
            bars.AddTail(bar);
    };
    for (POSITION pos = m_lstControlBars.GetHeadPosition(); pos != NULL;) {
        CObject* object = m_lstControlBars.GetNext(pos);
        if (object->IsKindOf(RUNTIME_CLASS(CRuzaDockingControlBar)) ||
            (object->IsKindOf(RUNTIME_CLASS(CRuzaControlBar)) && !object->IsKindOf(RUNTIME_CLASS(CRuzaToolBar))))
            add(object);
    }
    for (POSITION pos = m_lstAutoHideBars.GetHeadPosition(); pos != NULL;)
        if (auto* slider = DYNAMIC_DOWNCAST(CRuzaSlider, m_lstAutoHideBars.GetNext(pos)))
            if (slider->GetSafeHwnd() != NULL)
                add(DYNAMIC_DOWNCAST(CRuzaDockingControlBar, slider->GetFirstBar()));
    CObList docked;
    CollectStateBars(docked);
    for (POSITION pos = docked.GetHeadPosition(); pos != NULL;) {
        CObject* object = docked.GetNext(pos);
        // Floating bars come with their frames below.
        auto* bar = DYNAMIC_DOWNCAST(CRuzaBaseControlBar, object);
        if (bar != NULL && bar->GetSafeHwnd() != NULL && bar->GetDlgCtrlID() != 0 && bar->GetParentMiniFrame() == NULL)
            add(object);
    }
    BOOL ok = TRUE;
    for (POSITION pos = bars.GetHeadPosition(); pos != NULL;) {
        auto* bar = static_cast<CRuzaBaseControlBar*>(bars.GetNext(pos));
        if (bar->GetSafeHwnd() != NULL)
            ok = (save ? bar->SaveState(profile, -1, (UINT)-1) : bar->LoadState(profile, -1, (UINT)-1)) && ok;
    }
    CObList frames;
    frames.AddTail(&m_lstMiniFrames);
    for (POSITION pos = frames.GetHeadPosition(); pos != NULL;) {
        auto* frame = static_cast<CRuzaMiniFrameWnd*>(frames.GetNext(pos));
        if (m_lstMiniFrames.Find(frame) != NULL && frame->GetSafeHwnd() != NULL)
            ok = (save ? frame->SaveState(profile, (UINT)-1) : frame->LoadState(profile, (UINT)-1)) && ok;
    }
    return ok;
}

BOOL CRuzaDockManager::SaveState(LPCTSTR profile, UINT id) {
    SaveLoadBarStates(profile, TRUE);
    const CString key = RuzaDockLayoutKey(profile, id);
    BOOL written = FALSE;
    try {
        CMemFile file(1024);
        {
            CArchive ar(&file, CArchive::store, 4096);
            Serialize(ar);
            ar.Flush();
            ar.Close();
        }
        const UINT size = (UINT)file.GetLength();
        BYTE* bytes = file.Detach();
        if (bytes != NULL) {
            CRuzaRegistryHolder holder;
            CRuzaRegistry& registry = holder.Create(FALSE, FALSE);
            written = registry.CreateKey(key) && registry.WriteBinary(kRuzaDockLayoutValue, bytes, size);
            free(bytes);
        }
    } catch (CException* e) {
        // Nothing or the whole record is written.
        e->Delete();
        written = FALSE;
    }
    return written;
}

BOOL CRuzaDockManager::LoadState(LPCTSTR profile, UINT id) {
    SaveLoadBarStates(profile, FALSE);
    const CString key = RuzaDockLayoutKey(profile, id);
    if (m_pParentWnd == NULL || m_pParentWnd->GetSafeHwnd() == NULL)
        return FALSE;
    LPBYTE bytes = NULL;
    UINT size = 0;
    {
        CRuzaRegistryHolder holder;
        CRuzaRegistry& registry = holder.Create(FALSE, TRUE);
        if (!registry.Open(key) || !registry.ReadBinary(kRuzaDockLayoutValue, &bytes, &size))
            return FALSE;  // nothing stored: nothing pending changes
    }
    // What an earlier load made and nothing applied goes: its lists are
    // about to be replaced.
    DestroyPendingWindows();
    CList<HWND, HWND> before;
    RuzaDockLayoutWindows(m_pParentWnd, before);
    BOOL loaded = FALSE;
    try {
        // An empty value reads as a record cut off at its start.
        static BYTE none = 0;
        CMemFile file(bytes != NULL ? bytes : &none, size);
        CArchive ar(&file, CArchive::load, 4096);
        Serialize(ar);
        loaded = TRUE;
        m_bDisableRestoreDockState = FALSE;
    } catch (CException* e) {
        e->Delete();
    } catch (...) {
    }
    delete[] bytes;
    CRuzaMiniFrameWnd::m_pParentWndForSerialize = NULL;
    if (!loaded) {
        ForgetFailedLoad(before);
        return FALSE;
    }
    CList<HWND, HWND> after;
    RuzaDockLayoutWindows(m_pParentWnd, after);
    for (POSITION pos = after.GetHeadPosition(); pos != NULL;) {
        const HWND hwnd = after.GetNext(pos);
        if (before.Find(hwnd) == NULL)
            m_lstLoadMadeWindows.AddTail(hwnd);
    }
    return TRUE;
}

void CRuzaDockManager::ForgetLoadedBar(CRuzaBaseControlBar* bar) {
    if (bar == NULL)
        return;
    while (POSITION pos = m_lstLoadedBars.Find(bar))
        m_lstLoadedBars.RemoveAt(pos);
    const HWND hwnd = bar->GetSafeHwnd();
    if (POSITION pos = hwnd != NULL ? m_lstLoadedBarWnds.Find(hwnd) : NULL)
        m_lstLoadedBarWnds.RemoveAt(pos);
    // The loaded groups and floating groups hold the pane itself.
    for (POSITION pos = m_lstLoadedBarWnds.GetHeadPosition(); pos != NULL;) {
        auto* slider = RuzaDockStateLive(CRuzaSlider, m_lstLoadedBarWnds.GetNext(pos));
        if (CRuzaBarContainerManager* group = slider != NULL ? slider->GetContainerManager() : NULL)
            group->RemoveControlBar(bar);
    }
    for (POSITION pos = m_lstLoadedMiniFrameWnds.GetHeadPosition(); pos != NULL;)
        if (auto* frame = RuzaDockStateLive(CRuzaMultiMiniFrameWnd, m_lstLoadedMiniFrameWnds.GetNext(pos)))
            frame->GetContainerManager().RemoveControlBar(bar);
}

void CRuzaDockManager::ForgetLoadedLists() {
    m_lstLoadedBars.RemoveAll();
    m_lstLoadedTabbedBars.RemoveAll();
    m_lstLoadedMiniFrames.RemoveAll();
    m_lstLoadedBarWnds.RemoveAll();
    m_lstLoadedTabbedBarWnds.RemoveAll();
    m_lstLoadedMiniFrameWnds.RemoveAll();
}

void CRuzaDockManager::ForgetPendingLists() {
    ForgetLoadedLists();
    m_mapLoadedBarSliders.RemoveAll();
}

void CRuzaDockManager::DestroyPendingWindows() {
    CList<HWND, HWND> made;
    made.AddTail(&m_lstLoadMadeWindows);
    m_lstLoadMadeWindows.RemoveAll();
    if (made.IsEmpty())
        return;
    // The pending lists named them.
    ForgetPendingLists();
    for (POSITION pos = made.GetHeadPosition(); pos != NULL;) {
        const HWND hwnd = made.GetNext(pos);
        if (::IsWindow(hwnd))
            ::DestroyWindow(hwnd);
    }
}

void CRuzaDockManager::ForgetFailedLoad(const CList<HWND, HWND>& before) {
    // Panes that were found keep their places; they are no longer taken
    // as restored.
    for (POSITION pos = m_lstLoadedBars.GetHeadPosition(); pos != NULL;) {
        auto* bar = static_cast<CRuzaBaseControlBar*>(m_lstLoadedBars.GetNext(pos));
        if (!bar->IsKindOf(RUNTIME_CLASS(CRuzaSlider)) && ::IsWindow(bar->GetSafeHwnd()))
            bar->SetRestoredFromRegistry(FALSE);
    }
    ForgetPendingLists();
    m_lstLoadedAutoHideBars.RemoveAll();
    m_bDisableRestoreDockState = TRUE;
    // Every window the read made goes: sliders, the tabbed panes of their
    // groups, floating frames (shown or not). Handles first: destroying one
    // may take others with it.
    CList<HWND, HWND> after, made;
    RuzaDockLayoutWindows(m_pParentWnd, after);
    for (POSITION pos = after.GetHeadPosition(); pos != NULL;) {
        const HWND hwnd = after.GetNext(pos);
        if (before.Find(hwnd) == NULL && made.Find(hwnd) == NULL)
            made.AddTail(hwnd);
    }
    for (POSITION pos = made.GetHeadPosition(); pos != NULL;) {
        const HWND hwnd = made.GetNext(pos);
        if (::IsWindow(hwnd))
            ::DestroyWindow(hwnd);
    }
}

namespace {

// Empty tabbed panes that could float leave their places before a save
// (kept: saving changes the layout that way). Leaving changes the list: the
// tabbed panes are held by handle.
void RuzaDockStoreReleaseEmptyTabbed(const CObList& bars, const CObList& frames) {
    CList<HWND, HWND> tabbedPanes;
    for (POSITION pos = bars.GetHeadPosition(); pos != NULL;) {
        CObject* object = bars.GetNext(pos);
        if (RuzaDockStoreKindOf(object).tabbed)
            tabbedPanes.AddTail(static_cast<CWnd*>(object)->GetSafeHwnd());
    }
    for (POSITION pos = tabbedPanes.GetHeadPosition(); pos != NULL;) {
        auto* tabbed = RuzaDockStateLive(CRuzaBaseTabbedBar, tabbedPanes.GetNext(pos));
        if (tabbed != NULL && tabbed->GetTabsNum() == 0 && tabbed->CanFloat())
            tabbed->UndockControlBar(TRUE);
    }
    for (POSITION pos = frames.GetHeadPosition(); pos != NULL;) {
        auto* frame = static_cast<CRuzaMiniFrameWnd*>(frames.GetNext(pos));
        if (frame->GetSafeHwnd() != NULL)
            frame->OnBarRecalcLayout();
    }
}

// What each listed bar writes: floating panes and groups (a record each),
// fixed tabbed panes (their tabs), nothing.
enum class RuzaDockStorePart { None, Pane, Group, FixedTabbed };

RuzaDockStorePart RuzaDockStorePartOf(CObject* object) {
    const RuzaDockStoreKind kind = RuzaDockStoreKindOf(object);
    if (kind.docking) {
        auto* pane = static_cast<CRuzaDockingControlBar*>(object);
        if (pane->CanFloat())
            return RuzaDockStorePart::Pane;
        if (kind.tabbed)
            return RuzaDockStorePart::FixedTabbed;
    } else if (kind.slider) {
        if (static_cast<CRuzaSlider*>(object)->CanBarsFloat())
            return RuzaDockStorePart::Group;
    }
    return RuzaDockStorePart::None;
}

// The fixed tabbed panes' tabs, then the panes and groups in reverse list
// order.
void RuzaDockStoreBars(CArchive& ar, const CObList& bars) {
    using Part = RuzaDockStorePart;
    std::vector<std::pair<CObject*, Part>> parts;
    parts.reserve((size_t)bars.GetCount());
    LONG tabbedCount = 0, barCount = 0;
    for (POSITION pos = bars.GetHeadPosition(); pos != NULL;) {
        CObject* object = bars.GetNext(pos);
        const Part part = RuzaDockStorePartOf(object);
        if (part == Part::Pane || part == Part::Group)
            ++barCount;
        else if (part == Part::FixedTabbed)
            ++tabbedCount;
        parts.emplace_back(object, part);
    }
    ar << tabbedCount;
    for (const auto& [object, part] : parts) {
        if (part != Part::FixedTabbed)
            continue;
        auto* tabbed = static_cast<CRuzaBaseTabbedBar*>(object);
        ar << (LONG)tabbed->GetDlgCtrlID();
        tabbed->SerializeTabWindow(ar);
    }
    ar << barCount;
    for (auto at = parts.rbegin(); at != parts.rend(); ++at) {
        if (at->second == Part::Pane) {
            auto* pane = static_cast<CRuzaDockingControlBar*>(at->first);
            const int id = pane->GetDlgCtrlID();
            ar << (LONG)1 << (LONG)id;
            if (id == -1) {
                // A tabbed pane made on the fly is found again by its first tab.
                auto* tabbed = DYNAMIC_DOWNCAST(CRuzaBaseTabbedBar, pane);
                CWnd* first = tabbed != NULL ? tabbed->GetTabBar(0, FALSE) : NULL;
                ar << (LONG)(first != NULL && first->GetSafeHwnd() != NULL ? first->GetDlgCtrlID() : -1);
            }
        } else if (at->second == Part::Group) {
            ar << (LONG)0;
            static_cast<CRuzaSlider*>(at->first)->Serialize(ar);
        }
    }
}

// The floating frames that hold bars.
void RuzaDockStoreMiniFrames(CArchive& ar, const CObList& frames) {
    auto holdsBars = [](const CRuzaMiniFrameWnd* frame) {
        return frame->GetSafeHwnd() != NULL && frame->GetControlBarCount() > 0;
    };
    LONG frameCount = 0;
    for (POSITION pos = frames.GetHeadPosition(); pos != NULL;)
        if (holdsBars(static_cast<CRuzaMiniFrameWnd*>(frames.GetNext(pos))))
            ++frameCount;
    ar << frameCount;
    for (POSITION pos = frames.GetHeadPosition(); pos != NULL;) {
        auto* frame = static_cast<CRuzaMiniFrameWnd*>(frames.GetNext(pos));
        if (holdsBars(frame))
            ar.WriteObject(frame);
    }
}

// The auto-hidden panes; the count is of the records written, not of the
// list's entries.
void RuzaDockStoreAutoHidden(CArchive& ar, const CObList& sliders) {
    CObList autoHidden;
    for (POSITION pos = sliders.GetHeadPosition(); pos != NULL;) {
        auto* slider = DYNAMIC_DOWNCAST(CRuzaSlider, sliders.GetNext(pos));
        auto* pane = slider != NULL && slider->GetSafeHwnd() != NULL
                         ? DYNAMIC_DOWNCAST(CRuzaDockingControlBar, slider->GetFirstBar())
                         : NULL;
        if (pane != NULL && pane->GetSafeHwnd() != NULL)
            autoHidden.AddTail(pane);
    }
    ar << (LONG)autoHidden.GetCount();
    for (POSITION pos = autoHidden.GetHeadPosition(); pos != NULL;) {
        RUZA_AUTOHIDEBAR_SAVE_INFO info;
        info.m_pSavedBar = static_cast<CRuzaDockingControlBar*>(autoHidden.GetNext(pos));
        info.Serialize(ar);
    }
}

}  // namespace

void CRuzaDockManager::Serialize(CArchive& ar) {
    if (ar.IsStoring())
        SerializeStore(ar);
    else
        SerializeLoad(ar);
}

void CRuzaDockManager::SerializeStore(CArchive& ar) {
    RuzaDockStoreReleaseEmptyTabbed(m_lstControlBars, m_lstMiniFrames);
    RuzaDockStoreBars(ar, m_lstControlBars);
    RuzaDockStoreMiniFrames(ar, m_lstMiniFrames);
    RuzaDockStoreAutoHidden(ar, m_lstAutoHideBars);
    ar << (LONG)m_lstHiddenMDITabbedBars.GetCount();
    for (POSITION pos = m_lstHiddenMDITabbedBars.GetHeadPosition(); pos != NULL;) {
        auto* pane = RuzaDockStateLive(CRuzaDockingControlBar, m_lstHiddenMDITabbedBars.GetNext(pos));
        ar << (LONG)(pane != NULL ? pane->GetDlgCtrlID() : -1);
    }
}

void CRuzaDockManager::SerializeLoad(CArchive& ar) {
    CRuzaDockLoadLookup lookup(this);
    ForgetPendingLists();
    m_lstLoadedAutoHideBars.RemoveAll();

    // Every record is read before a live pane changes.
    LoadTabbedBarRecords(ar);
    CList<LoadJoin, LoadJoin&> joins;
    LoadPaneAndGroupRecords(ar, joins);
    LoadMiniFrameRecords(ar);
    CList<RUZA_AUTOHIDEBAR_SAVE_INFO, RUZA_AUTOHIDEBAR_SAVE_INFO&> autoHidden;
    for (LONG i = 0, count = RuzaDockLayoutReadCount(ar); i < count; ++i) {
        RUZA_AUTOHIDEBAR_SAVE_INFO info;
        info.Serialize(ar);
        autoHidden.AddTail(info);
    }
    CList<LONG, LONG> hiddenIds;
    if (RuzaDockLayoutHasHiddenMDITabbed()) {
        for (LONG i = 0, count = RuzaDockLayoutReadCount(ar); i < count; ++i) {
            LONG id = 0;
            ar >> id;
            hiddenIds.AddTail(id);
        }
    }

    // The whole record is read: now the live panes change. The pending
    // lists are kept by handle from here on.
    auto handles = [](const CObList& objects, CList<HWND, HWND>& wnds) {
        for (POSITION pos = objects.GetHeadPosition(); pos != NULL;)
            wnds.AddTail(static_cast<CWnd*>(objects.GetNext(pos))->GetSafeHwnd());
    };
    handles(m_lstLoadedBars, m_lstLoadedBarWnds);
    handles(m_lstLoadedTabbedBars, m_lstLoadedTabbedBarWnds);
    handles(m_lstLoadedMiniFrames, m_lstLoadedMiniFrameWnds);
    for (POSITION pos = autoHidden.GetHeadPosition(); pos != NULL;)
        m_lstLoadedAutoHideBars.AddTail(autoHidden.GetNext(pos));
    ApplyLoadedJoins(joins);
    HideLoadedMDITabbedBars(hiddenIds);
}

// Fixed tabbed panes read their tabs' records. One that is gone leaves its
// record unread: what follows then misreads and the load fails.
void CRuzaDockManager::LoadTabbedBarRecords(CArchive& ar) {
    for (LONG i = 0, count = RuzaDockLayoutReadCount(ar); i < count; ++i) {
        LONG id = 0;
        ar >> id;
        auto* tabbed = DYNAMIC_DOWNCAST(CRuzaBaseTabbedBar, CRuzaDockLoadLookup::FindBar(this, (UINT)id));
        if (tabbed == NULL)
            continue;
        tabbed->SerializeTabWindow(ar);
        if (m_lstLoadedTabbedBars.Find(tabbed) == NULL)
            m_lstLoadedTabbedBars.AddTail(tabbed);
    }
}

// Panes and groups, read back into list order. Nothing is done to a live
// pane yet: the joins wait for the end of the record.
void CRuzaDockManager::LoadPaneAndGroupRecords(CArchive& ar, CList<LoadJoin, LoadJoin&>& joins) {
    CList<LONG, LONG> pending;
    CRuzaSlider* lastSlider = NULL;
    // The panes joined so far (the loaded list holds them among the read's
    // sliders).
    std::vector<CRuzaDockingControlBar*> joined;
    joined.reserve(32);
    auto join = [&](CRuzaDockingControlBar* pane, CRuzaSlider* slider) {
        if (std::find(joined.begin(), joined.end(), pane) != joined.end())
            return;  // a pane named twice joins once
        joined.push_back(pane);
        LoadJoin entry{pane->GetSafeHwnd(), slider != NULL ? slider->GetSafeHwnd() : NULL};
        joins.AddTail(entry);
        m_lstLoadedBars.AddHead(pane);
    };
    for (LONG i = 0, count = RuzaDockLayoutReadCount(ar); i < count; ++i) {
        LONG flag = 0;
        ar >> flag;
        if (flag == 1) {
            LONG id = 0;
            ar >> id;
            CRuzaDockingControlBar* pane = NULL;
            if (id == -1) {
                ar >> id;
                pane = lastSlider != NULL ? DYNAMIC_DOWNCAST(CRuzaDockingControlBar, lastSlider->FindTabbedBar((UINT)id))
                                          : NULL;
            } else {
                pane = DYNAMIC_DOWNCAST(CRuzaDockingControlBar, CRuzaDockLoadLookup::FindBar(this, (UINT)id));
            }
            if (pane != NULL && pane->GetSafeHwnd() != NULL)
                join(pane, lastSlider);
            else if (pending.Find(id) == NULL)
                pending.AddTail(id);
            continue;
        }
        if (flag != 0)
            AfxThrowArchiveException(CArchiveException::badIndex);
        CRuzaSlider* slider = ReadLoadedSlider(ar);
        m_lstLoadedBars.AddHead(slider);
        lastSlider = slider;
        for (POSITION pos = pending.GetHeadPosition(); pos != NULL;) {
            const POSITION at = pos;
            const LONG id = pending.GetNext(pos);
            auto* pane = DYNAMIC_DOWNCAST(CRuzaDockingControlBar, slider->FindTabbedBar((UINT)id));
            if (pane == NULL || pane->GetSafeHwnd() == NULL)
                continue;
            join(pane, slider);
            pending.RemoveAt(at);
        }
    }
}

// One group's slider, of the default slider class.
CRuzaSlider* CRuzaDockManager::ReadLoadedSlider(CArchive& ar) {
    CRuntimeClass* sliderClass = CRuzaDockingControlBar::m_pDefaultSliderRTC != NULL
                                     ? CRuzaDockingControlBar::m_pDefaultSliderRTC
                                     : RUNTIME_CLASS(CRuzaSlider);
    return RuzaReadNewSlider(ar, sliderClass, TRUE, m_pParentWnd);
}

// Floating frames, each made for this frame. Only a floating frame class
// is made.
void CRuzaDockManager::LoadMiniFrameRecords(CArchive& ar) {
    for (LONG i = 0, count = RuzaDockLayoutReadCount(ar); i < count; ++i) {
        CRuzaMiniFrameWnd::m_pParentWndForSerialize = m_pParentWnd;
        UINT schema = 0;
        DWORD tag = 0;
        CRuntimeClass* frameClass = ar.ReadClass(RUNTIME_CLASS(CRuzaMiniFrameWnd), &schema, &tag);
        if (frameClass == NULL)
            AfxThrowArchiveException(CArchiveException::badClass);  // no reference to an earlier object
        auto* frame = DYNAMIC_DOWNCAST(CRuzaMiniFrameWnd, frameClass->CreateObject());
        if (frame == NULL)
            AfxThrowArchiveException(CArchiveException::badClass);
        try {
            ar.MapObject(frame);
            const UINT savedSchema = ar.GetObjectSchema();
            ar.SetObjectSchema(schema);
            frame->Serialize(ar);
            ar.SetObjectSchema(savedSchema);
        } catch (...) {
            if (frame->GetSafeHwnd() != NULL)
                frame->DestroyWindow();  // deletes the object
            else
                delete frame;
            throw;
        }
        m_lstLoadedMiniFrames.AddTail(frame);
    }
    CRuzaMiniFrameWnd::m_pParentWndForSerialize = NULL;
}

// The read panes leave auto-hide mode and take their groups' alignment.
void CRuzaDockManager::ApplyLoadedJoins(const CList<LoadJoin, LoadJoin&>& joins) {
    for (POSITION pos = joins.GetHeadPosition(); pos != NULL;) {
        const LoadJoin& entry = joins.GetNext(pos);
        auto* pane = RuzaDockStateLive(CRuzaDockingControlBar, entry.bar);
        if (pane == NULL)
            continue;
        if (pane->IsAutoHideMode())
            pane->SetAutoHideMode(FALSE, CBRS_ALIGN_ANY, NULL, TRUE);
        auto* slider = RuzaDockStateLive(CRuzaSlider, entry.slider);
        if (slider != NULL && ::IsWindow(entry.bar)) {
            m_mapLoadedBarSliders.SetAt(entry.bar, entry.slider);
            pane->SetBarAlignment(slider->GetCurrentAlignment());
        }
    }
}

// The panes saved as hidden MDI tabs leave wherever they are and hide.
void CRuzaDockManager::HideLoadedMDITabbedBars(const CList<LONG, LONG>& hiddenIds) {
    CWnd* site = m_pParentWnd;
    for (POSITION pos = hiddenIds.GetHeadPosition(); pos != NULL;) {
        const LONG id = hiddenIds.GetNext(pos);
        auto* pane = id != -1 ? DYNAMIC_DOWNCAST(CRuzaDockingControlBar, FindBarByID((UINT)id, TRUE)) : NULL;
        if (pane == NULL || pane->GetSafeHwnd() == NULL)
            continue;
        const HWND hwnd = pane->GetSafeHwnd();
        // A pane of a floating frame, also one sharing a group; a tab leaves
        // its tabbed bar below.
        if (CRuzaMiniFrameWnd* frame = pane->IsTabbed() ? NULL : CRuzaMiniFrameWnd::Of(pane->GetParentMiniFrame(TRUE))) {
            frame->RemoveControlBar(pane, FALSE, FALSE);
            if (::IsWindow(hwnd))
                pane->SetParent(site);
        } else if (pane->IsAutoHideMode()) {
            pane->SetAutoHideMode(FALSE, CBRS_ALIGN_ANY, NULL, TRUE);
        } else if (CRuzaBaseTabbedBar* holder = RuzaDockLayoutTabHolder(pane)) {
            pane->SetParent(site);
            holder->RemoveControlBar(pane);
        } else {
            pane->UndockControlBar(FALSE);
        }
        if (!::IsWindow(hwnd))
            continue;
        pane->ShowWindow(SW_HIDE);
        AddHiddenMDITabbedBar(pane);
        pane->SetMDITabbed(TRUE);
    }
}

// ---------------------------------------------------------------- applying the layout

void CRuzaDockManager::SetDockState() {
    if (m_bDisableRestoreDockState || m_pParentWnd == NULL || m_pParentWnd->GetSafeHwnd() == NULL)
        return;
    if (m_lstLoadedBarWnds.IsEmpty() && m_lstLoadedMiniFrameWnds.IsEmpty() && m_lstLoadedTabbedBarWnds.IsEmpty() &&
        m_lstLoadedAutoHideBars.IsEmpty() && m_lstControlBars.IsEmpty())
        return;
    // Without a layout record only the bars' own states apply: the full pass
    // would unpin every auto-hidden pane and float the grouped ones with
    // nothing to put in their place.
    if (m_lstLoadedBarWnds.IsEmpty() && m_lstLoadedMiniFrameWnds.IsEmpty() && m_lstLoadedTabbedBarWnds.IsEmpty() &&
        m_lstLoadedAutoHideBars.IsEmpty()) {
        m_bRestoringDockState = TRUE;
        RestoreBarPlaces(FALSE);
        m_bRestoringDockState = FALSE;
        AdjustDockingLayout(NULL);
        return;
    }
    const BOOL suspendedWas = m_bLayoutSuspended;
    m_bRestoringDockState = TRUE;
    m_bLayoutSuspended = TRUE;
    // Everything below goes by handle: a step may destroy what a later one
    // would touch (a tabbed pane losing its last tab, a slider letting go).
    CList<HWND, HWND> loaded, frames, tabbedBars;
    loaded.AddTail(&m_lstLoadedBarWnds);
    frames.AddTail(&m_lstLoadedMiniFrameWnds);
    tabbedBars.AddTail(&m_lstLoadedTabbedBarWnds);
    // The lists empty now; the panes' sliders are looked up as they are
    // placed.
    ForgetLoadedLists();

    // Auto-hidden panes now on screen leave auto-hide mode, group by group.
    CList<HWND, HWND> pinned;
    for (POSITION pos = m_lstAutoHideBars.GetHeadPosition(); pos != NULL;) {
        auto* slider = DYNAMIC_DOWNCAST(CRuzaSlider, m_lstAutoHideBars.GetNext(pos));
        auto* pane = slider != NULL && slider->GetSafeHwnd() != NULL
                         ? DYNAMIC_DOWNCAST(CRuzaDockingControlBar, slider->GetFirstBar())
                         : NULL;
        CRuzaAutoHideToolBar* toolbar = pane != NULL ? pane->GetAutoHideToolBar() : NULL;
        if (toolbar != NULL && toolbar->IsFirstInGroup())
            pinned.AddTail(pane->GetSafeHwnd());
    }
    for (POSITION pos = pinned.GetHeadPosition(); pos != NULL;)
        if (auto* pane = RuzaDockStateLive(CRuzaDockingControlBar, pinned.GetNext(pos)))
            if (pane->IsAutoHideMode())
                pane->SetAutoHideMode(FALSE, CBRS_ALIGN_ANY, NULL, TRUE);

    for (POSITION pos = frames.GetHeadPosition(); pos != NULL;) {
        auto* frame = RuzaDockStateLive(CRuzaMiniFrameWnd, frames.GetNext(pos));
        if (frame == NULL)
            continue;
        frame->SetWindowPos(NULL, 0, 0, 0, 0,
                            SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
        frame->SetDockState(this);
    }

    RestoreBarPlaces(TRUE);
    for (POSITION pos = loaded.GetHeadPosition(); pos != NULL;)
        ApplyLoadedBar(loaded.GetNext(pos));

    for (POSITION pos = loaded.GetHeadPosition(); pos != NULL;) {
        auto* bar = RuzaDockStateLive(CRuzaBaseControlBar, loaded.GetNext(pos));
        if (bar != NULL && m_lstControlBars.Find(bar) == NULL) {
            m_lstControlBars.AddTail(bar);
            ++m_nBarListChanges;
        }
    }
    m_bLayoutSuspended = suspendedWas;
    AdjustDockingLayout(NULL);

    ApplyLoadedAutoHideBars();

    for (POSITION pos = tabbedBars.GetHeadPosition(); pos != NULL;)
        if (auto* tabbed = RuzaDockStateLive(CRuzaBaseTabbedBar, tabbedBars.GetNext(pos)))
            tabbed->ApplyRestoredTabInfo(TRUE);

    ReleaseEmptyAfterLoad();
    RecalcFrameLayout(TRUE);
    m_mapLoadedBarSliders.RemoveAll();
    m_lstLoadMadeWindows.RemoveAll();  // part of the layout now
    m_bRestoringDockState = FALSE;
}

void CRuzaDockManager::RestoreBarPlaces(BOOL floatPanes) {
    // The bars docked in the dock bars, the other listed bars that can
    // float, the toolbars of the floating frames.
    CList<HWND, HWND> bars;
    for (POSITION pos = m_lstControlBars.GetHeadPosition(); pos != NULL;) {
        CObject* object = m_lstControlBars.GetNext(pos);
        if (auto* dockBar = DYNAMIC_DOWNCAST(CRuzaDockBar, object)) {
            for (POSITION each = dockBar->GetDockedBars().GetHeadPosition(); each != NULL;)
                if (auto* docked = DYNAMIC_DOWNCAST(CWnd, dockBar->GetDockedBars().GetNext(each)))
                    bars.AddTail(docked->GetSafeHwnd());
            continue;
        }
        auto* bar = DYNAMIC_DOWNCAST(CRuzaControlBar, object);
        if (bar == NULL || bar->GetSafeHwnd() == NULL)
            continue;
        if (bar->CanFloat()) {
            bars.AddTail(bar->GetSafeHwnd());
        } else if (bar->IsRestoredFromRegistry()) {
            CRect rect = bar->RecentDockInfo().GetRecentDockedRect(TRUE);
            bar->SetWindowPos(NULL, rect.left, rect.top, rect.Width(), rect.Height(),
                              SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
            bar->ShowControlBar(bar->GetRecentVisibleState(), TRUE, FALSE);
        }
    }
    for (POSITION pos = m_lstMiniFrames.GetHeadPosition(); pos != NULL;) {
        auto* frame = static_cast<CRuzaMiniFrameWnd*>(m_lstMiniFrames.GetNext(pos));
        if (auto* toolbar = DYNAMIC_DOWNCAST(CRuzaBaseToolBar, frame->GetControlBar()))
            bars.AddTail(toolbar->GetSafeHwnd());
    }
    // Restored panes float first, out of the groups they are in now; the
    // other bars go back to their recent places (their own restore).
    for (POSITION pos = floatPanes ? bars.GetHeadPosition() : NULL; pos != NULL;) {
        auto* pane = RuzaDockStateLive(CRuzaDockingControlBar, bars.GetNext(pos));
        if (pane != NULL && pane->IsRestoredFromRegistry() && !pane->IsKindOf(RUNTIME_CLASS(CRuzaBaseTabbedBar)) &&
            !pane->IsFloating())
            pane->FloatControlBar(pane->GetRecentDockInfo().GetRecentFloatingRect(), 3, FALSE);
    }
    for (POSITION pos = bars.GetHeadPosition(); pos != NULL;) {
        auto* bar = RuzaDockStateLive(CRuzaControlBar, bars.GetNext(pos));
        if (bar == NULL || !bar->IsRestoredFromRegistry() || bar->IsKindOf(RUNTIME_CLASS(CRuzaDockingControlBar)))
            continue;
        bar->SetDockState(this);
        if (bar->GetSafeHwnd() != NULL)
            bar->UpdateVirtualRect();
    }
}

void CRuzaDockManager::ApplyLoadedBar(HWND hwnd) {
    CWnd* site = m_pParentWnd;
    auto* bar = RuzaDockStateLive(CRuzaBaseControlBar, hwnd);
    if (bar == NULL)
        return;
    if (CRuzaBaseTabbedBar* holder = RuzaDockLayoutTabHolder(bar)) {
        bar->SetParent(site);
        holder->RemoveControlBar(bar);
        if (!::IsWindow(hwnd))
            return;
        bar->EnableGripper(TRUE);
        bar->ShowWindow(SW_SHOW);
    }
    if (CRuzaMiniFrameWnd* frame = CRuzaMiniFrameWnd::Of(bar->GetParentMiniFrame(TRUE))) {
        frame->RemoveControlBar(bar, FALSE, FALSE);
        if (!::IsWindow(hwnd))
            return;
    }
    bar->SetParent(site);
    auto* pane = DYNAMIC_DOWNCAST(CRuzaDockingControlBar, bar);
    if (pane == NULL)
        return;  // a slider: its group is in place
    // The pane takes its loaded group's slider only now: floating it out
    // of its present group (above) lets go of the slider it had.
    HWND loadedSlider = NULL;
    if (m_mapLoadedBarSliders.Lookup(hwnd, loadedSlider))
        pane->SetDefaultSlider(::IsWindow(loadedSlider) ? loadedSlider : NULL);
    // Docked in its group from now on.
    pane->SetBarStyle(pane->GetBarStyle() & ~CBRS_FLOATING);
    const CRect rect = pane->RecentDockInfo().GetRecentDockedRect(TRUE);
    pane->SetWindowPos(NULL, rect.left, rect.top, rect.Width(), rect.Height(),
                       SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    const BOOL visible = pane->GetRecentVisibleState();
    pane->ShowWindow(visible ? SW_SHOWNORMAL : SW_HIDE);
    if (auto* slider = RuzaDockStateLive(CRuzaSlider, pane->GetDefaultSlider())) {
        pane->SetBarAlignment(slider->GetCurrentAlignment());
        slider->OnShowControlBar(pane, visible);
    }
    auto* tabbed = DYNAMIC_DOWNCAST(CRuzaBaseTabbedBar, pane);
    auto* slider = tabbed != NULL && ::IsWindow(hwnd) ? RuzaDockStateLive(CRuzaSlider, tabbed->GetDefaultSlider())
                                                      : NULL;
    BOOL isLeft = FALSE;
    CRuzaBarContainer* node = slider != NULL ? slider->FindContainer(tabbed, isLeft) : NULL;
    const CList<UINT, UINT>* saved = node != NULL ? node->GetTabIdList(tabbed) : NULL;
    if (saved == NULL)
        return;
    // A copy: attaching may change the node.
    CList<UINT, UINT> ids;
    ids.AddTail(saved);
    for (POSITION pos = ids.GetHeadPosition(); pos != NULL && ::IsWindow(hwnd);) {
        auto* tab = DYNAMIC_DOWNCAST(CRuzaDockingControlBar, FindBarByID(ids.GetNext(pos), TRUE));
        if (tab == NULL || tab == tabbed || tab->GetSafeHwnd() == NULL)
            continue;
        const HWND tabHwnd = tab->GetSafeHwnd();
        if (CRuzaBaseTabbedBar* holder = RuzaDockLayoutTabHolder(tab)) {
            if (holder == tabbed)
                continue;
            tab->SetParent(m_pParentWnd);
            holder->RemoveControlBar(tab);
        } else if (tab->IsAutoHideMode()) {
            tab->SetAutoHideMode(FALSE, CBRS_ALIGN_ANY, NULL, TRUE);
        }
        if (::IsWindow(tabHwnd) && ::IsWindow(hwnd))
            tab->AttachToTabWnd(tabbed, 0, FALSE, NULL);
    }
    if (::IsWindow(hwnd) && tabbed->GetTabsNum() > 0) {
        tabbed->ApplyRestoredTabInfo(FALSE);
        if (::IsWindow(hwnd))
            tabbed->RecalcLayout();
    }
}

void CRuzaDockManager::ApplyLoadedAutoHideBars() {
    for (POSITION pos = m_lstLoadedAutoHideBars.GetHeadPosition(); pos != NULL;) {
        RUZA_AUTOHIDEBAR_SAVE_INFO& info = m_lstLoadedAutoHideBars.GetNext(pos);
        info.m_pSavedBar = NULL;
        // A record without exactly one edge would dock and pin nowhere.
        if (!info.HasOneEdge())
            continue;
        auto* pane = DYNAMIC_DOWNCAST(CRuzaDockingControlBar, FindBarByID((UINT)info.m_nBarID, TRUE));
        if (pane == NULL || pane->GetSafeHwnd() == NULL)
            continue;
        const HWND hwnd = pane->GetSafeHwnd();
        if (!pane->IsTabbed() && pane->GetParentMiniFrame(TRUE) != NULL) {
            pane->DockToFrameWindow(info.m_dwBarAlignment, NULL, 1, NULL, -1, FALSE);
        } else if (pane->IsAutoHideMode()) {
            pane->SetAutoHideMode(FALSE, CBRS_ALIGN_ANY, NULL, TRUE);
        } else if (CRuzaBaseTabbedBar* holder = RuzaDockLayoutTabHolder(pane)) {
            pane->SetParent(m_pParentWnd);
            holder->RemoveControlBar(pane);
            if (::IsWindow(hwnd)) {
                pane->EnableGripper(TRUE);
                pane->DockToFrameWindow(info.m_dwBarAlignment, NULL, 1, NULL, -1, FALSE);
            }
        } else {
            pane->DockToFrameWindow(info.m_dwBarAlignment, NULL, 1, NULL, -1, FALSE);
        }
        if (!::IsWindow(hwnd))
            continue;
        pane->SetWindowPos(NULL, info.m_rectBar.left, info.m_rectBar.top, info.m_rectBar.Width(),
                           info.m_rectBar.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
        CRuzaAutoHideToolBar* toolbar = pane->SetAutoHideMode(TRUE, info.m_dwBarAlignment, NULL, FALSE);
        if (toolbar != NULL && ::IsWindow(hwnd)) {
            toolbar->SetFirstInGroup(info.m_bFirstInGroup);
            toolbar->SetLastInGroup(info.m_bLastInGroup);
            toolbar->SetActiveInGroup(info.m_bActiveInGroup);
            info.m_pSavedBar = pane;
            toolbar->SetRecentVisibleState(info.m_bIsVisible);
        }
    }
    if (!m_bAutoHideVisibleOption)
        return;
    for (POSITION pos = m_lstLoadedAutoHideBars.GetHeadPosition(); pos != NULL;) {
        RUZA_AUTOHIDEBAR_SAVE_INFO& info = m_lstLoadedAutoHideBars.GetNext(pos);
        const HWND hwnd = info.m_pSavedBar != NULL ? info.m_pSavedBar->GetSafeHwnd() : NULL;
        if (auto* pane = RuzaDockStateLive(CRuzaDockingControlBar, hwnd))
            pane->ShowControlBar(info.m_bIsVisible, FALSE, FALSE);
        else
            info.m_pSavedBar = NULL;
    }
}

void CRuzaDockManager::ReleaseEmptyAfterLoad() {
    CList<HWND, HWND> listed;
    for (POSITION pos = m_lstControlBars.GetHeadPosition(); pos != NULL;)
        listed.AddTail(static_cast<CWnd*>(m_lstControlBars.GetNext(pos))->GetSafeHwnd());
    for (POSITION pos = listed.GetHeadPosition(); pos != NULL;) {
        const HWND hwnd = listed.GetNext(pos);
        if (auto* slider = RuzaDockStateLive(CRuzaSlider, hwnd)) {
            slider->ReleaseIfEmpty();
        } else if (auto* tabbed = RuzaDockStateLive(CRuzaBaseTabbedBar, hwnd)) {
            if (tabbed->GetTabsNum() != 0 || !tabbed->CanFloat())
                continue;
            tabbed->UndockControlBar(TRUE);
            if (::IsWindow(hwnd))
                ::DestroyWindow(hwnd);
        }
    }
}

#undef RuzaDockStateLive
