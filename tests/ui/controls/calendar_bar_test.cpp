// The calendar bar as a stand-alone control (day clicks, selection
// notices, options, size, archive) and the month picker that opens over a
// month caption (its start, choice, clamping, scrolling on the test clock
// and cancelling).
#include "ui/controls/RuzaCalculator.h"
#include "ui/controls/RuzaCalendarBar.h"
#include "ui/controls/RuzaCalendarMenuButton.h"
#include "ui/controls/RuzaMonthPickerWnd.h"

#include "ControlsTestSupport.h"

#include "core/archive.h"
#include "core/file.h"
#include "ui/toolbars/RuzaPopupMenu.h"
#include "ui/toolbars/RuzaToolbarMenuButton.h"

#include <algorithm>
#include <vector>

using namespace ctltest;

namespace {

// Gives midnight of the day, so a date that carried a time of day would not compare equal to it.
COleDateTime Day(int y, int m, int d) { return COleDateTime(y, m, d, 0, 0, 0); }

// Fixes the local "now" at 15 March 2024 and reads results back from the messages `parent` has
// recorded. The counting helpers cover everything since `parent.notices` was last cleared, so a
// test clears it just before the action it measures.
class CalendarBarTest : public ControlsTest {
protected:
    void SetUp() override {
        ControlsTest::SetUp();
        SYSTEMTIME now{};
        now.wYear = 2024;
        now.wMonth = 3;
        now.wDay = 15;
        // The clock is set before a test body builds its calendar. A bar made without a date must
        // show March 2024 for the first test to find 12 March in it.
        ASSERT_TRUE(TavSetLocalNow(now));
    }
    void TearDown() override {
        TavClearNow();
        ControlsTest::TearDown();
    }
    // Returns client coordinates. A day that is not shown fails the expectation without stopping
    // the test, so bring its month into view first.
    CPoint DayPoint(CRuzaCalendar& cal, int y, int m, int d) {
        CRect r;
        EXPECT_TRUE(cal.GetDayRect(y, m, d, r));
        return r.CenterPoint();
    }
    // Commands with the id the parent got with lParam 0.
    int CommandsOf(UINT id) const {
        int n = 0;
        // A control's own WM_COMMAND notification carries its window handle in lParam; the zero
        // check keeps those out of the count.
        for (const Notice& notice : parent.Of(WM_COMMAND))
            if (LOWORD(notice.wParam) == id && notice.lParam == 0) ++n;
        return n;
    }
    int SelChanges() const { return (int)parent.Of(RUZA_CALENDAR_ON_SELCHANGED).size(); }
};

}  // namespace

TEST_F(CalendarBarTest, StandAloneBarSendsItsCommandAndNotifiesOnlyWhenAsked) {
    struct Case {
        const char* name;
        bool dateConstructor;
        int selChanges;
    };
    // Both bars must send the command. They differ in the selection notice: on after the default
    // constructor, off after the one taking a date and an id.
    const Case cases[] = {
        {"by name", false, 1},
        {"date and id", true, 0},
    };
    for (const Case& c : cases) {
        // Both rounds use the same parent and the same id, so messages left from the first would
        // be counted in the second.
        parent.notices.clear();
        CRuzaCalendarBar* bar = c.dateConstructor ? new CRuzaCalendarBar(Day(2024, 3, 5), 0) : new CRuzaCalendarBar();
        // The date constructor was given id 0, yet 321 is expected below: the id passed at
        // creation wins.
        ASSERT_TRUE(bar->CreateControl(&parent, CRect(0, 0, 300, 250), 321)) << c.name;
        EXPECT_TRUE(bar->IsStandAlone());
        EXPECT_EQ(bar->GetCommandId(), 321u);
        EXPECT_EQ(bar->GetBarStyle() & (DWORD)(CBRS_GRIPPER | CBRS_BORDER_ANY), 0u) << c.name;
        Pump();
        CRuzaCalendar& cal = bar->GetCalendar();
        ASSERT_NE(cal.GetSafeHwnd(), (HWND)NULL);
        Click(cal, DayPoint(cal, 2024, 3, 12));
        EXPECT_TRUE(cal.IsDateSelected(Day(2024, 3, 12))) << c.name;
        EXPECT_EQ(CommandsOf(321), 1) << c.name;
        EXPECT_EQ(SelChanges(), c.selChanges) << c.name;
        if (c.selChanges > 0) {
            // The notice identifies the bar, not the calendar window inside it that took the
            // click.
            EXPECT_EQ((HWND)parent.Of(RUZA_CALENDAR_ON_SELCHANGED)[0].lParam, bar->GetSafeHwnd()) << c.name;
        }
        // Destroying the window leaves the C++ object alive, so the test deletes it afterwards.
        bar->DestroyWindow();
        delete bar;
    }
}

TEST_F(CalendarBarTest, SetStateAppliesOptionsAndClearingMultipleSelectionEmptiesIt) {
    CRuzaCalendarBar bar;
    EXPECT_EQ(bar.GetState(), CRuzaCalendarBar::kDefaultOptions);
    // Multiple selection has to be on from creation here, or the two days picked below could not
    // both stay selected.
    ASSERT_TRUE(bar.CreateControl(&parent, CRect(0, 0, 300, 250), 5, TRUE));
    CRuzaCalendar& cal = bar.GetCalendar();
    EXPECT_TRUE(cal.IsMultipleSelection());
    // Starts from nothing, so the count of 2 comes from 4 and 6 March alone.
    cal.ClearSelection(FALSE, FALSE);
    cal.SelectDate(Day(2024, 3, 4), TRUE, FALSE);
    cal.SelectDate(Day(2024, 3, 6), TRUE, FALSE);
    ASSERT_EQ(cal.GetSelectedCount(), 2);
    parent.notices.clear();

    // The second argument is the mask of options to change and the first holds their new values.
    // Here 0 under the week number mask turns that one option off and leaves the rest, the two
    // selected days included.
    bar.SetState(0, CRuzaCalendarBar::kWeekNumbers);
    // The defaults, week numbers off, multiple selection on.
    constexpr DWORD expected = (CRuzaCalendarBar::kDefaultOptions & ~CRuzaCalendarBar::kWeekNumbers) |
                               CRuzaCalendarBar::kMultipleSelection;
    EXPECT_EQ(bar.GetState(), expected);
    EXPECT_EQ(cal.GetWeekNumber(0, 0), 0);
    EXPECT_EQ(cal.GetSelectedCount(), 2);

    // Leaving multiple selection drops both days instead of keeping one, and the parent must hear
    // of it through the bar.
    bar.SetState(0, CRuzaCalendarBar::kMultipleSelection);
    EXPECT_FALSE(cal.IsMultipleSelection());
    EXPECT_EQ(cal.GetSelectedCount(), 0);
    EXPECT_GE(SelChanges(), 1);

    // The same bit as value and mask switches the option back on. Week numbers read 0 while the
    // column is off, so a positive number shows that it is back.
    bar.SetState(CRuzaCalendarBar::kWeekNumbers, CRuzaCalendarBar::kWeekNumbers);
    EXPECT_GT(cal.GetWeekNumber(0, 0), 0);
    bar.DestroyWindow();
}

TEST_F(CalendarBarTest, CopyTakesTheDateAndTheSelectionFlagAndTheSizeFitsOneMonth) {
    CRuzaCalendarBar first(Day(2023, 7, 9), 11);
    EXPECT_FALSE(first.IsNotify());
    // The date comes from the source, but the id is the new 12, not 11, and notices are on
    // although the source has them off.
    CRuzaCalendarBar copy(first, 12, TRUE);
    EXPECT_TRUE(copy.IsNotify());
    EXPECT_EQ(copy.GetCommandId(), 12u);
    EXPECT_TRUE((copy.GetState() & CRuzaCalendarBar::kMultipleSelection) != 0);
    EXPECT_EQ(copy.GetCalendar().GetDate(), Day(2023, 7, 9));

    // The qualified name calls the toolbar's Create itself, with no dispatch to an override.
    ASSERT_TRUE(copy.CRuzaToolBar::Create(&parent, WS_CHILD | WS_VISIBLE, 12));
    const CSize month = copy.GetCalendar().GetMonthSize();
    const CSize size = copy.CalcButtonsExtent();
    EXPECT_GT(month.cx, 0);
    // The bar needs 4 pixels more than one month in each direction: a month of 160 by 140 gives
    // 164 by 144.
    EXPECT_EQ(size.cx, month.cx + 4);
    EXPECT_EQ(size.cy, month.cy + 4);
    copy.DestroyWindow();
}

TEST_F(CalendarBarTest, ArchiveKeepsTheNotifyFlagAndTheCommand) {
    CMemFile file;
    {
        // This constructor leaves notices off, while the default one used for `loaded` leaves them
        // on. The FALSE read back at the end must therefore come from the archive.
        CRuzaCalendarBar bar(Day(2024, 1, 1), 77);
        CArchive ar(&file, CArchive::store);
        bar.Serialize(ar);
        // Closing flushes the archive's buffer into the file; loading before that could find data
        // missing.
        ar.Close();
    }
    // Writing left the position at the end of the file, where a load would find nothing to read.
    file.SeekToBegin();
    CRuzaCalendarBar loaded;
    CArchive ar(&file, CArchive::load);
    loaded.Serialize(ar);
    EXPECT_EQ(loaded.GetCommandId(), 77u);
    EXPECT_FALSE(loaded.IsNotify());
}

TEST_F(CalendarBarTest, ADayClickedInAMenuButtonsPopupRunsTheCommandAfterTheClick) {
    CRuzaCalendarMenuButton button(4321, -1, _T("Date"));
    auto* popup = new CRuzaPopupMenu;
    popup->m_pParentBtn = &button;
    // A bare popup frame holding the bar, as the calendar menu button's
    // popup holds it.
    ASSERT_TRUE(popup->CreateEx(0, AfxRegisterWndClass(0), _T(""), WS_POPUP | WS_VISIBLE, CRect(100, 100, 420, 400),
                                &parent, 0));
    // The handle is kept because the popup closes during the test, and IsWindow can still be asked
    // about it then.
    const HWND popupHwnd = popup->GetSafeHwnd();
    auto* bar = new CRuzaCalendarBar(Day(2024, 3, 5), 4321);
    ASSERT_TRUE(bar->Create(popup, WS_CHILD | WS_VISIBLE, 1, FALSE));
    // Sends the bar's commands to the recording parent; by default the owner would be the popup,
    // its parent window.
    bar->SetOwner(&parent);
    const CSize size = bar->CalcButtonsExtent();
    bar->CRuzaBaseControlBar::SetWindowPos(NULL, 0, 0, size.cx, size.cy, SWP_NOZORDER | SWP_NOACTIVATE);
    Pump();
    parent.notices.clear();
    CRuzaCalendar& cal = bar->GetCalendar();
    const CPoint day = ToScreen(cal, DayPoint(cal, 2024, 3, 12));
    MouseDown(cal, DayPoint(cal, 2024, 3, 12));
    // Only the release is injected here, so the loop below decides how far message handling goes.
    TavMouseInput(MOUSEEVENTF_LEFTUP, day.x, day.y);
    // Only the button-up: the command waits for it to be over.
    MSG msg;
    while (::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
        // Offers each message to PreTranslateMessage first, as the MFC message loop does, so the
        // bar and popup see it in the usual order.
        if (!CWnd::WalkPreTranslateTree(NULL, &msg)) {
            ::TranslateMessage(&msg);
            ::DispatchMessage(&msg);
        }
        // Stops right after the release is dispatched; whatever it posted stays queued for the
        // later Pump.
        if (msg.message == WM_LBUTTONUP) break;
    }
    // Running the command inside the release would close the popup, and destroy the bar's window,
    // while the click is still being handled.
    EXPECT_TRUE(::IsWindow(popupHwnd));
    EXPECT_TRUE(::IsWindow(bar->GetSafeHwnd()));
    EXPECT_EQ(CommandsOf(4321), 0);
    Pump();
    EXPECT_FALSE(::IsWindow(popupHwnd));
    EXPECT_EQ(CommandsOf(4321), 1);
    EXPECT_EQ(button.GetDate(), Day(2024, 3, 12));
    EXPECT_EQ(CRuzaCalendarMenuButton::GetDateByCmdID(4321), Day(2024, 3, 12));
    // The dates by command id are shared by all buttons through static calls, so the entry is
    // removed before other tests run.
    CRuzaCalendarMenuButton::ClearDatesByCommand();
    delete bar;
}

// ---------------------------------------------------------------- month picker

namespace {

// Shows March, April and May 2024 side by side, so a test can press a caption other than the
// first.
class MonthPickerTest : public CalendarBarTest {
protected:
    void SetUp() override {
        CalendarBarTest::SetUp();
        ASSERT_TRUE(cal.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), &parent, 7));
        cal.RecalcLayout(FALSE);
        const CSize month = cal.GetMonthSize();
        // The month size is known only after the layout call above. Three months of 150 by 140
        // make a window of 451 by 141.
        cal.SetWindowPos(NULL, 0, 0, month.cx * 3 + 1, month.cy + 1, SWP_NOZORDER);
        cal.SetDate(Day(2024, 3, 10));
        Pump();
        ASSERT_EQ(cal.GetMonthCount(), 3);
    }
    void TearDown() override {
        // One test destroys the calendar itself, so the window may already be gone.
        if (cal.GetSafeHwnd() != NULL) cal.DestroyWindow();
        CalendarBarTest::TearDown();
    }
    // Presses the caption of shown month `index`; the picker it opened.
    CRuzaMonthPickerWnd* Open(int index) {
        CRect month;
        EXPECT_TRUE(cal.GetMonthRect(index, month));
        // The button stays down: the picker works during the drag, and the test ends it by
        // release, Escape or cancel mode.
        MouseDown(cal, CPoint(month.CenterPoint().x, month.top + 3));
        HWND hwnd = cal.GetMonthPickerHwnd();
        EXPECT_NE(hwnd, (HWND)NULL);
        // The permanent lookup returns only the object attached to the window, never a temporary
        // wrapper, which makes the downcast valid.
        return hwnd != NULL ? static_cast<CRuzaMonthPickerWnd*>(CWnd::FromHandlePermanent(hwnd)) : nullptr;
    }
    CPoint RowPoint(CRuzaMonthPickerWnd* picker, int row) {
        // Rows start 1 pixel below the top. With a row height of 16, row 4 gives y = 1 + 64 + 8 =
        // 73, its middle.
        return CPoint(10, 1 + row * picker->GetRowHeight() + picker->GetRowHeight() / 2);
    }
    // Numbers months in one run, across year ends too: December 2023 is 24288, January 2024 is
    // 24289 and March 2024 is 24291.
    int FirstShown() const { return cal.GetMonthDate(0).GetYear() * 12 + cal.GetMonthDate(0).GetMonth(); }

    CRuzaCalendar cal;
};

}  // namespace

TEST_F(MonthPickerTest, OpensThreeMonthsBeforeThePressedMonthAndItsChoiceShowsThere) {
    ASSERT_EQ(FirstShown(), 2024 * 12 + 3);
    CRuzaMonthPickerWnd* picker = Open(1);  // April 2024
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->GetTopYear(), 2024);
    EXPECT_EQ(picker->GetTopMonth(), 1);
    EXPECT_EQ(picker->GetHighlightedRow(), 3);
    // With the capture, the picker goes on getting mouse moves from outside its window.
    EXPECT_EQ(::GetCapture(), picker->GetSafeHwnd());

    // Row 4 is May: May shows at the pressed (second) caption.
    MouseMove(*picker, RowPoint(picker, 4));
    EXPECT_EQ(picker->GetHighlightedRow(), 4);
    MouseUp(*picker, RowPoint(picker, 4));
    EXPECT_EQ(cal.GetMonthPickerHwnd(), (HWND)NULL);
    // May goes to the pressed index 1, so the first month shown is one earlier, April.
    EXPECT_EQ(FirstShown(), 2024 * 12 + 4);
    EXPECT_EQ(cal.GetMonthDate(1).GetMonth(), 5);
}

TEST_F(MonthPickerTest, EscapeAndCancelModeCloseWithoutAChange) {
    for (int round = 0; round < 2; ++round) {
        CRuzaMonthPickerWnd* picker = Open(0);
        ASSERT_NE(picker, nullptr);
        // Highlights December 2023 first, so that a close which wrongly took the choice would move
        // the calendar.
        MouseMove(*picker, RowPoint(picker, 0));
        if (round == 0)
            Key(VK_ESCAPE);
        else
            picker->SendMessage(WM_CANCELMODE);
        Pump();
        EXPECT_EQ(cal.GetMonthPickerHwnd(), (HWND)NULL) << round;
        EXPECT_EQ(FirstShown(), 2024 * 12 + 3) << round;
    }
}

TEST_F(MonthPickerTest, ReleaseOutsideTheListChangesNothing) {
    CRuzaMonthPickerWnd* picker = Open(0);
    ASSERT_NE(picker, nullptr);
    CRect client;
    picker->GetClientRect(&client);
    // Beside the list but level with its first row, so only the horizontal position puts the point
    // outside.
    MouseMove(*picker, CPoint(client.right + 30, 5));
    EXPECT_EQ(picker->GetHighlightedRow(), -1);
    MouseUp(*picker, CPoint(client.right + 30, 5));
    EXPECT_EQ(cal.GetMonthPickerHwnd(), (HWND)NULL);
    EXPECT_EQ(FirstShown(), 2024 * 12 + 3);
}

TEST_F(MonthPickerTest, TheLastPixelRowHighlightsTheSeventhRow) {
    CRuzaMonthPickerWnd* picker = Open(0);
    ASSERT_NE(picker, nullptr);
    CRect client;
    picker->GetClientRect(&client);
    // The last pixel inside the client area must still give index 6, not one past the final row.
    MouseMove(*picker, CPoint(5, client.bottom - 1));
    EXPECT_EQ(picker->GetHighlightedRow(), CRuzaMonthPickerWnd::kRows - 1);
    MouseUp(*picker, CPoint(5, client.bottom - 1));
    // Row 6 from a top of December 2023, pressed month index 0: June 2024.
    EXPECT_EQ(FirstShown(), 2024 * 12 + 6);
}

TEST_F(MonthPickerTest, HoldingBelowScrollsFasterWithDistanceAndStopsAtTheMaximum) {
    // A list of seven rows ending in June 2025 starts in December 2024, the top expected at the
    // end.
    cal.SetMaxDate(Day(2025, 6, 20));
    CRuzaMonthPickerWnd* picker = Open(0);
    ASSERT_NE(picker, nullptr);
    CRect client;
    picker->GetClientRect(&client);
    const int rowHeight = picker->GetRowHeight();
    struct Case {
        int below;
        UINT period;
    };
    // The period is 200 * rowHeight / distance, at least 50 ms. Twenty rows below gives 10, raised
    // to 50; two rows give 100. The slowest case stays last: its period is longer than the 200 ms
    // advanced, so the scroll seen there relies on a tick still due at the earlier, shorter
    // period.
    const Case cases[] = {
        {20 * rowHeight, 50u},
        {2 * rowHeight, 100u},
        // On the bottom edge the distance is 0: divided by 1, the slowest.
        {0, (UINT)std::max(50, 200 * rowHeight)},
    };
    for (const Case& c : cases) {
        MouseMove(*picker, CPoint(5, client.bottom + c.below));
        // Read after the move, so only scrolling done by the clock counts.
        const int before = picker->GetTopYear() * 12 + picker->GetTopMonth();
        Advance(200);
        EXPECT_GT(picker->GetTopYear() * 12 + picker->GetTopMonth(), before) << c.below;
        EXPECT_EQ(picker->GetTimerPeriod(), c.period) << c.below;
    }
    // Far below, the list runs to its end: December 2024 at the top.
    MouseMove(*picker, CPoint(5, client.bottom + 20 * rowHeight));
    Advance(5000);
    EXPECT_EQ(picker->GetTopYear(), 2024);
    EXPECT_EQ(picker->GetTopMonth(), 12);
    Key(VK_ESCAPE);
}

TEST_F(MonthPickerTest, RowsBeforeTheMinimumStayEmptyAndScrollingUpStopsThere) {
    cal.SetMinDate(Day(2024, 1, 15));
    CRuzaMonthPickerWnd* picker = Open(0);
    ASSERT_NE(picker, nullptr);
    // December 2023 is before the minimum's month: its row is shown empty.
    EXPECT_EQ(picker->GetTopMonth(), 12);
    CRect client;
    picker->GetClientRect(&client);
    // The pointer is above the list, yet the top moves forward, from December 2023 to January
    // 2024, because scrolling is limited to the minimum's month.
    MouseMove(*picker, CPoint(5, client.top - 3 * picker->GetRowHeight()));
    Advance(1000);
    EXPECT_EQ(picker->GetTopYear(), 2024);
    EXPECT_EQ(picker->GetTopMonth(), 1);
    Key(VK_ESCAPE);
}

TEST_F(MonthPickerTest, DestroyingTheCalendarClosesThePicker) {
    CRuzaMonthPickerWnd* picker = Open(2);
    ASSERT_NE(picker, nullptr);
    const HWND hwnd = picker->GetSafeHwnd();
    // The picker is still open with the button down, and must not outlive the calendar it reports
    // to.
    cal.DestroyWindow();
    Pump();
    EXPECT_FALSE(::IsWindow(hwnd));
}

// ---------------------------------------------------------------- status prompts

namespace {

// An owner that keeps the status prompts it is asked to show.
class CPromptOwner : public CWnd {
public:
    // Kept in order of arrival, one entry for each message.
    std::vector<WPARAM> prompts;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == 0x0362) prompts.push_back(wParam);  // WM_SETMESSAGESTRING
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

}  // namespace

TEST_F(CalendarBarTest, CalendarBarAndCalculatorPromptTheirOwnCommandWhateverIsAsked) {
    CPromptOwner owner;
    ASSERT_TRUE(owner.CreateEx(0, AfxRegisterWndClass(0), _T("owner"), WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
    struct Case {
        UINT id;
        WPARAM prompt;
    };
    // An ordinary id is its own prompt, while -1 must give 0xE001 instead.
    const Case cases[] = {{640, 640}, {(UINT)-1, 0xE001}};
    for (const Case& c : cases) {
        CRuzaCalendarBar prompted(Day(2024, 1, 1), c.id);
        ASSERT_TRUE(prompted.CRuzaToolBar::Create(&parent, WS_CHILD | WS_VISIBLE, 6));
        prompted.SetOwner(&owner);
        owner.prompts.clear();
        // 9999 here and 1 below match neither expected prompt, so a control that passed its
        // argument on would fail.
        prompted.ShowCommandMessageString(9999);
        CRuzaCalculator calculator(0.0, c.id, nullptr);
        ASSERT_TRUE(calculator.CRuzaToolBar::Create(&parent, WS_CHILD | WS_VISIBLE, 7));
        calculator.SetOwner(&owner);
        calculator.ShowCommandMessageString(1);
        // Comparing the whole list also rules out extra prompts: exactly one from the bar, then
        // one from the calculator.
        EXPECT_EQ(owner.prompts, (std::vector<WPARAM>{c.prompt, c.prompt})) << c.id;
        calculator.DestroyWindow();
        prompted.DestroyWindow();
    }
    owner.DestroyWindow();
}
