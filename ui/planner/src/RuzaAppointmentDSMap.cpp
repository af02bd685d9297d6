/*
 * Keeps an appointment's drawn pieces as a list of date intervals, each owning a draw struct with
 * a rectangle and border flags. Add updates a known date, stretches the last interval or appends a
 * new one. Lookups by date, point or visibility then scan that list.
 */
#include "ui/planner/RuzaAppointmentDSMap.h"

#include "ui/planner/RuzaPlannerTime.h"

void CRuzaAppointmentDSMap::Add(const COleDateTime& date, const CRect& rect) {
    CRuzaAppointmentDrawStruct* piece = NULL;
    if (m_Intervals.GetSize() > 0) piece = Get(date);
    if (piece == NULL) {
        if (m_Intervals.GetSize() == 0) {
            piece = CreateDrawStruct();
            piece->SetBorder(CRuzaAppointmentDrawStruct::BorderStart);
        } else {
            XDateInterval& last = m_Intervals[m_Intervals.GetSize() - 1];
            CRuzaAppointmentDrawStruct* p = last.m_pDS;
            const CRect& pr = p->GetRect();
            // Adjoining pieces in the same row merge into one: (0,0,50,20) followed a day later by
            // (50,0,100,20) becomes (0,0,100,20), and the interval's finish moves to the new date.
            if (m_bConcatenate && last.m_dtFinish < date && RuzaPlannerWholeDays((date - last.m_dtFinish).m_span) <= 1 &&
                pr.top == rect.top && pr.bottom == rect.bottom) {
                CRect united;
                united.UnionRect(&pr, &rect);
                p->SetRect(united);
                p->SetBorder(p->GetBorder() | CRuzaAppointmentDrawStruct::BorderFinish);
                last.m_dtFinish = date;
                return;
            }
            // Only the newest piece may carry the finish border. Three unmerged pieces end up with
            // start, none and finish.
            p->SetBorder(p->GetBorder() & ~(DWORD)CRuzaAppointmentDrawStruct::BorderFinish);
            piece = CreateDrawStruct();
            piece->SetBorder(CRuzaAppointmentDrawStruct::BorderFinish);
        }
        XDateInterval interval;
        interval.m_dtStart = date;
        interval.m_dtFinish = date;
        interval.m_pDS = piece;
        m_Intervals.Add(interval);
    }
    piece->SetRect(rect);
}

void CRuzaAppointmentDSMap::RemoveAll() {
    // The array holds raw pointers and frees nothing itself, so the pieces go first.
    for (INT_PTR i = 0; i < m_Intervals.GetSize(); ++i) delete m_Intervals[i].m_pDS;
    m_Intervals.RemoveAll();
}

CRuzaAppointmentDrawStruct* CRuzaAppointmentDSMap::Get(const COleDateTime& date) const {
    for (INT_PTR i = 0; i < m_Intervals.GetSize(); ++i) {
        const XDateInterval& it = m_Intervals[i];
        // Both ends are inclusive, so a one-day interval matches its own date.
        if (it.m_dtStart <= date && date <= it.m_dtFinish) return it.m_pDS;
    }
    return NULL;
}

CRuzaAppointmentDrawStruct* CRuzaAppointmentDSMap::HitTest(CPoint pt) const {
    for (INT_PTR i = 0; i < m_Intervals.GetSize(); ++i) {
        CRuzaAppointmentDrawStruct* p = m_Intervals[i].m_pDS;
        if (p->IsVisible() && p->GetRect().PtInRect(pt)) return p;
    }
    return NULL;
}

CRect CRuzaAppointmentDSMap::GetVisibleRect(BOOL bFirst) const {
    const INT_PTR n = m_Intervals.GetSize();
    for (INT_PTR k = 0; k < n; ++k) {
        // With three pieces and bFirst FALSE, the indexes visited are 2, 1, 0.
        const CRuzaAppointmentDrawStruct* p = m_Intervals[bFirst ? k : n - 1 - k].m_pDS;
        if (p->IsVisible()) return p->GetRect();
    }
    return CRect(0, 0, 0, 0);
}

BOOL CRuzaAppointmentDSExMap::PointInRectText(CPoint pt) const {
    for (INT_PTR i = 0; i < m_Intervals.GetSize(); ++i) {
        // The cast is unchecked: each piece in this map has to be a CRuzaAppointmentDrawStructEx.
        const auto* p = static_cast<const CRuzaAppointmentDrawStructEx*>(m_Intervals[i].m_pDS);
        if (p->IsVisible() && p->GetRectText().PtInRect(pt)) return TRUE;
    }
    return FALSE;
}
