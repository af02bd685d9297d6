// Keyboard layouts of the server: the program answers the layout the X
// keyboard runs and hears of its changes, and shortcuts work on layouts
// without Latin letters (the key at the place of C copies).
#include "tests/platform/display/display_fixture.h"

#include "controls/controls.h"

#include <X11/XKBlib.h>
#include <X11/keysym.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace {

using dtest::PumpUntil;

// Pumps with TranslateMessage, as a program's loop does, until `done`
// (at most five seconds).
bool PumpTranslatedUntil(const std::function<bool()>& done) {
    const DWORD end = GetTickCount() + 5000;
    while (GetTickCount() < end) {
        MSG m;
        while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&m);
            DispatchMessageW(&m);
        }
        if (done()) return true;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
    return false;
}

std::vector<std::pair<HWND, LPARAM>>& LanguageChanges() {
    static std::vector<std::pair<HWND, LPARAM>> seen;
    return seen;
}

LRESULT CALLBACK RecordLanguage(HWND h, UINT m, WPARAM w, LPARAM l) {
    if (m == WM_INPUTLANGCHANGE) LanguageChanges().emplace_back(h, l);
    return DefWindowProcW(h, m, w, l);
}

WNDPROC g_editProc = nullptr;
LRESULT CALLBACK RecordEditLanguage(HWND h, UINT m, WPARAM w, LPARAM l) {
    if (m == WM_INPUTLANGCHANGE) LanguageChanges().emplace_back(h, l);
    return CallWindowProcW(g_editProc, h, m, w, l);
}

class XKeyboardLayout : public dtest::DisplayTest {
protected:
    void SetUp() override {
        dtest::DisplayTest::SetUp();
        if (HasFailure() || IsSkipped()) return;
        if (!XvfbServer::Installed("setxkbmap")) GTEST_SKIP() << "setxkbmap is missing (tools/deps.sh installs it)";
        ASSERT_TRUE(TavRegisterControlClasses());
        static const bool registered = [] {
            WNDCLASSW wc{};
            wc.lpfnWndProc = RecordLanguage;
            wc.lpszClassName = L"XKeyboardLayoutWindow";
            return RegisterClassW(&wc) != 0;
        }();
        ASSERT_TRUE(registered);
        ASSERT_TRUE(SetLayouts("us"));
        ASSERT_TRUE(PumpUntil([] { return GetKeyboardLayout(0) == (HKL)(ULONG_PTR)0x04090409; }));
        frame = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 40, 40, 300, 120, nullptr, 0, L"XKeyboardLayoutWindow");
        ASSERT_TRUE(frame);
        edit = CreateWindowExW(0, WC_EDITW, L"", WS_CHILD | WS_VISIBLE, 10, 10, 200, 24, frame, nullptr, nullptr,
                               nullptr);
        ASSERT_TRUE(edit);
        g_editProc = (WNDPROC)SetWindowLongPtrW(edit, GWLP_WNDPROC, (LONG_PTR)RecordEditLanguage);
        SetActiveWindow(frame);
        SetFocus(edit);
        ASSERT_TRUE(PumpUntil([&] { return TavGetDisplayWindow(frame) != 0; }));
        keyC = XKeysymToKeycode(x, XK_c);
        ASSERT_NE(keyC, 0);
        LanguageChanges().clear();
    }
    void TearDown() override {
        if (x) SetLayouts("us");
        dtest::DisplayTest::TearDown();
    }

    // setxkbmap on the test's server, as the user's desktop would run it.
    bool SetLayouts(const char* layouts) {
        const pid_t pid = fork();
        if (pid == 0) {
            execlp("setxkbmap", "setxkbmap", "-display", server.Name().c_str(), "-layout", layouts, (char*)nullptr);
            _exit(127);
        }
        int status = 0;
        return pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }
    // A key of the server, with Control held, sent to the program's window.
    void ControlKey(KeyCode code) {
        const ::Window to = (::Window)TavGetDisplayWindow(frame);
        const KeyCode control = XKeysymToKeycode(x, XK_Control_L);
        SendKey(to, control, true);
        SendKey(to, code, true, ControlMask);
        SendKey(to, code, false, ControlMask);
        SendKey(to, control, false, ControlMask);
    }
    static std::wstring ClipboardText() {
        std::wstring s;
        if (!OpenClipboard(nullptr)) return L"<closed>";
        HANDLE h = GetClipboardData(CF_UNICODETEXT);
        if (!h || !TavReadClipboardText((HGLOBAL)h, &s)) s = L"<none>";
        CloseClipboard();
        return s;
    }

    HWND frame = nullptr, edit = nullptr;
    KeyCode keyC = 0;
};

// On each layout the key where C is copies the edit's selection, the
// program answers the layout, and the frame and its edit hear of the change.
TEST_F(XKeyboardLayout, ControlCCopiesOnEveryLayoutAndTheLayoutIsAnswered) {
    struct Case {
        const char* layout;
        ULONG_PTR hkl;
        const wchar_t* name;
    };
    const Case cases[] = {{"ru", 0x04190419, L"00000419"},
                          {"gr", 0x04080408, L"00000408"},
                          {"il", 0x040D040D, L"0000040D"},
                          {"ara", 0x04010401, L"00000401"},
                          {"us", 0x04090409, L"00000409"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.layout);
        LanguageChanges().clear();
        ASSERT_TRUE(SetLayouts(c.layout));
        EXPECT_TRUE(PumpUntil([&] { return GetKeyboardLayout(0) == (HKL)c.hkl; }));
        wchar_t name[KL_NAMELENGTH] = {};
        ASSERT_TRUE(GetKeyboardLayoutNameW(name));
        EXPECT_STREQ(name, c.name);
        const std::vector<std::pair<HWND, LPARAM>> told{{frame, (LPARAM)c.hkl}, {edit, (LPARAM)c.hkl}};
        EXPECT_EQ(LanguageChanges(), told);

        // The key at C's place gives no Latin letter on the other layouts.
        XkbDescPtr map = XkbGetMap(x, XkbAllClientInfoMask, XkbUseCoreKbd);
        ASSERT_NE(map, nullptr);
        const KeySym sym = XkbKeySymEntry(map, keyC, 0, 0);
        XkbFreeKeyboard(map, 0, True);
        EXPECT_EQ(sym == XK_c, c.hkl == 0x04090409) << XKeysymToString(sym);

        const std::wstring text = std::wstring(L"copied on ") + c.name;
        SetWindowTextW(edit, text.c_str());
        SendMessageW(edit, EM_SETSEL, 0, -1);
        SetFocus(edit);
        ASSERT_TRUE(OpenClipboard(nullptr));
        EmptyClipboard();
        CloseClipboard();
        ControlKey(keyC);
        EXPECT_TRUE(PumpTranslatedUntil([&] { return ClipboardText() == text; }));
    }
}

// The keyboard functions answer the characters of the layout the X keyboard
// runs: the key at A's place, alone and with Shift, and back from them.
TEST_F(XKeyboardLayout, KeyCharactersFollowTheLayout) {
    struct Case {
        const char* layout;
        ULONG_PTR hkl;
        wchar_t plain, shifted;  // of the key at A's place
    };
    const Case cases[] = {{"ru", 0x04190419, L'\u0444', L'\u0424'},
                          {"gr", 0x04080408, L'\u03B1', L'\u0391'},
                          {"us", 0x04090409, L'a', L'A'}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.layout);
        ASSERT_TRUE(SetLayouts(c.layout));
        ASSERT_TRUE(PumpUntil([&] { return GetKeyboardLayout(0) == (HKL)c.hkl; }));
        EXPECT_TRUE(PumpUntil([&] { return VkKeyScanW(c.plain) == (SHORT)'A'; })) << VkKeyScanW(c.plain);
        BYTE keys[256] = {};
        wchar_t buf[2] = {};
        EXPECT_EQ(ToUnicode('A', 0x1E, keys, buf, 2, 0), 1);
        EXPECT_EQ(buf[0], c.plain);
        keys[VK_SHIFT] = 0x80;
        EXPECT_EQ(ToUnicode('A', 0x1E, keys, buf, 2, 0), 1);
        EXPECT_EQ(buf[0], c.shifted);
        EXPECT_EQ(VkKeyScanW(c.shifted), (SHORT)('A' | 0x100));
        EXPECT_EQ(MapVirtualKeyW('A', MAPVK_VK_TO_CHAR), (UINT)c.shifted);
    }
}

// A second layout switched to by its group is followed as well.
TEST_F(XKeyboardLayout, ASwitchOfGroupIsFollowed) {
    ASSERT_TRUE(SetLayouts("us,ru"));
    ASSERT_TRUE(PumpUntil([] { return GetKeyboardLayout(0) == (HKL)(ULONG_PTR)0x04090409; }));
    ASSERT_TRUE(XkbLockGroup(x, XkbUseCoreKbd, 1));
    XSync(x, False);
    EXPECT_TRUE(PumpUntil([] { return GetKeyboardLayout(0) == (HKL)(ULONG_PTR)0x04190419; }));
    BYTE keys[256] = {};
    wchar_t buf[2] = {};
    EXPECT_EQ(ToUnicode('A', 0x1E, keys, buf, 2, 0), 1);
    EXPECT_EQ(buf[0], L'\u0444') << "the group's characters";
    ASSERT_TRUE(XkbLockGroup(x, XkbUseCoreKbd, 0));
    XSync(x, False);
    EXPECT_TRUE(PumpUntil([] { return GetKeyboardLayout(0) == (HKL)(ULONG_PTR)0x04090409; }));
}

}  // namespace
