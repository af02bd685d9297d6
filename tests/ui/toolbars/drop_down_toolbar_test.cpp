// The drop-down toolbar button, its frame and the bar shown in it, driven
// through the platform's mouse input and the test clock: a short click runs
// the default command, a held press opens the frame, a command chosen there
// becomes the default; the frame's place on the screen; the frame closing
// with its source bar; the press timer's own id and its end with the
// button; the archive.
#include "ToolbarTestSupport.h"

#include "core/file.h"
#include "res/ruza_customize_art.h"
#include "ui/toolbars/RuzaDropDownFrame.h"
#include "ui/toolbars/RuzaDropDownToolBar.h"
#include "ui/toolbars/RuzaDropDownToolbarButton.h"
#include "ui/toolbars/RuzaMenuBar.h"
#include "ui/toolbars/RuzaPopupMenuBar.h"
#include "ui/toolbars/RuzaToolbarMenuButton.h"
#include "user/menu.h"
#include "user/sysparams.h"

#include <algorithm>
#include <memory>

namespace dropdowntest {

using Bytes = std::vector<BYTE>;
using ctltest::Advance;
using ctltest::MouseDown;
using ctltest::MouseMove;
using ctltest::MouseUp;
using ctltest::Pump;

constexpr UINT kCmdPlain = 0x7D01;
// Written after the button's own data, so a load that consumes too many or too few bytes reads
// something else here and is told apart from a matching one.
constexpr DWORD kArchiveEnd = 0xD0D0CAFE;

// Returns the button's archive followed by the end mark. Serialize needs a non-const button even
// when storing, so the parameter is a plain reference.
Bytes StoreButton(CRuzaToolbarButton& button) {
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        button.Serialize(ar);
        ar << kArchiveEnd;
        // The archive buffers its writes. Closing it flushes them into the memory file, so the
        // length and contents read below are complete.
        ar.Close();
    }
    Bytes bytes((size_t)file.GetLength());
    file.SeekToBegin();
    file.Read(bytes.data(), (UINT)bytes.size());
    return bytes;
}

// Returns TRUE when the button's Serialize stops exactly at the end mark. The memory file works
// directly on the buffer of the by-value copy, so the caller's bytes stay as they were. Data that
// ends too early makes the archive throw, and the handler turns that into FALSE; MFC exceptions
// are caught by pointer and released with Delete.
BOOL LoadButton(CRuzaToolbarButton& button, Bytes bytes) {
    CMemFile file(bytes.data(), (UINT)bytes.size());
    try {
        CArchive ar(&file, CArchive::load);
        button.Serialize(ar);
        DWORD end = 0;
        ar >> end;
        ar.Close();
        return end == kArchiveEnd;
    } catch (CException* e) {
        e->Delete();
        return FALSE;
    }
}

// A horizontal toolbar holding a plain button and a drop-down button for
// the commands of a hidden drop-down toolbar loaded from IDR_TEST_BAR
// (CMD1, CMD2, |, CMD3, CMD4, |, CMD5, CMD6).
class DropDownButtonTest : public tbtest::ToolbarWindowTest {
protected:
    // Builds the source bar first, because the drop-down button takes a pointer to it. The source
    // is created without WS_VISIBLE and stays hidden; its buttons are seen through the frame's
    // bar. The owner is set on it so that tests can observe the commands chosen there.
    void SetUp() override {
        ToolbarWindowTest::SetUp();
        source = new CRuzaDropDownToolBar;
        ASSERT_TRUE(source->Create(&parent, WS_CHILD | CBRS_TOP, 0x7D40));
        ASSERT_TRUE(source->LoadToolBar(IDR_TEST_BAR));
        source->SetOwner(&owner);
        bar.AddButton(new CRuzaToolbarButton(kCmdPlain, -1, _T("Plain"), FALSE, TRUE));
        button = new CRuzaDropDownToolbarButton(_T("Group"), source);
        ASSERT_NE(bar.AddButton(button), nullptr);
        // The tests aim the mouse by m_rect, so the layout has to be done before the first press.
        bar.AdjustLocations();
        Pump();
    }
    // The bar's window goes while the source its button refers to still exists. The source may
    // already be NULL, as in the test that deletes it, and delete accepts that.
    void TearDown() override {
        if (bar.GetSafeHwnd() != NULL) bar.DestroyWindow();
        delete source;
        source = NULL;
        ToolbarWindowTest::TearDown();
    }
    // The index is looked up from the live pointer, so it has no use after a test has removed the
    // button and set the pointer to NULL.
    int ButtonIndex() const { return bar.ButtonToIndex(button); }
    CPoint ButtonCentre() const { return button->m_rect.CenterPoint(); }
    // Presses the drop-down button and holds it until the frame opens.
    CRuzaDropDownFrame* HoldOpen() {
        // The press is not released here. 600 on the test clock is past the hold delay, while the
        // 300 used for short clicks is not. The result is NULL when no frame opened, and the
        // caller has to end the press or close the frame.
        MouseDown(bar, ButtonCentre());
        Advance(600);
        return button->GetOpenFrame();
    }
    // The shown bar's button of a command, in the frame bar's client
    // coordinates.
    CPoint FrameButtonCentre(CRuzaDropDownFrame* frame, UINT command) {
        // The shown bar shares its button objects with the source, so m_rect gives the place in
        // the frame while the frame is open. The command has to be on that bar, since the index is
        // passed on unchecked.
        CRuzaDropDownToolBar& shown = frame->GetToolBar();
        const int index = shown.CommandToIndex(command);
        return shown.GetButton(index)->m_rect.CenterPoint();
    }
    // Because the frame shows the source's own button objects, a pressed flag left behind by a
    // closed frame would show up here. The source must not be NULL.
    BOOL AnySourceButtonPressed() const {
        for (int i = 0; i < source->GetCount(); ++i)
            if ((source->GetButton(i)->m_nStyle & CRuzaToolbarButton::kStylePressed) != 0) return TRUE;
        return FALSE;
    }

    // Owned by the fixture. A test may replace it or delete it, but has to leave either a live bar
    // or NULL for TearDown.
    CRuzaDropDownToolBar* source = NULL;
    CRuzaDropDownToolbarButton* button = NULL;  // owned by the bar
};

TEST_F(DropDownButtonTest, ShortClickRunsTheDefaultCommandAndOpensNothing) {
    EXPECT_EQ(button->m_nID, (UINT)ID_TEST_CMD1);  // the first command is the default
    MouseDown(bar, ButtonCentre());
    EXPECT_TRUE(button->IsPressTimerRunning());
    // Still short of the hold delay, so the release finds the timer running and counts as a click.
    Advance(300);
    MouseUp(bar, ButtonCentre());
    EXPECT_EQ(Commands(), std::vector<WPARAM>{ID_TEST_CMD1});
    EXPECT_FALSE(button->IsPressTimerRunning());
    EXPECT_EQ(button->GetOpenFrame(), nullptr);
    Advance(600);  // no timer left to open the frame later
    EXPECT_TRUE(CRuzaDropDownFrame::GetOpenFrames().empty());
}

TEST_F(DropDownButtonTest, HeldPressOpensTheFrameAndAChoiceBecomesTheDefault) {
    CRuzaDropDownFrame* frame = HoldOpen();
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(Commands().empty());
    EXPECT_TRUE(button->IsDroppedDown());
    // The shown bar holds the source's own button objects, across the bar.
    CRuzaDropDownToolBar& shown = frame->GetToolBar();
    ASSERT_EQ(shown.GetCount(), source->GetCount());
    for (int i = 0; i < source->GetCount(); ++i) EXPECT_EQ(shown.GetButton(i), source->GetButton(i));
    // The bar holding the button is horizontal, so the bar in the frame runs down.
    EXPECT_FALSE(shown.IsHorizontal());
    // The mouse button is still held from the original press. With the capture, the shown bar
    // receives the moves and the release that follow.
    EXPECT_EQ(::GetCapture(), shown.GetSafeHwnd());

    // Dragging over the commands shows the one under the mouse pressed.
    MouseMove(shown, FrameButtonCentre(frame, ID_TEST_CMD2));
    // The second move has to press CMD3 and also let go of CMD2, which the first move had pressed;
    // both flags are read through the source, which shares the objects.
    MouseMove(shown, FrameButtonCentre(frame, ID_TEST_CMD3));
    EXPECT_NE(source->GetButton(source->CommandToIndex(ID_TEST_CMD3))->m_nStyle & CRuzaToolbarButton::kStylePressed,
              0u);
    EXPECT_EQ(source->GetButton(source->CommandToIndex(ID_TEST_CMD2))->m_nStyle & CRuzaToolbarButton::kStylePressed,
              0u);
    // This one release ends the press begun on the drop-down button: it runs the command under the
    // mouse, makes it the default and closes the frame.
    MouseUp(shown, FrameButtonCentre(frame, ID_TEST_CMD3));
    Pump();

    EXPECT_EQ(Commands(), std::vector<WPARAM>{ID_TEST_CMD3});
    EXPECT_EQ(button->m_nID, (UINT)ID_TEST_CMD3);
    // Images count commands and skip separators: CMD1 is 0, CMD2 is 1, the separator takes none,
    // so CMD3 is 2 although its position on the bar is 3.
    EXPECT_EQ(button->GetDefaultImage(), 2);  // the third command of the locked bar
    EXPECT_EQ(button->GetOpenFrame(), nullptr);
    EXPECT_TRUE(CRuzaDropDownFrame::GetOpenFrames().empty());
    // The source keeps its buttons, none left pressed, and the bar that
    // held the drop-down button ended its press.
    EXPECT_EQ(source->GetCount(), 8);
    EXPECT_FALSE(AnySourceButtonPressed());
    EXPECT_EQ(button->m_nStyle & CRuzaToolbarButton::kStylePressed, 0u);
    EXPECT_EQ(bar.GetPressedIndex(), -1);
}

// On a menu bar the held button opens its frame and becomes the bar's hot
// button; a choice in the frame or a release outside it closes the frame
// and the bar has no hot button after.
TEST_F(DropDownButtonTest, OnAMenuBarTheOpenButtonIsHotUntilItsFrameCloses) {
    enum class End { Choice, ReleaseOutside };
    const struct {
        const char* name;
        End end;
        std::vector<WPARAM> commands;
    } cases[] = {
        {"a choice", End::Choice, {ID_TEST_CMD2}},
        {"a release outside", End::ReleaseOutside, {}},
    };
    // Each case gets a fresh menu bar and a fresh button over the same source, so the default
    // chosen in one case does not reach the next.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HMENU menu = ::CreateMenu();
        HMENU sub = ::CreatePopupMenu();
        ::AppendMenu(sub, MF_STRING, ID_TEST_SECOND1, L"Item");
        ::AppendMenu(menu, MF_POPUP, (UINT_PTR)sub, L"&File");
        CRuzaMenuBar menuBar;
        ASSERT_TRUE(menuBar.Create(&parent, WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP, 0xE806));
        menuBar.SetOwner(&owner);
        menuBar.CreateFromMenu(menu, TRUE, FALSE);
        ::MoveWindow(menuBar.GetSafeHwnd(), 10, 60, 300, 26, TRUE);
        auto* onMenu = new CRuzaDropDownToolbarButton(_T("Group"), source);
        ASSERT_GE(menuBar.InsertButtonObject(onMenu, -1), 0);
        menuBar.AdjustLocations();
        Pump();
        // Drops what building the bar and the earlier case reported, so Commands() below holds
        // just what this press causes.
        owner.notices.clear();

        MouseDown(menuBar, onMenu->m_rect.CenterPoint());
        Advance(600);
        CRuzaDropDownFrame* frame = onMenu->GetOpenFrame();
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(menuBar.GetHighlightedButton(), onMenu);
        CRuzaDropDownToolBar& shown = frame->GetToolBar();
        switch (c.end) {
        case End::Choice:
            MouseMove(shown, FrameButtonCentre(frame, ID_TEST_CMD2));
            MouseUp(shown, FrameButtonCentre(frame, ID_TEST_CMD2));
            break;
        case End::ReleaseOutside: {
            CRect client;
            shown.GetClientRect(&client);
            // 40 pixels past the lower right corner of the shown bar's client area, a point that
            // lies on none of its buttons. The message still goes to the shown bar, which tracks
            // the press.
            MouseUp(shown, CPoint(client.right + 40, client.bottom + 40));
            break;
        }
        }
        Pump();
        EXPECT_EQ(onMenu->GetOpenFrame(), nullptr);
        EXPECT_TRUE(CRuzaDropDownFrame::GetOpenFrames().empty());
        EXPECT_EQ(menuBar.GetHighlightedButton(), nullptr);
        EXPECT_EQ(Commands(), c.commands);
        EXPECT_FALSE(AnySourceButtonPressed());
        // The bar's window is destroyed before the menu it was made from. Destroying the menu also
        // frees the submenu attached to it.
        menuBar.DestroyWindow();
        ::DestroyMenu(menu);
    }
}

// Among the items of a popup menu's bar the button keeps its two ways: a
// short click runs the default command, a held press opens the frame and
// the command chosen there becomes the default.
TEST_F(DropDownButtonTest, InAPopupMenuTheButtonClicksAndDropsDownAsOnABar) {
    // Both passes build their own popup bar and button, so both begin with CMD1 as the default.
    for (bool hold : {false, true}) {
        SCOPED_TRACE(hold ? "held" : "clicked");
        HMENU menu = ::CreatePopupMenu();
        ::AppendMenu(menu, MF_STRING, ID_TEST_SECOND1, L"&Item");
        CRuzaPopupMenuBar menuBar;
        // The bar style a popup gives its bar.
        ASSERT_TRUE(menuBar.Create(&parent, WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_GRIPPER | CBRS_HIDE_INPLACE, 1));
        menuBar.SetOwner(&owner);
        // The menu can be destroyed right after this call; the bar goes on with the buttons it
        // made from it.
        menuBar.ImportFromMenu(menu, TRUE);
        ::DestroyMenu(menu);
        auto* inMenu = new CRuzaDropDownToolbarButton(_T("Group"), source);
        ASSERT_GE(menuBar.InsertButtonObject(inMenu, -1), 0);
        // The window is sized to fit its buttons before the layout, so that the centre of the
        // inserted button is a point the mouse can hit.
        const CSize size = menuBar.CalcButtonsExtent();
        ::SetWindowPos(menuBar.GetSafeHwnd(), NULL, 10, 60, size.cx, size.cy, SWP_NOZORDER);
        menuBar.AdjustLocations();
        Pump();
        owner.notices.clear();

        const CPoint centre = inMenu->m_rect.CenterPoint();
        MouseDown(menuBar, centre);
        if (!hold) {
            // Less than the hold delay, so the release takes the click path and the frame stays
            // closed.
            Advance(200);
            MouseUp(menuBar, centre);
            Pump();
            EXPECT_EQ(inMenu->GetOpenFrame(), nullptr);
            EXPECT_EQ(Commands(), std::vector<WPARAM>{ID_TEST_CMD1});
        } else {
            Advance(600);
            CRuzaDropDownFrame* frame = inMenu->GetOpenFrame();
            ASSERT_NE(frame, nullptr);
            EXPECT_TRUE(Commands().empty());
            CRuzaDropDownToolBar& shown = frame->GetToolBar();
            MouseMove(shown, FrameButtonCentre(frame, ID_TEST_CMD4));
            MouseUp(shown, FrameButtonCentre(frame, ID_TEST_CMD4));
            Pump();
            EXPECT_EQ(inMenu->GetOpenFrame(), nullptr);
            EXPECT_EQ(Commands(), std::vector<WPARAM>{ID_TEST_CMD4});
            EXPECT_EQ(inMenu->m_nID, (UINT)ID_TEST_CMD4);
        }
        // Checked after both ways: a click has to stop the timer early, and a hold has to leave
        // none running once it has fired.
        EXPECT_FALSE(inMenu->IsPressTimerRunning());
        EXPECT_TRUE(CRuzaDropDownFrame::GetOpenFrames().empty());
        EXPECT_FALSE(AnySourceButtonPressed());
        menuBar.DestroyWindow();
    }
}

TEST_F(DropDownButtonTest, ReleaseOutsideTheFrameClosesItWithoutACommand) {
    CRuzaDropDownFrame* frame = HoldOpen();
    ASSERT_NE(frame, nullptr);
    // Puts the mouse over a command first, so that a button is pressed in the source and the close
    // has something to undo.
    MouseMove(frame->GetToolBar(), FrameButtonCentre(frame, ID_TEST_CMD2));
    MouseUp(parent, CPoint(390, 290));
    EXPECT_TRUE(CRuzaDropDownFrame::GetOpenFrames().empty());
    EXPECT_EQ(button->GetOpenFrame(), nullptr);
    EXPECT_TRUE(Commands().empty());
    // The default stays the first command: hovering over CMD2 does not choose it.
    EXPECT_EQ(button->m_nID, (UINT)ID_TEST_CMD1);
    EXPECT_FALSE(AnySourceButtonPressed());
}

TEST_F(DropDownButtonTest, DisabledCommandInTheFrameDoesNothing) {
    CRuzaDropDownFrame* frame = HoldOpen();
    ASSERT_NE(frame, nullptr);
    CRuzaToolbarButton* third = source->GetButton(source->CommandToIndex(ID_TEST_CMD3));
    // Set on the source's button while the frame is open. It takes effect in the frame because
    // both bars hold the same object.
    third->m_nStyle |= CRuzaToolbarButton::kStyleDisabled;
    const CPoint at = FrameButtonCentre(frame, ID_TEST_CMD3);
    MouseMove(frame->GetToolBar(), at);
    MouseUp(frame->GetToolBar(), at);
    Pump();
    EXPECT_TRUE(Commands().empty());
    EXPECT_EQ(button->m_nID, (UINT)ID_TEST_CMD1);
    third->m_nStyle &= ~CRuzaToolbarButton::kStyleDisabled;
    // The test leaves open whether a release on a disabled command closes the frame, so a frame
    // that is still there is closed here.
    if (button->GetOpenFrame() != NULL) button->GetOpenFrame()->DestroyWindow();
}

// A disabled default command does not lock the group away: a short click
// runs and opens nothing, a held press opens the group.
TEST_F(DropDownButtonTest, ADisabledDefaultStillOpensTheGroupWhenHeld) {
    // The disabled flag is added to the style the button already has, through the bar, as a
    // program would do it.
    bar.SetButtonStyle(ButtonIndex(), button->m_nStyle | CRuzaToolbarButton::kStyleDisabled);
    ASSERT_NE(button->m_nStyle & CRuzaToolbarButton::kStyleDisabled, 0u);
    MouseDown(bar, ButtonCentre());
    Advance(300);
    MouseUp(bar, ButtonCentre());
    // Past the hold delay counted from the press, so a timer that had survived the release would
    // open the frame now.
    Advance(600);
    EXPECT_EQ(button->GetOpenFrame(), nullptr);
    EXPECT_TRUE(Commands().empty());

    CRuzaDropDownFrame* frame = HoldOpen();
    EXPECT_NE(frame, nullptr);
    EXPECT_TRUE(Commands().empty());
    MouseUp(parent, CPoint(390, 290));
    EXPECT_TRUE(CRuzaDropDownFrame::GetOpenFrames().empty());
    EXPECT_TRUE(Commands().empty());
}

TEST_F(DropDownButtonTest, FrameStaysInsideTheWorkArea) {
    MONITORINFO info = {};
    // GetMonitorInfo reads cbSize to learn which structure it was given and fails when it is not
    // set.
    info.cbSize = sizeof(info);
    ASSERT_TRUE(::GetMonitorInfo(::MonitorFromPoint(CPoint(0, 0), MONITOR_DEFAULTTONEAREST), &info));
    const CRect work = info.rcWork;
    // The bar lies at (10, 10) in the parent.
    const CPoint inParent = button->m_rect.TopLeft() + CPoint(10, 10);
    // The parent is moved so that the button, not the window, comes near an edge. Subtracting
    // inParent, the button's offset in the parent, puts its left side about 20 pixels from the
    // right edge, or its top about 30 pixels from the bottom, too little room for the frame.
    struct Case {
        const char* name;
        CPoint parentAt;  // the parent window's top-left
        BOOL right, below;
    } cases[] = {
        {"room everywhere", CPoint(work.left + 20, work.top + 20), FALSE, FALSE},
        {"at the right edge", CPoint(work.right - 20 - inParent.x, work.top + 20), TRUE, FALSE},
        {"at the bottom edge", CPoint(work.left + 20, work.bottom - 30 - inParent.y), FALSE, TRUE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        parent.SetWindowPos(NULL, c.parentAt.x, c.parentAt.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        Pump();
        CRuzaDropDownFrame* frame = HoldOpen();
        ASSERT_NE(frame, nullptr);
        CRect placed;
        frame->GetWindowRect(&placed);
        // m_rect is in the bar's client coordinates and GetWindowRect gives screen coordinates, so
        // the rectangle is converted before they are compared.
        CRect buttonOnScreen = button->m_rect;
        bar.ClientToScreen(&buttonOnScreen);
        // With room, the frame starts one pixel left of the button. At the right edge it is pushed
        // left until its right side lies one pixel inside the work area.
        if (c.right)
            EXPECT_EQ(placed.right, work.right - 1);
        else
            EXPECT_EQ(placed.left, buttonOnScreen.left - 1);
        // With room below, the frame touches the button's lower edge. At the bottom edge it has to
        // end at or above the button's top, so it never covers the button.
        if (c.below)
            EXPECT_LE(placed.bottom, buttonOnScreen.top);  // opens above the button
        else
            EXPECT_EQ(placed.top, buttonOnScreen.bottom);
        // A release away from the frame closes it. A frame left open would spoil the placement in
        // the next case, hence the ASSERT that follows.
        MouseUp(parent, CPoint(1, 1));
        ASSERT_TRUE(CRuzaDropDownFrame::GetOpenFrames().empty());
    }
}

TEST_F(DropDownButtonTest, BarOfAVerticalToolbarOpensBesideItAndLiesAcross) {
    // The same button on a bar docked down the left edge.
    tbtest::CProbeToolBar column;
    ASSERT_TRUE(column.Create(&parent, WS_CHILD | WS_VISIBLE | CBRS_ALIGN_LEFT, 0x7D42));
    column.SetOwner(&owner);
    auto* vertical = new CRuzaDropDownToolbarButton(_T("Column"), source);
    ASSERT_NE(column.AddButton(vertical), nullptr);
    ::MoveWindow(column.GetSafeHwnd(), 10, 60, 40, 200, TRUE);
    column.AdjustLocations();
    Pump();
    // The rest depends on the column being vertical; on a horizontal bar the frame would open
    // below the button instead.
    ASSERT_FALSE(column.IsHorizontal());
    MouseDown(column, vertical->m_rect.CenterPoint());
    Advance(600);
    CRuzaDropDownFrame* frame = vertical->GetOpenFrame();
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(frame->GetToolBar().IsHorizontal());
    CRect placed;
    frame->GetWindowRect(&placed);
    CRect buttonOnScreen = vertical->m_rect;
    column.ClientToScreen(&buttonOnScreen);
    // Beside a column the frame starts one pixel right of the button, with their tops level.
    EXPECT_EQ(placed.left, buttonOnScreen.right + 1);
    EXPECT_EQ(placed.top, buttonOnScreen.top);
    EXPECT_GT(placed.Width(), placed.Height());
    MouseUp(parent, CPoint(390, 290));
    EXPECT_TRUE(CRuzaDropDownFrame::GetOpenFrames().empty());
    column.DestroyWindow();
}

TEST_F(DropDownButtonTest, DeactivatingTheApplicationClosesTheFrameOutsideCustomization) {
    // Opened by a direct call, so neither the press timer nor a held mouse button plays a part in
    // how the frame closes.
    ASSERT_TRUE(button->DropDownToolbar(&bar));
    CRuzaDropDownFrame* frame = button->GetOpenFrame();
    ASSERT_NE(frame, nullptr);
    // The mode is static and so shared by toolbars in general; it has to be switched off again
    // before the test ends.
    CRuzaToolBar::SetCustomizeMode(TRUE);
    // A wParam of FALSE says the application is losing activation. The same message is sent twice,
    // and the mode alone decides whether the frame stays or closes.
    frame->SendMessage(WM_ACTIVATEAPP, FALSE, 0);
    EXPECT_EQ(button->GetOpenFrame(), frame);
    CRuzaToolBar::SetCustomizeMode(FALSE);
    frame->SendMessage(WM_ACTIVATEAPP, FALSE, 0);
    Pump();
    EXPECT_EQ(button->GetOpenFrame(), nullptr);
    EXPECT_TRUE(CRuzaDropDownFrame::GetOpenFrames().empty());
    EXPECT_EQ(source->GetCount(), 8);
}

TEST_F(DropDownButtonTest, FrameClosesWhenTheSourceBarChangesOrGoes) {
    struct Case {
        const char* name;
        // The pointer is passed by reference so that the deleting case can set the fixture's own
        // pointer to NULL. Inside the lambdas, bar names the source and not the fixture's toolbar.
        std::function<void(CRuzaDropDownToolBar*&)> change;
    } cases[] = {
        {"a button removed", [](CRuzaDropDownToolBar*& bar) { bar->RemoveButton(0); }},
        {"a button inserted", [](CRuzaDropDownToolBar*& bar) {
             bar->InsertButton(CRuzaToolbarButton(ID_TEST_SECOND1, -1, _T("S"), FALSE, TRUE), 0);
         }},
        {"all buttons removed", [](CRuzaDropDownToolBar*& bar) { bar->RemoveAllButtons(); }},
        {"the window destroyed", [](CRuzaDropDownToolBar*& bar) { bar->DestroyWindow(); }},
        {"the bar deleted", [](CRuzaDropDownToolBar*& bar) {
             delete bar;
             bar = NULL;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Rebuilds the source when the last change left it unfit: 7 buttons after the removal, 9
        // after the insertion, 0 after removing them all, or no window after the destruction. The
        // first pass finds the untouched 8 and keeps the bar from SetUp.
        if (source == NULL || source->GetSafeHwnd() == NULL || source->GetCount() != 8) {
            // The fixture's button was bound to the bar from SetUp and forgets it when that bar is
            // deleted here. That is why the passes use a probe of their own.
            delete source;
            source = new CRuzaDropDownToolBar;
            ASSERT_TRUE(source->Create(&parent, WS_CHILD | CBRS_TOP, 0x7D40));
            ASSERT_TRUE(source->LoadToolBar(IDR_TEST_BAR));
            source->SetOwner(&owner);
        }
        // A copy of the button bound to the current source.
        CRuzaDropDownToolbarButton probe(_T("Probe"), source);
        // The probe is never added to the bar, so its parent window and its rectangle are given by
        // hand; opening the frame needs a place to start from.
        probe.OnChangeParentWnd(&bar);
        probe.m_rect = button->m_rect;
        ASSERT_TRUE(probe.DropDownToolbar(&bar));
        CRuzaDropDownFrame* frame = probe.GetOpenFrame();
        ASSERT_NE(frame, nullptr);
        // The mouse over a command leaves it pressed in the source.
        MouseMove(parent, CPoint(1, 1));
        MouseMove(frame->GetToolBar(), FrameButtonCentre(frame, ID_TEST_CMD2));
        // Without a pressed button here, the later check that none is left pressed would prove
        // nothing.
        ASSERT_TRUE(AnySourceButtonPressed());

        c.change(source);
        Pump();
        EXPECT_EQ(probe.GetOpenFrame(), nullptr);
        EXPECT_TRUE(CRuzaDropDownFrame::GetOpenFrames().empty());
        if (source != NULL) {
            EXPECT_FALSE(AnySourceButtonPressed());
        } else {
            // The buttons offering a deleted bar's commands forget it.
            EXPECT_EQ(probe.GetDropDownToolBar(), nullptr);
            EXPECT_EQ(button->GetDropDownToolBar(), nullptr);
            // Forces the bar to paint at once with a button that no longer has a source to take
            // its image from.
            bar.RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_UPDATENOW);
        }
        ::ReleaseCapture();
    }
}

TEST_F(DropDownButtonTest, PressTimerIsTheButtonsOwnAndEndsWithTheButton) {
    // The menu bars' and popup bars' timer 1 on the same window is another
    // timer: stopping it leaves the press running.
    MouseDown(bar, ButtonCentre());
    ASSERT_TRUE(button->IsPressTimerRunning());
    ::KillTimer(bar.GetSafeHwnd(), 1);
    // The frame opening now shows that the press timer has an id other than 1 and outlived the
    // KillTimer above.
    Advance(600);
    ASSERT_NE(button->GetOpenFrame(), nullptr);
    MouseUp(parent, CPoint(390, 290));
    ASSERT_TRUE(CRuzaDropDownFrame::GetOpenFrames().empty());

    // A button deleted while its timer runs takes the timer with it.
    MouseDown(bar, ButtonCentre());
    ASSERT_TRUE(button->IsPressTimerRunning());
    // Removing the button from the bar also deletes it, so the fixture's pointer is cleared next
    // and must not be used again.
    ASSERT_TRUE(bar.RemoveButton(ButtonIndex()));
    button = NULL;
    // KillTimer returns FALSE when the window has no timer with this id, so the button's end must
    // have stopped it already. The wait that follows would otherwise let it fire for a deleted
    // button.
    EXPECT_FALSE(::KillTimer(bar.GetSafeHwnd(), CRuzaDropDownToolbarButton::kPressTimerId));
    Advance(600);
    EXPECT_TRUE(CRuzaDropDownFrame::GetOpenFrames().empty());
    MouseUp(bar, CPoint(1, 1));
}

TEST_F(DropDownButtonTest, PressReleasedOffTheButtonNeverOpensTheFrame) {
    MouseDown(bar, ButtonCentre());
    // The release comes at a point away from the button, so it must stop the timer and also not
    // count as a click.
    MouseUp(parent, CPoint(390, 290));
    Advance(600);
    EXPECT_EQ(button->GetOpenFrame(), nullptr);
    EXPECT_TRUE(Commands().empty());
}

TEST_F(DropDownButtonTest, ButtonDeletedUnderAnOpenFrameClosesIt) {
    ASSERT_NE(HoldOpen(), nullptr);
    // Deletes the button while the mouse is still down and its frame is open. The frame has to
    // close without taking the source's buttons along.
    ASSERT_TRUE(bar.RemoveButton(ButtonIndex()));
    button = NULL;
    Pump();
    EXPECT_TRUE(CRuzaDropDownFrame::GetOpenFrames().empty());
    EXPECT_EQ(source->GetCount(), 8);
    EXPECT_FALSE(AnySourceButtonPressed());
    ::ReleaseCapture();
}

TEST_F(DropDownButtonTest, DefaultCommandTakesImageAndTextFromTheDropDownBar) {
    source->GetButton(source->CommandToIndex(ID_TEST_CMD5))->m_strText = _T("Fifth");
    // A button on the bar lends its image and text to the default. For an id that is not there,
    // the id is still taken, with image 0 and an empty text.
    struct Case {
        UINT command;
        int image;
        const TCHAR* text;
    } cases[] = {
        {ID_TEST_CMD1, 0, _T("")},      {ID_TEST_CMD2, 1, _T("")}, {ID_TEST_CMD3, 2, _T("")},
        {ID_TEST_CMD5, 4, _T("Fifth")}, {ID_TEST_CMD6, 5, _T("")}, {0x7D99, 0, _T("")},  // not on the bar
    };
    for (const Case& c : cases) {
        CRuzaDropDownToolbarButton probe(_T("Probe"), source);
        probe.SetDefaultCommand(c.command);
        EXPECT_EQ(probe.m_nID, c.command);
        EXPECT_EQ(probe.GetDefaultImage(), c.image) << c.command;
        EXPECT_STREQ((LPCTSTR)probe.GetDefaultText(), c.text);
    }
}

TEST_F(DropDownButtonTest, ArchiveRoundTripBindsTheBarByItsResourceId) {
    button->SetDefaultCommand(ID_TEST_CMD4);
    const Bytes stored = StoreButton(*button);
    CRuzaDropDownToolbarButton loaded;
    ASSERT_TRUE(LoadButton(loaded, stored));
    // The archive holds the bar's resource id, not a pointer. Loading finds the live drop-down bar
    // with that id, which is the fixture's source, so the bar has to exist before the button is
    // loaded.
    EXPECT_EQ(loaded.GetDropDownToolBar(), source);
    EXPECT_STREQ((LPCTSTR)loaded.GetName(), _T("Group"));
    EXPECT_EQ(loaded.m_nID, (UINT)ID_TEST_CMD4);
    EXPECT_EQ(loaded.GetDefaultImage(), 3);
    loaded.OnChangeParentWnd(&bar);  // as a bar takes it
    // Storing the loaded button again has to give the same bytes, which also covers values that
    // the checks above don't read.
    EXPECT_EQ(StoreButton(loaded), stored);

    // Every shorter archive is refused.
    for (size_t length = 0; length + 4 < stored.size(); ++length) {
        // The loop stops four bytes before the end mark would begin to be the sole loss: with 100
        // bytes stored, 96 belong to the button and the lengths run from 0 to 95. So the cuts fall
        // inside the button's own data.
        CRuzaDropDownToolbarButton cut;
        EXPECT_FALSE(LoadButton(cut, Bytes(stored.begin(), stored.begin() + (long)length))) << length;
    }

    // A name far longer than the data is refused too.
    CMemFile file;
    {
        // The archive is written by hand: the base button's part, the bar's id, then the name.
        // This order has to match the button's Serialize, or the load would fail for a reason
        // other than the name's length.
        CRuzaToolbarButton base(ID_TEST_CMD1, -1, NULL, FALSE, TRUE);
        CArchive ar(&file, CArchive::store);
        base.Serialize(ar);
        ar << (LONG)IDR_TEST_BAR;
        // MFC's prefix for a long Unicode string: 0xFF and 0xFFFE mark Unicode, 0xFF and 0xFFFF
        // say that a 32-bit length follows. That length claims over two billion characters, with
        // just a few bytes behind it.
        ar << (BYTE)0xFF << (WORD)0xFFFE << (BYTE)0xFF << (WORD)0xFFFF << (DWORD)0x7FFFFFF0;
        ar << (LONG)0 << kArchiveEnd;
        ar.Close();
    }
    Bytes huge((size_t)file.GetLength());
    file.SeekToBegin();
    file.Read(huge.data(), (UINT)huge.size());
    CRuzaDropDownToolbarButton refused;
    EXPECT_FALSE(LoadButton(refused, huge));
    // The bar's id comes before the name and is a valid one, yet a refused load must leave the
    // button unbound.
    EXPECT_EQ(refused.GetDropDownToolBar(), nullptr);
}

TEST_F(DropDownButtonTest, StoredBarIdZeroBindsNoBar) {
    // A drop-down toolbar made without a resource has id 0.
    CRuzaDropDownToolBar unnamed;
    ASSERT_TRUE(unnamed.Create(&parent, WS_CHILD | CBRS_TOP, 0x7D41));
    unnamed.InsertButton(CRuzaToolbarButton(ID_TEST_SECOND1, 0, NULL, FALSE, TRUE));
    // The bar is live and its id equals the stored 0, so a plain search by id would match it. Zero
    // has to mean no bar.
    ASSERT_EQ(unnamed.GetResourceID(), 0u);
    CRuzaDropDownToolbarButton made(_T("Unnamed"), &unnamed);
    CRuzaDropDownToolbarButton loaded;
    ASSERT_TRUE(LoadButton(loaded, StoreButton(made)));
    EXPECT_EQ(loaded.GetDropDownToolBar(), nullptr);
    // Without a bar there is nothing to show, and the call reports FALSE instead of opening an
    // empty frame.
    EXPECT_FALSE(loaded.DropDownToolbar(&bar));
}

TEST_F(DropDownButtonTest, ExportMakesAMenuOfTheGroup) {
    source->GetButton(source->CommandToIndex(ID_TEST_CMD2))->m_strText = _T("Own text");
    CRuzaToolbarMenuButton menu;
    ASSERT_TRUE(button->ExportToMenuButton(menu));
    EXPECT_EQ(menu.m_nID, 0u);
    EXPECT_STREQ((LPCTSTR)menu.m_strText, _T("Group"));
    EXPECT_FALSE(menu.m_bImage);
    std::vector<UINT> ids;
    std::vector<CString> texts;
    // GetNext returns the current item and moves pos on, so the ids and texts are collected in
    // menu order.
    for (POSITION pos = menu.GetCommands().GetHeadPosition(); pos != NULL;) {
        auto* item = static_cast<CRuzaToolbarButton*>(menu.GetCommands().GetNext(pos));
        ids.push_back(item->m_nID);
        texts.push_back(item->m_strText);
    }
    // The separators come through as items with id 0, in their places between the groups.
    EXPECT_EQ(ids, (std::vector<UINT>{ID_TEST_CMD1, ID_TEST_CMD2, 0, ID_TEST_CMD3, ID_TEST_CMD4, 0, ID_TEST_CMD5,
                                      ID_TEST_CMD6}));
    EXPECT_STREQ((LPCTSTR)texts[0], _T("First"));  // the command's short name
    EXPECT_STREQ((LPCTSTR)texts[1], _T("Own text"));

    CRuzaDropDownToolbarButton unbound;
    // A button with no bar has no group to export and returns FALSE.
    EXPECT_FALSE(unbound.ExportToMenuButton(menu));
}

TEST_F(DropDownButtonTest, CustomizeMenuGraysTheImageAndTextItems) {
    CMenu menu;
    ASSERT_TRUE(menu.CreatePopupMenu());
    const UINT ids[] = {ID_RUZA_CUSTOMIZE_RESET,      ID_RUZA_CUSTOMIZE_COPY_IMAGE, ID_RUZA_CUSTOMIZE_DELETE,
                        ID_RUZA_CUSTOMIZE_APPEARANCE, ID_RUZA_CUSTOMIZE_IMAGE,      ID_RUZA_CUSTOMIZE_TEXT,
                        ID_RUZA_CUSTOMIZE_IMAGE_AND_TEXT};
    // The items are added enabled, so one found grayed below was grayed by OnCustomizeMenu.
    for (UINT id : ids) menu.AppendMenu(MF_STRING, id, _T("x"));
    EXPECT_TRUE(button->OnCustomizeMenu(&menu));
    for (UINT id : ids) {
        const BOOL grayed = (menu.GetMenuState(id, MF_BYCOMMAND) & MF_GRAYED) != 0;
        const BOOL keep = id == ID_RUZA_CUSTOMIZE_RESET || id == ID_RUZA_CUSTOMIZE_DELETE;
        EXPECT_EQ(grayed, !keep) << id;
    }
}

TEST_F(DropDownButtonTest, ArrowIsDrawnInTheCornerInTheTextOrShadowColour) {
    const CRuzaSystemData& data = GetGlobalData();
    // With equal colours the enabled and disabled arrows could not be told apart by their pixels.
    ASSERT_NE(data.colorBarText, data.colorBarShadow);
    CClientDC screen(&bar);
    CDC dc;
    ASSERT_TRUE(dc.CreateCompatibleDC(&screen));
    CBitmap bitmap;
    // Made compatible with the screen DC, because a new memory DC holds a monochrome bitmap and
    // would give a monochrome copy.
    ASSERT_TRUE(bitmap.CreateCompatibleBitmap(&screen, 60, 40));
    CBitmap* old = dc.SelectObject(&bitmap);
    const CRect rect(10, 5, 40, 30);
    for (BOOL disabled : {FALSE, TRUE}) {
        // An odd background colour marks the pixels that drawing did not touch. The button's
        // rectangle ends at x 40 and y 30, so the arrow is looked for at (36, 26) and untouched
        // background at (45, 35).
        dc.FillSolidRect(0, 0, 60, 40, RGB(1, 2, 3));
        button->m_nStyle = disabled ? CRuzaToolbarButton::kStyleDisabled : 0;
        button->OnDraw(&dc, rect, NULL, TRUE, FALSE, FALSE, TRUE, TRUE);
        // Inside the right angle at (right - 3, bottom - 3).
        EXPECT_EQ(dc.GetPixel(rect.right - 4, rect.bottom - 4), disabled ? data.colorBarShadow : data.colorBarText);
        EXPECT_EQ(dc.GetPixel(45, 35), RGB(1, 2, 3));  // nothing outside the button
    }
    button->m_nStyle = 0;
    // The old bitmap goes back first, since bitmap is destroyed before dc at the end of the scope
    // and GDI does not delete a bitmap that is still selected.
    dc.SelectObject(old);
}

TEST_F(DropDownButtonTest, DisabledButtonShowsItsDefaultDisabled) {
    // Whatever the bar passes for greying (it may draw its other buttons
    // from a disabled strip of its own), the default image comes out
    // disabled.
    CClientDC screen(&bar);
    CDC dc;
    ASSERT_TRUE(dc.CreateCompatibleDC(&screen));
    CBitmap bitmap;
    ASSERT_TRUE(bitmap.CreateCompatibleBitmap(&screen, 40, 30));
    CBitmap* old = dc.SelectObject(&bitmap);
    const CRect rect(0, 0, 30, 24);
    // Draws the button in the given style over a plain background and returns a block of 16 by 16
    // pixels, 256 in all, from inside the button. The background is refilled on each call, so
    // nothing of the enabled drawing stays in the disabled one.
    auto draw = [&](UINT style) {
        dc.FillSolidRect(0, 0, 40, 30, RGB(1, 2, 3));
        button->m_nStyle = style;
        button->OnDraw(&dc, rect, NULL, TRUE, FALSE, FALSE, TRUE, FALSE);
        std::vector<COLORREF> pixels;
        for (int y = 4; y < 20; ++y)
            for (int x = 4; x < 20; ++x) pixels.push_back(dc.GetPixel(x, y));
        return pixels;
    };
    const std::vector<COLORREF> enabled = draw(0);
    const std::vector<COLORREF> disabled = draw(CRuzaToolbarButton::kStyleDisabled);
    EXPECT_NE(enabled, disabled);
    // The enabled image is the first command's (red) image.
    EXPECT_NE(std::count(enabled.begin(), enabled.end(), RGB(1, 2, 3)), (long)enabled.size());
    button->m_nStyle = 0;
    dc.SelectObject(old);
}

// The drop-down bar stays hidden and never paints: the button that draws
// its images brings their derived (lighter and shadow) copies in line with
// a changed button face itself.
TEST_F(DropDownButtonTest, AChangedButtonFaceRemakesTheDerivedImagesTheButtonDraws) {
    CRuzaToolBarImages& strip = source->m_ImagesLocked;
    ASSERT_GT(strip.GetCount(), 0);
    CClientDC screen(&bar);
    CDC dc;
    ASSERT_TRUE(dc.CreateCompatibleDC(&screen));
    CBitmap bitmap;
    ASSERT_TRUE(bitmap.CreateCompatibleBitmap(&screen, 40, 30));
    CBitmap* old = dc.SelectObject(&bitmap);
    // A reference to the shared data, so the face colour changed below affects the whole program
    // and has to be put back at the end.
    CRuzaSystemData& data = GetGlobalData();
    const COLORREF face = data.colorButtonFace;
    // Draws once with the current face, so that the later draw differs from it by the changed
    // colour.
    button->OnDraw(&dc, CRect(0, 0, 30, 24), NULL, TRUE, FALSE, FALSE, TRUE, FALSE);
    // Removes the derived copies, so that finding the shadow copy after the next draw shows that
    // this draw made it.
    strip.DeleteDerivedImages();
    ASSERT_FALSE(strip.HasDerivedImage(CRuzaToolBarImages::derivedShadow));
    data.colorButtonFace = RGB(210, 200, 150);
    button->OnDraw(&dc, CRect(0, 0, 30, 24), NULL, TRUE, FALSE, FALSE, TRUE, FALSE);
    EXPECT_TRUE(strip.HasDerivedImage(CRuzaToolBarImages::derivedShadow));
    data.colorButtonFace = face;
    dc.SelectObject(old);
}

TEST_F(DropDownButtonTest, SizeAddsTheArrowAllowance) {
    CClientDC dc(&bar);
    const CSize base(23, 22);
    // The same command with an image and no arrow gives the size to compare with.
    CRuzaToolbarButton plain(ID_TEST_CMD1, 0, NULL, FALSE, TRUE);
    const CSize plainSize = plain.OnCalculateSize(&dc, base, TRUE);
    const CSize size = button->OnCalculateSize(&dc, base, TRUE);
    // Integer division makes the allowance 3 + 1 = 4 pixels, so a plain width of 23 would become
    // 27. The height does not change.
    EXPECT_EQ(size.cx, plainSize.cx + 7 / 2 + 1);
    EXPECT_EQ(size.cy, plainSize.cy);
}

}  // namespace dropdowntest
