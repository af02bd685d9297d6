// The tasks pane under the mouse: hot tracking with the hand cursor, task
// clicks, caption clicks collapsing a group with the animation on the test
// clock.
#include "ui/foundation/RuzaSystemData.h"
#include "ui/panes/RuzaTasksPane.h"
#include "ui/panes/RuzaTasksPaneGroup.h"
#include "ui/panes/RuzaTasksPaneTask.h"

#include "afx/afx.h"
#include "controls/commctrl.h"
#include "controls/controls.h"
#include "ole/oleacc.h"
#include "user/input.h"
#include "user/timers.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Handles what is queued and returns when nothing is left, without waiting. Commands are posted,
// not sent, so the tests must call this before they look at the commands the frame received.
void TasksMousePump() {
    MSG msg;
    while (::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
        ::TranslateMessage(&msg);
        ::DispatchMessage(&msg);
    }
}

class TasksMouseFrame : public CFrameWnd {
public:
    std::vector<UINT> commands;
    std::vector<WPARAM> messageStrings;

protected:
    // The MFC default deletes the frame object here. This frame is a member of the fixture, so
    // that delete must not happen.
    void PostNcDestroy() override {}
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_COMMAND) commands.push_back(LOWORD(wParam));
        if (message == WM_SETMESSAGESTRING) {
            messageStrings.push_back(wParam);
            // The prompt is recorded and goes no further, while a WM_COMMAND is recorded and still
            // passed on to the base class.
            return 0;
        }
        return CFrameWnd::WindowProc(message, wParam, lParam);
    }
};

// Records the animation's end and the paints of the tasks.
class TasksMousePane : public CRuzaTasksPane {
public:
    int finished = 0;
    int paints = 0;
    void OnAnimationFinished(CRuzaTasksPaneGroup*) override { ++finished; }
    void OnDrawTasks(CDC* pDC, CRect rect) override {
        ++paints;
        // The base class still draws, so counting the paints does not change what the pane does.
        CRuzaTasksPane::OnDrawTasks(pDC, rect);
    }
};

// A window task that records the commands it is sent.
class TasksMouseChild : public CWnd {
public:
    std::vector<std::pair<WPARAM, LPARAM>> commands;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_COMMAND) commands.emplace_back(wParam, lParam);
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

// A point 4 pixels in from the left edge at half the height, packed as a mouse message carries it.
// It serves tasks and captions alike and is in the pane's client coordinates.
LPARAM TasksMouseAt(const CRect& rect) { return MAKELPARAM(rect.left + 4, rect.CenterPoint().y); }

}  // namespace

class TasksPaneMouse : public ::testing::Test {
protected:
    void SetUp() override {
        InitCommonControls();
        ASSERT_TRUE(TavRegisterControlClasses());
        // From here on time moves through TavAdvanceClock, so a roll can't run ahead on its own
        // between two checks.
        TavSetManualClock(TRUE, 5000000);
        ASSERT_TRUE(frame.CreateEx(0, AfxRegisterWndClass(0), L"frame", WS_POPUP | WS_VISIBLE, 0, 0, 400, 600,
                                   nullptr, nullptr));
        pane = std::make_unique<TasksMousePane>();
        ASSERT_TRUE(pane->CreateWithRect(L"Tasks", &frame, CRect(0, 0, 220, 500), FALSE, 0x7901,
                                         WS_CHILD | WS_VISIBLE | CBRS_LEFT));
        // No page is added here, yet page 0 takes the group, so creating the window must have made
        // that page; a pane without a window starts with none. The tests rely on the order below:
        // 0 is the command, 1 the label, 2 the disabled task, and 3 to 8 are the "More" tasks with
        // commands 510 to 515.
        group = pane->AddGroup(0, L"Group");
        pane->AddTask(group, L"Command", -1, 501);
        pane->AddLabel(group, L"Label");
        pane->AddTask(group, L"Disabled", -1, 503);
        pane->GetTask(group, 2)->SetEnabled(FALSE);
        for (int i = 0; i < 6; ++i) pane->AddTask(group, L"More", -1, 510 + (UINT)i);
        // The layout gives the tasks and groups their rectangles. The tests aim their clicks at
        // these, so this must come after the last task is added.
        pane->RecalcAndRedraw(FALSE);
        TasksMousePump();
    }
    void TearDown() override {
        // A test may already have destroyed the pane's window, so the handle is checked first. The
        // pane goes before the frame, which is its parent.
        if (pane != nullptr && pane->GetSafeHwnd() != NULL) pane->DestroyWindow();
        pane.reset();
        frame.DestroyWindow();
        TasksMousePump();
        // The input state and the clock are shared by the whole process and would otherwise leak
        // into the next test.
        TavResetInput();
        TavSetManualClock(FALSE);
    }
    // Reads the rectangle anew on each call, because collapsing a group or laying out again can
    // move the tasks.
    CRect TaskRect(int task) { return pane->GetTask(group, task)->GetRect(); }

    TasksMouseFrame frame;
    std::unique_ptr<TasksMousePane> pane;
    int group = -1;
};

TEST_F(TasksPaneMouse, HotTrackingHandCursorAndClicks) {
    struct Case {
        const char* name;
        int task;
        bool hot, posts;
    } cases[] = {
        {"command", 0, true, true},
        {"label", 1, false, false},  // labels are not hit
        {"disabled", 2, false, false},
    };
    for (const Case& c : cases) {
        frame.commands.clear();
        frame.messageStrings.clear();
        const LPARAM at = TasksMouseAt(TaskRect(c.task));
        pane->SendMessage(WM_MOUSEMOVE, 0, at);
        EXPECT_EQ(c.hot ? pane->GetTask(group, c.task) : nullptr, pane->GetHotTask()) << c.name;
        // WM_SETCURSOR carries no position, so the real cursor has to stand on the task as well,
        // in screen coordinates. The arrow set next makes sure that a hand found later was set by
        // the pane and is not left over from the case before.
        CPoint screen(GET_X_LPARAM(at), GET_Y_LPARAM(at));
        pane->ClientToScreen(&screen);
        ::SetCursorPos(screen.x, screen.y);
        ::SetCursor(::LoadCursor(NULL, IDC_ARROW));
        pane->SendMessage(WM_SETCURSOR, (WPARAM)pane->GetSafeHwnd(), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
        EXPECT_EQ(c.hot, ::GetCursor() == GetGlobalData().GetHandCursor()) << c.name;
        // Just the first case has a command prompt to check; the other two never become hot.
        if (c.task == 0) {
            ASSERT_FALSE(frame.messageStrings.empty()) << c.name;
            EXPECT_EQ(501u, frame.messageStrings.back()) << "the command's prompt";
        }
        pane->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, at);
        pane->SendMessage(WM_LBUTTONUP, 0, at);
        // Also needed for the cases that post nothing: an unwanted command would still be waiting
        // in the queue and go unseen.
        TasksMousePump();
        EXPECT_EQ(c.posts ? std::vector<UINT>{501} : std::vector<UINT>{}, frame.commands) << c.name;
        EXPECT_EQ(nullptr, pane->GetPressedTask()) << c.name;
        // Leaving clears the hot task and restores the idle prompt.
        pane->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(200, 495));
        EXPECT_EQ(nullptr, pane->GetHotTask()) << c.name;
    }
    // A release away from the pressed task sends nothing.
    frame.commands.clear();
    pane->SendMessage(WM_MOUSEMOVE, 0, TasksMouseAt(TaskRect(0)));
    pane->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, TasksMouseAt(TaskRect(0)));
    // The button is still down while the mouse moves to task 3, which is enabled. Neither the
    // pressed task's command 501 nor 510 of the task under the release may arrive.
    pane->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, TasksMouseAt(TaskRect(3)));
    pane->SendMessage(WM_LBUTTONUP, 0, TasksMouseAt(TaskRect(3)));
    TasksMousePump();
    EXPECT_TRUE(frame.commands.empty());
}

TEST_F(TasksPaneMouse, ACaptionClickCollapsesTheGroupWithTheAnimation) {
    CRuzaTasksPaneGroup* g = pane->GetGroup(group);
    // Taken while the group is open, as the measure for the start of the roll and for the body
    // after it is expanded again.
    const int bodyHeight = g->GetBodyRect().Height();
    ASSERT_GT(bodyHeight, 0);
    // Worked out once and used for both clicks: the caption stays where it is while the body below
    // it rolls up.
    const LPARAM caption = TasksMouseAt(g->GetRect());
    pane->SendMessage(WM_MOUSEMOVE, 0, caption);
    EXPECT_EQ(g, pane->GetHotGroup());
    pane->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, caption);
    // The press already moves the focus, but the group collapses on the release.
    EXPECT_EQ(g, pane->GetFocusedGroup());
    pane->SendMessage(WM_LBUTTONUP, 0, caption);
    // The group counts as collapsed from the moment of the click, although its body is still
    // rolling up. Code that needs the visible state has to look at the animated group too.
    EXPECT_TRUE(g->IsCollapsed());
    EXPECT_EQ(g, pane->GetAnimatedGroup());
    EXPECT_EQ(bodyHeight, pane->GetAnimationHeight()) << "the roll starts at the full body";
    // The test clock drives the roll: the height only shrinks, then ends.
    int last = pane->GetAnimationHeight();
    // The limit of 100 ticks turns a roll that never ends into a failed check instead of a hanging
    // test.
    for (int tick = 0; tick < 100 && pane->GetAnimatedGroup() != nullptr; ++tick) {
        TavAdvanceClock(30);
        pane->SendMessage(WM_TIMER, CRuzaTasksPane::kAnimationTimer);
        // Asked again because this very tick may have ended the roll, after which there is no
        // height left to compare.
        if (pane->GetAnimatedGroup() != nullptr) {
            EXPECT_LT(pane->GetAnimationHeight(), last);
            last = pane->GetAnimationHeight();
        }
    }
    EXPECT_EQ(nullptr, pane->GetAnimatedGroup());
    EXPECT_TRUE(g->GetBodyRect().IsRectEmpty()) << "collapsed";
    // The tick that ends the roll clears the animated group but does not report it; one more is
    // needed before OnAnimationFinished is called.
    pane->SendMessage(WM_TIMER, CRuzaTasksPane::kAnimationTimer);
    EXPECT_EQ(1, pane->finished) << "the timer's next tick reports the end";
    // Without animation a second click expands at once.
    pane->EnableAnimation(FALSE);
    pane->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, caption);
    pane->SendMessage(WM_LBUTTONUP, 0, caption);
    EXPECT_FALSE(g->IsCollapsed());
    EXPECT_EQ(nullptr, pane->GetAnimatedGroup());
    // The body is back at its full height right after the release, with no tick in between.
    EXPECT_EQ(bodyHeight, g->GetBodyRect().Height());
}

// A remote session sends every frame of a roll over the wire: a pane made
// there, or one laid out again once the session turned remote, collapses
// and expands its groups at once.
TEST_F(TasksPaneMouse, InARemoteSessionGroupsCollapseAtOnce) {
    struct RemoteSession {
        // Member initializers run before the constructor body, so this keeps the old value. The
        // destructor puts it back even when an ASSERT leaves the test early.
        BOOL was = GetGlobalData().isRemoteSession;
        RemoteSession() { GetGlobalData().isRemoteSession = TRUE; }
        ~RemoteSession() { GetGlobalData().isRemoteSession = was; }
    } remote;
    TasksMousePane made;
    ASSERT_TRUE(made.CreateWithRect(L"Remote", &frame, CRect(220, 0, 400, 500), FALSE, 0x7902,
                                    WS_CHILD | WS_VISIBLE | CBRS_LEFT));
    const int mine = made.AddGroup(0, L"Mine");
    made.AddTask(mine, L"Task", -1, 601);
    made.RecalcAndRedraw(FALSE);
    pane->RecalcAndRedraw(FALSE);  // the older pane lays out in the session
    // The casts give both panes one type, so that a single loop can check the pane made in the
    // session and the one made before it.
    for (CRuzaTasksPane* each : {(CRuzaTasksPane*)&made, (CRuzaTasksPane*)pane.get()}) {
        CRuzaTasksPaneGroup* g = each->GetGroup(each == &made ? mine : group);
        each->ToggleGroup(g);
        EXPECT_TRUE(g->IsCollapsed());
        EXPECT_EQ(nullptr, each->GetAnimatedGroup());
        EXPECT_TRUE(g->GetBodyRect().IsRectEmpty()) << "collapsed without a roll";
    }
    // The window goes before the object does and while its parent frame still exists.
    made.DestroyWindow();
}

TEST_F(TasksPaneMouse, GroupsRemovedOrThePaneDestroyedMidAnimation) {
    CRuzaTasksPaneGroup* g = pane->GetGroup(group);
    pane->ToggleGroup(g);
    ASSERT_EQ(g, pane->GetAnimatedGroup());
    // Makes the group hot as well as animated, so its removal has two pointers to clear.
    pane->SendMessage(WM_MOUSEMOVE, 0, TasksMouseAt(g->GetRect()));
    // After this g points to a removed group and must not be used again.
    ASSERT_TRUE(pane->RemoveGroup(group));
    EXPECT_EQ(nullptr, pane->GetAnimatedGroup());
    EXPECT_EQ(nullptr, pane->GetHotGroup());
    TavAdvanceClock(30);
    // A tick that arrives after the group is gone must cope without it, and it still reports the
    // end of the roll once.
    pane->SendMessage(WM_TIMER, CRuzaTasksPane::kAnimationTimer);
    EXPECT_EQ(1, pane->finished);
    // A second group rolling while its pane goes.
    const int other = pane->AddGroup(0, L"Other");
    pane->AddTask(other, L"Task", -1, 600);
    pane->RecalcAndRedraw(FALSE);
    pane->ToggleGroup(pane->GetGroup(other));
    ASSERT_NE(nullptr, pane->GetAnimatedGroup());
    // Destroys the window but not the pane object, so its state can still be read below. Moving
    // the clock on and pumping gives any timer left behind the chance to fire.
    pane->DestroyWindow();
    TavAdvanceClock(60);
    TasksMousePump();
    EXPECT_EQ(nullptr, pane->GetAnimatedGroup());
}

TEST_F(TasksPaneMouse, TheKeyboardWalksTasksAndCaptions) {
    // Replaces the fixture's group with three that hold the special cases of the walk: a disabled
    // task, a separator, a label, a group without a caption text and a collapsed group.
    pane->RemoveAllGroups();
    const int a = pane->AddGroup(0, L"A");
    pane->AddTask(a, L"a1", -1, 701);
    pane->AddTask(a, L"a2", -1, 702);
    pane->GetTask(a, 1)->SetEnabled(FALSE);
    pane->AddSeparator(a);
    pane->AddLabel(a, L"a3");
    const int u = pane->AddGroup(0, L"");
    pane->AddTask(u, L"u1", -1, 711);
    const int b = pane->AddGroup(0, L"B");
    pane->AddTask(b, L"b1", -1, 721);
    // While B is collapsed, b1 is no stop in the walk. That makes [B] the last item until VK_ADD
    // opens the group.
    pane->GetGroup(b)->SetCollapsed(TRUE);
    pane->RecalcAndRedraw(FALSE);
    // Puts the focus into one text: a task by its name, a caption in brackets, and "-" for
    // neither.
    auto focus = [&]() -> CString {
        if (pane->GetFocusedTask() != nullptr) return pane->GetFocusedTask()->GetName();
        if (pane->GetFocusedGroup() != nullptr) return L"[" + pane->GetFocusedGroup()->GetName() + L"]";
        return L"-";
    };
    // Tab and Down take the same path: [A], a1, a3, u1, [B]. The disabled a2, the separator and
    // the caption of the unnamed group are passed over, while the label a3 is a stop although the
    // mouse doesn't hit labels. At either end the key counts as handled but the focus stays. Left
    // on a collapsed group is not handled, so the key remains free for others.
    struct Step {
        UINT key;
        bool shift;
        bool handled;
        const wchar_t* want;
    } steps[] = {
        {VK_TAB, false, true, L"[A]"},   {VK_DOWN, false, true, L"a1"},  {VK_TAB, false, true, L"a3"},
        {VK_TAB, false, true, L"u1"},    {VK_DOWN, false, true, L"[B]"}, {VK_TAB, false, true, L"[B]"},  // no wrap
        {VK_LEFT, false, false, L"[B]"},  // already collapsed
        {VK_ADD, false, true, L"[B]"},   {VK_DOWN, false, true, L"b1"},  {VK_UP, false, true, L"[B]"},
        {VK_SUBTRACT, false, true, L"[B]"}, {VK_TAB, true, true, L"u1"},  {VK_UP, false, true, L"a3"},
        {VK_UP, false, true, L"a1"},     {VK_TAB, true, true, L"[A]"},   {VK_UP, false, true, L"[A]"},
        {VK_F5, false, false, L"[A]"},
    };
    for (const Step& s : steps) {
        // Shift is read from the keyboard state, not passed along with the key. It is released
        // after the step so that the next one starts without it.
        if (s.shift) TavKeyInput(VK_SHIFT, TRUE);
        EXPECT_EQ(s.handled, pane->ProcessNavigationKey(s.key) != FALSE) << s.key;
        if (s.shift) TavKeyInput(VK_SHIFT, FALSE);
        EXPECT_EQ(CString(s.want), focus()) << s.key << " to " << CStringA(s.want).GetString();
    }
    EXPECT_TRUE(pane->GetGroup(b)->IsCollapsed()) << "minus collapsed it again";
    // Enter toggles a caption at once and clicks a task.
    EXPECT_TRUE(pane->ProcessNavigationKey(VK_RETURN));
    EXPECT_TRUE(pane->GetGroup(a)->IsCollapsed());
    // Animation is still enabled in this test, so it is the keyboard toggle itself that goes
    // without a roll.
    EXPECT_EQ(nullptr, pane->GetAnimatedGroup());
    // Opens A again. Otherwise its tasks would be hidden and Down would move on to another group
    // instead of a1.
    pane->ProcessNavigationKey(VK_RETURN);
    pane->ProcessNavigationKey(VK_DOWN);
    frame.commands.clear();
    EXPECT_TRUE(pane->ProcessNavigationKey(VK_RETURN));
    TasksMousePump();
    EXPECT_EQ(std::vector<UINT>{701}, frame.commands);
    // The key reaches the walk through the message filter; double clicks
    // inside the pane are eaten.
    MSG msg = {pane->GetSafeHwnd(), WM_KEYDOWN, VK_DOWN, 0, 0, {0, 0}};
    // The focus was on a1, so Down skips the disabled a2 and the separator and stops at a3.
    EXPECT_TRUE(pane->PreTranslateMessage(&msg));
    EXPECT_EQ(CString(L"a3"), focus());
    MSG dbl = {pane->GetSafeHwnd(), WM_LBUTTONDBLCLK, 0, MAKELPARAM(20, 20), 0, {0, 0}};
    EXPECT_TRUE(pane->PreTranslateMessage(&dbl));
    // A click on empty space focuses the first item.
    pane->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(100, 495));
    pane->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(100, 495));
    EXPECT_EQ(CString(L"[A]"), focus());
}

// ---------------------------------------------------------------- accessibility

// The focus events: a hover once per new hot item, a press, the focus
// item; the records served for the hover and the focus children, and the
// same answers through the window's accessible object.
TEST_F(TasksPaneMouse, AccessibilityServesTheHoverAndTheFocusItemAndRaisesTheirEvents) {
    CRuzaSystemData& sys = GetGlobalData();
    // The setting is global, so its old value is kept and put back at the end of the test.
    const BOOL support = sys.accessibilitySupport;
    sys.accessibilitySupport = TRUE;
    // Counts the focus events raised for the pane's client area with the given child ID. Checking
    // the window and object as well keeps events of other windows out of the count.
    auto events = [&](LONG child) {
        int n = 0;
        for (const TAVWINEVENT& e : TavGetWinEvents())
            n += e.event == EVENT_OBJECT_FOCUS && e.hwnd == pane->GetSafeHwnd() && e.idObject == OBJID_CLIENT &&
                         e.idChild == child
                     ? 1
                     : 0;
        return n;
    };
    // The real cursor is moved too, because the hover record is built from what lies under the
    // cursor when it is asked for, not from the last mouse message.
    auto hoverAt = [&](LPARAM at) {
        CPoint screen(GET_X_LPARAM(at), GET_Y_LPARAM(at));
        pane->ClientToScreen(&screen);
        ::SetCursorPos(screen.x, screen.y);
        pane->SendMessage(WM_MOUSEMOVE, 0, at);
    };
    TavClearWinEvents();
    const LPARAM onTask = TasksMouseAt(TaskRect(0));
    hoverAt(onTask);
    EXPECT_EQ(1, events(CRuzaTasksPane::kAccHoverChild)) << "the new hot task is announced";
    ASSERT_TRUE(pane->UpdateAccChildData(CRuzaTasksPane::kAccHoverChild));
    // A reference, not a copy: the checks further down see what the latest UpdateAccChildData call
    // wrote.
    const CRuzaAccessibilityData& data = pane->GetAccData();
    EXPECT_EQ(CString(L"Command"), data.m_strAccName);
    EXPECT_EQ(ROLE_SYSTEM_LINK, data.m_nAccRole);
    EXPECT_EQ((DWORD)(STATE_SYSTEM_FOCUSED | STATE_SYSTEM_HOTTRACKED),
              data.m_dwAccState & (STATE_SYSTEM_FOCUSED | STATE_SYSTEM_HOTTRACKED));
    // The task's rectangle is in client coordinates, but the record reports its location on the
    // screen.
    CRect screenTask = TaskRect(0);
    pane->ClientToScreen(screenTask);
    EXPECT_EQ(screenTask, data.m_rectAccLocation);

    // The press raises the hover event; the task becomes the focus item,
    // which is announced and stops the hover being served.
    TavClearWinEvents();
    pane->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, onTask);
    EXPECT_EQ(1, events(CRuzaTasksPane::kAccHoverChild)) << "the press";
    EXPECT_EQ(1, events(CRuzaTasksPane::kAccFocusChild)) << "the focus item";
    EXPECT_TRUE(pane->IsHoverAnnounced());
    TavClearWinEvents();
    pane->NotifyAccFocus(TRUE);
    EXPECT_EQ(0, events(CRuzaTasksPane::kAccHoverChild)) << "after the focus item, no hover until a new hot item";
    pane->SendMessage(WM_LBUTTONUP, 0, onTask);
    TasksMousePump();
    ASSERT_TRUE(pane->UpdateAccChildData(CRuzaTasksPane::kAccFocusChild));
    EXPECT_EQ(CString(L"Command"), data.m_strAccName);
    // The cursor is still on the task, yet the record for the focus child leaves out the hot state
    // that the hover record had.
    EXPECT_EQ(STATE_SYSTEM_FOCUSED, data.m_dwAccState & (STATE_SYSTEM_FOCUSED | STATE_SYSTEM_HOTTRACKED));

    // Through the accessible object of the window.
    IAccessible* acc = nullptr;
    ASSERT_EQ(S_OK, ::AccessibleObjectFromWindow(pane->GetSafeHwnd(), (DWORD)OBJID_CLIENT, IID_IAccessible,
                                                 (void**)&acc));
    ASSERT_NE(nullptr, acc);
    VARIANT child;
    child.vt = VT_I4;
    // Asks for the focus child by its number, so the window's object has to fill the same record
    // as the direct calls above.
    child.lVal = CRuzaTasksPane::kAccFocusChild;
    BSTR name = nullptr;
    ASSERT_EQ(S_OK, acc->get_accName(child, &name));
    EXPECT_EQ(CString(L"Command"), CString(name));
    ::SysFreeString(name);
    acc->Release();

    // A caption as the focus item; a disabled task's state; the page
    // when nothing lies under the cursor; other children change nothing.
    pane->SetFocusedItem(nullptr, pane->GetGroup(group));
    ASSERT_TRUE(pane->UpdateAccChildData(CRuzaTasksPane::kAccFocusChild));
    EXPECT_EQ(CString(L"Group"), data.m_strAccName);
    EXPECT_EQ(ROLE_SYSTEM_OUTLINEBUTTON, data.m_nAccRole);
    EXPECT_NE(0u, data.m_dwAccState & STATE_SYSTEM_EXPANDED);
    // A separate record, so that the pane's own one stays as it was.
    CRuzaAccessibilityData disabled;
    pane->GetTask(group, 2)->SetACCData(pane.get(), disabled);
    EXPECT_NE(0u, disabled.m_dwAccState & STATE_SYSTEM_UNAVAILABLE);
    EXPECT_EQ(0u, disabled.m_dwAccState & STATE_SYSTEM_FOCUSABLE);
    hoverAt(MAKELPARAM(200, 495));
    pane->OnHighlightGroup(pane->GetGroup(group));  // the hover is served again
    ASSERT_TRUE(pane->UpdateAccChildData(CRuzaTasksPane::kAccHoverChild));
    EXPECT_EQ(ROLE_SYSTEM_PAGETAB, data.m_nAccRole) << "nothing under the cursor: the page";
    EXPECT_EQ(CString(L"Tasks"), data.m_strAccName);
    EXPECT_EQ((DWORD)STATE_SYSTEM_DEFAULT, data.m_dwAccState) << "the page's state";
    CRect content = pane->GetContentRect();
    pane->ClientToScreen(content);
    EXPECT_EQ(content, data.m_rectAccLocation);
    // Child 3 is neither the hover nor the focus child: the call succeeds but leaves the page's
    // record from before in place.
    EXPECT_TRUE(pane->UpdateAccChildData(3));
    EXPECT_EQ(ROLE_SYSTEM_PAGETAB, data.m_nAccRole);

    // A task found by its indexes; none without.
    TavClearWinEvents();
    // Of the three calls just this one names an existing task. Index 99 and group -1 find none and
    // must raise nothing, which leaves one event in all, raised for the window itself.
    pane->NotifyAccTaskFocus(group, 0);
    pane->NotifyAccTaskFocus(group, 99);
    pane->NotifyAccTaskFocus(-1, 0);
    EXPECT_EQ(1, events(CHILDID_SELF));
    // With the support off nothing is raised.
    sys.accessibilitySupport = FALSE;
    // The same move, press and release as before, now with an empty event list that must stay
    // empty.
    TavClearWinEvents();
    hoverAt(onTask);
    pane->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, onTask);
    pane->SendMessage(WM_LBUTTONUP, 0, onTask);
    TasksMousePump();
    EXPECT_TRUE(TavGetWinEvents().empty());
    sys.accessibilitySupport = support;
}

// ---------------------------------------------------------------- focus, OK and Cancel

TEST_F(TasksPaneMouse, TheFocusItemIsRedrawnAsThePaneGainsAndLosesTheFocus) {
    struct Case {
        const char* name;
        bool item;
        UINT message;
    } cases[] = {{"gain", true, WM_SETFOCUS}, {"loss", true, WM_KILLFOCUS}, {"no item", false, WM_SETFOCUS}};
    for (const Case& c : cases) {
        // Both arguments null leave the pane without a focus item, and then gaining the focus has
        // nothing to redraw.
        pane->SetFocusedItem(c.item ? pane->GetTask(group, 0) : nullptr, nullptr);
        if (!c.item) pane->SetFocusedItem(nullptr, nullptr);
        // Paints what is pending and then drops anything left over, so that a later paint can only
        // come from the focus message.
        pane->UpdateWindow();
        pane->ValidateRect(nullptr);
        const int before = pane->paints;
        pane->SendMessage(c.message, (WPARAM)frame.GetSafeHwnd());
        // Nothing is pumped in between, so the redraw has to happen inside the message itself and
        // not wait for a later WM_PAINT.
        EXPECT_EQ(c.item, pane->paints > before) << c.name;
    }
}

TEST_F(TasksPaneMouse, OKAndCancelGoToTheChildHoldingTheFocusAndCancelGivesTheFocusBack) {
    TasksMouseChild child;
    ASSERT_TRUE(child.CreateEx(0, AfxRegisterWndClass(0), L"child", WS_CHILD | WS_VISIBLE | WS_TABSTOP,
                               CRect(0, 0, 100, 24), pane.get(), 0x7911));
    // A child of the child: the focus goes here, so the pane has to climb from the focus window up
    // to its own direct child to find the receiver.
    TasksMouseChild inner;
    ASSERT_TRUE(inner.CreateEx(0, AfxRegisterWndClass(0), L"inner", WS_CHILD | WS_VISIBLE, CRect(0, 0, 20, 20), &child,
                               0x7912));
    pane->AddWindow(group, child.GetSafeHwnd(), 24);
    pane->RecalcAndRedraw(FALSE);
    inner.SetFocus();
    ASSERT_EQ(inner.GetSafeHwnd(), ::GetFocus());
    // A value the test can recognise, to show that the lParam reaches the child unchanged.
    const LPARAM from = (LPARAM)0x1234;
    pane->SendMessage(WM_COMMAND, IDOK, from);
    ASSERT_EQ(1u, child.commands.size()) << "the pane's direct child holding the focus";
    EXPECT_EQ((WPARAM)IDOK, child.commands[0].first);
    EXPECT_EQ(from, child.commands[0].second);
    EXPECT_TRUE(inner.commands.empty());
    EXPECT_EQ(inner.GetSafeHwnd(), ::GetFocus()) << "OK leaves the focus";
    // The child must get Cancel before the focus moves away, since the focus is what tells the
    // pane where to send it.
    pane->SendMessage(WM_COMMAND, IDCANCEL, from);
    ASSERT_EQ(2u, child.commands.size());
    EXPECT_EQ((WPARAM)IDCANCEL, child.commands[1].first);
    EXPECT_EQ(frame.GetSafeHwnd(), ::GetFocus()) << "Cancel gives the focus to the frame";
    // The focus outside the pane: nothing is sent.
    pane->SendMessage(WM_COMMAND, IDOK, from);
    // Cancel has moved the focus to the frame, so this OK finds no child of the pane holding it
    // and the count stays at 2.
    EXPECT_EQ(2u, child.commands.size());
    // The task goes before its window does, so the pane is not left with a task for a destroyed
    // window.
    pane->RemoveAllGroups();
    child.DestroyWindow();
}
