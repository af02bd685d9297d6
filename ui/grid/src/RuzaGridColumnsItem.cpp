/*
 * Gives a column item its starting state, hiding the name only when there is an image index to
 * show instead, and at the end destroys the window the item owns.
 */
#include "ui/grid/RuzaGridColumnsItem.h"

#include "afx/wnd.h"

CRuzaGridColumnsItem::CRuzaGridColumnsItem(LPCTSTR lpszName, int nWidth, int iImage, BOOL bHideName)
    : m_bOwnWidth(TRUE),
      m_nWidth(nWidth),
      m_strName(lpszName != NULL ? lpszName : _T("")),
      m_bTextHidden(bHideName && iImage >= 0),
      m_nItemFlag(0),
      m_nAlign(0),
      m_bVisible(TRUE),
      m_nImage(iImage),
      m_bFixedWidth(FALSE),
      m_bMultiLineHeader(FALSE),
      m_bTextTruncated(FALSE),
      m_nAutoWidth(0),
      m_pWnd(NULL) {}

CRuzaGridColumnsItem::~CRuzaGridColumnsItem() {
    if (m_pWnd != NULL) {
        // The window goes before its object, so its destruction messages still reach a complete
        // object.
        if (m_pWnd->GetSafeHwnd() != NULL) m_pWnd->DestroyWindow();
        delete m_pWnd;
    }
}
