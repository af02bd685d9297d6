// The view's print chain: the page range in the print dialog's 16-bit
// record, the print dialog answered through the standard-dialog responder,
// and a job printed onto the chosen printer's page images at the chosen
// resolution and paper size.
#include "afx/app.h"
#include "afx/docview.h"
#include "controls/controls.h"
#include "controls/stddlg.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Runs a view's print job from the print dialog to the finished page images. The fixture installs
// AnswerPrint as the dialog responder and gives it a PrintAnswer, which holds the reply a test
// wants and takes down what the dialog was asked to show. PrintJob then leads CPagesView through
// preparing, beginning, printing each page and ending, and the view records every step. The
// printer DC stays in the job's print record, where the tests read its resolution and pages back.
struct PrintAnswer {
    int nResult = IDOK;
    DWORD dwRange = PD_ALLPAGES;
    int nFrom = 0, nTo = 0;
    int nAsked = 0;
    int nMaxPageShown = 0;
    int nCopies = 1;
    int nCopiesShown = 0;
    std::wstring caption;
};

// The data pointer is the PrintAnswer registered with the responder. Requests of another kind are
// reported as answered without touching the reply or the count. The application's print setup
// arrives as TAVSD_PRINT too, and only its caption tells it apart.
int AnswerPrint(const TAVSTDDIALOG* request, TAVSTDANSWER* answer, void* data) {
    auto* p = (PrintAnswer*)data;
    if (request->kind != TAVSD_PRINT) return TAVSD_ANSWERED;
    ++p->nAsked;
    p->nMaxPageShown = request->maxPage;
    answer->result = p->nResult;
    answer->flags = p->dwRange;
    answer->fromPage = p->nFrom;
    answer->toPage = p->nTo;
    p->nCopiesShown = request->copies;
    p->caption = request->caption;
    answer->copies = p->nCopies;
    return TAVSD_ANSWERED;
}

// A view of nPages pages that records what each step saw.
class CPagesView : public CView {
public:
    UINT nPages = 5;
    std::vector<UINT> printed;
    std::vector<CRect> drawRects;
    int nBegin = 0, nEnd = 0;
    // Starts TRUE and is combined with each page's answer, so one page on a DC not marked as
    // printing turns it FALSE for good. It stays TRUE when nothing is printed, so it means
    // something only along with the printed list.
    BOOL bSawPrintingDC = TRUE;
    void OnDraw(CDC*) override {}
    BOOL OnPreparePrinting(CPrintInfo* pInfo) override {
        // The count is set before the dialog comes up, so the dialog can show it as the highest
        // page.
        pInfo->SetMaxPage(nPages);
        return DoPreparePrinting(pInfo);
    }
    int nCopies = 0;
    void OnBeginPrinting(CDC*, CPrintInfo* pInfo) override {
        ++nBegin;
        // Read when printing begins, as the dialog or the defaults have settled the number by
        // then.
        nCopies = pInfo->m_pPD->GetCopies();
    }
    void OnPrint(CDC* pDC, CPrintInfo* pInfo) override {
        printed.push_back(pInfo->m_nCurPage);
        drawRects.push_back(pInfo->m_rectDraw);
        bSawPrintingDC = bSawPrintingDC && pDC->IsPrinting();
        // A black mark in the corner that can be looked for in the page image afterwards.
        pDC->FillSolidRect(CRect(0, 0, 10, 10), RGB(0, 0, 0));
    }
    void OnEndPrinting(CDC*, CPrintInfo*) override { ++nEnd; }
};

class PrintChain : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(TavRegisterControlClasses());
        // The responder holds a pointer into this fixture, so TearDown has to put the earlier one
        // back before the fixture goes.
        m_previous = TavSetStdDialogResponder(&AnswerPrint, &answer);
    }
    void TearDown() override { TavSetStdDialogResponder(m_previous, nullptr); }
    // The dialog's device mode: nDpi on a page of the given tenths of a mm.
    static void ChoosePaper(CPrintInfo& info, int nDpi, int nWidth, int nHeight) {
        // GHND clears the block, so the members not set here are 0, and dmFields names the three
        // that count. The handle is left to info and not freed here.
        HGLOBAL h = ::GlobalAlloc(GHND, sizeof(DEVMODEW));
        auto* dm = (DEVMODEW*)::GlobalLock(h);
        dm->dmSize = sizeof(DEVMODEW);
        dm->dmFields = DM_PRINTQUALITY | DM_PAPERWIDTH | DM_PAPERLENGTH;
        dm->dmPrintQuality = (short)nDpi;
        dm->dmPaperWidth = (short)nWidth;
        dm->dmPaperLength = (short)nHeight;
        ::GlobalUnlock(h);
        info.m_pPD->m_pd.hDevMode = h;
    }
    PrintAnswer answer;
    TAVSTDDIALOGPROC m_previous = nullptr;
};

}  // namespace

TEST_F(PrintChain, PageCountsClampToTheDialogsSixteenBits) {
    CPrintInfo info;
    const struct {
        UINT nSet;
        UINT nWant;
    } cases[] = {{1, 1}, {65535, 65535}, {65536, 65535}, {70000, 65535}, {0xFFFFFFFFu, 65535}};
    for (const auto& c : cases) {
        info.SetMaxPage(c.nSet);
        EXPECT_EQ(info.GetMaxPage(), c.nWant) << c.nSet;
        EXPECT_EQ(info.m_pPD->m_pd.nMaxPage, c.nWant) << c.nSet;
    }
}

TEST_F(PrintChain, ChosenRangePrintsOntoPageImagesAtTheChosenResolution) {
    CPagesView view;
    CPrintInfo info;
    // 254 tenths of a millimetre are one inch, so 600 dpi gives a page of 600 by 1200 pixels.
    ChoosePaper(info, 600, 254, 508);  // 1 x 2 inches
    answer.dwRange = PD_PAGENUMS;
    answer.nFrom = 2;
    answer.nTo = 3;
    ASSERT_TRUE(view.PrintJob(&info));
    EXPECT_EQ(answer.nAsked, 1);
    EXPECT_EQ(answer.nMaxPageShown, 5);
    // Both ends of the chosen range are printed.
    EXPECT_EQ(view.printed, (std::vector<UINT>{2, 3}));
    EXPECT_TRUE(view.bSawPrintingDC);
    EXPECT_EQ(view.nBegin, 1);
    EXPECT_EQ(view.nEnd, 1);
    ASSERT_EQ(view.drawRects.size(), 2u);
    EXPECT_EQ(view.drawRects[0], CRect(0, 0, 600, 1200));
    HDC hdc = info.m_pPD->m_pd.hDC;
    ASSERT_NE(hdc, nullptr);
    EXPECT_EQ(::GetDeviceCaps(hdc, LOGPIXELSX), 600);
    ASSERT_EQ(TavGetPrinterPageCount(hdc), 2);
    // Images are counted from 0 in the order printed, so this one is page 2 of the document.
    HBITMAP page = TavGetPrinterPage(hdc, 0);
    BITMAP bm = {};
    ASSERT_NE(::GetObject(page, sizeof bm, &bm), 0);
    EXPECT_EQ(bm.bmWidth, 600);
    EXPECT_EQ(bm.bmHeight, 1200);
    HDC mem = ::CreateCompatibleDC(nullptr);
    HGDIOBJ old = ::SelectObject(mem, page);
    // (5, 5) lies in the black mark of 10 by 10 pixels, while (50, 50) was not drawn on and shows
    // the white paper.
    EXPECT_EQ(::GetPixel(mem, 5, 5), RGB(0, 0, 0));
    EXPECT_EQ(::GetPixel(mem, 50, 50), RGB(255, 255, 255));
    ::SelectObject(mem, old);
    ::DeleteDC(mem);
}

TEST_F(PrintChain, AllPagesUpToTheCountSetWhilePrintingBegins) {
    // The page count may be known only once the job has its DC.
    class CLateCountView : public CPagesView {
    public:
        // Leaves out the base view's SetMaxPage, so the dialog comes up before the count is known.
        BOOL OnPreparePrinting(CPrintInfo* pInfo) override { return DoPreparePrinting(pInfo); }
        void OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo) override {
            CPagesView::OnBeginPrinting(pDC, pInfo);
            // All three pages come out only if the job reads the maximum after this call and not
            // before.
            pInfo->SetMaxPage(3);
        }
    } view;
    CPrintInfo info;
    ChoosePaper(info, 100, 254, 254);
    ASSERT_TRUE(view.PrintJob(&info));
    EXPECT_EQ(view.printed, (std::vector<UINT>{1, 2, 3}));
    EXPECT_EQ(TavGetPrinterPageCount(info.m_pPD->m_pd.hDC), 3);
}

TEST_F(PrintChain, CancelledDialogPrintsNothing) {
    CPagesView view;
    CPrintInfo info;
    answer.nResult = IDCANCEL;
    EXPECT_FALSE(view.PrintJob(&info));
    EXPECT_EQ(answer.nAsked, 1);
    EXPECT_EQ(view.nBegin, 0);
    EXPECT_TRUE(view.printed.empty());
    // Cancelling makes the preparation fail, so the job stops before a DC is made and before
    // OnBeginPrinting.
    EXPECT_EQ(info.m_pPD->m_pd.hDC, nullptr);
}

TEST_F(PrintChain, DirectPrintingTakesTheDefaultPrinterWithoutAsking) {
    CPagesView view;
    view.nPages = 2;
    CPrintInfo info;
    info.m_bDirect = TRUE;
    ASSERT_TRUE(view.PrintJob(&info));
    EXPECT_EQ(answer.nAsked, 0);
    EXPECT_EQ(view.printed, (std::vector<UINT>{1, 2}));
    // Letter paper at the default 300 dpi.
    EXPECT_EQ(view.drawRects[0], CRect(0, 0, 2550, 3300));
}

// The application's print setup: what it chooses is shown by the print
// dialog and taken by direct jobs; a cancelled setup changes nothing.
TEST_F(PrintChain, PrintSetupChoosesForTheJobsThatFollow) {
    CWinApp app(L"print setup");
    ASSERT_EQ(AfxGetApp(), &app);
    // The rows depend on their order, as one application object carries the setup from each to the
    // next. The second is cancelled, so its 7 copies are dropped and the 3 of the first row
    // remain.
    const struct {
        int result, copies, kept;
    } setups[] = {{IDOK, 3, 3}, {IDCANCEL, 7, 3}, {IDOK, 2, 2}};
    for (const auto& setup : setups) {
        SCOPED_TRACE(setup.copies);
        answer.nResult = setup.result;
        answer.nCopies = setup.copies;
        answer.nAsked = 0;
        app.OnFilePrintSetup();
        EXPECT_EQ(answer.nAsked, 1);
        EXPECT_EQ(answer.caption, L"Print Setup");

        CPagesView direct;
        direct.nPages = 1;
        CPrintInfo directInfo;
        directInfo.m_bDirect = TRUE;
        answer.nAsked = 0;
        ASSERT_TRUE(direct.PrintJob(&directInfo));
        EXPECT_EQ(answer.nAsked, 0);
        EXPECT_EQ(direct.nCopies, setup.kept);

        CPagesView asked;
        asked.nPages = 1;
        CPrintInfo askedInfo;
        // The cancelled row left IDCANCEL here, which would also cancel the job's own dialog.
        answer.nResult = IDOK;
        answer.nCopies = setup.kept;  // the setup stays as it was
        ASSERT_TRUE(asked.PrintJob(&askedInfo));
        EXPECT_EQ(answer.nCopiesShown, setup.kept) << "the dialog starts from the setup";
    }
}

// A view that sets no page count prints one page, not the record's 65535.
TEST_F(PrintChain, AViewWithoutAPageCountPrintsOnePage) {
    class CUncountedView : public CPagesView {
        BOOL OnPreparePrinting(CPrintInfo* pInfo) override { return DoPreparePrinting(pInfo); }
    } view;
    CPrintInfo info;
    info.m_bDirect = TRUE;
    ASSERT_TRUE(view.PrintJob(&info));
    EXPECT_EQ(view.printed, (std::vector<UINT>{1}));
    EXPECT_EQ(TavGetPrinterPageCount(info.m_pPD->m_pd.hDC), 1);
}

TEST_F(PrintChain, PrintToMarksTheCallersDCAsPrinting) {
    CPagesView view;
    view.nPages = 1;
    CDC dc;
    ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
    CPrintInfo info;
    // A memory DC does not count as printing by itself, so the view sees a printing DC only
    // because PrintTo marks it while the pages are drawn.
    ASSERT_TRUE(view.PrintTo(&dc, &info));
    EXPECT_EQ(view.printed, (std::vector<UINT>{1}));
    EXPECT_TRUE(view.bSawPrintingDC);
    EXPECT_FALSE(dc.IsPrinting());  // set back afterwards
}

TEST_F(PrintChain, PrinterPaperSizeFromTheDeviceMode) {
    // Sizes are in tenths of a millimetre and the pixels are rounded to the nearest: for A4, 2100
    // / 254 * 300 is 2480.3 and 2970 / 254 * 300 is 3507.9, giving 2480 and 3508. The third row
    // fills in a height but leaves its field bit out, so the height does not count.
    const struct {
        int nDpi, nWidth, nHeight;
        DWORD dwFields;
        int nWantX, nWantY;
    } cases[] = {
        {600, 254, 508, DM_PAPERWIDTH | DM_PAPERLENGTH, 600, 1200},
        {300, 2100, 2970, DM_PAPERWIDTH | DM_PAPERLENGTH, 2480, 3508},  // A4
        {300, 2100, 2970, DM_PAPERWIDTH, 2550, 3300},                   // both needed: letter
        {300, -5, 100, DM_PAPERWIDTH | DM_PAPERLENGTH, 2550, 3300},     // nonsense: letter
    };
    for (const auto& c : cases) {
        DEVMODEW dm = {};
        dm.dmSize = sizeof dm;
        // The print quality is named in every case, so the wanted resolution holds even where the
        // paper falls back to letter.
        dm.dmFields = DM_PRINTQUALITY | c.dwFields;
        dm.dmPrintQuality = (short)c.nDpi;
        dm.dmPaperWidth = (short)c.nWidth;
        dm.dmPaperLength = (short)c.nHeight;
        HDC hdc = ::CreateDCW(TAV_PRINTER_DRIVER, TAV_PRINTER_NAME, nullptr, &dm);
        ASSERT_NE(hdc, nullptr);
        EXPECT_EQ(::GetDeviceCaps(hdc, HORZRES), c.nWantX) << c.nWidth;
        EXPECT_EQ(::GetDeviceCaps(hdc, VERTRES), c.nWantY) << c.nHeight;
        EXPECT_EQ(::GetDeviceCaps(hdc, LOGPIXELSY), c.nDpi);
        ::DeleteDC(hdc);
    }
}
