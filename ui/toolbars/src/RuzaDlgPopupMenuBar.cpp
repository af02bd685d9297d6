/*
 * Widens the popup menu bar to a minimum: with m_nMinDialogWidth 200, 150 becomes 200 and 240
 * stays.
 */
#include "ui/toolbars/RuzaDlgPopupMenuBar.h"

#include <algorithm>

CRuzaDlgPopupMenuBar::CRuzaDlgPopupMenuBar() : m_nMinDialogWidth(0) {
}

CRuzaDlgPopupMenuBar::~CRuzaDlgPopupMenuBar() = default;

CSize CRuzaDlgPopupMenuBar::CalcButtonsExtent(BOOL vertical) {
    CSize size = CRuzaPopupMenuBar::CalcButtonsExtent(vertical);
    size.cx = std::max<int>(size.cx, m_nMinDialogWidth);
    return size;
}
