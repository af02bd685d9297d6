// Focus, activation, keyboard messages, key state, translation and hooks.
#include "input_fixture.h"

#include <atomic>
#include <thread>
#include <utility>
#include <vector>

using namespace itest;

namespace {

// Checks focus, activation, key state, character translation and hooks by feeding input through
// the Tav calls and looking at what arrives. The usual path is to set the focus or the active
// window, clear the log, feed input, run Pump and compare the logged messages or the queried
// state. Where Pump stands matters: the asynchronous key state changes with the feed, the thread's
// own key state only as its messages are read. Hook procedures get no context argument, so they
// share handles and logs at file level with their tests, which clear those logs first and unhook
// before they end.
class KeyboardTest : public InputTest {};

TEST_F(KeyboardTest, FocusChangeSendsKillThenSetWithTheOtherWindow) {
    HWND top = Top(100, 100, 400, 300);
    HWND c1 = Child(top, 10, 10, 50, 20, 1);
    HWND c2 = Child(top, 10, 40, 50, 20, 2);
    SetFocus(c1);
    Log().clear();
    // Neither null nor a window of this test, so a handler that did not run can't be taken for one
    // that saw no focus.
    HWND seenDuringKill = (HWND)1;
    OnMessage() = [&](HWND h, UINT m, WPARAM, LPARAM, LRESULT*) {
        // Reads the focus while the old window is being told. The check below expects c2, so the
        // focus has to change hands before WM_KILLFOCUS is sent.
        if (h == c1 && m == WM_KILLFOCUS) seenDuringKill = GetFocus();
        return false;
    };
    EXPECT_EQ(SetFocus(c2), c1);
    // The whole log is taken and filtered by hand, since one Got call for each message would lose
    // the order between the two.
    auto seq = Got(nullptr, 0);
    std::vector<Rec> focus;
    for (auto& r : seq)
        if (r.msg == WM_KILLFOCUS || r.msg == WM_SETFOCUS) focus.push_back(r);
    ASSERT_EQ(focus.size(), 2u);
    EXPECT_EQ(focus[0].hwnd, c1);
    EXPECT_EQ(focus[0].msg, (UINT)WM_KILLFOCUS);
    EXPECT_EQ((HWND)focus[0].wParam, c2);
    EXPECT_EQ(focus[1].hwnd, c2);
    EXPECT_EQ(focus[1].msg, (UINT)WM_SETFOCUS);
    EXPECT_EQ((HWND)focus[1].wParam, c1);
    EXPECT_EQ(seenDuringKill, c2);
    // The same window again: nothing.
    Log().clear();
    EXPECT_EQ(SetFocus(c2), c2);
    EXPECT_TRUE(Got(nullptr, WM_SETFOCUS).empty());
    // A hidden focus window hands the focus to its parent; a disabled one loses it.
    ShowWindow(c2, SW_HIDE);
    EXPECT_EQ(GetFocus(), top);
    SetFocus(c1);
    EnableWindow(c1, FALSE);
    EXPECT_EQ(GetFocus(), nullptr);
    EXPECT_EQ(SetFocus(c1), nullptr);  // refused while disabled
    EXPECT_EQ(GetFocus(), nullptr);
}

TEST_F(KeyboardTest, SetFocusInAnotherTopLevelWindowActivatesIt) {
    HWND a = Top(100, 100, 300, 200);
    HWND b = Top(500, 100, 300, 200);
    HWND bc = Child(b, 5, 5, 50, 20);
    // b was shown last and may be active already. With a active, SetFocus(bc) has a real switch of
    // windows to make.
    SetActiveWindow(a);
    Log().clear();
    SetFocus(bc);
    EXPECT_EQ(GetActiveWindow(), b);
    EXPECT_EQ(GetFocus(), bc);
    // b took the focus while activating, then passed it on.
    EXPECT_EQ(Seq({WM_ACTIVATE, WM_SETFOCUS}, b), (std::vector<UINT>{WM_ACTIVATE, WM_SETFOCUS}));
    EXPECT_EQ(Got(bc, WM_SETFOCUS).size(), 1u);
}

TEST_F(KeyboardTest, DestroyingTheActiveWindowActivatesTheOwner) {
    HWND owner = Top(100, 100, 300, 200);
    HWND popup = CreateWindowExW(0, kDbl, L"p", WS_POPUP | WS_VISIBLE, 150, 150, 100, 100, owner, nullptr, nullptr,
                                 nullptr);
    ASSERT_EQ(GetActiveWindow(), popup);
    EXPECT_EQ(GetLastActivePopup(owner), popup);
    Log().clear();
    DestroyWindow(popup);
    EXPECT_EQ(GetActiveWindow(), owner);
    EXPECT_EQ(GetFocus(), owner);
    // Deactivated before destruction, then the owner activates.
    auto seq = Seq({WM_ACTIVATE, WM_DESTROY});
    // Stops before seq[0] is read from an empty list. Seq gets no window here, so messages of the
    // popup and of the owner both count.
    ASSERT_GE(seq.size(), 2u);
    EXPECT_EQ(seq[0], (UINT)WM_ACTIVATE);
}

TEST_F(KeyboardTest, ActivateAppGoesToTheThreadWindowsWhenTheProcessActivates) {
    HWND a = Top(100, 100, 300, 200);
    HWND b = Top(500, 100, 300, 200);
    // WM_ACTIVATEAPP marks a change between applications. Moving from a to b directly would stay
    // inside this one and not show it.
    SetActiveWindow(nullptr);
    DestroyWindow(a);
    Log().clear();
    // Nothing active: activating b brings the application to the front.
    SetActiveWindow(b);
    auto app = Got(b, WM_ACTIVATEAPP);
    ASSERT_EQ(app.size(), 1u);
    EXPECT_EQ(app[0].wParam, (WPARAM)TRUE);
    EXPECT_EQ(Seq({WM_ACTIVATEAPP, WM_NCACTIVATE, WM_ACTIVATE}, b),
              (std::vector<UINT>{WM_ACTIVATEAPP, WM_NCACTIVATE, WM_ACTIVATE}));
}

TEST_F(KeyboardTest, KeysGoToTheFocusAndTranslateToCharacters) {
    HWND top = Top(100, 100, 400, 300);
    HWND edit = Child(top, 10, 10, 100, 20);
    SetFocus(edit);
    Log().clear();
    TavKeyInput(VK_SHIFT, TRUE);
    TavKeyInput('A', TRUE);
    TavKeyInput('A', FALSE);
    TavKeyInput(VK_SHIFT, FALSE);
    TavKeyInput('1', TRUE);
    TavKeyInput('1', FALSE);
    // Before the messages are read the thread's key state is unchanged;
    // the asynchronous state already has the keys up again.
    EXPECT_EQ(GetKeyState(VK_SHIFT) & 0x8000, 0);
    Pump();
    std::vector<WPARAM> chars;
    for (auto& r : Got(edit, WM_CHAR)) chars.push_back(r.wParam);
    // All six events were queued before the first was read, yet A is shifted and 1 is not:
    // translation uses the key state as of each message, not the state at the end of the input.
    EXPECT_EQ(chars, (std::vector<WPARAM>{L'A', L'1'}));
    auto downs = Got(edit, WM_KEYDOWN);
    ASSERT_EQ(downs.size(), 3u);
    EXPECT_EQ(downs[0].wParam, (WPARAM)VK_SHIFT);
    // Bits 16 to 23 of lParam hold the scan code, the low 16 bits the repeat count. downs[0] is
    // Shift, so downs[1] is A.
    EXPECT_EQ((downs[1].lParam >> 16) & 0xFF, 0x1E);  // the scan code of A
    EXPECT_EQ(downs[1].lParam & 0xFFFF, 1);           // repeat count
    auto ups = Got(edit, WM_KEYUP);
    ASSERT_EQ(ups.size(), 3u);
    // A is released before Shift, so ups[0] is A. Bit 30 (was down) and bit 31 (going up) are both
    // set, which makes 3 after the shift.
    EXPECT_EQ((ups[0].lParam >> 30) & 3, 3);  // previous state and transition bits
}

TEST_F(KeyboardTest, KeyStateFollowsTheMessagesReadAndAsyncStateTheInput) {
    HWND top = Top(100, 100, 400, 300);
    SetFocus(top);
    TavKeyInput(VK_CONTROL, TRUE);
    // 0x8000 is the "down" bit. Only that bit is compared, because the low bit of these results
    // has a meaning of its own.
    EXPECT_EQ(GetAsyncKeyState(VK_CONTROL) & 0x8000, 0x8000);
    EXPECT_EQ(GetKeyState(VK_CONTROL) & 0x8000, 0);
    Pump();
    EXPECT_EQ(GetKeyState(VK_CONTROL) & 0x8000, 0x8000);
    // The key was fed as plain VK_CONTROL and has to show up under the left key's code as well.
    EXPECT_EQ(GetKeyState(VK_LCONTROL) & 0x8000, 0x8000);
    TavKeyInput('C', TRUE);
    // Between feed and Pump the key is still waiting in the queue, so clearing here drops older
    // records and not the ones checked next.
    Log().clear();
    Pump();
    // Ctrl+C translates to the control character.
    auto ch = Got(top, WM_CHAR);
    ASSERT_EQ(ch.size(), 1u);
    // Control codes count the letters from A as 1, so C gives 3.
    EXPECT_EQ(ch[0].wParam, (WPARAM)3);
    TavKeyInput('C', FALSE);
    TavKeyInput(VK_CONTROL, FALSE);
    Pump();
    EXPECT_EQ(GetKeyState(VK_CONTROL) & 0x8000, 0);
    // Caps Lock toggles on each press.
    TavKeyInput(VK_CAPITAL, TRUE);
    TavKeyInput(VK_CAPITAL, FALSE);
    Pump();
    // The low bit is the toggle. It stays on after the key is up, which is why Q arrives as a
    // capital below without Shift.
    EXPECT_EQ(GetKeyState(VK_CAPITAL) & 1, 1);
    Log().clear();
    TavKeyInput('Q', TRUE);
    Pump();
    ASSERT_EQ(Got(top, WM_CHAR).size(), 1u);
    EXPECT_EQ(Got(top, WM_CHAR)[0].wParam, (WPARAM)L'Q');
    TavKeyInput('Q', FALSE);
    // A second press turns Caps Lock off again, so the rest of the test starts from the plain
    // state.
    TavKeyInput(VK_CAPITAL, TRUE);
    TavKeyInput(VK_CAPITAL, FALSE);
    Pump();
    // Mouse buttons are keys too.
    POINT p = At(top, 5, 5);
    TavMouseInput(MOUSEEVENTF_MOVE | MOUSEEVENTF_RIGHTDOWN, p.x, p.y);
    EXPECT_EQ(GetAsyncKeyState(VK_RBUTTON) & 0x8000, 0x8000);
    Pump();
    EXPECT_EQ(GetKeyState(VK_RBUTTON) & 0x8000, 0x8000);
    // There is no MOUSEEVENTF_MOVE, so 0, 0 is not a position and the cursor stays at p. The left
    // press further down relies on this: it must reach top, and screen point (0, 0) lies outside
    // it.
    TavMouseInput(MOUSEEVENTF_RIGHTUP, 0, 0);
    Pump();
    EXPECT_EQ(GetKeyState(VK_RBUTTON) & 0x8000, 0);
    // Swapped buttons: the left button gives right-button messages; the
    // asynchronous state stays with the physical button.
    SwapMouseButton(TRUE);
    EXPECT_EQ(GetSystemMetrics(SM_SWAPBUTTON), 1);
    // The right press above hit the same point of a CS_DBLCLKS window. Without the wait the
    // swapped press could arrive as WM_RBUTTONDBLCLK, and the count of WM_RBUTTONDOWN would be 0.
    TavAdvanceClock(1000);  // not a double click
    Log().clear();
    TavMouseInput(MOUSEEVENTF_LEFTDOWN, 0, 0);
    EXPECT_EQ(GetAsyncKeyState(VK_LBUTTON) & 0x8000, 0x8000);
    Pump();
    EXPECT_EQ(GetKeyState(VK_RBUTTON) & 0x8000, 0x8000);
    EXPECT_EQ(Got(top, WM_RBUTTONDOWN).size(), 1u);
    // Released before the swap is undone, so press and release are fed under the same mapping.
    TavMouseInput(MOUSEEVENTF_LEFTUP, 0, 0);
    SwapMouseButton(FALSE);
    Pump();
}

TEST_F(KeyboardTest, EachThreadKeepsItsOwnKeyStateUntilAReset) {
    HWND top = Top(100, 100, 400, 300);
    SetFocus(top);
    // Sets the toggle directly, without a key press and so without a message for a thread to read.
    TavSetKeyToggled(VK_CAPITAL, TRUE);
    TavKeyInput(VK_CONTROL, TRUE);
    Pump();
    ASSERT_EQ(GetKeyState(VK_CONTROL) & 0x8000, 0x8000);
    // A thread that read no key message: Ctrl is up there; the lock key shows
    // as it stood at its first look, and a toggle later reaches it too.
    std::atomic<int> step{0};
    // step orders the two threads: 1 after the first two looks, 2 once the toggle is cleared, so
    // seen[2] is read after the change. seen itself is not atomic and is read here only after
    // join.
    SHORT seen[3] = {};
    std::thread other([&] {
        seen[0] = GetKeyState(VK_CONTROL);
        seen[1] = GetKeyState(VK_CAPITAL);
        step = 1;
        while (step.load() != 2) std::this_thread::yield();
        seen[2] = GetKeyState(VK_CAPITAL);
    });
    while (step.load() != 1) std::this_thread::yield();
    TavSetKeyToggled(VK_CAPITAL, FALSE);
    step = 2;
    other.join();
    EXPECT_EQ(seen[0] & 0x8000, 0);
    EXPECT_EQ(seen[1] & 1, 1);
    EXPECT_EQ(seen[2] & 1, 0);
    EXPECT_EQ(GetKeyState(VK_CONTROL) & 0x8000, 0x8000);
    // A reset starts every table again, this thread's as well.
    TavResetInput();
    // No Pump in between: the reset has to act on this thread's table at once, not through a
    // message.
    EXPECT_EQ(GetKeyState(VK_CONTROL) & 0x8000, 0);
    BYTE keys[256];
    ASSERT_TRUE(GetKeyboardState(keys));
    // In the byte table the "down" bit is 0x80, where GetKeyState has 0x8000.
    EXPECT_EQ(keys[VK_CONTROL] & 0x80, 0);
}

TEST_F(KeyboardTest, AltMakesSystemKeysAndNoFocusSendsKeysToTheActiveWindow) {
    HWND top = Top(100, 100, 400, 300);
    SetFocus(top);
    Log().clear();
    TavKeyInput(VK_MENU, TRUE);
    TavKeyInput('F', TRUE);
    TavKeyInput('F', FALSE);
    TavKeyInput(VK_MENU, FALSE);
    Pump();
    // The plain key messages are in the list so that one of them turning up breaks the comparison.
    // Alt's own press and release are system keys too, hence two of each around the one character.
    EXPECT_EQ(Seq({WM_SYSKEYDOWN, WM_SYSCHAR, WM_SYSKEYUP, WM_KEYDOWN, WM_KEYUP, WM_CHAR}, top),
              (std::vector<UINT>{WM_SYSKEYDOWN, WM_SYSKEYDOWN, WM_SYSCHAR, WM_SYSKEYUP, WM_SYSKEYUP}));
    auto sc = Got(top, WM_SYSCHAR);
    ASSERT_EQ(sc.size(), 1u);
    // Lower case, since Alt is down but Shift is not.
    EXPECT_EQ(sc[0].wParam, (WPARAM)L'f');
    EXPECT_EQ((sc[0].lParam >> 29) & 1, 1);  // Alt was down

    // Drops the focus but leaves top active, so the next key has to go there, and as a system key
    // although Alt is up.
    SetFocus(nullptr);
    Log().clear();
    TavKeyInput('X', TRUE);
    Pump();
    EXPECT_EQ(Got(top, WM_SYSKEYDOWN).size(), 1u);
    TavKeyInput('X', FALSE);
    Pump();
}

TEST_F(KeyboardTest, ApplicationKeyAndShiftF10AskForTheContextMenuWithoutAPoint) {
    HWND top = Top(100, 100, 400, 300);
    HWND child = Child(top, 10, 10, 50, 20);
    SetFocus(child);
    // One run of key events, fed in order with TRUE for a press, and whether WM_CONTEXTMENU is to
    // follow.
    struct Case {
        std::vector<std::pair<WORD, BOOL>> keys;
        bool asks;
    };
    const Case cases[] = {
        {{{VK_APPS, TRUE}}, false},  // on the release only
        {{{VK_APPS, TRUE}, {VK_APPS, FALSE}}, true},
        {{{VK_SHIFT, TRUE}, {VK_F10, TRUE}, {VK_F10, FALSE}, {VK_SHIFT, FALSE}}, true},
        {{{VK_F10, TRUE}, {VK_F10, FALSE}}, false},
        {{{VK_SHIFT, TRUE}, {VK_F9, TRUE}, {VK_F9, FALSE}, {VK_SHIFT, FALSE}}, false},
    };
    // The cases run in order with no reset between them: the first leaves VK_APPS down, and the
    // second presses it again and then releases it.
    for (const Case& c : cases) {
        Log().clear();
        for (auto [vk, down] : c.keys) TavKeyInput(vk, down);
        Pump();
        auto got = Got(child, WM_CONTEXTMENU);
        // An ASSERT, because got[0] is read below. On failure it prints the first key and the
        // number of events, which tells the cases apart.
        ASSERT_EQ(got.size(), c.asks ? 1u : 0u) << c.keys.front().first << " " << c.keys.size();
        EXPECT_EQ(Got(top, WM_CONTEXTMENU).size(), got.size());  // forwarded to the parent
        if (c.asks) {
            EXPECT_EQ((HWND)got[0].wParam, child);
            EXPECT_EQ(got[0].lParam, (LPARAM)-1);
            // The macros take each 16-bit half as signed, so 0xFFFF reads as -1 in both. A handler
            // that took this for a position would land at (-1, -1).
            EXPECT_EQ(GET_X_LPARAM(got[0].lParam), -1);
            EXPECT_EQ(GET_Y_LPARAM(got[0].lParam), -1);
        }
    }
    TavKeyInput(VK_APPS, FALSE);
    Pump();
}

TEST_F(KeyboardTest, TypedTextArrivesAsCharactersBeyondSixteenBitsToo) {
    HWND top = Top(100, 100, 400, 300);
    SetFocus(top);
    Log().clear();
    TavTypeText(L"h\u00e9\U0001F600");
    Pump();
    std::vector<WPARAM> chars;
    for (auto& r : Got(top, WM_CHAR)) chars.push_back(r.wParam);
    // The last character comes as one WM_CHAR with its full code, not as two surrogate halves.
    EXPECT_EQ(chars, (std::vector<WPARAM>{L'h', 0xE9, 0x1F600}));
    for (auto& r : Got(top, WM_KEYDOWN)) EXPECT_EQ(r.wParam & 0xFFFF, (WPARAM)VK_PACKET);
}

// A layout's characters set for the keys: the keyboard functions and
// TranslateMessage answer them (Caps Lock shifting its letters, Control
// keeping its codes), and the US layout's come back once they are taken.
TEST_F(KeyboardTest, KeyCharactersFollowTheLayoutsTable) {
    // Each row holds a key, its plain character and its shifted one. The 3 passed below is the
    // number of rows and has to change with the table.
    const TAVKEYCHARS table[] = {{'A', L'\u0444', L'\u0424'}, {'1', L'1', L'!'}, {VK_OEM_2, L'.', L','}};
    TavSetKeyboardCharacters(table, 3);
    BYTE keys[256] = {};
    wchar_t buf[2] = {};
    const struct {
        UINT vk;
        bool shift, caps;
        int count;
        wchar_t ch;
    } cases[] = {{'A', false, false, 1, L'\u0444'}, {'A', true, false, 1, L'\u0424'}, {'A', false, true, 1, L'\u0424'},
                 {'A', true, true, 1, L'\u0444'},   {'1', false, true, 1, L'1'},       {VK_OEM_2, true, false, 1, L','},
                 {'B', false, false, 0, 0}};
    // Caps Lock acts like Shift on the letter and cancels against it: A with both gives the small
    // letter again. It leaves the digit alone, so '1' with Caps Lock stays '1'. B has no row and
    // gives no character.
    for (const auto& k : cases) {
        SCOPED_TRACE(k.vk);
        // The array works like GetKeyboardState's: 0x80 means held down, 1 means toggled on.
        keys[VK_SHIFT] = k.shift ? 0x80 : 0;
        keys[VK_CAPITAL] = k.caps ? 1 : 0;
        // Cleared each time, so a call that yields nothing leaves 0 for the B case and not the
        // previous character.
        buf[0] = 0;
        EXPECT_EQ(ToUnicode(k.vk, 0, keys, buf, 2, 0), k.count);
        EXPECT_EQ(buf[0], k.ch);
    }
    // The reverse lookup: the low byte is the key, 0x100 says that Shift is needed, and -1 that no
    // key gives the character. The Latin 'a' is out of reach while A carries another letter.
    EXPECT_EQ(VkKeyScanW(L'\u0444'), (SHORT)'A');
    EXPECT_EQ(VkKeyScanW(L','), (SHORT)(VK_OEM_2 | 0x100));
    EXPECT_EQ(VkKeyScanW(L'a'), (SHORT)-1);
    // This mapping answers with the capital for a letter key but with the unshifted character for
    // the others, hence the full stop here and not the comma.
    EXPECT_EQ(MapVirtualKeyW('A', MAPVK_VK_TO_CHAR), (UINT)L'\u0424');
    EXPECT_EQ(MapVirtualKeyW(VK_OEM_2, MAPVK_VK_TO_CHAR), (UINT)L'.');
    keys[VK_SHIFT] = 0;
    keys[VK_CAPITAL] = 0;
    keys[VK_CONTROL] = 0x80;
    EXPECT_EQ(ToUnicode('A', 0, keys, buf, 2, 0), 1);
    EXPECT_EQ(buf[0], (wchar_t)1) << "Ctrl+A keeps its code";

    HWND top = Top(100, 100, 400, 300);
    SetFocus(top);
    Log().clear();
    TavKeyInput('A', TRUE);
    TavKeyInput('A', FALSE);
    Pump();
    std::vector<WPARAM> chars;
    for (auto& r : Got(top, WM_CHAR)) chars.push_back(r.wParam);
    EXPECT_EQ(chars, (std::vector<WPARAM>{0x444}));

    // Null with a count of 0 takes the table away again.
    TavSetKeyboardCharacters(nullptr, 0);
    // Control is still marked down from the check above, and with it A would give code 1 instead
    // of 'a'.
    keys[VK_CONTROL] = 0;
    EXPECT_EQ(ToUnicode('A', 0, keys, buf, 2, 0), 1);
    EXPECT_EQ(buf[0], L'a');
    EXPECT_EQ(VkKeyScanW(L'a'), (SHORT)'A');
}

TEST_F(KeyboardTest, KeyTablesAgreeWithTheUsLayout) {
    EXPECT_EQ(MapVirtualKeyW('A', MAPVK_VK_TO_VSC), 0x1Eu);
    EXPECT_EQ(MapVirtualKeyW(0x1E, MAPVK_VSC_TO_VK), (UINT)'A');
    // Scan code 0x2A is the left Shift. The plain mapping gives the common Shift code, the _EX one
    // keeps the side.
    EXPECT_EQ(MapVirtualKeyW(0x2A, MAPVK_VSC_TO_VK), (UINT)VK_SHIFT);
    EXPECT_EQ(MapVirtualKeyW(0x2A, MAPVK_VSC_TO_VK_EX), (UINT)VK_LSHIFT);
    EXPECT_EQ(MapVirtualKeyW('A', MAPVK_VK_TO_CHAR), (UINT)'A');
    EXPECT_EQ(MapVirtualKeyW(VK_OEM_2, MAPVK_VK_TO_CHAR), (UINT)'/');
    EXPECT_EQ(VkKeyScanW(L'a'), (SHORT)'A');
    EXPECT_EQ(VkKeyScanW(L'?'), (SHORT)(VK_OEM_2 | 0x100));
    EXPECT_EQ(VkKeyScanW(L'!'), (SHORT)('1' | 0x100));
    BYTE keys[256] = {};
    wchar_t buf[2];
    keys[VK_SHIFT] = 0x80;
    // The semicolon key with Shift held, hence the colon.
    EXPECT_EQ(ToUnicode(VK_OEM_1, 0x27, keys, buf, 2, 0), 1);
    EXPECT_EQ(buf[0], L':');
    EXPECT_EQ(ToUnicode(VK_F1, 0x3B, keys, buf, 2, 0), 0);
    EXPECT_EQ(ToUnicodeEx(VK_NUMPAD7, 0x47, keys, buf, 2, 1, GetKeyboardLayout(0)), 0);  // Num Lock off
    // The low bit is Num Lock's toggle. Only with it on does the keypad key stand for a digit, so
    // the same call goes from 0 characters to 1.
    keys[VK_NUMLOCK] = 1;
    EXPECT_EQ(ToUnicodeEx(VK_NUMPAD7, 0x47, keys, buf, 2, 1, GetKeyboardLayout(0)), 1);
    EXPECT_EQ(buf[0], L'7');

    struct Name {
        UINT vk;
        bool extended;
        const wchar_t* name;
    };
    const Name names[] = {
        {VK_CONTROL, false, L"Ctrl"}, {VK_NEXT, true, L"Page Down"}, {VK_NUMPAD3, false, L"Num 3"},
        {'Q', false, L"Q"},           {VK_F11, false, L"F11"},       {VK_OEM_4, false, L"["},
        {VK_RCONTROL, true, L"Right Ctrl"},
    };
    for (const Name& n : names) {
        wchar_t text[50];
        // Builds the lParam of a key message: scan code from bit 16, repeat count 1, bit 24 for an
        // extended key. For scan code 0x1E, not extended, that is 0x1E0001. The extended bit is
        // what separates Ctrl from Right Ctrl, which share a scan code.
        LONG lp = (LONG)((MapVirtualKeyExW(n.vk, MAPVK_VK_TO_VSC, GetKeyboardLayout(0)) << 16) | 1 |
                         (n.extended ? (1 << 24) : 0));
        GetKeyNameTextW(lp, text, 50);
        EXPECT_STREQ(text, n.name);
    }
}

// ---------------------------------------------------------------- hooks
std::vector<std::string>& HookLog() {
    // Lives as long as the process, so a test has to clear it before it counts entries.
    static std::vector<std::string> l;
    return l;
}
// Kept at file level because each procedure needs its own handle for CallNextHookEx and gets none
// as an argument.
HHOOK g_first, g_second;
LRESULT CALLBACK FirstMouse(int code, WPARAM w, LPARAM l) {
    // For WH_MOUSE, w is the message and l points to the details, among them the hit-test code
    // that is logged here.
    auto* mh = (MOUSEHOOKSTRUCT*)l;
    HookLog().push_back("first " + std::to_string(w) + " " + std::to_string(mh->wHitTestCode));
    return CallNextHookEx(g_first, code, w, l);
}
LRESULT CALLBACK SecondMouse(int code, WPARAM w, LPARAM l) {
    HookLog().push_back("second " + std::to_string(w));
    // Eats button-downs.
    if (w == WM_LBUTTONDOWN) return 1;
    return CallNextHookEx(g_second, code, w, l);
}

TEST_F(KeyboardTest, MouseHooksRunNewestFirstAndCanEatMessages) {
    HWND top = Top(100, 100, 400, 300);
    SetActiveWindow(top);
    HookLog().clear();
    g_first = SetWindowsHookExW(WH_MOUSE, FirstMouse, nullptr, GetCurrentThreadId());
    // Installed last, so it runs first and decides whether FirstMouse is called.
    g_second = SetWindowsHookExW(WH_MOUSE, SecondMouse, nullptr, GetCurrentThreadId());
    ASSERT_NE(g_first, nullptr);
    ASSERT_NE(g_second, nullptr);
    Log().clear();
    Click(At(top, 10, 10));
    Pump();
    UnhookWindowsHookEx(g_second);
    UnhookWindowsHookEx(g_first);
    std::string down = std::to_string(WM_LBUTTONDOWN), up = std::to_string(WM_LBUTTONUP),
                move = std::to_string(WM_MOUSEMOVE), client = std::to_string(HTCLIENT);
    // The click makes a move, a press and a release. The second hook sees all three; the first
    // sees only the move and the release, as the press stops before it.
    EXPECT_EQ(HookLog(), (std::vector<std::string>{"second " + move, "first " + move + " " + client,
                                                   "second " + down, "second " + up,
                                                   "first " + up + " " + client}));
    EXPECT_TRUE(Got(top, WM_LBUTTONDOWN).empty());
    EXPECT_EQ(Got(top, WM_LBUTTONUP).size(), 1u);
    // Unhooked: nothing runs.
    HookLog().clear();
    Click(At(top, 12, 12));
    Pump();
    EXPECT_TRUE(HookLog().empty());
}

LRESULT CALLBACK EatF5(int code, WPARAM w, LPARAM l) {
    // w is the virtual key for the press and the release alike, so both are eaten.
    if (code == HC_ACTION && w == VK_F5) return 1;
    return CallNextHookEx(nullptr, code, w, l);
}
LRESULT CALLBACK Uppercase(int code, WPARAM w, LPARAM l) {
    // l points to the message about to be handed to the caller, so a change here is what gets
    // dispatched: 'z' is 122, less 32 is 90, which is 'Z'.
    auto* m = (MSG*)l;
    if (m->message == WM_CHAR && m->wParam >= L'a' && m->wParam <= L'z') m->wParam -= 32;
    return CallNextHookEx(nullptr, code, w, l);
}

TEST_F(KeyboardTest, KeyboardAndGetMessageHooks) {
    HWND top = Top(100, 100, 400, 300);
    SetFocus(top);
    HHOOK k = SetWindowsHookExW(WH_KEYBOARD, EatF5, nullptr, GetCurrentThreadId());
    // Sees the character too, because TranslateMessage posts WM_CHAR as a message of its own,
    // which Pump then fetches like the others.
    HHOOK g = SetWindowsHookExW(WH_GETMESSAGE, Uppercase, nullptr, GetCurrentThreadId());
    Log().clear();
    TavKeyInput(VK_F5, TRUE);
    TavKeyInput(VK_F5, FALSE);
    TavKeyInput('Z', TRUE);
    TavKeyInput('Z', FALSE);
    Pump();
    UnhookWindowsHookEx(k);
    UnhookWindowsHookEx(g);
    for (auto& r : Got(top, WM_KEYDOWN)) EXPECT_NE(r.wParam, (WPARAM)VK_F5);
    auto ch = Got(top, WM_CHAR);
    ASSERT_EQ(ch.size(), 1u);
    EXPECT_EQ(ch[0].wParam, (WPARAM)L'Z');  // 'z' changed by the hook
    // An eaten key leaves the key state alone.
    EXPECT_EQ(GetKeyState(VK_F5) & 1, 0);
}

std::vector<int>& CbtCodes() {
    static std::vector<int> c;
    return c;
}
// The window whose activation Cbt turns down, set only around the one call that is to fail.
HWND g_refuse = nullptr;
LRESULT CALLBACK Cbt(int code, WPARAM w, LPARAM l) {
    // Recorded before any refusal, so a creation or activation that is turned down still counts.
    CbtCodes().push_back(code);
    if (code == HCBT_CREATEWND) {
        auto* cw = (CBT_CREATEWND*)l;
        // A window may be created without a name, so the pointer is checked before a string is
        // made from it. Returning 1 makes CreateWindowExW fail.
        if (cw->lpcs->lpszName && std::wstring(cw->lpcs->lpszName) == L"refused") return 1;
    }
    if (code == HCBT_ACTIVATE && (HWND)w == g_refuse) return 1;
    return CallNextHookEx(nullptr, code, w, l);
}
LRESULT CALLBACK CallWnd(int code, WPARAM w, LPARAM l) {
    auto* cwp = (CWPSTRUCT*)l;
    // Adds 1000 to keep these entries apart from the small CBT codes in the same list: 42 is
    // stored as 1042.
    if (cwp->message == WM_USER + 7) CbtCodes().push_back(1000 + (int)cwp->wParam);
    return CallNextHookEx(nullptr, code, w, l);
}

TEST_F(KeyboardTest, CbtAndCallWndProcHooks) {
    CbtCodes().clear();
    HHOOK h = SetWindowsHookExW(WH_CBT, Cbt, nullptr, GetCurrentThreadId());
    HHOOK c = SetWindowsHookExW(WH_CALLWNDPROC, CallWnd, nullptr, GetCurrentThreadId());
    HWND refused = CreateWindowExW(0, kDbl, L"refused", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr, nullptr,
                                   nullptr);
    EXPECT_EQ(refused, nullptr);
    HWND a = Top(100, 100, 300, 200);
    HWND b = Top(500, 100, 300, 200);
    SetActiveWindow(a);
    g_refuse = b;
    SetActiveWindow(b);
    EXPECT_EQ(GetActiveWindow(), a);  // refused by the hook
    g_refuse = nullptr;
    SendMessageW(a, WM_USER + 7, 42, 0);
    // Destroyed while the hook is still on, so that its code is recorded. TearDown skips it
    // through its IsWindow check.
    DestroyWindow(b);
    UnhookWindowsHookEx(h);
    UnhookWindowsHookEx(c);
    auto& codes = CbtCodes();
    // Three creations: the refused one, a and b.
    EXPECT_EQ(std::count(codes.begin(), codes.end(), HCBT_CREATEWND), 3);
    // A lower bound, since showing the windows can activate them as well as the two explicit
    // calls.
    EXPECT_GE(std::count(codes.begin(), codes.end(), HCBT_ACTIVATE), 2);
    // Only b goes while the hook is on; a is destroyed in TearDown, after the unhooking.
    EXPECT_EQ(std::count(codes.begin(), codes.end(), HCBT_DESTROYWND), 1);
    EXPECT_EQ(std::count(codes.begin(), codes.end(), 1042), 1);
    EXPECT_FALSE(UnhookWindowsHookEx(h));
}

}  // namespace

// The help request is watched at the parent: the handler returns false, so the child's message
// goes on to DefWindowProcW, which passes WM_HELP up to top. The structure has to name the child
// all the same.
TEST_F(KeyboardTest, F1AloneAsksTheFocusedWindowForHelp) {
    HWND top = Top(100, 100, 400, 300);
    HWND child = Child(top, 10, 10, 50, 20);
    // Replaces the id 1 that Child gave, so the 42 checked below can only come from this window's
    // current id.
    SetWindowLongPtrW(child, GWLP_ID, 42);
    SetFocus(child);
    std::vector<HELPINFO> seen;
    OnMessage() = [&](HWND h, UINT m, WPARAM, LPARAM l, LRESULT*) {
        // Copied at once, since the structure behind l is only good while the message is being
        // handled.
        if (m == WM_HELP && h == top) seen.push_back(*(const HELPINFO*)l);
        return false;
    };
    const std::pair<std::vector<WORD>, bool> cases[] = {
        {{VK_F1}, true},
        {{VK_SHIFT, VK_F1}, false},
        {{VK_CONTROL, VK_F1}, false},
        {{VK_F2}, false},
    };
    for (const auto& [keys, asks] : cases) {
        seen.clear();
        for (WORD vk : keys) TavKeyInput(vk, TRUE);
        // Released in reverse order, so a modifier is held for the whole of the F1 press: Shift
        // down, F1 down, F1 up, Shift up.
        for (auto it = keys.rbegin(); it != keys.rend(); ++it) TavKeyInput(*it, FALSE);
        Pump();
        ASSERT_EQ(seen.size(), asks ? 1u : 0u) << keys.size() << " keys, last " << keys.back();
        if (asks) {
            EXPECT_EQ(seen[0].cbSize, sizeof(HELPINFO));
            EXPECT_EQ(seen[0].iContextType, HELPINFO_WINDOW);
            EXPECT_EQ(seen[0].iCtrlId, 42);
            EXPECT_EQ(seen[0].hItemHandle, (HANDLE)child);
        }
    }
}
