// The print preview: the frame putting its pane and bars aside and back,
// the pages drawn through the printing view's hooks, the page text on the
// status bar, the one/two-page toggle and zoom, and closing.
#include "afx/preview.h"
#include "afx/statusbar.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace {

// A view of nPages pages that records the pages it is asked to print.
class CPreviewPagesView : public CView {
public:
    UINT nPages = 10;
    BOOL bRefuse = FALSE;
    std::vector<UINT> printed;
    int nEnd = 0;
    int nBegin = 0;
    CDC* pBeginDC = nullptr;
    CDC* pEndDC = nullptr;
    void OnDraw(CDC*) override {}
    void OnBeginPrinting(CDC* pDC, CPrintInfo*) override {
        ++nBegin;
        pBeginDC = pDC;
    }
    BOOL OnPreparePrinting(CPrintInfo* pInfo) override {
        if (bRefuse) return FALSE;
        pInfo->SetMaxPage(nPages);
        return DoPreparePrinting(pInfo);
    }
    std::vector<CRect> places;  // where each printed page lies in the preview
    void OnPrint(CDC* pDC, CPrintInfo* pInfo) override {
        printed.push_back(pInfo->m_nCurPage);
        places.push_back(CRect(pDC->GetViewportOrg(), pInfo->m_rectDraw.Size()));
    }
    void OnEndPrinting(CDC* pDC, CPrintInfo*) override {
        ++nEnd;
        pEndDC = pDC;
    }
};

class CPreviewPlainBar : public CControlBar {
public:
    void OnUpdateCmdUI(CFrameWnd*, BOOL) override {}
    CSize CalcFixedLayout(BOOL, BOOL) override { return CSize(32767, 24); }
};

struct PreviewTextProbe : CCmdUI {
    CString text;
    BOOL enabled = -1;
    void SetText(LPCTSTR t) override { text = t; }
    void Enable(BOOL b) override {
        enabled = b;
        m_bEnableChanged = TRUE;
    }
};

class PrintPreview : public ::testing::Test {
protected:
    void SetUp() override {
        frame = new CFrameWnd;
        ASSERT_TRUE(frame->Create(nullptr, _T("Preview"), WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 640, 480)));
        view = new CPreviewPagesView;
        ASSERT_TRUE(view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), frame,
                                 AFX_IDW_PANE_FIRST));
        ASSERT_TRUE(status.Create(frame));
        const UINT ids[] = {ID_SEPARATOR};
        ASSERT_TRUE(status.SetIndicators(ids, 1));
        ASSERT_TRUE(bar.CreateEx(0, AfxRegisterWndClass(0), nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10),
                                 frame, 0xE800));
        bar.SetBarStyle(CBRS_TOP);
        frame->SetActiveView(view);
        frame->RecalcLayout();
    }
    void TearDown() override {
        if (::IsWindow(frameHwnd())) frame->DestroyWindow();
    }
    HWND frameHwnd() const { return m_hFrame != nullptr ? m_hFrame : (m_hFrame = frame->GetSafeHwnd()); }
    CPreviewView* Preview() const { return DYNAMIC_DOWNCAST(CPreviewView, frame->GetActiveView()); }
    CString StatusText() const { return status.GetPaneText(0); }
    CString ToggleText(BOOL* enabled = nullptr) {
        PreviewTextProbe probe;
        probe.m_nID = AFX_ID_PREVIEW_NUMPAGE;
        probe.DoUpdate(Preview(), FALSE);
        if (enabled != nullptr) *enabled = probe.enabled;
        return probe.text;
    }

    CFrameWnd* frame = nullptr;
    CPreviewPagesView* view = nullptr;
    CStatusBar status;
    CPreviewPlainBar bar;
    CPrintPreviewState state;
    mutable HWND m_hFrame = nullptr;
};

TEST_F(PrintPreview, TakesTheMainPanesPlaceAndGivesItBack) {
    ASSERT_TRUE(AfxDoPrintPreview(view, RUNTIME_CLASS(CPreviewView), &state));
    CPreviewView* preview = Preview();
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->GetDlgCtrlID(), AFX_IDW_PANE_FIRST);
    EXPECT_EQ(view->GetDlgCtrlID(), AFX_IDW_PANE_SAVE);
    EXPECT_FALSE(view->IsWindowVisible());
    EXPECT_FALSE(bar.IsWindowVisible());
    EXPECT_TRUE(status.IsWindowVisible());  // it shows the page numbers
    // Printing begins once, on a printing DC the preview keeps to the end.
    EXPECT_EQ(view->nBegin, 1);
    ASSERT_NE(view->pBeginDC, nullptr);
    EXPECT_TRUE(view->pBeginDC->IsPrinting());
    ASSERT_NE(preview->m_pToolBar, nullptr);
    EXPECT_EQ(frame->GetDlgItem(AFX_IDW_PREVIEW_BAR), preview->m_pToolBar);
    // The preview view lies below the dialog bar.
    CRect barRect, viewRect;
    preview->m_pToolBar->GetWindowRect(barRect);
    preview->GetWindowRect(viewRect);
    EXPECT_GE(viewRect.top, barRect.bottom);
    // A second preview on the same state is refused.
    EXPECT_FALSE(AfxDoPrintPreview(view, RUNTIME_CLASS(CPreviewView), &state));

    preview->SendMessage(WM_COMMAND, AFX_ID_PREVIEW_CLOSE);
    EXPECT_EQ(frame->GetActiveView(), view);
    EXPECT_EQ(view->GetDlgCtrlID(), AFX_IDW_PANE_FIRST);
    EXPECT_TRUE(view->IsWindowVisible());
    EXPECT_TRUE(bar.IsWindowVisible());
    EXPECT_EQ(frame->GetDlgItem(AFX_IDW_PREVIEW_BAR), nullptr);
    EXPECT_EQ(view->nEnd, 1);
    EXPECT_EQ(view->pEndDC, view->pBeginDC);
    EXPECT_FALSE(state.bActive);
}

TEST_F(PrintPreview, RefusedStartsLeaveTheFrameAsItWas) {
    view->bRefuse = TRUE;
    EXPECT_FALSE(AfxDoPrintPreview(view, RUNTIME_CLASS(CPreviewView), &state));
    view->bRefuse = FALSE;
    // Not a preview view class.
    EXPECT_FALSE(AfxDoPrintPreview(view, RUNTIME_CLASS(CScrollView), &state));
    EXPECT_FALSE(AfxDoPrintPreview(nullptr, RUNTIME_CLASS(CPreviewView), &state));
    EXPECT_FALSE(AfxDoPrintPreview(view, RUNTIME_CLASS(CPreviewView), nullptr));
    EXPECT_EQ(frame->GetActiveView(), view);
    EXPECT_EQ(view->GetDlgCtrlID(), AFX_IDW_PANE_FIRST);
    EXPECT_TRUE(bar.IsWindowVisible());
    EXPECT_FALSE(state.bActive);
}

TEST_F(PrintPreview, PageTextFollowsTheShownPages) {
    ASSERT_TRUE(AfxDoPrintPreview(view, RUNTIME_CLASS(CPreviewView), &state));
    CPreviewView* preview = Preview();
    EXPECT_EQ(StatusText(), _T("Page 1"));
    struct Case {
        UINT page, pages;
        const wchar_t* text;
    } cases[] = {{7, 1, L"Page 7"}, {3, 2, L"Pages 3-4"}, {10, 2, L"Page 10"}, {0, 1, L"Page 1"},
                 {99, 1, L"Page 10"}};
    for (const Case& c : cases) {
        preview->m_nPages = c.pages;
        preview->SetCurrentPage(c.page);
        EXPECT_EQ(StatusText(), CString(c.text)) << c.page << "/" << c.pages;
    }
    // Next and previous move by one page and stop at the ends.
    preview->m_nPages = 1;
    preview->SetCurrentPage(9);
    preview->SendMessage(WM_COMMAND, AFX_ID_PREVIEW_NEXT);
    preview->SendMessage(WM_COMMAND, AFX_ID_PREVIEW_NEXT);
    EXPECT_EQ(preview->m_nCurrentPage, 10u);
    preview->SetCurrentPage(1);
    preview->SendMessage(WM_COMMAND, AFX_ID_PREVIEW_PREV);
    EXPECT_EQ(preview->m_nCurrentPage, 1u);
}

TEST_F(PrintPreview, PagesAreDrawnThroughThePrintingView) {
    ASSERT_TRUE(AfxDoPrintPreview(view, RUNTIME_CLASS(CPreviewView), &state));
    CPreviewView* preview = Preview();
    preview->SendMessage(WM_COMMAND, AFX_ID_PREVIEW_NUMPAGE);
    preview->SetCurrentPage(3);
    view->printed.clear();
    preview->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    EXPECT_EQ(view->printed, (std::vector<UINT>{3, 4}));
    // Past the last page only the pages there are.
    preview->SetCurrentPage(10);
    view->printed.clear();
    preview->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    EXPECT_EQ(view->printed, (std::vector<UINT>{10}));
}

// One page or two side by side, the row of pages is centred across the
// preview, the same room left and right of it.
TEST_F(PrintPreview, PagesAreCentredAcrossThePreview) {
    ASSERT_TRUE(AfxDoPrintPreview(view, RUNTIME_CLASS(CPreviewView), &state));
    CPreviewView* preview = Preview();
    CRect client;
    preview->GetClientRect(client);
    for (const int pages : {1, 2}) {
        if (pages == 2) preview->SendMessage(WM_COMMAND, AFX_ID_PREVIEW_NUMPAGE);
        view->places.clear();
        preview->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        ASSERT_EQ((int)view->places.size(), pages);
        const int left = view->places.front().left;
        const int right = client.right - view->places.back().right;
        EXPECT_LE(std::abs(left - right), 1) << pages << " page(s): " << left << " left, " << right << " right";
    }
}

TEST_F(PrintPreview, ToggleAndZoomKeepTheZoomedOutCount) {
    ASSERT_TRUE(AfxDoPrintPreview(view, RUNTIME_CLASS(CPreviewView), &state));
    CPreviewView* preview = Preview();
    BOOL enabled = FALSE;
    EXPECT_EQ(ToggleText(&enabled), _T("&Two Page"));
    EXPECT_TRUE(enabled);
    preview->SendMessage(WM_COMMAND, AFX_ID_PREVIEW_NUMPAGE);
    EXPECT_EQ(preview->m_nPages, 2u);
    EXPECT_EQ(ToggleText(), _T("&One Page"));
    EXPECT_EQ(StatusText(), _T("Pages 1-2"));
    // Zoomed in, one page shows but the toggle still reads the two pages it
    // goes back to; the toggle is off until zoomed out again.
    preview->SendMessage(WM_COMMAND, AFX_ID_PREVIEW_ZOOMIN);
    EXPECT_EQ(preview->m_nPages, 1u);
    EXPECT_EQ(preview->GetZoomedOutPages(), 2u);
    EXPECT_EQ(ToggleText(&enabled), _T("&One Page"));
    EXPECT_FALSE(enabled);
    preview->SendMessage(WM_COMMAND, AFX_ID_PREVIEW_ZOOMIN);
    preview->SendMessage(WM_COMMAND, AFX_ID_PREVIEW_ZOOMOUT);
    preview->SendMessage(WM_COMMAND, AFX_ID_PREVIEW_ZOOMOUT);
    EXPECT_EQ(preview->m_nZoomState, (UINT)CPreviewView::ZOOM_OUT);
    EXPECT_EQ(preview->m_nPages, 2u);
}

TEST_F(PrintPreview, OnePageDocumentHasNoToggle) {
    view->nPages = 1;
    ASSERT_TRUE(AfxDoPrintPreview(view, RUNTIME_CLASS(CPreviewView), &state));
    BOOL enabled = TRUE;
    ToggleText(&enabled);
    EXPECT_FALSE(enabled);
}

TEST_F(PrintPreview, FrameClosedMidPreview) {
    ASSERT_TRUE(AfxDoPrintPreview(view, RUNTIME_CLASS(CPreviewView), &state));
    frameHwnd();
    frame->DestroyWindow();  // the preview view and its dialog bar go with it
    EXPECT_FALSE(::IsWindow(m_hFrame));
}

}  // namespace
