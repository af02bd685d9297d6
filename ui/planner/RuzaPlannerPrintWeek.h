// Prints one week as a paper diary does: two columns of three day cells,
// Saturday and Sunday sharing the last cell; each cell a caption band and
// one line per appointment.
#pragma once

#include "ui/planner/RuzaPlannerPrint.h"

class CRuzaPlannerPrintWeek : public CRuzaPlannerPrint {
    DECLARE_DYNCREATE(CRuzaPlannerPrintWeek)
public:
    CRuzaPlannerPrintWeek();
    ~CRuzaPlannerPrintWeek() override;

    // Stored only: no printing step reads it.
    void SetDrawTimeFinish(BOOL bDraw) override { m_bDrawTimeFinish = bDraw; }
    BOOL IsDrawTimeFinish() const override { return m_bDrawTimeFinish; }
    // SetDate: the week holding the date, from Monday unless the locale's
    // week starts on another day than Sunday.
    void OnPrint(CDC* pDC, CPrintInfo* pInfo) override;
    void SetDate(const COleDateTime& date) override;
    void GetCaptionFormatStrings(CStringArray& formats) override;
    void AdjustRects() override;
    void AdjustAppointments() override;
    void OnDrawClient(CDC* pDC) override;
    // The first and the last date, on two lines.
    CString GetPageHeaderText() const override;

protected:
    BOOL m_bDrawTimeFinish = TRUE;
};
