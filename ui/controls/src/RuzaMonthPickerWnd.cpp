/*
 * Shows a popup list of seven months over a calendar and moves the calendar to the month the
 * button is released on. OnCreate takes the mouse capture, so moves and the release arrive even
 * from outside the window. Inside the list the pointer picks a row; outside it a timer scrolls,
 * faster with distance. A release on a row sets the calendar's first year and month before
 * closing, while Escape or a cancelled mode closes without a change. After a successful Create the
 * object deletes itself with its window, and the calendar must outlive it.
 */
#include "ui/controls/RuzaMonthPickerWnd.h"

#include "core/oledate.h"
#include "ui/controls/RuzaCalendar.h"
#include "ui/foundation/RuzaMemDC.h"
#include "ui/foundation/RuzaSystemData.h"

#include <algorithm>

namespace {
constexpr DWORD kPickerSyncActive = 0x0100;  // MFS_SYNCACTIVE
constexpr DWORD kPickerExStyle = WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_WINDOWEDGE;
}  // namespace

BEGIN_MESSAGE_MAP(CRuzaMonthPickerWnd, CMiniFrameWnd)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_LBUTTONUP()
    ON_WM_MOUSEMOVE()
    ON_WM_CANCELMODE()
    ON_WM_CREATE()
    ON_WM_MOUSEACTIVATE()
    ON_WM_TIMER()
END_MESSAGE_MAP()

CRuzaMonthPickerWnd::CRuzaMonthPickerWnd(CRuzaCalendar* calendar, int monthIndex)
    : m_pCalendar(calendar),
      m_nTopMonth(calendar->m_nFirstMonth),
      m_nTopYear(calendar->m_nFirstYear),
      m_nRowHeight(0),
      m_nHighlightedRow(3),
      m_nMonthIndex(monthIndex),
      m_nTimerPeriod((int)kTimerPeriod),
      m_nTimerId((int)kTimerId) {
    // The pressed month lands in the fourth of the seven rows.
    for (int i = 0; i < monthIndex; ++i) ScrollDown(FALSE);
    // With a first month of March 2024 and monthIndex 2, two steps down reach May and three up
    // give February as the top, so May is in row 3, the initial highlight. Clamping is off, so the
    // top may lie before the minimum date; OnPaint leaves such rows blank.
    for (int i = 0; i < 3; ++i) ScrollUp(FALSE);
}

CRuzaMonthPickerWnd::~CRuzaMonthPickerWnd() {
    // The copy from OnCreate is compared because m_hWnd is already cleared when PostNcDestroy
    // deletes the object. The check spares the entry if the calendar has since recorded another
    // picker.
    if (m_hwndMine != NULL && m_pCalendar->m_hwndMonthPicker == m_hwndMine) m_pCalendar->m_hwndMonthPicker = NULL;
}

void CRuzaMonthPickerWnd::PostNcDestroy() {
    if (m_bOwnedByWindow) delete this;
}

BOOL CRuzaMonthPickerWnd::Create(int x, int y) {
    const CString cls = AfxRegisterWndClass(0, ::LoadCursor(NULL, IDC_ARROW), NULL, NULL);
    // The rectangle is empty: x and y are the wanted centre, and OnCreate sizes the window around
    // it.
    if (!CMiniFrameWnd::CreateEx(kPickerExStyle, cls, _T(""), WS_POPUP | kPickerSyncActive, CRect(x, y, x, y), NULL, 0))
        return FALSE;
    // Set after CreateEx has succeeded, so that PostNcDestroy deletes the object from here on.
    m_bOwnedByWindow = TRUE;
    return TRUE;
}

// Works for a delta of 1 or -1, because crossing a year end sets the month outright to 12 or 1:
// December 2024 plus 1 gives month 13, hence January 2025. Longer moves are made by repeated
// calls.
void CRuzaMonthPickerWnd::Step(int& year, int& month, int delta) {
    month += delta;
    if (month < 1) {
        month = 12;
        --year;
    } else if (month > 12) {
        month = 1;
        ++year;
    }
}

void CRuzaMonthPickerWnd::ScrollUp(BOOL clamp) {
    Step(m_nTopYear, m_nTopMonth, -1);
    if (!clamp) return;
    const COleDateTime minDate = m_pCalendar->GetMinDate();
    if (m_nTopYear < minDate.GetYear()) {
        m_nTopYear = minDate.GetYear();
        m_nTopMonth = minDate.GetMonth();
    } else if (m_nTopYear == minDate.GetYear() && m_nTopMonth < minDate.GetMonth()) {
        m_nTopMonth = minDate.GetMonth();
    }
}

void CRuzaMonthPickerWnd::ScrollDown(BOOL clamp) {
    const COleDateTime maxDate = m_pCalendar->GetMaxDate();
    // The latest top month is the one that puts the maximum month in the last row, six months
    // earlier. For March 2030, 3 - 6 is -3, which becomes September 2029.
    int limitYear = maxDate.GetYear(), limitMonth = maxDate.GetMonth() - (kRows - 1);
    if (limitMonth < 1) {
        limitMonth += 12;
        --limitYear;
    }
    Step(m_nTopYear, m_nTopMonth, 1);
    if (!clamp) return;
    // Year times 12 plus month numbers the months in one running order, so a single comparison
    // works across year ends.
    if (m_nTopYear * 12 + m_nTopMonth > limitYear * 12 + limitMonth) {
        m_nTopYear = limitYear;
        m_nTopMonth = limitMonth;
    }
}

int CRuzaMonthPickerWnd::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    if (CMiniFrameWnd::OnCreate(lpCreateStruct) == -1) return -1;
    m_hwndMine = GetSafeHwnd();
    m_pCalendar->m_hwndMonthPicker = m_hwndMine;
    SetCapture();

    int maxW = 0, maxH = 0, yearW = 0;
    {
        CClientDC dc(this);
        HFONT font = (HFONT)m_pCalendar->SendMessage(WM_GETFONT);
        HGDIOBJ oldFont = font != NULL ? ::SelectObject(dc.GetSafeHdc(), font) : NULL;
        CRuzaLocaleScope scope(m_pCalendar->m_bKeepCLocale);
        const int year = COleDateTime::GetCurrentTime().GetYear();
        for (int m = 1; m <= 12; ++m) {
            // Day 1 exists in each month, so the date is valid whatever the year.
            m_arMonthNames[m - 1] = COleDateTime(year, m, 1, 0, 0, 0).Format(_T("%B"));
            const CSize size = dc.GetTextExtent(m_arMonthNames[m - 1]);
            maxW = std::max(maxW, (int)size.cx);
            maxH = std::max(maxH, (int)size.cy);
        }
        yearW = dc.GetTextExtent(_T(" 9999")).cx;
        if (oldFont != NULL) ::SelectObject(dc.GetSafeHdc(), oldFont);
    }
    m_nRowHeight = maxH + 4;
    // Two pixels are added for the frame OnPaint draws around the rows: text 13 high gives rows of
    // 17 and a window of 7 * 17 + 2 = 121.
    const int height = kRows * m_nRowHeight + 2;
    const int width = maxW + 20 + yearW;
    const CRect at(lpCreateStruct->x, lpCreateStruct->y, 0, 0);
    // The creation point becomes the centre: at x 300 a width of 120 puts the left edge at 240.
    SetWindowPos(NULL, at.left - width / 2, at.top - height / 2, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
    ShowWindow(SW_SHOW);
    StartTimer((UINT)m_nTimerPeriod);
    return 0;
}

int CRuzaMonthPickerWnd::OnMouseActivate(CWnd*, UINT, UINT) { return MA_NOACTIVATE; }

// OnPaint fills the whole client area through a memory DC, so erasing first would just flicker.
BOOL CRuzaMonthPickerWnd::OnEraseBkgnd(CDC*) { return TRUE; }

void CRuzaMonthPickerWnd::OnPaint() {
    CPaintDC paintDC(this);
    CRuzaMemDC memDC(paintDC, this);
    CDC& dc = memDC.GetDC();
    const CRuzaSystemData& data = GetGlobalData();
    CRect client;
    GetClientRect(&client);
    HFONT font = (HFONT)m_pCalendar->SendMessage(WM_GETFONT);
    HGDIOBJ oldFont = font != NULL ? ::SelectObject(dc.GetSafeHdc(), font) : NULL;
    const int oldMode = dc.SetBkMode(TRANSPARENT);
    const COLORREF oldText = dc.GetTextColor();

    ::FillRect(dc.GetSafeHdc(), &client, data.hbrWindow != NULL ? data.hbrWindow : (HBRUSH)data.brushWindow.GetSafeHandle());
    dc.Draw3dRect(client, data.colorWindowText, data.colorWindowText);

    const COleDateTime minDate = m_pCalendar->GetMinDate();
    const COleDateTime maxDate = m_pCalendar->GetMaxDate();
    const int minKey = minDate.GetYear() * 12 + minDate.GetMonth();
    // A maximum without a positive year and month counts as no upper limit.
    const BOOL hasMax = maxDate.GetYear() > 0 && maxDate.GetMonth() > 0;
    const int maxKey = maxDate.GetYear() * 12 + maxDate.GetMonth();
    CRect row = client;
    row.DeflateRect(1, 1);
    row.bottom = row.top + m_nRowHeight;
    int year = m_nTopYear, month = m_nTopMonth;
    for (int i = 0; i < kRows; ++i) {
        const int key = year * 12 + month;
        if (hasMax && key > maxKey) break;
        // A month before the minimum stays blank but keeps its row, so row indexes still match the
        // highlight and the pointer.
        if (key >= minKey) {
            if (i == m_nHighlightedRow) {
                CBrush brush(data.colorWindowText);
                dc.FillRect(row, &brush);
                dc.SetTextColor(data.colorWindow);
            } else {
                dc.SetTextColor(data.colorWindowText);
            }
            CString text;
            text.Format(_T("%s %04d"), (LPCTSTR)m_arMonthNames[month - 1], year);
            dc.DrawText(text, row, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        }
        row.OffsetRect(0, m_nRowHeight);
        Step(year, month, 1);
    }
    dc.SetTextColor(oldText);
    dc.SetBkMode(oldMode);
    if (oldFont != NULL) ::SelectObject(dc.GetSafeHdc(), oldFont);
}

void CRuzaMonthPickerWnd::Repaint() { RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW); }

void CRuzaMonthPickerWnd::StartTimer(UINT period) {
    m_nLastPeriod = period;
    // Setting the same id again replaces the running timer, so the new period takes over.
    SetTimer(m_nTimerId, period, NULL);
}

void CRuzaMonthPickerWnd::StopTimer() { KillTimer(m_nTimerId); }

void CRuzaMonthPickerWnd::OnMouseMove(UINT flags, CPoint point) {
    CMiniFrameWnd::OnMouseMove(flags, point);
    CRect client;
    GetClientRect(&client);
    if (client.PtInRect(point)) {
        StopTimer();
        // The last pixel row would be an eighth row: the list has seven.
        const int row = m_nRowHeight > 0 ? std::clamp((point.y - 1) / m_nRowHeight, 0, kRows - 1) : 0;
        if (row != m_nHighlightedRow) {
            m_nHighlightedRow = row;
            Repaint();
        }
    } else if (m_nHighlightedRow != -1) {
        // Reached when the pointer crosses out, since -1 then marks that no row is chosen.
        // Restarting the timer on later outside moves would keep putting off its tick.
        m_nHighlightedRow = -1;
        StartTimer((UINT)m_nTimerPeriod);
        Repaint();
    }
}

void CRuzaMonthPickerWnd::OnTimer(UINT_PTR id) {
    CMiniFrameWnd::OnTimer(id);
    if (id != kTimerId) return;
    StopTimer();
    CPoint cursor;
    ::GetCursorPos(&cursor);
    ScreenToClient(&cursor);
    CRect client;
    GetClientRect(&client);
    UINT period = (UINT)m_nTimerPeriod;
    // The farther away, the faster. The bottom edge itself lies outside
    // the list at distance 0: the divisor is at least 1.
    if (cursor.y < client.top) {
        ScrollUp(TRUE);
        Repaint();
        // One row height from the edge the base period applies, and beyond that it shrinks in
        // proportion: with a base of 300 and rows of 17, a distance of 34 gives 300 * 17 / 34 =
        // 150. Closer in, it is longer than the base. kFastestPeriod is the floor.
        period = std::max<UINT>(kFastestPeriod, (UINT)m_nTimerPeriod * m_nRowHeight / std::max(1, (int)(client.top - cursor.y)));
    } else if (cursor.y >= client.bottom) {
        ScrollDown(TRUE);
        Repaint();
        period = std::max<UINT>(kFastestPeriod, (UINT)m_nTimerPeriod * m_nRowHeight / std::max(1, (int)(cursor.y - client.bottom)));
    }
    // Rearmed even with the pointer inside, where nothing scrolls; a move inside the list, a
    // release or Cancel stops it.
    StartTimer(period);
}

void CRuzaMonthPickerWnd::OnLButtonUp(UINT flags, CPoint point) {
    CMiniFrameWnd::OnLButtonUp(flags, point);
    StopTimer();
    if (GetCapture() == this) ReleaseCapture();
    // A highlight of -1 means a release outside the list, which leaves the calendar as it is.
    if (m_nHighlightedRow >= 0) {
        int year = m_nTopYear, month = m_nTopMonth;
        for (int i = 0; i < m_nHighlightedRow; ++i) Step(year, month, 1);
        // The chosen month belongs at the pressed position, not first: choosing July with month
        // index 2 makes May the calendar's first month.
        for (int i = 0; i < m_nMonthIndex; ++i) Step(year, month, -1);
        CRuzaCalendar* cal = m_pCalendar;
        if (year != cal->m_nFirstYear || month != cal->m_nFirstMonth) {
            cal->m_nFirstYear = year;
            cal->m_nFirstMonth = month;
            cal->m_bScrolling = TRUE;
            cal->RecalcLayout(TRUE);
            cal->m_bScrolling = FALSE;
        }
    }
    // Closing destroys the window and PostNcDestroy then deletes the object, so this must remain
    // the last statement.
    SendMessage(WM_CLOSE);
}

void CRuzaMonthPickerWnd::Cancel() {
    StopTimer();
    if (GetCapture() == this) ReleaseCapture();
    SendMessage(WM_CLOSE);
}

void CRuzaMonthPickerWnd::OnCancelMode() {
    CMiniFrameWnd::OnCancelMode();
    Cancel();
}

BOOL CRuzaMonthPickerWnd::PreTranslateMessage(MSG* pMsg) {
    if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_ESCAPE) {
        Cancel();
        // Returns at once, because after Cancel the object may be gone and the base call would use
        // it.
        return TRUE;
    }
    return CMiniFrameWnd::PreTranslateMessage(pMsg);
}
