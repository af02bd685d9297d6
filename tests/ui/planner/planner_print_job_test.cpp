// Print jobs end to end: through the hosting view's print chain (the print
// dialog answered by the responder) for each view type, the multi-resource
// view that prints nothing, the font of a control answering no font, and
// bad data: a job outliving the control, a preview open while appointments
// are removed, a finish before its start, thousands of appointments on one
// printed day or month cell, printed hours first after last.
#include "PlannerPrintSupport.h"
#include "PlannerStorageSupport.h"

#include "afx/app.h"
#include "controls/stddlg.h"
#include "ui/foundation/RuzaSystemData.h"
#include "ui/planner/RuzaAppointmentBaseStorage.h"
#include "ui/planner/RuzaAppointmentDrawStruct.h"
#include "ui/planner/RuzaAppointmentMultiStorage.h"
#include "ui/planner/RuzaPlannerManagerView.h"
#include "ui/planner/RuzaPlannerPrintDay.h"
#include "ui/planner/RuzaPlannerPrintMonth.h"
#include "ui/planner/RuzaPlannerView.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace plannerprint;

// A day print whose printed hours run from 20 to 6 (a host's print class).
class PlannerReversedHoursPrint : public CRuzaPlannerPrintDay {
    DECLARE_DYNCREATE(PlannerReversedHoursPrint)
public:
    void OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo, CRuzaPlannerManagerCtrl* pCtrl) override {
        CRuzaPlannerPrintDay::OnBeginPrinting(pDC, pInfo, pCtrl);
        m_dFirstHour = 20;
        m_dLastHour = 6;
    }
};
IMPLEMENT_DYNCREATE(PlannerPrintCtrl, CRuzaPlannerManagerCtrl)
IMPLEMENT_DYNCREATE(PlannerReversedHoursPrint, CRuzaPlannerPrintDay)

// A control that answers WM_GETFONT with no font.
class PlannerFontlessCtrl : public PlannerPrintCtrl {
protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_GETFONT) return 0;
        return PlannerPrintCtrl::WindowProc(message, wParam, lParam);
    }
};

namespace {

// The view's print chain: what each page printed with, and the dialog.
class PlannerPrintHostView : public CRuzaPlannerManagerView {
public:
    std::vector<std::string> layouts;
    PlannerPrintHostView() { m_pCtrlClass = RUNTIME_CLASS(PlannerPrintCtrl); }
    void OnPrint(CDC* pDC, CPrintInfo* pInfo) override {
        CRuzaPlannerManagerView::OnPrint(pDC, pInfo);
        const CRuzaPlannerPrint* p = GetManagerCtrl()->GetPrinter();
        layouts.push_back(p != NULL ? p->GetRuntimeClass()->m_lpszClassName : "none");
    }
    void PostNcDestroy() override {}  // the test owns the object
};

struct DialogSeen {
    int asked = 0;
    DWORD flags = 0;
    UINT minPage = 0, maxPage = 0;
};

// Asks for pages 1 to 1, which the dialog's flags do not offer: all pages.
int AnswerPlannerPrint(const TAVSTDDIALOG* request, TAVSTDANSWER* answer, void* data) {
    auto* seen = (DialogSeen*)data;
    if (request->kind == TAVSD_PRINT) {
        ++seen->asked;
        seen->flags = request->flags;
        seen->minPage = request->minPage;
        seen->maxPage = request->maxPage;
    }
    answer->result = IDOK;
    answer->flags = PD_PAGENUMS;
    answer->fromPage = 1;
    answer->toPage = 1;
    answer->copies = 1;
    return TAVSD_ANSWERED;
}

struct PlannerPrintViewFixture : ::testing::Test {
    CWinApp app;
    CWnd frame;
    PlannerPrintHostView view;
    DialogSeen seen;
    TAVSTDDIALOGPROC previous = nullptr;

    void SetUp() override {
        previous = TavSetStdDialogResponder(&AnswerPlannerPrint, &seen);
        ASSERT_TRUE(frame.CreateEx(0, AfxRegisterWndClass(0), _T("frame"), WS_POPUP | WS_VISIBLE, 0, 0, 640, 480,
                                   nullptr, nullptr));
        app.m_pMainWnd = &frame;
        ASSERT_TRUE(view.Create(NULL, _T("view"), WS_CHILD | WS_VISIBLE, CRect(0, 0, 600, 400), &frame, 0xE900, NULL));
        Ctrl()->SetDate(PlannerDate(2026, 4, 15), FALSE);
    }
    void TearDown() override {
        if (view.GetSafeHwnd() != NULL) view.DestroyWindow();
        app.m_pMainWnd = NULL;
        frame.DestroyWindow();
        TavSetStdDialogResponder(previous, nullptr);
    }
    CRuzaPlannerManagerCtrl* Ctrl() { return view.GetManagerCtrl(); }
    static void ChoosePaper(CPrintInfo& info) {
        HGLOBAL h = ::GlobalAlloc(GHND, sizeof(DEVMODEW));
        *(DEVMODEW*)::GlobalLock(h) = PaperMode(300, 900, 1200);
        ::GlobalUnlock(h);
        info.m_pPD->m_pd.hDevMode = h;
    }
};

}  // namespace

TEST_F(PlannerPrintViewFixture, EachViewTypePrintsOnePageThroughTheViewsPrintChain) {
    const COleDateTime day = PlannerDate(2026, 4, 15);
    auto* a = new CRuzaAppointment;
    a->SetInterval(day + COleDateTimeSpan(0, 9, 0, 0), day + COleDateTimeSpan(0, 10, 0, 0));
    a->SetDescription(_T("printed"));
    ASSERT_TRUE(Ctrl()->AddAppointment(a));
    const struct {
        int type;
        int days;  // shown by a day view
        const char* layout;
    } cases[] = {
        {CRuzaPlannerManagerCtrl::TypeDay, 1, "CRuzaPlannerPrintDay"},
        {CRuzaPlannerManagerCtrl::TypeDay, 3, "CRuzaPlannerPrintDual"},
        {CRuzaPlannerManagerCtrl::TypeWorkWeek, 0, "CRuzaPlannerPrintWeek"},
        {CRuzaPlannerManagerCtrl::TypeWeek, 0, "CRuzaPlannerPrintWeek"},
        {CRuzaPlannerManagerCtrl::TypeMonth, 0, "CRuzaPlannerPrintMonth"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.layout);
        Ctrl()->SetType(c.type, FALSE);
        if (c.days > 0)
            Ctrl()->GetCurrentView()->SetDateInterval(day, day + COleDateTimeSpan(c.days - 1, 0, 0, 0));
        view.layouts.clear();
        CPrintInfo info;
        ChoosePaper(info);
        ASSERT_TRUE(view.PrintJob(&info));
        // Page 1 only: no page range, no selection.
        EXPECT_EQ(seen.flags & (PD_NOSELECTION | PD_NOPAGENUMS), (DWORD)(PD_NOSELECTION | PD_NOPAGENUMS));
        EXPECT_EQ(seen.minPage, 1u);
        EXPECT_EQ(seen.maxPage, 1u);
        HDC hdc = info.m_pPD->m_pd.hDC;
        ASSERT_EQ(TavGetPrinterPageCount(hdc), 1);
        ASSERT_EQ(view.layouts.size(), 1u);
        EXPECT_EQ(view.layouts[0], c.layout);
        const CPrintedPage page(TavGetPrinterPage(hdc, 0));
        EXPECT_GT(page.Inked(CRect(0, 0, page.Width(), page.Height())), 0);
        // The job's print object is gone; the appointment's print pieces with it.
        EXPECT_EQ(Ctrl()->GetPrinter(), nullptr);
        EXPECT_EQ(a->GetDSPrint().GetCount(), 0);
        EXPECT_TRUE(a->GetRectPrint().IsRectEmpty());
        if (c.days > 0) Ctrl()->GetCurrentView()->SetDateInterval(day, day);
    }
    EXPECT_EQ(seen.asked, 5);
}

// ---------------------------------------------------------------- the control

TEST_F(PlannerPrintFixture, TheMultiResourceViewWithoutAPrintClassPrintsNothing) {
    Make(RUNTIME_CLASS(CRuzaAppointmentMultiStorage));
    ctrl->SetType(CRuzaPlannerManagerCtrl::TypeMulti, FALSE);
    ASSERT_EQ(ctrl->GetType(), CRuzaPlannerManagerCtrl::TypeMulti);
    CPlannerJob job(*ctrl, 300);
    const CPrintedPage blank = job.Run();
    EXPECT_EQ(job.Printer(), nullptr);
    EXPECT_EQ(blank.Inked(job.Paper()), 0);
    job.End();
    // A print class from the host prints it all the same.
    CPlannerJob named(*ctrl, 300);
    const CPrintedPage page = named.Run(RUNTIME_CLASS(CRuzaPlannerPrintDay));
    ASSERT_NE(named.Printer(), nullptr);
    EXPECT_GT(page.Inked(named.Paper()), 0);
}

TEST_F(PlannerPrintFixture, AControlAnsweringNoFontPrintsInTheLayersFont) {
    Destroy();
    ctrl = new PlannerFontlessCtrl;
    ASSERT_TRUE(ctrl->Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 700, 500), &owner, 1));
    ASSERT_EQ(ctrl->SendMessage(WM_GETFONT), 0);
    ctrl->SetType(CRuzaPlannerManagerCtrl::TypeMonth, FALSE);
    CPlannerJob job(*ctrl, 600);
    job.Run();
    const CRuzaPlannerPrint* p = job.Printer();
    LOGFONT lf = {};
    ASSERT_NE(GetGlobalData().fontRegular.GetLogFont(&lf), 0);
    lf.lfHeight = ::MulDiv(lf.lfHeight, 600, 96);
    lf.lfWeight = FW_BOLD;
    CFont bold;
    bold.CreateFontIndirect(&lf);
    CFont* pOld = job.dc.SelectObject(&bold);
    TEXTMETRIC tm = {};
    job.dc.GetTextMetrics(&tm);
    job.dc.SelectObject(pOld);
    EXPECT_EQ(p->GetCaptionHeight(), tm.tmHeight + 4 * 6);
}

// ---------------------------------------------------------------- bad data

TEST_F(PlannerPrintFixture, PrintJobAliveWhileTheControlIsDestroyed) {
    for (int type : {CRuzaPlannerManagerCtrl::TypeDay, CRuzaPlannerManagerCtrl::TypeMonth}) {
        SCOPED_TRACE(type);
        Make();
        ASSERT_TRUE(ctrl->GetStorage()->Add(PlannerNewDailyMaster(PlannerDate(2026, 4, 1))));
        for (int h = 8; h < 12; ++h) Add(At(h, 0), At(h, 30), _T("plain"));
        ctrl->SetType(type, FALSE);
        CPlannerJob job(*ctrl, 300);
        job.Run();
        CRuzaPlannerPrint* p = job.Printer();
        ASSERT_NE(p, nullptr);
        INT_PTR nOccurrences = 0;
        for (INT_PTR i = 0; i < p->GetAppointments().GetSize(); ++i)
            nOccurrences += p->GetAppointments()[i]->IsRecurrenceClone();
        ASSERT_GT(nOccurrences, 0);
        ASSERT_GT(p->GetAppointments().GetSize(), nOccurrences);
        // The window goes (the storage is emptied): the job keeps only its own copies.
        ctrl->DestroyWindow();
        EXPECT_EQ(p->GetAppointments().GetSize(), nOccurrences);
        job.PrintPage();
        job.Forget();
        // The control deletes the print object before its storage.
        Destroy();
    }
}

TEST_F(PlannerPrintFixture, PreviewOpenWhileTheOwnerRemovesAppointments) {
    ASSERT_TRUE(ctrl->GetStorage()->Add(PlannerNewDailyMaster(PlannerDate(2026, 4, 1))));
    ctrl->QueryAppointments();
    CRuzaAppointment* chosen = Add(At(9, 0), At(10, 0), _T("chosen"));
    Add(At(11, 0), At(12, 0), _T("other"));
    CPlannerJob job(*ctrl, 300);
    job.Run();
    CRuzaPlannerPrint* p = job.Printer();
    ASSERT_NE(job.dc.Find(_T("chosen")), nullptr);
    // One removed by the user: it leaves the preview.
    ctrl->SelectAppointment(chosen, TRUE, FALSE);
    ctrl->RemoveSelectedAppointments(TRUE, FALSE);
    for (INT_PTR i = 0; i < p->GetAppointments().GetSize(); ++i) EXPECT_NE(p->GetAppointments()[i], chosen);
    job.PrintPage();
    EXPECT_EQ(job.dc.Find(_T("chosen")), nullptr);
    EXPECT_NE(job.dc.Find(_T("other")), nullptr);
    // All removed by the owner: the preview keeps only its own occurrence copies.
    ASSERT_TRUE(ctrl->RemoveAllAppointments(FALSE));
    for (INT_PTR i = 0; i < p->GetAppointments().GetSize(); ++i)
        EXPECT_TRUE(p->GetAppointments()[i]->IsRecurrenceClone());
    job.PrintPage();
    EXPECT_EQ(job.dc.Find(_T("other")), nullptr);
    EXPECT_NE(job.dc.Find(_T("series")), nullptr);
}

TEST_F(PlannerPrintFixture, PrintedAppointmentWhoseFinishPrecedesItsStart) {
    const COLORREF kRed = RGB(200, 0, 0), kBlue = RGB(0, 0, 200);
    CRuzaAppointment* back = Add(At(10, 30), At(10, 0), _T("backwards"), kRed);
    back->SetBackgroundColor(kBlue);
    for (int type : {CRuzaPlannerManagerCtrl::TypeDay, CRuzaPlannerManagerCtrl::TypeWeek,
                     CRuzaPlannerManagerCtrl::TypeMonth}) {
        SCOPED_TRACE(type);
        ctrl->SetType(type, FALSE);
        CPlannerJob job(*ctrl, 300);
        job.Run();
        if (type != CRuzaPlannerManagerCtrl::TypeDay) continue;
        // Its piece drawn one row high: it spans no rows, so its strip stays
        // empty while its body is drawn.
        auto* p = static_cast<CRuzaPlannerPrintDay*>(job.Printer());
        const int s = p->GetPixelScale().cx, H = p->GetCaptionHeight();
        const CRect c = p->GetCells()[0];
        CRuzaAppointmentDrawStruct piece;
        piece.SetRect(CRect(c.left, c.top + 10 * H, c.right - 6 * s, c.top + 11 * H));
        piece.SetBorder(CRuzaAppointmentDrawStruct::BorderBoth);
        piece.SetVisible(TRUE);
        ASSERT_GT(job.dc.StartPage(), 0);
        p->DrawAppointment(&job.dc, back, &piece);
        ASSERT_GT(job.dc.EndPage(), 0);
        const CPrintedPage page(TavGetPrinterPage(job.dc.GetSafeHdc(), TavGetPrinterPageCount(job.dc.GetSafeHdc()) - 1));
        const CRect strip(piece.GetRect().left + s, piece.GetRect().top + s, piece.GetRect().left + 6 * s,
                          piece.GetRect().bottom - s);
        EXPECT_EQ(page.Count(strip, kRed), 0);
        EXPECT_GT(page.Count(piece.GetRect(), kBlue), 0);
    }
}

TEST_F(PlannerPrintFixture, TwoThousandAppointmentsOnOnePrintedDayAndMonthCell) {
    for (int i = 0; i < 2000; ++i) {
        auto* a = new CRuzaAppointment;
        a->SetInterval(At(9, i % 60), At(10, i % 60));
        a->SetDescription(_T("crowd"));
        ASSERT_TRUE(ctrl->GetStorage()->Add(a));
    }
    for (int type : {CRuzaPlannerManagerCtrl::TypeDay, CRuzaPlannerManagerCtrl::TypeWeek,
                     CRuzaPlannerManagerCtrl::TypeMonth}) {
        SCOPED_TRACE(type);
        ctrl->SetType(type, FALSE);
        CPlannerJob job(*ctrl, 300);
        const CPrintedPage page = job.Run();
        const CRuzaPlannerPrint* p = job.Printer();
        ASSERT_EQ(p->GetAppointments().GetSize(), 2000);
        EXPECT_GT(page.Inked(p->GetPageRect()), 0);
        if (type != CRuzaPlannerManagerCtrl::TypeMonth) continue;
        // Only the lines lying wholly inside the cell print.
        const int s = p->GetPixelScale().cx, H = p->GetCaptionHeight(), nStep = H + 2 * s;
        const int nCell = (int)RuzaPlannerWholeDays(day.m_dt - p->GetDateStart().m_dt);
        const CRect c = p->GetCells()[nCell];
        const int nAreaTop = c.top + H + 2 * s;
        int nFit = 0;
        while (nAreaTop + nFit * nStep + H < c.bottom) ++nFit;
        int nVisible = 0;
        for (INT_PTR i = 0; i < p->GetAppointments().GetSize(); ++i)
            nVisible += p->GetAppointments()[i]->IsVisiblePrint(day) ? 1 : 0;
        EXPECT_EQ(nVisible, nFit);
        int nDrawn = 0;
        for (const DrawnText& t : job.dc.texts) nDrawn += t.text == _T("crowd");
        EXPECT_EQ(nDrawn, nFit);
    }
}

TEST_F(PlannerPrintFixture, PrintedHoursFirstAfterLast) {
    CRuzaAppointment* a = Add(At(9, 0), At(10, 0), _T("timed"));
    Add(day, day, _T("all day"), CRuzaAppointment::kColorNotSet, TRUE);
    CPlannerJob job(*ctrl, 300);
    const CPrintedPage page = job.Run(RUNTIME_CLASS(PlannerReversedHoursPrint));
    auto* p = dynamic_cast<CRuzaPlannerPrintDay*>(job.Printer());
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->GetHoursCount(), 0);
    // No hour rows: the all-day area takes the page; the timed appointment
    // has no place to print.
    EXPECT_EQ(p->GetPageRect().Height(), 0);
    EXPECT_FALSE(a->IsVisiblePrint(day));
    EXPECT_NE(job.dc.Find(_T("all day")), nullptr);
    EXPECT_EQ(job.dc.Find(_T("timed")), nullptr);
    EXPECT_GT(page.Inked(job.Paper()), 0);
}

// The control deleted with its window and a job still holding stored
// appointments: the job lets go of them before the storage deletes them.
TEST_F(PlannerPrintFixture, ControlDeletedWhileAPrintJobHoldsItsAppointments) {
    for (int h = 8; h < 12; ++h) Add(At(h, 0), At(h, 30), _T("plain"));
    CPlannerJob job(*ctrl, 300);
    job.Run();
    ASSERT_GT(job.Printer()->GetAppointments().GetSize(), 0);
    job.Forget();
    delete ctrl;
    ctrl = NULL;
}
