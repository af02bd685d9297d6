#include "afxext/frameex.h"

#include "afxext/appex.h"

IMPLEMENT_DYNCREATE(CFrameWndEx, CFrameWnd)
IMPLEMENT_DYNAMIC(CMFCStatusBar, CStatusBar)
IMPLEMENT_SERIAL(CMFCToolBar, CRuzaToolBar, VERSIONABLE_SCHEMA | 1)

BEGIN_MESSAGE_MAP(CFrameWndEx, CFrameWnd)
END_MESSAGE_MAP()

BOOL CFrameWndEx::LoadFrame(UINT nIDResource, DWORD dwDefaultStyle, CWnd* pParentWnd, CCreateContext* pContext) {
    if (!CFrameWnd::LoadFrame(nIDResource, dwDefaultStyle, pParentWnd, pContext))
        return FALSE;
    if (CWinAppEx* app = DYNAMIC_DOWNCAST(CWinAppEx, AfxGetApp()))
        app->LoadState(this);
    return TRUE;
}

BOOL CMFCMenuBar::Create(CFrameWnd* pParentWnd, DWORD, UINT) {
    if (pParentWnd == nullptr || pParentWnd->GetSafeHwnd() == nullptr || ::GetMenu(pParentWnd->GetSafeHwnd()) == nullptr)
        return FALSE;
    m_hWndFrame = pParentWnd->GetSafeHwnd();
    return TRUE;
}

HMENU CMFCMenuBar::GetHMenu() const {
    return m_hWndFrame != nullptr && ::IsWindow(m_hWndFrame) ? ::GetMenu(m_hWndFrame) : nullptr;
}

BOOL CMFCToolBar::AddToolBarForImageCollection(UINT toolbarId, UINT bitmapId, UINT coldId, UINT menuId,
                                               UINT disabledId, UINT menuDisabledId) {
    CMFCToolBar collector;
    return collector.LoadToolBar(toolbarId, coldId, menuId, FALSE, disabledId, menuDisabledId, bitmapId);
}
