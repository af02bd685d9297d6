// The message box: answered through the responder, and driven for real.
#include "controls/controls.h"
#include "controls/stddlg.h"
#include "tests/platform/controls/stddlg_fixture.h"

#include <functional>

namespace {

class MsgBoxTest : public sdtest::StdDialogTest {
protected:
    void SetUp() override {
        sdtest::StdDialogTest::SetUp();
        owner = Top(100, 100, 500, 400);
        SetActiveWindow(owner);
        Pump();
    }
};

TEST_F(MsgBoxTest, DescribesButtonsDefaultAndCaption) {
    struct Case {
        UINT type;
        std::vector<int> buttons;
        int def;
    };
    const Case cases[] = {
        {MB_OK, {IDOK}, IDOK},
        {MB_OKCANCEL | MB_DEFBUTTON2, {IDOK, IDCANCEL}, IDCANCEL},
        {MB_ABORTRETRYIGNORE | MB_DEFBUTTON3, {IDABORT, IDRETRY, IDIGNORE}, IDIGNORE},
        {MB_YESNOCANCEL | MB_DEFBUTTON4, {IDYES, IDNO, IDCANCEL}, IDYES},  // no fourth button: the first
        {MB_YESNO | MB_ICONQUESTION, {IDYES, IDNO}, IDYES},
        {MB_RETRYCANCEL, {IDRETRY, IDCANCEL}, IDRETRY},
        {MB_CANCELTRYCONTINUE | MB_DEFBUTTON2, {IDCANCEL, IDTRYAGAIN, IDCONTINUE}, IDTRYAGAIN},
        {MB_OK | MB_HELP | MB_DEFBUTTON2, {IDOK, IDHELP}, IDHELP},
    };
    // Picks the last button rather than the default, so the return value is shown to come from the
    // answer: MB_YESNOCANCEL with MB_DEFBUTTON4 describes IDYES as its default but must return
    // IDCANCEL.
    script.answer = [](const TAVSTDDIALOG& rq, TAVSTDANSWER* a) {
        a->result = rq.buttons.back();
        return true;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        // Requests accumulate across calls, so clearing them makes asked[0] the request of this
        // row.
        script.asked.clear();
        // The null caption is deliberate: the request must then carry the caption "Error".
        int r = MessageBoxW(owner, L"Text", nullptr, c.type);
        // An ASSERT, because the next line indexes the vector and must not run when it is empty.
        ASSERT_EQ(script.asked.size(), 1u);
        const TAVSTDDIALOG& rq = script.asked[0];
        EXPECT_EQ(rq.kind, TAVSD_MESSAGEBOX);
        EXPECT_EQ(rq.caption, L"Error");
        EXPECT_EQ(rq.text, L"Text");
        EXPECT_EQ(rq.flags, (DWORD)c.type);
        EXPECT_EQ(rq.buttons, c.buttons);
        EXPECT_EQ(rq.defaultButton, c.def);
        EXPECT_EQ(rq.hwndOwner, owner);
        EXPECT_EQ(r, c.buttons.back());
    }
    // A request that the answer callback settles must not create a window.
    EXPECT_TRUE(script.shown.empty());
    // An unknown button set shows nothing.
    EXPECT_EQ(MessageBoxW(owner, L"x", L"c", 7), 0);
}

TEST_F(MsgBoxTest, KeysAndClicksChooseTheResult) {
    struct Case {
        const char* name;
        UINT type;
        std::function<void(HWND)> act;
        int result;
    };
    // The inner lambda copies vk because it runs long after key() has returned.
    auto key = [](WORD vk) { return [vk](HWND) { Key(vk); }; };
    auto click = [this](int id) {
        return [id](HWND box) {
            // ASSERT_NE leaves just this lambda when it fails, which is why the lambda has to
            // return void.
            HWND b = GetDlgItem(box, id);
            ASSERT_NE(b, nullptr);
            RECT r;
            GetWindowRect(b, &r);
            // GetWindowRect gives screen coordinates, and the click goes to their middle: a button
            // spanning x 200 to 275 is clicked at 237.
            Click(POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2});
        };
    };
    const Case cases[] = {
        {"enter takes the default", MB_YESNO | MB_DEFBUTTON2, key(VK_RETURN), IDNO},
        {"enter on a box without default flags", MB_OKCANCEL, key(VK_RETURN), IDOK},
        {"escape cancels", MB_YESNOCANCEL, key(VK_ESCAPE), IDCANCEL},
        {"escape on OK alone is OK", MB_OK, key(VK_ESCAPE), IDOK},
        {"escape without cancel does nothing, then a mnemonic", MB_YESNO,
         [](HWND) {
             // MB_YESNO has no cancel button, so Escape must leave the box open; had it closed,
             // the mnemonic below could not produce IDNO.
             Key(VK_ESCAPE);
             TavTypeText(L"n");
         },
         IDNO},
        {"mnemonic", MB_ABORTRETRYIGNORE, [](HWND) { TavTypeText(L"r"); }, IDRETRY},
        {"tab moves the focus, enter presses it", MB_RETRYCANCEL,
         [](HWND box) {
             // Retry is the first button and so the default. One Tab moves on to Cancel, and Enter
             // must press the focused button instead of the original default.
             Key(VK_TAB);
             PumpDialog(box);  // the key is routed to the focus of its time
             Key(VK_RETURN);
         },
         IDCANCEL},
        {"click", MB_CANCELTRYCONTINUE, click(IDCONTINUE), IDCONTINUE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        script.shown.clear();
        // Starts false so that a box which never reaches the drive callback fails the check below.
        bool ownerDisabled = false;
        // The callback refers to this pass's c and ownerDisabled, so it must be replaced on each
        // pass and not be run afterwards.
        script.drive = [&](HWND box) {
            ownerDisabled = !IsWindowEnabled(owner);
            c.act(box);
        };
        // The call blocks until the input sent by the drive callback closes the box; the checks
        // below therefore see the state after the modal loop has ended.
        EXPECT_EQ(MessageBoxW(owner, L"Question?", L"Title", c.type), c.result);
        ASSERT_EQ(script.shown.size(), 1u);
        EXPECT_TRUE(ownerDisabled);
        EXPECT_TRUE(IsWindowEnabled(owner));
        EXPECT_FALSE(IsWindow(script.shown[0]));
    }
}

TEST_F(MsgBoxTest, BoxIsSizedToItsWrappedText) {
    std::wstring longText;
    // Sixty times five characters gives 300, enough to need several lines.
    for (int i = 0; i < 60; ++i) longText += L"word ";
    struct Seen {
        RECT text, client, icon;
        std::wstring caption;
        bool hasIcon;
        int focus;
    } seen{};
    script.drive = [&](HWND box) {
        GetClientRect(box, &seen.client);
        HWND t = GetDlgItem(box, 0xFFFF);
        ASSERT_NE(t, nullptr);
        GetWindowRect(t, &seen.text);
        // The two points are the rectangle's corners, moved from screen to box coordinates so that
        // they compare directly with the client rectangle.
        MapWindowPoints(nullptr, box, (POINT*)&seen.text, 2);
        HWND icon = GetDlgItem(box, 0x14);
        // The control alone is not enough: STM_GETICON must also return an icon for it.
        seen.hasIcon = icon != nullptr && SendMessageW(icon, STM_GETICON, 0, 0) != 0;
        if (icon) {
            GetWindowRect(icon, &seen.icon);
            MapWindowPoints(nullptr, box, (POINT*)&seen.icon, 2);
        }
        seen.caption.resize(64);
        // Cuts the 64-character buffer to the length copied, since trailing null characters would
        // make the comparison with the caption fail.
        seen.caption.resize(GetWindowTextW(box, seen.caption.data(), 64));
        seen.focus = GetDlgCtrlID(GetFocus());
        Key(VK_RETURN);
    };
    EXPECT_EQ(MessageBoxW(owner, longText.c_str(), L"Long", MB_OKCANCEL | MB_ICONEXCLAMATION | MB_DEFBUTTON2),
              IDCANCEL);
    EXPECT_EQ(seen.caption, L"Long");
    EXPECT_TRUE(seen.hasIcon);
    EXPECT_LE(seen.icon.right, seen.text.left);
    // The text wraps: several lines, no wider than the box.
    HDC dc = GetDC(nullptr);
    SIZE one{};
    // Gives the height of one line in the screen DC's default font, used as a yardstick for how
    // many lines the text takes.
    GetTextExtentPoint32W(dc, L"word", 4, &one);
    ReleaseDC(nullptr, dc);
    EXPECT_GT(seen.text.bottom - seen.text.top, 2 * one.cy);
    EXPECT_LE(seen.text.right, seen.client.right);
    EXPECT_LT(seen.client.right, 800);
    EXPECT_GT(seen.client.bottom, seen.text.bottom);

    // A short text gives a small box; the default button has the focus.
    script.drive = [&](HWND box) {
        // Only the client size and focus are refreshed here; the text and icon rectangles in seen
        // still belong to the long box.
        GetClientRect(box, &seen.client);
        seen.focus = GetDlgCtrlID(GetFocus());
        Key(VK_RETURN);
    };
    EXPECT_EQ(MessageBoxW(owner, L"Hi", L"Short", MB_YESNO | MB_DEFBUTTON2), IDNO);
    EXPECT_LT(seen.client.right, 400);
    EXPECT_EQ(seen.focus, IDNO);
}

TEST_F(MsgBoxTest, HelpButtonSendsWmHelpToTheOwner) {
    int helps = 0;
    itest::OnMessage() = [&](HWND h, UINT m, WPARAM, LPARAM l, LRESULT*) {
        if (h == owner && m == WM_HELP) {
            ++helps;
            // The HELPINFO is read inside the hook because the pointer is good only while the
            // message is being handled.
            EXPECT_EQ(((HELPINFO*)l)->iCtrlId, IDHELP);
        }
        return false;
    };
    script.drive = [](HWND box) {
        // Help first (the box stays), then OK.
        SendMessageW(box, WM_COMMAND, MAKEWPARAM(IDHELP, BN_CLICKED), (LPARAM)GetDlgItem(box, IDHELP));
        // SendMessageW has returned, so Help is already handled and a box that closed on it would
        // be noticed here.
        EXPECT_TRUE(IsWindowVisible(box));
        Key(VK_RETURN);
    };
    EXPECT_EQ(MessageBoxW(owner, L"Help?", L"H", MB_OK | MB_HELP), IDOK);
    EXPECT_EQ(helps, 1);
}

TEST_F(MsgBoxTest, TaskModalWithoutOwnerDisablesTheThreadsWindows) {
    bool disabled = false;
    script.drive = [&](HWND) {
        // The box gets no owner handle, so this window can be disabled only through MB_TASKMODAL.
        disabled = !IsWindowEnabled(owner);
        Key(VK_RETURN);
    };
    EXPECT_EQ(MessageBoxW(nullptr, L"All", L"T", MB_OK | MB_TASKMODAL), IDOK);
    EXPECT_TRUE(disabled);
    EXPECT_TRUE(IsWindowEnabled(owner));
}

TEST(StockIcons, DrawnWithTransparentCorners) {
    for (int which = 0; which < TAVICON_COUNT; ++which) {
        SCOPED_TRACE(which);
        HICON icon = TavGetStockIcon(which, 32);
        ASSERT_NE(icon, nullptr);
        // Two calls yield one shared handle, and accordingly the test never destroys the icon.
        EXPECT_EQ(TavGetStockIcon(which, 32), icon);  // shared
        ICONINFO ii{};
        ASSERT_TRUE(GetIconInfo(icon, &ii));
        BITMAP bm{};
        GetObjectW(ii.hbmColor, sizeof bm, &bm);
        EXPECT_EQ(bm.bmWidth, 32);
        // Drawn over white, a corner stays white and the centre does not.
        HDC dc = CreateCompatibleDC(nullptr);
        HBITMAP target = CreateBitmap(32, 32, 1, 32, nullptr);
        HGDIOBJ old = SelectObject(dc, target);
        RECT all{0, 0, 32, 32};
        // A bitmap created without initial bits has undefined contents, so it is made white before
        // drawing.
        FillRect(dc, &all, (HBRUSH)GetStockObject(WHITE_BRUSH));
        DrawIconEx(dc, 0, 0, icon, 32, 32, 0, nullptr, DI_NORMAL);
        EXPECT_EQ(GetPixel(dc, 0, 0), RGB(255, 255, 255));
        int painted = 0;
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) painted += GetPixel(dc, x, y) != RGB(255, 255, 255);
        // 200 of the 1024 pixels is about a fifth, which rules out an icon that is nearly blank.
        EXPECT_GT(painted, 200);
        // The bitmap has to leave the DC before it can be deleted.
        SelectObject(dc, old);
        DeleteObject(target);
        DeleteDC(dc);
        // GetIconInfo creates both bitmaps for the caller, so they are released here although the
        // icon itself is shared.
        DeleteObject(ii.hbmColor);
        DeleteObject(ii.hbmMask);
    }
    // TAVICON_COUNT is the first index past the valid ones.
    EXPECT_EQ(TavGetStockIcon(TAVICON_COUNT, 32), nullptr);
}

}  // namespace

TEST_F(MsgBoxTest, WithoutResponderOrDisplayDialogsEndCancelled) {
    TavSetStdDialogResponder(nullptr, nullptr);
    // Stops the test if a display is attached, since a real box could then wait for someone to
    // answer it.
    ASSERT_FALSE(TavIsDisplayAttached());
    // The result is IDCANCEL even though MB_YESNO offers no such button, so callers that test for
    // IDYES take the negative branch.
    EXPECT_EQ(MessageBoxW(owner, L"Nobody can see this", L"Test", MB_YESNO), IDCANCEL);
    wchar_t file[MAX_PATH] = L"";
    OPENFILENAMEW ofn{};
    ofn.lStructSize = sizeof(ofn);
    ofn.hwndOwner = owner;
    ofn.lpstrFile = file;
    ofn.nMaxFile = MAX_PATH;
    EXPECT_FALSE(GetOpenFileNameW(&ofn));
    EXPECT_EQ(CommDlgExtendedError(), 0u);  // cancelled, not failed
    EXPECT_TRUE(IsWindowEnabled(owner));
}
