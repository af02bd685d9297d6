// The grid view in a frame: its grid fills the client area and takes the
// focus, and print jobs through the view's print chain (the print dialog
// answered by the responder) print the grid's pages as images, twice in a
// row, leaving the grid on its screen layout.
#include "PrintTestSupport.h"

#include "controls/stddlg.h"
#include "ui/grid/RuzaGridView.h"
#include "tests/ui/grid/GridTestPeer.h"

using namespace gridwnd;
using namespace gridprint;

namespace {

// The paper's resolution: enough for the margins and bands the tests read,
// low enough that each printed page is quick to read pixel by pixel.
constexpr int kPaperDpi = 300;

int AnswerGridViewPrint(const TAVSTDDIALOG* request, TAVSTDANSWER* answer, void* data) {
    int* pAsked = (int*)data;
    if (request->kind == TAVSD_PRINT) ++*pAsked;
    answer->result = IDOK;
    answer->flags = PD_ALLPAGES;
    answer->copies = 1;
    return TAVSD_ANSWERED;
}

// A grid whose pagination answers a set page count.
class CManyPagesGrid : public CRuzaGridCtrl {
public:
    int PreparePrinting(CDC* pDC, CPrintInfo* pInfo) override {
        CRuzaGridCtrl::PreparePrinting(pDC, pInfo);
        return 70000;
    }
};

class CManyPagesView : public CRuzaGridView {
public:
    CRuzaGridCtrl* CreateGrid() override { return new CManyPagesGrid; }
};

class GridView : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterControls();
        m_previous = TavSetStdDialogResponder(&AnswerGridViewPrint, &nAsked);
        CCreateContext context;
        context.m_pNewViewClass = RUNTIME_CLASS(CRuzaGridView);
        frame = new CFrameWnd;
        ASSERT_TRUE(frame->Create(NULL, _T("Grid view"), WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 500, 400), NULL,
                                  NULL, 0, &context));
        PumpQueue();
        view = DYNAMIC_DOWNCAST(CRuzaGridView, frame->GetDlgItem(AFX_IDW_PANE_FIRST));
        ASSERT_NE(view, nullptr);
        ASSERT_NE(view->GetGridCtrl(), nullptr);
    }
    void TearDown() override {
        if (frame != nullptr && frame->GetSafeHwnd() != NULL) frame->DestroyWindow();
        TavSetStdDialogResponder(m_previous, nullptr);
    }
    static void ChoosePaper(CPrintInfo& info) {
        HGLOBAL h = ::GlobalAlloc(GHND, sizeof(DEVMODEW));
        *(DEVMODEW*)::GlobalLock(h) = PaperMode(kPaperDpi, 1000, 1000);
        ::GlobalUnlock(h);
        info.m_pPD->m_pd.hDevMode = h;
    }
    CFrameWnd* frame = nullptr;  // deletes itself with its window
    CRuzaGridView* view = nullptr;
    int nAsked = 0;
    TAVSTDDIALOGPROC m_previous = nullptr;
};

}  // namespace

TEST_F(GridView, GridFillsTheViewAndTakesTheFocus) {
    CRuzaGridCtrl* grid = view->GetGridCtrl();
    CRect rectView, rectGrid;
    view->GetClientRect(rectView);
    grid->GetWindowRect(rectGrid);
    view->ScreenToClient(rectGrid);
    EXPECT_EQ(rectGrid, rectView);
    view->MoveWindow(0, 0, 320, 210);
    view->GetClientRect(rectView);
    grid->GetWindowRect(rectGrid);
    EXPECT_EQ(rectGrid.Size(), rectView.Size());
    EXPECT_LT(rectView.Width(), 400);
    view->SetFocus();
    EXPECT_EQ(::GetFocus(), grid->GetSafeHwnd());
}

// The focus moving from the editor to the grid itself ends the edit, taking
// its text; the view hands the focus straight back to its grid, which stays
// focused; a window outside the grid and its view ends an edit too.
TEST_F(GridView, TheGridTakingTheFocusEndsItsEditAndTheViewHandsTheFocusBack) {
    CRuzaGridCtrl* grid = view->GetGridCtrl();
    AddColumns(*grid, 2, 80);
    AddRows(*grid, 3, 2);
    grid->AdjustLayout();
    grid->SetCurSel(CRuzaGridItemID(1, 1), CRuzaGridCtrl::kSelNew | CRuzaGridCtrl::kSelEnable, FALSE);
    grid->SetEditReason(0x400);
    ASSERT_TRUE(grid->EditItem(grid->GetRow(1), NULL));
    CWnd* edit = grid->GetRow(1)->GetInPlaceEditWnd();
    ASSERT_NE(edit, nullptr);
    edit->SetWindowText(_T("77"));
    grid->SetFocus();
    EXPECT_FALSE(grid->GetRow(1)->IsInPlaceEditing()) << "the grid is no child of itself";
    EXPECT_EQ(grid->GetRow(1)->GetItem(1)->GetLabel(), CString(_T("77")));
    view->SetFocus();
    EXPECT_EQ(::GetFocus(), grid->GetSafeHwnd());
    EXPECT_TRUE(grid->IsFocused());

    ASSERT_TRUE(grid->EditItem(grid->GetRow(1), NULL));
    frame->SetFocus();
    EXPECT_FALSE(grid->GetRow(1)->IsInPlaceEditing());
}

TEST_F(GridView, PrintsTwiceThroughThePrintDialogBackToTheScreenLayout) {
    CRuzaGridCtrl* grid = view->GetGridCtrl();
    AddColumns(*grid, 3, 80);
    AddRows(*grid, 120, 3);
    grid->AdjustLayout();
    const CRect rectListScreen = grid->GetListRect();
    const CRect rectRowScreen = grid->GetRow(3)->GetRect();
    for (int nJob = 0; nJob < 2; ++nJob) {
        SCOPED_TRACE(nJob);
        CPrintInfo info;
        ChoosePaper(info);
        ASSERT_TRUE(view->PrintJob(&info));
        EXPECT_EQ(nAsked, nJob + 1);
        const int nPages = (int)GridPeer::GetPrintPages(*grid).GetSize();
        EXPECT_GT(nPages, 1);
        EXPECT_EQ(info.GetMaxPage(), (UINT)nPages);
        HDC hdc = info.m_pPD->m_pd.hDC;
        ASSERT_EQ(TavGetPrinterPageCount(hdc), nPages);
        // Every page shows its header in the header-line grey and printed
        // text below it; nothing in the half-inch margins.
        for (int p = 0; p < nPages; ++p) {
            const CPageImage page(TavGetPrinterPage(hdc, p));
            // 100 mm at kPaperDpi; half-inch margins; the header in the fifth of an inch below.
            const int nMargin = kPaperDpi / 2, nHeader = nMargin + kPaperDpi / 5;
            ASSERT_EQ(page.Width(), 1000 * kPaperDpi / 254);
            EXPECT_EQ(page.Inked(CRect(0, 0, page.Width(), nMargin - 5)), 0) << p;  // lines spill half their width
            EXPECT_EQ(page.Inked(CRect(0, 0, nMargin - 5, page.Height())), 0) << p;
            EXPECT_GT(page.Count(CRect(nMargin, nMargin, page.Width() - nMargin, nHeader), kPrintGrey), 0) << p;
            EXPECT_GT(page.Count(CRect(nMargin, nHeader, page.Width() - nMargin, page.Height() - nMargin), kPrintBlack),
                      0)
                << p;
        }
        EXPECT_FALSE(grid->IsPrinting());
        EXPECT_EQ(grid->GetPrintDC(), nullptr);
        EXPECT_EQ(grid->GetListRect(), rectListScreen);
        EXPECT_EQ(grid->GetRow(3)->GetRect(), rectRowScreen);
    }
}

TEST_F(GridView, EmptyGridPrintsTheRangeZeroToZero) {
    CRuzaGridCtrl* grid = view->GetGridCtrl();
    AddColumns(*grid, 2, 80);
    grid->AdjustLayout();
    CPrintInfo info;
    ChoosePaper(info);
    ASSERT_TRUE(view->OnPreparePrinting(&info));
    EXPECT_EQ(grid->GetPrintState().m_info.nFirstRow, 0);
    EXPECT_EQ(grid->GetPrintState().m_info.nLastRow, 0);
    EXPECT_EQ(info.m_lpUserData, &grid->GetPrintState().m_info);
}

TEST_F(GridView, PageCountAboveSixteenBitsIsClampedNotWrapped) {
    CManyPagesView* many = new CManyPagesView;  // deletes itself with its window
    ASSERT_TRUE(many->Create(NULL, _T("many"), WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 100), frame, 2, nullptr));
    AddColumns(*many->GetGridCtrl(), 2, 80);
    CPrinter printer(100, 1000, 1000);
    CPrintInfo info;
    many->OnBeginPrinting(&printer.dc, &info);
    EXPECT_EQ(info.GetMaxPage(), 65535u);  // 70,000 would wrap to 4,464
    many->OnEndPrinting(&printer.dc, &info);
    EXPECT_FALSE(many->GetGridCtrl()->IsPrinting());
    many->DestroyWindow();
}
