// The layer's print preview: the platform's preview view with the layer's
// toolbar laid over the preview dialog bar, or the ribbon's print-preview
// mode when the top frame shows a ribbon bar.
#pragma once

#include "afx/preview.h"
#include "ui/frames/RuzaFrameRibbon.h"
#include "ui/toolbars/RuzaToolBar.h"

class CRuzaRibbonBar;
class CRuzaRibbonButton;

// The toolbar of the preview: never in the bars menu, no context menu, and
// out of its frame's dock manager when its window goes.
class CRuzaPrintPreviewToolBar : public CRuzaToolBar {
    DECLARE_DYNAMIC(CRuzaPrintPreviewToolBar)
public:
    CRuzaPrintPreviewToolBar() = default;
    ~CRuzaPrintPreviewToolBar() override = default;

    INT_PTR OnToolHitTest(CPoint point, tagTOOLINFOW* ti) const override;
    BOOL IsListedInBarsMenu() const override { return FALSE; }
    // The colour depth of the pictures the bar loaded.
    int GetImagesBitsPerPixel() const { return m_ImagesLocked.GetBitsPerPixel(); }
    // The pictures lie on the grey the load maps to the button face: that
    // face is their transparent colour, so that the bar's own back shows
    // round them.
    void KeyPicturesOnTheirBack();

protected:
    afx_msg void OnContextMenu(CWnd* wnd, CPoint point) {}
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()
};

class CRuzaPrintPreviewView : public CPreviewView {
    DECLARE_DYNCREATE(CRuzaPrintPreviewView)
public:
    CRuzaPrintPreviewView();
    ~CRuzaPrintPreviewView() override;

    void OnDisplayPageNumber(UINT nPage, UINT nPagesDisplayed) override;
    // Stretches the toolbar to the frame's width, lays the dialog bar under
    // it and re-lays out the frame when the toolbar's size changed.
    void RecalcToolBarLayout();

    CRuzaPrintPreviewToolBar& GetToolBar() { return m_wndToolBar; }
    CRuzaRibbonBar* GetRibbonBar() const {
        return m_pWndRibbonBar != NULL ? m_pWndRibbonBar->FrameRibbonBar() : NULL;
    }
    int GetToggleIndex() const { return m_iPagesBtnIndex; }
    int GetToggleImage() const { return m_iOnePageImageIndex; }
    int GetAlternateToggleImage() const { return m_iTwoPageImageIndex; }

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpcs);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnUpdatePreviewNumpage(CCmdUI* pCmdUI);
    DECLARE_MESSAGE_MAP()

private:
    // The frame above the view and the frame holding its ribbon.
    CFrameWnd* OwnerFrame() const;
    CFrameWnd* TopFrame() const;
    BOOL RibbonServes() const;

    CRuzaPrintPreviewToolBar m_wndToolBar;
    int m_iOnePageImageIndex = -1;  // the toggle's own image, shown with two pages
    int m_iTwoPageImageIndex = -1;  // the holder button's image, shown with one page
    int m_iPagesBtnIndex = -1;
    CSize m_sizeLastToolbar = CSize(-1, -1);
    CRuzaFrameRibbon* m_pWndRibbonBar = NULL;
    HWND m_hRibbon = NULL;  // the ribbon's window, checked before each use
    CRuzaRibbonButton* m_pNumPageButton = NULL;
    BOOL m_bRibbonPreview = FALSE;  // the ribbon entered its preview mode for this view
};
