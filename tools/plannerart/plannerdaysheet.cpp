// Shows the planner's day views in each look that is built: one column per
// view (day, work week, several resources), one row per set of drawing
// flags (plain; gradient and rounded; the strip outside with compact
// selection; bold, short captions and no duration strip; the look's own),
// each a planner control holding the same appointments (off the rows,
// overlapping, one without length, a selected one, a long description,
// all-day and several days), the work week of the first row with an
// appointment open in its in-place editor; saves them for a person to
// look at.
// Usage: plannerdaysheet [out.png]   (default: plannerdaysheet.png in the build folder)
#include "ui/planner/RuzaAppointment.h"
#include "ui/planner/RuzaAppointmentMultiStorage.h"
#include "ui/planner/RuzaAppointmentStorage.h"
#include "ui/planner/RuzaPlannerManagerCtrl.h"
#include "ui/planner/RuzaPlannerResourceInfo.h"
#include "ui/planner/RuzaPlannerViewDay.h"
#include "ui/planner/RuzaPlannerViewMonth.h"
#include "ui/planner/RuzaPlannerViewMulti.h"
#include "ui/planner/RuzaPlannerViewWeek.h"
#include "ui/planner/RuzaPlannerViewWorkWeek.h"
#include "ui/foundation/RuzaVisualManager.h"

#include "../sheetcommon/LookSheets.h"
#include "controls/controls.h"

#include <memory>
#include <string>
#include <vector>

namespace {

// Size of one planner; its label takes a strip of kDaySheetLabel pixels above it, and gaps of 8
// pixels separate the cells.
constexpr int kDaySheetCellWidth = 420;
constexpr int kDaySheetCellHeight = 300;
constexpr int kDaySheetLabel = 18;
constexpr int kDaySheetTitleHeight = 20;
constexpr int kDaySheetColumns = 3;

// A row drawn by the flags the look gives the planner.
constexpr DWORD kDaySheetLookFlags = 0xFFFFFFFF;

struct DaySheetRow {
    DWORD flags;
    const TCHAR* label;
};
// One entry makes one row, and the row count and sheet height follow from the table. Build opens
// the editor in the first row, so the order matters there.
const DaySheetRow kDaySheetRows[] = {{0x0000, _T("plain")},
                                     {0x0003, _T("gradient, rounded")},
                                     {0x0014, _T("strip outside, compact selection")},
                                     {0x0C20, _T("bold short captions, no strip")},
                                     {kDaySheetLookFlags, _T("the look's own flags")}};
constexpr int kDaySheetRowCount = (int)(sizeof(kDaySheetRows) / sizeof(kDaySheetRows[0]));
// With three columns the width is 3 * (420 + 8) + 8 = 1292; with five rows the height below is 5 *
// (300 + 18 + 8) + 8 = 1638.
constexpr int kDaySheetWidth = kDaySheetColumns * (kDaySheetCellWidth + 8) + 8;
constexpr int kDaySheetHeight = kDaySheetRowCount * (kDaySheetCellHeight + kDaySheetLabel + 8) + 8;

using CDaySheetPlanner = CRuzaPlannerManagerCtrl;

// Gives a resource its name and its working hours. Start and end share one fixed date and differ
// only in the hour, which has to be from 0 to 23 for COleDateTime to be valid.
class CDaySheetResource : public CRuzaPlannerResourceInfo {
public:
    CDaySheetResource(const TCHAR* name, int from, int to) : m_name(name), m_from(from), m_to(to) {}
    CString GetDescription() const override { return m_name; }
    COleDateTime GetWorkStart() const override { return COleDateTime(2000, 1, 1, m_from, 0, 0); }
    COleDateTime GetWorkEnd() const override { return COleDateTime(2000, 1, 1, m_to, 0, 0); }

private:
    CString m_name;
    int m_from, m_to;
};

// The host window: it owns one planner per cell as a child window and paints only the labels above
// them itself. Build places the planners and WindowProc the labels with the same arithmetic, so a
// change to the grid has to be made in both.
class CPlannerDaySheet : public CWnd {
public:
    BOOL Build() {
        if (!CreateEx(0, AfxRegisterWndClass(0, NULL, (HBRUSH)(COLOR_WINDOW + 1)), _T("planner day views"),
                      WS_POPUP | WS_VISIBLE, 0, 0, kDaySheetWidth, kDaySheetHeight, nullptr, nullptr))
            return FALSE;
        // The order has to match the column names in WindowProc, which are picked by the same
        // index.
        const int types[kDaySheetColumns] = {CRuzaPlannerManagerCtrl::TypeDay, CRuzaPlannerManagerCtrl::TypeWorkWeek,
                                             CRuzaPlannerManagerCtrl::TypeMulti};
        for (int row = 0; row < kDaySheetRowCount; ++row) {
            for (int col = 0; col < kDaySheetColumns; ++col) {
                const int x = 8 + col * (kDaySheetCellWidth + 8);
                // The label height is added so that the planner starts below its label: in row 1
                // the label is at 8 + 326 = 334 and the planner at 352.
                const int y = 8 + row * (kDaySheetCellHeight + kDaySheetLabel + 8) + kDaySheetLabel;
                auto planner = std::make_unique<CDaySheetPlanner>();
                // Ids stay unique as long as there are at most ten columns: they run from 100 for
                // the first cell to 142 for the last.
                if (!planner->Create(WS_CHILD | WS_VISIBLE, CRect(x, y, x + kDaySheetCellWidth, y + kDaySheetCellHeight),
                                     this, 100 + row * 10 + col))
                    return FALSE;
                Fill(*planner, types[col], kDaySheetRows[row].flags);
                // Stored row by row, so a cell has the index row * 3 + col; the lookup of the work
                // week after the loops depends on this.
                m_planners.push_back(std::move(planner));
            }
        }
        // The work week of the first row with "Review" open in its in-place
        // editor, its text selected as a click leaves it.
        CRuzaPlannerManagerCtrl& week = *m_planners[1];
        const auto& list = week.GetQueryedAppointments();
        // The comparison takes the whole text, so "Overlaps the review" does not match. The
        // appointment is selected first and then opened in the editor through the current view,
        // which may be null and is checked for that.
        for (INT_PTR i = 0; i < list.GetSize(); ++i)
            if (list[i]->GetDescription() == _T("Review") && week.GetCurrentView() != nullptr) {
                week.SelectAppointment(list[i], TRUE, FALSE);
                week.GetCurrentView()->EditAppointment(list[i]);
            }
        Invalidate();
        UpdateWindow();
        return TRUE;
    }
    // Nothing is deleted when the window goes; the object belongs to whoever created it.
    void PostNcDestroy() override {}

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message != WM_PAINT) return CWnd::WindowProc(message, wParam, lParam);
        // Has to be constructed even if nothing were drawn: it validates the window, and without
        // that Windows would keep sending WM_PAINT.
        CPaintDC dc(this);
        CFont* oldFont = dc.SelectObject(&GetGlobalData().fontRegular);
        dc.SetBkMode(TRANSPARENT);
        const TCHAR* columns[kDaySheetColumns] = {_T("day"), _T("work week"), _T("resources")};
        for (int row = 0; row < kDaySheetRowCount; ++row)
            for (int col = 0; col < kDaySheetColumns; ++col) {
                const int x = 8 + col * (kDaySheetCellWidth + 8);
                const int y = 8 + row * (kDaySheetCellHeight + kDaySheetLabel + 8);
                CString label;
                label.Format(_T("%s: %s"), columns[col], kDaySheetRows[row].label);
                dc.DrawText(label, CRect(x, y, x + kDaySheetCellWidth, y + kDaySheetLabel), DT_SINGLELINE | DT_VCENTER);
            }
        // The font is shared global data, so it is taken out of the DC again before the DC is
        // released.
        dc.SelectObject(oldFont);
        return 0;
    }

private:
    // Sets up one planner from start to end: storage, appointments, view type, flags, dates,
    // query, selection, layout and scroll position. The order matters, as the query needs the type
    // and dates, and the selection needs the list that the query fills.
    static void Fill(CRuzaPlannerManagerCtrl& planner, int type, DWORD flags) {
        planner.SetScrollBarVisible(FALSE, FALSE);
        planner.SetTimeDelta(1, FALSE);
        const BOOL multi = type == CRuzaPlannerManagerCtrl::TypeMulti;
        if (multi) {
            // Replaces the storage before anything is added, so the appointments go into the new
            // one. The cast below relies on the class named here.
            planner.SetStorage(RUNTIME_CLASS(CRuzaAppointmentMultiStorage));
            auto* storage = static_cast<CRuzaAppointmentMultiStorage*>(planner.GetStorage());
            // The ids 1, 2 and 3 are the ones given to the appointments further down. The third
            // storage gets no resource info.
            storage->AddStorage(1, new CRuzaAppointmentStorage, new CDaySheetResource(_T("Ann"), 8, 16), TRUE);
            storage->AddStorage(2, new CRuzaAppointmentStorage,
                                new CDaySheetResource(_T("A resource with a long name"), 10, 19), TRUE);
            storage->AddStorage(3, new CRuzaAppointmentStorage, NULL, TRUE);
            storage->SetCurrentResourceID(0);
        }
        const COleDateTime monday(2024, 5, 6, 0, 0, 0);
        // Days count from Monday 6 May 2024 and times are on the 24-hour clock. "Trip", with day 0
        // at 16:00 and day 2 at 10:00, runs from Monday afternoon to Wednesday morning.
        struct Entry {
            int day, fromH, fromM, toDay, toH, toM;
            const TCHAR* text;
            COLORREF back, duration;
            BOOL allDay;
        } entries[] = {
            {0, 9, 10, 0, 9, 40, _T("Off the rows"), 0xFF000000, RGB(40, 120, 220), FALSE},
            {0, 10, 0, 0, 11, 30, _T("Review"), RGB(255, 224, 150), RGB(230, 120, 20), FALSE},
            {0, 10, 30, 0, 12, 0, _T("Overlaps the review"), 0xFF000000, 0xFF000000, FALSE},
            {0, 13, 0, 0, 13, 0, _T("No length"), 0xFF000000, RGB(200, 30, 90), FALSE},
            {1, 9, 0, 1, 11, 0, _T("A long description that wraps over the lines of its piece"), 0xFF000000,
             RGB(60, 160, 60), FALSE},
            {2, 0, 0, 3, 0, 0, _T("Holiday"), RGB(200, 230, 255), 0xFF000000, TRUE},
            {0, 16, 0, 2, 10, 0, _T("Trip"), 0xFF000000, RGB(150, 60, 200), FALSE},
            {3, 8, 30, 3, 9, 30, _T("Selected"), 0xFF000000, RGB(40, 120, 220), FALSE},
        };
        int index = 0;
        for (const Entry& e : entries) {
            auto* app = new CRuzaAppointment;
            app->SetInterval(monday + COleDateTimeSpan(e.day, e.fromH, e.fromM, 0),
                             monday + COleDateTimeSpan(e.toDay, e.toH, e.toM, 0));
            app->SetAllDay(e.allDay);
            app->SetDescription(e.text);
            app->SetBackgroundColor(e.back);
            app->SetDurationColor(e.duration);
            // Deals the appointments out to the three resources in turn: index 0 goes to 1, index
            // 1 to 2, index 2 to 3 and index 3 to 1 again. "Review" and the one overlapping it
            // thus land in different resources and overlap only in the other views.
            if (multi) app->SetResourceID(1 + index % 3);
            // Once added, the appointment is left to the storage; if Add refuses it, it is still
            // ours and is deleted here.
            if (!planner.GetStorage()->Add(app)) delete app;
            ++index;
        }
        planner.SetType(type, FALSE);
        if (flags == kDaySheetLookFlags)
            planner.SetLookDrawFlags(TRUE, FALSE);
        else
            planner.SetDrawFlags(flags, FALSE);
        // The day column shows Thursday, the others the week.
        planner.SetDate(type == CRuzaPlannerManagerCtrl::TypeDay ? monday + COleDateTimeSpan(3, 0, 0, 0) : monday,
                        FALSE);
        // Limits the resources view to Monday and Tuesday, so "Selected" on Thursday lies outside
        // its dates.
        if (multi) planner.SetDateInterval(monday, monday + COleDateTimeSpan(1, 0, 0, 0));
        planner.QueryAppointments();
        const auto& list = planner.GetQueryedAppointments();
        // Selects through the queried list and not through the pointers made above, so only an
        // appointment that the query returned can be selected.
        for (INT_PTR i = 0; i < list.GetSize(); ++i)
            if (list[i]->GetDescription() == _T("Selected")) planner.SelectAppointment(list[i], TRUE, FALSE);
        planner.AdjustLayout(FALSE);
        // From 08:00.
        if (CRuzaPlannerView* view = planner.GetCurrentView()) view->OnVScroll(SB_THUMBPOSITION, 16, NULL);
        planner.RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_UPDATENOW);
    }

    // Owns the planners, while their windows are children of this one.
    std::vector<std::unique_ptr<CDaySheetPlanner>> m_planners;
};

}  // namespace

namespace taviro_test {
// The extern is needed because a const at namespace scope would otherwise be local to its own
// source file.
extern const char kDefaultOutput[];
}

int main(int argc, char** argv) {
    const std::string arg = argc > 1 ? argv[1] : taviro_test::kDefaultOutput;
    const std::wstring path(arg.begin(), arg.end());
    // Comes before the capture, which creates the windows; a failure ends the program with code 1
    // and no picture.
    if (!TavRegisterControlClasses()) return 1;
    // The result of the capture becomes the exit code of the program.
    return looksheets::CaptureInAllLooks<CPlannerDaySheet>(path, kDaySheetWidth, kDaySheetHeight,
                                                            kDaySheetTitleHeight);
}
