// The date-time control: its parts in four locales, digits, letters, Home
// and End, the wheel, the check box, the drop-down calendar chosen,
// cancelled, losing the focus and outliving its control, and bad input.
#include "ui/controls/RuzaDateTimeCtrl.h"

#include "ControlsTestSupport.h"

#include "core/datetime.h"
#include "ui/controls/RuzaCalendar.h"

#include <limits>
#include <string>
#include <vector>

using namespace ctltest;

namespace {

using DT = CRuzaDateTimeCtrl;

class DateTimeCtrlTest : public ControlsTest {
protected:
    void SetUp() override {
        ControlsTest::SetUp();
        SYSTEMTIME now{};
        now.wYear = 2024;
        now.wMonth = 3;
        now.wDay = 15;
        now.wHour = 10;
        ASSERT_TRUE(TavSetLocalNow(now));
    }
    void TearDown() override {
        if (dt.GetSafeHwnd() != NULL) dt.DestroyWindow();
        Pump();
        TavClearNow();
        TavResetLocale();
        ControlsTest::TearDown();
    }
    void Make(const COleDateTime& value) {
        ASSERT_TRUE(dt.Create(_T(""), WS_CHILD | WS_VISIBLE | WS_TABSTOP, CRect(10, 10, 250, 40), &parent, 9));
        dt.SetDate(value.m_dt);
        dt.AdjustControl();
        dt.SetFocus();
        Pump();
        parent.notices.clear();
    }
    // Moves the current part to the first of that type.
    void GoTo(int type) {
        for (int i = 0; i < dt.GetPartCount() && dt.GetCurrentPartType() != type; ++i) Key(VK_RIGHT);
        ASSERT_EQ(dt.GetCurrentPartType(), type);
    }
    int Changes() const { return (int)parent.Commands(dt.GetSafeHwnd()).size(); }
    COleDateTime Value() const { return dt.GetValue(); }

    DT dt;
};

COleDateTime DtDay(int y, int m, int d, int h = 0, int mi = 0) { return COleDateTime(y, m, d, h, mi, 0); }

}  // namespace

// Part order, separators and designators follow the user's locale.
TEST_F(DateTimeCtrlTest, PartsFollowEachLocale) {
    struct Row {
        LCID lcid;
        std::vector<int> parts;
        const wchar_t* dateSep;
        const wchar_t* timeSep;
        const wchar_t* am;
        const wchar_t* fullMarch;
    };
    const Row rows[] = {
        {0x0409, {DT::PartCheck, DT::PartMonth, DT::PartDay, DT::PartYear, DT::PartHour, DT::PartMinute, DT::PartAmPm},
         L"/", L":", L"AM", L"March"},
        {0x0407, {DT::PartCheck, DT::PartDay, DT::PartMonth, DT::PartYear, DT::PartHour, DT::PartMinute}, L".", L":",
         L"AM", L"M\u00E4rz"},
        {0x040C, {DT::PartCheck, DT::PartDay, DT::PartMonth, DT::PartYear, DT::PartHour, DT::PartMinute}, L"/", L":",
         L"AM", L"mars"},
        {0x0411, {DT::PartCheck, DT::PartYear, DT::PartMonth, DT::PartDay, DT::PartHour, DT::PartMinute, DT::PartAmPm},
         L"/", L":", L"\u5348\u524D", L"3\u6708"},
    };
    Make(DtDay(2024, 3, 5, 9, 7));
    for (const Row& r : rows) {
        SCOPED_TRACE(r.lcid);
        ASSERT_TRUE(TavSetDefaultLocale(r.lcid));
        dt.m_monthFormat = 1;
        dt.AdjustControl();
        ASSERT_EQ(dt.GetPartCount(), (int)r.parts.size());
        for (int i = 0; i < dt.GetPartCount(); ++i) EXPECT_EQ(dt.GetPartType(i), r.parts[i]) << i;
        EXPECT_EQ(dt.GetSeparatorAfter(0), CString(_T(" ")));
        EXPECT_EQ(dt.GetSeparatorAfter(1), CString(r.dateSep));
        EXPECT_EQ(dt.GetSeparatorAfter(3), CString(_T(" ")));
        EXPECT_EQ(dt.GetSeparatorAfter(4), CString(r.timeSep));
        EXPECT_EQ(dt.GetAmDesignator(), CString(r.am));
        int month = 0;
        while (dt.GetPartType(month) != DT::PartMonth) ++month;
        {
            CRuzaLocaleScope scope(FALSE);
            EXPECT_EQ(dt.GetPartText(Value(), month), CString(r.fullMarch));
        }
        // Every part has room, left to right.
        for (int i = 1; i < dt.GetPartCount(); ++i) EXPECT_GT(dt.GetPartRect(i).left, dt.GetPartRect(i - 1).left);
    }
}

// Typed digits combine with the first one; an impossible day is dropped
// and keeps the first digit pending. Kept as the control always did: each
// typed digit notifies, even when the value did not change.
TEST_F(DateTimeCtrlTest, DigitsFillTheDayAndMoveOn) {
    Make(DtDay(2024, 3, 15, 10, 20));
    GoTo(DT::PartDay);
    Key('3');
    EXPECT_EQ(Value().GetDay(), 3);
    Key('5');
    EXPECT_EQ(Value().GetDay(), 3);
    EXPECT_EQ(dt.GetCurrentPartType(), DT::PartDay);
    Key('0');
    EXPECT_EQ(Value().GetDay(), 30);
    EXPECT_EQ(dt.GetCurrentPartType(), DT::PartYear);
    Key(VK_LEFT);
    parent.notices.clear();
    Key('3');  // day 3 ...
    Key(VK_LEFT);
    Key(VK_RIGHT);
    parent.notices.clear();
    Key('3');  // ... typed again: unchanged, still notified
    EXPECT_EQ(Changes(), 1);
    // Two-digit years fall in the window ending 2090.
    GoTo(DT::PartYear);
    Key('9');
    Key('5');
    EXPECT_EQ(Value().GetYear(), 1995);
}

// With the 12-hour clock a typed hour goes into the current half of the
// day; 12 typed in the morning is noon, in the afternoon midnight.
TEST_F(DateTimeCtrlTest, TypedHoursGoIntoTheCurrentHalfOfTheDay) {
    const struct {
        int hourBefore;
        char first, second;
        int hourAfter;
    } cases[] = {{15, '1', '2', 0}, {9, '1', '2', 12}, {15, '1', 0, 13}, {9, '7', 0, 7}, {21, '7', 0, 19},
                 {21, '1', '1', 23}, {9, '1', '5', 5}};
    Make(DtDay(2024, 3, 15, 15, 20));
    for (const auto& c : cases) {
        dt.SetDate(DtDay(2024, 3, 15, c.hourBefore, 20).m_dt);
        dt.AdjustControl();
        GoTo(DT::PartHour);
        Key((WORD)c.first);
        if (c.second) Key((WORD)c.second);
        EXPECT_EQ(Value().GetHour(), c.hourAfter) << c.hourBefore << " " << c.first << (c.second ? c.second : ' ');
    }
}

TEST_F(DateTimeCtrlTest, LettersPickMonthsAndHalves) {
    Make(DtDay(2024, 1, 15, 9, 0));
    GoTo(DT::PartMonth);
    std::vector<int> months;
    for (int i = 0; i < 3; ++i) {
        Key('J');
        months.push_back(Value().GetMonth());
    }
    EXPECT_EQ(months, (std::vector<int>{6, 7, 1}));
    GoTo(DT::PartAmPm);
    Key('P');
    EXPECT_EQ(Value().GetHour(), 21);
    Key('A');
    EXPECT_EQ(Value().GetHour(), 9);
}

// The key's letter is compared exactly with the names' first letters:
// lower-case month names never match.
TEST_F(DateTimeCtrlTest, LowerCaseMonthNamesNeverMatch) {
    ASSERT_TRUE(TavSetDefaultLocale(0x040C));
    Make(DtDay(2024, 3, 15, 9, 0));
    dt.m_monthFormat = 1;
    dt.AdjustControl();
    GoTo(DT::PartMonth);
    Key('J');
    EXPECT_EQ(Value().GetMonth(), 3);  // juin, juillet, janvier: all lower case
    Key('D');
    EXPECT_EQ(Value().GetMonth(), 3);
    EXPECT_EQ(Changes(), 0);
}

TEST_F(DateTimeCtrlTest, HomeEndWheelAndArrows) {
    Make(DtDay(2024, 2, 15, 9, 30));
    GoTo(DT::PartDay);
    Key(VK_END);
    EXPECT_EQ(Value().GetDay(), 29);
    Key(VK_HOME);
    EXPECT_EQ(Value().GetDay(), 1);
    Key(VK_DOWN);
    EXPECT_EQ(Value().GetDay(), 29);  // wraps within the month
    EXPECT_TRUE(dt.SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, (WORD)(short)-240), 0));
    EXPECT_EQ(Value().GetDay(), 2);
    EXPECT_FALSE(dt.SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, 60), 0));
    // Each message steps by its own whole notches: halves never add up.
    EXPECT_FALSE(dt.SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, 60), 0));
    EXPECT_EQ(Value().GetDay(), 2);
    EXPECT_TRUE(dt.SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, 180), 0));
    EXPECT_EQ(Value().GetDay(), 1);
    EXPECT_FALSE(dt.SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, 60), 0));
    EXPECT_EQ(Value().GetDay(), 1);
    GoTo(DT::PartMonth);
    dt.SetDate(DtDay(2024, 1, 31, 9, 30).m_dt);
    Key(VK_UP);
    EXPECT_EQ(Value(), DtDay(2024, 2, 29, 9, 30));
    GoTo(DT::PartYear);
    dt.SetDate(DtDay(9998, 5, 1).m_dt);
    Key(VK_UP);
    EXPECT_EQ(Value().GetYear(), 9998);
}

// Space is sent as a key press alone: its release is the platform button's
// own click, which the control leaves as it is.
TEST_F(DateTimeCtrlTest, CheckBoxUnchecksQuietlyAndChecksWithNow) {
    Make(DtDay(2024, 2, 15, 9, 30));
    GoTo(DT::PartCheck);
    auto space = [this] {
        dt.SendMessage(WM_KEYDOWN, VK_SPACE, 0);
        Pump();
    };
    space();
    EXPECT_FALSE(dt.IsChecked());
    EXPECT_EQ(dt.GetDate(), 0.0);
    EXPECT_EQ(Changes(), 0);
    space();
    EXPECT_TRUE(dt.IsChecked());
    EXPECT_EQ(Changes(), 0);  // the value was there: nothing to report
    dt.SetDate(0);
    EXPECT_FALSE(dt.IsChecked());
    space();
    EXPECT_TRUE(dt.IsChecked());
    EXPECT_EQ(Changes(), 1);
    EXPECT_EQ(Value(), COleDateTime::GetCurrentTime());
}

// Choosing a day takes only the day: the time stays, the range holds.
TEST_F(DateTimeCtrlTest, ChosenDayKeepsTheTime) {
    Make(DtDay(2024, 3, 15, 14, 45));
    Click(dt, dt.GetDropButtonRect().CenterPoint());
    CRuzaCalendar* popup = dt.GetDropCalendar();
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(popup->IsPopup());
    CRect cell;
    ASSERT_TRUE(popup->GetDayRect(2024, 3, 20, cell));
    Click(*popup, cell.CenterPoint());
    EXPECT_EQ(dt.GetDropCalendar(), nullptr);
    EXPECT_EQ(Value(), DtDay(2024, 3, 20, 14, 45));
    EXPECT_EQ(Changes(), 1);
    // The maximum holds for a chosen day too.
    dt.SetMaxDate(DtDay(2024, 3, 22, 12));
    Click(dt, dt.GetDropButtonRect().CenterPoint());
    popup = dt.GetDropCalendar();
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(popup->GetDayRect(2024, 3, 22, cell));
    Click(*popup, cell.CenterPoint());
    EXPECT_EQ(Value(), DtDay(2024, 3, 22, 12, 0));
}

TEST_F(DateTimeCtrlTest, TodayInTheDropDownKeepsTheTime) {
    Make(DtDay(2023, 7, 2, 8, 5));
    Click(dt, dt.GetDropButtonRect().CenterPoint());
    CRuzaCalendar* popup = dt.GetDropCalendar();
    ASSERT_NE(popup, nullptr);
    CWnd* today = popup->GetTodayButton();
    ASSERT_NE(today, nullptr);
    CRect button;
    today->GetWindowRect(button);
    popup->ScreenToClient(button);
    Click(*popup, button.CenterPoint());
    EXPECT_EQ(dt.GetDropCalendar(), nullptr);
    EXPECT_EQ(Value(), DtDay(2024, 3, 15, 8, 5));
}

TEST_F(DateTimeCtrlTest, EscapeFocusLossAndToggleCloseWithoutChange) {
    Make(DtDay(2024, 3, 15, 14, 45));
    Click(dt, dt.GetDropButtonRect().CenterPoint());
    ASSERT_NE(dt.GetDropCalendar(), nullptr);
    Key(VK_ESCAPE);
    EXPECT_EQ(dt.GetDropCalendar(), nullptr);
    Click(dt, dt.GetDropButtonRect().CenterPoint());
    ASSERT_NE(dt.GetDropCalendar(), nullptr);
    parent.SetFocus();
    Pump();
    EXPECT_EQ(dt.GetDropCalendar(), nullptr);
    dt.ToggleDropDown();
    ASSERT_NE(dt.GetDropCalendar(), nullptr);
    dt.ToggleDropDown();
    EXPECT_EQ(dt.GetDropCalendar(), nullptr);
    EXPECT_EQ(Value(), DtDay(2024, 3, 15, 14, 45));
    EXPECT_EQ(Changes(), 0);
}

// The control destroyed while its drop-down is open takes the calendar with it.
TEST_F(DateTimeCtrlTest, DestroyedWhileTheDropDownIsOpen) {
    Make(DtDay(2024, 3, 15, 14, 45));
    Click(dt, dt.GetDropButtonRect().CenterPoint());
    CRuzaCalendar* popup = dt.GetDropCalendar();
    ASSERT_NE(popup, nullptr);
    const HWND popupWnd = popup->GetSafeHwnd();
    dt.DestroyWindow();
    Pump();
    EXPECT_FALSE(::IsWindow(popupWnd));
    EXPECT_EQ(dt.GetDropCalendar(), nullptr);
}

// A parent that destroys the control on its change notice.
TEST_F(DateTimeCtrlTest, ParentDestroysTheControlOnTheChoice) {
    Make(DtDay(2024, 3, 15, 14, 45));
    Click(dt, dt.GetDropButtonRect().CenterPoint());
    CRuzaCalendar* popup = dt.GetDropCalendar();
    ASSERT_NE(popup, nullptr);
    parent.onNotice = [this](const Notice& n) {
        if (n.message == WM_COMMAND && dt.GetSafeHwnd() != NULL) dt.DestroyWindow();
    };
    CRect cell;
    ASSERT_TRUE(popup->GetDayRect(2024, 3, 20, cell));
    Click(*popup, cell.CenterPoint());
    EXPECT_EQ(dt.GetSafeHwnd(), (HWND)NULL);
    EXPECT_EQ(dt.GetDropCalendar(), nullptr);
}

TEST_F(DateTimeCtrlTest, BadDatesAndLocaleValues) {
    Make(DtDay(2024, 3, 15, 14, 45));
    COleDateTime nan;
    nan.m_dt = std::numeric_limits<double>::quiet_NaN();
    dt.SetDate(nan.m_dt);
    dt.SetDate(1e12);
    dt.SetDate(-1e9);
    EXPECT_EQ(Value(), DtDay(2024, 3, 15, 14, 45));
    EXPECT_TRUE(dt.IsChecked());
    // Empty and over-long locale values: shown empty or cut, never lost parts.
    TavSetLocaleValue(LOCALE_USER_DEFAULT, LOCALE_SDATE, L"");
    TavSetLocaleValue(LOCALE_USER_DEFAULT, LOCALE_S1159, L"");
    const std::wstring longText(500, L'x');
    TavSetLocaleValue(LOCALE_USER_DEFAULT, LOCALE_STIME, longText.c_str());
    TavSetLocaleValue(LOCALE_USER_DEFAULT, LOCALE_IDATE, L"");
    TavSetLocaleValue(LOCALE_USER_DEFAULT, LOCALE_ITIME, longText.c_str());
    dt.AdjustControl();
    EXPECT_EQ(dt.GetPartCount(), 7);
    EXPECT_EQ(dt.GetSeparatorAfter(1), CString());
    EXPECT_LE(dt.GetSeparatorAfter(4).GetLength(), 4);
    EXPECT_EQ(dt.GetAmDesignator(), CString(_T("AM")));
    dt.RedrawWindow();
    GoTo(DT::PartDay);
    Key('2');
    EXPECT_EQ(Value().GetDay(), 2);
}

// The spin button steps the current part: its upper half forward.
TEST_F(DateTimeCtrlTest, SpinButtonStepsTheCurrentPart) {
    Make(DtDay(2024, 3, 15, 10, 20));
    GoTo(DT::PartDay);
    CWnd* spin = dt.GetDlgItem(1);
    ASSERT_NE(spin, nullptr);
    CRect rect;
    spin->GetClientRect(rect);
    Click(*spin, CPoint(rect.CenterPoint().x, rect.top + 2));
    EXPECT_EQ(Value().GetDay(), 16);
    Click(*spin, CPoint(rect.CenterPoint().x, rect.bottom - 2));
    Click(*spin, CPoint(rect.CenterPoint().x, rect.bottom - 2));
    EXPECT_EQ(Value().GetDay(), 14);
    EXPECT_EQ(Changes(), 3);
    EXPECT_EQ(::GetFocus(), dt.GetSafeHwnd());
}

// The 24-hour clock comes from the locale, also for a control whose owner
// turns the locale time format off.
TEST_F(DateTimeCtrlTest, TwentyFourHourClockStartsFromTheLocale) {
    ASSERT_TRUE(TavSetDefaultLocale(0x0407));
    CRuzaDateTimeCtrl german;
    EXPECT_TRUE(german.Is24Hours());
    TavResetLocale();
    CRuzaDateTimeCtrl english;
    EXPECT_FALSE(english.Is24Hours());
    ASSERT_TRUE(TavSetDefaultLocale(0x0407));
    Make(DtDay(2024, 3, 15, 15, 20));
    dt.SetState(DT::kDate | DT::kTime | DT::kCheckBox | DT::kChecked | DT::kSpin | DT::kDropButton, 0x1FF);
    EXPECT_FALSE(dt.Is24Hours());  // cleared by the mask
    dt.SetState(DT::kDate | DT::kTime | DT::kLocaleTime | DT::kChecked, 0x1FF);
    EXPECT_TRUE(dt.Is24Hours());
    EXPECT_EQ(dt.GetPartType(dt.GetPartCount() - 1), DT::PartMinute);
}

// A minimum after the maximum leaves no value in range: edits change
// nothing and nothing is reported.
TEST_F(DateTimeCtrlTest, MinimumAfterMaximumRefusesEveryEdit) {
    Make(DtDay(2024, 3, 15, 10, 20));
    dt.SetMinDate(DtDay(2024, 6, 1));
    dt.SetMaxDate(DtDay(2024, 5, 1));
    GoTo(DT::PartDay);
    Key(VK_UP);
    Key(VK_DOWN);
    Key(VK_END);
    EXPECT_EQ(Value(), DtDay(2024, 3, 15, 10, 20));
    EXPECT_EQ(Changes(), 0);
}

// Sized to its text, the field ends two pixels after the last part, the
// spin button (S = h - 4) and the drop-down button (D = h - 2) follow, and
// the window is one pixel wider on each side.
TEST_F(DateTimeCtrlTest, SizedToItsTextTheDropButtonFollowsTheLastPart) {
    Make(DtDay(2024, 3, 15, 14, 45));
    dt.SetFont(CFont::FromHandle((HFONT)::GetStockObject(DEFAULT_GUI_FONT)));
    TEXTMETRIC tm{};
    {
        CClientDC dc(&dt);
        CFont* old = dc.SelectObject(CFont::FromHandle((HFONT)::GetStockObject(DEFAULT_GUI_FONT)));
        dc.GetTextMetrics(&tm);
        dc.SelectObject(old);
    }
    const int h = tm.tmHeight + 6, spin = h - 4, drop = h - 2;
    const struct {
        UINT spinFlag;
        int buttonAfterLast;  // button left - last part's right
        int width;            // window width - last part's right
    } cases[] = {{DT::kSpin, 0, 2 + spin + drop + 2}, {0, 1, 2 + drop + 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.spinFlag != 0 ? "spin" : "no spin");
        dt.SetState(DT::kDate | DT::kTime | c.spinFlag | DT::kDropButton | DT::kChecked | DT::kLocaleTime, 0x1FF);
        dt.AdjustControl();
        const CRect button = dt.GetDropButtonRect();
        const CRect last = dt.GetPartRect(dt.GetPartCount() - 1);
        ASSERT_FALSE(button.IsRectEmpty());
        EXPECT_EQ(button.left - last.right, c.buttonAfterLast);
        EXPECT_EQ(button.Width(), drop);
        CRect window;
        dt.GetWindowRect(window);
        EXPECT_EQ(window.Width() - last.right, c.width);
    }
}

// Clicks pick the part at or right of the point; a click past the last part
// leaves none current; an unchecked control takes clicks on its check box
// only; every resize goes back to the first part after the check box.
TEST_F(DateTimeCtrlTest, ClicksAndResizesPickTheirPart) {
    Make(DtDay(2024, 3, 15, 14, 45));
    // No drop-down button: it would start where the last part ends.
    dt.SetState(0, DT::kDropButton);
    ASSERT_EQ(dt.GetPartType(0), DT::PartCheck);
    ASSERT_GE(dt.GetPartCount(), 4);
    const auto click = [this](CPoint point) {
        dt.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(point.x, point.y));
        dt.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(point.x, point.y));
        Pump();
    };
    const CRect second = dt.GetPartRect(2), third = dt.GetPartRect(3);
    const int y = second.CenterPoint().y;
    ASSERT_LT(second.right + 1, third.left) << "a separator lies between the parts";
    struct Case {
        const char* name;
        CPoint point;
        int index;  // -1: the type only is checked
        int type;
    } cases[] = {
        {"on a part", second.CenterPoint(), 2, dt.GetPartType(2)},
        {"on the separator after it", CPoint(second.right + 1, y), 3, dt.GetPartType(3)},
        {"past the last part", CPoint(dt.GetPartRect(dt.GetPartCount() - 1).right + 1, y), -1, DT::PartNone},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        click(c.point);
        if (c.index >= 0) EXPECT_EQ(dt.GetCurrentPartIndex(), c.index);
        EXPECT_EQ(dt.GetCurrentPartType(), c.type);
    }

    click(third.CenterPoint());
    CRect window;
    dt.GetWindowRect(window);
    dt.SetWindowPos(NULL, 0, 0, window.Width() + 10, window.Height(), SWP_NOMOVE | SWP_NOZORDER);
    EXPECT_EQ(dt.GetCurrentPartIndex(), 1) << "a resize starts again after the check box";

    click(dt.GetCheckBoxRect().CenterPoint());
    ASSERT_EQ(dt.GetDate(), 0.0) << "unchecked";
    click(third.CenterPoint());
    EXPECT_EQ(dt.GetCurrentPartIndex(), 0) << "an unchecked control takes only its check box";
}

// Without the date parts no drop-down button is shown nor room kept for it;
// with auto-resize the control is the font's height and 8 pixels high.
TEST_F(DateTimeCtrlTest, DropButtonRoomOnlyWithTheDateAndAutoResizedHeight) {
    Make(DtDay(2024, 3, 15, 14, 45));
    TEXTMETRIC tm{};
    {
        CClientDC dc(&dt);
        CFont* old = dc.SelectObject(CFont::FromHandle((HFONT)::GetStockObject(DEFAULT_GUI_FONT)));
        dc.GetTextMetrics(&tm);
        dc.SelectObject(old);
    }
    const auto width = [this, &tm](UINT flags) {
        dt.SetState(flags | DT::kSpin | DT::kChecked, 0x1FF);
        CRect window;
        dt.GetWindowRect(window);
        EXPECT_EQ(window.Height(), tm.tmHeight + 8);
        return window.Width();
    };
    const int timeOnly = width(DT::kTime);
    EXPECT_EQ(width(DT::kTime | DT::kDropButton), timeOnly);
    EXPECT_TRUE(dt.GetDropButtonRect().IsRectEmpty());
    const int dateOnly = width(DT::kDate);
    const int withButton = width(DT::kDate | DT::kDropButton);
    EXPECT_FALSE(dt.GetDropButtonRect().IsRectEmpty());
    EXPECT_GE(withButton - dateOnly, dt.GetDropButtonRect().Width());
}

// The drop-down opens right-aligned under the control and is moved back
// into the monitor's work area at its edges, overlapping the control
// rather than flipping above it.
TEST_F(DateTimeCtrlTest, DropDownStaysInsideTheWorkArea) {
    const RECT monitor{0, 0, 1024, 768};
    const RECT work{0, 0, 1024, 728};
    ASSERT_TRUE(TavSetMonitors(1, &monitor, &work));
    Make(DtDay(2024, 3, 15, 14, 45));
    CRect control;
    dt.GetWindowRect(control);
    const CSize size = control.Size();
    struct Case {
        const char* name;
        CPoint at;  // the control's top-left on the screen
    } cases[] = {
        {"in the middle", CPoint(400, 200)},
        {"at the bottom", CPoint(400, work.bottom - size.cy - 2)},
        {"at the left", CPoint(0, 200)},
        {"past the right", CPoint(work.right - size.cx / 2, 200)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        parent.SetWindowPos(NULL, c.at.x - 10, c.at.y - 10, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        dt.GetWindowRect(control);
        ASSERT_EQ(control.TopLeft(), c.at);
        dt.ToggleDropDown();
        CRuzaCalendar* popup = dt.GetDropCalendar();
        ASSERT_NE(popup, nullptr);
        CRect rect;
        popup->GetWindowRect(rect);
        CRect wanted(control.right - rect.Width(), control.bottom, control.right, control.bottom + rect.Height());
        if (wanted.left < work.left) wanted.OffsetRect(work.left - wanted.left, 0);
        else if (wanted.right > work.right) wanted.OffsetRect(work.right - wanted.right, 0);
        if (wanted.bottom > work.bottom) wanted.OffsetRect(0, work.bottom - wanted.bottom);
        EXPECT_EQ(rect, wanted);
        EXPECT_TRUE(CRect(work).PtInRect(rect.TopLeft()));
        EXPECT_LE(rect.bottom, work.bottom);
        EXPECT_LE(rect.right, work.right);
        dt.ToggleDropDown();
        ASSERT_EQ(dt.GetDropCalendar(), nullptr);
    }
    TavSetMonitors(0, nullptr, nullptr);
}
