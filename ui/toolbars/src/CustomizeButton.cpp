#include "ui/toolbars/CustomizeButton.h"

IMPLEMENT_SERIAL(CCustomizeButton, CRuzaToolbarMenuButton, VERSIONABLE_SCHEMA | 1)

CCustomizeButton::CCustomizeButton()
    : m_iCustomizeCmdId(0),
      m_bIsEnd(FALSE),
      m_bOnRebar(FALSE),
      m_sizeExtra(0, 0),
      m_bDefaultDraw(TRUE),
      m_pWndParentToolbar(NULL) {
}
