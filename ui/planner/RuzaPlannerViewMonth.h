// The planner's month view: the weeks of a month as rows of day cells, a
// header of day names above them and, with drawing flag 0x200, a week bar
// at their left. Saturday and Sunday may share one column.
#pragma once

#include "ui/planner/RuzaPlannerView.h"

class CRuzaPlannerViewMonth : public CRuzaPlannerView {
    DECLARE_DYNCREATE(CRuzaPlannerViewMonth)
public:
    // The control's drawing flag that shows the week bar.
    enum { DrawWeekBar = 0x0200 };

    CRuzaPlannerViewMonth();
    ~CRuzaPlannerViewMonth() override;

    // Dates: whole weeks from the week that holds the first of the month;
    // SetDateInterval chooses 2 to 6 weeks until the next activation.
    COleDateTime CalculateDateStart(const COleDateTime& date) const override;
    void SetSelection(const COleDateTime& start, const COleDateTime& end, BOOL bRedraw = TRUE) override;
    COleDateTime GetDateFromPoint(const CPoint& point) const override;
    int GetWeekFromPoint(const CPoint& point) const override;
    void SetDate(const COleDateTime& date) override;
    void SetDateInterval(const COleDateTime& start, const COleDateTime& end) override;
    // The week of date starting on nDay (1 Sunday .. 7 Saturday); a week
    // that would start on Sunday starts on Monday when the weekend shares
    // a column.
    COleDateTime GetFirstWeekDay(const COleDateTime& date, int nDay) const;

    void SetCompressWeekend(BOOL bCompress) override;
    BOOL IsCompressWeekend() const override { return m_bCompressWeekend; }
    void SetDrawTimeFinish(BOOL bDraw) override;
    BOOL IsDrawTimeFinish() const override { return m_bDrawTimeFinish; }
    void SetDrawTimeAsIcons(BOOL bDraw) override;
    BOOL IsDrawTimeAsIcons() const override { return m_bDrawTimeAsIcons; }

    // "dddd", "ddd": the day names of the header.
    void GetCaptionFormatStrings(CStringArray& formats) override;

    // Layout: header and week bar, the day cells, one-line rows of
    // appointments with bars that keep their row along a week row.
    void AdjustScrollSizes(CDC* pDC, const CRect& rectClient) override;
    void AdjustRects() override;
    void AdjustAppointments() override;
    void UpdateScrollBars() override;

    int HitTestArea(const CPoint& point) const override;
    DROPEFFECT GetDropEffect(DWORD dwKeyState, CPoint point) override;

    void OnPaint(CDC* pDC, const CRect& rectClient) override;
    void OnDrawClient(CDC* pDC, const CRect& rect) override;
    void OnDrawHeader(CDC* pDC, const CRect& rect, int nItemWidth) override;

    // OnVScroll moves the range by whole weeks; the page is five weeks.
    BOOL OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) override;
    BOOL OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    BOOL OnScroll(UINT /*nScrollCode*/, UINT /*nPos*/, BOOL /*bDoScroll*/ = TRUE) override { return FALSE; }
    void OnActivate(CRuzaPlannerManagerCtrl* pPlanner, const CRuzaPlannerView* pOldView) override;
    // Bars are resized by their start and finish days only.
    BOOL CanCaptureAppointment(int nHit) const override;
    void AddUpDownRect(UINT nType, const CRect& rectDay) override;
    CString GetAccName() const override { return _T("Month View"); }

    virtual void OnDrawDayNames(CDC* pDC, const CRect& rectHeader);
    virtual void OnDrawWeekBar(CDC* pDC, const CRect& rectBar);

    int GetHeaderHeight() const { return m_nHeaderHeight; }
    int GetWeekBarWidth() const { return m_nWeekBarWidth; }
    const CArray<CRect, const CRect&>& GetWeekBarRects() const { return m_WeekBarRects; }

private:
    // The caption text of a cell (the month on the first cell and on the
    // first of a month, the year on the first of January).
    CString GetCellCaption(CDC* pDC, const CRect& cell, const COleDateTime& date, BOOL bFirst, BOOL bCompact) const;

    int m_nHeaderHeight = 0;
    int m_nWeekBarWidth = 0;
    int m_nDuration = 35;
    BOOL m_bDrawTimeFinish = TRUE;
    BOOL m_bDrawTimeAsIcons = FALSE;
    BOOL m_bCompressWeekend = TRUE;
    CArray<CRect, const CRect&> m_WeekBarRects;
};
