// The tasks pane's layout, scrolling and painting.
#include "ui/panes/RuzaTasksPane.h"

#include "ui/foundation/RuzaGestureConfig.h"
#include "ui/foundation/RuzaGestureManager.h"
#include "ui/foundation/RuzaMemDC.h"
#include "ui/foundation/RuzaMenuGlyphImages.h"
#include "ui/foundation/RuzaSystemData.h"
#include "ui/foundation/RuzaAppWorkspace.h"
#include "ui/panes/RuzaTasksPaneGroup.h"
#include "ui/panes/RuzaTasksPaneTask.h"
#include "ui/toolbars/RuzaPopupMenu.h"
#include "ui/foundation/RuzaVisualManager.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// The look's value of each metric, in the order of TasksMetric.
int TasksPaneLookMetric(TasksMetric which) {
    const CRuzaVisualManager* look = CRuzaVisualManager::GetInstance();
    switch (which) {
        case TasksMetric::VertMargin: return look->GetTasksVertMargin();
        case TasksMetric::HorzMargin: return look->GetTasksHorzMargin();
        case TasksMetric::GroupSpacing: return look->GetTasksGroupVertOffset();
        case TasksMetric::CaptionHeight: return look->GetTasksGroupCaptionHeight();
        case TasksMetric::CaptionTextIndent: return look->GetTasksGroupCaptionHorzOffset();
        case TasksMetric::CaptionTextTop: return look->GetTasksGroupCaptionVertOffset();
        case TasksMetric::LeastTaskHeight: return look->GetTasksHorzOffset();
        case TasksMetric::ExtraTaskSpace: return look->GetTasksIconHorzOffset();
        case TasksMetric::TaskIndent: return look->GetTasksIconVertOffset();
        case TasksMetric::IconTextGap: return look->GetTaskIconOffset();
        case TasksMetric::TaskSpacing: return look->GetTaskSpacing();
    }
    // Reached for a value outside the cases above, so such a metric counts as 0 pixels.
    return 0;
}

// GetNext hands out the item at pos and moves pos on, to NULL after the last one, which is why the
// loops here have no step of their own. The cast is unchecked, so the list must really hold T
// objects.
template <typename T>
T* TasksPaneItemAt(POSITION& pos, const CObList& list) {
    return static_cast<T*>(list.GetNext(pos));
}

}  // namespace

// The pane's own value wins over the look's. Since -1 stands for "not set", an own value of 0 is
// kept as a real 0 and does not fall back to the look.
int CRuzaTasksPane::GetMetricValue(TasksMetric which) const {
    const int own = GetLayoutMetric(which);
    return own != -1 ? own : TasksPaneLookMetric(which);
}

// A group without a name has no caption to click, so it counts as open whatever its flag says.
// Turning m_bCanCollapse off likewise shows each group open without touching the stored flags.
BOOL CRuzaTasksPane::CountsAsCollapsed(const CRuzaTasksPaneGroup* group) const {
    return m_bCanCollapse && group->m_bIsCollapsed && !group->m_strName.IsEmpty();
}

// At the first step of an opening m_nRollUpHeight is still 0 and this is false, but ToggleGroup
// has already cleared the collapsed flag, so callers that test CountsAsCollapsed as well still see
// an open group.
BOOL CRuzaTasksPane::IsAnimating(const CRuzaTasksPaneGroup* group) const {
    return m_bAnimationEnabled && group == m_pAnimatedGroup && m_nRollUpHeight > 0;
}

// ---------------------------------------------------------------- pane layout

void CRuzaTasksPane::RecalcPaneLayout() {
    // Cuts the client area down from the outside: toolbar first, then scroll bar or scroll
    // buttons, and leaves the rest in m_rectTasks. The tasks themselves are not placed here, so
    // callers follow up with LayoutTasks(FALSE), which reads that rectangle and the scroll offset.
    if (GetSafeHwnd() == NULL) return;
    if (m_iScrollBtnHeight == 0) m_iScrollBtnHeight = CRuzaMenuGlyphImages::GetSize().cy + 2;
    CRect client;
    GetClientRect(client);
    if (IsToolBox()) client.DeflateRect(1, 1);
    const CRect oldToolbar = m_rectToolbar;
    const CRect oldUp = m_rectScrollUp;
    const CRect oldDown = m_rectScrollDn;

    PlaceNavigationToolbar(client);

    // A provisional value: AdjustScrollBar measures against m_rectTasks, both directly and through
    // LayoutTasks(TRUE). The final value is stored once the bar or the buttons have taken their
    // share.
    m_rectTasks = client;
    // Must come before the bar and the buttons are placed, because it settles m_nScrollTotal and
    // m_nScrollOffset, which decide below whether they appear.
    AdjustScrollBar();

    if (m_wndScrollVert.GetSafeHwnd() != NULL) {
        m_wndScrollVert.EnableWindow(!m_bUseScrollButtons);
        if (m_bUseScrollButtons || m_nScrollTotal <= 0) {
            m_wndScrollVert.SetWindowPos(NULL, 0, 0, 0, 0,
                                         SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOMOVE | SWP_NOSIZE | SWP_HIDEWINDOW);
        } else {
            const int width = ::GetSystemMetrics(SM_CXHSCROLL);
            m_wndScrollVert.SetWindowPos(NULL, client.right - width, client.top, width, client.Height(),
                                         SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
            client.right -= width;
            m_rectTasks.right -= width;
        }
    }

    // A button that is not needed keeps an empty rectangle, which PtInRect does not match, so the
    // mouse and timer code need no separate test for a missing button.
    m_rectScrollUp.SetRectEmpty();
    m_rectScrollDn.SetRectEmpty();
    if (m_bUseScrollButtons) {
        if (m_nScrollOffset > 0) {
            // With client.top 0 and a button height of 18 the button covers 1 to 19 and the tasks
            // start at 19. At the lower end, with client.bottom 300, the button covers 282 to 300
            // and the tasks end at 281.
            m_rectScrollUp = CRect(client.left, client.top + 1, client.right, client.top + 1 + m_iScrollBtnHeight);
            client.top += m_iScrollBtnHeight + 1;
        }
        if (CanScrollDown()) {
            m_rectScrollDn = CRect(client.left, client.bottom - m_iScrollBtnHeight, client.right, client.bottom);
            client.bottom -= m_iScrollBtnHeight + 1;
        }
    }
    m_rectTasks = client;

    // Both the old and the new place are invalidated, otherwise the toolbar's former image would
    // stay behind where it no longer lies.
    if (oldToolbar != m_rectToolbar) {
        InvalidateRect(oldToolbar);
        InvalidateRect(m_rectToolbar);
        UpdateWindow();
    }
    if (oldUp != m_rectScrollUp || oldDown != m_rectScrollDn) {
        InvalidateRect(oldUp);
        InvalidateRect(oldDown);
        InvalidateRect(m_rectScrollUp);
        InvalidateRect(m_rectScrollDn);
        UpdateWindow();
    }
}

// Recomputes the scroll page, total and offset, all counted in rows of m_nRowHeight pixels. The
// scroll bar window has to exist even when scroll buttons are used, since without it these numbers
// are left as they were.
void CRuzaTasksPane::AdjustScrollBar() {
    if (m_wndScrollVert.GetSafeHwnd() == NULL) return;
    // The row height is set by LayoutTasks and is 0 until that has got past its checks. Nothing
    // can be divided by it yet, so the pane counts as unscrolled.
    if (m_nRowHeight == 0) {
        m_nScrollPage = m_nScrollTotal = m_nScrollOffset = 0;
    } else {
        int available = m_rectTasks.Height();
        if (m_bUseScrollButtons) available -= m_iScrollBtnHeight + 1;
        if ((m_bUseNavigationToolbar || IsHostedWithoutCaptionButtons()) && GetPageCount() > 1)
            available += m_rectToolbar.Height();
        // With 400 pixels available and rows of 16 the page is 400 / 16 - 1 = 24. It can drop to
        // -1 when less than one row fits.
        m_nScrollPage = available / m_nRowHeight - 1;
        // The measuring run places no tasks, but it does refresh m_nRowHeight and reset
        // m_nAnimCut. A result of 0 means that there was nothing to lay out.
        const int total = LayoutTasks(TRUE);
        if (total == 0 || total <= available) {
            m_nScrollPage = m_nScrollTotal = m_nScrollOffset = 0;
        } else {
            m_nScrollTotal = total / m_nRowHeight - 1;
        }
        // Keeps the offset in range after the content shrank or the pane grew. Going on with a
        // page of 24 and a content height of 800, the total is 800 / 16 - 1 = 49 and the offset
        // may reach 49 - 24 + 1 = 26.
        m_nScrollOffset = std::max(0, std::min(m_nScrollOffset, m_nScrollTotal - m_nScrollPage + 1));
    }
    if (!m_bUseScrollButtons) {
        SCROLLINFO info = {};
        info.cbSize = sizeof(info);
        info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
        info.nMin = 0;
        info.nMax = m_nScrollTotal;
        // nPage is unsigned, so a page of -1 would turn into a huge number. Windows limits the
        // position to nMax - nPage + 1, which matches the limit used for m_nScrollOffset above.
        info.nPage = (UINT)std::max(0, m_nScrollPage);
        info.nPos = m_nScrollOffset;
        SetScrollInfo(SB_VERT, &info, TRUE);
    }
    m_wndScrollVert.EnableScrollBar(!m_bUseScrollButtons && m_nScrollTotal > 0 ? ESB_ENABLE_BOTH
                                                                                : ESB_DISABLE_BOTH);
}

// ---------------------------------------------------------------- task layout

CSize CRuzaTasksPane::MeasureTextTask(CDC& dc, const CRuzaTasksPaneTask* task, const CRect& area) const {
    // Command 0 marks a label, which has its own wrap setting. LayoutGroupTasks makes the same
    // choice when it sets the rectangle, and the two must agree or the measured height would not
    // fit the width.
    const BOOL wrap = task->m_uiCommandID == 0 ? m_bWrapLabelText : m_bWrapTaskText;
    const int taskIndent = GetMetricValue(TasksMetric::TaskIndent);
    const int gap = GetMetricValue(TasksMetric::IconTextGap);
    const int least = GetMetricValue(TasksMetric::LeastTaskHeight);
    CFont* old = dc.SelectObject(&GetGlobalData().fontUnderline);
    int textHeight = 0;
    int textWidth = 0;
    if (!wrap) {
        const CSize text = dc.GetTextExtent(task->m_strName);
        textHeight = text.cy;
        textWidth = text.cx;
    } else {
        // The rectangle has the width left beside the icon and no height. DT_CALCRECT draws
        // nothing and stretches the bottom to fit the wrapped lines, so the height can be read
        // from it afterwards.
        CRect rectText(area.left + taskIndent + m_sizeIcon.cx + gap, 0, area.right - taskIndent, 0);
        dc.DrawText(task->m_strName, rectText, DT_CALCRECT | DT_WORDBREAK);
        textHeight = rectText.Height();
        textWidth = rectText.Width();
    }
    dc.SelectObject(old);
    // A separator is at least 10 high: below 11 it becomes 10.
    if (task->m_bIsSeparator && textHeight < 11) textHeight = 10;
    // The tallest of the three wins: text of 13, an icon of 16 and a least height of 18 give 18.
    // This also applies to a separator, whose 10 is raised to the icon height if that is larger.
    return CSize(textWidth, std::max({textHeight, (int)m_sizeIcon.cy, least}));
}

void CRuzaTasksPane::LayoutGroupTasks(CDC& dc, CRuzaTasksPaneGroup* group, const CRect& area, int& y,
                                      BOOL calcOnly) {
    // Places the tasks of one group from y downwards and leaves y below the last one. With
    // calcOnly set y advances but no rectangle is written and no window offset is sent, so the
    // same code serves for measuring.
    const int taskIndent = GetMetricValue(TasksMetric::TaskIndent);
    const int gap = GetMetricValue(TasksMetric::IconTextGap);
    const int extra = GetMetricValue(TasksMetric::ExtraTaskSpace);
    const int spacing = GetMetricValue(TasksMetric::TaskSpacing);
    CSize frame;
    GetGroupFrameSize(frame);
    // Task windows are either spaced and indented like text tasks, or kept clear of the group
    // frame alone. In a toolbox the frame is 0 wide, so in the second case they fill the whole
    // width.
    const int spaceAfterWindow = m_bOffsetCustomControls ? spacing : frame.cy;
    const int windowInset = m_bOffsetCustomControls ? taskIndent : frame.cx;
    const int bodyTop = y;
    // Measuring ignores the animation, so the scroll range is that of the finished state and does
    // not change with the roll-up height.
    const BOOL animated = !calcOnly && group == m_pAnimatedGroup && m_bAnimationEnabled;
    // Both flags are set at the top of the group and after a visible window, and cleared by a
    // visible text task. With y 100, extra 0, spacing 2 and a window gap of 1, a window 50 high
    // lies at 101 to 151 and leaves y at 152; the text task after it starts at 154.
    BOOL first = TRUE;
    BOOL spaced = TRUE;
    for (POSITION pos = group->m_lstTasks.GetHeadPosition(); pos != NULL;) {
        auto* task = TasksPaneItemAt<CRuzaTasksPaneTask>(pos, group->m_lstTasks);
        if (task->m_hwndTask == NULL) {
            if (!task->m_bVisible) {
                if (!calcOnly) task->m_rect.SetRectEmpty();
            } else {
                if (first) y += extra + spacing;
                const BOOL wrap = task->m_uiCommandID == 0 ? m_bWrapLabelText : m_bWrapTaskText;
                const CSize size = MeasureTextTask(dc, task, area);
                if (!calcOnly) {
                    if (!wrap) {
                        task->m_rect = CRect(area.left + taskIndent, y,
                                             area.left + size.cx + m_sizeIcon.cx + taskIndent + gap, y + size.cy);
                        task->m_rect.right = std::max(task->m_rect.left, area.right - taskIndent);
                    } else {
                        task->m_rect = CRect(area.left + taskIndent, y, area.right - taskIndent, y + size.cy);
                    }
                }
                y += size.cy + spacing;
                first = spaced = FALSE;
            }
        } else {
            if (first && task->m_bVisible) y += spaceAfterWindow;
            if (!calcOnly) {
                int bottom = y + (task->m_bVisible ? task->m_nWindowHeight : 0);
                // A task window is a child window and paints itself, so clipping at paint time
                // would not hold it inside the tasks area. Its rectangle is cut here instead, at
                // the top and at the bottom.
                const int top = std::max(y, m_rectTasks.top + 1);
                // The part cut off at the top. A window 100 high at y -30, in a tasks area that
                // starts at 0, gets top 1 and bottom 70, so 100 - 69 = 31 pixels of it are hidden.
                const int hiddenTop = task->m_nWindowHeight - (bottom - top);
                bottom = std::min(bottom, (int)m_rectTasks.bottom);
                CRect rect(area.left + windowInset, top, area.right - windowInset, bottom);
                // Alignment 1 is left, 2 right and 3 centred; with 0, or without a width, the
                // window spans the area. Centring a width of 80 in 10 to 210 gives left 10 + 60 =
                // 70 and right 150.
                if (task->m_nWindowAlign != 0 && task->m_nWindowWidth > 0) {
                    const int width = std::min((int)rect.Width(), task->m_nWindowWidth);
                    switch (task->m_nWindowAlign) {
                        case 1: rect.right = rect.left + width; break;
                        case 2: rect.left = rect.right - width; break;
                        case 3:
                            rect.left += (rect.Width() - width) / 2;
                            rect.right = rect.left + width;
                            break;
                        default: break;
                    }
                }
                task->m_rect = rect;
                // Passes on how far the window's content is scrolled away at the top. An empty
                // rectangle, from a hidden window or one lying wholly outside, passes 0.
                OnSetTaskWindowOffset(task->m_hwndTask, rect.IsRectEmpty() ? 0 : hiddenTop);
            }
            if (task->m_bVisible) {
                // Advances by the full height, not by the clipped one, so the tasks below do not
                // shift when part of the window is scrolled out of view.
                y += task->m_nWindowHeight;
                first = spaced = TRUE;
            }
        }
        if (spaced && task->m_bVisible) y += spaceAfterWindow;
        y += extra;
        // Ends the group at the roll-up height. With bodyTop 100, a roll-up height of 40 and y at
        // 172, y goes back to 140 and 32 is added to m_nAnimCut. Tasks after the cut start at 140
        // or below and end up with an empty rectangle. AnimationStep adds the cut to the roll-up
        // height to estimate the full height.
        if (animated && bodyTop + m_nRollUpHeight < y) {
            const int cutY = std::max(0, bodyTop + m_nRollUpHeight);
            task->m_rect.bottom = std::max(task->m_rect.top, std::min(task->m_rect.bottom, (LONG)cutY - 1));
            m_nAnimCut += y - cutY;
            y = cutY;
        }
    }
}

int CRuzaTasksPane::LayoutTasks(BOOL calcOnly) {
    // Clears the pane's own flag, so later calls such as ToggleGroup find the animation off too.
    if (GetGlobalData().isRemoteSession) m_bAnimationEnabled = FALSE;
    // The result 0 tells AdjustScrollBar that there is nothing to scroll. Rectangles from an
    // earlier layout stay as they are.
    if (GetSafeHwnd() == NULL || m_lstTaskGroups.IsEmpty() || m_rectTasks.left < 0 || m_rectTasks.top < 0 ||
        m_rectTasks.Width() <= 0 || m_rectTasks.Height() <= 0)
        return 0;
    const int vertMargin = GetMetricValue(TasksMetric::VertMargin);
    const int horzMargin = GetMetricValue(TasksMetric::HorzMargin);
    const int groupSpacing = GetMetricValue(TasksMetric::GroupSpacing);
    CRect area = m_rectTasks;
    area.DeflateRect(horzMargin, vertMargin);

    CClientDC dc(this);
    CFont* oldFont = dc.SelectObject(&m_fontBold);
    TEXTMETRIC tm = {};
    dc.GetTextMetrics(&tm);
    // The row height is the scroll unit of the whole pane: the larger of bold text and icon.
    // ScrollStep, the page size and the animation all count in it.
    m_nRowHeight = std::max((int)tm.tmHeight, (int)m_sizeIcon.cy);
    m_nAnimCut = 0;
    // Scrolled content starts above the area: an offset of 2 with rows of 16 moves the start up by
    // 32 pixels.
    int y = area.top - m_nScrollOffset * m_nRowHeight;

    const CRuzaTasksPanePage* shown = GetPage(GetActivePage());
    for (POSITION pos = m_lstTaskGroups.GetHeadPosition(); pos != NULL;) {
        auto* group = TasksPaneItemAt<CRuzaTasksPaneGroup>(pos, m_lstTaskGroups);
        // Groups of other pages take no space, and their rectangles keep old values. Painting and
        // the hit tests therefore have to make the same page check.
        if (group->m_pPage != shown) continue;
        int captionHeight = 0;
        if (!group->m_strName.IsEmpty()) {
            dc.SelectObject(&GetGlobalData().fontBold);
            const int textHeight = dc.GetTextExtent(group->m_strName).cy;
            int top = GetMetricValue(TasksMetric::CaptionTextTop);
            int least = GetMetricValue(TasksMetric::CaptionHeight);
            if (IsToolBox()) {
                // A toolbox has a tighter caption: at least 5 above the text, and a least height
                // of 18 unless the pane sets its own. Text of 13 then gives max(18, 13 + 5) = 18.
                top = std::max(top, 5);
                if (GetLayoutMetric(TasksMetric::CaptionHeight) == -1) least = 18;
            }
            captionHeight = std::max(least, textHeight + top);
        }
        // With a caption of 24 and an icon of 32 the caption moves down by 8. An icon too wide for
        // the area gets no extra room.
        if (group->m_hIcon != NULL && group->m_sizeIcon.cx < area.Width() - captionHeight &&
            captionHeight < group->m_sizeIcon.cy)
            y += group->m_sizeIcon.cy - captionHeight;  // the icon stands out above the caption
        if (!calcOnly) group->m_rect = CRect(area.left, y, area.right, y + captionHeight);
        y += captionHeight;
        const int bodyTop = y;
        SelectPaneFont(&dc);
        // A group that is closing already has its collapsed flag set but must still be laid out
        // while it rolls up. The measuring run treats it as closed at once.
        if (!CountsAsCollapsed(group) || (!calcOnly && group == m_pAnimatedGroup && m_nRollUpHeight > 0)) {
            LayoutGroupTasks(dc, group, area, y, calcOnly);
            if (!calcOnly) group->m_rectGroup = CRect(area.left, bodyTop, area.right, y);
        } else if (!calcOnly) {
            // Zero height makes this rectangle empty, so OnDrawTasks skips the interior and the
            // frame. The width is kept.
            group->m_rectGroup = CRect(area.left, bodyTop - 1, area.right, bodyTop - 1);
            CSize frame;
            GetGroupFrameSize(frame);
            const int inset = m_bOffsetCustomControls ? GetMetricValue(TasksMetric::TaskIndent) : frame.cx;
            for (POSITION t = group->m_lstTasks.GetHeadPosition(); t != NULL;) {
                auto* task = TasksPaneItemAt<CRuzaTasksPaneTask>(t, group->m_lstTasks);
                if (task->m_hwndTask == NULL) {
                    // Without this the task could still be hit at the place it had while the group
                    // was open.
                    task->m_rect.SetRectEmpty();
                } else if (IsToolBox()) {
                    // In a toolbox the windows of a closed group keep a real position, because
                    // PlaceTaskWindows moves them even while hiding them. y is not advanced, so
                    // they take no space.
                    const int bottom = y + (task->m_bVisible ? task->m_nWindowHeight : 0);
                    task->m_rect = CRect(area.left + inset, std::max(y, (int)m_rectTasks.top + 1), area.right - inset,
                                         std::min(bottom, (int)m_rectTasks.bottom));
                }
            }
        }
        y += groupSpacing;
    }
    dc.SelectObject(oldFont);

    if (!calcOnly) {
        // The order matters: MoveBottomGroup shifts the task rectangles, and PlaceTaskWindows then
        // moves the real windows to them.
        MoveBottomGroup(area);
        PlaceTaskWindows();
    }
    // Adds the scrolled distance back, so the result does not depend on the offset. With top 0,
    // margin 12, offset 2, rows of 16, content of 100 and group spacing of 15, y runs from -20 to
    // 95 and the result is 32 + 80 + 12 = 124.
    return m_nScrollOffset * m_nRowHeight + (y - groupSpacing) + vertMargin;
}

void CRuzaTasksPane::MoveBottomGroup(const CRect& area) {
    const CRuzaTasksPanePage* shown = GetPage(GetActivePage());
    CRuzaTasksPaneGroup* last = NULL;
    for (POSITION pos = m_lstTaskGroups.GetHeadPosition(); pos != NULL;) {
        auto* group = TasksPaneItemAt<CRuzaTasksPaneGroup>(pos, m_lstTaskGroups);
        if (group->m_pPage == shown) last = group;
    }
    // Just the last group of the shown page can sit at the bottom, and just while nothing scrolls,
    // since otherwise there is no free space to move it into.
    if (last == NULL || !last->m_bIsBottom || last->m_lstTasks.IsEmpty() || m_nScrollTotal != 0) return;
    BOOL anyVisible = FALSE;
    for (POSITION t = last->m_lstTasks.GetHeadPosition(); t != NULL;)
        anyVisible |= TasksPaneItemAt<CRuzaTasksPaneTask>(t, last->m_lstTasks)->m_bVisible;
    if (!anyVisible) return;
    // The free space below the group. With the area ending at 388 and the group at 300, caption,
    // body and visible tasks all move down by 88, so they keep their places relative to each
    // other.
    const int d = area.bottom - last->m_rectGroup.bottom;
    if (d <= 0) return;
    for (POSITION t = last->m_lstTasks.GetHeadPosition(); t != NULL;) {
        auto* task = TasksPaneItemAt<CRuzaTasksPaneTask>(t, last->m_lstTasks);
        if (task->m_bVisible) task->m_rect.OffsetRect(0, d);
    }
    last->m_rect.OffsetRect(0, d);
    last->m_rectGroup.OffsetRect(0, d);
}

void CRuzaTasksPane::PlaceTaskWindows() {
    const CRuzaTasksPanePage* shown = GetPage(GetActivePage());
    for (POSITION pos = m_lstTaskGroups.GetHeadPosition(); pos != NULL;) {
        auto* group = TasksPaneItemAt<CRuzaTasksPaneGroup>(pos, m_lstTaskGroups);
        // Windows of groups on other pages are neither moved nor hidden here, so a change of page
        // has to hide them itself.
        if (group->m_pPage != shown) continue;
        const BOOL open = !CountsAsCollapsed(group) || IsAnimating(group);
        for (POSITION t = group->m_lstTasks.GetHeadPosition(); t != NULL;) {
            auto* task = TasksPaneItemAt<CRuzaTasksPaneTask>(t, group->m_lstTasks);
            // The handle may outlive its window, so it is checked before each use.
            if (task->m_hwndTask == NULL || !::IsWindow(task->m_hwndTask)) continue;
            const CRect& rect = task->m_rect;
            // An empty rectangle means scrolled out or cut off by the animation, and the window is
            // hidden for it. Showing uses SW_SHOWNOACTIVATE so that a layout does not take the
            // activation from another window.
            if (open && task->m_bVisible && !rect.IsRectEmpty()) {
                ::SetWindowPos(task->m_hwndTask, NULL, rect.left, rect.top, rect.Width(), rect.Height(),
                               SWP_NOZORDER | SWP_NOACTIVATE);
                ::ShowWindow(task->m_hwndTask, SW_SHOWNOACTIVATE);
            } else {
                if (IsToolBox())
                    ::SetWindowPos(task->m_hwndTask, NULL, rect.left, rect.top, rect.Width(), rect.Height(),
                                   SWP_NOZORDER | SWP_NOACTIVATE);
                ::ShowWindow(task->m_hwndTask, SW_HIDE);
            }
        }
    }
}

void CRuzaTasksPane::RecalcAndRedraw(BOOL redraw) {
    if (GetSafeHwnd() == NULL) return;
    // The pane comes first, because LayoutTasks works from the m_rectTasks and scroll offset that
    // it settles.
    RecalcPaneLayout();
    LayoutTasks(FALSE);
    if (redraw) RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
}

void CRuzaTasksPane::RefreshPane() {
    UpdateCaption();
    RecalcPaneLayout();
    LayoutTasks(FALSE);
    RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

void CRuzaTasksPane::EnableScrollButtons(BOOL enable) {
    // Just the flag changes here; the buttons or the bar appear with the next RecalcPaneLayout.
    m_bUseScrollButtons = enable;
    if (!enable && GetSafeHwnd() != NULL) {
        CRuzaGestureConfig config;
        config.EnablePan(FALSE);
        GetGestureManager().SetGestureConfig(GetSafeHwnd(), config);
    }
}

CScrollBar* CRuzaTasksPane::GetScrollBarCtrl(int bar) const {
    // Bar 0 is SB_HORZ, which this pane lacks. For the vertical bar MFC's scroll functions ask
    // this method for a control, and so reach m_wndScrollVert instead of a built-in window scroll
    // bar.
    if (bar == 0 || m_wndScrollVert.GetSafeHwnd() == NULL) return NULL;
    return const_cast<CRuzaScrollBar*>(&m_wndScrollVert);
}

CSize& CRuzaTasksPane::GetGroupFrameSize(CSize& size) {
    // The result refers to the caller's own variable, so it lives as long as that does.
    size = IsToolBox() ? CSize(0, 0) : CSize(1, 1);
    return size;
}

// ---------------------------------------------------------------- hit tests

CRuzaTasksPaneTask* CRuzaTasksPane::TaskHitTest(CPoint point) const {
    // Task rectangles can reach beyond the tasks area when scrolled, so a point over the toolbar
    // or a scroll button is refused first.
    if (!m_rectTasks.PtInRect(point)) return NULL;
    const CRuzaTasksPanePage* shown = GetPage(GetActivePage());
    for (POSITION pos = m_lstTaskGroups.GetHeadPosition(); pos != NULL;) {
        auto* group = TasksPaneItemAt<CRuzaTasksPaneGroup>(pos, m_lstTaskGroups);
        if (group->m_pPage != shown) continue;
        for (POSITION t = group->m_lstTasks.GetHeadPosition(); t != NULL;) {
            auto* task = TasksPaneItemAt<CRuzaTasksPaneTask>(t, group->m_lstTasks);
            // Labels, with command 0, cannot be hit. Disabled tasks can, so callers check
            // m_bEnabled themselves.
            if (task->m_bVisible && task->m_rect.PtInRect(point) && task->m_uiCommandID != 0) return task;
        }
    }
    return NULL;
}

CRuzaTasksPaneGroup* CRuzaTasksPane::GroupCaptionHitTest(CPoint point) const {
    // While groups cannot collapse, captions do not react to the mouse at all. A nameless group
    // has a caption of zero height and so is not hit either.
    if (!m_bCanCollapse || !m_rectTasks.PtInRect(point)) return NULL;
    const CRuzaTasksPanePage* shown = GetPage(GetActivePage());
    for (POSITION pos = m_lstTaskGroups.GetHeadPosition(); pos != NULL;) {
        auto* group = TasksPaneItemAt<CRuzaTasksPaneGroup>(pos, m_lstTaskGroups);
        if (group->m_pPage == shown && group->m_rect.PtInRect(point)) return group;
    }
    return NULL;
}

// ---------------------------------------------------------------- painting

void CRuzaTasksPane::DoPaint(CDC* pDC) {
    CRuzaMemDC memDC(*pDC, this);
    CDC& dc = memDC.GetDC();
    CRect client;
    GetClientRect(client);
    CRect border;
    if (IsToolBox()) {
        border = client;
        client.DeflateRect(1, 1);
    }
    OnDrawTasks(&dc, client);
    // Drawn last so that no task covers it. The border rectangle stays empty outside a toolbox,
    // which is what the test relies on.
    if (!border.IsRectEmpty()) CRuzaVisualManager::GetInstance()->OnDrawTasksPaneBorder(&dc, border);
}

void CRuzaTasksPane::OnFillBackground(CDC* pDC, CRect rectFill) {
    CRuzaVisualManager::GetInstance()->OnFillTasksPaneBackground(pDC, rectFill);
}

void CRuzaTasksPane::OnFillGroupInterior(CDC* pDC, CRuzaTasksPaneGroup* group) {
    CRuzaVisualManager::GetInstance()->OnFillTasksGroupInterior(pDC, group->m_rectGroup, FALSE);
}

void CRuzaTasksPane::OnDrawTaskFocus(CDC* pDC, CRuzaTasksPaneTask* task) {
    CRuzaVisualManager::GetInstance()->OnDrawTasksPaneFocusRect(pDC, task->m_rect);
}

void CRuzaTasksPane::OnDrawGroupFocus(CDC* pDC, CRuzaTasksPaneGroup* group) {
    CRuzaVisualManager::GetInstance()->OnDrawTasksPaneFocusRect(pDC, group->m_rect);
}

void CRuzaTasksPane::OnDrawTasks(CDC* pDC, CRect) {
    CRuzaVisualManager* look = CRuzaVisualManager::GetInstance();
    CRect fill = m_rectTasks;
    // The fill starts where the unscrolled content would start, so a background that depends on
    // its rectangle moves along with the tasks.
    fill.top -= m_nScrollOffset * m_nRowHeight;
    OnFillBackground(pDC, fill);

    CSize frame;
    GetGroupFrameSize(frame);
    const BOOL active = IsActive();
    const CRuzaTasksPanePage* shown = GetPage(GetActivePage());
    // What lies wholly outside the window is scrolled away: not drawn.
    CRect client;
    GetClientRect(client);
    auto seen = [&client](const CRect& rect) {
        return rect.right > client.left && rect.left < client.right && rect.bottom > client.top &&
               rect.top < client.bottom;
    };
    for (POSITION pos = m_lstTaskGroups.GetHeadPosition(); pos != NULL;) {
        auto* group = TasksPaneItemAt<CRuzaTasksPaneGroup>(pos, m_lstTaskGroups);
        if (group->m_pPage != shown) continue;
        // Caption and body are tested apart, since a long group can have its caption scrolled away
        // while its tasks are still in view.
        if (!seen(group->m_rect) && !seen(group->m_rectGroup)) continue;
        const BOOL open = !CountsAsCollapsed(group) || IsAnimating(group);
        if (open && !group->m_rectGroup.IsRectEmpty()) OnFillGroupInterior(pDC, group);
        if (!group->m_rect.IsRectEmpty())
            look->OnDrawTasksPaneGroupCaption(pDC, group, group == m_pHotGroupCaption, FALSE, m_bCanCollapse);
        if (open && !group->m_rectGroup.IsRectEmpty()) {
            if (frame.cx > 0 || frame.cy > 0)
                look->OnDrawTasksPaneGroupFrame(pDC, group->m_rectGroup, group->m_bIsSpecial,
                                                group->m_strName.IsEmpty());
            for (POSITION t = group->m_lstTasks.GetHeadPosition(); t != NULL;) {
                auto* task = TasksPaneItemAt<CRuzaTasksPaneTask>(t, group->m_lstTasks);
                if (!task->m_bVisible || task->m_hwndTask != NULL || !seen(task->m_rect)) continue;
                const BOOL focused = active && task == m_pFocusedTask;
                CRgn clip;
                clip.CreateRectRgnIndirect(task->m_rect);
                // Keeps a task that the animation has cut short from drawing below its rectangle.
                // The clip is removed after each task, otherwise what is drawn next would be cut
                // to it.
                pDC->SelectClipRgn(&clip);
                look->OnDrawTasksPaneTask(pDC, task, &m_lstIcons, task == m_pHotTask, focused);
                if (focused) OnDrawTaskFocus(pDC, task);
                pDC->SelectClipRgn(NULL);
            }
        }
        if (active && group == m_pFocusedGroup) OnDrawGroupFocus(pDC, group);
    }

    // The toolbar lies over the pane's client area: it is drawn again on top.
    if (m_bUseNavigationToolbar && m_wndToolBar.GetSafeHwnd() != NULL) {
        m_wndToolBar.Invalidate();
        m_wndToolBar.UpdateWindow();
    }

    if (m_bUseScrollButtons) {
        constexpr int kGlyphUp = 7;
        constexpr int kGlyphDown = 0;
        if (m_nScrollOffset > 0)
            look->OnDrawTasksPaneScrollButton(pDC, m_rectScrollUp, 1, kGlyphUp, m_iScrollMode < 0);
        if (CanScrollDown())
            look->OnDrawTasksPaneScrollButton(pDC, m_rectScrollDn, 1, kGlyphDown, m_iScrollMode > 0);
    }
}

// ---------------------------------------------------------------- messages

void CRuzaTasksPane::OnSize(UINT type, int cx, int cy) {
    CRuzaDockingControlBar::OnSize(type, cx, cy);
    RecalcPaneLayout();
    LayoutTasks(FALSE);
    RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

void CRuzaTasksPane::OnSettingChange(UINT flags, LPCTSTR section) {
    CRuzaDockingControlBar::OnSettingChange(flags, section);
    RecalcPaneLayout();
    LayoutTasks(FALSE);
}

// TRUE tells Windows that the erasing is done. DoPaint fills the background itself, so a separate
// erase would merely flicker.
BOOL CRuzaTasksPane::OnEraseBkgnd(CDC*) { return TRUE; }

BOOL CRuzaTasksPane::ScrollStep(UINT code, int thumb) {
    // Returns TRUE when the offset really changed, which OnPanGesture uses to notice the end of
    // the range. The thumb value matters for the two thumb codes alone.
    int position = m_nScrollOffset;
    switch (code) {
        case SB_LINEUP: --position; break;
        case SB_LINEDOWN: ++position; break;
        case SB_PAGEUP: position -= m_nScrollPage; break;
        case SB_PAGEDOWN: position += m_nScrollPage; break;
        case SB_TOP: position = 0; break;
        case SB_BOTTOM: position = m_nScrollTotal; break;
        case SB_THUMBPOSITION:
        case SB_THUMBTRACK: position = thumb; break;
        default: return FALSE;
    }
    // The same limit as in AdjustScrollBar: with a total of 49 and a page of 24, SB_BOTTOM asks
    // for 49 and gets 26.
    position = std::max(0, std::min(position, m_nScrollTotal - m_nScrollPage + 1));
    if (position == m_nScrollOffset) return FALSE;
    m_nScrollOffset = position;
    if (m_wndScrollVert.GetSafeHwnd() != NULL) m_wndScrollVert.SetScrollPos(position, TRUE);
    RecalcPaneLayout();
    LayoutTasks(FALSE);
    RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    return TRUE;
}

void CRuzaTasksPane::OnVScroll(UINT code, UINT pos, CScrollBar*) {
    // Drops SB_ENDSCROLL, which lies above SB_BOTTOM and carries no movement.
    if (code > SB_BOTTOM) return;
    ScrollStep(code, (int)pos);
}

BOOL CRuzaTasksPane::OnMouseWheel(UINT flags, short delta, CPoint point) {
    if (CRuzaPopupMenu::GetActiveMenu() != NULL) return TRUE;
    if (m_nScrollTotal > 0) {
        // One row for each wheel notch of 120, and one for a remainder: a delta of 300 runs
        // through 300, 180 and 60, three rows.
        for (int n = std::abs((int)delta); n != 0; n -= std::min(n, (int)WHEEL_DELTA)) {
            ScrollStep(delta > 0 ? SB_LINEUP : SB_LINEDOWN, 0);
            RedrawWindow(NULL, NULL, RDW_ALLCHILDREN | RDW_UPDATENOW);
        }
        const CRuzaAppWorkspace* workspace = GetAppWorkspace();
        if (workspace != NULL && workspace->m_bForwardMouseWheel) return TRUE;
    }
    return CRuzaDockingControlBar::OnMouseWheel(flags, delta, point);
}

BOOL CRuzaTasksPane::OnPanGesture(const CPoint& from, const CPoint& to, CSize& overPan) {
    if (from.y == to.y || m_nRowHeight == 0) return FALSE;
    const int dy = to.y - from.y;
    // Rounds to whole rows. With rows of 16 a move of 25 gives 2 and a move of 7 gives 0, which is
    // reported as not handled.
    const int n = (int)std::trunc(std::abs(dy) / (double)m_nRowHeight + 0.5);
    if (n == 0) return FALSE;
    // Content follows the finger, so an upward move raises the offset. If the offset cannot
    // change, the distance goes back as over-pan.
    if (!ScrollStep(SB_THUMBPOSITION, dy < 0 ? m_nScrollOffset + n : m_nScrollOffset - n)) overPan.cy = dy;
    return TRUE;
}

void CRuzaTasksPane::OnTimer(UINT_PTR id) {
    if (id == kAnimationTimer) AnimationStep();
    if (id == kScrollTimer) {
        CPoint cursor;
        ::GetCursorPos(&cursor);
        ScreenToClient(&cursor);
        int step = 0;
        // Scrolls while the cursor rests on the button that OnMouseMove made hot. At the end of
        // the range the new layout empties that button's rectangle, so the next tick finds no step
        // and stops the timer.
        if (m_rectScrollUp.PtInRect(cursor) && m_iScrollMode < 0) step = -1;
        if (m_rectScrollDn.PtInRect(cursor) && m_iScrollMode > 0) step = 1;
        if (step != 0) {
            m_nScrollOffset += step;
            RecalcPaneLayout();
            LayoutTasks(FALSE);
            RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE);
        } else {
            KillTimer(kScrollTimer);
            m_iScrollMode = 0;
            InvalidateRect(m_rectScrollUp);
            InvalidateRect(m_rectScrollDn);
            UpdateWindow();
        }
    }
    CRuzaDockingControlBar::OnTimer(id);
}
