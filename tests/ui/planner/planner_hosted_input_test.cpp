// The day, work-week and multi-resource views of the control a document
// view makes, in a frame, driven by the platform's input as a person would:
// keys with and without Shift across the range, Tab scrolling the
// appointment it selects into view, caption clicks and drags
// selecting whole days, resource changes by click, appointments dragged
// with the mouse between the band, the time area and the resources, and the
// in-place editor the edit timer opens.
#include "PlannerTestSupport.h"

#include "afx/app.h"
#include "afx/wnd.h"
#include "controls/controls.h"
#include "ole/dragdrop.h"
#include "ui/grid/RuzaVariantHelpers.h"
#include "ui/planner/RuzaAppointment.h"
#include "ui/planner/RuzaAppointmentMultiStorage.h"
#include "ui/planner/RuzaAppointmentStorage.h"
#include "ui/planner/RuzaPlannerManagerCtrl.h"
#include "ui/planner/RuzaPlannerManagerView.h"
#include "ui/planner/RuzaPlannerTime.h"
#include "ui/planner/RuzaPlannerViewDay.h"
#include "ui/planner/RuzaPlannerViewMonth.h"
#include "ui/planner/RuzaPlannerViewMulti.h"
#include "ui/toolbars/RuzaPopupMenu.h"
#include "user/input.h"
#include "user/timers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

// The control the test's document view makes: what its view made of each
// step of a drag over it (the platform runs the drag).
class PlannerInputRecordingCtrl : public CRuzaPlannerManagerCtrl {
    DECLARE_DYNCREATE(PlannerInputRecordingCtrl)
public:
    struct Step {
        CPoint point;
        DROPEFFECT effect;
        int copies;
        BOOL allDay;
        COleDateTime start;
        UINT resource;
        int band;
    };
    std::vector<Step> steps;
    DROPEFFECT OnDragOver(COleDataObject* pDataObject, DWORD dwKeyState, CPoint point) override {
        const DROPEFFECT effect = CRuzaPlannerManagerCtrl::OnDragOver(pDataObject, dwKeyState, point);
        auto* day = DYNAMIC_DOWNCAST(CRuzaPlannerViewDay, GetCurrentView());
        Step step = {point, effect, 0, FALSE, COleDateTime(0.0), 0, 0};
        if (day != NULL) {
            const auto& copies = day->GetDraggedAppointments();
            step.copies = (int)copies.GetSize();
            if (step.copies > 0) {
                step.allDay = copies[0]->IsAllDay();
                step.start = copies[0]->GetStart();
                step.resource = copies[0]->GetResourceID();
            }
            step.band = day->GetAllDayHeight();
        }
        steps.push_back(step);
        return effect;
    }
    // The last step over a client point.
    const Step* At(const CPoint& point) const {
        for (auto it = steps.rbegin(); it != steps.rend(); ++it)
            if (it->point == point) return &*it;
        return nullptr;
    }
};
IMPLEMENT_DYNCREATE(PlannerInputRecordingCtrl, CRuzaPlannerManagerCtrl)

namespace {

// The document view of the test: what the control told it.
class PlannerInputHostView : public CRuzaPlannerManagerView {
public:
    int resourceChanges = 0;
    // The icon and week-item clicks told (0 up, 1 down, 2 week item) and
    // the answer given to them.
    std::vector<int> clicks;
    BOOL clickReply = FALSE;
    int dateChanges = 0;
    std::vector<CPoint> menus;  // where the context menus were asked for
    PlannerInputHostView() { m_pCtrlClass = RUNTIME_CLASS(PlannerInputRecordingCtrl); }
    void OnResourceIDChanged() override { ++resourceChanges; }
    void OnDateChanged() override { ++dateChanges; }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_CONTEXTMENU) {
            menus.push_back(CPoint((short)LOWORD(lParam), (short)HIWORD(lParam)));
            return 0;
        }
        return CRuzaPlannerManagerView::WindowProc(message, wParam, lParam);
    }
    BOOL OnIconUpDownClick(BOOL bUp) override {
        clicks.push_back(bUp ? 0 : 1);
        return clickReply;
    }
    BOOL OnWeekCaptionClick() override {
        clicks.push_back(2);
        return clickReply;
    }
    void PostNcDestroy() override {}  // the test owns the object
};

// The messages waiting, through the windows' own translation first as the
// application's loop hands them on.
void PlannerAppPump() {
    MSG msg;
    while (::PeekMessage(&msg, NULL, 0, 0, PM_REMOVE)) {
        if (CWnd::WalkPreTranslateTree(NULL, &msg)) continue;
        ::TranslateMessage(&msg);
        ::DispatchMessage(&msg);
    }
}

// Timers on the test clock while it lives.
struct PlannerManualClock {
    BOOL was = ::TavIsManualClock();
    PlannerManualClock() { ::TavSetManualClock(TRUE, ::TavClockNow()); }
    ~PlannerManualClock() { ::TavSetManualClock(was, ::TavClockNow()); }
};

// Minutes from the Monday's midnight, to the second.
long long PlannerHostedMinutes(const COleDateTime& monday, const COleDateTime& t) {
    return std::llround((t.m_dt - monday.m_dt) * 86400.0) / 60;
}

struct PlannerHostedInputFixture : ::testing::Test {
    CWinApp app;
    CWnd frame;
    PlannerInputHostView view;
    PlannerInputRecordingCtrl* ctrl = NULL;
    bool oleUp = false;
    const COleDateTime kMonday = PlannerDate(2024, 5, 6);

    void SetUp() override {
        ::TavResetInput();
        ASSERT_TRUE(SUCCEEDED(::OleInitialize(nullptr)));
        oleUp = true;
        ASSERT_TRUE(TavRegisterControlClasses());
        ASSERT_TRUE(frame.CreateEx(0, AfxRegisterWndClass(0), _T("frame"), WS_POPUP | WS_VISIBLE, 0, 0, 800, 760,
                                   nullptr, nullptr));
        app.m_pMainWnd = &frame;
        ASSERT_TRUE(view.Create(NULL, _T("view"), WS_CHILD | WS_VISIBLE, CRect(0, 0, 780, 740), &frame, 0xE900, NULL));
        ctrl = DYNAMIC_DOWNCAST(PlannerInputRecordingCtrl, view.GetManagerCtrl());
        ASSERT_NE(nullptr, ctrl);
        ASSERT_TRUE(ctrl->GetSafeHwnd() != NULL);
    }
    void TearDown() override {
        ::TavResetInput();
        if (view.GetSafeHwnd() != NULL) view.DestroyWindow();
        app.m_pMainWnd = NULL;
        frame.DestroyWindow();
        if (oleUp) ::OleUninitialize();
    }
    // The control shows the type on Monday, 30-minute rows; the
    // multi-resource one holds two resources.
    CRuzaPlannerViewDay* Show(int type) {
        if (type == CRuzaPlannerManagerCtrl::TypeMulti) {
            ctrl->SetStorage(RUNTIME_CLASS(CRuzaAppointmentMultiStorage));
            auto* storage = static_cast<CRuzaAppointmentMultiStorage*>(ctrl->GetStorage());
            storage->AddStorage(1, new CRuzaAppointmentStorage, NULL, TRUE);
            storage->AddStorage(2, new CRuzaAppointmentStorage, NULL, TRUE);
            storage->SetCurrentResourceID(0);
        }
        ctrl->SetTimeDelta(1, FALSE);
        ctrl->SetType(type, FALSE);
        ctrl->SetDate(kMonday, FALSE);
        ctrl->AdjustLayout(TRUE);
        PlannerAppPump();
        return DYNAMIC_DOWNCAST(CRuzaPlannerViewDay, ctrl->GetCurrentView());
    }
    CRuzaPlannerViewDay* Day() const { return DYNAMIC_DOWNCAST(CRuzaPlannerViewDay, ctrl->GetCurrentView()); }
    CPoint Screen(CPoint client) const {
        ctrl->ClientToScreen(&client);
        return client;
    }
    // A point inside the cell of a time: in the day's column, or in a
    // resource's sub-column of the day (rows counted from its top).
    CPoint Cell(const COleDateTime& t, int resource = -1) const {
        CRuzaPlannerViewDay* day = Day();
        if (resource < 0) {
            const CRect r = day->GetRectFromDate(t);
            return CPoint(r.left + 20, r.top + r.Height() / 2);
        }
        auto* multi = DYNAMIC_DOWNCAST(CRuzaPlannerViewMulti, day);
        const int d = (int)std::floor(t.m_dt - day->GetDateStart().m_dt);
        const CRect& column = multi->GetResource(resource).m_Rects[d];
        const int row = (t.GetHour() * 60 + t.GetMinute()) / day->GetMinutesPerRow() - day->GetFirstVisibleRow();
        return CPoint(column.left + 20, column.top + row * day->GetRowHeight() + day->GetRowHeight() / 2);
    }
    CPoint Caption(int day) const {
        const CRect& r = Day()->GetDayRects()[day];
        return CPoint(r.left + 20, Day()->GetHeaderHeight() / 2);
    }
    CPoint Band(int day) const {
        const CRect& r = Day()->GetDayRects()[day];
        return CPoint(r.left + 20, Day()->GetAppsRect().top - Day()->GetAllDayHeight() + 3);
    }
    // A point inside an appointment's piece in a day's band.
    CPoint BandOf(CRuzaAppointment* app, int day) const {
        const CRect r = app->GetRectDraw(RuzaPlannerDateOnly(Day()->GetDateStart()) + COleDateTimeSpan(day, 0, 0, 0));
        return r.IsRectEmpty() ? Band(day) : CPoint(r.left + 10, r.top + r.Height() / 2);
    }
    void Click(CPoint client, bool shift = false) {
        const CPoint p = Screen(client);
        if (shift) ::TavKeyInput(VK_SHIFT, TRUE);
        ::TavAdvanceClock(1000);  // no double click
        ::TavMouseInput(MOUSEEVENTF_MOVE | MOUSEEVENTF_LEFTDOWN, p.x, p.y);
        ::TavMouseInput(MOUSEEVENTF_MOVE | MOUSEEVENTF_LEFTUP, p.x, p.y);
        if (shift) ::TavKeyInput(VK_SHIFT, FALSE);
        PlannerAppPump();
    }
    void Key(WORD vk, bool shift) {
        if (shift) ::TavKeyInput(VK_SHIFT, TRUE);
        ::TavKeyInput(vk, TRUE);
        ::TavKeyInput(vk, FALSE);
        if (shift) ::TavKeyInput(VK_SHIFT, FALSE);
        PlannerAppPump();
    }
    // Presses at a client point, leaves the platform's drag box, passes
    // through the points (taken when the step comes) and releases on the last.
    void Drag(CPoint from, const std::vector<CPoint>& through) {
        const CPoint press = Screen(from);
        ::TavAdvanceClock(1000);
        ::TavMouseInput(MOUSEEVENTF_MOVE | MOUSEEVENTF_LEFTDOWN, press.x, press.y);
        PlannerAppPump();
        ::TavMouseInput(MOUSEEVENTF_MOVE, press.x + 3, press.y + 12);
        ::TavMouseInput(MOUSEEVENTF_MOVE, press.x + 6, press.y + 24);
        for (const CPoint& c : through) {
            const CPoint p = Screen(c);
            ::TavMouseInput(MOUSEEVENTF_MOVE, p.x, p.y);
        }
        const CPoint last = Screen(through.back());
        ::TavMouseInput(MOUSEEVENTF_MOVE | MOUSEEVENTF_LEFTUP, last.x, last.y);
        PlannerAppPump();
    }
    CRuzaAppointment* Add(const COleDateTime& from, const COleDateTime& to, BOOL allDay = FALSE, UINT resource = 0) {
        auto* a = new CRuzaAppointment;
        a->SetInterval(from, to);
        a->SetAllDay(allDay);
        a->SetResourceID(resource);
        EXPECT_TRUE(ctrl->AddAppointment(a, FALSE, FALSE));
        return a;
    }
    std::vector<CRuzaAppointment*> Stored() const {
        CArray<CRuzaAppointment*, CRuzaAppointment*> all;
        ctrl->GetStorage()->QueryAll(all);
        return std::vector<CRuzaAppointment*>(all.GetData(), all.GetData() + all.GetSize());
    }
};

TEST_F(PlannerHostedInputFixture, KeysMoveAndStretchTheSelectionAcrossTheRange) {
    // Minutes from Monday 00:00: the selection's start and its end's row.
    constexpr int kDay = 24 * 60;
    constexpr int kWeek = 7 * kDay;
    struct Step {
        WORD vk;
        bool shift;
        int start, endRow;
        int rangeStart;  // days from Monday
        int times = 1;   // presses before the check
    };
    struct Case {
        const char* name;
        int type;
        std::vector<Step> steps;
    } cases[] = {
        {"work week",
         CRuzaPlannerManagerCtrl::TypeWorkWeek,
         {
             {VK_DOWN, false, 630, 630, 0},
             {VK_DOWN, true, 630, 660, 0},
             {VK_RIGHT, false, kDay + 630, kDay + 660, 0},
             {VK_RIGHT, true, kDay + 630, 2 * kDay + 660, 0},
             {VK_UP, false, 2 * kDay + 630, 2 * kDay + 630, 0},
             {VK_RIGHT, false, 3 * kDay + 630, 3 * kDay + 630, 0},
             {VK_RIGHT, false, 4 * kDay + 630, 4 * kDay + 630, 0},
             // Past Friday the range moves by a week.
             {VK_RIGHT, false, kWeek + 4 * kDay + 630, kWeek + 4 * kDay + 630, 7},
             // Backwards: the start is the last second of the anchor's row.
             {VK_LEFT, true, kWeek + 4 * kDay + 659, kWeek + 3 * kDay + 630, 7},
         }},
        {"day",
         CRuzaPlannerManagerCtrl::TypeDay,
         {
             {VK_DOWN, true, 600, 630, 0},
             {VK_RIGHT, false, kDay + 600, kDay + 630, 1},
             {VK_UP, false, kDay + 600, kDay + 600, 1},
             {VK_LEFT, true, 600, 600, 0},
         }},
        {"day, at its ends",
         CRuzaPlannerManagerCtrl::TypeDay,
         {
             // Home and End: the first and last rows of the hours shown
             // first (the working hours, 09:00 to 18:00).
             {VK_END, false, 1050, 1050, 0},
             {VK_HOME, true, 1079, 540, 0},
             {VK_HOME, false, 540, 540, 0},
             {VK_END, true, 540, 1050, 0},
             // Pages until the view cannot scroll: then the day's last and
             // first rows.
             {VK_NEXT, false, 1410, 1410, 0, 6},
             {VK_PRIOR, false, 0, 0, 0, 6},
         }},
        {"multi-resource",
         CRuzaPlannerManagerCtrl::TypeMulti,
         {
             {VK_DOWN, false, 630, 630, 0},
             {VK_UP, true, 659, 600, 0},
             // Both ends move a day, the backward selection with them.
             {VK_RIGHT, false, kDay + 659, kDay + 600, 1},
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        CRuzaPlannerViewDay* day = Show(c.type);
        ASSERT_NE(nullptr, day);
        // A click on Monday's 10:00 selects its row and takes the focus.
        Click(Cell(kMonday + COleDateTimeSpan(0, 10, 0, 0), c.type == CRuzaPlannerManagerCtrl::TypeMulti ? 0 : -1));
        ASSERT_EQ(ctrl->GetSafeHwnd(), ::GetFocus());
        ASSERT_EQ(600, PlannerHostedMinutes(kMonday, day->GetSelectionStart()));
        for (const Step& s : c.steps) {
            SCOPED_TRACE(testing::Message() << "key " << s.vk << (s.shift ? " with Shift" : ""));
            for (int k = 0; k < s.times; ++k) Key(s.vk, s.shift);
            day = Day();
            const long long start = PlannerHostedMinutes(kMonday, day->GetSelectionStart());
            const long long end = PlannerHostedMinutes(kMonday, day->GetSelectionEnd());
            EXPECT_EQ(s.start, start);
            // The end reaches into its row (a second before the next one
            // when it lies after the start).
            EXPECT_EQ(s.endRow, end - ((end % 30) + 30) % 30);
            EXPECT_EQ(s.rangeStart * kDay, PlannerHostedMinutes(kMonday, day->GetDateStart()));
        }
    }
}

TEST_F(PlannerHostedInputFixture, CaptionClicksShiftClicksAndCaptionDragsSelectWholeDays) {
    CRuzaPlannerViewDay* day = Show(CRuzaPlannerManagerCtrl::TypeWorkWeek);
    ASSERT_NE(nullptr, day);
    auto flags = [&] {
        int f = 0;
        for (INT_PTR i = 0; i < day->GetWholeDayFlags().GetSize(); ++i) f = f * 10 + day->GetWholeDayFlags()[i];
        return f;
    };
    Click(Caption(1));
    EXPECT_EQ(1000, flags());  // Tuesday of five
    EXPECT_EQ(24 * 60, PlannerHostedMinutes(kMonday, day->GetSelectionStart()));
    Click(Caption(3), true);
    EXPECT_EQ(1110, flags());
    // Pressed on Monday's caption, dragged to Wednesday's and back to Tuesday's.
    const CPoint press = Screen(Caption(0));
    ::TavAdvanceClock(1000);
    ::TavMouseInput(MOUSEEVENTF_MOVE | MOUSEEVENTF_LEFTDOWN, press.x, press.y);
    PlannerAppPump();
    const CPoint wednesday = Screen(Caption(2));
    ::TavMouseInput(MOUSEEVENTF_MOVE, wednesday.x, wednesday.y);
    PlannerAppPump();
    EXPECT_EQ(11100, flags());
    const CPoint tuesday = Screen(Caption(1));
    ::TavMouseInput(MOUSEEVENTF_MOVE | MOUSEEVENTF_LEFTUP, tuesday.x, tuesday.y);
    PlannerAppPump();
    EXPECT_EQ(11000, flags());
    EXPECT_FALSE(ctrl->IsCaptured());
}

TEST_F(PlannerHostedInputFixture, AClickInAnotherResourcesColumnChangesTheResourceAndTellsTheView) {
    CRuzaPlannerViewDay* day = Show(CRuzaPlannerManagerCtrl::TypeMulti);
    auto* multi = DYNAMIC_DOWNCAST(CRuzaPlannerViewMulti, day);
    ASSERT_NE(nullptr, multi);
    ASSERT_EQ(2, multi->GetResourceCount());
    const COleDateTime ten = kMonday + COleDateTimeSpan(0, 10, 0, 0);
    int told = 0;
    for (int column : {1, 0}) {
        SCOPED_TRACE(column);
        ASSERT_NE(multi->GetResource(column).m_ResourceID, multi->GetCurrentResourceID());
        Click(Cell(ten, column));
        EXPECT_EQ(multi->GetResource(column).m_ResourceID, multi->GetCurrentResourceID());
        EXPECT_EQ(++told, view.resourceChanges);
        // Its own column again: no change, nothing told.
        Click(Cell(ten + COleDateTimeSpan(0, 2, 0, 0), column));
        EXPECT_EQ(told, view.resourceChanges);
    }
}

// Drags started by the mouse: the platform runs the drag, the view turns the
// dragged copies all-day over the band and timed over the time area, and
// the drop leaves them so.
TEST_F(PlannerHostedInputFixture, AppointmentsDraggedByTheMouseBetweenTheBandAndTheTimeArea) {
    Show(CRuzaPlannerManagerCtrl::TypeWorkWeek);
    Add(kMonday + COleDateTimeSpan(0, 10, 0, 0), kMonday + COleDateTimeSpan(0, 11, 0, 0));
    // Tuesday's band holds one already.
    CRuzaAppointment* resting = Add(kMonday + COleDateTimeSpan(1, 0, 0, 0), kMonday + COleDateTimeSpan(1, 0, 0, 0), TRUE);
    auto moved = [&] {
        std::vector<CRuzaAppointment*> others;
        for (CRuzaAppointment* p : Stored())
            if (p != resting) others.push_back(p);
        return others;
    };
    ctrl->QueryAppointments();
    ctrl->AdjustLayout(TRUE);
    PlannerAppPump();
    const int band = Day()->GetAllDayHeight();
    // Timed on Monday, over Tuesday's 14:00, then Tuesday's band, dropped
    // there: the copy timed at 14:00, then all-day beside the one resting
    // there, the band a row higher;
    // all-day on Tuesday after the drop.
    const CPoint tuesday14 = Cell(kMonday + COleDateTimeSpan(1, 14, 0, 0)), tuesdayBand = Band(1);
    Drag(Cell(kMonday + COleDateTimeSpan(0, 10, 15, 0)), {tuesday14, tuesdayBand});
    const PlannerInputRecordingCtrl::Step* over = ctrl->At(tuesday14);
    ASSERT_NE(nullptr, over);
    EXPECT_EQ(DROPEFFECT_MOVE, over->effect);
    ASSERT_EQ(1, over->copies);
    EXPECT_FALSE(over->allDay);
    EXPECT_EQ(24 * 60 + 14 * 60, PlannerHostedMinutes(kMonday, over->start));
    EXPECT_EQ(band, over->band);
    over = ctrl->At(tuesdayBand);
    ASSERT_NE(nullptr, over);
    ASSERT_EQ(1, over->copies);
    EXPECT_TRUE(over->allDay);
    EXPECT_EQ(24 * 60, PlannerHostedMinutes(kMonday, over->start));
    EXPECT_GT(over->band, band);
    std::vector<CRuzaAppointment*> stored = moved();
    ASSERT_EQ(1u, stored.size());
    EXPECT_TRUE(stored[0]->IsAllDay());
    EXPECT_EQ(24 * 60, PlannerHostedMinutes(kMonday, stored[0]->GetStart()));
    // From the band onto Thursday's 14:00: timed there, while dragged and
    // after the drop.
    ctrl->steps.clear();
    const CPoint thursday14 = Cell(kMonday + COleDateTimeSpan(3, 14, 0, 0));
    Drag(BandOf(stored[0], 1), {Band(2), thursday14});
    over = ctrl->At(thursday14);
    ASSERT_NE(nullptr, over);
    ASSERT_EQ(1, over->copies);
    EXPECT_FALSE(over->allDay);
    EXPECT_EQ(3 * 24 * 60 + 14 * 60, PlannerHostedMinutes(kMonday, over->start));
    stored = moved();
    ASSERT_EQ(1u, stored.size());
    EXPECT_FALSE(stored[0]->IsAllDay());
    EXPECT_EQ(3 * 24 * 60 + 14 * 60, PlannerHostedMinutes(kMonday, stored[0]->GetStart()));
}

TEST_F(PlannerHostedInputFixture, AnAppointmentDraggedIntoAnotherResourcesColumnTakesThatResource) {
    CRuzaPlannerViewDay* day = Show(CRuzaPlannerManagerCtrl::TypeMulti);
    auto* multi = DYNAMIC_DOWNCAST(CRuzaPlannerViewMulti, day);
    ASSERT_NE(nullptr, multi);
    const UINT a = multi->GetResource(0).m_ResourceID, b = multi->GetResource(1).m_ResourceID;
    Add(kMonday + COleDateTimeSpan(0, 10, 0, 0), kMonday + COleDateTimeSpan(0, 11, 0, 0), FALSE, a);
    ctrl->QueryAppointments();
    ctrl->AdjustLayout(TRUE);
    PlannerAppPump();
    const CPoint other13 = Cell(kMonday + COleDateTimeSpan(0, 13, 0, 0), 1);
    Drag(Cell(kMonday + COleDateTimeSpan(0, 10, 15, 0), 0), {other13});
    const PlannerInputRecordingCtrl::Step* over = ctrl->At(other13);
    ASSERT_NE(nullptr, over);
    ASSERT_EQ(1, over->copies);
    EXPECT_EQ(b, over->resource) << "the copy follows the column while dragged";
    const std::vector<CRuzaAppointment*> stored = Stored();
    ASSERT_EQ(1u, stored.size());
    EXPECT_EQ(b, stored[0]->GetResourceID());
    EXPECT_EQ(13 * 60, PlannerHostedMinutes(kMonday, stored[0]->GetStart()));
}

}  // namespace

// A click on a selected appointment starts its editor when the edit timer
// runs out; a double click does not, and Escape leaves the text as it was.
TEST_F(PlannerHostedInputFixture, TheEditTimerStartsEditingAfterAClickButNotAfterADoubleClick) {
    Show(CRuzaPlannerManagerCtrl::TypeWorkWeek);
    CRuzaAppointment* app = Add(kMonday + COleDateTimeSpan(0, 10, 0, 0), kMonday + COleDateTimeSpan(0, 11, 0, 0));
    app->SetDescription(_T("Plan"));
    ctrl->QueryAppointments();
    ctrl->AdjustLayout(TRUE);
    PlannerAppPump();
    const PlannerManualClock clock;  // timers on the test clock
    const CPoint screen = Screen(Cell(kMonday + COleDateTimeSpan(0, 10, 15, 0)));
    auto editor = [&] { return ctrl->GetDlgItem(2); };
    for (bool dbl : {true, false}) {
        SCOPED_TRACE(dbl ? "double click" : "click");
        ::TavAdvanceClock(1000);
        for (int k = 0; k < (dbl ? 2 : 1); ++k) {
            ::TavMouseInput(MOUSEEVENTF_MOVE | MOUSEEVENTF_LEFTDOWN, screen.x, screen.y);
            ::TavMouseInput(MOUSEEVENTF_MOVE | MOUSEEVENTF_LEFTUP, screen.x, screen.y);
        }
        PlannerAppPump();
        EXPECT_EQ(nullptr, editor()) << "not before the timer";
        ::TavAdvanceClock(::GetDoubleClickTime());
        PlannerAppPump();
        EXPECT_EQ(!dbl, editor() != nullptr);
    }
    ASSERT_NE(nullptr, editor());
    editor()->SetWindowText(_T("Changed"));
    Key(VK_ESCAPE, false);
    EXPECT_EQ(nullptr, editor());
    CArray<CRuzaAppointment*, CRuzaAppointment*> all;
    ctrl->GetStorage()->QueryAll(all);
    ASSERT_EQ(1, all.GetSize());
    EXPECT_EQ(CString(_T("Plan")), all[0]->GetDescription());
}

// The corner icon of a day too full for its cell, in the week and month
// views, found where the view laid it out: the view is told (a down icon)
// and, unless it answers non-zero, the day view of that day opens.
TEST_F(PlannerHostedInputFixture, TheIconOfAFullDayOpensItsDayUnlessTheViewAnswers) {
    struct Case {
        const char* name;
        int type;
        BOOL reply;
    } cases[] = {
        {"week, 0", CRuzaPlannerManagerCtrl::TypeWeek, FALSE},
        {"week, 1", CRuzaPlannerManagerCtrl::TypeWeek, TRUE},
        {"month, 0", CRuzaPlannerManagerCtrl::TypeMonth, FALSE},
        {"month, 1", CRuzaPlannerManagerCtrl::TypeMonth, TRUE},
    };
    const COleDateTime friday = kMonday + COleDateTimeSpan(4, 0, 0, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        view.clicks.clear();
        Show(c.type);
        for (int i = 0; i < 24; ++i)
            Add(friday + COleDateTimeSpan(0, 0, 30 * i, 0), friday + COleDateTimeSpan(0, 0, 30 * i + 20, 0));
        ctrl->QueryAppointments();
        ctrl->AdjustLayout(TRUE);
        PlannerAppPump();
        CRuzaPlannerView* shown = ctrl->GetCurrentView();
        ASSERT_EQ(1, shown->GetDownRects().GetSize()) << "Friday's alone overflows";
        const CRect icon = shown->GetDownRects()[0];
        ASSERT_TRUE(OleDateTimeEquals(friday, RuzaPlannerDateOnly(shown->GetDateFromPoint(icon.CenterPoint()))));
        view.clickReply = c.reply;
        Click(icon.CenterPoint());
        EXPECT_EQ(std::vector<int>{1}, view.clicks);
        if (c.reply) {
            EXPECT_EQ(c.type, ctrl->GetType());
        } else {
            EXPECT_EQ(CRuzaPlannerManagerCtrl::TypeDay, ctrl->GetType());
            EXPECT_TRUE(OleDateTimeEquals(friday, RuzaPlannerDateOnly(ctrl->GetDate())));
        }
    }
}

// A week item of the month view, found in the view's week bar: the view is
// told and, unless it answers non-zero, that week is shown.
TEST_F(PlannerHostedInputFixture, AWeekItemOfTheMonthViewShowsItsWeekUnlessTheViewAnswers) {
    for (BOOL reply : {TRUE, FALSE}) {
        SCOPED_TRACE(reply);
        TearDown();
        SetUp();
        view.clicks.clear();
        ctrl->SetDrawFlags(ctrl->GetDrawFlags() | CRuzaPlannerViewMonth::DrawWeekBar, FALSE);
        Show(CRuzaPlannerManagerCtrl::TypeMonth);
        auto* month = DYNAMIC_DOWNCAST(CRuzaPlannerViewMonth, ctrl->GetCurrentView());
        ASSERT_NE(nullptr, month);
        ASSERT_GT(month->GetWeekBarRects().GetSize(), 2);
        const COleDateTime first = ctrl->GetDateStart();
        view.clickReply = reply;
        Click(month->GetWeekBarRects()[2].CenterPoint());
        EXPECT_EQ(std::vector<int>{2}, view.clicks);
        if (reply) {
            EXPECT_EQ(CRuzaPlannerManagerCtrl::TypeMonth, ctrl->GetType());
            EXPECT_TRUE(OleDateTimeEquals(first, ctrl->GetDateStart()));
        } else {
            EXPECT_NE(CRuzaPlannerManagerCtrl::TypeMonth, ctrl->GetType());
            EXPECT_TRUE(OleDateTimeEquals(first + COleDateTimeSpan(14, 0, 0, 0), ctrl->GetDateStart()));
            EXPECT_EQ(7, ctrl->GetViewDuration());
        }
    }
}

// A notch of the wheel over the focused control: the day view scrolls a
// row, the week and month views move their dates and tell the view; not
// while a popup menu of the layer is open.
TEST_F(PlannerHostedInputFixture, TheWheelScrollsOrMovesTheDatesButNotUnderAnOpenMenu) {
    struct Case {
        const char* name;
        int type;
        bool menu;
    } cases[] = {
        {"day", CRuzaPlannerManagerCtrl::TypeDay, false},
        {"week", CRuzaPlannerManagerCtrl::TypeWeek, false},
        {"month", CRuzaPlannerManagerCtrl::TypeMonth, false},
        {"day, menu open", CRuzaPlannerManagerCtrl::TypeDay, true},
        {"week, menu open", CRuzaPlannerManagerCtrl::TypeWeek, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        Show(c.type);
        const CRect apps = ctrl->GetCurrentView()->GetAppsRect();
        Click(apps.CenterPoint());
        ASSERT_EQ(ctrl->GetSafeHwnd(), ::GetFocus());
        view.dateChanges = 0;
        const bool day = c.type == CRuzaPlannerManagerCtrl::TypeDay;
        const int row = day ? Day()->GetFirstVisibleRow() : 0;
        const COleDateTime start = ctrl->GetDateStart();
        CRuzaPopupMenu* menu = NULL;
        const CRuzaPopupMenu::ANIMATION_TYPE animation = CRuzaPopupMenu::m_AnimationType;
        if (c.menu) {
            CRuzaPopupMenu::m_AnimationType = CRuzaPopupMenu::NO_ANIMATION;
            menu = new CRuzaPopupMenu;  // deletes itself with its window
            HMENU items = ::CreatePopupMenu();
            ::AppendMenu(items, MF_STRING, 0x8201, _T("&First"));
            ASSERT_TRUE(menu->Create(&frame, 1200, 20, items, FALSE, FALSE));
            ::DestroyMenu(items);
            // Without a menu frame nothing marks it active: the test does.
            CRuzaPopupMenu::m_pActivePopupMenu = menu;
        }
        const CPoint at = Screen(apps.CenterPoint());
        ::TavMouseInput(MOUSEEVENTF_MOVE | MOUSEEVENTF_WHEEL, at.x, at.y, (DWORD)-WHEEL_DELTA);
        PlannerAppPump();
        if (menu != NULL) {
            menu->DestroyWindow();
            CRuzaPopupMenu::m_pActivePopupMenu = NULL;
            CRuzaPopupMenu::m_AnimationType = animation;
        }
        const bool moves = !c.menu;
        if (day) {
            EXPECT_EQ(row + (moves ? 1 : 0), Day()->GetFirstVisibleRow());
            EXPECT_TRUE(OleDateTimeEquals(start, ctrl->GetDateStart()));
            EXPECT_EQ(0, view.dateChanges);
        } else {
            EXPECT_EQ(moves, start < ctrl->GetDateStart());
            EXPECT_EQ(moves ? 1 : 0, view.dateChanges);
        }
    }
}

// Clicks on the control's own scroll bar: its arrows move the day view a
// row, the week view a step of dates (the view told), its track a page.
TEST_F(PlannerHostedInputFixture, ClicksOnTheScrollBarScrollTheDayViewAndMoveTheWeekView) {
    Show(CRuzaPlannerManagerCtrl::TypeDay);
    view.dateChanges = 0;
    CScrollBar* bar = ctrl->GetScrollBarCtrl(SB_VERT);
    ASSERT_NE(nullptr, bar);
    ASSERT_TRUE(bar->IsWindowVisible());
    CRect rect;
    bar->GetWindowRect(rect);
    const int arrow = ::GetSystemMetrics(SM_CYVSCROLL);
    const CPoint down(rect.CenterPoint().x, rect.bottom - arrow / 2 - 1), up(rect.CenterPoint().x, rect.top + arrow / 2);
    auto press = [&](const CPoint& screen) {
        ::TavAdvanceClock(1000);
        ::TavMouseInput(MOUSEEVENTF_MOVE | MOUSEEVENTF_LEFTDOWN, screen.x, screen.y);
        ::TavMouseInput(MOUSEEVENTF_MOVE | MOUSEEVENTF_LEFTUP, screen.x, screen.y);
        PlannerAppPump();
    };
    const int row = Day()->GetFirstVisibleRow();
    press(down);
    EXPECT_EQ(row + 1, Day()->GetFirstVisibleRow());
    press(up);
    EXPECT_EQ(row, Day()->GetFirstVisibleRow());
    // Below the thumb: more than a row.
    press(CPoint(rect.CenterPoint().x, rect.bottom - arrow - 3));
    EXPECT_GT(Day()->GetFirstVisibleRow(), row + 1);
    EXPECT_EQ(0, view.dateChanges);

    Show(CRuzaPlannerManagerCtrl::TypeWeek);
    view.dateChanges = 0;
    bar = ctrl->GetScrollBarCtrl(SB_VERT);
    ASSERT_TRUE(bar->IsWindowVisible());
    bar->GetWindowRect(rect);
    const COleDateTime start = ctrl->GetDateStart();
    press(CPoint(rect.CenterPoint().x, rect.bottom - arrow / 2 - 1));
    EXPECT_LT(start, ctrl->GetDateStart());
    EXPECT_EQ(1, view.dateChanges);
}

// An appointment's end dragged by the mouse (the move queued before the
// press is handled): released, it keeps the new end. Escape ends the
// capture and puts the end back; a right click or the system's cancel mode
// end it keeping the end shown. Moves and the release after that change
// nothing.
TEST_F(PlannerHostedInputFixture, AResizeByTheMouseEndsOnEscapeARightClickOrCancelMode) {
    enum Cancel { None, Escape, RightClick, CancelMode };
    struct Case {
        const char* name;
        Cancel cancel;
        int finish;  // minutes from Monday
    } cases[] = {
        {"released", None, 13 * 60},
        {"escape", Escape, 11 * 60},
        {"right click", RightClick, 13 * 60},
        {"cancel mode", CancelMode, 13 * 60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        Show(CRuzaPlannerManagerCtrl::TypeWorkWeek);
        CRuzaAppointment* app = Add(kMonday + COleDateTimeSpan(0, 10, 0, 0), kMonday + COleDateTimeSpan(0, 11, 0, 0));
        ctrl->QueryAppointments();
        ctrl->AdjustLayout(TRUE);
        PlannerAppPump();
        // The bottom edge, where the view finds it.
        const CRect r = app->GetRectDraw(kMonday);
        ASSERT_FALSE(r.IsRectEmpty());
        CPoint edge(r.CenterPoint().x, r.bottom - 1);
        while (edge.y > r.top && Day()->HitTest(edge) != CRuzaPlannerView::HitAppointmentBottom) --edge.y;
        ASSERT_EQ(CRuzaPlannerView::HitAppointmentBottom, Day()->HitTest(edge));
        const CPoint press = Screen(edge);
        const CPoint to = Screen(CPoint(edge.x, Cell(kMonday + COleDateTimeSpan(0, 12, 45, 0)).y));
        const CPoint later = Screen(CPoint(edge.x, Cell(kMonday + COleDateTimeSpan(0, 14, 45, 0)).y));
        ::TavAdvanceClock(1000);
        ::TavMouseInput(MOUSEEVENTF_MOVE | MOUSEEVENTF_LEFTDOWN, press.x, press.y);
        ::TavMouseInput(MOUSEEVENTF_MOVE, to.x, to.y);
        PlannerAppPump();
        ASSERT_TRUE(ctrl->IsCaptured());
        ASSERT_EQ(ctrl->GetSafeHwnd(), ::GetCapture());
        EXPECT_EQ(13 * 60, PlannerHostedMinutes(kMonday, app->GetFinish())) << "the end follows the pointer";
        switch (c.cancel) {
            case None: break;
            case Escape: Key(VK_ESCAPE, false); break;
            case RightClick:
                ::TavMouseInput(MOUSEEVENTF_RIGHTDOWN, to.x, to.y);
                ::TavMouseInput(MOUSEEVENTF_RIGHTUP, to.x, to.y);
                PlannerAppPump();
                break;
            case CancelMode:
                ctrl->PostMessage(WM_CANCELMODE);
                PlannerAppPump();
                break;
        }
        if (c.cancel != None) {
            EXPECT_FALSE(ctrl->IsCaptured());
            EXPECT_NE(ctrl->GetSafeHwnd(), ::GetCapture());
            ::TavMouseInput(MOUSEEVENTF_MOVE, later.x, later.y);
            PlannerAppPump();
        }
        const CPoint up = c.cancel == None ? to : later;
        ::TavMouseInput(MOUSEEVENTF_MOVE | MOUSEEVENTF_LEFTUP, up.x, up.y);
        PlannerAppPump();
        EXPECT_FALSE(ctrl->IsCaptured());
        const std::vector<CRuzaAppointment*> stored = Stored();
        ASSERT_EQ(1u, stored.size());
        EXPECT_EQ(600, PlannerHostedMinutes(kMonday, stored[0]->GetStart()));
        EXPECT_EQ(c.finish, PlannerHostedMinutes(kMonday, stored[0]->GetFinish()));
    }
}

// The menu key asks the view for its context menu at the selected
// appointment's corner, or else at the selected time's cell.
TEST_F(PlannerHostedInputFixture, TheMenuKeyAsksForTheContextMenuAtTheSelection) {
    Show(CRuzaPlannerManagerCtrl::TypeWorkWeek);
    CRuzaAppointment* app = Add(kMonday + COleDateTimeSpan(1, 10, 0, 0), kMonday + COleDateTimeSpan(1, 11, 0, 0));
    ctrl->QueryAppointments();
    ctrl->AdjustLayout(TRUE);
    PlannerAppPump();
    const COleDateTime wednesday14 = kMonday + COleDateTimeSpan(2, 14, 0, 0);
    Click(Cell(wednesday14));
    ASSERT_EQ(ctrl->GetSafeHwnd(), ::GetFocus());
    view.menus.clear();
    Key(VK_APPS, false);
    ASSERT_EQ(1u, view.menus.size());
    EXPECT_EQ(Screen(Day()->GetRectFromDate(wednesday14).TopLeft()), view.menus[0]);
    // The appointment selected by a click: its corner.
    Click(Cell(kMonday + COleDateTimeSpan(1, 10, 15, 0)));
    ASSERT_EQ(app, ctrl->GetFirstSelected());
    Key(VK_APPS, false);
    ASSERT_EQ(2u, view.menus.size());
    EXPECT_EQ(Screen(app->GetVisibleRectDraw(TRUE).TopLeft()), view.menus[1]);
}

// An appointment whose text is clipped where the view drew it gets a tool;
// the mouse resting on it shows the tooltip after its delay, and on one
// whose text fits nothing shows.
TEST_F(PlannerHostedInputFixture, TheMouseRestingOnAClippedAppointmentShowsItsTooltip) {
    const PlannerManualClock clock;
    Show(CRuzaPlannerManagerCtrl::TypeWorkWeek);
    CRuzaAppointment* clipped =
        Add(kMonday + COleDateTimeSpan(0, 10, 0, 0), kMonday + COleDateTimeSpan(0, 10, 30, 0));
    clipped->SetDescription(_T("A meeting about the whole of next year's plans, its budget, its people and its rooms"));
    CRuzaAppointment* fitting = Add(kMonday + COleDateTimeSpan(0, 13, 0, 0), kMonday + COleDateTimeSpan(0, 16, 0, 0));
    fitting->SetDescription(_T("Lunch"));
    ctrl->SetToolTipsEnabled(TRUE);
    ctrl->SetToolTipsForAll(FALSE);
    ctrl->QueryAppointments();
    ctrl->AdjustLayout(TRUE);
    ctrl->UpdateWindow();
    PlannerAppPump();
    EXPECT_TRUE(clipped->IsToolTipNeeded());
    EXPECT_FALSE(fitting->IsToolTipNeeded());
    CToolTipCtrl* tip = ctrl->GetToolTipCtrl();
    ASSERT_NE(nullptr, tip);
    EXPECT_EQ(1, tip->GetToolCount());
    ::SetActiveWindow(frame.GetSafeHwnd());
    auto rest = [&](CRuzaAppointment* app) {
        const CPoint p = Screen(app->GetRectDraw(kMonday).CenterPoint());
        ::TavMouseInput(MOUSEEVENTF_MOVE, p.x - 2, p.y);
        ::TavMouseInput(MOUSEEVENTF_MOVE, p.x, p.y);
        for (int i = 0; i < 100; ++i) {
            ::TavAdvanceClock(10);
            PlannerAppPump();
        }
        return tip->IsWindowVisible() != FALSE;
    };
    EXPECT_FALSE(rest(fitting));
    EXPECT_TRUE(rest(clipped));
}

// In the day view the icons of appointments above and below the rows shown
// tell the view which way; the view stays as it is.
TEST_F(PlannerHostedInputFixture, TheDayViewsIconsTellTheViewUpOrDown) {
    Show(CRuzaPlannerManagerCtrl::TypeDay);
    ctrl->SetTimeDelta(4, FALSE);  // 10-minute rows: a few hours shown
    Add(kMonday + COleDateTimeSpan(0, 6, 0, 0), kMonday + COleDateTimeSpan(0, 7, 0, 0));
    Add(kMonday + COleDateTimeSpan(0, 22, 0, 0), kMonday + COleDateTimeSpan(0, 23, 0, 0));
    ctrl->QueryAppointments();
    ctrl->AdjustLayout(TRUE);
    PlannerAppPump();
    // End scrolls to the working day's last row: 06:00 lies above the rows
    // shown, 22:00 below.
    Click(Cell(kMonday + COleDateTimeSpan(0, 2, 0, 0)));
    Key(VK_END, false);
    CRuzaPlannerViewDay* day = Day();
    ASSERT_EQ(1, day->GetUpRects().GetSize());
    ASSERT_EQ(1, day->GetDownRects().GetSize());
    const int row = day->GetFirstVisibleRow();
    view.clicks.clear();
    Click(day->GetUpRects()[0].CenterPoint());
    Click(day->GetDownRects()[0].CenterPoint());
    EXPECT_EQ((std::vector<int>{0, 1}), view.clicks);
    EXPECT_EQ(CRuzaPlannerManagerCtrl::TypeDay, ctrl->GetType());
    EXPECT_EQ(row, Day()->GetFirstVisibleRow());
}

// Tab and Shift+Tab select the queried appointments in turn and scroll the
// one selected into view: one above the rows shown becomes the first row,
// one below ends on the last. Past the last one nothing is selected; the
// next Tab starts again at the first.
TEST_F(PlannerHostedInputFixture, TabSelectsTheNextAppointmentAndScrollsItIntoView) {
    struct Case {
        const char* name;
        int type;
        bool shift;
    } cases[] = {
        {"day", CRuzaPlannerManagerCtrl::TypeDay, false},
        {"day, Shift", CRuzaPlannerManagerCtrl::TypeDay, true},
        {"work week", CRuzaPlannerManagerCtrl::TypeWorkWeek, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        Show(c.type);
        ctrl->SetTimeDelta(4, FALSE);  // 10-minute rows: a few hours shown
        // 01:00, 04:00 and 22:00: with the working day's end shown (End),
        // the first two lie above the rows, the last below.
        const int hours[] = {1, 4, 22};
        std::vector<CRuzaAppointment*> apps;
        for (int h : hours)
            apps.push_back(Add(kMonday + COleDateTimeSpan(0, h, 0, 0), kMonday + COleDateTimeSpan(0, h + 1, 0, 0)));
        ctrl->QueryAppointments();
        ctrl->AdjustLayout(TRUE);
        PlannerAppPump();
        ASSERT_EQ(3, ctrl->GetQueryedAppointmentsCount());
        Click(Cell(kMonday + COleDateTimeSpan(0, 3, 0, 0)));
        ASSERT_EQ(ctrl->GetSafeHwnd(), ::GetFocus());
        Key(VK_END, false);
        CRuzaPlannerViewDay* day = Day();
        const int rowsPerHour = 60 / day->GetMinutesPerRow();
        const int page = day->GetAppsRect().Height() / day->GetRowHeight();
        ASSERT_GT(day->GetFirstVisibleRow(), 5 * rowsPerHour);
        ASSERT_LT(day->GetFirstVisibleRow() + page, 22 * rowsPerHour);
        ASSERT_GT(page, 3 * rowsPerHour);
        // The appointment's drawn piece lies whole within the rows shown
        // (pieces start on the line above their first row).
        auto shown = [&](CRuzaAppointment* a) {
            const CRect r = a->GetRectDraw(kMonday);
            const CRect apps = Day()->GetAppsRect();
            return !r.IsRectEmpty() && r.top >= apps.top - 1 && r.bottom <= apps.bottom;
        };
        struct Step {
            int selected;  // index in apps, -1 for none
            int firstRow;  // the first visible row, -1 for unchanged
        } steps[] = {
            {0, 1 * rowsPerHour},          // above: its row becomes the first
            {1, -1},                       // shown with the first: no scroll
            {2, 23 * rowsPerHour - page},  // below: its last row ends the page
            {-1, -1},                      // past the last: nothing selected
            {0, 1 * rowsPerHour},
        };
        for (const Step& s : steps) {
            SCOPED_TRACE(testing::Message() << "to " << s.selected);
            const int before = Day()->GetFirstVisibleRow();
            Key(VK_TAB, c.shift);
            if (s.selected < 0) {
                EXPECT_EQ(0, ctrl->GetSelectedAppointmentsCount());
            } else {
                ASSERT_EQ(1, ctrl->GetSelectedAppointmentsCount());
                EXPECT_EQ(apps[(size_t)s.selected], ctrl->GetFirstSelected());
                EXPECT_TRUE(shown(apps[(size_t)s.selected]));
            }
            EXPECT_EQ(s.firstRow < 0 ? before : s.firstRow, Day()->GetFirstVisibleRow());
        }
    }
}

// Called directly the control answers for queried appointments only and
// scrolls as the view does.
TEST_F(PlannerHostedInputFixture, EnsureVisibleOnTheControlScrollsAQueriedAppointment) {
    Show(CRuzaPlannerManagerCtrl::TypeDay);
    CRuzaAppointment* early = Add(kMonday + COleDateTimeSpan(0, 2, 0, 0), kMonday + COleDateTimeSpan(0, 3, 0, 0));
    CRuzaAppointment* late = Add(kMonday + COleDateTimeSpan(0, 21, 0, 0), kMonday + COleDateTimeSpan(0, 22, 0, 0));
    ctrl->QueryAppointments();
    ctrl->AdjustLayout(TRUE);
    PlannerAppPump();
    // One the control never queried, drawn below the rows by another.
    CRuzaAppointment elsewhere;
    elsewhere.SetInterval(kMonday + COleDateTimeSpan(0, 21, 0, 0), kMonday + COleDateTimeSpan(0, 22, 0, 0));
    elsewhere.SetRectDraw(late->GetRectDraw(kMonday), COleDateTime(0.0));
    const int rowsPerHour = 60 / Day()->GetMinutesPerRow();
    const int page = Day()->GetAppsRect().Height() / Day()->GetRowHeight();
    const int row = Day()->GetFirstVisibleRow();
    EXPECT_FALSE(ctrl->EnsureVisible(NULL, FALSE));
    EXPECT_FALSE(ctrl->EnsureVisible(&elsewhere, FALSE));
    EXPECT_EQ(row, Day()->GetFirstVisibleRow());
    EXPECT_TRUE(ctrl->EnsureVisible(late, FALSE));
    EXPECT_EQ(22 * rowsPerHour - page, Day()->GetFirstVisibleRow());
    EXPECT_TRUE(ctrl->EnsureVisible(late, FALSE));  // shown: no scroll
    EXPECT_EQ(22 * rowsPerHour - page, Day()->GetFirstVisibleRow());
    EXPECT_TRUE(ctrl->EnsureVisible(early, FALSE));
    EXPECT_EQ(2 * rowsPerHour, Day()->GetFirstVisibleRow());
    // The month view cannot scroll an appointment into view.
    ctrl->SetType(CRuzaPlannerManagerCtrl::TypeMonth, TRUE);
    PlannerAppPump();
    ctrl->QueryAppointments();
    EXPECT_FALSE(ctrl->EnsureVisible(early, FALSE));
}
