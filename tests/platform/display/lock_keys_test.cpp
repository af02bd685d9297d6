// The lock keys follow the keyboard's lights: on at start when the light is
// on, and switched by another program while this one runs.
#include "tests/platform/display/display_fixture.h"

#include <X11/XKBlib.h>

namespace {

using dtest::PumpUntil;

class XLockKeys : public dtest::DisplayTest {
protected:
    // Locks or unlocks Caps Lock as another program on the server would.
    void SetCapsLock(bool on) {
        ASSERT_TRUE(XkbLockModifiers(x, XkbUseCoreKbd, LockMask, on ? LockMask : 0));
        XSync(x, False);
    }
    static bool CapsOn() { return (GetKeyState(VK_CAPITAL) & 0x01) != 0; }
};

TEST_F(XLockKeys, ALockAlreadyOnAtStartShowsAsOn) {
    TavStopDisplay();
    TavResetInput();
    SetCapsLock(true);
    ASSERT_TRUE(TavStartDisplay());
    EXPECT_TRUE(CapsOn());
    EXPECT_FALSE(GetKeyState(VK_NUMLOCK) & 0x01);
    SetCapsLock(false);
}

TEST_F(XLockKeys, ALockSwitchedByAnotherProgramIsFollowed) {
    TavResetInput();
    SetCapsLock(true);
    EXPECT_TRUE(PumpUntil([] { return CapsOn(); }));
    SetCapsLock(false);
    EXPECT_TRUE(PumpUntil([] { return !CapsOn(); }));
}

TEST_F(XLockKeys, APressSeenByTheProgramIsNotCountedTwice) {
    TavResetInput();
    // The program's own press toggles first; the light that follows agrees.
    TavKeyInput(VK_CAPITAL, TRUE);
    TavKeyInput(VK_CAPITAL, FALSE);
    dtest::Pump();
    ASSERT_TRUE(CapsOn());
    SetCapsLock(true);
    const DWORD end = GetTickCount() + 500;
    while (GetTickCount() < end && CapsOn()) {
        dtest::Pump();
        Sleep(10);
    }
    EXPECT_TRUE(CapsOn());
    SetCapsLock(false);
}

}  // namespace
