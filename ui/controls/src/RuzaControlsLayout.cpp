#include "ui/controls/RuzaControlsLayout.h"

#include "ui/controls/RuzaFormView.h"
#include "ui/controls/RuzaPropertyPage.h"
#include "ui/controls/RuzaPropertySheetSite.h"
#include "ui/docking/RuzaDialogBar.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CRuzaControlsLayout, CObject)

void CRuzaControlsLayout::GetHostWndRect(CRect& rect) const {
    rect.SetRectEmpty();
    if (m_pHostWnd == nullptr || m_pHostWnd->GetSafeHwnd() == NULL) return;
    m_pHostWnd->GetClientRect(rect);

    // A page leaves its sheet's header band and side navigation alone.
    if (m_pHostWnd->IsKindOf(RUNTIME_CLASS(CRuzaPropertyPage))) {
        if (const auto* sheet = CRuzaPropertySheetSite::Of(m_pHostWnd->GetParent())) {
            const int header = sheet->GetPageHeaderHeight();
            if (header > 0 && !sheet->IsPageHeaderInHeader()) {
                rect.top += header;
                if (sheet->GetLook() != CRuzaPropertySheetSite::PropSheetLook_Tabs) rect.bottom -= header;
            }
            rect.left += sheet->GetNavigationWidth();
            rect.OffsetRect(-rect.left, -rect.top);
        }
    }
    // A dialog bar that scrolls its content: the area's origin follows the
    // content, its right and bottom edges stay at the client area's.
    // A form view does the same with its scroll bars' positions.
    CSize scroll(0, 0);
    if (const auto* bar = DYNAMIC_DOWNCAST(CRuzaDialogBar, m_pHostWnd))
        scroll = bar->GetScrollPosition();
    else if (m_pHostWnd->IsKindOf(RUNTIME_CLASS(CRuzaFormView)))
        scroll = CSize(m_pHostWnd->GetScrollPos(SB_HORZ), m_pHostWnd->GetScrollPos(SB_VERT));
    rect.right += scroll.cx;
    rect.bottom += scroll.cy;
    rect.OffsetRect(-scroll.cx, -scroll.cy);
    rect.right = rect.left + std::max<int>(m_MinSize.cx, rect.Width());
    rect.bottom = rect.top + std::max<int>(m_MinSize.cy, rect.Height());
}

// Abstract, with the binding its kinds share.
BOOL CRuzaControlsLayout::Create(CWnd* host) {
    if (host == nullptr || host->GetSafeHwnd() == NULL) return FALSE;
    m_pHostWnd = host;
    return TRUE;
}
