/*
 * Implements a docking pane that shows pages of task groups with a browser-like history. The pane
 * owns one list of pages and one of groups; a group points to its page and holds its tasks, so
 * switching pages picks out groups by that pointer. m_iActivePage is a position in
 * m_arrHistoryStack, not a page number, and page switches go through ChangeActivePage. Edits to
 * groups and tasks end in RelayoutAfterChange, which does nothing until the window exists. Raw
 * pointers to the hot, clicked and focused items must be cleared with ForgetTask or ForgetGroup
 * before an item is deleted.
 */
#include "ui/panes/RuzaTasksPane.h"

#include "afx/app.h"
#include "controls/commdlg.h"
#include "res/ruza_tasks.h"
#include "ui/docking/RuzaMiniFrameWnd.h"
#include "ui/foundation/RuzaGestureConfig.h"
#include "ui/foundation/RuzaGestureManager.h"
#include "ui/foundation/RuzaSystemData.h"
#include "ui/panes/RuzaTaskPaneMiniFrameWnd.h"
#include "ui/panes/RuzaTasksPaneGroup.h"
#include "ui/panes/RuzaTasksPaneTask.h"
#include "ui/toolbars/RuzaUserToolsManager.h"

#include <algorithm>

IMPLEMENT_SERIAL(CRuzaTasksPane, CRuzaDockingControlBar, VERSIONABLE_SCHEMA | 1)

BEGIN_MESSAGE_MAP(CRuzaTasksPane, CRuzaDockingControlBar)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_MESSAGE(WM_SETFONT, &CRuzaTasksPane::OnSetFont)
    ON_MESSAGE(WM_GETFONT, &CRuzaTasksPane::OnGetFont)
    ON_MESSAGE(WM_SETTEXT, &CRuzaTasksPane::OnSetText)
    ON_WM_SIZE()
    ON_WM_SETTINGCHANGE()
    ON_WM_ERASEBKGND()
    ON_WM_VSCROLL()
    ON_WM_MOUSEWHEEL()
    ON_WM_TIMER()
    ON_WM_SETCURSOR()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_CANCELMODE()
    ON_WM_SETFOCUS()
    ON_WM_KILLFOCUS()
    ON_COMMAND(IDOK, &CRuzaTasksPane::OnCommandOK)
    ON_COMMAND(IDCANCEL, &CRuzaTasksPane::OnCommandCancel)
    ON_COMMAND(CRuzaTasksPane::kCommandBack, &CRuzaTasksPane::OnBack)
    ON_UPDATE_COMMAND_UI(CRuzaTasksPane::kCommandBack, &CRuzaTasksPane::OnUpdateBack)
    ON_COMMAND(CRuzaTasksPane::kCommandForward, &CRuzaTasksPane::OnForward)
    ON_UPDATE_COMMAND_UI(CRuzaTasksPane::kCommandForward, &CRuzaTasksPane::OnUpdateForward)
    ON_COMMAND(CRuzaTasksPane::kCommandHome, &CRuzaTasksPane::OnHome)
    ON_COMMAND(CRuzaTasksPane::kCommandClose, &CRuzaTasksPane::OnClose)
    ON_UPDATE_COMMAND_UI(CRuzaTasksPane::kCommandClose, &CRuzaTasksPane::OnUpdateClose)
    ON_COMMAND(CRuzaTasksPane::kPagesMenuCommand, &CRuzaTasksPane::OnOtherPage)
    ON_NOTIFY_EX_RANGE(TTN_NEEDTEXTW, 0, 0xFFFF, &CRuzaTasksPane::OnNeedTipText)
END_MESSAGE_MAP()

CRuzaTasksPane::CRuzaTasksPane() {
    // The history starts with page 0 before any page exists, so GetActivePage works at once.
    // GetPage returns NULL for that entry until the first AddPage.
    m_arrHistoryStack.push_back(0);
    // A remote session draws every frame over the wire: no rolling there.
    m_bAnimationEnabled = !GetGlobalData().isRemoteSession;
    m_wndScrollVert.SetVisualStyle(1, TRUE);
}

// Groups go before the pages they point to.
CRuzaTasksPane::~CRuzaTasksPane() {
    // WM_DESTROY deleted the groups of a pane that had a window.
    while (!m_lstTaskGroups.IsEmpty()) delete static_cast<CRuzaTasksPaneGroup*>(m_lstTaskGroups.RemoveHead());
    while (!m_lstTasksPanes.IsEmpty()) delete static_cast<CRuzaTasksPanePage*>(m_lstTasksPanes.RemoveHead());
    if (m_menuPages.GetSafeHmenu() != NULL) m_menuPages.DestroyMenu();
}

BOOL CRuzaTasksPane::CreateEx(DWORD exStyle, LPCTSTR caption, CWnd* parent, const RECT& rect, BOOL hasCaption,
                              UINT id, DWORD style, DWORD tabbedStyle, DWORD barStyle, CCreateContext* context) {
    // Even an empty caption is stored here. The base then gets NULL, and OnCreate falls back from
    // the window text to m_strCaption and last to the string resource.
    if (caption != NULL) m_strCaption = caption;
    // An empty caption would overwrite the one WM_CREATE loads.
    if (caption != NULL && *caption == 0) caption = NULL;
    return CRuzaDockingControlBar::CreateEx(exStyle, caption, parent, rect, hasCaption, id, style, tabbedStyle,
                                            barStyle, context);
}

// ---------------------------------------------------------------- pages and history

int CRuzaTasksPane::AddPage(LPCTSTR name) {
    m_lstTasksPanes.AddTail(new CRuzaTasksPanePage(name, this));
    // The pages menu lists the pages by name, so a new page means building it again.
    UpdateHistoryState();
    return GetPageCount() - 1;
}

CRuzaTasksPanePage* CRuzaTasksPane::GetPage(int index) const {
    if (index < 0 || index >= GetPageCount()) return NULL;
    POSITION pos = m_lstTasksPanes.FindIndex(index);
    return pos != NULL ? static_cast<CRuzaTasksPanePage*>(m_lstTasksPanes.GetAt(pos)) : NULL;
}

// Turns the history position into a page number. A position outside the history breaks the pane's
// main invariant, so it throws instead of returning a default.
int CRuzaTasksPane::GetActivePage() const {
    if (m_iActivePage < 0 || m_iActivePage >= GetHistoryCount()) AfxThrowInvalidArgException();
    return m_arrHistoryStack[m_iActivePage];
}

// Works like following a link in a browser: entries after the current one are dropped and the new
// page is added. From history 0, 2, 1 at position 1, a switch to page 3 gives 0, 2, 3 at position
// 2.
void CRuzaTasksPane::SetActivePage(int page) {
    if (page == GetActivePage() || page < 0 || page >= GetPageCount()) return;
    if (m_arrHistoryStack[m_iActivePage] != page) {
        m_arrHistoryStack.resize(m_iActivePage + 1);
        // At the limit the oldest entry goes. Everything then moves down one place, and
        // m_iActivePage with it, so that it still names the page being left. With a limit of 2,
        // history 0, 2 at position 1 and new page 3, the result is 2, 3.
        if (GetHistoryCount() >= m_nMaxHistory) {
            m_arrHistoryStack.erase(m_arrHistoryStack.begin());
            if (m_iActivePage > 0) --m_iActivePage;
        }
        m_arrHistoryStack.push_back(page);
    }
    // Read after the trimming, so that it fits the shifted history that ChangeActivePage looks it
    // up in.
    const int oldPosition = m_iActivePage;
    m_iActivePage = GetHistoryCount() - 1;
    ChangeActivePage(m_iActivePage, oldPosition);
}

// Moves the position and leaves the history as it is, so GoForward can return. The position is
// changed first because ChangeActivePage and what it calls read m_iActivePage.
void CRuzaTasksPane::GoBack() {
    if (m_iActivePage <= 0) return;
    --m_iActivePage;
    ChangeActivePage(m_iActivePage, m_iActivePage + 1);
}

void CRuzaTasksPane::GoForward() {
    if (m_iActivePage >= GetHistoryCount() - 1) return;
    ++m_iActivePage;
    ChangeActivePage(m_iActivePage, m_iActivePage - 1);
}

void CRuzaTasksPane::GoHome() {
    // Going home is an ordinary page switch: it adds a history entry and drops the forward ones,
    // and back returns to the page just left.
    if (GetActivePage() != 0) SetActivePage(0);
}

// Both arguments are history positions, not page numbers, and m_iActivePage must already hold the
// new one. Without a window just the notification and the menus are brought up to date.
void CRuzaTasksPane::ChangeActivePage(int newPosition, int oldPosition) {
    const int count = GetHistoryCount();
    if (newPosition < 0 || newPosition >= count || oldPosition < 0 || oldPosition >= count)
        AfxThrowInvalidArgException();
    const int newPage = m_arrHistoryStack[newPosition];
    const int oldPage = m_arrHistoryStack[oldPosition];
    if (newPage == oldPage) return;
    if (GetSafeHwnd() == NULL) {
        OnActivePageChanged();
        UpdateHistoryState();
        return;
    }
    // Windows hosted by tasks of the old page are real child windows and would stay on screen over
    // the new page, so they are hidden one by one.
    CRuzaTasksPanePage* old = GetPage(oldPage);
    for (POSITION pos = m_lstTaskGroups.GetHeadPosition(); pos != NULL;) {
        auto* group = static_cast<CRuzaTasksPaneGroup*>(m_lstTaskGroups.GetNext(pos));
        if (group->m_pPage != old) continue;
        for (POSITION t = group->m_lstTasks.GetHeadPosition(); t != NULL;) {
            auto* task = static_cast<CRuzaTasksPaneTask*>(group->m_lstTasks.GetNext(t));
            if (task->m_hwndTask != NULL) ::ShowWindow(task->m_hwndTask, SW_HIDE);
        }
    }
    UpdateCaption();
    OnActivePageChanged();
    UpdateHistoryState();
    // Reset before the new layout, so the new page starts at its top and not at the old page's
    // scroll position.
    m_nScrollOffset = 0;
    // The focused item belongs to the page being left. The focus moves to the new page only if the
    // pane had a focused item before.
    if (m_pFocusedTask != NULL || m_pFocusedGroup != NULL) FocusFirstItem();
    RelayoutAfterChange();
    RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

// Keeps the pages menu, the caption arrows and the toolbar menus in step with the history. It has
// to run after each change to the pages, the history or the position.
void CRuzaTasksPane::UpdateHistoryState() {
    // The old menu is destroyed before Attach, which would otherwise overwrite its handle and leak
    // it.
    if (m_menuPages.GetSafeHmenu() != NULL) m_menuPages.DestroyMenu();
    m_menuPages.Attach(CreatePagesMenu());
    if (GetSafeHwnd() != NULL) {
        EnableCaptionButton(kCaptionBack, m_iActivePage > 0);
        EnableCaptionButton(kCaptionForward, m_iActivePage < GetHistoryCount() - 1);
    }
    m_wndToolBar.RebuildHistoryMenus();
    if (CRuzaTasksPaneMenuButton* pages = m_wndToolBar.GetPagesButton()) pages->CreateFromMenu(m_menuPages.GetSafeHmenu());
}

HMENU CRuzaTasksPane::CreatePagesMenu() const {
    CMenu menu;
    menu.CreatePopupMenu();
    const int shown = m_arrHistoryStack[m_iActivePage];
    int index = 0;
    for (POSITION pos = m_lstTasksPanes.GetHeadPosition(); pos != NULL; ++index) {
        const auto* page = static_cast<const CRuzaTasksPanePage*>(m_lstTasksPanes.GetNext(pos));
        menu.AppendMenu(MF_STRING, kPagesMenuCommand, page->m_strName);
        // All items share one command id, so the check mark is set by position. The position in
        // the menu equals the page number.
        if (index == shown) menu.CheckMenuItem(index, MF_BYPOSITION | MF_CHECKED);
    }
    // Detach hands the menu to the caller, who must destroy it. Without it the local CMenu would
    // destroy the menu on return.
    return menu.Detach();
}

// Lists the names nearest first. With history 0, 2, 1, 3 at position 2 the result is page 2, then
// page 0, so item n of the list lies n + 1 steps back.
void CRuzaTasksPane::GetPreviousPages(CStringList& pages) const {
    pages.RemoveAll();
    for (int i = 0; i < m_iActivePage; ++i) {
        const CRuzaTasksPanePage* page = GetPage(m_arrHistoryStack[m_iActivePage - i - 1]);
        if (page == NULL) AfxThrowInvalidArgException();
        pages.AddTail(page->m_strName);
    }
}

// Nearest first as well. With history 0, 2, 1, 3 at position 1 the result is page 1, then page 3.
void CRuzaTasksPane::GetNextPages(CStringList& pages) const {
    pages.RemoveAll();
    for (int i = m_iActivePage + 1; i < GetHistoryCount(); ++i) {
        const CRuzaTasksPanePage* page = GetPage(m_arrHistoryStack[i]);
        if (page == NULL) AfxThrowInvalidArgException();
        pages.AddTail(page->m_strName);
    }
}

// ---------------------------------------------------------------- groups and tasks

int CRuzaTasksPane::AddGroup(int page, LPCTSTR caption, BOOL bottom, BOOL special, HICON icon, CSize iconSize) {
    CRuzaTasksPanePage* owner = GetPage(page);
    if (owner == NULL) return -1;
    // The size is measured only when the caller passes 0 by 0; any other size is taken as given.
    if (icon != NULL && iconSize == CSize(0, 0)) {
        ICONINFO info = {};
        if (::GetIconInfo(icon, &info)) {
            BITMAP bm = {};
            HBITMAP measured = info.hbmColor != NULL ? info.hbmColor : info.hbmMask;
            // An icon without a colour bitmap keeps its two masks stacked in hbmMask, so a 32 by
            // 64 bitmap means an icon 32 high.
            if (measured != NULL && ::GetObject(measured, sizeof(bm), &bm) != 0)
                iconSize = CSize(bm.bmWidth, info.hbmColor != NULL ? bm.bmHeight : bm.bmHeight / 2);
            // GetIconInfo makes new bitmaps for the caller; without these deletes each call would
            // leak them.
            if (info.hbmColor != NULL) ::DeleteObject(info.hbmColor);
            if (info.hbmMask != NULL) ::DeleteObject(info.hbmMask);
        }
    }
    m_lstTaskGroups.AddTail(new CRuzaTasksPaneGroup(this, owner, caption, bottom, special, icon, iconSize));
    RelayoutAfterChange();
    // The index counts the groups of all pages together, as GetGroup and RemoveGroup expect, not
    // the groups of this page.
    return GetGroupCount() - 1;
}

// Takes over the task in either case: it joins the group, or it is deleted when the group index is
// wrong. Tasks are built with a NULL group and get their link here. The result is the index within
// the group.
int CRuzaTasksPane::AppendTask(int group, CRuzaTasksPaneTask* task) {
    CRuzaTasksPaneGroup* owner = GetGroup(group);
    if (owner == NULL) {
        task->m_bAutoDestroyWindow = FALSE;  // a refused window stays the caller's
        delete task;
        return -1;
    }
    task->m_pGroup = owner;
    owner->m_lstTasks.AddTail(task);
    RelayoutAfterChange();
    return owner->GetTaskCount() - 1;
}

int CRuzaTasksPane::AddTask(int group, LPCTSTR name, int icon, UINT command, DWORD userData) {
    return AppendTask(group, new CRuzaTasksPaneTask(NULL, name, icon, command, userData));
}

int CRuzaTasksPane::AddLabel(int group, LPCTSTR name, int icon, BOOL bold) {
    // Command 0 marks a task that does nothing when clicked; see OnClickTask.
    auto* task = new CRuzaTasksPaneTask(NULL, name, icon, 0);
    task->m_bIsBold = bold;
    return AppendTask(group, task);
}

int CRuzaTasksPane::AddSeparator(int group) {
    auto* task = new CRuzaTasksPaneTask(NULL, L"", -1, 0);
    task->m_bIsSeparator = TRUE;
    return AppendTask(group, task);
}

int CRuzaTasksPane::AddWindow(int group, HWND window, int height, BOOL ownsWindow, DWORD userData) {
    // A dead handle is refused before a task is made for it, so the caller gets -1 and no group
    // changes.
    if (window == NULL || !::IsWindow(window)) return -1;
    return AppendTask(group, new CRuzaTasksPaneTask(NULL, L"", -1, 0, userData, window, ownsWindow, height));
}

// Must run before a task is deleted, or a later mouse or focus step would follow a pointer to
// freed memory.
void CRuzaTasksPane::ForgetTask(const CRuzaTasksPaneTask* task) {
    if (m_pHotTask == task) m_pHotTask = NULL;
    if (m_pClickedTask == task) m_pClickedTask = NULL;
    if (m_pFocusedTask == task) m_pFocusedTask = NULL;
}

// Clears the pointers to the group and to its tasks, so it has to be called while the group's task
// list is still intact. If the group was being animated, the roll height is reset along with it.
void CRuzaTasksPane::ForgetGroup(const CRuzaTasksPaneGroup* group) {
    if (m_pHotGroupCaption == group) m_pHotGroupCaption = NULL;
    if (m_pClickedGroupCaption == group) m_pClickedGroupCaption = NULL;
    if (m_pFocusedGroup == group) m_pFocusedGroup = NULL;
    if (m_pAnimatedGroup == group) {
        m_pAnimatedGroup = NULL;
        m_nRollUpHeight = 0;
    }
    for (POSITION pos = group->m_lstTasks.GetHeadPosition(); pos != NULL;)
        ForgetTask(static_cast<const CRuzaTasksPaneTask*>(group->m_lstTasks.GetNext(pos)));
}

// The order is unlink, forget, delete, and after that later tasks of the group have an index one
// lower. With redraw FALSE the caller must do the layout itself, as RemoveAllTasks does once at
// the end.
BOOL CRuzaTasksPane::RemoveTask(int group, int task, BOOL redraw) {
    CRuzaTasksPaneGroup* owner = GetGroup(group);
    if (owner == NULL || task < 0 || task >= owner->GetTaskCount()) return FALSE;
    POSITION pos = owner->m_lstTasks.FindIndex(task);
    auto* gone = static_cast<CRuzaTasksPaneTask*>(owner->m_lstTasks.GetAt(pos));
    owner->m_lstTasks.RemoveAt(pos);
    ForgetTask(gone);
    delete gone;
    if (redraw) RelayoutAfterChange();
    return TRUE;
}

BOOL CRuzaTasksPane::RemoveGroup(int group) {
    if (group < 0 || group >= GetGroupCount()) return FALSE;
    POSITION pos = m_lstTaskGroups.FindIndex(group);
    auto* gone = static_cast<CRuzaTasksPaneGroup*>(m_lstTaskGroups.GetAt(pos));
    // Groups behind this one move down by one, so indexes a caller has kept are out of date
    // afterwards.
    m_lstTaskGroups.RemoveAt(pos);
    ForgetGroup(gone);
    delete gone;
    RelayoutAfterChange();
    return TRUE;
}

void CRuzaTasksPane::RemoveAllTasks(int group) {
    CRuzaTasksPaneGroup* owner = GetGroup(group);
    if (owner == NULL) return;
    while (owner->GetTaskCount() > 0) RemoveTask(group, 0, FALSE);
    RelayoutAfterChange();
}

// A negative page removes the groups of all pages. A page number that does not exist returns
// early, as it would otherwise be taken for that case. The pages themselves stay.
void CRuzaTasksPane::RemoveAllGroups(int page) {
    const CRuzaTasksPanePage* only = page >= 0 ? GetPage(page) : NULL;
    if (page >= 0 && only == NULL) return;
    for (POSITION pos = m_lstTaskGroups.GetHeadPosition(); pos != NULL;) {
        // GetNext moves pos on before the element is removed, so the loop goes on from a position
        // that is still valid.
        const POSITION here = pos;
        auto* group = static_cast<CRuzaTasksPaneGroup*>(m_lstTaskGroups.GetNext(pos));
        if (only != NULL && group->m_pPage != only) continue;
        m_lstTaskGroups.RemoveAt(here);
        ForgetGroup(group);
        delete group;
    }
    RelayoutAfterChange();
}

// The strip holds icons side by side, each cx wide and as high as the bitmap; one narrower than a
// single icon is refused. The new list is complete before the old one is deleted, so a failure
// leaves the present icons in use. The images are copied, and the strip stays the caller's.
BOOL CRuzaTasksPane::SetIconsList(HBITMAP strip, int cx, COLORREF mask) {
    BITMAP bm = {};
    if (strip == NULL || cx <= 0 || ::GetObject(strip, sizeof(bm), &bm) == 0 || bm.bmWidth < cx) return FALSE;
    CImageList images;
    if (!images.Create(cx, bm.bmHeight, ILC_COLOR32 | ILC_MASK, 0, 4)) return FALSE;
    CBitmap* bitmap = CBitmap::FromHandle(strip);
    if (images.Add(bitmap, mask) < 0) return FALSE;
    m_lstIcons.DeleteImageList();
    // The handle moves from the local list to the member. Without Detach the local object would
    // destroy it on return.
    m_lstIcons.Attach(images.Detach());
    m_sizeIcon = CSize(cx, bm.bmHeight);
    RelayoutAfterChange();
    return TRUE;
}

// The common end of edits to groups, tasks and icons. Before the window exists there is nothing to
// lay out, so groups can be added early.
void CRuzaTasksPane::RelayoutAfterChange() {
    if (GetSafeHwnd() == NULL) return;
    RecalcPaneLayout();
    LayoutTasks(FALSE);
    Invalidate();
}

// ---------------------------------------------------------------- lookups

CRuzaTasksPaneGroup* CRuzaTasksPane::GetGroup(int index) const {
    if (index < 0 || index >= GetGroupCount()) return NULL;
    return static_cast<CRuzaTasksPaneGroup*>(m_lstTaskGroups.GetAt(m_lstTaskGroups.FindIndex(index)));
}

CRuzaTasksPaneTask* CRuzaTasksPane::GetTask(int group, int task) const {
    const CRuzaTasksPaneGroup* owner = GetGroup(group);
    if (owner == NULL || task < 0 || task >= owner->GetTaskCount()) return NULL;
    return static_cast<CRuzaTasksPaneTask*>(owner->m_lstTasks.GetAt(owner->m_lstTasks.FindIndex(task)));
}

// The two results double as loop counters, so on a match they already hold the indexes that
// GetTask takes. On a miss both are -1.
BOOL CRuzaTasksPane::FindTaskByWindow(HWND window, int& group, int& task) const {
    group = 0;
    for (POSITION pos = m_lstTaskGroups.GetHeadPosition(); pos != NULL; ++group) {
        const auto* each = static_cast<const CRuzaTasksPaneGroup*>(m_lstTaskGroups.GetNext(pos));
        task = 0;
        for (POSITION t = each->m_lstTasks.GetHeadPosition(); t != NULL; ++task) {
            if (static_cast<const CRuzaTasksPaneTask*>(each->m_lstTasks.GetNext(t))->m_hwndTask == window)
                return TRUE;
        }
    }
    group = task = -1;
    return FALSE;
}

// Counts over the groups of all pages, which matches GetGroup. Returns -1 for a group that is not
// in the pane.
int CRuzaTasksPane::IndexOfGroup(const CRuzaTasksPaneGroup* group) const {
    int index = 0;
    for (POSITION pos = m_lstTaskGroups.GetHeadPosition(); pos != NULL; ++index)
        if (m_lstTaskGroups.GetNext(pos) == group) return index;
    return -1;
}

BOOL CRuzaTasksPane::IsOnShownPage(const CRuzaTasksPaneGroup* group) const {
    return group != NULL && group->m_pPage == GetPage(GetActivePage());
}

// ---------------------------------------------------------------- caption and fonts

void CRuzaTasksPane::SetCaption(LPCTSTR caption) {
    m_strCaption = caption != NULL ? caption : L"";
    // Sets the window text first; UpdateCaption may then replace it with the page's name.
    if (GetSafeHwnd() != NULL) SetWindowText(m_strCaption);
    UpdateCaption();
}

void CRuzaTasksPane::UpdateCaption() {
    if (IsToolBox()) return;
    if (GetSafeHwnd() == NULL) return;
    CString text = m_strCaption;
    // The page's name is shown only when there is a single page, no navigation toolbar and no host
    // without caption buttons. Otherwise the pane's own caption is shown.
    if (!(m_bUseNavigationToolbar || IsHostedWithoutCaptionButtons() || GetPageCount() > 1)) {
        const CRuzaTasksPanePage* page = GetPage(GetActivePage());
        if (page != NULL) text = page->m_strName;
    }
    // The pane caption stays what it is: the window text only shows it.
    const CString keep = m_strCaption;
    // The text reaches OnSetText as WM_SETTEXT, and that handler stores it in m_strCaption. Hence
    // the copy before this line and the restore after it.
    CRuzaDockingControlBar::SetWindowText(text);
    m_strCaption = keep;
    if (const CRuzaTasksPanePage* page = GetPage(GetActivePage())) m_wndToolBar.SetPageName(page->m_strName);
    // Moves and sizes nothing: SWP_FRAMECHANGED makes Windows work out the frame again and redraw
    // it with the new text. A floating pane has its caption on the mini frame, so the call goes
    // there.
    constexpr UINT kFrameChanged = SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED;
    if (CRuzaMiniFrameWnd* frame = CRuzaMiniFrameWnd::Of(GetParentMiniFrame(TRUE)))
        frame->SetWindowPos(NULL, 0, 0, 0, 0, kFrameChanged);
    else
        CRuzaBaseControlBar::SetWindowPos(NULL, 0, 0, 0, 0, kFrameChanged);
}

// TRUE inside a tab window, or in a floating frame that is not a CRuzaTaskPaneMiniFrameWnd and so
// lacks the back, forward and pages buttons.
BOOL CRuzaTasksPane::IsHostedWithoutCaptionButtons() const {
    if (GetSafeHwnd() == NULL) return FALSE;
    HWND tab = NULL;
    if (GetParentTabWnd(tab) != NULL) return TRUE;
    CRuzaMiniFrameWnd* frame = CRuzaMiniFrameWnd::Of(GetParentMiniFrame(TRUE));
    return frame != NULL && !frame->IsKindOf(RUNTIME_CLASS(CRuzaTaskPaneMiniFrameWnd));
}

// Leaves at most one of the two focus pointers set, and neither when the page has no item that can
// take the focus.
void CRuzaTasksPane::FocusFirstItem() {
    m_pFocusedTask = NULL;
    m_pFocusedGroup = NULL;
    // The first focus item of the shown page: a named group's caption, or the
    // first enabled task (not a separator) of an open group without name.
    const CRuzaTasksPanePage* shown = GetPage(GetActivePage());
    for (POSITION pos = m_lstTaskGroups.GetHeadPosition(); pos != NULL;) {
        auto* group = static_cast<CRuzaTasksPaneGroup*>(m_lstTaskGroups.GetNext(pos));
        if (group->m_pPage != shown) continue;
        if (!group->m_strName.IsEmpty()) {
            m_pFocusedGroup = group;
            break;
        }
        if (group->m_bIsCollapsed) continue;
        for (POSITION t = group->m_lstTasks.GetHeadPosition(); t != NULL && m_pFocusedTask == NULL;) {
            auto* task = static_cast<CRuzaTasksPaneTask*>(group->m_lstTasks.GetNext(t));
            if (task->m_bEnabled && !task->m_bIsSeparator) m_pFocusedTask = task;
        }
        if (m_pFocusedTask != NULL) break;
    }
    if (GetSafeHwnd() != NULL) Invalidate();
}

void CRuzaTasksPane::RedrawFocusedItem() {
    if (GetSafeHwnd() == NULL) return;
    if (m_pFocusedGroup != NULL) RedrawWindow(m_pFocusedGroup->m_rect, NULL, RDW_INVALIDATE | RDW_ERASE);
    if (m_pFocusedTask != NULL) RedrawWindow(m_pFocusedTask->m_rect, NULL, RDW_INVALIDATE | RDW_ERASE);
    if (m_pFocusedGroup != NULL || m_pFocusedTask != NULL) UpdateWindow();
}

// Derives three fonts from the pane's font, or from the default GUI font when none is set. It runs
// again after each WM_SETFONT, so the old fonts are deleted first.
void CRuzaTasksPane::CreateFonts() {
    if (m_fontBold.GetSafeHandle() != NULL) m_fontBold.DeleteObject();
    if (m_fontBoldUnderline.GetSafeHandle() != NULL) m_fontBoldUnderline.DeleteObject();
    if (m_fontUnderline.GetSafeHandle() != NULL) m_fontUnderline.DeleteObject();
    LOGFONT lf = {};
    ::GetObject(m_hFont != NULL ? (HGDIOBJ)m_hFont : ::GetStockObject(DEFAULT_GUI_FONT), sizeof(lf), &lf);
    lf.lfWeight = FW_BOLD;
    lf.lfUnderline = FALSE;
    m_fontBold.CreateFontIndirect(&lf);
    lf.lfUnderline = TRUE;
    m_fontBoldUnderline.CreateFontIndirect(&lf);
    // The same LOGFONT serves all three fonts. The weight goes back to normal here, or the plain
    // underlined font would come out bold.
    lf.lfWeight = FW_NORMAL;
    m_fontUnderline.CreateFontIndirect(&lf);
}

void CRuzaTasksPane::SelectPaneFont(CDC* pDC) const {
    // The font selected before is not returned, so a caller that has to restore it must save the
    // DC itself.
    pDC->SelectObject(CFont::FromHandle(m_hFont != NULL ? m_hFont : (HFONT)::GetStockObject(DEFAULT_GUI_FONT)));
}

// ---------------------------------------------------------------- clicks and commands

void CRuzaTasksPane::OnClickTask(int, int, UINT command, DWORD) {
    // Labels, separators and hosted windows are created with command 0 and stop here.
    if (command == 0) return;
    CWnd* owner = GetOwner();
    if (owner == NULL) owner = GetParent();
    // Posted rather than sent, so the click is finished before the command runs; the command may
    // well change the tasks or close the pane.
    if (owner != NULL) owner->PostMessage(WM_COMMAND, command, 0);
}

// Turns the task pointer into the group and task indexes that OnClickTask takes.
void CRuzaTasksPane::ClickTask(CRuzaTasksPaneTask* task) {
    if (task == NULL || task->m_pGroup == NULL) return;
    CRuzaTasksPaneGroup* group = task->m_pGroup;
    int taskIndex = -1;
    int index = 0;
    for (POSITION pos = group->m_lstTasks.GetHeadPosition(); pos != NULL; ++index) {
        if (group->m_lstTasks.GetNext(pos) == task) {
            taskIndex = index;
            break;
        }
    }
    OnClickTask(IndexOfGroup(group), taskIndex, task->m_uiCommandID, task->m_dwUserData);
}

void CRuzaTasksPane::ShowCommandMessageString(UINT command) {
    CWnd* owner = GetOwner();
    if (owner == NULL) owner = GetParent();
    if (owner == NULL) return;
    constexpr UINT kIdleMessage = 0xE001;
    // A command of -1 stands for no command and brings back the idle text.
    owner->SendMessage(WM_SETMESSAGESTRING, command == (UINT)-1 ? kIdleMessage : command, 0);
}

BOOL CRuzaTasksPane::GetMRUFileName(CRecentFileList* list, int index, CString& name) {
    if (list == NULL || index < 0 || index >= list->GetSize()) AfxThrowInvalidArgException();
    const CString& entry = (*list)[index];
    if (entry.IsEmpty()) return FALSE;
    TCHAR title[512] = {};
    // GetFileTitle returns 0 on success. On failure, or for an empty entry, name is left as it
    // was; an index outside the list throws.
    if (::GetFileTitle(entry, title, 512) != 0) return FALSE;
    name = title;
    return TRUE;
}

// Offers each task's command to the target, with state carrying the group's index and the command
// id. The handler answers through CRuzaTaskCmdUI, which uses those two values to find the tasks to
// change.
void CRuzaTasksPane::OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler) {
    CRuzaTaskCmdUI state;
    state.m_pOther = this;
    state.m_nIndexMax = (UINT)GetGroupCount();
    state.m_nIndex = 0;
    const CRuzaUserToolsManager* tools = GetUserToolsManager();
    for (POSITION pos = m_lstTaskGroups.GetHeadPosition(); pos != NULL; ++state.m_nIndex) {
        auto* group = static_cast<CRuzaTasksPaneGroup*>(m_lstTaskGroups.GetNext(pos));
        for (POSITION t = group->m_lstTasks.GetHeadPosition(); t != NULL;) {
            const UINT command = static_cast<CRuzaTasksPaneTask*>(group->m_lstTasks.GetNext(t))->m_uiCommandID;
            // A user tool's command turns the flag off for this and every
            // later task of the update, as the owner frame does for its bars.
            if (tools != NULL && tools->IsUserToolCmd(command)) disableIfNoHandler = FALSE;
            if (command == 0 || (command >= 0xF000 && command < 0xF1F0) || command >= 0xFF00) continue;
            state.m_nID = command;
            state.DoUpdate(target, disableIfNoHandler);
        }
    }
    // The base call may change whether the pane is active. The focused item is redrawn when that
    // happens.
    const BOOL wasActive = IsActive();
    CRuzaDockingControlBar::OnUpdateCmdUI(target, disableIfNoHandler);
    if (wasActive != IsActive()) RedrawFocusedItem();
}

void CRuzaTaskCmdUI::Enable(BOOL on) {
    // Set before any return, because it tells DoUpdate that a handler has decided the state.
    // Otherwise DoUpdate could set the state again by its own rule for commands without a handler.
    m_bEnableChanged = TRUE;
    auto* pane = static_cast<CRuzaTasksPane*>(m_pOther);
    CRuzaTasksPaneGroup* group = pane != NULL ? pane->GetGroup((int)m_nIndex) : NULL;
    if (group == NULL) return;
    for (POSITION pos = group->m_lstTasks.GetHeadPosition(); pos != NULL;) {
        auto* task = static_cast<CRuzaTasksPaneTask*>(group->m_lstTasks.GetNext(pos));
        // Both sides are reduced to true or false, so differing nonzero values count as equal.
        // Tasks already in the right state are skipped, which spares a repaint on each update.
        if (task->m_uiCommandID != m_nID || (task->m_bEnabled != FALSE) == (on != FALSE)) continue;
        task->m_bEnabled = on ? TRUE : FALSE;
        if (pane->GetSafeHwnd() != NULL) pane->InvalidateRect(task->m_rect, TRUE);
        if (task->m_hwndTask != NULL) ::EnableWindow(task->m_hwndTask, on);
    }
}

// Menu texts may carry a shortcut after a tab, which has no place in a task: "Open\tCtrl+O"
// becomes "Open". All tasks of the group with this command get the name, and those that already
// have it are not repainted.
void CRuzaTaskCmdUI::SetText(LPCTSTR text) {
    auto* pane = static_cast<CRuzaTasksPane*>(m_pOther);
    CRuzaTasksPaneGroup* group = pane != NULL ? pane->GetGroup((int)m_nIndex) : NULL;
    if (group == NULL || text == NULL) return;
    CString name = text;
    const int tab = name.Find(L'\t');
    if (tab >= 0) name = name.Left(tab);
    for (POSITION pos = group->m_lstTasks.GetHeadPosition(); pos != NULL;) {
        auto* task = static_cast<CRuzaTasksPaneTask*>(group->m_lstTasks.GetNext(pos));
        if (task->m_uiCommandID != m_nID || task->m_strName == name) continue;
        task->m_strName = name;
        if (pane->GetSafeHwnd() != NULL) pane->InvalidateRect(task->m_rect, TRUE);
    }
}

// ---------------------------------------------------------------- window messages

int CRuzaTasksPane::OnCreate(LPCREATESTRUCT lpcs) {
    if (CRuzaDockingControlBar::OnCreate(lpcs) == -1) return -1;
    CString caption;
    GetWindowText(caption);
    // The window text comes first, then the caption given to CreateEx, then the string resource.
    if (caption.IsEmpty()) caption = m_strCaption;
    if (caption.IsEmpty()) caption.LoadString(IDS_RUZA_TASKS_PANE);
    m_strCaption = caption;
    if (CToolTipCtrl* tips = GetToolTip(); tips != NULL && tips->GetSafeHwnd() != NULL) {
        // The tools start with empty rectangles, so they cannot show before they are given a
        // place. Their text is asked for through OnNeedTipText.
        for (UINT id = 4; id <= 6; ++id) tips->AddTool(this, LPSTR_TEXTCALLBACK, CRect(0, 0, 0, 0), id);
    }
    // If no page was added earlier, this becomes page 0, the one the history already points to.
    AddPage(m_strCaption);
    SetCaption(m_strCaption);
    CreateFonts();
    m_wndScrollVert.Create(WS_CHILD | WS_VISIBLE | SBS_VERT, CRect(0, 0, 0, 0), this, 1);
    // Without its toolbar the pane still works: only the toolbar is missing.
    CreateNavigationToolbar();
    UpdateCaption();
    if (m_bUseScrollButtons) {
        CRuzaGestureConfig config;
        config.EnablePan(TRUE, GC_PAN_WITH_SINGLE_FINGER_VERTICALLY | GC_PAN_WITH_GUTTER | GC_PAN_WITH_INERTIA);
        GetGestureManager().SetGestureConfig(GetSafeHwnd(), config);
    }
    return 0;
}

void CRuzaTasksPane::OnDestroy() {
    // Cleared before the groups are deleted, so nothing that runs during the deletion finds a
    // pointer to a freed item. The pages are kept until the destructor.
    m_pHotTask = m_pClickedTask = m_pFocusedTask = NULL;
    m_pHotGroupCaption = m_pClickedGroupCaption = m_pFocusedGroup = m_pAnimatedGroup = NULL;
    while (!m_lstTaskGroups.IsEmpty()) delete static_cast<CRuzaTasksPaneGroup*>(m_lstTaskGroups.RemoveHead());
    CRuzaDockingControlBar::OnDestroy();
}

LRESULT CRuzaTasksPane::OnSetFont(WPARAM wParam, LPARAM) {
    // Just the handle is kept, as is usual for WM_SETFONT: the sender owns the font and must keep
    // it alive while the pane uses it.
    m_hFont = (HFONT)wParam;
    CreateFonts();
    RecalcPaneLayout();
    LayoutTasks(FALSE);
    return 0;
}

LRESULT CRuzaTasksPane::OnGetFont(WPARAM, LPARAM) {
    // Returns the default GUI font instead of 0 when no font is set, the same font that
    // SelectPaneFont draws with.
    return (LRESULT)(m_hFont != NULL ? m_hFont : (HFONT)::GetStockObject(DEFAULT_GUI_FONT));
}

LRESULT CRuzaTasksPane::OnSetText(WPARAM wParam, LPARAM lParam) {
    const LRESULT result = CRuzaDockingControlBar::OnSetText(wParam, lParam);
    // Any new window text becomes the pane's caption, so SetWindowText from outside works like
    // SetCaption without its refresh. UpdateCaption, which sets the text for display alone,
    // therefore saves and restores the caption.
    if (lParam != 0) m_strCaption = reinterpret_cast<LPCTSTR>(lParam);
    return result;
}
