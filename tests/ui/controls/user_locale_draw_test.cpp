// The calendar and the date-time control drawn under the user's locale as
// the environment names it (German, French, Japanese, British English).
#include "ui/controls/RuzaCalendar.h"
#include "ui/controls/RuzaDateTimeCtrl.h"

#include "ControlsTestSupport.h"
#include "VisualManagerHarness.h"

#include "../../TestLocales.h"

#include "core/datetime.h"
#include "core/nlsenv.h"

#include <string>
#include <vector>

using namespace ctltest;

namespace {

using LDT = CRuzaDateTimeCtrl;

// One row of expectations. Both tests walk the whole table, load the row's locale, build a fresh
// control and compare what it shows with the row, so a new locale needs just a row here and its
// name in SetUpTestSuite.
struct DrawnLocale {
    const char* lang;
    const wchar_t* secondHead; // the calendar's second column head
    const wchar_t* december;
    // Compared as a whole vector, so both the order and the number of parts must match.
    std::vector<int> parts; // the date-time control's parts after the check box
    const wchar_t* dateSeparator;
};

// The second head depends on where the week starts as well as on the language: German weeks start
// on Monday, so it is D for Dienstag, while the Japanese week starts on Sunday and its second
// column is Monday.
const DrawnLocale kDrawnLocales[] = {
    {"de_DE.UTF-8", L"D", L"Dezember", {LDT::PartDay, LDT::PartMonth, LDT::PartYear, LDT::PartHour, LDT::PartMinute},
     L"."},
    {"fr_FR.UTF-8", L"m", L"d\u00E9cembre",
     {LDT::PartDay, LDT::PartMonth, LDT::PartYear, LDT::PartHour, LDT::PartMinute}, L"/"},
    {"ja_JP.UTF-8", L"\u6708", L"12\u6708",
     {LDT::PartYear, LDT::PartMonth, LDT::PartDay, LDT::PartHour, LDT::PartMinute}, L"/"},
    {"en_GB.UTF-8", L"T", L"December",
     {LDT::PartDay, LDT::PartMonth, LDT::PartYear, LDT::PartHour, LDT::PartMinute}, L"/"},
};

// Holds the clock still and puts the process-wide locale back after each test, since the loops
// leave the last row's locale loaded.
class UserLocaleDrawTest : public ControlsTest {
protected:
    static void SetUpTestSuite() {
        ASSERT_TRUE(taviro_test::MakeTestLocales({"de_DE", "fr_FR", "ja_JP", "en_GB"}));
    }
    // With the clock held at 15:00 on 16 December 2026, the day the tests also select, nothing
    // drawn from the current time changes between runs.
    void SetUp() override {
        ControlsTest::SetUp();
        SYSTEMTIME now{};
        now.wYear = 2026;
        now.wMonth = 12;
        now.wDay = 16;
        now.wHour = 15;
        ASSERT_TRUE(TavSetLocalNow(now));
    }
    // Messages still queued are handled first, while the fixed clock and the loaded locale are in
    // force. Only then are both undone, and the base fixture goes last.
    void TearDown() override {
        Pump();
        TavClearNow();
        _wsetlocale(LC_ALL, L"C");
        TavResetLocale();
        ControlsTest::TearDown();
    }
    // Keeps the first five characters for the picture's file name: "de_DE.UTF-8" gives "de_DE".
    // The name must have at least five, all plain ASCII, as each char is widened by itself.
    static std::wstring Tag(const char* lang) { return std::wstring(lang, lang + 5); }
};

}  // namespace

TEST_F(UserLocaleDrawTest, CalendarNamesItsDaysAndMonthsInTheUsersLanguage) {
    for (const DrawnLocale& c : kDrawnLocales) {
        SCOPED_TRACE(c.lang);
        // The environment has to name the locale before TavLoadUserLocale reads it, and both must
        // come before the control is created. The scope ends with this pass of the loop.
        taviro_test::ScopedLocaleEnv env(c.lang);
        TavLoadUserLocale();
        CRuzaCalendar cal;
        ASSERT_TRUE(cal.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), &parent, 7));
        // The owner starts the week where the locale does (Sunday = 0).
        wchar_t first[4] = {};
        ASSERT_GT(GetLocaleInfo(LOCALE_USER_DEFAULT, LOCALE_IFIRSTDAYOFWEEK, first, 4), 0);
        // The locale counts from Monday = 0 and the calendar from Sunday = 0, hence the shift by
        // one: "0" gives 1 (Monday), and "6" gives 7 % 7 = 0 (Sunday).
        cal.SetFirstDayOfWeek((first[0] - L'0' + 1) % 7);
        cal.SetDate(COleDateTime(2026, 12, 16, 0, 0, 0));
        // The window was created at a token 10 x 10, so the layout is worked out first to learn
        // the size of one month, and the window is then fitted to it.
        cal.RecalcLayout(FALSE);
        const CSize month = cal.GetMonthSize();
        cal.SetWindowPos(NULL, 0, 0, month.cx + 1, month.cy + 1, SWP_NOZORDER);
        Pump();
        vmtest::ProbeCanvas canvas(month.cx + 1, month.cy + 1);
        cal.SendMessage(WM_PRINTCLIENT, (WPARAM)canvas.DC()->GetSafeHdc(), PRF_CLIENT);
        canvas.Save(L"calendar_" + Tag(c.lang));
        // The argument is a column, not a weekday: column 1 is Tuesday where the week starts on
        // Monday.
        EXPECT_EQ(cal.GetDayName(1), CString(c.secondHead));
        // Column 0 is Monday, except in Japan (Sunday).
        int column = -1;
        CRect day;
        ASSERT_TRUE(cal.GetDayRect(2026, 12, 14, day));  // a Monday
        // Room for six weeks of seven days. Only the first week is searched below: the column
        // whose left edge equals that of the known Monday is Monday's. If none matches, column
        // stays -1 and the check fails.
        CRect rects[42];
        int firstColumn = 0, previous = 0;
        cal.GetDayRects(0, rects, firstColumn, previous);
        for (int i = 0; i < 7; ++i)
            if (rects[i].left == day.left) column = i;
        EXPECT_EQ(column, std::string(c.lang) == "ja_JP.UTF-8" ? 1 : 0);
        // The caption's month name, through the same locale scope.
        {
            CRuzaLocaleScope scope(FALSE);
            EXPECT_EQ(COleDateTime(2026, 12, 1, 0, 0, 0).Format(L"%B"), CString(c.december));
        }
        cal.DestroyWindow();
    }
}

TEST_F(UserLocaleDrawTest, DateTimeControlShowsTheLocalesOrderAnd24Hours) {
    for (const DrawnLocale& c : kDrawnLocales) {
        SCOPED_TRACE(c.lang);
        taviro_test::ScopedLocaleEnv env(c.lang);
        TavLoadUserLocale();
        LDT dt;
        ASSERT_TRUE(dt.Create(_T(""), WS_CHILD | WS_VISIBLE | WS_TABSTOP, CRect(10, 10, 290, 40), &parent, 9));
        dt.SetDate(COleDateTime(2026, 12, 16, 15, 4, 0).m_dt);
        // The field is set directly, so AdjustControl has to follow before the parts are read. The
        // month is then expected as its full name.
        dt.m_monthFormat = 1;
        dt.AdjustControl();
        Pump();
        EXPECT_TRUE(dt.Is24Hours());
        std::vector<int> parts;
        // Keeps the month's index in the control itself, check box included, because
        // GetSeparatorAfter and GetPartText count that way. The index in the parts vector can be
        // lower, as the check box is skipped there.
        int month = -1;
        for (int i = 0; i < dt.GetPartCount(); ++i) {
            if (dt.GetPartType(i) == LDT::PartCheck) continue;
            if (dt.GetPartType(i) == LDT::PartMonth) month = i;
            parts.push_back(dt.GetPartType(i));
        }
        EXPECT_EQ(parts, c.parts);
        // Stops here if no month part was found, before -1 is used as an index.
        ASSERT_GE(month, 0);
        EXPECT_EQ(dt.GetSeparatorAfter(month), CString(c.dateSeparator));
        {
            CRuzaLocaleScope scope(FALSE);
            EXPECT_EQ(dt.GetPartText(dt.GetValue(), month), CString(c.december));
        }
        CRect client;
        dt.GetClientRect(client);
        vmtest::ProbeCanvas canvas(client.Width(), client.Height());
        dt.SendMessage(WM_PRINTCLIENT, (WPARAM)canvas.DC()->GetSafeHdc(), PRF_CLIENT);
        canvas.Save(L"datetime_" + Tag(c.lang));
        dt.DestroyWindow();
    }
}
