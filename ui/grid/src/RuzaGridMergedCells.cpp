/*
 * Holds one merged range of cells, notes the first item reported visible in it, and counts
 * references from zero: a Release that brings the count below one deletes the object, unless
 * m_bAutoDelete is off.
 */
#include "ui/grid/RuzaGridMergedCells.h"

CRuzaGridMergedCells::CRuzaGridMergedCells() : CRuzaGridMergedCells(CRuzaGridRange()) {}

CRuzaGridMergedCells::CRuzaGridMergedCells(const CRuzaGridRange& range)
    : m_range(range), m_bVisibleItemSet(FALSE), m_bVisible(FALSE), m_nRefCount(0), m_bAutoDelete(TRUE) {
    m_rect.SetRectEmpty();
}

CRuzaGridMergedCells::~CRuzaGridMergedCells() = default;

void CRuzaGridMergedCells::SetVisibleItem(const CRect& rect, const CRuzaGridItemID& id) {
    if (rect.IsRectEmpty() || !id.IsValid()) return;
    if (!m_bVisibleItemSet) m_idVisible = id;
    m_bVisibleItemSet = TRUE;
    m_bVisible = TRUE;
}

void CRuzaGridMergedCells::Release() {
    --m_nRefCount;
    if (m_bAutoDelete && m_nRefCount < 1) delete this;
}
