// Two toolbars paired as siblings: they share one dock row or take a row
// each, switched from the customize button's menu.
#include "ui/toolbars/RuzaToolBar.h"

#include "ui/toolbars/RuzaDockPlaces.h"

namespace {

// The sibling while it is still a live toolbar; NULL otherwise.
CRuzaToolBar* RuzaLiveSibling(CRuzaToolBar* sibling) {
    if (sibling == NULL || CRuzaToolBar::GetAllToolbars().Find(sibling) == NULL) return NULL;
    return sibling->GetSafeHwnd() != NULL ? sibling : NULL;
}

}  // namespace

void CRuzaToolBar::SetSiblingToolBar(CRuzaToolBar* sibling, BOOL siblingLeads) {
    if (sibling == this) return;
    if (CRuzaToolBar* old = RuzaLiveSibling(m_pBrotherToolBar); old != NULL && old->m_pBrotherToolBar == this) {
        old->m_pBrotherToolBar = NULL;
        old->m_bHasBrother = old->m_bElderBrother = FALSE;
    }
    m_pBrotherToolBar = sibling;
    m_bHasBrother = sibling != NULL;
    m_bElderBrother = sibling != NULL && !siblingLeads;
    if (sibling != NULL) {
        sibling->m_pBrotherToolBar = this;
        sibling->m_bHasBrother = TRUE;
        sibling->m_bElderBrother = siblingLeads;
    }
}

BOOL CRuzaToolBar::IsOneRowWithSibling() const {
    const CRuzaToolBar* sibling = RuzaLiveSibling(m_pBrotherToolBar);
    return sibling != NULL && m_pDockBarRow != NULL && sibling->GetDockBarRow() == m_pDockBarRow;
}

BOOL CRuzaToolBar::IsSiblingOnSameDockBar() const {
    const CRuzaToolBar* sibling = m_bHasBrother ? RuzaLiveSibling(m_pBrotherToolBar) : NULL;
    return sibling != NULL && m_pParentDockBar != NULL && sibling->GetParentDockBar() == m_pParentDockBar;
}

void CRuzaToolBar::SetOneRowWithSibling() {
    CRuzaToolBar* sibling = m_bHasBrother ? RuzaLiveSibling(m_pBrotherToolBar) : NULL;
    if (sibling == NULL || !IsSiblingOnSameDockBar() || IsOneRowWithSibling()) return;
    // The leader's row takes the other bar.
    CRuzaToolBar* leader = sibling->m_bElderBrother ? sibling : this;
    CRuzaToolBar* mover = leader == this ? sibling : this;
    CRuzaDockRow* target = leader->GetDockBarRow();
    CRuzaDockRow* source = mover->GetDockBarRow();
    if (target == NULL || source == NULL) return;
    source->RemoveRowBar(mover);  // an emptied row goes with it
    target->AddRowBar(mover, RUZA_DM_OUTLINE, NULL, FALSE);
}

void CRuzaToolBar::SetTwoRowsWithSibling() {
    CRuzaToolBar* sibling = m_bHasBrother ? RuzaLiveSibling(m_pBrotherToolBar) : NULL;
    if (sibling == NULL || !IsOneRowWithSibling()) return;
    // The bar that does not lead gets a row of its own before the shared
    // one; the leader goes to the start of the shared row.
    CRuzaToolBar* leader = sibling->m_bElderBrother ? sibling : this;
    CRuzaToolBar* mover = leader == this ? sibling : this;
    CRuzaDockEdge* dockBar = mover->GetParentDockBar();
    CRuzaDockRow* shared = mover->GetDockBarRow();
    if (dockBar == NULL || shared == NULL) return;
    POSITION at = dockBar->FindEdgeRow(shared);
    if (at == NULL) return;
    shared->RemoveRowBar(mover);  // the leader stays: the row lives
    const CSize size = mover->CalcFixedLayout(FALSE, TRUE);
    CRuzaDockRow* row = dockBar->InsertEdgeRow(at, size.cy);
    if (row == NULL) return;
    row->AddRowBar(mover, RUZA_DM_OUTLINE, NULL, FALSE);
    if (CRuzaDockRow* leaderRow = leader->GetDockBarRow()) leaderRow->MoveRowBar(leader, 0);
}
