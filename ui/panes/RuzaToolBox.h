// A docking bar whose pages of tools show one at a time: it holds an
// outlook-style bar whose tabs are the pages, with the outlook window's up
// and down scroll buttons moving the shown page by rows.
#pragma once

#include "ui/docking/RuzaDockingControlBar.h"
#include "ui/panes/RuzaOutlookBar.h"

class CRuzaToolBoxPage;

// The embedded bar: tab changes and scroll buttons go to the toolbox that
// is its parent.
class CRuzaToolBoxBar : public CRuzaOutlookBar {
public:
    CRuzaToolBoxBar() = default;
    ~CRuzaToolBoxBar() override = default;

    void OnActivateTab(int index) override;
    void OnScroll(BOOL down) override;

protected:
    afx_msg void OnContextMenu(CWnd* wnd, CPoint point);
    DECLARE_MESSAGE_MAP()
};

class CRuzaToolBox : public CRuzaDockingControlBar {
    DECLARE_DYNCREATE(CRuzaToolBox)
public:
    CRuzaToolBox() = default;
    ~CRuzaToolBox() override = default;

    // ---- virtual operations in slot order
    // Posts WM_COMMAND (the toolbox's id, its handle) to the owner, else
    // the parent; FALSE without either.
    virtual BOOL OnClickTool(int page, int tool);
    // Scroll buttons for the shown page; the argument is not read.
    virtual void OnActivatePage(int page);
    // FALSE: no menu of its own (the docking bar's menu shows instead).
    virtual BOOL OnShowToolboxMenu(CPoint screen, CRuzaToolBoxPage* page, int tool) { return FALSE; }
    // The shown page moves one row down or up.
    virtual void OnScroll(BOOL down);

    void AdjustLayout() override;
    // Accessibility: child k is the client object of page k - 1.
    HRESULT get_accChildCount(long* pcountChildren) override;
    HRESULT get_accChild(VARIANT varChild, IDispatch** ppdispChild) override;
    HRESULT accHitTest(long xLeft, long yTop, VARIANT* pvarChild) override;

    // ---- pages
    // Makes a page of the given mode and image strip (a bitmap of images of
    // size; NULL for none) as the last tab. The page, NULL on failure.
    CRuzaToolBoxPage* AddToolsPage(LPCTSTR name, int mode = 0, HBITMAP images = NULL, CSize imageSize = CSize(16, 16));
    int GetActivePage() const;
    int GetPageNumber(CRuzaToolBoxPage* page) const;
    CRuzaToolBoxPage* GetPage(int tab) const;
    int GetPageCount() const;
    // The selected tool of the shown page; -1 for none.
    int GetLastClickedTool(int& page) const;
    CRuzaToolBoxBar& GetToolBoxBar() { return m_wndOutlook; }
    const CRuzaToolBoxBar& GetToolBoxBar() const { return m_wndOutlook; }

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpcs);
    afx_msg void OnSize(UINT type, int cx, int cy);
    DECLARE_MESSAGE_MAP()

private:
    CRuzaToolBoxBar m_wndOutlook;
};
