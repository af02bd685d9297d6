// Printing the planner in tests: a printer DC at a chosen resolution whose
// pages are images and which keeps every text the printing draws, the
// control's printing steps for one page, and the page read back as pixels.
#pragma once

#include "../grid/PrintTestSupport.h"
#include "PlannerTestCtrl.h"
#include "PlannerTestSupport.h"

#include "afx/docview.h"
#include "controls/commdlg.h"
#include "afx/wnd.h"
#include "controls/controls.h"
#include "core/datetime.h"
#include "core/nls.h"
#include "ui/planner/RuzaAppointment.h"
#include "ui/planner/RuzaPlannerPrint.h"

#include <gtest/gtest.h>

#include <vector>

namespace plannerprint {

// A text the printing drew: the rectangle as given, the format.
struct DrawnText {
    CString text;
    CRect rect;
    UINT format;
};

class CPaperDC : public CDC {
public:
    std::vector<DrawnText> texts;
    int DrawText(LPCTSTR text, int count, LPRECT rc, UINT format) override {
        texts.push_back({CString(text, count < 0 ? (int)wcslen(text) : count), CRect(*rc), format});
        return CDC::DrawText(text, count, rc, format);
    }
    const DrawnText* Find(const CString& text) const {
        for (const DrawnText& t : texts)
            if (t.text == text) return &t;
        return nullptr;
    }
};

// The grid's print tests read pages the same way.
using gridprint::CPageImage;
using gridprint::PaperMode;
using CPrintedPage = gridprint::CPageImage;

// One print job of the control on a paper DC: prepared, begun, page 1
// printed into an image; ended by End() or the destructor.
class CPlannerJob {
public:
    CPlannerJob(CRuzaPlannerManagerCtrl& ctrl, int nDpi, int nWidth = 900, int nHeight = 1200)
        : m_ctrl(ctrl) {
        const DEVMODEW dm = PaperMode(nDpi, nWidth, nHeight);
        dc.Attach(::CreateDCW(TAV_PRINTER_DRIVER, TAV_PRINTER_NAME, nullptr, &dm));
        dc.m_bPrinting = TRUE;
    }
    ~CPlannerJob() {
        End();
        if (dc.GetSafeHdc() != NULL) ::DeleteDC(dc.Detach());
    }
    CPlannerJob(const CPlannerJob&) = delete;
    CPlannerJob& operator=(const CPlannerJob&) = delete;

    void Prepare(CRuntimeClass* pClass = NULL) { m_ctrl.OnPreparePrinting(&info, pClass); }
    void Begin(CRuntimeClass* pClass = NULL) {
        m_ctrl.OnBeginPrinting(&dc, &info, pClass);
        m_bBegun = true;
    }
    // Prints page 1 into the next page image and reads it.
    CPrintedPage PrintPage() {
        EXPECT_GT(dc.StartPage(), 0);
        info.m_nCurPage = 1;
        info.m_rectDraw = Paper();
        dc.texts.clear();
        m_ctrl.OnPrint(&dc, &info);
        EXPECT_GT(dc.EndPage(), 0);
        return CPrintedPage(TavGetPrinterPage(dc.GetSafeHdc(), TavGetPrinterPageCount(dc.GetSafeHdc()) - 1));
    }
    // Prepare, Begin and one page.
    CPrintedPage Run(CRuntimeClass* pClass = NULL) {
        Prepare(pClass);
        Begin(pClass);
        return PrintPage();
    }
    // The control went before the job ended: nothing is asked of it.
    void Forget() { m_bBegun = false; }
    void End() {
        if (!m_bBegun) return;
        m_bBegun = false;
        m_ctrl.OnEndPrinting(&dc, &info);
    }
    CRect Paper() { return CRect(0, 0, dc.GetDeviceCaps(HORZRES), dc.GetDeviceCaps(VERTRES)); }
    CRuzaPlannerPrint* Printer() const { return m_ctrl.GetPrinter(); }

    CPaperDC dc;
    CPrintInfo info;

private:
    CRuzaPlannerManagerCtrl& m_ctrl;
    bool m_bBegun = false;
};

inline int ScreenDpi() {
    HDC hdc = ::GetDC(NULL);
    const int n = ::GetDeviceCaps(hdc, LOGPIXELSY);
    ::ReleaseDC(NULL, hdc);
    return n;
}

}  // namespace plannerprint

// A month view whose compressed weekend the test chooses.
class PlannerPrintMonthView : public PlannerRangeViewOf<CRuzaPlannerViewMonth> {
public:
    PlannerPrintMonthView() : PlannerRangeViewOf<CRuzaPlannerViewMonth>(CRuzaPlannerManagerCtrl::TypeMonth) {}
    BOOL IsCompressWeekend() const override { return compress; }
    BOOL compress = FALSE;
};

class PlannerPrintCtrl : public PlannerTestCtrl {
    DECLARE_DYNCREATE(PlannerPrintCtrl)
public:
    explicit PlannerPrintCtrl(CRuntimeClass* pStorage = NULL) : PlannerTestCtrl(pStorage) {}
    CRuzaPlannerView* OnCreateView(int nType) override {
        if (nType == TypeMonth) return new PlannerPrintMonthView;
        return PlannerTestCtrl::OnCreateView(nType);
    }
    PlannerPrintMonthView* Month() const { return static_cast<PlannerPrintMonthView*>(GetView(TypeMonth)); }
};

struct Resolution {
    int dpi, scale;
};
// The printers' resolutions and the scale each gives against 96 dpi.
const Resolution kResolutions[] = {{600, 6}, {300, 3}};

struct PlannerPrintFixture : ::testing::Test {
    CWnd owner;
    PlannerPrintCtrl* ctrl = NULL;
    PlannerZoneScope zone;
    const COleDateTime day = PlannerDate(2026, 4, 15);  // a Wednesday

    void SetUp() override {
        zone.Set("UTC0");
        ASSERT_TRUE(TavSetLocalNow(PlannerLocalTime(2026, 4, 15, 14, 30)));
        ASSERT_TRUE(TavRegisterControlClasses());
        ASSERT_TRUE(owner.CreateEx(0, AfxRegisterWndClass(0), _T("owner"), WS_POPUP, 0, 0, 800, 600, nullptr, nullptr));
        ASSERT_EQ(plannerprint::ScreenDpi(), 96);
        Make();
    }
    // A new control (the locale's first day of the week is read then).
    void Make(CRuntimeClass* pStorage = NULL) {
        Destroy();
        ctrl = new PlannerPrintCtrl(pStorage);
        ASSERT_TRUE(ctrl->Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 700, 500), &owner, 1));
        ctrl->SetDate(day, FALSE);
    }
    void Destroy() {
        if (ctrl == NULL) return;
        if (ctrl->GetSafeHwnd() != NULL) ctrl->DestroyWindow();
        delete ctrl;
        ctrl = NULL;
    }
    void TearDown() override {
        Destroy();
        owner.DestroyWindow();
        TavClearNow();
        TavResetLocale();
    }
    CRuzaAppointment* Add(const COleDateTime& start, const COleDateTime& finish, LPCTSTR text,
                          COLORREF clrDuration = CRuzaAppointment::kColorNotSet, BOOL bAllDay = FALSE) {
        CRuzaAppointment* a = new CRuzaAppointment;
        a->SetAllDay(bAllDay);
        a->SetInterval(start, finish);
        a->SetDescription(text);
        a->SetDurationColor(clrDuration);
        EXPECT_TRUE(ctrl->AddAppointment(a, TRUE, FALSE));
        return a;
    }
    COleDateTime At(int h, int m, int nDay = 0) const { return day + COleDateTimeSpan(nDay, h, m, 0); }
};
