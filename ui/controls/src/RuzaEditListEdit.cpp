/*
 * Forms the in-place label editor of an edit list, holding its size and dropping its non-client
 * area while locked, and passing browse clicks to the owning list.
 */
#include "ui/controls/RuzaEditListEdit.h"

#include "ui/controls/RuzaEditListBase.h"
#include "ui/foundation/RuzaWindowGuard.h"

IMPLEMENT_DYNAMIC(CRuzaEditListEdit, CRuzaEdit)

BEGIN_MESSAGE_MAP(CRuzaEditListEdit, CRuzaEdit)
    ON_WM_WINDOWPOSCHANGING()
    ON_WM_NCCALCSIZE()
END_MESSAGE_MAP()

CRuzaEditListEdit::CRuzaEditListEdit() : m_bLocked(FALSE), m_pParentList(NULL) {}

CRuzaEditListEdit::~CRuzaEditListEdit() = default;

void CRuzaEditListEdit::OnWindowPosChanging(WINDOWPOS* pos) {
    // The list view may not resize its editor: it keeps the label's width.
    if (m_bLocked) pos->flags |= SWP_NOSIZE;
    CRuzaEdit::OnWindowPosChanging(pos);
}

void CRuzaEditListEdit::OnNcCalcSize(BOOL calcValidRects, NCCALCSIZE_PARAMS* params) {
    if (m_bLocked) return;  // no non-client area in place
    CRuzaEdit::OnNcCalcSize(calcValidRects, params);
}

void CRuzaEditListEdit::OnBrowse() {
    if (m_pParentList == NULL) return;
    CRuzaEditListBase* owner = m_pParentList;
    // The owner's browse code may destroy the owner, so the focus goes back to it just when it is
    // still alive.
    const CRuzaWindowGuard guard(owner);
    owner->OnBrowse();
    if (guard.IsAlive()) owner->SetFocus();
}
