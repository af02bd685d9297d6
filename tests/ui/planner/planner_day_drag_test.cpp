// Appointments dragged over a day view from elsewhere, through the control's
// drop-target side: the copies follow the pointer, turn all-day in the band
// and timed in the time area, Ctrl copies, and what the control lays out
// again; data without appointments or damaged data.
#include "PlannerBlockCases.h"
#include "PlannerDayFixture.h"
#include "PlannerDragData.h"

#include "ui/grid/RuzaVariantHelpers.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

struct PlannerDayDragFixture : PlannerDayPaintFixture {
    const COleDateTime kDay = PlannerDate(2024, 5, 6);
    // A time's cell, a day's band and the time bar's corner.
    CPoint Band(int day) const { return CPoint(view.GetDayRects()[day].left + 20, view.GetHeaderHeight() + 3); }
    CPoint Corner() const { return CPoint(view.GetTimeBarRect().left + 2, 2); }
    CRuzaAppointment* Dragged() const {
        const auto& list = view.GetDraggedAppointments();
        return list.GetSize() == 1 ? list[0] : NULL;
    }
    static std::vector<BYTE> Block() {
        return PlannerClipBlock({PlannerClipApp(PlannerDate(2024, 4, 2, 10), PlannerDate(2024, 4, 2, 10, 30), _T("a"))});
    }
};

TEST_F(PlannerDayDragFixture, CopiesFollowThePointerBetweenTheBandAndTheTimeArea) {
    Add(kDay + COleDateTimeSpan(1, 0, 0, 0), kDay + COleDateTimeSpan(1, 0, 0, 0), TRUE);
    ctrl->QueryAppointments();
    Layout(kDay, 2);
    const int band = view.GetAllDayHeight();
    PlannerDragData drag(Block());
    const COleDateTimeSpan half(0, 0, 30, 0);
    // Points are taken when the step comes: the band's height follows the copies.
    auto cell = [&](int day, int hour) {
        return [this, day, hour] { return Cell(kDay + COleDateTimeSpan(day, hour, 0, 0)); };
    };
    struct Step {
        const char* where;
        std::function<CPoint()> point;
        DWORD keys;
        DROPEFFECT effect;
        int changed;
        BOOL allDay;
        COleDateTime start;
    } steps[] = {
        {"14:00", cell(0, 14), 0, DROPEFFECT_MOVE, 1, FALSE, kDay + COleDateTimeSpan(0, 14, 0, 0)},
        {"band of day 2", [this] { return Band(1); }, 0, DROPEFFECT_MOVE, 2, TRUE, kDay + COleDateTimeSpan(1, 0, 0, 0)},
        {"09:00 of day 2", cell(1, 9), 0, DROPEFFECT_MOVE, 2, FALSE, kDay + COleDateTimeSpan(1, 9, 0, 0)},
        {"11:00 of day 2", cell(1, 11), 0, DROPEFFECT_MOVE, 1, FALSE, kDay + COleDateTimeSpan(1, 11, 0, 0)},
        {"Ctrl", cell(1, 11), MK_CONTROL, DROPEFFECT_COPY, 1, FALSE, kDay + COleDateTimeSpan(1, 11, 0, 0)},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.where);
        EXPECT_EQ(s.effect, ctrl->OnDragOver(&drag.data, s.keys, s.point()));
        EXPECT_EQ(s.changed, view.GetDragChanged());
        CRuzaAppointment* copy = Dragged();
        ASSERT_NE(nullptr, copy);
        EXPECT_EQ(s.allDay, copy->IsAllDay());
        EXPECT_TRUE(SameSecond(s.start, copy->GetStart()));
        // Read afresh each time: the timed copy keeps its own length.
        if (!s.allDay) {
            EXPECT_TRUE(SameSecond(s.start + half, copy->GetFinish()));
        }
        EXPECT_TRUE(copy->IsSelected());
    }
    // The pointer resting on the same cell changes nothing.
    EXPECT_EQ(DROPEFFECT_COPY, ctrl->OnDragOver(&drag.data, MK_CONTROL, steps[4].point()));
    EXPECT_EQ(0, view.GetDragChanged());

    // The copy in the band of the busier day makes the band a row higher.
    ctrl->OnDragOver(&drag.data, 0, Band(1));
    EXPECT_GT(view.GetAllDayHeight(), band);
    // Nowhere (the time bar's corner): no effect, no copies.
    EXPECT_EQ(DROPEFFECT_NONE, ctrl->OnDragOver(&drag.data, 0, Corner()));
    EXPECT_EQ(0, view.GetDraggedAppointments().GetSize());
    ctrl->OnDragOver(&drag.data, 0, Cell(kDay + COleDateTimeSpan(0, 8, 0, 0)));
    ASSERT_NE(nullptr, Dragged());
    ctrl->OnDragLeave();
    EXPECT_EQ(0, view.GetDraggedAppointments().GetSize());
    EXPECT_EQ(DROPEFFECT_NONE, ctrl->GetDragDropEffect());
}

TEST_F(PlannerDayDragFixture, AnAllDayCopyInTheTimeAreaStartsAtItsRowWithoutLength) {
    Layout(kDay, 1);
    PlannerDragData drag(PlannerClipBlock({[] {
        CRuzaAppointment* app = PlannerClipApp(PlannerDate(2024, 4, 2), PlannerDate(2024, 4, 3), _T("w"));
        app->SetAllDay(TRUE);
        return app;
    }()}));
    const COleDateTime at = kDay + COleDateTimeSpan(0, 15, 0, 0);
    EXPECT_EQ(DROPEFFECT_MOVE, ctrl->OnDragOver(&drag.data, 0, Cell(at)));
    CRuzaAppointment* copy = Dragged();
    ASSERT_NE(nullptr, copy);
    EXPECT_FALSE(copy->IsAllDay());
    EXPECT_TRUE(SameSecond(at, copy->GetStart()));
    EXPECT_TRUE(SameSecond(at, copy->GetFinish()));
    // It is laid out and painted where the pointer is.
    ProbeCanvas canvas(700, 1000);
    view.OnPaint(canvas.DC(), CRect(0, 0, 700, 1000));
    const CRect r = copy->GetRectDraw(kDay);
    EXPECT_EQ(view.GetRectFromDate(at).top - 1, r.top);
    EXPECT_FALSE(canvas.UntouchedInside(r));
}

// A scroll during the drag keeps the copies under the pointer: they move
// as far as the time under it moved, down and back up, and the next move
// over the same place finds nothing to read again.
TEST_F(PlannerDayDragFixture, ScrollingMovesTheCopiesWithTheTimeUnderThePointer) {
    Layout(kDay, 1, 300);
    ASSERT_GT(view.GetScrollTotal(), view.GetScrollPage());
    PlannerDragData drag(Block());
    const CRect apps = view.GetAppsRect();
    const CPoint at(apps.CenterPoint().x, apps.top + apps.Height() / 2);
    ASSERT_EQ(DROPEFFECT_MOVE, ctrl->OnDragOver(&drag.data, 0, at));
    CRuzaAppointment* copy = Dragged();
    ASSERT_NE(nullptr, copy);
    CPoint screen = at;
    ctrl->ClientToScreen(&screen);
    ::SetCursorPos(screen.x, screen.y);
    const COleDateTimeSpan half(0, 0, 30, 0);
    for (UINT code : {(UINT)SB_LINEDOWN, (UINT)SB_LINEUP}) {
        SCOPED_TRACE(code);
        const COleDateTime before = copy->GetStart();
        ASSERT_TRUE(view.OnVScroll(code, 0, NULL));
        const COleDateTime under = view.GetDateFromPoint(at);
        ASSERT_FALSE(SameSecond(before, under));
        EXPECT_TRUE(SameSecond(under, view.GetCaptureCurrentDate()));
        ASSERT_EQ(copy, Dragged());
        EXPECT_TRUE(SameSecond(under, copy->GetStart()));
        EXPECT_TRUE(SameSecond(under + half, copy->GetFinish()));
        EXPECT_EQ(view.GetRectFromDate(under).top - 1, copy->GetRectDraw(kDay).top);
        EXPECT_EQ(DROPEFFECT_MOVE, ctrl->OnDragOver(&drag.data, 0, at));
        EXPECT_EQ(0, view.GetDragChanged());
        EXPECT_TRUE(SameSecond(under, Dragged()->GetStart()));
    }
}

// Dropped from elsewhere, an appointment takes the area it falls in: a bar
// among the hours becomes timed at the drop time without length, a timed
// one on the band all-day on the day; a timed one among the hours keeps
// its length. The selection covers the dropped appointment's rows.
TEST_F(PlannerDayDragFixture, ADropTakesTheAreaItFallsIn) {
    const COleDateTime at = kDay + COleDateTimeSpan(1, 14, 0, 0);
    const COleDateTime day2 = kDay + COleDateTimeSpan(1, 0, 0, 0);
    const COleDateTimeSpan row(0, 0, 59, 59);
    struct Case {
        const char* name;
        BOOL allDayBlock;
        bool onBand;
        BOOL allDay;
        COleDateTime start, finish, selStart, selEnd;
    } cases[] = {
        {"timed among the hours", FALSE, false, FALSE, at, at + COleDateTimeSpan(0, 0, 30, 0), at, at + row},
        {"bar among the hours", TRUE, false, FALSE, at, at, at, at + row},
        {"timed on the band", FALSE, true, TRUE, day2, day2, day2, day2 + row},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ctrl->RemoveAllAppointments(FALSE);
        Layout(kDay, 2);
        CRuzaAppointment* app = PlannerClipApp(PlannerDate(2024, 4, 2, 10), PlannerDate(2024, 4, 2, 10, 30), _T("a"));
        if (c.allDayBlock) {
            app->SetInterval(PlannerDate(2024, 4, 2), PlannerDate(2024, 4, 3));
            app->SetAllDay(TRUE);
        }
        PlannerDragData drag(PlannerClipBlock({app}));
        const CPoint point = c.onBand ? Band(1) : Cell(at);
        ASSERT_NE(DROPEFFECT_NONE, ctrl->OnDragOver(&drag.data, 0, point));
        ASSERT_TRUE(ctrl->OnDrop(&drag.data, DROPEFFECT_COPY, point));
        CArray<CRuzaAppointment*, CRuzaAppointment*> stored;
        ctrl->GetStorage()->QueryAll(stored);
        ASSERT_EQ(1, stored.GetSize());
        EXPECT_EQ(c.allDay, stored[0]->IsAllDay());
        EXPECT_TRUE(SameSecond(c.start, stored[0]->GetStart()));
        EXPECT_TRUE(SameSecond(c.finish, stored[0]->GetFinish()));
        EXPECT_TRUE(SameSecond(c.selStart, ctrl->GetSelectionStart()));
        EXPECT_TRUE(SameSecond(c.selEnd, ctrl->GetSelectionEnd()));
    }
}

// Bad drag data by name: none of the planner's, an empty block, a damaged
// one, a huge count. Nothing is dragged; damaged planner data still gives
// the effect under the pointer (the drop then fails).
TEST_F(PlannerDayDragFixture, DataWithoutReadableAppointmentsDragsNothing) {
    Layout(kDay, 1);
    std::vector<BYTE> damaged = Block();
    damaged.resize(damaged.size() / 2);
    std::vector<BYTE> huge = Block();
    PlannerPut32(huge, 0, 0x7FFFFFFF);
    struct Case {
        const char* name;
        std::vector<BYTE> bytes;
        CLIPFORMAT format;
        DROPEFFECT effect;
    } cases[] = {
        {"other format", Block(), CF_TEXT, DROPEFFECT_NONE},
        {"empty", {}, CRuzaPlannerManagerCtrl::GetClipboardFormat(), DROPEFFECT_MOVE},
        {"truncated", damaged, CRuzaPlannerManagerCtrl::GetClipboardFormat(), DROPEFFECT_MOVE},
        {"huge count", huge, CRuzaPlannerManagerCtrl::GetClipboardFormat(), DROPEFFECT_MOVE},
    };
    const CPoint at = Cell(kDay + COleDateTimeSpan(0, 10, 0, 0));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ctrl->OnDragLeave();
        PlannerDragData drag(c.bytes, c.format);
        EXPECT_EQ(c.effect, ctrl->OnDragOver(&drag.data, 0, at));
        EXPECT_EQ(0, view.GetDraggedAppointments().GetSize());
        ProbeCanvas canvas(700, 1000);
        view.OnPaint(canvas.DC(), CRect(0, 0, 700, 1000));
    }
}

}  // namespace
