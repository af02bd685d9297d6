#include "ui/docking/RuzaMiniFrameWnd.h"

#include "ui/foundation/RuzaSystemData.h"
#include "ui/toolbars/RuzaToolBar.h"
#include "ui/visualmanager/RuzaVisualManager.h"

IMPLEMENT_SERIAL(CRuzaMiniFrameWnd, CWnd, VERSIONABLE_SCHEMA | 2)

BEGIN_MESSAGE_MAP(CRuzaMiniFrameWnd, CWnd)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_NCCALCSIZE()
END_MESSAGE_MAP()

CList<HWND, HWND> CRuzaMiniFrameWnd::m_lstFrames;

namespace {
// The frame's border around a toolbar and around other bars.
constexpr int kMiniFrameToolbarBorder = 3;
constexpr int kMiniFrameBarBorder = 4;
// The minimum size is the caption height plus this, both ways.
constexpr int kMiniFrameMinExtra = 15;
}  // namespace

CRuzaMiniFrameWnd::CRuzaMiniFrameWnd()
    : m_pDockManager(NULL),
      m_hWndOwner(NULL),
      m_nMode(0),
      m_pHostedBar(NULL),
      m_nCaptionHeight(0),
      m_sizeMinSize(0, 0),
      m_bIsToolbar(TRUE) {
    CalcCaptionHeight();
}

CRuzaMiniFrameWnd::~CRuzaMiniFrameWnd() = default;

int CRuzaMiniFrameWnd::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    if (CWnd::OnCreate(lpCreateStruct) == -1) {
        return -1;
    }
    m_lstFrames.AddTail(m_hWnd);
    return 0;
}

void CRuzaMiniFrameWnd::OnDestroy() {
    if (POSITION pos = m_lstFrames.Find(m_hWnd)) {
        m_lstFrames.RemoveAt(pos);
    }
    CWnd::OnDestroy();
}

void CRuzaMiniFrameWnd::OnNcCalcSize(BOOL calcValidRects, NCCALCSIZE_PARAMS* params) {
    CRect border;
    GetBorderSize(border);
    RECT& client = params->rgrc[0];
    client.left += border.left;
    client.top += border.top + GetCaptionHeight();
    client.right -= border.right;
    client.bottom -= border.bottom;
    CWnd::OnNcCalcSize(calcValidRects, params);
}

int CRuzaMiniFrameWnd::GetControlBarCount() const {
    return m_pHostedBar != NULL ? 1 : 0;
}

int CRuzaMiniFrameWnd::GetVisibleBarCount() const {
    return m_pHostedBar != NULL && m_pHostedBar->GetSafeHwnd() != NULL &&
                   (m_pHostedBar->GetStyle() & WS_VISIBLE) != 0
               ? 1
               : 0;
}

CRuzaBaseControlBar* CRuzaMiniFrameWnd::GetFirstVisibleBar() const {
    return GetVisibleBarCount() == 1 ? m_pHostedBar : NULL;
}

void CRuzaMiniFrameWnd::GetBorderSize(CRect& rect) const {
    CRuzaBaseControlBar* bar = GetControlBar();
    const BOOL toolbar = bar != NULL ? bar->IsKindOf(RUNTIME_CLASS(CRuzaToolBar)) : m_bIsToolbar;
    const int border = toolbar ? kMiniFrameToolbarBorder : kMiniFrameBarBorder;
    rect.SetRect(border, border, border, border);
}

void CRuzaMiniFrameWnd::GetCaptionRect(CRect& rect) const {
    CRect border;
    GetBorderSize(border);
    CRect window;
    GetWindowRect(window);
    rect.SetRect(border.left, border.top, window.Width() - border.right, border.top + GetCaptionHeight());
}

void CRuzaMiniFrameWnd::CalcCaptionHeight() {
    CRuzaVisualManager* look = CRuzaVisualManager::GetInstance();
    m_nCaptionHeight = look->IsLargeCaptionFont() ? GetGlobalData().textHeightLarge
                                                  : ::GetSystemMetrics(SM_CYSMCAPTION);
    m_nCaptionHeight += look->GetCaptionButtonExtraSize().cy;
    m_sizeMinSize = CSize(m_nCaptionHeight + kMiniFrameMinExtra, m_nCaptionHeight + kMiniFrameMinExtra);
}

BOOL CRuzaMiniFrameWnd::CanBeTabbed() const {
    CRuzaBaseControlBar* bar = GetControlBar();
    return bar != NULL && bar->CanBeAttached();
}

void CRuzaMiniFrameWnd::RedrawAll() {
    for (POSITION pos = m_lstFrames.GetHeadPosition(); pos != NULL;) {
        HWND hwnd = m_lstFrames.GetNext(pos);
        if (CWnd* frame = CWnd::FromHandlePermanent(hwnd)) {
            frame->RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
        }
    }
}

void CRuzaMiniFrameWnd::AdjustLayout() {
    if (m_pHostedBar == NULL || m_pHostedBar->GetSafeHwnd() == NULL || m_hWnd == NULL)
        return;
    CRect client;
    GetClientRect(client);
    m_pHostedBar->SetWindowPos(NULL, client.left, client.top, client.Width(), client.Height(),
                               SWP_NOZORDER | SWP_NOACTIVATE);
}
