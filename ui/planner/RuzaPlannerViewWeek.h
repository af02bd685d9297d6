// The planner's week view: the seven days of a week in two columns of three
// cells, Saturday and Sunday sharing one cell.
#pragma once

#include "ui/planner/RuzaPlannerView.h"

class CRuzaPlannerViewWeek : public CRuzaPlannerView {
    DECLARE_DYNCREATE(CRuzaPlannerViewWeek)
public:
    CRuzaPlannerViewWeek();
    ~CRuzaPlannerViewWeek() override = default;

    // The week of the date; a week that would start on Sunday starts on
    // Monday.
    COleDateTime CalculateDateStart(const COleDateTime& date) const override;
    COleDateTime GetFirstWeekDay(const COleDateTime& date, int nDay) const;
    void SetSelection(const COleDateTime& start, const COleDateTime& end, BOOL bRedraw = TRUE) override;
    COleDateTime GetDateFromPoint(const CPoint& point) const override;
    void SetDate(const COleDateTime& date) override;
    void SetDrawTimeFinish(BOOL bDraw) override;
    BOOL IsDrawTimeFinish() const override { return m_bDrawTimeFinish; }
    void SetDrawTimeAsIcons(BOOL bDraw) override;
    BOOL IsDrawTimeAsIcons() const override { return m_bDrawTimeAsIcons; }
    void GetCaptionFormatStrings(CStringArray& formats) override;

    void AdjustScrollSizes(CDC* pDC, const CRect& rectClient) override;
    void AdjustRects() override;
    void AdjustAppointments() override;
    void UpdateScrollBars() override;
    int HitTestArea(const CPoint& point) const override;

    void OnPaint(CDC* pDC, const CRect& rectClient) override;
    void OnDrawClient(CDC* pDC, const CRect& rect) override;

    // OnVScroll moves the week by whole weeks, one per step; of the keys
    // Up and Down move a day, Left and Right across the two columns.
    BOOL OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) override;
    BOOL OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    BOOL OnScroll(UINT /*nScrollCode*/, UINT /*nPos*/, BOOL /*bDoScroll*/ = TRUE) override { return FALSE; }
    void OnActivate(CRuzaPlannerManagerCtrl* pPlanner, const CRuzaPlannerView* pOldView) override;
    BOOL CanCaptureAppointment(int nHit) const override;
    void AddUpDownRect(UINT nType, const CRect& rectDay) override;
    CString GetAccName() const override { return _T("Week View"); }

private:
    BOOL m_bDrawTimeFinish = TRUE;
    BOOL m_bDrawTimeAsIcons = FALSE;
};
