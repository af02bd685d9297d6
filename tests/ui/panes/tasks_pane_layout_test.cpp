// The tasks pane's layout, scrolling, hit tests and painting on a window.
#include "ui/foundation/RuzaSystemData.h"
#include "ui/panes/RuzaTasksPane.h"
#include "ui/panes/RuzaTasksPaneGroup.h"
#include "ui/panes/RuzaTasksPaneTask.h"
#include "ui/foundation/RuzaVisualManager.h"

#include "afx/afx.h"
#include "controls/commctrl.h"
#include "controls/controls.h"
#include "user/input.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Empties the message queue without waiting: PeekMessage returns FALSE once nothing is left.
// Commands that the pane posts reach the frame only when a test calls this.
void TasksLayoutPump() {
    MSG msg;
    while (::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
        ::TranslateMessage(&msg);
        ::DispatchMessage(&msg);
    }
}

// A frame that records the commands and message strings it gets.
class TasksLayoutFrame : public CFrameWnd {
public:
    std::vector<UINT> commands;
    std::vector<WPARAM> messageStrings;

protected:
    // CFrameWnd deletes itself here by default. The frame is a member of the fixture, so that
    // delete would hit memory that was not allocated on its own.
    void PostNcDestroy() override {}
    // The low word of a WM_COMMAND's wParam is the command ID. Commands are recorded and still
    // passed on, while message strings are answered here and go no further.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_COMMAND) commands.push_back(LOWORD(wParam));
        if (message == WM_SETMESSAGESTRING) {
            messageStrings.push_back(wParam);
            return 0;
        }
        return CFrameWnd::WindowProc(message, wParam, lParam);
    }
};

// Records what the layout hands to the offset hook.
class TasksLayoutPane : public CRuzaTasksPane {
public:
    std::vector<std::pair<HWND, int>> offsets;
    void OnSetTaskWindowOffset(HWND window, int hiddenTop) override { offsets.push_back({window, hiddenTop}); }
    CRect filled;  // the last background fill
    // The rectangle is noted before the base class fills it, so painting tests still get a real
    // background.
    void OnFillBackground(CDC* pDC, CRect rectFill) override {
        filled = rectFill;
        CRuzaTasksPane::OnFillBackground(pDC, rectFill);
    }
};

}  // namespace

// Gives each test a visible frame with a 220 by 400 pane at its origin. Tests add groups and
// tasks, call Relayout, and only then read rectangles, since those are results of the last layout.
// The pane's size matters: tests count on ten groups of ten tasks overflowing it and on a few
// tasks fitting.
class TasksPaneLayout : public ::testing::Test {
protected:
    void SetUp() override {
        InitCommonControls();
        ASSERT_TRUE(TavRegisterControlClasses());
        ASSERT_TRUE(frame.CreateEx(0, AfxRegisterWndClass(0), L"frame", WS_POPUP | WS_VISIBLE, 0, 0, 400, 600,
                                   nullptr, nullptr));
        pane = new TasksLayoutPane;
        // No caption: the client area is the whole window.
        ASSERT_TRUE(pane->CreateWithRect(L"Tasks", &frame, CRect(0, 0, 220, 400), FALSE, 0x7401,
                                         WS_CHILD | WS_VISIBLE | CBRS_LEFT));
        TasksLayoutPump();
    }
    void TearDown() override {
        // A test may have destroyed the window already. The C++ object outlives its window, which
        // lets such a test query the pane afterwards, so the delete is separate and unconditional.
        if (pane->GetSafeHwnd() != NULL) pane->DestroyWindow();
        delete pane;
        frame.DestroyWindow();
        // Takes out what the destruction left in the thread's queue, so that the next test does
        // not start with it.
        TasksLayoutPump();
        TavResetInput();  // the held-button test moves the cursor
    }
    // The pane's own areas are recalculated first, then the tasks are placed. FALSE makes
    // LayoutTasks store the rectangles; TRUE would only measure.
    void Relayout() {
        pane->RecalcPaneLayout();
        pane->LayoutTasks(FALSE);
    }
    int Metric(TasksMetric which) const { return pane->GetMetricValue(which); }
    // A page of count groups of perGroup command tasks.
    void Fill(int count, int perGroup) {
        // Command IDs are distinct as long as a group has at most 100 tasks: task 3 of group 2
        // gets 1000 + 200 + 3 = 1203.
        for (int g = 0; g < count; ++g) {
            const int group = pane->AddGroup(0, L"Group");
            for (int t = 0; t < perGroup; ++t) pane->AddTask(group, L"Task", -1, 1000 + g * 100 + t);
        }
        Relayout();
    }

    TasksLayoutFrame frame;
    TasksLayoutPane* pane = nullptr;
};

TEST_F(TasksPaneLayout, CreationAddsTheHomePageNamedAfterTheCaption) {
    ASSERT_EQ(1, pane->GetPageCount());
    EXPECT_STREQ(L"Tasks", (LPCTSTR)pane->GetPage(0)->m_strName);
    EXPECT_STREQ(L"Tasks", (LPCTSTR)pane->GetCaption());
    // SB_VERT is 1, so both calls ask for the same bar. 0 is SB_HORZ, for which the pane has none.
    EXPECT_EQ(pane->GetScrollBarCtrl(SB_VERT), pane->GetScrollBarCtrl(1));
    EXPECT_NE(nullptr, pane->GetScrollBarCtrl(SB_VERT));
    EXPECT_EQ(nullptr, pane->GetScrollBarCtrl(0));
    EXPECT_EQ((LRESULT)::GetStockObject(DEFAULT_GUI_FONT), pane->SendMessage(WM_GETFONT));

    CRuzaTasksPane unnamed;
    ASSERT_TRUE(unnamed.CreateWithRect(L"", &frame, CRect(0, 0, 100, 100), FALSE, 0x7402));
    EXPECT_STREQ(L"Tasks Pane", (LPCTSTR)unnamed.GetCaption()) << "the string resource";
    EXPECT_STREQ(L"Tasks Pane", (LPCTSTR)unnamed.GetPage(0)->m_strName);
    // The window is a child of the frame but the object lives on the stack, so the window is taken
    // down before the object goes out of scope.
    unnamed.DestroyWindow();

    // A page added before creation: the caption's page is appended all the same.
    CRuzaTasksPane early;
    early.AddPage(L"Early");
    ASSERT_TRUE(early.CreateWithRect(L"Late", &frame, CRect(0, 0, 100, 100), FALSE, 0x7403));
    ASSERT_EQ(2, early.GetPageCount());
    EXPECT_STREQ(L"Early", (LPCTSTR)early.GetPage(0)->m_strName);
    EXPECT_STREQ(L"Late", (LPCTSTR)early.GetPage(1)->m_strName);
    early.DestroyWindow();
}

// Walks down the page, checking each edge against the one above it. All distances come from the
// pane's metrics, so the test does not depend on fixed pixel sizes.
TEST_F(TasksPaneLayout, GroupsStackWithTheirMetrics) {
    const int g0 = pane->AddGroup(0, L"First");
    pane->AddTask(g0, L"One", -1, 11);
    pane->AddTask(g0, L"Two", -1, 12);
    const int g1 = pane->AddGroup(0, L"");  // no caption
    pane->AddTask(g1, L"Three", -1, 13);
    Relayout();

    const CRect content = pane->GetContentRect();
    const CRuzaTasksPaneGroup* first = pane->GetGroup(g0);
    const CRuzaTasksPaneGroup* second = pane->GetGroup(g1);
    const int horz = Metric(TasksMetric::HorzMargin);
    const int vert = Metric(TasksMetric::VertMargin);
    EXPECT_EQ(content.left + horz, first->GetRect().left);
    EXPECT_EQ(content.right - horz, first->GetRect().right);
    EXPECT_EQ(content.top + vert, first->GetRect().top);
    // Only a lower bound: the caption may be higher than the metric asks for.
    EXPECT_GE(first->GetRect().Height(), Metric(TasksMetric::CaptionHeight));
    EXPECT_EQ(first->GetRect().bottom, first->GetBodyRect().top);
    const CRuzaTasksPaneTask* one = pane->GetTask(g0, 0);
    const CRuzaTasksPaneTask* two = pane->GetTask(g0, 1);
    const int indent = Metric(TasksMetric::TaskIndent);
    EXPECT_EQ(first->GetRect().left + indent, one->GetRect().left);
    EXPECT_EQ(first->GetRect().right - indent, one->GetRect().right);
    // Both spaces come before the first task, but only TaskSpacing lies between tasks. With a body
    // top of 40, an extra space of 4 and a spacing of 2, the first task starts at 46.
    EXPECT_EQ(first->GetBodyRect().top + Metric(TasksMetric::ExtraTaskSpace) + Metric(TasksMetric::TaskSpacing),
              one->GetRect().top);
    EXPECT_EQ(one->GetRect().bottom + Metric(TasksMetric::TaskSpacing), two->GetRect().top);
    // The body ends after the last task's spacing and extra space.
    EXPECT_EQ(two->GetRect().bottom + Metric(TasksMetric::TaskSpacing) + Metric(TasksMetric::ExtraTaskSpace),
              first->GetBodyRect().bottom);
    // The gap is measured from the end of the body, not of the caption, and applies before a group
    // without caption too.
    EXPECT_EQ(first->GetBodyRect().bottom + Metric(TasksMetric::GroupSpacing), second->GetRect().top);
    EXPECT_EQ(0, second->GetRect().Height()) << "a group without name has no caption";
    // Two short groups fit the pane, so there is nothing to scroll and neither button gets a
    // rectangle.
    EXPECT_EQ(0, pane->GetScrollRange());
    EXPECT_TRUE(pane->GetScrollUpRect().IsRectEmpty());
    EXPECT_TRUE(pane->GetScrollDownRect().IsRectEmpty());
}

TEST_F(TasksPaneLayout, TaskHeights) {
    // A separator is at least 10 high; the least task height lifts every
    // text task.
    const int g = pane->AddGroup(0, L"G");
    pane->AddSeparator(g);
    pane->AddTask(g, L"Text", -1, 5);
    Relayout();
    EXPECT_GE(pane->GetTask(g, 0)->GetRect().Height(), 10);
    pane->SetLayoutMetric(TasksMetric::LeastTaskHeight, 40);
    Relayout();
    // The metric reaches separators as well: task 0 is the separator, and it grows to exactly 40
    // like the text task.
    EXPECT_EQ(40, pane->GetTask(g, 0)->GetRect().Height());
    EXPECT_EQ(40, pane->GetTask(g, 1)->GetRect().Height());
}

// A group's collapsed flag takes effect only if the group has a name and the pane allows
// collapsing. The flag itself stays set throughout; only the layout's view of it changes.
TEST_F(TasksPaneLayout, CollapsedGroupsTakeNoRoomOnlyWhenTheyMayCollapse) {
    const int g0 = pane->AddGroup(0, L"Named");
    pane->AddTask(g0, L"a", -1, 1);
    const int g1 = pane->AddGroup(0, L"");
    pane->AddTask(g1, L"b", -1, 2);
    pane->GetGroup(g0)->SetCollapsed(TRUE);
    pane->GetGroup(g1)->SetCollapsed(TRUE);
    Relayout();
    EXPECT_TRUE(pane->GetTask(g0, 0)->GetRect().IsRectEmpty());
    EXPECT_FALSE(pane->GetTask(g1, 0)->GetRect().IsRectEmpty()) << "a group without name never collapses";
    // A collapsed group's body begins one pixel above the caption's bottom: for a caption from 10
    // to 35, the body top is 34. An expanded body begins at the bottom itself.
    EXPECT_EQ(pane->GetGroup(g0)->GetRect().bottom - 1, pane->GetGroup(g0)->GetBodyRect().top);
    EXPECT_EQ(nullptr, pane->TaskHitTest(pane->GetTask(g0, 0)->GetRect().CenterPoint()));

    pane->EnableGroupCollapse(FALSE);
    Relayout();
    const CRect rect = pane->GetTask(g0, 0)->GetRect();
    EXPECT_FALSE(rect.IsRectEmpty()) << "not collapsible: laid out";
    EXPECT_EQ(pane->GetTask(g0, 0), pane->TaskHitTest(rect.CenterPoint()));
    // With collapsing off a caption has nothing to toggle, so it is not a hit target, even though
    // it is still laid out.
    EXPECT_EQ(nullptr, pane->GroupCaptionHitTest(pane->GetGroup(g0)->GetRect().CenterPoint()));
    pane->EnableGroupCollapse(TRUE);
    Relayout();
    EXPECT_EQ(pane->GetGroup(g0), pane->GroupCaptionHitTest(pane->GetGroup(g0)->GetRect().CenterPoint()));
}

TEST_F(TasksPaneLayout, HitTestsSkipLabelsSeparatorsHiddenTasksAndOtherPages) {
    const int g = pane->AddGroup(0, L"G");
    pane->AddLabel(g, L"label");
    pane->AddSeparator(g);
    pane->AddTask(g, L"disabled", -1, 9);
    pane->AddTask(g, L"hidden", -1, 10);
    pane->GetTask(g, 2)->SetEnabled(FALSE);
    Relayout();
    // Taken while the task is still visible. Hiding it without a new layout leaves this rectangle
    // in place, so the hit test has to look at visibility itself and cannot rely on the rectangle
    // being empty.
    const CRect hiddenRect = pane->GetTask(g, 3)->GetRect();
    pane->GetTask(g, 3)->SetVisible(FALSE);
    EXPECT_EQ(nullptr, pane->TaskHitTest(pane->GetTask(g, 0)->GetRect().CenterPoint()));
    EXPECT_EQ(nullptr, pane->TaskHitTest(pane->GetTask(g, 1)->GetRect().CenterPoint()));
    EXPECT_EQ(pane->GetTask(g, 2), pane->TaskHitTest(pane->GetTask(g, 2)->GetRect().CenterPoint()))
        << "disabled tasks are hit";
    EXPECT_EQ(nullptr, pane->TaskHitTest(hiddenRect.CenterPoint()));
    Relayout();
    EXPECT_TRUE(pane->GetTask(g, 3)->GetRect().IsRectEmpty());

    // Kept from the first page, where this point hits the disabled task. After the switch it must
    // miss, as the new page has no groups.
    const CPoint onTask = pane->GetTask(g, 2)->GetRect().CenterPoint();
    pane->SetActivePage(pane->AddPage(L"Other"));
    EXPECT_EQ(nullptr, pane->TaskHitTest(onTask));
    EXPECT_EQ(nullptr, pane->TaskHitTest(CPoint(-5, -5)));
}

TEST_F(TasksPaneLayout, WindowTasksAreAlignedAndShownOnlyOnTheirPage) {
    const int g = pane->AddGroup(0, L"G");
    // Created without WS_VISIBLE, so that finding it visible later proves the layout showed it.
    HWND child = ::CreateWindowExW(0, L"STATIC", L"", WS_CHILD, 0, 0, 10, 10, pane->GetSafeHwnd(), NULL, NULL,
                                   NULL);
    ASSERT_EQ(0, pane->AddWindow(g, child, 30, TRUE));
    CRuzaTasksPaneTask* task = pane->GetTask(g, 0);
    // Alignment 0 stretches the window over the full width and ignores the wanted width, 1 puts it
    // left, 2 right and 3 in the centre. The last row asks for more than there is room for and
    // must be cut to the full width.
    struct Case {
        int align;
        int width;
    } cases[] = {{0, 50}, {1, 50}, {2, 50}, {3, 50}, {3, 5000}};
    for (const Case& c : cases) {
        // Each call changes one value and passes the other back as read, so both getters are
        // exercised along with the setter.
        task->SetWindowLayout(task->GetWindowWidth(), c.align);
        task->SetWindowLayout(c.width, task->GetWindowAlign());
        Relayout();
        const CRect group = pane->GetGroup(g)->GetBodyRect();
        const int indent = Metric(TasksMetric::TaskIndent);
        // Only the left and right edges count here; top and bottom are left at zero.
        const CRect full(group.left + indent, 0, group.right - indent, 0);
        const CRect rect = task->GetRect();
        EXPECT_EQ(30, rect.Height());
        const int width = c.align == 0 ? full.Width() : std::min(full.Width(), c.width);
        EXPECT_EQ(width, rect.Width()) << c.align;
        if (c.align == 1) {
            EXPECT_EQ(full.left, rect.left);
        }
        if (c.align == 2) {
            EXPECT_EQ(full.right, rect.right);
        }
        if (c.align == 3) {
            // With a full width of 180 and a width of 50, the window starts (180 - 50) / 2 = 65
            // pixels in. For the 5000 case the cut width equals the full one and the offset is 0.
            EXPECT_EQ(full.left + (full.Width() - width) / 2, rect.left);
        }
        CRect placed;
        ::GetWindowRect(child, placed);
        // GetWindowRect answers in screen coordinates, while task rectangles are in the pane's
        // client coordinates.
        pane->ScreenToClient(placed);
        EXPECT_EQ(rect, placed);
        EXPECT_TRUE(::IsWindowVisible(child));
    }
    ASSERT_FALSE(pane->offsets.empty());
    EXPECT_EQ(child, pane->offsets.back().first);
    // The page is not scrolled, so no part of the window is hidden at the top.
    EXPECT_EQ(0, pane->offsets.back().second);

    // Changing pages hides and shows the window by itself, with no Relayout call from the test.
    // Collapsing below is followed by one.
    pane->SetActivePage(pane->AddPage(L"Other"));
    EXPECT_FALSE(::IsWindowVisible(child));
    pane->GoBack();
    EXPECT_TRUE(::IsWindowVisible(child));
    pane->GetGroup(g)->SetCollapsed(TRUE);
    Relayout();
    EXPECT_FALSE(::IsWindowVisible(child));
}

TEST_F(TasksPaneLayout, BottomGroupMovesDownOnlyWhileThePageDoesNotScroll) {
    const int g0 = pane->AddGroup(0, L"Top");
    pane->AddTask(g0, L"a", -1, 1);
    const int g1 = pane->AddGroup(0, L"Bottom", TRUE);
    pane->AddTask(g1, L"b", -1, 2);
    Relayout();
    const CRect content = pane->GetContentRect();
    EXPECT_EQ(content.bottom - Metric(TasksMetric::VertMargin), pane->GetGroup(g1)->GetBodyRect().bottom);
    // A strict comparison: in plain stacking the two sides would be equal, so this shows that the
    // group really moved down.
    EXPECT_GT(pane->GetGroup(g1)->GetRect().top, pane->GetGroup(g0)->GetBodyRect().bottom +
                                                     Metric(TasksMetric::GroupSpacing));

    for (int i = 0; i < 40; ++i) pane->AddTask(g0, L"more", -1, 100 + i);
    Relayout();
    ASSERT_GT(pane->GetScrollRange(), 0);
    // Checked at both ends of the scroll range, because the group must follow its predecessor at
    // the usual spacing wherever the page stands. Pushing it to the bottom is for pages with room
    // to spare.
    for (UINT code : {SB_TOP, SB_BOTTOM}) {
        pane->SendMessage(WM_VSCROLL, MAKEWPARAM(code, 0), 0);
        EXPECT_EQ(pane->GetGroup(g0)->GetBodyRect().bottom + Metric(TasksMetric::GroupSpacing),
                  pane->GetGroup(g1)->GetRect().top)
            << code;
    }
}

// Scroll offsets and ranges count lines, not pixels; only the group rectangles move by pixels. The
// steps build on each other, each starting from the offset the last one left.
TEST_F(TasksPaneLayout, ScrollButtonsWheelAndPan) {
    Fill(10, 10);
    ASSERT_GT(pane->GetScrollRange(), 0);
    EXPECT_EQ(0, pane->GetScrollOffset());
    EXPECT_TRUE(pane->GetScrollUpRect().IsRectEmpty()) << "shown only when scrolled";
    EXPECT_FALSE(pane->GetScrollDownRect().IsRectEmpty());
    EXPECT_EQ(pane->GetScrollButtonHeight(), pane->GetScrollDownRect().Height());

    const int before = pane->GetGroup(0)->GetRect().top;
    // The wheel delta is a signed value in the high word, hence the cast through short. A negative
    // delta scrolls down, one line for each 120.
    pane->SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, (WORD)(short)-240), 0);
    EXPECT_EQ(2, pane->GetScrollOffset()) << "240 scrolls two lines";
    EXPECT_FALSE(pane->GetScrollUpRect().IsRectEmpty());
    // Once the page is scrolled, the up button's height plus one pixel is added at the top. With a
    // start of 12, lines of 16 and a button of 10, the group's top is 12 - 32 + 11 = -9.
    EXPECT_EQ(before - 2 * pane->GetLineHeight() + (pane->GetScrollButtonHeight() + 1),
              pane->GetGroup(0)->GetRect().top)
        << "the content starts under the up button";
    // Less than a full notch of 120 still moves a line, so the offset goes from 2 back to 1.
    pane->SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, (WORD)(short)100), 0);
    EXPECT_EQ(1, pane->GetScrollOffset()) << "100 scrolls one line";

    pane->SendMessage(WM_VSCROLL, MAKEWPARAM(SB_BOTTOM, 0), 0);
    const int last = pane->GetScrollOffset();
    EXPECT_EQ(pane->GetScrollRange() - pane->GetScrollPage() + 1, last);
    EXPECT_TRUE(pane->GetScrollDownRect().IsRectEmpty()) << "nothing further down";
    pane->SendMessage(WM_VSCROLL, MAKEWPARAM(SB_LINEDOWN, 0), 0);
    EXPECT_EQ(last, pane->GetScrollOffset());
    pane->SendMessage(WM_VSCROLL, MAKEWPARAM(SB_TOP, 0), 0);
    EXPECT_EQ(0, pane->GetScrollOffset());
    pane->SendMessage(WM_VSCROLL, MAKEWPARAM(SB_PAGEDOWN, 0), 0);
    EXPECT_EQ(pane->GetScrollPage(), pane->GetScrollOffset());
    // For thumb tracking the high word carries the position, which becomes the offset directly.
    pane->SendMessage(WM_VSCROLL, MAKEWPARAM(SB_THUMBTRACK, 3), 0);
    EXPECT_EQ(3, pane->GetScrollOffset());
    pane->SendMessage(WM_VSCROLL, MAKEWPARAM(9, 0), 0);
    EXPECT_EQ(3, pane->GetScrollOffset()) << "codes above 7 ignored";

    const int line = pane->GetLineHeight();
    CSize over(0, 0);
    // The second point lies two lines higher than the first. Dragging up scrolls the content down,
    // so the offset goes from 3 to 5.
    EXPECT_TRUE(pane->OnPanGesture(CPoint(0, 100), CPoint(0, 100 - 2 * line), over));
    EXPECT_EQ(5, pane->GetScrollOffset());
    EXPECT_FALSE(pane->OnPanGesture(CPoint(0, 100), CPoint(0, 100), over));
    pane->SendMessage(WM_VSCROLL, MAKEWPARAM(SB_TOP, 0), 0);
    // Dragging down at offset 0 cannot scroll. The pan still counts as handled, and its whole
    // distance of one line ends up in over.cy.
    EXPECT_TRUE(pane->OnPanGesture(CPoint(0, 100), CPoint(0, 100 + line), over));
    EXPECT_EQ(line, over.cy) << "at the top: the pan goes to the overpan";
}

TEST_F(TasksPaneLayout, ScrollBarInsteadOfButtons) {
    // Switched off before Fill, whose layout then makes room for the bar.
    pane->EnableScrollButtons(FALSE);
    Fill(10, 10);
    CScrollBar* bar = pane->GetScrollBarCtrl(SB_VERT);
    ASSERT_NE(nullptr, bar);
    EXPECT_TRUE(bar->IsWindowVisible());
    EXPECT_TRUE(pane->GetScrollDownRect().IsRectEmpty());
    CRect client;
    pane->GetClientRect(client);
    // The bar takes its width from the right side of the content, so groups and tasks end before
    // it.
    EXPECT_EQ(client.right - ::GetSystemMetrics(SM_CXHSCROLL), pane->GetContentRect().right);
    pane->SendMessage(WM_VSCROLL, MAKEWPARAM(SB_LINEDOWN, 0), 0);
    // The bar works in the same units as the pane: one line down is position 1, and its upper
    // limit is the pane's scroll range.
    EXPECT_EQ(1, bar->GetScrollPos());
    int low = 0;
    int high = 0;
    bar->GetScrollRange(&low, &high);
    EXPECT_EQ(pane->GetScrollRange(), high);
}

TEST_F(TasksPaneLayout, ShortContentNeverScrolls) {
    Fill(1, 2);
    EXPECT_EQ(0, pane->GetScrollRange());
    pane->SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, (WORD)(short)-120), 0);
    EXPECT_EQ(0, pane->GetScrollOffset());
    // Measuring returns the content's lower end. The offset is 0 here, so it can be compared
    // directly with the rectangles from the last real layout.
    const int extent = pane->LayoutTasks(TRUE);
    const CRuzaTasksPaneGroup* group = pane->GetGroup(0);
    EXPECT_EQ(group->GetBodyRect().bottom + Metric(TasksMetric::VertMargin), extent)
        << "measured from the client top, the margin below included";
}

TEST_F(TasksPaneLayout, CalcOnlyChangesNoRectangle) {
    Fill(2, 3);
    pane->SendMessage(WM_VSCROLL, MAKEWPARAM(SB_LINEDOWN, 0), 0);
    // Marker rectangles that a layout would not come up with. They must survive the measuring
    // pass, and the real pass at the end must replace the task's.
    pane->GetTask(1, 2)->SetRect(CRect(1, 2, 3, 4));
    pane->GetGroup(1)->SetRect(CRect(5, 6, 7, 8));
    pane->GetGroup(1)->SetBodyRect(CRect(9, 10, 11, 12));
    pane->LayoutTasks(TRUE);
    EXPECT_EQ(CRect(1, 2, 3, 4), pane->GetTask(1, 2)->GetRect());
    EXPECT_EQ(CRect(5, 6, 7, 8), pane->GetGroup(1)->GetRect());
    EXPECT_EQ(CRect(9, 10, 11, 12), pane->GetGroup(1)->GetBodyRect());
    pane->LayoutTasks(FALSE);
    EXPECT_NE(CRect(1, 2, 3, 4), pane->GetTask(1, 2)->GetRect());
}

TEST_F(TasksPaneLayout, PaintingDrawsTasksThroughTheLookInsideTheirRectangles) {
    const int g = pane->AddGroup(0, L"Caption");
    pane->AddTask(g, L"WWWWWW", -1, 50);
    Relayout();
    // The bitmap is made from the window's DC, not the memory DC, because a new memory DC holds a
    // monochrome bitmap and would pass that format on.
    CClientDC screen(pane);
    CDC dc;
    dc.CreateCompatibleDC(&screen);
    CRect client;
    pane->GetClientRect(client);
    CBitmap bitmap;
    bitmap.CreateCompatibleBitmap(&screen, client.Width(), client.Height());
    CBitmap* old = dc.SelectObject(&bitmap);
    // A colour laid down first, so that a background left unpainted is told from one that was
    // filled. The pixel checked is near the bottom, well below the only task.
    const COLORREF sentinel = RGB(1, 2, 3);
    dc.FillSolidRect(client, sentinel);
    pane->OnDrawTasks(&dc, client);
    const CRect task = pane->GetTask(g, 0)->GetRect();
    const COLORREF background = dc.GetPixel(client.left + 2, client.bottom - 2);
    EXPECT_NE(sentinel, background) << "the background is filled";
    // Counts pixels that differ from the task's top left corner, so the check needs no knowledge
    // of the look's colours.
    int ink = 0;
    for (int x = task.left; x < task.right; ++x)
        for (int y = task.top; y < task.bottom; ++y) ink += dc.GetPixel(x, y) != dc.GetPixel(task.left, task.top);
    EXPECT_GT(ink, 0) << "the task's text";
    // The bitmap is destroyed before the DC, and GDI does not delete a bitmap that is still
    // selected, so the old one goes back in first.
    dc.SelectObject(old);
}

TEST_F(TasksPaneLayout, ClickedTasksPostTheirCommandToTheOwner) {
    const int g = pane->AddGroup(0, L"G");
    pane->AddTask(g, L"go", -1, 0x4321);
    pane->AddLabel(g, L"label");
    pane->ClickTask(pane->GetTask(g, 0));
    // A click on a label posts nothing, which is why only one command shows up after the queue is
    // pumped.
    pane->ClickTask(pane->GetTask(g, 1));
    EXPECT_TRUE(frame.commands.empty()) << "posted, not sent";
    TasksLayoutPump();
    EXPECT_EQ((std::vector<UINT>{0x4321}), frame.commands);

    pane->ShowCommandMessageString(0x4321);
    // Asking for no command, (UINT)-1, reaches the frame as 0xE001 instead of being passed
    // through. Both strings are there without pumping, unlike the commands above.
    pane->ShowCommandMessageString((UINT)-1);
    EXPECT_EQ((std::vector<WPARAM>{0x4321, 0xE001}), frame.messageStrings);
}

TEST_F(TasksPaneLayout, DestroyingThePaneDropsItsGroupsAndPointers) {
    const int g = pane->AddGroup(0, L"G");
    pane->AddTask(g, L"go", -1, 1);
    // All three pointers lead to a group or task that goes away with the window, so each must be
    // null afterwards. The pane object is still alive and can be asked.
    pane->SetHotTask(pane->GetTask(g, 0));
    pane->SetFocusedGroup(pane->GetGroup(g));
    pane->SetAnimatedGroup(pane->GetGroup(g), 20);
    pane->DestroyWindow();
    EXPECT_EQ(0, pane->GetGroupCount());
    EXPECT_EQ(nullptr, pane->GetHotTask());
    EXPECT_EQ(nullptr, pane->GetFocusedGroup());
    EXPECT_EQ(nullptr, pane->GetAnimatedGroup());
}

TEST_F(TasksPaneLayout, HeldScrollButtonScrollsUntilTheCursorLeaves) {
    Fill(10, 10);
    ASSERT_FALSE(pane->GetScrollDownRect().IsRectEmpty());
    // A hot value of 1 is the down button, -1 the up button and 0 none. The timer message is sent
    // by hand, so no step has to wait for a real timer.
    struct Step {
        int hot;           // the hot scroll button
        bool onDown;       // the cursor over the down button, else in the content
        int offsetChange;
        int hotAfter;
    } steps[] = {
        {1, true, 1, 1},
        {1, true, 1, 1},
        {-1, true, 0, 0},  // the up button is not over the cursor
        {1, false, 0, 0},  // left the button: the timer stops
    };
    for (const Step& step : steps) {
        pane->SetHotScrollButton(step.hot);
        // Looked up anew in every step, after the scrolling done by the one before. SetCursorPos
        // takes screen coordinates, hence the conversion.
        CPoint point = step.onDown ? pane->GetScrollDownRect().CenterPoint() : pane->GetContentRect().CenterPoint();
        pane->ClientToScreen(&point);
        ::SetCursorPos(point.x, point.y);
        const int before = pane->GetScrollOffset();
        pane->SendMessage(WM_TIMER, CRuzaTasksPane::kScrollTimer, 0);
        EXPECT_EQ(before + step.offsetChange, pane->GetScrollOffset());
        EXPECT_EQ(step.hotAfter, pane->GetHotScrollButton());
    }
}

// Records the scroll buttons the pane asks the look to draw.
class TasksLayoutRecordingLook : public CRuzaVisualManager {
    // SetDefaultManager gets a runtime class, not an object, so the look must be creatable from
    // it.
    DECLARE_DYNCREATE(TasksLayoutRecordingLook)
public:
    struct Button {
        CRect rect;
        int glyph;
        BOOL hot;
    };
    // Static because the test never holds the look object itself and needs another way to reach
    // the record.
    static std::vector<Button> buttons;
    void OnDrawTasksPaneScrollButton(CDC*, CRect rect, int, int glyph, BOOL hot) override {
        buttons.push_back({rect, glyph, hot});
    }
};
IMPLEMENT_DYNCREATE(TasksLayoutRecordingLook, CRuzaVisualManager)
std::vector<TasksLayoutRecordingLook::Button> TasksLayoutRecordingLook::buttons;

TEST_F(TasksPaneLayout, ScrollButtonsAreDrawnOnlyWhereThePageCanScroll) {
    CRuzaVisualManager::SetDefaultManager(RUNTIME_CLASS(TasksLayoutRecordingLook));
    // A failed ASSERT returns from the test at once. The destructor still runs then, so the
    // recording look does not stay behind for later tests.
    struct LookBack {
        ~LookBack() { CRuzaVisualManager::SetDefaultManager(NULL); }
    } lookBack;
    Fill(10, 10);
    CClientDC dc(pane);
    CRect client;
    pane->GetClientRect(client);
    // Starts each drawing with an empty record and returns a copy, so the next call's clear does
    // not touch a result already taken.
    auto draw = [&] {
        TasksLayoutRecordingLook::buttons.clear();
        pane->OnDrawTasks(&dc, client);
        return TasksLayoutRecordingLook::buttons;
    };
    auto buttons = draw();
    ASSERT_EQ(1u, buttons.size()) << "at the top: the down button only";
    EXPECT_EQ(pane->GetScrollDownRect(), buttons[0].rect);
    EXPECT_EQ(0, buttons[0].glyph);
    EXPECT_FALSE(buttons[0].hot);

    pane->SendMessage(WM_VSCROLL, MAKEWPARAM(SB_LINEDOWN, 0), 0);
    // Marks the up button as hot. It is drawn first, with glyph 7, and the down button follows
    // with glyph 0, so only the first record may be hot.
    pane->SetHotScrollButton(-1);
    buttons = draw();
    ASSERT_EQ(2u, buttons.size());
    EXPECT_EQ(pane->GetScrollUpRect(), buttons[0].rect);
    EXPECT_EQ(7, buttons[0].glyph);
    EXPECT_TRUE(buttons[0].hot);
    EXPECT_FALSE(buttons[1].hot);

    pane->SendMessage(WM_VSCROLL, MAKEWPARAM(SB_BOTTOM, 0), 0);
    buttons = draw();
    ASSERT_EQ(1u, buttons.size()) << "at the end: the up button only";
    EXPECT_EQ(7, buttons[0].glyph);

    pane->EnableScrollButtons(FALSE);
    // Recalculates after the switch, so that the drawing below works with the new arrangement.
    pane->RecalcAndRedraw(FALSE);
    EXPECT_TRUE(draw().empty()) << "the scroll bar instead";
}

// Paints groups and tasks solid red on white and scroll buttons not at
// all: a look whose buttons are bare arrows.
class TasksLayoutInkLook : public CRuzaVisualManager {
    DECLARE_DYNCREATE(TasksLayoutInkLook)
public:
    void OnFillTasksPaneBackground(CDC* pDC, CRect rect) override { pDC->FillSolidRect(rect, RGB(255, 255, 255)); }
    void OnFillTasksGroupInterior(CDC* pDC, CRect rect, BOOL) override { pDC->FillSolidRect(rect, RGB(255, 0, 0)); }
    void OnDrawTasksPaneGroupCaption(CDC* pDC, CRuzaTasksPaneGroup* group, BOOL, BOOL, BOOL) override {
        // A group's own rectangle is its caption; the body is filled by the interior hook above.
        pDC->FillSolidRect(group->GetRect(), RGB(255, 0, 0));
    }
    void OnDrawTasksPaneTask(CDC* pDC, CRuzaTasksPaneTask* task, CImageList*, BOOL, BOOL) override {
        pDC->FillSolidRect(task->GetRect(), RGB(255, 0, 0));
    }
    void OnDrawTasksPaneScrollButton(CDC*, CRect, int, int, BOOL) override {}
};
IMPLEMENT_DYNCREATE(TasksLayoutInkLook, CRuzaVisualManager)

// Scrolled part way into a group, the content is drawn whole, under the
// scroll buttons too: the buttons, drawn after it, are what covers it (this
// look's buttons draw nothing, so it shows).
TEST_F(TasksPaneLayout, ContentScrolledUnderTheScrollButtonsIsDrawnBeforeThem) {
    CRuzaVisualManager::SetDefaultManager(RUNTIME_CLASS(TasksLayoutInkLook));
    struct LookBack {
        ~LookBack() { CRuzaVisualManager::SetDefaultManager(NULL); }
    } lookBack;
    Fill(10, 10);
    // Two lines down from the top leaves content beyond both ends, so both buttons have a
    // rectangle.
    pane->SendMessage(WM_VSCROLL, MAKEWPARAM(SB_LINEDOWN, 0), 0);
    pane->SendMessage(WM_VSCROLL, MAKEWPARAM(SB_LINEDOWN, 0), 0);
    const CRect up = pane->GetScrollUpRect(), down = pane->GetScrollDownRect();
    ASSERT_FALSE(up.IsRectEmpty());
    ASSERT_FALSE(down.IsRectEmpty());
    CClientDC dc(pane);
    CRect client;
    pane->GetClientRect(client);
    // Covers anything the window showed before, so each red pixel counted comes from the drawing
    // below.
    dc.FillSolidRect(client, RGB(1, 2, 3));
    pane->OnDrawTasks(&dc, client);
    // Looks at every third column to save on GetPixel calls. The counts are only compared with
    // zero, so the exact number does not matter.
    auto red = [&](int top, int bottom) {
        int count = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = client.left; x < client.right; x += 3) count += dc.GetPixel(x, y) == RGB(255, 0, 0);
        return count;
    };
    EXPECT_GT(red(up.top, up.bottom), 0) << "under the up button";
    EXPECT_GT(red(up.bottom, down.top - 1), 0) << "the content itself";
    // The background is the content rectangle moved up by the scrolled
    // lines; it does not reach down to the down button's bottom.
    EXPECT_LE(pane->filled.bottom, down.top);
}

TEST_F(TasksPaneLayout, PaneFontSetsTheLineHeight) {
    Fill(1, 1);
    const int small = pane->GetLineHeight();
    ASSERT_GT(small, 0);
    CFont big;
    LOGFONT lf = {};
    // A negative height asks for a character height, without the internal leading. For a line
    // height of 16 this is -48.
    lf.lfHeight = -3 * small;
    wcscpy(lf.lfFaceName, L"Sans");
    ASSERT_TRUE(big.CreateFontIndirect(&lf));
    pane->SendMessage(WM_SETFONT, (WPARAM)big.GetSafeHandle(), TRUE);
    // The pane answers with the very handle it was given, not with the bold font it derives from
    // it.
    EXPECT_EQ((LRESULT)big.GetSafeHandle(), pane->SendMessage(WM_GETFONT));
    // The font is asked for at three times the size but checked against two, which leaves room for
    // differences in font metrics.
    EXPECT_GT(pane->GetLineHeight(), 2 * small) << "the bold font made from the pane's";
    // A null font brings back the default and its line height. It also makes the pane let go of
    // the big font before that is destroyed at the end of the test.
    pane->SendMessage(WM_SETFONT, 0, TRUE);
    EXPECT_EQ(small, pane->GetLineHeight());
}

TEST_F(TasksPaneLayout, WindowTextShowsThePageNameUntilThereAreMorePages) {
    // The page took its name from the caption at creation and keeps it: changing the caption does
    // not rename the page.
    pane->SetCaption(L"Renamed");
    CString text;
    pane->GetWindowText(text);
    EXPECT_STREQ(L"Tasks", (LPCTSTR)text) << "one page: its name";
    EXPECT_STREQ(L"Renamed", (LPCTSTR)pane->GetCaption()) << "the window text does not replace the caption";
    // With a second page the window text turns to the caption, even though the active page is the
    // one named Second.
    pane->SetActivePage(pane->AddPage(L"Second"));
    pane->GetWindowText(text);
    EXPECT_STREQ(L"Renamed", (LPCTSTR)text);
    // Writing goes to the caption, whatever reading the window text would return.
    pane->SetWindowText(L"From outside");
    EXPECT_STREQ(L"From outside", (LPCTSTR)pane->GetCaption());
}
