/*
 * Starts four text colours at (COLORREF)-1 and, in CleanUp, empties the four renderers and both
 * bitmap caches while leaving those text colours as they are.
 */
#include "ui/looks/RuzaRibbonContextColorSet.h"

CRuzaRibbonContextColorSet::CRuzaRibbonContextColorSet()
    : m_clrCaptionText((COLORREF)-1),
      m_clrTabText((COLORREF)-1),
      m_clrTabTextHighlighted((COLORREF)-1),
      m_clrTabTextActive((COLORREF)-1) {
}

CRuzaRibbonContextColorSet::~CRuzaRibbonContextColorSet() = default;

void CRuzaRibbonContextColorSet::CleanUp() {
    for (CRuzaControlRenderer* renderer : {&m_ctrlCaption, &m_ctrlBack, &m_ctrlTab, &m_ctrlBtnDefault}) {
        renderer->CleanUp();
    }
    m_cacheBack.Clear();
    m_cacheBtnDefault.Clear();
}
