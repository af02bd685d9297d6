// Print preview: a view that draws another view's pages through its
// printing hooks. With a printer set up, each page is drawn as the printer
// would print it, on a page of the printer's size, and shown scaled down;
// with none, on the screen on pages of A4 proportions.
#include "afx/preview.h"

#include "controls/commdlg.h"
#include "gdi/printers.h"

#include "afx/mdi.h"
#include "afx/msgmap.h"

#include <memory>

IMPLEMENT_DYNCREATE(CPreviewView, CScrollView)

BEGIN_MESSAGE_MAP(CPreviewView, CScrollView)
ON_WM_CREATE()
ON_WM_ERASEBKGND()
ON_COMMAND(AFX_ID_PREVIEW_CLOSE, &CPreviewView::OnPreviewClose)
ON_COMMAND(AFX_ID_PREVIEW_NUMPAGE, &CPreviewView::OnNumPageChange)
ON_COMMAND(AFX_ID_PREVIEW_NEXT, &CPreviewView::OnNextPage)
ON_COMMAND(AFX_ID_PREVIEW_PREV, &CPreviewView::OnPrevPage)
ON_COMMAND(AFX_ID_PREVIEW_PRINT, &CPreviewView::OnPreviewPrint)
ON_COMMAND(AFX_ID_PREVIEW_ZOOMIN, &CPreviewView::OnZoomIn)
ON_COMMAND(AFX_ID_PREVIEW_ZOOMOUT, &CPreviewView::OnZoomOut)
ON_UPDATE_COMMAND_UI(AFX_ID_PREVIEW_NUMPAGE, &CPreviewView::OnUpdateNumPageChange)
ON_UPDATE_COMMAND_UI(AFX_ID_PREVIEW_NEXT, &CPreviewView::OnUpdateNextPage)
ON_UPDATE_COMMAND_UI(AFX_ID_PREVIEW_PREV, &CPreviewView::OnUpdatePrevPage)
ON_UPDATE_COMMAND_UI(AFX_ID_PREVIEW_ZOOMIN, &CPreviewView::OnUpdateZoomIn)
ON_UPDATE_COMMAND_UI(AFX_ID_PREVIEW_ZOOMOUT, &CPreviewView::OnUpdateZoomOut)
END_MESSAGE_MAP()

CPreviewView::CPreviewView() = default;

// The view owns its DC and print info. The state belongs to the caller unless bDeleteWithPreview
// is set, as DoFilePrintPreview does.
CPreviewView::~CPreviewView() {
    delete m_pPreviewDC;
    delete m_pPreviewInfo;
    if (m_pPreviewState != nullptr && m_pPreviewState->bDeleteWithPreview) delete m_pPreviewState;
}

int CPreviewView::OnCreate(LPCREATESTRUCT lpcs) {
    if (CScrollView::OnCreate(lpcs) == -1) return -1;
    return 0;
}

// Paints the area around the pages; OnDraw fills just the page rectangles. TRUE tells Windows the
// background is done.
BOOL CPreviewView::OnEraseBkgnd(CDC* pDC) {
    CRect rect;
    GetClientRect(rect);
    pDC->FillSolidRect(rect, ::GetSysColor(COLOR_APPWORKSPACE));
    return TRUE;
}

// Brings the page into the range of the print info, or 1 to 0xFFFF without one, so callers may
// pass a page just past the end. The lower bound is applied last and wins if the range is empty.
void CPreviewView::SetCurrentPage(UINT nPage, BOOL) {
    const UINT first = m_pPreviewInfo != nullptr ? m_pPreviewInfo->GetMinPage() : 1;
    const UINT last = m_pPreviewInfo != nullptr ? m_pPreviewInfo->GetMaxPage() : 0xFFFF;
    if (nPage > last) nPage = last;
    if (nPage < first) nPage = first;
    m_nCurrentPage = nPage;
    if (GetSafeHwnd() != nullptr) Invalidate();
    UINT shown = m_nPages;
    // Near the end fewer pages are visible than slots: with last 5, page 5 and two slots, 5 + 2 -
    // 1 is 6, so shown becomes 1.
    if (m_nCurrentPage + shown - 1 > last) shown = last - m_nCurrentPage + 1;
    OnDisplayPageNumber(m_nCurrentPage, shown);
}

void CPreviewView::OnDisplayPageNumber(UINT nPage, UINT nPagesDisplayed) {
    CFrameWnd* frame = GetParentFrame();
    if (frame == nullptr || m_pPreviewInfo == nullptr) return;
    CString format;
    // m_strPageDesc holds two formats separated by a newline: the first for one page, the second
    // for a range. Page 3 with two pages shown formats 3 and 4.
    if (!AfxExtractSubString(format, m_pPreviewInfo->m_strPageDesc, nPagesDisplayed == 1 ? 0 : 1)) return;
    CString text;
    if (nPagesDisplayed == 1)
        text.Format(format, nPage);
    else
        text.Format(format, nPage, nPage + nPagesDisplayed - 1);
    frame->SetMessageText(text);
}

namespace {

// A DC of the printer the application prints on, that sends nothing (no
// document is started on it); null when there is no printer.
HDC PrinterOfTheApp() {
    CWinApp* app = AfxGetApp();
    PRINTDLG pd{};
    pd.lStructSize = sizeof pd;
    HDC hdc = nullptr;
    if (app != nullptr && app->GetPrinterDeviceDefaults(&pd)) {
        const auto* dn = (const DEVNAMES*)::GlobalLock(pd.hDevNames);
        const auto* dm = (const DEVMODEW*)::GlobalLock(pd.hDevMode);
        // The DEVNAMES offsets count characters from the start of the structure, hence the cast to
        // wchar_t* before adding. A null dm lets the driver use its default settings.
        if (dn != nullptr)
            hdc = ::CreateDCW((const wchar_t*)dn + dn->wDriverOffset, (const wchar_t*)dn + dn->wDeviceOffset, nullptr,
                              dm);
        if (dm != nullptr) ::GlobalUnlock(pd.hDevMode);
        if (dn != nullptr) ::GlobalUnlock(pd.hDevNames);
    }
    // The handles are freed on the failure path as well, in case one of them was filled in.
    if (pd.hDevMode != nullptr) ::GlobalFree(pd.hDevMode);
    if (pd.hDevNames != nullptr) ::GlobalFree(pd.hDevNames);
    return hdc;
}

// Tells a real printer DC from the screen-compatible one that AfxDoPrintPreview creates when there
// is no printer.
bool IsPrinterDC(CDC* dc) { return dc != nullptr && dc->GetDeviceCaps(TECHNOLOGY) == DT_RASPRINTER; }

}  // namespace

// Lays the pages out in a row and draws each through the print view's OnPrepareDC and OnPrint: on
// the printer's DC and then scaled, or straight onto the screen.
void CPreviewView::OnDraw(CDC* pDC) {
    if (m_pPrintView == nullptr || m_pPreviewInfo == nullptr) return;
    CRect client;
    GetClientRect(client);
    const int gap = 8;
    const int n = (int)m_nPages;
    // The printer's page, else A4 proportions.
    CDC* printer = IsPrinterDC(m_pPreviewDC) ? m_pPreviewDC : nullptr;
    // Printer pixels or A4 millimetres: for the layout only the ratio of the two matters.
    const int pageW = printer ? printer->GetDeviceCaps(PHYSICALWIDTH) : 210;
    const int pageH = printer ? printer->GetDeviceCaps(PHYSICALHEIGHT) : 297;
    if (pageW <= 0 || pageH <= 0) return;
    // Pages side by side, as large as the view allows.
    int height = client.Height() - 2 * gap;
    // In a 1000 by 616 view with A4 pages, height is 600 and width 600 * 210 / 297 = 424. For two
    // pages room is (1000 - 24) / 2 = 488, so they fit; left is 72 and the second page starts at
    // 504. The product is taken in 64 bits because printer page sizes run to thousands of pixels.
    int width = (int)((long long)height * pageW / pageH);
    const int room = (client.Width() - (n + 1) * gap) / n;
    // Too wide for its slot: the width rules instead, and the height is recomputed to keep the
    // proportions.
    if (width > room) {
        width = room;
        height = (int)((long long)width * pageH / pageW);
    }
    if (width <= 0 || height <= 0) return;
    // The row of pages centred across the view.
    const int left = (client.Width() - n * width - (n - 1) * gap) / 2;
    for (int i = 0; i < n; ++i) {
        const UINT page = m_nCurrentPage + (UINT)i;
        // Past the last page the remaining slots stay background.
        if (page > m_pPreviewInfo->GetMaxPage()) break;
        CRect rect(left + i * (width + gap), gap, left + i * (width + gap) + width, gap + height);
        pDC->FillSolidRect(rect, RGB(255, 255, 255));
        if (printer != nullptr) {
            // The page as the printer prints it, scaled into its place.
            m_pPreviewInfo->m_nCurPage = page;
            HDC hdc = printer->GetSafeHdc();
            if (::StartPage(hdc) > 0) {
                // Whatever OnPrepareDC sets, such as the mapping mode, is undone before the next
                // page uses the same DC.
                const int saved = printer->SaveDC();
                m_pPrintView->OnPrepareDC(printer, m_pPreviewInfo);
                // The printable area in device units. It is converted after OnPrepareDC, because
                // DPtoLP depends on the mapping chosen there, and m_rectDraw has to be in logical
                // units.
                CRect draw(0, 0, printer->GetDeviceCaps(HORZRES), printer->GetDeviceCaps(VERTRES));
                printer->DPtoLP(draw);
                m_pPreviewInfo->m_rectDraw = draw;
                m_pPrintView->OnPrint(printer, m_pPreviewInfo);
                printer->RestoreDC(saved);
                ::EndPage(hdc);
                const int count = TavGetPrinterPageCount(hdc);
                // The page just finished is the last in the list, hence count - 1.
                if (HBITMAP bits = count > 0 ? TavGetPrinterPage(hdc, count - 1) : nullptr) {
                    CDC source;
                    source.CreateCompatibleDC(pDC);
                    HGDIOBJ old = ::SelectObject(source.GetSafeHdc(), bits);
                    // HALFTONE averages the source pixels, which keeps thin lines and small text
                    // visible when the page is shrunk.
                    const int mode = pDC->SetStretchBltMode(HALFTONE);
                    pDC->StretchBlt(rect.left, rect.top, rect.Width(), rect.Height(), &source, 0, 0, pageW, pageH,
                                    SRCCOPY);
                    pDC->SetStretchBltMode(mode);
                    ::SelectObject(source.GetSafeHdc(), old);
                }
                // Drops the rendered pages after use, so repeated repaints do not pile them up.
                TavDiscardPrinterPages(hdc);
            }
            pDC->FrameRect(rect, CBrush::FromHandle((HBRUSH)::GetStockObject(BLACK_BRUSH)));
            continue;
        }
        pDC->FrameRect(rect, CBrush::FromHandle((HBRUSH)::GetStockObject(BLACK_BRUSH)));
        const int saved = pDC->SaveDC();
        // Clipped before the origin moves, while rect is still in the DC's client coordinates.
        // After SetViewportOrg the page's own (0,0) is the corner of rect.
        pDC->IntersectClipRect(rect);
        pDC->SetViewportOrg(rect.left, rect.top);
        const BOOL wasPrinting = pDC->m_bPrinting;
        // Makes the print view draw as for a printer. RestoreDC does not cover this C++ member, so
        // it is put back by hand below.
        pDC->m_bPrinting = TRUE;
        m_pPreviewInfo->m_nCurPage = page;
        m_pPreviewInfo->m_rectDraw.SetRect(0, 0, rect.Width(), rect.Height());
        m_pPrintView->OnPrepareDC(pDC, m_pPreviewInfo);
        m_pPrintView->OnPrint(pDC, m_pPreviewInfo);
        pDC->m_bPrinting = wasPrinting;
        pDC->RestoreDC(saved);
    }
}

void CPreviewView::OnNextPage() { SetCurrentPage(m_nCurrentPage + 1); }
void CPreviewView::OnPrevPage() {
    // The page number is unsigned: subtracting from 0 would wrap and be clamped to the last page.
    if (m_nCurrentPage > 1) SetCurrentPage(m_nCurrentPage - 1);
}

void CPreviewView::OnNumPageChange() {
    // Switching between one and two pages applies only when fully zoomed out; the other zoom
    // states show one page.
    if (m_nZoomState != ZOOM_OUT) return;
    m_nPages = m_nPages == 1 ? 2 : 1;
    m_nZoomOutPages = m_nPages;
    SetCurrentPage(m_nCurrentPage);
}

// Steps from ZOOM_OUT through ZOOM_MIDDLE to ZOOM_IN. The page count is saved when leaving
// ZOOM_OUT, so two pages zoomed in twice and out twice come back as two.
void CPreviewView::OnZoomIn() {
    if (m_nZoomState == ZOOM_IN) return;
    if (m_nZoomState == ZOOM_OUT) m_nZoomOutPages = m_nPages;
    m_nZoomState = m_nZoomState == ZOOM_OUT ? ZOOM_MIDDLE : ZOOM_IN;
    m_nPages = 1;
    SetCurrentPage(m_nCurrentPage);
}

void CPreviewView::OnZoomOut() {
    if (m_nZoomState == ZOOM_OUT) return;
    m_nZoomState = m_nZoomState == ZOOM_IN ? ZOOM_MIDDLE : ZOOM_OUT;
    // At ZOOM_MIDDLE the single page stays; the saved count returns only at ZOOM_OUT.
    if (m_nZoomState == ZOOM_OUT) m_nPages = m_nZoomOutPages;
    SetCurrentPage(m_nCurrentPage);
}

void CPreviewView::OnPreviewPrint() {
    // Copied to a local because ClosePreview destroys this view, and no member may be read after
    // it.
    CView* view = m_pPrintView;
    ClosePreview();
    // The printing view takes the command as if the preview had not run.
    if (view != nullptr && ::IsWindow(view->GetSafeHwnd())) view->SendMessage(WM_COMMAND, ID_FILE_PRINT);
}

void CPreviewView::OnPreviewClose() { ClosePreview(); }

void CPreviewView::OnUpdateNumPageChange(CCmdUI* pCmdUI) {
    CString text;
    // The button names what a click will switch to, not what is shown now.
    text.LoadString(GetZoomedOutPages() == 1 ? AFX_IDS_TWOPAGE : AFX_IDS_ONEPAGE);
    pCmdUI->SetText(text);
    pCmdUI->Enable(m_nZoomState == ZOOM_OUT && m_pPreviewInfo != nullptr &&
                   m_pPreviewInfo->GetMaxPage() > m_pPreviewInfo->GetMinPage());
}

void CPreviewView::OnUpdateNextPage(CCmdUI* pCmdUI) {
    // Compares the last visible page with the end: showing pages 4 and 5 of 5 gives 4 + 2 - 1 = 5,
    // which disables the button.
    pCmdUI->Enable(m_pPreviewInfo != nullptr && m_nCurrentPage + m_nPages - 1 < m_pPreviewInfo->GetMaxPage());
}

void CPreviewView::OnUpdatePrevPage(CCmdUI* pCmdUI) {
    pCmdUI->Enable(m_pPreviewInfo != nullptr && m_nCurrentPage > m_pPreviewInfo->GetMinPage());
}

void CPreviewView::OnUpdateZoomIn(CCmdUI* pCmdUI) { pCmdUI->Enable(m_nZoomState != ZOOM_IN); }
void CPreviewView::OnUpdateZoomOut(CCmdUI* pCmdUI) { pCmdUI->Enable(m_nZoomState != ZOOM_OUT); }

// Takes the preview down in a fixed order: toolbar, frame mode, active view, end of printing, then
// the window. The frame's state and the print info may be deleted along with this view, so their
// use comes first.
void CPreviewView::ClosePreview() {
    // Stops a second close that arrives while the windows below are being destroyed.
    if (m_bClosing) return;
    m_bClosing = TRUE;
    CFrameWnd* frame = GetParentFrame();
    if (m_pToolBar != nullptr && ::IsWindow(m_pToolBar->GetSafeHwnd())) m_pToolBar->DestroyWindow();
    m_pToolBar = nullptr;
    if (frame != nullptr) {
        frame->OnSetPreviewMode(FALSE, m_pPreviewState);
        CFrameWnd* printFrame = m_pPrintView != nullptr && ::IsWindow(m_pPrintView->GetSafeHwnd())
                                    ? m_pPrintView->GetParentFrame()
                                    : nullptr;
        if (printFrame == frame) {
            frame->SetActiveView(m_pPrintView);
        } else {
            // An MDI child's view: the child keeps it active, the MDI frame
            // names no view of its own again.
            if (frame->GetActiveView() == this) frame->SetActiveView(nullptr, FALSE);
            if (printFrame != nullptr) printFrame->SetActiveView(m_pPrintView);
        }
    }
    // OnEndPrinting needs the DC and info that the destructor deletes, so it must run before
    // DestroyWindow.
    if (m_pPrintView != nullptr && ::IsWindow(m_pPrintView->GetSafeHwnd()) && m_pPreviewInfo != nullptr)
        m_pPrintView->OnEndPrinting(m_pPreviewDC, m_pPreviewInfo);
    // This object may be deleted by the call, so what follows uses only the local frame.
    DestroyWindow();
    if (frame != nullptr && ::IsWindow(frame->GetSafeHwnd())) frame->RecalcLayout();
}

void CPreviewView::PostNcDestroy() {
    // The frame no longer names a destroyed view as its active one.
    if (CFrameWnd* frame = GetParentFrame(); frame != nullptr && frame->GetActiveView() == this)
        frame->SetActiveView(nullptr, FALSE);
    // Comes last because the base class deletes the view here.
    CScrollView::PostNcDestroy();
}

// ---------------------------------------------------------------- the frame's side
void CFrameWnd::OnSetPreviewMode(BOOL bPreview, CPrintPreviewState* pState) {
    // A state that already has the requested mode is left alone; entering twice would otherwise
    // overwrite the saved focus and bar list.
    if (pState == nullptr || bPreview == pState->bActive) return;
    if (bPreview) {
        pState->hWndFocus = ::GetFocus();
        pState->hiddenBars.clear();
        // The platform's visible bars hide, except the status bar that shows
        // the page numbers; the main pane steps aside under another id so
        // the preview view takes its place.
        for (HWND child = ::GetWindow(m_hWnd, GW_CHILD); child != nullptr; child = ::GetWindow(child, GW_HWNDNEXT)) {
            auto* bar = DYNAMIC_DOWNCAST(CControlBar, CWnd::FromHandlePermanent(child));
            // Bars that were already hidden are not recorded, so leaving the preview does not show
            // them.
            if (bar != nullptr && ::IsWindowVisible(child) && ::GetDlgCtrlID(child) != AFX_IDW_STATUS_BAR) {
                ::ShowWindow(child, SW_HIDE);
                pState->hiddenBars.push_back(child);
            }
        }
        if (CWnd* pane = GetDlgItem((int)pState->nIDMainPane)) {
            pane->ShowWindow(SW_HIDE);
            pane->SetDlgCtrlID(AFX_IDW_PANE_SAVE);
        }
        pState->bActive = TRUE;
    } else {
        if (CWnd* pane = GetDlgItem(AFX_IDW_PANE_SAVE)) {
            // The id goes back before the pane is shown and the layout is recalculated, since the
            // layout finds the main pane by its id.
            pane->SetDlgCtrlID((int)pState->nIDMainPane);
            pane->ShowWindow(SW_SHOW);
        }
        // Bars destroyed meanwhile are passed over.
        for (HWND bar : pState->hiddenBars)
            if (::IsWindow(bar) && ::GetParent(bar) == m_hWnd) ::ShowWindow(bar, SW_SHOWNOACTIVATE);
        pState->hiddenBars.clear();
        pState->bActive = FALSE;
        // The focus returns only to a window that still exists inside this frame.
        if (pState->hWndFocus != nullptr && ::IsWindow(pState->hWndFocus) && ::IsChild(m_hWnd, pState->hWndFocus))
            ::SetFocus(pState->hWndFocus);
        pState->hWndFocus = nullptr;
    }
    RecalcLayout();
}

// The unique_ptr frees the state if the preview does not start. On success ownership passes to the
// preview view, whose destructor checks the flag set here.
BOOL CView::DoFilePrintPreview(CRuntimeClass* pPreviewViewClass) {
    auto state = std::make_unique<CPrintPreviewState>();
    if (!AfxDoPrintPreview(this, pPreviewViewClass, state.get())) return FALSE;
    state.release()->bDeleteWithPreview = TRUE;
    return TRUE;
}

void CView::OnFilePrintPreview() { DoFilePrintPreview(RUNTIME_CLASS(CPreviewView)); }

BOOL AfxDoPrintPreview(CView* pPrintView, CRuntimeClass* pPreviewViewClass, CPrintPreviewState* pState) {
    return AfxDoPrintPreview(0, pPrintView, pPreviewViewClass, pState);
}

// Builds the preview inside the frame. Failures up to the creation of the view object leave the
// frame untouched; later ones switch the preview mode off again. TRUE means the preview is open,
// not that it has finished.
BOOL AfxDoPrintPreview(UINT nIDTemplate, CView* pPrintView, CRuntimeClass* pPreviewViewClass,
                       CPrintPreviewState* pState) {
    if (pPrintView == nullptr || pState == nullptr || pState->bActive || pPreviewViewClass == nullptr ||
        !pPreviewViewClass->IsDerivedFrom(RUNTIME_CLASS(CPreviewView)))
        return FALSE;
    // A view of an MDI child is previewed in place of the MDI client.
    CFrameWnd* frame = pPrintView->GetParentFrame();
    if (frame != nullptr && frame->IsKindOf(RUNTIME_CLASS(CMDIChildWnd))) frame = frame->GetTopLevelFrame();
    if (frame == nullptr) return FALSE;
    auto* info = new CPrintInfo;
    info->m_bPreview = TRUE;
    info->m_strPageDesc.LoadString(AFX_IDS_PREVIEWPAGEDESC);
    // Asked before the frame is changed, so a view that declines leaves nothing to undo. Until
    // info is handed to the preview view, each early return must delete it.
    if (!pPrintView->OnPreparePrinting(info)) {
        delete info;
        return FALSE;
    }
    auto* view = DYNAMIC_DOWNCAST(CPreviewView, pPreviewViewClass->CreateObject());
    if (view == nullptr) {
        delete info;
        return FALSE;
    }
    // Runs before the preview's own bar exists, so that bar is not among those hidden, and frees
    // the main pane's id for the preview view.
    frame->OnSetPreviewMode(TRUE, pState);
    auto* bar = new CDialogBar;
    // The bar deletes itself along with its window, which is why later code calls just
    // DestroyWindow on it. A bar that was never made is deleted by hand.
    bar->m_bAutoDelete = TRUE;
    bar->m_sizeDefault = CSize(0, 30);
    bar->SetBarStyle(CBRS_TOP);
    const BOOL barMade =
        nIDTemplate != 0
            ? bar->Create(frame, nIDTemplate, WS_CHILD | WS_VISIBLE | CBRS_TOP, AFX_IDW_PREVIEW_BAR)
            : bar->CreateEx(0, AfxRegisterWndClass(0, nullptr, (HBRUSH)(COLOR_BTNFACE + 1)), nullptr,
                            WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 30), frame, AFX_IDW_PREVIEW_BAR);
    if (!barMade) delete bar;
    view->m_pToolBar = barMade ? bar : nullptr;
    view->m_pPrintView = pPrintView;
    view->m_pPreviewState = pState;
    // From here the view's destructor frees info, on the failure path below as well.
    view->m_pPreviewInfo = info;
    CRect client;
    frame->GetClientRect(client);
    if (!barMade || !view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, client, frame, AFX_IDW_PANE_FIRST)) {
        // A view that never got a window is deleted here; one whose
        // creation failed part-way has deleted itself.
        if (view->GetSafeHwnd() == nullptr) delete view;
        if (barMade && ::IsWindow(bar->GetSafeHwnd())) bar->DestroyWindow();
        frame->OnSetPreviewMode(FALSE, pState);
        frame->RecalcLayout();
        return FALSE;
    }
    // The printing view begins printing on a DC of the screen's kind that
    // the preview keeps, and ends on it when the preview closes.
    auto* dc = new CDC;
    // The printer's DC when there is a printer, so that the pages are laid
    // out as they print.
    if (HDC printer = PrinterOfTheApp(); printer != nullptr ? dc->Attach(printer) : dc->CreateCompatibleDC(nullptr)) {
        dc->m_bPrinting = TRUE;
        // The view now owns the DC and deletes it together with the attached printer handle.
        view->m_pPreviewDC = dc;
        pPrintView->OnBeginPrinting(dc, info);
    } else {
        delete dc;
    }
    frame->SetActiveView(view);
    frame->RecalcLayout();
    // The first page is read after OnBeginPrinting, so a page range set there is respected.
    view->SetCurrentPage(info->GetMinPage());
    return TRUE;
}
