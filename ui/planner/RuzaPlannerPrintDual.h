// Prints the current date as a day grid in the left half of the page and
// its week in the right half; the page itself has only the footer.
#pragma once

#include "ui/planner/RuzaPlannerPrint.h"

class CRuzaPlannerPrintDay;
class CRuzaPlannerPrintWeek;

class CRuzaPlannerPrintDual : public CRuzaPlannerPrint {
    DECLARE_DYNCREATE(CRuzaPlannerPrintDual)
public:
    CRuzaPlannerPrintDual();
    // Deletes both halves.
    ~CRuzaPlannerPrintDual() override;

    // Passed to the week half.
    void SetDrawTimeFinish(BOOL bDraw) override;
    BOOL IsDrawTimeFinish() const override;
    void OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo, CRuzaPlannerManagerCtrl* pCtrl) override;
    void OnPrint(CDC* pDC, CPrintInfo* pInfo) override;
    // The halves' headers are the ones that show.
    void SetDrawPageHeader(BOOL bDraw) override;
    // The page has no header box.
    void AdjustPageHeader(CDC* pDC) override;
    void RemoveAppointment(CRuzaAppointment* pApp) override;
    void RemoveStoredAppointments() override;

    CRuzaPlannerPrintDay* GetDayPrint() const { return m_pPrintDay; }
    CRuzaPlannerPrintWeek* GetWeekPrint() const { return m_pPrintWeek; }

protected:
    CRuzaPlannerPrintDay* m_pPrintDay = NULL;
    CRuzaPlannerPrintWeek* m_pPrintWeek = NULL;
};
