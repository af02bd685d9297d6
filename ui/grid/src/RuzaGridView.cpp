// The grid view: creation, sizing and focus of its grid, and the print
// chain's steps handed to the grid.
#include "ui/grid/RuzaGridView.h"

#include "ui/grid/RuzaGridCtrl.h"

#include <algorithm>

namespace {
// The grid's control id inside the view.
constexpr UINT kGridViewCtrlId = 1;
// The print dialog's page numbers are 16 bits wide.
constexpr int kMaxDialogPage = 0xFFFF;
}  // namespace

IMPLEMENT_DYNCREATE(CRuzaGridView, CView)

BEGIN_MESSAGE_MAP(CRuzaGridView, CView)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_ERASEBKGND()
    ON_WM_SETFOCUS()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CRuzaGridView::CRuzaGridView() : m_pWndGridCtrl(NULL) {}

CRuzaGridView::~CRuzaGridView() {
    // A view destroyed without its window (never created) still owns the grid.
    delete m_pWndGridCtrl;
}

// The result must come from new, because this class frees it with delete.
CRuzaGridCtrl* CRuzaGridView::CreateGrid() { return new CRuzaGridCtrl; }

int CRuzaGridView::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    if (CView::OnCreate(lpCreateStruct) == -1) return -1;
    m_pWndGridCtrl = CreateGrid();
    if (m_pWndGridCtrl == NULL) return -1;
    if (!m_pWndGridCtrl->Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), this, kGridViewCtrlId)) {
        // The pointer is reset after the delete, or the destructor would free the grid a second
        // time.
        delete m_pWndGridCtrl;
        m_pWndGridCtrl = NULL;
        return -1;
    }
    return 0;
}

void CRuzaGridView::OnSize(UINT nType, int cx, int cy) {
    CView::OnSize(nType, cx, cy);
    // Size messages can arrive before the grid has a window, or after it is gone.
    if (m_pWndGridCtrl != NULL && m_pWndGridCtrl->GetSafeHwnd() != NULL)
        m_pWndGridCtrl->SetWindowPos(NULL, 0, 0, cx, cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Reports the background as erased, which avoids flicker under the grid that OnSize stretches over
// the whole client area.
BOOL CRuzaGridView::OnEraseBkgnd(CDC*) { return TRUE; }

void CRuzaGridView::OnSetFocus(CWnd* pOldWnd) {
    CView::OnSetFocus(pOldWnd);
    // The view keeps no focus of its own, so keystrokes reach the grid.
    if (m_pWndGridCtrl != NULL && m_pWndGridCtrl->GetSafeHwnd() != NULL) m_pWndGridCtrl->SetFocus();
}

void CRuzaGridView::OnDestroy() {
    if (m_pWndGridCtrl != NULL) {
        // The grid's window goes first, then its object; the NULL tells later messages and the
        // destructor that nothing is left.
        m_pWndGridCtrl->DestroyWindow();
        delete m_pWndGridCtrl;
        m_pWndGridCtrl = NULL;
    }
    CView::OnDestroy();
}

void CRuzaGridView::OnPrepareDC(CDC* pDC, CPrintInfo* pInfo) { CView::OnPrepareDC(pDC, pInfo); }

// Nothing to draw: the grid is a child window and paints itself.
void CRuzaGridView::OnDraw(CDC*) {}

int CRuzaGridView::GetLastPrintRow() const {
    // Callers check the grid pointer first. The result is a zero-based index: 5 rows give 4, while
    // 1 row and no rows both give 0.
    const int nCount = m_pWndGridCtrl->GetTotalRowCount(FALSE);
    return nCount < 2 ? 0 : nCount - 1;
}

BOOL CRuzaGridView::OnPreparePrinting(CPrintInfo* pInfo) {
    // The grid sees the row range before DoPreparePrinting, which may show the print dialog.
    if (m_pWndGridCtrl != NULL) m_pWndGridCtrl->OnBeginPrinting(pInfo, 0, GetLastPrintRow());
    return DoPreparePrinting(pInfo);
}

void CRuzaGridView::OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo) {
    if (m_pWndGridCtrl == NULL || pDC == NULL || pInfo == NULL) return;
    m_pWndGridCtrl->OnBeginPrinting(pInfo, 0, GetLastPrintRow());
    // The print state, DC and fonts are in place before PreparePrinting counts the pages; OnPrint
    // draws nothing unless the flag and DC are set.
    m_pWndGridCtrl->SetPrinting(TRUE);
    m_pWndGridCtrl->SetPrintDC(pDC);
    m_pWndGridCtrl->CreatePrinterFonts(pDC, pInfo);
    // In print preview the output DC is the screen's, so the page size is read from the attribute
    // DC, which stands for the printer.
    HDC hAttrib = pDC->m_hAttribDC != NULL ? pDC->m_hAttribDC : pDC->GetSafeHdc();
    CRect rectDraw(0, 0, ::GetDeviceCaps(hAttrib, HORZRES), ::GetDeviceCaps(hAttrib, VERTRES));
    const CRect rectMargins = m_pWndGridCtrl->GetPrintMargins(pDC, pInfo);
    rectDraw.DeflateRect(rectMargins.left, rectMargins.top, rectMargins.right, rectMargins.bottom);
    pInfo->m_rectDraw = rectDraw;
    // The page count goes into the dialog's 16-bit last page: clamped, so a
    // huge grid prints its first 65,535 pages rather than a wrapped count.
    const int nPages = m_pWndGridCtrl->PreparePrinting(pDC, pInfo);
    pInfo->SetMaxPage((UINT)std::clamp(nPages, 0, kMaxDialogPage));
}

void CRuzaGridView::OnPrint(CDC* pDC, CPrintInfo* pInfo) {
    if (m_pWndGridCtrl == NULL || pInfo == NULL || !m_pWndGridCtrl->IsPrinting() || m_pWndGridCtrl->GetPrintDC() == NULL)
        return;
    const CRect rectMargins = m_pWndGridCtrl->GetPrintMargins(pDC, pInfo);
    // Takes the margins off the rectangle passed in, which must therefore hold the whole page on
    // entry.
    pInfo->m_rectDraw.DeflateRect(rectMargins.left, rectMargins.top, rectMargins.right, rectMargins.bottom);
    m_pWndGridCtrl->OnPrint(pDC, pInfo);
}

void CRuzaGridView::OnEndPrinting(CDC* pDC, CPrintInfo* pInfo) {
    if (m_pWndGridCtrl == NULL) return;
    m_pWndGridCtrl->DeletePrinterFonts(pDC, pInfo);
    m_pWndGridCtrl->SetPrinting(FALSE);
    m_pWndGridCtrl->SetPrintDC(NULL);
    // Runs last, so that the grid is laid out with the print flag and DC already cleared.
    m_pWndGridCtrl->AdjustLayout();
}
