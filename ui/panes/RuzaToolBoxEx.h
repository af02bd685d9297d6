// A toolbox laid out as a tasks pane: every page is a group whose first
// task holds the page window, so all pages show one under the other.
#pragma once

#include "ui/panes/RuzaTasksPane.h"

class CRuzaToolBoxPage;

class CRuzaToolBoxEx : public CRuzaTasksPane {
    DECLARE_DYNCREATE(CRuzaToolBoxEx)
public:
    CRuzaToolBoxEx();
    ~CRuzaToolBoxEx() override = default;

    // ---- virtual operations in slot order
    // Posts the command like the toolbox does, then clears the selection
    // and the hot mark of every other page.
    virtual void OnClickTool(int page, int tool);
    virtual BOOL OnShowToolboxMenu(CPoint screen, CRuzaToolBoxPage* page, int tool) { return FALSE; }

    int GetDockingMode() const override { return CRuzaControlBar::GetDockingMode(); }
    void AdjustLayout() override;
    // Accessibility: child k is the client object of page k - 1.
    HRESULT get_accChildCount(long* pcountChildren) override;
    HRESULT get_accChild(VARIANT varChild, IDispatch** ppdispChild) override;
    HRESULT accHitTest(long xLeft, long yTop, VARIANT* pvarChild) override;
    BOOL IsToolBox() const override { return TRUE; }
    void OnFillBackground(CDC* pDC, CRect rectFill) override;
    void OnSetTaskWindowOffset(HWND window, int hiddenTop) override;

    // ---- pages
    // A group named name holding a new page as its one window task. The
    // page, NULL on failure (the pane must have its window).
    CRuzaToolBoxPage* AddToolsPage(LPCTSTR name, int mode = 0, HBITMAP images = NULL, CSize imageSize = CSize(16, 16));
    int GetPageCount() const { return GetGroupCount(); }
    CRuzaToolBoxPage* GetPage(int index) const;
    int GetPageNumber(CRuzaToolBoxPage* page) const;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpcs);
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnContextMenu(CWnd* wnd, CPoint point);
    DECLARE_MESSAGE_MAP()
};
