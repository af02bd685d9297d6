// The colour dialog's start: it hosts its two pages in a property sheet
// control, which lies in this folder.
#include "ui/controls/RuzaColorDialog.h"

#include "afx/app.h"
#include "ui/controls/RuzaColorPage1.h"
#include "ui/controls/RuzaColorPage2.h"
#include "ui/foundation/RuzaLocalResource.h"
#include "ui/foundation/RuzaSystemData.h"
#include "ui/frames/RuzaPropertySheetCtrl.h"

// Builds the sheet and its pages in code, then fills both pages from m_CurrentColor.
BOOL CRuzaColorDialog::OnInitDialog() {
    CRuzaLocalResource resources;
    CRuzaDialog::OnInitDialog();
    CWnd* mainWnd = AfxGetMainWnd();
    if (mainWnd != NULL && mainWnd->GetSafeHwnd() != NULL && (mainWnd->GetExStyle() & WS_EX_LAYOUTRTL))
        ModifyStyleEx(0, WS_EX_LAYOUTRTL);

    // With so few colours the platform's dialog takes over and none of the controls below are set
    // up.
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
    // Each page gets its dialog before it joins the sheet, so the link is there when its window is
    // made.
    m_pColourSheetOne->SetDialog(this);
    m_pColourSheetTwo = new CRuzaColorPage2;
    m_pColourSheetTwo->SetDialog(this);
    m_pPropSheet->AddPage(m_pColourSheetOne);
    m_pPropSheet->AddPage(m_pColourSheetTwo);

    CRect rect;
    // The placeholder control marks where the sheet belongs; its screen rectangle is converted
    // because the sheet is a child of this dialog.
    m_wndStaticPlaceHolder.GetWindowRect(&rect);
    ScreenToClient(&rect);
    if (!m_pPropSheet->Create(this, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, 0)) {
        // Without its window the sheet is still ours to delete.
        delete m_pPropSheet;
        m_pPropSheet = NULL;
    } else {
        // Create takes no rectangle here, so the sheet is fitted to the placeholder afterwards.
        m_pPropSheet->SetWindowPos(NULL, rect.left, rect.top, rect.Width(), rect.Height(),
                                   SWP_NOACTIVATE | SWP_NOZORDER);
    }

    UpdateStandardPage(m_CurrentColor);
    UpdateCustomPage(m_CurrentColor);

    m_btnColorSelect.SetImage(kSelectBitmapId, 0, 0);
    // The pointer is NULL after a failed Create, and the dialog then opens without the sheet.
    if (m_pPropSheet != NULL) m_pPropSheet->SetActivePage(0);
    // Without an application object the cursor is loaded directly from the current resource
    // module.
    m_hcurPicker = AfxGetApp() != NULL ? AfxGetApp()->LoadCursor(kDropperCursorId)
                                        : ::LoadCursor(AfxGetResourceHandle(), MAKEINTRESOURCE(kDropperCursorId));
    return TRUE;
}
