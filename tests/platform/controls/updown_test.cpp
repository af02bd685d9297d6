// The "msctls_updown32" class: buddy text, the parent's veto, wrapping,
// the backwards default range, and acceleration under the test clock.
#include "afx/afx.h"
#include "afx/ctrls.h"
#include "controls/controls.h"
#include "core/nls.h"
#include "tests/platform/controls/controls_fixture.h"

#include <string>

namespace {

using itest::Log;
using itest::OnMessage;

class UpDownTest : public ctest::ControlTest {
protected:
    HWND Make(DWORD style, int x = 200, int y = 10, int cx = 18, int cy = 30, int id = 7) {
        return Control(UPDOWN_CLASSW, style, x, y, cx, cy, id);
    }
    static std::wstring Text(HWND h) {
        wchar_t buf[64] = {};
        GetWindowTextW(h, buf, 64);
        return buf;
    }
    // Screen points of the two buttons.
    static POINT Up(HWND h) {
        RECT rc;
        GetClientRect(h, &rc);
        return At(h, rc.right / 2, rc.bottom / 4);
    }
    static POINT Down(HWND h) {
        RECT rc;
        GetClientRect(h, &rc);
        return At(h, rc.right / 2, rc.bottom * 3 / 4);
    }
    // The positions the parent was told (SB_THUMBPOSITION).
    std::vector<int> Reported(HWND ud) {
        std::vector<int> out;
        for (auto& r : Log())
            if (r.hwnd == parent && r.msg == WM_VSCROLL && (HWND)r.lParam == ud && LOWORD(r.wParam) == SB_THUMBPOSITION)
                out.push_back((short)HIWORD(r.wParam));
        return out;
    }
};

TEST_F(UpDownTest, BuddyShowsThePositionAndTheParentMayRefuseAStep) {
    HWND edit = CreateWindowExW(0, L"Edit", L"", WS_CHILD | WS_VISIBLE | WS_BORDER, 10, 10, 100, 24, parent,
                                (HMENU)3, nullptr, nullptr);
    ASSERT_NE(edit, nullptr);
    HWND ud = Make(UDS_SETBUDDYINT | UDS_ALIGNRIGHT | UDS_ARROWKEYS | UDS_WRAP | UDS_NOTHOUSANDS, 0, 0, 0, 0);
    EXPECT_EQ(SendMessageW(ud, UDM_SETBUDDY, (WPARAM)edit, 0), 0);
    EXPECT_EQ((HWND)SendMessageW(ud, UDM_GETBUDDY, 0, 0), edit);
    // Aligned inside the buddy's right end, as tall as the buddy.
    RECT er, ur;
    GetWindowRect(edit, &er);
    GetWindowRect(ud, &ur);
    EXPECT_EQ(ur.right, er.right + (ur.right - ur.left));
    EXPECT_EQ(er.left + 100, ur.right);
    EXPECT_EQ(ur.bottom - ur.top, 24);

    SendMessageW(ud, UDM_SETRANGE32, 0, 1200);
    EXPECT_EQ(SendMessageW(ud, UDM_SETPOS32, 0, 1199), 0);
    EXPECT_EQ(Text(edit), L"1199");

    int vetoAt = -1;
    std::vector<NMUPDOWN> asked;
    OnMessage() = [&](HWND w, UINT m, WPARAM, LPARAM lp, LRESULT* r) {
        if (w == parent && m == WM_NOTIFY && ((NMHDR*)lp)->code == UDN_DELTAPOS) {
            auto* nm = (NMUPDOWN*)lp;
            EXPECT_EQ(nm->hdr.hwndFrom, ud);
            EXPECT_EQ(nm->hdr.idFrom, 7u);
            asked.push_back(*nm);
            *r = nm->iPos == vetoAt;
            return true;
        }
        return false;
    };
    Click(Up(ud));
    Pump();
    EXPECT_EQ(Text(edit), L"1200");
    Click(Up(ud));  // past the maximum: wraps to the minimum
    Pump();
    EXPECT_EQ(Text(edit), L"0");
    EXPECT_EQ(Reported(ud), (std::vector<int>{1200, 0}));
    vetoAt = 0;
    Click(Up(ud));  // refused: nothing moves, nothing reported
    Pump();
    EXPECT_EQ(Text(edit), L"0");
    EXPECT_EQ(SendMessageW(ud, UDM_GETPOS32, 0, 0), 0);
    EXPECT_EQ(Reported(ud).size(), 2u);
    ASSERT_EQ(asked.size(), 3u);
    EXPECT_EQ(asked[0].iPos, 1199);
    EXPECT_EQ(asked[0].iDelta, 1);
    EXPECT_EQ(asked[2].iPos, 0);
    vetoAt = -1;
    Click(Down(ud));  // below the minimum: wraps to the maximum
    Pump();
    EXPECT_EQ(Text(edit), L"1200");

    // What the user typed is where the next step starts; the buddy's arrow keys step too.
    SetWindowTextW(edit, L"57");
    SetFocus(edit);
    TavKeyInput(VK_DOWN, TRUE);
    TavKeyInput(VK_DOWN, FALSE);
    Pump();
    EXPECT_EQ(Text(edit), L"56");
    // Text that is no number: the answer says so.
    SetWindowTextW(edit, L"abc");
    BOOL failed = FALSE;
    SendMessageW(ud, UDM_GETPOS32, 0, (LPARAM)&failed);
    EXPECT_TRUE(failed);
    EXPECT_NE(HIWORD(SendMessageW(ud, UDM_GETPOS, 0, 0)), 0);
    OnMessage() = nullptr;
}

TEST_F(UpDownTest, AutoBuddyTakesThePreviousSibling) {
    HWND edit = CreateWindowExW(0, L"Edit", L"42", WS_CHILD | WS_VISIBLE, 10, 10, 100, 24, parent, (HMENU)3, nullptr,
                                nullptr);
    HWND ud = Make(UDS_AUTOBUDDY | UDS_SETBUDDYINT | UDS_ALIGNLEFT);
    EXPECT_EQ((HWND)SendMessageW(ud, UDM_GETBUDDY, 0, 0), edit);
    // The buddy keeps its value, and the position is read from it.
    SendMessageW(ud, UDM_SETRANGE32, 0, 100);
    EXPECT_EQ(Text(edit), L"42");
    EXPECT_EQ(SendMessageW(ud, UDM_GETPOS32, 0, 0), 42);
    RECT er, ur;
    GetWindowRect(edit, &er);
    GetWindowRect(ud, &ur);
    EXPECT_EQ(ur.right, er.left);  // at the buddy's left end
    EXPECT_EQ(ur.right - ur.left, 18);
}

TEST_F(UpDownTest, FormatsThousandsAndHexadecimal) {
    HWND buddy = CreateWindowExW(0, L"Static", L"", WS_CHILD | WS_VISIBLE, 10, 60, 100, 20, parent, nullptr,
                                 nullptr, nullptr);
    HWND ud = Make(UDS_SETBUDDYINT);
    SendMessageW(ud, UDM_SETBUDDY, (WPARAM)buddy, 0);
    SendMessageW(ud, UDM_SETRANGE32, (WPARAM)-5000000, 5000000);
    SendMessageW(ud, UDM_SETPOS32, 0, -1234567);
    wchar_t sep[8] = L",";
    GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_STHOUSAND, sep, 8);
    std::wstring s(sep);
    EXPECT_EQ(Text(buddy), L"-1" + s + L"234" + s + L"567");
    EXPECT_EQ(SendMessageW(ud, UDM_GETPOS32, 0, 0), -1234567);  // read back through the separators
    EXPECT_EQ(SendMessageW(ud, UDM_SETBASE, 16, 0), 10);
    EXPECT_EQ(SendMessageW(ud, UDM_SETBASE, 8, 0), 0);  // only 10 and 16
    SendMessageW(ud, UDM_SETPOS32, 0, 255);
    EXPECT_EQ(Text(buddy), L"0x00FF");
    EXPECT_EQ(SendMessageW(ud, UDM_GETPOS32, 0, 0), 255);
    // The 16-bit forms.
    SendMessageW(ud, UDM_SETRANGE, 0, MAKELPARAM(300, -20));  // upper in the low word
    EXPECT_EQ(SendMessageW(ud, UDM_GETRANGE, 0, 0), MAKELONG(300, (WORD)-20));
    EXPECT_EQ(LOWORD(SendMessageW(ud, UDM_GETPOS, 0, 0)), 255);
}

TEST_F(UpDownTest, DefaultRangeRunsBackwards) {
    // No range set: 100 down to 0, at 0. Up moves toward the maximum (0), so
    // the parent hears a negative delta even though nothing can move.
    HWND ud = Make(0);
    EXPECT_EQ(SendMessageW(ud, UDM_GETRANGE, 0, 0), MAKELONG(0, 100));
    std::vector<int> deltas;
    OnMessage() = [&](HWND w, UINT m, WPARAM, LPARAM lp, LRESULT*) {
        if (w == parent && m == WM_NOTIFY && ((NMHDR*)lp)->code == UDN_DELTAPOS) deltas.push_back(((NMUPDOWN*)lp)->iDelta);
        return false;
    };
    Click(Up(ud));
    Pump();
    EXPECT_EQ(SendMessageW(ud, UDM_GETPOS32, 0, 0), 0);
    Click(Down(ud));
    Pump();
    EXPECT_EQ(SendMessageW(ud, UDM_GETPOS32, 0, 0), 1);
    EXPECT_EQ(deltas, (std::vector<int>{-1, 1}));
    auto ends = Log();
    int endScrolls = 0;
    for (auto& r : ends)
        if (r.hwnd == parent && r.msg == WM_VSCROLL && LOWORD(r.wParam) == SB_ENDSCROLL) ++endScrolls;
    EXPECT_EQ(endScrolls, 2);
    OnMessage() = nullptr;
}

TEST_F(UpDownTest, HeldButtonRepeatsAndAccelerates) {
    HWND ud = Make(0);
    SendMessageW(ud, UDM_SETRANGE32, 0, 100000);
    UDACCEL accel[] = {{0, 1}, {1, 10}};
    EXPECT_TRUE(SendMessageW(ud, UDM_SETACCEL, 2, (LPARAM)accel));
    UDACCEL back[4] = {};
    EXPECT_EQ(SendMessageW(ud, UDM_GETACCEL, 4, (LPARAM)back), 2);
    EXPECT_EQ(back[1].nSec, 1u);
    EXPECT_EQ(back[1].nInc, 10u);
    std::vector<std::pair<ULONGLONG, int>> steps;  // (time, position)
    OnMessage() = [&](HWND w, UINT m, WPARAM wp, LPARAM lp, LRESULT*) {
        if (w == parent && m == WM_VSCROLL && (HWND)lp == ud && LOWORD(wp) == SB_THUMBPOSITION)
            steps.push_back({TavClockNow(), (int)SendMessageW(ud, UDM_GETPOS32, 0, 0)});
        return false;
    };
    POINT up = Up(ud);
    ULONGLONG t0 = TavClockNow();
    TavMouseInput(MOUSEEVENTF_MOVE | MOUSEEVENTF_LEFTDOWN, up.x, up.y);
    Pump();
    for (int i = 0; i < 13; ++i) {  // 1.3 seconds held
        TavAdvanceClock(100);
        Pump();
    }
    TavMouseInput(MOUSEEVENTF_LEFTUP, up.x, up.y);
    Pump();
    TavAdvanceClock(1000);
    Pump();  // nothing more once released
    // At the press; from 500 ms every 100 ms; 10 at a time from one second on.
    std::vector<std::pair<ULONGLONG, int>> want{{t0, 1},          {t0 + 500, 2},   {t0 + 600, 3},  {t0 + 700, 4},
                                                {t0 + 800, 5},    {t0 + 900, 6},   {t0 + 1000, 16}, {t0 + 1100, 26},
                                                {t0 + 1200, 36},  {t0 + 1300, 46}};
    EXPECT_EQ(steps, want);
    EXPECT_EQ(GetCapture(), nullptr);
    OnMessage() = nullptr;
}

TEST_F(UpDownTest, WrapperPacksRangesAndPositions) {
    CSpinButtonCtrl spin;
    ASSERT_TRUE(spin.Create(WS_CHILD | WS_VISIBLE, CRect(200, 10, 218, 40), CWnd::FromHandle(parent), 8));
    spin.SetRange(-20, 300);
    int lo = 0, hi = 0;
    spin.GetRange(lo, hi);
    EXPECT_EQ(lo, -20);
    EXPECT_EQ(hi, 300);
    spin.SetRange32(-70000, 70000);
    spin.GetRange32(lo, hi);
    EXPECT_EQ(lo, -70000);
    EXPECT_EQ(hi, 70000);
    spin.SetPos32(65536);
    EXPECT_EQ(spin.GetPos32(), 65536);
    EXPECT_EQ(spin.SetPos(-5), 0);  // the 16-bit form answers the old position's low word
    EXPECT_EQ(spin.GetPos32(), -5);
    CStatic label;
    ASSERT_TRUE(label.Create(_T(""), WS_CHILD | WS_VISIBLE, CRect(10, 80, 100, 100), CWnd::FromHandle(parent)));
    EXPECT_EQ(spin.SetBuddy(&label), nullptr);
    EXPECT_EQ(spin.GetBuddy()->m_hWnd, label.m_hWnd);
    EXPECT_EQ(spin.SetBase(16), 10);
    EXPECT_EQ(spin.GetBase(), 16u);
    spin.DestroyWindow();
}

// A parent that destroys the up-down control when it asks about a step
// (UDN_DELTAPOS) or hears of it (WM_VSCROLL) stops the press there.
TEST_F(UpDownTest, ParentMayDestroyTheControlOnAStep) {
    for (UINT destroyOn : {(UINT)WM_NOTIFY, (UINT)WM_VSCROLL}) {
        SCOPED_TRACE(destroyOn);
        HWND ud = Make(0);
        SendMessageW(ud, UDM_SETRANGE32, 0, 10);
        OnMessage() = [&](HWND to, UINT m, WPARAM, LPARAM, LRESULT*) {
            if (to == parent && m == destroyOn && IsWindow(ud)) DestroyWindow(ud);
            return false;
        };
        POINT up = Up(ud);
        TavMouseInput(MOUSEEVENTF_MOVE | MOUSEEVENTF_LEFTDOWN, up.x, up.y);
        Pump();
        EXPECT_FALSE(IsWindow(ud));
        EXPECT_EQ(GetCapture(), nullptr);
        OnMessage() = nullptr;
        TavMouseInput(MOUSEEVENTF_LEFTUP, up.x, up.y);
        Pump();
    }
}

}  // namespace
