// The "ComboBox" class: its drop-down list, its edit and its notifications.
#include "controls/controls.h"
#include "tests/platform/controls/controls_fixture.h"

#include <string>

namespace {

using itest::Log;
using itest::OnMessage;

// Works simple, drop-down and drop-down-list combo boxes through injected mouse and key input and
// through CB_ messages, then checks the selection, the list window, the edit text and the CBN_
// codes the parent receives. A test typically makes a combo with Combo, fills it, and pumps the
// queue after input so that the effects are there to check. SelCodes compares the exact order of
// codes, so the shared Log is cleared before a step whose codes are measured on their own.
// OnMessage lets a test act, or destroy the combo, from inside a message to the parent.
class ComboBoxTest : public ctest::ControlTest {
protected:
    ComboBoxTest() : ControlTest(400, 320) {}
    HWND Combo(DWORD style, int id = 7, int cx = 150, int cy = 200, int x = 10, int y = 10, bool visible = true) {
        HWND h = CreateWindowExW(0, WC_COMBOBOXW, L"", WS_CHILD | (visible ? WS_VISIBLE : 0) | style, x, y, cx, cy,
                                 parent, (HMENU)(INT_PTR)id, nullptr, nullptr);
        // A fatal assertion cannot be used in a function that returns a value, so a failed
        // creation is recorded and the null handle is returned.
        EXPECT_NE(h, nullptr);
        return h;
    }
    static void Fill(HWND cb, int n) {
        // The temporary string lives until the end of the statement, which is long enough because
        // SendMessageW returns after the message is handled. Numbering starts at 0, so in an
        // unsorted combo "item 3" has index 3.
        for (int i = 0; i < n; ++i) SendMessageW(cb, CB_ADDSTRING, 0, (LPARAM)(L"item " + std::to_wstring(i)).c_str());
    }
    static COMBOBOXINFO Info(HWND cb) {
        COMBOBOXINFO ci{};
        // GetComboBoxInfo fails unless the caller has filled in the structure's size.
        ci.cbSize = sizeof ci;
        EXPECT_TRUE(GetComboBoxInfo(cb, &ci));
        return ci;
    }
    // Screen point of item i of the dropped list.
    static POINT ListItem(HWND cb, int i) {
        HWND list = Info(cb).hwndList;
        RECT r{};
        SendMessageW(list, LB_GETITEMRECT, (WPARAM)i, (LPARAM)&r);
        // The rectangle is in the list's client coordinates. Aiming at the middle of the row keeps
        // the point off its edges: a row from 32 to 48 gives y = 40.
        return At(list, 10, (r.top + r.bottom) / 2);
    }
    static void Key(WORD vk, std::initializer_list<WORD> mods = {}) {
        // Modifiers go down before the key and come up after it, so the key is seen with them
        // held.
        for (WORD m : mods) TavKeyInput(m, TRUE);
        TavKeyInput(vk, TRUE);
        TavKeyInput(vk, FALSE);
        for (WORD m : mods) TavKeyInput(m, FALSE);
        Pump();
    }
    static std::wstring Text(HWND h) {
        wchar_t buf[128] = {};
        GetWindowTextW(h, buf, 128);
        return buf;
    }
    // The codes without the focus ones.
    std::vector<int> SelCodes(int id) {
        // Focus codes depend on where the focus was before the step. Leaving them out, with the
        // order of the rest kept, lets a test compare just the selection and list codes.
        std::vector<int> out;
        for (int c : Codes(id))
            if (c != CBN_SETFOCUS && c != CBN_KILLFOCUS) out.push_back(c);
        return out;
    }
};

TEST_F(ComboBoxTest, ClickDropsTheListAndAClickOnAnItemChoosesIt) {
    HWND cb = Combo(CBS_DROPDOWNLIST);
    Fill(cb, 5);
    RECT wr;
    GetWindowRect(cb, &wr);
    // Combo asked for a height of 200, which for this style counts the dropped list too; the
    // window itself shrinks to the field.
    EXPECT_LT(wr.bottom - wr.top, 40);  // the window is the selection field only
    HWND list = Info(cb).hwndList;
    ASSERT_NE(list, nullptr);
    EXPECT_FALSE(IsWindowVisible(list));

    Click(At(cb, 30, 8));
    Pump();
    EXPECT_TRUE(SendMessageW(cb, CB_GETDROPPEDSTATE, 0, 0));
    EXPECT_TRUE(IsWindowVisible(list));
    EXPECT_EQ(GetFocus(), cb);
    RECT lr;
    GetWindowRect(list, &lr);
    EXPECT_EQ(lr.top, wr.bottom);  // below the field
    EXPECT_EQ(lr.left, wr.left);
    RECT expect;
    // The answer is in screen coordinates, as GetWindowRect's is, so the two rectangles can be
    // compared directly.
    SendMessageW(cb, CB_GETDROPPEDCONTROLRECT, 0, (LPARAM)&expect);
    EXPECT_TRUE(EqualRect(&expect, &lr));

    Move(ListItem(cb, 1));  // the highlight follows the mouse
    Pump();
    Click(ListItem(cb, 3));
    Pump();
    EXPECT_FALSE(SendMessageW(cb, CB_GETDROPPEDSTATE, 0, 0));
    EXPECT_FALSE(IsWindowVisible(list));
    EXPECT_EQ(SendMessageW(cb, CB_GETCURSEL, 0, 0), 3);
    EXPECT_EQ(Text(cb), L"item 3");
    // Passing over item 1 sends nothing. A mouse choice reports CBN_SELCHANGE last, after the list
    // has closed.
    EXPECT_EQ(SelCodes(7), (std::vector<int>{CBN_DROPDOWN, CBN_SELENDOK, CBN_CLOSEUP, CBN_SELCHANGE}));
    // A capture left behind would keep sending later clicks to the closed list.
    EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(ComboBoxTest, AClickOutsideCancelsAndKeepsTheSelection) {
    HWND cb = Combo(CBS_DROPDOWNLIST);
    Fill(cb, 5);
    SendMessageW(cb, CB_SETCURSEL, 1, 0);
    Click(At(cb, 30, 8));
    Pump();
    // Highlights another item first, so the test shows that hovering alone does not commit: the
    // selection stays at 1, not 4.
    Move(ListItem(cb, 4));
    Pump();
    Click(At(parent, 350, 250));
    Pump();
    EXPECT_FALSE(SendMessageW(cb, CB_GETDROPPEDSTATE, 0, 0));
    EXPECT_EQ(SendMessageW(cb, CB_GETCURSEL, 0, 0), 1);
    EXPECT_EQ(SelCodes(7), (std::vector<int>{CBN_DROPDOWN, CBN_SELENDCANCEL, CBN_CLOSEUP}));
    // A second click on the field while dropped closes it too.
    Log().clear();
    Click(At(cb, 30, 8));
    Pump();
    Click(At(cb, 30, 8));
    Pump();
    EXPECT_FALSE(SendMessageW(cb, CB_GETDROPPEDSTATE, 0, 0));
    EXPECT_EQ(SelCodes(7), (std::vector<int>{CBN_DROPDOWN, CBN_SELENDCANCEL, CBN_CLOSEUP}));
}

TEST_F(ComboBoxTest, ParentMayDestroyTheComboInANotification) {
    // These are the four codes that a click on the field and a click on an item send. Each pass
    // destroys the combo inside one of them, so the code that sent it must cope with its window
    // being gone on return.
    for (int code : {CBN_DROPDOWN, CBN_SELENDOK, CBN_CLOSEUP, CBN_SELCHANGE}) {
        SCOPED_TRACE(code);
        HWND cb = Combo(CBS_DROPDOWNLIST);
        Fill(cb, 3);
        HWND list = Info(cb).hwndList;
        OnMessage() = [&](HWND h, UINT m, WPARAM w, LPARAM, LRESULT*) {
            // The IsWindow check keeps a code that arrives again from destroying the window twice.
            if (m == WM_COMMAND && HIWORD(w) == code && IsWindow(cb)) DestroyWindow(cb);
            return false;
        };
        // Moves the clock on so that this click does not pair up with the previous pass's clicks
        // as a double click.
        TavAdvanceClock(1000);
        Click(At(cb, 30, 8));
        Pump();
        // In the CBN_DROPDOWN pass the first click has already destroyed the combo, so there is no
        // list left to ask for an item. The other codes need the second click.
        if (IsWindow(cb)) {
            Click(ListItem(cb, 2));
            Pump();
        }
        EXPECT_FALSE(IsWindow(cb));
        // A dropped list is a window outside the combo's own area, so it is checked separately for
        // being destroyed too.
        EXPECT_FALSE(IsWindow(list));
        EXPECT_EQ(GetCapture(), nullptr);
        // The hook refers to cb, which ends with this pass, so it is removed before the next combo
        // is made.
        OnMessage() = nullptr;
    }
}

// The parent may destroy the combo box in answer to what closing the list
// on the way out sends, or to a double click in a simple combo's list.
TEST_F(ComboBoxTest, ParentMayDestroyTheComboWhenItsListCloses) {
    enum class Way { LoseFocus, FieldLosesFocus, Disable, DoubleClickInList };
    struct Case {
        const char* name;
        DWORD style;
        int code;
        Way way;
    };
    // Closing without a choice sends CBN_SELENDCANCEL before CBN_CLOSEUP, so destroying there
    // interrupts the closing halfway. A simple combo has no list to close, so its case waits for
    // CBN_SELCHANGE instead.
    const Case cases[] = {
        {"losing the focus", CBS_DROPDOWNLIST, CBN_SELENDCANCEL, Way::LoseFocus},
        {"its field losing the focus", CBS_DROPDOWN, CBN_SELENDCANCEL, Way::FieldLosesFocus},
        {"being disabled", CBS_DROPDOWNLIST, CBN_SELENDCANCEL, Way::Disable},
        {"a double click in a simple combo's list", CBS_SIMPLE, CBN_SELCHANGE, Way::DoubleClickInList},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HWND cb = Combo(c.style);
        Fill(cb, 3);
        HWND list = Info(cb).hwndList;
        SetFocus(cb);
        if (c.way != Way::DoubleClickInList) SendMessageW(cb, CB_SHOWDROPDOWN, TRUE, 0);
        Pump();
        // Installed after the list has dropped, so that the hook meets the codes sent on the way
        // out.
        OnMessage() = [&](HWND, UINT m, WPARAM w, LPARAM, LRESULT*) {
            if (m == WM_COMMAND && HIWORD(w) == c.code && IsWindow(cb)) DestroyWindow(cb);
            return false;
        };
        switch (c.way) {
        case Way::LoseFocus:
        // One action serves both cases: a CBS_DROPDOWN combo has passed the focus on to its Edit
        // child, so there it is the field that loses it.
        case Way::FieldLosesFocus: SetFocus(parent); break;
        case Way::Disable: EnableWindow(cb, FALSE); break;
        case Way::DoubleClickInList: {
            RECT r{};
            SendMessageW(list, LB_GETITEMRECT, 2, (LPARAM)&r);
            // Sent straight to the list in its client coordinates, so the double click does not
            // depend on the clock or on earlier clicks.
            SendMessageW(list, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(10, (r.top + r.bottom) / 2));
            break;
        }
        }
        Pump();
        EXPECT_FALSE(IsWindow(cb));
        EXPECT_FALSE(IsWindow(list));
        OnMessage() = nullptr;
    }
}

// An owner-drawn combo box whose parent destroys it while measuring its
// field is not made.
TEST_F(ComboBoxTest, ParentMayDestroyTheComboWhileMeasuringItsField) {
    OnMessage() = [&](HWND, UINT m, WPARAM w, LPARAM, LRESULT*) {
        if (m == WM_MEASUREITEM)
            if (HWND made = GetDlgItem(parent, (int)w)) DestroyWindow(made);
        return false;
    };
    // Created directly because Combo would record a failure for the null handle that is expected
    // here.
    HWND cb = CreateWindowExW(0, WC_COMBOBOXW, L"", WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED, 10,
                              10, 150, 200, parent, (HMENU)7, nullptr, nullptr);
    OnMessage() = nullptr;
    EXPECT_EQ(cb, nullptr);
    EXPECT_EQ(GetDlgItem(parent, 7), nullptr);
}

TEST_F(ComboBoxTest, KeysDropChooseAndCancel) {
    struct Case {
        const char* name;
        // Each entry is a key followed by the modifiers held while it is pressed.
        std::vector<std::pair<WORD, std::vector<WORD>>> keys;
        int sel;
        std::vector<int> codes;
    };
    // Every case starts at item 1, so Down, Down, Up goes 1, 2, 3, 2 with a code for each step. In
    // a dropped list an arrow changes the selection at once, so CBN_SELCHANGE comes before
    // CBN_SELENDOK, the reverse of a mouse choice. Escape after F4 alone leaves item 1.
    const Case cases[] = {
        {"arrows on the closed field", {{VK_DOWN, {}}, {VK_DOWN, {}}, {VK_UP, {}}}, 2,
         {CBN_SELCHANGE, CBN_SELCHANGE, CBN_SELCHANGE}},
        {"F4, Down, Enter", {{VK_F4, {}}, {VK_DOWN, {}}, {VK_RETURN, {}}}, 2,
         {CBN_DROPDOWN, CBN_SELCHANGE, CBN_SELENDOK, CBN_CLOSEUP}},
        {"Alt+Down, Down, Alt+Up", {{VK_DOWN, {VK_MENU}}, {VK_DOWN, {}}, {VK_UP, {VK_MENU}}}, 2,
         {CBN_DROPDOWN, CBN_SELCHANGE, CBN_SELENDOK, CBN_CLOSEUP}},
        {"F4, Escape", {{VK_F4, {}}, {VK_ESCAPE, {}}}, 1, {CBN_DROPDOWN, CBN_SELENDCANCEL, CBN_CLOSEUP}},
        {"End and Home", {{VK_END, {}}, {VK_HOME, {}}}, 0, {CBN_SELCHANGE, CBN_SELCHANGE}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HWND cb = Combo(CBS_DROPDOWNLIST);
        Fill(cb, 6);
        SendMessageW(cb, CB_SETCURSEL, 1, 0);
        SetFocus(cb);
        Pump();
        // Drops what the focus change logged, so the codes compared below come from the keys.
        Log().clear();
        for (auto& k : c.keys) {
            for (WORD m : k.second) TavKeyInput(m, TRUE);
            TavKeyInput(k.first, TRUE);
            TavKeyInput(k.first, FALSE);
            for (WORD m : k.second) TavKeyInput(m, FALSE);
            Pump();
        }
        EXPECT_FALSE(SendMessageW(cb, CB_GETDROPPEDSTATE, 0, 0));
        EXPECT_EQ(SendMessageW(cb, CB_GETCURSEL, 0, 0), c.sel);
        EXPECT_EQ(SelCodes(7), c.codes);
        DestroyWindow(cb);
    }
}

TEST_F(ComboBoxTest, InADialogEnterAndEscapeCloseTheListFirst) {
    for (DWORD style : {(DWORD)CBS_DROPDOWNLIST, (DWORD)CBS_DROPDOWN}) {
        SCOPED_TRACE(style);
        HWND cb = Combo(style | WS_TABSTOP);
        Fill(cb, 3);
        SetFocus(cb);
        // Handles the queue as a dialog's message loop does: IsDialogMessageW sees each message
        // first and turns Enter and Escape into IDOK and IDCANCEL unless the focused control
        // claims the key. The combo has to claim them while its list is dropped.
        auto dialogKey = [&](WORD vk) {
            TavKeyInput(vk, TRUE);
            TavKeyInput(vk, FALSE);
            MSG m;
            while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
                if (!IsDialogMessageW(parent, &m)) {
                    TranslateMessage(&m);
                    DispatchMessageW(&m);
                }
            }
        };
        auto commands = [&](int id) {
            int n = 0;
            for (auto& r : Got(parent, WM_COMMAND))
                if (LOWORD(r.wParam) == id && r.lParam == 0) ++n;
            return n;
        };
        Pump();
        Log().clear();
        dialogKey(VK_F4);
        EXPECT_TRUE(SendMessageW(cb, CB_GETDROPPEDSTATE, 0, 0));
        dialogKey(VK_DOWN);
        dialogKey(VK_RETURN);
        EXPECT_FALSE(SendMessageW(cb, CB_GETDROPPEDSTATE, 0, 0));
        // Nothing was selected at first, so Down moves to item 0 and Enter keeps it.
        EXPECT_EQ(SendMessageW(cb, CB_GETCURSEL, 0, 0), 0);
        EXPECT_EQ(commands(IDOK), 0);
        dialogKey(VK_F4);
        dialogKey(VK_ESCAPE);
        EXPECT_FALSE(SendMessageW(cb, CB_GETDROPPEDSTATE, 0, 0));
        EXPECT_EQ(commands(IDCANCEL), 0);
        // Closed, the keys are the dialog's.
        dialogKey(VK_RETURN);
        dialogKey(VK_ESCAPE);
        // The counts run from the last clearing of the log, so 1 also proves that the earlier
        // Enter and Escape never reached the dialog.
        EXPECT_EQ(commands(IDOK), 1);
        EXPECT_EQ(commands(IDCANCEL), 1);
        DestroyWindow(cb);
    }
}

TEST_F(ComboBoxTest, TypeAheadAndExtendedUi) {
    HWND cb = Combo(CBS_DROPDOWNLIST | CBS_SORT);
    // CBS_SORT orders these as apple, cherry, pear, plum.
    for (auto* s : {L"pear", L"apple", L"plum", L"cherry"}) SendMessageW(cb, CB_ADDSTRING, 0, (LPARAM)s);
    SetFocus(cb);
    Pump();
    TavTypeText(L"p");
    Pump();
    EXPECT_EQ(Text(cb), L"pear");
    // The search goes on from the current item, so the same letter moves from pear at 2 to plum at
    // 3.
    TavTypeText(L"p");
    Pump();
    EXPECT_EQ(Text(cb), L"plum");

    EXPECT_EQ(SendMessageW(cb, CB_SETEXTENDEDUI, TRUE, 0), CB_OKAY);
    EXPECT_TRUE(SendMessageW(cb, CB_GETEXTENDEDUI, 0, 0));
    Key(VK_DOWN);  // with the extended interface Down drops the list
    EXPECT_TRUE(SendMessageW(cb, CB_GETDROPPEDSTATE, 0, 0));
    Key(VK_RETURN);
    EXPECT_FALSE(SendMessageW(cb, CB_GETDROPPEDSTATE, 0, 0));
}

TEST_F(ComboBoxTest, ShowDropDownOnAHiddenComboShowsTheListAlone) {
    // Made without WS_VISIBLE; the different id, 8, is the one SelCodes asks for below.
    HWND cb = Combo(CBS_DROPDOWNLIST, 8, 120, 150, 40, 60, false);
    Fill(cb, 4);
    SetFocus(cb);
    Pump();
    Log().clear();
    EXPECT_TRUE(SendMessageW(cb, CB_SHOWDROPDOWN, TRUE, 0));
    Pump();
    HWND list = Info(cb).hwndList;
    EXPECT_FALSE(IsWindowVisible(cb));
    EXPECT_TRUE(IsWindowVisible(list));
    EXPECT_TRUE(SendMessageW(cb, CB_GETDROPPEDSTATE, 0, 0));
    RECT wr, lr;
    GetWindowRect(cb, &wr);
    GetWindowRect(list, &lr);
    EXPECT_EQ(lr.top, wr.bottom);
    EXPECT_EQ(lr.left, wr.left);
    // Composed on the screen: the list's rows are there although the combo is not.
    UpdateWindow(list);
    POINT inList{lr.left + 60, lr.top + 4};
    // No item is selected, so the first row has the plain window colour and not the highlight.
    EXPECT_EQ(TavGetScreenPixel(inList.x, inList.y), GetSysColor(COLOR_WINDOW));

    Click(ListItem(cb, 2));
    Pump();
    EXPECT_EQ(SendMessageW(cb, CB_GETCURSEL, 0, 0), 2);
    EXPECT_FALSE(IsWindowVisible(list));
    EXPECT_EQ(SelCodes(8), (std::vector<int>{CBN_DROPDOWN, CBN_SELENDOK, CBN_CLOSEUP, CBN_SELCHANGE}));

    // Closing by message says only that the list closed.
    SendMessageW(cb, CB_SHOWDROPDOWN, TRUE, 0);
    // Cleared after dropping, so that CBN_DROPDOWN does not count among the codes of the closing.
    Log().clear();
    SendMessageW(cb, CB_SHOWDROPDOWN, FALSE, 0);
    EXPECT_EQ(SelCodes(8), (std::vector<int>{CBN_CLOSEUP}));
    EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(ComboBoxTest, DropsAboveWhenThereIsNoRoomBelow) {
    RECT work{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    // The popup has no caption and starts 80 above the bottom of the work area. With the combo 20
    // further down, 60 remain for the field and the list together, too little for eight items
    // below it.
    HWND top = Top(100, work.bottom - 80, 300, 70, itest::kDbl, WS_POPUP);
    HWND cb = CreateWindowExW(0, WC_COMBOBOXW, L"", WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, 10, 20, 150, 200, top,
                              (HMENU)9, nullptr, nullptr);
    Fill(cb, 8);
    SendMessageW(cb, CB_SHOWDROPDOWN, TRUE, 0);
    RECT wr, lr;
    GetWindowRect(cb, &wr);
    GetWindowRect(Info(cb).hwndList, &lr);
    EXPECT_EQ(lr.bottom, wr.top);
    SendMessageW(cb, CB_SHOWDROPDOWN, FALSE, 0);
}

TEST_F(ComboBoxTest, DropDownEditTypingAndSelection) {
    HWND cb = Combo(CBS_DROPDOWN | CBS_AUTOHSCROLL);
    HWND edit = Info(cb).hwndItem;
    ASSERT_NE(edit, cb) << "the drop-down combo has an Edit child";
    // Programs reach the edit with GetDlgItem and this id, so it must not change.
    EXPECT_EQ(GetDlgCtrlID(edit), 1001);
    Fill(cb, 5);
    SendMessageW(cb, CB_SETCURSEL, 2, 0);
    EXPECT_EQ(Text(edit), L"item 2");
    EXPECT_EQ(Text(cb), L"item 2");
    // Setting the selection by message updates the edit but tells the parent nothing.
    EXPECT_TRUE(Codes(7).empty());

    Click(At(cb, 20, 8));  // a click on the edit part does not drop the list
    Pump();
    EXPECT_EQ(GetFocus(), edit);
    EXPECT_FALSE(SendMessageW(cb, CB_GETDROPPEDSTATE, 0, 0));
    EXPECT_EQ(Codes(7), (std::vector<int>{CBN_SETFOCUS}));

    Log().clear();
    // A start of 0 with an end of -1 selects the whole text, so typing replaces "item 2" instead
    // of adding to it.
    SendMessageW(cb, CB_SETEDITSEL, 0, MAKELPARAM(0, -1));
    TavTypeText(L"ab");
    Pump();
    EXPECT_EQ(Text(cb), L"ab");
    // Each typed character sends an update and then a change, so two letters give two pairs.
    EXPECT_EQ(Codes(7), (std::vector<int>{CBN_EDITUPDATE, CBN_EDITCHANGE, CBN_EDITUPDATE, CBN_EDITCHANGE}));
    // Starting both at 9 shows that the message really writes them; after "ab" the caret stands at
    // 2 with nothing selected.
    DWORD s = 9, e = 9;
    SendMessageW(cb, CB_GETEDITSEL, (WPARAM)&s, (LPARAM)&e);
    EXPECT_EQ(s, 2u);
    EXPECT_EQ(e, 2u);
    SendMessageW(cb, CB_SETEDITSEL, 0, MAKELPARAM(0, 1));
    // Both pointers may be null; the return value then carries the start in its low word and the
    // end in its high word.
    EXPECT_EQ(SendMessageW(cb, CB_GETEDITSEL, 0, 0), MAKELONG(0, 1));

    // The button drops the list; a choice replaces the edit's text.
    Log().clear();
    // The button's rectangle is in the combo's client coordinates, so its centre goes through At
    // like any other point.
    RECT btn = Info(cb).rcButton;
    Click(At(cb, (btn.left + btn.right) / 2, (btn.top + btn.bottom) / 2));
    Pump();
    EXPECT_TRUE(SendMessageW(cb, CB_GETDROPPEDSTATE, 0, 0));
    Click(ListItem(cb, 4));
    Pump();
    EXPECT_EQ(Text(edit), L"item 4");
    EXPECT_EQ(SelCodes(7), (std::vector<int>{CBN_DROPDOWN, CBN_SELENDOK, CBN_CLOSEUP, CBN_SELCHANGE}));

    // Arrows in the edit change the selection; CB_LIMITTEXT reaches the edit.
    Log().clear();
    Key(VK_UP);
    EXPECT_EQ(Text(edit), L"item 3");
    EXPECT_EQ(SelCodes(7), (std::vector<int>{CBN_SELCHANGE}));
    SendMessageW(cb, CB_LIMITTEXT, 3, 0);
    // Empties the edit first, so that the limit of 3 lets in exactly the first three of the six
    // letters.
    SetWindowTextW(cb, L"");
    TavTypeText(L"abcdef");
    Pump();
    EXPECT_EQ(Text(cb), L"abc");
    SendMessageW(cb, CB_RESETCONTENT, 0, 0);
    EXPECT_EQ(Text(edit), L"");
}

TEST_F(ComboBoxTest, ItemMessagesAndSizes) {
    HWND cb = Combo(CBS_DROPDOWNLIST | CBS_SORT);
    // Sorting ignores case, giving Alpha, bravo, charlie, delta at 0 to 3.
    for (auto* s : {L"delta", L"Alpha", L"charlie", L"bravo"}) SendMessageW(cb, CB_ADDSTRING, 0, (LPARAM)s);
    EXPECT_EQ(SendMessageW(cb, CB_GETCOUNT, 0, 0), 4);
    // A start of -1 searches from the first item. The exact search ignores case but needs the
    // whole string, so "char" finds nothing.
    EXPECT_EQ(SendMessageW(cb, CB_FINDSTRINGEXACT, (WPARAM)-1, (LPARAM)L"CHARLIE"), 2);
    EXPECT_EQ(SendMessageW(cb, CB_FINDSTRINGEXACT, (WPARAM)-1, (LPARAM)L"char"), CB_ERR);
    EXPECT_EQ(SendMessageW(cb, CB_FINDSTRING, (WPARAM)-1, (LPARAM)L"br"), 1);
    // CB_INSERTSTRING does not sort: zulu goes in at 0 and moves the others down by one, so
    // charlie is now at 3 and delta at 4.
    EXPECT_EQ(SendMessageW(cb, CB_INSERTSTRING, 0, (LPARAM)L"zulu"), 0);
    for (int i = 0; i < 5; ++i) SendMessageW(cb, CB_SETITEMDATA, i, 100 + i);
    // Scanning the item data finds an item as the callers do.
    int found = -1;
    for (int i = 0; i < SendMessageW(cb, CB_GETCOUNT, 0, 0); ++i)
        if (SendMessageW(cb, CB_GETITEMDATA, i, 0) == 103) found = i;
    EXPECT_EQ(found, 3);
    wchar_t buf[32] = {};
    EXPECT_EQ(SendMessageW(cb, CB_GETLBTEXTLEN, 3, 0), 7);
    EXPECT_EQ(SendMessageW(cb, CB_GETLBTEXT, 3, (LPARAM)buf), 7);
    EXPECT_STREQ(buf, L"charlie");
    EXPECT_EQ(SendMessageW(cb, CB_GETLBTEXT, 9, (LPARAM)buf), CB_ERR);
    EXPECT_EQ(SendMessageW(cb, CB_SELECTSTRING, (WPARAM)-1, (LPARAM)L"del"), 4);
    EXPECT_EQ(SendMessageW(cb, CB_GETCURSEL, 0, 0), 4);
    // Returns the number of items left. The selection stays with delta, whose index falls from 4
    // to 3.
    EXPECT_EQ(SendMessageW(cb, CB_DELETESTRING, 0, 0), 4);
    EXPECT_EQ(SendMessageW(cb, CB_GETCURSEL, 0, 0), 3);
    // An index past the end is an error and also clears the selection, which the next line
    // confirms.
    EXPECT_EQ(SendMessageW(cb, CB_SETCURSEL, 10, 0), CB_ERR);
    EXPECT_EQ(SendMessageW(cb, CB_GETCURSEL, 0, 0), CB_ERR);
    EXPECT_EQ(SetWindowTextW(cb, L"bravo"), TRUE);  // a drop-down list selects by its text
    EXPECT_EQ(SendMessageW(cb, CB_GETCURSEL, 0, 0), 1);
    // All the changes so far were made by message, and none of them may notify the parent.
    EXPECT_TRUE(Codes(7).empty());

    // The selection field's height sets the window's; the list keeps its own.
    const int listItem = (int)SendMessageW(cb, CB_GETITEMHEIGHT, 0, 0);
    // Index -1 stands for the selection field; an ordinary index stands for the list's rows.
    EXPECT_EQ(SendMessageW(cb, CB_SETITEMHEIGHT, (WPARAM)-1, 30), CB_OKAY);
    EXPECT_EQ(SendMessageW(cb, CB_GETITEMHEIGHT, (WPARAM)-1, 0), 30);
    EXPECT_EQ(SendMessageW(cb, CB_GETITEMHEIGHT, 0, 0), listItem);
    RECT wr;
    GetWindowRect(cb, &wr);
    EXPECT_GT(wr.bottom - wr.top, 30);
    EXPECT_LT(wr.bottom - wr.top, 42);
    // Resizing sets the dropped height; the width can be wider than the combo.
    SetWindowPos(cb, nullptr, 0, 0, 150, 300, SWP_NOMOVE | SWP_NOZORDER);
    RECT after;
    GetWindowRect(cb, &after);
    // The new height of 300 goes to the dropped list, so the window keeps the height its field
    // gives it.
    EXPECT_EQ(after.bottom - after.top, wr.bottom - wr.top);
    EXPECT_EQ(SendMessageW(cb, CB_SETDROPPEDWIDTH, 240, 0), 240);
    EXPECT_EQ(SendMessageW(cb, CB_GETDROPPEDWIDTH, 0, 0), 240);
    RECT dr;
    SendMessageW(cb, CB_GETDROPPEDCONTROLRECT, 0, (LPARAM)&dr);
    EXPECT_EQ(dr.right - dr.left, 240);
    // The list shrinks to its items although more height is allowed. The 2 is a one-pixel border
    // at top and bottom: rows of 16 would give 66.
    EXPECT_EQ(dr.bottom - dr.top, 4 * listItem + 2);  // four items fit
}

TEST_F(ComboBoxTest, OwnerDrawFixedMeasuresFieldAndItemsAndDrawsTheFace) {
    std::vector<MEASUREITEMSTRUCT> measured;
    std::vector<DRAWITEMSTRUCT> drawn;
    // Installed before the combo is made, because the measuring happens during creation.
    OnMessage() = [&](HWND h, UINT m, WPARAM, LPARAM l, LRESULT* r) {
        if (m == WM_MEASUREITEM) {
            auto* mis = (MEASUREITEMSTRUCT*)l;
            measured.push_back(*mis);
            // Item -1 is the selection field. Different heights for it and the rows show below
            // that each answer went to the right place.
            mis->itemHeight = mis->itemID == (UINT)-1 ? 24 : 18;
            *r = TRUE;
            return true;
        }
        if (m == WM_DRAWITEM) {
            drawn.push_back(*(DRAWITEMSTRUCT*)l);
            *r = TRUE;
            return true;
        }
        return false;
    };
    HWND cb = Combo(CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED);
    // One request is for the field and one for the rows; with fixed heights the rows are not
    // measured item by item.
    ASSERT_EQ(measured.size(), 2u);
    for (auto& m : measured) {
        EXPECT_EQ(m.CtlType, (UINT)ODT_COMBOBOX);
        EXPECT_EQ(m.CtlID, 7u);
    }
    EXPECT_EQ(SendMessageW(cb, CB_GETITEMHEIGHT, (WPARAM)-1, 0), 24);
    EXPECT_EQ(SendMessageW(cb, CB_GETITEMHEIGHT, 0, 0), 18);
    // Without CBS_HASSTRINGS the lParam is not read as a string but kept as the item's data.
    for (ULONG_PTR d : {11, 22, 33}) SendMessageW(cb, CB_ADDSTRING, 0, (LPARAM)d);
    EXPECT_EQ(SendMessageW(cb, CB_GETITEMDATA, 1, 0), 22);
    SendMessageW(cb, CB_SETCURSEL, 1, 0);
    SetFocus(cb);
    Pump();
    // Forgets the drawing done while selecting and focusing, so that the single repaint below can
    // be counted.
    drawn.clear();
    InvalidateRect(cb, nullptr, FALSE);
    UpdateWindow(cb);
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0].hwndItem, cb);
    EXPECT_EQ(drawn[0].itemID, 1u);
    EXPECT_EQ(drawn[0].itemData, 22u);
    EXPECT_EQ(drawn[0].itemState, (UINT)(ODS_COMBOBOXEDIT | ODS_SELECTED | ODS_FOCUS));

    drawn.clear();
    SendMessageW(cb, CB_SHOWDROPDOWN, TRUE, 0);
    UpdateWindow(Info(cb).hwndList);
    ASSERT_GE(drawn.size(), 3u);
    for (auto& d : drawn) {
        // The field may be drawn again while the list drops; the checks below are for the rows.
        if (d.itemState & ODS_COMBOBOXEDIT) continue;
        EXPECT_EQ(d.CtlType, (UINT)ODT_COMBOBOX);
        // Rows name the combo and not the list as their window, so the parent sees one control.
        EXPECT_EQ(d.hwndItem, cb);
        EXPECT_EQ(d.rcItem.bottom - d.rcItem.top, 18);
        EXPECT_EQ((d.itemState & ODS_SELECTED) != 0, d.itemID == 1u);
    }
    SendMessageW(cb, CB_SHOWDROPDOWN, FALSE, 0);
}

TEST_F(ComboBoxTest, SimpleComboSelectsInItsListAtOnce) {
    HWND cb = Combo(CBS_SIMPLE, 7, 150, 120);
    Fill(cb, 4);
    COMBOBOXINFO ci = Info(cb);
    EXPECT_TRUE(IsWindowVisible(ci.hwndList));
    // In this style the list is a child that stays in view, not a window that drops.
    EXPECT_EQ(GetParent(ci.hwndList), cb);
    Log().clear();
    Click(ListItem(cb, 2));
    Pump();
    EXPECT_EQ(SendMessageW(cb, CB_GETCURSEL, 0, 0), 2);
    EXPECT_EQ(Text(cb), L"item 2");
    EXPECT_EQ(SelCodes(7), (std::vector<int>{CBN_SELCHANGE}));
    SendMessageW(cb, CB_SHOWDROPDOWN, TRUE, 0);
    EXPECT_FALSE(SendMessageW(cb, CB_GETDROPPEDSTATE, 0, 0));  // nothing to drop
    // A double click chooses the item and says so.
    Log().clear();
    TavAdvanceClock(1000);
    Click(ListItem(cb, 1));
    // The second click follows at the same place with no time passing, which makes a double click.
    // The first moves the selection from 2 to 1; the second finds it there already, so it adds
    // CBN_DBLCLK alone.
    Click(ListItem(cb, 1));
    Pump();
    EXPECT_EQ(SendMessageW(cb, CB_GETCURSEL, 0, 0), 1);
    EXPECT_EQ(SelCodes(7), (std::vector<int>{CBN_SELCHANGE, CBN_DBLCLK}));
}

TEST_F(ComboBoxTest, PaintsTheFocusedFaceHighlighted) {
    HWND cb = Combo(CBS_DROPDOWNLIST);
    Fill(cb, 3);
    SendMessageW(cb, CB_SETCURSEL, 0, 0);
    UpdateWindow(cb);
    RECT item = Info(cb).rcItem;
    // Near the right end of the field, clear of the short text, so the pixel shows the background.
    POINT p = At(cb, item.right - 3, (item.top + item.bottom) / 2);
    EXPECT_EQ(TavGetScreenPixel(p.x, p.y), GetSysColor(COLOR_WINDOW));
    SetFocus(cb);
    // Paints at once, without pumping the queue, so the pixel read next is up to date.
    UpdateWindow(cb);
    EXPECT_EQ(TavGetScreenPixel(p.x, p.y), GetSysColor(COLOR_HIGHLIGHT));
}

}  // namespace

// Scroll bar styles given at creation are meant for the list, so the combo must take them out of
// its own style and pass the vertical one on.
TEST_F(ComboBoxTest, ScrollBarStylesGoToTheList) {
    for (DWORD kind : {(DWORD)CBS_DROPDOWNLIST, (DWORD)CBS_DROPDOWN, (DWORD)CBS_SIMPLE}) {
        HWND cb = Combo(kind | WS_VSCROLL | WS_HSCROLL);
        const LONG st = GetWindowLongW(cb, GWL_STYLE);
        EXPECT_EQ(st & (WS_VSCROLL | WS_HSCROLL), 0) << kind;
        // The face fills the window: no bars in its frame.
        RECT wr, cr;
        GetWindowRect(cb, &wr);
        GetClientRect(cb, &cr);
        // A client area starts at 0, so its right edge is its width; equality with the window's
        // width means that no vertical bar takes up room.
        EXPECT_EQ(cr.right, wr.right - wr.left) << kind;
        // The list shows its bar once its items do not fit.
        Fill(cb, 30);
        // A simple combo's list is already showing, so just the other two styles have to drop
        // theirs.
        if (kind != CBS_SIMPLE) SendMessageW(cb, CB_SHOWDROPDOWN, TRUE, 0);
        // Thirty items need more than the 200 Combo asks for, so the list has to have its vertical
        // bar by now.
        EXPECT_NE(GetWindowLongW(Info(cb).hwndList, GWL_STYLE) & WS_VSCROLL, 0) << kind;
        if (kind != CBS_SIMPLE) SendMessageW(cb, CB_SHOWDROPDOWN, FALSE, 0);
        DestroyWindow(cb);
    }
}
