/*
 * Font-size combo button whose window is a CRuzaFontComboBox; CreateCombo hands the new object to
 * its caller, or NULL on failure.
 */
#include "ui/controls/RuzaToolbarFontSizeCombo.h"

#include "ui/controls/RuzaFontComboBox.h"

IMPLEMENT_SERIAL(CRuzaToolbarFontSizeCombo, CRuzaToolbarComboBoxButton, 1)

CRuzaComboBox* CRuzaToolbarFontSizeCombo::CreateCombo(CWnd* pWndParent, const CRect& rect) {
    auto* combo = new CRuzaFontComboBox;
    if (!combo->Create(m_dwStyle, rect, pWndParent, m_nID)) {
        delete combo;
        return NULL;
    }
    return combo;
}
