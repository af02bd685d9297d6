// The small scrolling list of months that opens over a month caption of a
// calendar: the user drags over it, and the month under the mouse at the
// button release becomes the month shown at that caption. Held outside the
// list, the mouse scrolls it, the faster the farther away.
#pragma once

#include "afx/docview.h"

class CRuzaCalendar;

class CRuzaMonthPickerWnd : public CMiniFrameWnd {
public:
    static constexpr int kRows = 7;
    static constexpr UINT_PTR kTimerId = 1;
    static constexpr UINT kTimerPeriod = 200;    // ms
    static constexpr UINT kFastestPeriod = 50;   // ms

    // Made with new by the calendar; after a successful Create it deletes
    // itself with its window, after a failed one the caller deletes it.
    CRuzaMonthPickerWnd(CRuzaCalendar* calendar, int monthIndex);
    ~CRuzaMonthPickerWnd() override;

    // Centred on the screen point.
    BOOL Create(int x, int y);
    void ScrollUp(BOOL clamp);
    void ScrollDown(BOOL clamp);

    BOOL PreTranslateMessage(MSG* pMsg) override;

    int GetTopMonth() const { return m_nTopMonth; }
    int GetTopYear() const { return m_nTopYear; }
    int GetRowHeight() const { return m_nRowHeight; }
    int GetHighlightedRow() const { return m_nHighlightedRow; }
    // The period the scroll timer last started with.
    UINT GetTimerPeriod() const { return m_nLastPeriod; }

protected:
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnLButtonUp(UINT flags, CPoint point);
    afx_msg void OnMouseMove(UINT flags, CPoint point);
    afx_msg void OnCancelMode();
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg int OnMouseActivate(CWnd* desktop, UINT hitTest, UINT message);
    afx_msg void OnTimer(UINT_PTR id);
    void PostNcDestroy() override;
    DECLARE_MESSAGE_MAP()

private:
    void StartTimer(UINT period);
    void StopTimer();
    void Repaint();
    // Timer, capture and window go without a choice.
    void Cancel();
    // A month step without the calendar's limits.
    static void Step(int& year, int& month, int delta);

    CRuzaCalendar* m_pCalendar;
    int m_nTopMonth;
    int m_nTopYear;
    int m_nRowHeight;
    int m_nHighlightedRow;  // 0..6, -1 none
    int m_nMonthIndex;      // the calendar month whose caption was pressed
    CString m_arMonthNames[12];
    int m_nTimerPeriod;
    int m_nTimerId;
    UINT m_nLastPeriod = 0;
    HWND m_hwndMine = NULL;         // the handle the calendar was given
    BOOL m_bOwnedByWindow = FALSE;  // Create succeeded: the window deletes the object
};
