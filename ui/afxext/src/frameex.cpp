/*
 * Extends the frame, menu bar and toolbar classes: it finds a bar by ID and registers toolbar
 * images and always-shown commands.
 */
#include "afxext/frameex.h"

IMPLEMENT_DYNCREATE(CFrameWndEx, CRuzaFrameWnd)
IMPLEMENT_SERIAL(CMFCMenuBar, CRuzaMenuBar, VERSIONABLE_SCHEMA | 1)
IMPLEMENT_SERIAL(CMFCToolBar, CRuzaToolBar, VERSIONABLE_SCHEMA | 1)

BEGIN_MESSAGE_MAP(CFrameWndEx, CRuzaFrameWnd)
END_MESSAGE_MAP()

CWnd* CFrameWndEx::GetControlBar(UINT nID) {
    // MFC's own bars are searched first, so one of them wins over a layer bar with the same ID.
    if (CControlBar* bar = CFrameWnd::GetControlBar(nID))
        return bar;
    if (CRuzaBaseControlBar* bar = CRuzaFrameWnd::GetControlBar(nID))
        return bar;
    // A bar of the layer not docked yet.
    return DYNAMIC_DOWNCAST(CRuzaBaseControlBar, GetDescendantWindow((int)nID, TRUE));
}

BOOL CMFCToolBar::AddToolBarForImageCollection(UINT toolbarId, UINT bitmapId, UINT coldId, UINT menuId,
                                               UINT disabledId, UINT menuDisabledId) {
    CMFCToolBar collector;
    // The collector is destroyed on return, so only what the load leaves outside it lasts.
    return collector.LoadToolBar(toolbarId, coldId, menuId, FALSE, disabledId, menuDisabledId, bitmapId);
}

void CMFCToolBar::SetBasicCommands(const CList<UINT, UINT>& commands) {
    for (POSITION pos = commands.GetHeadPosition(); pos != nullptr;)
        CRuzaToolBar::AddAlwaysShownCommand(commands.GetNext(pos));
}
