/*
 * Prints a page with a day layout on the left and a week layout on the right. It owns one printer
 * object of each kind, creates both at run time and deletes both with itself. Appointment
 * removals, the page header switch and the start of printing go to the base class first and then
 * to both halves, so the three stay in step. When a page is printed, the two halves are lent
 * narrowed versions of the caller's drawing rectangle in turn.
 */
#include "ui/planner/RuzaPlannerPrintDual.h"

#include "afx/docview.h"
#include "ui/planner/RuzaPlannerManagerCtrl.h"
#include "ui/planner/RuzaPlannerPrintDay.h"
#include "ui/planner/RuzaPlannerPrintWeek.h"

IMPLEMENT_DYNCREATE(CRuzaPlannerPrintDual, CRuzaPlannerPrint)

CRuzaPlannerPrintDual::CRuzaPlannerPrintDual() {
    m_pPrintDay = static_cast<CRuzaPlannerPrintDay*>(RUNTIME_CLASS(CRuzaPlannerPrintDay)->CreateObject());
    m_pPrintWeek = static_cast<CRuzaPlannerPrintWeek*>(RUNTIME_CLASS(CRuzaPlannerPrintWeek)->CreateObject());
}

CRuzaPlannerPrintDual::~CRuzaPlannerPrintDual() {
    delete m_pPrintDay;
    m_pPrintDay = NULL;
    delete m_pPrintWeek;
    m_pPrintWeek = NULL;
}

// Only the week half has this setting here; without that half the getter answers TRUE.
void CRuzaPlannerPrintDual::SetDrawTimeFinish(BOOL bDraw) {
    if (m_pPrintWeek != NULL) m_pPrintWeek->SetDrawTimeFinish(bDraw);
}

BOOL CRuzaPlannerPrintDual::IsDrawTimeFinish() const {
    return m_pPrintWeek != NULL ? m_pPrintWeek->IsDrawTimeFinish() : TRUE;
}

void CRuzaPlannerPrintDual::SetDrawPageHeader(BOOL bDraw) {
    CRuzaPlannerPrint::SetDrawPageHeader(bDraw);
    if (m_pPrintDay != NULL) m_pPrintDay->SetDrawPageHeader(bDraw);
    if (m_pPrintWeek != NULL) m_pPrintWeek->SetDrawPageHeader(bDraw);
}

// The combined page reserves no header strip for itself; SetDrawPageHeader passes the switch on to
// the halves.
void CRuzaPlannerPrintDual::AdjustPageHeader(CDC*) { m_rectHeader.SetRectEmpty(); }

void CRuzaPlannerPrintDual::RemoveAppointment(CRuzaAppointment* pApp) {
    CRuzaPlannerPrint::RemoveAppointment(pApp);
    if (m_pPrintDay != NULL) m_pPrintDay->RemoveAppointment(pApp);
    if (m_pPrintWeek != NULL) m_pPrintWeek->RemoveAppointment(pApp);
}

void CRuzaPlannerPrintDual::RemoveStoredAppointments() {
    CRuzaPlannerPrint::RemoveStoredAppointments();
    if (m_pPrintDay != NULL) m_pPrintDay->RemoveStoredAppointments();
    if (m_pPrintWeek != NULL) m_pPrintWeek->RemoveStoredAppointments();
}

void CRuzaPlannerPrintDual::OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo, CRuzaPlannerManagerCtrl* pCtrl) {
    if (pCtrl == NULL || pCtrl->GetSafeHwnd() == NULL) return;
    CRuzaPlannerPrint::OnBeginPrinting(pDC, pInfo, pCtrl);
    if (m_pPrintDay != NULL) {
        // The footer is switched off before the half begins printing, so neither half puts a
        // footer of its own inside the shared page.
        m_pPrintDay->SetDrawPageFooter(FALSE);
        m_pPrintDay->OnBeginPrinting(pDC, pInfo, pCtrl);
    }
    if (m_pPrintWeek != NULL) {
        m_pPrintWeek->SetDrawPageFooter(FALSE);
        m_pPrintWeek->OnBeginPrinting(pDC, pInfo, pCtrl);
    }
}

void CRuzaPlannerPrintDual::OnPrint(CDC* pDC, CPrintInfo* pInfo) {
    if (pDC == NULL || pInfo == NULL) return;
    const CRect saved = pInfo->m_rectDraw;
    CRuzaPlannerPrint::OnPrint(pDC, pInfo);
    const int sx = m_sizePixel.cx;
    pInfo->m_rectDraw = m_rectPage;
    // Leaves a gap of six device units around the middle. With a page from 0 to 1000 and sx 2, the
    // day half ends at 494 and the week half runs from 506 to 1000.
    pInfo->m_rectDraw.right = m_rectPage.left + m_rectPage.Width() / 2 - 3 * sx;
    if (m_pPrintDay != NULL) {
        // Both halves lay out the same stored appointments: each lays them
        // out again before it prints.
        m_pPrintDay->AdjustAppointments();
        m_pPrintDay->OnPrint(pDC, pInfo);
    }
    pInfo->m_rectDraw.left = pInfo->m_rectDraw.right + 6 * sx;
    pInfo->m_rectDraw.right = m_rectPage.right;
    if (m_pPrintWeek != NULL) {
        // This must stay after the day half has printed: the week layout resets the print
        // rectangles kept in the shared appointments.
        m_pPrintWeek->AdjustAppointments();
        m_pPrintWeek->OnPrint(pDC, pInfo);
    }
    // The caller's rectangle was changed for both halves, so it is put back for whatever uses
    // pInfo next.
    pInfo->m_rectDraw = saved;
}
