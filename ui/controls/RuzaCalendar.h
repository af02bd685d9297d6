// The month calendar control of the layer: one or more whole months with
// a caption, week-day names, six rows of days and optional week numbers,
// arrow areas that scroll a month, an optional Today button, a set of
// selected days, a set of marked (bold) days and an allowed range. It lives
// as a child window, as the drop-down of the date-time control (a popup
// that deletes itself) and inside the calendar bar.
#pragma once

#include "afx/wnd.h"
#include "core/oledate.h"
#include "ui/controls/RuzaButton.h"
#include "ui/foundation/RuzaWheelPopup.h"
#include "ui/foundation/RuzaWindowGuard.h"
#include "ui/controls/RuzaPlannerDropTarget.h"

class CRuzaCalendarPlanner;
class CRuzaDateTimeCtrl;
class COleDataObject;

// The calendar's colours for one paint, filled by the visual manager;
// -1 means not set (the calendar's default).
struct RUZA_CALENDAR_PALETTE {
    COLORREF clrCaption = (COLORREF)-1;
    COLORREF clrCaptionText = (COLORREF)-1;  // its lightness also picks the arrow glyph colour
    COLORREF clrSelected = (COLORREF)-1;
    COLORREF clrSelectedText = (COLORREF)-1;
    COLORREF clrTodayBorder = (COLORREF)-1;
    COLORREF clrBackground = (COLORREF)-1;
    COLORREF clrText = (COLORREF)-1;
    COLORREF clrInactiveText = (COLORREF)-1;  // other months, week-day names, week numbers
    COLORREF clrLine = (COLORREF)-1;
};

// Sent to the owner when the selection changed: wParam 0, lParam the
// sender's window.
extern const UINT RUZA_CALENDAR_ON_SELCHANGED;

// Days of a Gregorian month (1..12); 0 for a month out of range.
int GetDaysInMonth(int month, int year);

// Switches the runtime's locale to the user's language and country while
// month and day names are formatted, unless the owner keeps the current one.
class CRuzaLocaleScope {
public:
    explicit CRuzaLocaleScope(BOOL keepCurrent);
    ~CRuzaLocaleScope();
    CRuzaLocaleScope(const CRuzaLocaleScope&) = delete;
    CRuzaLocaleScope& operator=(const CRuzaLocaleScope&) = delete;

private:
    CString m_strSaved;
};

class CRuzaCalendar : public CWnd, public CRuzaWheelPopup {
    DECLARE_DYNAMIC(CRuzaCalendar)
    friend class CRuzaDateTimeCtrl;
    // The bar sets the bar mode and reads the popup margins; the month
    // picker reads and moves the first shown month.
    friend class CRuzaCalendarBar;
    friend class CRuzaMonthPickerWnd;

public:
    CRuzaCalendar();
    ~CRuzaCalendar() override;

    // ---- virtual operations, in slot order
    virtual BOOL OnDrop(COleDataObject* pDataObject, DROPEFFECT dropEffect, CPoint point);
    virtual DROPEFFECT OnDragEnter(COleDataObject* pDataObject, DWORD dwKeyState, CPoint point);
    virtual void OnDragLeave();
    virtual DROPEFFECT OnDragOver(COleDataObject* pDataObject, DWORD dwKeyState, CPoint point);
    virtual void DoPaint(CDC* pDC);
    virtual BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    virtual void OnDrawMonth(CDC* pDC, CRect rectMonth, int nMonthIndex);
    virtual void OnSelectionChanged();

    BOOL PreTranslateMessage(MSG* pMsg) override;

    // ---- settings
    void EnableTodayButton(BOOL enable = TRUE);
    void EnableWeekNumbers(BOOL enable = TRUE);
    void SetFirstDayOfWeek(int day);
    int GetFirstDayOfWeek() const { return m_nFirstDayOfWeek; }
    void EnableVisualManagerStyle(BOOL enable = TRUE);
    BOOL IsVisualManagerStyle() const { return m_bVisualManagerStyle; }
    // A null, invalid or zero date restores the default limit.
    void SetMinDate(const COleDateTime& date);
    void SetMaxDate(const COleDateTime& date);
    COleDateTime GetMinDate() const { return m_MinDate; }
    COleDateTime GetMaxDate() const { return m_MaxDate; }
    void EnableMultipleSelection(BOOL enable = TRUE, int maxSelected = -1, BOOL weeks = FALSE);
    BOOL IsMultipleSelection() const { return m_bMultipleSelection; }
    // Our own: the planner this calendar serves; registers the drop target.
    void SetPlanner(CRuzaCalendarPlanner* planner);
    CRuzaCalendarPlanner* GetPlanner() const { return m_pPlanner; }
    // Our own: a text colour for one day (-1 removes it).
    void SetDateColor(const COleDateTime& date, COLORREF color);
    void EnableGradientCaption(BOOL enable = TRUE) { m_bGradientFillCaption = enable; }
    // Written by the owner before the window exists.
    void SetKeepCurrentLocale(BOOL keep) { m_bKeepCLocale = keep; }
    BOOL IsPopup() const { return m_bIsPopup; }
    BOOL IsWheelPopup() const override { return m_bIsPopup; }
    // The open month picker's window; NULL when none is open.
    HWND GetMonthPickerHwnd() const { return m_hwndMonthPicker; }

    // ---- selection
    void SetDate(const COleDateTime& date);
    // The earliest selected day, or the zero date.
    COleDateTime GetDate() const;
    void SelectDate(const COleDateTime& date, BOOL add = FALSE, BOOL notify = TRUE, BOOL redraw = TRUE);
    void UnselectDate(const COleDateTime& date, BOOL notify = TRUE, BOOL redraw = TRUE);
    void ClearSelection(BOOL notify = TRUE, BOOL redraw = TRUE);
    void SetSelectedDates(const CList<DATE, DATE>& dates, BOOL notify = TRUE, BOOL redraw = TRUE);
    void GetSelectedDates(CList<DATE, DATE>& dates) const;
    int GetSelectedCount() const { return (int)m_SelectedDates.GetCount(); }
    BOOL IsDateSelected(const COleDateTime& date) const;
    BOOL IsDateMarked(int year, int month, int day) const;
    COLORREF GetDateColor(const COleDateTime& date) const;
    void MarkDates(const CArray<DATE, DATE>& dates, BOOL redraw = TRUE);
    void ShiftSelection(const COleDateTimeSpan& span);
    static BOOL GetDateRange(const CList<DATE, DATE>& dates, COleDateTime& first, COleDateTime& last);
    void RedrawDate(const COleDateTime& date);
    static void RemoveTime(COleDateTime& date);

    // ---- navigation and hit testing
    void ScrollPrevMonth();
    void ScrollNextMonth();
    BOOL DoWheelScroll(int notches);
    COleDateTime HitTestDay(CPoint point, int& adjacent, CRect* cell = NULL) const;
    COleDateTime HitTestMonthDay(CPoint point) const;
    COleDateTime HitTestWeek(CPoint point, BOOL weekColumn) const;
    int HitTestCaption(CPoint point, CRect& rect) const;

    // ---- geometry
    void RecalcLayout(BOOL redraw = TRUE);
    BOOL GetMonthRect(int index, CRect& rect) const;
    COleDateTime GetMonthDate(int index) const;
    int FindMonth(int year, int month) const;
    int GetMonthRectByDate(int year, int month, CRect& rect) const;
    void GetDayRects(int index, CRect rects[42], int& firstColumn, int& prevMonthDays) const;
    BOOL GetDayRect(int year, int month, int day, CRect& rect) const;
    COleDateTime GetFirstDayOfWeekDate(const COleDateTime& date) const;
    CFont* SelectFont(CDC* pDC, BOOL bold);
    int GetMonthCount() const { return m_nMonths; }
    CSize GetMonthSize() const { return CSize(m_nMonthWidth, m_nMonthHeight); }
    CSize GetCellSize() const { return CSize(m_nCellWidth, m_nCellHeight); }
    COleDateTime GetFirstShownDate() const { return m_dateFirst; }
    COleDateTime GetLastShownDate() const { return m_dateLast; }
    CRect GetPrevArrowRect() const { return m_rectPrev; }
    CRect GetNextArrowRect() const { return m_rectNext; }
    // Week number of row `row` of shown month `index` (54 shows as 1); 0 without week numbers.
    int GetWeekNumber(int index, int row) const;
    CString GetDayName(int column) const { return column >= 0 && column < 7 ? m_arDayNames[column] : CString(); }
    CWnd* GetTodayButton() { return m_wndTodayButton.GetSafeHwnd() ? &m_wndTodayButton : NULL; }
    // The today frame colour of the last paint.
    const RUZA_CALENDAR_PALETTE& GetPalette() const { return m_Palette; }

    BOOL m_bIsPopup;  // created with WS_POPUP, as a date control's drop-down; deletes itself
    BOOL m_bVisualManagerStyle;

protected:
    afx_msg void OnNcPaint();
    afx_msg void OnNcCalcSize(BOOL calcValidRects, NCCALCSIZE_PARAMS* params);
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnLButtonUp(UINT flags, CPoint point);
    afx_msg void OnMouseMove(UINT flags, CPoint point);
    afx_msg void OnTimer(UINT_PTR id);
    afx_msg void OnCancelMode();
    afx_msg int OnCreate(LPCREATESTRUCT cs);
    afx_msg void OnKillFocus(CWnd* newWnd);
    afx_msg BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message);
    afx_msg void OnDestroy();
    afx_msg void OnEnable(BOOL enable);
    afx_msg BOOL OnMouseWheel(UINT flags, short delta, CPoint point);
    afx_msg void OnToday();
    afx_msg LRESULT OnPrintClient(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnPrint(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnSetControlVMMode(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnSetFont(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnGetFont(WPARAM wParam, LPARAM lParam);
    void PostNcDestroy() override;
    DECLARE_MESSAGE_MAP()

private:
    struct MonthPaint;
    // Steps of the layout and the painting.
    void LayoutTodayButton(CDC& dc, CRect& client);
    void MeasureCells(CDC& dc, const CRect& client);
    void BuildDayNames();
    void BuildWeekNumbers();
    void FollowScroll();
    void PlacePopup();
    void DrawMonthCaption(CDC* pDC, const CRect& rectMonth, const COleDateTime& first, CRect& caption);
    void DrawDayNames(CDC* pDC, int gridLeft, int gridRight, int namesTop, int namesBottom);
    void DrawDayCells(CDC* pDC, MonthPaint& paint);
    void DrawWeekNumbers(CDC* pDC, const MonthPaint& paint);
    void DrawArrows(CDC* pDC);
    BOOL IsInRange(const COleDateTime& date) const;
    void ApplyDrag(UINT flags);
    void StopAutoRepeat();
    void CloseOwnerCalendar(const COleDateTime& date);

    CMap<double, double&, int, int> m_SelectedDates;
    CMap<double, double&, int, int> m_MarkedDates;
    CMap<double, double&, DWORD, DWORD> m_DateColors;
    HFONT m_hFont = NULL;
    CFont m_fontBold;
    int m_nSpacingX = 5;
    int m_nSpacingY = 2;
    BOOL m_bBarMode = FALSE;
    BOOL m_bWeekNumbers = FALSE;
    BOOL m_bGradientFillCaption = FALSE;
    int m_nMonthWidth = 0;
    int m_nMonthHeight = 0;
    int m_nMonths = 0;
    int m_nColumns = 0;
    int m_nCellWidth = 0;
    int m_nCellHeight = 0;
    int m_nFirstMonth = 1;
    int m_nFirstYear = 2000;
    int m_nFirstDayOfWeek = 0;
    CStringArray m_arDayNames;
    CRect m_rectPrev;
    CRect m_rectNext;
    BOOL m_bFirstPhase = FALSE;
    int m_nTicks = 0;
    int m_nDirection = 0;
    CRect m_rectPressedArrow;
    BOOL m_bTodayButton = FALSE;
    CRuzaButton m_wndTodayButton;
    COleDateTime m_dateFirst;
    COleDateTime m_dateLast;
    COleDateTime m_MinDate;
    COleDateTime m_MaxDate;
    BOOL m_bMultipleSelection = FALSE;
    BOOL m_bWholeWeeks = FALSE;
    int m_nMaxSelected = -1;
    CRuzaCalendarPlanner* m_pPlanner = NULL;
    // The planner's window as it was set: the planner is called at the
    // calendar's end only while that window is still the planner's.
    CRuzaWindowGuard m_PlannerGuard;
    CRuzaPlannerDropTarget m_DropTarget;
    CRect m_rectDropMarker;
    RUZA_CALENDAR_PALETTE m_Palette;
    COleDateTime m_dateDragEnd;
    COleDateTime m_dateDragAnchor;
    BOOL m_bWeekDrag = FALSE;
    BOOL m_bWeeksExtended = FALSE;
    BOOL m_bSelChanged = FALSE;
    int m_nPopupMarginY = 2;
    int m_nPopupMarginX = 2;
    int m_nLeftIndent = 0;
    int m_nRightIndent = 0;
    CArray<int, int&> m_arFirstWeekNumbers;
    CRuzaDateTimeCtrl* m_pOwnerDateTime = NULL;
    CRect m_rectDays;
    HWND m_hwndMonthPicker = NULL;
    BOOL m_bScrolling = FALSE;
    BOOL m_bKeepCLocale = FALSE;
    BOOL m_bSelfDeleting = FALSE;  // a popup whose window stood: deleted with it
};
