// The calendar menu button: its calendar popup opened and closed by clicks
// on a toolbar, a day picked there (and in a stand-alone calendar bar)
// reaching every copy and calendar bar of the command, tear-off, customize
// mode, a failed popup left to its opener, and the archive.
#include "ToolbarTestSupport.h"
#include "MenuButtonProbe.h"

#include "core/archive.h"
#include "core/exceptions.h"
#include "core/file.h"
#include "ui/controls/RuzaCalendarBar.h"
#include "ui/frames/RuzaFrameWnd.h"
#include "ui/controls/CalendarPopup.h"
#include "ui/controls/RuzaCalendarMenuButton.h"
#include "ui/toolbars/RuzaPopupMenu.h"

#include <algorithm>
#include <vector>

namespace {

// Two ids, so a test can tell a date that spreads by command from one that spreads to every
// button: the first is shared by several controls, the second belongs to one button alone.
constexpr UINT kCalMenuCmd = 0xA201;
constexpr UINT kCalMenuOtherCmd = 0xA202;

// The time is fixed at midnight because the tests compare whole COleDateTime values, where a
// differing hour would count as a difference.
COleDateTime CalMenuDay(int y, int m, int d) { return COleDateTime(y, m, d, 0, 0, 0); }

// A frame that keeps the commands it gets.
class CCalendarMenuFrame : public CRuzaFrameWnd {
public:
    std::vector<WPARAM> commands;
    // Compares the whole WPARAM, so a WM_COMMAND with a notification code in its high word is not
    // counted even when the id matches.
    long CommandsOf(UINT id) const { return (long)std::count(commands.begin(), commands.end(), (WPARAM)id); }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        // Noted before the base class sees the message, and still passed on, so a command is
        // recorded whether or not anything handles it.
        if (message == WM_COMMAND) commands.push_back(wParam);
        return CRuzaFrameWnd::WindowProc(message, wParam, lParam);
    }
};

// A frame at (50, 50) with two toolbars: the first holds a calendar button
// of kCalMenuCmd and one of kCalMenuOtherCmd, the second a copy of
// kCalMenuCmd; and a stand-alone calendar bar of kCalMenuCmd.
class CalendarMenuButtonTest : public ctltest::ControlsTest {
protected:
    void SetUp() override {
        ControlsTest::SetUp();
        // The animation type is a static setting that outlives the fixture, so the old value is
        // kept here and put back in TearDown.
        saved = CRuzaPopupMenu::GetAnimationType(TRUE);
        CRuzaPopupMenu::SetAnimationType(CRuzaPopupMenu::NO_ANIMATION);
        frame = new CCalendarMenuFrame;  // deletes itself with its window
        ASSERT_TRUE(frame->Create(NULL, _T("frame"), WS_POPUP | WS_VISIBLE, CRect(50, 50, 750, 650)));
        // With automatic enabling on, a command without a handler would be disabled, and this
        // frame has no handlers for the two commands.
        frame->m_bAutoMenuEnable = FALSE;
        ASSERT_TRUE(first.Create(frame, WS_CHILD | WS_VISIBLE | CBRS_TOP, 0xE821));
        ASSERT_TRUE(second.Create(frame, WS_CHILD | WS_VISIBLE | CBRS_TOP, 0xE822));
        ::MoveWindow(first.GetSafeHwnd(), 0, 0, 400, 30, TRUE);
        ::MoveWindow(second.GetSafeHwnd(), 0, 40, 400, 30, TRUE);
        button = Add(first, kCalMenuCmd, _T("Date"));
        other = Add(first, kCalMenuOtherCmd, _T("Other"));
        copy = Add(second, kCalMenuCmd, _T("Copy"));
        ASSERT_TRUE(standalone.CreateControl(frame, CRect(420, 100, 680, 330), kCalMenuCmd));
        // Set once the copy and the stand-alone bar exist: the TRUE asks for notification, which
        // is how those two come to the same date. The other button is set without it and keeps a
        // date four years away.
        button->SetDate(CalMenuDay(2024, 3, 5), TRUE);
        other->SetDate(CalMenuDay(2020, 1, 1), FALSE);
        frame->SetActiveWindow();
        ctltest::Pump();
    }
    void TearDown() override {
        // Destroying the frame takes the windows of the toolbars and the stand-alone bar with it,
        // as its children. Their C++ objects are members of the fixture and go later.
        if (::IsWindow(frameHwnd())) frame->DestroyWindow();
        ctltest::Pump();
        // Dates are also kept per command in static data. Left there, a day picked in one test
        // could be seen by the next.
        CRuzaCalendarMenuButton::ClearDatesByCommand();
        CRuzaPopupMenu::SetAnimationType(saved);
        ControlsTest::TearDown();
    }
    HWND frameHwnd() const { return frame != nullptr ? frame->GetSafeHwnd() : NULL; }
    // The button is made with new and handed to the bar; nothing in the fixture deletes it, so the
    // returned pointer is good only while the bar holds the button. AdjustLocations must follow
    // the insertion, because the tests click by m_rect.
    CRuzaCalendarMenuButton* Add(CRuzaToolBar& bar, UINT id, LPCTSTR text) {
        auto* b = new CRuzaCalendarMenuButton(id, -1, text);
        b->m_bText = TRUE;
        EXPECT_GE(bar.InsertButtonObject(b, -1), 0);
        bar.AdjustLocations();
        return b;
    }
    // Clicks the middle of the button (no split part) and answers its open
    // popup.
    CCalendarPopup* Open(CRuzaToolBar& bar, CRuzaCalendarMenuButton* b) {
        ctltest::Click(bar, b->m_rect.CenterPoint());
        // The cast gives NULL both when no popup is open and when it is of another class, so
        // callers assert on the result before using it.
        return DYNAMIC_DOWNCAST(CCalendarPopup, b->GetPopupMenu());
    }
    // The check does not stop the test, so the day asked for must be one the calendar is showing.
    // The tests ask for 20 and 27 March, in the same month as the starting date of 5 March.
    static CPoint DayCentre(CRuzaCalendar& cal, int y, int m, int d) {
        CRect r;
        EXPECT_TRUE(cal.GetDayRect(y, m, d, r));
        return r.CenterPoint();
    }

    CRuzaPopupMenu::ANIMATION_TYPE saved = CRuzaPopupMenu::NO_ANIMATION;
    // Declared ahead of the bars, and members are destroyed in reverse order, so the guard's
    // destructor runs after the bars are gone.
    tbtest::CToolbarStateGuard state;
    CCalendarMenuFrame* frame = nullptr;
    CRuzaToolBar first;
    CRuzaToolBar second;
    CRuzaCalendarBar standalone;
    CRuzaCalendarMenuButton* button = nullptr;
    CRuzaCalendarMenuButton* other = nullptr;
    CRuzaCalendarMenuButton* copy = nullptr;
};

}  // namespace

// The first two checks look at what SetUp's notifying SetDate did, before any click. The rest
// opens the popup and closes it again through the same point of the button.
TEST_F(CalendarMenuButtonTest, AClickOpensThePopupOnTheButtonsDateAndASecondClickClosesIt) {
    EXPECT_EQ(copy->GetDate(), CalMenuDay(2024, 3, 5)) << "copies follow SetDate with notify";
    EXPECT_EQ(standalone.GetCalendar().GetDate(), CalMenuDay(2024, 3, 5));
    CCalendarPopup* popup = Open(first, button);
    ASSERT_NE(popup, nullptr);
    // The handle is taken while the popup is open. After it closes, the popup pointer must not be
    // used, but IsWindow can still be asked about the handle.
    const HWND hwndPopup = popup->GetSafeHwnd();
    CRuzaCalendarBar* bar = popup->GetCalendarBar();
    // The calendar bar stands in the place of the popup's menu bar: both getters answer the same
    // object.
    EXPECT_EQ(popup->GetMenuBar(), bar);
    EXPECT_EQ(bar->GetCommandId(), kCalMenuCmd);
    EXPECT_EQ(bar->GetCalendar().GetDate(), CalMenuDay(2024, 3, 5));
    EXPECT_EQ(bar->GetState(), 0x18u) << "no week numbers, one day at a time";
    EXPECT_TRUE(::IsWindowVisible(bar->GetSafeHwnd()));
    // The popup holds one month.
    CRect client;
    bar->GetClientRect(&client);
    EXPECT_GE(client.Width(), bar->CalcButtonsExtent().cx);
    EXPECT_GE(client.Height(), bar->CalcButtonsExtent().cy);

    ctltest::Click(first, button->m_rect.CenterPoint());
    EXPECT_FALSE(::IsWindow(hwndPopup));
    EXPECT_EQ(button->GetPopupMenu(), nullptr);
    // The list is not cleared in this test, so it also shows that the notifying SetDate in SetUp
    // sent no command.
    EXPECT_TRUE(frame->commands.empty()) << "opening and closing run nothing";
}

TEST_F(CalendarMenuButtonTest, ADayPickedInThePopupReachesEveryCopyAndBarThenTheCommandRuns) {
    CCalendarPopup* popup = Open(first, button);
    ASSERT_NE(popup, nullptr);
    const HWND hwndPopup = popup->GetSafeHwnd();
    CRuzaCalendar& cal = popup->GetCalendarBar()->GetCalendar();
    // The day's rectangle is an argument and so is worked out before the click. The calendar lives
    // inside the popup, so neither cal nor popup is touched once the click has closed it.
    ctltest::Click(cal, DayCentre(cal, 2024, 3, 20));
    ctltest::Pump();
    EXPECT_FALSE(::IsWindow(hwndPopup)) << "the menus close";
    for (CRuzaCalendarMenuButton* b : {button, copy}) EXPECT_EQ(b->GetDate(), CalMenuDay(2024, 3, 20));
    EXPECT_EQ(standalone.GetCalendar().GetDate(), CalMenuDay(2024, 3, 20));
    EXPECT_EQ(other->GetDate(), CalMenuDay(2020, 1, 1)) << "another command keeps its date";
    EXPECT_EQ(CRuzaCalendarMenuButton::GetDateByCmdID(kCalMenuCmd), CalMenuDay(2024, 3, 20));
    // Exactly one, although two buttons and a bar share the command: passing the date on to the
    // copies must not run the command again for each of them.
    EXPECT_EQ(frame->CommandsOf(kCalMenuCmd), 1);
}

// The date travels the other way here, from a bar to the buttons, with no popup involved. The
// results must match those of a pick in the popup: both copies, the date kept for the command, and
// a single WM_COMMAND to the frame.
TEST_F(CalendarMenuButtonTest, ADayPickedInAStandAloneBarReachesTheButtonsAndTheOwner) {
    frame->commands.clear();
    CRuzaCalendar& cal = standalone.GetCalendar();
    ctltest::Click(cal, DayCentre(cal, 2024, 3, 27));
    ctltest::Pump();
    for (CRuzaCalendarMenuButton* b : {button, copy}) EXPECT_EQ(b->GetDate(), CalMenuDay(2024, 3, 27));
    EXPECT_EQ(other->GetDate(), CalMenuDay(2020, 1, 1));
    EXPECT_EQ(CRuzaCalendarMenuButton::GetDateByCmdID(kCalMenuCmd), CalMenuDay(2024, 3, 27));
    EXPECT_EQ(frame->CommandsOf(kCalMenuCmd), 1);
}

TEST_F(CalendarMenuButtonTest, InCustomizeModeThePopupIsRefusedAndLeftToItsOpener) {
    // The mode is static, so the checks up to the switch back are EXPECTs: a fatal failure would
    // leave the test with the mode still on. The popup is opened by a direct call so that its
    // FALSE answer can be seen.
    CRuzaToolBar::SetCustomizeMode(TRUE);
    // The failed popup is deleted by the button, once (the sanitizer build
    // tells a second deletion or a leak).
    EXPECT_FALSE(button->OpenPopupMenu(&first));
    EXPECT_EQ(button->GetPopupMenu(), nullptr);
    CRuzaToolBar::SetCustomizeMode(FALSE);
    // Once the mode ends it opens again.
    ASSERT_NE(Open(first, button), nullptr);
    ctltest::Key(VK_ESCAPE);
    EXPECT_EQ(button->GetPopupMenu(), nullptr);
}

TEST_F(CalendarMenuButtonTest, TearingThePopupOffLeavesAFloatingCalendarBarOfTheCommand) {
    constexpr UINT kTearOffId = 0xE940;
    // The id given here is the one under which the frame later finds the torn-off bar.
    button->SetTearOff(kTearOffId);
    CCalendarPopup* popup = Open(first, button);
    ASSERT_NE(popup, nullptr);
    const HWND hwndPopup = popup->GetSafeHwnd();
    const CRect grip = popup->GetTearOffRect();
    ASSERT_FALSE(grip.IsRectEmpty());
    ctltest::MouseDown(*popup, grip.CenterPoint());
    // Turned into screen coordinates while the popup still exists, since the drag is expected to
    // destroy it and a window that is gone cannot convert points.
    const CPoint leave = ctltest::ToScreen(*popup, grip.CenterPoint() + CSize(0, 60));
    TavMouseInput(MOUSEEVENTF_MOVE, leave.x, leave.y);
    // Moves and releases in one input, 40 pixels further right and down than the point that left
    // the grip.
    TavMouseInput(MOUSEEVENTF_MOVE | MOUSEEVENTF_LEFTUP, leave.x + 40, leave.y + 40);
    ctltest::Pump();
    EXPECT_FALSE(::IsWindow(hwndPopup));
    auto* torn = DYNAMIC_DOWNCAST(CRuzaCalendarBar, frame->GetControlBar(kTearOffId));
    ASSERT_NE(torn, nullptr);
    EXPECT_EQ(torn->GetCommandId(), kCalMenuCmd);
    EXPECT_EQ(torn->GetCalendar().GetDate(), CalMenuDay(2024, 3, 5));
    CString name;
    torn->GetWindowText(name);
    // The bar's title comes from the text of the button that opened the popup, not from the
    // copy's.
    EXPECT_EQ(name, _T("Date"));
    // It follows the command from now on.
    copy->SetDate(CalMenuDay(2024, 4, 2), TRUE);
    EXPECT_EQ(torn->GetCalendar().GetDate(), CalMenuDay(2024, 4, 2));

    // Only a calendar menu button's popup is torn off.
    CCalendarPopup orphan(CalMenuDay(2024, 1, 1), 1);
    EXPECT_EQ(orphan.CreateTearOffBar(frame, 0xE941, _T("x")), nullptr);
}

// ---------------------------------------------------------------- copies and the archive

namespace {

std::vector<BYTE> CalMenuStore(CRuzaToolbarButton& b) {
    CMemFile file;
    {
        // The inner block matters: the archive buffers what it writes and flushes it when
        // destroyed. Read before that, the file could be short or empty.
        CArchive ar(&file, CArchive::store);
        b.Serialize(ar);
    }
    std::vector<BYTE> bytes((size_t)file.GetLength());
    file.SeekToBegin();
    file.Read(bytes.data(), (UINT)bytes.size());
    return bytes;
}

void CalMenuLoad(CRuzaToolbarButton& b, const std::vector<BYTE>& bytes) {
    // The cast only satisfies the constructor; the archive is opened for loading, so the caller's
    // bytes are read and not changed.
    CMemFile file(const_cast<BYTE*>(bytes.data()), (UINT)bytes.size());
    CArchive ar(&file, CArchive::load);
    b.Serialize(ar);
}

// TRUE when reading the bytes throws an archive exception (deleted here).
BOOL CalMenuRefused(CRuzaToolbarButton& b, const std::vector<BYTE>& bytes) {
    // Only archive exceptions count as a refusal. One of another type passes through and fails the
    // test.
    try {
        CalMenuLoad(b, bytes);
    } catch (CArchiveException* e) {
        e->Delete();
        return TRUE;
    }
    return FALSE;
}

}  // namespace

TEST_F(CalendarMenuButtonTest, CopyAndArchiveCarryTheReservedValuesAndTheDateComesFromALiveCopy) {
    CRuzaCalendarMenuButton fresh;
    // A new button holds -1 in slots 0 to 2 and 0 in slot 3. Only slots 0 and 3 are changed below,
    // so the archive mixes set and default values.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(fresh.GetReserved(i), i < 3 ? -1 : 0);
    button->SetReserved(0, 11);
    button->SetReserved(3, 44);

    CRuzaCalendarMenuButton copied;
    copied.CopyFrom(*button);
    EXPECT_EQ(copied.GetDate(), CalMenuDay(2024, 3, 5));
    EXPECT_EQ(copied.GetReserved(3), 44);

    const std::vector<BYTE> bytes = CalMenuStore(*button);
    CRuzaCalendarMenuButton loaded;
    CalMenuLoad(loaded, bytes);
    // Storing the loaded button again compares everything the archive holds at once, including
    // what has no check of its own.
    EXPECT_EQ(CalMenuStore(loaded), bytes) << "byte for byte";
    EXPECT_EQ(loaded.m_nID, kCalMenuCmd);
    EXPECT_EQ(loaded.GetReserved(0), 11);
    // The loaded button sits on no bar; it finds its date through its command id, from the buttons
    // still on the toolbars.
    EXPECT_EQ(loaded.GetDate(), CalMenuDay(2024, 3, 5)) << "the date of a live copy";

    // Empty and truncated archives throw and leave the button as it was.
    const std::vector<std::vector<BYTE>> bad = {{}, std::vector<BYTE>(bytes.begin(), bytes.end() - 2)};
    for (const auto& b : bad) {
        CRuzaCalendarMenuButton target;
        target.SetReserved(2, 7);
        EXPECT_TRUE(CalMenuRefused(target, b));
        EXPECT_EQ(target.GetReserved(2), 7);
        EXPECT_EQ(target.GetReserved(0), -1);
    }
}

TEST_F(CalendarMenuButtonTest, InAMenuTheButtonIsAnItemAndOnABarItDrawsItsArrow) {
    CRuzaPopupMenuBar menuBar;
    // Only the button's idea of its parent changes; it stays among the first toolbar's buttons and
    // is given back to that bar before menuBar goes out of scope.
    button->OnChangeParentWnd(&menuBar);
    EXPECT_TRUE(button->IsMenuMode());
    EXPECT_TRUE(button->m_bText);
    button->OnChangeParentWnd(&first);
    EXPECT_FALSE(button->IsMenuMode());
    EXPECT_TRUE(button->IsDrawArrow());
    // The arrow is placed while the button is drawn, so the bar is painted before the rectangle is
    // read.
    first.RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_UPDATENOW);
    const CRect arrow = button->GetArrowRect();
    EXPECT_FALSE(arrow.IsRectEmpty());
    EXPECT_TRUE(button->m_rect.PtInRect(arrow.CenterPoint())) << "the arrow lies at the button's end";
    // A left edge beyond the centre puts the whole arrow in the button's right half.
    EXPECT_GT(arrow.left, button->m_rect.CenterPoint().x);
}

namespace {
// Notes each button border drawn; the flat variant draws menu buttons flat.
class CCalBorderLook : public CRuzaVisualManager {
    DECLARE_DYNCREATE(CCalBorderLook)
public:
    void OnDrawButtonBorder(CDC* pDC, CRuzaToolbarButton* button, CRect rect, int state) override {
        borders.push_back({rect, state});
        // Pushed in step with borders, and before the base class draws, so it is the style as it
        // stood when the look was called.
        styles.push_back(button->m_nStyle);
        CRuzaVisualManager::OnDrawButtonBorder(pDC, button, rect, state);
    }
    // Static because the default manager is chosen by runtime class and the test holds no manager
    // object to ask. The flat variant shares these lists, so each case clears them first.
    static std::vector<std::pair<CRect, int>> borders;
    static std::vector<UINT> styles;
};
IMPLEMENT_DYNCREATE(CCalBorderLook, CRuzaVisualManager)
std::vector<std::pair<CRect, int>> CCalBorderLook::borders;
std::vector<UINT> CCalBorderLook::styles;

class CCalFlatBorderLook : public CCalBorderLook {
    DECLARE_DYNCREATE(CCalFlatBorderLook)
public:
    CCalFlatBorderLook() { m_bMenuFlatLook = TRUE; }
};
IMPLEMENT_DYNCREATE(CCalFlatBorderLook, CCalBorderLook)

using CCalButtonProbe = TMenuButtonProbe<CRuzaCalendarMenuButton>;
}  // namespace

// The border follows the button's own style, whatever the drawing of its
// image and arrow made of it for the while.
TEST(CalendarMenuButtonBorder, TheBorderFollowsTheButtonsOwnStyle) {
    const CRect rect(0, 0, 60, 24);
    struct Case {
        const char* what;
        CRuntimeClass* look;
        UINT style;
        BOOL mainClicked;
        int states;  // 1: state 1 around the whole; 2: state 2 and state 1 (two parts)
    } cases[] = {
        {"checked, flat look", RUNTIME_CLASS(CCalFlatBorderLook), CRuzaToolbarButton::kStyleChecked, FALSE, 1},
        {"pressed, flat look", RUNTIME_CLASS(CCalFlatBorderLook), CRuzaToolbarButton::kStylePressed, FALSE, 1},
        {"pressed, main part clicked", RUNTIME_CLASS(CCalBorderLook), CRuzaToolbarButton::kStylePressed, TRUE, 2},
        {"pressed", RUNTIME_CLASS(CCalBorderLook), CRuzaToolbarButton::kStylePressed, FALSE, 1},
    };
    // Only the case with the main part clicked expects two borders: state 2 around the content,
    // then state 1 around the arrow. The others expect one border around the full 60 x 24.
    for (const Case& c : cases) {
        CRuzaVisualManager::SetDefaultManager(c.look);
        CCalButtonProbe button(kCalMenuCmd, -1, _T("Date"));
        button.SetDrawArrow(TRUE);
        button.SetClickedOnArrow(c.mainClicked);
        button.m_nStyle = c.style;
        CCalBorderLook::borders.clear();
        CCalBorderLook::styles.clear();
        CDC dc;
        dc.CreateCompatibleDC(NULL);
        CBitmap bitmap;
        bitmap.CreateCompatibleBitmap(CDC::FromHandle(::GetDC(NULL)), 60, 24);
        CBitmap* old = dc.SelectObject(&bitmap);
        button.OnDraw(&dc, rect, NULL, TRUE, FALSE, FALSE);
        // The bitmap is declared after dc and so destroyed before it; it has to be out of the
        // device context by then.
        dc.SelectObject(old);
        const auto& b = CCalBorderLook::borders;
        if (c.states == 1) {
            ASSERT_EQ(b.size(), 1u) << c.what;
            EXPECT_EQ(b[0].first, rect) << c.what;
            EXPECT_EQ(b[0].second, 1) << c.what;
        } else {
            ASSERT_EQ(b.size(), 2u) << c.what;
            EXPECT_EQ(b[0].second, 2) << c.what;
            EXPECT_LT(b[0].first.right, rect.right) << c.what << ": the content";
            EXPECT_EQ(b[1].second, 1) << c.what;
            EXPECT_EQ(b[1].first.right, button.GetArrowRect().right - 1) << c.what << ": the arrow less a pixel";
        }
        for (UINT seen : CCalBorderLook::styles)
            EXPECT_EQ(seen, c.style) << c.what << ": the look sees the button's own style";
        EXPECT_EQ(button.m_nStyle, c.style) << c.what;
    }
    // Back to the default look, so that later tests do not draw through a recording one.
    CRuzaVisualManager::SetDefaultManager(NULL);
}
