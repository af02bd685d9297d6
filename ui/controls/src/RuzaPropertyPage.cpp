/*
 * Fits an MFC property page into a custom sheet that supplies the look, the page header and the
 * kind of layout. Shared dialog behaviour is delegated to m_Impl, and this class ties it to window
 * messages and to the sheet found by GetParentSheet; without such a sheet the related steps are
 * skipped. OnCreate sets up the layout, OnInitDialog then applies styles and moves the controls
 * below the header, and OnSize keeps m_rectHeader current. OnEraseBkgnd has the sheet draw the
 * header into that rectangle.
 */
#include "ui/controls/RuzaPropertyPage.h"

#include "ui/foundation/RuzaMemDC.h"
#include "ui/foundation/RuzaSystemData.h"
#include "ui/foundation/RuzaToolBarImages.h"
#include "ui/controls/RuzaControlsLayout.h"
#include "ui/controls/RuzaPropertySheetSite.h"
#include "ui/foundation/RuzaVisualManager.h"
#include "user/user.h"

IMPLEMENT_DYNCREATE(CRuzaPropertyPage, CPropertyPage)

namespace {

// The page record size the platform page is given.
constexpr DWORD kPageRecordSize = 56;
// Posted to the page: repaint the header after a size change.
constexpr UINT kMsgRedrawHeader = WM_USER + 1003;

}  // namespace

CRuzaPropertyPage::CRuzaPropertyPage() : m_Impl(*this) {
    CommonInit();
}

CRuzaPropertyPage::CRuzaPropertyPage(UINT templateId, UINT captionId)
    : CPropertyPage(templateId, captionId, kPageRecordSize), m_Impl(*this) {
    CommonInit();
}

BOOL CRuzaPropertyPage::OnCommand(WPARAM wParam, LPARAM lParam) {
    // m_Impl sees the command first; a TRUE from it keeps the base class from handling the command
    // again.
    if (m_Impl.OnCommand(wParam, lParam)) return TRUE;
    return CPropertyPage::OnCommand(wParam, lParam);
}

BOOL CRuzaPropertyPage::PreTranslateMessage(MSG* msg) {
    if (m_Impl.PreTranslateMessage(msg)) return TRUE;
    return CPropertyPage::PreTranslateMessage(msg);
}

// Shared by both constructors, so a new member needs its start value in one place.
void CRuzaPropertyPage::CommonInit() {
    m_bVisualManagerStyle = FALSE;
    m_pCategory = nullptr;
    m_nIcon = -1;
    m_nSelIconNum = -1;
    m_hTreeNode = nullptr;
    m_bIsAeroWizard = FALSE;
    m_rectHeader.SetRectEmpty();
    m_rectBackgroundImage.SetRectEmpty();
    m_pBackgroundImage = nullptr;
}

// The redraw entry repeats the value of kMsgRedrawHeader as a literal. The two must change
// together, or the posted message no longer reaches OnRedrawHeader.
BEGIN_MESSAGE_MAP(CRuzaPropertyPage, CPropertyPage)
    ON_WM_CREATE()
    ON_WM_ACTIVATE()
    ON_MESSAGE(WM_NCACTIVATE, &CRuzaPropertyPage::OnNcActivate)
    ON_WM_ERASEBKGND()
    ON_WM_CTLCOLOR()
    ON_WM_DESTROY()
    ON_WM_NCPAINT()
    ON_WM_SIZE()
    ON_WM_LBUTTONDOWN()
    ON_MESSAGE(WM_USER + 1003, &CRuzaPropertyPage::OnRedrawHeader)
    ON_REGISTERED_MESSAGE(RUZA_CHANGEVISUALMANAGER, &CRuzaPropertyPage::OnChangeVisualManager)
END_MESSAGE_MAP()

CRuzaPropertySheetSite* CRuzaPropertyPage::GetParentSheet() const {
    // Before the window exists there is no parent to ask, so early calls get null.
    return GetSafeHwnd() != NULL ? CRuzaPropertySheetSite::Of(GetParent()) : nullptr;
}

void CRuzaPropertyPage::EnableVisualManagerStyle(BOOL enable, const CList<UINT>* excluded) {
    m_Impl.EnableVisualManagerStyle(enable, FALSE, excluded);
    // Mirrors the state kept in m_Impl, so the two have to be updated together.
    m_bVisualManagerStyle = enable;
}

int CRuzaPropertyPage::OnCreate(LPCREATESTRUCT) {
    if (Default() == -1) return -1;
    CRuzaPropertySheetSite* sheet = GetParentSheet();
    if (sheet == nullptr) return 0;
    // Resizable like the sheet: a layout of the sheet's kind, no grip.
    if (CRuzaControlsLayout* layout = sheet->GetImpl().GetLayout())
        m_Impl.EnableLayout(TRUE, layout->GetRuntimeClass(), FALSE);
    return m_Impl.OnCreate();
}

BOOL CRuzaPropertyPage::OnInitDialog() {
    const BOOL result = CPropertyPage::OnInitDialog();
    // The template's controls exist by now, so a style chosen before the window was created is
    // applied again here.
    if (m_Impl.IsVisualManagerStyle()) m_Impl.EnableVisualManagerStyle(TRUE, FALSE, NULL);
    if (m_Impl.IsBackstageMode()) m_Impl.EnableBackstageMode();
    m_bVisualManagerStyle = m_Impl.IsVisualManagerStyle();

    CRuzaPropertySheetSite* sheet = GetParentSheet();
    if (sheet == nullptr) return result;
    const BOOL highContrast = GetGlobalData().IsHighContrast();
    m_bIsAeroWizard = sheet->GetHeaderHeight() > 0;
    // High contrast rules out the white wizard page, so the page takes the visual manager style
    // instead.
    if (m_bIsAeroWizard && highContrast) {
        m_Impl.EnableVisualManagerStyle(TRUE, FALSE, NULL);
        m_bVisualManagerStyle = TRUE;
    }
    m_Impl.SetWhiteBackground(m_bIsAeroWizard && !highContrast);

    int offset = sheet->GetPageHeaderHeight();
    // A header shown inside the sheet's own takes no room on the page, so the controls stay where
    // they are.
    if (m_bIsAeroWizard && sheet->IsPageHeaderInHeader()) offset = 0;
    if (CRuzaControlsLayout* layout = m_Impl.GetLayout()) {
        CRect client;
        GetClientRect(client);
        // Raising the top shrinks the minimum size: a client area 300 high with a header of 40
        // gives 260.
        if (sheet->GetLook() != CRuzaPropertySheetSite::PropSheetLook_Tabs) client.top += offset;
        layout->SetMinSize(client.Size());
    }
    // A header of one pixel is a separator only: nothing moves.
    if (offset > 1) {
        // Direct children move down by the header height: one at y 10 goes to 60 under a header of
        // 50. SWP_NOZORDER matters, as this walk and the dialog's tab order both follow the
        // z-order.
        for (HWND child = ::GetWindow(GetSafeHwnd(), GW_CHILD); child != NULL; child = ::GetWindow(child, GW_HWNDNEXT)) {
            CRect rect;
            ::GetWindowRect(child, rect);
            ScreenToClient(rect);
            ::SetWindowPos(child, NULL, rect.left, rect.top + offset, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        }
    }
    return result;
}

BOOL CRuzaPropertyPage::OnApply() {
    const BOOL result = CPropertyPage::OnApply();
    if (CRuzaPropertySheetSite* sheet = GetParentSheet()) sheet->RefreshWizardButtons();
    return result;
}

BOOL CRuzaPropertyPage::OnSetActive() {
    // The sheet is told and the controls are laid out before the base class supplies the result.
    if (CRuzaPropertySheetSite* sheet = GetParentSheet()) sheet->OnActivatePage(this);
    AdjustControlsLayout();
    return CPropertyPage::OnSetActive();
}

void CRuzaPropertyPage::AdjustControlsLayout() {
    m_Impl.AdjustControlsLayout();
}

void CRuzaPropertyPage::UpdateHeaderRect() {
    // Emptied first, so that the early return leaves a rectangle that reads as no header.
    m_rectHeader.SetRectEmpty();
    CRuzaPropertySheetSite* sheet = GetParentSheet();
    if (sheet == nullptr || sheet->GetPageHeaderHeight() <= 0 || sheet->IsPageHeaderInHeader()) return;
    GetClientRect(m_rectHeader);
    m_rectHeader.bottom = m_rectHeader.top + sheet->GetPageHeaderHeight();
    const int look = sheet->GetLook();
    if (look == CRuzaPropertySheetSite::PropSheetLook_OutlookBar ||
        look == CRuzaPropertySheetSite::PropSheetLook_Tree || look == CRuzaPropertySheetSite::PropSheetLook_List) {
        // Beside a side navigation the header runs to the sheet's frame.
        CRect sheetRect;
        sheet->GetSheetWnd()->GetWindowRect(sheetRect);
        ScreenToClient(sheetRect);
        // A sheet with a layout is measured with the sizing frame, one without with the dialog
        // frame. A sheet edge at 600 and a frame of 8 put the header's right side at 592, in page
        // coordinates, which may lie beyond the page itself.
        const int frame = ::GetSystemMetrics(sheet->GetImpl().GetLayout() != nullptr ? SM_CXFRAME : SM_CXDLGFRAME);
        m_rectHeader.right = sheetRect.right - frame;
    }
}

// ------------------------------------------------------------ activation and mouse

void CRuzaPropertyPage::OnActivate(UINT state, CWnd* other, BOOL) {
    m_Impl.OnActivate(state, other);
    Default();
}

LRESULT CRuzaPropertyPage::OnNcActivate(WPARAM wParam, LPARAM lParam) {
    BOOL active = (BOOL)wParam;
    m_Impl.OnNcActivate(active);  // a disabled page shows inactive
    // The value is passed on explicitly, because Default() would forward the message's original
    // parameters.
    return DefWindowProc(WM_NCACTIVATE, active, lParam);
}

void CRuzaPropertyPage::OnLButtonDown(UINT, CPoint point) {
    CRuzaPropertySheetSite* sheet = GetParentSheet();
    if (sheet != nullptr && sheet->GetSheetWnd()->GetSafeHwnd() != NULL && sheet->GetImpl().IsDragClientArea()) {
        // A press on the page's empty area drags the whole sheet.
        CPoint screen = point;
        ClientToScreen(&screen);
        // A press on the caption is what starts a window move. The message carries screen
        // coordinates, hence the conversion above.
        sheet->GetSheetWnd()->SendMessage(WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(screen.x, screen.y));
        return;
    }
    Default();
}

// ------------------------------------------------------------ painting

void CRuzaPropertyPage::DrawBackstageBackground(CDC* dc, const CRect& client) {
    CRuzaMemDC memDC(*dc, this);
    CDC& paint = memDC.GetDC();
    CRuzaVisualManager::GetInstance()->OnFillContentBackground(&paint, client);
    if (!m_rectBackgroundImage.IsRectEmpty() && m_pBackgroundImage != nullptr && !GetGlobalData().IsHighContrast())
        m_pBackgroundImage->DrawAligned(&paint, m_rectBackgroundImage, 0, CRuzaToolBarImages::alignNear,
                                        CRuzaToolBarImages::alignNear, CRect(), 255);
}

// Without the visual manager style an Aero wizard page is filled white, except in high contrast,
// and other pages get the platform's background. With the style the visual manager fills the page,
// and a FALSE from OnFillDialogBackground falls back to the platform. Backstage pages are composed
// in a memory DC.
BOOL CRuzaPropertyPage::OnEraseBkgnd(CDC* dc) {
    CRect client;
    GetClientRect(client);
    CRuzaVisualManager* manager = CRuzaVisualManager::GetInstance();
    BOOL result = TRUE;
    if (!m_Impl.IsVisualManagerStyle()) {
        if (m_bIsAeroWizard && !GetGlobalData().IsHighContrast())
            dc->FillSolidRect(client, RGB(255, 255, 255));
        else
            result = (BOOL)Default();
    } else if (!m_Impl.IsBackstageMode()) {
        if (!manager->OnFillDialogBackground(dc, this, client)) result = (BOOL)Default();
    } else {
        DrawBackstageBackground(dc, client);
    }
    // Drawn last, so that the background does not cover it. A header of one pixel draws nothing
    // here.
    if (m_rectHeader.Height() > 1) {
        if (CRuzaPropertySheetSite* sheet = GetParentSheet())
            sheet->OnDrawPageHeader(dc, sheet->GetSheetPageIndex(this), m_rectHeader);
    }
    return result;
}

HBRUSH CRuzaPropertyPage::OnCtlColor(CDC* dc, CWnd* control, UINT ctlType) {
    if (m_Impl.IsVisualManagerStyle() || m_bIsAeroWizard) {
        // Without a brush from m_Impl the default colour handling takes over.
        if (HBRUSH brush = m_Impl.OnCtlColor(dc, control, ctlType)) return brush;
    }
    return (HBRUSH)Default();
}

void CRuzaPropertyPage::OnDestroy() {
    m_Impl.ClearOwnedWrappers();
    Default();
}

void CRuzaPropertyPage::OnNcPaint() {
    if (!m_Impl.IsVisualManagerStyle()) Default();  // the page has no drawn border
}

void CRuzaPropertyPage::OnSize(UINT, int, int) {
    Default();
    CRuzaPropertySheetSite* sheet = GetParentSheet();
    // While the sheet is still being set up the layout waits; a page outside such a sheet has
    // nothing to wait for.
    if (sheet == nullptr || sheet->IsInitialized()) AdjustControlsLayout();
    // Kept for the comparison below: an unchanged header needs no extra repaint.
    const CRect old = m_rectHeader;
    UpdateHeaderRect();
    // The header is repainted once the size change is through.
    if (!m_rectHeader.IsRectEmpty() && m_rectHeader != old) PostMessage(kMsgRedrawHeader);
}

LRESULT CRuzaPropertyPage::OnRedrawHeader(WPARAM, LPARAM) {
    // Erasing is asked for because the header is drawn in OnEraseBkgnd; UpdateWindow then has it
    // done without waiting.
    InvalidateRect(m_rectHeader, TRUE);
    UpdateWindow();
    return 0;
}

LRESULT CRuzaPropertyPage::OnChangeVisualManager(WPARAM, LPARAM) {
    if (m_Impl.IsVisualManagerStyle()) m_Impl.OnChangeVisualManager();
    return 0;
}
