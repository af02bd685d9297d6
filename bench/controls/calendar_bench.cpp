// A calendar of twelve months with week numbers, marked days and a selected
// range, painted into a memory DC, against the same captions, week-day
// names, day numbers and week numbers drawn with DrawText into a memory DC;
// and a wheel step of one month with its repaint against the same baseline.
// Prints the median time of each and their ratios; the goal is at most 2.
//   bench_controls_calendar_bench [runs]
#include "ui/controls/RuzaCalendar.h"
#include "ui/foundation/RuzaSystemData.h"

#include "controls/controls.h"
#include "../BenchTiming.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

// Only printed next to the ratios. A ratio above it does not change the exit status.
constexpr double kCalendarGoal = 2.0;
constexpr int kPaintsPerRun = 3;  // short batches, interleaved, so that a busy machine weighs on all three alike

using benchtiming::Clock;
using benchtiming::Median;
using benchtiming::Seconds;

// What a calendar paints, as plain texts in the same rectangles.
struct PlainCalendar {
    std::vector<CRect> captions, names, days, weeks;
    std::vector<CString> captionTexts, nameTexts, dayTexts, weekTexts;

    // Copies the rectangles and texts out of the calendar once, so Draw spends no time on layout,
    // date formatting or week numbers. The calendar must already have its final size and date, and
    // later wheel steps do not alter this copy.
    explicit PlainCalendar(CRuzaCalendar& cal) {
        const CSize cell = cal.GetCellSize();
        for (int i = 0; i < cal.GetMonthCount(); ++i) {
            CRect month;
            cal.GetMonthRect(i, month);
            captions.emplace_back(month.left, month.top, month.right, month.top + cell.cy + 2);
            captionTexts.push_back(cal.GetMonthDate(i).Format(L"%B %Y"));
            for (int d = 0; d < 7; ++d) {
                names.emplace_back(month.left + d * cell.cx, month.top + cell.cy, month.left + (d + 1) * cell.cx,
                                   month.top + 2 * cell.cy);
                nameTexts.push_back(cal.GetDayName(d));
            }
            // Six weeks of seven days. Cells with an empty rectangle are skipped, so days and
            // dayTexts stay index for index alike.
            CRect rects[42];
            int first, prev;
            cal.GetDayRects(i, rects, first, prev);
            for (int k = 0; k < 42; ++k) {
                if (rects[k].IsRectEmpty()) continue;
                days.push_back(rects[k]);
                CString text;
                // Cell `first` holds day 1, and cells before it count back from prev. With first =
                // 3 and prev = 31, cell 0 gives -2 + 31 = 29, cell 2 gives 0 + 31 = 31 and cell 3
                // gives 1.
                text.Format(L"%d", k - first + 1 > 0 ? k - first + 1 : k - first + 1 + prev);
                dayTexts.push_back(text);
            }
            for (int r = 0; r < 6; ++r) {
                // The caption and the day names take the first two cell heights, so row 0 starts
                // at 2 * cell.cy and row 5 ends at 8 * cell.cy.
                weeks.emplace_back(month.left, month.top + (2 + r) * cell.cy, month.left + cell.cx,
                                   month.top + (3 + r) * cell.cy);
                CString text;
                text.Format(L"%d", cal.GetWeekNumber(i, r));
                weekTexts.push_back(text);
            }
        }
    }

    // Composes everything in a bitmap of its own and copies it to the target in one blit. The DC
    // and bitmap are made anew on each call, so their cost is part of the baseline.
    void Draw(CDC& target, const CRect& client) const {
        CDC dc;
        dc.CreateCompatibleDC(&target);
        CBitmap bitmap;
        bitmap.CreateCompatibleBitmap(&target, client.Width(), client.Height());
        CBitmap* old = dc.SelectObject(&bitmap);
        CRuzaSystemData& sys = GetGlobalData();
        dc.FillRect(client, &sys.brushWindow);
        dc.SetBkMode(TRANSPARENT);
        CFont* oldFont = dc.SelectObject(&sys.fontRegular);
        const UINT flags = DT_RIGHT | DT_VCENTER | DT_SINGLELINE;
        for (size_t i = 0; i < captions.size(); ++i) {
            // DrawText takes a rectangle it may modify, while this method is const, so it gets a
            // copy.
            CRect r = captions[i];
            dc.FillRect(r, &sys.brushButtonFace);
            dc.DrawText(captionTexts[i], r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        }
        for (size_t i = 0; i < names.size(); ++i) {
            CRect r = names[i];
            dc.DrawText(nameTexts[i], r, flags);
        }
        for (size_t i = 0; i < days.size(); ++i) {
            CRect r = days[i];
            dc.DrawText(dayTexts[i], r, flags);
        }
        // The font returned here is ignored: oldFont already holds the DC's original one, which is
        // put back at the end.
        dc.SelectObject(&sys.fontSmall);
        for (size_t i = 0; i < weeks.size(); ++i) {
            CRect r = weeks[i];
            dc.DrawText(weekTexts[i], r, flags);
        }
        target.BitBlt(0, 0, client.Width(), client.Height(), &dc, 0, 0, SRCCOPY);
        dc.SelectObject(oldFont);
        // The bitmap is destroyed before dc, being declared after it, so it must be deselected
        // first.
        dc.SelectObject(old);
    }
};

// Mean microseconds of one call within a batch; main then takes the median over the batches.
template <class F>
double TimeOf(F&& work) {
    const auto start = Clock::now();
    for (int i = 0; i < kPaintsPerRun; ++i) work();
    return std::chrono::duration<double, std::micro>(Clock::now() - start).count() / kPaintsPerRun;
}

}  // namespace

int main(int argc, char** argv) {
    // At least one run, because Median indexes into its vector and an empty one has no element to
    // read. Text that is not a number gives 0 and so 1 run.
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 61;
    if (!TavRegisterControlClasses()) return 1;
    CWnd host;
    if (!host.CreateEx(0, AfxRegisterWndClass(0), L"bench", WS_POPUP | WS_VISIBLE, 0, 0, 1200, 900, nullptr, nullptr))
        return 1;
    CRuzaCalendar cal;
    cal.EnableMultipleSelection(TRUE);
    if (!cal.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), &host, 1)) return 1;
    cal.EnableWeekNumbers(TRUE);
    cal.RecalcLayout(FALSE);
    // Read after week numbers are enabled and the layout is redone, so the size includes them. The
    // 10 by 10 window then grows to four months by three.
    const CSize month = cal.GetMonthSize();
    cal.SetWindowPos(NULL, 0, 0, month.cx * 4 + 1, month.cy * 3 + 1, SWP_NOZORDER);
    cal.SetDate(COleDateTime(2024, 1, 10, 0, 0, 0));
    CList<DATE, DATE> range;
    for (int d = 8; d <= 19; ++d) range.AddTail(COleDateTime(2024, 3, d, 0, 0, 0).m_dt);
    cal.SetSelectedDates(range, FALSE, FALSE);
    CArray<DATE, DATE> marked;
    // Four days in each of twelve months make 48 marks; 11 and 17 March also fall in the selected
    // range of 8 to 19 March.
    for (int m = 1; m <= 12; ++m)
        for (int d : {3, 11, 17, 25}) marked.Add(COleDateTime(2024, m, d, 0, 0, 0).m_dt);
    cal.MarkDates(marked, FALSE);
    // With another number of months the timings would not describe the twelve-month calendar the
    // output names.
    if (cal.GetMonthCount() != 12) {
        std::fprintf(stderr, "expected 12 months, got %d\n", cal.GetMonthCount());
        return 1;
    }
    CRect client;
    cal.GetClientRect(client);
    CClientDC screen(&host);
    CDC target;
    target.CreateCompatibleDC(&screen);
    CBitmap bitmap;
    // Made from the screen DC, since a fresh memory DC holds a monochrome bitmap and a bitmap
    // compatible with it would be monochrome too.
    bitmap.CreateCompatibleBitmap(&screen, client.Width(), client.Height());
    CBitmap* old = target.SelectObject(&bitmap);
    const PlainCalendar plain(cal);

    std::vector<double> layer, baseline, wheel;
    int direction = 1;
    for (int run = 0; run < runs; ++run) {
        baseline.push_back(TimeOf([&] { plain.Draw(target, client); }));
        // SendMessage returns only after the paint is handled, so the whole paint falls inside the
        // timing, on the same target as the baseline.
        layer.push_back(TimeOf([&] { cal.SendMessage(WM_PRINTCLIENT, (WPARAM)target.GetSafeHdc(), PRF_CLIENT); }));
        wheel.push_back(TimeOf([&] {
            // The step lays the months out again and repaints the window at once.
            cal.SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, (WORD)(short)(direction * WHEEL_DELTA)), 0);
            // Flips after every step, so the view does not drift away over the runs. With three
            // steps a batch, one goes +, -, + and the next -, +, -.
            direction = -direction;
        }));
    }
    target.SelectObject(old);
    const double b = Median(baseline), l = Median(layer), w = Median(wheel);
    std::printf("calendar of 12 months: %.0f us, DrawText baseline: %.0f us, ratio %.2f (goal <= %.1f)\n", l, b, l / b,
                kCalendarGoal);
    std::printf("wheel step with repaint: %.0f us, ratio %.2f (goal <= %.1f)\n", w, w / b, kCalendarGoal);
    cal.DestroyWindow();
    host.DestroyWindow();
    return 0;
}
