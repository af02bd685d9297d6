// The wizard's one top-level window: menu, status bar, the application's
// look, help, the product's page and the guard against closing during a run.
#pragma once

#include "afxext/afxext.h"

class CMainFrame : public CFrameWndEx {
    DECLARE_DYNCREATE(CMainFrame)
public:
    CMainFrame();

    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    // A frame created maximized is shown maximized when it first shows.
    void ActivateFrame(int nCmdShow = -1) override;
    // The help file in the program's start folder; both arguments are
    // ignored. A help call that fails says why in a message.
    void WinHelp(DWORD_PTR dwData, UINT nCmd = 0x0001) override;

    // The visual manager a look id installs (an unknown id: the 2007 one).
    static CRuntimeClass* LookManagerClass(UINT nLook);
    // Whether the look's menu item can be chosen (its look exists).
    static BOOL IsLookAvailable(UINT nLook);

    static constexpr LPCTSTR kLookEntry = _T("ApplicationLook");
    static constexpr UINT kDefaultLook = 215;
    static constexpr LPCTSTR kHelpFileName = _T("Taviro for PDF Repair.chm");
    // The smallest view that keeps every control usable: the banner's left
    // part (303 pixels) beside the logo, the instruction text beside Back and
    // Repair, and rows of the file list between the buttons and the footer.
    static constexpr int kMinViewWidth = 640;
    static constexpr int kMinViewHeight = 400;
    // The ids of the user's own toolbars.
    static constexpr UINT kFirstUserToolbar = 59432;
    static constexpr UINT kLastUserToolbar = 59441;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnApplicationLook(UINT id);
    afx_msg void OnUpdateApplicationLook(CCmdUI* pCmdUI);
    afx_msg LRESULT OnHelp(WPARAM wParam, LPARAM lParam);
    afx_msg void OnSoftwareHelp();
    afx_msg void OnClose();
    afx_msg void OnVisitHomepage();
    afx_msg void OnGetMinMaxInfo(MINMAXINFO* lpMMI);
    // Customize... (from the bars menu of a right click on a bar): the
    // customize sheet over the frame.
    afx_msg void OnViewCustomize();
    DECLARE_MESSAGE_MAP()

private:
    CMFCMenuBar m_menuBar;
    CMFCStatusBar m_statusBar;
    CMFCToolBarImages m_userImages;
};
