// Tracking popup menus and the menu bar: keyboard, mouse, the order of the
// notifications, submenus, owner-drawn items, and the bar's keyboard entry.
#include "tests/platform/user/input_fixture.h"

#include <deque>
#include <functional>
#include <string>

using namespace itest;

namespace {

enum : UINT { kOpen = 101, kSave = 102, kExit = 103, kZoomIn = 111, kZoomOut = 112, kUndo = 201 };

// Tracking a menu blocks in a loop of its own until the menu closes, so a test cannot act after
// the call that starts it. Input is either queued beforehand with Key or Click, or put into
// steps_, which the idle handler runs one at a time from inside the loop.
class MenuTrackTest : public InputTest {
protected:
    void SetUp() override {
        InputTest::SetUp();
        steps_.clear();
        idle_ = 0;
        // Tests feed keys without naming a window, so the owner must have the focus first; the
        // assertion below stops the set-up if it has not.
        owner_ = Top(100, 100, 400, 300);
        Pump();
        ASSERT_EQ(GetFocus(), owner_);
        // Each time the menu loop waits it runs the next step; with none left
        // it ends the menu, so a failing test never hangs.
        OnMessage() = [this](HWND h, UINT m, WPARAM w, LPARAM l, LRESULT* r) {
            // The wParam tells a waiting menu from other senders of WM_ENTERIDLE, and lParam is
            // the window of the menu that waits, which steps use to measure or question the popup.
            if (m == WM_ENTERIDLE && w == MSGF_MENU) {
                ++idle_;
                lastIdle_ = (HWND)l;
                if (steps_.empty()) {
                    EndMenu();
                } else {
                    // The step is copied and taken off the queue before it runs, so its captures
                    // stay alive during the call and a wait that occurs inside it moves on to the
                    // next step instead of repeating this one.
                    auto step = steps_.front();
                    steps_.pop_front();
                    step();
                    // Wakes the loop for the next step when a step fed nothing.
                    PostMessageW(owner_, WM_NULL, 0, 0);
                }
                return true;
            }
            // Whatever is not menu idling goes to the test's own handler when there is one. A
            // false result leaves the message to its normal handling.
            return extra_ && extra_(h, m, w, l, r);
        };
    }
    void TearDown() override {
        // Dropped first because the tests' handlers capture locals by reference, and those are
        // gone by now, while closing the windows still sends messages.
        extra_ = nullptr;
        // A tracked popup belongs to no window, so nothing else would destroy it. Its submenus go
        // with it.
        if (popup_) DestroyMenu(popup_);
        InputTest::TearDown();
    }
    // Open, Save (grayed), separator, View > (Zoom in, Zoom out), Exit.
    HMENU Popup() {
        // The positions the tests count on are Open 0, Save 1, separator 2, View 3 and Exit 4. The
        // handle is kept for TearDown, so a second call in one test would lose the first menu.
        popup_ = CreatePopupMenu();
        HMENU view = CreatePopupMenu();
        AppendMenuW(view, MF_STRING, kZoomIn, L"Zoom &in");
        AppendMenuW(view, MF_STRING | MF_CHECKED, kZoomOut, L"Zoom &out");
        AppendMenuW(popup_, MF_STRING, kOpen, L"&Open\tCtrl+O");
        AppendMenuW(popup_, MF_STRING | MF_GRAYED, kSave, L"&Save");
        AppendMenuW(popup_, MF_SEPARATOR, 0, nullptr);
        AppendMenuW(popup_, MF_POPUP, (UINT_PTR)view, L"&View");
        AppendMenuW(popup_, MF_STRING, kExit, L"E&xit");
        return popup_;
    }
    // Sends a full press and release. Called before tracking starts, it leaves both waiting in the
    // input until the menu loop reads them.
    static void Key(WORD vk) {
        TavKeyInput(vk, TRUE);
        TavKeyInput(vk, FALSE);
    }
    static POINT Centre(const RECT& r) { return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }
    // Commands that reached the owner (after the queue is pumped).
    std::vector<UINT> Commands() {
        // WM_COMMAND is posted and not sent, so it reaches the log only after pumping. For the bar
        // tests this pump is also where the whole menu loop runs.
        Pump();
        std::vector<UINT> out;
        for (const Rec& r : Got(owner_, WM_COMMAND)) out.push_back(LOWORD(r.wParam));
        return out;
    }
    // Walks the top-level windows of the menu class, each search starting after the last one
    // found. Hidden ones are not counted, so the number is that of menus on the screen: 1 for a
    // popup, 2 with its submenu open.
    int Popups() {
        int n = 0;
        for (HWND h = FindWindowExW(nullptr, nullptr, L"#32768", nullptr); h; h = FindWindowExW(nullptr, h, L"#32768", nullptr))
            if (IsWindowVisible(h)) ++n;
        return n;
    }

    HWND owner_ = nullptr;
    HMENU popup_ = nullptr;
    // Steps still to run. A test can check that this is empty afterwards to show that the menu
    // stayed open long enough for all of them.
    std::deque<std::function<void()>> steps_;
    int idle_ = 0;
    HWND lastIdle_ = nullptr;
    // Returns true when it has handled the message, with the result stored through the last
    // argument.
    Handler extra_;
};

TEST_F(MenuTrackTest, KeyboardChoosesAndSkipsSeparators) {
    HMENU m = Popup();
    struct Case {
        std::vector<WORD> keys;
        std::vector<UINT> commands;
    };
    // In the second row Down selects Open, then the grayed Save, where Enter is ignored; the next
    // Down skips the separator to View, and one more reaches Exit. In the fourth, End selects
    // Exit, Up goes to View, Right opens it on Zoom in and Down moves to Zoom out. In 'V', 'O' the
    // open submenu takes the O, so it means Zoom out and not Open.
    const Case cases[] = {
        {{VK_DOWN, VK_RETURN}, {kOpen}},
        // Down over the grayed item (Enter there does nothing) and the separator.
        {{VK_DOWN, VK_DOWN, VK_RETURN, VK_DOWN, VK_DOWN, VK_RETURN}, {kExit}},
        {{VK_UP, VK_RETURN}, {kExit}},                      // wraps to the last item
        {{VK_END, VK_UP, VK_RIGHT, VK_DOWN, VK_RETURN}, {kZoomOut}},
        {{VK_DOWN, VK_ESCAPE}, {}},
        {{VK_END, VK_UP, VK_RIGHT, VK_ESCAPE, VK_DOWN, VK_RETURN}, {kExit}},  // Esc closes only the submenu
        {{'X'}, {kExit}},                                  // mnemonic
        {{'V', 'O'}, {kZoomOut}},
    };
    for (const Case& c : cases) {
        Log().clear();
        // The keys are queued before tracking starts. When the loop has used them up and still
        // waits, the empty steps_ makes the idle handler end the menu, so a wrong row fails
        // instead of hanging.
        for (WORD k : c.keys) Key(k);
        // TRUE is expected for the Esc row as well: without TPM_RETURNCMD the result says that the
        // menu was tracked, not that something was chosen.
        EXPECT_TRUE(TrackPopupMenu(m, 0, 150, 150, 0, owner_, nullptr));
        EXPECT_EQ(Commands(), c.commands) << c.keys.size() << " keys, first " << c.keys[0];
        EXPECT_EQ(Popups(), 0);
    }
    // TPM_RETURNCMD answers the command and posts nothing.
    Log().clear();
    Key(VK_DOWN);
    Key(VK_RETURN);
    EXPECT_EQ(TrackPopupMenu(m, TPM_RETURNCMD, 150, 150, 0, owner_, nullptr), (BOOL)kOpen);
    EXPECT_TRUE(Commands().empty());
    Key(VK_ESCAPE);
    // With TPM_RETURNCMD a cancelled menu answers 0, which is why 0 is of no use as a command id
    // here.
    EXPECT_EQ(TrackPopupMenu(m, TPM_RETURNCMD, 150, 150, 0, owner_, nullptr), 0);
}

TEST_F(MenuTrackTest, NotificationsComeInOrder) {
    HMENU m = Popup();
    HMENU view = GetSubMenu(m, 3);
    // V opens the submenu with its first item selected, so Enter chooses Zoom in. Both popups
    // therefore open and close in one run.
    Key('V');
    Key(VK_RETURN);
    ASSERT_TRUE(TrackPopupMenu(m, 0, 150, 150, 0, owner_, nullptr));
    Pump();
    const UINT kinds[] = {WM_ENTERMENULOOP, WM_INITMENU,        WM_INITMENUPOPUP, WM_MENUSELECT,
                          WM_UNINITMENUPOPUP, WM_EXITMENULOOP, WM_COMMAND};
    std::vector<Rec> seen;
    for (const Rec& r : Got(owner_))
        if (std::find(std::begin(kinds), std::end(kinds), r.msg) != std::end(kinds)) seen.push_back(r);
    std::vector<UINT> order;
    for (const Rec& r : seen) order.push_back(r.msg);
    // WM_INITMENU is among the kinds looked for but not in this list, so the test also holds that
    // a menu started by TrackPopupMenu sends none. The bar's test expects it.
    EXPECT_EQ(order, (std::vector<UINT>{WM_ENTERMENULOOP, WM_INITMENUPOPUP, WM_MENUSELECT, WM_INITMENUPOPUP,
                                        WM_MENUSELECT, WM_UNINITMENUPOPUP, WM_UNINITMENUPOPUP, WM_MENUSELECT,
                                        WM_EXITMENULOOP, WM_COMMAND}));
    // Stops here on a wrong count, since the checks below index up to 9.
    ASSERT_EQ(seen.size(), 10u);
    EXPECT_EQ(seen[0].wParam, (WPARAM)TRUE);  // from TrackPopupMenu
    EXPECT_EQ((HMENU)seen[1].wParam, m);
    EXPECT_EQ(seen[1].lParam, MAKELPARAM(0, 0));
    // The popup item: its position, MF_POPUP and MF_HILITE.
    EXPECT_EQ(LOWORD(seen[2].wParam), 3);
    EXPECT_EQ(HIWORD(seen[2].wParam) & (MF_POPUP | MF_HILITE), (UINT)(MF_POPUP | MF_HILITE));
    EXPECT_EQ((HMENU)seen[2].lParam, m);
    EXPECT_EQ((HMENU)seen[3].wParam, view);
    // The low word is the position of View in its parent, 3; a high word of 0 says it is not the
    // window menu.
    EXPECT_EQ(seen[3].lParam, MAKELPARAM(3, 0));
    // A command item: its id; checked.
    EXPECT_EQ(LOWORD(seen[4].wParam), kZoomIn);
    EXPECT_EQ((HMENU)seen[4].lParam, view);
    EXPECT_EQ((HMENU)seen[5].wParam, view);  // innermost first
    EXPECT_EQ((HMENU)seen[6].wParam, m);
    // The closing WM_MENUSELECT names no item: 0xFFFF in the flags and a null menu tell the owner
    // to clear what it shows for the selection.
    EXPECT_EQ(seen[7].wParam, MAKEWPARAM(0, 0xFFFF));
    EXPECT_EQ(seen[7].lParam, 0);
    EXPECT_EQ(seen[9].wParam, MAKEWPARAM(kZoomIn, 0));
    EXPECT_EQ(seen[9].lParam, 0);
    // Nothing is highlighted once the menu is gone.
    EXPECT_EQ(GetMenuState(m, 3, MF_BYPOSITION) & MF_HILITE, 0u);

    // TPM_NONOTIFY: not one notification, but the command still comes.
    Log().clear();
    // TPM_NONOTIFY silences WM_ENTERIDLE too, so neither a step nor the fallback that ends the
    // menu can run. The keys queued here must close it by themselves.
    Key(VK_DOWN);
    Key(VK_RETURN);
    ASSERT_TRUE(TrackPopupMenu(m, TPM_NONOTIFY, 150, 150, 0, owner_, nullptr));
    Pump();
    EXPECT_EQ(Seq({WM_ENTERMENULOOP, WM_INITMENUPOPUP, WM_MENUSELECT, WM_EXITMENULOOP, WM_ENTERIDLE, WM_COMMAND}, owner_),
              (std::vector<UINT>{WM_COMMAND}));
}

TEST_F(MenuTrackTest, MouseHoversOpensAndChooses) {
    HMENU m = Popup();
    HMENU view = GetSubMenu(m, 3);
    // The steps write to these by reference. They are still in scope then, because all steps run
    // inside the TrackPopupMenu call.
    RECT open{}, viewRc{}, exitRc{}, zoomOut{};
    COLORREF hover = 0;
    UINT hoverState = 0, viewState = 0;
    int popupsBefore = -1, popupsAfter = -1, popupsCrossing = -1;
    UINT delay = 0;
    SystemParametersInfoW(SPI_GETMENUSHOWDELAY, 0, &delay, 0);
    // With a delay of 0 the submenu would open at once, and the count taken before the clock moves
    // would be 2 instead of 1.
    ASSERT_GT(delay, 0u);
    // Each step causes something and the next one reads the effect, since the loop has to process
    // the input in between. That is why a move and the check of its highlight are never in the
    // same step.
    steps_ = {
        [&] {
            // The item has a rectangle on the screen only while the popup is shown, so it is
            // measured from inside the loop.
            ASSERT_TRUE(GetMenuItemRect(owner_, m, 0, &open));
            Move(Centre(open));
        },
        [&] {
            // Sampled near the corner, away from the text, so that the background colour is read.
            hover = TavGetScreenPixel(open.left + 2, open.top + 2);
            hoverState = GetMenuState(m, 0, MF_BYPOSITION);
            ASSERT_TRUE(GetMenuItemRect(owner_, m, 3, &viewRc));
            Move(Centre(viewRc));
        },
        // The submenu opens once the show delay has passed.
        [&] {
            popupsBefore = Popups();
            // Moves the test clock by the show delay, so the submenu opens without any real
            // waiting.
            TavAdvanceClock(delay);
        },
        [&] {
            popupsAfter = Popups();
            ASSERT_TRUE(GetMenuItemRect(owner_, view, 1, &zoomOut));
            ASSERT_TRUE(GetMenuItemRect(owner_, m, 4, &exitRc));
            // On the way into the submenu the pointer crosses Exit.
            Move(Centre(exitRc));
        },
        [&] { Move(Centre(zoomOut)); },
        [&] {
            // By now the pointer has crossed Exit and rests in the submenu. Letting the delay pass
            // again shows that the crossing neither closed the submenu nor took the highlight from
            // View.
            TavAdvanceClock(delay);
            popupsCrossing = Popups();
            viewState = GetMenuState(m, 3, MF_BYPOSITION);
        },
        [&] { Click(Centre(zoomOut)); },
    };
    ASSERT_TRUE(TrackPopupMenu(m, 0, 150, 150, 0, owner_, nullptr));
    EXPECT_EQ(hover, GetSysColor(COLOR_MENUHILIGHT));
    EXPECT_NE(hoverState & MF_HILITE, 0u);
    EXPECT_EQ(popupsBefore, 1);
    EXPECT_EQ(popupsAfter, 2);
    EXPECT_EQ(popupsCrossing, 2);
    EXPECT_NE(viewState & MF_HILITE, 0u);
    // The submenu cascades to the right of its item.
    EXPECT_GE(zoomOut.left, viewRc.right - 4);
    EXPECT_EQ(Commands(), (std::vector<UINT>{kZoomOut}));
    EXPECT_EQ(GetCapture(), nullptr);

    // Without a show delay the submenu opens at once.
    SystemParametersInfoW(SPI_SETMENUSHOWDELAY, 0, nullptr, 0);
    // The rectangle measured in the first run still fits, because the same menu opens at the same
    // point. The clock is not moved, so a second popup can only come from the zero delay.
    steps_ = {
        [&] { Move(Centre(viewRc)); },
        [&] { popupsBefore = Popups(); },
    };
    TrackPopupMenu(m, 0, 150, 150, 0, owner_, nullptr);
    SystemParametersInfoW(SPI_SETMENUSHOWDELAY, delay, nullptr, 0);
    EXPECT_EQ(popupsBefore, 2);

    // A click on a grayed item or a separator does nothing; a click outside
    // cancels.
    Log().clear();
    RECT save{}, sep{};
    steps_ = {
        [&] {
            GetMenuItemRect(owner_, m, 1, &save);
            GetMenuItemRect(owner_, m, 2, &sep);
            Click(Centre(save));
        },
        [&] { Click(Centre(sep)); },
        [&] { Click(POINT{5, 5}); },
    };
    ASSERT_TRUE(TrackPopupMenu(m, 0, 150, 150, 0, owner_, nullptr));
    // Shows that the first two clicks left the menu open: had one closed it, the steps after it
    // would still be queued.
    EXPECT_TRUE(steps_.empty());
    EXPECT_TRUE(Commands().empty());
    EXPECT_EQ(Popups(), 0);

    // The right button chooses only with TPM_RIGHTBUTTON.
    for (UINT flags : {0u, (UINT)TPM_RIGHTBUTTON}) {
        steps_ = {
            [&] {
                GetMenuItemRect(owner_, m, 4, &open);
                TavMouseInput(MOUSEEVENTF_MOVE | MOUSEEVENTF_RIGHTDOWN, Centre(open).x, Centre(open).y);
                TavMouseInput(MOUSEEVENTF_RIGHTUP, Centre(open).x, Centre(open).y);
            },
        };
        // Without the flag the right click is ignored, the menu goes on waiting, and with no steps
        // left it is ended, which gives 0.
        EXPECT_EQ(TrackPopupMenu(m, flags | TPM_RETURNCMD, 150, 150, 0, owner_, nullptr),
                  flags ? (BOOL)kExit : 0) << flags;
    }
}

TEST_F(MenuTrackTest, AlignmentAndScreenEdges) {
    HMENU m = Popup();
    struct Case {
        UINT flags;
        int x, y;
        // Say which edge is compared: with both true, r.right must equal x and r.bottom must equal
        // y, otherwise left and top.
        bool right, bottom;  // the popup's right/bottom edge at x/y
    };
    int scx = GetSystemMetrics(SM_CXSCREEN), scy = GetSystemMetrics(SM_CYSCREEN);
    const Case cases[] = {
        {TPM_LEFTALIGN | TPM_TOPALIGN, 200, 150, false, false},
        {TPM_RIGHTALIGN | TPM_BOTTOMALIGN, 300, 280, true, true},
        {0, scx - 2, scy - 2, true, true},  // flipped to stay on the screen
    };
    for (const Case& c : cases) {
        RECT r{};
        // The handler stores lastIdle_ before it runs a step, so here it is the window of the
        // popup being tracked.
        steps_ = {[&] { GetWindowRect(lastIdle_, &r); }};
        TrackPopupMenu(m, c.flags, c.x, c.y, 0, owner_, nullptr);
        EXPECT_EQ(c.right ? r.right : r.left, c.x) << c.flags;
        EXPECT_EQ(c.bottom ? r.bottom : r.top, c.y) << c.flags;
    }
    // TPM_CENTERALIGN and an excluded rectangle kept free.
    RECT r{};
    steps_ = {[&] { GetWindowRect(lastIdle_, &r); }};
    TrackPopupMenu(m, TPM_CENTERALIGN, 300, 150, 0, owner_, nullptr);
    EXPECT_EQ((r.left + r.right) / 2, 300);
    // The requested x of 260 lies inside the excluded 250 to 320, so the popup cannot start there
    // and has to move right to 320 or beyond.
    TPMPARAMS tpm{sizeof(tpm), RECT{250, 100, 320, 200}};
    steps_ = {[&] { GetWindowRect(lastIdle_, &r); }};
    TrackPopupMenuEx(m, TPM_LEFTALIGN, 260, 150, owner_, &tpm);
    EXPECT_GE(r.left, 320);
    // The popup window is a "#32768" that answers MN_GETHMENU.
    HMENU answered = nullptr;
    steps_ = {[&] { answered = (HMENU)SendMessageW(lastIdle_, MN_GETHMENU, 0, 0); }};
    TrackPopupMenu(m, 0, 150, 150, 0, owner_, nullptr);
    EXPECT_EQ(answered, m);
}

TEST_F(MenuTrackTest, OwnerDrawnItemsAreMeasuredAndDrawn) {
    HMENU m = CreatePopupMenu();
    // Handed to the fixture so that TearDown destroys it, also when a check ends the test early.
    popup_ = m;
    AppendMenuW(m, MF_OWNERDRAW, 501, (LPCWSTR)(ULONG_PTR)0x1234);
    AppendMenuW(m, MF_STRING, 502, L"Plain");
    // Holds copies, because the structure behind lParam lasts no longer than its message. The
    // device context in a copy must not be used afterwards.
    std::vector<DRAWITEMSTRUCT> draws;
    int measures = 0;
    extra_ = [&](HWND, UINT msg, WPARAM, LPARAM l, LRESULT* r) {
        if (msg == WM_MEASUREITEM) {
            auto* mis = (MEASUREITEMSTRUCT*)l;
            EXPECT_EQ(mis->CtlType, (UINT)ODT_MENU);
            EXPECT_EQ(mis->itemID, 501u);
            EXPECT_EQ(mis->itemData, (ULONG_PTR)0x1234);
            mis->itemWidth = 80;
            mis->itemHeight = 31;
            ++measures;
            *r = TRUE;
            return true;
        }
        if (msg == WM_DRAWITEM) {
            auto* dis = (DRAWITEMSTRUCT*)l;
            draws.push_back(*dis);
            // Fills the whole item with one colour, so any pixel inside it proves that the owner's
            // drawing reached the screen.
            HBRUSH b = CreateSolidBrush(RGB(0, 200, 0));
            FillRect(dis->hDC, &dis->rcItem, b);
            DeleteObject(b);
            *r = TRUE;
            return true;
        }
        return false;
    };
    RECT rc{};
    COLORREF drawn = 0;
    steps_ = {
        [&] {
            // The item has been drawn unselected by the time the menu first waits. The Down sent
            // at the end of this step then causes the selected drawing that the last check looks
            // for.
            GetMenuItemRect(owner_, m, 0, &rc);
            drawn = TavGetScreenPixel(Centre(rc).x, Centre(rc).y);
            Key(VK_DOWN);
        },
        [&] { Key(VK_RETURN); },
    };
    EXPECT_EQ(TrackPopupMenu(m, TPM_RETURNCMD, 150, 150, 0, owner_, nullptr), 501);
    // One measurement has to serve the whole run; redrawing for the selection must not ask again.
    EXPECT_EQ(measures, 1);
    EXPECT_EQ(rc.bottom - rc.top, 31);
    // The height must be exact, but the width is a lower bound, as the other item and the margins
    // may widen the popup.
    EXPECT_GE(rc.right - rc.left, 80);
    EXPECT_EQ(drawn, RGB(0, 200, 0));
    ASSERT_GE(draws.size(), 2u);
    EXPECT_EQ(draws[0].CtlType, (UINT)ODT_MENU);
    EXPECT_EQ((HMENU)draws[0].hwndItem, m);
    EXPECT_EQ(draws[0].itemData, (ULONG_PTR)0x1234);
    EXPECT_EQ(draws[0].itemState & ODS_SELECTED, 0u);
    EXPECT_NE(draws.back().itemState & ODS_SELECTED, 0u);
}

TEST_F(MenuTrackTest, UnknownMnemonicAsksTheOwner) {
    HMENU m = Popup();
    std::vector<WPARAM> asked;
    extra_ = [&](HWND, UINT msg, WPARAM w, LPARAM l, LRESULT* r) {
        if (msg != WM_MENUCHAR) return false;
        // The answer given below names position 4 with MNC_EXECUTE, so the loop chooses Exit as if
        // its own letter had been pressed.
        asked.push_back(w);
        EXPECT_EQ((HMENU)l, m);
        *r = MAKELRESULT(4, MNC_EXECUTE);
        return true;
    };
    Key('Q');
    EXPECT_EQ(TrackPopupMenu(m, TPM_RETURNCMD, 150, 150, 0, owner_, nullptr), (BOOL)kExit);
    ASSERT_EQ(asked.size(), 1u);
    // The character arrives in lower case because Shift is not down, and MF_POPUP in the high word
    // says that a popup was open, not the system menu.
    EXPECT_EQ(LOWORD(asked[0]), L'q');
    EXPECT_EQ(HIWORD(asked[0]), MF_POPUP);
    // A second tracking while one runs is refused.
    BOOL nested = TRUE;
    steps_ = {[&] { nested = TrackPopupMenu(m, 0, 10, 10, 0, owner_, nullptr); }};
    TrackPopupMenu(m, 0, 150, 150, 0, owner_, nullptr);
    EXPECT_FALSE(nested);
    EXPECT_FALSE(TrackPopupMenu((HMENU)(ULONG_PTR)0x77, 0, 0, 0, 0, owner_, nullptr));
}

TEST_F(MenuTrackTest, AltLetterWithoutABarAsksTheOwner) {
    std::vector<Rec> asked;
    extra_ = [&](HWND h, UINT msg, WPARAM w, LPARAM l, LRESULT* r) {
        if (msg != WM_MENUCHAR) return false;
        asked.push_back(Rec{h, msg, w, l});
        *r = MAKELRESULT(0, MNC_CLOSE);
        return true;
    };
    // Alt stays down while Q is pressed, which makes it a menu letter and not plain input.
    TavKeyInput(VK_MENU, TRUE);
    Key('Q');
    TavKeyInput(VK_MENU, FALSE);
    // No tracking call reads the keys in this test, so they have to be pumped.
    Pump();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].hwnd, owner_);
    // With no bar to search, the question is asked on behalf of the system menu: MF_SYSMENU in the
    // high word and that menu in lParam. MNC_CLOSE then ends the matter before a menu loop is
    // entered.
    EXPECT_EQ(asked[0].wParam, MAKEWPARAM(L'q', MF_SYSMENU));
    EXPECT_EQ((HMENU)asked[0].lParam, GetSystemMenu(owner_, FALSE));
    EXPECT_EQ(Got(owner_, WM_ENTERMENULOOP).size(), 0u);
}

TEST_F(MenuTrackTest, OwnerGoneOrCaptureTakenEndsTheMenu) {
    HMENU m = Popup();
    // Another window takes the mouse: the menu ends without a command.
    HWND other = Top(10, 10, 50, 50);
    Pump();
    // The second window may have taken the focus when it was created, and the Down below has to
    // reach the owner's menu.
    SetFocus(owner_);
    Key(VK_DOWN);
    // Open is already selected when the capture moves away, so the 0 expected from the call shows
    // that losing the mouse cancels and does not choose.
    steps_ = {[&] { PostMessageW(other, WM_NULL, 0, 0); SetCapture(other); }};
    EXPECT_EQ(TrackPopupMenu(m, TPM_RETURNCMD, 150, 150, 0, owner_, nullptr), 0);
    EXPECT_EQ(Popups(), 0);
    ReleaseCapture();
    // The owner destroyed from inside the loop.
    steps_ = {[&] { DestroyWindow(owner_); }};
    EXPECT_TRUE(TrackPopupMenu(m, 0, 150, 150, 0, owner_, nullptr));
    EXPECT_FALSE(IsWindow(owner_));
    EXPECT_EQ(Popups(), 0);
    // The popup was never attached to the owner as its bar, so it outlives the window and is left
    // for TearDown.
    EXPECT_TRUE(IsMenu(m));
}

// ---------------------------------------------------------------- the bar
class MenuBarTrackTest : public MenuTrackTest {
protected:
    void SetUp() override {
        MenuTrackTest::SetUp();
        bar_ = CreateMenu();
        HMENU file = CreatePopupMenu();
        AppendMenuW(file, MF_STRING, kOpen, L"&Open");
        AppendMenuW(file, MF_STRING, kExit, L"E&xit");
        HMENU edit = CreatePopupMenu();
        AppendMenuW(edit, MF_STRING, kUndo, L"&Undo");
        AppendMenuW(bar_, MF_POPUP, (UINT_PTR)file, L"&File");
        AppendMenuW(bar_, MF_POPUP, (UINT_PTR)edit, L"&Edit");
        // From here the window owns the bar and its popups, so this fixture needs no TearDown to
        // destroy them.
        SetMenu(owner_, bar_);
        Pump();
        // Drops what the set-up caused, so a test finds only the messages of its own input.
        Log().clear();
    }
    HMENU bar_ = nullptr;
};

TEST_F(MenuBarTrackTest, AltLetterOpensTheItemAndEndsInACommand) {
    struct Case {
        std::vector<WORD> keys;  // after Alt+letter or Alt alone
        WORD letter;             // 0: Alt pressed alone
        std::vector<UINT> commands;
    };
    // Alt with a letter opens that popup with its first item selected, so F, Down, Enter gives
    // Exit. Alt alone selects File without opening it: Right moves to Edit, Down opens it on Undo,
    // and Enter chooses.
    const Case cases[] = {
        {{VK_DOWN, VK_RETURN}, 'F', {kExit}},     // Alt+F selects Open; Down to Exit
        {{VK_RIGHT, VK_RETURN}, 'F', {kUndo}},    // Right moves along the bar
        {{VK_RETURN}, 'E', {kUndo}},
        {{'X'}, 'F', {kExit}},
        {{VK_ESCAPE}, 'F', {}},
        {{VK_RIGHT, VK_DOWN, VK_RETURN}, 0, {kUndo}},  // Alt alone, then to Edit, open, choose
        {{VK_ESCAPE}, 0, {}},
    };
    for (const Case& c : cases) {
        Log().clear();
        TavKeyInput(VK_MENU, TRUE);
        if (c.letter) Key(c.letter);
        TavKeyInput(VK_MENU, FALSE);
        for (WORD k : c.keys) Key(k);
        // The menu loop runs inside the pumping done by Commands(), so all keys of a row must be
        // queued before this line.
        EXPECT_EQ(Commands(), c.commands) << (char)(c.letter ? c.letter : '0') << " then " << c.keys[0];
        EXPECT_EQ(Popups(), 0);
        EXPECT_EQ(GetMenuState(bar_, 0, MF_BYPOSITION) & MF_HILITE, 0u);
        EXPECT_EQ(GetMenuState(bar_, 1, MF_BYPOSITION) & MF_HILITE, 0u);
    }
    // A right-to-left window's bar runs from its right end: from File,
    // Left goes on to Edit and Right back round to the last item.
    const UINT kHelp = 301;
    AppendMenuW(bar_, MF_STRING, kHelp, L"&Help");
    SetWindowLongW(owner_, GWL_EXSTYLE, GetWindowLongW(owner_, GWL_EXSTYLE) | WS_EX_LAYOUTRTL);
    // Left goes from File to Edit, whose popup opens on Undo. Right wraps round to Help, which has
    // no popup, so Enter chooses Help itself.
    for (WORD step : {VK_LEFT, VK_RIGHT}) {
        Log().clear();
        TavKeyInput(VK_MENU, TRUE);
        Key('F');
        TavKeyInput(VK_MENU, FALSE);
        Key(step);
        Key(VK_RETURN);
        EXPECT_EQ(Commands(), (std::vector<UINT>{step == VK_LEFT ? kUndo : kHelp})) << step;
    }
    // The style and the extra item are taken back so that the checks below see a left-to-right bar
    // of File and Edit again.
    SetWindowLongW(owner_, GWL_EXSTYLE, GetWindowLongW(owner_, GWL_EXSTYLE) & ~WS_EX_LAYOUTRTL);
    DeleteMenu(bar_, 2, MF_BYPOSITION);

    // F10 selects the bar as Alt does.
    Log().clear();
    Key(VK_F10);
    Key(VK_DOWN);
    Key(VK_RETURN);
    EXPECT_EQ(Commands(), (std::vector<UINT>{kOpen}));

    // The bar's notifications: WM_INITMENU with the bar, popups with theirs.
    Log().clear();
    TavKeyInput(VK_MENU, TRUE);
    Key('F');
    TavKeyInput(VK_MENU, FALSE);
    // Should Esc close the popup but leave the bar selected, the idle handler ends the menu
    // because no steps are queued, so WM_EXITMENULOOP comes in either case.
    Key(VK_ESCAPE);
    Pump();
    EXPECT_EQ(Seq({WM_ENTERMENULOOP, WM_INITMENU, WM_INITMENUPOPUP, WM_UNINITMENUPOPUP, WM_EXITMENULOOP}, owner_),
              (std::vector<UINT>{WM_ENTERMENULOOP, WM_INITMENU, WM_INITMENUPOPUP, WM_UNINITMENUPOPUP, WM_EXITMENULOOP}));
    ASSERT_FALSE(Got(owner_, WM_INITMENU).empty());
    EXPECT_EQ((HMENU)Got(owner_, WM_INITMENU)[0].wParam, bar_);
    // FALSE marks a loop entered from the bar; a menu started by TrackPopupMenu reports TRUE.
    EXPECT_EQ(Got(owner_, WM_ENTERMENULOOP)[0].wParam, (WPARAM)FALSE);
}

TEST_F(MenuBarTrackTest, ClickOnTheBarOpensAndMovingSwitches) {
    RECT file{}, edit{}, undo{};
    int popupsOnFile = 0;
    HMENU editMenu = GetSubMenu(bar_, 1);
    ASSERT_TRUE(GetMenuItemRect(owner_, bar_, 0, &file));
    ASSERT_TRUE(GetMenuItemRect(owner_, bar_, 1, &edit));
    // Queued before the click, because the steps run while Commands() pumps. The values they store
    // can be checked only after that call.
    steps_ = {
        [&] {
            popupsOnFile = Popups();
            // Moving is enough: with File open, pointing at Edit must close one popup and open the
            // other, so that the next step finds Undo on the screen.
            Move(Centre(edit));
        },
        [&] {
            ASSERT_TRUE(GetMenuItemRect(owner_, editMenu, 0, &undo));
            Click(Centre(undo));
        },
    };
    Click(Centre(file));
    EXPECT_EQ(Commands(), (std::vector<UINT>{kUndo}));
    EXPECT_EQ(popupsOnFile, 1);
    // The popup hangs below its bar item, with one pixel of overlap allowed.
    EXPECT_GE(undo.top, edit.bottom - 1);
    EXPECT_NEAR(undo.left, edit.left, 4);

    // A second click on the open item closes the menu.
    Log().clear();
    steps_ = {[&] { Click(Centre(file)); }};
    Click(Centre(file));
    EXPECT_TRUE(Commands().empty());
    // An empty queue shows that the first click did open the menu, as the second click is sent
    // from inside the loop.
    EXPECT_TRUE(steps_.empty());
    EXPECT_EQ(Popups(), 0);
}

TEST_F(MenuBarTrackTest, SystemMenuFromAltSpace) {
    HMENU sys = GetSystemMenu(owner_, FALSE);
    std::vector<Rec> inits;
    // Only records and returns false, so each message still gets its normal handling, including
    // the graying of items as the menu opens.
    extra_ = [&](HWND h, UINT msg, WPARAM w, LPARAM l, LRESULT*) {
        if (msg == WM_INITMENUPOPUP) inits.push_back(Rec{h, msg, w, l});
        return false;
    };
    TavKeyInput(VK_MENU, TRUE);
    Key(VK_SPACE);
    TavKeyInput(VK_MENU, FALSE);
    Key('N');  // Mi&nimize
    Pump();
    ASSERT_EQ(inits.size(), 1u);
    EXPECT_EQ((HMENU)inits[0].wParam, sys);
    // A high word of 1 marks the popup as the window menu.
    EXPECT_EQ(HIWORD(inits[0].lParam), 1);
    auto syscmds = Got(owner_, WM_SYSCOMMAND);
    ASSERT_FALSE(syscmds.empty());
    // The low four bits of a system command are used by the system itself, so they are masked off
    // before comparing.
    EXPECT_EQ(syscmds.back().wParam & 0xFFF0, (WPARAM)SC_MINIMIZE);
    EXPECT_TRUE(IsIconic(owner_));
    // Items follow the window's state as it was shown: Restore grayed.
    EXPECT_NE(GetMenuState(sys, SC_RESTORE, MF_BYCOMMAND) & MF_GRAYED, 0u);
    EXPECT_EQ(GetMenuState(sys, SC_MINIMIZE, MF_BYCOMMAND) & MF_GRAYED, 0u);
    ShowWindow(owner_, SW_RESTORE);
}

TEST_F(MenuBarTrackTest, ClickOnTheCaptionIconOpensTheSystemMenu) {
    RECT wr;
    GetWindowRect(owner_, &wr);
    // A few pixels inside the frame, where the caption icon is expected. The hit test below
    // confirms the point before it is clicked, so a change of metrics fails there and not later in
    // the menu.
    POINT icon{wr.left + GetSystemMetrics(SM_CXFRAME) + 6, wr.top + GetSystemMetrics(SM_CYFRAME) + 8};
    ASSERT_EQ(SendMessageW(owner_, WM_NCHITTEST, 0, MAKELPARAM(icon.x, icon.y)), HTSYSMENU);
    HMENU sys = GetSystemMenu(owner_, FALSE);
    RECT close{};
    steps_ = {[&] {
        // Position 6 is Close, after five commands and a separator. Choosing it destroys the
        // window, and sys goes with it.
        ASSERT_TRUE(GetMenuItemRect(owner_, sys, 6, &close));
        Click(Centre(close));
    }};
    Click(icon);
    Pump();
    EXPECT_GT(close.top, icon.y);
    EXPECT_FALSE(IsWindow(owner_));  // SC_CLOSE went through DefWindowProc
}

}  // namespace
