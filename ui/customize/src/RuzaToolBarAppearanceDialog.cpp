// A toolbar's button appearance command, defined with the dialog it runs.
#include "ui/toolbars/RuzaToolBar.h"

#include "ui/customize/ButtonAppearanceDlg.h"
#include "ui/foundation/RuzaLocalResource.h"

INT_PTR CRuzaToolBar::RunAppearanceDialog(CRuzaToolbarButton* button) {
    CRuzaLocalResource local;
    CButtonAppearanceDlg dialog(button, m_bUserImagesSet ? &GetUserImages() : NULL, this, 0,
                                IsPureMenuButton(button));
    return dialog.DoModal();
}
