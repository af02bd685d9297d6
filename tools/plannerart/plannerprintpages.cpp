// The printed pages of the planner: one page of each layout (day, week,
// month with its week bar, the day beside its week) printed at 300 dpi and
// saved as PNG files beside the sheet, for a person to look at.
#include "ui/planner/RuzaAppointment.h"
#include "ui/planner/RuzaAppointmentBaseStorage.h"
#include "ui/planner/RuzaPlannerManagerCtrl.h"
#include "ui/planner/RuzaPlannerPrint.h"
#include "ui/planner/RuzaPlannerPrintDay.h"
#include "ui/planner/RuzaPlannerPrintDual.h"
#include "ui/planner/RuzaPlannerPrintMonth.h"
#include "ui/planner/RuzaPlannerPrintWeek.h"

#include "afx/docview.h"
#include "controls/commdlg.h"

#include <memory>
#include <string>

namespace {

// Prints sample appointments through the planner's own printing calls and saves one PNG for each
// of four layouts. SavePlannerPrintedPages makes an owner window and one planner, fills the
// planner through AddPrintPagesAppointment, then hands that same planner to
// PlannerprintpagesSavePrintedPage with each layout class in turn. The pages therefore differ by
// layout and paper shape, not by data. Each page gets its own printer DC, and a page that fails is
// counted without stopping the others.
void AddPrintPagesAppointment(CRuzaPlannerManagerCtrl& planner, const COleDateTime& from, const COleDateTime& to,
                              LPCTSTR text, COLORREF clrBack, COLORREF clrDuration, BOOL bAllDay = FALSE) {
    CRuzaAppointment* app = new CRuzaAppointment;
    app->SetAllDay(bAllDay);
    app->SetInterval(from, to);
    app->SetDescription(text);
    app->SetBackgroundColor(clrBack);
    app->SetDurationColor(clrDuration);
    // The storage holds the appointment once Add accepts it; a refused one still belongs to this
    // function and is freed here.
    if (!planner.GetStorage()->Add(app)) delete app;
}

// Prints one page of the layout into a page image and saves it.
bool PlannerprintpagesSavePrintedPage(CRuzaPlannerManagerCtrl& planner, CRuntimeClass* pLayout, const std::wstring& path) {
    DEVMODEW dm = {};
    dm.dmSize = sizeof dm;
    dm.dmFields = DM_PRINTQUALITY | DM_PAPERWIDTH | DM_PAPERLENGTH;
    dm.dmPrintQuality = 300;
    // Paper sizes are in tenths of a millimetre: the day page is 148 x 210 mm upright, the other
    // layouts 210 x 148 mm lying. At 300 dpi, 148 mm comes to about 1748 pixels.
    dm.dmPaperWidth = pLayout == RUNTIME_CLASS(CRuzaPlannerPrintDay) ? 1480 : 2100;
    dm.dmPaperLength = pLayout == RUNTIME_CLASS(CRuzaPlannerPrintDay) ? 2100 : 1480;
    CDC dc;
    dc.Attach(::CreateDCW(TAV_PRINTER_DRIVER, TAV_PRINTER_NAME, nullptr, &dm));
    if (dc.GetSafeHdc() == NULL) return false;
    dc.m_bPrinting = TRUE;
    CPrintInfo info;
    // The layout class goes to both the prepare and begin calls, and OnPrint comes after them. The
    // page number and drawing rectangle must be set before OnPrint, which receives them through
    // info.
    planner.OnPreparePrinting(&info, pLayout);
    planner.OnBeginPrinting(&dc, &info, pLayout);
    dc.StartPage();
    info.m_nCurPage = 1;
    info.m_rectDraw = CRect(0, 0, dc.GetDeviceCaps(HORZRES), dc.GetDeviceCaps(VERTRES));
    planner.OnPrint(&dc, &info);
    dc.EndPage();
    planner.OnEndPrinting(&dc, &info);
    // The page image is fetched through the DC's handle, so it has to be saved before the DC is
    // deleted. Index 0 is the single page printed above.
    const bool saved = TavSaveBitmapToPng(TavGetPrinterPage(dc.GetSafeHdc(), 0), path.c_str()) != FALSE;
    fwprintf(saved ? stdout : stderr, saved ? L"%ls\n" : L"cannot write %ls\n", path.c_str());
    ::DeleteDC(dc.Detach());
    return saved;
}

}  // namespace

// plannersheet.cpp: a planner whose views draw nothing on the screen.
CRuzaPlannerManagerCtrl* NewPlannerSheetCtrl();

// sheetPath's name without ".png", followed by "-print-<layout>.png".
int SavePlannerPrintedPages(const std::wstring& sheetPath) {
    std::wstring base = sheetPath;
    // With "out.png" the base becomes "out" and the first file "out-print-day.png". The comparison
    // is case-sensitive, so "out.PNG" keeps its ending.
    if (base.size() > 4 && base.compare(base.size() - 4, 4, L".png") == 0) base.resize(base.size() - 4);
    CWnd owner;
    std::unique_ptr<CRuzaPlannerManagerCtrl> pPlanner(NewPlannerSheetCtrl());
    CRuzaPlannerManagerCtrl& planner = *pPlanner;
    if (!owner.CreateEx(0, AfxRegisterWndClass(0), _T("printed pages"), WS_POPUP, 0, 0, 800, 600, nullptr, nullptr) ||
        !planner.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 760, 560), &owner, 1)) {
        fwprintf(stderr, L"cannot make the planner for the printed pages\n");
        return 1;
    }
    const COleDateTime day(2024, 5, 8, 0, 0, 0);
    planner.SetDate(day, FALSE);
    const COLORREF kNone = CRuzaAppointment::kColorNotSet;
    // Offsets count from midnight of 8 May 2024, a Wednesday. A negative day still adds its hours
    // forwards: at(-1, 9, 0) is 7 May, 09:00.
    auto at = [&](int nDay, int h, int m) { return day + COleDateTimeSpan(nDay, h, m, 0); };
    AddPrintPagesAppointment(planner, at(0, 9, 0), at(0, 10, 0), _T("Team meeting"), kNone, RGB(40, 90, 200));
    AddPrintPagesAppointment(planner, at(0, 9, 30), at(0, 11, 15), _T("Review"), RGB(255, 236, 180), RGB(230, 140, 0));
    // Start and end are equal, which gives the pages an appointment of no length.
    AddPrintPagesAppointment(planner, at(0, 13, 0), at(0, 13, 0), _T("Call back"), kNone, RGB(0, 150, 60));
    AddPrintPagesAppointment(planner, at(0, 14, 15), at(0, 16, 45), _T("Workshop"), RGB(220, 240, 255), kNone);
    AddPrintPagesAppointment(planner, at(0, 0, 0), at(0, 0, 0), _T("Holiday"), RGB(210, 255, 210), RGB(0, 150, 60), TRUE);
    AddPrintPagesAppointment(planner, at(-1, 9, 0), at(2, 17, 0), _T("Trade fair"), RGB(255, 220, 230), RGB(200, 0, 80));
    AddPrintPagesAppointment(planner, at(3, 8, 0), at(3, 8, 30), _T("Stand-up"), kNone, kNone);
    AddPrintPagesAppointment(planner, at(14, 12, 0), at(14, 13, 0), _T("Lunch"), kNone, kNone);
    // Day 24 is 1 June, so this one lies in the next month and also runs past midnight into 2
    // June.
    AddPrintPagesAppointment(planner, at(24, 22, 0), at(25, 2, 0), _T("Night shift"), kNone, kNone);
    int failures = 0;
    planner.SetDrawFlags(CRuzaPlannerPrint::FlagWeekBar, FALSE);
    const struct {
        CRuntimeClass* layout;
        const wchar_t* name;
    } pages[] = {{RUNTIME_CLASS(CRuzaPlannerPrintDay), L"day"},
                 {RUNTIME_CLASS(CRuzaPlannerPrintWeek), L"week"},
                 {RUNTIME_CLASS(CRuzaPlannerPrintMonth), L"month"},
                 {RUNTIME_CLASS(CRuzaPlannerPrintDual), L"dual"}};
    for (const auto& page : pages)
        failures += PlannerprintpagesSavePrintedPage(planner, page.layout, base + L"-print-" + page.name + L".png") ? 0 : 1;
    // The child window goes before its owner, and both go while their C++ objects still exist.
    planner.DestroyWindow();
    owner.DestroyWindow();
    return failures == 0 ? 0 : 1;
}
