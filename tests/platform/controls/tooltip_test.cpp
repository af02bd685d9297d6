// The "tooltips_class32" control driven through mouse input under the test clock.
#include "controls/controls.h"
#include "resources/resources.h"
#include "tests/platform/controls/controls_fixture.h"

#include <string>

namespace {

using itest::Log;
using itest::OnMessage;

// Makes tooltip controls under a parent window, moves a simulated mouse over their tools and
// checks when, where and with what text and pixels they show. Wait advances the test clock and
// pumps messages, so the delays can be checked to the millisecond without sleeping. The hook set
// in SetUp records notifications as notes, passes text requests and show notices to the answer and
// onShow callbacks, and relays mouse messages while relayTo is set. A typical test parks the mouse
// outside the tools, adds a tool, moves in, waits dbl and then looks at the window and the notes.
struct Note {
    HWND to;
    HWND from;
    UINT_PTR id;
    UINT code;
};

class ToolTipTest : public ctest::ControlTest {
protected:
    // The base SetUp runs first, then the hook is installed. It sees a message before the window's
    // own handling: returning true ends the message with *r as its result, returning false lets it
    // go on.
    void SetUp() override {
        ControlTest::SetUp();
        dbl = (int)GetDoubleClickTime();
        notes.clear();
        OnMessage() = [this](HWND h, UINT m, WPARAM w, LPARAM l, LRESULT* r) {
            if (m == WM_NOTIFY) {
                auto* nm = (NMHDR*)l;
                notes.push_back(Note{h, nm->hwndFrom, nm->idFrom, nm->code});
                // The note is stored before the callback runs, so a request is recorded whether or
                // not a test answers it.
                if (nm->code == TTN_GETDISPINFOW && answer) {
                    *r = answer((NMTTDISPINFOW*)l);
                    return true;
                }
                // The result of TTN_SHOW matters: nonzero says the owner has placed the tip, 0
                // leaves the placing to the control. Without a callback it falls through to 0.
                if (nm->code == TTN_SHOW && onShow) {
                    *r = onShow(nm);
                    return true;
                }
                *r = 0;
                // Notifications without a callback end here with result 0, which for custom draw
                // means default drawing.
                return true;
            }
            // Stands in for an owner that relays its mouse input. The tip may already be
            // destroyed, hence IsWindow, and the hook still returns false afterwards so that the
            // window handles the mouse message itself.
            if (relayTo && IsWindow(relayTo) && m >= WM_MOUSEFIRST && m <= WM_MOUSELAST) {
                MSG msg{h, m, w, l, 0, {}};
                SendMessageW(relayTo, TTM_RELAYEVENT, 0, (LPARAM)&msg);
            }
            return false;
        };
    }
    // The callbacks hold references to locals of the test body, which has ended by now, so they
    // are dropped before the base class tears down.
    void TearDown() override {
        answer = nullptr;
        onShow = nullptr;
        relayTo = nullptr;
        itest::InputTest::TearDown();
    }
    // TTS_ALWAYSTIP is the default so that showing doesn't depend on which window is active; the
    // test of inactive owners passes its own style.
    HWND Tip(DWORD style = TTS_ALWAYSTIP) {
        HWND t = CreateWindowExW(0, TOOLTIPS_CLASSW, nullptr, style, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                                 CW_USEDEFAULT, parent, nullptr, nullptr, nullptr);
        EXPECT_NE(t, nullptr);
        made_.push_back(t);
        return t;
    }
    // Builds the record for adding, finding and querying tools alike. A tool is found by owner and
    // id together. For TTM_GETTEXTW the text argument is the output buffer, so despite the const
    // type it must then point to writable memory.
    static TTTOOLINFOW Info(HWND owner, UINT_PTR id, RECT rc, LPCWSTR text, UINT flags = 0) {
        TTTOOLINFOW ti{};
        ti.cbSize = sizeof ti;
        ti.uFlags = flags;
        ti.hwnd = owner;
        ti.uId = id;
        ti.rect = rc;
        ti.lpszText = const_cast<LPWSTR>(text);
        return ti;
    }
    // Adds a tool owned by parent, with rc in the parent's client coordinates. With TTF_SUBCLASS
    // the control watches the parent's mouse messages itself; with 0 it must be told of them
    // through TTM_RELAYEVENT.
    BOOL Add(HWND tip, UINT_PTR id, RECT rc, LPCWSTR text, UINT flags = TTF_SUBCLASS) {
        TTTOOLINFOW ti = Info(parent, id, rc, text, flags);
        return (BOOL)SendMessageW(tip, TTM_ADDTOOLW, 0, (LPARAM)&ti);
    }
    // The clock moves first and the pump follows, so that timers which have become due are handled
    // before the caller looks at the result.
    void Wait(int ms) {
        TavAdvanceClock((DWORD)ms);
        Pump();
    }
    // Takes client coordinates of parent and doesn't advance the test clock itself, so a tip that
    // appears right after it came without a delay.
    void MoveTo(int x, int y) {
        Move(At(parent, x, y));
        Pump();
    }
    // Notification codes of the tip (to any window), in order.
    std::vector<UINT> Codes(UINT a, UINT b) {
        // Filtering by two codes keeps text requests and custom draw notices out of the expected
        // order of show and pop.
        std::vector<UINT> out;
        for (auto& n : notes)
            if (n.code == a || n.code == b) out.push_back(n.code);
        return out;
    }
    // Gives the tool ids in order of arrival. For a tool added with TTF_IDISHWND the id is the
    // window handle.
    std::vector<UINT_PTR> Ids(UINT code) {
        std::vector<UINT_PTR> out;
        for (auto& n : notes)
            if (n.code == code) out.push_back(n.id);
        return out;
    }
    // Measures without showing the tip. The tool must already be added, as the record sent here
    // carries only its owner and id; the result packs the width in the low word and the height in
    // the high word.
    static SIZE Bubble(HWND tip, HWND owner, UINT_PTR id) {
        TTTOOLINFOW ti = Info(owner, id, {}, nullptr);
        LRESULT r = SendMessageW(tip, TTM_GETBUBBLESIZE, 0, (LPARAM)&ti);
        return SIZE{LOWORD(r), HIWORD(r)};
    }
    static RECT WindowRect(HWND h) {
        RECT r;
        GetWindowRect(h, &r);
        return r;
    }

    // The unit of nearly all waits, replaced in SetUp by the system's value. The default delays
    // follow from it: with 500 the tip shows after 500 ms, pops after 5000 ms and reshows within
    // 100 ms.
    int dbl = 500;
    HWND relayTo = nullptr;
    std::vector<Note> notes;
    std::function<LRESULT(NMTTDISPINFOW*)> answer;
    // Called inside the notification, so it can look at the tip or resize it before the control
    // finishes showing it.
    std::function<LRESULT(NMHDR*)> onShow;
};

TEST_F(ToolTipTest, DelaysFollowTheDoubleClickTime) {
    HWND tip = Tip();
    struct Case {
        const char* name;
        WPARAM which;
        int set;  // -1: leave the defaults
        int initial, autopop, reshow;
    };
    // The rows run in order on one tip and build on each other. After "automatic 300" the delays
    // are 300, 3000 and 60; "initial only" then changes just the first, to 50. The row order
    // therefore can't be changed without new expectations.
    const Case cases[] = {
        {"defaults", TTDT_AUTOMATIC, -1, dbl, dbl * 10, dbl / 5},
        {"automatic 300", TTDT_AUTOMATIC, 300, 300, 3000, 60},
        {"initial only", TTDT_INITIAL, 50, 50, 3000, 60},
        {"back to the defaults", TTDT_AUTOMATIC, 0xFFFF, dbl, dbl * 10, dbl / 5},
        {"autopop only", TTDT_AUTOPOP, 7000, dbl, 7000, dbl / 5},
        {"reshow reset alone", TTDT_RESHOW, 0xFFFF, dbl, 7000, dbl / 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The delay travels in the low word, where 0xFFFF reads as -1 when taken as a signed
        // 16-bit number; that resets the delay to its default. The -1 in the table is a separate
        // mark that skips the message.
        if (c.set != -1) SendMessageW(tip, TTM_SETDELAYTIME, c.which, MAKELPARAM(c.set, 0));
        EXPECT_EQ(SendMessageW(tip, TTM_GETDELAYTIME, TTDT_INITIAL, 0), c.initial);
        EXPECT_EQ(SendMessageW(tip, TTM_GETDELAYTIME, TTDT_AUTOPOP, 0), c.autopop);
        EXPECT_EQ(SendMessageW(tip, TTM_GETDELAYTIME, TTDT_RESHOW, 0), c.reshow);
    }
}

// The same tool watched by the control itself and through relayed messages.
TEST_F(ToolTipTest, ShowsAfterTheInitialDelayAndPopsAfterAutopop) {
    // The third mode neither subclasses nor relays. It shows that a tip really depends on one of
    // the two routes for its mouse input.
    struct Mode {
        const char* name;
        UINT flags;
        bool relay;
        bool shows;
    };
    const Mode modes[] = {
        {"subclass", TTF_SUBCLASS, false, true},
        {"relayed", 0, true, true},
        {"neither", 0, false, false},
    };
    for (const Mode& m : modes) {
        SCOPED_TRACE(m.name);
        // Parks the mouse outside the tool before the tip exists, so that the later move to (50,
        // 30) counts as entering and starts the delay.
        MoveTo(300, 250);
        HWND tip = Tip();
        ASSERT_TRUE(Add(tip, 42, {10, 10, 110, 60}, L"Save the file", m.flags));
        relayTo = m.relay ? tip : nullptr;
        notes.clear();

        MoveTo(50, 30);
        // Checks both sides of the limit: with a double-click time of 500 the tip is still hidden
        // at 499 ms and visible at 500 ms.
        Wait(dbl - 1);
        EXPECT_FALSE(IsWindowVisible(tip));
        Wait(1);
        if (!m.shows) {
            EXPECT_FALSE(IsWindowVisible(tip));
            EXPECT_TRUE(notes.empty());
            DestroyWindow(tip);
            continue;
        }
        ASSERT_TRUE(IsWindowVisible(tip));
        EXPECT_EQ(Codes(TTN_SHOW, TTN_POP), std::vector<UINT>{TTN_SHOW});
        EXPECT_EQ(notes.back().to, parent);
        EXPECT_EQ(notes.back().from, tip);
        EXPECT_EQ(notes.back().id, 42u);
        EXPECT_EQ(GetActiveWindow(), parent);  // never activated
        EXPECT_TRUE(GetWindowLongW(tip, GWL_EXSTYLE) & WS_EX_TOPMOST);
        // Below the cursor.
        POINT cur = At(parent, 50, 30);
        // The tip must start below the cursor's hot spot, and its left edge may lie at most one
        // pixel to the right of it.
        RECT wr = WindowRect(tip);
        EXPECT_GT(wr.top, cur.y);
        EXPECT_LE(wr.left, cur.x + 1);
        wchar_t buf[80] = {};
        TTTOOLINFOW ti = Info(parent, 42, {}, buf);
        SendMessageW(tip, TTM_GETTEXTW, 80, (LPARAM)&ti);
        EXPECT_STREQ(buf, L"Save the file");

        // The autopop time counts from the moment of showing: with 500, still visible 4999 ms
        // later and gone at 5000 ms.
        Wait(dbl * 10 - 1);
        EXPECT_TRUE(IsWindowVisible(tip));
        Wait(1);
        EXPECT_FALSE(IsWindowVisible(tip));
        EXPECT_EQ(Codes(TTN_SHOW, TTN_POP), (std::vector<UINT>{TTN_SHOW, TTN_POP}));
        // Resting on in the same tool brings nothing back.
        MoveTo(60, 30);
        // Twice the initial delay would be ample for a new show, so staying hidden means that
        // moving within the same tool doesn't start the delay again.
        Wait(dbl * 2);
        EXPECT_FALSE(IsWindowVisible(tip));
        // Relaying stops before the tip goes, so the next mode starts without a stale target.
        relayTo = nullptr;
        DestroyWindow(tip);
    }
}

TEST_F(ToolTipTest, LeavingPopsAndAnotherToolWithinReshowShowsAtOnce) {
    HWND tip = Tip();
    ASSERT_TRUE(Add(tip, 1, {10, 10, 60, 40}, L"First"));
    // The two rectangles meet at x = 60, so the mouse can pass from one tool to the other without
    // crossing ground that belongs to neither.
    ASSERT_TRUE(Add(tip, 2, {60, 10, 110, 40}, L"Second"));
    MoveTo(20, 20);
    Wait(dbl);
    ASSERT_TRUE(IsWindowVisible(tip));
    notes.clear();

    // Straight into the neighbour: its tip shows with no delay.
    MoveTo(80, 20);
    EXPECT_TRUE(IsWindowVisible(tip));
    // The old tool's pop must be reported before the new tool's show, although one mouse move
    // causes both.
    EXPECT_EQ(Codes(TTN_SHOW, TTN_POP), (std::vector<UINT>{TTN_POP, TTN_SHOW}));
    EXPECT_EQ(Ids(TTN_SHOW), std::vector<UINT_PTR>{2});

    // Out of every tool: the tip pops.
    notes.clear();
    MoveTo(200, 200);
    EXPECT_FALSE(IsWindowVisible(tip));
    EXPECT_EQ(Codes(TTN_SHOW, TTN_POP), std::vector<UINT>{TTN_POP});

    // Back within the reshow time: at once.
    Wait(dbl / 5 - 10);
    // With a double-click time of 500, 90 ms have passed since the pop, inside the reshow time of
    // 100 ms.
    MoveTo(20, 20);
    EXPECT_TRUE(IsWindowVisible(tip));

    // Out, and back after the reshow time: the initial delay again.
    MoveTo(200, 200);
    Wait(dbl / 5 + 10);
    // Now 110 ms have passed, beyond the reshow time, so the tip has to wait for the full initial
    // delay.
    MoveTo(80, 20);
    EXPECT_FALSE(IsWindowVisible(tip));
    Wait(dbl);
    EXPECT_TRUE(IsWindowVisible(tip));

    // Leaving to a window nobody watches is seen too.
    HWND other = Top(600, 100, 100, 100);
    notes.clear();
    Move(At(other, 50, 50));
    Pump();
    // This window passes no mouse messages to the tip, so the control must find out by itself that
    // the cursor has left. The 200 ms are far below the autopop time, so the pop can't come from
    // that.
    Wait(200);
    EXPECT_FALSE(IsWindowVisible(tip));
    EXPECT_EQ(Codes(TTN_SHOW, TTN_POP), std::vector<UINT>{TTN_POP});
}

TEST_F(ToolTipTest, PopAndClickSilenceTheToolUntilTheMouseLeaves) {
    struct Case {
        const char* name;
        bool click;
    };
    // Both ways of dismissing the tip must behave alike: one pop notice at once, then silence
    // until the mouse has been outside the tool.
    for (const Case& c : {Case{"TTM_POP", false}, Case{"click", true}}) {
        SCOPED_TRACE(c.name);
        MoveTo(300, 250);
        HWND tip = Tip();
        ASSERT_TRUE(Add(tip, 3, {10, 10, 110, 60}, L"Print"));
        MoveTo(30, 30);
        Wait(dbl);
        ASSERT_TRUE(IsWindowVisible(tip));
        notes.clear();
        if (c.click) {
            Click(At(parent, 30, 30));
            Pump();
        } else {
            SendMessageW(tip, TTM_POP, 0, 0);
        }
        EXPECT_FALSE(IsWindowVisible(tip));
        EXPECT_EQ(Codes(TTN_SHOW, TTN_POP), std::vector<UINT>{TTN_POP});
        MoveTo(40, 30);
        // Waits two full initial delays after a move inside the tool, to show that movement alone
        // doesn't end the silence.
        Wait(dbl * 2);
        EXPECT_FALSE(IsWindowVisible(tip));
        // Out and in again: it shows after the delay.
        MoveTo(300, 250);
        // Staying outside for dbl outlasts the reshow time of dbl / 5, so the return is a fresh
        // entry with its own initial delay.
        Wait(dbl);
        MoveTo(40, 30);
        Wait(dbl);
        EXPECT_TRUE(IsWindowVisible(tip));
        DestroyWindow(tip);
    }
}

TEST_F(ToolTipTest, CallbackTextInEachFormTheOwnerMayAnswer) {
    // Static, so the lambda below can use it without a capture and the pointer handed to the
    // control stays valid after the callback returns.
    static wchar_t fixed[] = L"From a pointer";
    struct Case {
        const char* name;
        std::function<void(NMTTDISPINFOW*)> fill;
        const wchar_t* shown;  // null: no tip
    };
    const Case cases[] = {
        {"copied into szText", [](NMTTDISPINFOW* d) { wcscpy(d->szText, L"Copied"); }, L"Copied"},
        {"pointer", [](NMTTDISPINFOW* d) { d->lpszText = fixed; }, L"From a pointer"},
        {"string id with the module",
         [](NMTTDISPINFOW* d) {
             // An id made by MAKEINTRESOURCEW is a small number in a pointer's place. The module
             // in hinst is what makes it a string to load; in the next case hinst isn't set, and
             // the control must show nothing rather than read through that number.
             d->hinst = TavGetResourceInstance();
             d->lpszText = MAKEINTRESOURCEW(701);
         },
         L"Callback answered by id"},
        {"string id without a module is no text", [](NMTTDISPINFOW* d) { d->lpszText = MAKEINTRESOURCEW(701); },
         nullptr},
        {"nothing", [](NMTTDISPINFOW*) {}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MoveTo(300, 250);
        HWND tip = Tip();
        TTTOOLINFOW ti = Info(parent, 9, {10, 10, 110, 60}, LPSTR_TEXTCALLBACKW, TTF_SUBCLASS);
        // Set by hand because Add has no parameter for it. The value must come back in the
        // request, where an owner can use it to tell its tools apart.
        ti.lParam = 1234;
        ASSERT_TRUE(SendMessageW(tip, TTM_ADDTOOLW, 0, (LPARAM)&ti));
        LPARAM seenParam = 0;
        UINT seenFlags = 0;
        // Captures locals of this round by reference, so it is cleared at the end of the round,
        // before the tip is destroyed.
        answer = [&](NMTTDISPINFOW* d) {
            seenParam = d->lParam;
            seenFlags = d->uFlags;
            c.fill(d);
            return 0;
        };
        MoveTo(30, 30);
        Wait(dbl);
        // Checked for every row, so the rows that show no tip are known to have asked the owner
        // and not merely to have missed the mouse.
        EXPECT_EQ(seenParam, 1234);
        EXPECT_EQ(seenFlags & TTF_SUBCLASS, (UINT)TTF_SUBCLASS);
        EXPECT_EQ(IsWindowVisible(tip) != 0, c.shown != nullptr);
        if (c.shown) {
            wchar_t buf[80] = {};
            TTTOOLINFOW q = Info(parent, 9, {}, buf);
            SendMessageW(tip, TTM_GETTEXTW, 80, (LPARAM)&q);
            EXPECT_STREQ(buf, c.shown);
        }
        answer = nullptr;
        DestroyWindow(tip);
    }
}

// The shown tip's window text is the text it shows, already when its owner
// hears TTN_SHOW (an owner that draws the tip reads its label there), and
// again after the text changes while it shows.
TEST_F(ToolTipTest, TheShownTextIsTheTipsWindowText) {
    HWND tip = Tip();
    ASSERT_TRUE(Add(tip, 7, {10, 10, 110, 60}, L"Open a file"));
    std::wstring onShowText;
    // Reads the text inside the notification, which catches a control that sets its window text
    // only after telling the owner.
    onShow = [&](NMHDR* nm) {
        wchar_t buf[80] = {};
        GetWindowTextW(nm->hwndFrom, buf, 80);
        onShowText = buf;
        return (LRESULT)0;
    };
    MoveTo(50, 30);
    Wait(dbl);
    ASSERT_TRUE(IsWindowVisible(tip));
    EXPECT_EQ(onShowText, L"Open a file");
    wchar_t buf[80] = {};
    GetWindowTextW(tip, buf, 80);
    EXPECT_STREQ(buf, L"Open a file");

    // The update finds the tool by owner and id; the empty rectangle here isn't meant to replace
    // the tool's own, as only the text is being updated.
    TTTOOLINFOW ti = Info(parent, 7, {}, L"Open another file");
    SendMessageW(tip, TTM_UPDATETIPTEXTW, 0, (LPARAM)&ti);
    Pump();
    ASSERT_TRUE(IsWindowVisible(tip));
    GetWindowTextW(tip, buf, 80);
    EXPECT_STREQ(buf, L"Open another file");
    DestroyWindow(tip);
}

TEST_F(ToolTipTest, OwnerKeepsTheTextWithSetItemAndResourceTextLoads) {
    HWND tip = Tip();
    int asked = 0;
    answer = [&](NMTTDISPINFOW* d) {
        ++asked;
        wcscpy(d->szText, L"Kept");
        // Asks the control to store the answer in the tool, so that later queries no longer reach
        // the owner.
        d->uFlags |= TTF_DI_SETITEM;
        return 0;
    };
    ASSERT_TRUE(Add(tip, 1, {10, 10, 110, 60}, LPSTR_TEXTCALLBACKW));
    // The text is a string id with its module in hinst, so it is loaded from the string table
    // instead of being read through the pointer.
    TTTOOLINFOW res = Info(parent, 2, {10, 100, 110, 150}, MAKEINTRESOURCEW(700), TTF_SUBCLASS);
    res.hinst = TavGetResourceInstance();
    ASSERT_TRUE(SendMessageW(tip, TTM_ADDTOOLW, 0, (LPARAM)&res));

    wchar_t buf[80] = {};
    TTTOOLINFOW q = Info(parent, 1, {}, buf);
    SendMessageW(tip, TTM_GETTEXTW, 80, (LPARAM)&q);
    // The repeated query is deliberate: the first asks the owner, the second must be answered from
    // the stored text, which leaves the count at 1.
    SendMessageW(tip, TTM_GETTEXTW, 80, (LPARAM)&q);
    EXPECT_STREQ(buf, L"Kept");
    EXPECT_EQ(asked, 1);
    // The stored tool no longer calls back.
    TTTOOLINFOW info = Info(parent, 1, {}, nullptr);
    ASSERT_TRUE(SendMessageW(tip, TTM_GETTOOLINFOW, 0, (LPARAM)&info));
    EXPECT_NE(info.lpszText, LPSTR_TEXTCALLBACKW);

    q = Info(parent, 2, {}, buf);
    SendMessageW(tip, TTM_GETTEXTW, 80, (LPARAM)&q);
    EXPECT_STREQ(buf, L"Text from the string table");
    // A short buffer gets a terminated prefix.
    wchar_t small[5] = {L'x', L'x', L'x', L'x', L'x'};
    q.lpszText = small;
    SendMessageW(tip, TTM_GETTEXTW, 5, (LPARAM)&q);
    EXPECT_STREQ(small, L"Text");
}

TEST_F(ToolTipTest, ToolRecordsAcceptEachVersionOfTheStructure) {
    HWND tip = Tip();
    // A caller built against older headers passes a smaller cbSize, and the control must then
    // ignore the fields beyond it. In 32-bit layout the fields up to lpszText take 40 bytes,
    // lParam makes 44 and the reserved pointer 48.
    struct Case {
        const char* name;
        UINT cbSize;
        bool accepted;
        bool keepsParam;
    };
    const Case cases[] = {
        {"32-bit first version", 40, true, false},
        {"32-bit second version", 44, true, true},
        {"32-bit third version", 48, true, true},
        {"first version", (UINT)TTTOOLINFOW_V1_SIZE, true, false},
        {"second version", (UINT)TTTOOLINFOW_V2_SIZE, true, true},
        {"whole structure", (UINT)sizeof(TTTOOLINFOW), true, true},
        {"too small", 12, false, false},
    };
    UINT_PTR id = 100;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The id is raised before use, so the six accepted rows become tools 101 to 106 and the
        // rejected one would have been 107.
        TTTOOLINFOW ti = Info(parent, ++id, {1, 2, 3, 4}, L"t", 0);
        ti.cbSize = c.cbSize;
        ti.lParam = 77;
        LRESULT count = SendMessageW(tip, TTM_GETTOOLCOUNT, 0, 0);
        EXPECT_EQ(SendMessageW(tip, TTM_ADDTOOLW, 0, (LPARAM)&ti) != 0, c.accepted);
        EXPECT_EQ(SendMessageW(tip, TTM_GETTOOLCOUNT, 0, 0), count + (c.accepted ? 1 : 0));
        if (!c.accepted) continue;
        TTTOOLINFOW back{};
        back.cbSize = sizeof back;
        back.hwnd = parent;
        back.uId = id;
        ASSERT_TRUE(SendMessageW(tip, TTM_GETTOOLINFOW, 0, (LPARAM)&back));
        EXPECT_EQ(back.rect.right, 3);
        // For the first version lParam lies outside the stated size, so the 77 must not be taken
        // over and 0 is read back.
        EXPECT_EQ(back.lParam, c.keepsParam ? 77 : 0);
    }

    // Enumeration, hit testing, rectangles and deletion by (hwnd, id).
    TTTOOLINFOW e{};
    e.cbSize = sizeof e;
    // The index counts from 0, so index 1 is the second tool added, id 102. Index 99 is past the
    // six tools and must fail.
    ASSERT_TRUE(SendMessageW(tip, TTM_ENUMTOOLSW, 1, (LPARAM)&e));
    EXPECT_EQ(e.uId, 102u);
    EXPECT_FALSE(SendMessageW(tip, TTM_ENUMTOOLSW, 99, (LPARAM)&e));
    // Tool 103 alone gets a rectangle around (60, 60). The others keep {1, 2, 3, 4}, so a hit
    // there can only be this tool, and after its deletion there must be no hit at all.
    TTTOOLINFOW r = Info(parent, 103, {50, 50, 80, 80}, nullptr);
    SendMessageW(tip, TTM_NEWTOOLRECTW, 0, (LPARAM)&r);
    TTHITTESTINFOW hi{};
    hi.hwnd = parent;
    hi.pt = POINT{60, 60};
    hi.ti.cbSize = sizeof hi.ti;
    ASSERT_TRUE(SendMessageW(tip, TTM_HITTESTW, 0, (LPARAM)&hi));
    EXPECT_EQ(hi.ti.uId, 103u);
    hi.pt = POINT{200, 200};
    EXPECT_FALSE(SendMessageW(tip, TTM_HITTESTW, 0, (LPARAM)&hi));
    LRESULT count = SendMessageW(tip, TTM_GETTOOLCOUNT, 0, 0);
    SendMessageW(tip, TTM_DELTOOLW, 0, (LPARAM)&r);
    EXPECT_EQ(SendMessageW(tip, TTM_GETTOOLCOUNT, 0, 0), count - 1);
    hi.pt = POINT{60, 60};
    EXPECT_FALSE(SendMessageW(tip, TTM_HITTESTW, 0, (LPARAM)&hi));
}

TEST_F(ToolTipTest, WholeWindowToolsAndDeletionUnwatchTheWindow) {
    HWND child = Child(parent, 200, 50, 80, 40, 5);
    WNDPROC before = (WNDPROC)GetWindowLongPtrW(child, GWLP_WNDPROC);
    HWND tip = Tip();
    // With TTF_IDISHWND the id is the child's handle and the whole child is the tool, so the
    // rectangle stays empty. Notifications still go to parent, the owner.
    TTTOOLINFOW ti = Info(parent, (UINT_PTR)child, {}, L"The child", TTF_IDISHWND | TTF_SUBCLASS);
    ASSERT_TRUE(SendMessageW(tip, TTM_ADDTOOLW, 0, (LPARAM)&ti));
    // TTF_SUBCLASS works by replacing the window's procedure; the saved one is compared again
    // after the deletion to see that it was put back.
    EXPECT_NE((WNDPROC)GetWindowLongPtrW(child, GWLP_WNDPROC), before);
    Move(At(child, 10, 10));
    Pump();
    Wait(dbl);
    EXPECT_TRUE(IsWindowVisible(tip));
    EXPECT_EQ(Ids(TTN_SHOW), std::vector<UINT_PTR>{(UINT_PTR)child});
    // The child's own procedure still got its messages.
    EXPECT_FALSE(Got(child, WM_MOUSEMOVE).empty());
    // Deletes the tool while its tip shows, which must both hide the tip and restore the child's
    // procedure.
    SendMessageW(tip, TTM_DELTOOLW, 0, (LPARAM)&ti);
    EXPECT_FALSE(IsWindowVisible(tip));
    EXPECT_EQ((WNDPROC)GetWindowLongPtrW(child, GWLP_WNDPROC), before);
}

TEST_F(ToolTipTest, CenteredTipsSitUnderTheMiddleOfTheTool) {
    HWND child = Child(parent, 100, 40, 120, 30, 6);
    HWND tip = Tip();
    TTTOOLINFOW ti = Info(parent, (UINT_PTR)child, {}, L"Centred", TTF_IDISHWND | TTF_SUBCLASS | TTF_CENTERTIP);
    ASSERT_TRUE(SendMessageW(tip, TTM_ADDTOOLW, 0, (LPARAM)&ti));
    ASSERT_TRUE(Add(tip, 2, {10, 100, 50, 130}, L"Rectangle", TTF_SUBCLASS | TTF_CENTERTIP));
    struct Case {
        const char* name;
        HWND over;
        POINT at;
        RECT tool;  // screen rectangle of the tool
    };
    RECT c;
    GetWindowRect(child, &c);
    // Turns the corners of the second tool into screen coordinates, as the tip's window rectangle
    // is given in those too.
    POINT a = At(parent, 10, 100), b = At(parent, 50, 130);
    const Case cases[] = {
        {"whole window", child, At(child, 5, 5), c},
        {"rectangle", parent, At(parent, 15, 105), RECT{a.x, a.y, b.x, b.y}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        MoveTo(300, 250);
        // Waiting outside for dbl outlasts the reshow time, so each case starts with no tip
        // showing and a full initial delay.
        Wait(dbl);
        Move(k.at);
        Pump();
        Wait(dbl);
        ASSERT_TRUE(IsWindowVisible(tip));
        RECT wr = WindowRect(tip);
        // One pixel of tolerance allows for halving odd widths. For the rectangle the middle is
        // client x = (10 + 50) / 2 = 30, and the tip's top must lie exactly on the tool's lower
        // edge, client y = 130.
        EXPECT_NEAR((wr.left + wr.right) / 2, (k.tool.left + k.tool.right) / 2, 1);
        EXPECT_EQ(wr.top, k.tool.bottom);
    }
}

TEST_F(ToolTipTest, MaxWidthWrapsAndLineBreaksStack) {
    HWND tip = Tip();
    const wchar_t* longText = L"Rebuild the damaged cross reference table of the document";
    ASSERT_TRUE(Add(tip, 1, {}, longText));
    ASSERT_TRUE(Add(tip, 2, {}, L"One"));
    ASSERT_TRUE(Add(tip, 3, {}, L"One\nTwo\nThree"));
    SIZE oneLine = Bubble(tip, parent, 1);
    SIZE word = Bubble(tip, parent, 2);
    // The message returns the previous limit; -1 means that none was set, so the sizes taken above
    // are unwrapped.
    EXPECT_EQ(SendMessageW(tip, TTM_SETMAXTIPWIDTH, 0, 120), -1);
    EXPECT_EQ(SendMessageW(tip, TTM_GETMAXTIPWIDTH, 0, 0), 120);
    SIZE wrapped = Bubble(tip, parent, 1);
    SIZE lines = Bubble(tip, parent, 3);
    RECT frame{0, 0, 0, 0};
    // Growing an empty text rectangle to a window rectangle leaves just the frame. Subtracting fx
    // and fy from a bubble size gives the size of its text.
    SendMessageW(tip, TTM_ADJUSTRECT, TRUE, (LPARAM)&frame);
    const int fx = frame.right - frame.left, fy = frame.bottom - frame.top;
    EXPECT_GT(oneLine.cx - fx, 120);
    EXPECT_LE(wrapped.cx - fx, 120);
    EXPECT_GE(wrapped.cy - fy, 2 * (word.cy - fy));
    EXPECT_EQ(lines.cy - fy, 3 * (word.cy - fy));
    // The tip shows at the size it measures.
    TTTOOLINFOW ti = Info(parent, 1, {0, 0, 400, 300}, longText);
    // The tools were added with empty rectangles, enough for measuring but not for the mouse. This
    // one now gets an area that contains (30, 30).
    SendMessageW(tip, TTM_NEWTOOLRECTW, 0, (LPARAM)&ti);
    MoveTo(30, 30);
    Wait(dbl);
    ASSERT_TRUE(IsWindowVisible(tip));
    RECT wr = WindowRect(tip);
    EXPECT_EQ(wr.right - wr.left, wrapped.cx);
    EXPECT_EQ(wr.bottom - wr.top, wrapped.cy);
    // Margins grow it.
    RECT m{5, 6, 7, 8};
    SendMessageW(tip, TTM_SETMARGIN, 0, (LPARAM)&m);
    RECT back{};
    SendMessageW(tip, TTM_GETMARGIN, 0, (LPARAM)&back);
    EXPECT_EQ(back.bottom, 8);
    SIZE bigger = Bubble(tip, parent, 2);
    // The left and right margins add 5 + 7 = 12 and the top and bottom ones 6 + 8 = 14. The
    // earlier size of "One" still serves for comparison, as the word is expected to fit well
    // within the limit of 120.
    EXPECT_EQ(bigger.cx, word.cx + 12);
    EXPECT_EQ(bigger.cy, word.cy + 14);
}

TEST_F(ToolTipTest, OwnerMayPlaceTheTipItselfOnShow) {
    HWND tip = Tip();
    ASSERT_TRUE(Add(tip, 1, {10, 10, 110, 60}, L"Placed"));
    onShow = [&](NMHDR* nm) {
        // Returning TRUE afterwards tells the control to leave the tip at this position instead of
        // moving it below the cursor.
        SetWindowPos(nm->hwndFrom, nullptr, 5, 7, 150, 40, SWP_NOZORDER | SWP_NOACTIVATE);
        return (LRESULT)TRUE;
    };
    MoveTo(30, 30);
    Wait(dbl);
    ASSERT_TRUE(IsWindowVisible(tip));
    RECT wr = WindowRect(tip);
    EXPECT_EQ(wr.left, 5);
    EXPECT_EQ(wr.top, 7);
    EXPECT_EQ(wr.right - wr.left, 150);
    // Result 0 keeps the size the owner chose and lets the control place it.
    SendMessageW(tip, TTM_POP, 0, 0);
    onShow = [&](NMHDR* nm) {
        // SWP_NOMOVE changes only the size, so the position checked below is the control's own
        // choice.
        SetWindowPos(nm->hwndFrom, nullptr, 0, 0, 160, 44, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        return (LRESULT)0;
    };
    // TTM_POP silenced the tool, so the mouse must leave and enter again before the tip can show.
    MoveTo(300, 250);
    MoveTo(30, 30);
    Wait(dbl);
    ASSERT_TRUE(IsWindowVisible(tip));
    wr = WindowRect(tip);
    EXPECT_EQ(wr.right - wr.left, 160);
    EXPECT_GT(wr.top, At(parent, 30, 30).y);
}

// The tip's window text is the text it shows, already when its owner is
// told it shows (an owner that draws the tip measures that text).
TEST_F(ToolTipTest, TheWindowTextIsTheShownText) {
    HWND tip = Tip();
    ASSERT_TRUE(Add(tip, 1, {10, 10, 110, 60}, L"Repair (Ctrl+R)"));
    ASSERT_TRUE(Add(tip, 2, {200, 10, 300, 60}, L"About"));
    std::vector<std::wstring> onShowTexts;
    onShow = [&](NMHDR* nm) {
        wchar_t text[64] = {};
        GetWindowTextW(nm->hwndFrom, text, 64);
        onShowTexts.push_back(text);
        return (LRESULT)0;
    };
    // x = 30 lies in the first tool and x = 220 in the second, so each round shows a different
    // text on the same window.
    for (auto [x, text] : {std::pair<int, std::wstring>{30, L"Repair (Ctrl+R)"}, {220, L"About"}}) {
        MoveTo(x, 30);
        Wait(dbl);
        ASSERT_TRUE(IsWindowVisible(tip));
        EXPECT_EQ(GetWindowTextLengthW(tip), (int)text.size());
        wchar_t shown[64] = {};
        GetWindowTextW(tip, shown, 64);
        EXPECT_EQ(std::wstring(shown), text);
        // A buffer too small takes what fits.
        wchar_t cut[5] = {};
        // A buffer of five takes four characters and the terminator, "Repa" and "Abou", and the
        // returned length doesn't count the terminator.
        EXPECT_EQ(GetWindowTextW(tip, cut, 5), 4);
        EXPECT_EQ(std::wstring(cut), text.substr(0, 4));
        SendMessageW(tip, TTM_POP, 0, 0);
        // This point is below both tools, so the next round enters its tool afresh.
        MoveTo(150, 250);
    }
    EXPECT_EQ(onShowTexts, (std::vector<std::wstring>{L"Repair (Ctrl+R)", L"About"}));
}

TEST_F(ToolTipTest, TrackingTipsShowWhereToldAndStay) {
    HWND tip = Tip();
    TTTOOLINFOW ti = Info(parent, 7, {}, L"Tracking", TTF_TRACK | TTF_ABSOLUTE);
    ASSERT_TRUE(SendMessageW(tip, TTM_ADDTOOLW, 0, (LPARAM)&ti));
    // The position is set before activation so that the tip opens there. With TTF_ABSOLUTE the
    // screen point is used as given, x in the low word and y in the high word.
    SendMessageW(tip, TTM_TRACKPOSITION, 0, MAKELPARAM(150, 160));
    SendMessageW(tip, TTM_TRACKACTIVATE, TRUE, (LPARAM)&ti);
    ASSERT_TRUE(IsWindowVisible(tip));
    RECT wr = WindowRect(tip);
    EXPECT_EQ(wr.left, 150);
    EXPECT_EQ(wr.top, 160);
    SendMessageW(tip, TTM_TRACKPOSITION, 0, MAKELPARAM(170, 180));
    wr = WindowRect(tip);
    EXPECT_EQ(wr.left, 170);
    // Twice the default autopop time. A tracking tip must outlast it and stay until tracking is
    // turned off.
    Wait(dbl * 20);
    EXPECT_TRUE(IsWindowVisible(tip));
    TTTOOLINFOW cur{};
    cur.cbSize = sizeof cur;
    ASSERT_TRUE(SendMessageW(tip, TTM_GETCURRENTTOOLW, 0, (LPARAM)&cur));
    EXPECT_EQ(cur.uId, 7u);
    SendMessageW(tip, TTM_TRACKACTIVATE, FALSE, (LPARAM)&ti);
    EXPECT_FALSE(IsWindowVisible(tip));
    // Moving the tip and waiting must add no further notices: the whole run gives one show and one
    // pop.
    EXPECT_EQ(Codes(TTN_SHOW, TTN_POP), (std::vector<UINT>{TTN_SHOW, TTN_POP}));
}

TEST_F(ToolTipTest, InactiveControlOrInactiveOwnerShowsNothing) {
    struct Case {
        const char* name;
        DWORD style;
        bool deactivate;
        bool ownerActive;
        bool shows;
    };
    // In the last row both the style and the active owner would allow a tip, so its absence is due
    // to TTM_ACTIVATE alone. The first two rows differ only in the style.
    const Case cases[] = {
        {"always tip, owner inactive", TTS_ALWAYSTIP, false, false, true},
        {"owner inactive", 0, false, false, false},
        {"owner active", 0, false, true, true},
        {"control deactivated", TTS_ALWAYSTIP, true, true, false},
    };
    // A second window is needed to take the activation away from parent.
    HWND other = Top(600, 400, 100, 100);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MoveTo(300, 250);
        SetActiveWindow(c.ownerActive ? parent : other);
        Pump();
        HWND tip = Tip(c.style);
        ASSERT_TRUE(Add(tip, 1, {10, 10, 110, 60}, L"Tip"));
        if (c.deactivate) SendMessageW(tip, TTM_ACTIVATE, FALSE, 0);
        MoveTo(30, 30);
        Wait(dbl);
        EXPECT_EQ(IsWindowVisible(tip) != 0, c.shows);
        DestroyWindow(tip);
    }
}

TEST_F(ToolTipTest, TitleWidensTheTipAndReadsBack) {
    HWND tip = Tip();
    ASSERT_TRUE(Add(tip, 1, {}, L"Body"));
    SIZE plain = Bubble(tip, parent, 1);
    EXPECT_TRUE(SendMessageW(tip, TTM_SETTITLEW, TTI_INFO, (LPARAM)L"A longer heading"));
    SIZE titled = Bubble(tip, parent, 1);
    EXPECT_GT(titled.cx, plain.cx);
    // The title must add height of its own above the body, not just share the body's line; 10
    // pixels is a lower bound for that.
    EXPECT_GT(titled.cy, plain.cy + 10);
    wchar_t buf[64] = {};
    // The 64 is the capacity of buf in characters. The control writes the text into the buffer and
    // the icon into uTitleBitmap.
    TTGETTITLE gt{sizeof gt, 0, 64, buf};
    SendMessageW(tip, TTM_GETTITLE, 0, (LPARAM)&gt);
    EXPECT_EQ(gt.uTitleBitmap, (UINT)TTI_INFO);
    EXPECT_STREQ(buf, L"A longer heading");
}

TEST_F(ToolTipTest, StyleDecidesWhereTextEndsAndWhoDrawsTheBorder) {
    struct Case {
        const char* name;
        DWORD style;
        bool cutAtTab;
    };
    for (const Case& c : {Case{"plain", TTS_ALWAYSTIP, true}, Case{"no prefix", TTS_ALWAYSTIP | TTS_NOPREFIX, false}}) {
        SCOPED_TRACE(c.name);
        HWND tip = Tip(c.style);
        ASSERT_TRUE(Add(tip, 1, {}, L"Open\tCtrl+O"));
        ASSERT_TRUE(Add(tip, 2, {}, L"Open"));
        SIZE withTab = Bubble(tip, parent, 1), plain = Bubble(tip, parent, 2);
        // Without TTS_NOPREFIX the text ends at the tab, so "Open\tCtrl+O" is as wide as "Open".
        // With the style the rest counts too and the widths differ.
        EXPECT_EQ(withTab.cx == plain.cx, c.cutAtTab);
        DestroyWindow(tip);
    }
    HWND tip = Tip();
    // The test didn't ask for WS_BORDER; the control adds it to a plain tip. It must follow later
    // style changes as well, dropping the border for a balloon and bringing it back afterwards.
    EXPECT_TRUE(GetWindowLongW(tip, GWL_STYLE) & WS_BORDER);
    SetWindowLongW(tip, GWL_STYLE, GetWindowLongW(tip, GWL_STYLE) | TTS_BALLOON);
    EXPECT_FALSE(GetWindowLongW(tip, GWL_STYLE) & WS_BORDER);
    SetWindowLongW(tip, GWL_STYLE, GetWindowLongW(tip, GWL_STYLE) & ~TTS_BALLOON);
    EXPECT_TRUE(GetWindowLongW(tip, GWL_STYLE) & WS_BORDER);
}

// Pixels of the composed screen.
TEST_F(ToolTipTest, PlainTipDrawsItsColoursAndText) {
    HWND tip = Tip();
    SendMessageW(tip, TTM_SETTIPBKCOLOR, RGB(250, 240, 200), 0);
    SendMessageW(tip, TTM_SETTIPTEXTCOLOR, RGB(0, 0, 160), 0);
    ASSERT_TRUE(Add(tip, 1, {10, 10, 110, 60}, L"Hello there"));
    MoveTo(30, 30);
    Wait(dbl);
    ASSERT_TRUE(IsWindowVisible(tip));
    RECT wr = WindowRect(tip);
    int text = 0, back = 0;
    for (int y = wr.top + 1; y < wr.bottom - 1; ++y)
        for (int x = wr.left + 1; x < wr.right - 1; ++x) {
            // Counts a pixel as text when blue exceeds red by more than 60. The background (250,
            // 240, 200) fails, the text colour (0, 0, 160) passes, and an even blend of the two,
            // (125, 120, 180), still fails, so only mostly dark pixels count.
            COLORREF c = TavGetScreenPixel(x, y);
            if (c == RGB(250, 240, 200)) ++back;
            else if (GetBValue(c) > GetRValue(c) + 60) ++text;
        }
    // The area includes the border, so more than half of the whole window must be plain
    // background.
    EXPECT_GT(back, (wr.right - wr.left) * (wr.bottom - wr.top) / 2);
    EXPECT_GT(text, 10);
    // A 1-pixel border around it.
    EXPECT_NE(TavGetScreenPixel(wr.left, wr.top + 3), RGB(250, 240, 200));
    EXPECT_EQ(TavGetScreenPixel(wr.left + 1, wr.top + 1), RGB(250, 240, 200));
}

TEST_F(ToolTipTest, CustomDrawMayTakeOverTheText) {
    HWND tip = Tip();
    SendMessageW(tip, TTM_SETTIPBKCOLOR, RGB(250, 240, 200), 0);
    ASSERT_TRUE(Add(tip, 1, {10, 10, 110, 60}, L"Drawn by the owner"));
    std::vector<DWORD> stages;
    UINT flags = 0;
    // A copy of the fixture's hook. The assignment below replaces the stored function, and the
    // copy lets the new hook pass on all but custom draw notices.
    auto base = OnMessage();
    OnMessage() = [&](HWND h, UINT m, WPARAM w, LPARAM l, LRESULT* r) {
        if (m == WM_NOTIFY && ((NMHDR*)l)->code == NM_CUSTOMDRAW) {
            auto* cd = (NMTTCUSTOMDRAW*)l;
            stages.push_back(cd->nmcd.dwDrawStage);
            // At the first stage the owner takes over the text with CDRF_SKIPDEFAULT, while
            // CDRF_NOTIFYPOSTPAINT still asks for the closing stage. The flags are kept from the
            // first stage.
            if (cd->nmcd.dwDrawStage == CDDS_PREPAINT) flags = cd->uDrawFlags;
            *r = cd->nmcd.dwDrawStage == CDDS_PREPAINT ? (CDRF_SKIPDEFAULT | CDRF_NOTIFYPOSTPAINT) : 0;
            return true;
        }
        return base(h, m, w, l, r);
    };
    MoveTo(30, 30);
    Wait(dbl);
    ASSERT_TRUE(IsWindowVisible(tip));
    // Exactly one pair of stages: showing the tip must paint it once, not several times.
    EXPECT_EQ(stages, (std::vector<DWORD>{CDDS_PREPAINT, CDDS_POSTPAINT}));
    EXPECT_TRUE(flags & DT_SINGLELINE);
    RECT wr = WindowRect(tip);
    // Skipping the default drawing leaves out the text but not the background, so each pixel
    // inside the border must have the background colour.
    for (int y = wr.top + 1; y < wr.bottom - 1; ++y)
        for (int x = wr.left + 1; x < wr.right - 1; ++x) ASSERT_EQ(TavGetScreenPixel(x, y), RGB(250, 240, 200));
}

TEST_F(ToolTipTest, BalloonHasARegionWithAStem) {
    HWND tip = Tip(TTS_ALWAYSTIP | TTS_BALLOON);
    SendMessageW(tip, TTM_SETTIPBKCOLOR, RGB(255, 0, 255), 0);
    ASSERT_TRUE(Add(tip, 1, {10, 10, 110, 60}, L"Balloon text"));
    MoveTo(30, 30);
    Wait(dbl);
    ASSERT_TRUE(IsWindowVisible(tip));
    EXPECT_FALSE(GetWindowLongW(tip, GWL_STYLE) & WS_BORDER);
    // GetWindowRgn copies into a region that must already exist, and returns ERROR when the window
    // has none. The copy belongs to the test, which deletes it.
    HRGN rgn = CreateRectRgn(0, 0, 0, 0);
    EXPECT_NE(GetWindowRgn(tip, rgn), ERROR);
    DeleteObject(rgn);
    RECT wr = WindowRect(tip);
    const COLORREF magenta = RGB(255, 0, 255);
    // Round corners and the space beside the stem show what lies below.
    EXPECT_NE(TavGetScreenPixel(wr.left, wr.top), magenta);
    EXPECT_NE(TavGetScreenPixel(wr.right - 1, wr.bottom - 1), magenta);
    // This point is inside the window rectangle but to the right of the stem and above the body,
    // so the region must leave it out.
    EXPECT_NE(TavGetScreenPixel(wr.right - 5, wr.top + 3), magenta);
    // The stem points up at the cursor from near the left; the body is filled.
    POINT cur = At(parent, 30, 30);
    EXPECT_GT(wr.top, cur.y);
    // The first point lies in the stem, near the left edge; the second lies in the body, 6 pixels
    // above the bottom.
    EXPECT_EQ(TavGetScreenPixel(wr.left + 18, wr.top + 8), magenta);
    EXPECT_EQ(TavGetScreenPixel((wr.left + wr.right) / 2, wr.bottom - 6), magenta);
}

// The owner may destroy the tip when it hears TTN_POP: turning tracking
// off, deactivating, replacing the tool that shows and a click on the
// tool all stop there.
TEST_F(ToolTipTest, OwnerMayDestroyTheTipWhenItPops) {
    // Each way makes the control send TTN_POP from a different path. Once that notification
    // returns the window may be gone, so none of these paths may go on using the control's state.
    enum class Way { TrackingOff, Deactivate, ReplaceTheTool, ClickOnTheTool };
    for (Way way : {Way::TrackingOff, Way::Deactivate, Way::ReplaceTheTool, Way::ClickOnTheTool}) {
        SCOPED_TRACE((int)way);
        HWND tip = Tip();
        TTTOOLINFOW ti = Info(parent, 7, {}, L"Tracking", TTF_TRACK | TTF_ABSOLUTE);
        if (way == Way::ClickOnTheTool) {
            // A click needs an ordinary tool under the mouse. The other ways use a tracking tool,
            // which shows without any mouse input.
            ASSERT_TRUE(Add(tip, 7, RECT{10, 10, 110, 40}, L"Over here"));
            MoveTo(50, 20);
            Wait(dbl * 2);
        } else {
            ASSERT_TRUE(SendMessageW(tip, TTM_ADDTOOLW, 0, (LPARAM)&ti));
            SendMessageW(tip, TTM_TRACKACTIVATE, TRUE, (LPARAM)&ti);
        }
        ASSERT_TRUE(IsWindowVisible(tip));
        OnMessage() = [&](HWND, UINT m, WPARAM, LPARAM l, LRESULT*) {
            // Destroying the tip may itself lead to another pop notice, so IsWindow keeps the hook
            // from destroying it twice. This hook replaces the fixture's, so no notes are recorded
            // from here on.
            if (m == WM_NOTIFY && ((NMHDR*)l)->code == TTN_POP && IsWindow(tip)) DestroyWindow(tip);
            return false;
        };
        switch (way) {
        case Way::TrackingOff: SendMessageW(tip, TTM_TRACKACTIVATE, FALSE, (LPARAM)&ti); break;
        case Way::Deactivate: SendMessageW(tip, TTM_ACTIVATE, FALSE, 0); break;
        // Adding a tool with the same owner and id replaces the one that shows, which pops the tip
        // in the middle of the add.
        case Way::ReplaceTheTool: SendMessageW(tip, TTM_ADDTOOLW, 0, (LPARAM)&ti); break;
        case Way::ClickOnTheTool: Click(At(parent, 50, 20)); break;
        }
        Pump();
        EXPECT_FALSE(IsWindow(tip));
        // The hook refers to this round's tip, so it is removed before that variable goes out of
        // scope.
        OnMessage() = nullptr;
    }
}

}  // namespace
