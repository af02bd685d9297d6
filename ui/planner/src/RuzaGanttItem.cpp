/*
 * Holds one Gantt item's data, streams it to and from an archive, and passes change notices to the
 * storage the item points at. An item that belongs to no storage stays silent.
 */
#include "ui/planner/RuzaGanttItem.h"

#include "ui/planner/RuzaGanttItemStorageBase.h"
#include "ui/planner/RuzaPlannerArchive.h"

IMPLEMENT_SERIAL(CRuzaGanttItem, CObject, VERSIONABLE_SCHEMA | 1)

CRuzaGanttItem::CRuzaGanttItem()
    : m_pStorage(NULL),
      m_nA(1),
      m_nB(1),
      m_nC(0),
      m_nD(0),
      m_nE(0),
      m_dtStart(COleDateTime::GetCurrentTime()),
      m_dtFinish(m_dtStart + COleDateTimeSpan(1, 0, 0, 0)),
      m_dValue(0.0),
      m_clrFirst(kColorNotSet),
      m_clrSecond(kColorNotSet),
      m_nF(0),
      m_nG(0),
      m_nID(0) {}

void CRuzaGanttItem::Serialize(CArchive& ar) {
    CObject::Serialize(ar);
    if (ar.IsStoring()) {
        // The order here must match the reading order below, since the stream has no field names.
        // m_nC and the storage pointer are not saved.
        ar << m_strFirst << m_dtStart << m_dtFinish << m_dValue << m_nF << m_nA << m_nB << m_nD << m_strSecond
           << (DWORD)m_clrFirst << (DWORD)m_clrSecond << m_nE << m_nG << m_nID;
        return;
    }
    RuzaPlannerGuardRead(ar, [&] {
        DWORD clrFirst = 0, clrSecond = 0;
        ar >> m_strFirst >> m_dtStart >> m_dtFinish >> m_dValue >> m_nF >> m_nA >> m_nB >> m_nD >> m_strSecond >>
            clrFirst >> clrSecond >> m_nE >> m_nG >> m_nID;
        // The colours travel as DWORD and are assigned only once the whole record has been read.
        m_clrFirst = clrFirst;
        m_clrSecond = clrSecond;
    });
}

void CRuzaGanttItem::Update() { NotifyChanged(0); }

void CRuzaGanttItem::NotifyChanged(int nHint) {
    if (m_pStorage != NULL) m_pStorage->NotifyItemChanged(this, nHint);
}
