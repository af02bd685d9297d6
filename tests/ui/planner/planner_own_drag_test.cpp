// The planner control's own drag through real input and the platform's drag
// loop: moves and copies within the control, Ctrl switching on the way, a
// drop on its own start, read-only, refusals at each question, Escape, the
// drag box of a plain click, and the drop source's cursors.
#include "PlannerSeries.h"
#include "PlannerTestCtrl.h"
#include "PlannerTestSupport.h"

#include "afx/wnd.h"
#include "ole/dragdrop.h"
#include "gdi/wingdi.h"
#include "ui/controls/RuzaCalendar.h"
#include "ui/grid/RuzaVariantHelpers.h"
#include "ui/planner/RuzaAppointment.h"
#include "ui/planner/RuzaAppointmentBaseStorage.h"
#include "ui/planner/RuzaPlannerDropSource.h"
#include "ui/controls/RuzaPlannerDropTarget.h"
#include "ui/planner/RuzaPlannerTime.h"
#include "ui/planner/RuzaRecurrenceRuleDaily.h"
#include "user/cursor.h"
#include "user/input.h"
#include "user/timers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

namespace {
using PlannerOwnDragOwner = PlannerNoticeOwner;

// What the owner is told during an own drag and its drop.
struct PlannerDropQuestion {
    const char* name;
    UINT message;
    int wParam;  // -1: any
};
// Made when asked: the messages are registered at start-up.
std::vector<PlannerDropQuestion> PlannerDropQuestions() {
    return {
        {"drop operation", RUZA_PLANNER_BEGIN_CHANGE_OPERATION, CRuzaPlannerManagerCtrl::ChangeDrop},
        {"before update", RUZA_PLANNER_BEFORE_UPDATE_APPOINTMENT, -1},
        {"update", RUZA_PLANNER_UPDATE_APPOINTMENT, -1},
        {"drop", RUZA_PLANNER_DROP_APPOINTMENTS, -1},
        {"drag", RUZA_PLANNER_DRAG_APPOINTMENTS, -1},
        {"end of the drop", RUZA_PLANNER_END_CHANGE_OPERATION, CRuzaPlannerManagerCtrl::ChangeDrop},
    };
}

void PlannerOwnDragPump() {
    MSG msg;
    while (::PeekMessage(&msg, NULL, 0, 0, PM_REMOVE)) {
        ::TranslateMessage(&msg);
        ::DispatchMessage(&msg);
    }
}

// A calendar in a window of its own beside the control, showing May 2024,
// attached to the control while it lives.
struct PlannerOwnDragCalendar {
    CRuzaPlannerManagerCtrl& ctrl;
    PlannerNoticeOwner window;
    CRuzaCalendar calendar;
    explicit PlannerOwnDragCalendar(CRuzaPlannerManagerCtrl& planner) : ctrl(planner) {
        EXPECT_TRUE(window.CreateEx(0, AfxRegisterWndClass(0), _T("calendar owner"), WS_POPUP | WS_VISIBLE, 800, 0,
                                    300, 300, nullptr, nullptr));
        EXPECT_TRUE(calendar.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 280, 280), &window, 7));
        calendar.SetDate(PlannerDate(2024, 5, 8));
        calendar.RecalcLayout(FALSE);
        ctrl.AttachCalendar(&calendar);
    }
    ~PlannerOwnDragCalendar() {
        if (ctrl.GetSafeHwnd() != NULL) ctrl.AttachCalendar(NULL);
        calendar.DestroyWindow();
        window.DestroyWindow();
    }
};

struct PlannerOwnDragFixture : ::testing::Test {
    PlannerOwnDragOwner owner;
    PlannerTestCtrl* ctrl = NULL;
    CRuzaAppointment* app = NULL;

    bool oleUp = false;

    void SetUp() override {
        ::TavResetInput();
        // Before the control registers its drop target.
        ASSERT_TRUE(SUCCEEDED(::OleInitialize(nullptr)));
        oleUp = true;
        ASSERT_TRUE(owner.CreateEx(0, AfxRegisterWndClass(0), _T("owner"), WS_POPUP | WS_VISIBLE, 0, 0, 760, 420,
                                   nullptr, nullptr));
        ctrl = new PlannerTestCtrl;
        ASSERT_TRUE(ctrl->Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 700, 400), &owner, 5));
        ctrl->SetType(CRuzaPlannerManagerCtrl::TypeWeek);
        ctrl->SetDate(PlannerDate(2024, 5, 8));
        app = new CRuzaAppointment;
        app->SetInterval(PlannerDate(2024, 5, 8, 10), PlannerDate(2024, 5, 8, 11));
        app->SetDescription(_T("a"));
        ASSERT_TRUE(ctrl->GetStorage()->Add(app));
        Relayout();
        owner.heard.clear();
    }
    void TearDown() override {
        owner.reply = nullptr;
        ::TavResetInput();
        if (ctrl != NULL) {
            if (ctrl->GetSafeHwnd() != NULL) ctrl->DestroyWindow();
            delete ctrl;
            ctrl = NULL;
        }
        if (owner.GetSafeHwnd() != NULL) owner.DestroyWindow();
        if (oleUp) ::OleUninitialize();
        oleUp = false;
    }
    // Each case of a table starts afresh.
    void Fresh() {
        TearDown();
        SetUp();
    }
    // The test views lay out no appointments: each stored one gets a box
    // in its day's column.
    void Relayout() {
        ctrl->QueryAppointments();
        ctrl->AdjustLayout(FALSE);
        const auto& apps = ctrl->GetQueryedAppointments();
        for (INT_PTR i = 0; i < apps.GetSize(); ++i) {
            CRuzaAppointment* a = apps[i];
            const CRect day = ctrl->GetCurrentView()->GetRectFromDate(RuzaPlannerDateOnly(a->GetStart()));
            a->SetRectDraw(CRect(day.left + 4, day.top + 40, day.right - 4, day.top + 160));
            a->SetVisibleDraw(TRUE);
        }
    }
    CPoint Screen(CPoint client) const {
        ctrl->ClientToScreen(&client);
        return client;
    }
    CPoint DayPoint(int day, int dy = 0) const {
        const CRect r = ctrl->GetCurrentView()->GetRectFromDate(PlannerDate(2024, 5, day));
        return Screen(CPoint(r.CenterPoint().x, r.top + 100 + dy));
    }
    // Presses on the 8th's appointment, leaves the drag box, wanders off
    // (so that the platform's start box is left too), goes through the
    // screen points given and releases on the last; beforeRelease queues keys.
    void DragThrough(const std::vector<CPoint>& points, const std::function<void()>& beforeRelease) {
        const CPoint press = DayPoint(8);
        ::TavAdvanceClock(1000);
        ::TavMouseInput(MOUSEEVENTF_MOVE | MOUSEEVENTF_LEFTDOWN, press.x, press.y);
        PlannerOwnDragPump();
        ::TavMouseInput(MOUSEEVENTF_MOVE, press.x, press.y + 30);
        ::TavMouseInput(MOUSEEVENTF_MOVE, press.x, press.y - 60);
        for (const CPoint& p : points) ::TavMouseInput(MOUSEEVENTF_MOVE, p.x, p.y);
        if (beforeRelease) beforeRelease();
        ::TavMouseInput(MOUSEEVENTF_MOVE | MOUSEEVENTF_LEFTUP, points.back().x, points.back().y);
        PlannerOwnDragPump();
    }
    // Through the days given, released on the last.
    void Drag(std::vector<int> days, const std::function<void()>& beforeRelease = nullptr) {
        std::vector<CPoint> points;
        for (int d : days) points.push_back(DayPoint(d));
        DragThrough(points, beforeRelease);
    }
    // Released on the calendar's 20 May, Ctrl held for a copy.
    void DragToCalendar(CRuzaCalendar& calendar, bool copy) {
        CRect day;
        ASSERT_TRUE(calendar.GetDayRect(2024, 5, 20, day));
        CPoint onDay = day.CenterPoint();
        calendar.ClientToScreen(&onDay);
        DragThrough({onDay}, copy ? std::function<void()>([] { ::TavKeyInput(VK_CONTROL, TRUE); }) : nullptr);
        ::TavKeyInput(VK_CONTROL, FALSE);
    }
    // The storage holds one daily series from 1 May 2024 instead, an hour
    // from the hour given.
    void ReplaceByDailySeries(int hour) {
        ctrl->RemoveAllAppointments(FALSE);
        CRuzaRecurrenceRuleDaily rule;
        rule.SetDateStart(PlannerDate(2024, 5, 1));
        std::unique_ptr<CRuzaAppointment> master =
            PlannerMakeMaster(rule, COleDateTimeSpan(0, hour, 0, 0), COleDateTimeSpan(0, hour + 1, 0, 0), 0);
        ASSERT_TRUE(ctrl->AddAppointment(master.release()));
    }
    std::vector<COleDateTime> Starts() const {
        CArray<CRuzaAppointment*, CRuzaAppointment*> all;
        ctrl->GetStorage()->QueryAll(all);
        std::vector<COleDateTime> out;
        for (INT_PTR i = 0; i < all.GetSize(); ++i) out.push_back(all[i]->GetStart());
        std::sort(out.begin(), out.end());
        return out;
    }
    static bool Same(const COleDateTime& a, const COleDateTime& b) { return OleDateTimeEquals(a, b); }
};
}  // namespace

// A move within the control changes the appointment in place, silently (no
// add or remove is told), and reports the drag; Ctrl held at the drop copies
// it (onto its own start too), Ctrl let go before the drop moves again.
TEST_F(PlannerOwnDragFixture, MovesInPlaceAndCopiesWithCtrl) {
    struct Case {
        const char* name;
        std::function<void()> keys;
        std::vector<COleDateTime> starts;
        DROPEFFECT effect;
        std::vector<int> days = {9, 10};
    } cases[] = {
        {"move", nullptr, {PlannerDate(2024, 5, 10, 10)}, DROPEFFECT_MOVE},
        {"ctrl copies", [] { ::TavKeyInput(VK_CONTROL, TRUE); },
         {PlannerDate(2024, 5, 8, 10), PlannerDate(2024, 5, 10, 10)}, DROPEFFECT_COPY},
        {"ctrl copies onto its start", [] { ::TavKeyInput(VK_CONTROL, TRUE); },
         {PlannerDate(2024, 5, 8, 10), PlannerDate(2024, 5, 8, 10)}, DROPEFFECT_COPY, {10, 8}},
        {"ctrl let go", [] { ::TavKeyInput(VK_CONTROL, TRUE); ::TavKeyInput(VK_CONTROL, FALSE); },
         {PlannerDate(2024, 5, 10, 10)}, DROPEFFECT_MOVE},
    };
    for (const Case& c : cases) {
        Fresh();
        Drag(c.days, c.keys);
        ::TavKeyInput(VK_CONTROL, FALSE);
        PlannerOwnDragPump();
        const std::vector<COleDateTime> starts = Starts();
        ASSERT_EQ(c.starts.size(), starts.size()) << c.name;
        for (size_t i = 0; i < starts.size(); ++i) EXPECT_TRUE(Same(c.starts[i], starts[i])) << c.name << " " << i;
        ASSERT_NE(nullptr, owner.Last(RUZA_PLANNER_DRAG_APPOINTMENTS)) << c.name;
        EXPECT_EQ((WPARAM)c.effect, owner.Last(RUZA_PLANNER_DRAG_APPOINTMENTS)->wParam) << c.name;
        EXPECT_EQ(1u, owner.Count(RUZA_PLANNER_DROP_APPOINTMENTS)) << c.name;
        const bool move = c.effect == DROPEFFECT_MOVE;
        // A move is silent: the update is told, not an add and a removal.
        EXPECT_EQ(move ? 0u : 1u, owner.Count(RUZA_PLANNER_ADD_APPOINTMENT)) << c.name;
        EXPECT_EQ(0u, owner.Count(RUZA_PLANNER_REMOVE_APPOINTMENT)) << c.name;
        EXPECT_EQ(move ? 1u : 0u, owner.Count(RUZA_PLANNER_UPDATE_APPOINTMENT)) << c.name;
        EXPECT_FALSE(ctrl->IsDragDrop()) << c.name;
        EXPECT_FALSE(ctrl->IsCaptured()) << c.name;
        EXPECT_EQ(CRuzaPlannerManagerCtrl::ChangeNone, ctrl->GetChangeOperation()) << c.name;
        EXPECT_EQ(0, ctrl->GetSelectedAppointmentsCount()) << c.name;
    }
}

// Dropped back where it began, cancelled by Escape, a plain click or a move
// within the drag box, read-only (copy only, and the control refuses its own
// drop): the appointment stays where it was.
TEST_F(PlannerOwnDragFixture, DragsThatLeaveTheAppointmentAlone) {
    struct Case {
        const char* name;
        std::function<void(PlannerOwnDragFixture&)> run;
        bool dragged;  // the drag loop ran
    } cases[] = {
        {"dropped on its start", [](PlannerOwnDragFixture& f) { f.Drag({10, 8}); }, true},
        {"escape", [](PlannerOwnDragFixture& f) { f.Drag({10}, [] { ::TavKeyInput(VK_ESCAPE, TRUE); }); }, true},
        {"within the drag box",
         [](PlannerOwnDragFixture& f) {
             const CPoint press = f.DayPoint(8);
             ::TavAdvanceClock(1000);
             ::TavMouseInput(MOUSEEVENTF_MOVE | MOUSEEVENTF_LEFTDOWN, press.x, press.y);
             PlannerOwnDragPump();
             const int cx = ::GetSystemMetrics(SM_CXDRAG) / 2 - 1, cy = ::GetSystemMetrics(SM_CYDRAG) / 2 - 1;
             ::TavMouseInput(MOUSEEVENTF_MOVE, press.x + cx, press.y + cy);
             ::TavMouseInput(MOUSEEVENTF_MOVE, press.x - cx, press.y - cy);
             PlannerOwnDragPump();
             EXPECT_TRUE(f.ctrl->IsCaptured());
             ::TavMouseInput(MOUSEEVENTF_MOVE | MOUSEEVENTF_LEFTUP, press.x, press.y);
             PlannerOwnDragPump();
         },
         false},
        {"read-only",
         [](PlannerOwnDragFixture& f) {
             f.ctrl->SetReadOnly(TRUE);
             f.Drag({10});
         },
         true},
    };
    for (const Case& c : cases) {
        Fresh();
        c.run(*this);
        ::TavKeyInput(VK_ESCAPE, FALSE);
        PlannerOwnDragPump();
        const std::vector<COleDateTime> starts = Starts();
        ASSERT_EQ(1u, starts.size()) << c.name;
        EXPECT_TRUE(Same(PlannerDate(2024, 5, 8, 10), starts[0])) << c.name;
        EXPECT_EQ(0u, owner.Count(RUZA_PLANNER_DROP_APPOINTMENTS)) << c.name;
        EXPECT_EQ(0u, owner.Count(RUZA_PLANNER_DRAG_APPOINTMENTS)) << c.name;
        EXPECT_EQ(0u, owner.Count(RUZA_PLANNER_REMOVE_APPOINTMENT)) << c.name;
        // The drag operation was asked for and ended unsuccessful.
        const auto* end = owner.Last(RUZA_PLANNER_END_CHANGE_OPERATION);
        if (c.dragged) {
            ASSERT_NE(nullptr, end) << c.name;
            EXPECT_EQ((WPARAM)CRuzaPlannerManagerCtrl::ChangeDrag, end->wParam) << c.name;
            EXPECT_EQ(FALSE, end->lParam) << c.name;
        } else {
            EXPECT_EQ(nullptr, end) << c.name;
        }
        EXPECT_FALSE(ctrl->IsDragDrop()) << c.name;
        EXPECT_EQ(CRuzaPlannerManagerCtrl::ChangeNone, ctrl->GetChangeOperation()) << c.name;
    }
}

// The drag box is SM_CXDRAG x SM_CYDRAG pixels centred on the press (its
// left and top half rounded down): the drag may start on its first pixel
// outside on each side, not before.
TEST_F(PlannerOwnDragFixture, TheDragMayStartJustOutsideTheBoxAroundThePress) {
    const CPoint press = DayPoint(8);
    ::TavAdvanceClock(1000);
    ::TavMouseInput(MOUSEEVENTF_MOVE | MOUSEEVENTF_LEFTDOWN, press.x, press.y);
    PlannerOwnDragPump();
    ASSERT_TRUE(ctrl->IsCaptured());
    const CPoint at = ctrl->GetCapturePoint();
    const int cx = ::GetSystemMetrics(SM_CXDRAG), cy = ::GetSystemMetrics(SM_CYDRAG);
    const int left = -cx / 2, right = cx - cx / 2 - 1, top = -cy / 2, bottom = cy - cy / 2 - 1;
    struct Case {
        int dx, dy;
        bool start;
    } cases[] = {
        {left, top, false},  {right, bottom, false}, {left - 1, 0, true},
        {right + 1, 0, true}, {0, top - 1, true},     {0, bottom + 1, true},
    };
    for (const Case& c : cases) {
        // Without the button held the move only updates the last point.
        ctrl->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(at.x + c.dx, at.y + c.dy));
        EXPECT_EQ(c.start, (bool)ctrl->IsDragDropStart()) << c.dx << "," << c.dy;
    }
    ::TavMouseInput(MOUSEEVENTF_MOVE | MOUSEEVENTF_LEFTUP, press.x, press.y);
    PlannerOwnDragPump();
    EXPECT_FALSE(ctrl->IsCaptured());
}

// The owner refuses the drag (3), the drop (4) or the update of the moved
// appointment: nothing starts, nothing moves, or a plain appointment still
// moves (it is filed at its new place).
TEST_F(PlannerOwnDragFixture, RefusedAtEachQuestion) {
    struct Case {
        const char* name;
        UINT message;
        WPARAM wParam;
        COleDateTime start;
        bool dropped;
    } cases[] = {
        {"drag refused", RUZA_PLANNER_BEGIN_CHANGE_OPERATION, CRuzaPlannerManagerCtrl::ChangeDrag,
         PlannerDate(2024, 5, 8, 10), false},
        {"drop refused", RUZA_PLANNER_BEGIN_CHANGE_OPERATION, CRuzaPlannerManagerCtrl::ChangeDrop,
         PlannerDate(2024, 5, 8, 10), false},
        {"update refused", RUZA_PLANNER_BEFORE_UPDATE_APPOINTMENT, 0, PlannerDate(2024, 5, 10, 10), true},
    };
    for (const Case& c : cases) {
        Fresh();
        owner.reply = [&c](UINT message, WPARAM wParam, LPARAM) -> LRESULT {
            return message == c.message && wParam == c.wParam ? 1 : 0;
        };
        Drag({10});
        owner.reply = nullptr;
        const std::vector<COleDateTime> starts = Starts();
        ASSERT_EQ(1u, starts.size()) << c.name;
        EXPECT_TRUE(Same(c.start, starts[0])) << c.name;
        EXPECT_EQ(c.dropped ? 1u : 0u, owner.Count(RUZA_PLANNER_DROP_APPOINTMENTS)) << c.name;
        EXPECT_EQ(0u, owner.Count(RUZA_PLANNER_UPDATE_APPOINTMENT)) << c.name;
        EXPECT_FALSE(ctrl->IsDragDrop()) << c.name;
        EXPECT_FALSE(ctrl->IsCaptured()) << c.name;
        EXPECT_EQ(CRuzaPlannerManagerCtrl::ChangeNone, ctrl->GetChangeOperation()) << c.name;
    }
}

// Dropped into another planner control: a move files the appointment
// there and removes it here (asking the owner), a copy leaves it here.
TEST_F(PlannerOwnDragFixture, AMoveIntoAnotherControlRemovesItHere) {
    struct Case {
        const char* name;
        bool copy;
    } cases[] = {{"move", false}, {"copy", true}};
    for (const Case& c : cases) {
        Fresh();
        PlannerNoticeOwner otherOwner;
        ASSERT_TRUE(otherOwner.CreateEx(0, AfxRegisterWndClass(0), _T("other"), WS_POPUP | WS_VISIBLE, 800, 0, 720,
                                        420, nullptr, nullptr));
        PlannerTestCtrl other;
        ASSERT_TRUE(other.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 700, 400), &otherOwner, 5));
        other.SetType(CRuzaPlannerManagerCtrl::TypeWeek);
        other.SetDate(PlannerDate(2024, 5, 8));
        other.AdjustLayout(FALSE);
        const CRect day = other.GetCurrentView()->GetRectFromDate(PlannerDate(2024, 5, 10));
        CPoint target(day.CenterPoint().x, day.top + 100);
        other.ClientToScreen(&target);
        DragThrough({target}, c.copy ? std::function<void()>([] { ::TavKeyInput(VK_CONTROL, TRUE); }) : nullptr);
        ::TavKeyInput(VK_CONTROL, FALSE);
        PlannerOwnDragPump();

        CArray<CRuzaAppointment*, CRuzaAppointment*> there;
        other.GetStorage()->QueryAll(there);
        ASSERT_EQ(1, there.GetSize()) << c.name;
        EXPECT_TRUE(Same(PlannerDate(2024, 5, 10, 10), there[0]->GetStart())) << c.name;
        EXPECT_EQ(1u, otherOwner.Count(RUZA_PLANNER_DROP_APPOINTMENTS)) << c.name;
        EXPECT_EQ(c.copy ? 1u : 0u, Starts().size()) << c.name;
        EXPECT_EQ(c.copy ? 0u : 1u, owner.Count(RUZA_PLANNER_REMOVE_APPOINTMENT)) << c.name;
        ASSERT_NE(nullptr, owner.Last(RUZA_PLANNER_DRAG_APPOINTMENTS)) << c.name;
        EXPECT_EQ((WPARAM)(c.copy ? DROPEFFECT_COPY : DROPEFFECT_MOVE), owner.Last(RUZA_PLANNER_DRAG_APPOINTMENTS)->wParam)
            << c.name;
        EXPECT_EQ(c.copy ? 1 : 0, ctrl->GetSelectedAppointmentsCount()) << c.name;
        EXPECT_EQ(c.copy ? 1 : 0, ctrl->GetQueryedAppointmentsCount()) << c.name;
        EXPECT_FALSE(ctrl->IsDragDrop()) << c.name;
        EXPECT_EQ(CRuzaPlannerManagerCtrl::ChangeNone, ctrl->GetChangeOperation()) << c.name;
        other.DestroyWindow();
        otherOwner.DestroyWindow();
    }
}

// A copy the owner refuses to add is not filed, and the selection still
// goes to the day it was dropped on.
TEST_F(PlannerOwnDragFixture, ARefusedCopyLeavesTheSelectionOnItsDay) {
    owner.reply = [](UINT message, WPARAM, LPARAM) -> LRESULT {
        return message == RUZA_PLANNER_ADD_APPOINTMENT ? -1 : 0;
    };
    Drag({10}, [] { ::TavKeyInput(VK_CONTROL, TRUE); });
    ::TavKeyInput(VK_CONTROL, FALSE);
    PlannerOwnDragPump();
    owner.reply = nullptr;
    const std::vector<COleDateTime> starts = Starts();
    ASSERT_EQ(1u, starts.size());
    EXPECT_TRUE(Same(PlannerDate(2024, 5, 8, 10), starts[0]));
    EXPECT_EQ(1u, owner.Count(RUZA_PLANNER_DROP_APPOINTMENTS));
    EXPECT_TRUE(Same(PlannerDate(2024, 5, 10), ctrl->GetSelectionStart()));
    EXPECT_TRUE(Same(PlannerDate(2024, 5, 10), ctrl->GetSelectionEnd()));
}

namespace {
class PlannerOwnDragCursorSource : public CRuzaPlannerDropSource {
public:
    void Set(HCURSOR hCopy, HCURSOR hMove) {
        m_hCopyCursor = hCopy;
        m_hMoveCursor = hMove;
    }
};
}  // namespace

// Without cursors the standard drag cursors show; a set cursor is shown for
// its effect (with the scroll bit too) and Reset frees both.
TEST(PlannerOwnDragSource, CursorsOfEachEffect) {
    PlannerOwnDragCursorSource source;
    EXPECT_EQ(DRAGDROP_S_USEDEFAULTCURSORS, source.GiveFeedback(DROPEFFECT_COPY));
    EXPECT_EQ(DRAGDROP_S_USEDEFAULTCURSORS, source.GiveFeedback(DROPEFFECT_MOVE));
    HCURSOR hCopy = ::CopyCursor(::LoadCursor(NULL, IDC_ARROW));
    HCURSOR hMove = ::CopyCursor(::LoadCursor(NULL, IDC_CROSS));
    ASSERT_NE(nullptr, hCopy);
    ASSERT_NE(nullptr, hMove);
    source.Set(hCopy, NULL);
    EXPECT_EQ(S_OK, source.GiveFeedback(DROPEFFECT_COPY | DROPEFFECT_SCROLL));
    EXPECT_EQ(hCopy, ::GetCursor());
    EXPECT_EQ(DRAGDROP_S_USEDEFAULTCURSORS, source.GiveFeedback(DROPEFFECT_MOVE));
    source.Set(hCopy, hMove);
    EXPECT_EQ(S_OK, source.GiveFeedback(DROPEFFECT_MOVE));
    EXPECT_EQ(hMove, ::GetCursor());
    EXPECT_EQ(DRAGDROP_S_USEDEFAULTCURSORS, source.GiveFeedback(DROPEFFECT_NONE));
    ::SetCursor(NULL);
    source.Reset();
    EXPECT_EQ(nullptr, source.GetCopyCursor());
    EXPECT_EQ(nullptr, source.GetMoveCursor());
    EXPECT_EQ(DRAGDROP_S_USEDEFAULTCURSORS, source.GiveFeedback(DROPEFFECT_COPY));
}

// An occurrence moved within the control becomes an exception of its series
// at the new place (the series keeps its other days); copied, it arrives as
// a plain appointment and the series is left as it was.
TEST_F(PlannerOwnDragFixture, AMovedOccurrenceBecomesAnExceptionACopyAPlainAppointment) {
    struct Case {
        const char* name;
        bool copy;
    } cases[] = {{"move", false}, {"copy", true}};
    for (const Case& c : cases) {
        Fresh();
        ReplaceByDailySeries(9);
        Relayout();
        owner.heard.clear();
        Drag({10}, c.copy ? std::function<void()>([] { ::TavKeyInput(VK_CONTROL, TRUE); }) : nullptr);
        ::TavKeyInput(VK_CONTROL, FALSE);
        PlannerOwnDragPump();
        int on8 = 0, on10 = 0, exceptions = 0, plain = 0;
        const auto& apps = ctrl->GetQueryedAppointments();
        for (INT_PTR i = 0; i < apps.GetSize(); ++i) {
            const CRuzaAppointment* a = apps[i];
            if (a == NULL) continue;
            const COleDateTime day = RuzaPlannerDateOnly(a->GetStart());
            on8 += Same(day, PlannerDate(2024, 5, 8));
            on10 += Same(day, PlannerDate(2024, 5, 10));
            exceptions += a->IsRecurrenceException() ? 1 : 0;
            plain += !a->IsRecurrenceClone() && !a->IsRecurrence();
        }
        EXPECT_EQ(c.copy ? 1 : 0, on8) << c.name;
        EXPECT_EQ(2, on10) << c.name;
        EXPECT_EQ(c.copy ? 0 : 1, exceptions) << c.name;
        EXPECT_EQ(c.copy ? 1 : 0, plain) << c.name;
        CArray<CRuzaAppointment*, CRuzaAppointment*> stored;
        ctrl->GetStorage()->QueryAll(stored);
        EXPECT_EQ(c.copy ? 2 : 1, stored.GetSize()) << c.name;
        EXPECT_EQ(CRuzaPlannerManagerCtrl::ChangeNone, ctrl->GetChangeOperation()) << c.name;
    }
}

// Owners that destroy the control while told about the drag or its drop:
// the drag ends without filing anything more or touching the control again.
TEST_F(PlannerOwnDragFixture, OwnersThatDestroyTheControlMidDrag) {
    for (const PlannerDropQuestion& c : PlannerDropQuestions()) {
        Fresh();
        bool destroyed = false;
        owner.reply = [&](UINT message, WPARAM wParam, LPARAM) -> LRESULT {
            if (message == c.message && (c.wParam < 0 || (int)wParam == c.wParam) && !destroyed) {
                destroyed = true;
                ctrl->DestroyWindow();
            }
            return 0;
        };
        Drag({10});
        PlannerOwnDragPump();
        owner.reply = nullptr;
        EXPECT_TRUE(destroyed) << c.name;
        EXPECT_EQ(NULL, ctrl->GetSafeHwnd()) << c.name;
        EXPECT_EQ(NULL, ::GetCapture()) << c.name;
        // The window took its appointments with it; nothing read for the
        // drop was filed after.
        CArray<CRuzaAppointment*, CRuzaAppointment*> stored;
        ctrl->GetStorage()->QueryAll(stored);
        EXPECT_EQ(0, stored.GetSize()) << c.name;
    }
}

// Drag scrolling over the control, on the test clock: only where the view
// answers SCROLL, within the inset of the scroll rectangle's edges; the
// first step after the delay, the next after the interval; Ctrl copies;
// a view that cannot scroll there gives nothing.
TEST_F(PlannerOwnDragFixture, DragScrollsNearTheEdgeAfterTheDelay) {
    struct ManualClock {
        const BOOL was = ::TavIsManualClock();
        ManualClock() { ::TavSetManualClock(TRUE, ::TavClockNow()); }
        ~ManualClock() { ::TavSetManualClock(was, ::TavClockNow()); }
    } clock;
    ctrl->SetType(CRuzaPlannerManagerCtrl::TypeDay);
    ctrl->AdjustLayout(FALSE);
    auto* view = dynamic_cast<PlannerRangeRecord*>(ctrl->GetCurrentView());
    ASSERT_NE(nullptr, view);
    CRuzaPlannerDropTarget target;
    target.Register(ctrl);  // the control has its own registered: only the pointer is kept
    CRect rect;
    ctrl->GetDragScrollRect(rect);
    ASSERT_FALSE(rect.IsRectEmpty());
    const int inset = COleDropTarget::nScrollInset;
    const CPoint middle = rect.CenterPoint();
    const CPoint nearTop(middle.x, rect.top + inset / 2);
    const CPoint nearBottom(middle.x, rect.bottom - inset / 2);
    const CPoint nearLeft(rect.left + inset / 2, middle.y);

    // The view does not scroll (the base answer): nothing asked.
    EXPECT_EQ((DROPEFFECT)DROPEFFECT_NONE, target.OnDragScroll(ctrl, 0, nearTop));
    EXPECT_TRUE(view->scrolls.empty());

    view->dragScroll = DROPEFFECT_SCROLL;
    struct Case {
        const char* name;
        CPoint point;
        UINT code;
    } cases[] = {
        {"top", nearTop, MAKEWORD(0xFF, SB_LINEUP)},
        {"bottom", nearBottom, MAKEWORD(0xFF, SB_LINEDOWN)},
        {"left", nearLeft, MAKEWORD(SB_LINEUP, 0xFF)},
    };
    for (const Case& c : cases) {
        view->scrolls.clear();
        EXPECT_EQ((DROPEFFECT)DROPEFFECT_NONE, target.OnDragScroll(ctrl, 0, middle)) << c.name;
        EXPECT_EQ((DROPEFFECT)(DROPEFFECT_SCROLL | DROPEFFECT_MOVE), target.OnDragScroll(ctrl, 0, c.point)) << c.name;
        EXPECT_EQ((DROPEFFECT)(DROPEFFECT_SCROLL | DROPEFFECT_COPY), target.OnDragScroll(ctrl, MK_CONTROL, c.point))
            << c.name;
        // Only asked so far: the delay has not passed.
        for (const auto& s : view->scrolls) EXPECT_FALSE(s.second) << c.name;
        ::TavAdvanceClock(COleDropTarget::nScrollDelay + 1);
        target.OnDragScroll(ctrl, 0, c.point);
        ASSERT_FALSE(view->scrolls.empty()) << c.name;
        EXPECT_EQ(c.code, view->scrolls.back().first) << c.name;
        EXPECT_TRUE(view->scrolls.back().second) << c.name;
        // The next step waits for the interval.
        view->scrolls.clear();
        target.OnDragScroll(ctrl, 0, c.point);
        for (const auto& s : view->scrolls) EXPECT_FALSE(s.second) << c.name;
        ::TavAdvanceClock(COleDropTarget::nScrollInterval + 1);
        target.OnDragScroll(ctrl, 0, c.point);
        ASSERT_FALSE(view->scrolls.empty()) << c.name;
        EXPECT_TRUE(view->scrolls.back().second) << c.name;
    }
    // The view cannot scroll that way: no step, no scroll answer.
    view->canScroll = FALSE;
    view->scrolls.clear();
    EXPECT_EQ((DROPEFFECT)DROPEFFECT_NONE, target.OnDragScroll(ctrl, 0, middle));
    ::TavAdvanceClock(COleDropTarget::nScrollDelay + 1);
    EXPECT_EQ((DROPEFFECT)DROPEFFECT_NONE, target.OnDragScroll(ctrl, 0, nearTop));
    for (const auto& s : view->scrolls) EXPECT_FALSE(s.second);
    // A target serving nothing answers nothing.
    CRuzaPlannerDropTarget none;
    EXPECT_EQ((DROPEFFECT)DROPEFFECT_NONE, none.OnDragScroll(ctrl, 0, nearTop));
}

// The own drag dropped on the control's attached calendar: a move takes the
// appointments to the day dropped on (times kept) and leaves nothing behind,
// told as updates like a move within the control; an occurrence becomes an
// exception of its series there; Ctrl copies; a refused update still moves
// a plain appointment (untold, not doubled) and leaves an occurrence in its
// series, as a drop within the control does.
TEST_F(PlannerOwnDragFixture, AMoveOntoTheAttachedCalendarMoves) {
    struct Case {
        const char* name;
        bool series;
        bool copy;
        bool refuse;
    } cases[] = {
        {"move", false, false, false},
        {"copy", false, true, false},
        {"refused", false, false, true},
        {"occurrence moved", true, false, false},
        {"occurrence refused", true, false, true},
        {"occurrence copied", true, true, false},
    };
    for (const Case& c : cases) {
        Fresh();
        PlannerOwnDragCalendar attached(*ctrl);
        CRuzaCalendar& calendar = attached.calendar;
        if (c.series) ReplaceByDailySeries(10);
        Relayout();
        owner.heard.clear();
        if (c.refuse)
            owner.reply = [](UINT message, WPARAM, LPARAM) -> LRESULT {
                return message == RUZA_PLANNER_BEFORE_UPDATE_APPOINTMENT ? 1 : 0;
            };
        DragToCalendar(calendar, c.copy);
        owner.reply = nullptr;

        // What the storage answers for the two days, each appointment once.
        CArray<CRuzaAppointment*, CRuzaAppointment*> on8, on20;
        ctrl->GetStorage()->Query(on8, PlannerDate(2024, 5, 8), PlannerDate(2024, 5, 8, 23, 59));
        ctrl->GetStorage()->Query(on20, PlannerDate(2024, 5, 20), PlannerDate(2024, 5, 20, 23, 59));
        // A refused update still moves a plain appointment; an occurrence
        // stays in its series.
        const bool moved = !(c.refuse && c.series);
        EXPECT_EQ(c.copy || !moved ? 1 : 0, on8.GetSize()) << c.name;
        // The daily series has its own occurrence on the 20th besides.
        ASSERT_EQ((moved ? 1 : 0) + (c.series ? 1 : 0), on20.GetSize()) << c.name;
        int exceptions = 0;
        for (INT_PTR i = 0; i < on20.GetSize(); ++i) {
            EXPECT_TRUE(Same(PlannerDate(2024, 5, 20, 10), on20[i]->GetStart())) << c.name;
            exceptions += on20[i]->IsRecurrenceException() ? 1 : 0;
        }
        EXPECT_EQ(c.series && !c.copy && moved ? 1 : 0, exceptions) << c.name;
        CArray<CRuzaAppointment*, CRuzaAppointment*> stored;
        ctrl->GetStorage()->QueryAll(stored);
        // A series is one master (and a plain copy); otherwise one each.
        EXPECT_EQ(1 + (c.copy ? 1 : 0), stored.GetSize()) << c.name;
        for (CArray<CRuzaAppointment*, CRuzaAppointment*>* ar : {&on8, &on20})
            for (INT_PTR i = 0; i < ar->GetSize(); ++i)
                if ((*ar)[i]->IsRecurrenceClone()) delete (*ar)[i];

        // The calendar drop sends its update notice, so the owner hears it
        // before the drop's (a posted one would come only after).
        auto first = [&](UINT message) {
            return std::find_if(owner.heard.begin(), owner.heard.end(),
                                [message](const PlannerNoticeOwner::Heard& h) { return h.message == message; }) -
                   owner.heard.begin();
        };
        ASSERT_LT(first(RUZA_PLANNER_DROP_APPOINTMENTS), (ptrdiff_t)owner.heard.size()) << c.name;
        EXPECT_LT(first(RUZA_PLANNER_UPDATED_ALL_APPOINTMENTS), first(RUZA_PLANNER_DROP_APPOINTMENTS)) << c.name;
        const bool told = !c.copy;
        EXPECT_EQ(told ? 1u : 0u, owner.Count(RUZA_PLANNER_BEFORE_UPDATE_APPOINTMENT)) << c.name;
        EXPECT_EQ(told && !c.refuse ? 1u : 0u, owner.Count(RUZA_PLANNER_UPDATE_APPOINTMENT)) << c.name;
        EXPECT_EQ(c.copy ? 1u : 0u, owner.Count(RUZA_PLANNER_ADD_APPOINTMENT)) << c.name;
        EXPECT_EQ(0u, owner.Count(RUZA_PLANNER_REMOVE_APPOINTMENT)) << c.name;
        // A move stays silent through the selection's clearing and the
        // change of date that end it; a copy tells both.
        const size_t dropped = (size_t)first(RUZA_PLANNER_UPDATED_ALL_APPOINTMENTS);
        size_t unselected = 0, dated = 0;
        for (size_t i = 0; i < dropped; ++i) {
            const PlannerNoticeOwner::Heard& h = owner.heard[i];
            unselected += h.message == RUZA_PLANNER_SELECT_APPOINTMENT && h.wParam == FALSE ? 1 : 0;
            dated += h.message == RUZA_PLANNER_DATE_CHANGED ? 1 : 0;
        }
        EXPECT_EQ(c.copy ? 1u : 0u, dated) << c.name;
        EXPECT_EQ(c.copy ? 1u : 0u, unselected) << c.name;
        ASSERT_NE(nullptr, owner.Last(RUZA_PLANNER_DRAG_APPOINTMENTS)) << c.name;
        EXPECT_EQ((WPARAM)(c.copy ? DROPEFFECT_COPY : DROPEFFECT_MOVE), owner.Last(RUZA_PLANNER_DRAG_APPOINTMENTS)->wParam)
            << c.name;
        EXPECT_FALSE(ctrl->IsDragDrop()) << c.name;
        EXPECT_EQ(CRuzaPlannerManagerCtrl::ChangeNone, ctrl->GetChangeOperation()) << c.name;
    }
}

// Owners that query again, remove everything or destroy the control while
// told about a move onto the attached calendar: nothing freed is touched,
// nothing is filed twice, and a control that survives ends the drag.
TEST_F(PlannerOwnDragFixture, OwnersThatMeddleWithAMoveOntoTheCalendar) {
    enum Action { Requery, RemoveAll, Destroy };
    for (const PlannerDropQuestion& c : PlannerDropQuestions()) {
        for (Action action : {Requery, RemoveAll, Destroy}) {
            Fresh();
            PlannerOwnDragCalendar attached(*ctrl);
            CRuzaCalendar& calendar = attached.calendar;
            owner.heard.clear();
            bool done = false;
            owner.reply = [&](UINT message, WPARAM wParam, LPARAM) -> LRESULT {
                if (done || message != c.message || (c.wParam >= 0 && (int)wParam != c.wParam)) return 0;
                done = true;
                if (action == Requery)
                    ctrl->QueryAppointments();
                else if (action == RemoveAll)
                    ctrl->RemoveAllAppointments(FALSE);
                else
                    ctrl->DestroyWindow();
                return 0;
            };
            DragToCalendar(calendar, false);
            owner.reply = nullptr;
            const std::string name = std::string(c.name) + " " + std::to_string((int)action);
            EXPECT_TRUE(done) << name;
            CArray<CRuzaAppointment*, CRuzaAppointment*> stored;
            ctrl->GetStorage()->QueryAll(stored);
            if (action == Requery) {
                // Never doubled; moved unless the re-query came before the
                // block was read (it let go of what was dragged).
                std::vector<COleDateTime> starts = Starts();
                ASSERT_EQ(1u, starts.size()) << name;
                const bool early = c.message == RUZA_PLANNER_BEGIN_CHANGE_OPERATION;
                EXPECT_TRUE(Same(early ? PlannerDate(2024, 5, 8, 10) : PlannerDate(2024, 5, 20, 10), starts[0]))
                    << name;
            } else if (action == Destroy) {
                EXPECT_EQ(NULL, ctrl->GetSafeHwnd()) << name;
                EXPECT_EQ(0, stored.GetSize()) << name;
            } else {
                // Emptied on the way: at most what was filed after, once.
                EXPECT_LE(stored.GetSize(), 1) << name;
            }
            if (ctrl->GetSafeHwnd() != NULL) {
                EXPECT_FALSE(ctrl->IsDragDrop()) << name;
                EXPECT_EQ(CRuzaPlannerManagerCtrl::ChangeNone, ctrl->GetChangeOperation()) << name;
            }
        }
    }
}
