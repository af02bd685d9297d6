// The server's focus ends on the window system's active window once that
// window is viewable, whatever order the program's changes and the
// server's notices come in.
#include "tests/platform/display/display_fixture.h"

#include <functional>

namespace {

using dtest::Pump;
using dtest::PumpUntil;

class XFocus : public dtest::DisplayTest {
public:
    using dtest::DisplayTest::x;
    ::Window XOf(HWND h) { return (::Window)TavGetDisplayWindow(h); }
    ::Window ServerFocus() {
        ::Window focus = None;
        // Required by the call; where the focus would revert to plays no part here.
        int revert = 0;
        XGetInputFocus(x, &focus, &revert);
        return focus;
    }
    // The program's active window and the server's focus must agree. The middle test keeps a
    // window that has no X window yet from matching a server focus of None, as both are zero.
    bool FocusOn(HWND h) { return GetActiveWindow() == h && XOf(h) && ServerFocus() == XOf(h); }
    HWND Dialog(HWND owner, DWORD style = WS_VISIBLE) {
        return Make(WS_POPUP | WS_CAPTION | style, 100, 100, 200, 120, owner);
    }
};

TEST_F(XFocus, TheServersFocusEndsOnTheActiveWindow) {
    struct Case {
        const char* what;
        // From a frame holding the focus: the window that should end with it.
        std::function<HWND(XFocus&, HWND frame)> run;
    };
    const Case cases[] = {
        {"the active window hidden, then shown again",
         [](XFocus& t, HWND frame) {
             // Here the hiding is carried through and the queued messages are handled before the
             // window is shown again, unlike in the next case.
             ShowWindow(frame, SW_HIDE);
             PumpUntil([&] { return !IsWindowVisible(frame); });
             XSync(t.x, False);
             Pump();
             ShowWindow(frame, SW_SHOW);
             SetActiveWindow(frame);
             return frame;
         }},
        {"hidden and shown again before the server saw either",
         [](XFocus&, HWND frame) {
             // Nothing is pumped between these calls, so the server's notices about the hiding are
             // handled only after the program has shown the window again.
             ShowWindow(frame, SW_HIDE);
             ShowWindow(frame, SW_SHOW);
             SetActiveWindow(frame);
             return frame;
         }},
        {"an owned dialog destroyed and a new one shown at once",
         [](XFocus& t, HWND frame) {
             HWND first = t.Dialog(frame);
             SetActiveWindow(first);
             // The first dialog really holds the focus before it is destroyed, so its loss has to
             // end on the second one and not on the frame.
             PumpUntil([&] { return t.FocusOn(first); });
             EnableWindow(frame, TRUE);
             DestroyWindow(first);
             HWND second = t.Dialog(frame);
             SetActiveWindow(second);
             return second;
         }},
        {"an owned dialog shown, hidden and shown again at once",
         [](XFocus& t, HWND frame) {
             HWND dialog = t.Dialog(frame);
             SetActiveWindow(dialog);
             // A single pump, without waiting for the focus, so the hiding may overtake notices
             // about the first showing.
             Pump();
             ShowWindow(dialog, SW_HIDE);
             Pump();
             ShowWindow(dialog, SW_SHOW);
             SetActiveWindow(dialog);
             return dialog;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HWND frame = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 50, 50, 400, 300);
        ASSERT_TRUE(frame);
        SetActiveWindow(frame);
        // Every case starts from the same state, a new frame that is active and has the server's
        // focus.
        ASSERT_TRUE(PumpUntil([&] { return FocusOn(frame); }));
        HWND want = c.run(*this, frame);
        EXPECT_TRUE(PumpUntil([&] { return FocusOn(want); }))
            << "active " << GetActiveWindow() << " server focus " << ServerFocus() << " want " << XOf(want);
        // Destroys the dialogs it owns too, so the next case starts without them. The handles stay
        // in the fixture's list, where TearDown passes over windows that are gone.
        DestroyWindow(frame);
        Pump();
    }
}

}  // namespace
