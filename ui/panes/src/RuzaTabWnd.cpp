#include "ui/panes/RuzaTabWnd.h"

#include "afx/app.h"
#include "ui/foundation/RuzaSystemData.h"

IMPLEMENT_DYNCREATE(CRuzaTabWnd, CRuzaBaseTabWnd)

BEGIN_MESSAGE_MAP(CRuzaTabWnd, CRuzaBaseTabWnd)
    ON_WM_SIZE()
END_MESSAGE_MAP()

namespace {
// Room above and below a label in the tab strip.
constexpr int kTabLabelMargin = 6;
}  // namespace

CRuzaTabWnd::CRuzaTabWnd()
    : m_nTabsHeight(0), m_style(Style::Style3D), m_bActiveTabCloseButton(FALSE), m_bHideSingleTab(FALSE) {
}

BOOL CRuzaTabWnd::Create(Style style, const RECT& rect, CWnd* parent, UINT id, Location location, BOOL closeButton) {
    m_style = style;
    m_location = location;
    m_bActiveTabCloseButton = closeButton;
    static const LPCTSTR className = [] {
        WNDCLASS wc{};
        wc.lpfnWndProc = ::DefWindowProc;
        wc.hInstance = AfxGetInstanceHandle();
        wc.hCursor = ::LoadCursor(NULL, IDC_ARROW);
        wc.lpszClassName = _T("RuzaTabWnd");
        AfxRegisterClass(&wc);
        return _T("RuzaTabWnd");
    }();
    return CWnd::Create(className, _T(""), WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS, rect, parent,
                        id);
}

BOOL CRuzaTabWnd::SetActiveTab(int tab) {
    if (!IsTabVisible(tab))
        return FALSE;
    const BOOL changed = m_iActiveTab != tab;
    m_iActiveTab = tab;
    for (int index = 0; index < m_iTabsNum; ++index) {
        CWnd* wnd = GetTabWnd(index);
        if (wnd != NULL && wnd->GetSafeHwnd() != NULL)
            wnd->ShowWindow(index == tab ? SW_SHOWNOACTIVATE : SW_HIDE);
    }
    RecalcLayout();
    CWnd* parent = GetParent();
    if (changed && parent != NULL)
        parent->SendMessage(RUZA_ONCHANGE_ACTIVE_TAB, (WPARAM)tab, (LPARAM)this);
    return TRUE;
}

void CRuzaTabWnd::RecalcLayout() {
    if (GetSafeHwnd() == NULL)
        return;
    CRect client;
    GetClientRect(&client);
    const BOOL strip = GetVisibleTabsNum() > (m_bHideSingleTab ? 1 : 0);
    m_nTabsHeight = strip ? GetGlobalData().textHeight + kTabLabelMargin : 0;
    m_rectWndArea = client;
    if (m_location == LOCATION_TOP)
        m_rectWndArea.top += m_nTabsHeight;
    else
        m_rectWndArea.bottom -= m_nTabsHeight;
    if (m_nTabsHeight > 0)
        m_rectWndArea.DeflateRect(m_nTabBorderSize, m_nTabBorderSize);
    for (int index = 0; index < m_iTabsNum; ++index) {
        CWnd* wnd = GetTabWnd(index);
        if (wnd != NULL && wnd->GetSafeHwnd() != NULL)
            wnd->SetWindowPos(NULL, m_rectWndArea.left, m_rectWndArea.top, m_rectWndArea.Width(),
                              m_rectWndArea.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
    }
    Invalidate();
}

void CRuzaTabWnd::OnSize(UINT type, int cx, int cy) {
    CRuzaBaseTabWnd::OnSize(type, cx, cy);
    RecalcLayout();
}

BOOL CRuzaTabWnd::IsFlatTab() const {
    return m_style == Style::Flat || m_style == Style::ScrolledFlat;
}

int CRuzaTabWnd::GetFirstOrderedTab() const {
    for (int i = 0; i < m_iTabsNum; ++i) {
        if (IsFirstTab(i)) {
            return i;
        }
    }
    return -1;
}
