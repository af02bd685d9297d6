/*
 * Gives print preview its controls in one of two ways: a visible ribbon in the top-level frame is
 * switched to its preview mode, and otherwise the view builds its own toolbar on the stock preview
 * bar. OnCreate makes that choice once, and the destructor takes the ribbon out of the mode again.
 * In the toolbar case each resize of the view lays both bars out anew, and the frame recalculates
 * its own layout only when the toolbar's size has changed. The page toggle is updated on whichever
 * of the two serves at that moment.
 */
#include "ui/frames/RuzaPrintPreviewView.h"

#include "afx/msgmap.h"
#include "res/ruza_preview.h"
#include "ui/docking/RuzaDockManager.h"
#include "ui/foundation/RuzaGlobalUtils.h"
#include "ui/foundation/RuzaLocalResource.h"
#include "ui/foundation/RuzaSystemData.h"
#include "ui/frames/RuzaMDIChildWnd.h"
#include "ui/toolbars/RuzaToolbarButton.h"
#include "ui/foundation/RuzaVisualManager.h"

// ---------------------------------------------------------------- the toolbar

IMPLEMENT_DYNAMIC(CRuzaPrintPreviewToolBar, CRuzaToolBar)

BEGIN_MESSAGE_MAP(CRuzaPrintPreviewToolBar, CRuzaToolBar)
ON_WM_CONTEXTMENU()
ON_WM_DESTROY()
END_MESSAGE_MAP()

INT_PTR CRuzaPrintPreviewToolBar::OnToolHitTest(CPoint point, tagTOOLINFOW* ti) const {
    // Stays in scope until the base call has returned, so the lookup runs while it is in effect.
    CRuzaLocalResource local;
    return CRuzaToolBar::OnToolHitTest(point, ti);
}

void CRuzaPrintPreviewToolBar::KeyPicturesOnTheirBack() {
    m_ImagesLocked.SetTransparentColor(GetGlobalData().colorButtonFace);
}

void CRuzaPrintPreviewToolBar::OnDestroy() {
    // The bar leaves the manager before its window goes, so the manager does not keep a bar that
    // is being destroyed.
    if (CRuzaDockManager* manager = GetGlobalUtils().GetDockManager(GetOwnerFrameWnd(this)))
        manager->RemoveControlBarFromDockManager(this, FALSE, FALSE, FALSE, NULL);
    CRuzaToolBar::OnDestroy();
}

// ---------------------------------------------------------------- the view

IMPLEMENT_DYNCREATE(CRuzaPrintPreviewView, CPreviewView)

BEGIN_MESSAGE_MAP(CRuzaPrintPreviewView, CPreviewView)
ON_WM_CREATE()
ON_WM_SIZE()
ON_WM_ERASEBKGND()
ON_UPDATE_COMMAND_UI(AFX_ID_PREVIEW_NUMPAGE, &CRuzaPrintPreviewView::OnUpdatePreviewNumpage)
END_MESSAGE_MAP()

namespace {
// OnCreate looks the ribbon up by this control id, so a ribbon created under another id counts as
// no ribbon.
const UINT RuzaPreviewRibbonId = 0xE806;
const DWORD RuzaPreviewToolBarStyle = WS_CHILD | WS_VISIBLE | CBRS_GRIPPER | CBRS_ALIGN_TOP | CBRS_BORDER_BOTTOM |
                                      CBRS_HIDE_INPLACE;
}  // namespace

CRuzaPrintPreviewView::CRuzaPrintPreviewView() { m_nCurrentPage = 1; }

CRuzaPrintPreviewView::~CRuzaPrintPreviewView() {
    // The ribbon leaves its preview mode exactly when this view put it
    // there, and only while the bar is still the one it was.
    if (m_bRibbonPreview && m_hRibbon != NULL && ::IsWindow(m_hRibbon) &&
        dynamic_cast<CRuzaFrameRibbon*>(CWnd::FromHandlePermanent(m_hRibbon)) == m_pWndRibbonBar)
        m_pWndRibbonBar->FrameRibbonSetPrintPreviewMode(FALSE);
}

CFrameWnd* CRuzaPrintPreviewView::OwnerFrame() const {
    return DYNAMIC_DOWNCAST(CFrameWnd, GetOwnerFrameWnd(const_cast<CRuzaPrintPreviewView*>(this)));
}

// The ribbon belongs to the top-level window, so an MDI child frame is swapped for the frame above
// it.
CFrameWnd* CRuzaPrintPreviewView::TopFrame() const {
    CFrameWnd* frame = OwnerFrame();
    if (auto* child = DYNAMIC_DOWNCAST(CRuzaMDIChildWnd, frame))
        return child->GetTopLevelFrame();
    return frame;
}

// Asked again at each update, unlike the choice in OnCreate. If the ribbon is hidden later, the
// update falls through to the toolbar branch, which returns because no toolbar was created.
BOOL CRuzaPrintPreviewView::RibbonServes() const {
    return m_pWndRibbonBar != NULL && ::IsWindow(m_hRibbon) && m_pWndRibbonBar->FrameRibbonIsVisible();
}

int CRuzaPrintPreviewView::OnCreate(LPCREATESTRUCT lpcs) {
    if (CPreviewView::OnCreate(lpcs) == -1)
        return -1;
    CFrameWnd* top = TopFrame();
    CWnd* ribbon = top != NULL ? top->GetDlgItem((int)RuzaPreviewRibbonId) : NULL;
    m_pWndRibbonBar = dynamic_cast<CRuzaFrameRibbon*>(ribbon);
    // The handle is kept beside the pointer so that later checks can ask whether the window still
    // exists without touching the ribbon object.
    m_hRibbon = m_pWndRibbonBar != NULL ? m_pWndRibbonBar->FrameRibbonWnd()->GetSafeHwnd() : NULL;
    if (m_pWndRibbonBar != NULL && m_pWndRibbonBar->FrameRibbonIsVisible()) {
        m_pWndRibbonBar->FrameRibbonSetPrintPreviewMode(TRUE);
        m_bRibbonPreview = TRUE;
        return 0;
    }
    // A failure here or in the load below still returns 0, since -1 would cancel the whole preview
    // window.
    if (m_pToolBar == NULL || !m_wndToolBar.Create(m_pToolBar, RuzaPreviewToolBarStyle, AFX_IDW_TOOLBAR))
        return 0;
    const CRuzaSystemData& data = GetGlobalData();
    // At 8 bits per pixel, or in high contrast, 0 is passed in place of the second bitmap.
    const BOOL highColour = data.highColorImagesAllowed && data.bitsPerPixel >= 16 && !data.IsHighContrast();
    if (!m_wndToolBar.LoadToolBar(IDR_RUZA_PRINT_PREVIEW, 0, 0, TRUE, 0, 0,
                                  highColour ? IDB_RUZA_PRINT_PREVIEW24 : 0))
        return 0;
    m_wndToolBar.KeyPicturesOnTheirBack();
    m_wndToolBar.SetOwner(this);
    m_iPagesBtnIndex = m_wndToolBar.CommandToIndex(AFX_ID_PREVIEW_NUMPAGE, 0);
    if (CRuzaToolbarButton* toggle = m_wndToolBar.GetButton(m_iPagesBtnIndex))
        m_iOnePageImageIndex = toggle->GetImage();
    // The two-page button only lends its picture to the toggle: its image index is kept and the
    // button goes. Removing it shifts the buttons after it, so a toggle at 5 with the holder at 2
    // moves to 4.
    const int holder = m_wndToolBar.CommandToIndex(ID_RUZA_PREVIEW_TWOPAGES, 0);
    if (CRuzaToolbarButton* twoPages = m_wndToolBar.GetButton(holder)) {
        m_iTwoPageImageIndex = twoPages->GetImage();
        m_wndToolBar.RemoveButton(holder);
        if (m_iPagesBtnIndex > holder)
            --m_iPagesBtnIndex;
    }
    m_wndToolBar.SetButtonTextDisplay(m_wndToolBar.CommandToIndex(AFX_ID_PREVIEW_PRINT, 0), NULL, TRUE, TRUE);
    m_wndToolBar.SetButtonTextDisplay(m_wndToolBar.CommandToIndex(AFX_ID_PREVIEW_CLOSE, 0), NULL, TRUE, FALSE);
    if (CRuzaDockManager* manager = GetGlobalUtils().GetDockManager(OwnerFrame()))
        manager->AddControlBar(&m_wndToolBar, FALSE, FALSE, FALSE);
    RecalcToolBarLayout();
    return 0;
}

void CRuzaPrintPreviewView::OnSize(UINT nType, int cx, int cy) {
    CPreviewView::OnSize(nType, cx, cy);
    RecalcToolBarLayout();
}

void CRuzaPrintPreviewView::RecalcToolBarLayout() {
    CFrameWnd* frame = OwnerFrame();
    if (m_wndToolBar.GetSafeHwnd() == NULL || m_pToolBar == NULL || m_pToolBar->GetSafeHwnd() == NULL ||
        frame == NULL)
        return;
    CSize size = m_wndToolBar.CalcFixedLayout(TRUE, TRUE);
    CRect client;
    frame->GetClientRect(client);
    size.cx = client.Width();
    CRect bar;
    m_wndToolBar.GetWindowRect(bar);
    frame->ScreenToClient(bar);
    const UINT flags = SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW;
    m_pToolBar->SetWindowPos(NULL, bar.left, bar.top, size.cx, size.cy, flags);
    m_wndToolBar.SetWindowPos(NULL, 0, 0, size.cx, size.cy, flags);
    // The stock bar is a dialog bar and reports this default size to the frame, so the frame's
    // layout keeps the new height.
    m_pToolBar->m_sizeDefault.cy = size.cy;
    if (size == m_sizeLastToolbar)
        return;
    // Stored before the frame's layout runs, because that layout can resize the view and come back
    // here through OnSize; the nested call then finds the same size and stops.
    m_sizeLastToolbar = size;
    frame->RecalcLayout(TRUE);
    frame->UpdateWindow();
}

BOOL CRuzaPrintPreviewView::OnEraseBkgnd(CDC* pDC) {
    CRect client;
    GetClientRect(client);
    if (CRuzaVisualManager* manager = CRuzaVisualManager::GetInstance())
        if (manager->OnEraseWorkspaceArea(pDC, client, this))
            return TRUE;
    return CPreviewView::OnEraseBkgnd(pDC);
}

void CRuzaPrintPreviewView::OnDisplayPageNumber(UINT nPage, UINT nPagesDisplayed) {
    CFrameWnd* frame = OwnerFrame();
    if (frame == NULL || m_pPreviewInfo == NULL)
        return;
    CString format;
    // The description holds two formats split by a line break: the first for one page, the second
    // for a range. Page 3 with two pages shown fills the second with 3 and 4.
    if (!AfxExtractSubString(format, m_pPreviewInfo->m_strPageDesc, nPagesDisplayed == 1 ? 0 : 1) ||
        format.IsEmpty())
        return;
    CString text;
    if (nPagesDisplayed == 1)
        text.Format(format, nPage);
    else
        text.Format(format, nPage, nPage + nPagesDisplayed - 1);
    frame->SendMessage(WM_SETMESSAGESTRING, 0, (LPARAM)(LPCTSTR)text);
}

// The page-number toggle: the button of the ribbon's category while the
// ribbon serves the preview, else the toolbar's button.
void CRuzaPrintPreviewView::OnUpdatePreviewNumpage(CCmdUI* pCmdUI) {
    CPreviewView::OnUpdateNumPageChange(pCmdUI);
    const BOOL one = GetZoomedOutPages() == 1;
    if (RibbonServes()) {
        m_pWndRibbonBar->FrameRibbonUpdatePreviewNumPage(m_pNumPageButton, one);
        return;
    }
    if (m_wndToolBar.GetSafeHwnd() == NULL || m_iPagesBtnIndex < 0)
        return;
    if (CRuzaToolbarButton* toggle = m_wndToolBar.GetButton(m_iPagesBtnIndex)) {
        // The picture shows what a click leads to: two pages while one is displayed, and the
        // reverse.
        toggle->SetImage(one ? m_iTwoPageImageIndex : m_iOnePageImageIndex);
        m_wndToolBar.InvalidateRect(toggle->GetRect(), TRUE);
    }
}
