// The colour dialog's start: it hosts its two pages in a property sheet
// control, which lies in this folder.
#include "ui/controls/RuzaColorDialog.h"

#include "afx/app.h"
#include "ui/controls/RuzaColorPage1.h"
#include "ui/controls/RuzaColorPage2.h"
#include "ui/foundation/RuzaLocalResource.h"
#include "ui/foundation/RuzaSystemData.h"
#include "ui/frames/RuzaPropertySheetCtrl.h"

#include <algorithm>

namespace {
constexpr int kPageBottomMarginDlu = 2;  // below a page's lowest control

// How many pixels the page's window is short of showing its lowest control
// and a small margin under it (0 when it shows them all).
int PageShortfall(CPropertyPage* page) {
    if (page == NULL || page->GetSafeHwnd() == NULL) return 0;
    CRect client;
    page->GetClientRect(&client);
    int lowest = 0;
    for (CWnd* child = page->GetWindow(GW_CHILD); child != NULL; child = child->GetWindow(GW_HWNDNEXT)) {
        CRect rect;
        child->GetWindowRect(&rect);
        page->ScreenToClient(&rect);
        lowest = std::max(lowest, (int)rect.bottom);
    }
    CRect margin(0, 0, 0, kPageBottomMarginDlu);
    page->MapDialogRect(&margin);
    return std::max(0, lowest + margin.bottom - client.bottom);
}
}  // namespace

BOOL CRuzaColorDialog::OnInitDialog() {
    CRuzaLocalResource resources;
    CRuzaDialog::OnInitDialog();
    CWnd* mainWnd = AfxGetMainWnd();
    if (mainWnd != NULL && mainWnd->GetSafeHwnd() != NULL && (mainWnd->GetExStyle() & WS_EX_LAYOUTRTL))
        ModifyStyleEx(0, WS_EX_LAYOUTRTL);

    if (GetGlobalData().bitsPerPixel < 8) {
        HandOverToPlatformDialog();
        return TRUE;
    }
    if (m_pPalette == NULL) MakeSystemPalette();

    m_wndColors.SetType(CRuzaColorPickerCtrl::kPreview);
    m_wndColors.SetPalette(m_pPalette);
    m_wndColors.SetReferenceColor(m_CurrentColor);
    m_wndColors.SetColor(m_NewColor);

    const BOOL builtInLook = GetGlobalData().dialogsUseVisualManager;
    m_pPropSheet = new CRuzaPropertySheetCtrl(_T(""), this, 0);
    m_pPropSheet->EnableVisualManagerStyle(builtInLook, FALSE);
    if (builtInLook) m_pPropSheet->SetLook(CRuzaPropertySheet::PropSheetLook_OneNoteTabs, 100, TRUE);

    m_pColourSheetOne = new CRuzaColorPage1;
    m_pColourSheetOne->SetDialog(this);
    m_pColourSheetTwo = new CRuzaColorPage2;
    m_pColourSheetTwo->SetDialog(this);
    m_pPropSheet->AddPage(m_pColourSheetOne);
    m_pPropSheet->AddPage(m_pColourSheetTwo);

    CRect rect;
    m_wndStaticPlaceHolder.GetWindowRect(&rect);
    ScreenToClient(&rect);
    if (!m_pPropSheet->Create(this, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, 0)) {
        // Without its window the sheet is still ours to delete.
        delete m_pPropSheet;
        m_pPropSheet = NULL;
    } else {
        m_pPropSheet->SetWindowPos(NULL, rect.left, rect.top, rect.Width(), rect.Height(),
                                   SWP_NOACTIVATE | SWP_NOZORDER);
        // The sheet's tabs take more of the placeholder than the pages'
        // templates leave them: sheet and dialog grow until the standard
        // page shows its grey hexagons whole.
        const int shortfall = PageShortfall(m_pPropSheet->GetPage(0));
        if (shortfall > 0) {
            m_pPropSheet->SetWindowPos(NULL, 0, 0, rect.Width(), rect.Height() + shortfall,
                                       SWP_NOACTIVATE | SWP_NOZORDER | SWP_NOMOVE);
            CRect window;
            GetWindowRect(&window);
            SetWindowPos(NULL, 0, 0, window.Width(), window.Height() + shortfall,
                         SWP_NOACTIVATE | SWP_NOZORDER | SWP_NOMOVE);
        }
    }

    UpdateStandardPage(m_CurrentColor);
    UpdateCustomPage(m_CurrentColor);

    m_btnColorSelect.SetImage(kSelectBitmapId, 0, 0);
    if (m_pPropSheet != NULL) m_pPropSheet->SetActivePage(0);
    m_hcurPicker = AfxGetApp() != NULL ? AfxGetApp()->LoadCursor(kDropperCursorId)
                                        : ::LoadCursor(AfxGetResourceHandle(), MAKEINTRESOURCE(kDropperCursorId));
    return TRUE;
}
