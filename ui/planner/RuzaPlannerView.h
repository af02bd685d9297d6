// The base of the planner's views (day, work week, week, month, several
// resources): what a view shows of its planner control. A view is no
// window: the control owns it and hands it its painting and input.
#pragma once

#include "core/collections.h"
#include "core/object.h"
#include "core/oledate.h"
#include "gdi/afxgdi.h"
#include "ole/dragdrop.h"
#include "ui/planner/RuzaAppointmentPropertyList.h"
#include "ui/planner/RuzaPlannerCellColors.h"

#include <functional>

class CDC;
class COleDataObject;
class CScrollBar;
class CWnd;
class CRuzaAppointment;
class CRuzaAppointmentDrawStruct;
class CRuzaAppointmentStorage;
class CRuzaPlannerManagerCtrl;
class CRuzaWindowGuard;

class CRuzaPlannerView : public CObject {
    DECLARE_DYNAMIC(CRuzaPlannerView)
public:
    // Hit codes of HitTestArea, HitTestAppointment and HitTest.
    enum {
        HitNowhere = 0,
        HitTimeBar = 1,
        HitWeekBar = 2,
        HitHeader = 3,
        HitAllDay = 4,
        HitResourceCaption = 5,
        HitClient = 6,
        HitDayCaption = 7,
        HitWeekItem = 8,
        HitUpIcon = 9,
        HitDownIcon = 10,
        HitAppointment = 11,
        HitAppointmentMove = 12,
        HitAppointmentTop = 13,
        HitAppointmentBottom = 14,
        HitAppointmentLeft = 15,
        HitAppointmentRight = 16
    };
    // Bits of the control's drawing flags the base reads.
    enum {
        DrawCaptionBold = 0x0400,
        DrawShortCaptions = 0x0800,
        DrawNoUpDownIcons = 0x1000
    };

    ~CRuzaPlannerView() override;

    CRuzaPlannerManagerCtrl* GetPlanner() const { return m_pPlanner; }
    BOOL IsActive() const { return m_bActive; }

    // Colours of the cells from start to finish: both set to "not set", then
    // the control's (its host's) answer, 0 when nobody answers.
    virtual int GetCellColors(UINT nResourceID, const COleDateTime& start, const COleDateTime& finish,
                              XRuzaPlannerCellColors& colors);

    // The resource the view shows; 0 for none (the control then takes the
    // storage's current resource). The multi-resource view overrides these.
    virtual UINT GetCurrentResourceID() const { return 0; }
    virtual BOOL SetCurrentResourceID(UINT /*nResourceID*/, BOOL /*bRedraw*/, BOOL /*bNotify*/) { return FALSE; }
    // Re-reads the resources of a multi-resource storage; TRUE when they changed.
    virtual BOOL UpdateResources() { return FALSE; }

    // The first date the view shows for a date.
    virtual COleDateTime CalculateDateStart(const COleDateTime& date) const = 0;
    // Both bounds included, in either order.
    virtual BOOL IsDateInSelection(const COleDateTime& date) const;
    // Clamps both bounds into the range (not reordered); bRedraw repaints a
    // visible control even when nothing changed.
    virtual void SetSelection(const COleDateTime& start, const COleDateTime& end, BOOL bRedraw = TRUE);
    // The day under the point (range start + n days), the zero date when none.
    virtual COleDateTime GetDateFromPoint(const CPoint& point) const;
    virtual int GetWeekFromPoint(const CPoint& /*point*/) const { return -1; }
    virtual UINT GetResourceIDFromPoint(const CPoint& point) const;
    virtual CRuzaAppointment* GetAppointmentFromPoint(const CPoint& point) const;
    // The day rectangle of the date; empty outside the range or before the
    // day rectangles are laid out.
    virtual CRect GetRectFromDate(const COleDateTime& date) const;
    // The views set their range and then call the base: the current date
    // becomes the date's day, the appointments are queried, the selection
    // is the day and the view laid out.
    virtual void SetDate(const COleDateTime& date);
    // Our own: the current date within the range, which stays.
    void SetCurrentDate(const COleDateTime& date);
    virtual void SetDateInterval(const COleDateTime& /*start*/, const COleDateTime& /*end*/) {}
    virtual void SetCompressWeekend(BOOL /*bCompress*/) {}
    virtual BOOL IsCompressWeekend() const { return FALSE; }
    virtual void SetDrawTimeFinish(BOOL /*bDraw*/) {}
    virtual BOOL IsDrawTimeFinish() const { return FALSE; }
    virtual void SetDrawTimeAsIcons(BOOL /*bDraw*/) {}
    virtual BOOL IsDrawTimeAsIcons() const { return FALSE; }
    virtual BOOL IsDrawShadow() const { return FALSE; }
    // Re-queries the control's appointments for the range.
    virtual void QueryAppointments();
    // The view's caption date pictures, longest first.
    virtual void GetCaptionFormatStrings(CStringArray& formats) = 0;

    // Layout: the caption height, the view rectangle, the scroll bars, the
    // day rectangles, the caption format and the appointments' places.
    virtual void AdjustLayout(BOOL bRedraw = TRUE);
    virtual void AdjustScrollSizes(CDC* pDC, const CRect& rectClient) = 0;
    virtual void AdjustRects() = 0;
    virtual void AdjustAppointments() = 0;
    // Takes the longest of the view's caption pictures whose texts fit the
    // day rectangles.
    virtual void AdjustCaptionFormat(CDC* pDC);
    virtual void UpdateScrollBars();

    virtual int HitTest(const CPoint& point) const;
    virtual int HitTestArea(const CPoint& point) const;
    virtual int HitTestAppointment(const CPoint& point) const;

    // Marks which appointments of the date are visible inside rect (wholly
    // with bFullVisible); the zero date visits every appointment.
    virtual void CheckVisibleAppointments(const COleDateTime& date, const CRect& rect, BOOL bFullVisible);
    virtual void ClearVisibleUpDownIcons();
    virtual void CheckVisibleUpDownIcons(BOOL bFullVisible);

    virtual void OnPaint(CDC* pDC, const CRect& rectClient) = 0;
    virtual void OnDrawClient(CDC* pDC, const CRect& rect) = 0;
    // Draws the appointments of the date visible in rect; answers bit 1 when
    // some are hidden above, bit 2 below.
    virtual BYTE OnDrawAppointments(CDC* pDC, const CRect& rect, const COleDateTime& date);
    virtual void OnDrawUpDownIcons(CDC* pDC);
    virtual void OnDrawHeader(CDC* pDC, const CRect& rect, int nItemWidth);
    virtual void OnDrawCaptionText(CDC* pDC, const CRect& rect, const CString& text, COLORREF clrText, int nAlign,
                                   BOOL bHighlight);
    virtual void OnDrawCaptionDate(CDC* pDC, const CRect& rect, const COleDateTime& date, COLORREF clrText, int nAlign,
                                   BOOL bHighlight);

    // Draws one piece of an appointment; the appointment's own drawing calls
    // it for each visible piece (the month and week views keep this one).
    // The extended record gets its text and editor rectangles and whether
    // the piece needs a tooltip.
    virtual void DrawAppointment(CDC* pDC, CRuzaAppointment* pApp, CRuzaAppointmentDrawStruct* pDS);
    // The clock icon of a time through the control's clock icons; nothing
    // when there are none.
    void DrawClockIcon(CDC* pDC, const CPoint& pt, const COleDateTime& time);

    // Input. Each answers whether it handled the message.
    virtual BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint point);
    virtual BOOL OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    virtual BOOL OnLButtonDown(UINT nFlags, CPoint point);
    virtual BOOL OnRButtonDown(UINT nFlags, CPoint point);
    virtual BOOL OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) = 0;
    // The control's drag scrolling; the vertical code in the high byte.
    virtual BOOL OnScroll(UINT nScrollCode, UINT nPos, BOOL bDoScroll = TRUE);
    virtual void GetDragScrollRect(CRect& rect) const { rect = m_rectApps; }

    // Attaches the font (the view deletes it when replaced or destroyed)
    // and answers the one it held, which the caller owns again.
    virtual HFONT SetFont(HFONT hFont);
    virtual void OnActivate(CRuzaPlannerManagerCtrl* pPlanner, const CRuzaPlannerView* pOldView);
    virtual void OnDeactivate(CRuzaPlannerManagerCtrl* pPlanner);

    virtual COleDateTimeSpan GetMinimumSpan() const { return COleDateTimeSpan(1, 0, 0, 0); }
    virtual BOOL IsCaptured() const;

    // Capture: the control takes the mouse and calls StartCapture; moves
    // grow the date selection or resize the appointment under a resize edge
    // (codes 13 to 16); StopCapture files the resized appointment through
    // the control's update, restoring it when refused.
    virtual BOOL CanCaptureAppointment(int nHit) const;
    virtual void StartCapture();
    // Our own: the capture of a press at point (client coordinates);
    // StartCapture takes the cursor's place.
    void StartCaptureAt(const CPoint& point);
    virtual BOOL OnMouseMove(UINT nFlags, CPoint point);
    virtual void StopCapture();
    virtual void RestoreCapturedAppointment();
    // On an appointment, not on a resize edge.
    virtual BOOL CanStartDragDrop();
    virtual BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
    // Our own: the control re-queried or removed appointments during a
    // capture: what was captured is forgotten, nothing is filed.
    void CancelCapture();
    CRuzaAppointment* GetCapturedAppointment() const { return m_pCapturedAppointment; }

    // In-place editing starts a third of the double-click time after a
    // plain click on a selected appointment's text.
    enum { EditTimerID = 2005 };
    virtual BOOL OnLButtonUp(UINT nFlags, CPoint point);
    virtual BOOL OnLButtonDblClk(UINT nFlags, CPoint point);
    virtual BOOL OnTimer(UINT_PTR nIDEvent);
    virtual void EditAppointment(CRuzaAppointment* pApp);
    // Ends every open in-place editor, applying its text.
    virtual void StopEditing();
    void StartEditTimer();
    void StopEditTimer();
    BOOL IsEditTimerRunning() const { return m_nEditTimer != 0; }

    // Drag over the view (the drop itself is the control's).
    virtual DROPEFFECT GetDropEffect(DWORD dwKeyState, CPoint point);
    virtual DROPEFFECT GetDragEffect(DWORD dwKeyState, CPoint point);
    virtual DROPEFFECT OnDragScroll(DWORD /*dwKeyState*/, CPoint /*point*/) { return DROPEFFECT_NONE; }
    void ClearDraggedAppointments();
    // The dragged copies follow the pointer over the view (the control
    // calls it on enter and every move); GetDragChanged then tells how much
    // the control lays out again: 0 nothing, 1 the appointments, 2 all.
    virtual DROPEFFECT OnDragOver(COleDataObject* pDataObject, DWORD dwKeyState, CPoint point);
    int GetDragChanged() const { return m_nDragChanged; }
    const CArray<CRuzaAppointment*, CRuzaAppointment*>& GetDraggedAppointments() const { return m_DragAppointments; }
    // Our own: during the control's own drag, the date, area and resource
    // under the pointer become the capture's current ones; TRUE when one
    // of them changed.
    virtual BOOL TrackDrag(const CPoint& point);

    virtual COLORREF GetHourLineColor(BOOL bWorkingHours, BOOL bHour);
    virtual void OnFillPlanner(CDC* pDC, const CRect& rect, BOOL bWorkingArea);
    virtual COLORREF OnFillCaption(CDC* pDC, const CRect& rect, BOOL bToday, BOOL bSelected, BOOL bNoBorder);
    // Places the icons of a day's hidden appointments (bit 1 above, bit 2 below).
    virtual void AddUpDownRect(UINT /*nType*/, const CRect& /*rect*/) {}
    virtual BOOL IsHeaderScrollingEnabled() const { return FALSE; }
    // Scrolls the appointment into view; views that cannot scroll answer FALSE.
    virtual BOOL EnsureVisible(CRuzaAppointment* /*pApp*/, BOOL /*bPartialOK*/) { return FALSE; }
    // The tooltip of the appointment under the point; empty when none.
    virtual CString GetToolTipText(const CPoint& point);
    // Tools of the view's own (the multi-resource view's captions); the
    // control adds the appointments' after.
    virtual void UpdateToolTips() {}
    virtual CString GetAccName() const { return CString(); }
    // The selected interval as "date time - [date ]time".
    virtual CString GetAccValue() const;
    virtual CString GetAccDescription() const { return CString(); }

    // Number of days shown.
    int GetViewDuration() const;
    // The caption font (bold with the drawing flag) or the view's font;
    // the layer's fonts when the view has none.
    HFONT GetFont(BOOL bCaption = FALSE) const;
    HFONT SelectFont(CDC* pDC, BOOL bCaption = FALSE);
    HFONT GetVerticalFont() const;
    static void FormatDate(const COleDateTime& date, CString& text, const CString& picture);
    void ScreenToClient(POINT& point) const;
    CSize GetClockIconSize() const;
    BOOL IsReadOnly() const;
    const CArray<CRuzaAppointment*, CRuzaAppointment*>* GetQueryedAppointments() const;
    // The control's selected appointments (NULL without a control).
    const CList<CRuzaAppointment*, CRuzaAppointment*>* GetSelectedAppointments() const;
    void ClearAppointmentSelection(BOOL bRedraw);
    void SelectAppointment(CRuzaAppointment* pApp, BOOL bSelect, BOOL bRedraw);
    // The control drags its own selected appointments, with this effect.
    BOOL IsDragDrop() const;
    DROPEFFECT GetDragDropEffect() const;
    void AddToolTipRect(const CRect& rect);
    // The capture or drag is still where it began (date, area and resource).
    virtual BOOL IsCaptureMatched() const;
    BOOL IsCaptureDateMatched() const { return OleDateTimeSame(m_dtCaptureCurrent, m_dtCaptureStart); }
    // Where the capture or drag began and the date under it now.
    const COleDateTime& GetCaptureStartDate() const { return m_dtCaptureStart; }
    const COleDateTime& GetCaptureCurrentDate() const { return m_dtCaptureCurrent; }

    // The current date (no time) and the first and last moments shown.
    const COleDateTime& GetDate() const { return m_Date; }
    const COleDateTime& GetDateStart() const { return m_DateStart; }
    const COleDateTime& GetDateEnd() const { return m_DateEnd; }
    const COleDateTime& GetSelectionStart() const { return m_SelectionStart; }
    const COleDateTime& GetSelectionEnd() const { return m_SelectionEnd; }
    const CRect& GetAppsRect() const { return m_rectApps; }
    const CString& GetCaptionFormat() const { return m_strCaptionFormat; }
    int GetScrollPos() const { return m_nScrollOffset; }
    int GetScrollTotal() const { return m_nScrollTotal; }
    int GetScrollPage() const { return m_nScrollPage; }
    int GetHeaderScrollPos() const { return m_nHeaderScrollOffset; }
    int GetHeaderScrollTotal() const { return m_nHeaderScrollTotal; }
    int GetHeaderScrollPage() const { return m_nHeaderScrollPage; }
    const CArray<CRect, const CRect&>& GetDayRects() const { return m_ViewRects; }
    const CArray<CRect, const CRect&>& GetUpRects() const { return m_UpRects; }
    const CArray<CRect, const CRect&>& GetDownRects() const { return m_DownRects; }

    // The height of one caption line, which day views use as their row height.
    int GetRowHeight() const { return m_nRowHeight; }

    // Whether the appointment occupies the calendar day of date: all-day
    // ones their start to finish dates; others from their start up to, not
    // including, their finish (a zero-length one its own day).
    static BOOL IsAppointmentInDate(const CRuzaAppointment* pApp, const COleDateTime& date);
    // Whether an appointment's piece shows in an area: whole and above its
    // bottom when full, else at least two rows of it.
    static BOOL PieceVisible(const CRect& piece, const CRect& area, BOOL full);
    // "date   time - [date   ]time" in the user's locale; the finish date
    // only when the interval holds a whole day or more.
    static CString FormatDateRange(const COleDateTime& start, const COleDateTime& finish);

protected:
    // HitTest's answer: the area under point, or the appointment there
    // when the area is the client or the other area appointments lie in.
    int HitTestAreaOrAppointment(const CPoint& point, int appointmentArea) const;
    // Marks the appointment's piece on date visible when it shows inside
    // rect: two rows of it, or with full all of it above rect's bottom.
    static void MarkVisibleIn(CRuzaAppointment* pApp, const COleDateTime& date, const CRect& rect, BOOL full);
    // CheckVisibleAppointments' walk: mark(pApp) for the queried
    // appointments and, with withDragged, the dragged ones (before the
    // queried ones with draggedFirst); only those on date unless the date
    // is zero. Nothing when there are neither.
    void VisitForVisibility(const COleDateTime& date, BOOL withDragged, BOOL draggedFirst,
                            const std::function<void(CRuzaAppointment* pApp)>& mark);
    // CheckVisibleUpDownIcons' start: clears the icons; FALSE when none
    // can show (no planner, no icon size, nothing queried or dragged).
    BOOL StartUpDownIconCheck();
    CRuzaPlannerView();

    // Same status and, for valid dates, the same value.
    static BOOL OleDateTimeSame(const COleDateTime& a, const COleDateTime& b);
    // The control's window when the view is active on a control with one.
    CWnd* GetPlannerWindow() const;
    void RedrawPlanner() const;
    // After a call that may reach the owner, with the guard taken on the
    // control before it: the control kept the window it had and this view
    // still belongs to it. The view is read only while the control lives.
    BOOL PlannerSurvived(const CRuzaWindowGuard& guard) const;
    // The dragged appointments are shown (see CheckVisibleAppointments).
    BOOL IsDraggedPass() const;
    // The dragged copies read afresh into the drag storage and queried for
    // the range: moved by the drag so far during the control's own drag,
    // else landing on the capture date; nBand 0 or 1 makes band ones timed
    // or timed ones all-day at the capture date with the capture resource
    // (-1 leaves them). The drag effect by the keys may still refuse them.
    enum class XDragRead { NoData, Failed, Read, Refused };
    XDragRead ReadDragged(COleDataObject* pDataObject, DWORD dwKeyState, CPoint point, DROPEFFECT& effect, int nBand);

    // What the month and week views share (whole days in week rows):
    // a selection of whole days (a backward one keeps the anchor's day at
    // its end of day); the range moved by weeks as the scroll position
    // moves; the navigation keys given the week's first day and where an
    // arrow key takes the selection end; the down icon in a day's lower
    // right corner; the control's tooltips after a relayout.
    void SetWholeDaySelection(const COleDateTime& start, const COleDateTime& end, BOOL bRedraw);
    BOOL ScrollByWeeks(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    BOOL OnWholeDayKey(UINT nChar, const COleDateTime& weekFirst, const COleDateTime& arrowTarget);
    void AddCornerDownRect(UINT nType, const CRect& rectDay);
    void UpdateToolTipsIfNeeded();
    // The layout's start: FALSE (the icons cleared) when there is nothing
    // to lay out or the cells do not match the range; else the pieces of
    // the queried and the dragged appointments that take part are reset.
    BOOL BeginWholeDayLayout();
    // The client area's day caption: the strip of at most a caption line
    // at the top of each day, the grid lines right of and below it its own.
    int HitTestDayCaption(int nArea, const CPoint& point) const;
    // A key while an edge is dragged only cancels the drag.
    BOOL CancelCaptureByKey();

    CRect m_rectApps;
    int m_nRowHeight = 0;
    int m_nHeaderScrollOffset = 0;
    int m_nHeaderScrollTotal = 0;
    int m_nHeaderScrollPage = 0;
    int m_nScrollOffset = 0;
    int m_nScrollTotal = 0;
    int m_nScrollPage = 0;
    COleDateTime m_Date = COleDateTime(0.0);
    COleDateTime m_DateStart = COleDateTime(0.0);
    COleDateTime m_DateEnd = COleDateTime(0.0);
    COleDateTime m_SelectionStart = COleDateTime(0.0);
    COleDateTime m_SelectionEnd = COleDateTime(0.0);
    CArray<CRect, const CRect&> m_ViewRects;
    CArray<CRect, const CRect&> m_UpRects;
    CArray<CRect, const CRect&> m_DownRects;
    COleDateTime m_dtCaptureStart = COleDateTime(0.0);
    COleDateTime m_dtCaptureCurrent = COleDateTime(0.0);
    int m_nDragChanged = 0;
    CRuzaPlannerManagerCtrl* m_pPlanner;
    CString m_strCaptionFormat;
    CFont m_Font;
    CFont m_FontBold;
    CFont m_FontVert;
    BYTE m_bActive = FALSE;
    CRuzaAppointmentStorage* m_pDragAppointments = NULL;
    CArray<CRuzaAppointment*, CRuzaAppointment*> m_DragAppointments;
    UINT_PTR m_nEditTimer = 0;
    HCURSOR m_hHorzResizeCursor = NULL;
    HCURSOR m_hVertResizeCursor = NULL;
    CRuzaAppointment* m_pCapturedAppointment = NULL;
    int m_nCaptureHit = 0;
    COleDateTime m_dtCapturedStartBefore = COleDateTime(0.0);
    BOOL m_bCaptureChanged = FALSE;
    CRuzaAppointmentPropertyList m_SavedInterval;
    int m_nCaptureStartArea = 0;
    int m_nCaptureArea = 0;
    // What the press that began the capture hit (a drag judges it, not
    // where the pointer went since).
    int m_nCapturePressHit = 0;
    UINT m_nCaptureStartResource = 0;
    UINT m_nCaptureResource = 0;
    BOOL m_bUpdateToolTipInfo = FALSE;
};
