#include "ui/controls/RuzaPropertyPage.h"

#include "ui/foundation/RuzaMemDC.h"
#include "ui/foundation/RuzaSystemData.h"
#include "ui/foundation/RuzaToolBarImages.h"
#include "ui/visualmanager/RuzaVisualManager.h"

IMPLEMENT_DYNCREATE(CRuzaPropertyPage, CPropertyPage)

namespace {

// The page record size the platform page is given.
constexpr DWORD kPageRecordSize = 56;

}  // namespace

CRuzaPropertyPage::CRuzaPropertyPage() : m_Impl(*this) {
    CommonInit();
}

CRuzaPropertyPage::CRuzaPropertyPage(UINT templateId, UINT captionId)
    : CPropertyPage(templateId, captionId, kPageRecordSize), m_Impl(*this) {
    CommonInit();
}

void CRuzaPropertyPage::CommonInit() {
    m_bVisualManagerStyle = FALSE;
    m_nIcon = -1;
    m_nSelIconNum = -1;
    m_rectHeader.SetRectEmpty();
    m_rectBackgroundImage.SetRectEmpty();
    m_pBackgroundImage = nullptr;
}

BEGIN_MESSAGE_MAP(CRuzaPropertyPage, CPropertyPage)
    ON_WM_CREATE()
    ON_WM_ERASEBKGND()
    ON_WM_CTLCOLOR()
    ON_WM_DESTROY()
    ON_WM_NCPAINT()
    ON_WM_SIZE()
    ON_REGISTERED_MESSAGE(RUZA_CHANGEVISUALMANAGER, &CRuzaPropertyPage::OnChangeVisualManager)
END_MESSAGE_MAP()

void CRuzaPropertyPage::EnableVisualManagerStyle(BOOL enable, const CList<UINT>* excluded) {
    m_Impl.EnableVisualManagerStyle(enable, FALSE, excluded);
    m_bVisualManagerStyle = enable;
}

int CRuzaPropertyPage::OnCreate(LPCREATESTRUCT) {
    if (Default() == -1) return -1;
    return m_Impl.OnCreate();
}

BOOL CRuzaPropertyPage::OnInitDialog() {
    const BOOL result = CPropertyPage::OnInitDialog();
    if (m_Impl.IsVisualManagerStyle()) m_Impl.EnableVisualManagerStyle(TRUE, FALSE, NULL);
    if (m_Impl.IsBackstageMode()) m_Impl.EnableBackstageMode();
    m_bVisualManagerStyle = m_Impl.IsVisualManagerStyle();
    return result;
}

BOOL CRuzaPropertyPage::OnSetActive() {
    AdjustControlsLayout();
    return CPropertyPage::OnSetActive();
}

void CRuzaPropertyPage::AdjustControlsLayout() {
    m_Impl.AdjustControlsLayout();
}

BOOL CRuzaPropertyPage::OnEraseBkgnd(CDC* dc) {
    CRect client;
    GetClientRect(client);
    CRuzaVisualManager* manager = CRuzaVisualManager::GetInstance();
    BOOL result = TRUE;
    if (!m_Impl.IsVisualManagerStyle()) {
        result = (BOOL)Default();
    } else if (!m_Impl.IsBackstageMode()) {
        if (!manager->OnFillDialogBackground(dc, this, client)) result = (BOOL)Default();
    } else {
        CRuzaMemDC memDC(*dc, this);
        CDC& paint = memDC.GetDC();
        manager->OnFillContentBackground(&paint, client);
        if (!m_rectBackgroundImage.IsRectEmpty() && m_pBackgroundImage != nullptr &&
            !GetGlobalData().IsHighContrast())
            m_pBackgroundImage->DrawAligned(&paint, m_rectBackgroundImage, 0, 0, 0);
    }
    return result;
}

HBRUSH CRuzaPropertyPage::OnCtlColor(CDC* dc, CWnd* control, UINT ctlType) {
    if (m_Impl.IsVisualManagerStyle()) {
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
    AdjustControlsLayout();
}

LRESULT CRuzaPropertyPage::OnChangeVisualManager(WPARAM, LPARAM) {
    if (m_Impl.IsVisualManagerStyle()) m_Impl.OnChangeVisualManager();
    return 0;
}
