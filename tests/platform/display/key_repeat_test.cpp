// A key held down on the server repeats as presses without releases: the
// program sees the first as a new key and the others with the repeat bit
// (bit 30, the key was down already), then one release.
#include "tests/platform/display/display_fixture.h"

#include <X11/keysym.h>

#include <vector>

namespace {

using dtest::PumpUntil;

std::vector<MSG>& Keys() {
    static std::vector<MSG> keys;
    return keys;
}

LRESULT CALLBACK RecordKeys(HWND h, UINT m, WPARAM w, LPARAM l) {
    if (m >= WM_KEYDOWN && m <= WM_SYSKEYUP) {
        MSG msg{};
        msg.hwnd = h;
        msg.message = m;
        msg.wParam = w;
        msg.lParam = l;
        Keys().push_back(msg);
        if (m == WM_SYSKEYDOWN || m == WM_SYSKEYUP) return 0;  // no menu loop
    }
    return DefWindowProcW(h, m, w, l);
}

class XKeyRepeat : public dtest::DisplayTest {
protected:
    // A key event of the server as another program would send it to the
    // program's window.
    void Send(::Window to, KeySym sym, bool press) {
        const KeyCode code = XKeysymToKeycode(x, sym);
        ASSERT_NE(code, 0);
        SendKey(to, code, press);
    }
};

TEST_F(XKeyRepeat, PressesWithoutReleasesRepeatTheKeyWithTheRepeatBit) {
    static const bool registered = [] {
        WNDCLASSW wc{};
        wc.lpfnWndProc = RecordKeys;
        wc.lpszClassName = L"XKeyRepeatWindow";
        return RegisterClassW(&wc) != 0;
    }();
    ASSERT_TRUE(registered);
    HWND h = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 60, 60, 200, 120, nullptr, 0, L"XKeyRepeatWindow");
    ASSERT_TRUE(h);
    SetFocus(h);
    ASSERT_TRUE(PumpUntil([&] { return TavGetDisplayWindow(h) != 0; }));
    struct Case {
        KeySym sym;
        UINT down, up;
    };
    const Case cases[] = {{XK_F10, WM_SYSKEYDOWN, WM_SYSKEYUP}, {XK_Left, WM_KEYDOWN, WM_KEYUP}};
    for (const Case& c : cases) {
        Keys().clear();
        for (int i = 0; i < 3; ++i) Send((::Window)TavGetDisplayWindow(h), c.sym, true);
        Send((::Window)TavGetDisplayWindow(h), c.sym, false);
        ASSERT_TRUE(PumpUntil([] { return Keys().size() >= 4; })) << c.sym;
        ASSERT_EQ(Keys().size(), 4u) << c.sym;
        for (size_t i = 0; i < 3; ++i) {
            EXPECT_EQ(Keys()[i].message, c.down) << c.sym << " " << i;
            EXPECT_EQ((Keys()[i].lParam & 0x40000000) != 0, i > 0) << c.sym << " " << i;
            EXPECT_EQ(Keys()[i].lParam & 0x80000000, 0) << c.sym << " " << i;
        }
        EXPECT_EQ(Keys()[3].message, c.up);
        EXPECT_NE(Keys()[3].lParam & 0xC0000000, 0);
        EXPECT_GE(GetKeyState(c.sym == XK_F10 ? VK_F10 : VK_LEFT), 0) << "up again";
    }
}

}  // namespace
