/*
 * Implements a docking bar whose content is a set of other bars, held as tabs by the window in
 * m_pTabWnd; that pointer can be NULL, so the methods test it or loop on a count that is then
 * zero. Bars come in through AddTab, which can also dissolve another tabbed bar into this one, and
 * leave by removal, floating, pinning, conversion to documents or a double-click dock. On several
 * of these ways out DetachFromTabbedBar makes a bar remember its place here. Taking out a tab can
 * destroy this bar, so such paths create a CRuzaWindowGuard beforehand and ask it before they
 * touch members again.
 */
#include "ui/docking/RuzaBaseTabbedBar.h"

#include "core/archive.h"
#include "ui/docking/RuzaAutoHideDockBar.h"
#include "ui/docking/RuzaAutoHideToolBar.h"
#include "ui/docking/RuzaDockManager.h"
#include "ui/docking/RuzaDockingCBWrapper.h"
#include "ui/docking/RuzaMiniFrameWnd.h"
#include "ui/docking/RuzaMultiMiniFrameWnd.h"
#include "ui/docking/RuzaSlider.h"
#include "ui/foundation/RuzaGlobalUtils.h"
#include "ui/foundation/RuzaWindowGuard.h"
#include "ui/toolbars/RuzaFrameSite.h"
#include "ui/toolbars/RuzaBaseTabWnd.h"
#include "ui/toolbars/RuzaTabWndQuery.h"
#include "ui/foundation/RuzaVisualManager.h"

IMPLEMENT_DYNAMIC(CRuzaBaseTabbedBar, CRuzaDockingControlBar)

namespace {

// A tabbed bar left empty leaves its floating frame or its dock site, and
// is destroyed when that did not destroy it already.
void RuzaTabbedBarLeaveAndDestroy(CRuzaBaseTabbedBar& bar, const CRuzaWindowGuard& guard) {
    if (CRuzaMiniFrameWnd* frame = CRuzaMiniFrameWnd::Of(bar.GetParentMiniFrame(TRUE)))
        frame->RemoveControlBar(&bar, FALSE, FALSE);
    else
        bar.UndockControlBar(FALSE);
    // The guard was made by the caller while the bar still lived. Asking the bar itself would read
    // freed memory if auto-destroy had already deleted it in OnNcDestroy.
    if (guard.IsAlive())
        bar.DestroyWindow();
}

}  // namespace

BOOL CRuzaBaseTabbedBar::m_bDestroyDissolvedBar = TRUE;
// One flag shared by all tabbed bars; SetDragMode writes it, so it holds the value from the latest
// call on whichever bar.
BOOL CRuzaBaseTabbedBar::m_bTabbedBarDragging = FALSE;

BEGIN_MESSAGE_MAP(CRuzaBaseTabbedBar, CRuzaDockingControlBar)
    ON_WM_SIZE()
    ON_WM_NCDESTROY()
    ON_WM_ERASEBKGND()
    ON_WM_SETFOCUS()
    ON_REGISTERED_MESSAGE(RUZA_ONCHANGE_ACTIVE_TAB, &CRuzaBaseTabbedBar::OnTabWndActiveTabChanged)
END_MESSAGE_MAP()

CRuzaBaseTabbedBar::CRuzaBaseTabbedBar(BOOL autoDestroy)
    : m_bAutoDestroy(autoDestroy), m_pTabWnd(NULL), m_bSetCaptionTextToTabName(TRUE) {
    m_dwEnabledAlignment = CBRS_ALIGN_ANY;
}

CRuzaBaseTabbedBar::~CRuzaBaseTabbedBar() {
    // A bar deleted without its window going first still owns its tabs'
    // window object.
    delete m_pTabWnd;
    m_pTabWnd = NULL;
}

// NULL stands both for a missing tab window and for a tab that is not a docking bar, so loops over
// the tabs must test the result for each index.
CRuzaDockingControlBar* CRuzaBaseTabbedBar::TabDockingBar(int index) const {
    return m_pTabWnd != NULL ? DYNAMIC_DOWNCAST(CRuzaDockingControlBar, m_pTabWnd->GetTabWnd(index)) : NULL;
}

// ---------------------------------------------------------------- counts and look-ups

int CRuzaBaseTabbedBar::GetTabsNum() const {
    // Zero without a tab window is what lets the loops in this class use m_pTabWnd unchecked:
    // their bodies do not run when it is NULL.
    return m_pTabWnd != NULL ? m_pTabWnd->GetTabsNum() : 0;
}

// Can be 0 while GetTabsNum is positive, when the remaining tabs are all hidden. Code that decides
// whether the bar itself should show asks this count, not the other.
int CRuzaBaseTabbedBar::GetVisibleTabsNum() const {
    return m_pTabWnd != NULL ? m_pTabWnd->GetVisibleTabsNum() : 0;
}

BOOL CRuzaBaseTabbedBar::GetTabCloseMode() const {
    return m_pTabWnd != NULL && m_pTabWnd->IsActiveTabCloseButton();
}

CWnd* CRuzaBaseTabbedBar::FindBarByID(UINT id) {
    for (int tab = 0; tab < GetTabsNum(); ++tab) {
        CWnd* wnd = m_pTabWnd->GetTabWnd(tab);
        // A tab without a window handle has no control id to ask for and is passed over. If two
        // tabs share an id, the first in tab order wins.
        if (wnd != NULL && wnd->GetSafeHwnd() != NULL && (UINT)wnd->GetDlgCtrlID() == id)
            return wnd;
    }
    return NULL;
}

CWnd* CRuzaBaseTabbedBar::GetTabBar(int index, BOOL getWrapped) const {
    // Without a tab window the count is 0, so this test refuses any index and the pointer is not
    // reached.
    if (index < 0 || index >= GetTabsNum())
        return NULL;
    CWnd* wnd = m_pTabWnd->GetTabWnd(index);
    // A wrapper is looked through just on request; a window that is not a wrapper comes back as it
    // is either way.
    if (getWrapped)
        if (auto* wrapper = DYNAMIC_DOWNCAST(CRuzaDockingCBWrapper, wnd))
            return wrapper->GetWrappedWnd();
    return wnd;
}

CWnd* CRuzaBaseTabbedBar::GetFirstVisibleTab(int& index) {
    // Set first, so the caller gets an invalid index rather than an old one when there is no tab
    // window.
    index = -1;
    return m_pTabWnd != NULL ? m_pTabWnd->GetFirstVisibleTab(index) : NULL;
}

void CRuzaBaseTabbedBar::GetTabBars(CObList& list, CRuntimeClass* barClass) const {
    for (int tab = 0; tab < GetTabsNum(); ++tab) {
        auto* bar = DYNAMIC_DOWNCAST(CRuzaBaseControlBar, m_pTabWnd->GetTabWnd(tab));
        // The class must match exactly: a bar derived from barClass is not listed. NULL takes each
        // control bar. The list is added to, not emptied first.
        if (bar != NULL && (barClass == NULL || bar->GetRuntimeClass() == barClass))
            list.AddTail(bar);
    }
}

// ---------------------------------------------------------------- adding and removing tabs

BOOL CRuzaBaseTabbedBar::AddTab(CWnd* bar, BOOL visible, BOOL setActive, BOOL detachable) {
    if (bar == NULL || m_pTabWnd == NULL || m_pTabWnd->GetSafeHwnd() == NULL || bar == this)
        return FALSE;
    if (auto* other = DYNAMIC_DOWNCAST(CRuzaBaseTabbedBar, bar)) {
        // Its tabs come over in order; each keeps the other bar's way back
        // to the state this bar is not in.
        CRuzaBaseTabWnd* otherTabs = other->GetUnderlinedWindow();
        const BOOL floating = GetParentMiniFrame(TRUE) != NULL;
        // Windows and flags are copied out before RemoveAllTabs empties the other tab window. The
        // three arrays run in parallel, so entry i of each describes the same tab.
        CArray<CWnd*, CWnd*> moved;
        CArray<BOOL, BOOL> shown, detach;
        for (int tab = 0; otherTabs != NULL && tab < otherTabs->GetTabsNum(); ++tab) {
            moved.Add(otherTabs->GetTabWnd(tab));
            shown.Add(otherTabs->IsTabVisible(tab));
            detach.Add(otherTabs->IsTabDetachable(tab));
        }
        // Its tab window lets go of the windows without destroying them.
        if (otherTabs != NULL) {
            otherTabs->SetAutoDestroyWindow(FALSE);
            otherTabs->RemoveAllTabs();
        }
        for (INT_PTR i = 0; i < moved.GetSize(); ++i) {
            CWnd* wnd = moved[i];
            if (!CRuzaWindowGuard::HasLiveWindow(wnd))
                continue;
            auto* docking = DYNAMIC_DOWNCAST(CRuzaDockingControlBar, wnd);
            if (docking != NULL) {
                docking->EnableGripper(FALSE);
                docking->RecentDockInfo().SetInfo(floating, other->GetRecentDockInfo());
            }
            // Visibility also serves as the activate flag, so each shown tab is activated in turn
            // and the last one stays active: with flags TRUE, FALSE, TRUE the third tab ends up in
            // front.
            AddTab(wnd, shown[i], shown[i], detach[i]);
        }
        if (other->GetSafeHwnd() != NULL) {
            // Out of its place first, so nothing names the window that goes.
            if (CRuzaMiniFrameWnd* frame = CRuzaMiniFrameWnd::Of(other->GetParentMiniFrame(TRUE)))
                frame->RemoveControlBar(other, FALSE, FALSE);
            else
                other->UndockControlBar(FALSE);
            other->DestroyWindow();
        }
        // FALSE here does not mean that nothing happened: the tabs have moved, but the bar passed
        // in did not become a tab itself. A caller must not go on using that bar.
        return FALSE;
    }
    if (auto* control = DYNAMIC_DOWNCAST(CRuzaControlBar, bar)) {
        // Read before SetParent, because afterwards GetParent would give the tab window and
        // OnAfterChangeParent would be told the wrong former parent.
        CWnd* oldParent = bar->GetParent();
        control->OnBeforeChangeParent(m_pTabWnd, TRUE);
        bar->SetParent(m_pTabWnd);
        control->OnAfterChangeParent(oldParent);
        // A bar has no gripper while it is a tab; the paths that pin or dock tabs singly turn it
        // on again.
        if (auto* docking = DYNAMIC_DOWNCAST(CRuzaDockingControlBar, bar))
            docking->EnableGripper(FALSE);
    }
    CString label;
    bar->GetWindowText(label);
    // No image: the tab's icon comes from the bar.
    m_pTabWnd->AddTab(bar, label, (UINT)-1, detachable);
    // The position is looked up by handle rather than taken to be the last one. A negative index
    // means the tab window did not take the bar.
    const int index = m_pTabWnd->GetTabFromHwnd(bar->GetSafeHwnd());
    if (index < 0)
        return FALSE;
    m_pTabWnd->SetTabHicon(index, (HICON)bar->SendMessage(WM_GETICON, ICON_SMALL, 0));
    m_pTabWnd->EnableTabDetach(index, detachable);
    // A hidden tab is not activated, whatever setActive says.
    if (!visible)
        m_pTabWnd->ShowTab(index, FALSE, TRUE, FALSE);
    else if (setActive)
        m_pTabWnd->SetActiveTab(index);
    return TRUE;
}

// TRUE means the bar was removed and other tabs remain. FALSE covers a bar that is not a tab here,
// and also a removal that left this bar empty, hidden or destroyed, so after FALSE the caller may
// not assume that this object still exists.
BOOL CRuzaBaseTabbedBar::RemoveControlBar(CWnd* bar) {
    if (m_pTabWnd == NULL || bar == NULL)
        return FALSE;
    const int index = m_pTabWnd->GetTabFromHwnd(bar->GetSafeHwnd());
    if (index < 0 || index >= m_pTabWnd->GetTabsNum())
        return FALSE;
    const CRuzaWindowGuard guard(this);
    m_pTabWnd->RemoveTab(index, TRUE);
    // RemoveTab can end in the destruction of this bar, after which m_pTabWnd may not even be
    // read.
    if (!guard.IsAlive())
        return FALSE;
    if (m_pTabWnd->GetTabsNum() > 0)
        return TRUE;
    // An empty bar either goes for good or is merely hidden with its window kept, so that tabs can
    // be added to it later.
    if (IsDestroyedWhenEmpty()) {
        RuzaTabbedBarLeaveAndDestroy(*this, guard);
        return FALSE;
    }
    ShowControlBar(FALSE, FALSE, FALSE);
    return FALSE;
}

BOOL CRuzaBaseTabbedBar::GetTooltipText(int id, CString& text) {
    // Emptied before the checks, so a FALSE from the early exit does not leave the caller's old
    // text behind.
    text.Empty();
    if (m_pTabWnd == NULL)
        return FALSE;
    auto* bar = DYNAMIC_DOWNCAST(CRuzaControlBar, m_pTabWnd->GetActiveWnd());
    return bar != NULL && bar->GetTooltipText(id, text);
}

// Shows or hides one tab, then makes the bar follow: it is visible as long as some tab is. Hiding
// one of two visible tabs keeps the bar on screen, and hiding the second hides the bar too. The
// result is the tab window's answer for the tab, not the state of the bar.
BOOL CRuzaBaseTabbedBar::ShowTab(CWnd* bar, BOOL show, BOOL delay, BOOL activate) {
    if (m_pTabWnd == NULL || bar == NULL)
        return FALSE;
    const int tab = m_pTabWnd->GetTabFromHwnd(bar->GetSafeHwnd());
    const BOOL result = m_pTabWnd->ShowTab(tab, show, !delay, activate);
    const BOOL anyVisible = m_pTabWnd->GetVisibleTabsNum() > 0;
    if (anyVisible && (GetStyle() & WS_VISIBLE) == 0)
        ShowWindow(SW_SHOW);
    CRuzaDockingControlBar::ShowControlBar(anyVisible, delay, activate);
    return result;
}

// Takes the tab out and floats its bar at the remembered floating rectangle; a double click first
// tries to return the bar to its other recent place. The caller must pass the index that belongs
// to bar, since the two are not compared here.
BOOL CRuzaBaseTabbedBar::FloatTab(CWnd* bar, int index, int method, BOOL hide) {
    if (bar == NULL || m_pTabWnd == NULL || index < 0 || index >= m_pTabWnd->GetTabsNum())
        return FALSE;
    CString text;
    bar->GetWindowText(text);
    // The label disappears with the tab, so a bar without a title takes it over as window text
    // while it can still be read.
    if (text.IsEmpty()) {
        m_pTabWnd->GetTabLabel(index, text);
        bar->SetWindowText(text);
    }
    // What the later steps need is taken before the tab goes: removing it
    // may destroy this bar.
    const CRuzaWindowGuard guard(this);
    CRuzaMultiMiniFrameWnd* group =
        DYNAMIC_DOWNCAST(CRuzaMultiMiniFrameWnd, CRuzaMiniFrameWnd::Of(GetParentMiniFrame(TRUE)));
    // A live default slider is taken as the sign that this bar is docked rather than floating.
    const BOOL docked = CRuzaWindowGuard::HasLiveWindow(CWnd::FromHandlePermanent(GetDefaultSlider()));
    auto* docking = DYNAMIC_DOWNCAST(CRuzaDockingControlBar, bar);
    if (docking != NULL)
        docking->DetachFromTabbedBar();
    m_pTabWnd->RemoveTab(index, TRUE);
    // The tab window saw the button go down but the drag now goes on elsewhere, so it is sent the
    // release itself. The guard is asked first because m_pTabWnd goes with this bar.
    if (guard.IsAlive() && method == RUZA_DM_MOUSE && m_pTabWnd->GetSafeHwnd() != NULL)
        m_pTabWnd->SendMessage(WM_LBUTTONUP, 0, 0);
    // A double click toggles between the two states. From a floating group the bar docks and that
    // answer is final; from a docked group it tries to rejoin its recent floating group and,
    // failing that, drops to the plain float below.
    if (method == RUZA_DM_DBLCLICK && docking != NULL) {
        if (group != NULL && CRuzaWindowGuard::HasLiveWindow(group))
            return group->DockBarToRecentPos(docking);
        if (docked) {
            // The recent frame is remembered as a handle, so one that has been destroyed since is
            // found as NULL instead of being a dangling pointer.
            auto* recentGroup = DYNAMIC_DOWNCAST(
                CRuzaMultiMiniFrameWnd, CWnd::FromHandlePermanent(docking->GetRecentDockInfo().GetRecentMiniFrame()));
            if (recentGroup != NULL && recentGroup->DockRecentControlBar(docking))
                return TRUE;
        }
    }
    auto* control = DYNAMIC_DOWNCAST(CRuzaControlBar, bar);
    if (control == NULL)
        return FALSE;
    control->FloatControlBar(control->GetRecentDockInfo().GetRecentFloatingRect(), method, !hide);
    return TRUE;
}

BOOL CRuzaBaseTabbedBar::DetachTab(CWnd* bar, BOOL hide) {
    if (m_pTabWnd == NULL || bar == NULL)
        return FALSE;
    // The index comes from the handle, so window and index agree when the tab window is asked to
    // detach the tab.
    const int index = m_pTabWnd->GetTabFromHwnd(bar->GetSafeHwnd());
    if (index < 0)
        return FALSE;
    return m_pTabWnd->DetachTab(0, index, hide);
}

// ---------------------------------------------------------------- state and records

void CRuzaBaseTabbedBar::StoreTabIDs() {
    m_arTabIDs.RemoveAll();
    for (int tab = 0; tab < GetTabsNum(); ++tab)
        m_arTabIDs.Add(m_pTabWnd->GetTabID(tab));
}

void CRuzaBaseTabbedBar::SaveSiblingBarIDs(CArchive& ar) {
    // With no tabs nothing is written, not even a zero count, whereas LoadSiblingBarIDs reads a
    // count whenever it loads. The code that drives the archive has to call the loader just where
    // a count was stored.
    if (!ar.IsStoring() || GetTabsNum() == 0)
        return;
    ar << (LONG)GetTabsNum();
    for (int tab = 0; tab < GetTabsNum(); ++tab) {
        CWnd* wnd = m_pTabWnd->GetTabWnd(tab);
        // A tab without a window still takes its slot, as -1, so the number of ids matches the
        // count: three tabs give four LONG values, the count 3 and then three ids.
        ar << (LONG)(wnd != NULL && wnd->GetSafeHwnd() != NULL ? wnd->GetDlgCtrlID() : -1);
    }
}

void CRuzaBaseTabbedBar::LoadSiblingBarIDs(CArchive& ar, CList<UINT, UINT>& ids) {
    if (ar.IsStoring())
        return;
    LONG count = 0;
    ar >> count;
    // A count the stream cannot hold is refused before anything is read.
    if (count < 0 || count > 0x10000)
        AfxThrowArchiveException(CArchiveException::badIndex);
    for (LONG i = 0; i < count; ++i) {
        LONG id = 0;
        ar >> id;
        // The stored -1 comes back as the largest UINT. Ids are appended to whatever the list
        // already holds.
        ids.AddTail((UINT)id);
    }
}

void CRuzaBaseTabbedBar::SerializeTabWindow(CArchive& ar) {
    if (m_pTabWnd != NULL)
        m_pTabWnd->Serialize(ar);
}

void CRuzaBaseTabbedBar::ApplyRestoredTabInfo(BOOL useTabIndexes) {
    if (m_pTabWnd != NULL)
        m_pTabWnd->ApplyRestoredTabInfo(useTabIndexes);
}

void CRuzaBaseTabbedBar::Serialize(CArchive& ar) {
    CRuzaDockingControlBar::Serialize(ar);
    if (ar.IsStoring()) {
        // Adds one LONG after the base's data, and loading reads it in the same order. The tabs
        // have calls of their own, SerializeTabWindow and SaveSiblingBarIDs.
        ar << (LONG)m_bAutoDestroy;
    } else {
        LONG autoDestroy = 0;
        ar >> autoDestroy;
        m_bAutoDestroy = autoDestroy != 0;
    }
}

BOOL CRuzaBaseTabbedBar::LoadState(LPCTSTR profile, int index, UINT id) {
    // Done before the base loads, so that m_arTabIDs keeps the ids in the tab order from before
    // the restore.
    StoreTabIDs();
    BOOL ok = CRuzaDockingControlBar::LoadState(profile, index, id);
    if (!LoadsTabBarStates())
        return ok;
    // The call stands to the left of ok, so one failure does not keep the later tabs from loading,
    // yet the final result is FALSE. SaveState works the same way, but without asking
    // LoadsTabBarStates.
    for (int tab = 0; tab < GetTabsNum(); ++tab)
        if (auto* bar = DYNAMIC_DOWNCAST(CRuzaBaseControlBar, m_pTabWnd->GetTabWnd(tab)))
            ok = bar->LoadState(profile, index, id) && ok;
    return ok;
}

BOOL CRuzaBaseTabbedBar::SaveState(LPCTSTR profile, int index, UINT id) {
    BOOL ok = CRuzaDockingControlBar::SaveState(profile, index, id);
    for (int tab = 0; tab < GetTabsNum(); ++tab)
        if (auto* bar = DYNAMIC_DOWNCAST(CRuzaBaseControlBar, m_pTabWnd->GetTabWnd(tab)))
            ok = bar->SaveState(profile, index, id) && ok;
    return ok;
}

// ---------------------------------------------------------------- overrides of the docking bar

HICON CRuzaBaseTabbedBar::GetControlBarIcon(BOOL big) {
    HICON icon = GetSafeHwnd() != NULL ? (HICON)SendMessage(WM_GETICON, big ? ICON_BIG : ICON_SMALL, 0) : NULL;
    // An icon of the bar's own comes first; the active tab's icon stands in when there is none.
    if (icon == NULL && m_pTabWnd != NULL)
        if (CWnd* active = m_pTabWnd->GetActiveWnd(); active != NULL && active->GetSafeHwnd() != NULL)
            icon = (HICON)active->SendMessage(WM_GETICON, big ? ICON_BIG : ICON_SMALL, 0);
    return icon;
}

BOOL CRuzaBaseTabbedBar::CanFloat() const {
    // Names the class above the docking bar on purpose of dispatch, so a CanFloat in the docking
    // bar itself is passed over.
    return CRuzaBaseControlBar::CanFloat();
}

BOOL CRuzaBaseTabbedBar::FloatControlBar(CRect rect, int method, BOOL show) {
    const CRuzaWindowGuard guard(this);
    const BOOL floated = CRuzaDockingControlBar::FloatControlBar(rect, method, show);
    // Floating may destroy the bar. The result is a local and can still be returned, but no member
    // may be read.
    if (!guard.IsAlive())
        return floated;
    if (CRuzaMiniFrameWnd* frame = CRuzaMiniFrameWnd::Of(GetParentMiniFrame(TRUE)); frame != NULL && m_pTabWnd != NULL)
        if (CWnd* active = m_pTabWnd->GetActiveWnd(); active != NULL && active->GetSafeHwnd() != NULL)
            frame->SendMessage(WM_SETICON, ICON_SMALL, active->SendMessage(WM_GETICON, ICON_SMALL, 0));
    return floated;
}

void CRuzaBaseTabbedBar::RecalcLayout() {
    CRuzaDockingControlBar::RecalcLayout();
    if (m_pTabWnd != NULL && m_pTabWnd->GetSafeHwnd() != NULL)
        m_pTabWnd->RecalcLayout();
}

void CRuzaBaseTabbedBar::GetMinSize(CSize& size) const {
    if (CRuzaDockManager::m_bMinSizeHandling && m_pTabWnd != NULL)
        if (auto* active = DYNAMIC_DOWNCAST(CRuzaDockingControlBar, m_pTabWnd->GetActiveWnd())) {
            // The active tab's minimum is passed on unchanged, with nothing added for the tab
            // strip. It therefore varies with the active tab, which is why
            // OnTabWndActiveTabChanged adjusts the layout.
            active->GetMinSize(size);
            return;
        }
    CRuzaDockingControlBar::GetMinSize(size);
}

void CRuzaBaseTabbedBar::StoreRecentDockInfo() {
    // The tabs note their place in this group first, then the bar notes its own. Taking a tab out
    // is a separate step, as in FloatTab.
    for (int tab = 0; tab < GetTabsNum(); ++tab)
        if (CRuzaDockingControlBar* bar = TabDockingBar(tab))
            bar->DetachFromTabbedBar();
    CRuzaDockingControlBar::StoreRecentDockInfo();
}

void CRuzaBaseTabbedBar::ConvertToTabbedDocument(BOOL activeOnly) {
    CRuzaFrameSite* mdiFrame = TabbedDocumentFrame();
    if (mdiFrame == NULL || m_pTabWnd == NULL)
        return;
    const int active = m_pTabWnd->GetActiveTab();
    // Handles are kept instead of pointers or indexes: converting one bar shifts the tab indexes
    // and may destroy other bars, and a dead handle is then simply looked up as NULL.
    CList<HWND, HWND> going;
    for (int tab = 0; tab < GetTabsNum(); ++tab) {
        // With A visible, B hidden and C active, activeOnly picks C alone; otherwise A and C go
        // and B stays.
        if (activeOnly ? tab != active : !m_pTabWnd->IsTabVisible(tab))
            continue;
        if (CRuzaDockingControlBar* bar = TabDockingBar(tab))
            going.AddTail(bar->GetSafeHwnd());
    }
    // Each remembers its place here first: the way back is as a tab.
    for (POSITION pos = going.GetHeadPosition(); pos != NULL;)
        if (auto* bar = DYNAMIC_DOWNCAST(CRuzaDockingControlBar, CWnd::FromHandlePermanent(going.GetNext(pos))))
            bar->DetachFromTabbedBar();
    const CRuzaWindowGuard guard(this);
    for (POSITION pos = going.GetHeadPosition(); pos != NULL && guard.IsAlive();) {
        auto* bar = DYNAMIC_DOWNCAST(CRuzaDockingControlBar, CWnd::FromHandlePermanent(going.GetNext(pos)));
        // A bar that the frame does not take remains a tab here.
        if (bar == NULL || mdiFrame->SiteMakeTabbedDocument(bar) == NULL || !guard.IsAlive())
            continue;
        // The last tab gone takes this bar with it.
        RemoveControlBar(bar);
    }
    // Tabs may remain that are all hidden; the bar would then show an empty area, so it is hidden
    // as well.
    if (guard.IsAlive() && GetTabsNum() > 0 && GetVisibleTabsNum() == 0)
        ShowControlBar(FALSE, FALSE, FALSE);
}

void CRuzaBaseTabbedBar::SetDragMode(BOOL drag) {
    CRuzaDockingControlBar::SetDragMode(drag);
    m_bTabbedBarDragging = drag;
}

// On a double click the group either moves as one through the base class or is split, each visible
// detachable tab docking at its own recent place. It is split when the group has no recent
// container of its own and no detachable docking tab lacks a remembered place. Tabs that cannot
// leave keep this bar alive.
BOOL CRuzaBaseTabbedBar::DockControlBarToDockBar(CRuzaBaseControlBar* target, LPCRECT rect, int method) {
    if (method != RUZA_DM_DBLCLICK || m_pTabWnd == NULL)
        return CRuzaDockingControlBar::DockControlBarToDockBar(target, rect, method);
    const BOOL floating = GetParentMiniFrame(TRUE) != NULL;
    // Every detachable tab must know where it goes, else the tabs stay
    // together.
    BOOL allRemembered = TRUE;
    for (int tab = 0; tab < GetTabsNum(); ++tab) {
        CRuzaDockingControlBar* bar = TabDockingBar(tab);
        if (bar == NULL || !m_pTabWnd->IsTabDetachable(tab))
            continue;
        const CRuzaRecentDockInfo& recent = bar->GetRecentDockInfo();
        // This can fail just while the bar floats. With one tab that has a recent container and
        // another that has neither kind, the group stays together.
        if (floating && recent.GetRecentContainer(TRUE) == NULL && recent.GetRecentTabContainer(TRUE) == NULL)
            allRemembered = FALSE;
    }
    const BOOL ownPlace = GetRecentDockInfo().GetRecentContainer(floating) != NULL;
    if (!allRemembered || ownPlace)
        return CRuzaDockingControlBar::DockControlBarToDockBar(target, rect, method);

    const CRuzaWindowGuard guard(this);
    ShowControlBar(FALSE, TRUE, FALSE);
    int kept = 0;
    // Runs from the last tab to the first, so that taking one out does not shift the indexes still
    // to be visited.
    for (int tab = GetTabsNum() - 1; tab >= 0 && guard.IsAlive(); --tab) {
        CRuzaDockingControlBar* bar = TabDockingBar(tab);
        if (bar == NULL || !m_pTabWnd->IsTabVisible(tab) || !m_pTabWnd->IsTabDetachable(tab)) {
            ++kept;
            continue;
        }
        m_pTabWnd->RemoveTab(tab, FALSE);
        bar->EnableGripper(TRUE);
        bar->DetachFromTabbedBar();
        bar->DockControlBar(NULL, rect, RUZA_DM_DBLCLICK);
    }
    if (!guard.IsAlive())
        return FALSE;
    // kept counts the tabs that are hidden, not detachable or not docking bars. With A and C
    // visible and B hidden, C and A dock, kept is 1, and the bar stays hidden for B.
    if (kept == 0) {
        RuzaTabbedBarLeaveAndDestroy(*this, guard);
        return FALSE;
    }
    if (m_pTabWnd->GetVisibleTabsNum() == 0)
        return TRUE;
    // The active tab may be among those that left. At least one tab is visible at this point, so a
    // first one can be found.
    if (m_pTabWnd->GetActiveTab() < 0) {
        int first = -1;
        m_pTabWnd->GetFirstVisibleTab(first);
        m_pTabWnd->SetActiveTab(first);
    }
    m_pTabWnd->RecalcLayout();
    ShowControlBar(TRUE, TRUE, FALSE);
    return CRuzaDockingControlBar::DockControlBarToDockBar(target, rect, RUZA_DM_DBLCLICK);
}

// ---------------------------------------------------------------- messages

CRuzaAutoHideToolBar* CRuzaBaseTabbedBar::SetAutoHideMode(BOOL mode, DWORD alignment, CRuzaAutoHideToolBar* toolbar,
                                                          BOOL useTimer) {
    // Just the first pin of a group is handled tab by tab; unpinning, or pinning a bar that is
    // already pinned, goes to the base class as a whole.
    if (!mode || IsAutoHideMode() || m_pTabWnd == NULL)
        return CRuzaDockingControlBar::SetAutoHideMode(mode, alignment, toolbar, useTimer);
    // A pin nowhere leaves every tab where it is.
    if (!CanPinTo(alignment))
        return NULL;
    // The flag is shared by all bars. It is off while tabs are taken apart, so that tab changes do
    // not trigger layout work; a return added before it is restored at the end would leave it off
    // everywhere.
    const BOOL oldMinSize = CRuzaDockManager::m_bMinSizeHandling;
    CRuzaDockManager::m_bMinSizeHandling = FALSE;
    CRuzaAutoHideToolBar* result = toolbar;
    const CRuzaWindowGuard guard(this);
    CFrameWnd* site = GetDockSiteFrameWnd();

    const int active = m_pTabWnd->GetActiveTab();
    ShowControlBar(FALSE, TRUE, FALSE);
    // Taken out from the last tab to the first; the list ends in tab order.
    CList<HWND, HWND> pinned;
    HWND activeBar = NULL;
    for (int tab = m_pTabWnd->GetTabsNum() - 1; tab >= 0; --tab) {
        auto* bar = DYNAMIC_DOWNCAST(CRuzaDockingControlBar, m_pTabWnd->GetTabWnd(tab));
        if (bar == NULL || !m_pTabWnd->IsTabVisible(tab) || !m_pTabWnd->IsTabDetachable(tab))
            continue;
        m_pTabWnd->RemoveTab(tab, FALSE);
        bar->EnableGripper(TRUE);
        bar->DetachFromTabbedBar();
        CWnd* oldParent = bar->GetParent();
        bar->OnBeforeChangeParent(site, FALSE);
        bar->SetParent(site);
        bar->SetOwner(site);
        bar->OnAfterChangeParent(oldParent);
        pinned.AddHead(bar->GetSafeHwnd());
        if (tab == active)
            activeBar = bar->GetSafeHwnd();
    }

    // Each pins on its own; their buttons form one group.
    CRuzaAutoHideToolBar* last = NULL;
    BOOL anyActive = FALSE;
    for (POSITION pos = pinned.GetHeadPosition(); pos != NULL;) {
        const POSITION at = pos;
        const HWND hwnd = pinned.GetNext(pos);
        auto* bar = DYNAMIC_DOWNCAST(CRuzaDockingControlBar, CWnd::FromHandlePermanent(hwnd));
        if (bar == NULL)
            continue;
        // The timer goes to the formerly active bar alone; the others pin without it.
        CRuzaAutoHideToolBar* got =
            bar->SetAutoHideMode(TRUE, alignment, NULL, hwnd == activeBar ? useTimer : FALSE);
        if (got == NULL)
            continue;
        // GetNext has already moved pos on, so NULL marks the tail while at still names this
        // entry: of A, B and C, A is first, C is last and B is neither.
        got->SetFirstInGroup(at == pinned.GetHeadPosition());
        got->SetLastInGroup(pos == NULL);
        got->SetActiveInGroup(hwnd == activeBar);
        anyActive = anyActive || hwnd == activeBar;
        last = got;
    }
    if (last != NULL) {
        // The formerly active tab may have stayed behind, for instance as not detachable; the last
        // bar pinned then becomes the active one of its group.
        if (!anyActive)
            last->SetActiveInGroup(TRUE);
        if (auto* dockBar = DYNAMIC_DOWNCAST(CRuzaAutoHideDockBar, last->GetParent()))
            dockBar->ResizeToRect(CRect(0, 0, 0, 0));
    }

    if (guard.IsAlive() && m_pTabWnd->GetTabsNum() > 0 && m_pTabWnd->GetVisibleTabsNum() > 0) {
        // The tabs that stayed keep this bar, which pins itself.
        if (m_pTabWnd->GetActiveTab() < 0 || !m_pTabWnd->IsTabVisible(m_pTabWnd->GetActiveTab())) {
            int first = -1;
            GetFirstVisibleTab(first);
            if (first >= 0)
                m_pTabWnd->SetActiveTab(first);
        }
        m_pTabWnd->RecalcLayout();
        ShowControlBar(TRUE, TRUE, FALSE);
        result = CRuzaDockingControlBar::SetAutoHideMode(mode, alignment, toolbar, useTimer);
    }
    // If no visible tab stayed, result is still the toolbar the caller passed in, possibly NULL,
    // and not one that the single pins returned.
    if (result != NULL)
        result->UpdateVisibleState();
    CRuzaDockManager::m_bMinSizeHandling = oldMinSize;
    return result;
}

void CRuzaBaseTabbedBar::OnSize(UINT type, int cx, int cy) {
    CRuzaDockingControlBar::OnSize(type, cx, cy);
    if (m_pTabWnd != NULL && m_pTabWnd->GetSafeHwnd() != NULL) {
        CRect client;
        GetClientRect(client);
        m_pTabWnd->SetWindowPos(NULL, 0, 0, client.Width(), client.Height(),
                                SWP_NOZORDER | SWP_NOREDRAW | SWP_NOACTIVATE);
    }
}

void CRuzaBaseTabbedBar::OnNcDestroy() {
    // A bar whose creation failed (no tab window) is deleted by whoever
    // made it, auto-destroy or not.
    const BOOL autoDestroy = m_bAutoDestroy && m_pTabWnd != NULL;
    // autoDestroy has to be worked out before the pointer is cleared, or it would come out FALSE.
    // The child window is already gone when WM_NCDESTROY arrives, so what is freed here is its
    // object. Deleting this bar comes last, since no member can be used after it.
    delete m_pTabWnd;
    m_pTabWnd = NULL;
    CRuzaDockingControlBar::OnNcDestroy();
    if (autoDestroy)
        delete this;
}

BOOL CRuzaBaseTabbedBar::OnEraseBkgnd(CDC*) {
    // Reported as done without painting: OnSize stretches the tab window over the whole client
    // area, and erasing beneath it would just flicker.
    return TRUE;
}

void CRuzaBaseTabbedBar::OnSetFocus(CWnd* oldWnd) {
    CRuzaDockingControlBar::OnSetFocus(oldWnd);
    if (m_pTabWnd != NULL && m_pTabWnd->GetSafeHwnd() != NULL)
        m_pTabWnd->SetFocus();
}

LRESULT CRuzaBaseTabbedBar::OnTabWndActiveTabChanged(WPARAM wParam, LPARAM) {
    if (m_pTabWnd == NULL)
        return 0;
    const int index = (int)wParam;
    CString label;
    if (m_bSetCaptionTextToTabName && m_pTabWnd->GetTabLabel(index, label))
        SetWindowText(label);
    const CRuzaWindowGuard guard(this);
    OnActivateTab(index);
    // With minimum sizes handled, a different active tab can mean a different minimum for the bar,
    // so the floating frame or the docked layout is worked out again. OnActivateTab may have
    // destroyed the bar, hence the guard.
    if (!guard.IsAlive() || !CRuzaDockManager::m_bMinSizeHandling)
        return 0;
    if (CRuzaMiniFrameWnd* frame = CRuzaMiniFrameWnd::Of(GetParentMiniFrame(TRUE)))
        frame->OnBarRecalcLayout();
    else if (CRuzaDockManager* manager = GetGlobalUtils().GetDockManager(GetDockSiteFrameWnd()))
        GetGlobalUtils().ForceAdjustLayout(manager, FALSE, FALSE, FALSE);
    return 0;
}

void CRuzaBaseTabbedBar::OnCaptionActivated() {
    if (!RuzaIsTabWnd(m_pTabWnd))
        return;
    // The tab window's active flag follows the caption.
    m_pTabWnd->SetActiveTabGroup(IsActive());
    // The flag is set even when the visual manager does not show it; just the immediate repaint
    // depends on that.
    if (m_pTabWnd->GetSafeHwnd() != NULL && CRuzaVisualManager::GetInstance()->IsDockingTabsActiveStateShown())
        m_pTabWnd->RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}
