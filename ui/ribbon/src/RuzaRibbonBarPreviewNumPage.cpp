// The print preview's page-number toggle on the ribbon's active category.
#include "ui/ribbon/RuzaRibbonBar.h"

#include "afx/preview.h"
#include "ui/ribbon/RuzaRibbonButton.h"
#include "ui/ribbon/RuzaRibbonCategory.h"

// Looks the button up in the active category just once, keeping it in the caller's pointer, then
// changes image, keys and picture together and only when the image index differs, so repeated
// updates cost no redraw.
void CRuzaRibbonBar::FrameRibbonUpdatePreviewNumPage(CRuzaRibbonButton*& button, BOOL one) {
    if (button == NULL)
        if (CRuzaRibbonCategory* category = GetActiveCategory())
            button = DYNAMIC_DOWNCAST(CRuzaRibbonButton, category->FindByID(AFX_ID_PREVIEW_NUMPAGE, TRUE, TRUE));
    const int image = one ? 5 : 4;
    if (button != NULL && button->GetImageIndex(TRUE) != image) {
        button->SetImageIndex(image, TRUE);
        button->SetKeys(one ? _T("2") : _T("1"), NULL);
        button->Redraw();
    }
}
