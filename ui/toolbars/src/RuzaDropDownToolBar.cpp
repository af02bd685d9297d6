#include "ui/toolbars/RuzaDropDownToolBar.h"

IMPLEMENT_SERIAL(CRuzaDropDownToolBar, CRuzaToolBar, 1)

CRuzaDropDownToolBar::CRuzaDropDownToolBar() {
    // The bar keeps its own images and sizes.
    m_bLocked = TRUE;
}
