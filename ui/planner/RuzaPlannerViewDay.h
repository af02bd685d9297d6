// The planner's day view: a time bar of hours at the left, then one column
// of time rows per day shown; a header row of day captions and an all-day
// band above the time area.
#pragma once

#include "ui/planner/RuzaPlannerView.h"

class CRuzaPlannerViewDay : public CRuzaPlannerView {
    DECLARE_DYNCREATE(CRuzaPlannerViewDay)
public:
    // The current-time mark's timer on the control's window.
    enum { CurrentTimeTimerID = 1974, CurrentTimeTimerPeriod = 60000 };
    // Drawing flags the day layout reads.
    enum { DrawDayGap = 0x0100, DrawUpDownPerDay = 0x2000, DrawUpDownCentred = 0x4000 };

    CRuzaPlannerViewDay();
    ~CRuzaPlannerViewDay() override;

    BOOL IsDrawShadow() const override { return TRUE; }
    BOOL IsHeaderScrollingEnabled() const override { return TRUE; }

    // Layout: the time bar, the header and all-day heights, the row height
    // and the scroll triples; the day columns; the appointments' pieces,
    // side-by-side columns and band rows, visibility and up/down icons.
    void AdjustScrollSizes(CDC* pDC, const CRect& rectClient) override;
    void AdjustRects() override;
    void AdjustAppointments() override;
    void UpdateScrollBars() override;
    void CheckVisibleAppointments(const COleDateTime& date, const CRect& rect, BOOL bFullVisible) override;
    void ClearVisibleUpDownIcons() override;
    void CheckVisibleUpDownIcons(BOOL bFullVisible) override;
    void AddUpDownRect(UINT nType, const CRect& rect) override;
    virtual void AddUpDownRectAllDay(UINT nType, const CRect& rect);

    // Dates: the range keeps its length; the selection aligns to rows and
    // marks the days it covers whole; points and rows map to times.
    COleDateTime CalculateDateStart(const COleDateTime& date) const override;
    BOOL IsDateInSelection(const COleDateTime& date) const override;
    void SetSelection(const COleDateTime& start, const COleDateTime& end, BOOL bRedraw = TRUE) override;
    COleDateTime GetDateFromPoint(const CPoint& point) const override;
    CRect GetRectFromDate(const COleDateTime& date) const override;
    void SetDate(const COleDateTime& date) override;
    void SetDateInterval(const COleDateTime& start, const COleDateTime& end) override;
    COleDateTimeSpan GetMinimumSpan() const override;
    void GetDragScrollRect(CRect& rect) const override;
    CString GetAccName() const override { return _T("Day View"); }
    virtual COleDateTime GetNextDateStart() const;
    virtual COleDateTime GetPrevDateStart() const;

    // Caption pictures, widest first: day and name with the short-caption
    // flag, else in the locale's day-month order.
    void GetCaptionFormatStrings(CStringArray& formats) override;
    // Areas: the time bar below the band, the header, the band, the time
    // area and the up/down icons of the time area and of the band.
    int HitTestArea(const CPoint& point) const override;
    int HitTest(const CPoint& point) const override;
    // Scrolls the time area in rows, the band (the header bar) in band rows.
    BOOL OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) override;
    // The control's drop target always scrolls the view near its edge.
    DROPEFFECT OnDragScroll(DWORD /*dwKeyState*/, CPoint /*point*/) override { return DROPEFFECT_SCROLL; }
    // The copies follow the date, area and resource under the pointer,
    // timed in the time area and all-day in the band; drag changed 2 when
    // the band's content may change.
    DROPEFFECT OnDragOver(COleDataObject* pDataObject, DWORD dwKeyState, CPoint point) override;

    // Painting: cells and grid, duration bars, the band, appointments, the
    // time bar with the current-time mark, up/down icons, day captions.
    void OnPaint(CDC* pDC, const CRect& rectClient) override;
    void OnDrawClient(CDC* pDC, const CRect& area) override;
    BYTE OnDrawAppointments(CDC* pDC, const CRect& area, const COleDateTime& date) override;
    void OnDrawUpDownIcons(CDC* pDC) override;
    // One piece: the duration strip (a triangle without length), shadow,
    // fill, times, images, the description wrapped over whole lines, the
    // handles of a selected piece and the frame.
    void DrawAppointment(CDC* pDC, CRuzaAppointment* pApp, CRuzaAppointmentDrawStruct* pDS) override;
    virtual void OnDrawDayCaptions(CDC* pDC, const CRect& header);
    virtual void OnDrawAllDayArea(CDC* pDC, const CRect& band);
    virtual void OnDrawTimeMarker(CDC* pDC, const CRect& mark);
    virtual void OnDrawTimeBar(CDC* pDC, const CRect& bar, BOOL bNowVisible);
    virtual void OnDrawDurationBars(CDC* pDC);
    // The mode of the cells from start to finish (0 unanswered, 1 none
    // working, 2 all working, 3 the working hours every day) and their
    // colours; the control's host answers.

    // Interaction: the navigation keys, whole-day selection by the captions
    // and the band, scrolling an appointment into view, editing, the timer.
    BOOL OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    BOOL OnLButtonDown(UINT nFlags, CPoint point) override;
    BOOL OnMouseMove(UINT nFlags, CPoint point) override;
    BOOL OnTimer(UINT_PTR nIDEvent) override;
    void EditAppointment(CRuzaAppointment* pApp) override;
    void OnActivate(CRuzaPlannerManagerCtrl* pPlanner, const CRuzaPlannerView* pOldView) override;
    // TRUE when no scrolling is needed, FALSE when none is possible (also
    // before the first layout), else whether the scroll happened.
    BOOL EnsureVisible(CRuzaAppointment* pApp, BOOL bPartialOK) override;

    // The current time lies in the shown days between the first and the
    // last displayed hour (both included).
    BOOL IsCurrentTimeVisible() const;
    void StartCurrentTimeTimer(BOOL bRedraw);
    void StopCurrentTimeTimer(BOOL bRedraw);
    // Stops the current-time timer without redrawing, then unbinds.
    void OnDeactivate(CRuzaPlannerManagerCtrl* pPlanner) override;
    BOOL IsCurrentTimeTimerRunning() const { return m_nTimerCurrentTime != 0; }
    const COleDateTime& GetCurrentTimeRead() const { return m_CurrentTime; }

    // The control's time scale, working hours (of its current resource
    // unless bOwnOnly) and view hours; without a control its defaults.
    int GetTimeDelta() const;
    int GetFirstWorkingHour(BOOL bOwnOnly = FALSE) const;
    int GetFirstWorkingMinute(BOOL bOwnOnly = FALSE) const;
    int GetLastWorkingHour(BOOL bOwnOnly = FALSE) const;
    int GetLastWorkingMinute(BOOL bOwnOnly = FALSE) const;
    int GetFirstViewHour() const;
    int GetFirstViewMinute() const;
    int GetLastViewHour() const;
    int GetLastViewMinute() const;

    // Minutes per row, displayed hours, rows per day and the time area's
    // top row counted from midnight.
    int GetMinutesPerRow() const;
    // The control's displayed hours, truncated.
    int GetFirstDisplayHour() const;
    int GetLastDisplayHour() const;
    int GetDisplayHoursCount() const;
    int GetRowsPerDay() const;
    int GetFirstVisibleRow() const;

    const CRect& GetTimeBarRect() const { return m_rectTimeBar; }
    int GetHeaderHeight() const { return m_nHeaderHeight; }
    int GetAllDayHeight() const { return m_nHeaderAllDayHeight; }
    const CArray<CRect, const CRect&>& GetUpRectsAllDay() const { return m_UpRectsAllDay; }
    const CArray<CRect, const CRect&>& GetDownRectsAllDay() const { return m_DownRectsAllDay; }
    const CArray<int, int>& GetWholeDayFlags() const { return m_SelectedWholeDays; }

protected:
    // The dragged copies take part in the layout and painting.
    BOOL IsDraggedInUse() const { return IsDraggedPass(); }
    // Whether the appointment goes to the all-day band.
    static BOOL IsBandAppointment(const CRuzaAppointment* pApp);

    CRect m_rectTimeBar;
    int m_nHeaderHeight = 0;
    int m_nHeaderAllDayHeight = 0;
    CArray<CRect, const CRect&> m_UpRectsAllDay;
    CArray<CRect, const CRect&> m_DownRectsAllDay;
    COleDateTime m_CurrentTime = COleDateTime(0.0);
    UINT_PTR m_nTimerCurrentTime = 0;
    CArray<int, int> m_SelectedWholeDays;

    // The captions over the columns, painted last.
    virtual void OnDrawHeaderCaptions(CDC* pDC, const CRect& rectClient);

    // What the cells of every column share while the time area is painted:
    // the line pens, the selection brush, the visible rows; made after the
    // area's non-working fill, the caller's pen back at the end.
    struct XCellTools {
        XCellTools(CRuzaPlannerViewDay* pView, CDC* pDC, const CRect& area);
        ~XCellTools();
        XCellTools(const XCellTools&) = delete;
        XCellTools& operator=(const XCellTools&) = delete;
        CPen penHour, penSub, penOffHour, penOffSub, penGrid;
        CBrush brSelection;
        COLORREF defaultItem = 0;
        int m = 60;
        int first = 0;
        int last = 0;
        // The time selection shows in the cells: not a whole-day one (the
        // all-day band shows those), and not while appointments are
        // selected (they hold the selection then) unless the keys moved it
        // since.
        BOOL showSelection = TRUE;

    private:
        CDC* m_pDC;
        CPen* m_pOldPen = NULL;
    };
    // The cells of one column of a day (working rows wsRow to weRow of the
    // resource); the selection shows only with bSelection.
    void OnDrawCells(CDC* pDC, XCellTools& tools, const CRect& column, const COleDateTime& date, UINT nResource,
                     int wsRow, int weRow, BOOL bSelection);
    // The strip and lines at a column's left edge.
    void OnDrawColumnEdge(CDC* pDC, const CRect& column, BOOL bLeftLine);

    // The row rectangle of a date in one column per day shown.
    CRect GetRowRect(const CArray<CRect, const CRect&>& columns, const COleDateTime& date) const;
    // The columns an appointment is laid out in, one per day shown; NULL
    // when it has none (the multi-resource view for a resource it does not
    // know).
    virtual const CArray<CRect, const CRect&>* GetColumns(const CRuzaAppointment* /*pApp*/) const {
        return &m_ViewRects;
    }
    // The band rows of the busiest day (0 without band appointments), of
    // one resource's appointments when bByResource.
    int CountAllDayRows(BOOL bByResource, UINT nResource) const;
    // The time bar, header, band and row heights and the scroll triples
    // for a header of nHeaderRows rows and a band of nAllDayRows rows.
    void LayoutGrid(const CRect& rectClient, int nHeaderRows, int nAllDayRows);
    // The timed pieces of one day of one list in the column; band
    // appointments are noted in band.
    // Every appointment of both lists loses its pieces (and, with
    // bSeparateDays, gets one piece per day from then on); FALSE when
    // nothing can be laid out, the icons then cleared.
    BOOL ResetPieces(BOOL bSeparateDays);
    // Visibility of every day's pieces, the up/down icons, the tooltips.
    void FinishPieces();
    void StackBand(const CArray<CRuzaAppointment*, CRuzaAppointment*>& band, const COleDateTime& date) const;
    void PlaceDay(int nDay, const CRect& column, const COleDateTime& date,
                  const CArray<CRuzaAppointment*, CRuzaAppointment*>& list,
                  CArray<CRuzaAppointment*, CRuzaAppointment*>& band);

private:
    // A key that moves the selection: the row-start times it moves.
    struct KeyMove {
        UINT nChar;
        BOOL shift;
        int m;  // minutes a row
        COleDateTime S, E;
    };
    // Done: the handler set the selection; Moved: the common end follows.
    enum class KeyResult { Done, Moved };
    KeyResult OnPageKey(KeyMove& k);
    KeyResult OnHomeEndKey(KeyMove& k);
    KeyResult OnLeftRightKey(KeyMove& k);
    KeyResult OnUpDownKey(KeyMove& k);
    BOOL FinishArrowKey(const KeyMove& k);
    void PlaceColumns(CArray<CRuzaAppointment*, CRuzaAppointment*>& day, const COleDateTime& date, int left,
                      int right) const;
    void PlaceBand(const CArray<CRuzaAppointment*, CRuzaAppointment*>& band, int bandScrollPx);
    void AddUpDownIcons(UINT nType, const CRect& area, CArray<CRect, const CRect&>& up,
                        CArray<CRect, const CRect&>& down, int upBarY, int downBarY);
};
