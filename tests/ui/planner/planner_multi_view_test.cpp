// The multi-resource view on a control with a multi-resource storage: the
// sub-columns of each day, each resource's working hours and band, clicks
// that choose the resource and tell the parent, clipped captions with their
// tooltips, and storages without resources or with unknown ones.
#include "PlannerBlockCases.h"
#include "PlannerDayFixture.h"
#include "PlannerDragData.h"
#include "PlannerTestCtrl.h"

#include "afx/wnd.h"
#include "controls/controls.h"
#include "ui/planner/RuzaAppointmentMultiStorage.h"
#include "ui/planner/RuzaPlannerResourceInfo.h"
#include "ui/planner/RuzaPlannerViewMulti.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using PlannerMultiViewInfo = PlannerResourceHours;

// The parent hears the control's registered messages.
class PlannerMultiViewOwner : public CWnd {
public:
    std::vector<UINT> heard;
    // args[i] belongs to heard[i]. A test that reads args has to clear both vectors together, or
    // an index found in heard points at the wrong entry.
    std::vector<std::pair<WPARAM, LPARAM>> args;  // beside each message heard

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        // Ids from RegisterWindowMessage start at 0xC000, so the control's registered messages are
        // recorded and answered with 0 here, while the ordinary window messages below that go on
        // to CWnd.
        if (message >= 0xC000) {
            heard.push_back(message);
            args.emplace_back(wParam, lParam);
            return 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

using PlannerMultiView = PlannerPaintViewOf<CRuzaPlannerViewMulti>;

// A test registers its resources, adds appointments to them and then calls Layout, which brings
// both into the view. A resource registered after Layout stays unknown to the view until
// UpdateResources runs again.
struct PlannerMultiViewFixture : PlannerHostedViewFixture<PlannerMultiView, PlannerMultiViewOwner> {
    const COleDateTime kDay = PlannerDate(2024, 5, 6);

    void SetUp() override {
        // Gives the system colours values that can be recognised in painted pixels through
        // SysColorTags::Tag. It is done before anything else and undone in TearDown after the
        // window is gone.
        SysColorTags::Apply();
        CRuzaVisualManager::SetDefaultManager(RUNTIME_CLASS(CRuzaVisualManager));
        Host(700, 1000);
        // A failed ASSERT inside Host leaves Host only, so without this check SetUp would go on
        // with a control that may not exist.
        if (HasFatalFailure()) return;
        ctrl->SetStorage(RUNTIME_CLASS(CRuzaAppointmentMultiStorage));
        ASSERT_TRUE(ctrl->IsStorageMultiResource());
        // Without a scroll bar the window's width less the time bar belongs to the day columns,
        // which the pixel counts of the sub-column test rely on.
        ctrl->SetScrollBarVisible(FALSE, FALSE);
    }
    void TearDown() override {
        PlannerHostedViewFixture::TearDown();
        SysColorTags::Restore();
    }
    CRuzaAppointmentMultiStorage* Storage() const {
        // The cast is unchecked; it holds because SetUp installs this storage class and no test
        // replaces it.
        return static_cast<CRuzaAppointmentMultiStorage*>(ctrl->GetStorage());
    }
    void Resource(UINT id, CRuzaPlannerResourceInfo* info) {
        // The TRUE hands the new storage and info over to the multi storage, so a test passes a
        // new info or NULL and does not delete it.
        ASSERT_TRUE(Storage()->AddStorage(id, new CRuzaAppointmentStorage, info, TRUE));
        // The storage answers for every resource, as the control leaves it
        // while the view keeps the current one.
        ASSERT_TRUE(Storage()->SetCurrentResourceID(0));
    }
    // The id must have been registered with Resource before, since an appointment for an id
    // without storage is refused and fails the EXPECT. The returned pointer is for looking at the
    // appointment; the tests do not delete it.
    CRuzaAppointment* Add(UINT id, const COleDateTime& from, const COleDateTime& to, BOOL allDay = FALSE) {
        auto* app = new CRuzaAppointment;
        app->SetInterval(from, to);
        app->SetAllDay(allDay);
        app->SetResourceID(id);
        EXPECT_TRUE(Storage()->Add(app));
        return app;
    }
    // AdjustLayout comes last because it places the columns from the width, the days and the
    // resources that the steps before it set. The height stays 1000, the same as the canvases the
    // tests paint on, so view points can be used as canvas points.
    void Layout(int days, int width = 700) {
        ctrl->QueryAppointments();
        ctrl->SetWindowPos(NULL, 0, 0, width, 1000, SWP_NOZORDER | SWP_NOMOVE);
        view.Show(kDay, days);
        view.UpdateResources();
        view.AdjustLayout(FALSE);
    }
    // The resource is an index into the view's list and not an id: with ids 1 and 2 registered,
    // index 1 is id 2. The rows are one hour high and start at midnight, so hour 10 gives a point
    // 10.5 row heights below the column's top, in the middle of that row.
    CPoint Cell(int resource, int day, int hour) const {
        const CRect r = view.GetResource(resource).m_Rects[day];
        const int h = view.GetRowHeight();
        return CPoint(r.left + 12, r.top + hour * h + h / 2);
    }
};

TEST_F(PlannerMultiViewFixture, EachDayIsDividedIntoTheResourcesSubColumns) {
    for (UINT id : {1u, 2u, 3u}) Resource(id, NULL);
    // This first layout serves to learn the time bar's width, from which the window width for the
    // exact pixel counts is worked out.
    Layout(1);
    // A view 301 pixels wide after the time bar: 100, 100 and 101.
    const int bar = view.GetTimeBarRect().Width();
    Layout(1, bar + 301);
    ASSERT_EQ(3, view.GetResourceCount());
    EXPECT_EQ(100, view.GetResource(0).m_Rects[0].Width());
    EXPECT_EQ(100, view.GetResource(1).m_Rects[0].Width());
    // 301 does not divide by three, so the pixel left over goes to the last column, which then
    // ends exactly at the day's right edge.
    EXPECT_EQ(101, view.GetResource(2).m_Rects[0].Width());
    // Two days: each day again holds every resource, left to right.
    Layout(2);
    const auto& days = view.GetDayRects();
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(days[i].left, view.GetResource(0).m_Rects[i].left);
        // A CRect's right side is exclusive, so equal coordinates mean the columns touch without a
        // gap or an overlap. m_Rects holds one rectangle for each day, here i = 0 and 1.
        EXPECT_EQ(view.GetResource(0).m_Rects[i].right, view.GetResource(1).m_Rects[i].left);
        EXPECT_EQ(days[i].right, view.GetResource(2).m_Rects[i].right);
    }
    // The header holds day captions over resource captions.
    const int x = view.GetResource(1).m_Rects[0].left + 5;
    // A quarter of the header height is the middle of the upper half with the day captions, and
    // three quarters is the middle of the lower half with the resource captions. The other tests
    // aim at the header in the same way.
    EXPECT_EQ(CRuzaPlannerView::HitHeader, view.HitTestArea(CPoint(x, view.GetHeaderHeight() / 4)));
    EXPECT_EQ(CRuzaPlannerView::HitResourceCaption, view.HitTestArea(CPoint(x, view.GetHeaderHeight() * 3 / 4)));
    EXPECT_EQ(CString(_T("Day View")), view.GetAccName());
}

TEST_F(PlannerMultiViewFixture, EachResourceShadesItsOwnWorkingHoursAndAppointments) {
    Resource(1, new PlannerMultiViewInfo(_T("Early"), 7, 12));
    Resource(2, NULL);  // the control's hours, 09:00 to 18:00
    Resource(3, new PlannerMultiViewInfo(_T("Odd"), 15, 10));  // end before start: the control's
    CRuzaAppointment* app = Add(2, kDay + COleDateTimeSpan(0, 13, 0, 0), kDay + COleDateTimeSpan(0, 14, 0, 0));
    Layout(1);
    view.mode = 3;
    ProbeCanvas canvas(700, 1000);
    view.OnPaint(canvas.DC(), CRect(0, 0, 700, 1000));
    struct Case {
        int resource, hour;
        COLORREF expected;
    } cases[] = {
        {0, 8, kWork},  {0, 11, kWork}, {0, 12, kOff}, {1, 8, kOff},  {1, 10, kWork},
        {1, 17, kWork}, {2, 8, kOff},   {2, 10, kWork}, {2, 16, kWork}, {2, 18, kOff},
    };
    // The hour of the end is not working time: row 12 of the first resource and row 18 of the
    // third are off. Row 10 of the third tells the fallback from its own 15 to 10, which would not
    // cover that hour even if read across midnight.
    for (const Case& c : cases) {
        const CPoint p = Cell(c.resource, 0, c.hour);
        EXPECT_EQ(c.expected, canvas.At(p.x, p.y)) << c.resource << " " << c.hour;
    }
    // The appointment lies in its resource's sub-column.
    const CRect r = app->GetRectDraw(kDay);

    EXPECT_GE(r.left, view.GetResource(1).m_Rects[0].left);
    // Index 1 is resource id 2, the one the appointment was added to.
    EXPECT_LE(r.right, view.GetResource(1).m_Rects[0].right);
    // The accessible name carries the current resource's description.
    EXPECT_TRUE(view.SetCurrentResourceID(1, FALSE, FALSE));
    EXPECT_EQ(CString(_T("Early. Day View")), view.GetAccName());
}

TEST_F(PlannerMultiViewFixture, ClicksChooseTheResourceAndTellTheParent) {
    Resource(1, new PlannerMultiViewInfo(_T("A"), 9, 17));
    Resource(2, new PlannerMultiViewInfo(_T("B"), 9, 17));
    Layout(2);
    view.SetCurrentResourceID(1, FALSE, FALSE);
    // Cleared after the set-up, so what is heard from here on comes from the clicks.
    owner.heard.clear();
    const CRect b1 = view.GetResource(1).m_Rects[1];
    // The upper half of the header (day captions) keeps the resource.
    view.OnLButtonDown(0, CPoint(b1.left + 5, view.GetHeaderHeight() / 4));
    EXPECT_EQ(1u, view.GetCurrentResourceID());
    EXPECT_TRUE(owner.heard.empty());
    // A resource caption, the band and the time area choose theirs.
    struct Case {
        CPoint point;
        UINT resource;
    } cases[] = {
        {CPoint(b1.left + 5, view.GetHeaderHeight() * 3 / 4), 2},
        {Cell(0, 0, 3), 1},
        {CPoint(b1.left + 5, view.GetHeaderHeight() + 3), 2},
    };
    // Starting from resource 1 the cases choose 2, 1 and 2, so each click is a real change and has
    // to send exactly one message. A new case should also differ from the one before it, since a
    // click on the current resource is not covered here.
    size_t told = 0;
    for (const Case& c : cases) {
        EXPECT_EQ(c.resource, view.GetResourceIDFromPoint(c.point));
        view.OnLButtonDown(0, c.point);
        EXPECT_EQ(c.resource, view.GetCurrentResourceID());
        ++told;
        EXPECT_EQ(told, owner.heard.size());
        EXPECT_EQ(RUZA_PLANNER_RESOURCEID_CHANGED, owner.heard.back());
    }
    // The selection shows only in the current resource's cells.
    view.mode = 2;
    const COleDateTime ten = kDay + COleDateTimeSpan(0, 10, 0, 0);
    // The last click left id 2 current, which is index 1. The selected hour is therefore
    // highlighted in that column, while the same hour at index 0 keeps its working colour.
    view.SetSelection(ten, ten, FALSE);
    ProbeCanvas canvas(700, 1000);
    view.OnPaint(canvas.DC(), CRect(0, 0, 700, 1000));
    EXPECT_EQ(SysColorTags::Tag(COLOR_HIGHLIGHT), canvas.At(Cell(1, 0, 10).x, Cell(1, 0, 10).y));
    EXPECT_EQ(kWork, canvas.At(Cell(0, 0, 10).x, Cell(0, 0, 10).y));
    // A date alone does not say which sub-column is meant; the answer is the one of the current
    // resource.
    const CRect row = view.GetRectFromDate(ten);
    EXPECT_EQ(view.GetResource(1).m_Rects[0].left, row.left);
}

TEST_F(PlannerMultiViewFixture, ClippedCaptionsAreLeftAlignedWithTooltips) {
    Resource(1, new PlannerMultiViewInfo(_T("A name far too long for a caption cell this narrow"), 9, 17));
    Resource(2, new PlannerMultiViewInfo(_T("B"), 9, 17));
    // Three days of two resources make six columns in 700 pixels less the time bar, under 117
    // pixels each: too narrow for the long caption and ample for the short one.
    Layout(3);
    EXPECT_TRUE(view.GetResource(0).m_bCaptionClipped);
    EXPECT_FALSE(view.GetResource(1).m_bCaptionClipped);
    for (int day = 0; day < 3; ++day) {
        const CPoint caption(view.GetResource(0).m_Rects[day].left + 4, view.GetHeaderHeight() * 3 / 4);
        // The clipped flag is kept once for the resource, but its caption is repeated in each day,
        // so the tooltip with the whole description has to appear over all three.
        EXPECT_EQ(view.GetResource(0).m_Description, view.GetToolTipText(caption)) << day;
    }
    // The clipped caption starts at its cell's left, the fitting one is centred.
    ProbeCanvas canvas(700, 1000);
    view.OnPaint(canvas.DC(), CRect(0, 0, 700, 1000));
    const COLORREF ink = SysColorTags::Tag(COLOR_BTNTEXT);
    // Counts the text-coloured pixels in a strip of the header's lower half; from and to are
    // measured from the cell's left edge. The upper half is left out because the day captions
    // there would be counted as well.
    auto inkIn = [&](const CRect& cell, int from, int to) {
        return canvas.Count(CRect(cell.left + from, view.GetHeaderHeight() / 2, cell.left + to, view.GetHeaderHeight()),
                            ink);
    };
    const CRect a = view.GetResource(0).m_Rects[0];
    const CRect b = view.GetResource(1).m_Rects[0];
    // Left-aligned text leaves ink in the strip from 2 to 12 pixels. The centred single letter
    // leaves that strip empty and has its ink within 8 pixels of the cell's middle.
    EXPECT_GT(inkIn(a, 2, 12), 0);
    EXPECT_EQ(0, inkIn(b, 2, 12));
    EXPECT_GT(inkIn(b, b.Width() / 2 - 8, b.Width() / 2 + 8), 0);
}

TEST_F(PlannerMultiViewFixture, AnAllDayAppointmentOfTwoDaysIsTwoPieces) {
    Resource(1, NULL);
    Resource(2, NULL);
    CRuzaAppointment* app = Add(2, kDay, kDay + COleDateTimeSpan(1, 0, 0, 0), TRUE);
    Add(2, kDay, kDay, TRUE);
    Layout(2);
    // One bar across both days is not possible here: between resource 2's column on the first day
    // and its column on the second lies resource 1's column of the second day. Each day therefore
    // gets its own rectangle.
    ASSERT_EQ(2, app->GetDSDraw().GetCount());
    const CRect first = app->GetRectDraw(kDay);
    const CRect second = app->GetRectDraw(kDay + COleDateTimeSpan(1, 0, 0, 0));
    EXPECT_EQ(view.GetResource(1).m_Rects[0].left, first.left);
    EXPECT_EQ(view.GetResource(1).m_Rects[1].left, second.left);
}

TEST_F(PlannerMultiViewFixture, DraggedCopiesTakeTheResourceUnderThePointer) {
    Resource(1, NULL);
    Resource(2, NULL);
    Layout(1);
    // The dragged appointment is dated a month before the day shown and was made without regard to
    // these resources, so its place in the view has to come from the pointer.
    PlannerDragData drag(
        PlannerClipBlock({PlannerClipApp(PlannerDate(2024, 4, 2, 10), PlannerDate(2024, 4, 2, 11), _T("r"))}));
    // Going to index 1, back to 0 and to 1 again shows that the copies follow each move and do not
    // keep the resource they were first given.
    for (int j : {1, 0, 1}) {
        SCOPED_TRACE(j);
        EXPECT_EQ(DROPEFFECT_MOVE, ctrl->OnDragOver(&drag.data, 0, Cell(j, 0, 10)));
        EXPECT_EQ(1, view.GetDragChanged());
        const auto& dragged = view.GetDraggedAppointments();
        ASSERT_EQ(1, dragged.GetSize());
        EXPECT_EQ(view.GetResource(j).m_ResourceID, dragged[0]->GetResourceID());
        // Laid out in that resource's sub-column.
        EXPECT_EQ(view.GetResource(j).m_Rects[0].left, dragged[0]->GetRectDraw(kDay).left);
    }
    // Ends the drag while the data object is still alive; drag goes out of scope right after.
    ctrl->OnDragLeave();
}

// A drop into another resource's column makes it current and tells the
// parent, with no arguments.
TEST_F(PlannerMultiViewFixture, ADropIntoAnotherResourceTellsTheParentWithoutArguments) {
    Resource(1, NULL);
    Resource(2, NULL);
    Layout(1);
    // Resource 1 is made current so that the drop at index 1, which is id 2, is a change that has
    // to be reported.
    ASSERT_TRUE(view.SetCurrentResourceID(1, FALSE, FALSE));
    PlannerDragData drag(
        PlannerClipBlock({PlannerClipApp(PlannerDate(2024, 4, 2, 10), PlannerDate(2024, 4, 2, 11), _T("r"))}));
    ASSERT_EQ(DROPEFFECT_MOVE, ctrl->OnDragOver(&drag.data, 0, Cell(1, 0, 10)));
    // Cleared between the drag over and the drop, so a message sent while hovering cannot be taken
    // for the drop's own.
    owner.heard.clear();
    owner.args.clear();
    ASSERT_TRUE(ctrl->OnDrop(&drag.data, DROPEFFECT_MOVE, Cell(1, 0, 10)));
    EXPECT_EQ(2u, view.GetCurrentResourceID());
    // The drop may send other messages too, so the wanted one is searched for and not expected
    // last. Its position in heard then gives its arguments in args.
    const auto at = std::find(owner.heard.begin(), owner.heard.end(), RUZA_PLANNER_RESOURCEID_CHANGED);
    ASSERT_NE(at, owner.heard.end());
    EXPECT_EQ(1, std::count(owner.heard.begin(), owner.heard.end(), RUZA_PLANNER_RESOURCEID_CHANGED));
    const auto& a = owner.args[(size_t)(at - owner.heard.begin())];
    EXPECT_EQ(0u, a.first);
    EXPECT_EQ(0, a.second);
}

// A storage before any resource, and an appointment whose resource the view
// does not know yet: laid out, painted and hit-tested without a fault.
TEST_F(PlannerMultiViewFixture, NoResourcesAndUnknownResourcesPaintWithoutAFault) {
    // The duration colour of the stray appointment below; finding no such pixel means its duration
    // bar was not painted. Round 0 has no appointments, so there the count is zero in any case.
    const COLORREF bar = RGB(200, 20, 120);
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        if (round == 1) {
            Resource(1, new PlannerMultiViewInfo(_T("One"), 9, 17));
            Layout(2);
            // Registered after Layout, so the storage answers for resource 9 while the view still
            // lists resource 1 alone.
            Resource(9, NULL);
            // Runs over midnight, from 10:00 to 12:00 on the next day, while the second
            // appointment stays within one day, so both kinds go through the layout without a
            // column of their own.
            CRuzaAppointment* stray = Add(9, kDay + COleDateTimeSpan(0, 10, 0, 0), kDay + COleDateTimeSpan(1, 12, 0, 0));
            stray->SetDurationColor(bar);
            Add(9, kDay + COleDateTimeSpan(0, 8, 0, 0), kDay + COleDateTimeSpan(0, 9, 0, 0));
            ctrl->QueryAppointments();
            // The current resource is now one the view has no column for, which is why
            // GetRectFromDate below gives an empty rectangle. In round 0 it does so because there
            // are no columns at all.
            view.SetCurrentResourceID(9, FALSE, FALSE);
            view.AdjustLayout(FALSE);
            ASSERT_EQ(1, view.GetResourceCount());  // not re-read yet
        } else {
            Layout(2);
            EXPECT_EQ(0, view.GetResourceCount());
        }
        ProbeCanvas canvas(700, 1000);
        view.OnPaint(canvas.DC(), CRect(0, 0, 700, 1000));
        EXPECT_EQ(0, canvas.Count(CRect(0, 0, 700, 1000), bar));
        for (int y = 0; y < 1000; y += 9)
            for (int x = 0; x < 700; x += 11) {
                // The results are dropped on purpose: over the grid of 112 by 64 points the calls
                // just have to return, also where no resource lies under the point.
                view.HitTest(CPoint(x, y));
                view.GetToolTipText(CPoint(x, y));
                view.GetDateFromPoint(CPoint(x, y));
            }
        EXPECT_TRUE(view.GetRectFromDate(kDay + COleDateTimeSpan(0, 10, 0, 0)).IsRectEmpty());
        vmtest::DCStateCheck check;
        // Paints once more under the check; an empty text means the painting left the device
        // context as it found it.
        const std::string diff = check.Run([&](CDC* pDC) { view.OnPaint(pDC, CRect(0, 0, 700, 1000)); });
        EXPECT_TRUE(diff.empty()) << diff;
    }
    // The return value tells whether the list changed: the first call picks up resource 9 and goes
    // from one to two, the second finds nothing new.
    EXPECT_TRUE(view.UpdateResources());
    EXPECT_EQ(2, view.GetResourceCount());
    EXPECT_FALSE(view.UpdateResources());
}

}  // namespace
