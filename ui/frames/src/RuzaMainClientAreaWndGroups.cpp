// The client area's tabbed groups: several tab windows sharing the client
// side by side (orientation 1) or stacked (orientation 2), their layout,
// the edge between two of them, and tabs dragged between them.
#include "ui/frames/RuzaMainClientAreaWnd.h"

#include "afx/mdi.h"
#include "ui/foundation/RuzaSystemData.h"
#include "ui/foundation/RuzaWindowGuard.h"
#include "res/ruza_mdi.h"
#include "ui/foundation/RuzaLocalResource.h"
#include "ui/frames/RuzaMDIChildWnd.h"
#include "ui/frames/RuzaMDIFrameWnd.h"

#include <algorithm>
#include <cmath>
#include <vector>

// Keeps MDI children in several tab groups, held in layout order in m_lstGroups. UpdateTabGroups
// matches the children with the tabs, making the first group and removing emptied ones, and
// AdjustTabGroups and AdjustTabGroupChildren turn the list into window positions. A drag runs
// through OnTabGroupMouseMove, which records a marker, and ends in OnMoveTabComplete, which reads
// that marker to move the tab or to split a group first, or in OnCancelTabMove.
// m_nGroupOrientation is shared by layout, edge dragging and splitting, and goes back to 0 when
// fewer than two groups remain. Handlers that receive a group pointer check it against the live
// groups before using it.
const UINT RUZA_ON_MOVETOTABGROUP = ::RegisterWindowMessageW(L"RUZA_ON_MOVETOTABGROUP");

namespace {
// The frame styles a grouped child goes without.
constexpr DWORD kRuzaGroupedChildStyles = WS_CAPTION | WS_THICKFRAME | WS_MAXIMIZE | WS_SYSMENU;
// WS_MAXIMIZE is left out on purpose of the set given back: a child leaving its group regains its
// caption, border and system menu without being marked as maximized.
constexpr DWORD kRuzaUngroupedChildStyles = WS_CAPTION | WS_THICKFRAME | WS_SYSMENU;

// CObList::GetAt needs a valid position, so the NULL reached by stepping past either end of the
// list is turned into a NULL group here.
CRuzaTabWnd* RuzaGroupAt(const CObList& list, POSITION pos) {
    return pos != NULL ? static_cast<CRuzaTabWnd*>(list.GetAt(pos)) : NULL;
}
}  // namespace

// ---- queries

CRuzaTabWnd* CRuzaMainClientAreaWnd::GetActiveTabGroup() const {
    // The active mark lives in each group, not in this window, so the list is searched for it.
    // NULL means that no group carries the mark, and UpdateTabGroups then falls back to the head.
    for (POSITION pos = m_lstGroups.GetHeadPosition(); pos != NULL;) {
        auto* group = static_cast<CRuzaTabWnd*>(m_lstGroups.GetNext(pos));
        if (group->IsActiveTabGroup()) return group;
    }
    return NULL;
}

// Asks each group in list order for a tab holding this window. The index is set to -1 first, so a
// caller can rely on it even when NULL is returned.
CRuzaTabWnd* CRuzaMainClientAreaWnd::FindTabGroupByChild(HWND child, int& index) const {
    index = -1;
    for (POSITION pos = m_lstGroups.GetHeadPosition(); pos != NULL;) {
        auto* group = static_cast<CRuzaTabWnd*>(m_lstGroups.GetNext(pos));
        const int tab = group->GetTabFromHwnd(child);
        if (tab >= 0) {
            index = tab;
            return group;
        }
    }
    return NULL;
}

// Goes by the child that MDI reports as active, not by the group's own active mark, so the answer
// can differ from GetActiveTabGroup. NULL also covers an active child that sits in no group.
CRuzaTabWnd* CRuzaMainClientAreaWnd::GetTabGroupOfActiveChild() const {
    if (GetSafeHwnd() == NULL) return NULL;
    const HWND active = (HWND)::SendMessage(m_hWnd, WM_MDIGETACTIVE, 0, 0);
    int index = -1;
    return active != NULL ? FindTabGroupByChild(active, index) : NULL;
}

CRuzaTabWnd* CRuzaMainClientAreaWnd::GetNextTabGroup(CRuzaTabWnd* group) const {
    POSITION pos = m_lstGroups.Find(group);
    if (pos == NULL) return NULL;
    // GetNext moves pos on to the following entry. After the tail it is NULL, so the last group
    // has no next group and therefore no edge to drag.
    m_lstGroups.GetNext(pos);
    return RuzaGroupAt(m_lstGroups, pos);
}

// Takes screen coordinates and tests the whole group window, tabs included. The first group in
// list order that contains the point wins.
CRuzaTabWnd* CRuzaMainClientAreaWnd::TabGroupFromPoint(CPoint screen) const {
    for (POSITION pos = m_lstGroups.GetHeadPosition(); pos != NULL;) {
        auto* group = static_cast<CRuzaTabWnd*>(m_lstGroups.GetNext(pos));
        if (group->GetSafeHwnd() == NULL) continue;
        CRect rect;
        group->GetWindowRect(rect);
        if (rect.PtInRect(screen)) return group;
    }
    return NULL;
}

// Builds the item bits from the state of the active child's group. With a single group of two
// plain tabs and orientation 0 the result is 0x03. With two groups in orientation 1 and the active
// child in the first, which has three tabs, it is 0x01 | 0x08 = 0x09.
DWORD CRuzaMainClientAreaWnd::GetMDITabsContextMenuAllowedItems() const {
    CRuzaTabWnd* group = GetTabGroupOfActiveChild();
    if (group == NULL) return 0;
    DWORD items = 0;
    // Splitting needs a tab to leave behind, hence at least two. Existing groups fix the
    // direction: orientation 1 rules out 0x02 and orientation 2 rules out 0x01.
    if (group->GetTabsNum() >= 2) {
        if (m_nGroupOrientation != 2) items |= 0x01;
        if (m_nGroupOrientation != 1) items |= 0x02;
    }
    // The group was found in m_lstGroups, so the list cannot be empty and GetHead and GetTail are
    // valid. The first group has nothing before it and the last nothing after it.
    if (m_lstGroups.GetHead() != group) items |= 0x04;
    if (m_lstGroups.GetTail() != group) items |= 0x08;
    // A tabbed document may go back to docking (not in full screen).
    auto* child = DYNAMIC_DOWNCAST(CRuzaMDIChildWnd, group->GetTabWnd(group->GetActiveTab()));
    CRuzaMDIFrameWnd* frame = DYNAMIC_DOWNCAST(CRuzaMDIFrameWnd, GetParent());
    if (child != NULL && child->GetTabbedControlBar() != NULL && frame != NULL && !frame->GetFrameImpl().IsFullScreen())
        items |= 0x10;
    return items;
}

// ---- the mode

void CRuzaMainClientAreaWnd::EnableMDITabbedGroups(BOOL enable, const CRuzaMDITabOptions& options) {
    // Plain MDI tabs and tabbed groups exclude each other, so the plain mode is ended and its tab
    // window hidden before the groups take over.
    if (m_bMDITabs) EnableMDITabs(FALSE, options);
    if (m_wndTab.GetSafeHwnd() != NULL) m_wndTab.ShowWindow(SW_HIDE);
    // The active child is noted before anything changes, because UpdateTabGroups activates a child
    // it has just given a tab. The noted child is made active again at the end.
    const HWND active = GetSafeHwnd() != NULL ? (HWND)::SendMessage(m_hWnd, WM_MDIGETACTIVE, 0, 0) : NULL;
    // Leaving the mode only hides the groups. They stay in m_lstGroups with their tabs, while the
    // pages get back the frame styles that UpdateTabGroups took away.
    if (m_bTabbedGroups && !enable) {
        for (POSITION pos = m_lstGroups.GetHeadPosition(); pos != NULL;) {
            auto* group = static_cast<CRuzaTabWnd*>(m_lstGroups.GetNext(pos));
            group->ShowWindow(SW_HIDE);
            for (int i = 0; i < group->GetTabsNum(); ++i) {
                CWnd* page = group->GetTabWnd(i);
                if (CRuzaWindowGuard::HasLiveWindow(page))
                    page->ModifyStyle(0, kRuzaUngroupedChildStyles, SWP_FRAMECHANGED | SWP_NOZORDER);
            }
        }
    }
    // The flags are set before the window check, so the mode is recorded even if this window has
    // not been created yet.
    m_bTabbedGroups = enable;
    m_bTabsShown = enable;
    if (GetSafeHwnd() == NULL) return;
    SetScrollStylesFor(enable);
    if (!enable) {
        if (!IsActiveChildWithSysMenu()) ModifyStyleEx(0, WS_EX_CLIENTEDGE, SWP_FRAMECHANGED);
        // The handles are collected first and changed afterwards, since the frame change sends
        // messages that could alter the sibling chain. Each handle is tested again before use for
        // the same reason.
        CArray<HWND, HWND> children;
        for (HWND child = ::GetWindow(m_hWnd, GW_CHILD); child != NULL; child = ::GetWindow(child, GW_HWNDNEXT)) {
            auto* mdi = DYNAMIC_DOWNCAST(CRuzaMDIChildWnd, CWnd::FromHandlePermanent(child));
            if (mdi != NULL && mdi->CanShowOnMDITabs()) children.Add(child);
        }
        // While this is set UpdateTabGroups returns at once, so the frame changes below cannot
        // start a regrouping for each child.
        m_bRestoring = TRUE;
        for (int i = 0; i < children.GetSize(); ++i)
            if (::IsWindow(children[i]))
                ::SetWindowPos(children[i], NULL, 0, 0, 0, 0,
                               SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        m_bRestoring = FALSE;
        UpdateTabs(FALSE);
        if (CFrameWnd* frame = DYNAMIC_DOWNCAST(CFrameWnd, GetParent())) frame->RecalcLayout();
        return;
    }
    // Options are stored only when the mode is being switched on; the disabling path has returned
    // by now. They must be in place before ApplyMDITabOptions and GroupIconOf rely on them.
    m_options = options;
    if (!IsActiveChildWithSysMenu()) ModifyStyleEx(WS_EX_CLIENTEDGE, 0, SWP_FRAMECHANGED);
    for (POSITION pos = m_lstGroups.GetHeadPosition(); pos != NULL;) {
        auto* group = static_cast<CRuzaTabWnd*>(m_lstGroups.GetNext(pos));
        group->ShowWindow(SW_SHOWNOACTIVATE);
        ApplyMDITabOptions(group);
    }
    // UpdateTabGroups can activate a child and so run other code. If this window is gone
    // afterwards, no member may be touched.
    const CRuzaWindowGuard guard(this);
    UpdateTabGroups(TRUE);
    if (!guard.IsAlive()) return;
    for (POSITION pos = m_lstGroups.GetHeadPosition(); pos != NULL;)
        static_cast<CRuzaTabWnd*>(m_lstGroups.GetNext(pos))->RecalcLayout();
    if (CFrameWnd* frame = DYNAMIC_DOWNCAST(CFrameWnd, GetParent())) frame->RecalcLayout();
    if (active != NULL && ::IsWindow(active)) SetActiveTab(active);
}

// Returns the index of the child's icon in the image list of its group, or -1 when the group has
// no list, tab icons are off or the child has no icon. The lists are keyed by the group's window
// handle.
int CRuzaMainClientAreaWnd::GroupIconOf(CRuzaTabWnd* group, CRuzaMDIChildWnd* child) {
    CImageList* icons = NULL;
    if (!m_mapGroupIcons.Lookup(group->GetSafeHwnd(), icons) || icons == NULL) return -1;
    if (!m_options.m_bTabIcons) {
        if (group->GetImageList() != NULL) group->ResetImageList();
        m_mapIcons.RemoveAll();
        // An index of -1 makes CImageList::Remove drop all the images at once, so switching icons
        // on again starts from an empty list.
        if (icons->GetImageCount() > 0) icons->Remove(-1);
        return -1;
    }
    HICON icon = child->GetFrameIcon();
    if (icon == NULL) return -1;
    // Each group keeps its own strip: look the icon up in it.
    for (int i = 0; i < group->GetTabsNum(); ++i) {
        auto* other = DYNAMIC_DOWNCAST(CRuzaMDIChildWnd, group->GetTabWnd(i));
        if (other != NULL && other != child && other->GetFrameIcon() == icon && (int)group->GetTabIcon(i) >= 0)
            return (int)group->GetTabIcon(i);
    }
    const int image = icons->Add(icon);
    // The list is attached to the group once it holds an image. Comparing the handles avoids
    // setting the same list again for each further icon.
    if (group->GetImageList() == NULL || group->GetImageList()->GetSafeHandle() != icons->GetSafeHandle())
        group->SetImageList(icons->GetSafeHandle());
    return image;
}

// Brings the tabs into line with the children: a visible child without a group gets a tab, a
// hidden one loses its tab, and changed labels and icons are carried over. Layout and activation
// wait until all children have been handled.
void CRuzaMainClientAreaWnd::UpdateTabGroups(BOOL ensureActiveVisible) {
    if (m_bRestoring || GetSafeHwnd() == NULL) return;
    const CRuzaWindowGuard guard(this);
    BOOL changed = FALSE;
    HWND newChild = NULL;
    // The handles are copied before the loop because showing groups, changing styles and adding
    // tabs can reorder or destroy children, which would break a walk along the sibling chain.
    CArray<HWND, HWND> windows;
    for (HWND child = ::GetWindow(m_hWnd, GW_CHILD); child != NULL; child = ::GetWindow(child, GW_HWNDNEXT))
        windows.Add(child);
    for (int i = 0; i < windows.GetSize(); ++i) {
        auto* child = DYNAMIC_DOWNCAST(CRuzaMDIChildWnd, CWnd::FromHandlePermanent(windows[i]));
        if (child == NULL || !::IsWindow(windows[i])) continue;
        // The style is changed only if one of the bits is set, which spares an already grouped
        // child a needless frame update on every pass.
        if (child->GetStyle() & kRuzaGroupedChildStyles)
            child->ModifyStyle(kRuzaGroupedChildStyles, 0, SWP_NOZORDER);
        const BOOL shows = child->CanShowOnMDITabs() && child->IsWindowVisible();
        const CString label = child->GetFrameText();
        const COLORREF back = child->GetTabBkColor();
        const COLORREF text = child->GetTabTextColor();
        CRuzaTabWnd* group = child->GetRelatedTabGroup();
        BOOL removed = FALSE;
        if (group == NULL) {
            if (child->IsBeingDestroyed() || !shows) continue;
            if (m_lstGroups.IsEmpty()) {
                // No group window could be made: the child goes on without
                // a tab until one can.
                CRuzaTabWnd* first = CreateTabWnd(NULL);
                if (first == NULL) continue;
                m_lstGroups.AddTail(first);
                group = first;
                changed = TRUE;  // the new group needs its place
            } else {
                // A new child joins the active group. Without an active mark it goes to the first
                // group, so it is never left without a tab while a group exists.
                group = GetActiveTabGroup();
                if (group == NULL) group = static_cast<CRuzaTabWnd*>(m_lstGroups.GetHead());
            }
            child->SetRelatedTabGroup(group);
            group->AddTab(child, label, (UINT)-1, TRUE);
            const int tab = group->GetTabFromHwnd(windows[i]);
            // A colour of -1 means the child has none of its own, and the group's default is then
            // left in place.
            if (tab >= 0 && back != (COLORREF)-1) group->SetTabBkColor(tab, back);
            if (tab >= 0 && text != (COLORREF)-1) group->SetTabTextColor(tab, text);
            if (!group->IsWindowVisible()) group->ShowWindow(SW_SHOWNOACTIVATE);
            // Each new child overwrites the last, so when several appear in one pass only the
            // final one handled is activated after the loop.
            newChild = windows[i];
        } else {
            const int tab = group->GetTabFromHwnd(windows[i]);
            if (tab >= 0 && child->IsWindowVisible()) {
                CString old;
                group->GetTabLabel(tab, old);
                if (old != label) {
                    group->SetTabLabel(tab, label);
                    changed = TRUE;
                }
            } else if (tab >= 0) {
                // The child is there but no longer visible, so its tab goes. Its link to the group
                // is cleared as well, which lets a later pass add it again as new once it is
                // shown.
                group->RemoveTab(tab, TRUE);
                child->SetRelatedTabGroup(NULL);
                // A group without tabs would keep an empty pane in the layout, so it is taken out
                // at once and its neighbour takes the space.
                if (group->GetTabsNum() == 0) RemoveTabGroup(group);
                changed = TRUE;
                removed = TRUE;
            }
        }
        // After a removal the group may have left the list, so its tabs and icons are not touched
        // any more.
        if (!removed && IsLiveGroup(group)) {
            const int image = GroupIconOf(group, child);
            const int tab = group->GetTabFromHwnd(windows[i]);
            if (tab >= 0 && (int)group->GetTabIcon(tab) != image) group->SetTabIcon(tab, (UINT)image);
            if (m_options.m_bTabIcons) child->SetTaskbarTabIcon(child->GetFrameIcon());
            else TellTaskbarIcon(child);
        }
        if (!guard.IsAlive()) return;
    }
    for (POSITION pos = m_lstGroups.GetHeadPosition(); pos != NULL;)
        AdjustTabGroupChildren(static_cast<CRuzaTabWnd*>(m_lstGroups.GetNext(pos)));
    if (changed) {
        if (CFrameWnd* frame = DYNAMIC_DOWNCAST(CFrameWnd, GetParent())) frame->RecalcLayout();
    }
    // Activation comes after the layout, when the page already has its place. The window is tested
    // again between the two calls because activating can destroy it.
    if (newChild != NULL && ::IsWindow(newChild)) {
        SetActiveTab(newChild);
        if (!guard.IsAlive()) return;
        if (::IsWindow(newChild))
            ::SetWindowPos(newChild, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
    if (ensureActiveVisible) {
        if (CRuzaTabWnd* active = GetActiveTabGroup()) active->EnsureTabVisible(active->GetActiveTab());
    }
}

// ---- layout

void CRuzaMainClientAreaWnd::AdjustTabGroups(LPRECT lpRect) {
    // OnDragComplete sets the flag while it sizes two groups itself; sharing out the space in the
    // middle of that would undo the new edge.
    if (m_bResizingGroups || lpRect == NULL) return;
    const CRect rect(lpRect);
    SetWindowPos(&CWnd::wndBottom, rect.left, rect.top, rect.Width(), rect.Height(), SWP_NOACTIVATE);
    m_rectLaidOut = rect;
    std::vector<CRuzaTabWnd*> groups;
    for (POSITION pos = m_lstGroups.GetHeadPosition(); pos != NULL;) {
        auto* group = static_cast<CRuzaTabWnd*>(m_lstGroups.GetNext(pos));
        if (group->GetSafeHwnd() != NULL) groups.push_back(group);
    }
    if (groups.empty()) return;
    if (groups.size() == 1) {
        groups[0]->ShowWindow(SW_SHOWNOACTIVATE);
        groups[0]->SetWindowPos(NULL, 0, 0, rect.Width(), rect.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
        AdjustTabGroupChildren(groups[0]);
        return;
    }
    // Orientation 1 splits the width and gives every group the full height; otherwise the height
    // is split and every group has the full width.
    const BOOL vertical = m_nGroupOrientation == 1;
    const int available = vertical ? rect.Width() : rect.Height();
    // A negative size counts as none; when every size is 0 (groups not
    // laid out yet, a restored or minimised frame) the groups share equally.
    std::vector<long long> sizes;
    long long total = 0;
    for (CRuzaTabWnd* group : groups) {
        CRect own;
        group->GetWindowRect(own);
        const long long size = std::max<long long>(0, vertical ? own.Width() : own.Height());
        sizes.push_back(size);
        total += size;
    }
    if (total <= 0) {
        std::fill(sizes.begin(), sizes.end(), 1);
        total = (long long)sizes.size();
    }
    int offset = 0;
    for (size_t i = 0; i < groups.size(); ++i) {
        int size = 0;
        if (i + 1 == groups.size()) {
            // The last group takes what is left instead of its own percentage, so rounding leaves
            // no gap at the far edge.
            size = available - offset;
        } else {
            // Sizes 300 and 500 give a total of 800. With 1000 available the first share is 37.5
            // percent, rounded up to 38, so that group gets 380 and the last one 620.
            const long long percent = (sizes[i] * 100 + total - 1) / total;  // ceil
            size = (int)(percent * available / 100);
        }
        size = std::max(size, m_nMinGroupSize);
        if (vertical)
            groups[i]->SetWindowPos(NULL, offset, 0, size, rect.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
        else
            groups[i]->SetWindowPos(NULL, 0, offset, rect.Width(), size, SWP_NOZORDER | SWP_NOACTIVATE);
        offset += size;
        AdjustTabGroupChildren(groups[i]);
        groups[i]->RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    }
}

// Gives every page the whole page area of its group, so that switching tabs only needs a change of
// the order on top. It must run after each change to the group's size or position.
void CRuzaMainClientAreaWnd::AdjustTabGroupChildren(CRuzaTabWnd* group) {
    if (group == NULL || group->GetSafeHwnd() == NULL) return;
    if (!group->IsWindowVisible() && CRuzaMDIFrameWnd::m_bDisableSetRedraw) return;
    CRect area;
    group->GetWndArea(area);
    // The pages are children of this window, not of the group, so the area has to be converted
    // from the group's coordinates before it can place them.
    group->MapWindowPoints(this, area);
    CWnd* active = group->GetActiveWnd();
    for (int i = 0; i < group->GetTabsNum(); ++i) {
        CWnd* page = group->GetTabWnd(i);
        if (!CRuzaWindowGuard::HasLiveWindow(page)) continue;
        // A minimised page would keep its icon form and not fill the pane, so it is restored
        // before being placed.
        if (page->IsIconic()) page->ShowWindow(SW_RESTORE);
        // Only the active page is raised. The others lie behind it, so they are moved without
        // redrawing and without a change in their order.
        if (page == active)
            page->SetWindowPos(&CWnd::wndTop, area.left, area.top, area.Width(), area.Height(), SWP_NOACTIVATE);
        else
            page->SetWindowPos(NULL, area.left, area.top, area.Width(), area.Height(),
                               SWP_NOACTIVATE | SWP_NOREDRAW | SWP_NOZORDER);
        // Taskbar tabs follow the layout order.
        if (auto* child = DYNAMIC_DOWNCAST(CRuzaMDIChildWnd, page); child != NULL && child->IsRegisteredWithTaskbarTabs()) {
            child->InvalidateIconicBitmaps();
            child->SetTaskbarTabOrder(NULL);
        }
    }
}

// ---- making, moving and removing groups

CRuzaTabWnd* CRuzaMainClientAreaWnd::CreateNewTabGroup(CRuzaTabWnd* after, CRect rect, BOOL vertical) {
    POSITION pos = after != NULL ? m_lstGroups.Find(after) : NULL;
    if (pos == NULL) return NULL;
    CRuzaTabWnd* group = CreateTabWnd(NULL);
    if (group == NULL) return NULL;
    // The resize mode belongs to the group before an edge. The first group now has one after it,
    // while the new group gets the mode only when it is not the last.
    after->SetResizeMode(vertical ? 1 : 2);
    m_lstGroups.InsertAfter(pos, group);
    if (m_lstGroups.GetTail() != group) group->SetResizeMode(vertical ? 1 : 2);
    m_nGroupOrientation = vertical ? 1 : 2;
    CRect afterRect;
    after->GetWindowRect(afterRect);
    ScreenToClient(afterRect);
    ScreenToClient(rect);
    CRect placed;
    if (vertical) {
        // The old group stays where it is and gives up the width of the new one. If it spans 0 to
        // 600 and the new rectangle 300 to 600, it shrinks to 300 and the new group starts at 300.
        afterRect.right -= rect.Width();
        placed.SetRect(rect.left, afterRect.top, rect.right, afterRect.bottom);
    } else {
        afterRect.bottom -= rect.Height();
        placed.SetRect(afterRect.left, rect.top, afterRect.right, rect.bottom);
    }
    after->SetWindowPos(NULL, 0, 0, afterRect.Width(), afterRect.Height(), SWP_NOZORDER | SWP_NOMOVE | SWP_NOACTIVATE);
    group->SetWindowPos(NULL, placed.left, placed.top, placed.Width(), placed.Height(),
                        SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    AdjustTabGroupChildren(after);
    // The new group has seen no focus change yet, so it is told the current state here.
    group->SetMDIFocused(m_bFocusInside);
    return group;
}

// Moves one tab, with its label and colours, to another live group and activates it there. An
// index of -1 means the active tab of the source. FALSE means that nothing was moved.
BOOL CRuzaMainClientAreaWnd::MoveWindowToTabGroup(CRuzaTabWnd* source, CRuzaTabWnd* destination, int index) {
    if (!IsLiveGroup(source) || !IsLiveGroup(destination) || source == destination) return FALSE;
    if (index == -1) index = source->GetActiveTab();
    auto* child = DYNAMIC_DOWNCAST(CRuzaMDIChildWnd, source->GetTabWnd(index));
    if (child == NULL) return FALSE;
    // Colours and label are read before RemoveTab, after which the index no longer stands for this
    // child.
    const COLORREF back = source->GetTabBkColor(index);
    const COLORREF text = source->GetTabTextColor(index);
    const CString label = child->GetFrameText();
    const HWND childHwnd = child->GetSafeHwnd();
    // The window handles are kept because the source may leave the list below, yet the frame is
    // still told which two groups took part.
    const HWND sourceHwnd = source->GetSafeHwnd(), destinationHwnd = destination->GetSafeHwnd();
    source->RemoveTab(index, TRUE);
    child->SetRelatedTabGroup(destination);
    destination->AddTab(child, label, (UINT)-1, TRUE);
    const int tab = destination->GetTabFromHwnd(childHwnd);
    if (tab >= 0) {
        destination->SetTabBkColor(tab, back);
        destination->SetTabTextColor(tab, text);
    }
    // An emptied source is removed and its space given to a neighbour, which need not be the
    // destination. The tabs and the layout are therefore brought up to date before the child is
    // activated.
    if (source->GetTabsNum() == 0) {
        RemoveTabGroup(source);
        UpdateTabGroups(TRUE);
        destination->RecalcLayout();
    } else {
        AdjustTabGroupChildren(source);
    }
    AdjustTabGroupChildren(destination);
    SetActiveTab(childHwnd);
    if (CRuzaMDIFrameWnd* frame = DYNAMIC_DOWNCAST(CRuzaMDIFrameWnd, GetParent()))
        frame->SendMessage(RUZA_ON_MOVETOTABGROUP, (WPARAM)sourceHwnd, (LPARAM)destinationHwnd);
    return TRUE;
}

// Takes a group out of the list and hands its space to a neighbour: the group before it, or the
// next one if it was the head. A group not in the list is ignored, so a second call does nothing.
void CRuzaMainClientAreaWnd::RemoveTabGroup(CRuzaTabWnd* group) {
    POSITION pos = group != NULL ? m_lstGroups.Find(group) : NULL;
    if (pos == NULL) return;
    CRuzaTabWnd* neighbour = NULL;
    if (pos == m_lstGroups.GetHeadPosition()) {
        POSITION next = pos;
        m_lstGroups.GetNext(next);
        neighbour = RuzaGroupAt(m_lstGroups, next);
    } else {
        POSITION prev = pos;
        m_lstGroups.GetPrev(prev);
        neighbour = RuzaGroupAt(m_lstGroups, prev);
    }
    m_lstGroups.RemoveAt(pos);
    if (group->GetSafeHwnd() != NULL) group->ShowWindow(SW_HIDE);
    // The last group has no edge after it. Removing the old tail leaves another group at the end,
    // whose resize mode must be switched off.
    if (!m_lstGroups.IsEmpty()) static_cast<CRuzaTabWnd*>(m_lstGroups.GetTail())->SetResizeMode(0);
    // With fewer than two groups there is no direction any more, and the next split is free to
    // choose one.
    if (m_lstGroups.GetCount() < 2) m_nGroupOrientation = 0;
    if (neighbour != NULL && neighbour->GetSafeHwnd() != NULL && group->GetSafeHwnd() != NULL) {
        CRect mine, theirs;
        group->GetWindowRect(mine);
        neighbour->GetWindowRect(theirs);
        // The two panes touch, so their union is exactly the joined space: 0 to 300 and 300 to 600
        // become 0 to 600.
        theirs.UnionRect(theirs, mine);
        ScreenToClient(theirs);
        neighbour->SetWindowPos(NULL, theirs.left, theirs.top, theirs.Width(), theirs.Height(),
                                SWP_NOZORDER | SWP_NOACTIVATE);
        AdjustTabGroupChildren(neighbour);
    }
    CImageList* icons = NULL;
    if (m_mapGroupIcons.Lookup(group->GetSafeHwnd(), icons)) {
        delete icons;
        m_mapGroupIcons.RemoveKey(group->GetSafeHwnd());
    }
    group->ClearImageList();
    group->SetActiveTabGroup(FALSE);
    // The object is not deleted here but kept in a second list, so it outlives this call. A drag
    // handler that passed the group in may still have it on its call path.
    m_lstRemovedGroups.AddTail(group);
}

// ---- the edge between two groups

LRESULT CRuzaMainClientAreaWnd::OnGetDragBounds(WPARAM wParam, LPARAM lParam) {
    auto* group = reinterpret_cast<CRuzaTabWnd*>(wParam);
    auto* bounds = reinterpret_cast<RECT*>(lParam);
    if (!m_bTabbedGroups || bounds == NULL || !IsLiveGroup(group)) return FALSE;
    CRuzaTabWnd* next = GetNextTabGroup(group);
    if (next == NULL) return FALSE;
    CRect mine, theirs;
    group->GetWindowRect(mine);
    next->GetWindowRect(theirs);
    CRect both;
    both.UnionRect(mine, theirs);
    if (m_nGroupOrientation == 1) both.DeflateRect(m_nMinGroupSize, 0);
    else both.DeflateRect(0, m_nMinGroupSize);
    *bounds = both;
    return TRUE;
}

// Applies the rectangle proposed for the group before the edge. Only these two groups change,
// since the far side of the next one stays put: with panes 0 to 300 and 300 to 800, a proposed
// right side of 400 leaves the next group 400 to 800.
LRESULT CRuzaMainClientAreaWnd::OnDragComplete(WPARAM wParam, LPARAM lParam) {
    auto* group = reinterpret_cast<CRuzaTabWnd*>(wParam);
    const auto* proposed = reinterpret_cast<const RECT*>(lParam);
    if (!m_bTabbedGroups || proposed == NULL || !IsLiveGroup(group)) return FALSE;
    CRuzaTabWnd* next = GetNextTabGroup(group);
    if (next == NULL) return FALSE;
    // Set around both size changes so that a layout pass started by them returns at once in
    // AdjustTabGroups.
    m_bResizingGroups = TRUE;
    const CRect rect(proposed);
    group->SetWindowPos(NULL, 0, 0, rect.Width(), rect.Height(), SWP_NOZORDER | SWP_NOMOVE | SWP_NOACTIVATE);
    CRect theirs;
    next->GetWindowRect(theirs);
    if (m_nGroupOrientation == 1) theirs.left = rect.right;
    else theirs.top = rect.bottom;
    ScreenToClient(theirs);
    next->SetWindowPos(NULL, theirs.left, theirs.top, theirs.Width(), theirs.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
    AdjustTabGroupChildren(group);
    AdjustTabGroupChildren(next);
    group->RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    next->RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    m_bResizingGroups = FALSE;
    return TRUE;
}

// ---- dragging a tab to another group or a new one

void CRuzaMainClientAreaWnd::DrawDragMarker(LPCRECT lpNew, LPCRECT lpOld) {
    // The marker can cross several windows, so it is drawn on the desktop in screen coordinates.
    CWindowDC dc(CWnd::GetDesktopWindow());
    const CSize thick(4, 4);
    const CRect empty(0, 0, 0, 0);
    // DrawDragRect draws by inverting pixels, so the old frame vanishes only when exactly the same
    // rectangle and thickness are passed again. An empty new rectangle just removes the old one.
    dc.DrawDragRect(lpNew != NULL ? lpNew : &empty, lpNew != NULL ? thick : CSize(0, 0),
                    lpOld != NULL && !CRect(lpOld).IsRectEmpty() ? lpOld : NULL, thick);
}

// The one place that changes m_rectDragMarker, which keeps the stored rectangle equal to the one
// on the screen. An empty rectangle stands for no marker, and an unchanged one is not drawn again.
void CRuzaMainClientAreaWnd::SetMarker(const CRect& marker, BOOL vertical) {
    if (marker == m_rectDragMarker) {
        m_bMarkerVertical = vertical;
        return;
    }
    DrawDragMarker(marker.IsRectEmpty() ? NULL : &marker,
                   m_rectDragMarker.IsRectEmpty() ? NULL : &m_rectDragMarker);
    m_rectDragMarker = marker;
    m_bMarkerVertical = vertical;
}

// The two cursors of a tab dragged between groups, loaded once from the
// layer's resources (the system's move and no-drop cursors without them).
static HCURSOR RuzaTabDragCursor(BOOL drop) {
    static HCURSOR move = NULL;
    static HCURSOR noDrop = NULL;
    static BOOL loaded = FALSE;
    // The flag is set even when loading fails, so a missing cursor is not looked for on every
    // mouse move and the system cursor is used from then on.
    if (!loaded) {
        CRuzaLocalResource local;
        move = ::LoadCursor(::AfxGetResourceHandle(), MAKEINTRESOURCE(IDC_RUZA_MDI_TAB_MOVE));
        noDrop = ::LoadCursor(::AfxGetResourceHandle(), MAKEINTRESOURCE(IDC_RUZA_MDI_TAB_NODROP));
        loaded = TRUE;
    }
    if (drop) return move != NULL ? move : ::LoadCursor(NULL, IDC_SIZEALL);
    return noDrop != NULL ? noDrop : ::LoadCursor(NULL, IDC_NO);
}

HCURSOR CRuzaMainClientAreaWnd::GetTabDragCursor(BOOL drop) { return RuzaTabDragCursor(drop); }

// Follows a dragged tab and shows where it would land. The group being dragged from is the window
// that holds the capture, and the marker left behind is what OnMoveTabComplete acts on.
LRESULT CRuzaMainClientAreaWnd::OnTabGroupMouseMove(WPARAM, LPARAM lParam) {
    auto* dragging = DYNAMIC_DOWNCAST(CRuzaTabWnd, CWnd::FromHandlePermanent(::GetCapture()));
    if (dragging == NULL) return 0;
    // A lone tab in a lone group has nowhere to go: no other group exists, and splitting would
    // leave its own group empty.
    if (m_lstGroups.GetCount() == 1 && dragging->GetTabsNum() == 1) return 0;
    // The casts to short keep the sign, since a captured mouse can be left of or above the window:
    // 0xFFF6 has to become -10, not 65526.
    CPoint point((short)LOWORD(lParam), (short)HIWORD(lParam));
    // Over its own tabs the drag makes no new group and needs no move to another one, so any
    // marker is taken away.
    if (dragging->IsPtInTabArea(point)) {
        ::SetCursor(::LoadCursor(NULL, IDC_ARROW));
        SetMarker(CRect(0, 0, 0, 0), m_bMarkerVertical);
        return 0;
    }
    dragging->ClientToScreen(&point);
    CRect client;
    GetWindowRect(client);
    if (!client.PtInRect(point)) {
        ::SetCursor(RuzaTabDragCursor(FALSE));
        SetMarker(CRect(0, 0, 0, 0), m_bMarkerVertical);
        return TRUE;
    }
    ::SetCursor(RuzaTabDragCursor(TRUE));
    CRuzaTabWnd* target = TabGroupFromPoint(point);
    if (target == NULL) {
        SetMarker(CRect(0, 0, 0, 0), m_bMarkerVertical);
        return 0;
    }
    CRect r;
    target->GetWindowRect(r);
    BOOL vertical = m_nGroupOrientation == 1;
    // With no direction set yet, the nearer of the right and bottom edges decides. In a pane of
    // 800 by 600 the point (780, 300) is 20 from the right and 300 from the bottom, so the groups
    // would go side by side.
    if (m_nGroupOrientation == 0) vertical = r.right - point.x < r.bottom - point.y;
    // The zone is the narrow strip along the right or bottom edge that has to be hit, and the half
    // is what the new group would then take. For a pane from 0 to 800 the half runs from 400 to
    // 800.
    CRect zone = r, half = r;
    if (vertical) {
        zone.left = r.right - m_nNewGroupZone;
        half.left = r.right - r.Width() / 2;
    } else {
        zone.top = r.bottom - m_nNewGroupZone;
        half.top = r.bottom - r.Height() / 2;
    }
    CRect marker;
    if (!zone.PtInRect(point)) {
        // Outside the strip only the tabs of another group accept a drop. The marker then covers
        // that group's page area, which OnMoveTabComplete recognises as a move without a split.
        if (target != dragging) {
            CPoint inTarget = point;
            target->ScreenToClient(&inTarget);
            if (target->IsPtInTabArea(inTarget)) {
                target->GetWndArea(marker);
                target->ClientToScreen(marker);
            }
        }
    } else if (!(target == dragging && dragging->GetTabsNum() == 1)) {
        marker = half;
    }
    SetMarker(marker, vertical);
    return TRUE;
}

// Finishes a tab drag. A marker equal to the target's page area means joining that group, any
// other marker means a new group in that place, and no marker leads to the menu or to a default
// action.
LRESULT CRuzaMainClientAreaWnd::OnMoveTabComplete(WPARAM wParam, LPARAM lParam) {
    // The marker and its direction are copied first, because SetMarker clears the stored ones
    // while taking the frame off the screen.
    const CRect marker = m_rectDragMarker;
    const BOOL markerVertical = m_bMarkerVertical;
    SetMarker(CRect(0, 0, 0, 0), m_bMarkerVertical);
    auto* source = reinterpret_cast<CRuzaTabWnd*>(wParam);
    if (!IsLiveGroup(source)) return 0;
    CPoint point((short)LOWORD(lParam), (short)HIWORD(lParam));
    source->ClientToScreen(&point);
    CRuzaTabWnd* target = TabGroupFromPoint(point);
    if (target == NULL) return 0;
    BOOL menuShown = FALSE;
    if (marker.IsRectEmpty() && GetMDITabsContextMenuAllowedItems() != 0) {
        if (CRuzaMDIFrameWnd* frame = DYNAMIC_DOWNCAST(CRuzaMDIFrameWnd, GetParent())) {
            // The menu runs its own message loop, in which this window or either group can
            // disappear, so all three are checked before going on.
            const CRuzaWindowGuard guard(this);
            CPoint cursor;
            ::GetCursorPos(&cursor);
            menuShown = frame->ShowMDITabContextMenu(cursor, GetMDITabsContextMenuAllowedItems(), TRUE);
            if (!guard.IsAlive() || !IsLiveGroup(source) || !IsLiveGroup(target)) return 0;
        }
    }
    CRect pane;
    target->GetWndArea(pane);
    target->ClientToScreen(pane);
    if (marker.IsRectEmpty() && !menuShown) {
        // Dropped on its own group without a menu, the tab splits off into the right half, or the
        // lower half if the groups are stacked. A pane 601 wide gives the new group 300.
        if (target == source && source->GetTabsNum() > 1) {
            const BOOL vertical = m_nGroupOrientation != 2;
            CRect half = pane;
            if (vertical) half.left = pane.right - pane.Width() / 2;
            else half.top = pane.bottom - pane.Height() / 2;
            // A group that cannot be made takes nothing.
            if (CRuzaTabWnd* group = CreateNewTabGroup(source, half, vertical)) MoveWindowToTabGroup(source, group, -1);
        } else if (target != source) {
            MoveWindowToTabGroup(source, target, -1);
        }
        return 0;
    }
    if (marker.IsRectEmpty()) return 0;
    // This compares with the same screen rectangle that OnTabGroupMouseMove used as its marker, so
    // both must work out the page area in the same way.
    if (marker == pane) {
        MoveWindowToTabGroup(source, target, -1);
    } else if (CRuzaTabWnd* group = CreateNewTabGroup(target, marker, markerVertical)) {
        MoveWindowToTabGroup(source, group, -1);
    }
    return 0;
}

// Clearing the marker also wipes it from the screen and keeps a cancelled target from being picked
// up by a later drop.
LRESULT CRuzaMainClientAreaWnd::OnCancelTabMove(WPARAM, LPARAM) {
    SetMarker(CRect(0, 0, 0, 0), m_bMarkerVertical);
    return 0;
}

// A group's newly active tab moves its taskbar tab to the group's place in
// the taskbar order.
LRESULT CRuzaMainClientAreaWnd::OnChangeActiveTab(WPARAM wParam, LPARAM lParam) {
    if (!GetGlobalData().isWindows7OrLater || !m_bTabbedGroups || lParam == 0) return 0;
    // Only a group of ours is looked into: the pointer is compared, never followed.
    CRuzaTabWnd* sender = NULL;
    for (POSITION pos = m_lstGroups.GetHeadPosition(); pos != NULL && sender == NULL;) {
        auto* group = static_cast<CRuzaTabWnd*>(m_lstGroups.GetNext(pos));
        // The sender is passed as a base class pointer, so each group is converted to that type
        // before the addresses are compared; a base part need not lie at the start of the object.
        if ((LPARAM) static_cast<CRuzaBaseTabWnd*>(group) == lParam) sender = group;
    }
    const int tab = (int)wParam;
    // The tab number comes from a message, so it is checked against the group's current tabs
    // before it is used.
    if (sender == NULL || sender->GetSafeHwnd() == NULL || tab < 0 || tab >= sender->GetTabsNum()) return 0;
    auto* child = DYNAMIC_DOWNCAST(CRuzaMDIChildWnd, sender->GetTabWnd(tab));
    if (child == NULL || child->GetSafeHwnd() == NULL || !child->IsRegisteredWithTaskbarTabs()) return 0;
    child->SetTaskbarTabOrder(FindNextRegisteredChild(child));
    return TRUE;
}

// Finds the registered child that follows the given one, going through the groups in list order
// and the tabs within each, and on into later groups. With tabs A and B in one group and C in the
// next, B gives C and C gives NULL.
CRuzaMDIChildWnd* CRuzaMainClientAreaWnd::FindNextRegisteredChild(CRuzaMDIChildWnd* child) const {
    if (!IsTabbedGroupsMode() || child == NULL) return NULL;
    BOOL found = FALSE;
    for (POSITION pos = m_lstGroups.GetHeadPosition(); pos != NULL;) {
        auto* group = static_cast<CRuzaTabWnd*>(m_lstGroups.GetNext(pos));
        if (group->GetSafeHwnd() == NULL) continue;
        for (int i = 0; i < group->GetTabsNum(); ++i) {
            auto* other = DYNAMIC_DOWNCAST(CRuzaMDIChildWnd, group->GetTabWnd(i));
            // Nothing is returned until the given child has been passed. If it is in no group, the
            // walk ends with NULL.
            if (other == child) {
                found = TRUE;
                continue;
            }
            if (found && other != NULL && other->GetSafeHwnd() != NULL && other->IsRegisteredWithTaskbarTabs())
                return other;
        }
    }
    return NULL;
}
