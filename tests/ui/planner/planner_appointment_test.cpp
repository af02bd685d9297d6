// Appointments: interval and all-day rules, texts, exported properties,
// occurrences of a master, drawing pieces and hit testing.
#include "PlannerTestView.h"
#include "PlannerTestSupport.h"

#include "ui/grid/RuzaVariantHelpers.h"
#include "ui/planner/RuzaAppointment.h"
#include "ui/planner/RuzaAppointmentProperty.h"
#include "ui/planner/RuzaAppointmentPropertyImages.h"
#include "ui/planner/RuzaAppointmentPropertyList.h"
#include "ui/planner/RuzaPlannerPrint.h"
#include "ui/planner/RuzaPlannerView.h"

#include "gdi/afxgdi.h"

#include "core/nls.h"

#include <gtest/gtest.h>

namespace {
// Checks appointments directly, without a planner control: each test builds them on the stack,
// sets an interval, and reads back texts, properties, clones or laid-out rectangles. Setting the
// interval comes before laying out rectangles, because the interval decides whether a rectangle is
// kept whole or as one piece per day. The locale is process-wide state and the time texts depend
// on it, so it is reset before each test, to expect the default am/pm form, and after it, so that
// a changed setting does not reach later tests.
class PlannerAppointmentTest : public testing::Test {
protected:
    void SetUp() override { TavResetLocale(); }
    void TearDown() override { TavResetLocale(); }
};
}  // namespace

// Turning all-day on drops the times of day for good; turning it off leaves both ends at midnight
// instead of bringing back 10:30 and 9:00.
TEST_F(PlannerAppointmentTest, AllDayCutsToDatesAndKeepsThemWhenTurnedOff) {
    CRuzaAppointment app;
    app.SetInterval(PlannerDate(2024, 3, 4, 10, 30), PlannerDate(2024, 3, 5, 9, 0));
    app.SetAllDay(TRUE);
    EXPECT_TRUE(OleDateTimeEquals(PlannerDate(2024, 3, 4), app.GetStart()));
    EXPECT_TRUE(OleDateTimeEquals(PlannerDate(2024, 3, 5), app.GetFinish()));
    // An all-day finish date counts as a whole day: 5 March minus 4 March is 1, plus the finish
    // day gives 2.0. With all-day off the same two dates are a plain difference of 1.0.
    EXPECT_DOUBLE_EQ(2.0, app.GetDuration().m_span);
    app.SetAllDay(FALSE);
    EXPECT_TRUE(OleDateTimeEquals(PlannerDate(2024, 3, 4), app.GetStart()));
    EXPECT_DOUBLE_EQ(1.0, app.GetDuration().m_span);
    EXPECT_TRUE(app.IsMultiDay());  // exactly one day counts
}

TEST_F(PlannerAppointmentTest, TimeTextsFollowTheIntervalOnlyWhenItChanges) {
    CRuzaAppointment app;
    app.SetInterval(PlannerDate(2024, 3, 4, 9, 5), PlannerDate(2024, 3, 4, 13, 0));
    EXPECT_STREQ(L"9:05am", (LPCTSTR)(app.GetStartTimeText()));
    EXPECT_STREQ(L"1:00pm", (LPCTSTR)(app.GetFinishTimeText()));
    // The same interval again does not rebuild the texts.
    TavSetLocaleValue(LOCALE_USER_DEFAULT, LOCALE_ITIME, L"1");
    // The locale now asks for the 24-hour form, yet the old text stays: the texts are kept from
    // the last change of interval, not formatted on reading.
    app.SetInterval(PlannerDate(2024, 3, 4, 9, 5), PlannerDate(2024, 3, 4, 13, 0));
    EXPECT_STREQ(L"9:05am", (LPCTSTR)(app.GetStartTimeText()));
    // Moving only the finish rebuilds both texts, so the unchanged start also turns from "9:05am"
    // into "9:05".
    app.SetInterval(PlannerDate(2024, 3, 4, 9, 5), PlannerDate(2024, 3, 4, 14, 0));
    EXPECT_STREQ(L"9:05", (LPCTSTR)(app.GetStartTimeText()));
    EXPECT_STREQ(L"14:00", (LPCTSTR)(app.GetFinishTimeText()));
}

TEST_F(PlannerAppointmentTest, TooltipAndAccessibleTexts) {
    CRuzaAppointment allDay;
    allDay.SetAllDay(TRUE);
    // An all-day appointment has no time line in its tooltip, so without a description nothing is
    // left.
    EXPECT_STREQ(L"", (LPCTSTR)(allDay.GetToolTip()));
    CString longText;
    // 300 characters, more than the 256 a tooltip keeps; the repeating alphabet makes a cut at the
    // wrong place show up in the comparison.
    for (int i = 0; i < 300; ++i) longText += (TCHAR)(_T('a') + i % 26);
    allDay.SetDescription(longText);
    EXPECT_EQ(longText.Left(256), allDay.GetToolTip());
    CRuzaAppointment timed;
    timed.SetInterval(PlannerDate(2024, 1, 5, 10, 0), PlannerDate(2024, 1, 5, 11, 0));
    timed.SetDescription(_T("Review"));
    EXPECT_STREQ(L"10:00am-11:00am\r\nReview", (LPCTSTR)(timed.GetToolTip()));
    EXPECT_STREQ(L"Jan 5   10:00AM - 11:00AM. Subject Review.", (LPCTSTR)(timed.GetAccValue()));
    EXPECT_STREQ(L"Appointment", (LPCTSTR)(timed.GetAccName()));
}

TEST_F(PlannerAppointmentTest, PropertiesRoundTripAndMismatchedClassesAreSkipped) {
    CRuzaAppointment app;
    app.SetInterval(PlannerDate(2024, 3, 4, 9, 0), PlannerDate(2024, 3, 4, 10, 0));
    app.SetDescription(_T("d"));
    app.SetBackgroundColor(RGB(1, 2, 3));
    CList<int, int> images;
    images.AddTail(4);
    images.AddTail(1);
    app.SetImages(images);
    CRuzaAppointmentPropertyList list;
    app.GetProperties(list);
    // The export always includes the images beside the plain values, so a missing or extra
    // property changes this count even if the round trip below still agrees.
    EXPECT_EQ(8, list.GetCount());
    CRuzaAppointment copy;
    copy.SetProperties(list);
    CRuzaAppointmentPropertyList again;
    copy.GetProperties(again);
    EXPECT_TRUE(list.IsEqual(again));
    // A value under the images id and images under a value id are skipped.
    CRuzaAppointmentPropertyList wrong;
    // Both entries carry a valid id with the other kind of property. The copy must keep its two
    // images and its description "d", and must not raise.
    wrong.Add(6, new CRuzaAppointmentProperty(5L));
    wrong.Add(2, new CRuzaAppointmentPropertyImages(images));
    copy.SetProperties(wrong);
    EXPECT_EQ(2, copy.GetImages().GetCount());
    EXPECT_STREQ(L"d", (LPCTSTR)(copy.GetDescriptionRef()));
    // A value that does not convert raises.
    CRuzaAppointmentPropertyList text;
    text.Add(0, new CRuzaAppointmentProperty(CString(_T("noon"))));
    EXPECT_THROW(copy.SetProperties(text), _com_error);
}

TEST_F(PlannerAppointmentTest, OccurrenceKeepsTheMastersTimeOfDayAndLength) {
    CRuzaAppointment master;
    master.SetInterval(PlannerDate(2014, 1, 1, 9, 0), PlannerDate(2014, 1, 1, 10, 30));
    // The recurrence id is what ties an occurrence to its master, so a master that has none yet
    // yields null.
    EXPECT_EQ(nullptr, CRuzaAppointment::CreateRecurrenceClone(&master, PlannerDate(2014, 6, 11)));  // no id
    master.SetRecurrenceID(7);
    master.SetResourceID(3);
    // The clone is a new object that the caller must delete, hence the smart pointer.
    std::unique_ptr<CRuzaAppointment> clone(CRuzaAppointment::CreateRecurrenceClone(&master, PlannerDate(2014, 6, 11)));
    ASSERT_NE(nullptr, clone);
    EXPECT_TRUE(OleDateTimeEquals(PlannerDate(2014, 6, 11, 9, 0), clone->GetStart()));
    // The finish is the new start plus the master's length: 9:00 to 10:30 is an hour and a half,
    // put on 11 June.
    EXPECT_TRUE(OleDateTimeEquals(PlannerDate(2014, 6, 11, 10, 30), clone->GetFinish()));
    EXPECT_TRUE(OleDateTimeEquals(PlannerDate(2014, 6, 11), clone->GetRecurrenceDate()));
    EXPECT_TRUE(clone->IsRecurrenceClone());
    EXPECT_FALSE(clone->IsRecurrenceException());
    EXPECT_EQ(7u, clone->GetRecurrenceID());
    EXPECT_EQ(3u, clone->GetResourceID());
    // An occurrence cannot serve as a master, although it carries a recurrence id; a null master
    // is refused as well.
    EXPECT_EQ(nullptr, CRuzaAppointment::CreateRecurrenceClone(clone.get(), PlannerDate(2014, 6, 12)));
    EXPECT_EQ(nullptr, CRuzaAppointment::CreateRecurrenceClone(nullptr, PlannerDate(2014, 6, 12)));
    // Changing an occurrence's properties makes it an exception.
    CRuzaAppointmentPropertyList list;
    list.Add(2, new CRuzaAppointmentProperty(CString(_T("moved"))));
    clone->SetProperties(list);
    EXPECT_TRUE(clone->IsRecurrenceException());
}

// The three rectangles share top 10 and bottom 30 and touch at x = 100 and 200. Monday and Tuesday
// merge into one piece from 0 to 200; Wednesday's rectangle is not added, since the appointment
// ends as that day begins.
TEST_F(PlannerAppointmentTest, PiecesMergeOnOneRowAndMidnightFinishJoinsTheDayBefore) {
    CRuzaAppointment app;
    app.SetInterval(PlannerDate(2024, 3, 4, 10, 0), PlannerDate(2024, 3, 6, 0, 0));  // Monday 10:00 to Wednesday 00:00
    app.SetRectDraw(CRect(0, 10, 100, 30), PlannerDate(2024, 3, 4));
    app.SetRectDraw(CRect(100, 10, 200, 30), PlannerDate(2024, 3, 5));
    app.SetRectDraw(CRect(200, 10, 300, 30), PlannerDate(2024, 3, 6));
    ASSERT_EQ(1, app.GetDSDraw().GetCount());
    const auto& piece = app.GetDSDraw().GetInterval(0);
    EXPECT_TRUE(OleDateTimeEquals(PlannerDate(2024, 3, 4), piece.m_dtStart));
    EXPECT_TRUE(OleDateTimeEquals(PlannerDate(2024, 3, 6), piece.m_dtFinish));
    EXPECT_EQ(CRect(0, 10, 200, 30), piece.m_pDS->GetRect());
    // The border is a set of bits: 1 for the start edge, 2 for the finish edge. 3 means the merged
    // piece shows both ends, though no piece of its own exists for the finish day.
    EXPECT_EQ(3u, piece.m_pDS->GetBorder());
    // One-day appointments keep a single rectangle.
    CRuzaAppointment oneDay;
    oneDay.SetInterval(PlannerDate(2024, 3, 4, 10, 0), PlannerDate(2024, 3, 4, 11, 0));
    // The date argument makes no difference here: an appointment within one day stores the
    // rectangle itself and leaves the list of pieces empty.
    oneDay.SetRectDraw(CRect(1, 2, 3, 4), PlannerDate(2024, 3, 4));
    EXPECT_EQ(0, oneDay.GetDSDraw().GetCount());
    EXPECT_EQ(CRect(1, 2, 3, 4), oneDay.GetRectDraw());
}

TEST_F(PlannerAppointmentTest, MidnightFinishWithoutThePreviousDayMakesNoPiece) {
    // A view that laid out Monday and then skipped Tuesday: Wednesday (the
    // midnight finish day) has no previous-day piece to join, and gets none
    // of its own.
    CRuzaAppointment app;
    app.SetInterval(PlannerDate(2024, 3, 4, 10, 0), PlannerDate(2024, 3, 6, 0, 0));
    app.SetRectDraw(CRect(0, 10, 100, 30), PlannerDate(2024, 3, 4));
    app.SetRectDraw(CRect(0, 40, 100, 60), PlannerDate(2024, 3, 6));
    ASSERT_EQ(1, app.GetDSDraw().GetCount());
    EXPECT_EQ(nullptr, app.GetDSDraw().Get(PlannerDate(2024, 3, 6)));
    EXPECT_EQ(CRect(0, 10, 100, 30), app.GetDSDraw().Get(PlannerDate(2024, 3, 4))->GetRect());
    // Only the start edge is set: the finish edge goes to the piece of the day before the midnight
    // finish, and Tuesday was never laid out.
    EXPECT_EQ(1u, app.GetDSDraw().Get(PlannerDate(2024, 3, 4))->GetBorder());
}

// The hit codes are 0 outside, 1 the body, 2 the strip before the edit rectangle, 3 and 4 the top
// and bottom edges of a vertical appointment, 5 and 6 the left and right edges of a horizontal
// one.
TEST_F(PlannerAppointmentTest, HitTestZonesOfVerticalAndHorizontalAppointments) {
    CRuzaAppointment timed;
    timed.SetInterval(PlannerDate(2024, 3, 4, 10, 0), PlannerDate(2024, 3, 4, 11, 0));
    timed.SetRectDraw(CRect(10, 100, 110, 200));
    timed.SetRectEditDraw(CRect(20, 100, 110, 200));
    timed.SetRectTextDraw(CRect(20, 100, 110, 200));
    struct Case {
        CPoint pt;
        // The edit rectangle starts at x = 20 and the appointment at 10, so x = 12 falls in the
        // strip and x = 5 outside. y = 101 and 198 lie within a few pixels of the edges at 100 and
        // 200.
        int hit;
    } vertical[] = {{{50, 101}, 3}, {{50, 198}, 4}, {{50, 150}, 1}, {{12, 150}, 2}, {{5, 150}, 0}, {{50, 250}, 0}};
    for (const Case& c : vertical) EXPECT_EQ(c.hit, timed.HitTest(c.pt)) << c.pt.x << "," << c.pt.y;
    CRuzaAppointment allDay;
    allDay.SetAllDay(TRUE);
    allDay.SetInterval(PlannerDate(2024, 3, 4), PlannerDate(2024, 3, 5));
    allDay.SetRectDraw(CRect(0, 0, 200, 20));
    allDay.SetRectEditDraw(CRect(30, 0, 200, 20));  // the left zone is measured from here
    allDay.SetRectTextDraw(CRect(30, 0, 200, 20));
    // x = 32 is two pixels past the edit rectangle's left side at 30, so it hits the start edge,
    // while x = 2 is in the strip before it.
    Case horizontal[] = {{{32, 10}, 5}, {{2, 10}, 2}, {{198, 10}, 6}, {{100, 10}, 1}};
    for (const Case& c : horizontal) EXPECT_EQ(c.hit, allDay.HitTest(c.pt)) << c.pt.x;
    // Six pixels: both zones hold the middle. Without pieces the start's
    // zone wins, with pieces the finish's.
    CRuzaAppointment narrow;
    narrow.SetInterval(PlannerDate(2024, 3, 4, 10, 0), PlannerDate(2024, 3, 4, 10, 15));
    narrow.SetRectDraw(CRect(0, 0, 100, 6));
    EXPECT_EQ(3, narrow.HitTest(CPoint(50, 3)));
    CRuzaAppointment pieces;
    pieces.SetInterval(PlannerDate(2024, 3, 4, 10, 0), PlannerDate(2024, 3, 5, 10, 15));  // multi-day: horizontal
    pieces.SetRectDraw(CRect(0, 0, 6, 6), PlannerDate(2024, 3, 4));
    pieces.SetVisibleDraw(TRUE, PlannerDate(2024, 3, 4));
    // Only the start day was laid out, so the finish edge is added by hand; 3 gives the piece both
    // ends, and both zones then compete for the middle.
    pieces.GetDSDraw().GetByIndex(0)->SetBorder(3);
    EXPECT_EQ(6, pieces.HitTest(CPoint(3, 3)));
    CRuzaAppointment narrowDay;
    narrowDay.SetAllDay(TRUE);
    narrowDay.SetRectDraw(CRect(0, 0, 6, 6));
    EXPECT_EQ(5, narrowDay.HitTest(CPoint(3, 3)));
}

namespace {
// Records the pieces the appointment asks it to draw, and writes back an
// editor and text rectangle as a view's drawing does.
class PlannerRecordingView : public PlannerTestView {
public:
    std::vector<std::pair<CRect, DWORD>> drawn;
    void DrawAppointment(CDC*, CRuzaAppointment*, CRuzaAppointmentDrawStruct* pDS) override {
        drawn.push_back({pDS->GetRect(), pDS->GetBorder()});
        // Only the extended structure has room for the editor and text rectangles; for a plain one
        // the cast gives null and the call is just recorded.
        if (auto* ex = dynamic_cast<CRuzaAppointmentDrawStructEx*>(pDS)) {
            ex->SetRectEdit(CRect(1, 1, 5, 5));
            ex->SetRectText(CRect(2, 2, 6, 6));
            ex->SetToolTipNeeded(TRUE);
        }
    }
};

class PlannerRecordingPrint : public CRuzaPlannerPrint {
public:
    std::vector<CRect> drawn;
    void DrawAppointment(CDC*, CRuzaAppointment*, CRuzaAppointmentDrawStruct* pDS) override { drawn.push_back(pDS->GetRect()); }
};
}  // namespace

TEST_F(PlannerAppointmentTest, DrawingGoesThroughTheViewAndThePrinter) {
    CDC dc;
    ASSERT_TRUE(dc.CreateCompatibleDC(NULL));
    PlannerRecordingView view;
    CRuzaAppointment single;
    single.SetInterval(PlannerDate(2024, 3, 4, 10, 0), PlannerDate(2024, 3, 4, 11, 0));
    single.SetRectDraw(CRect(0, 0, 50, 20));
    single.OnDraw(&dc, &view);
    ASSERT_EQ(1u, view.drawn.size());
    // A one-day appointment is drawn once with both edges, 1 + 2 = 3. The rectangles checked next
    // are those the view wrote into the structure, copied back by the appointment after drawing.
    EXPECT_EQ(3u, view.drawn[0].second);
    EXPECT_EQ(CRect(1, 1, 5, 5), single.GetEditRectDraw());
    EXPECT_EQ(CRect(2, 2, 6, 6), single.GetTextRectDraw());
    EXPECT_TRUE(single.IsToolTipNeeded());
    // A null device context or a null view draws nothing, so the count stays at one.
    single.OnDraw(nullptr, &view);
    single.OnDraw(&dc, nullptr);
    EXPECT_EQ(1u, view.drawn.size());
    // Pieces: only the visible ones; with a date only that day's.
    CRuzaAppointment multi;
    // The three days lie on separate rows and are not adjacent, so they stay three pieces. Pieces
    // start out hidden, and the one of 6 March is left that way.
    multi.SetInterval(PlannerDate(2024, 3, 4, 10, 0), PlannerDate(2024, 3, 8, 10, 0));
    multi.SetRectDraw(CRect(0, 0, 10, 10), PlannerDate(2024, 3, 4));
    multi.SetRectDraw(CRect(0, 20, 10, 30), PlannerDate(2024, 3, 6));
    multi.SetRectDraw(CRect(0, 40, 10, 50), PlannerDate(2024, 3, 8));
    multi.SetVisibleDraw(TRUE, PlannerDate(2024, 3, 4));
    multi.SetVisibleDraw(TRUE, PlannerDate(2024, 3, 8));
    view.drawn.clear();
    multi.OnDraw(&dc, &view);
    ASSERT_EQ(2u, view.drawn.size());
    EXPECT_EQ(CRect(0, 40, 10, 50), view.drawn[1].first);
    view.drawn.clear();
    multi.OnDraw(&dc, &view, PlannerDate(2024, 3, 6));  // hidden piece
    EXPECT_TRUE(view.drawn.empty());
    // Printing needs a printer.
    PlannerRecordingPrint print;
    // Printing uses its own rectangle, set apart from the one for drawing at (0, 0, 50, 20).
    single.SetRectPrint(CRect(5, 5, 15, 15));
    single.OnPrint(&dc, 0, 0, CSize(1, 1), 0);
    EXPECT_TRUE(print.drawn.empty());
    single.SetPrinter(&print);
    single.OnPrint(&dc, 0, 0, CSize(1, 1), 0);
    // The appointment keeps a bare pointer to the printer and, being declared earlier, outlives
    // it; the pointer is cleared before the printer is destroyed.
    single.SetPrinter(nullptr);
    ASSERT_EQ(1u, print.drawn.size());
    EXPECT_EQ(CRect(5, 5, 15, 15), print.drawn[0]);
}
