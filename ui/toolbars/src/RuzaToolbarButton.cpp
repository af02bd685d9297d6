#include "ui/toolbars/RuzaToolbarButton.h"

IMPLEMENT_SERIAL(CRuzaToolbarButton, CObject, VERSIONABLE_SCHEMA | 1)

CRuzaToolbarButton::CRuzaToolbarButton() : CRuzaToolbarButton(0) {
}

CRuzaToolbarButton::CRuzaToolbarButton(UINT id, int image, LPCTSTR text, BOOL userImage, BOOL locked)
    : m_nID(id),
      m_nStyle(0),
      m_bUserButton(userImage),
      m_iImage(userImage ? -1 : image),
      m_iUserImage(userImage ? image : -1),
      m_strText(text ? text : L""),
      m_bText(FALSE),
      m_bImage(TRUE),
      m_pWndParent(NULL),
      m_bHorz(TRUE),
      m_bLocked(locked) {
}

BOOL CRuzaToolbarButton::IsEditable() const {
    // Locked buttons (a bar that keeps its own set) cannot be customised.
    return !m_bLocked;
}
