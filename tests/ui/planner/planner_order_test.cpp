// The planner's order of appointments and the drawing pieces of one
// appointment.
#include "PlannerTestSupport.h"

#include "ui/planner/RuzaAppointment.h"
#include "ui/planner/RuzaAppointmentDSMap.h"
#include "ui/planner/RuzaAppointmentSort.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

namespace {
// Checks the total order that the planner's comparison and sort give to appointments, and how
// per-day rectangles are gathered into drawing pieces. The order tests build appointments through
// one helper, first pinning single rules with hand-made pairs, then holding the sort to the same
// comparison on generated data. The piece tests feed dates and rectangles to a map and read back
// its piece count, borders, rectangles and hits. They run as a sequence on one map, so later
// expectations depend on the earlier adds.
std::unique_ptr<CRuzaAppointment> PlannerOrderApp(COleDateTime s, COleDateTime f, LPCTSTR text = _T(""), UINT resource = 0,
                                                  BOOL allDay = FALSE) {
    std::unique_ptr<CRuzaAppointment> app(new CRuzaAppointment);
    app->SetInterval(s, f);
    app->SetAllDay(allDay);
    app->SetDescription(text);
    app->SetResourceID(resource);
    return app;
}
}  // namespace

TEST(PlannerOrder, PairsComeInThePlannersOrder) {
    const COleDateTime d = PlannerDate(2024, 3, 4);
    // Each pair is built so that a weaker rule would give the opposite answer. The lower resource
    // wins although it starts five days later, and the 25-hour appointment wins although it starts
    // an hour after its rival. "Bravo" precedes "beta" only by character code, while "apple"
    // precedes "Banana" only when case is ignored.
    struct Pair {
        const char* what;
        std::unique_ptr<CRuzaAppointment> first, second;
    } pairs[] = {
        {"lower resource", PlannerOrderApp(PlannerDate(2024, 3, 9, 9, 0), PlannerDate(2024, 3, 9, 10, 0), _T(""), 1),
         PlannerOrderApp(PlannerDate(2024, 3, 4, 9, 0), PlannerDate(2024, 3, 4, 10, 0), _T(""), 2)},
        {"all-day first", PlannerOrderApp(d, d, _T(""), 0, TRUE), PlannerOrderApp(d, PlannerDate(2024, 3, 4, 0, 30))},
        {"long first on its day", PlannerOrderApp(PlannerDate(2024, 3, 4, 9, 0), PlannerDate(2024, 3, 5, 10, 0)),
         PlannerOrderApp(PlannerDate(2024, 3, 4, 8, 0), PlannerDate(2024, 3, 4, 9, 0))},
        {"longer first", PlannerOrderApp(PlannerDate(2024, 3, 4, 9, 0), PlannerDate(2024, 3, 4, 11, 0)),
         PlannerOrderApp(PlannerDate(2024, 3, 4, 9, 0), PlannerDate(2024, 3, 4, 10, 0))},
        {"same letter: by code", PlannerOrderApp(d, d, _T("Bravo")), PlannerOrderApp(d, d, _T("beta"))},
        {"other letters: ignoring case", PlannerOrderApp(d, d, _T("apple")), PlannerOrderApp(d, d, _T("Banana"))},
        {"empty first", PlannerOrderApp(d, d, _T("")), PlannerOrderApp(d, d, _T("a"))},
    };
    for (Pair& p : pairs) {
        EXPECT_LT(CompareAppointments(p.first.get(), p.second.get()), 0) << p.what;
        // The swapped call must give the opposite sign, or a sort could not rely on the
        // comparison.
        EXPECT_GT(CompareAppointments(p.second.get(), p.first.get()), 0) << p.what;
    }
    EXPECT_EQ(0, CompareAppointments(pairs[0].first.get(), pairs[0].first.get()));
}

TEST(PlannerOrder, SortAgreesWithTheComparisonOnShuffledDays) {
    std::mt19937 random(7);
    std::vector<std::unique_ptr<CRuzaAppointment>> owned;
    CArray<CRuzaAppointment*, CRuzaAppointment*> ar;
    for (int i = 0; i < 500; ++i) {
        // Lengths of 1 to 30 hours from hours 0 to 19 mix appointments within a day with ones that
        // cross midnight or exceed 24 hours.
        const int day = 1 + (int)(random() % 5), hour = (int)(random() % 20), len = 1 + (int)(random() % 30);
        CString text;
        text.Format(_T("%c%d"), (TCHAR)(_T('a') + random() % 3), (int)(random() % 10));
        owned.push_back(PlannerOrderApp(PlannerDate(2024, 3, day, hour, 0), PlannerDate(2024, 3, day, hour, 0) + COleDateTimeSpan(0, len, 0, 0),
                                        text, (UINT)(random() % 3), random() % 10 == 0));
        // The array only borrows the pointers; growth of the owning vector moves the smart
        // pointers, not the appointments, so these stay valid.
        ar.Add(owned.back().get());
    }
    SortAppointments(ar, (int)ar.GetSize());
    // Neighbours may compare equal, so zero is accepted as well.
    for (INT_PTR i = 1; i < ar.GetSize(); ++i) EXPECT_LE(CompareAppointments(ar[i - 1], ar[i]), 0) << i;
    // A prefix only: the rest stays where it was.
    CArray<UINT, UINT> ids;
    const UINT values[] = {5, 3, 9, 1, 0xFFFFFFFF, 2, 0};
    for (UINT v : values) ids.Add(v);
    // The first five values are sorted as unsigned: read as signed, 0xFFFFFFFF would be -1 and
    // come before 1.
    SortResourceIDs(ids, 5);
    const UINT expected[] = {1, 3, 5, 9, 0xFFFFFFFF, 2, 0};
    for (int i = 0; i < 7; ++i) EXPECT_EQ(expected[i], ids[i]);
}

TEST(PlannerDrawPieces, ConsecutiveDaysOnOneRowMerge) {
    CRuzaAppointmentDSMap map;
    map.Add(PlannerDate(2024, 3, 4), CRect(0, 0, 10, 10));
    map.Add(PlannerDate(2024, 3, 5), CRect(10, 0, 20, 10));
    map.Add(PlannerDate(2024, 3, 6), CRect(20, 0, 30, 10));
    ASSERT_EQ(1, map.GetCount());
    // The border is a bit mask: 1 marks the first piece and 2 the last, so a lone piece has 1 + 2
    // = 3.
    EXPECT_EQ(3u, map.GetByIndex(0)->GetBorder());
    EXPECT_EQ(CRect(0, 0, 30, 10), map.GetByIndex(0)->GetRect());
    map.Add(PlannerDate(2024, 3, 7), CRect(0, 20, 10, 30));  // the next row
    ASSERT_EQ(2, map.GetCount());
    // The new last piece takes bit 2 away from this one.
    EXPECT_EQ(1u, map.GetByIndex(0)->GetBorder());
    EXPECT_EQ(2u, map.GetByIndex(1)->GetBorder());
    map.Add(PlannerDate(2024, 3, 5), CRect(1, 2, 3, 4));  // inside an interval: only its rectangle
    ASSERT_EQ(2, map.GetCount());
    // The rectangle is replaced, not united with the old 0 to 30 span.
    EXPECT_EQ(CRect(1, 2, 3, 4), map.GetByIndex(0)->GetRect());
    EXPECT_EQ(map.GetByIndex(1), map.Get(PlannerDate(2024, 3, 7)));
    EXPECT_EQ(nullptr, map.Get(PlannerDate(2024, 3, 8)));
    // A gap of a day, or merging switched off, starts a new piece.
    CRuzaAppointmentDSMap apart;
    apart.SetConcatenate(FALSE);
    apart.Add(PlannerDate(2024, 3, 4), CRect(0, 0, 10, 10));
    apart.SetConcatenate(TRUE);  // refused: the map holds a piece
    apart.Add(PlannerDate(2024, 3, 5), CRect(10, 0, 20, 10));
    // These two rectangles would have merged with concatenation on, as the first two above did.
    EXPECT_EQ(2, apart.GetCount());
}

TEST(PlannerDrawPieces, VisibilityDecidesHitsAndVisibleRectangles) {
    CRuzaAppointmentDSExMap map;
    map.Add(PlannerDate(2024, 3, 4), CRect(0, 0, 10, 10));
    map.Add(PlannerDate(2024, 3, 6), CRect(0, 20, 10, 30));
    // Pieces start hidden, so the visible rectangle is empty until one is shown.
    EXPECT_EQ(CRect(0, 0, 0, 0), map.GetVisibleRect(FALSE));  // all hidden
    EXPECT_FALSE(map.PointInRect(CPoint(5, 5)));
    map.GetByIndex(1)->SetVisible(TRUE);
    static_cast<CRuzaAppointmentDrawStructEx*>(map.GetByIndex(1))->SetRectText(CRect(2, 22, 8, 28));
    EXPECT_EQ(CRect(0, 20, 10, 30), map.GetVisibleRect(TRUE));
    EXPECT_EQ(map.GetByIndex(1), map.HitTest(CPoint(5, 25)));
    EXPECT_TRUE(map.PointInRectText(CPoint(3, 23)));
    // This point lies inside the visible piece but outside its text rectangle, which starts at (2,
    // 22).
    EXPECT_FALSE(map.PointInRectText(CPoint(1, 21)));
    CRuzaAppointmentDrawStructEx piece;
    piece.SetVisible(TRUE);
    piece.SetToolTipNeeded(TRUE);
    piece.Reset();
    EXPECT_FALSE(piece.IsVisible());
    EXPECT_FALSE(piece.IsToolTipNeeded());
}
