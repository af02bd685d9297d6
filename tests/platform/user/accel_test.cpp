// Accelerator tables: creating, copying, loading, and translating keys into
// commands with the modifier state of the keyboard.
#include "window_fixture.h"

#include "resources/resources.h"

#include "data/menus.h"

#include <cstring>
#include <vector>

namespace {

using wtest::WindowTest;

// Exercises accelerator tables in two ways: reading back what a created or loaded table holds, and
// checking what TranslateAcceleratorW sends for a key message. Tables are read through Entries,
// which asks for the count with a null buffer and then copies that many. The translation tests set
// a fake keyboard state with SetModifiers, pass in a hand-built MSG and look in the fixture's
// message log for the result. Keyboard state and log carry over from one case to the next, so the
// looped cases set the first and clear the second before translating.
std::vector<ACCEL> Entries(HACCEL h) {
    std::vector<ACCEL> out((size_t)CopyAcceleratorTableW(h, nullptr, 0));
    if (!out.empty()) out.resize((size_t)CopyAcceleratorTableW(h, out.data(), (int)out.size()));
    return out;
}

// Replaces the whole 256-key state, so keys not named here become up. 0x80 is the "down" bit. The
// generic and the left-hand key are set together, so a lookup of either gives the same answer.
void SetModifiers(bool shift, bool control, bool alt) {
    BYTE state[256] = {};
    state[VK_SHIFT] = state[VK_LSHIFT] = shift ? 0x80 : 0;
    state[VK_CONTROL] = state[VK_LCONTROL] = control ? 0x80 : 0;
    state[VK_MENU] = state[VK_LMENU] = alt ? 0x80 : 0;
    SetKeyboardState(state);
}

TEST(Accel, CreateCopyDestroy) {
    // The second entry's 0x80 and 0x40 lie outside the documented flags (0x01 to 0x10): 0xC1 goes
    // in and plain FVIRTKEY, 0x01, must come back.
    ACCEL in[] = {{FVIRTKEY | FCONTROL, 'N', 10}, {FVIRTKEY | 0x80 | 0x40, VK_F2, 11}, {0, 'q', 12}};
    HACCEL h = CreateAcceleratorTableW(in, 3);
    ASSERT_NE(h, nullptr);
    std::vector<ACCEL> all = Entries(h);
    ASSERT_EQ(all.size(), 3u);
    struct Want {
        BYTE fVirt;
        WORD key, cmd;
    } want[] = {{FVIRTKEY | FCONTROL, 'N', 10}, {FVIRTKEY, VK_F2, 11}, {0, 'q', 12}};  // unknown bits dropped
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(all[i].fVirt, want[i].fVirt) << i;
        EXPECT_EQ(all[i].key, want[i].key) << i;
        EXPECT_EQ(all[i].cmd, want[i].cmd) << i;
    }
    // A short destination takes the first entries only.
    ACCEL two[3] = {};
    // The array has room for three but the limit passed is two. The third element's cmd staying 0
    // shows that nothing is written past the limit.
    EXPECT_EQ(CopyAcceleratorTableW(h, two, 2), 2);
    EXPECT_EQ(two[1].cmd, 11);
    EXPECT_EQ(two[2].cmd, 0);

    EXPECT_TRUE(DestroyAcceleratorTable(h));
    // The handle is dead after the first destroy, so the second fails, and the count query that
    // gave 3 for the live table now gives 0.
    EXPECT_FALSE(DestroyAcceleratorTable(h));
    EXPECT_EQ(CopyAcceleratorTableW(h, nullptr, 0), 0);
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_INVALID_ACCEL_HANDLE);
    // No entries or no array gives a null handle, not an empty table.
    EXPECT_EQ(CreateAcceleratorTableW(in, 0), nullptr);
    EXPECT_EQ(CreateAcceleratorTableW(nullptr, 2), nullptr);
}

TEST(Accel, LoadReadsTheResourceTableOnce) {
    HACCEL h = LoadAcceleratorsW(TAV_EXE_INSTANCE, MAKEINTRESOURCEW(IDA_MAIN));
    ASSERT_NE(h, nullptr);
    std::vector<ACCEL> all = Entries(h);
    struct Want {
        BYTE fVirt;
        WORD key, cmd;
    } want[] = {
        {FVIRTKEY | FCONTROL, 'O', ID_FILE_OPEN},
        {FVIRTKEY | FCONTROL | FSHIFT, 'O', ID_FILE_SAVE},
        {FVIRTKEY, VK_F1, ID_HELP_ABOUT},
        {FVIRTKEY | FALT | FNOINVERT, 'X', ID_FILE_EXIT},
        {0, 'a', ID_VIEW_BAR},
        {0, 26, ID_VIEW_ZOOM_IN},
        {FALT, 'z', ID_VIEW_ZOOM_OUT},
        {FVIRTKEY | FALT, VK_F4, SC_CLOSE},
    };
    // Both arrays are indexed by the same counter below, so a size mismatch has to end the test
    // here.
    ASSERT_EQ(all.size(), std::size(want));
    for (size_t i = 0; i < all.size(); ++i) {
        EXPECT_EQ(all[i].fVirt, want[i].fVirt) << i;  // the end mark is not kept
        EXPECT_EQ(all[i].key, want[i].key) << i;
        EXPECT_EQ(all[i].cmd, want[i].cmd) << i;
    }
    // A null instance finds the same resource, and a second load returns the same handle, not a
    // new table. The tests that load IDA_MAIN therefore share one table, and none of them destroys
    // it.
    EXPECT_EQ(LoadAcceleratorsW(nullptr, MAKEINTRESOURCEW(IDA_MAIN)), h);
    SetLastError(0);
    // IDM_MAIN names a menu, so the lookup by accelerator type must fail. The error is zeroed
    // beforehand so that an old code cannot satisfy the check.
    EXPECT_EQ(LoadAcceleratorsW(nullptr, MAKEINTRESOURCEW(IDM_MAIN)), nullptr);
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_RESOURCE_NAME_NOT_FOUND);
}

class AccelTranslate : public WindowTest {
protected:
    // SetKeyboardState outlives the test, and a failed ASSERT can leave a loop with Ctrl or Shift
    // still down. The keys are released here so that the next test starts with them up.
    void TearDown() override {
        SetModifiers(false, false, false);
        WindowTest::TearDown();
    }
};

TEST_F(AccelTranslate, KeysWithModifiersBecomeCommands) {
    HWND w = Make(WS_OVERLAPPEDWINDOW, 0, 0, 200, 100);
    ASSERT_NE(w, nullptr);
    HACCEL h = LoadAcceleratorsW(nullptr, MAKEINTRESOURCEW(IDA_MAIN));
    ASSERT_NE(h, nullptr);
    // SC_CLOSE is only recorded: the window stays for the next cases.
    wtest::OnMessage() = [](HWND, UINT msg, WPARAM, LPARAM, LRESULT* r) {
        *r = 0;
        // Returning true marks the message as handled with result 0, so SC_CLOSE does not go on to
        // close the window.
        return msg == WM_SYSCOMMAND;
    };
    // Bit 29 of a key message's lParam, the context code, which says Alt was down.
    constexpr LPARAM kAlt = 0x20000000;
    struct Case {
        const char* what;
        UINT msg;
        WPARAM key;
        LPARAM lParam;
        bool shift, control, alt;
        UINT sent;  // 0: not translated
        // For WM_COMMAND the high word is 1, the mark of an accelerator, above the command id.
        // SC_CLOSE is expected bare, as a WM_SYSCOMMAND.
        WPARAM wParam;
    } cases[] = {
        {"Ctrl+O", WM_KEYDOWN, 'O', 0, false, true, false, WM_COMMAND, MAKEWPARAM(ID_FILE_OPEN, 1)},
        {"Ctrl+Shift+O", WM_KEYDOWN, 'O', 0, true, true, false, WM_COMMAND, MAKEWPARAM(ID_FILE_SAVE, 1)},
        {"O alone", WM_KEYDOWN, 'O', 0, false, false, false, 0, 0},
        {"Ctrl+Alt+O", WM_KEYDOWN, 'O', 0, false, true, true, 0, 0},
        {"F1", WM_KEYDOWN, VK_F1, 0, false, false, false, WM_COMMAND, MAKEWPARAM(ID_HELP_ABOUT, 1)},
        {"Shift+F1", WM_KEYDOWN, VK_F1, 0, true, false, false, 0, 0},
        {"Alt+X", WM_SYSKEYDOWN, 'X', kAlt, false, false, true, WM_COMMAND, MAKEWPARAM(ID_FILE_EXIT, 1)},
        {"Alt+X by context bit", WM_SYSKEYDOWN, 'X', kAlt, false, false, false, WM_COMMAND,
         MAKEWPARAM(ID_FILE_EXIT, 1)},
        {"X alone", WM_KEYDOWN, 'X', 0, false, false, false, 0, 0},
        {"Ctrl+O released", WM_KEYUP, 'O', 0, false, true, false, 0, 0},
        {"Alt+F4", WM_SYSKEYDOWN, VK_F4, kAlt, false, false, true, WM_SYSCOMMAND, SC_CLOSE},
        {"character a", WM_CHAR, 'a', 0, false, false, false, WM_COMMAND, MAKEWPARAM(ID_VIEW_BAR, 1)},
        {"character A", WM_CHAR, 'A', 0, true, false, false, 0, 0},
        {"key A is not character a", WM_KEYDOWN, 'A', 0, false, false, false, 0, 0},
        {"Ctrl+Z character", WM_CHAR, 26, 0, false, true, false, WM_COMMAND, MAKEWPARAM(ID_VIEW_ZOOM_IN, 1)},
        {"Alt+z character", WM_SYSCHAR, 'z', kAlt, false, false, true, WM_COMMAND, MAKEWPARAM(ID_VIEW_ZOOM_OUT, 1)},
        {"z without Alt", WM_CHAR, 'z', 0, false, false, false, 0, 0},
    };
    // Virtual-key entries match key-down messages and need exactly their modifiers, so Ctrl+Alt+O
    // misses the Ctrl+O entry. Entries without FVIRTKEY match characters: 26 is Ctrl+Z ('Z' - 'A'
    // + 1) and matches with Ctrl down although the entry has no FCONTROL.
    for (const Case& c : cases) {
        SetModifiers(c.shift, c.control, c.alt);
        wtest::Log().clear();
        MSG m{};
        m.hwnd = w;
        m.message = c.msg;
        m.wParam = c.key;
        m.lParam = c.lParam;
        int done = TranslateAcceleratorW(w, h, &m);
        EXPECT_EQ(done != 0, c.sent != 0) << c.what;
        // The sum catches a message of the wrong kind as well as a double send. Last then confirms
        // that the one recorded is of the expected kind.
        EXPECT_EQ(WindowTest::Count(w, WM_COMMAND) + WindowTest::Count(w, WM_SYSCOMMAND), c.sent ? 1 : 0) << c.what;
        if (c.sent) {
            const wtest::Rec* r = WindowTest::Last(w, c.sent);
            ASSERT_NE(r, nullptr) << c.what;
            EXPECT_EQ(r->wParam, c.wParam) << c.what;
            EXPECT_EQ(r->lParam, 0) << c.what;
        }
    }
}

TEST_F(AccelTranslate, CommandGoesToTheGivenWindowSynchronously) {
    HWND frame = Make(WS_OVERLAPPEDWINDOW, 0, 0, 200, 100);
    HWND child = Make(WS_CHILD | WS_VISIBLE, 0, 0, 50, 50, frame);
    ASSERT_NE(child, nullptr);
    // The entry has no modifier flags, so it needs Shift, Ctrl and Alt up, as TearDown leaves
    // them.
    ACCEL a[] = {{FVIRTKEY, VK_F5, 77}};
    HACCEL h = CreateAcceleratorTableW(a, 1);
    // The key came to the focused child; the frame's table sends to the frame.
    MSG m{child, WM_KEYDOWN, VK_F5, 0, 0, {0, 0}};
    ASSERT_TRUE(TranslateAcceleratorW(frame, h, &m));
    EXPECT_EQ(WindowTest::Count(frame, WM_COMMAND), 1);
    EXPECT_EQ(WindowTest::Count(child, WM_COMMAND), 0);
    MSG queued;
    // The count above was already 1 without pumping, and an empty queue here confirms that the
    // command was sent, not posted.
    EXPECT_FALSE(PeekMessageW(&queued, nullptr, WM_COMMAND, WM_COMMAND, PM_NOREMOVE));
    // Not a window, or not a table: nothing is sent.
    EXPECT_FALSE(TranslateAcceleratorW((HWND)(ULONG_PTR)0x7777, h, &m));
    DestroyAcceleratorTable(h);
    EXPECT_FALSE(TranslateAcceleratorW(frame, h, &m));
    EXPECT_EQ(WindowTest::Count(frame, WM_COMMAND), 1);
}

TEST_F(AccelTranslate, MenuItemsArePreparedAndDisabledOnesTakeTheKey) {
    HWND frame = Make(WS_OVERLAPPEDWINDOW, 0, 0, 300, 200);
    HMENU bar = LoadMenuW(TAV_EXE_INSTANCE, MAKEINTRESOURCEW(IDM_MAIN));
    ASSERT_NE(bar, nullptr);
    SetMenu(frame, bar);
    HMENU file = GetSubMenu(bar, 0);
    // Save (Ctrl+Shift+O) is grayed in the resource; Open (Ctrl+O) is not.
    HACCEL h = LoadAcceleratorsW(TAV_EXE_INSTANCE, MAKEINTRESOURCEW(IDA_MAIN));
    bool enableSave = false;
    wtest::OnMessage() = [&](HWND, UINT msg, WPARAM w, LPARAM, LRESULT*) {
        // The item is enabled during WM_INITMENUPOPUP, so the third case passes only if the grayed
        // state is read after that message has been handled.
        if (msg == WM_INITMENUPOPUP && enableSave && (HMENU)w == file) EnableMenuItem(file, ID_FILE_SAVE, MF_ENABLED);
        return false;
    };
    struct Case {
        bool shift, enable;
        int commands;
    };
    // The order matters, because Save stays enabled once the third case has run. Ctrl+O sends one
    // command, Ctrl+Shift+O sends none while Save is gray, and the same keys send one after
    // enabling.
    for (const Case& c : {Case{false, false, 1}, Case{true, false, 0}, Case{true, true, 1}}) {
        enableSave = c.enable;
        SetModifiers(c.shift, true, false);
        wtest::Log().clear();
        MSG m{frame, WM_KEYDOWN, 'O', 0, 0, {0, 0}};
        // True even for the grayed item: the key is used up although no command follows.
        EXPECT_TRUE(TranslateAcceleratorW(frame, h, &m)) << c.shift << c.enable;
        EXPECT_EQ(WindowTest::Count(frame, WM_COMMAND), c.commands) << c.shift << c.enable;
        EXPECT_EQ(WindowTest::Count(frame, WM_INITMENU), 1);
        const wtest::Rec* init = WindowTest::Last(frame, WM_INITMENUPOPUP);
        ASSERT_NE(init, nullptr);
        EXPECT_EQ((HMENU)init->wParam, file);
        // Low word 0 is the popup's position in the bar, and high word 0 says it is not the window
        // menu.
        EXPECT_EQ(init->lParam, MAKELPARAM(0, 0));
    }
    // A command that no menu item carries prepares nothing.
    SetModifiers(false, false, false);
    wtest::Log().clear();
    MSG f1{frame, WM_KEYDOWN, VK_F1, 0, 0, {0, 0}};
    // F1 maps to ID_HELP_ABOUT. With that item deleted the command must still arrive, but without
    // the menu messages.
    ASSERT_TRUE(DeleteMenu(bar, ID_HELP_ABOUT, MF_BYCOMMAND));
    EXPECT_TRUE(TranslateAcceleratorW(frame, h, &f1));
    EXPECT_EQ(WindowTest::Count(frame, WM_INITMENU), 0);
    EXPECT_EQ(WindowTest::Count(frame, WM_COMMAND), 1);
}

}  // namespace
