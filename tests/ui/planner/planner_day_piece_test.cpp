// One appointment piece as the day views draw it, read back by colour
// probes: the duration strip inside the rows, the triangle of a piece
// without length, handles of a selected piece, the description wrapped
// over the piece's lines, and bad intervals that leave the strip empty.
#include "PlannerDayFixture.h"

#include "ui/planner/RuzaPlannerTime.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const COLORREF kStrip = RGB(220, 30, 90);

struct PlannerDayPieceFixture : PlannerDayPaintFixture {
    // One timed appointment on Monday 6 May 2024, laid out and painted with
    // the drawing flags; the canvas holds the painting.
    CRuzaAppointment* Paint(const COleDateTime& from, const COleDateTime& to, DWORD flags, BOOL selected = FALSE,
                            LPCTSTR text = _T("")) {
        CRuzaAppointment* app = Add(from, to);
        app->SetDurationColor(kStrip);
        app->SetDescription(text);
        ctrl->SetDrawFlags(flags, FALSE);
        ctrl->QueryAppointments();
        Layout(kDay, 1);
        CRuzaAppointment* shown = NULL;
        const auto& list = ctrl->GetQueryedAppointments();
        for (INT_PTR i = 0; i < list.GetSize(); ++i)
            if (list[i]->GetStart() == from && list[i]->GetDescription() == text) shown = list[i];
        EXPECT_NE(nullptr, shown);
        if (shown == NULL) return NULL;
        if (selected) ctrl->SelectAppointment(shown, TRUE, FALSE);
        view.AdjustLayout(FALSE);
        canvas.Clear();
        view.OnPaint(canvas.DC(), CRect(0, 0, 700, 1000));
        return shown;
    }
    CRect Piece(CRuzaAppointment* app) const { return app->GetRectDraw(kDay); }
    // The strip column's pixels of the piece holding the duration colour.
    int StripPixels(CRuzaAppointment* app) const {
        const CRect r = Piece(app);
        return canvas.Count(CRect(r.left + 1, r.top, r.left + 6, r.bottom), kStrip);
    }
    const COleDateTime kDay = PlannerDate(2024, 5, 6);
    ProbeCanvas canvas{700, 1000};
};

COleDateTime PlannerDayPieceAt(int h, int m) { return PlannerDate(2024, 5, 6, h, m); }

TEST_F(PlannerDayPieceFixture, TheStripShowsTheExactTimesInsideTheRows) {
    // 09:10 to 09:40 with 30-minute rows: the piece covers the rows 09:00
    // and 09:30; the strip runs from a third of the first row to a third of
    // the second, the text of the times before the description.
    ASSERT_TRUE(ctrl->SetTimeDelta(1, FALSE));
    CRuzaAppointment* app = Paint(PlannerDayPieceAt(9, 10), PlannerDayPieceAt(9, 40), 0);
    const CRect r = Piece(app);
    ASSERT_GT(r.Height(), 12);
    const int x = r.left + 3;
    auto at = [&](double f) { return canvas.At(x, r.top + (int)(f * r.Height())); };
    EXPECT_NE(kStrip, at(0.08));
    EXPECT_EQ(kStrip, at(0.25));
    EXPECT_EQ(kStrip, at(0.6));
    EXPECT_NE(kStrip, at(0.8));
    // On the rows' boundaries the strip fills the piece and no times are
    // written: the text starts further left.
    ctrl->RemoveAllAppointments(FALSE);
    CRuzaAppointment* onGrid = Paint(PlannerDayPieceAt(14, 0), PlannerDayPieceAt(15, 0), 0);
    const CRect g = Piece(onGrid);
    EXPECT_EQ(kStrip, canvas.At(g.left + 3, g.top + 3));
    EXPECT_EQ(kStrip, canvas.At(g.left + 3, g.bottom - 3));
    // Flag 0x0020: no strip.
    ctrl->RemoveAllAppointments(FALSE);
    EXPECT_EQ(0, StripPixels(Paint(PlannerDayPieceAt(11, 0), PlannerDayPieceAt(12, 0), 0x0020)));
}

TEST_F(PlannerDayPieceFixture, APieceWithoutLengthShowsATriangleOneRowHigh) {
    CRuzaAppointment* app = Paint(PlannerDayPieceAt(10, 0), PlannerDayPieceAt(10, 0), 0);
    const CRect r = Piece(app);
    EXPECT_EQ(view.GetRowHeight(), r.Height());
    // The triangle: its top edge is the strip's width, its point at the
    // bottom right of the strip's square.
    EXPECT_EQ(kStrip, canvas.At(r.left + 4, r.top + 2));
    EXPECT_NE(kStrip, canvas.At(r.left + 2, r.top + 5));
    EXPECT_NE(kStrip, canvas.At(r.left + 3, r.bottom - 2));
}

TEST_F(PlannerDayPieceFixture, ASelectedPieceHasHandlesUnlessCompact) {
    for (DWORD flags : {0x0000u, 0x0004u}) {
        SCOPED_TRACE(flags);
        ctrl->RemoveAllAppointments(FALSE);
        CRuzaAppointment* app = Paint(PlannerDayPieceAt(10, 0), PlannerDayPieceAt(11, 0), flags, TRUE);
        ASSERT_NE(nullptr, app);
        const CRect r = Piece(app);
        const int mid = (r.left + r.right) / 2;
        EXPECT_EQ(flags == 0, canvas.At(mid, r.top - 2) == kStrip);
        EXPECT_EQ(flags == 0, canvas.At(mid, r.bottom + 2) == kStrip);
    }
}

TEST_F(PlannerDayPieceFixture, ALongDescriptionWrapsOverTheLinesOfItsPiece) {
    // Three hours high, one narrow column of four side by side.
    const CString text = _T("several words that cannot possibly fit on one line of a narrow piece");
    for (int i = 0; i < 3; ++i) Add(PlannerDayPieceAt(9, 0), PlannerDayPieceAt(12, 0));
    CRuzaAppointment* described = Paint(PlannerDayPieceAt(9, 0), PlannerDayPieceAt(12, 0), 0, FALSE, text);
    ASSERT_NE(nullptr, described);
    const CRect r = Piece(described);
    const int line = canvas.DC()->GetTextExtent(CString(_T("Wg"))).cy;
    ASSERT_GT(r.Height(), 3 * line);
    const COLORREF ink = SysColorTags::Tag(COLOR_WINDOWTEXT);
    // Text on the first line and on a later one; none outside the piece.
    EXPECT_GT(canvas.Count(CRect(r.left + 8, r.top, r.right, r.top + line + 2), ink), 0);
    EXPECT_GT(canvas.Count(CRect(r.left + 8, r.top + line + 2, r.right, r.top + 2 * line + 2), ink), 0);
    EXPECT_TRUE(described->IsToolTipNeeded(kDay));
    EXPECT_FALSE(described->GetEditRectDraw(kDay).IsRectEmpty());
}

// A word wider than its piece is drawn as far as the piece reaches and cut
// at its edge, on each wrapped line that holds one.
TEST_F(PlannerDayPieceFixture, AWordWiderThanItsPieceIsCutAtItsEdge) {
    const CString word = _T("WWWWWWWWWWWWWWWWWWWW");
    for (int i = 0; i < 3; ++i) Add(PlannerDayPieceAt(9, 0), PlannerDayPieceAt(12, 0));
    CRuzaAppointment* described = Paint(PlannerDayPieceAt(9, 0), PlannerDayPieceAt(12, 0), 0, FALSE, word + _T(" ") + word);
    ASSERT_NE(nullptr, described);
    const CRect r = Piece(described);
    const int line = canvas.DC()->GetTextExtent(CString(_T("Wg"))).cy;
    ASSERT_GT(r.Height(), 3 * line);
    ASSERT_LT(r.Width(), canvas.DC()->GetTextExtent(word).cx);
    const COLORREF ink = SysColorTags::Tag(COLOR_WINDOWTEXT);
    for (int k = 0; k < 2; ++k) {
        SCOPED_TRACE(k);
        const int top = r.top + 1 + k * line;
        // Letters up to the upper half of the line's last pixels; none past the piece.
        EXPECT_GT(canvas.Count(CRect(r.right - 10, top, r.right - 1, top + line / 2), ink), 0);
        EXPECT_EQ(canvas.Count(CRect(r.right, top, r.right + 3, top + line), ink), 0);
    }
    EXPECT_TRUE(described->IsToolTipNeeded(kDay));
}

// A piece one line high, its description or the times before it wider
// than the piece: the description is cut at the piece's edge; the times end
// with an ellipsis, as a cut time could read as another time.
TEST_F(PlannerDayPieceFixture, ALineWiderThanItsPieceIsCutOrEndsWithAnEllipsis) {
    struct Case {
        const char* name;
        int fromMinute, toMinute;  // after 9:00, with 30-minute rows
        LPCTSTR text;
        bool ellipsis;
    };
    const Case cases[] = {{"a description on its one line", 0, 30, _T("HHHHHHHHHHHHHHHHHHHH"), false},
                          {"the times of a piece off the rows", 10, 40, _T(""), true}};
    ASSERT_TRUE(ctrl->SetTimeDelta(1, FALSE));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ctrl->RemoveAllAppointments(FALSE);
        for (int i = 0; i < 7; ++i) Add(PlannerDayPieceAt(9, 0), PlannerDayPieceAt(12, 0));
        CRuzaAppointment* app =
            Paint(PlannerDayPieceAt(9, c.fromMinute), PlannerDayPieceAt(9, c.toMinute), 0, FALSE, c.text);
        ASSERT_NE(nullptr, app);
        const CRect r = Piece(app);
        const CString shown = *c.text ? CString(c.text) : app->GetStartTimeText() + _T("-") + app->GetFinishTimeText();
        ASSERT_LT(r.Width(), canvas.DC()->GetTextExtent(shown).cx);
        const int line = canvas.DC()->GetTextExtent(CString(_T("Wg"))).cy;
        const COLORREF ink = SysColorTags::Tag(COLOR_WINDOWTEXT);
        const int top = r.top + 1;
        EXPECT_GT(canvas.Count(CRect(r.left + 8, top, r.right, top + line), ink), 0);
        EXPECT_EQ(c.ellipsis, canvas.Count(CRect(r.right - 10, top, r.right - 1, top + line / 2), ink) == 0);
    }
}

// Stored or pasted data may hold a finish before the start; on a row
// boundary it spans no row. The piece is drawn (one row) without a strip.
TEST_F(PlannerDayPieceFixture, AFinishBeforeTheStartDrawsAnEmptyStrip) {
    struct Case {
        int delta;
        COleDateTime from, to;
    } cases[] = {
        {0, PlannerDayPieceAt(14, 0), PlannerDayPieceAt(13, 30)},   // rows 14 to 14: none
        {0, PlannerDayPieceAt(14, 0), PlannerDayPieceAt(13, 0)},    // rows 14 to 13
        {1, PlannerDayPieceAt(16, 10), PlannerDayPieceAt(15, 20)},  // off the rows
        {3, PlannerDayPieceAt(0, 15), PlannerDayPieceAt(0, 0)},     // to midnight
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from.Format(_T("%H:%M")).GetString());
        ctrl->RemoveAllAppointments(FALSE);
        ASSERT_TRUE(ctrl->SetTimeDelta(c.delta, FALSE));
        for (DWORD flags : {0x0000u, 0x0002u, 0x0010u, 0x0013u}) {
            CRuzaAppointment* app = Paint(c.from, c.to, flags);
            const CRect r = Piece(app);
            EXPECT_EQ(view.GetRowHeight(), r.Height()) << flags;
            EXPECT_EQ(0, StripPixels(app)) << flags;
            // The body is there: its frame at the right edge.
            EXPECT_FALSE(canvas.UntouchedInside(r)) << flags;
            ctrl->RemoveAllAppointments(FALSE);
        }
    }
}

}  // namespace
