// The docking pane on a frame of the layer: its caption and buttons, the
// non-client sizes and hit tests, the caption buttons through the
// platform's input (hover, press, release on the same or another button),
// the close command with and without the owner's handler, tooltips, scroll
// buttons and the pane's archive record.
#include "res/ruza_bars.h"
#include "DockingTestInput.h"
#include "DockingTestPeer.h"
#include "ui/docking/RuzaCaptionButton.h"
#include "ui/docking/RuzaCaptionMenuButton.h"
#include "ui/docking/RuzaDockManager.h"
#include "ui/docking/RuzaDockingBarScrollButton.h"
#include "ui/docking/RuzaDockingControlBar.h"
#include "ui/foundation/RuzaSystemData.h"
#include "ui/frames/RuzaFrameWnd.h"
#include "ui/panes/RuzaTasksPane.h"
#include "ui/foundation/RuzaVisualManager.h"
#include "controls/commctrl.h"
#include "controls/tooltip.h"
#include "core/file.h"
#include "user/input.h"
#include "user/timers.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// A pane whose content scrolls by lines within [0, lines]; it records what
// it was asked to scroll.
class CPaneTestScrollPane : public CRuzaDockingControlBar {
public:
    // With lines at 3, position 0 can only go forward, position 3 only back, and 1 or 2 both ways.
    // The horizontal flag starts FALSE, so by default only the vertical direction scrolls.
    BOOL CanScrollHorz(BOOL towardLeft) const override { return horizontal && (towardLeft ? x > 0 : x < lines); }
    BOOL CanScrollVert(BOOL towardTop) const override { return vertical && (towardTop ? y > 0 : y < lines); }
    // A code carries two actions: the low byte moves x and the next byte moves y. In each, 0 steps
    // back, 1 steps forward, 6 goes to the start and 7 to the end; another value such as 0xFF
    // leaves that position alone. So 0x01FF moves y one line down, and 0x07FF sends y to the end.
    void ScrollClient(UINT code) override {
        // The code is recorded before it is applied, so a request that cannot move the position
        // still shows in the list.
        codes.push_back(code);
        auto apply = [this](int& pos, UINT c) {
            if (c == 0) --pos;
            if (c == 1) ++pos;
            if (c == 6) pos = 0;
            if (c == 7) pos = lines;
            // The clamp keeps the position within [0, lines], so a step past either end stays at
            // that end.
            pos = std::max(0, std::min(pos, lines));
        };
        apply(x, code & 0xFF);
        apply(y, (code >> 8) & 0xFF);
    }
    BOOL horizontal = FALSE;
    BOOL vertical = TRUE;
    int x = 0;
    int y = 0;
    int lines = 3;
    std::vector<UINT> codes;
};

// The frame answers the pane's close message as the test says.
class CPaneTestFrame : public CRuzaFrameWnd {
public:
    // An empty function stands for an owner without a handler; WindowProc then answers 0.
    std::function<LRESULT(CRuzaDockingControlBar*)> onClose;
    int closeMessages = 0;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == RUZA_ON_PRESS_CLOSE_BUTTON) {
            // The count goes up before the handler runs, and the base class never sees this
            // message, so the pane gets exactly the test's answer. lParam carries the pane itself.
            ++closeMessages;
            return onClose ? onClose(reinterpret_cast<CRuzaDockingControlBar*>(lParam)) : 0;
        }
        return CRuzaFrameWnd::WindowProc(message, wParam, lParam);
    }
};

// The fixture drives a real frame and pane with simulated input on a hand-driven clock. Input
// state, clock and the caption option are global, so SetUp and TearDown must leave them as the
// next test expects.
class DockingPane : public ::testing::Test {
protected:
    void SetUp() override {
        InitCommonControls();  // the tooltips' window class
        TavSetManualClock(TRUE, 5000000);
        TavResetInput();
        // The cursor starts at (0, 0), outside the frame at (40, 40), so no button is hot before a
        // test moves there.
        TavMouseInput(MOUSEEVENTF_MOVE, 0, 0);
        frame = new CPaneTestFrame;  // deletes itself with its window
        ASSERT_TRUE(frame->Create(NULL, _T("panes"), WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(40, 40, 840, 640)));
        dockingtest::Pump();
    }
    // The pane's window goes first: its own destroy handler frees what it made.
    void DropPane() {
        // The pane may already be null when a close handler deleted it, or may have lost its
        // window. Both are handled, and clearing the pointer lets TearDown call this again after a
        // test did.
        if (pane != nullptr && pane->GetSafeHwnd() != NULL) pane->DestroyWindow();
        delete pane;
        pane = nullptr;
    }
    void TearDown() override {
        // The mouse button is let up while the pane still exists, so a test that stopped in
        // mid-press does not hand a held button to the next one.
        TavMouseInput(MOUSEEVENTF_MOVE | MOUSEEVENTF_LEFTUP, 0, 0);
        dockingtest::Pump();
        // The pane goes before the frame, since destroying the frame would destroy the child
        // window first. The frame is not deleted here because it deletes itself.
        DropPane();
        if (::IsWindow(frameHwnd())) frame->DestroyWindow();
        dockingtest::Pump();
        TavResetInput();
        TavSetManualClock(FALSE);
        // The option is static and would otherwise show the menu button in later tests.
        CRuzaDockingControlBar::m_bCaptionAreaOption = FALSE;
    }
    HWND frameHwnd() const { return frame != nullptr ? frame->m_hWnd : NULL; }
    // A pane with a caption at (20, 30) of the frame's client area.
    template <class Pane = CRuzaDockingControlBar>
    Pane* MakePane(DWORD barStyle = RUZA_BAR_CAN_FLOAT | RUZA_BAR_CAN_CLOSE, CSize size = CSize(200, 150),
                   BOOL hasCaption = TRUE) {
        // The fixture keeps the pane by its base type for clean-up, while the test gets the class
        // it asked for. A test that makes a second pane must call DropPane first, or the earlier
        // pointer is lost.
        auto* made = new Pane;
        pane = made;
        // EXPECT is used because ASSERT returns without a value and does not compile in a function
        // that returns one.
        EXPECT_TRUE(made->CreateWithRect(_T("Solution"), frame, CRect(CPoint(20, 30), size), hasCaption, 0x7301,
                                         WS_CHILD | WS_VISIBLE | CBRS_LEFT, 0x20, barStyle));
        dockingtest::Pump();
        return made;
    }
    CRect Window() const {
        CRect rect;
        pane->GetWindowRect(rect);
        return rect;
    }
    // The centre of a caption button, in screen coordinates.
    CPoint ButtonCentre(UINT hit) const {
        // A failed EXPECT does not stop the function, so callers must ask for a button that the
        // pane has.
        CRuzaCaptionButton* button = pane->FindCaptionButton(hit);
        EXPECT_NE(button, nullptr);
        // Button rectangles count from the window's top left corner, caption included, so adding
        // that corner gives screen coordinates. A hidden button has an empty rectangle and would
        // give just its origin.
        return button->GetRect().CenterPoint() + Window().TopLeft();
    }
    static void MoveTo(CPoint p) {
        TavMouseInput(MOUSEEVENTF_MOVE, p.x, p.y);
        dockingtest::Pump();
    }
    static void Press(CPoint p) {
        // The clock moves on before each press, so two presses at the same spot are apart in time
        // and do not pair up as a double click.
        TavAdvanceClock(1000);
        TavMouseInput(MOUSEEVENTF_MOVE | MOUSEEVENTF_LEFTDOWN, p.x, p.y);
        dockingtest::Pump();
    }
    static void Release(CPoint p) {
        TavMouseInput(MOUSEEVENTF_MOVE | MOUSEEVENTF_LEFTUP, p.x, p.y);
        dockingtest::Pump();
    }

    CPaneTestFrame* frame = nullptr;
    // Owned by the fixture. A test whose handler deletes the pane must set this to nullptr, or
    // DropPane would delete it twice.
    CRuzaDockingControlBar* pane = nullptr;
};

// ---------------------------------------------------------------- caption buttons (objects)

TEST(CaptionButtons, SizePlaceAndHiddenRect) {
    CRuzaCaptionButton button(CRuzaDockingControlBar::kHitClose);
    EXPECT_EQ(CSize(15, 17), CRuzaCaptionButton::GetSize()) << "9 x 9 glyphs and the margins";
    button.m_ptOrigin = CPoint(40, 3);
    // The rectangle is the origin plus the size: 40 + 15 = 55 and 3 + 17 = 20.
    EXPECT_EQ(CRect(40, 3, 55, 20), button.GetRect());
    button.m_bHidden = TRUE;
    EXPECT_EQ(CRect(40, 3, 40, 3), button.GetRect()) << "a hidden button has no size and cannot be hit";

    CRuzaDockingBarScrollButton scroll(CRuzaDockingBarScrollButton::kHitUp);
    EXPECT_TRUE(scroll.GetRect().IsRectEmpty());
    scroll.m_rect.SetRect(1, 2, 30, 13);
    EXPECT_EQ(CRect(1, 2, 30, 13), scroll.GetRect()) << "a scroll button keeps its own rectangle";

    CRuzaCaptionMenuButton menu(25, TRUE);
    EXPECT_TRUE(menu.m_bLeftAlign);
    EXPECT_TRUE(menu.IsOSMenu());
    EXPECT_EQ(0u, menu.GetChosenCommand());
    // The menu button gets the same glyph for code 25 as a plain caption button does.
    EXPECT_EQ(13, menu.GetIconID(TRUE, FALSE));
}

// ---------------------------------------------------------------- caption and non-client sizes

TEST_F(DockingPane, CaptionHeightFollowsTheCaptionFont) {
    MakePane();
    CRuzaSystemData& sys = GetGlobalData();
    // The stored height comes from the font measures alone. What the look adds is counted
    // separately, so the two getters differ by the look's two extras.
    const int expected = sys.textHeight - sys.textMargin + 7;
    EXPECT_EQ(expected, pane->GetStoredCaptionHeight());
    CRuzaVisualManager* look = CRuzaVisualManager::GetInstance();
    EXPECT_EQ(expected + look->GetCaptionButtonExtraSize().cy + look->GetDockingBarCaptionExtraHeight(),
              pane->GetCaptionHeight());
    CRect client;
    pane->GetClientRect(client);
    // The window is 150 high and nothing but the caption is taken from that height, so borders or
    // scroll buttons would break this sum.
    EXPECT_EQ(150 - pane->GetCaptionHeight(), client.Height()) << "the caption lies above the client area";

    DropPane();
    MakePane(RUZA_BAR_CAN_CLOSE, CSize(200, 150), FALSE);
    EXPECT_EQ(0, pane->GetCaptionHeight());
    // The buttons still exist without a caption; they are hidden, not removed.
    for (int i = 0; i < pane->GetCaptionButtonCount(); ++i) {
        EXPECT_TRUE(pane->GetCaptionButton(i)->m_bHidden) << "no caption, no buttons";
    }
}

TEST_F(DockingPane, CaptionButtonsShowWhatThePaneCanDo) {
    struct Case {
        DWORD barStyle;
        BOOL menuOption;
        BOOL closeShown, pinShown, menuShown;
    };
    const Case cases[] = {
        {RUZA_BAR_CAN_CLOSE, FALSE, TRUE, FALSE, FALSE},
        {0, FALSE, FALSE, FALSE, FALSE},                  // cannot close: no close button, not greyed
        {RUZA_BAR_CAN_CLOSE, TRUE, TRUE, FALSE, TRUE},    // the menu option shows the menu button
        {RUZA_BAR_CAN_AUTOHIDE, FALSE, FALSE, FALSE, FALSE},  // no default slider: cannot auto-hide
    };
    const int s = CRuzaCaptionButton::GetSize().cx;
    for (const Case& c : cases) {
        // The option is set before the pane is made, so the pane already has it when its buttons
        // are first laid out.
        CRuzaDockingControlBar::m_bCaptionAreaOption = c.menuOption;
        MakePane(c.barStyle);
        // The number of buttons stays 3 in every row; the bar style and the option change only
        // which of them are hidden.
        EXPECT_EQ(3, pane->GetCaptionButtonCount());
        EXPECT_EQ(c.closeShown, !pane->FindCaptionButton(CRuzaDockingControlBar::kHitClose)->m_bHidden) << c.barStyle;
        EXPECT_EQ(c.pinShown, !pane->FindCaptionButton(CRuzaDockingControlBar::kHitPin)->m_bHidden) << c.barStyle;
        EXPECT_EQ(c.menuShown, !pane->FindCaptionButton(CRuzaDockingControlBar::kHitMenu)->m_bHidden)
            << c.barStyle;
        // Shown buttons stand from the right end leftwards, 2 pixels apart.
        int x = 200 - s - 2;
        // Hidden buttons take no room. With a button width of 15 the first shown one stands at 200
        // - 15 - 2 = 183, and the next shown one at 183 - 17 = 166, even if a hidden button lies
        // between them in the list.
        for (int i = 0; i < pane->GetCaptionButtonCount(); ++i) {
            CRuzaCaptionButton* button = pane->GetCaptionButton(i);
            if (button->m_bHidden) continue;
            EXPECT_EQ(x, button->m_ptOrigin.x) << "hit " << button->GetHit();
            // Buttons are centred in the caption's full height, and an odd spare pixel goes below
            // because the division rounds down.
            EXPECT_EQ((pane->GetCaptionHeight() - CRuzaCaptionButton::GetSize().cy) / 2, button->m_ptOrigin.y);
            x -= s + 2;
        }
        DropPane();
    }
}

// Left-aligned buttons stand from the left end rightwards; one that would
// run into the right group is hidden instead of drawn over it.
TEST_F(DockingPane, LeftButtonsThatReachTheRightGroupAreHidden) {
    MakePane(RUZA_BAR_CAN_CLOSE);
    // The four new buttons follow the pane's own three, so they have indexes 3 to 6 in the loop
    // below.
    for (UINT hit : {40u, 41u, 42u, 43u}) pane->AddCaptionButton(new CRuzaCaptionButton(hit, TRUE));
    const int s = CRuzaCaptionButton::GetSize().cx;
    // With s = 15 the widths are 200, 72, 67, 54 and 35, which put the right cursor at 166, 38,
    // 33, 20 and 1. The left buttons stand at 2, 19, 36 and 53, so 4, 3, 2, 2 and 0 of them are
    // shown.
    for (int width : {200, 4 * s + 12, 4 * s + 7, 3 * s + 9, 2 * s + 5}) {
        // The first width equals the present one, and without SWP_FRAMECHANGED an unchanged size
        // would not make the window work out its frame again with the new buttons.
        pane->SetWindowPos(NULL, 0, 0, width, 150, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
        dockingtest::Pump();
        const CRect close = pane->FindCaptionButton(CRuzaDockingControlBar::kHitClose)->GetRect();
        ASSERT_EQ(width - s - 2, close.left) << width;
        // The right group's cursor: where a further right button would stand.
        const int rightCursor = close.left - s - 2;
        int x = 2;
        for (int i = 3; i < pane->GetCaptionButtonCount(); ++i) {
            CRuzaCaptionButton* button = pane->GetCaptionButton(i);
            // Hidden buttons still get their place in the row, so the position is checked for all
            // four.
            EXPECT_EQ(x, button->m_ptOrigin.x) << width;
            EXPECT_EQ(x >= rightCursor, button->m_bHidden) << "width " << width << ", button " << i;
            if (!button->m_bHidden) {
                // At width 72 the third button ends at 51 and the close button starts at 55, so
                // the gap of 2 is kept.
                EXPECT_LE(button->GetRect().right + 2, close.left) << "width " << width << ", button " << i;
            }
            x += s + 2;
        }
    }
}

TEST_F(DockingPane, HitTestsAsATable) {
    // The option must be on for the menu button to be shown; otherwise its centre would not be a
    // point on a button.
    CRuzaDockingControlBar::m_bCaptionAreaOption = TRUE;
    MakePane();
    const CRect w = Window();
    const int h = pane->GetCaptionHeight();
    const CPoint close = ButtonCentre(CRuzaDockingControlBar::kHitClose);
    const CPoint menu = ButtonCentre(CRuzaDockingControlBar::kHitMenu);
    struct Case {
        CPoint point;
        BOOL detectCaption;
        int hit;
    };
    // The same caption point is asked twice: it is HTCAPTION with caption detection and HTCLIENT
    // without. The menu button is found even without detection, because the flag concerns the bare
    // caption and not the buttons.
    const Case cases[] = {
        {CPoint(w.left - 1, w.top + 5), TRUE, HTNOWHERE},
        {CPoint(w.left + 10, w.bottom - 5), TRUE, HTCLIENT},
        {CPoint(w.left + 10, w.top + h / 2), TRUE, HTCAPTION},
        {CPoint(w.left + 10, w.top + h / 2), FALSE, HTCLIENT},
        {CPoint(w.left + 10, w.top), TRUE, -2},  // the caption strip starts a pixel down
        {close, TRUE, (int)CRuzaDockingControlBar::kHitClose},
        {menu, FALSE, (int)CRuzaDockingControlBar::kHitMenu},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.hit, pane->HitTest(c.point, c.detectCaption)) << c.point.x - w.left << "," << c.point.y - w.top;
    }
    // Windows sends ordinary client mouse messages for a point that answers HTCLIENT, so the
    // caption takes part in the pane's own mouse handling instead of the system's window dragging.
    EXPECT_EQ(HTCLIENT, (int)pane->SendMessage(WM_NCHITTEST, 0, MAKELPARAM(w.left + 10, w.top + h / 2)))
        << "the non-client hit test answers the caption as client area";
}

// ---------------------------------------------------------------- caption buttons through input

TEST_F(DockingPane, CloseButtonHoverPressAndRelease) {
    MakePane();
    CRuzaCaptionButton* close = pane->FindCaptionButton(CRuzaDockingControlBar::kHitClose);
    const CPoint onClose = ButtonCentre(CRuzaDockingControlBar::kHitClose);
    // A point near the left end of the caption, where no button stands: still on the pane, but off
    // the close button.
    const CPoint onCaption(Window().left + 10, Window().top + pane->GetCaptionHeight() / 2);

    MoveTo(onClose);
    EXPECT_EQ(CRuzaDockingControlBar::kHitClose, pane->GetHotButton());
    EXPECT_TRUE(close->m_bHighlighted);
    EXPECT_EQ(::GetCapture(), pane->GetSafeHwnd()) << "the pane tracks the button";

    Press(onClose);
    EXPECT_EQ(CRuzaDockingControlBar::kHitClose, pane->GetPressedButton());
    EXPECT_TRUE(close->m_bPushed);

    // Released away from the button: nothing happens.
    MoveTo(onCaption);
    EXPECT_FALSE(close->m_bHighlighted) << "a pressed button is not hot while the cursor is away";
    // The release is what decides, not the press: letting go elsewhere clears the pressed state
    // and sends the owner nothing.
    Release(onCaption);
    EXPECT_EQ(0, frame->closeMessages);
    EXPECT_TRUE(pane->IsWindowVisible());
    EXPECT_EQ(0u, pane->GetPressedButton());
    EXPECT_FALSE(close->m_bPushed);

    // Released on it: the owner is asked, then the pane hides.
    MoveTo(onClose);
    // The cursor comes back to the button before the new press, so the button is hot again first,
    // as with a real mouse.
    Press(onClose);
    Release(onClose);
    // The count is 1 for both attempts together. No handler is set, so the frame answers 0 and the
    // pane hides itself and gives up the capture.
    EXPECT_EQ(1, frame->closeMessages);
    EXPECT_FALSE(pane->IsWindowVisible());
    EXPECT_NE(::GetCapture(), pane->GetSafeHwnd());

    MoveTo(onCaption);
    // A hidden pane no longer reacts to the cursor, so no button stays hot.
    EXPECT_EQ(0u, pane->GetHotButton());
}

TEST_F(DockingPane, OwnersCloseHandlerDecides) {
    struct Case {
        const char* name;
        LRESULT answer;
        BOOL destroy;
        BOOL visibleAfter;
    };
    // Answer 0 lets the pane hide itself, and a nonzero answer keeps it open. In the third row the
    // answer is also 0 but the pane is already deleted, so its code must not touch any member
    // after the message returns.
    const Case cases[] = {
        {"not handled", 0, FALSE, FALSE},
        {"handled", 1, FALSE, TRUE},
        {"pane destroyed by the handler", 0, TRUE, FALSE},
    };
    for (const Case& c : cases) {
        MakePane();
        // The handle is kept aside because the pane object may be gone by the time it is checked.
        const HWND hwnd = pane->GetSafeHwnd();
        frame->onClose = [&](CRuzaDockingControlBar* bar) -> LRESULT {
            EXPECT_EQ(bar, pane);
            if (c.destroy) {
                bar->DestroyWindow();
                delete bar;
                // Clearing the fixture's pointer keeps TearDown from deleting the pane again.
                pane = nullptr;
            }
            return c.answer;
        };
        const CPoint onClose = ButtonCentre(CRuzaDockingControlBar::kHitClose);
        // The frame and its counter live through all three cases, so each case compares with the
        // count at its start.
        const int asked = frame->closeMessages;
        // The last case left the cursor where this pane's close button now stands. Going away
        // first makes the next move a real one that sets the button hot.
        MoveTo(CPoint(0, 0));
        MoveTo(onClose);
        Press(onClose);
        Release(onClose);
        // The handler refers to this turn's case by reference, so it is removed before the turn
        // ends.
        frame->onClose = nullptr;
        EXPECT_EQ(asked + 1, frame->closeMessages) << c.name;
        EXPECT_EQ(c.destroy, !::IsWindow(hwnd)) << c.name;
        if (!c.destroy) {
            EXPECT_EQ(c.visibleAfter, pane->IsWindowVisible()) << c.name;
            DropPane();
        }
    }
}

TEST_F(DockingPane, TooltipTextsAndAutoHideAllWithCtrl) {
    MakePane();
    CToolTipCtrl* tip = pane->GetToolTip();
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(3, tip->GetToolCount()) << "one tool per caption button";
    auto textOf = [&](UINT_PTR id) {
        NMTTDISPINFOW info = {};
        info.hdr.hwndFrom = tip->GetSafeHwnd();
        info.hdr.idFrom = id;
        info.hdr.code = TTN_NEEDTEXTW;
        pane->SendMessage(WM_NOTIFY, id, (LPARAM)&info);
        return std::wstring(info.lpszText != NULL ? info.lpszText : L"<none>");
    };
    const std::wstring close = L"Close", pin = L"Auto Hide", all = L"Auto Hide All", position = L"Window Position";
    EXPECT_EQ(close, textOf(1));
    EXPECT_EQ(pin, textOf(2));
    EXPECT_EQ(position, textOf(3));
    // Tool ids start at 1 and follow the buttons, so with three buttons id 4 has no text.
    EXPECT_EQ(std::wstring(L"<none>"), textOf(4));
    TavKeyInput(VK_CONTROL, TRUE);
    dockingtest::Pump();
    // The key is looked at when the text is asked for, so the same tool gives another text while
    // Ctrl is down and the old one after it is let up.
    EXPECT_EQ(all, textOf(2)) << "with Ctrl the pin acts on all panes";
    TavKeyInput(VK_CONTROL, FALSE);
    dockingtest::Pump();
    EXPECT_EQ(pin, textOf(2));

    // The tool rectangles follow the buttons (client coordinates).
    TOOLINFOW info = {};
    // The tooltip control needs the structure's size, and finds the tool by its window and id
    // together.
    info.cbSize = sizeof(info);
    info.hwnd = pane->GetSafeHwnd();
    info.uId = 1;
    ASSERT_TRUE(tip->SendMessage(TTM_GETTOOLINFOW, 0, (LPARAM)&info));
    CRect expected = pane->FindCaptionButton(CRuzaDockingControlBar::kHitClose)->GetRect();
    // Button rectangles count from the window corner, tool rectangles from the client area, which
    // starts below the caption. The tops therefore turn negative: a button at 3 under a caption 22
    // high gives -19.
    expected.OffsetRect(0, -pane->GetCaptionHeight());
    EXPECT_EQ(expected, CRect(info.rect));
}

// ---------------------------------------------------------------- scroll buttons

TEST_F(DockingPane, ScrollButtonsRepeatJumpAndWheel) {
    auto* scroll = MakePane<CPaneTestScrollPane>();
    CRuzaDockingBarScrollButton* up = scroll->GetScrollButton(0);
    CRuzaDockingBarScrollButton* down = scroll->GetScrollButton(1);
    EXPECT_TRUE(up->m_bHidden) << "at the top nothing scrolls up";
    ASSERT_FALSE(down->m_bHidden);
    const int s = CRuzaDockingControlBar::GetScrollButtonSize();
    // The down button is a strip across the full width at the bottom of the window, in window
    // coordinates like the caption buttons.
    EXPECT_EQ(CRect(0, 150 - s, 200, 150), down->m_rect);
    CRect client;
    scroll->GetClientRect(client);
    // Only the shown button takes room from the client area; the hidden up button costs nothing.
    EXPECT_EQ(150 - scroll->GetCaptionHeight() - s, client.Height()) << "the down button is not client area";

    // Pressing repeats on the test clock while the button is held.
    const CPoint onDown = down->m_rect.CenterPoint() + Window().TopLeft();
    MoveTo(onDown);
    Press(onDown);
    EXPECT_TRUE(scroll->codes.empty()) << "the press itself only pushes the button";
    // Each step of one repeat interval yields one scroll, so two steps give two codes and the
    // release adds none. The high byte 1 moves y from 0 to 2, and the low byte 0xFF leaves x
    // alone.
    for (int i = 0; i < 2; ++i) {
        TavAdvanceClock(CRuzaDockingControlBar::kButtonRepeatInterval);
        dockingtest::Pump();
    }
    Release(onDown);
    EXPECT_EQ((std::vector<UINT>{0x01FF, 0x01FF}), scroll->codes);
    EXPECT_EQ(2, scroll->y);
    EXPECT_FALSE(scroll->GetScrollButton(0)->m_bHidden) << "now it can scroll back up";

    // The wheel scrolls by lines; a double click on an arrow jumps to the end.
    scroll->codes.clear();
    // A positive delta means the wheel turned away from the user, which scrolls up, so y goes from
    // 2 to 1. The point is in screen coordinates, 40 pixels above the button and over the content.
    scroll->SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA), MAKELPARAM(onDown.x, onDown.y - 40));
    EXPECT_EQ((std::vector<UINT>{0x00FF}), scroll->codes);
    scroll->codes.clear();
    CRuzaDockingBarScrollButton* again = scroll->GetScrollButton(1);
    CPoint inDown = again->m_rect.CenterPoint() + Window().TopLeft();
    // Unlike the wheel message, a button message carries client coordinates, so the point is
    // converted first. It lies below the client area, since the button is not part of it.
    scroll->ScreenToClient(&inDown);
    scroll->SendMessage(WM_LBUTTONDBLCLK, 0, MAKELPARAM(inDown.x, inDown.y));
    // The high byte 7 jumps to the end, so y goes from 1 straight to 3.
    EXPECT_EQ((std::vector<UINT>{0x07FF}), scroll->codes);
    EXPECT_EQ(3, scroll->y);
}

TEST_F(DockingPane, NoScrollButtonsInASmallPane) {
    const int s = CRuzaDockingControlBar::GetScrollButtonSize();
    // The width is one pixel short of three button sizes. The content could still scroll down, but
    // all four rectangles stay empty.
    auto* scroll = MakePane<CPaneTestScrollPane>(RUZA_BAR_CAN_CLOSE, CSize(3 * s - 1, 200));
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(scroll->GetScrollButton(i)->m_rect.IsRectEmpty()) << i;
    }
}

// ---------------------------------------------------------------- the archive record

TEST_F(DockingPane, RecordRoundTripShortAndInverted) {
    MakePane();
    pane->RecentDockInfo().SetRecentFloatingRect(CRect(300, 310, 500, 460));
    CMemFile file;
    {
        // The archive has its own block because its destructor flushes the buffered bytes into the
        // file; the length is read after that.
        CArchive ar(&file, CArchive::store);
        pane->Serialize(ar);
    }
    const ULONGLONG length = file.GetLength();
    // Base record (alignment, visible), two rectangles, the show flag.
    ASSERT_EQ(8u + 32u + 4u, length);
    std::vector<BYTE> bytes((size_t)length);
    // Storing left the file position at the end, so reading has to go back to the start.
    file.SeekToBegin();
    file.Read(bytes.data(), (UINT)length);
    // The two rectangles start after the 8 byte base record, the floating one first. The docked
    // one is the place given at creation: 20 + 200 = 220 and 30 + 150 = 180.
    const LONG* words = reinterpret_cast<const LONG*>(bytes.data() + 8);
    EXPECT_EQ((std::vector<LONG>{300, 310, 500, 460}), std::vector<LONG>(words, words + 4));
    EXPECT_EQ((std::vector<LONG>{20, 30, 220, 180}), std::vector<LONG>(words + 4, words + 8))
        << "the docked rectangle in the frame's client coordinates";

    // Loads a record into a fresh pane without a window and returns its floating rectangle. The
    // memory file works directly on the vector's buffer, so the vector is declared outside it and
    // outlives it.
    auto load = [&](std::vector<BYTE> data) {
        CMemFile in(data.data(), (UINT)data.size());
        CArchive ar(&in, CArchive::load);
        CRuzaDockingControlBar other;
        other.Serialize(ar);
        return other.GetRecentDockInfo().GetRecentFloatingRect();
    };
    EXPECT_EQ(CRect(300, 310, 500, 460), load(bytes));

    // Inverted rectangles are normalised.
    std::vector<BYTE> inverted = bytes;
    LONG* w = reinterpret_cast<LONG*>(inverted.data() + 8);
    // The swaps turn 300, 310, 500, 460 into 500, 460, 300, 310, with left beyond right and top
    // beyond bottom.
    std::swap(w[0], w[2]);
    std::swap(w[1], w[3]);
    EXPECT_EQ(CRect(300, 310, 500, 460), load(inverted));

    // A record cut inside either rectangle fails whole.
    for (size_t cut : {8u + 10u, 8u + 16u + 3u, 8u + 32u + 2u}) {
        std::vector<BYTE> shortened(bytes.begin(), bytes.begin() + cut);
        BOOL thrown = FALSE;
        try {
            load(shortened);
        } catch (CArchiveException* e) {
            // Only the end-of-file cause counts here. MFC throws a pointer to the exception, so
            // the catcher has to free it with Delete.
            thrown = e->m_cause == CArchiveException::endOfFile;
            e->Delete();
        }
        EXPECT_TRUE(thrown) << "cut at " << cut;
    }
    const std::vector<BYTE> empty;
    BOOL thrown = FALSE;
    try {
        load(empty);
    } catch (CArchiveException* e) {
        thrown = TRUE;
        e->Delete();
    }
    EXPECT_TRUE(thrown) << "an empty record";
}

// ---------------------------------------------------------------- caption menu button

TEST_F(DockingPane, CaptionMenuButtonDismissedAndOwnerDestroyed) {
    auto* tasks = new CRuzaTasksPane;
    // The fixture gets the pane before it is created, so TearDown cleans up even if the ASSERT
    // below ends the test.
    pane = tasks;
    ASSERT_TRUE(tasks->CreateWithRect(_T("Tasks"), frame, CRect(20, 30, 220, 180), TRUE, 0x7302));
    dockingtest::Pump();
    HMENU menu = ::CreatePopupMenu();
    ::AppendMenuW(menu, MF_STRING, 0x501, L"First");
    ::AppendMenuW(menu, MF_STRING, 0x502, L"Second");

    CRuzaCaptionMenuButton button(25);
    // The peer puts in 77 first, so reading 0 afterwards shows that ShowMenu itself wrote it.
    CRuzaDockingTestPeer::SetChosenCommand(button, 77);
    // ShowMenu does not return until the menu closes, so the keys must be sent before the call and
    // wait for the menu to take them.
    TavKeyInput(VK_ESCAPE, TRUE);
    TavKeyInput(VK_ESCAPE, FALSE);
    button.ShowMenu(menu, tasks);
    EXPECT_EQ(0u, button.GetChosenCommand()) << "a dismissed menu stores 0";
    EXPECT_FALSE(button.m_bPushed);
    EXPECT_FALSE(button.IsMenuShown());

    // Down selects the first item and Return picks it, which stores its id 0x501.
    TavKeyInput(VK_DOWN, TRUE);
    TavKeyInput(VK_DOWN, FALSE);
    TavKeyInput(VK_RETURN, TRUE);
    TavKeyInput(VK_RETURN, FALSE);
    button.ShowMenu(menu, tasks);
    EXPECT_EQ(0x501u, button.GetChosenCommand());

    // The owner goes while its menu is open: the button (owned by it in
    // real use) is left alone afterwards.
    auto* owned = new CRuzaCaptionMenuButton(25);
    // The value 55 differs from the 0 that a dismissed menu stores, so any write after the owner
    // went would show.
    CRuzaDockingTestPeer::SetChosenCommand(*owned, 55);
    const HWND hwnd = tasks->GetSafeHwnd();
    UINT_PTR timer = ::SetTimer(NULL, 0, 10, NULL);
    (void)timer;
    ::PostMessage(hwnd, WM_CLOSE, 0, 0);
    // The posted WM_CLOSE waits until the menu's own message loop takes it, so the owner is
    // destroyed inside ShowMenu. Escape is queued behind it to end the menu.
    TavKeyInput(VK_ESCAPE, TRUE);
    TavKeyInput(VK_ESCAPE, FALSE);
    owned->ShowMenu(menu, tasks);
    EXPECT_FALSE(::IsWindow(hwnd));
    // The shown flag was set when the menu opened and is still set, because clearing it would
    // already touch a button that may be gone with its owner.
    EXPECT_TRUE(owned->IsMenuShown()) << "nothing of the button is touched after its owner went";
    EXPECT_EQ(55u, owned->GetChosenCommand());
    // This button was never given to the pane, so the test deletes it.
    delete owned;
    ::KillTimer(NULL, timer);
    ::DestroyMenu(menu);
    // The window is already gone, so this just deletes the pane object.
    DropPane();
}

}  // namespace
