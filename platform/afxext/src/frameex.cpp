/*
 * Connects a frame's life to the application's saved state: LoadFrame restores it once the window
 * exists and OnClose stores it. Both do so only when the application object is a CWinAppEx. The
 * toolbar functions feed images and commands to the toolbar layer without needing a toolbar
 * window.
 */
#include "afxext/frameex.h"

#include "afxext/appex.h"

IMPLEMENT_DYNCREATE(CFrameWndEx, CRuzaFrameWnd)
IMPLEMENT_SERIAL(CMFCMenuBar, CRuzaMenuBar, VERSIONABLE_SCHEMA | 1)
IMPLEMENT_SERIAL(CMFCToolBar, CRuzaToolBar, VERSIONABLE_SCHEMA | 1)

BEGIN_MESSAGE_MAP(CFrameWndEx, CRuzaFrameWnd)
    ON_WM_CLOSE()
END_MESSAGE_MAP()

void CFrameWndEx::OnClose() {
    // Saved before the base class runs, since closing may destroy the window and with it the menu
    // bar to be saved.
    if (CWinAppEx* app = DYNAMIC_DOWNCAST(CWinAppEx, AfxGetApp()))
        app->SaveState(this);
    CRuzaFrameWnd::OnClose();
}

BOOL CFrameWndEx::LoadFrame(UINT nIDResource, DWORD dwDefaultStyle, CWnd* pParentWnd, CCreateContext* pContext) {
    if (!CRuzaFrameWnd::LoadFrame(nIDResource, dwDefaultStyle, pParentWnd, pContext))
        return FALSE;
    if (CWinAppEx* app = DYNAMIC_DOWNCAST(CWinAppEx, AfxGetApp()))
        app->LoadState(this);
    return TRUE;
}

CWnd* CFrameWndEx::GetControlBar(UINT nID) {
    if (CControlBar* bar = CFrameWnd::GetControlBar(nID))
        return bar;
    // The qualified calls search two separate sets of bars; the framework's own bars win when an
    // id is in both.
    if (CRuzaBaseControlBar* bar = CRuzaFrameWnd::GetControlBar(nID))
        return bar;
    // A bar of the layer not docked yet.
    return DYNAMIC_DOWNCAST(CRuzaBaseControlBar, GetDescendantWindow((int)nID, TRUE));
}

BOOL CMFCToolBar::AddToolBarForImageCollection(UINT toolbarId, UINT bitmapId, UINT coldId, UINT menuId,
                                               UINT disabledId, UINT menuDisabledId) {
    CMFCToolBar collector;
    // The order differs from this function's own: bitmapId, second there, goes last here.
    return collector.LoadToolBar(toolbarId, coldId, menuId, FALSE, disabledId, menuDisabledId, bitmapId);
}

void CMFCToolBar::SetBasicCommands(const CList<UINT, UINT>& commands) {
    for (POSITION pos = commands.GetHeadPosition(); pos != nullptr;)
        CRuzaToolBar::AddAlwaysShownCommand(commands.GetNext(pos));
}
