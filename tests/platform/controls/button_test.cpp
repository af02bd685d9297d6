// The "Button" class driven through the input entry point and its messages.
#include "controls/controls.h"
#include "tests/platform/controls/controls_fixture.h"

namespace {

using itest::Log;
using itest::OnMessage;

class ButtonTest : public ctest::ControlTest {
protected:
    // Creates a button in the fixture's parent. The default size of 100 by 24 matters: the click
    // points in the tests are client coordinates chosen to lie inside or outside it.
    HWND Button(DWORD style, int x, int y, int id, const wchar_t* text = L"B&utton", int cx = 100, int cy = 24) {
        return Control(WC_BUTTONW, style, x, y, cx, cy, id, text);
    }
};

// A click is decided at the release: the press captures the mouse and pushes the button, and
// BN_CLICKED follows only if the pointer is over the button when it is let go.
TEST_F(ButtonTest, MouseClickNotifiesOnlyWhenReleasedInside) {
    struct Case {
        const char* name;
        POINT release;      // client point of the release
        POINT detour;       // a move before the release ({-1,-1}: none)
        size_t clicks;
    };
    const Case cases[] = {
        {"inside", {50, 12}, {-1, -1}, 1},
        {"outside", {50, 60}, {-1, -1}, 0},
        {"out and back in", {40, 10}, {200, 100}, 1},
        {"in, then out", {150, 12}, {40, 10}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HWND b = Button(BS_PUSHBUTTON, 10, 10, 7);
        Log().clear();
        POINT down = At(b, 50, 12);
        TavMouseInput(MOUSEEVENTF_MOVE | MOUSEEVENTF_LEFTDOWN, down.x, down.y);
        Pump();
        // Capture is what brings moves and the release to the button even when they happen outside
        // it, as at (50, 60) below its 24 pixels.
        EXPECT_EQ(GetCapture(), b);
        EXPECT_TRUE(SendMessageW(b, BM_GETSTATE, 0, 0) & BST_PUSHED);
        // A negative x marks a case without a detour. In "in, then out" the detour (40, 10) is
        // inside, but the release at x = 150 is past the width of 100, so no click is due.
        if (c.detour.x >= 0) {
            Move(At(b, c.detour.x, c.detour.y));
            Pump();
        }
        POINT up = At(b, c.release.x, c.release.y);
        TavMouseInput(MOUSEEVENTF_MOVE, up.x, up.y);
        TavMouseInput(MOUSEEVENTF_LEFTUP, up.x, up.y);
        Pump();
        // Builds as many BN_CLICKED entries as the case expects. Zero gives an empty list, so any
        // other notification fails the check too.
        EXPECT_EQ(Codes(7), std::vector<int>(c.clicks, BN_CLICKED));
        EXPECT_EQ(GetCapture(), nullptr);
        EXPECT_FALSE(SendMessageW(b, BM_GETSTATE, 0, 0) & BST_PUSHED);
        DestroyWindow(b);
    }
}

TEST_F(ButtonTest, ClicksCycleTheCheckOfEachType) {
    struct Case {
        const char* name;
        DWORD style;
        // One click is made per entry, so the length of the list also sets the number of clicks:
        // {1, 2, 0, 1} takes a 3-state button once round and one step further.
        std::vector<LRESULT> after;  // BM_GETCHECK after each click
    };
    const Case cases[] = {
        {"auto check box", BS_AUTOCHECKBOX, {1, 0, 1}},
        {"auto 3-state", BS_AUTO3STATE, {1, 2, 0, 1}},
        {"check box (the parent decides)", BS_CHECKBOX, {0, 0}},
        {"radio button (the parent decides)", BS_RADIOBUTTON, {0, 0}},
        {"auto radio stays checked", BS_AUTORADIOBUTTON, {1, 1}},
        {"push button has no check", BS_PUSHBUTTON, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // WS_GROUP makes the button a group of its own, so an automatic radio button finds no
        // others to uncheck.
        HWND b = Button(c.style | WS_GROUP, 10, 10, 8);
        Log().clear();
        std::vector<LRESULT> seen;
        for (size_t i = 0; i < c.after.size(); ++i) {
            Click(At(b, 20, 12));
            Pump();
            seen.push_back(SendMessageW(b, BM_GETCHECK, 0, 0));
        }
        EXPECT_EQ(seen, c.after);
        // The parent is told of every click, even where the check does not change; for the types
        // without "auto" that notice is its cue to set the check.
        EXPECT_EQ(Codes(8).size(), c.after.size());
        DestroyWindow(b);
    }
}

// The first group runs from the first radio button up to the next control with WS_GROUP, which
// starts another. The check box in between neither ends the group nor loses its own check.
TEST_F(ButtonTest, AutoRadioUnchecksOnlyItsOwnGroup) {
    HWND a = Button(BS_AUTORADIOBUTTON | WS_GROUP, 10, 10, 11);
    HWND b = Button(BS_AUTORADIOBUTTON, 10, 40, 12);
    HWND chk = Button(BS_AUTOCHECKBOX, 10, 70, 13);
    HWND c = Button(BS_AUTORADIOBUTTON, 10, 100, 14);
    HWND other = Button(BS_AUTORADIOBUTTON | WS_GROUP, 10, 130, 15);
    SendMessageW(a, BM_SETCHECK, BST_CHECKED, 0);
    SendMessageW(chk, BM_SETCHECK, BST_CHECKED, 0);
    SendMessageW(other, BM_SETCHECK, BST_CHECKED, 0);

    Click(At(c, 20, 12));
    Pump();
    EXPECT_EQ(SendMessageW(a, BM_GETCHECK, 0, 0), BST_UNCHECKED);
    EXPECT_EQ(SendMessageW(b, BM_GETCHECK, 0, 0), BST_UNCHECKED);
    EXPECT_EQ(SendMessageW(c, BM_GETCHECK, 0, 0), BST_CHECKED);
    EXPECT_EQ(SendMessageW(chk, BM_GETCHECK, 0, 0), BST_CHECKED);
    EXPECT_EQ(SendMessageW(other, BM_GETCHECK, 0, 0), BST_CHECKED);

    // From the first of the group too, and through BM_CLICK.
    SendMessageW(a, BM_CLICK, 0, 0);
    EXPECT_EQ(SendMessageW(a, BM_GETCHECK, 0, 0), BST_CHECKED);
    EXPECT_EQ(SendMessageW(c, BM_GETCHECK, 0, 0), BST_UNCHECKED);
    EXPECT_EQ(SendMessageW(other, BM_GETCHECK, 0, 0), BST_CHECKED);
    // The log is not cleared in this test, so this also shows that BM_SETCHECK, and being
    // unchecked by another radio button, send no BN_CLICKED.
    EXPECT_EQ(Codes(11), std::vector<int>{BN_CLICKED});
}

TEST_F(ButtonTest, SpaceClicksTheFocusedButton) {
    HWND b = Button(BS_AUTOCHECKBOX, 10, 10, 9);
    SetFocus(b);
    Pump();
    // Key input goes to the window with the focus, so without it the rest would test nothing.
    ASSERT_EQ(GetFocus(), b);
    Log().clear();
    TavKeyInput(VK_SPACE, TRUE);
    Pump();
    // Holding the key only pushes the button; the notification and the change of the check wait
    // for the release.
    EXPECT_TRUE(SendMessageW(b, BM_GETSTATE, 0, 0) & BST_PUSHED);
    EXPECT_TRUE(Codes(9).empty());
    TavKeyInput(VK_SPACE, FALSE);
    Pump();
    EXPECT_EQ(Codes(9), std::vector<int>{BN_CLICKED});
    EXPECT_EQ(SendMessageW(b, BM_GETCHECK, 0, 0), BST_CHECKED);
    // An exact comparison, so it also shows that BST_PUSHED is gone. The focus stays.
    EXPECT_EQ(SendMessageW(b, BM_GETSTATE, 0, 0), BST_CHECKED | BST_FOCUS);
}

TEST_F(ButtonTest, DialogCodesByStyle) {
    struct Case {
        DWORD style;
        LRESULT code;
    };
    const Case cases[] = {
        {BS_PUSHBUTTON, DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON},
        {BS_DEFPUSHBUTTON, DLGC_BUTTON | DLGC_DEFPUSHBUTTON},
        {BS_AUTORADIOBUTTON, DLGC_BUTTON | DLGC_RADIOBUTTON},
        {BS_RADIOBUTTON, DLGC_BUTTON | DLGC_RADIOBUTTON},
        {BS_AUTOCHECKBOX, DLGC_BUTTON},
        {BS_GROUPBOX, DLGC_STATIC},
    };
    HWND b = Button(BS_PUSHBUTTON, 10, 10, 10);
    for (const Case& c : cases) {
        // The same window is restyled for each case, so the dialog code has to follow the current
        // style and not the one it was created with.
        SendMessageW(b, BM_SETSTYLE, c.style, TRUE);
        EXPECT_EQ(SendMessageW(b, WM_GETDLGCODE, 0, 0), c.code) << c.style;
    }
    // BM_SETSTYLE keeps the window styles.
    EXPECT_TRUE(GetWindowLongW(b, GWL_STYLE) & WS_CHILD);
}

TEST_F(ButtonTest, SetCheckKeepsThirdStateOnlyForThreeStateButtons) {
    HWND two = Button(BS_CHECKBOX, 10, 10, 1);
    HWND three = Button(BS_3STATE, 10, 40, 2);
    HWND push = Button(BS_PUSHBUTTON, 10, 70, 3);
    // A two-state button turns the third state into checked, a 3-state one keeps it, and a push
    // button ignores the check altogether.
    for (HWND h : {two, three, push}) SendMessageW(h, BM_SETCHECK, BST_INDETERMINATE, 0);
    EXPECT_EQ(SendMessageW(two, BM_GETCHECK, 0, 0), BST_CHECKED);
    EXPECT_EQ(SendMessageW(three, BM_GETCHECK, 0, 0), BST_INDETERMINATE);
    EXPECT_EQ(SendMessageW(push, BM_GETCHECK, 0, 0), BST_UNCHECKED);
    SendMessageW(push, BM_SETSTATE, TRUE, 0);
    // BM_SETSTATE changes the pushed look alone: no check and no focus appear in the state.
    EXPECT_EQ(SendMessageW(push, BM_GETSTATE, 0, 0), BST_PUSHED);
}

TEST_F(ButtonTest, OwnerDrawAsksTheParentToDraw) {
    std::vector<DRAWITEMSTRUCT> draws;
    OnMessage() = [&](HWND h, UINT m, WPARAM w, LPARAM l, LRESULT* r) {
        if (h != parent || m != WM_DRAWITEM) return false;
        // Copied, because the structure behind lParam is valid only while the message is being
        // handled.
        draws.push_back(*(DRAWITEMSTRUCT*)l);
        EXPECT_EQ(w, 21u);
        *r = TRUE;
        return true;
    };
    HWND b = Button(BS_OWNERDRAW, 10, 10, 21, L"x", 80, 30);
    UpdateWindow(b);
    // Needed before back(), which must not be called on an empty vector.
    ASSERT_FALSE(draws.empty());
    EXPECT_EQ(draws.back().CtlType, (UINT)ODT_BUTTON);
    EXPECT_EQ(draws.back().CtlID, 21u);
    EXPECT_EQ(draws.back().hwndItem, b);
    EXPECT_EQ(draws.back().itemAction, (UINT)ODA_DRAWENTIRE);
    EXPECT_EQ(draws.back().rcItem.right, 80);
    EXPECT_EQ(draws.back().rcItem.bottom, 30);
    EXPECT_FALSE(draws.back().itemState & ODS_SELECTED);

    // Drops the first drawing, so what follows is judged only by the drawing that the press
    // causes.
    draws.clear();
    POINT p = At(b, 10, 10);
    TavMouseInput(MOUSEEVENTF_MOVE | MOUSEEVENTF_LEFTDOWN, p.x, p.y);
    Pump();
    UpdateWindow(b);
    ASSERT_FALSE(draws.empty());
    EXPECT_TRUE(draws.back().itemState & ODS_SELECTED);
    // The press also gave the button the focus, so the parent is told of both states in one
    // drawing.
    EXPECT_TRUE(draws.back().itemState & ODS_FOCUS);
    TavMouseInput(MOUSEEVENTF_LEFTUP, p.x, p.y);
    Pump();
    EXPECT_EQ(Codes(21), std::vector<int>{BN_CLICKED});
}

TEST_F(ButtonTest, PaintsWithTheParentsBrushAndSystemColours) {
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    OnMessage() = [&](HWND h, UINT m, WPARAM, LPARAM, LRESULT* r) {
        // Only the check box asks with this message. The push button asks with WM_CTLCOLORBTN,
        // which gets no red brush, so its face keeps the system colour.
        if (h != parent || m != WM_CTLCOLORSTATIC) return false;
        *r = (LRESULT)red;
        return true;
    };
    HWND chk = Button(BS_AUTOCHECKBOX, 10, 10, 31, L"a", 120, 24);
    HWND push = Button(BS_PUSHBUTTON, 10, 50, 32, L"", 80, 30);
    Pump();
    UpdateWindow(chk);
    UpdateWindow(push);
    POINT bg = At(chk, 110, 12);  // right of the short text
    EXPECT_EQ(TavGetScreenPixel(bg.x, bg.y), RGB(255, 0, 0));
    POINT face = At(push, 40, 15);
    EXPECT_EQ(TavGetScreenPixel(face.x, face.y), GetSysColor(COLOR_BTNFACE));
    // The check box frame is drawn inside the 13-pixel box, the check mark differs when checked.
    POINT mid = At(chk, 6, 12);
    COLORREF before = TavGetScreenPixel(mid.x, mid.y);
    SendMessageW(chk, BM_SETCHECK, BST_CHECKED, 0);
    UpdateWindow(chk);
    EXPECT_NE(TavGetScreenPixel(mid.x, mid.y), before);
    // The handler refers to the brush and other locals of this test, so it is removed before the
    // brush is deleted.
    OnMessage() = nullptr;
    DeleteObject(red);
}

TEST_F(ButtonTest, AsksTheParentForColoursByKind) {
    HWND push = Button(BS_PUSHBUTTON, 10, 10, 41);
    HWND radio = Button(BS_RADIOBUTTON, 10, 40, 42);
    HWND group = Button(BS_GROUPBOX, 10, 70, 43, L"G", 200, 60);
    for (HWND h : {push, radio, group}) UpdateWindow(h);
    // Lists the colour messages the parent received for one control, whose handle comes in lParam.
    // Comparing whole lists means that each control may ask only once per drawing.
    auto asked = [&](HWND h) {
        std::vector<UINT> out;
        for (auto& r : Got(parent))
            if ((r.msg == WM_CTLCOLORBTN || r.msg == WM_CTLCOLORSTATIC) && (HWND)r.lParam == h) out.push_back(r.msg);
        return out;
    };
    EXPECT_EQ(asked(push), std::vector<UINT>{WM_CTLCOLORBTN});
    EXPECT_EQ(asked(radio), std::vector<UINT>{WM_CTLCOLORSTATIC});
    EXPECT_EQ(asked(group), std::vector<UINT>{WM_CTLCOLORSTATIC});
}

TEST_F(ButtonTest, GroupBoxLeavesItsInsideAlone) {
    HWND g = Button(BS_GROUPBOX, 10, 10, 48, L"Group", 200, 100);
    Pump();
    // The centre of the square painted red below, which spans 95 to 105 across and 55 to 65 down.
    POINT inside = At(g, 100, 60);
    HDC dc = GetDC(g);
    RECT spot{95, 55, 105, 65};
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    FillRect(dc, &spot, red);
    ReleaseDC(g, dc);
    // TRUE asks for the background to be erased as well, so the red survives only if the group box
    // leaves its inside alone then too.
    InvalidateRect(g, nullptr, TRUE);
    UpdateWindow(g);
    EXPECT_EQ(TavGetScreenPixel(inside.x, inside.y), RGB(255, 0, 0)) << "only the frame and caption are drawn";
    POINT edge = At(g, 0, 60);
    EXPECT_NE(TavGetScreenPixel(edge.x, edge.y), RGB(255, 0, 0));
    DeleteObject(red);
}

TEST_F(ButtonTest, GroupBoxLetsClicksThroughAndNeverNotifies) {
    HWND g = Button(BS_GROUPBOX, 10, 10, 45, L"Group", 200, 100);
    Click(At(g, 100, 50));
    Pump();
    // The press lands on the group box but reaches the parent beneath it.
    EXPECT_EQ(Got(parent, WM_LBUTTONDOWN).size(), 1u);
    SendMessageW(g, BM_CLICK, 0, 0);
    EXPECT_TRUE(Codes(45).empty());
}

TEST_F(ButtonTest, DefaultPushButtonHasAnOuterFrame) {
    HWND plain = Button(BS_PUSHBUTTON, 10, 10, 46, L"", 80, 30);
    HWND def = Button(BS_DEFPUSHBUTTON, 10, 50, 47, L"", 80, 30);
    UpdateWindow(plain);
    UpdateWindow(def);
    // The middle of the top edge, where the default button has its extra frame and the plain one
    // does not.
    POINT p = At(plain, 40, 0), d = At(def, 40, 0);
    EXPECT_EQ(TavGetScreenPixel(d.x, d.y), GetSysColor(COLOR_WINDOWFRAME));
    EXPECT_NE(TavGetScreenPixel(p.x, p.y), GetSysColor(COLOR_WINDOWFRAME));
    // Turning it into a plain button (as the dialog manager does) drops the frame.
    SendMessageW(def, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
    UpdateWindow(def);
    EXPECT_EQ(TavGetScreenPixel(d.x, d.y), TavGetScreenPixel(p.x, p.y));
}

TEST_F(ButtonTest, BitmapButtonShowsItsImage) {
    HDC screen = GetDC(nullptr);
    HBITMAP bmp = CreateCompatibleBitmap(screen, 10, 10);
    HDC mem = CreateCompatibleDC(screen);
    HGDIOBJ old = SelectObject(mem, bmp);
    HBRUSH blue = CreateSolidBrush(RGB(0, 0, 200));
    RECT all{0, 0, 10, 10};
    FillRect(mem, &all, blue);
    // The bitmap has to leave the memory DC before the DC is deleted, and a bitmap can be selected
    // into only one DC at a time, so the button could not draw it otherwise.
    SelectObject(mem, old);
    DeleteDC(mem);
    ReleaseDC(nullptr, screen);

    HWND b = Button(BS_PUSHBUTTON | BS_BITMAP, 10, 10, 44, L"", 40, 40);
    // BM_SETIMAGE returns the previous image, here none.
    EXPECT_EQ(SendMessageW(b, BM_SETIMAGE, IMAGE_BITMAP, (LPARAM)bmp), 0);
    EXPECT_EQ(SendMessageW(b, BM_GETIMAGE, IMAGE_BITMAP, 0), (LRESULT)bmp);
    UpdateWindow(b);
    // A 10 by 10 image centred in the 40 by 40 button covers 15 to 24 in both directions, so this
    // point lies within it.
    POINT mid = At(b, 20, 20);
    EXPECT_EQ(TavGetScreenPixel(mid.x, mid.y), RGB(0, 0, 200));
    // The test still owns the bitmap, so the button goes first and the image it shows is deleted
    // after it.
    DestroyWindow(b);
    DeleteObject(bmp);
    DeleteObject(blue);
}

// A parent that destroys the button when the press takes the focus from
// an edit (EN_KILLFOCUS) or when asked for its colours stops the button there.
TEST_F(ButtonTest, ParentMayDestroyTheButtonWhenItIsPressedOrDrawn) {
    for (UINT destroyOn : {(UINT)WM_COMMAND, (UINT)WM_CTLCOLORBTN}) {
        SCOPED_TRACE(destroyOn);
        HWND edit = Control(WC_EDITW, 0, 10, 60, 100, 24, 8);
        HWND b = Button(BS_PUSHBUTTON, 10, 10, 7);
        // The edit needs the focus first; otherwise the press on the button would cause no
        // EN_KILLFOCUS.
        SetFocus(edit);
        Pump();
        // Destroys the button from inside a message that the button's own press or drawing brought
        // about. The IsWindow check keeps a later message from destroying it twice, and returning
        // false leaves the message to its normal handling.
        OnMessage() = [&](HWND h, UINT m, WPARAM w, LPARAM, LRESULT*) {
            const bool editLeft = m == WM_COMMAND && HIWORD(w) == EN_KILLFOCUS;
            if (h == parent && (editLeft || m == WM_CTLCOLORBTN) && m == destroyOn && IsWindow(b)) DestroyWindow(b);
            return false;
        };
        if (destroyOn == WM_COMMAND) {
            Click(At(b, 20, 10));
            Pump();
        } else {
            InvalidateRect(b, nullptr, TRUE);
            UpdateWindow(b);
        }
        EXPECT_FALSE(IsWindow(b));
        // The press must not go on to capture the mouse for a window that no longer exists.
        EXPECT_EQ(GetCapture(), nullptr);
        // Removed within the pass, as the handler refers to locals that end with it, and before
        // the edit goes, whose destruction could send further notifications.
        OnMessage() = nullptr;
        DestroyWindow(edit);
    }
}

}  // namespace
