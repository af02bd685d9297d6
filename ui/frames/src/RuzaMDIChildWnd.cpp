#include "ui/frames/RuzaMDIChildWnd.h"

#include "afx/app.h"
#include "ui/foundation/RuzaWindowGuard.h"
#include "ui/frames/RuzaMDIFrameWnd.h"
#include "ui/frames/RuzaMainClientAreaWnd.h"
#include "ui/toolbars/RuzaBarGlobals.h"

IMPLEMENT_DYNCREATE(CRuzaMDIChildWnd, CMDIChildWnd)

CRuzaMDIChildWnd::CRuzaMDIChildWnd() {
    m_dockManager.m_pParentWnd = this;
}

BEGIN_MESSAGE_MAP(CRuzaMDIChildWnd, CMDIChildWnd)
    ON_REGISTERED_MESSAGE(VERUDAVODU_POPUPMENU, &CRuzaMDIChildWnd::OnToolbarContextMenu)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_STYLECHANGED()
    ON_MESSAGE(WM_MDIACTIVATE, &CRuzaMDIChildWnd::OnMDIActivateMsg)
    ON_MESSAGE(WM_SETTEXT, &CRuzaMDIChildWnd::OnSetTextMsg)
    ON_MESSAGE(WM_SETICON, &CRuzaMDIChildWnd::OnSetIconMsg)
END_MESSAGE_MAP()

CString CRuzaMDIChildWnd::GetFrameText() const {
    CString text;
    if (GetSafeHwnd() != NULL) GetWindowText(text);
    return text;
}

HICON CRuzaMDIChildWnd::GetFrameIcon() const {
    if (GetSafeHwnd() == NULL) return NULL;
    HICON icon = (HICON)::SendMessage(m_hWnd, WM_GETICON, ICON_SMALL, 0);
    if (icon == NULL) icon = (HICON)::GetClassLongPtr(m_hWnd, GCLP_HICONSM);
    return icon;
}

LPCTSTR CRuzaMDIChildWnd::GetDocumentName(CObject**) {
    CDocument* document = GetActiveDocument();
    if (document == NULL) return NULL;
    return document->GetPathName();
}

CRuzaMainClientAreaWnd* CRuzaMDIChildWnd::ClientArea() const {
    if (GetSafeHwnd() == NULL) return NULL;
    return DYNAMIC_DOWNCAST(CRuzaMainClientAreaWnd, CWnd::FromHandlePermanent(::GetParent(m_hWnd)));
}

int CRuzaMDIChildWnd::OnCreate(LPCREATESTRUCT lpcs) {
    m_pMDIFrame = DYNAMIC_DOWNCAST(CRuzaMDIFrameWnd, GetMDIFrame());
    if (CMDIChildWnd::OnCreate(lpcs) == -1) return -1;
    return 0;
}

void CRuzaMDIChildWnd::OnDestroy() {
    // Collected first: a window destroyed may take others with it.
    CArray<HWND, HWND> children;
    for (HWND child = ::GetWindow(m_hWnd, GW_CHILD); child != NULL; child = ::GetWindow(child, GW_HWNDNEXT))
        children.Add(child);
    for (int i = 0; i < children.GetSize(); ++i)
        if (::IsWindow(children[i]) && ::GetParent(children[i]) == m_hWnd) ::DestroyWindow(children[i]);
    m_pRelatedTabGroup = NULL;
    CMDIChildWnd::OnDestroy();
}

// One guard for every child (as the client area's activation chain may
// activate another child inside this one's activation).
static BOOL s_bRuzaMDIChildInActivate = FALSE;

LRESULT CRuzaMDIChildWnd::OnMDIActivateMsg(WPARAM wParam, LPARAM lParam) {
    const BOOL activate = (HWND)lParam == m_hWnd;
    m_dockManager.OnActivateFrame(activate);
    if (s_bRuzaMDIChildInActivate) return 0;
    s_bRuzaMDIChildInActivate = TRUE;
    const CRuzaWindowGuard guard(this);
    const HWND hwnd = m_hWnd;
    HandleMDIActivate(wParam, lParam);
    if (guard.IsAlive() && activate) {
        if (CRuzaMainClientAreaWnd* client = ClientArea()) client->SetActiveTab(hwnd);
    }
    s_bRuzaMDIChildInActivate = FALSE;
    return 0;
}

LRESULT CRuzaMDIChildWnd::OnSetTextMsg(WPARAM, LPARAM) {
    const LRESULT result = Default();
    if (CRuzaMainClientAreaWnd* client = ClientArea()) client->UpdateTabs(TRUE);
    return result;
}

LRESULT CRuzaMDIChildWnd::OnSetIconMsg(WPARAM, LPARAM) {
    const LRESULT result = Default();
    if (CRuzaMainClientAreaWnd* client = ClientArea()) client->UpdateTabs(FALSE);
    return result;
}

void CRuzaMDIChildWnd::CoverClient() {
    CWnd* client = GetParent();
    if (client == NULL) return;
    CRect area;
    client->GetClientRect(area);
    if (area.IsRectEmpty()) return;
    // The client rectangle grown by the child's own non-client borders.
    CRect window, inner;
    GetWindowRect(window);
    GetClientRect(inner);
    ClientToScreen(inner);
    area.left -= inner.left - window.left;
    area.top -= inner.top - window.top;
    area.right += window.right - inner.right;
    area.bottom += window.bottom - inner.bottom;
    SetWindowPos(NULL, area.left, area.top, area.Width(), area.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
}

void CRuzaMDIChildWnd::OnStyleChanged(int nStyleType, LPSTYLESTRUCT lpStyleStruct) {
    Default();
    if (nStyleType != GWL_STYLE || lpStyleStruct == NULL) return;
    const DWORD changed = lpStyleStruct->styleOld ^ lpStyleStruct->styleNew;
    if ((changed & WS_SYSMENU) == 0) return;
    CRuzaMainClientAreaWnd* client = ClientArea();
    const BOOL groups = client != NULL && client->IsTabbedGroupsMode();
    if ((lpStyleStruct->styleNew & WS_SYSMENU) == 0) {
        if ((lpStyleStruct->styleOld & (WS_MAXIMIZE | WS_MINIMIZE)) == 0) {
            GetWindowRect(m_rectNormal);
            GetParent()->ScreenToClient(m_rectNormal);
        }
        if (CWnd* parent = GetParent()) parent->ModifyStyleEx(WS_EX_CLIENTEDGE, 0, SWP_FRAMECHANGED);
        if (!groups) CoverClient();
        return;
    }
    if (groups) return;
    if (CWnd* parent = GetParent()) parent->ModifyStyleEx(0, WS_EX_CLIENTEDGE, SWP_FRAMECHANGED);
    if (!IsZoomed()) {
        ::SetWindowRgn(m_hWnd, NULL, TRUE);
        if (!m_rectNormal.IsRectNull())
            SetWindowPos(NULL, m_rectNormal.left, m_rectNormal.top, m_rectNormal.Width(), m_rectNormal.Height(),
                         SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

BOOL CRuzaMDIChildWnd::PreTranslateMessage(MSG* pMsg) {
    if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_ESCAPE && m_pRelatedTabGroup != NULL &&
        CRuzaWindowGuard::HasLiveWindow(m_pRelatedTabGroup) && ::GetCapture() == m_pRelatedTabGroup->GetSafeHwnd()) {
        m_pRelatedTabGroup->PostMessage(WM_CANCELMODE);
        return TRUE;
    }
    return CMDIChildWnd::PreTranslateMessage(pMsg);
}
