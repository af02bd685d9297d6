#include "ui/frames/RuzaPropertySheet.h"

#include "ui/controls/RuzaButton.h"
#include "ui/controls/RuzaPropertyPage.h"
#include "ui/foundation/RuzaSystemData.h"
#include "ui/foundation/RuzaToolBarImages.h"
#include "ui/frames/RuzaControlsLayout.h"
#include "ui/frames/RuzaShadowManager.h"
#include "ui/visualmanager/RuzaVisualManager.h"
#include "user/user.h"

IMPLEMENT_DYNAMIC(CRuzaPropertySheet, CPropertySheet)

namespace {

// Posted to the sheet: repaint the wizard buttons after the current message.
constexpr UINT kMsgRefreshWizardButtons = WM_USER + 1002;
// The wizard's separator line.
constexpr int kWizardSeparatorId = 0x3026;

BOOL IsSideLook(int look) {
    return look == CRuzaPropertySheet::PropSheetLook_OutlookBar || look == CRuzaPropertySheet::PropSheetLook_Tree ||
           look == CRuzaPropertySheet::PropSheetLook_List;
}

}  // namespace

CRuzaPropertySheet::CRuzaPropertySheet(LPCTSTR caption, CWnd* parent, UINT firstPage)
    : CPropertySheet(caption, parent, firstPage),
      m_look(PropSheetLook_Tabs),
      m_nNavigationWidth(100),
      m_nPageHeaderHeight(0),
      m_nHeaderHeight(0),
      m_bDrawPageHeaderInHeader(FALSE),
      m_bWasMaximized(FALSE),
      m_bGlassAllowed(TRUE),
      m_bIsInitialized(FALSE),
      m_sizeLastClient(0, 0),
      m_sizeInitialClient(0, 0),
      m_Impl(*this) {
}

BEGIN_MESSAGE_MAP(CRuzaPropertySheet, CPropertySheet)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_SIZE()
    ON_WM_SHOWWINDOW()
    ON_WM_GETMINMAXINFO()
    ON_WM_NCHITTEST()
    ON_WM_NCCALCSIZE()
    ON_WM_NCPAINT()
    ON_WM_WINDOWPOSCHANGED()
    ON_WM_LBUTTONDOWN()
    ON_MESSAGE(WM_USER + 1002, &CRuzaPropertySheet::OnRefreshWizardButtons)
    ON_REGISTERED_MESSAGE(RUZA_CHANGEVISUALMANAGER, &CRuzaPropertySheet::OnChangeVisualManager)
END_MESSAGE_MAP()

// ------------------------------------------------------------ configuration

void CRuzaPropertySheet::SetLook(int look, int navigationWidth, BOOL glassAllowed) {
    m_look = look;
    m_nNavigationWidth = navigationWidth;
    m_bGlassAllowed = glassAllowed;
    if (look == PropSheetLook_Wizard || look == PropSheetLook_AeroWizard) m_psh.dwFlags |= PSH_WIZARD;
    if (look != PropSheetLook_Tabs) EnableStackedTabs(FALSE);
}

void CRuzaPropertySheet::AddPage(CPropertyPage* page) {
    CPropertySheet::AddPage(page);
    if (auto* ruzaPage = DYNAMIC_DOWNCAST(CRuzaPropertyPage, page))
        ruzaPage->EnableVisualManagerStyle(m_Impl.IsVisualManagerStyle(), NULL);
}

void CRuzaPropertySheet::EnableVisualManagerStyle(BOOL enable, BOOL ncArea) {
    if (enable) EnableStackedTabs(FALSE);
    m_Impl.EnableVisualManagerStyle(enable, enable && ncArea, NULL);
    for (int i = 0; i < GetPageCount(); ++i)
        if (auto* page = DYNAMIC_DOWNCAST(CRuzaPropertyPage, GetPage(i))) page->EnableVisualManagerStyle(enable, NULL);
}

void CRuzaPropertySheet::SetActiveMenu(CRuzaPopupMenu* menu) { m_Impl.SetActiveMenu(menu); }

int CRuzaPropertySheet::GetNavigationWidth() const { return IsSideLook(m_look) ? m_nNavigationWidth : 0; }

BOOL CRuzaPropertySheet::SetWindowPlacementEx(WINDOWPLACEMENT& placement) {
    return m_Impl.SetWindowPlacement(placement);
}

// ------------------------------------------------------------ initialisation

BOOL CRuzaPropertySheet::OnInitDialog() {
    if (AfxGetMainWnd() == this) {
        GetGlobalData().isRTL = GetExStyle() & WS_EX_LAYOUTRTL;
        CRuzaToolBarImages::SetRightToLeft(GetGlobalData().isRTL != 0);
    }
    const BOOL result = CPropertySheet::OnInitDialog();
    const DWORD style = GetStyle();
    m_Impl.SetBorderAndCaption((style & WS_BORDER) != 0, (style & WS_CAPTION) != 0);

    if (m_Impl.IsVisualManagerStyle()) {
        if (m_psh.dwFlags & PSH_WIZARD97) m_Impl.ExcludedClassNames().AddTail(_T("Static"));
        m_Impl.EnableVisualManagerStyle(TRUE, m_Impl.IsVisualManagerNCArea(), NULL);
    }
    if (m_look != PropSheetLook_AeroWizard) m_bDrawPageHeaderInHeader = FALSE;
    if (m_nPageHeaderHeight == 0 && (m_psh.dwFlags & PSH_WIZARD) && !(m_psh.dwFlags & PSH_WIZARD97) &&
        m_Impl.IsVisualManagerStyle())
        m_nPageHeaderHeight = 1;

    CRect client;
    GetClientRect(client);
    m_sizeLastClient = m_sizeInitialClient = client.Size();
    if (CRuzaControlsLayout* layout = m_Impl.GetLayout()) {
        CRect window;
        GetWindowRect(window);
        m_Impl.SetMinTrackSize(window.Size());
        layout->SetMinSize(client.Size());
    }
    m_bIsInitialized = TRUE;
    return result;
}

BOOL CRuzaPropertySheet::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (m_Impl.OnCommand(wParam, lParam)) return TRUE;
    return CPropertySheet::OnCommand(wParam, lParam);
}

BOOL CRuzaPropertySheet::PreTranslateMessage(MSG* msg) {
    if (m_Impl.PreTranslateMessage(msg)) return TRUE;
    return CPropertySheet::PreTranslateMessage(msg);
}

int CRuzaPropertySheet::OnCreate(LPCREATESTRUCT) {
    if (Default() == -1) return -1;
    return m_Impl.OnCreate();
}

void CRuzaPropertySheet::OnDestroy() {
    m_Impl.ClearOwnedWrappers();
    Default();
}

// ------------------------------------------------------------ pages

void CRuzaPropertySheet::OnActivatePage(CPropertyPage* page) {
    if (page == nullptr || page->GetSafeHwnd() == NULL) return;
    if (m_psh.dwFlags & PSH_WIZARD) {
        if (m_nPageHeaderHeight > 0 || m_nHeaderHeight > 0) {
            CRect rect;
            page->GetWindowRect(rect);
            ScreenToClient(rect);
            if (m_nHeaderHeight < 1) {
                rect.bottom += m_nPageHeaderHeight;
            } else {
                rect.OffsetRect(0, m_nHeaderHeight);
                rect.bottom += m_bDrawPageHeaderInHeader ? 0 : m_nPageHeaderHeight;
            }
            page->SetWindowPos(NULL, rect.left, rect.top, rect.Width(), rect.Height(),
                               SWP_NOZORDER | SWP_NOACTIVATE);
            if (HWND separator = ::GetDlgItem(GetSafeHwnd(), kWizardSeparatorId)) ::ShowWindow(separator, SW_HIDE);
        }
        RefreshWizardButtons();
        return;
    }
    if ((GetStyle() & WS_CHILD) && GetNavigationWidth() > 0) {
        CRect client;
        GetClientRect(client);
        client.OffsetRect(GetNavigationWidth(), 0);
        page->SetWindowPos(NULL, client.left, client.top, client.Width(), client.Height(),
                           SWP_NOZORDER | SWP_NOACTIVATE);
        m_bIsInitialized = TRUE;
    }
}

void CRuzaPropertySheet::DrawActivePageBackground(CDC* dc, CWnd* child) {
    if (dc == nullptr || child == nullptr || child->GetSafeHwnd() == NULL) return;
    auto* page = DYNAMIC_DOWNCAST(CRuzaPropertyPage, GetActivePage());
    if (page == nullptr || page->GetSafeHwnd() == NULL) return;
    CRuzaToolBarImages* image = page->GetBackgroundImage();
    CRect rect = page->GetBackgroundImageRect();
    if (image == nullptr || rect.IsRectEmpty()) return;
    ::MapWindowPoints(page->GetSafeHwnd(), child->GetSafeHwnd(), reinterpret_cast<POINT*>(&rect), 2);
    image->DrawAligned(dc, rect, 0, CRuzaToolBarImages::alignNear, CRuzaToolBarImages::alignNear, CRect(), 255);
}

void CRuzaPropertySheet::RefreshWizardButtons() {
    if (GetSafeHwnd() == NULL) return;
    if (m_Impl.IsVisualManagerStyle() || m_bDrawPageHeaderInHeader) PostMessage(kMsgRefreshWizardButtons, 0, 0);
}

LRESULT CRuzaPropertySheet::OnRefreshWizardButtons(WPARAM wParam, LPARAM) {
    if (wParam != 0) return 0;  // the drawn Back button only; not built yet
    static const int kButtons[] = {ID_APPLY_NOW, ID_WIZBACK, ID_WIZNEXT, ID_WIZFINISH, IDOK, IDCANCEL, IDHELP};
    for (int id : kButtons) {
        CWnd* wnd = CWnd::FromHandlePermanent(::GetDlgItem(GetSafeHwnd(), id));
        if (wnd == nullptr || !wnd->IsKindOf(RUNTIME_CLASS(CRuzaButton))) continue;
        wnd->ModifyStyle(BS_DEFPUSHBUTTON, BS_OWNERDRAW);
        wnd->RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    }
    if (m_bDrawPageHeaderInHeader) {
        CRect band;
        GetClientRect(band);
        band.bottom = band.top + m_nPageHeaderHeight;
        RedrawWindow(band, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ERASENOW | RDW_FRAME);
    } else {
        RedrawWindow(NULL, NULL, RDW_UPDATENOW | RDW_FRAME);
    }
    return 0;
}

// ------------------------------------------------------------ window

void CRuzaPropertySheet::OnSize(UINT type, int, int) {
    if (m_Impl.IsOwnerDrawCaption()) {
        WINDOWPOS pos{};
        CRect window;
        GetWindowRect(window);
        pos.hwnd = GetSafeHwnd();
        pos.cx = window.Width();
        pos.cy = window.Height();
        pos.flags = SWP_FRAMECHANGED;
        m_Impl.UpdateWindowRegion(&pos);
        m_Impl.UpdateCaptionButtons();
    }
    if (type == SIZE_MINIMIZED || type == SIZE_MAXIMIZED || m_bWasMaximized) {
        Default();
        m_bWasMaximized = type == SIZE_MAXIMIZED;
    }
    // The size grip and the layout object; the navigation, the standard
    // buttons and the page host follow with the sheet's own layout.
    m_Impl.AdjustControlsLayout();
    if (m_Impl.GetLayout() != nullptr && m_bIsInitialized) {
        CRect client;
        GetClientRect(client);
        m_sizeLastClient = client.Size();
    }
}

void CRuzaPropertySheet::OnShowWindow(BOOL, UINT) {
    m_Impl.LoadPlacement(NULL);
    Default();
}

void CRuzaPropertySheet::OnGetMinMaxInfo(MINMAXINFO* info) {
    m_Impl.OnGetMinMaxInfo(info);
    Default();
}

LRESULT CRuzaPropertySheet::OnNcHitTest(CPoint point) {
    const LRESULT hit = m_Impl.OnNcHitTest(point);
    return hit != 0 ? hit : Default();
}

void CRuzaPropertySheet::OnNcCalcSize(BOOL calcValidRects, NCCALCSIZE_PARAMS* params) {
    if (!m_Impl.OnNcCalcSize(calcValidRects, params)) Default();
}

void CRuzaPropertySheet::OnNcPaint() {
    if (!m_Impl.OnNcPaint()) Default();
}

void CRuzaPropertySheet::OnWindowPosChanged(WINDOWPOS* pos) {
    if (pos != nullptr && (pos->flags & SWP_FRAMECHANGED)) m_Impl.UpdateWindowRegion(pos);
    Default();
    if (CRuzaShadowManager* shadow = m_Impl.GetShadow()) shadow->UpdatePosition();
}

void CRuzaPropertySheet::OnLButtonDown(UINT, CPoint point) {
    if (m_nHeaderHeight > 0) {
        CRect band;
        GetClientRect(band);
        band.bottom = band.top + m_nHeaderHeight;
        if (band.PtInRect(point)) {
            CPoint screen = point;
            ClientToScreen(&screen);
            SendMessage(WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(screen.x, screen.y));
            return;
        }
    }
    m_Impl.OnLButtonDown(point);
    Default();
}

LRESULT CRuzaPropertySheet::OnChangeVisualManager(WPARAM, LPARAM) {
    m_Impl.OnChangeVisualManager();
    return 0;
}
