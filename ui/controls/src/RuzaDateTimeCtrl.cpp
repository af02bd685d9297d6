/*
 * Shows a date and time as a row of parts (check box, day, month, year, hour and so on) that are
 * edited one at a time with keys, wheel, spin button or a drop-down calendar. RecalcLayout must
 * run before painting or hit testing: it builds the order of the parts, measures them and places
 * the buttons. Edits work on a copy of the fields and go through Store, which refuses values out
 * of range, redraws and notifies the parent. The part order, part rectangles and selected index
 * belong together and are renewed together. The calendar returns its day through CloseCalendar.
 */
#include "ui/controls/RuzaDateTimeCtrl.h"

#include "ui/controls/RuzaControlBorderPrint.h"
#include "ui/controls/RuzaUserLocaleText.h"
#include "ui/controls/RuzaCalendar.h"
#include "ui/controls/RuzaEdit.h"
#include "ui/foundation/RuzaSystemData.h"
#include "ui/foundation/RuzaTrackMouseLeave.h"
#include "ui/foundation/RuzaWindowGuard.h"
#include "ui/foundation/RuzaAppWorkspace.h"
#include "ui/foundation/RuzaVisualManager.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr UINT kSpinId = 1;
constexpr int kMinYear = 100;
// COleDateTime holds years 100 to 9999; stopping at 9998 keeps one year of room at the top.
constexpr int kMaxYear = 9998;

COleDateTime LowestDate() { return COleDateTime(kMinYear, 1, 1, 0, 0, 0); }
// The last second of the day, so that a time on the final date still passes the range test.
COleDateTime HighestDate() { return COleDateTime(kMaxYear, 12, 31, 23, 59, 59); }

// A zero date stands for "no date" here: it unticks the check box in SetDate and means "no bound"
// in the range test. The moment it encodes, midnight on 30 December 1899, therefore cannot serve
// as an ordinary value.
BOOL IsZero(const COleDateTime& d) { return d.GetStatus() == COleDateTime::valid && d.m_dt == 0.0; }

// The status is tested first because the year of an invalid date means nothing; the finite test
// turns away NaN and infinities.
BOOL IsUsable(const COleDateTime& d) {
    return d.GetStatus() == COleDateTime::valid && std::isfinite(d.m_dt) && d.GetYear() >= kMinYear &&
           d.GetYear() <= kMaxYear;
}

BOOL IsDatePart(int type) {
    return type == CRuzaDateTimeCtrl::PartDay || type == CRuzaDateTimeCtrl::PartMonth ||
           type == CRuzaDateTimeCtrl::PartYear;
}
// PartAmPm belongs to neither group, so GetSeparatorAfter puts a space before it and not the time
// separator.
BOOL IsTimePart(int type) {
    return type == CRuzaDateTimeCtrl::PartHour || type == CRuzaDateTimeCtrl::PartMinute ||
           type == CRuzaDateTimeCtrl::PartSecond;
}

}  // namespace

IMPLEMENT_DYNAMIC(CRuzaDateTimeCtrl, CButton)

BEGIN_MESSAGE_MAP(CRuzaDateTimeCtrl, CButton)
    ON_WM_GETDLGCODE()
    ON_WM_KEYDOWN()
    ON_WM_SETFOCUS()
    ON_WM_KILLFOCUS()
    ON_WM_MOUSEWHEEL()
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_MESSAGE(WM_SETFONT, &CRuzaDateTimeCtrl::OnSetFont)
    ON_MESSAGE(WM_GETFONT, &CRuzaDateTimeCtrl::OnGetFont)
    ON_WM_ERASEBKGND()
    ON_WM_NCCALCSIZE()
    ON_WM_NCPAINT()
    ON_MESSAGE(WM_PRINT, &CRuzaDateTimeCtrl::OnPrint)
    ON_WM_SETCURSOR()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_MOUSEMOVE()
    ON_WM_MOUSELEAVE()
    ON_WM_CANCELMODE()
    ON_WM_RBUTTONDOWN()
    ON_WM_RBUTTONUP()
    ON_WM_ENABLE()
    ON_WM_DESTROY()
    ON_REGISTERED_MESSAGE(RUZA_ONSETCONTROLVMMODE, &CRuzaDateTimeCtrl::OnSetControlVMMode)
END_MESSAGE_MAP()

CRuzaDateTimeCtrl::CRuzaDateTimeCtrl() : m_monthFormat(0), m_bVisualManagerStyle(FALSE) {
    m_Date = COleDateTime::GetCurrentTime();
    m_MinDate = LowestDate();
    m_MaxDate = HighestDate();
    // Our choice: the 24-hour clock starts from the locale, as the parts
    // take it while the locale time format is on.
    const CString itime = RuzaUserLocaleText(LOCALE_ITIME);
    // LOCALE_ITIME is "1" for a 24-hour clock; an empty answer gives the 12-hour one.
    m_b24HoursFormat = !itime.IsEmpty() && itime[0] == _T('1');
}

CRuzaDateTimeCtrl::~CRuzaDateTimeCtrl() {
    // A calendar still open belongs to a window that is gone: it deletes
    // itself when its own window goes.
    if (m_pPopup != NULL && m_pPopup->GetSafeHwnd() != NULL) {
        CRuzaCalendar* popup = m_pPopup;
        // Both links are cut before the window is destroyed, so that the calendar cannot call back
        // into an object that is being destructed.
        m_pPopup = NULL;
        popup->m_pOwnerDateTime = NULL;
        popup->DestroyWindow();
    }
}

int CRuzaDateTimeCtrl::GetDaysInMonth(int month, int year) { return ::GetDaysInMonth(month, year); }

// ---------------------------------------------------------------- value

CRuzaDateTimeCtrl::Fields CRuzaDateTimeCtrl::FieldsOf(const COleDateTime& d) const {
    return Fields{d.GetYear(), d.GetMonth(), d.GetDay(), d.GetHour(), d.GetMinute(), d.GetSecond()};
}

// Both bounds are inclusive, and a zero bound sets no limit. A date that is invalid, or outside
// the years 100 to 9998, fails whatever the bounds are.
BOOL CRuzaDateTimeCtrl::IsDateInRange(const COleDateTime& date) const {
    if (!IsUsable(date)) return FALSE;
    if (!IsZero(m_MinDate) && date < m_MinDate) return FALSE;
    if (!IsZero(m_MaxDate) && date > m_MaxDate) return FALSE;
    return TRUE;
}

// The way typed and stepped values reach m_Date. Fields that form no date, such as 31 February,
// give an invalid COleDateTime and are refused with the old value kept. notifyAlways skips the
// test for an equal value, not the range test. The redraw comes before the notification, so the
// parent is told when the new value is already on screen.
BOOL CRuzaDateTimeCtrl::Store(const Fields& f, BOOL notifyAlways) {
    const COleDateTime value(f.year, f.month, f.day, f.hour, f.minute, f.second);
    if (!IsDateInRange(value)) return FALSE;
    if (!notifyAlways && value == m_Date) return FALSE;
    m_Date = value;
    RedrawParts();
    OnDateChanged();
    return TRUE;
}

// Returns what the visible parts say. An unticked box gives 0, a hidden date gives today, and a
// hidden time gives midnight. With seconds hidden, a stored 14:35:20 comes back as 14:35:00.
DATE CRuzaDateTimeCtrl::GetDate() {
    if (!m_bChecked) return 0;
    const COleDateTime today = COleDateTime::GetCurrentTime();
    const COleDateTime& dateSource = m_showDate ? m_Date : today;
    const int hour = m_showTime ? m_Date.GetHour() : 0;
    const int minute = m_showTime ? m_Date.GetMinute() : 0;
    const int second = m_showTime && m_bShowSeconds ? m_Date.GetSecond() : 0;
    return COleDateTime(dateSource.GetYear(), dateSource.GetMonth(), dateSource.GetDay(), hour, minute, second).m_dt;
}

// Sets the value from code without notifying the parent; CloseCalendar, which does want a
// notification, sends it separately.
void CRuzaDateTimeCtrl::SetDate(DATE date) {
    const COleDateTime value(date);
    // Our own: NaN and dates outside the years a date holds are refused;
    // the value stays as it was.
    if (!IsZero(value) && !IsUsable(value)) return;
    m_Date = value;
    if (m_bCheckBoxIsAvailable) {
        // A zero date is how a caller unticks the box, and the spin button follows the box.
        m_bChecked = !IsZero(value);
        if (m_spinButton && m_wndSpin.GetSafeHwnd() != NULL) m_wndSpin.EnableWindow(m_bChecked);
    }
    if (GetSafeHwnd() != NULL) RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

void CRuzaDateTimeCtrl::SetState(UINT flags, UINT mask) {
    // At least one of date and time has to show, so asking for neither asks for both. This changes
    // only the flags: a member is still left alone unless its bit is in the mask.
    if (!(flags & (kDate | kTime))) flags |= kDate | kTime;
    auto take = [flags, mask](UINT bit, BOOL& member) {
        if (mask & bit) member = (flags & bit) != 0;
    };
    take(kSpin, m_spinButton);
    take(kDropButton, m_showDropButton);
    take(kDate, m_showDate);
    take(k24Hours, m_b24HoursFormat);
    take(kCheckBox, m_showCheck);
    take(kTime, m_showTime);
    take(kChecked, m_bChecked);
    take(kLocaleTime, m_bLocaleTimeFormat);
    take(kSeconds, m_bShowSeconds);
    if (GetSafeHwnd() != NULL) AdjustControl();
}

void CRuzaDateTimeCtrl::SetAutoResize(BOOL autoResize) {
    m_bAutoResize = autoResize;
    if (GetSafeHwnd() != NULL) {
        AdjustControl();
        RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    }
}

void CRuzaDateTimeCtrl::AdjustControl() {
    if (GetSafeHwnd() == NULL) return;
    // A zero widest date makes RecalcLayout measure the months again, which is needed after a
    // change of what is shown.
    m_WidestDate = MakeZero();
    CRect client;
    GetClientRect(client);
    RecalcLayout(client);
}

void CRuzaDateTimeCtrl::SetTextColor(COLORREF color, BOOL redraw) {
    m_clrText = color;
    if (redraw && GetSafeHwnd() != NULL) RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

void CRuzaDateTimeCtrl::SetBackgroundColor(COLORREF color, BOOL redraw) {
    m_clrBackground = color;
    if (redraw && GetSafeHwnd() != NULL) RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

void CRuzaDateTimeCtrl::OnDateChanged() {
    CWnd* parent = GetParent();
    if (GetSafeHwnd() == NULL || parent == NULL) return;
    // Notification code 0 is BN_CLICKED, so the parent handles a change of date as it would a
    // button click. The message is sent, not posted: the parent's handler has finished by the time
    // this returns.
    CRuzaWindowGuard::Send(this, parent->GetSafeHwnd(), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(), 0), (LPARAM)GetSafeHwnd());
}

// ---------------------------------------------------------------- parts

void CRuzaDateTimeCtrl::BuildParts() {
    // Fills m_arPartsOrder from left to right. The longest row is the check box, three date parts,
    // three time parts and AM/PM: 1 + 3 + 3 + 1 = 8, the number of slots that CalcPartRects and
    // RedrawPart count on.
    int count = 0;
    // The rest of the code tests this flag and not m_showCheck, so that its part indexes match the
    // row built here even if m_showCheck changes before the next layout.
    m_bCheckBoxIsAvailable = m_showCheck;
    if (m_showCheck) m_arPartsOrder[count++] = PartCheck;
    m_strDateSeparator = RuzaUserLocaleText(LOCALE_SDATE);
    m_strTimeSeparator = RuzaUserLocaleText(LOCALE_STIME);
    // Our own: an over-long separator (an overridden locale value) is cut,
    // so that a part never disappears behind it.
    const int kMaxSeparator = 4;
    m_strDateSeparator = m_strDateSeparator.Left(kMaxSeparator);
    m_strTimeSeparator = m_strTimeSeparator.Left(kMaxSeparator);
    if (m_showDate) {
        const CString order = RuzaUserLocaleText(LOCALE_IDATE);
        // LOCALE_IDATE is 0 for month-day-year, 1 for day-month-year and 2 for year-month-day. An
        // empty or unknown answer falls back to month first.
        const TCHAR first = order.IsEmpty() ? _T('0') : order[0];
        static const int kDmy[3] = {PartDay, PartMonth, PartYear};
        static const int kYmd[3] = {PartYear, PartMonth, PartDay};
        static const int kMdy[3] = {PartMonth, PartDay, PartYear};
        const int* parts = first == _T('1') ? kDmy : first == _T('2') ? kYmd : kMdy;
        for (int i = 0; i < 3; ++i) m_arPartsOrder[count++] = parts[i];
    }
    if (m_showTime) {
        m_arPartsOrder[count++] = PartHour;
        m_arPartsOrder[count++] = PartMinute;
        if (m_bShowSeconds) m_arPartsOrder[count++] = PartSecond;
        // While the locale format is on, each layout overwrites a 24-hour setting made through
        // SetState.
        if (m_bLocaleTimeFormat) {
            const CString itime = RuzaUserLocaleText(LOCALE_ITIME);
            m_b24HoursFormat = !itime.IsEmpty() && itime[0] == _T('1');
        }
        if (!m_b24HoursFormat) m_arPartsOrder[count++] = PartAmPm;
    }
    m_nPartsCount = count;
    m_strAM = RuzaUserLocaleText(LOCALE_S1159);
    m_strPM = RuzaUserLocaleText(LOCALE_S2359);
    // Upper case matters: OnAmPmLetter raises the typed letter and compares it with the first
    // character here.
    m_strAM.MakeUpper();
    m_strPM.MakeUpper();
    if (m_strAM.IsEmpty()) m_strAM = _T("AM");
    if (m_strPM.IsEmpty()) m_strPM = _T("PM");
}

CString CRuzaDateTimeCtrl::GetPartFormat(int type) const {
    switch (type) {
    case PartDay: return _T("%d");
    // Month format 1 is the full name, 2 the number and any other value the short name.
    case PartMonth: return m_monthFormat == 1 ? _T("%B") : m_monthFormat == 2 ? _T("%m") : _T("%b");
    case PartYear: return _T("%Y");
    case PartHour: return m_b24HoursFormat ? _T("%H") : _T("%I");
    case PartMinute: return _T("%M");
    case PartAmPm: return _T("%p");
    case PartSecond: return _T("%S");
    default: return CString();
    }
}

CString CRuzaDateTimeCtrl::GetPartText(const COleDateTime& date, int index) {
    const int type = GetPartType(index);
    if (type == PartYear) {
        CString year;
        // Four digits are written even for early years: year 100 shows as 0100.
        year.Format(_T("%04d"), date.GetYear());
        return year;
    }
    CString text = date.Format(GetPartFormat(type));
    // Some locales have no AM/PM text and format it as an empty string; the texts prepared in
    // BuildParts replace it.
    if (type == PartAmPm && text.IsEmpty()) text = date.GetHour() < 12 ? m_strAM : m_strPM;
    return text;
}

// The separator depends on the two parts it stands between. For day, month, year, hour, minute the
// answers are date separator, date separator, space, time separator, and an empty string after the
// last part.
CString CRuzaDateTimeCtrl::GetSeparatorAfter(int index) const {
    if (index < 0 || index + 1 >= m_nPartsCount) return CString();
    const int a = m_arPartsOrder[index], b = m_arPartsOrder[index + 1];
    if (IsDatePart(a) && IsDatePart(b)) return m_strDateSeparator;
    if (IsTimePart(a) && IsTimePart(b)) return m_strTimeSeparator;
    return _T(" ");
}

CString CRuzaDateTimeCtrl::GetDisplayText() {
    CString text;
    const int start = m_bCheckBoxIsAvailable ? 1 : 0;
    for (int i = start; i < m_nPartsCount; ++i) {
        text += GetPartText(m_Date, i);
        text += GetSeparatorAfter(i);
    }
    return text;
}

// ---------------------------------------------------------------- layout

void CRuzaDateTimeCtrl::CalcWidestDate(CDC* pDC) {
    // The month names have to be measured in the same locale that DrawItem writes them in, so both
    // open the same kind of scope.
    CRuzaLocaleScope scope(m_bKeepProcessLocale);
    int month = 9;
    // Month numbers are two digits each, so any month will do. Names are measured one by one, and
    // the first of equally wide ones is kept.
    if (m_monthFormat != 2) {
        int widest = -1;
        for (int m = 1; m <= 12; ++m) {
            const CString text = COleDateTime(1998, m, 1, 0, 0, 0).Format(m_monthFormat == 0 ? _T("%b") : _T("%B"));
            const int width = pDC->GetTextExtent(text).cx;
            if (width > widest) {
                widest = width;
                month = m;
            }
        }
    }
    // Only the month was measured; day 20 stands in for any two-digit day.
    m_WidestDate = COleDateTime(2000, month, 20, 0, 0, 0);
}

void CRuzaDateTimeCtrl::CalcPartRects(CDC* pDC) {
    CRuzaLocaleScope scope(m_bKeepProcessLocale);
    int start = 0;
    if (m_nPartsCount > 0 && m_arPartsOrder[0] == PartCheck) {
        // The check box keeps slot 0 with its own rectangle, so that an index means the same part
        // in the order and in the rectangles.
        m_arPartRects[0] = m_rectCheck;
        start = 1;
    }
    int x = m_rectParts.left;
    for (int i = start; i < m_nPartsCount; ++i) {
        // Parts other than the year are measured on the widest date, so the row does not shift
        // while values change; the year is measured as it stands.
        const CString text = m_arPartsOrder[i] == PartYear ? GetPartText(m_Date, i) : GetPartText(m_WidestDate, i);
        const int width = pDC->GetTextExtent(text).cx;
        m_arPartRects[i] = CRect(x, m_rectParts.top, x + width, m_rectParts.bottom);
        const CString separator = i + 1 < m_nPartsCount ? GetSeparatorAfter(i) : CString(_T(" "));
        x = m_arPartRects[i].right + pDC->GetTextExtent(separator).cx;
    }
    // Slots past the end are emptied so that no rectangle from a longer row remains.
    for (int i = m_nPartsCount; i < 8; ++i) m_arPartRects[i].SetRectEmpty();
}

// Lays out the whole control in a fixed order: the font is selected before anything is measured,
// BuildParts names the parts before CalcPartRects places them, and the buttons come after the
// row's width is known. It also moves the selection back to the first part after the check box.
void CRuzaDateTimeCtrl::RecalcLayout(CRect r) {
    if (GetSafeHwnd() == NULL) return;
    CClientDC dc(this);
    CFont* oldFont = dc.SelectObject(m_hFont != NULL ? CFont::FromHandle(m_hFont)
                                                     : CFont::FromHandle((HFONT)::GetStockObject(DEFAULT_GUI_FONT)));
    if (IsZero(m_WidestDate) || m_WidestDate.GetStatus() != COleDateTime::valid) CalcWidestDate(&dc);
    BuildParts();
    m_iPartNum = m_bCheckBoxIsAvailable ? 1 : 0;
    m_CurrPartType = GetPartType(m_iPartNum);
    TEXTMETRIC tm{};
    dc.GetTextMetrics(&tm);
    // With automatic sizing the font sets the height: a text height of 13 gives 19, a spin width
    // of 15 and a drop button width of 17. Otherwise the given rectangle does.
    int h = m_bAutoResize ? tm.tmHeight + 6 : r.Height();
    const int spinWidth = h - 4;
    const int dropWidth = h - 2;
    if (m_bCheckBoxIsAvailable) {
        m_rectCheck.SetRect(r.left + 1, r.top + 1, r.left + h - 1, r.bottom - 1);
        m_rectParts.left = m_rectCheck.right + 2;
    } else {
        m_rectCheck.SetRectEmpty();
        m_rectParts.left = r.left;
    }
    m_rectParts.top = r.top;
    m_rectParts.bottom = r.top + h;
    m_rectParts.right = m_rectParts.left;
    CalcPartRects(&dc);
    // The right edge was only provisional until the parts were placed; now it lies 2 pixels past
    // the last one.
    m_rectParts.right = (m_nPartsCount > 0 ? m_arPartRects[m_nPartsCount - 1].right : m_rectParts.left) + 2;
    int width = m_rectParts.right + (m_spinButton ? spinWidth : 0);
    if (!m_bAutoResize) {
        width = r.Width();
        h = r.Height();
    }
    // A drop button needs a date to drop down. For a fixed size of 200 by 24 with a spin button,
    // the widths are 22 and 20: x is 200 - 22 - 1 = 177, less 21 is 156, so the button covers 156
    // to 178 and the spin button starts at 200 - 20 - 2 = 178, right beside it.
    if (m_showDropButton && m_showDate) {
        if (m_bAutoResize) width += dropWidth;
        int x = r.left + width - dropWidth - 1;
        if (m_spinButton) x -= spinWidth + 1;
        m_rectDropButton.SetRect(x, r.top, x + dropWidth, r.top + h - 2);
    } else {
        m_rectDropButton.SetRectEmpty();
    }
    m_iControlWidth = width;
    m_iControlHeight = h;
    // A change of size brings OnSize and a second layout inside this call. The size asked for
    // comes from the font and the parts, not from the window, so the inner call asks for the same
    // size and the nesting ends.
    if (m_bAutoResize) SetWindowPos(NULL, 0, 0, width + 2, h + 2, SWP_NOZORDER | SWP_NOMOVE | SWP_NOACTIVATE);
    if (m_spinButton) {
        // The spin button is created when first needed and later hidden rather than destroyed, so
        // switching it off and on keeps the same window.
        if (m_wndSpin.GetSafeHwnd() == NULL)
            m_wndSpin.Create(WS_CHILD | WS_VISIBLE | UDS_ALIGNRIGHT | UDS_AUTOBUDDY, CRect(0, 0, 0, 0), this, kSpinId);
        if (m_wndSpin.GetSafeHwnd() != NULL) {
            m_wndSpin.SetWindowPos(NULL, r.left + width - spinWidth - 2, r.top, spinWidth, h - 2, SWP_NOZORDER);
            m_wndSpin.ShowWindow(SW_SHOW);
            m_wndSpin.EnableWindow(IsWindowEnabled() && m_bChecked);
        }
    } else if (m_wndSpin.GetSafeHwnd() != NULL) {
        m_wndSpin.SetWindowPos(NULL, 0, 0, 0, 0, SWP_NOZORDER | SWP_NOMOVE);
        m_wndSpin.ShowWindow(SW_HIDE);
    }
    dc.SelectObject(oldFont);
    // Brings both bounds back into the supported years: an invalid or too early minimum becomes
    // the lowest date; an invalid, zero or too late maximum becomes the highest.
    if (!(m_MinDate.GetStatus() == COleDateTime::valid && m_MinDate > LowestDate())) m_MinDate = LowestDate();
    if (IsZero(m_MaxDate) || !(m_MaxDate.GetStatus() == COleDateTime::valid && m_MaxDate < HighestDate()))
        m_MaxDate = HighestDate();
}

// ---------------------------------------------------------------- painting

void CRuzaDateTimeCtrl::DrawItem(LPDRAWITEMSTRUCT lpDIS) {
    CDC* pDC = CDC::FromHandle(lpDIS->hDC);
    CRuzaLocaleScope scope(m_bKeepProcessLocale);
    CRuzaSystemData& sys = GetGlobalData();
    CRect rect = lpDIS->rcItem;
    const BOOL enabled = !(lpDIS->itemState & ODS_DISABLED);
    COLORREF clrDefault = sys.colorWindowText;
    // A background set by the caller wins, then the look's, then the system's, which differs for a
    // disabled control.
    if (m_clrBackground != (COLORREF)-1) {
        CBrush brush(m_clrBackground);
        pDC->FillRect(rect, &brush);
    } else if (m_bVisualManagerStyle) {
        // An edit object without a window is passed so that the look answers with the colours of
        // an edit box.
        CRuzaEdit edit;
        HBRUSH brush = CRuzaVisualManager::GetInstance()->GetEditBackgroundBrush(&edit);
        if (brush != NULL) ::FillRect(pDC->GetSafeHdc(), rect, brush);
        clrDefault = CRuzaVisualManager::GetInstance()->GetEditTextColor(&edit);
    } else {
        ::FillRect(pDC->GetSafeHdc(), rect, enabled ? sys.hbrWindow : (HBRUSH)sys.brushButtonFace.GetSafeHandle());
    }
    const int oldMode = pDC->SetBkMode(TRANSPARENT);
    const COLORREF oldText = pDC->GetTextColor();
    CFont* oldFont = pDC->SelectObject(m_hFont != NULL ? CFont::FromHandle(m_hFont)
                                                       : CFont::FromHandle((HFONT)::GetStockObject(DEFAULT_GUI_FONT)));
    if (m_bCheckBoxIsAvailable) {
        const BOOL highlighted = (m_bIsFocused && m_CurrPartType == PartCheck) || m_bMouseOnCheckBox;
        CRuzaVisualManager::GetInstance()->OnDrawCheckBox(pDC, m_rectCheck, highlighted, m_bChecked, enabled);
    }
    // Grey text marks an unticked box as well as a disabled control.
    const COLORREF clrNormal = m_bChecked && enabled ? (m_clrText != (COLORREF)-1 ? m_clrText : clrDefault) : sys.colorGrayText;
    for (int i = m_bCheckBoxIsAvailable ? 1 : 0; i < m_nPartsCount; ++i) {
        const CString text = GetPartText(m_Date, i);
        CRect pr = m_arPartRects[i];
        // A part that would run under the drop button is cut at its left edge. With the button at
        // 170, a part from 150 to 190 ends at 170. One starting at 180 gets a right edge of 180,
        // not 170, so its width is 0 and it is skipped.
        if (!m_rectDropButton.IsRectEmpty() && pr.right > m_rectDropButton.left) pr.right = std::max(pr.left, m_rectDropButton.left);
        if (pr.Width() <= 0) continue;
        // The highlight needs the focus and a ticked box, for without them the part cannot be
        // edited.
        if (m_bChecked && m_bIsFocused && i == m_iPartNum) {
            CRect t = pr;
            pDC->DrawText(text, t, DT_CALCRECT | DT_SINGLELINE | DT_VCENTER | DT_CENTER);
            // The highlight is only as large as the text, so it is centred in the part, which may
            // be wider, and raised by one pixel.
            t.OffsetRect((pr.Width() - t.Width()) / 2, (m_rectParts.Height() - t.Height()) / 2 - 1);
            COLORREF face = sys.colorHighlight, textColor = sys.colorHighlightText;
            if (m_bVisualManagerStyle) {
                // This calendar gets no window either; it only lets the look report the selection
                // colours the drop-down uses.
                CRuzaCalendar calendar;
                RUZA_CALENDAR_PALETTE palette;
                CRuzaVisualManager::GetInstance()->GetCalendarColors(&calendar, palette);
                face = palette.clrSelected;
                textColor = palette.clrSelectedText;
            }
            CBrush brush(face);
            pDC->FillRect(t, &brush);
            pDC->SetTextColor(textColor);
        } else {
            pDC->SetTextColor(clrNormal);
        }
        pDC->DrawText(text, pr, DT_SINGLELINE | DT_VCENTER | DT_CENTER);
        if (i + 1 < m_nPartsCount) {
            // The separator fills the gap between two parts. It starts at the stored right edge,
            // not at the one cut above.
            CRect sep(m_arPartRects[i].right, pr.top, m_arPartRects[i + 1].left, pr.bottom);
            if (!m_rectDropButton.IsRectEmpty() && sep.right > m_rectDropButton.left) sep.right = std::max(sep.left, m_rectDropButton.left);
            pDC->SetTextColor(clrNormal);
            if (sep.Width() > 0) pDC->DrawText(GetSeparatorAfter(i), sep, DT_SINGLELINE | DT_VCENTER);
        }
    }
    if (m_showDropButton && m_showDate) {
        const BOOL disabled = !enabled || !m_bChecked;
        CRuzaVisualManager::GetInstance()->OnDrawDateTimeDropButton(pDC, m_rectDropButton, disabled,
                                                                    m_bDropButtonIsPressed && !disabled,
                                                                    m_bMouseOnDropButton && !disabled, this);
    }
    pDC->SelectObject(oldFont);
    pDC->SetTextColor(oldText);
    pDC->SetBkMode(oldMode);
    // The background fill went over the spin button's area too, so the child is redrawn last.
    if (m_wndSpin.GetSafeHwnd() != NULL) m_wndSpin.RedrawWindow();
}

void CRuzaDateTimeCtrl::RedrawPart(int index) {
    // Callers may pass -1 for "no part"; that draws nothing.
    if (GetSafeHwnd() == NULL || index < 0 || index >= 8) return;
    CRect rect = m_arPartRects[index];
    rect.InflateRect(1, 1);
    RedrawWindow(rect, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

void CRuzaDateTimeCtrl::RedrawParts() {
    if (GetSafeHwnd() != NULL) RedrawWindow(m_rectParts, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

// ---------------------------------------------------------------- editing

void CRuzaDateTimeCtrl::SelectPart(int index) {
    const int old = m_iPartNum;
    m_iPartNum = index;
    m_CurrPartType = GetPartType(index);
    RedrawPart(old);
    RedrawPart(index);
}

// Moves round in a circle, check box included: in a row of five, right from index 4 goes to 0 and
// left from 0 goes to 4.
void CRuzaDateTimeCtrl::NextPart(BOOL forward) {
    if (!m_bChecked || m_iPartNum == -1 || m_nPartsCount == 0) return;
    int index = m_iPartNum + (forward ? 1 : -1);
    if (index >= m_nPartsCount) index = 0;
    if (index < 0) index = m_nPartsCount - 1;
    SelectPart(index);
}

// Steps the selected part without carrying into the next one: a day past the end returns to 1 in
// the same month. The result is then fitted to the allowed range and stored.
void CRuzaDateTimeCtrl::ChangePartValue(int delta) {
    Fields f = FieldsOf(m_Date);
    const int lastDay = GetDaysInMonth(f.month, f.year);
    switch (m_CurrPartType) {
    case PartDay:
        f.day += delta;
        if (f.day <= 0) f.day = lastDay;
        else if (f.day > lastDay) f.day = 1;
        break;
    case PartMonth: {
        // A date on the last day of its month stays on the last day: 31 January goes to 28
        // February in a common year, and on to 31 March.
        const BOOL wasLast = f.day == lastDay;
        f.month += delta;
        if (f.month <= 0) f.month = 12;
        else if (f.month > 12) f.month = 1;
        const int days = GetDaysInMonth(f.month, f.year);
        if (wasLast || f.day > days) f.day = days;
        break;
    }
    case PartYear:
        // The year stops at its limits instead of wrapping. The day is shortened if needed: 29
        // February 2024 becomes 28 February 2025.
        f.year = std::clamp(f.year + delta, kMinYear, kMaxYear);
        f.day = std::min(f.day, GetDaysInMonth(f.month, f.year));
        break;
    case PartHour:
        // The added 24 keeps the left side of % from going negative: hour 0 with delta -1 gives
        // 23.
        f.hour = (f.hour + delta + 24) % 24;
        break;
    case PartMinute:
        f.minute = (f.minute + delta + 60) % 60;
        break;
    case PartSecond:
        f.second = (f.second + delta + 60) % 60;
        break;
    case PartAmPm:
        // With two halves to the day, either direction means the other half, so delta is ignored.
        f.hour = f.hour < 12 ? f.hour + 12 : f.hour - 12;
        break;
    default:
        return;
    }
    COleDateTime value(f.year, f.month, f.day, f.hour, f.minute, f.second);
    if (value.GetStatus() != COleDateTime::valid) return;
    // Overshooting in the direction of the step stops at that bound. A wrap can land beyond the
    // opposite one: with a minimum of 10 May, Up on 31 May gives 1 May, which the range test below
    // refuses.
    if (delta > 0 && !IsZero(m_MaxDate) && value > m_MaxDate) value = m_MaxDate;
    if (delta < 0 && value < m_MinDate) value = m_MinDate;
    if (value != m_Date && IsDateInRange(value)) Store(FieldsOf(value), FALSE);
}

// Home and End for the selected part; the year and AM/PM have no such limits and are left alone. A
// result outside the date range is refused by Store, not moved to the bound.
void CRuzaDateTimeCtrl::SetPartLimit(BOOL minimum) {
    Fields f = FieldsOf(m_Date);
    switch (m_CurrPartType) {
    case PartDay: f.day = minimum ? 1 : GetDaysInMonth(f.month, f.year); break;
    case PartMonth:
        f.month = minimum ? 1 : 12;
        f.day = std::min(f.day, GetDaysInMonth(f.month, f.year));
        break;
    case PartHour: f.hour = minimum ? 0 : 23; break;
    case PartMinute: f.minute = minimum ? 0 : 59; break;
    case PartSecond: f.second = minimum ? 0 : 59; break;
    default: return;
    }
    Store(f, FALSE);
}

// Builds a number from single key presses. m_iPrevDigit is -1 when a number starts and otherwise
// holds its first digit. In the minutes, 4 stores minute 4 and is remembered; a following 5 makes
// 4 * 10 + 5 = 45, stores it and moves on to the next part.
void CRuzaDateTimeCtrl::OnDigitKey(int digit) {
    const int yearDigits = m_b2DigitsInYear ? 2 : 4;
    int n;
    if (m_iPrevDigit == -1) {
        n = digit;
        m_iYearDigits = 0;
    } else {
        n = m_iPrevDigit * 10 + digit;
    }
    Fields f = FieldsOf(m_Date);
    switch (m_CurrPartType) {
    case PartDay: f.day = n; break;
    case PartMonth:
        if (m_monthFormat == 2 && n >= 1 && n <= 12) {
            f.month = n;
            // No month starts with 2 to 9 and has two digits, so such a digit is complete. Setting
            // the previous digit to 0 makes the code at the end treat it as a second digit and
            // move on.
            if (digit > 1 && m_iPrevDigit == -1) m_iPrevDigit = 0;
        }
        break;
    case PartYear:
        if (m_b2DigitsInYear) {
            // Two digits keep the century and are then moved into the hundred years that end at
            // m_iYearPos. If that is 2049 and 75 is typed over 2024, the year becomes 2075, which
            // is too late, so (1949 / 100) * 100 + 75 = 1975 is taken.
            f.year = (f.year / 100) * 100 + n;
            if (f.year < m_iYearPos - 99) f.year = (m_iYearPos / 100) * 100 + n;
            else if (f.year > m_iYearPos) f.year = ((m_iYearPos - 100) / 100) * 100 + n;
        } else {
            static const int kPlace[4] = {1000, 100, 10, 1};
            const int place = kPlace[std::min(m_iYearDigits, 3)];
            // Replaces one decimal place per key, from the left. Typing 1, 9, 9, 8 over 2024 gives
            // 1024, 1924, 1994 and 1998. The place comes from m_iYearDigits, since m_iPrevDigit
            // keeps only the first digit.
            f.year = f.year - ((f.year / place) % 10) * place + digit * place;
        }
        ++m_iYearDigits;
        break;
    case PartHour:
        if (m_b24HoursFormat) {
            f.hour = n;
        } else {
            // The typed hour goes into the current half of the day: 12
            // typed in the morning is noon, in the afternoon midnight.
            const BOOL afternoon = f.hour >= 12;
            // 15 is no hour on this clock, so 1 followed by 5 counts as 5. The current half of the
            // day is then added: 9 typed in the afternoon is stored as 21.
            f.hour = (n > 12 ? digit : n) + (afternoon ? 12 : 0);
            if (f.hour == 24) f.hour = 0;
            // Only a 1 can begin a two-digit hour here. After any other first digit nothing is
            // remembered, and the next key starts a new hour.
            if (digit != 1) digit = -1;
        }
        break;
    case PartMinute: f.minute = n; break;
    case PartSecond: f.second = n; break;
    default: return;
    }
    // As the control has always done: a typed digit notifies even when the
    // value did not change.
    const BOOL inRange = Store(f, TRUE);
    // A first digit is remembered even if Store refused it. That is how 0 followed by 5 gives day
    // 5, although day 0 is no date. The code moves on only after an accepted value, and after a
    // year only when enough digits are in.
    if (m_iPrevDigit == -1) {
        m_iPrevDigit = digit;
    } else if (inRange && m_iPartNum < m_nPartsCount - 1 && (m_CurrPartType != PartYear || m_iYearDigits >= yearDigits)) {
        m_iPrevDigit = -1;
        SelectPart(m_iPartNum + 1);
    }
}

void CRuzaDateTimeCtrl::OnMonthLetter(UINT key) {
    CRuzaLocaleScope scope(m_bKeepProcessLocale);
    Fields f = FieldsOf(m_Date);
    // Noted before the month changes, so that a date at the end of its month can stay there, as in
    // ChangePartValue.
    const BOOL wasLast = f.day == GetDaysInMonth(f.month, f.year);
    CString keyText((TCHAR)key);
    // The search begins with the month after the current one and ends before returning to it, so
    // repeated presses go through the matches: with English names, J leads from January to June,
    // then July, then January.
    for (int step = 1; step < 12; ++step) {
        const int month = (f.month - 1 + step) % 12 + 1;
        // Day 1 exists in each month, so the name can be formatted whatever day is selected.
        const CString name = COleDateTime(f.year, month, 1, 0, 0, 0).Format(m_monthFormat == 0 ? _T("%b") : _T("%B"));
        // The key's letter is compared exactly: it is upper case.
        if (name.GetLength() > 1 && name[0] == keyText[0]) {
            f.month = month;
            const int days = GetDaysInMonth(month, f.year);
            if (wasLast || f.day > days) f.day = days;
            Store(f, FALSE);
            return;
        }
    }
}

void CRuzaDateTimeCtrl::OnAmPmLetter(UINT key) {
    CString c((TCHAR)key);
    c.MakeUpper();
    Fields f = FieldsOf(m_Date);
    // P at 9 o'clock gives 21, and A at 21 gives 9. A letter for the half already shown changes
    // nothing, and Store then sends no notification.
    if (!m_strPM.IsEmpty() && c[0] == m_strPM[0] && f.hour < 12) f.hour += 12;
    if (!m_strAM.IsEmpty() && c[0] == m_strAM[0] && f.hour > 11) f.hour -= 12;
    Store(f, FALSE);
}

void CRuzaDateTimeCtrl::ToggleCheck() {
    m_bChecked = !m_bChecked;
    if (m_spinButton && m_wndSpin.GetSafeHwnd() != NULL) m_wndSpin.EnableWindow(m_bChecked);
    BOOL notify = FALSE;
    // After a zero date there is nothing to show, so ticking the box starts from the current time.
    // That is a new value, and the parent is told once it has been drawn.
    if (m_bChecked && (IsZero(m_Date) || m_Date.GetStatus() != COleDateTime::valid)) {
        m_Date = COleDateTime::GetCurrentTime();
        notify = TRUE;
    }
    RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    if (notify) OnDateChanged();
}

// ---------------------------------------------------------------- messages

UINT CRuzaDateTimeCtrl::OnGetDlgCode() { return DLGC_WANTARROWS | DLGC_WANTCHARS; }

void CRuzaDateTimeCtrl::OnKeyDown(UINT key, UINT repeat, UINT flags) {
    if (!IsWindowEnabled()) return;
    if (key >= 0x30 && key <= 0x39) {
        OnDigitKey((int)key - 0x30);
        return;
    }
    if (key >= VK_NUMPAD0 && key <= VK_NUMPAD9) {
        OnDigitKey((int)(key - VK_NUMPAD0));
        return;
    }
    // Key codes for letters equal their upper-case characters, which the month and AM/PM searches
    // rely on.
    if (key >= 'A' && key <= 'Z') {
        if (m_CurrPartType == PartMonth && m_monthFormat != 2) OnMonthLetter(key);
        else if (m_CurrPartType == PartAmPm) OnAmPmLetter(key);
        return;
    }
    // The keys handled from here on end a number in progress, so a digit typed afterwards starts a
    // new one.
    m_iPrevDigit = -1;
    switch (key) {
    case VK_SPACE:
        if (m_CurrPartType == PartCheck) ToggleCheck();
        else if (m_CurrPartType == PartAmPm) ChangePartValue(1);
        break;
    case VK_END: SetPartLimit(FALSE); break;
    case VK_HOME: SetPartLimit(TRUE); break;
    case VK_LEFT: NextPart(FALSE); break;
    case VK_RIGHT: NextPart(TRUE); break;
    case VK_UP: ChangePartValue(1); break;
    case VK_DOWN: ChangePartValue(-1); break;
    default: break;
    }
    // The steps above may notify the parent, whose handler can destroy this window; the base class
    // is called only if it is still there.
    if (GetSafeHwnd() != NULL) CButton::OnKeyDown(key, repeat, flags);
}

void CRuzaDateTimeCtrl::OnSetFocus(CWnd* oldWnd) {
    CButton::OnSetFocus(oldWnd);
    // A click beside the parts sets the type to PartNone but keeps the index; getting the focus
    // restores the type from it.
    if (m_iPartNum >= 0 && m_iPartNum < m_nPartsCount) m_CurrPartType = m_arPartsOrder[m_iPartNum];
    m_bIsFocused = TRUE;
    RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

void CRuzaDateTimeCtrl::OnKillFocus(CWnd* newWnd) {
    m_bIsFocused = FALSE;
    m_iPrevDigit = -1;
    RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    CButton::OnKillFocus(newWnd);
}

// An open calendar gets the wheel. Otherwise a delta of 240 is two notches and lowers the part
// twice, while a delta of 60 is no full notch and returns FALSE.
BOOL CRuzaDateTimeCtrl::OnMouseWheel(UINT flags, short delta, CPoint point) {
    if (m_pPopup != NULL && m_pPopup->GetSafeHwnd() != NULL)
        return (BOOL)m_pPopup->SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(flags, delta), MAKELPARAM(point.x, point.y));
    // A notch steps the part once; what a message holds short of one is dropped.
    const int steps = delta / WHEEL_DELTA;
    if (steps == 0) return FALSE;
    for (int i = 0; i < std::abs(steps); ++i) ChangePartValue(steps < 0 ? 1 : -1);
    return TRUE;
}

BOOL CRuzaDateTimeCtrl::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    const NMHDR* header = (const NMHDR*)lParam;
    if (header != NULL && header->idFrom == kSpinId && header->code == UDN_DELTAPOS) {
        const NMUPDOWN* updown = (const NMUPDOWN*)lParam;
        // The spin button is created without a range, and in its default one the up arrow counts
        // down, so a negative delta raises the value.
        ChangePartValue(updown->iDelta < 0 ? 1 : -1);
        SetFocus();
    }
    return CButton::OnNotify(wParam, lParam, pResult);
}

BOOL CRuzaDateTimeCtrl::PreCreateWindow(CREATESTRUCT& cs) {
    cs.style = (cs.style | BS_OWNERDRAW) & ~(DWORD)0x01;
    // Remembered for PreSubclassWindow, which runs later during creation and adds a border only to
    // a control that was not created through this class.
    m_bCreatedByClass = TRUE;
    return CButton::PreCreateWindow(cs);
}

void CRuzaDateTimeCtrl::PreSubclassWindow() {
    ModifyStyle(0x01, BS_OWNERDRAW | (m_bCreatedByClass ? 0 : WS_BORDER));
    CButton::PreSubclassWindow();
    CRect client;
    GetClientRect(client);
    // An empty client area gives nothing to lay out yet; OnCreate or OnSize does it later.
    if (!client.IsRectEmpty()) {
        client.right -= 4;
        client.bottom -= 4;
        RecalcLayout(client);
    }
}

int CRuzaDateTimeCtrl::OnCreate(LPCREATESTRUCT cs) {
    if (CButton::OnCreate(cs) == -1) return -1;
    // The layout at subclassing may have made the spin button already.
    if (m_wndSpin.GetSafeHwnd() == NULL &&
        !m_wndSpin.Create(WS_CHILD | WS_VISIBLE | UDS_ALIGNRIGHT | UDS_AUTOBUDDY, CRect(0, 0, 1, 1), this, kSpinId))
        return -1;
    CRect client;
    GetClientRect(client);
    RecalcLayout(client);
    RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    return 0;
}

void CRuzaDateTimeCtrl::OnSize(UINT type, int cx, int cy) {
    CButton::OnSize(type, cx, cy);
    CRect client;
    GetClientRect(client);
    RecalcLayout(client);
    RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

LRESULT CRuzaDateTimeCtrl::OnSetFont(WPARAM wParam, LPARAM lParam) {
    // The handle is kept, not copied, and not deleted here, so its owner must keep the font alive
    // while the control uses it.
    m_hFont = (HFONT)wParam;
    if (LOWORD(lParam)) {
        Invalidate(TRUE);
        UpdateWindow();
    }
    return 0;
}

LRESULT CRuzaDateTimeCtrl::OnGetFont(WPARAM, LPARAM) { return (LRESULT)m_hFont; }

// DrawItem fills the whole rectangle itself, so erasing first would only add flicker.
BOOL CRuzaDateTimeCtrl::OnEraseBkgnd(CDC*) { return TRUE; }

void CRuzaDateTimeCtrl::OnNcCalcSize(BOOL calcValidRects, NCCALCSIZE_PARAMS* params) {
    // Sets aside one pixel on each side for the frame that OnNcPaint draws. When calcValidRects is
    // FALSE the message carries a bare RECT, which lies where rgrc[0] does, so one line serves
    // both cases.
    if (GetStyle() & WS_BORDER) ::InflateRect(&params->rgrc[0], -1, -1);
    CButton::OnNcCalcSize(calcValidRects, params);
}

void CRuzaDateTimeCtrl::OnNcPaint() {
    if (GetStyle() & WS_BORDER) CRuzaVisualManager::GetInstance()->OnDrawControlNcBorder(this);
}

LRESULT CRuzaDateTimeCtrl::OnPrint(WPARAM wParam, LPARAM lParam) {
    RuzaPrintControlBorder(*this, wParam, lParam);
    return Default();
}

BOOL CRuzaDateTimeCtrl::OnSetCursor(CWnd* wnd, UINT hitTest, UINT message) {
    CPoint cursor;
    ::GetCursorPos(&cursor);
    ScreenToClient(&cursor);
    if (m_bChecked && m_rectParts.PtInRect(cursor) && !m_rectDropButton.PtInRect(cursor)) {
        ::SetCursor(::LoadCursor(NULL, IDC_IBEAM));
        return TRUE;
    }
    return CButton::OnSetCursor(wnd, hitTest, message);
}

// Returns -1 for a separator or the space after the last part; OnLButtonDown decides what such a
// click means.
int CRuzaDateTimeCtrl::HitTestPart(CPoint point) const {
    for (int i = 0; i < m_nPartsCount; ++i)
        if (m_arPartRects[i].PtInRect(point)) return i;
    return -1;
}

void CRuzaDateTimeCtrl::OnLButtonDown(UINT, CPoint point) {
    m_iPrevDigit = -1;
    const int old = m_iPartNum;
    SetFocus();
    // The drop button is tested before the parts, because in a narrow control their rectangles can
    // extend beneath it.
    if (IsWindowEnabled() && m_rectDropButton.PtInRect(point)) {
        if (m_showDropButton && m_bChecked && m_showDate) {
            m_bDropButtonIsPressed = TRUE;
            // With the capture held, the button's release arrives in OnLButtonUp even when the
            // pointer has left the control.
            SetCapture();
            CRect r = m_rectDropButton;
            r.InflateRect(2, 2);
            RedrawWindow(r, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
            ToggleDropDown();
        }
        return;
    }
    int index = HitTestPart(point);
    if (index < 0) {
        m_CurrPartType = PartNone;
        if (!m_rectParts.PtInRect(point)) return;
        // A click on a separator selects the part to its right. If the day ends at 14 and the
        // month starts at 18, a click at 16 tries 16, 17 and 18 and finds the month. Past the end
        // of the row the search gives up.
        for (CPoint p = point; index < 0; ++p.x) {
            if (p.x > m_rectParts.right) return;
            index = HitTestPart(p);
        }
    }
    // While the box is unticked, only the box itself can be selected.
    if (!m_bChecked && GetPartType(index) != PartCheck) return;
    m_iPartNum = index;
    m_CurrPartType = GetPartType(index);
    if (m_CurrPartType == PartCheck) ToggleCheck();
    if (m_iPartNum != old) {
        RedrawPart(old);
        RedrawPart(m_iPartNum);
    }
}

void CRuzaDateTimeCtrl::OnLButtonUp(UINT, CPoint) {
    if (!m_bDropButtonIsPressed) return;
    m_bDropButtonIsPressed = FALSE;
    CRect r = m_rectDropButton;
    r.InflateRect(2, 2);
    RedrawWindow(r, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    if (GetCapture() == this) ReleaseCapture();
    // Pressing the button put the focus on this control; the open calendar needs it for its keys.
    if (m_pPopup != NULL && m_pPopup->GetSafeHwnd() != NULL) m_pPopup->SetFocus();
}

void CRuzaDateTimeCtrl::ReleaseDropButton() {
    m_bDropButtonIsPressed = FALSE;
    CRect r = m_rectDropButton;
    r.InflateRect(2, 2);
    if (GetSafeHwnd() != NULL) RedrawWindow(r, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

void CRuzaDateTimeCtrl::OnMouseMove(UINT flags, CPoint point) {
    CButton::OnMouseMove(flags, point);
    if (!IsWindowEnabled()) return;
    const BOOL onCheck = m_rectCheck.PtInRect(point), onDrop = m_rectDropButton.PtInRect(point);
    BOOL changed = FALSE;
    if (onCheck != m_bMouseOnCheckBox) {
        m_bMouseOnCheckBox = onCheck;
        RedrawWindow(m_rectCheck, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
        changed = TRUE;
    }
    if (onDrop != m_bMouseOnDropButton) {
        m_bMouseOnDropButton = onDrop;
        RedrawWindow(m_rectDropButton, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
        changed = TRUE;
    }
    // WM_MOUSELEAVE has to be requested, and m_bTracked keeps the request from being repeated
    // until OnMouseLeave clears it.
    if (changed) TrackMouseLeaveOnce(GetSafeHwnd(), m_bTracked);
}

void CRuzaDateTimeCtrl::OnMouseLeave() {
    m_bTracked = FALSE;
    // The old states are copied before they are cleared, so the redraws below show the normal
    // state and touch only what was highlighted.
    const BOOL check = m_bMouseOnCheckBox, drop = m_bMouseOnDropButton;
    m_bMouseOnCheckBox = m_bMouseOnDropButton = FALSE;
    if (check) RedrawWindow(m_rectCheck, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    if (drop) RedrawWindow(m_rectDropButton, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

void CRuzaDateTimeCtrl::OnCancelMode() {
    CButton::OnCancelMode();
    if (m_bTracked) OnMouseLeave();
}

// Right clicks end here. Passing the release on to the platform would produce a context menu
// message.
void CRuzaDateTimeCtrl::OnRButtonDown(UINT, CPoint) {}
void CRuzaDateTimeCtrl::OnRButtonUp(UINT, CPoint) {}

void CRuzaDateTimeCtrl::OnEnable(BOOL enable) {
    CButton::OnEnable(enable);
    if (m_wndSpin.GetSafeHwnd() != NULL) m_wndSpin.EnableWindow(enable && !(m_bCheckBoxIsAvailable && !m_bChecked));
    RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

void CRuzaDateTimeCtrl::OnDestroy() {
    CloseCalendar(MakeZero());
    CButton::OnDestroy();
}

LRESULT CRuzaDateTimeCtrl::OnSetControlVMMode(WPARAM wParam, LPARAM) {
    m_bVisualManagerStyle = (BOOL)wParam;
    RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    return 0;
}

// ---------------------------------------------------------------- drop-down

void CRuzaDateTimeCtrl::ToggleDropDown() {
    if (!m_showDropButton) return;
    // A second press on the button closes the open calendar without choosing a day.
    if (m_pPopup != NULL) {
        CloseCalendar(MakeZero());
        return;
    }
    m_bDropButtonIsPressed = TRUE;
    CRect r = m_rectDropButton;
    r.InflateRect(2, 2);
    RedrawWindow(r, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    CRuzaCalendar* popup = new CRuzaCalendar;
    // The pointer is set before Create, since messages handled during creation may already look
    // for the open calendar. The settings below are made before it too, so the first painting
    // shows them.
    m_pPopup = popup;
    popup->m_bKeepCLocale = m_bKeepProcessLocale;
    popup->SetDate(m_Date);
    popup->SetFirstDayOfWeek(m_nFirstDayOfWeek - 1);
    popup->EnableTodayButton(TRUE);
    popup->EnableVisualManagerStyle(m_bVisualManagerStyle);
    popup->SetMinDate(m_MinDate);
    popup->SetMaxDate(m_MaxDate);
    CRect window;
    GetWindowRect(window);
    // An empty rectangle passes on a position only: the lower left corner of the control.
    const CRect corner(window.left, window.bottom, window.left, window.bottom);
    // A calendar whose window did not come is freed here, exactly once; one
    // that got its window deletes itself when the window goes.
    const CRuzaWindowGuard guard(this);
    if (!popup->Create(WS_POPUP | WS_VISIBLE, corner, this, 0)) {
        // Creation can run other code, so this object is touched only if it still exists, and the
        // pointer is cleared only if it still names this calendar.
        if (guard.IsAlive() && m_pPopup == popup) m_pPopup = NULL;
        delete popup;
    }
}

// Closes the calendar and, unless the date is zero, takes the chosen day over. The parent is
// notified last, when the calendar is closed and the focus is back.
void CRuzaDateTimeCtrl::CloseCalendar(COleDateTime date) {
    CRuzaCalendar* popup = m_pPopup;
    if (popup == NULL) return;
    // The pointer goes first: closing moves the focus, and the calendar's
    // focus handling comes back here.
    m_pPopup = NULL;
    popup->m_pOwnerDateTime = NULL;
    BOOL changed = FALSE;
    if (!IsZero(date) && date.GetStatus() == COleDateTime::valid) {
        // Only the day is chosen: the time stays, and the range holds.
        COleDateTime value(date.GetYear(), date.GetMonth(), date.GetDay(), m_Date.GetHour(), m_Date.GetMinute(),
                           m_Date.GetSecond());
        // Keeping the old time can leave the range on a boundary day: with a minimum of 10 May
        // 15:00 and a time of 09:00, choosing 10 May gives 15:00.
        if (!IsZero(m_MinDate) && value < m_MinDate) value = m_MinDate;
        if (!IsZero(m_MaxDate) && value > m_MaxDate) value = m_MaxDate;
        if (value.GetStatus() == COleDateTime::valid) {
            // The comparison uses what GetDate returned before, read before SetDate changes it. An
            // unticked box counts as a change even for the same day, because choosing a day ticks
            // it.
            const COleDateTime before(GetDate());
            changed = !m_bChecked || before.GetYear() != value.GetYear() || before.GetMonth() != value.GetMonth() ||
                      before.GetDay() != value.GetDay();
            SetDate(value.m_dt);
        }
    }
    const CRuzaWindowGuard guard(this);
    if (popup->GetSafeHwnd() != NULL) popup->SendMessage(WM_CLOSE);
    // Closing moves the focus and runs handlers that may destroy this control, so its members are
    // touched only after this test.
    if (!guard.IsAlive() || GetSafeHwnd() == NULL) return;
    m_bDropButtonIsPressed = FALSE;
    SetFocus();
    if (changed) OnDateChanged();
}
