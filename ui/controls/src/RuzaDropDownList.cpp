/*
 * Switches the base popup into its drop-down list mode, draws each item as one vertically centred
 * line of text inset at both sides, and leaves the proposed item size unchanged.
 */
#include "ui/controls/RuzaDropDownList.h"

#include "gdi/afxgdi.h"
#include "ui/toolbars/RuzaToolbarMenuButton.h"

IMPLEMENT_DYNAMIC(CRuzaDropDownList, CRuzaPopupMenu)

namespace {
constexpr int kDropDownItemMargin = 6;
}  // namespace

CRuzaDropDownList::CRuzaDropDownList() {
    m_bDropDownListMode = TRUE;
}

void CRuzaDropDownList::OnDrawItem(CDC* pDC, CRuzaToolbarMenuButton* item, BOOL) {
    CRect rect = item->GetRect();
    rect.DeflateRect(kDropDownItemMargin, 0);
    // DT_NOPREFIX shows an ampersand as itself.
    pDC->DrawText(item->GetText(), rect, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
}

CSize CRuzaDropDownList::OnGetItemSize(CDC*, CRuzaToolbarMenuButton*, CSize sizeDefault) {
    return sizeDefault;
}
