// Shows the planner's appointment pieces in each look that is built: one
// row per set of drawing flags (plain, gradient, rounded, selection frame,
// all three, bar times as text), one column per kind of piece (timed, timed
// in a colour of its own, timed selected, a bar, a bar that goes on, a bar
// selected, an occurrence with images); saves them as one PNG for a person
// to look at.
// Usage: plannersheet [out.png]   (default: plannersheet.png in the build folder)
#include "ui/planner/RuzaAppointment.h"
#include "ui/planner/RuzaAppointmentDrawStruct.h"
#include "ui/planner/RuzaPlannerManagerCtrl.h"
#include "ui/planner/RuzaPlannerViewDay.h"
#include "ui/planner/RuzaPlannerViewMonth.h"
#include "ui/planner/RuzaPlannerViewMulti.h"
#include "ui/planner/RuzaPlannerViewWeek.h"
#include "ui/planner/RuzaPlannerViewWorkWeek.h"
#include "ui/planner/RuzaRecurrence.h"
#include "ui/planner/RuzaRecurrenceRuleDaily.h"
#include "ui/foundation/RuzaVisualManager.h"

#include "../sheetcommon/LookSheets.h"
#include "controls/controls.h"

#include <memory>
#include <string>
#include <vector>

namespace {

// Draws sample appointments in a grid, one row per set of drawing flags, and saves the grid in
// every look before running two further page makers. CPlannerSheet keeps the appointments and a
// tiny planner whose current view does the drawing; Build fills them, and each WM_PAINT draws the
// whole grid again. The planner's views are stubs for layout and painting, so only the drawing of
// a single piece is exercised. main stops at the first stage that fails and returns a nonzero
// code.
constexpr int kPlannerSheetWidth = 1150;
constexpr int kPlannerTitleHeight = 20;
constexpr int kPlannerLabelWidth = 80;
// Seven columns after the label take 80 + 7 * 152 = 1144 pixels, which fits the sheet's width of
// 1150. An eighth column needs a wider sheet.
constexpr int kPlannerCellWidth = 152;
constexpr int kRowHeight = 30;
constexpr int kPieceHeight = 20;

struct SheetFlags {
    DWORD flags;
    const TCHAR* label;
};
// The flags are bits: 0x7 is 0x1, 0x2 and 0x4 together, while 0x8 is shown alone. A row added here
// also raises the sheet's height.
const SheetFlags kPlannerRows[] = {{0x0, _T("plain")},         {0x1, _T("gradient")},    {0x2, _T("rounded")},
                            {0x4, _T("sel. frame")},    {0x7, _T("all three")},   {0x8, _T("bar text")}};
// The 24 pixels hold the column headings and must match the y at which Paint starts its rows. Six
// rows give 24 + 6 * 30 = 204.
constexpr int kPlannerSheetHeight = 24 + (int)(sizeof(kPlannerRows) / sizeof(kPlannerRows[0])) * kRowHeight;

// A view that only draws pieces (the control asks a view of each class;
// the sheet shows the month view's drawing of one piece).
template <class Base>
class CSheetView : public Base {
public:
    COleDateTime CalculateDateStart(const COleDateTime& date) const override { return date; }
    void GetCaptionFormatStrings(CStringArray& formats) override { formats.Add(_T("d")); }
    // The empty overrides from here on keep the planner from laying out or painting by itself;
    // DrawAppointment is not overridden, so it stays that of Base.
    void AdjustScrollSizes(CDC*, const CRect&) override {}
    void AdjustRects() override {}
    void AdjustAppointments() override {}
    void OnPaint(CDC*, const CRect&) override {}
    void OnDrawClient(CDC*, const CRect&) override {}
    BOOL OnKeyDown(UINT, UINT, UINT) override { return FALSE; }
    BOOL IsDrawTimeFinish() const override { return TRUE; }
};

class CSheetPlanner : public CRuzaPlannerManagerCtrl {
public:
    // Replaces the planner's views with stubs over the matching view class. A type without a case
    // of its own gets the month view.
    CRuzaPlannerView* OnCreateView(int nType) override {
        switch (nType) {
            case TypeDay: return new CSheetView<CRuzaPlannerViewDay>;
            case TypeWorkWeek: return new CSheetView<CRuzaPlannerViewWorkWeek>;
            case TypeWeek: return new CSheetView<CRuzaPlannerViewWeek>;
            case TypeMulti: return new CSheetView<CRuzaPlannerViewMulti>;
            default: return new CSheetView<CRuzaPlannerViewMonth>;
        }
    }
};

// One piece of the sheet: its appointment and its border bits.
struct SheetPiece {
    std::unique_ptr<CRuzaAppointment> app;
    // Handed to the draw record's SetBorder for this piece. Build uses 3 except for the bar that
    // goes on, which has 1.
    DWORD border;
    const TCHAR* label;
};

class CPlannerSheet : public CWnd {
public:
    // Makes the windows first, then the appointments in the order of Paint's column headings, and
    // paints before returning. FALSE means that a window could not be made.
    BOOL Build() {
        if (!CreateEx(0, AfxRegisterWndClass(0, NULL, (HBRUSH)(COLOR_WINDOW + 1)), _T("planner pieces"),
                      WS_POPUP | WS_VISIBLE, 0, 0, kPlannerSheetWidth, kPlannerSheetHeight, nullptr, nullptr))
            return FALSE;
        // The planner is needed for its view and flags, not for its looks: a 10 x 10 child at
        // (-20, -20) ends at -10, wholly outside the sheet.
        if (!m_planner.CreateEx(0, AfxRegisterWndClass(0), _T("planner"), WS_CHILD, -20, -20, 10, 10, GetSafeHwnd(),
                                nullptr))
            return FALSE;
        // Paint draws through the current view, so this choice decides whose DrawAppointment is
        // shown.
        m_planner.SetType(CRuzaPlannerManagerCtrl::TypeMonth, FALSE);
        // The master appointment is not a piece of the sheet; it exists so that an occurrence can
        // be cloned from it below.
        m_rule.SetDateStart(COleDateTime(2024, 5, 1, 0, 0, 0));
        m_rule.SetTimeInterval(COleDateTimeSpan(0, 8, 0, 0), COleDateTimeSpan(0, 9, 0, 0));
        m_master.SetDescription(_T("Stand-up"));
        CRuzaRecurrence* recurrence = new CRuzaRecurrence;
        recurrence->SetRule(&m_rule);
        m_master.SetRecurrence(recurrence);
        m_master.SetRecurrenceID(1);

        const COleDateTime day(2024, 5, 6, 0, 0, 0);
        Add(day + COleDateTimeSpan(0, 9, 0, 0), day + COleDateTimeSpan(0, 10, 30, 0), _T("Review"), 3);
        Add(day + COleDateTimeSpan(0, 11, 0, 0), day + COleDateTimeSpan(0, 12, 0, 0), _T("Lunch"), 3)
            ->SetBackgroundColor(RGB(255, 220, 140));
        Add(day + COleDateTimeSpan(0, 14, 0, 0), day + COleDateTimeSpan(0, 15, 0, 0), _T("Call"), 3)->SetSelected(TRUE);
        // The same three-day interval is added twice, 6 May 09:30 to 8 May 17:00, so the two bars
        // differ only in their border bits.
        Add(day + COleDateTimeSpan(0, 9, 30, 0), day + COleDateTimeSpan(2, 17, 0, 0), _T("Trip"), 3);
        Add(day + COleDateTimeSpan(0, 9, 30, 0), day + COleDateTimeSpan(2, 17, 0, 0), _T("Trip"), 1);
        CRuzaAppointment* bar = Add(day, day, _T("Holiday"), 3);
        bar->SetAllDay(TRUE);
        bar->SetSelected(TRUE);
        CRuzaAppointment* clone = CRuzaAppointment::CreateRecurrenceClone(&m_master, day);
        // The occurrence comes last, so if no clone is made its column stays empty and the other
        // pieces keep their headings.
        if (clone != NULL) {
            CList<int, int> images;
            images.AddTail(1);
            clone->SetImages(images);
            m_pieces.push_back({std::unique_ptr<CRuzaAppointment>(clone), 3, _T("occurrence")});
        }
        Invalidate();
        // Sends the pending WM_PAINT at once, so the sheet is painted by the time Build returns.
        UpdateWindow();
        return TRUE;
    }
    // The sheet owns the object.
    void PostNcDestroy() override {}

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message != WM_PAINT) return CWnd::WindowProc(message, wParam, lParam);
        // CPaintDC also validates the window; without it WM_PAINT would keep coming back.
        CPaintDC dc(this);
        Paint(&dc);
        return 0;
    }

private:
    // The returned pointer is for further settings only, as m_pieces owns the appointment. It
    // stays valid when the vector grows, because the unique_ptr moves and the object does not.
    CRuzaAppointment* Add(const COleDateTime& from, const COleDateTime& to, const TCHAR* text, DWORD border) {
        auto app = std::make_unique<CRuzaAppointment>();
        app->SetInterval(from, to);
        app->SetDescription(text);
        CRuzaAppointment* p = app.get();
        m_pieces.push_back({std::move(app), border, text});
        return p;
    }
    void Paint(CDC* pDC) {
        CRect client;
        GetClientRect(client);
        pDC->FillSolidRect(client, RGB(255, 255, 255));
        CFont* oldFont = pDC->SelectObject(&GetGlobalData().fontRegular);
        pDC->SetBkMode(TRANSPARENT);
        pDC->SetTextColor(RGB(0, 0, 0));
        // Headings are matched to m_pieces by position alone, so a change to the order in Build
        // must be made here too.
        const TCHAR* columns[] = {_T("timed"),  _T("own colour"), _T("selected"), _T("bar"),
                                  _T("bar goes on"), _T("bar selected"), _T("occurrence")};
        for (int c = 0; c < 7; ++c)
            pDC->DrawText(columns[c], CRect(kPlannerLabelWidth + c * kPlannerCellWidth, 2, kPlannerLabelWidth + (c + 1) * kPlannerCellWidth, 20),
                          DT_SINGLELINE | DT_CENTER | DT_VCENTER);
        CRuzaPlannerView* view = m_planner.GetCurrentView();
        int y = 24;
        for (const SheetFlags& row : kPlannerRows) {
            pDC->DrawText(row.label, CRect(4, y, kPlannerLabelWidth, y + kPieceHeight), DT_SINGLELINE | DT_VCENTER);
            // The flags belong to the shared planner, so they are set before the row's pieces are
            // drawn and hold until the next row replaces them.
            m_planner.SetDrawFlags(row.flags, FALSE);
            for (size_t c = 0; c < m_pieces.size(); ++c) {
                CRuzaAppointmentDrawStructEx record;
                // Leaves a gap of 4 pixels on either side of a piece: column 2 starts at 80 + 2 *
                // 152 + 4 = 388 and is 144 wide, ending at 532.
                const int left = kPlannerLabelWidth + (int)c * kPlannerCellWidth + 4;
                record.SetRect(CRect(left, y, left + kPlannerCellWidth - 8, y + kPieceHeight));
                record.SetBorder(m_pieces[c].border);
                record.SetVisible(TRUE);
                if (view != NULL) view->DrawAppointment(pDC, m_pieces[c].app.get(), &record);
            }
            y += kRowHeight;
        }
        pDC->SelectObject(oldFont);
    }

    // Members are destroyed in reverse order: the pieces with the clone go first, then its master,
    // the rule and last the planner. Keep this order when adding members.
    CSheetPlanner m_planner;
    CRuzaRecurrenceRuleDaily m_rule;
    CRuzaAppointment m_master;
    std::vector<SheetPiece> m_pieces;
};

}  // namespace

namespace taviro_test {
extern const char kDefaultOutput[];
}

// plannermonthpage.cpp: the month and week views in each look.
int PlannerMonthWeekPage(const std::wstring& sheetPath);
// plannerprintpages.cpp: a printed page of each layout beside the sheet,
// printed from a planner of the sheet's views.
int SavePlannerPrintedPages(const std::wstring& sheetPath);
// The caller owns the new planner; its window is not created yet.
CRuzaPlannerManagerCtrl* NewPlannerSheetCtrl() { return new CSheetPlanner; }

int main(int argc, char** argv) {
    const std::string arg = argc > 1 ? argv[1] : taviro_test::kDefaultOutput;
    const std::wstring path(arg.begin(), arg.end());
    if (!TavRegisterControlClasses()) return 1;
    // The result is an exit code, not a count of pieces: zero lets the next stages run, and
    // another value is returned unchanged.
    const int pieces = looksheets::CaptureInAllLooks<CPlannerSheet>(path, kPlannerSheetWidth, kPlannerSheetHeight, kPlannerTitleHeight);
    if (pieces != 0) return pieces;
    if (PlannerMonthWeekPage(path) != 0) return 1;
    return SavePlannerPrintedPages(path) != 0 ? 1 : 0;
}
