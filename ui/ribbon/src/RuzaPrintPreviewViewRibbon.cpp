// The print preview's page-number toggle: the button of its ribbon
// category while the ribbon serves it, else its toolbar's button.
#include "ui/frames/RuzaPrintPreviewView.h"

#include "ui/ribbon/RuzaRibbonBar.h"
#include "ui/ribbon/RuzaRibbonButton.h"
#include "ui/ribbon/RuzaRibbonCategory.h"
#include "ui/toolbars/RuzaToolbarButton.h"

// Keeps the page-number toggle showing what a click would switch to, after the base class has
// updated the command itself. With one page shown it offers two, and the reverse; the ribbon path
// returns before the toolbar is touched.
void CRuzaPrintPreviewView::OnUpdatePreviewNumpage(CCmdUI* pCmdUI) {
    CPreviewView::OnUpdateNumPageChange(pCmdUI);
    const BOOL one = GetZoomedOutPages() == 1;
    if (RibbonServes()) {
        if (m_pNumPageButton == NULL)
            if (CRuzaRibbonCategory* category = GetRibbonBar()->GetActiveCategory())
                m_pNumPageButton =
                    DYNAMIC_DOWNCAST(CRuzaRibbonButton, category->FindByID(AFX_ID_PREVIEW_NUMPAGE, TRUE, TRUE));
        const int image = one ? 5 : 4;
        // The image index doubles as the record of the last state, so keys and redraw are skipped
        // while it is unchanged. One page shown means image 5 and key "2".
        if (m_pNumPageButton != NULL && m_pNumPageButton->GetImageIndex(TRUE) != image) {
            m_pNumPageButton->SetImageIndex(image, TRUE);
            m_pNumPageButton->SetKeys(one ? _T("2") : _T("1"), NULL);
            m_pNumPageButton->Redraw();
        }
        return;
    }
    if (m_wndToolBar.GetSafeHwnd() == NULL || m_iPagesBtnIndex < 0)
        return;
    if (CRuzaToolbarButton* toggle = m_wndToolBar.GetButton(m_iPagesBtnIndex)) {
        toggle->SetImage(one ? m_iTwoPageImageIndex : m_iOnePageImageIndex);
        m_wndToolBar.InvalidateRect(toggle->GetRect(), TRUE);
    }
}
