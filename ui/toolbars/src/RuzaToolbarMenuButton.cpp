#include "ui/toolbars/RuzaToolbarMenuButton.h"

IMPLEMENT_SERIAL(CRuzaToolbarMenuButton, CRuzaToolbarButton, VERSIONABLE_SCHEMA | 1)

CRuzaToolbarMenuButton::CRuzaToolbarMenuButton() : m_pPopupMenu(NULL), m_hMenu(NULL), m_bMenuOpensDown(FALSE) {
}

CRuzaToolbarMenuButton::CRuzaToolbarMenuButton(UINT id, HMENU menu, int image, LPCTSTR text, BOOL userImage)
    : CRuzaToolbarButton(id, image, text, userImage), m_pPopupMenu(NULL), m_hMenu(menu), m_bMenuOpensDown(FALSE) {
}
