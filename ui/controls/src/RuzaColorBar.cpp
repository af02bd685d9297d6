#include "ui/controls/RuzaColorBar.h"

IMPLEMENT_SERIAL(CRuzaColorBar, CRuzaPopupMenuBar, 1)

CRuzaColorBar::CRuzaColorBar() : m_bStdalone(TRUE) {
}
