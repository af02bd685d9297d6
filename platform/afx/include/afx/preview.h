// Print preview: the view that shows another view's printed pages in its
// frame, the frame's saved state while the preview runs, and its start-up.
#pragma once

#include "afx/barkinds.h"
#include "afx/scrollview.h"

#include <vector>

// Commands of the preview (the dialog bar's buttons send them).
#define AFX_ID_PREVIEW_CLOSE 0xE300
#define AFX_ID_PREVIEW_NUMPAGE 0xE301
#define AFX_ID_PREVIEW_NEXT 0xE302
#define AFX_ID_PREVIEW_PREV 0xE303
#define AFX_ID_PREVIEW_PRINT 0xE304
#define AFX_ID_PREVIEW_ZOOMIN 0xE305
#define AFX_ID_PREVIEW_ZOOMOUT 0xE306
// Strings of the preview: the toggle's texts and the page description.
#define AFX_IDS_ONEPAGE 0xF041
#define AFX_IDS_TWOPAGE 0xF042
#define AFX_IDS_PREVIEWPAGEDESC 0xF044

// What the frame puts aside while it shows a preview, given back when the
// preview ends.
class CPrintPreviewState {
public:
    UINT nIDMainPane = AFX_IDW_PANE_FIRST;
    HWND hWndFocus = nullptr;
    HMENU hMenu = nullptr;
    std::vector<HWND> hiddenBars;  // platform bars the frame hid
    BOOL bActive = FALSE;          // set between entering and leaving
    BOOL bDeleteWithPreview = FALSE;  // the preview view deletes the state
};

class CPreviewView : public CScrollView {
    DECLARE_DYNCREATE(CPreviewView)
public:
    CPreviewView();
    ~CPreviewView() override;

    enum { ZOOM_OUT = 0, ZOOM_MIDDLE = 1, ZOOM_IN = 2 };

    // Shows page nPage first (kept inside the print info's page range).
    void SetCurrentPage(UINT nPage, BOOL bClearRatios = TRUE);
    // The page count shown while zoomed out: the current count then, the
    // remembered one while zoomed in.
    UINT GetZoomedOutPages() const { return m_nZoomState == ZOOM_OUT ? m_nPages : m_nZoomOutPages; }
    // Puts "Page n" or "Pages n-m" on the frame's message line.
    virtual void OnDisplayPageNumber(UINT nPage, UINT nPagesDisplayed);
    // Ends the preview: the frame leaves preview mode, the printing view
    // becomes active again and this view and the dialog bar go.
    virtual void ClosePreview();
    void OnDraw(CDC* pDC) override;
    void PostNcDestroy() override;

    CDialogBar* m_pToolBar = nullptr;    // the dialog bar made for the preview
    CView* m_pPrintView = nullptr;       // the view whose pages are shown
    CPrintPreviewState* m_pPreviewState = nullptr;
    CPrintInfo* m_pPreviewInfo = nullptr;  // owned
    CDC* m_pPreviewDC = nullptr;  // owned: the DC the printing view began printing on
    UINT m_nCurrentPage = 1;
    UINT m_nPages = 1;         // pages shown side by side (1 or 2)
    UINT m_nZoomOutPages = 1;  // the count to go back to when zooming out
    UINT m_nZoomState = ZOOM_OUT;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpcs);
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnPreviewClose();
    afx_msg void OnNextPage();
    afx_msg void OnPrevPage();
    afx_msg void OnNumPageChange();
    afx_msg void OnZoomIn();
    afx_msg void OnZoomOut();
    afx_msg void OnPreviewPrint();
    afx_msg void OnUpdateNumPageChange(CCmdUI* pCmdUI);
    afx_msg void OnUpdateNextPage(CCmdUI* pCmdUI);
    afx_msg void OnUpdatePrevPage(CCmdUI* pCmdUI);
    afx_msg void OnUpdateZoomIn(CCmdUI* pCmdUI);
    afx_msg void OnUpdateZoomOut(CCmdUI* pCmdUI);
    DECLARE_MESSAGE_MAP()

private:
    BOOL m_bClosing = FALSE;
};

// Starts a preview of pPrintView's pages in its frame: the frame enters
// preview mode (pState keeps what it puts aside and must live until the
// preview ends), an empty dialog bar with id AFX_IDW_PREVIEW_BAR is made at
// the frame's top (its height is m_sizeDefault; the preview view fills it)
// and a view of pPreviewViewClass (a CPreviewView) takes the main pane's
// place. FALSE, with the frame as before, when the view does not prepare its
// printing, a preview already runs on pState or a window cannot be made.
BOOL AfxDoPrintPreview(CView* pPrintView, CRuntimeClass* pPreviewViewClass, CPrintPreviewState* pState);
// The same with the dialog bar made from the dialog template nIDTemplate
// (its size the bar's default size; 0: the empty bar above). FALSE, with the
// frame as before, also when the template is missing.
BOOL AfxDoPrintPreview(UINT nIDTemplate, CView* pPrintView, CRuntimeClass* pPreviewViewClass,
                       CPrintPreviewState* pState);
