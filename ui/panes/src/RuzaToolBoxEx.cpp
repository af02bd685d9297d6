/*
 * Hosts toolbox pages as the windows of task groups, one group for each page that AddToolsPage
 * creates. A page is found again through the first task of its group, so page index and group
 * index are the same number. AdjustLayout carries each page's required height to its task and lets
 * the base pane arrange the groups. In the other direction, pages report clicks to OnClickTool,
 * which notifies the owner and clears the other pages.
 */
#include "ui/panes/RuzaToolBoxEx.h"

#include "ui/foundation/RuzaWindowGuard.h"
#include "ui/panes/RuzaTasksPaneGroup.h"
#include "ui/panes/RuzaTasksPaneTask.h"
#include "ui/panes/RuzaToolBoxPage.h"
#include "ui/foundation/RuzaVisualManager.h"

IMPLEMENT_DYNCREATE(CRuzaToolBoxEx, CRuzaTasksPane)

BEGIN_MESSAGE_MAP(CRuzaToolBoxEx, CRuzaTasksPane)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_CONTEXTMENU()
END_MESSAGE_MAP()

CRuzaToolBoxEx::CRuzaToolBoxEx() {
    SetLayoutMetric(TasksMetric::VertMargin, 0);
    SetLayoutMetric(TasksMetric::HorzMargin, 0);
    SetLayoutMetric(TasksMetric::GroupSpacing, 0);
    SetLayoutMetric(TasksMetric::CaptionTextIndent, 0);
    SetLayoutMetric(TasksMetric::CaptionTextTop, 0);
    SetWindowTasksSpaced(FALSE);
    EnableAnimation(TRUE);
}

int CRuzaToolBoxEx::OnCreate(LPCREATESTRUCT lpcs) {
    if (CRuzaTasksPane::OnCreate(lpcs) == -1) return -1;
    EnableScrollButtons(FALSE);
    return 0;
}

void CRuzaToolBoxEx::OnSize(UINT type, int cx, int cy) {
    CRuzaTasksPane::OnSize(type, cx, cy);
    AdjustLayout();
}

CRuzaToolBoxPage* CRuzaToolBoxEx::GetPage(int index) const {
    if (index < 0 || index >= GetGroupCount()) return NULL;
    const CRuzaTasksPaneTask* task = GetTask(index, 0);
    if (task == NULL || task->GetWindow() == NULL) return NULL;
    // FromHandlePermanent finds just windows that already have a permanent MFC object, and the
    // downcast gives NULL when a group's window is something other than a toolbox page.
    return DYNAMIC_DOWNCAST(CRuzaToolBoxPage, CWnd::FromHandlePermanent(task->GetWindow()));
}

int CRuzaToolBoxEx::GetPageNumber(CRuzaToolBoxPage* page) const {
    if (page == NULL || page->GetSafeHwnd() == NULL) return -1;
    for (int i = 0; i < GetGroupCount(); ++i) {
        const CRuzaTasksPaneTask* task = GetTask(i, 0);
        if (task != NULL && task->GetWindow() == page->GetSafeHwnd()) return i;
    }
    return -1;
}

CRuzaToolBoxPage* CRuzaToolBoxEx::AddToolsPage(LPCTSTR name, int mode, HBITMAP images, CSize imageSize) {
    if (GetSafeHwnd() == NULL) return NULL;
    auto* page = new CRuzaToolBoxPage;
    page->m_pToolBoxEx = this;
    page->m_nMode = mode;
    page->SetImages(images, imageSize);
    // The host pointer, mode and images are set before this call because creating the window can
    // already trigger layout. Control ids follow the group count, so the first page gets id 1.
    if (!page->CreatePage(this, name, (UINT)(GetGroupCount() + 1))) {
        delete page;
        return NULL;
    }
    const int group = AddGroup(0, name);
    if (group < 0 || AddWindow(group, page->GetSafeHwnd(), page->GetRequiredHeight()) < 0) {
        // The group goes first, so that the page's OnDestroy no longer finds itself in the list
        // and does not remove a group a second time.
        if (group >= 0) RemoveGroup(group);
        page->DestroyWindow();  // deletes itself
        return NULL;
    }
    AdjustLayout();
    return page;
}

void CRuzaToolBoxEx::OnClickTool(int page, int) {
    CWnd* owner = GetOwner();
    if (owner == NULL) owner = GetParent();
    // The command is posted, so the owner handles it after the other pages have been cleared
    // below. It carries the control id and window, but not which tool was clicked.
    if (owner != NULL && owner->GetSafeHwnd() != NULL)
        owner->PostMessage(WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(), 0), (LPARAM)GetSafeHwnd());
    for (int i = 0; i < GetPageCount(); ++i) {
        if (i == page) continue;
        CRuzaToolBoxPage* other = GetPage(i);
        if (other == NULL) continue;  // a group without a page
        other->SelectButton(-1);
        other->HighlightButton(-1);
        other->m_nHighlightedButton = -1;
    }
}

void CRuzaToolBoxEx::AdjustLayout() {
    if (GetSafeHwnd() == NULL) return;
    // A page's height follows its width, which the layout gives it: a
    // second pass when the first changed a width and so a height.
    for (int pass = 0; pass < 2; ++pass) {
        BOOL changed = FALSE;
        for (int i = 0; i < GetGroupCount(); ++i) {
            CRuzaTasksPaneTask* task = GetTask(i, 0);
            CRuzaToolBoxPage* page = GetPage(i);
            if (task == NULL || page == NULL) continue;
            // In image mode with 28-pixel cells, ten tools at width 0 ask for 8 pixels. Once the
            // layout makes the page 140 wide, the second pass gets two rows of five, 2 * 28 + 8 =
            // 64.
            const int height = page->GetRequiredHeight();
            if (height != task->GetWindowHeight()) changed = TRUE;
            task->SetWindowHeight(height);
        }
        if (pass > 0 && !changed) break;
        RecalcAndRedraw(TRUE);
    }
    RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

void CRuzaToolBoxEx::OnFillBackground(CDC* pDC, CRect rectFill) {
    CRuzaVisualManager::GetInstance()->OnFillBarBackground(pDC, this, rectFill, rectFill);
}

void CRuzaToolBoxEx::OnSetTaskWindowOffset(HWND window, int hiddenTop) {
    for (int i = 0; i < GetGroupCount(); ++i) {
        CRuzaToolBoxPage* page = GetPage(i);
        if (page != NULL && page->GetSafeHwnd() == window) {
            page->SetScrollOffset(hiddenTop);
            return;
        }
    }
}

void CRuzaToolBoxEx::OnContextMenu(CWnd* wnd, CPoint point) {
    CRect client;
    GetClientRect(client);
    ClientToScreen(client);
    // The menu handler may destroy this window, so the guard is set up before the call and asked
    // before the base class is used.
    const CRuzaWindowGuard guard(this);
    if (client.PtInRect(point) && OnShowToolboxMenu(point, NULL, -1)) return;
    if (guard.IsAlive()) CRuzaTasksPane::OnContextMenu(wnd, point);
}
