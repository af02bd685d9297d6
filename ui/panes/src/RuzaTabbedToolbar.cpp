#include "ui/panes/RuzaTabbedToolbar.h"

#include "afx/docview.h"
#include "ui/docking/RuzaMiniFrameWnd.h"
#include "ui/foundation/RuzaSystemData.h"
#include "ui/panes/RuzaTabWnd.h"

#include <vector>

IMPLEMENT_SERIAL(CRuzaTabbedToolbar, CRuzaToolBar, VERSIONABLE_SCHEMA | 2)

BEGIN_MESSAGE_MAP(CRuzaTabbedToolbar, CRuzaToolBar)
    ON_WM_CREATE()
    ON_WM_NCDESTROY()
    ON_REGISTERED_MESSAGE(RUZA_ONCHANGE_ACTIVE_TAB, &CRuzaTabbedToolbar::OnChangeActiveTab)
END_MESSAGE_MAP()

namespace {
constexpr DWORD kTabbedGripper = 0x00400000;        // CBRS_GRIPPER
constexpr DWORD kTabbedVerticalBits = 0x5500;       // CBRS_ALIGN_LEFT | _RIGHT, CBRS_BORDER_LEFT | _RIGHT
constexpr LONG kTabbedControlBarClass = 0x10;       // the control-bar window classes
constexpr UINT kTabbedTabWndId = 101;
}  // namespace

CRuzaTabbedToolbar::CRuzaTabbedToolbar() : m_pTabWnd(NULL) {
    m_cxLeftBorder = 0;
    m_cxRightBorder = 0;
    m_cyTopBorder = 0;
    m_cyBottomBorder = 0;
}

CRuzaTabbedToolbar::~CRuzaTabbedToolbar() {
    if (GetSafeHwnd() != NULL)
        DestroyWindow();
    delete m_pTabWnd;
    m_pTabWnd = NULL;
}

BOOL CRuzaTabbedToolbar::Create(CWnd* parent, DWORD style, UINT id, DWORD ctrlStyle) {
    if ((ctrlStyle & RUZA_BAR_CAN_FLOAT) != 0)
        style |= kTabbedGripper;
    style &= ~kTabbedVerticalBits;
    AfxEndDeferRegisterClass(kTabbedControlBarClass);
    const CString& className = GetGlobalData().RegisterWindowClass(_T("RuzaTabbedToolBar"));
    return CRuzaControlBar::Create(className, style, CRect(0, 0, 0, 0), parent, id, ctrlStyle, NULL);
}

int CRuzaTabbedToolbar::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    // Default processing only: the toolbar's own creation step does not run.
    if (Default() == -1)
        return -1;
    m_pTabWnd = new CRuzaTabWnd;
    const CRect rect(0, 0, lpCreateStruct->cx, lpCreateStruct->cy);
    if (!m_pTabWnd->Create(CRuzaTabWnd::STYLE_3D, rect, this, kTabbedTabWndId, CRuzaBaseTabWnd::LOCATION_TOP,
                           FALSE)) {
        delete m_pTabWnd;
        m_pTabWnd = NULL;
        return -1;
    }
    m_pTabWnd->SetAutoDestroyWindow(FALSE);
    m_pTabWnd->SetTabCloseButtonMode(0);
    m_pTabWnd->EnableWrapping(FALSE);
    m_pTabWnd->EnableTabSwap(FALSE);
    m_lstToolbars.AddTail(this);
    return 0;
}

BOOL CRuzaTabbedToolbar::DestroyWindow() {
    // Our own rule: the hosted toolbars are not the tab window's to destroy.
    // They would go with it as its children, so they move out first, hidden,
    // to the bar's own parent. (A window that is being destroyed has its
    // children marked already: moving them out in WM_DESTROY is too late.)
    // The tab window's children are walked by handle: a hosted toolbar
    // deleted meanwhile has left no window behind to reach.
    if (m_pTabWnd != NULL && m_pTabWnd->GetSafeHwnd() != NULL) {
        std::vector<HWND> hosted;
        for (HWND child = ::GetWindow(m_pTabWnd->GetSafeHwnd(), GW_CHILD); child != NULL;
             child = ::GetWindow(child, GW_HWNDNEXT))
            hosted.push_back(child);
        CWnd* keeper = GetParent();
        for (HWND child : hosted) {
            CWnd* wnd = CWnd::FromHandlePermanent(child);
            if (wnd == NULL || !wnd->IsKindOf(RUNTIME_CLASS(CRuzaControlBar)))
                continue;
            wnd->ShowWindow(SW_HIDE);
            wnd->SetParent(keeper);
        }
    }
    return CRuzaToolBar::DestroyWindow();
}

void CRuzaTabbedToolbar::OnNcDestroy() {
    CRuzaToolBar::OnNcDestroy();
    delete m_pTabWnd;
    m_pTabWnd = NULL;
}

LRESULT CRuzaTabbedToolbar::OnChangeActiveTab(WPARAM, LPARAM) { return 0; }

BOOL CRuzaTabbedToolbar::AddTab(CRuzaToolBar* bar, BOOL visible, BOOL setActive, BOOL detachable) {
    if (m_pTabWnd == NULL || m_pTabWnd->GetSafeHwnd() == NULL || bar == NULL || bar->GetSafeHwnd() == NULL)
        return FALSE;
    bar->SetParent(m_pTabWnd);
    bar->SetOwner(GetOwnerFrameWnd(this));
    bar->SetBarStyle(bar->GetBarStyle() & ~kTabbedGripper);
    CString label;
    bar->GetWindowText(label);
    m_pTabWnd->AddTab(bar, label, (UINT)-1, detachable);
    const int last = m_pTabWnd->GetTabsNum() - 1;
    if (setActive)
        m_pTabWnd->SetActiveTab(last);
    m_pTabWnd->ShowTab(last, visible, TRUE, FALSE);
    // Our own rule: only the active tab's toolbar shows.
    if (m_pTabWnd->GetActiveTab() != last)
        bar->ShowWindow(SW_HIDE);
    RecalcLayout();
    return TRUE;
}

void CRuzaTabbedToolbar::RecalcLayout() {
    if (m_pTabWnd != NULL && m_pTabWnd->GetSafeHwnd() != NULL && !m_bInRecalcLayout) {
        m_bInRecalcLayout = TRUE;
        const CSize largest = m_pTabWnd->GetMaxWindowSize();
        const int border = m_pTabWnd->GetTabBorderSize();
        CRect before;
        m_pTabWnd->GetWindowRect(&before);
        // The strip's height follows the visible tabs: lay out once first.
        m_pTabWnd->RecalcLayout();
        const int height = m_pTabWnd->GetTabsHeight() + largest.cy + 2 * border + 2;
        const int width = largest.cx + 2 * border;
        m_pTabWnd->SetWindowPos(NULL, 0, 0, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
        m_pTabWnd->RecalcLayout();
        StretchControlBar(width - before.Width(), FALSE);
        UpdateVirtualRect();
        if (IsFloating()) {
            if (CRuzaMiniFrameWnd* mini = CRuzaMiniFrameWnd::Of(GetParentMiniFrame(TRUE)))
                mini->SizeToContent();
        } else if (auto* frame = DYNAMIC_DOWNCAST(CFrameWnd, GetOwnerFrameWnd(this))) {
            frame->RecalcLayout(TRUE);
        }
        m_bInRecalcLayout = FALSE;
    }
    CRuzaToolBar::RecalcLayout();
}

CSize CRuzaTabbedToolbar::CalcFixedLayout(BOOL, BOOL) {
    if (m_pTabWnd == NULL || m_pTabWnd->GetSafeHwnd() == NULL)
        return CSize(0, 0);
    CRect window;
    m_pTabWnd->GetWindowRect(&window);
    CRect inside(0, 0, 0, 0);
    CalcInsideRect(inside, TRUE);
    return CSize(window.Width() - inside.Width(), window.Height() - inside.Height());
}
