// The planner view base over a planner control's window: the range and the
// selection, clicks, layout and scroll bars, hit codes, the wheel, fonts,
// visibility marks and caption pictures.
#include "PlannerTestCtrl.h"
#include "PlannerStorageSupport.h"
#include "PlannerTestSupport.h"
#include "PlannerTestView.h"

#include "afx/wnd.h"
#include "controls/controls.h"
#include "ui/foundation/RuzaScrollBar.h"
#include "ui/foundation/RuzaSystemData.h"
#include "ui/planner/RuzaAppointment.h"
#include "ui/planner/RuzaAppointmentStorage.h"
#include "ui/planner/RuzaPlannerClockIcons.h"
#include "ui/planner/RuzaPlannerManagerCtrl.h"
#include "ui/planner/RuzaPlannerTime.h"
#include "ui/planner/RuzaPlannerViewDay.h"
#include "ui/planner/RuzaPlannerViewMonth.h"
#include "ui/planner/RuzaPlannerViewMulti.h"
#include "ui/planner/RuzaPlannerViewWeek.h"
#include "ui/planner/RuzaPlannerViewWorkWeek.h"
#include "ui/toolbars/RuzaPopupMenu.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {
// Records the scroll steps asked of it and can scroll its header.
class PlannerViewBaseView : public PlannerTestView {
public:
    // Vertical scroll codes in the order they arrived. Tests clear the list just before the step
    // they measure, because it otherwise keeps growing with the view.
    std::vector<UINT> scrolls;
    BOOL headerScrolling = FALSE;
    BOOL OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) override {
        // The code is recorded before the base handles it, and the call is still forwarded,
        // because the scroll bar test depends on the base putting the view's position on the bar.
        scrolls.push_back(nSBCode);
        return PlannerTestView::OnVScroll(nSBCode, nPos, pScrollBar);
    }
    BOOL IsHeaderScrollingEnabled() const override { return headerScrolling; }
    // Clears the handles without destroying the cursors, which lets a test reach the branch of
    // OnSetCursor that has no resize cursor to show.
    void DropResizeCursors() { m_hVertResizeCursor = m_hHorzResizeCursor = NULL; }
    // What each paint was given: its rectangle and the DC's font.
    std::vector<std::pair<CRect, HFONT>> paints;
    void OnPaint(CDC* pDC, const CRect& rect) override {
        // The font is read from the DC while the paint runs, so a test can tell whether the
        // control had selected the view's font before it called the view.
        paints.push_back({rect, (HFONT)::GetCurrentObject(pDC->GetSafeHdc(), OBJ_FONT)});
        // The fill marks exactly the area the view was given: a test looks for this colour inside
        // the rectangle and for the old background beside it. It also leaves appointment
        // rectangles untouched, so what Place sets stays as it was set.
        pDC->FillSolidRect(rect, RGB(10, 200, 30));
    }
    using PlannerTestView::m_rectApps;
    using PlannerTestView::m_ViewRects;
};

// The control with its capture flag in the test's hands.
class PlannerViewBaseCtrl : public PlannerTestCtrl {
public:
    using PlannerTestCtrl::m_bCaptured;
    using PlannerTestCtrl::m_bDragDrop;
    using PlannerTestCtrl::m_dragEffect;
};

// An owner that answers the planner's notifications through a function.
class PlannerViewBaseOwner : public CWnd {
public:
    // Empty by default, in which case messages go on to CWnd. A test that stores a lambda here
    // usually captures its own locals by reference, so the function must be cleared before those
    // locals go away.
    std::function<LRESULT(UINT, WPARAM, LPARAM)> reply;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        // Registered window messages start at 0xC000, so ordinary messages, such as those for
        // creating and destroying the owner, still reach CWnd while reply is set. Whatever reply
        // returns is the answer the planner gets.
        if (message >= 0xC000 && reply) return reply(message, wParam, lParam);
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

// The status must match, and the value counts just for valid dates, so two null or two invalid
// dates are the same here whatever they store. Values are compared exactly, without a tolerance,
// so a rounding difference fails the test.
BOOL PlannerViewBaseSame(const COleDateTime& a, const COleDateTime& b) {
    return a.GetStatus() == b.GetStatus() && (a.GetStatus() != COleDateTime::valid || a.m_dt == b.m_dt);
}

// Puts one view on a real control inside a real owner window. The view is a member and outlives
// the control, so it has to be detached before the control object is deleted; tests that lose the
// control early must leave ctrl in a state that TearDown can read.
struct PlannerViewBaseFixture : ::testing::Test {
    PlannerViewBaseOwner owner;
    // NULL means there is no control object. A test that lets the control be deleted must reset
    // this pointer, or TearDown would delete it a second time.
    PlannerViewBaseCtrl* ctrl = NULL;
    PlannerViewBaseView view;
    std::vector<CRuzaAppointment*> apps;

    void SetUp() override {
        ASSERT_TRUE(TavRegisterControlClasses());
        ASSERT_TRUE(owner.CreateEx(0, AfxRegisterWndClass(0), _T("owner"), WS_POPUP | WS_VISIBLE, 0, 0, 800, 500,
                                   nullptr, nullptr));
        MakeCtrl();
    }
    // The control with the view active on it, showing 6 to 12 May 2024.
    void MakeCtrl() {
        // On the heap because one test deletes the control from inside a notification, which a
        // member object would not allow.
        ctrl = new PlannerViewBaseCtrl;
        ASSERT_TRUE(ctrl->CreateEx(0, AfxRegisterWndClass(0), _T("planner"), WS_CHILD | WS_VISIBLE, 0, 0, 700, 400,
                                   owner.GetSafeHwnd(), nullptr));
        // The view becomes the current one first, is then activated on the control, and gets its
        // range last. The range ends one second before midnight of 13 May, so it covers seven
        // whole days and day column i stands for 6 May plus i days.
        ctrl->SetCurrentView(&view);
        view.OnActivate(ctrl, NULL);
        view.ShowRange(PlannerDate(2024, 5, 6), PlannerDate(2024, 5, 12, 23, 59, 59));
    }
    void TearDown() override {
        // The test body has returned by now, so a reply left in place would hold references to
        // locals that no longer exist. It is cleared before anything below can send a
        // notification.
        owner.reply = nullptr;
        if (ctrl != NULL) {
            ctrl->SetCurrentView(NULL);
            view.OnDeactivate(ctrl);
            // A test may already have destroyed the window. The object is still there in that case
            // and has to be deleted, but it has no window left to destroy.
            if (ctrl->GetSafeHwnd() != NULL) ctrl->DestroyWindow();
            delete ctrl;
        }
        owner.DestroyWindow();
    }
    // A stored appointment drawn at rect (visible), queried again.
    CRuzaAppointment* Add(const COleDateTime& from, const COleDateTime& to) {
        // Stores the appointment without querying: callers run QueryAppointments themselves, often
        // after adding several. The pointer returned is the stored object itself, which is why
        // tests can compare it with the selected ones, and it dies when the storage frees it.
        auto* app = new CRuzaAppointment;
        app->SetInterval(from, to);
        EXPECT_TRUE(ctrl->GetStorage()->Add(app));
        apps.push_back(app);
        return app;
    }
    // Does by hand what a drawing pass would do: it gives the appointment its place for drawing,
    // for the editor and for the text, and marks it visible, so that hit tests find it at known
    // coordinates.
    void Place(CRuzaAppointment* app, const CRect& rect) {
        app->SetRectDraw(rect);
        app->SetRectEditDraw(rect);
        app->SetRectTextDraw(rect);
        app->SetVisibleDraw(TRUE);
    }
    // An appointment from 9 to 10 on 7 May (a) and on 8 May (b), queried
    // and drawn in the day columns 1 and 2.
    void AddTwo(CRuzaAppointment*& a, CRuzaAppointment*& b) {
        a = Add(PlannerDate(2024, 5, 7, 9), PlannerDate(2024, 5, 7, 10));
        b = Add(PlannerDate(2024, 5, 8, 9), PlannerDate(2024, 5, 8, 10));
        ctrl->QueryAppointments();
        // Index 0 is 6 May, so 1 and 2 are 7 and 8 May. Each appointment covers 50 to 90 pixels
        // below the top of its column, and the click tests aim at 70, well away from the resize
        // edges.
        const CRect d1 = view.GetDayRects()[1], d2 = view.GetDayRects()[2];
        Place(a, CRect(d1.left + 5, d1.top + 50, d1.right - 5, d1.top + 90));
        Place(b, CRect(d2.left + 5, d2.top + 50, d2.right - 5, d2.top + 90));
    }
    // Presses at from (the control takes the capture), moves to to, releases.
    void Drag(const CPoint& from, const CPoint& to) {
        // StartCapture takes no point, so the press is handed over through the real cursor, which
        // needs screen coordinates. It must be placed before the capture starts.
        CPoint screen = from;
        ctrl->ClientToScreen(&screen);
        ::SetCursorPos(screen.x, screen.y);
        view.StartCapture();
        // The flag stands for the control's capture during the move, and it is cleared again
        // before StopCapture so that the view finishes the drag with the control no longer
        // captured.
        ctrl->m_bCaptured = TRUE;
        view.OnMouseMove(MK_LBUTTON, to);
        ctrl->m_bCaptured = FALSE;
        // If the move has cost the control its window, there is no drag left to finish. The
        // control object itself must still exist here, because its window handle is read.
        if (ctrl->GetSafeHwnd() != NULL) view.StopCapture();
    }
    // The day column i's centre.
    CPoint DayPoint(int i, int dy = 0) const {
        const CRect r = view.m_ViewRects[i];
        return CPoint(r.CenterPoint().x, r.CenterPoint().y + dy);
    }
    std::vector<CRuzaAppointment*> Selected() const {
        std::vector<CRuzaAppointment*> out;
        // GetNextSelectedAppointment moves pos on and sets it to NULL after the last entry, so the
        // result has the order of the control's selection list.
        for (POSITION pos = ctrl->GetFirstSelectedAppointment(); pos != NULL;)
            out.push_back(ctrl->GetNextSelectedAppointment(pos));
        return out;
    }
};
}  // namespace

TEST_F(PlannerViewBaseFixture, SetDateTakesTheDayAndSelectsIt) {
    // The time of day is dropped: 8 May 15:30 becomes 8 May 0:00 for the date and for both ends of
    // the selection, while the range shown stays the same seven days.
    view.SetDate(PlannerDate(2024, 5, 8, 15, 30));
    EXPECT_TRUE(PlannerViewBaseSame(view.GetDate(), PlannerDate(2024, 5, 8)));
    EXPECT_TRUE(PlannerViewBaseSame(view.GetSelectionStart(), PlannerDate(2024, 5, 8)));
    EXPECT_TRUE(PlannerViewBaseSame(view.GetSelectionEnd(), PlannerDate(2024, 5, 8)));
    EXPECT_EQ(7, view.GetViewDuration());
    EXPECT_EQ(7, view.GetDayRects().GetSize());
}

TEST_F(PlannerViewBaseFixture, TheSelectionIsClampedIntoTheRangeAndNotReordered) {
    const COleDateTime first = view.GetDateStart();
    const COleDateTime last = view.GetDateEnd();
    // Each end is moved into the range on its own and the two are not swapped. In the last row the
    // start in 2025 becomes the end of the range and the end in 2020 becomes its start, so the
    // selection stays reversed.
    struct Case {
        COleDateTime start, end, wantStart, wantEnd;
    } cases[] = {
        {PlannerDate(2024, 5, 1), PlannerDate(2024, 5, 7, 9), first, PlannerDate(2024, 5, 7, 9)},
        {PlannerDate(2024, 5, 7, 9), PlannerDate(2024, 6, 1), PlannerDate(2024, 5, 7, 9), last},
        {PlannerDate(2024, 5, 9), PlannerDate(2024, 5, 7), PlannerDate(2024, 5, 9), PlannerDate(2024, 5, 7)},
        {PlannerDate(2025, 1, 1), PlannerDate(2020, 1, 1), last, first},
    };
    for (const Case& c : cases) {
        view.SetSelection(c.start, c.end, FALSE);
        EXPECT_TRUE(PlannerViewBaseSame(view.GetSelectionStart(), c.wantStart)) << c.start.m_dt;
        EXPECT_TRUE(PlannerViewBaseSame(view.GetSelectionEnd(), c.wantEnd)) << c.end.m_dt;
    }
}

TEST_F(PlannerViewBaseFixture, TheDateIsInTheSelectionAtBothBoundsInEitherOrder) {
    for (bool reversed : {false, true}) {
        const COleDateTime a = PlannerDate(2024, 5, 7, 9), b = PlannerDate(2024, 5, 9, 17);
        // A selection may run backwards, as the clamping test shows, so membership has to be
        // judged between the earlier and the later end, whichever is stored as the start.
        view.SetSelection(reversed ? b : a, reversed ? a : b, FALSE);
        EXPECT_TRUE(view.IsDateInSelection(a));
        EXPECT_TRUE(view.IsDateInSelection(b));
        EXPECT_TRUE(view.IsDateInSelection(PlannerDate(2024, 5, 8)));
        // One minute before the earlier end and, below, one minute after the later one: the bounds
        // belong to the selection, but nothing beyond them does.
        EXPECT_FALSE(view.IsDateInSelection(PlannerDate(2024, 5, 7, 8, 59)));
        EXPECT_FALSE(view.IsDateInSelection(PlannerDate(2024, 5, 9, 17, 1)));
    }
}

TEST_F(PlannerViewBaseFixture, ARedrawnSelectionPaintsAtOnceEvenWhenUnchanged) {
    for (BOOL redraw : {FALSE, TRUE}) {
        // Pending painting is flushed first, so that the small rectangle invalidated next is the
        // one thing left to paint when the selection is set.
        ctrl->UpdateWindow();
        ctrl->InvalidateRect(CRect(0, 0, 5, 5));
        view.SetSelection(view.GetSelectionStart(), view.GetSelectionEnd(), redraw);
        // GetUpdateRect answers non-zero while something is still waiting to be painted. With
        // redraw the selection call must have painted at once, leaving nothing; without it the
        // invalid rectangle is still there, although the selection was the same in both rounds.
        EXPECT_EQ(!redraw, ::GetUpdateRect(ctrl->GetSafeHwnd(), NULL, FALSE)) << redraw;
    }
}

TEST_F(PlannerViewBaseFixture, DatesFromPointsIncludeTheRightAndBottomEdges) {
    const CRect day2 = view.GetDayRects()[2];
    EXPECT_TRUE(PlannerViewBaseSame(view.GetDateFromPoint(day2.CenterPoint()), PlannerDate(2024, 5, 8)));
    // CRect::PtInRect would leave out the right and bottom edges, so this corner shows that the
    // view counts them as part of the day.
    EXPECT_TRUE(PlannerViewBaseSame(view.GetDateFromPoint(CPoint(day2.right, day2.bottom)), PlannerDate(2024, 5, 8)));
    // Between two columns (one pixel gap after the edge) and outside.
    const CRect day3 = view.GetDayRects()[3];
    // Columns that touch have no gap to test: the pixel after the edge would then belong to the
    // next day.
    if (day3.left > day2.right + 1) {
        EXPECT_TRUE(PlannerViewBaseSame(view.GetDateFromPoint(CPoint(day2.right + 1, day2.top + 1)), COleDateTime(0.0)));
    }
    // A point on no day gives the zero date, which has a valid status, so callers must compare
    // with 0.0 and not look for a null date.
    EXPECT_TRUE(PlannerViewBaseSame(view.GetDateFromPoint(CPoint(-5, -5)), COleDateTime(0.0)));
    // Any time on a day finds that day's whole column, here 13:00 on 8 May, while one o'clock on
    // 13 May lies past the end of the range and gives an empty rectangle.
    EXPECT_EQ(day2, view.GetRectFromDate(PlannerDate(2024, 5, 8, 13)));
    EXPECT_TRUE(view.GetRectFromDate(PlannerDate(2024, 5, 13, 1)).IsRectEmpty());
}

TEST_F(PlannerViewBaseFixture, RectsFromDatesAreEmptyBeforeTheFirstLayout) {
    PlannerViewBaseView idle;  // never activated: no layout
    idle.ShowRange(PlannerDate(2024, 5, 6), PlannerDate(2024, 5, 12, 23, 59, 59));
    EXPECT_EQ(0, idle.rects);
    // The range is known but no day has a rectangle yet, so both lookups must give their empty
    // answers, an empty rectangle and the zero date, without reading a column that does not exist.
    EXPECT_TRUE(idle.GetRectFromDate(PlannerDate(2024, 5, 8)).IsRectEmpty());
    EXPECT_TRUE(PlannerViewBaseSame(idle.GetDateFromPoint(CPoint(10, 10)), COleDateTime(0.0)));
}

TEST_F(PlannerViewBaseFixture, LayoutPlacesTheScrollBarsByTheSettings) {
    CRect client;
    ctrl->GetClientRect(client);
    // The layout takes this width off the right side for the vertical bar. If it is 17, the 700
    // pixel wide control leaves the appointments 683 pixels and the bar runs from 683 to 700.
    const int w = ::GetSystemMetrics(SM_CXHSCROLL);
    CScrollBar* main = ctrl->GetScrollBarCtrl(SB_VERT);
    CScrollBar* header = ctrl->GetHeaderScrollBarCtrl(SB_VERT);
    ASSERT_NE(nullptr, main);
    ASSERT_NE(nullptr, header);
    // The control's children by their ids: the main bar 1, the header's 3.
    EXPECT_EQ(1, main->GetDlgCtrlID());
    EXPECT_EQ(3, header->GetDlgCtrlID());
    // The layer's bars, plain; the header bar answers every bar but the
    // horizontal one.
    for (CScrollBar* bar : {main, header}) {
        const auto* own = dynamic_cast<CRuzaScrollBar*>(bar);
        ASSERT_NE(nullptr, own);
        EXPECT_EQ(CRuzaScrollBar::kStylePlain, own->GetVisualStyle());
    }
    EXPECT_EQ(header, ctrl->GetHeaderScrollBarCtrl(SB_CTL));
    EXPECT_EQ(nullptr, ctrl->GetHeaderScrollBarCtrl(SB_HORZ));
    view.headerHeight = 40;
    // The header's bar needs all three switches: bars shown, scrolling allowed by the control, and
    // scrolling allowed by the view. The last row shows that hiding the bars overrides the other
    // two.
    struct Case {
        BOOL bars, controlHeader, viewHeader;
    } cases[] = {{TRUE, TRUE, TRUE}, {TRUE, TRUE, FALSE}, {TRUE, FALSE, TRUE}, {FALSE, TRUE, TRUE}};
    for (const Case& c : cases) {
        ctrl->SetScrollBarVisible(c.bars, FALSE);
        ctrl->SetHeaderScrollingEnabled(c.controlHeader, FALSE);
        view.headerScrolling = c.viewHeader;
        // The view's own switch is a plain field that announces nothing, so the layout has to be
        // run by hand before the result can be checked.
        view.AdjustLayout(FALSE);
        const CRect apps = view.GetAppsRect();
        SCOPED_TRACE(testing::Message() << c.bars << c.controlHeader << c.viewHeader);
        EXPECT_EQ(c.bars ? client.right - w : client.right, apps.right);
        EXPECT_EQ(c.bars ? TRUE : FALSE, main->IsWindowVisible());
        const BOOL headerShown = c.bars && c.controlHeader && c.viewHeader;
        EXPECT_EQ(headerShown, header->IsWindowVisible());
        if (!c.bars) continue;
        CRect m;
        // GetWindowRect answers in screen coordinates, so the rectangle is converted before it is
        // compared with the client layout.
        main->GetWindowRect(m);
        ctrl->ScreenToClient(m);
        // With the header bar shown, the main bar starts at the top of the appointments and leaves
        // the space above to the header. Without it the main bar takes the full client height.
        EXPECT_EQ(CRect(apps.right, headerShown ? apps.top : client.top, apps.right + w, client.bottom), m);
        if (headerShown) {
            CRect h;
            header->GetWindowRect(h);
            ctrl->ScreenToClient(h);
            EXPECT_EQ(CRect(apps.right, client.top, apps.right + w, client.top + 40), h);
        }
    }
}

TEST_F(PlannerViewBaseFixture, TheCaptionHeightCoversTheClockIconsWhateverTheFont) {
    CFont tiny;
    // CreatePointFont counts in tenths of a point, so this font is 1 point high and the row height
    // has to come from the icons instead of the text.
    ASSERT_TRUE(tiny.CreatePointFont(10, _T("Sans")));
    // Detach hands the handle over; if the CFont kept it, its destructor would delete the font
    // while the view still uses it.
    view.SetFont((HFONT)tiny.Detach());
    const CSize clock = ctrl->GetClockIcons()->GetIconSize();
    EXPECT_GE(view.GetRowHeight(), clock.cy + 2);
    // The shared view images (16 x 16) count as well.
    EXPECT_EQ(CSize(16, 16), CRuzaPlannerManagerCtrl::GetViewImageSize());
    // The image height plus the same 2 pixels that the clock icons get: 16 + 2 = 18.
    EXPECT_GE(view.GetRowHeight(), 18);
    CFont big;
    ASSERT_TRUE(big.CreatePointFont(300, _T("Sans")));
    // SetFont gives back the font it replaces, here the tiny one, and the caller has to delete it.
    HFONT hTiny = view.SetFont((HFONT)big.Detach());
    ::DeleteObject(hTiny);
    LOGFONT lf = {};
    ::GetObject(view.GetFont(), sizeof(lf), &lf);
    // LOGFONT heights are negative when they give the character height, so the size is compared
    // without its sign.
    EXPECT_GT(view.GetRowHeight(), std::abs(lf.lfHeight));
}

TEST_F(PlannerViewBaseFixture, SetFontHandsTheOldFontBackAndMakesItsBoldAndVerticalCopies) {
    CFont a, b;
    ASSERT_TRUE(a.CreatePointFont(90, _T("Sans")));
    ASSERT_TRUE(b.CreatePointFont(120, _T("Sans")));
    HFONT ha = (HFONT)a.Detach(), hb = (HFONT)b.Detach();
    const int layouts = view.layouts;
    // No font had been set on the view before, so there is none to hand back; tests that ignore
    // this first result therefore leak nothing.
    EXPECT_EQ(nullptr, view.SetFont(ha));
    EXPECT_EQ(layouts + 1, view.layouts);
    EXPECT_EQ(ha, view.GetFont());
    EXPECT_EQ(ha, view.SetFont(hb));
    // The returned font is the caller's again and still alive.
    LOGFONT lf = {};
    EXPECT_NE(0, ::GetObject(ha, sizeof(lf), &lf));
    ::DeleteObject(ha);
    // The same font again lays nothing out.
    const int after = view.layouts;
    // When the same font is set again, the handle returned is also the one still in use, so a
    // caller that deleted it as the old font would destroy the view's current one.
    EXPECT_EQ(hb, view.SetFont(hb));
    view.SetFont(hb);
    EXPECT_EQ(after, view.layouts);
    LOGFONT vert = {};
    ::GetObject(view.GetVerticalFont(), sizeof(vert), &vert);
    // Escapement counts in tenths of a degree, so 900 turns the text by 90 degrees and it reads
    // upwards.
    EXPECT_EQ(900, vert.lfEscapement);
    EXPECT_EQ(hb, view.GetFont(TRUE));  // no bold caption flag
    // The flag decides what GetFont(TRUE) returns: the plain handle without it, as checked just
    // before, and the bold copy with it. It is cleared at the end of the test.
    ctrl->SetDrawFlags(CRuzaPlannerView::DrawCaptionBold, FALSE);
    LOGFONT bold = {};
    ::GetObject(view.GetFont(TRUE), sizeof(bold), &bold);
    EXPECT_EQ(FW_BOLD, bold.lfWeight);
    ctrl->SetDrawFlags(0, FALSE);
}

TEST_F(PlannerViewBaseFixture, HitCodesOfAreasIconsAndAppointments) {
    const CRect apps = view.GetAppsRect();
    // The two icon rectangles overlap from 20 to 30 pixels in both directions. The point at 25
    // lies in both and the point at 35 in the lower one alone, which fixes the order in which they
    // are tested.
    const CRect up(apps.left + 10, apps.top + 10, apps.left + 30, apps.top + 30);
    const CRect down(apps.left + 20, apps.top + 20, apps.left + 40, apps.top + 40);
    view.SetUpRect(up);
    view.SetDownRect(down);
    CRuzaAppointment* app = Add(PlannerDate(2024, 5, 7, 9), PlannerDate(2024, 5, 7, 10));
    ctrl->QueryAppointments();
    // An appointment drawn partly outside the view rectangle.
    Place(app, CRect(apps.left + 200, apps.bottom - 20, apps.left + 260, apps.bottom + 60));
    // The last two rows hit an appointment that reaches 60 pixels below the view rectangle. It is
    // found at 20 pixels below that rectangle too, and a point one pixel under its drawn top gives
    // the top edge code. The icon rectangles stay set when the flag turns them off, so the flag
    // alone makes that point plain client area.
    struct Case {
        CPoint pt;
        DWORD flags;
        int want;
    } cases[] = {
        {CPoint(apps.left - 5, apps.top + 5), 0, CRuzaPlannerView::HitNowhere},
        {CPoint(apps.left + 25, apps.top + 25), 0, CRuzaPlannerView::HitUpIcon},  // both: up wins
        {CPoint(apps.left + 35, apps.top + 35), 0, CRuzaPlannerView::HitDownIcon},
        {CPoint(apps.left + 35, apps.top + 35), CRuzaPlannerView::DrawNoUpDownIcons, CRuzaPlannerView::HitClient},
        {CPoint(apps.left + 100, apps.top + 100), 0, CRuzaPlannerView::HitClient},
        {CPoint(apps.left + 230, apps.bottom + 20), 0, CRuzaPlannerView::HitAppointment},
        {CPoint(apps.left + 230, apps.bottom - 19), 0, CRuzaPlannerView::HitAppointmentTop},
    };
    for (const Case& c : cases) {
        ctrl->SetDrawFlags(c.flags, FALSE);
        EXPECT_EQ(c.want, view.HitTest(c.pt)) << c.pt.x << "," << c.pt.y;
    }
    ctrl->SetDrawFlags(0, FALSE);
}

// What a view reads of its control and asks of it through the base: the
// selection, the control's own drag and its effect, the tooltip tools; a
// view without a control answers nothing and asks nothing.
TEST_F(PlannerViewBaseFixture, TheBaseForwardsTheSelectionTheOwnDragAndTheTools) {
    CRuzaAppointment *a = NULL, *b = NULL;
    AddTwo(a, b);
    view.SelectAppointment(a, TRUE, FALSE);
    view.SelectAppointment(b, TRUE, FALSE);
    // The addresses are compared: the view hands out the control's own list and not a copy, so
    // later selection changes show through the same pointer.
    ASSERT_EQ(&ctrl->GetSelectedAppointments(), view.GetSelectedAppointments());
    ASSERT_EQ(2, view.GetSelectedAppointments()->GetCount());
    view.SelectAppointment(a, FALSE, FALSE);
    EXPECT_FALSE(a->IsSelected());
    EXPECT_EQ(b, view.GetSelectedAppointments()->GetHead());
    view.ClearAppointmentSelection(FALSE);
    EXPECT_EQ(0, ctrl->GetSelectedAppointmentsCount());
    EXPECT_FALSE(b->IsSelected());

    EXPECT_FALSE(view.IsDragDrop());
    // No real drag runs here, so the control's state is set by hand. It is put back below, so that
    // the rest of the test and the teardown do not see a drag in progress.
    ctrl->m_bDragDrop = TRUE;
    ctrl->m_dragEffect = DROPEFFECT_COPY;
    EXPECT_TRUE(view.IsDragDrop());
    EXPECT_EQ((DROPEFFECT)DROPEFFECT_COPY, view.GetDragDropEffect());
    ctrl->m_bDragDrop = FALSE;
    ctrl->m_dragEffect = DROPEFFECT_NONE;

    ASSERT_NE(nullptr, ctrl->GetToolTipCtrl());
    const int tools = ctrl->GetToolTipCount();
    view.AddToolTipRect(CRect(10, 10, 60, 30));
    EXPECT_EQ(tools + 1, ctrl->GetToolTipCount());
    // The left and right sides are both 10, so the rectangle has no width and the count stays
    // where it was.
    view.AddToolTipRect(CRect(10, 10, 10, 30));  // empty: no tool
    EXPECT_EQ(tools + 1, ctrl->GetToolTipCount());

    // This view was not activated and has no control. Its getters answer NULL, FALSE or no effect,
    // and its requests must leave both the appointment and the real control's tools unchanged.
    PlannerViewBaseView detached;
    EXPECT_EQ(nullptr, detached.GetSelectedAppointments());
    EXPECT_FALSE(detached.IsDragDrop());
    EXPECT_EQ((DROPEFFECT)DROPEFFECT_NONE, detached.GetDragDropEffect());
    detached.SelectAppointment(a, TRUE, FALSE);
    detached.ClearAppointmentSelection(FALSE);
    detached.AddToolTipRect(CRect(10, 10, 60, 30));
    EXPECT_FALSE(a->IsSelected());
    EXPECT_EQ(tools + 1, ctrl->GetToolTipCount());
}

TEST_F(PlannerViewBaseFixture, TheWheelScrollsWholeNotchesOnlyWithSomethingToScroll) {
    // One notch is 120 and the remainder is dropped: 119 gives no step, -240 gives two lines down
    // and 360 gives three lines up. With a total of 0, two full notches still scroll nothing.
    struct Case {
        int total;
        short delta;
        std::vector<UINT> want;
    } cases[] = {
        {10, 119, {}},
        {10, -240, {SB_LINEDOWN, SB_LINEDOWN}},
        {10, 360, {SB_LINEUP, SB_LINEUP, SB_LINEUP}},
        {0, -240, {}},
    };
    for (const Case& c : cases) {
        view.scrollTotal = c.total;
        view.AdjustLayout(FALSE);
        view.scrolls.clear();
        // The wheel counts as handled even when no line was scrolled. The one case in this test
        // that answers FALSE is an open popup menu.
        EXPECT_TRUE(view.OnMouseWheel(0, c.delta, CPoint(0, 0)));
        EXPECT_EQ(c.want, view.scrolls) << c.delta;
    }
    // A time selection being swept scrolls (no appointment is captured).
    view.scrollTotal = 10;
    view.AdjustLayout(FALSE);
    view.scrolls.clear();
    ctrl->StartCapture();
    ASSERT_TRUE(ctrl->IsCaptured());
    // The wheel works during a capture as long as no appointment is being resized, so both
    // conditions are pinned down before the message is sent.
    ASSERT_EQ(nullptr, view.GetCapturedAppointment());
    EXPECT_TRUE(view.OnMouseWheel(0, -120, CPoint(0, 0)));
    EXPECT_EQ(std::vector<UINT>{SB_LINEDOWN}, view.scrolls);
    ctrl->StopCapture();
    // Not while a popup menu of the layer is open.
    view.scrolls.clear();
    // The animation type is a static shared by all popup menus, so it is saved here and restored
    // after the menu has gone.
    const CRuzaPopupMenu::ANIMATION_TYPE animation = CRuzaPopupMenu::m_AnimationType;
    CRuzaPopupMenu::m_AnimationType = CRuzaPopupMenu::NO_ANIMATION;
    auto* menu = new CRuzaPopupMenu;  // deletes itself with its window
    HMENU items = ::CreatePopupMenu();
    ::AppendMenu(items, MF_STRING, 0x8201, _T("&First"));
    ASSERT_TRUE(menu->Create(&owner, 20, 20, items, FALSE, FALSE));
    ::DestroyMenu(items);
    // Without a frame nothing marks it active: the test does.
    CRuzaPopupMenu::m_pActivePopupMenu = menu;
    ASSERT_EQ(menu, CRuzaPopupMenu::GetActiveMenu());
    EXPECT_FALSE(view.OnMouseWheel(0, -240, CPoint(0, 0)));
    menu->DestroyWindow();
    // The menu object deleted itself with its window, so the static pointer must be cleared or
    // later code would find an active menu that no longer exists.
    CRuzaPopupMenu::m_pActivePopupMenu = NULL;
    CRuzaPopupMenu::m_AnimationType = animation;
    EXPECT_TRUE(view.scrolls.empty());
}

TEST_F(PlannerViewBaseFixture, DragScrollingAsksTheHighByte) {
    view.scrollTotal = 0;
    view.AdjustLayout(FALSE);
    // The low byte carries the horizontal code and the high byte the vertical one, with 0xFF for
    // no movement. This call asks for no vertical step, and the next one asks for a line down that
    // a total of 0 does not allow.
    EXPECT_FALSE(view.OnScroll(MAKEWORD(SB_LINEUP, 0xFF), 0, TRUE));
    EXPECT_FALSE(view.OnScroll(MAKEWORD(0xFF, SB_LINEDOWN), 0, FALSE));
    view.scrollTotal = 5;
    view.AdjustLayout(FALSE);
    // With FALSE as the last argument the view just says whether it could scroll. It answers TRUE
    // and records no step; the same call with TRUE then performs it.
    EXPECT_TRUE(view.OnScroll(MAKEWORD(0xFF, SB_LINEDOWN), 0, FALSE));
    EXPECT_TRUE(view.scrolls.empty());
    EXPECT_TRUE(view.OnScroll(MAKEWORD(0xFF, SB_LINEDOWN), 0, TRUE));
    EXPECT_EQ(std::vector<UINT>{SB_LINEDOWN}, view.scrolls);
}

TEST_F(PlannerViewBaseFixture, LeftClicksSelectAppointmentsAndDates) {
    CRuzaAppointment *a, *b;
    AddTwo(a, b);
    const CRect d1 = view.GetDayRects()[1], d2 = view.GetDayRects()[2];
    // Both points lie 70 pixels below the top of their columns, inside the 50 to 90 that AddTwo
    // gives the appointments.
    const CPoint onA(d1.CenterPoint().x, d1.top + 70), onB(d2.CenterPoint().x, d2.top + 70);

    view.OnLButtonDown(0, onA);  // plain: a alone
    EXPECT_EQ(std::vector<CRuzaAppointment*>{a}, Selected());
    view.OnLButtonDown(MK_CONTROL, onB);  // ctrl: b added
    EXPECT_EQ(2u, Selected().size());
    view.OnLButtonDown(MK_CONTROL, onA);  // ctrl on a selected one: off, b kept
    EXPECT_EQ(std::vector<CRuzaAppointment*>{b}, Selected());
    view.OnLButtonDown(0, onA);
    EXPECT_EQ(std::vector<CRuzaAppointment*>{a}, Selected());
    // Selecting an appointment also moves the view's date to the day under the click.
    EXPECT_TRUE(PlannerViewBaseSame(view.GetDate(), PlannerDate(2024, 5, 7)));

    // A plain click on an empty cell clears; shift on a cell grows from the anchor.
    view.OnLButtonDown(0, DayPoint(3, 150));
    EXPECT_TRUE(Selected().empty());
    EXPECT_TRUE(PlannerViewBaseSame(view.GetSelectionStart(), PlannerDate(2024, 5, 9)));
    // Column 5 is 11 May. The start stays on 9 May, where the plain click before it set the
    // anchor, and just the end moves.
    view.OnLButtonDown(MK_SHIFT, DayPoint(5, 150));
    EXPECT_TRUE(PlannerViewBaseSame(view.GetSelectionStart(), PlannerDate(2024, 5, 9)));
    EXPECT_TRUE(PlannerViewBaseSame(view.GetSelectionEnd(), PlannerDate(2024, 5, 11)));
    // Shift on an appointment: the clicked date alone.
    view.OnLButtonDown(MK_SHIFT, onB);
    EXPECT_TRUE(PlannerViewBaseSame(view.GetSelectionStart(), PlannerDate(2024, 5, 8)));
    EXPECT_TRUE(PlannerViewBaseSame(view.GetSelectionEnd(), PlannerDate(2024, 5, 8)));
}

TEST_F(PlannerViewBaseFixture, ClicksOnIconsChangeNoSelection) {
    CRuzaAppointment* a = Add(PlannerDate(2024, 5, 7, 9), PlannerDate(2024, 5, 7, 10));
    ctrl->QueryAppointments();
    // The storage holds one appointment, so the first queried one is a itself.
    ctrl->SelectAppointment(ctrl->GetQueryedAppointments()[0], TRUE, FALSE);
    const CRect d4 = view.GetDayRects()[4];
    // The icons sit in the top left and bottom left corners of the 10 May column. Without the icon
    // check a click there would count as a click on an empty cell, clear the selected appointment
    // and move the date selection to 10 May.
    view.SetUpRect(CRect(d4.left, d4.top, d4.left + 20, d4.top + 20));
    view.SetDownRect(CRect(d4.left, d4.bottom - 20, d4.left + 20, d4.bottom));
    const COleDateTime s = view.GetSelectionStart();
    for (CPoint pt : {CPoint(d4.left + 5, d4.top + 5), CPoint(d4.left + 5, d4.bottom - 5)}) {
        view.OnLButtonDown(0, pt);
        EXPECT_EQ(std::vector<CRuzaAppointment*>{a}, Selected());
        EXPECT_TRUE(PlannerViewBaseSame(view.GetSelectionStart(), s));
    }
}

TEST_F(PlannerViewBaseFixture, RightClicksKeepASelectionThatHoldsTheAppointment) {
    CRuzaAppointment *a, *b;
    AddTwo(a, b);
    const CRect d1 = view.GetDayRects()[1], d2 = view.GetDayRects()[2];
    ctrl->SelectAppointment(a, TRUE, FALSE);
    ctrl->SelectAppointment(b, TRUE, FALSE);
    // The appointment under the pointer belongs to the selection of two, so both stay selected and
    // a context menu can act on the whole group. The date selection still moves to the clicked
    // day.
    view.OnRButtonDown(0, CPoint(d2.CenterPoint().x, d2.top + 70));
    EXPECT_EQ(2u, Selected().size());
    EXPECT_TRUE(PlannerViewBaseSame(view.GetSelectionStart(), PlannerDate(2024, 5, 8)));
    // On an unselected one: it alone.
    ctrl->ClearAppointmentSelection(FALSE);
    ctrl->SelectAppointment(b, TRUE, FALSE);
    view.OnRButtonDown(0, CPoint(d1.CenterPoint().x, d1.top + 70));
    EXPECT_EQ(std::vector<CRuzaAppointment*>{a}, Selected());
    EXPECT_TRUE(PlannerViewBaseSame(view.GetDate(), PlannerDate(2024, 5, 7)));
}

// An owner that destroys the control (and may delete it) while a click asks
// about the selection: the click ends there and reads nothing of the control.
TEST_F(PlannerViewBaseFixture, ClicksEndWhenTheOwnerDestroysTheControl) {
    struct Case {
        const char* name;
        bool right;
        bool deleteIt;
    };
    for (const Case& c : {Case{"left, window destroyed", false, false}, Case{"left, control deleted", false, true},
                          Case{"right, window destroyed", true, false}, Case{"right, control deleted", true, true}}) {
        SCOPED_TRACE(c.name);
        // The previous round ends with ctrl at NULL, so each later case starts with a new control
        // while the view stays the same object.
        if (ctrl == NULL) MakeCtrl();
        CRuzaAppointment *a, *b;
        AddTwo(a, b);
        const CRect d2 = view.GetDayRects()[2];
        ctrl->SelectAppointment(a, TRUE, FALSE);
        const COleDateTime date = view.GetDate(), start = view.GetSelectionStart();
        // If the view were already on 8 May, the check below that the click left the date
        // unchanged would prove nothing.
        ASSERT_FALSE(PlannerViewBaseSame(date, PlannerDate(2024, 5, 8)));
        // What the control says while it goes is its own; nothing may be
        // asked after it went.
        bool going = false, gone = false;
        int askedAfter = 0;
        owner.reply = [&](UINT, WPARAM, LPARAM) -> LRESULT {
            if (gone) {
                ++askedAfter;
            } else if (!going) {
                going = true;
                ctrl->DestroyWindow();
                if (c.deleteIt) {
                    delete ctrl;
                    // Cleared at once, so that neither the cleanup below nor TearDown touches the
                    // deleted object.
                    ctrl = NULL;
                }
                gone = true;
            }
            return 0;
        };
        // On b, not selected: both clicks first clear a's selection.
        const CPoint onB(d2.CenterPoint().x, d2.top + 70);
        if (c.right)
            view.OnRButtonDown(0, onB);
        else
            view.OnLButtonDown(0, onB);
        owner.reply = nullptr;
        EXPECT_TRUE(gone);
        EXPECT_EQ(0, askedAfter);
        // The click would have moved both to 8 May. Unchanged values show that it stopped as soon
        // as the control had gone.
        EXPECT_TRUE(PlannerViewBaseSame(view.GetDate(), date));
        EXPECT_TRUE(PlannerViewBaseSame(view.GetSelectionStart(), start));
        if (ctrl != NULL) {
            // When just the window was destroyed, the object is still the test's to delete. The
            // view is detached from it first.
            view.OnDeactivate(ctrl);
            delete ctrl;
            ctrl = NULL;
        }
        apps.clear();
    }
}

TEST_F(PlannerViewBaseFixture, VisibilityMarksAndHiddenBitsOfADay) {
    CRuzaAppointment* above = Add(PlannerDate(2024, 5, 7, 1), PlannerDate(2024, 5, 7, 2));
    CRuzaAppointment* inside = Add(PlannerDate(2024, 5, 7, 9), PlannerDate(2024, 5, 7, 10));
    CRuzaAppointment* below = Add(PlannerDate(2024, 5, 7, 22), PlannerDate(2024, 5, 7, 23));
    CRuzaAppointment* otherDay = Add(PlannerDate(2024, 5, 9, 9), PlannerDate(2024, 5, 9, 10));
    ctrl->QueryAppointments();
    // The day spans 100 to 200 vertically. The appointments lie at 60 to 90, 120 to 150 and 210 to
    // 240, so one is above it, one inside and one below.
    const CRect day(0, 100, 100, 200);
    above->SetRectDraw(CRect(0, 60, 100, 90));
    inside->SetRectDraw(CRect(0, 120, 100, 150));
    below->SetRectDraw(CRect(0, 210, 100, 240));
    otherDay->SetRectDraw(CRect(0, 120, 100, 150));
    otherDay->SetVisibleDraw(FALSE);
    // With FALSE as the last argument an appointment is visible if a part of it shows in the day
    // rectangle; with TRUE, as further down, all of it must show.
    view.CheckVisibleAppointments(PlannerDate(2024, 5, 7), day, FALSE);
    EXPECT_FALSE(above->IsVisibleDraw());
    EXPECT_TRUE(inside->IsVisibleDraw());
    EXPECT_FALSE(below->IsVisibleDraw());
    EXPECT_FALSE(otherDay->IsVisibleDraw());  // not visited
    CDC dc;
    dc.CreateCompatibleDC(NULL);
    // The answer combines two bits: 1 for something hidden above and 2 for something hidden below.
    // Both apply to this day, so 1 + 2 = 3.
    EXPECT_EQ(3, view.OnDrawAppointments(&dc, day, PlannerDate(2024, 5, 7)));
    EXPECT_EQ(1, view.OnDrawAppointments(&dc, CRect(0, 0, 0, 0), PlannerDate(2024, 5, 7)));
    // The zero date draws everything and tells nothing hidden.
    EXPECT_EQ(0, view.OnDrawAppointments(&dc, day, COleDateTime(0.0)));
    // Wholly visible: a piece cut at the bottom edge is not.
    inside->SetRectDraw(CRect(0, 180, 100, 200));
    view.CheckVisibleAppointments(PlannerDate(2024, 5, 7), day, TRUE);
    EXPECT_FALSE(inside->IsVisibleDraw());
    // One pixel decides it: a bottom of 199 lies within a day that ends at 200, while the bottom
    // of 200 just before counted as cut off.
    inside->SetRectDraw(CRect(0, 180, 100, 199));
    view.CheckVisibleAppointments(PlannerDate(2024, 5, 7), day, TRUE);
    EXPECT_TRUE(inside->IsVisibleDraw());
}

TEST_F(PlannerViewBaseFixture, HiddenAppointmentsPlaceUpAndDownIconsPerDay) {
    CRuzaAppointment* above = Add(PlannerDate(2024, 5, 7, 1), PlannerDate(2024, 5, 7, 2));
    CRuzaAppointment* below = Add(PlannerDate(2024, 5, 9, 22), PlannerDate(2024, 5, 9, 23));
    ctrl->QueryAppointments();
    const CRect d1 = view.GetDayRects()[1], d3 = view.GetDayRects()[3];
    // One appointment ends 10 pixels above the column of 7 May and the other starts 10 pixels
    // below the column of 9 May, so each of the two days needs a different icon.
    above->SetRectDraw(CRect(d1.left, d1.top - 40, d1.right, d1.top - 10));
    below->SetRectDraw(CRect(d3.left, d3.bottom + 10, d3.right, d3.bottom + 40));
    above->SetVisibleDraw(FALSE);
    below->SetVisibleDraw(FALSE);
    // Without icons nothing is placed.
    ctrl->SetUpDownImageList(NULL);
    view.upDown.clear();
    view.CheckVisibleUpDownIcons(FALSE);
    EXPECT_TRUE(view.upDown.empty());
    HIMAGELIST images = ::ImageList_Create(12, 10, ILC_COLOR32, 2, 0);
    ASSERT_NE(nullptr, images);
    // One strip, 24 pixels wide, that the image list cuts into two images of 12. Its pixels do not
    // matter, since just the icon size is checked, and the list copies them, so the bitmap can be
    // deleted right after it is added.
    HBITMAP strip = ::CreateBitmap(24, 10, 1, 32, NULL);
    ::ImageList_Add(images, strip, NULL);
    ::DeleteObject(strip);
    ctrl->SetUpDownImageList(images);
    EXPECT_EQ(CSize(12, 10), ctrl->GetUpDownIconSize());
    view.CheckVisibleUpDownIcons(FALSE);
    ASSERT_EQ(2u, view.upDown.size());
    // Each entry pairs the hidden bit with the rectangle of its day: 1 with the column of 7 May
    // and 2 with that of 9 May. Days without hidden appointments add no entry.
    EXPECT_EQ(1u, view.upDown[0].first);
    EXPECT_EQ(d1, view.upDown[0].second);
    EXPECT_EQ(2u, view.upDown[1].first);
    EXPECT_EQ(d3, view.upDown[1].second);
    view.upDown.clear();
    view.CheckVisibleUpDownIcons(TRUE);  // wholly: every hidden one counts below
    ASSERT_EQ(2u, view.upDown.size());
    EXPECT_EQ(2u, view.upDown[0].first);
}

TEST_F(PlannerViewBaseFixture, TheCaptionPictureIsTheLongestThatFitsEveryDay) {
    view.pictures.Add(_T("dddd d MMMM yyyy"));
    view.pictures.Add(_T("d"));
    // Seven days share the width: 7000 pixels give each nearly 1000, enough for the long picture,
    // while the 200 pixels used next give each less than 30.
    ctrl->MoveWindow(0, 0, 7000, 300);
    view.AdjustLayout(FALSE);
    EXPECT_EQ(CString(_T("dddd d MMMM yyyy")), view.GetCaptionFormat());
    ctrl->MoveWindow(0, 0, 200, 300);
    view.AdjustLayout(FALSE);
    EXPECT_EQ(CString(_T("d")), view.GetCaptionFormat());
    // Too narrow for all: the last one.
    view.pictures.RemoveAll();
    view.pictures.Add(_T("dddd d MMMM yyyy"));
    view.pictures.Add(_T("MMMM yyyy"));
    view.AdjustLayout(FALSE);
    EXPECT_EQ(CString(_T("MMMM yyyy")), view.GetCaptionFormat());
}

TEST_F(PlannerViewBaseFixture, TheAccessibleValueEndsASelectionOnTheNextSecond) {
    view.SetSelection(PlannerDate(2024, 5, 7, 10), PlannerDate(2024, 5, 7, 10, 29, 59), FALSE);
    const CString value = view.GetAccValue();
    const CString end = FormatTime(PlannerDate(2024, 5, 7, 10, 30), TIME_NOSECONDS, FALSE);
    EXPECT_EQ(end, value.Right(end.GetLength()));
    EXPECT_EQ(value.Find(_T(" - ")) + 3, value.GetLength() - end.GetLength());
}

TEST_F(PlannerViewBaseFixture, ASentFontStaysTheSendersWhenTheViewGoes) {
    CFont sent;
    ASSERT_TRUE(sent.CreatePointFont(140, _T("Sans")));
    LOGFONT want = {};
    sent.GetLogFont(&want);
    auto* other = new PlannerViewBaseView;
    ctrl->SetCurrentView(other);
    other->OnActivate(ctrl, NULL);
    for (int i = 0; i < 2; ++i) ctrl->SendMessage(WM_SETFONT, (WPARAM)sent.GetSafeHandle(), TRUE);
    const HFONT got = (HFONT)ctrl->SendMessage(WM_GETFONT);
    ASSERT_NE(nullptr, got);
    LOGFONT lf = {};
    ::GetObject(got, sizeof(lf), &lf);
    EXPECT_EQ(want.lfHeight, lf.lfHeight);
    EXPECT_EQ(0, wcscmp(want.lfFaceName, lf.lfFaceName));
    other->OnDeactivate(ctrl);
    ctrl->SetCurrentView(&view);
    delete other;
    // The sender's font lives on and is the sender's to free.
    LOGFONT after = {};
    EXPECT_NE(0, ::GetObject(sent.GetSafeHandle(), sizeof(after), &after));
    EXPECT_TRUE(sent.DeleteObject());
}

TEST_F(PlannerViewBaseFixture, ResizingTheControlLaysTheViewOut) {
    const int layouts = view.layouts;
    ctrl->MoveWindow(0, 0, 500, 300);
    EXPECT_GT(view.layouts, layouts);
    const int w = ::GetSystemMetrics(SM_CXHSCROLL);
    EXPECT_EQ(500 - w, view.GetAppsRect().right);
}

TEST_F(PlannerViewBaseFixture, DestroyingTheControlDeactivatesItsView) {
    ctrl->DestroyWindow();
    EXPECT_FALSE(view.IsActive());
    EXPECT_EQ(nullptr, view.GetPlanner());
}

TEST_F(PlannerViewBaseFixture, ResizingEdgesSetTheIntervalWithinItsBounds) {
    const CRect d1 = view.GetDayRects()[1], d2 = view.GetDayRects()[2];
    struct Case {
        const char* name;
        COleDateTime start, finish;
        bool horizontal;
        bool atStart;
        int toDay;
        COleDateTime wantStart, wantFinish;
    } cases[] = {
        // The finish edge of a two-day piece onto 10 May: midnight after it.
        {"right later", PlannerDate(2024, 5, 7, 9), PlannerDate(2024, 5, 8, 10), true, false, 4, PlannerDate(2024, 5, 7, 9),
         PlannerDate(2024, 5, 11)},
        // Onto a day before the start: finish = start.
        {"right before", PlannerDate(2024, 5, 7, 9), PlannerDate(2024, 5, 8, 10), true, false, 0, PlannerDate(2024, 5, 7, 9),
         PlannerDate(2024, 5, 7, 9)},
        // The start edge past the finish: start = finish.
        {"top past", PlannerDate(2024, 5, 7, 9), PlannerDate(2024, 5, 7, 10), false, true, 3, PlannerDate(2024, 5, 7, 10),
         PlannerDate(2024, 5, 7, 10)},
        // The left edge of a two-day piece onto 6 May: its day.
        {"left earlier", PlannerDate(2024, 5, 7, 9), PlannerDate(2024, 5, 8, 10), true, true, 0, PlannerDate(2024, 5, 6),
         PlannerDate(2024, 5, 8, 10)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CRuzaAppointment* app = Add(c.start, c.finish);
        ctrl->QueryAppointments();
        const CRect rect = c.horizontal ? CRect(d1.left + 2, d1.top + 20, d2.right - 2, d1.top + 40)
                                        : CRect(d1.left + 5, d1.top + 50, d1.right - 5, d1.top + 90);
        Place(app, rect);
        const CPoint edge = c.horizontal ? CPoint(c.atStart ? rect.left + 1 : rect.right - 1, rect.top + 10)
                                         : CPoint(rect.CenterPoint().x, c.atStart ? rect.top + 1 : rect.bottom - 1);
        ASSERT_EQ(c.horizontal ? (c.atStart ? 15 : 16) : (c.atStart ? 13 : 14), view.HitTest(edge));
        Drag(edge, DayPoint(c.toDay, 100));
        EXPECT_TRUE(PlannerViewBaseSame(app->GetStart(), c.wantStart)) << app->GetStart().m_dt;
        EXPECT_TRUE(PlannerViewBaseSame(app->GetFinish(), c.wantFinish)) << app->GetFinish().m_dt;
        EXPECT_EQ(nullptr, view.GetCapturedAppointment());
        // The selection follows the appointment (a zero-length one: one span).
        EXPECT_TRUE(PlannerViewBaseSame(view.GetSelectionStart(), std::max(c.wantStart, view.GetDateStart())));
        // The control lets go of what it queried before the storage frees it.
        ctrl->ClearQuery();
        ctrl->GetStorage()->Remove(app);
        ctrl->QueryAppointments();
    }
}

TEST_F(PlannerViewBaseFixture, ARefusedResizeIsUndone) {
    CRuzaAppointment* app = Add(PlannerDate(2024, 5, 7, 9), PlannerDate(2024, 5, 9));
    ctrl->QueryAppointments();
    const CRect d1 = view.GetDayRects()[1], d2 = view.GetDayRects()[2];
    const CRect rect(d1.left + 2, d1.top + 20, d2.right - 2, d1.top + 40);
    Place(app, rect);
    int asked = 0;
    owner.reply = [&](UINT message, WPARAM, LPARAM) -> LRESULT {
        if (message != RUZA_PLANNER_BEFORE_UPDATE_APPOINTMENT) return 0;
        ++asked;
        return -1;
    };
    Drag(CPoint(rect.right - 1, rect.top + 10), DayPoint(5, 100));
    EXPECT_EQ(1, asked);
    EXPECT_TRUE(PlannerViewBaseSame(app->GetFinish(), PlannerDate(2024, 5, 9)));
    // Moved out and back: nothing asked, the selection still follows.
    view.SetSelection(view.GetDateStart(), view.GetDateStart(), FALSE);
    asked = 0;
    CPoint screen(rect.right - 1, rect.top + 10);
    ctrl->ClientToScreen(&screen);
    ::SetCursorPos(screen.x, screen.y);
    view.StartCapture();
    ctrl->m_bCaptured = TRUE;
    view.OnMouseMove(0, DayPoint(4, 100));
    view.OnMouseMove(0, DayPoint(1, 100));
    view.OnMouseMove(0, DayPoint(2, 100));
    ctrl->m_bCaptured = FALSE;
    view.StopCapture();
    EXPECT_EQ(0, asked);
    EXPECT_TRUE(PlannerViewBaseSame(app->GetFinish(), PlannerDate(2024, 5, 9)));
    EXPECT_TRUE(PlannerViewBaseSame(view.GetSelectionStart(), PlannerDate(2024, 5, 7, 9)));
}

TEST_F(PlannerViewBaseFixture, OwnersThatRequeryOrDestroyDuringAResizeEndItCleanly) {
    // An occurrence of a daily series: a re-query frees it.
    CRuzaAppointment* master = PlannerNewDailyMaster(PlannerDate(2024, 5, 1));
    ASSERT_TRUE(ctrl->GetStorage()->Add(master));
    for (int kind = 0; kind < 3; ++kind) {
        SCOPED_TRACE(kind);
        ctrl->QueryAppointments();
        CRuzaAppointment* occurrence = NULL;
        for (INT_PTR i = 0; i < ctrl->GetQueryedAppointments().GetSize(); ++i) {
            CRuzaAppointment* p = ctrl->GetQueryedAppointments()[i];
            if (p->IsRecurrenceClone() && RuzaPlannerDateOnly(p->GetStart()) == PlannerDate(2024, 5, 7)) occurrence = p;
        }
        ASSERT_NE(nullptr, occurrence);
        const CRect d1 = view.GetDayRects()[1];
        const CRect rect(d1.left + 5, d1.top + 50, d1.right - 5, d1.top + 90);
        Place(occurrence, rect);
        int asked = 0;
        owner.reply = [&, kind](UINT message, WPARAM, LPARAM) -> LRESULT {
            if (message != RUZA_PLANNER_BEFORE_UPDATE_APPOINTMENT) return 0;
            ++asked;
            if (kind == 0) ctrl->QueryAppointments();
            if (kind == 1) ctrl->RemoveAllAppointments(FALSE);
            if (kind == 2) ctrl->DestroyWindow();
            return 0;
        };
        view.SetSelection(view.GetDateStart(), view.GetDateStart(), FALSE);
        Drag(CPoint(rect.CenterPoint().x, rect.bottom - 1), DayPoint(2, 150));
        EXPECT_EQ(1, asked);
        // Nothing was read of what the answer freed.
        if (kind != 2) {
            EXPECT_TRUE(PlannerViewBaseSame(view.GetSelectionStart(), view.GetDateStart()));
        }
        owner.reply = nullptr;
        EXPECT_EQ(nullptr, view.GetCapturedAppointment());
        if (kind == 2) {
            EXPECT_FALSE(view.IsActive());
            return;
        }
        // The control still works.
        ctrl->QueryAppointments();
        if (kind == 1) {
            master = PlannerNewDailyMaster(PlannerDate(2024, 5, 1));
            ASSERT_TRUE(ctrl->GetStorage()->Add(master));
        }
    }
}

TEST_F(PlannerViewBaseFixture, DraggingOverCellsGrowsTheDateSelection) {
    Drag(DayPoint(1, 100), DayPoint(4, 100));
    EXPECT_TRUE(PlannerViewBaseSame(view.GetSelectionEnd(), PlannerDate(2024, 5, 10)));
    EXPECT_TRUE(view.IsCaptureDateMatched());  // idle again: both null
}

TEST_F(PlannerViewBaseFixture, ResizeEdgesAreCapturedOnlyWhenWritable) {
    for (BOOL readOnly : {FALSE, TRUE}) {
        ctrl->SetReadOnly(readOnly);
        for (int code = 0; code <= 17; ++code)
            EXPECT_EQ(!readOnly && code >= 13 && code <= 16, view.CanCaptureAppointment(code) != FALSE) << code;
    }
    ctrl->SetReadOnly(FALSE);
}

TEST_F(PlannerViewBaseFixture, APlainClickOnASelectedAppointmentStartsTheEditTimer) {
    CRuzaAppointment* app = Add(PlannerDate(2024, 5, 7, 9), PlannerDate(2024, 5, 7, 10));
    ctrl->QueryAppointments();
    const CRect d1 = view.GetDayRects()[1];
    const CRect rect(d1.left + 5, d1.top + 50, d1.right - 5, d1.top + 90);
    Place(app, rect);
    const CPoint inside = rect.CenterPoint();
    struct Case {
        bool selected;
        UINT flags;
        BOOL readOnly;
        bool wantTimer;
    } cases[] = {{true, 0, FALSE, true}, {true, MK_CONTROL, FALSE, false}, {false, 0, FALSE, false}, {true, 0, TRUE, false}};
    for (const Case& c : cases) {
        ctrl->ClearAppointmentSelection(FALSE);
        if (c.selected) ctrl->SelectAppointment(app, TRUE, FALSE);
        ctrl->SetReadOnly(c.readOnly);
        view.OnLButtonUp(c.flags, inside);
        EXPECT_EQ(c.wantTimer, view.IsEditTimerRunning() != FALSE) << c.selected << c.flags << c.readOnly;
        view.OnLButtonDblClk(0, inside);  // a double click cancels it
        EXPECT_FALSE(view.IsEditTimerRunning());
    }
    ctrl->SetReadOnly(FALSE);
    // The timer's tick opens the editor on the one selected appointment.
    ctrl->ClearAppointmentSelection(FALSE);
    ctrl->SelectAppointment(app, TRUE, FALSE);
    view.OnLButtonUp(0, inside);
    EXPECT_FALSE(view.OnTimer(CRuzaPlannerView::EditTimerID + 1));
    EXPECT_TRUE(view.OnTimer(CRuzaPlannerView::EditTimerID));
    EXPECT_FALSE(view.IsEditTimerRunning());
    EXPECT_NE(nullptr, app->GetEdit());
    view.StopEditing();
    EXPECT_EQ(nullptr, app->GetEdit());
}

// Over an appointment the cursor tells what a press would do: a resize
// cursor on an edge that can be captured, the control's own elsewhere; a
// drag starts from the body, never from an edge or an empty cell.
TEST_F(PlannerViewBaseFixture, CursorsAndDragStartsFollowTheCodeUnderThePointer) {
    const CRect d1 = view.GetDayRects()[1], d2 = view.GetDayRects()[2];
    CRuzaAppointment* timed = Add(PlannerDate(2024, 5, 7, 9), PlannerDate(2024, 5, 7, 10));
    CRuzaAppointment* bar = Add(PlannerDate(2024, 5, 7, 9), PlannerDate(2024, 5, 8, 10));
    ctrl->QueryAppointments();
    const CRect t(d1.left + 5, d1.top + 50, d1.right - 5, d1.top + 90);
    const CRect b(d1.left + 2, d1.top + 20, d2.right - 2, d1.top + 40);
    Place(timed, t);
    Place(bar, b);
    const HCURSOR ns = ::LoadCursor(NULL, IDC_SIZENS), we = ::LoadCursor(NULL, IDC_SIZEWE);
    const HCURSOR mine = ::LoadCursor(NULL, IDC_HAND);
    struct Case {
        const char* where;
        CPoint at;
        int code;
        BOOL readOnly;
        BOOL answer;
        HCURSOR cursor;
        BOOL drag;
    } cases[] = {
        {"top edge", CPoint(t.CenterPoint().x, t.top + 1), 13, FALSE, TRUE, ns, FALSE},
        {"bottom edge", CPoint(t.CenterPoint().x, t.bottom - 1), 14, FALSE, TRUE, ns, FALSE},
        {"left edge", CPoint(b.left + 1, b.top + 10), 15, FALSE, TRUE, we, FALSE},
        {"right edge", CPoint(b.right - 1, b.top + 10), 16, FALSE, TRUE, we, FALSE},
        {"body", t.CenterPoint(), 11, FALSE, FALSE, mine, TRUE},
        {"empty cell", DayPoint(4, 100), 6, FALSE, FALSE, mine, FALSE},
        {"edge, read-only", CPoint(t.CenterPoint().x, t.top + 1), 13, TRUE, FALSE, mine, TRUE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        ctrl->SetReadOnly(c.readOnly);
        CPoint screen = c.at;
        ctrl->ClientToScreen(&screen);
        ::SetCursorPos(screen.x, screen.y);
        ASSERT_EQ(c.code, view.HitTest(c.at));
        ::SetCursor(mine);
        EXPECT_EQ(c.answer, view.OnSetCursor(ctrl, HTCLIENT, WM_MOUSEMOVE));
        EXPECT_EQ(c.cursor, ::GetCursor());
        EXPECT_EQ(c.drag, view.CanStartDragDrop());
    }
    ctrl->SetReadOnly(FALSE);

    // A capture judges where it was pressed, not where a quick pointer has
    // gone since.
    struct Sweep {
        const char* what;
        CPoint press, now;
        BOOL drag;
    } sweeps[] = {
        {"pressed on the body, now on a free cell", t.CenterPoint(), DayPoint(4, 100), TRUE},
        {"pressed on a free cell, now on the body", DayPoint(4, 100), t.CenterPoint(), FALSE},
    };
    for (const Sweep& c : sweeps) {
        SCOPED_TRACE(c.what);
        CPoint screen = c.press;
        ctrl->ClientToScreen(&screen);
        ::SetCursorPos(screen.x, screen.y);
        ctrl->StartCapture();
        ASSERT_EQ(nullptr, view.GetCapturedAppointment());
        screen = c.now;
        ctrl->ClientToScreen(&screen);
        ::SetCursorPos(screen.x, screen.y);
        EXPECT_EQ(c.drag, view.CanStartDragDrop());
        ctrl->StopCapture();
    }

    // On a resize edge the answer is TRUE also without a resize cursor.
    view.DropResizeCursors();
    for (CPoint at : {CPoint(t.CenterPoint().x, t.top + 1), CPoint(b.left + 1, b.top + 10)}) {
        CPoint screen = at;
        ctrl->ClientToScreen(&screen);
        ::SetCursorPos(screen.x, screen.y);
        ::SetCursor(mine);
        EXPECT_TRUE(view.OnSetCursor(ctrl, HTCLIENT, WM_MOUSEMOVE));
        EXPECT_EQ(mine, ::GetCursor());
    }
}

// The editor opens only where its top shows inside the view rectangle.
TEST_F(PlannerViewBaseFixture, AnEditorWhoseTopIsAboveTheViewDoesNotOpen) {
    CRuzaAppointment* app = Add(PlannerDate(2024, 5, 7, 9), PlannerDate(2024, 5, 7, 10));
    ctrl->QueryAppointments();
    const CRect d1 = view.GetDayRects()[1];
    const int top = view.GetAppsRect().top;
    ctrl->SelectAppointment(app, TRUE, FALSE);
    Place(app, CRect(d1.left + 5, top - 10, d1.right - 5, top + 30));
    view.EditAppointment(app);
    EXPECT_EQ(nullptr, app->GetEdit());
    Place(app, CRect(d1.left + 5, top, d1.right - 5, top + 40));
    view.EditAppointment(app);
    EXPECT_NE(nullptr, app->GetEdit());
    view.StopEditing();
    EXPECT_EQ(nullptr, app->GetEdit());
}

TEST_F(PlannerViewBaseFixture, DropEffectsFollowTheAreaAndTheControlKey) {
    const CPoint cell = DayPoint(2, 100);
    EXPECT_EQ(DROPEFFECT_NONE, view.GetDropEffect(0, CPoint(-3, -3)));
    EXPECT_EQ(DROPEFFECT_MOVE, view.GetDropEffect(0, cell));
    EXPECT_EQ(DROPEFFECT_COPY, view.GetDropEffect(MK_CONTROL, cell));
    EXPECT_EQ(DROPEFFECT_COPY, view.GetDragEffect(MK_CONTROL | MK_LBUTTON, CPoint(-3, -3)));
    EXPECT_EQ(DROPEFFECT_MOVE, view.GetDragEffect(MK_LBUTTON, cell));
}

TEST(PlannerViewClasses, ViewsWithOpenOperationsAreNotCreatable) {
    struct Case {
        CRuntimeClass* cls;
        CRuntimeClass* base;
    } cases[] = {
        {RUNTIME_CLASS(CRuzaPlannerView), RUNTIME_CLASS(CObject)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cls->m_lpszClassName);
        EXPECT_TRUE(c.cls->IsDerivedFrom(c.base));
        EXPECT_FALSE(c.cls->IsDerivedFrom(RUNTIME_CLASS(CWnd)));
        CObject* made = c.cls->CreateObject();
        EXPECT_EQ(nullptr, made);
        delete made;
    }
}

TEST(PlannerStrips, TheControlLoadsItsUpDownIconsAndTheViewImages) {
    CRuzaPlannerManagerCtrl ctrl;
    ASSERT_EQ(CSize(16, 10), ctrl.GetUpDownIconSize());
    EXPECT_EQ(nullptr, ctrl.GetUpDownIcon(2));
    EXPECT_EQ(nullptr, ctrl.GetUpDownIcon(-1));
    // Drawn over white: the magenta around the arrows is transparent, the
    // up arrow's tip is on top and the down arrow's at the bottom.
    CDC dc;
    dc.CreateCompatibleDC(NULL);
    CBitmap bmp;
    bmp.CreateBitmap(16, 10, 1, 32, NULL);
    CBitmap* old = dc.SelectObject(&bmp);
    // The layer's own strip (resource 0) keeps its magenta transparent
    // whatever colour the caller names: the grey of its arrows stays.
    for (const bool reloaded : {false, true}) {
        SCOPED_TRACE(reloaded ? "loaded again naming the arrows' grey" : "as constructed");
        if (reloaded) ASSERT_TRUE(ctrl.SetUpDownImages(0, RGB(64, 64, 64)));
        for (int index = 0; index < 2; ++index) {
            dc.FillSolidRect(0, 0, 16, 10, RGB(255, 255, 255));
            HICON icon = ctrl.GetUpDownIcon(index);
            ASSERT_NE(nullptr, icon);
            ::DrawIconEx(dc.GetSafeHdc(), 0, 0, icon, 16, 10, 0, NULL, DI_NORMAL);
            ::DestroyIcon(icon);
            EXPECT_EQ(RGB(255, 255, 255), dc.GetPixel(0, 0) & 0xFFFFFF) << index;
            EXPECT_EQ(RGB(255, 255, 255), dc.GetPixel(15, index == 0 ? 2 : 7) & 0xFFFFFF) << index;
            EXPECT_NE(RGB(255, 255, 255), dc.GetPixel(7, index == 0 ? 2 : 7) & 0xFFFFFF) << index;
            EXPECT_EQ(RGB(255, 255, 255), dc.GetPixel(7, index == 0 ? 8 : 1) & 0xFFFFFF) << index;
        }
    }
    dc.SelectObject(old);
    // A strip that does not load changes nothing.
    EXPECT_FALSE(ctrl.SetUpDownImages(1, RGB(255, 0, 255)));
    EXPECT_EQ(CSize(16, 10), ctrl.GetUpDownIconSize());
    CRuzaPlannerManagerCtrl::EnsureViewImages();
    EXPECT_EQ(CSize(16, 16), CRuzaPlannerManagerCtrl::GetViewImageSize());
}

TEST_F(PlannerViewBaseFixture, UpDownIconsAreDrawnAtTheirRectanglesUnlessTurnedOffOrNoRoom) {
    CDC dc;
    dc.CreateCompatibleDC(NULL);
    CBitmap bmp;
    bmp.CreateBitmap(100, 60, 1, 32, NULL);
    CBitmap* old = dc.SelectObject(&bmp);
    struct Case {
        DWORD flags;
        int height;  // of the view rectangle
        bool drawn;
    } cases[] = {{0, 300, true}, {CRuzaPlannerView::DrawNoUpDownIcons, 300, false}, {0, 9, false}, {0, 10, true}};
    for (const Case& c : cases) {
        ctrl->SetDrawFlags(c.flags, FALSE);
        view.ClearVisibleUpDownIcons();
        view.SetUpRect(CRect(10, 5, 26, 15));
        view.SetDownRect(CRect(50, 30, 66, 40));
        view.m_rectApps = CRect(0, 0, 100, c.height);
        dc.FillSolidRect(0, 0, 100, 60, RGB(255, 255, 255));
        view.OnDrawUpDownIcons(&dc);
        // The up arrow's tip at (7, 2) of its cell, the down arrow's at (7, 7).
        EXPECT_EQ(c.drawn, (dc.GetPixel(17, 7) & 0xFFFFFF) != RGB(255, 255, 255)) << c.flags << " " << c.height;
        EXPECT_EQ(c.drawn, (dc.GetPixel(57, 37) & 0xFFFFFF) != RGB(255, 255, 255)) << c.flags << " " << c.height;
    }
    dc.SelectObject(old);
    ctrl->SetDrawFlags(0, FALSE);
}

TEST_F(PlannerViewBaseFixture, TheControlPaintsThroughTheViewUpToItsRightEdge) {
    CFont font;
    ASSERT_TRUE(font.CreatePointFont(110, _T("Sans")));
    view.SetFont((HFONT)font.Detach());
    CClientDC screen(ctrl);
    CDC dc;
    dc.CreateCompatibleDC(&screen);
    CBitmap bmp;
    bmp.CreateCompatibleBitmap(&screen, 700, 400);
    CBitmap* old = dc.SelectObject(&bmp);
    dc.FillSolidRect(0, 0, 700, 400, RGB(255, 255, 255));
    view.paints.clear();
    ctrl->SendMessage(WM_PRINTCLIENT, (WPARAM)dc.GetSafeHdc(), PRF_CLIENT);
    ASSERT_EQ(1u, view.paints.size());
    const int right = view.GetAppsRect().right;
    EXPECT_EQ(CRect(0, 0, right, 400), view.paints[0].first);
    EXPECT_EQ(view.GetFont(), view.paints[0].second);
    // Copied to the DC given, the scroll bar's strip left alone.
    EXPECT_EQ(RGB(10, 200, 30), dc.GetPixel(right - 1, 200) & 0xFFFFFF);
    EXPECT_EQ(RGB(255, 255, 255), dc.GetPixel(right + 1, 200) & 0xFFFFFF);
    // Without the client flag nothing is painted.
    ctrl->SendMessage(WM_PRINTCLIENT, (WPARAM)dc.GetSafeHdc(), PRF_NONCLIENT);
    EXPECT_EQ(1u, view.paints.size());
    dc.SelectObject(old);
}

TEST_F(PlannerViewBaseFixture, TooltipTextsAreTheAppointmentsUnderThePoint) {
    CRuzaAppointment* app = Add(PlannerDate(2024, 5, 7, 9), PlannerDate(2024, 5, 7, 10));
    app->SetDescription(_T("Dentist"));
    ctrl->QueryAppointments();
    const CRect d1 = view.GetDayRects()[1];
    const CRect rect(d1.left + 5, d1.top + 50, d1.right - 5, d1.top + 90);
    Place(app, rect);
    EXPECT_EQ(app->GetToolTip(), view.GetToolTipText(rect.CenterPoint()));
    EXPECT_NE(-1, view.GetToolTipText(rect.CenterPoint()).Find(_T("Dentist")));
    EXPECT_TRUE(view.GetToolTipText(DayPoint(4, 100)).IsEmpty());
}

TEST_F(PlannerViewBaseFixture, ScrollBarsTakeTheViewsRangesAndPositions) {
    CScrollBar* main = ctrl->GetScrollBarCtrl(SB_VERT);
    CScrollBar* header = ctrl->GetHeaderScrollBarCtrl(SB_VERT);
    ASSERT_NE(nullptr, main);
    ASSERT_NE(nullptr, header);
    for (BOOL headerAllowed : {TRUE, FALSE}) {
        SCOPED_TRACE(headerAllowed);
        ctrl->SetHeaderScrollingEnabled(headerAllowed, FALSE);
        SCROLLINFO blank = {sizeof(SCROLLINFO), SIF_ALL, 0, 0, 0, 0, 0};
        header->SetScrollInfo(&blank, FALSE);
        view.scrollTotal = 90;
        view.scrollPage = 30;
        view.scrollPos = 12;
        view.headerTotal = 40;
        view.headerPage = 10;
        view.headerPos = 7;
        view.AdjustLayout(FALSE);
        view.UpdateScrollBars();
        SCROLLINFO si = {sizeof(SCROLLINFO), SIF_ALL, 0, 0, 0, 0, 0};
        ASSERT_TRUE(main->GetScrollInfo(&si, SIF_ALL));
        EXPECT_EQ(0, si.nMin);
        EXPECT_EQ(90, si.nMax);
        EXPECT_EQ(30u, si.nPage);
        EXPECT_EQ(12, si.nPos);
        SCROLLINFO hi = {sizeof(SCROLLINFO), SIF_ALL, 0, 0, 0, 0, 0};
        ASSERT_TRUE(header->GetScrollInfo(&hi, SIF_ALL));
        EXPECT_EQ(headerAllowed ? 40 : 0, hi.nMax);
        EXPECT_EQ(headerAllowed ? 7 : 0, hi.nPos);
    }
    ctrl->SetHeaderScrollingEnabled(TRUE, FALSE);
    // A scroll message puts the view's position on the bar it came from.
    view.headerPos = 3;
    view.scrollPos = 20;
    view.AdjustLayout(FALSE);
    view.UpdateScrollBars();
    header->SetScrollPos(0, FALSE);
    main->SetScrollPos(0, FALSE);
    view.OnVScroll(SB_LINEDOWN, 0, header);
    EXPECT_EQ(3, header->GetScrollPos());
    EXPECT_EQ(0, main->GetScrollPos());
    const int layouts = view.layouts;
    view.OnVScroll(SB_LINEDOWN, 0, NULL);
    EXPECT_EQ(20, main->GetScrollPos());
    EXPECT_EQ(layouts + 1, view.layouts);
}
